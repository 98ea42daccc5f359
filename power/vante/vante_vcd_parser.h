// The VCD parse driver: reads one VCD or extended VCD file from a scanner against the LALR(1)
// grammar of power/vante/vante_vcd_parser.y and turns every construct into a call of a parser
// event handler. The current handler and the VCD line counter are process-wide, so one parse
// runs at a time in a process. The grammar has no error recovery: the first syntax error posts
// 222007 and fails the parse.
#pragma once

#include "power/vante/vante_export.h"

class VANTE_VCD_PARSER_EVENT_HANDLER;
class vante_vcd_lexer_yyFlexLexer;

// Parses the whole input of the scanner for the handler: resets the VCD line counter to 1, makes
// the handler the current one (it stays so after the parse) and runs the parser. True exactly
// when the file was accepted (or the handler asked to end the reading early). Internal error for
// a null scanner or handler. The scanner and the handler stay the caller's.
VANTE_MODELS_API bool vante_vcd_parse(
    vante_vcd_lexer_yyFlexLexer* p_vante_vcd_lexer_yyFlexLexer,
    VANTE_VCD_PARSER_EVENT_HANDLER* p_vante_vcd_parser_event_handler);

// The generated parser over the current handler: 0 when the input was accepted, 1 when the parse
// failed (a syntax error, or an operation of the handler answered false), 2 when its stacks would
// grow past 20,000 entries. Internal error when no handler was ever set.
VANTE_MODELS_API int
vante_vcd_parser_yyparse(vante_vcd_lexer_yyFlexLexer* p_vante_vcd_lexer_yyFlexLexer);

// The parser's error routine: the current handler reports a parse error (222007 with its file
// name and the VCD line counter; the text is not part of the message). Internal error when no
// handler was ever set.
VANTE_MODELS_API void vante_vcd_parser_yyerror(const char* text);
