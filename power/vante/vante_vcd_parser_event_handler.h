// The abstract receiver of the VCD parser's events, base of the VCD consumers. The parser calls
// the virtual operations for every time stamp, variable definition and value change, and the
// protected base operations for scopes, the time scale, dump blocks and the dialect checks (one
// file is plain VCD or extended VCD, never both). Every text handed to an operation was allocated
// by the scanner or the parser on the tracked allocator under the module tag "VANTE" and is owned
// by the operation, which frees it with mem_free_wrapper. User faults of a file post a catalogued
// message and fail the parse; broken invariants are internal errors.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_vcd_parser.h"

// The dump block being read.
enum VCD_DUMP_STATE_ENUM {
    VCD_DUMP_STATE_NONE = 0,    // outside every dump block
    VCD_DUMP_STATE_INITIAL = 1, // inside "$dumpvars" or "$dumpports"
    VCD_DUMP_STATE_ON = 2,      // inside "$dumpon" or "$dumpportson"
    VCD_DUMP_STATE_OFF = 3,     // inside "$dumpoff" or "$dumpportsoff"
    VCD_DUMP_STATE_CURRENT = 4, // inside "$dumpall" or "$dumpportsall"
    VCD_DUMP_STATE_MAX = 5
};

// Dialect of the file being read (m_vcd_dialect).
constexpr u32 VANTE_VCD_DIALECT_UNDECIDED = 0;
constexpr u32 VANTE_VCD_DIALECT_VCD = 1;
constexpr u32 VANTE_VCD_DIALECT_EVCD = 2;

class VANTE_MODELS_API VANTE_VCD_PARSER_EVENT_HANDLER {
public:
    virtual ~VANTE_VCD_PARSER_EVENT_HANDLER();
    VANTE_VCD_PARSER_EVENT_HANDLER(const VANTE_VCD_PARSER_EVENT_HANDLER&) = delete;
    VANTE_VCD_PARSER_EVENT_HANDLER& operator=(const VANTE_VCD_PARSER_EVENT_HANDLER&) = delete;

    // A time stamp: "#" and digits. False fails the parse.
    virtual bool process_timestamp(char* time_text) = 0;
    // The time of "$vcdclose".
    virtual void process_command_text(char* text) = 0;
    // A "$var" declaration: type, size (for a port the width of its selection), identifier code,
    // reference name and its bit or range selection text (empty text when there is none).
    virtual void process_var(char* type_text, u32 size, char* identifier_code,
                             char* reference_name, char* index_text) = 0;
    // An extended-VCD port change: identifier code ("<" and digits) and value ("p" and one state
    // character). False fails the parse.
    virtual bool process_port_value_change(char* identifier_code, char* port_value) = 0;
    // A vector change: identifier code and value ("b" or "B" and the bits). False fails the parse.
    virtual bool process_vector_value_change(char* identifier_code, char* value) = 0;
    // A real change: identifier code and value ("r" or "R" and the number).
    virtual void process_real_value_change(char* identifier_code, char* value) = 0;
    // A scalar change: value is the whole token (value character and code) and identifier_code
    // points one character into it, so only value is freed. False fails the parse.
    virtual bool process_scalar_value_change(char* identifier_code, char* value) = 0;
    // The end of a file: dialect undecided, time scale 1 ns, dump state NONE.
    virtual void process_end_of_dump();

    MEM_CLASS_OPERATORS("VANTE")

protected:
    // A handler for the file vcd_file_name (quoted in messages): time scale 1 ns, dump state NONE,
    // dialect undecided, no open scope.
    explicit VANTE_VCD_PARSER_EVENT_HANDLER(const char* vcd_file_name);

    // Sets the time scale from a number (1, 10 or 100) and a unit text ("fs" ... "s", told by its
    // first character); frees unit. Internal error for a null unit or another first character.
    void set_timescale(u32 number, char* unit);
    // The width msb - lsb + 1 of a range text "[msb:lsb]". Internal error for any other text.
    u32 get_size_of_vector_index(const char* text);
    // Entering (enter true) requires VCD_DUMP_STATE_NONE and sets the named state; leaving
    // requires the named state and sets VCD_DUMP_STATE_NONE. Internal error otherwise.
    void set_dump_state_initial(bool enter);
    void set_dump_state_on(bool enter);
    void set_dump_state_off(bool enter);
    void set_dump_state_current(bool enter);
    // A plain-VCD construct: in an extended-VCD file posts 222010 and answers false, else fixes
    // the dialect to plain VCD and answers true. Runs for every change outside a dump block.
    [[nodiscard]] bool check_vcd_command() {
        if (m_vcd_dialect == VANTE_VCD_DIALECT_EVCD)
            return report_dialect_error(VANTE_VCD_DIALECT_EVCD);
        m_vcd_dialect = VANTE_VCD_DIALECT_VCD;
        return true;
    }
    // An extended-VCD construct: in a plain-VCD file posts 222009 and answers false, else fixes
    // the dialect to extended VCD and answers true.
    [[nodiscard]] bool check_evcd_command() {
        if (m_vcd_dialect == VANTE_VCD_DIALECT_VCD)
            return report_dialect_error(VANTE_VCD_DIALECT_VCD);
        m_vcd_dialect = VANTE_VCD_DIALECT_EVCD;
        return true;
    }
    // Posts 222007 with the file name and the current line; text and tag are not part of it.
    void report_parse_error(const char* text, const char* tag);
    // Opens a scope of a type ("module", "begin", "fork", "function", "task") and name; frees
    // both texts.
    void downscope(char* scope_type, char* scope_name);
    // Closes the innermost open scope. With no open scope posts 222008 and answers false.
    [[nodiscard]] bool upscope();
    // Asks the parser to end the file after the current time stamp as if the input ended there
    // (the parse then succeeds). Cleared when a parse starts.
    void request_end_of_reading() { m_end_of_reading_requested = true; }

    float m_timescale_factor = 1.0f;                // nanoseconds per time unit of the file
    MEM_STL_STRING m_timescale_unit = "ns";         // "s", "ms", "us", "ns", "ps" or "fs"
    u32 m_timescale_number = 1;                     // 1, 10 or 100
    VCD_DUMP_STATE_ENUM m_dump_state = VCD_DUMP_STATE_NONE; // the dump block being read
    MEM_STL_STRING m_vcd_file_name;                 // file name used in messages
    u32 m_vcd_dialect = VANTE_VCD_DIALECT_UNDECIDED; // 0 undecided, 1 plain VCD, 2 extended VCD
    u32 m_open_scope_count = 0;                     // "$scope" commands without their "$upscope"
    bool m_end_of_reading_requested = false;        // end the file after the current time stamp

private:
    // Posts the message of a construct of the other dialect in a file of file_dialect (222010
    // for an extended-VCD file, 222009 for a plain one); answers false.
    bool report_dialect_error(u32 file_dialect);

    friend int vante_vcd_parser_yyparse(vante_vcd_lexer_yyFlexLexer* p_vante_vcd_lexer_yyFlexLexer);
    friend void vante_vcd_parser_yyerror(const char* text);
    friend bool vante_vcd_parse(vante_vcd_lexer_yyFlexLexer* p_vante_vcd_lexer_yyFlexLexer,
                                VANTE_VCD_PARSER_EVENT_HANDLER* p_vante_vcd_parser_event_handler);
};
