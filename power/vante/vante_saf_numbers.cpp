// Numbers of Signal Activity Files: std::to_chars and std::from_chars, which never look at a
// locale, with the few steps that make them write and read exactly what the C library does in
// the C locale.
#include "power/vante/vante_saf_numbers.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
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

// "%g" of a positive finite value whose six significant digits are digits (no trailing zeros
// unless it is 0) with the first at decimal exponent exponent.
char* l_write_g(char* out, std::uint32_t digits, int exponent) {
    char text[8];
    int count = 0;
    for (std::uint32_t rest = digits; rest != 0 || count == 0; rest /= 10)
        text[count++] = static_cast<char>('0' + rest % 10);
    // text holds the digits last first.
    if (exponent < -4 || exponent >= 6) {
        *out++ = text[count - 1];
        if (count > 1) {
            *out++ = '.';
            for (int i = count - 2; i >= 0; --i)
                *out++ = text[i];
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            *out++ = '0';
        return std::to_chars(out, out + 4, magnitude).ptr;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = -1; i > exponent; --i)
            *out++ = '0';
        for (int i = count - 1; i >= 0; --i)
            *out++ = text[i];
        return out;
    }
    for (int i = count - 1, position = exponent; position >= 0; --i, --position)
        *out++ = i >= 0 ? text[i] : '0';
    if (count > exponent + 1) {
        *out++ = '.';
        for (int i = count - exponent - 2; i >= 0; --i)
            *out++ = text[i];
    }
    return out;
}

} // namespace

// The shortest digits that read back as the float lie within half a unit of its last place,
// far closer than half a unit of the sixth significant digit: rounding them to six digits gives
// the digits of "%.6g" of the exact value, except when the shortest digits are the six digits
// followed by a single 5, where the exact value decides; that case, zeros, subnormal values and
// the values that are not finite go to the general conversion.
char* vante_saf_write_float(char* out, float value) {
    char shortest[32];
    const float magnitude = value < 0.0f ? -value : value;
    std::to_chars_result written =
        std::to_chars(shortest, shortest + sizeof shortest, magnitude, std::chars_format::scientific);
    // "d[.ddd]e[+-]xx" for finite values.
    const char* pos = shortest;
    std::uint64_t digits = 0;
    int count = 0;
    // Subnormal values carry too few bits for the argument above.
    bool finite = magnitude >= FLT_MIN && *pos >= '0' && *pos <= '9';
    for (; finite && pos < written.ptr && *pos != 'e'; ++pos) {
        if (*pos == '.')
            continue;
        digits = digits * 10 + static_cast<unsigned>(*pos - '0');
        ++count;
    }
    if (!finite || count > 9)
        return std::to_chars(out, out + VANTE_SAF_FLOAT_TEXT_SIZE, value,
                             std::chars_format::general, 6)
            .ptr;
    int exponent = 0;
    std::from_chars(pos + (pos[1] == '+' ? 2 : 1), written.ptr, exponent);
    if (count > 6) {
        std::uint64_t unit = 1;
        for (int i = 6; i < count; ++i)
            unit *= 10;
        const std::uint64_t rest = digits % unit;
        digits /= unit;
        if (count == 7 && rest == 5)
            return std::to_chars(out, out + VANTE_SAF_FLOAT_TEXT_SIZE, value,
                                 std::chars_format::general, 6)
                .ptr;
        if (rest * 2 > unit && ++digits == 1000000) {
            digits = 100000;
            ++exponent;
        }
    }
    while (digits != 0 && digits % 10 == 0)
        digits /= 10;
    if (std::signbit(value))
        *out++ = '-';
    return l_write_g(out, static_cast<std::uint32_t>(digits), exponent);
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
