// The VCD scanner: turns the text of an IEEE 1364 VCD or extended VCD file into the tokens of
// power/vante/vante_vcd_tokens.h for the parser, one scanner object per file. It counts the
// file's lines in the process-wide VCD line counter (one run of line-break characters counts
// one) and copies the text of every token that carries text into a new NUL-terminated block of
// the tracked allocator (module "VANTE"), owned by whoever receives the token. A fatal condition
// (the stream going bad, a token longer than the buffer may grow, no memory) never ends the
// process: the scanner stops and answers VCD_TOKEN_SCANNER_FAILURE, so the parse fails.
// The body of this class is generated from power/vante/vante_vcd_lexer.l.
#pragma once

#include <cstdint>
#include <iostream>

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_flex_lexer.h"
#include "power/vante/vante_vcd_value_change_scanner.h"

// The semantic value of a token or grammar symbol.
struct VCD_TOKEN_VALUE {
    union {
        u32 number; // value of a numeric token or symbol (time-scale number, size)
        char* text; // NUL-terminated text on the tracked allocator, owned by the receiver
    } item;                    // set by the scanner for every token that carries a value
    char* index_text;          // bit or range selection text of a reference or port size (parser)
};

// First size in bytes of a scanner buffer; a read asks the stream for the buffer's free room.
constexpr int VANTE_VCD_LEXER_BUFFER_SIZE = 131072;
// Largest size in bytes the buffer may grow to for one long token (twice the text of a vector of
// 2^24 bits); a token that does not fit stops the scanner with "fatal error - scanner input
// buffer overflow".
constexpr int VANTE_VCD_LEXER_MAX_BUFFER_SIZE = 32 * 1024 * 1024;

// The VCD line counter: 0 at load; the parse driver sets it to 1 before each parse and the
// scanner adds one per run of line-break characters. Messages that name a line quote it.
VANTE_MODELS_API std::uint64_t vante_vcd_get_line_number();
VANTE_MODELS_API void vante_vcd_increment_line_number();
VANTE_MODELS_API void vante_vcd_reset_line_number();

class VANTE_MODELS_API vante_vcd_lexer_yyFlexLexer final : public FlexLexer {
public:
    // A scanner over in (not owned; standard input when null); out is not written by any rule
    // (standard output when null). Nothing is read before the first yylex.
    explicit vante_vcd_lexer_yyFlexLexer(std::istream* in = nullptr, std::ostream* out = nullptr);
    vante_vcd_lexer_yyFlexLexer(std::istream& in, std::ostream& out);
    // Frees the buffer and its array and the start-condition stack.
    ~vante_vcd_lexer_yyFlexLexer() override;

    // Buffer and stream management as in FlexLexer; a reference form does what its pointer form
    // does. The VCD reader uses none of them.
    void yy_switch_to_buffer(yy_buffer_state* new_buffer) override;
    yy_buffer_state* yy_create_buffer(std::istream* s, int size) override;
    yy_buffer_state* yy_create_buffer(std::istream& s, int size);
    void yy_delete_buffer(yy_buffer_state* b) override;
    void yyrestart(std::istream* s) override;
    void yyrestart(std::istream& s);
    void switch_streams(std::istream* new_in, std::ostream* new_out) override;
    void switch_streams(std::istream& new_in, std::ostream& new_out);
    // The next token (0 at the end of the input, and again on every later call). After a fatal
    // condition it answers VCD_TOKEN_SCANNER_FAILURE on this and every later call.
    int yylex(VCD_TOKEN_VALUE* value) override;
    // Reads from the input stream: 0 when it is at its end or has failed, -1 when it went bad
    // during the read, else the number of bytes read.
    int LexerInput(char* buffer, int max_size) override;
    // Writes to the output stream; no rule of this scanner writes.
    void LexerOutput(const char* text, int size) override;
    // Stops the scanner instead of ending the process, and writes nothing: the condition reaches
    // the user as the parse error it causes. Inside yylex it unwinds to yylex, called by the
    // owner it returns. The current and every later yylex answers VCD_TOKEN_SCANNER_FAILURE.
    void LexerError(const char* message) override;
    // Pushes c back in front of position; "flex scanner push-back overflow" when no room is left.
    virtual void yyunput(int c, char* position);

    // The text of the fatal condition that stopped the scanner; null while it runs.
    const char* get_failure_text() const { return m_failure_text; }
    // Reads the value-change lines that follow in the buffer by the fast road (see
    // power/vante/vante_vcd_value_change_scanner.h), handing them to sink, when the scanner stands
    // after a token in its initial condition or where the fast road last gave the buffer back;
    // the lines are then gone from the scanner's input and counted as it counts them. Gives why
    // the fast road stopped; VANTE_VCD_FAST_SCAN_HAND_OVER, having read nothing, when it cannot
    // start here.
    VANTE_VCD_FAST_SCAN_STOP scan_value_changes(VANTE_VCD_VALUE_CHANGE_SINK* sink);
    // The current start condition (0 INITIAL to 13 IN_VALUE_CODE).
    int get_start_condition() const;
    // Whether the scanner stands inside a "$comment", "$date" or "$version" (at the end of the
    // input: the file was cut inside one).
    bool ends_inside_text_command() const {
        const int start_condition = get_start_condition();
        return start_condition >= 1 && start_condition <= 3;
    }

    MEM_CLASS_OPERATORS("VANTE")

private:
    // The generated automaton, called by yylex.
    int scan_token(VCD_TOKEN_VALUE* value);
    // Records the text of a fatal condition and stops the scanner through LexerError. Reached
    // outside yylex (buffer management called by the owner) it is an internal error.
    [[noreturn]] void fatal_error(const char* text);
    // The generated error routine, renamed: it would write the message to standard error and end
    // with exit(2); nothing calls it.
    void generated_lexer_error(const char* message);
    // Inside this class exit means this function, which marks the scanner stopped instead of
    // ending the process, and inside yylex unwinds to it.
    void exit(int status);
    // A new tracked copy of the current token's text; stops the scanner when no memory is left.
    char* copy_token_text();

    // Machinery of the generated scanner.
    void ctor_common();
    int yywrap();
    int yy_get_next_buffer();
    yy_state_type yy_get_previous_state();
    yy_state_type yy_try_NUL_trans(yy_state_type current_state);
    void yy_load_buffer_state();
    void yy_init_buffer(yy_buffer_state* b, std::istream& s);
    void yy_flush_buffer(yy_buffer_state* b);
    void yypush_buffer_state(yy_buffer_state* new_buffer);
    void yypop_buffer_state();
    void yyensure_buffer_stack();
    int yyinput();
    void yy_push_state(int new_state);
    void yy_pop_state();
    int yy_top_state();

    std::istream yyin;                     // input: shares the stream buffer of the given stream
    std::ostream yyout;                    // output: shares the stream buffer of the given stream
    yy_buffer_state** yy_buffer_stack;     // buffer stack (process heap); the top is current
    size_t yy_buffer_stack_top;            // index of the current buffer
    size_t yy_buffer_stack_max;            // capacity of the buffer stack
    char yy_hold_char;                     // character saved under the NUL that ends yytext
    int yy_n_chars;                        // number of characters read into the current buffer
    char* yy_c_buf_p;                      // current scan position
    int yy_init;                           // whether scanning has started
    int yy_start;                          // start state of the current start condition
    int yy_did_buffer_switch_on_eof;       // the buffer was switched at the end of the input
    int yy_start_stack_ptr;                // start-condition stack: entries in use
    int yy_start_stack_depth;              // start-condition stack: capacity
    int* yy_start_stack;                   // start-condition stack (process heap)
    yy_state_type yy_last_accepting_state; // last accepting state, for backing up
    char* yy_last_accepting_cpos;          // position of the last accepting state
    yy_state_type* yy_state_buf;           // state buffer of rejecting scanners (unused)
    int yy_looking_for_trail_begin;        // trailing-context bookkeeping (unused)
    int yy_more_flag;                      // yymore bookkeeping (unused)
    int yy_more_len;                       // yymore bookkeeping (unused)
    int yy_more_offset;                    // yymore bookkeeping (unused)
    int yy_prev_more_offset;               // yymore bookkeeping (unused)
    bool m_scanning = false;               // yylex is running the automaton
    bool m_failed = false;                 // a fatal condition stopped the scanner
    bool m_in_line_break_run = false;      // the last match was a line break
    bool m_after_line_break = false;       // the match before the current one was a line break
    const char* m_failure_text = nullptr;  // text of that condition (static text)
};
