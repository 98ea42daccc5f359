// The line loop of the VCD fast road (see power/vante/vante_vcd_value_change_scanner.h), as a
// template over the sink so that a sink whose entries are final is called directly, without a
// virtual call per line. Far from the block's end the common lines (a scalar change, a time
// stamp, a vector change with one blank before its code, each of at most 16 bytes after its
// first, each ended by a line feed or a carriage return and a line feed) are read quickly: their
// ends come from the line feeds of a 64-byte window, so finding the next line never waits for the
// checks of the current one, and each check is a 16-byte compare. Every other line, and every
// line near the end, is read byte by byte by the rules below, which alone decide what the road
// takes; both readings give the same entries, stops and line counts. Internal to the library
// (x86-64: SSE2 only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include <emmintrin.h>

#include "power/vante/vante_vcd_value_change_scanner.h"

// The process-wide VCD line counter (power/vante/vante_vcd_lexer.h), for the fast road to count
// in place; not exported.
std::uint64_t& vante_vcd_line_counter();

namespace vante_vcd_lines {

enum CLASS : std::uint8_t {
    CLASS_OTHER = 0,     // a byte the scanner's BAD class holds
    CLASS_PRINTABLE = 1, // "!" to "~"
    CLASS_BLANK = 2,     // blank or tab
    CLASS_BREAK = 3,     // line feed or carriage return
};

struct CLASS_TABLE {
    std::uint8_t m_class[256];  // CLASS of each byte
    std::uint8_t m_scalar[256]; // 1 for 0, 1, x, X, z, Z
    constexpr CLASS_TABLE() : m_class(), m_scalar() {
        for (int c = '!'; c <= '~'; ++c)
            m_class[c] = CLASS_PRINTABLE;
        m_class[static_cast<unsigned char>(' ')] = CLASS_BLANK;
        m_class[static_cast<unsigned char>('\t')] = CLASS_BLANK;
        m_class[static_cast<unsigned char>('\n')] = CLASS_BREAK;
        m_class[static_cast<unsigned char>('\r')] = CLASS_BREAK;
        for (char c : {'0', '1', 'x', 'X', 'z', 'Z'})
            m_scalar[static_cast<unsigned char>(c)] = 1;
    }
};
inline constexpr CLASS_TABLE table;

inline unsigned class_of(const char* p) {
    return table.m_class[static_cast<unsigned char>(*p)];
}
inline bool is_scalar(const char* p) {
    return table.m_scalar[static_cast<unsigned char>(*p)] != 0;
}
inline bool is_digit(const char* p) {
    return *p >= '0' && *p <= '9';
}

// The end of the run of printable bytes at p.
inline const char* printable_end(const char* p, const char* end) {
    while (p < end && class_of(p) == CLASS_PRINTABLE)
        ++p;
    return p;
}

inline const char* blanks_end(const char* p, const char* end) {
    while (p < end && class_of(p) == CLASS_BLANK)
        ++p;
    return p;
}

// A token ends at p when the byte there cannot continue a printable run (the generated scanner's
// longest match would otherwise make the line a word).
inline bool token_ends(const char* p, const char* end) {
    return p == end || class_of(p) != CLASS_PRINTABLE;
}

// The end of a real's number at p: an optional sign, then digits with an optional point and
// digits, or a point and digits, then an optional exponent; or "inf" or "nan". Null when there
// is none.
inline const char* real_end(const char* p, const char* end) {
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    for (const char* word : {"inf", "nan"}) {
        if (end - p >= 3 && p[0] == word[0] && p[1] == word[1] && p[2] == word[2])
            return p + 3;
    }
    const char* digits = p;
    while (p < end && is_digit(p))
        ++p;
    const bool integer = p != digits;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        while (p < end && is_digit(p))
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
        while (exponent < end && is_digit(exponent))
            ++exponent;
        // Without digits the "e" is no part of the number (and makes the line a word).
        if (exponent != exponent_digits)
            p = exponent;
    }
    return p;
}

enum KIND { KIND_NONE, KIND_TIME, KIND_SCALAR, KIND_VECTOR, KIND_REAL };

struct LINE {
    KIND m_kind = KIND_NONE;       // the command of the line
    const char* m_value = nullptr; // first token
    const char* m_value_end = nullptr;
    const char* m_code = nullptr; // identifier code, for vectors and reals
    const char* m_code_end = nullptr;
    const char* m_rest = nullptr; // after the last token
};

// The command of the line at p, or KIND_NONE.
inline LINE read_line(const char* p, const char* end) {
    LINE line;
    const char* q = p;
    if (p == end)
        return line;
    if (*p == '#') {
        ++q;
        const char* digits = q;
        while (q < end && is_digit(q))
            ++q;
        if (q == digits || !token_ends(q, end))
            return line;
        line.m_kind = KIND_TIME;
    } else if (is_scalar(p)) {
        q = printable_end(p + 1, end);
        if (q == p + 1)
            return line;
        line.m_kind = KIND_SCALAR;
    } else if (*p == 'b' || *p == 'B') {
        ++q;
        const char* bits = q;
        while (q < end && is_scalar(q))
            ++q;
        if (q == bits || q == end || class_of(q) != CLASS_BLANK)
            return line;
        line.m_kind = KIND_VECTOR;
    } else if (*p == 'r' || *p == 'R') {
        q = real_end(p + 1, end);
        if (q == nullptr || q == end || class_of(q) != CLASS_BLANK)
            return line;
        line.m_kind = KIND_REAL;
    } else {
        return line;
    }
    line.m_value = p;
    line.m_value_end = q;
    if (line.m_kind == KIND_VECTOR || line.m_kind == KIND_REAL) {
        const char* code = blanks_end(q, end);
        const char* code_end = printable_end(code, end);
        // A real's code is read in the initial condition, where "$" may begin a keyword.
        if (code == code_end || (line.m_kind == KIND_REAL && *code == '$')) {
            line.m_kind = KIND_NONE;
            return line;
        }
        line.m_code = code;
        line.m_code_end = code_end;
        q = code_end;
    }
    line.m_rest = q;
    return line;
}

template <class SINK> bool hand_on(const LINE& line, SINK* sink) {
    const auto length = [](const char* from, const char* to) {
        return static_cast<std::size_t>(to - from);
    };
    switch (line.m_kind) {
    case KIND_TIME:
        return sink->take_time_stamp(line.m_value, length(line.m_value, line.m_value_end));
    case KIND_SCALAR:
        return sink->take_scalar_change(*line.m_value, line.m_value + 1,
                                        length(line.m_value + 1, line.m_value_end));
    case KIND_VECTOR:
        return sink->take_vector_change(line.m_value, length(line.m_value, line.m_value_end),
                                        line.m_code, length(line.m_code, line.m_code_end));
    case KIND_REAL:
        return sink->take_real_change(line.m_value, length(line.m_value, line.m_value_end),
                                      line.m_code, length(line.m_code, line.m_code_end));
    case KIND_NONE:
        break;
    }
    return true;
}

// ---- Sixteen bytes at a time -------------------------------------------------------------------

// Bit i set when byte i of the 16 at p is of the kind; the loads read 16 bytes from p.
inline __m128i load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline unsigned mask_of(__m128i bytes) {
    return static_cast<unsigned>(_mm_movemask_epi8(bytes));
}
// Printable: "!" to "~" (signed compares: bytes from 0x80 are negative).
inline unsigned printable_mask(const char* p) {
    const __m128i bytes = load16(p);
    return mask_of(_mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(' ')),
                                 _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7f))));
}
// 0, 1, x, X, z, Z (setting bit 5 maps X and Z, and only them, to x and z).
inline unsigned scalar_mask(const char* p) {
    const __m128i bytes = load16(p);
    const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    return mask_of(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('0')),
                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('1'))),
        _mm_or_si128(_mm_cmpeq_epi8(lower, _mm_set1_epi8('x')),
                     _mm_cmpeq_epi8(lower, _mm_set1_epi8('z')))));
}
inline unsigned digit_mask(const char* p) {
    const __m128i bytes = load16(p);
    return mask_of(_mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                 _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1))));
}
// The length of the run of set bits from bit 0 of a 16-bit mask (16 when all are set).
inline unsigned run_length(unsigned mask) {
    return static_cast<unsigned>(__builtin_ctz(~mask));
}

// Bit i set when byte i of the 64 at p is a line feed.
inline std::uint64_t line_feed_mask(const char* p) {
    const __m128i line_feed = _mm_set1_epi8('\n');
    const auto part = [&](int index) {
        return static_cast<std::uint64_t>(
                   mask_of(_mm_cmpeq_epi8(load16(p + 16 * index), line_feed)))
               << (16 * index);
    };
    return part(0) | part(1) | part(2) | part(3);
}

// The quick reading looks at the line feeds of a window of 64 bytes and, for a line that ends in
// it, at up to 16 bytes after the line feed: it needs this much room after the window's start.
constexpr std::ptrdiff_t QUICK_ROOM = 128;

// What the quick reading of a line did.
enum QUICK { QUICK_LEFT, QUICK_TAKEN, QUICK_STOPPED };

// Whether the text of a line, ending at text_end, is followed by its line break: the line feed at
// line_feed, or a carriage return before it.
inline bool ends_at_line_break(const char* text_end, const char* line_feed) {
    return text_end == line_feed || (text_end + 1 == line_feed && *text_end == '\r');
}

// Hands on the line that ends at line_feed when it has a common form, its text is followed by a
// line feed or a carriage return and a line feed, and the next line starts right after them
// (QUICK_TAKEN, or QUICK_STOPPED when the sink answered false, with *text_end at the end of its
// last token); QUICK_LEFT, having called nothing, when the rules must read the line.
template <class SINK>
__attribute__((always_inline)) inline QUICK read_quick(const char* p, const char* line_feed,
                                                       SINK* sink, const char** text_end) {
    const auto answer = [](bool taken) { return taken ? QUICK_TAKEN : QUICK_STOPPED; };
    if (class_of(line_feed + 1) == CLASS_BREAK)
        return QUICK_LEFT;
    if (is_scalar(p)) {
        const unsigned code_length = run_length(printable_mask(p + 1));
        *text_end = p + 1 + code_length;
        if (code_length == 0 || !ends_at_line_break(*text_end, line_feed))
            return QUICK_LEFT;
        return answer(sink->take_scalar_change(*p, p + 1, code_length));
    }
    if (*p == '#') {
        const unsigned digits = run_length(digit_mask(p + 1));
        *text_end = p + 1 + digits;
        if (digits == 0 || !ends_at_line_break(*text_end, line_feed))
            return QUICK_LEFT;
        return answer(sink->take_time_stamp(p, digits + 1u));
    }
    if ((*p | 0x20) == 'b') {
        // The bits end at the line break at the latest: no load reaches past it by 16 bytes.
        const char* bits_end = p + 1;
        for (;;) {
            const unsigned bits = run_length(scalar_mask(bits_end));
            bits_end += bits;
            if (bits != 16)
                break;
        }
        if (bits_end == p + 1 || *bits_end != ' ')
            return QUICK_LEFT;
        const char* code = bits_end + 1;
        const unsigned code_length = run_length(printable_mask(code));
        *text_end = code + code_length;
        if (code_length == 0 || !ends_at_line_break(*text_end, line_feed))
            return QUICK_LEFT;
        return answer(sink->take_vector_change(p, static_cast<std::size_t>(bits_end - p), code,
                                               code_length));
    }
    return QUICK_LEFT;
}

// vante_vcd_fast_scan_value_changes over a sink of any type with the four entries.
template <class SINK>
VANTE_VCD_FAST_SCAN_RESULT scan(const char* begin, const char* end, bool at_input_end,
                                SINK* sink) {
    std::uint64_t& line_counter = vante_vcd_line_counter();
    const char* p = begin;
    bool at_line_start = true;
    for (;;) {
        // The quick reading: lines taken one after the other from the line feeds of a window,
        // the counter published before each entry (no sink changes it).
        std::uint64_t lines = line_counter;
        bool quick = true;
        while (quick && end - p >= QUICK_ROOM) {
            const char* const window = p;
            std::uint64_t line_feeds = line_feed_mask(window);
            if (line_feeds == 0)
                break; // a long line
            do {
                const char* const line_feed = window + __builtin_ctzll(line_feeds);
                line_feeds &= line_feeds - 1;
                line_counter = lines;
                const char* text_end = nullptr;
                const QUICK read = read_quick(p, line_feed, sink, &text_end);
                if (read == QUICK_LEFT) {
                    quick = false;
                    break;
                }
                if (read == QUICK_STOPPED)
                    return {text_end, VANTE_VCD_FAST_SCAN_SINK_STOPPED, false};
                ++lines;
                p = line_feed + 1;
            } while (line_feeds != 0);
        }
        line_counter = lines;
        if (p == end)
            return {p, VANTE_VCD_FAST_SCAN_BLOCK_END, at_line_start};
        const LINE line = read_line(p, end);
        if (line.m_kind == KIND_NONE) {
            // A line cut by the block's end may read otherwise once it is whole.
            const char* cut = p;
            while (cut < end && class_of(cut) != CLASS_BREAK)
                ++cut;
            return {p,
                    cut == end && !at_input_end ? VANTE_VCD_FAST_SCAN_BLOCK_END
                                                : VANTE_VCD_FAST_SCAN_HAND_OVER,
                    at_line_start};
        }
        const char* rest = blanks_end(line.m_rest, end);
        // The line break run must end inside the block, or the block must end the input.
        const char* breaks = rest;
        while (breaks < end && class_of(breaks) == CLASS_BREAK)
            ++breaks;
        if (breaks == end && !at_input_end)
            return {p, VANTE_VCD_FAST_SCAN_BLOCK_END, at_line_start};
        if (rest != end && breaks == rest)
            return {p, VANTE_VCD_FAST_SCAN_HAND_OVER, at_line_start}; // more tokens on the line
        if (!hand_on(line, sink))
            return {line.m_rest, VANTE_VCD_FAST_SCAN_SINK_STOPPED, false};
        if (breaks != rest)
            ++line_counter;
        p = breaks;
        at_line_start = breaks != rest && breaks[-1] == '\n';
        // After a carriage return alone the next line does not start a line for the generated
        // scanner's start-of-line rule: it goes to the generated road.
        if (!at_line_start)
            return {p, p == end ? VANTE_VCD_FAST_SCAN_BLOCK_END : VANTE_VCD_FAST_SCAN_HAND_OVER,
                    false};
    }
}

} // namespace vante_vcd_lines
