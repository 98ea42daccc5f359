%code top {
// The VCD and extended VCD grammar (67 rules, LALR(1), no error recovery) and its parse driver.
// Every construct becomes a call of the current event handler when its rule is reduced; default
// reductions make time stamps and value changes reach the handler before the scanner reads on,
// so the VCD line counter still shows their line. Texts of tokens are owned by whoever receives
// them: an action that hands texts to the handler hands over their ownership, and the symbols'
// destructors free the texts still on the stacks when a parse fails. The first syntax error posts
// 222007 through the handler and fails the parse.
#include "power/vante/vante_vcd_lexer.h"

// The scanner's token call, written before the generated parser renames yylex.
static int l_scan_token(vante_vcd_lexer_yyFlexLexer* lexer, VCD_TOKEN_VALUE* value) {
    return lexer->yylex(value);
}
}

%code requires {
#include "power/vante/vante_vcd_lexer.h"
}

%code {
#include "power/vante/vante_vcd_parser.h"

#include <cstddef>
#include <cstring>

#include "hostlib_alloc/mem.h"
#include "hostlib_reports/msg.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_vcd_parser_event_handler.h"
#include "power/vante/vante_vcd_tokens.h"

namespace {
// Allocation tag of the parser's texts and source of its internal errors: this file's path.
const char* const l_parser_source = "vante_vcd_parser";

// The handler of the running parse; set by vante_vcd_parse, never cleared.
VANTE_VCD_PARSER_EVENT_HANDLER* l_vante_vcd_parser_event_handler = nullptr;

// An internal error of this file with the condition's text unless condition holds.
void l_check(bool condition, const char* text, int line) {
    if (!condition)
        MSG_INTERNAL_ERROR::report(text, VANTE_MODULE_TAG, l_parser_source, line);
}

// The current handler; internal error when no parse ever set one.
VANTE_VCD_PARSER_EVENT_HANDLER* l_handler() {
    l_check(l_vante_vcd_parser_event_handler != nullptr, "l_vante_vcd_parser_event_handler",
            __LINE__);
    return l_vante_vcd_parser_event_handler;
}

void l_free_text(char* text) {
    mem_free_wrapper(text, VANTE_MODULE_TAG);
}

// A new empty text on the tracked allocator; null when no memory is left.
char* l_new_empty_text() {
    char* text = static_cast<char*>(mem_malloc_wrapper(1, VANTE_MODULE_TAG, l_parser_source));
    if (text != nullptr)
        text[0] = '\0';
    return text;
}

// The parser's stacks live on the tracked allocator when they grow past their first 200 entries.
void* l_stack_alloc(std::size_t size) {
    return mem_malloc_wrapper(size, VANTE_MODULE_TAG, l_parser_source);
}

void l_stack_free(void* block) {
    mem_free_wrapper(block, VANTE_MODULE_TAG);
}

// The text the error routine receives when the stacks are exhausted.
const char* l_parser_text(const char* text) {
    return std::strcmp(text, "memory exhausted") == 0 ? "parser stack overflow" : text;
}
} // namespace

#define YY_(text) l_parser_text(text)
#define YYMALLOC l_stack_alloc
#define YYFREE l_stack_free
#define YYINITDEPTH 200
#define YYMAXDEPTH 20000

namespace {
// Where the parse stands for the fast road, followed from the tokens it receives: the fast road
// reads value changes only where the parser waits for the next simulation command outside a
// dump block, where every line the fast road takes is a whole command.
enum L_ROAD_STATE {
    L_ROAD_DECLARATIONS, // before "$enddefinitions $end"
    L_ROAD_COMMAND,      // waiting for a simulation command
    L_ROAD_BLOCK,        // inside a dump block
    L_ROAD_OPERANDS,     // inside a command: m_operands more tokens belong to it
    L_ROAD_OFF,          // the fast road is off for the rest of the parse
};
struct L_ROAD {
    L_ROAD_STATE m_state = L_ROAD_DECLARATIONS;
    int m_operands = 0;
};
L_ROAD l_road; // of the running parse; vante_vcd_parse starts it

// Follows the parse over one token that reached the parser.
void l_follow_token(int token) {
    switch (l_road.m_state) {
    case L_ROAD_COMMAND:
        switch (token) {
        case KW_DUMPALL: case KW_DUMPON: case KW_DUMPOFF: case KW_DUMPVARS:
        case KW_DUMPPORTSALL: case KW_DUMPPORTSON: case KW_DUMPPORTSOFF: case KW_DUMPPORTS:
            l_road.m_state = L_ROAD_BLOCK;
            break;
        case SIMULATION_TIME: case SCALAR_VALUE_CHANGE:
            break;
        case VECTOR_VALUE: case REAL_VALUE: case STRING_VALUE:
            l_road.m_state = L_ROAD_OPERANDS;
            l_road.m_operands = 1;
            break;
        case PORT_VALUE:
            l_road.m_state = L_ROAD_OPERANDS;
            l_road.m_operands = 3;
            break;
        default:
            l_road.m_state = L_ROAD_OFF;
            break;
        }
        break;
    case L_ROAD_BLOCK:
        if (token == KW_END)
            l_road.m_state = L_ROAD_COMMAND;
        break;
    case L_ROAD_OPERANDS:
        if (--l_road.m_operands == 0)
            l_road.m_state = L_ROAD_COMMAND;
        break;
    case L_ROAD_DECLARATIONS:
    case L_ROAD_OFF:
        break;
    }
}
} // namespace

// The scanner call as the generated parser makes it: where the parser waits for a simulation
// command the fast road reads first; a stop of the handler during it ends the parse as the
// command's rule would (accepted at a requested end, failed silently after a failed operation,
// or failed on the scanner's failure).
static int vante_vcd_parser_yylex(VCD_TOKEN_VALUE* value, vante_vcd_lexer_yyFlexLexer* lexer) {
    VANTE_VCD_PARSER_EVENT_HANDLER* handler = l_handler();
    if (l_road.m_state == L_ROAD_DECLARATIONS && handler->has_reached_end_of_definitions())
        l_road.m_state = handler->get_fast_road() ? L_ROAD_COMMAND : L_ROAD_OFF;
    if (l_road.m_state == L_ROAD_COMMAND &&
        lexer->scan_value_changes(handler) == VANTE_VCD_FAST_SCAN_SINK_STOPPED) {
        l_road.m_state = L_ROAD_OFF;
        switch (handler->get_fast_road_outcome()) {
        case VANTE_VCD_FAST_ROAD_ACCEPT:
            return VCD_TOKEN_END_OF_INPUT;
        case VANTE_VCD_FAST_ROAD_ABORT:
            return ABORT_READING;
        case VANTE_VCD_FAST_ROAD_FAILURE:
        case VANTE_VCD_FAST_ROAD_RUNNING:
            return VCD_TOKEN_SCANNER_FAILURE;
        }
    }
    const int token = l_scan_token(lexer, value);
    l_follow_token(token);
    return token;
}

static void vante_vcd_parser_yyerror(vante_vcd_lexer_yyFlexLexer* /* lexer */, const char* text) {
    vante_vcd_parser_yyerror(text);
}
}

%define api.prefix {vante_vcd_parser_yy}
%define api.pure full
%define api.value.type {VCD_TOKEN_VALUE}
%define api.token.prefix {VCD_YY_}
%define parse.error custom
%param {vante_vcd_lexer_yyFlexLexer* p_vante_vcd_lexer_yyFlexLexer}
%expect 0

%initial-action {
    l_check(l_vante_vcd_parser_event_handler != nullptr, "l_vante_vcd_parser_event_handler",
            __LINE__);
}

%token TIMESCALE_NUMBER 258
%token SIZE_ONE 259
%token SIZE_NUMBER 260
%token BAD_CHARACTER 261
%token SIMULATION_TIME 262
%token VECTOR_VALUE 263
%token REAL_VALUE 264
%token SCALAR_VALUE_CHANGE 265
%token PORT_VALUE 266
%token PORT_IDENTIFIER 267
%token WORD 268
%token SCOPE_TYPE_MODULE 269
%token SCOPE_TYPE_OTHER 270
%token SCOPE_IDENTIFIER 271
%token TIME_UNIT 272
%token VAR_TYPE 273
%token VAR_TYPE_PORT 274
%token BIT_SELECT 275
%token RANGE_SELECT 276
%token VAR_PORT_IDENTIFIER 277
%token VAR_WORD 278
%token KW_ENDDEFINITIONS 279
%token KW_UPSCOPE 280
%token KW_VCDCLOSE 281
%token KW_SCOPE 282
%token KW_TIMESCALE 283
%token KW_VAR 284
%token KW_DUMPALL 285
%token KW_DUMPON 286
%token KW_DUMPOFF 287
%token KW_DUMPVARS 288
%token KW_DUMPPORTSALL 289
%token KW_DUMPPORTSON 290
%token KW_DUMPPORTSOFF 291
%token KW_DUMPPORTS 292
%token KW_END 293
%token STRING_VALUE 294
%token ABORT_READING 295

/* Symbols whose value owns a text while it is on the stacks. */
%destructor { l_free_text($$.item.text); }
    BAD_CHARACTER SIMULATION_TIME VECTOR_VALUE REAL_VALUE SCALAR_VALUE_CHANGE PORT_VALUE
    PORT_IDENTIFIER WORD SCOPE_TYPE_MODULE SCOPE_TYPE_OTHER SCOPE_IDENTIFIER TIME_UNIT VAR_TYPE
    VAR_TYPE_PORT BIT_SELECT RANGE_SELECT VAR_PORT_IDENTIFIER VAR_WORD STRING_VALUE
    scope_type time_stamp identifier value_identifier port_value
%destructor { l_free_text($$.item.text); l_free_text($$.index_text); } reference
%destructor { l_free_text($$.index_text); } port_size

%%

vcd_file
    : BAD_CHARACTER
        {
            vante_vcd_parser_yyerror($1.item.text);
            l_free_text($1.item.text);
            YYABORT;
        }
    | declaration_list simulation_section
    ;

declaration_list
    : %empty
    | declaration_list declaration_command
    ;

simulation_section
    : %empty
    | end_of_definitions simulation_command_list
    ;

end_of_definitions
    : KW_ENDDEFINITIONS KW_END { l_handler()->m_end_of_definitions_reached = true; }
    ;

simulation_command_list
    : %empty
    | simulation_command_list simulation_command
    ;

declaration_command
    : KW_SCOPE scope_body KW_END
    | KW_TIMESCALE timescale_body KW_END
    | KW_UPSCOPE KW_END
        {
            if (!l_handler()->upscope())
                YYABORT;
        }
    | KW_VAR var_body KW_END
    | KW_VCDCLOSE vcdclose_time KW_END
        {
            if (!l_handler()->check_evcd_command())
                YYABORT;
        }
    ;

simulation_command
    : dump_block
        {
            if (!l_handler()->check_vcd_command())
                YYABORT;
        }
    | port_dump_block
        {
            if (!l_handler()->check_evcd_command())
                YYABORT;
        }
    | time_stamp
        {
            if (!l_handler()->process_timestamp($1.item.text))
                YYABORT;
            if (l_handler()->m_end_of_reading_requested)
                YYACCEPT;
        }
    | value_change
        {
            if (!l_handler()->check_vcd_command())
                YYABORT;
        }
    | port_value_change
        {
            if (!l_handler()->check_evcd_command())
                YYABORT;
        }
    | ABORT_READING { YYABORT; }
    ;

dump_block
    : dumpall_keyword value_change_list KW_END { l_handler()->set_dump_state_current(false); }
    | dumpon_keyword value_change_list KW_END { l_handler()->set_dump_state_on(false); }
    | dumpoff_keyword value_change_list KW_END { l_handler()->set_dump_state_off(false); }
    | dumpvars_keyword value_change_list KW_END { l_handler()->set_dump_state_initial(false); }
    ;

/* A dump block may be empty: simulators write one for a design with nothing to dump. */
value_change_list
    : %empty
    | value_change_list value_change
    ;

dumpall_keyword : KW_DUMPALL { l_handler()->set_dump_state_current(true); } ;
dumpon_keyword : KW_DUMPON { l_handler()->set_dump_state_on(true); } ;
dumpoff_keyword : KW_DUMPOFF { l_handler()->set_dump_state_off(true); } ;
dumpvars_keyword : KW_DUMPVARS { l_handler()->set_dump_state_initial(true); } ;

port_dump_block
    : dumpportsall_keyword port_change_list KW_END { l_handler()->set_dump_state_current(false); }
    | dumpportson_keyword port_change_list KW_END { l_handler()->set_dump_state_on(false); }
    | dumpportsoff_keyword port_change_list KW_END { l_handler()->set_dump_state_off(false); }
    | dumpports_keyword port_change_list KW_END { l_handler()->set_dump_state_initial(false); }
    ;

port_change_list
    : port_change_list port_value_change
    | port_value_change
    ;

dumpportsall_keyword : KW_DUMPPORTSALL { l_handler()->set_dump_state_current(true); } ;
dumpportson_keyword : KW_DUMPPORTSON { l_handler()->set_dump_state_on(true); } ;
dumpportsoff_keyword : KW_DUMPPORTSOFF { l_handler()->set_dump_state_off(true); } ;
dumpports_keyword : KW_DUMPPORTS { l_handler()->set_dump_state_initial(true); } ;

scope_body
    : scope_type SCOPE_IDENTIFIER { l_handler()->downscope($1.item.text, $2.item.text); }
    ;

scope_type
    : SCOPE_TYPE_MODULE
    | SCOPE_TYPE_OTHER
        {
            $$ = $1;
            if (!l_handler()->check_vcd_command()) {
                l_free_text($1.item.text);
                YYABORT;
            }
        }
    ;

timescale_body
    : TIMESCALE_NUMBER TIME_UNIT { l_handler()->set_timescale($1.item.number, $2.item.text); }
    ;

vcdclose_time
    : time_stamp { l_handler()->process_command_text($1.item.text); }
    ;

var_body
    : vcd_var
        {
            if (!l_handler()->check_vcd_command())
                YYABORT;
        }
    | evcd_port_var
        {
            if (!l_handler()->check_evcd_command())
                YYABORT;
        }
    ;

vcd_var
    : VAR_TYPE var_size identifier reference
        {
            l_handler()->process_var($1.item.text, $2.item.number, $3.item.text, $4.item.text,
                           $4.index_text);
        }
    ;

evcd_port_var
    : VAR_TYPE_PORT port_size VAR_PORT_IDENTIFIER identifier
        {
            l_handler()->process_var($1.item.text, $2.item.number, $3.item.text, $4.item.text,
                           $2.index_text);
        }
    ;

identifier
    : VAR_PORT_IDENTIFIER
    | VAR_WORD
    ;

reference
    : identifier
        {
            $$.item.text = $1.item.text;
            $$.index_text = l_new_empty_text();
            if ($$.index_text == nullptr) {
                vante_vcd_parser_yyerror("memory exhausted");
                l_free_text($1.item.text);
                YYABORT;
            }
        }
    | identifier BIT_SELECT
        {
            $$.item.text = $1.item.text;
            $$.index_text = $2.item.text;
        }
    | identifier RANGE_SELECT
        {
            $$.item.text = $1.item.text;
            $$.index_text = $2.item.text;
        }
    ;

var_size
    : SIZE_ONE
    | SIZE_NUMBER
    ;

port_size
    : SIZE_ONE
        {
            $$.item.number = 1;
            $$.index_text = l_new_empty_text();
            if ($$.index_text == nullptr) {
                vante_vcd_parser_yyerror("memory exhausted");
                YYABORT;
            }
        }
    | RANGE_SELECT
        {
            $$.item.number = l_handler()->get_size_of_vector_index($1.item.text);
            $$.index_text = $1.item.text;
        }
    ;

time_stamp
    : SIMULATION_TIME
    ;

value_change
    : scalar_change
    | vector_or_real_change
    ;

port_value_change
    : port_value PORT_IDENTIFIER
        {
            if (!l_handler()->process_port_value_change($2.item.text, $1.item.text))
                YYABORT;
        }
    ;

scalar_change
    : SCALAR_VALUE_CHANGE
        {
            if (!l_handler()->process_scalar_value_change($1.item.text + 1, $1.item.text))
                YYABORT;
        }
    ;

vector_or_real_change
    : VECTOR_VALUE value_identifier
        {
            if (!l_handler()->process_vector_value_change($2.item.text, $1.item.text))
                YYABORT;
        }
    | REAL_VALUE value_identifier { l_handler()->process_real_value_change($2.item.text, $1.item.text); }
    | STRING_VALUE value_identifier
        {
            /* A string variable's change carries no activity. */
            l_free_text($1.item.text);
            l_free_text($2.item.text);
        }
    ;

value_identifier
    : PORT_IDENTIFIER
    | WORD
    ;

port_value
    : PORT_VALUE WORD WORD
        {
            $$ = $1;
            l_free_text($2.item.text);
            l_free_text($3.item.text);
        }
    ;

%%

// The syntax-error report of the generated parser: the error routine with "parse error".
static int yyreport_syntax_error(const yypcontext_t* /* context */,
                                 vante_vcd_lexer_yyFlexLexer* /* lexer */) {
    vante_vcd_parser_yyerror("parse error");
    return 0;
}

void vante_vcd_parser_yyerror(const char* text) {
    l_handler()->report_parse_error(text, "(vante_vcd_parser_yyerror)");
}

bool vante_vcd_parse(vante_vcd_lexer_yyFlexLexer* p_vante_vcd_lexer_yyFlexLexer,
                     VANTE_VCD_PARSER_EVENT_HANDLER* p_vante_vcd_parser_event_handler) {
    l_check(p_vante_vcd_lexer_yyFlexLexer != nullptr, "p_vante_vcd_lexer_yyFlexLexer", __LINE__);
    l_check(p_vante_vcd_parser_event_handler != nullptr, "p_vante_vcd_parser_event_handler",
            __LINE__);
    vante_vcd_reset_line_number();
    l_vante_vcd_parser_event_handler = p_vante_vcd_parser_event_handler;
    p_vante_vcd_parser_event_handler->m_end_of_reading_requested = false;
    p_vante_vcd_parser_event_handler->m_end_of_definitions_reached = false;
    p_vante_vcd_parser_event_handler->m_fast_road_outcome = VANTE_VCD_FAST_ROAD_RUNNING;
    l_road = L_ROAD();
    return vante_vcd_parser_yyparse(p_vante_vcd_lexer_yyFlexLexer) == 0;
}

// The grammar's terminals carry the scanner's token codes; the scanner's failure code lies
// between the parser's error code and the first terminal, so the parser reads it as an invalid
// token.
static_assert(static_cast<int>(VCD_YY_VANTE_VCD_PARSER_YYerror) <
                      static_cast<int>(VCD_TOKEN_SCANNER_FAILURE) &&
                  static_cast<int>(VCD_TOKEN_SCANNER_FAILURE) <
                      static_cast<int>(VCD_YY_TIMESCALE_NUMBER),
              "the scanner's failure code is no token of the grammar");
#define L_SAME_TOKEN_CODE(grammar_name, scanner_name)                                             \
    static_assert(static_cast<int>(grammar_name) == static_cast<int>(scanner_name),             \
                  "token code of " #scanner_name)
L_SAME_TOKEN_CODE(VCD_YY_YYEOF, VCD_TOKEN_END_OF_INPUT);
L_SAME_TOKEN_CODE(VCD_YY_TIMESCALE_NUMBER, TIMESCALE_NUMBER);
L_SAME_TOKEN_CODE(VCD_YY_SIZE_ONE, SIZE_ONE);
L_SAME_TOKEN_CODE(VCD_YY_SIZE_NUMBER, SIZE_NUMBER);
L_SAME_TOKEN_CODE(VCD_YY_BAD_CHARACTER, BAD_CHARACTER);
L_SAME_TOKEN_CODE(VCD_YY_SIMULATION_TIME, SIMULATION_TIME);
L_SAME_TOKEN_CODE(VCD_YY_VECTOR_VALUE, VECTOR_VALUE);
L_SAME_TOKEN_CODE(VCD_YY_REAL_VALUE, REAL_VALUE);
L_SAME_TOKEN_CODE(VCD_YY_SCALAR_VALUE_CHANGE, SCALAR_VALUE_CHANGE);
L_SAME_TOKEN_CODE(VCD_YY_PORT_VALUE, PORT_VALUE);
L_SAME_TOKEN_CODE(VCD_YY_PORT_IDENTIFIER, PORT_IDENTIFIER);
L_SAME_TOKEN_CODE(VCD_YY_WORD, WORD);
L_SAME_TOKEN_CODE(VCD_YY_SCOPE_TYPE_MODULE, SCOPE_TYPE_MODULE);
L_SAME_TOKEN_CODE(VCD_YY_SCOPE_TYPE_OTHER, SCOPE_TYPE_OTHER);
L_SAME_TOKEN_CODE(VCD_YY_SCOPE_IDENTIFIER, SCOPE_IDENTIFIER);
L_SAME_TOKEN_CODE(VCD_YY_TIME_UNIT, TIME_UNIT);
L_SAME_TOKEN_CODE(VCD_YY_VAR_TYPE, VAR_TYPE);
L_SAME_TOKEN_CODE(VCD_YY_VAR_TYPE_PORT, VAR_TYPE_PORT);
L_SAME_TOKEN_CODE(VCD_YY_BIT_SELECT, BIT_SELECT);
L_SAME_TOKEN_CODE(VCD_YY_RANGE_SELECT, RANGE_SELECT);
L_SAME_TOKEN_CODE(VCD_YY_VAR_PORT_IDENTIFIER, VAR_PORT_IDENTIFIER);
L_SAME_TOKEN_CODE(VCD_YY_VAR_WORD, VAR_WORD);
L_SAME_TOKEN_CODE(VCD_YY_KW_ENDDEFINITIONS, KW_ENDDEFINITIONS);
L_SAME_TOKEN_CODE(VCD_YY_KW_UPSCOPE, KW_UPSCOPE);
L_SAME_TOKEN_CODE(VCD_YY_KW_VCDCLOSE, KW_VCDCLOSE);
L_SAME_TOKEN_CODE(VCD_YY_KW_SCOPE, KW_SCOPE);
L_SAME_TOKEN_CODE(VCD_YY_KW_TIMESCALE, KW_TIMESCALE);
L_SAME_TOKEN_CODE(VCD_YY_KW_VAR, KW_VAR);
L_SAME_TOKEN_CODE(VCD_YY_KW_DUMPALL, KW_DUMPALL);
L_SAME_TOKEN_CODE(VCD_YY_KW_DUMPON, KW_DUMPON);
L_SAME_TOKEN_CODE(VCD_YY_KW_DUMPOFF, KW_DUMPOFF);
L_SAME_TOKEN_CODE(VCD_YY_KW_DUMPVARS, KW_DUMPVARS);
L_SAME_TOKEN_CODE(VCD_YY_KW_DUMPPORTSALL, KW_DUMPPORTSALL);
L_SAME_TOKEN_CODE(VCD_YY_KW_DUMPPORTSON, KW_DUMPPORTSON);
L_SAME_TOKEN_CODE(VCD_YY_KW_DUMPPORTSOFF, KW_DUMPPORTSOFF);
L_SAME_TOKEN_CODE(VCD_YY_KW_DUMPPORTS, KW_DUMPPORTS);
L_SAME_TOKEN_CODE(VCD_YY_KW_END, KW_END);
L_SAME_TOKEN_CODE(VCD_YY_STRING_VALUE, STRING_VALUE);
L_SAME_TOKEN_CODE(VCD_YY_ABORT_READING, ABORT_READING);
