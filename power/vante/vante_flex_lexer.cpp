// The scanner base: its destructor (which anchors the class's tables in this library) and the
// rare part of the location bookkeeping, the walk over a token that begins on a new line.
#include "power/vante/vante_flex_lexer.h"

FlexLexer::~FlexLexer() = default;

void FlexLexer::walk_token_lines() {
    for (int i = 0; i < yyleng; ++i) {
        if (yytext[i] == '\n') {
            --m_token_start_line;
            m_column = yyleng - i;
        }
    }
}
