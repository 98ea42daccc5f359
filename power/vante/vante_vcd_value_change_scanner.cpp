// The fast road of the value-change section: one pass over a line with a table of byte classes,
// then one sink call; the line break is counted after the call, as the generated scanner counts
// it after the parser has run the command's action.
#include "power/vante/vante_vcd_value_change_scanner.h"

#include <cstdint>

#include "power/vante/vante_vcd_lexer.h"

namespace {

enum L_CLASS : std::uint8_t {
    L_OTHER = 0,     // a byte the scanner's BAD class holds
    L_PRINTABLE = 1, // "!" to "~"
    L_BLANK = 2,     // blank or tab
    L_BREAK = 3,     // line feed or carriage return
};

struct L_CLASS_TABLE {
    std::uint8_t m_class[256];
    std::uint8_t m_scalar[256]; // 0, 1, x, X, z, Z
    constexpr L_CLASS_TABLE() : m_class(), m_scalar() {
        for (int c = '!'; c <= '~'; ++c)
            m_class[c] = L_PRINTABLE;
        m_class[static_cast<unsigned char>(' ')] = L_BLANK;
        m_class[static_cast<unsigned char>('\t')] = L_BLANK;
        m_class[static_cast<unsigned char>('\n')] = L_BREAK;
        m_class[static_cast<unsigned char>('\r')] = L_BREAK;
        for (char c : {'0', '1', 'x', 'X', 'z', 'Z'})
            m_scalar[static_cast<unsigned char>(c)] = 1;
    }
};
constexpr L_CLASS_TABLE l_table;

inline unsigned l_class(const char* p) {
    return l_table.m_class[static_cast<unsigned char>(*p)];
}
inline bool l_is_scalar(const char* p) {
    return l_table.m_scalar[static_cast<unsigned char>(*p)] != 0;
}
inline bool l_is_digit(const char* p) {
    return *p >= '0' && *p <= '9';
}

// The end of the run of printable bytes at p.
inline const char* l_printable_end(const char* p, const char* end) {
    while (p < end && l_class(p) == L_PRINTABLE)
        ++p;
    return p;
}

inline const char* l_blanks_end(const char* p, const char* end) {
    while (p < end && l_class(p) == L_BLANK)
        ++p;
    return p;
}

// A token ends at p when the byte there cannot continue a printable run (the generated scanner's
// longest match would otherwise make the line a word).
inline bool l_token_ends(const char* p, const char* end) {
    return p == end || l_class(p) != L_PRINTABLE;
}

// The end of a real's number at p: an optional sign, then digits with an optional point and
// digits, or a point and digits, then an optional exponent; or "inf" or "nan". Null when there
// is none.
const char* l_real_end(const char* p, const char* end) {
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    for (const char* word : {"inf", "nan"}) {
        if (end - p >= 3 && p[0] == word[0] && p[1] == word[1] && p[2] == word[2])
            return p + 3;
    }
    const char* digits = p;
    while (p < end && l_is_digit(p))
        ++p;
    const bool integer = p != digits;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        while (p < end && l_is_digit(p))
            ++p;
        if (!integer && p == fraction)
            return nullptr;
    } else if (!integer) {
        return nullptr;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* exponent = p + 1;
        if (exponent < end && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        const char* exponent_digits = exponent;
        while (exponent < end && l_is_digit(exponent))
            ++exponent;
        // Without digits the "e" is no part of the number (and makes the line a word).
        if (exponent != exponent_digits)
            p = exponent;
    }
    return p;
}

enum L_KIND { L_NONE, L_TIME, L_SCALAR, L_VECTOR, L_REAL };

struct L_LINE {
    L_KIND m_kind = L_NONE;
    const char* m_value = nullptr; // first token
    const char* m_value_end = nullptr;
    const char* m_code = nullptr; // identifier code, for vectors and reals
    const char* m_code_end = nullptr;
    const char* m_rest = nullptr; // after the last token
};

// The command of the line at p, or L_NONE.
L_LINE l_read_line(const char* p, const char* end) {
    L_LINE line;
    const char* q = p;
    if (p == end)
        return line;
    if (*p == '#') {
        ++q;
        const char* digits = q;
        while (q < end && l_is_digit(q))
            ++q;
        if (q == digits || !l_token_ends(q, end))
            return line;
        line.m_kind = L_TIME;
    } else if (l_is_scalar(p)) {
        q = l_printable_end(p + 1, end);
        if (q == p + 1)
            return line;
        line.m_kind = L_SCALAR;
    } else if (*p == 'b' || *p == 'B') {
        ++q;
        const char* bits = q;
        while (q < end && l_is_scalar(q))
            ++q;
        if (q == bits || q == end || l_class(q) != L_BLANK)
            return line;
        line.m_kind = L_VECTOR;
    } else if (*p == 'r' || *p == 'R') {
        q = l_real_end(p + 1, end);
        if (q == nullptr || q == end || l_class(q) != L_BLANK)
            return line;
        line.m_kind = L_REAL;
    } else {
        return line;
    }
    line.m_value = p;
    line.m_value_end = q;
    if (line.m_kind == L_VECTOR || line.m_kind == L_REAL) {
        const char* code = l_blanks_end(q, end);
        const char* code_end = l_printable_end(code, end);
        // A real's code is read in the initial condition, where "$" may begin a keyword.
        if (code == code_end || (line.m_kind == L_REAL && *code == '$')) {
            line.m_kind = L_NONE;
            return line;
        }
        line.m_code = code;
        line.m_code_end = code_end;
        q = code_end;
    }
    line.m_rest = q;
    return line;
}

bool l_hand_on(const L_LINE& line, VANTE_VCD_VALUE_CHANGE_SINK* sink) {
    const auto length = [](const char* from, const char* to) {
        return static_cast<std::size_t>(to - from);
    };
    switch (line.m_kind) {
    case L_TIME:
        return sink->take_time_stamp(line.m_value, length(line.m_value, line.m_value_end));
    case L_SCALAR:
        return sink->take_scalar_change(*line.m_value, line.m_value + 1,
                                        length(line.m_value + 1, line.m_value_end));
    case L_VECTOR:
        return sink->take_vector_change(line.m_value, length(line.m_value, line.m_value_end),
                                        line.m_code, length(line.m_code, line.m_code_end));
    case L_REAL:
        return sink->take_real_change(line.m_value, length(line.m_value, line.m_value_end),
                                      line.m_code, length(line.m_code, line.m_code_end));
    case L_NONE:
        break;
    }
    return true;
}

} // namespace

VANTE_VCD_VALUE_CHANGE_SINK::~VANTE_VCD_VALUE_CHANGE_SINK() = default;

const char* vante_vcd_fast_scan_line_end(const char* begin, const char* end) {
    const char* breaks = l_blanks_end(begin, end);
    const char* next = breaks;
    while (next < end && l_class(next) == L_BREAK)
        ++next;
    if (next == breaks || next == end || next[-1] != '\n')
        return begin;
    vante_vcd_increment_line_number();
    return next;
}

VANTE_VCD_FAST_SCAN_RESULT vante_vcd_fast_scan_value_changes(const char* begin, const char* end,
                                                             bool at_input_end,
                                                             VANTE_VCD_VALUE_CHANGE_SINK* sink) {
    const char* p = begin;
    bool at_line_start = true;
    for (;;) {
        if (p == end)
            return {p, VANTE_VCD_FAST_SCAN_BLOCK_END, at_line_start};
        const L_LINE line = l_read_line(p, end);
        if (line.m_kind == L_NONE) {
            // A line cut by the block's end may read otherwise once it is whole.
            const char* cut = p;
            while (cut < end && l_class(cut) != L_BREAK)
                ++cut;
            return {p, cut == end && !at_input_end ? VANTE_VCD_FAST_SCAN_BLOCK_END
                                                   : VANTE_VCD_FAST_SCAN_HAND_OVER,
                    at_line_start};
        }
        const char* rest = l_blanks_end(line.m_rest, end);
        // The line break run must end inside the block, or the block must end the input.
        const char* breaks = rest;
        while (breaks < end && l_class(breaks) == L_BREAK)
            ++breaks;
        if (breaks == end && !at_input_end)
            return {p, VANTE_VCD_FAST_SCAN_BLOCK_END, at_line_start};
        if (rest != end && breaks == rest)
            return {p, VANTE_VCD_FAST_SCAN_HAND_OVER, at_line_start}; // more tokens on the line
        if (!l_hand_on(line, sink))
            return {line.m_rest, VANTE_VCD_FAST_SCAN_SINK_STOPPED, false};
        if (breaks != rest)
            vante_vcd_increment_line_number();
        p = breaks;
        at_line_start = breaks != rest && breaks[-1] == '\n';
        // After a carriage return alone the next line does not start a line for the generated
        // scanner's start-of-line rule: it goes to the generated road.
        if (!at_line_start)
            return {p, p == end ? VANTE_VCD_FAST_SCAN_BLOCK_END : VANTE_VCD_FAST_SCAN_HAND_OVER,
                    false};
    }
}
