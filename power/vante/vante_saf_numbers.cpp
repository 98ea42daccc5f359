// Numbers of Signal Activity Files: std::to_chars and std::from_chars, which never look at a
// locale, with the few steps that make them write and read exactly what the C library does in
// the C locale.
#include "power/vante/vante_saf_numbers.h"

#include <charconv>
#include <cmath>
#include <clocale>
#include <cstddef>
#include <cstdint>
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

__extension__ typedef unsigned __int128 L_U128;

// Powers of ten up to 10^38, the largest that 128 bits hold.
struct L_POWERS_OF_TEN {
    constexpr L_POWERS_OF_TEN() : m_value() {
        L_U128 power = 1;
        for (int i = 0; i < l_count; ++i, power *= 10u)
            m_value[i] = power;
    }
    static constexpr int l_count = 39;
    L_U128 m_value[l_count];
};

constexpr L_POWERS_OF_TEN l_powers_of_ten;

// The six significant digits of a normal float of magnitude m * 2^e (m of 24 bits) rounded to
// nearest, ties to even, with the decimal exponent of the first digit; false when the exact
// quotient needs more than 128 bits (very small magnitudes).
bool l_six_digits(unsigned m, int e, unsigned* digits, int* exponent) {
    // log2(value) lies near e + 23 + (m / 2^23 - 1), within 0.09; times log10(2) it gives a first
    // guess of the decimal exponent, which the quotient then confirms or moves by one.
    const double binary_logarithm = e + 22 + static_cast<double>(m) / 8388608.0;
    int guess = static_cast<int>(std::floor(binary_logarithm * 0.30102999566398120));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = guess - 5; // digits = value / 10^scale
        L_U128 numerator = m;
        L_U128 denominator = 1;
        const int shift = e >= 0 ? 0 : -e; // the denominator's power of two
        if (e >= 0)
            numerator <<= e;
        else if (shift <= 126)
            denominator <<= shift;
        else
            return false;
        if (scale >= 0) {
            if (scale >= L_POWERS_OF_TEN::l_count ||
                (shift > 0 && (l_powers_of_ten.m_value[scale] >> (128 - shift)) != 0))
                return false;
            denominator = l_powers_of_ten.m_value[scale] << shift;
        } else {
            if (-scale > 30)
                return false;
            numerator *= l_powers_of_ten.m_value[-scale]; // below 2^24 * 10^30 < 2^124
        }
        // Most values need no more than 64 bits, whose division is far cheaper.
        L_U128 quotient = 0;
        L_U128 remainder = 0;
        if ((numerator >> 64) == 0) {
            const auto narrow_numerator = static_cast<unsigned long long>(numerator);
            const auto narrow_denominator = static_cast<unsigned long long>(denominator);
            quotient = (denominator >> 64) == 0 ? narrow_numerator / narrow_denominator : 0;
            remainder = (denominator >> 64) == 0 ? narrow_numerator % narrow_denominator
                                                 : numerator;
        } else {
            quotient = numerator / denominator;
            remainder = numerator - quotient * denominator;
        }
        if (quotient < 100000u) {
            --guess;
            continue;
        }
        if (quotient >= 1000000u) {
            ++guess;
            continue;
        }
        const L_U128 rest = denominator - remainder;
        if (remainder > rest || (remainder == rest && (quotient & 1u) != 0))
            ++quotient;
        if (quotient == 1000000u) {
            quotient = 100000u;
            ++guess;
        }
        *digits = static_cast<unsigned>(quotient);
        *exponent = guess;
        return true;
    }
    return false;
}

// Powers of ten as doubles, each the nearest double to its power (the compiler reads the literals
// correctly rounded): l_scales[k + 34] is 10^k, the factors that bring a normal float to six
// digits before the point.
const double l_scales[] = {
    1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22,
    1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8,
    1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
    1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41,
    1e42, 1e43};
constexpr int l_scale_bias = 34;
// l_thresholds[k + 37] is 10^k: the least value of decimal exponent k.
const double l_thresholds[] = {
    1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25,
    1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12,
    1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4,
    1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21,
    1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37,
    1e38, 1e39};
constexpr int l_threshold_bias = 37;

// The two digits of each number below 100.
const char l_digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The six digits of l_six_digits from one double operation where that decides them. The
// decimal exponent is the one of the float's power of two, floor(n * log10(2)) = (n * 1233) >> 12
// for every binary exponent n of a float, or one more when the value reaches the next power of
// ten. The float is a double exactly; times the nearest double to a power of ten it is off by
// under one unit in the last place of a number below 10^6, 2^-32. Only a fraction within 2^-30
// of one half could then round the other way: false for those (exact ties among them) and for
// the values whose exponent the comparison with a rounded power of ten got wrong, which leaves
// them to l_six_digits.
bool l_six_digits_near(float absolute, unsigned biased_exponent, unsigned* digits,
                       int* exponent) {
    const double value = static_cast<double>(absolute);
    const int binary_exponent = static_cast<int>(biased_exponent) - 127;
    int guess = (binary_exponent * 1233) >> 12;
    guess += value >= l_thresholds[guess + 1 + l_threshold_bias] ? 1 : 0;
    const double scaled = value * l_scales[5 - guess + l_scale_bias];
    // scaled is positive and below 2^63 here, so truncation is its floor.
    const long long whole = static_cast<long long>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (static_cast<unsigned long long>(whole - 100000) >= 900000u ||
        std::fabs(fraction - 0.5) <= 0x1p-30)
        return false;
    // Rounded without a branch, as which way a fraction goes cannot be foreseen: adding one half
    // to a number below 2^20 with units of 2^-32 is exact, and a fraction that is not near one
    // half then truncates to the nearest whole number.
    const unsigned rounded = static_cast<unsigned>(static_cast<long long>(scaled + 0.5));
    *digits = rounded == 1000000u ? 100000u : rounded;
    *exponent = rounded == 1000000u ? guess + 1 : guess;
    return true;
}

// The two digits of x (below 100) as they lie in memory, the first in the low byte.
uint64_t l_digit_pair(unsigned x) {
    uint16_t pair = 0;
    std::memcpy(&pair, l_digit_pairs + 2 * x, 2);
    return pair;
}

// Stores the eight characters of text (the first in the low byte) at out.
void l_store8(char* out, uint64_t text) {
    std::memcpy(out, &text, 8);
}

// "%g" of six digits (100000 to 999999) with the decimal exponent of the first, into out (at
// least 24 characters of room, of which the characters after the text may be overwritten). The
// digits are put together in a register and stored eight characters at a time; the length then
// counts what the text keeps.
char* l_write_digits(char* out, bool negative, unsigned digits, int exponent) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                  "the digits are put together with the first character in the low byte");
    const uint64_t six = l_digit_pair(digits / 10000u) | l_digit_pair(digits / 100u % 100u) << 16 |
                         l_digit_pair(digits % 100u) << 32;
    // Significant digits left once trailing zeros are dropped.
    int kept = 6;
    if (digits % 1000u == 0)
        kept = digits % 100000u == 0 ? 1 : digits % 10000u == 0 ? 2 : 3;
    else
        kept = digits % 10u != 0 ? 6 : digits % 100u != 0 ? 5 : 4;
    char* pos = out;
    *pos = '-';
    pos += negative ? 1 : 0;
    if (exponent >= 0 && exponent < 6) {
        // Whole digits, then the point and the fraction's digits when any are kept.
        const int whole = exponent + 1;
        l_store8(pos, six);
        if (kept <= whole)
            return pos + whole;
        pos[whole] = '.';
        l_store8(pos + whole + 1, six >> (8 * whole));
        return pos + kept + 1;
    }
    if (exponent < 0 && exponent >= -4) {
        // "0.", the zeros after the point, then the digits.
        std::memcpy(pos, "0.000000", 8);
        pos += 1 - exponent;
        l_store8(pos, six);
        return pos + kept;
    }
    // The first digit, the point and the rest; a normal float's decimal exponent has two digits.
    l_store8(pos, (six & 0xFFu) | uint64_t{'.'} << 8 | (six >> 8) << 16);
    pos += kept > 1 ? kept + 1 : 1;
    const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    const uint64_t sign = exponent < 0 ? '-' : '+';
    l_store8(pos, uint64_t{'e'} | sign << 8 | l_digit_pair(magnitude) << 16);
    return pos + 4;
}

// Powers of ten that floats hold exactly.
const float l_float_powers_of_ten[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Reads the plain decimal texts the writer gives ("123457", "0.25", "-1.5e+07"): an optional
// sign, digits with an optional point, an optional exponent, at most seven significant digits
// and a value within ten powers of ten of them. The value is then the quotient or product of two
// floats held exactly, which one float operation rounds as strtof does. Gives the end of such a
// number read from the front of [pos, end), or null when the front holds none (the general path
// reads every other text).
const char* l_read_fast_prefix(const char* pos, const char* end, float* value) {
    bool negative = false;
    if (pos < end && (*pos == '+' || *pos == '-')) {
        negative = *pos == '-';
        ++pos;
    }
    // Every digit goes into the significand, leading zeros too (they add nothing to it); twenty
    // digits or more could overflow it and are left to the general path.
    uint64_t significand = 0;
    const char* const whole_begin = pos;
    for (; pos < end && static_cast<unsigned>(*pos - '0') < 10u; ++pos)
        significand = significand * 10u + static_cast<unsigned>(*pos - '0');
    ptrdiff_t digits = pos - whole_begin;
    int scale = 0; // decimal exponent of the last digit read
    if (pos < end && *pos == '.') {
        const char* const fraction_begin = ++pos;
        for (; pos < end && static_cast<unsigned>(*pos - '0') < 10u; ++pos)
            significand = significand * 10u + static_cast<unsigned>(*pos - '0');
        digits += pos - fraction_begin;
        scale = -static_cast<int>(pos - fraction_begin);
    }
    if (digits == 0 || digits > 19)
        return nullptr;
    if (pos < end && (*pos == 'e' || *pos == 'E')) {
        ++pos;
        bool negative_exponent = false;
        if (pos < end && (*pos == '+' || *pos == '-')) {
            negative_exponent = *pos == '-';
            ++pos;
        }
        // One to three digits; a fourth is left to the general path before it is added.
        const char* const exponent_begin = pos;
        int exponent = 0;
        for (; pos < end && static_cast<unsigned>(*pos - '0') < 10u; ++pos) {
            if (pos - exponent_begin == 3)
                return nullptr;
            exponent = exponent * 10 + (*pos - '0');
        }
        if (pos == exponent_begin)
            return nullptr;
        scale += negative_exponent ? -exponent : exponent;
    }
    float result = 0.0f;
    if (significand != 0) {
        // Without leading zeros, at most seven significant digits is a significand below 10^7.
        if (significand >= 10000000u || scale < -10 || scale > 10)
            return nullptr;
        const float whole = static_cast<float>(significand);
        result = scale >= 0 ? whole * l_float_powers_of_ten[scale]
                            : whole / l_float_powers_of_ten[-scale];
    }
    *value = negative ? -result : result;
    return pos;
}

} // namespace

char* vante_saf_write_float(char* out, float value) {
    unsigned bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const unsigned biased_exponent = (bits >> 23) & 0xFFu;
    // Normal numbers by a double operation or exact integer arithmetic; zeros, subnormals,
    // infinities and NaNs, and the few the arithmetic cannot reach, by the library.
    if (biased_exponent != 0 && biased_exponent != 0xFFu) {
        unsigned digits = 0;
        int exponent = 0;
        if (l_six_digits_near(std::fabs(value), biased_exponent, &digits, &exponent) ||
            l_six_digits((bits & 0x7FFFFFu) | 0x800000u, static_cast<int>(biased_exponent) - 150,
                         &digits, &exponent))
            return l_write_digits(out, (bits >> 31) != 0, digits, exponent);
    }
    return std::to_chars(out, out + VANTE_SAF_FLOAT_TEXT_SIZE, value, std::chars_format::general,
                         6)
        .ptr;
}

const char* vante_saf_read_plain_float(const char* begin, const char* end, float* value) {
    return l_read_fast_prefix(begin, end, value);
}

bool vante_saf_read_float(const char* begin, const char* end, float* value) {
    float fast = 0.0f;
    if (l_read_fast_prefix(begin, end, &fast) == end) {
        *value = fast;
        return true;
    }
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
