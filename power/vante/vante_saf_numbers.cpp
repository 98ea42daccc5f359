// Numbers of Signal Activity Files: std::to_chars and std::from_chars, which never look at a
// locale, with the few steps that make them write and read exactly what the C library does in
// the C locale.
#include "power/vante/vante_saf_numbers.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <system_error>

namespace {

bool l_is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool l_is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// strtof in the C locale, for the rare texts whose value lies outside the range of a float
// (std::from_chars leaves those unconverted). text is the whole number, sign included.
float l_out_of_range_value(const char* begin, const char* end) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char buffer[256];
    std::size_t length = static_cast<std::size_t>(end - begin);
    char* text = length < sizeof buffer ? buffer : static_cast<char*>(std::malloc(length + 1));
    if (text == nullptr)
        return 0.0f;
    std::memcpy(text, begin, length);
    text[length] = '\0';
    float value = strtof_l(text, nullptr, c_locale);
    if (text != buffer)
        std::free(text);
    return value;
}

} // namespace

char* vante_saf_write_float(char* out, float value) {
    return std::to_chars(out, out + VANTE_SAF_FLOAT_TEXT_SIZE, value, std::chars_format::general,
                         6)
        .ptr;
}

bool vante_saf_read_float(const char* begin, const char* end, float* value) {
    const char* pos = begin;
    while (pos < end && l_is_c_space(*pos))
        ++pos;
    const char* number = pos;
    bool negative = false;
    if (pos < end && (*pos == '+' || *pos == '-')) {
        negative = *pos == '-';
        ++pos;
    }
    // from_chars takes no sign of its own here: a second sign is no number.
    if (pos == end || *pos == '+' || *pos == '-')
        return false;
    std::chars_format format = std::chars_format::general;
    if (end - pos >= 2 && pos[0] == '0' && (pos[1] == 'x' || pos[1] == 'X')) {
        // "0x" without a hexadecimal digit or point after it reads as the "0" alone.
        if (end - pos == 2 || !(l_is_hex_digit(pos[2]) || pos[2] == '.'))
            return false;
        pos += 2;
        format = std::chars_format::hex;
    }
    float result = 0.0f;
    std::from_chars_result read = std::from_chars(pos, end, result, format);
    if (read.ptr != end)
        return false;
    if (read.ec == std::errc::result_out_of_range)
        result = l_out_of_range_value(number, end);
    else if (read.ec != std::errc())
        return false;
    else if (negative)
        result = -result;
    *value = result;
    return true;
}

VANTE_SAF_HEX_RESULT vante_saf_read_hex(const char* begin, const char* end, unsigned* value) {
    const char* pos = begin;
    bool negative = false;
    if (pos < end && (*pos == '+' || *pos == '-')) {
        negative = *pos == '-';
        ++pos;
    }
    if (end - pos >= 2 && pos[0] == '0' && (pos[1] == 'x' || pos[1] == 'X'))
        pos += 2;
    if (pos >= end)
        return VANTE_SAF_HEX_INVALID;
    unsigned long long result = 0;
    bool too_wide = false;
    for (; pos < end; ++pos) {
        char c = *pos;
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return VANTE_SAF_HEX_INVALID;
        if (!too_wide) {
            result = result * 16u + digit;
            too_wide = result > 0xFFFFFFFFull;
        }
    }
    // The negation of a nonzero value wraps far beyond 32 bits.
    if (too_wide || (negative && result != 0))
        return VANTE_SAF_HEX_TOO_WIDE;
    *value = static_cast<unsigned>(result);
    return VANTE_SAF_HEX_VALID;
}
