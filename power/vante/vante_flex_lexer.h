// Abstract base of the table-driven scanners of vante_models: buffer and stream management, the
// token call, the input, output and error hooks, and the location bookkeeping (column and start of
// the current token) that runs around every match. The generated scanner derives from it and
// defines every pure operation. The location fields serve debugging only: messages take their
// line numbers from the VCD line counter (power/vante/vante_vcd_lexer.h).
#pragma once

#include <iosfwd>

#include "power/vante/vante_export.h"

struct VCD_TOKEN_VALUE;
struct yy_buffer_state;
typedef int yy_state_type; // automaton state of a generated scanner

class VANTE_MODELS_API FlexLexer {
public:
    virtual ~FlexLexer();

    // Makes new_buffer the current buffer; the old buffer keeps its position.
    virtual void yy_switch_to_buffer(yy_buffer_state* new_buffer) = 0;
    // A new buffer of size bytes over a stream, owned by the caller until it is switched to.
    virtual yy_buffer_state* yy_create_buffer(std::istream* s, int size) = 0;
    // Frees a buffer made by yy_create_buffer; null is ignored.
    virtual void yy_delete_buffer(yy_buffer_state* b) = 0;
    // Re-initialises the current buffer over a new stream (beginning of a line).
    virtual void yyrestart(std::istream* s) = 0;
    // The next token's code (0 at the end of the input); fills the value of a token that
    // carries an integer or a text.
    virtual int yylex(VCD_TOKEN_VALUE* value) = 0;
    // Replaces the current buffer by a new one over new_in and switches the output stream.
    virtual void switch_streams(std::istream* new_in, std::ostream* new_out) = 0;
    // Reads up to max_size bytes into buffer: the number read, 0 at the end of the stream, -1
    // when the stream went bad.
    virtual int LexerInput(char* buffer, int max_size) = 0;
    // Writes size bytes of text to the output stream.
    virtual void LexerOutput(const char* text, int size) = 0;
    // A fatal condition of the scanner.
    virtual void LexerError(const char* message) = 0;

    // Location bookkeeping. reset_location runs once when scanning starts: column 1, token start
    // line 0 and column 0. mark_token_start records yylineno and the column as the token start.
    // advance_location runs after every match: it marks the token start and adds the token's
    // length to the column; when the previous token start lay on another line than yylineno, it
    // moves the token start line back by one for every newline in the token and sets the column to
    // the number of characters from the last newline to the end of the token.
    // Defined here so that a final scanner runs them inline on every match.
    virtual void reset_location() {
        m_column = 1;
        m_token_start_line = 0;
        m_token_start_column = 0;
    }
    virtual void advance_location() {
        const bool line_moved = m_token_start_line != yylineno;
        mark_token_start();
        m_column += yyleng;
        if (line_moved)
            walk_token_lines();
    }
    virtual void mark_token_start() {
        m_token_start_line = yylineno;
        m_token_start_column = m_column;
    }

    // The current token's text (valid until the next call of yylex) and its length.
    const char* YYText() const { return yytext; }
    int YYLeng() const { return yyleng; }
    int lineno() const { return yylineno; }
    int debug() const { return yy_flex_debug; }
    void set_debug(int flag) { yy_flex_debug = flag; }
    int column() const { return m_column; }
    int token_start_line() const { return m_token_start_line; }
    int token_start_column() const { return m_token_start_column; }

protected:
    FlexLexer() = default;
    FlexLexer(const FlexLexer&) = delete;
    FlexLexer& operator=(const FlexLexer&) = delete;

    // The newline walk of advance_location over the current token.
    void walk_token_lines();

    char* yytext = nullptr;       // current token's text, inside the current buffer
    int yyleng = 0;               // current token's length in bytes
    int yylineno = 1;             // set to 1 at construction; scanners count lines elsewhere
    int yy_flex_debug = 0;        // debug flag of the generated scanner
    int m_column = 1;             // column after the current token (1-based)
    int m_token_start_line = 0;   // line recorded at the start of the current token
    int m_token_start_column = 0; // column recorded at the start of the current token
};
