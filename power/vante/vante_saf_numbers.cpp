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

// Writes the decimal digits of value (below 10^6) as exactly six characters.
void l_write_six_digits(char* out, unsigned value) {
    for (int i = 5; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    }
}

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

// Powers of ten that doubles hold exactly.
struct L_DOUBLE_POWERS_OF_TEN {
    constexpr L_DOUBLE_POWERS_OF_TEN() : m_value() {
        double power = 1.0;
        for (int i = 0; i < l_count; ++i, power *= 10.0)
            m_value[i] = power;
    }
    static constexpr int l_count = 23;
    double m_value[l_count];
};

constexpr L_DOUBLE_POWERS_OF_TEN l_double_powers_of_ten;

// The six digits of l_six_digits from one double operation where that decides them: the float's
// magnitude m * 2^e is a double exactly, and scaled by an exact power of ten up to 10^22 it is off by at most half a
// unit in the last place (under 2^-33 at six digits). Only a fraction within 2^-30 of one half
// could then round the other way: false for those (exact ties among them), for scales beyond
// 10^22, and when the first guess of the exponent is off, which leaves them to l_six_digits.
bool l_six_digits_near(float absolute, unsigned m, int e, unsigned* digits, int* exponent) {
    const double binary_logarithm = e + 22 + static_cast<double>(m) / 8388608.0;
    const int guess = static_cast<int>(std::floor(binary_logarithm * 0.30102999566398120));
    const int scale = guess - 5; // digits = value / 10^scale
    if (scale > 22 || scale < -22)
        return false;
    const double value = static_cast<double>(absolute);
    const double scaled = scale >= 0 ? value / l_double_powers_of_ten.m_value[scale]
                                     : value * l_double_powers_of_ten.m_value[-scale];
    // scaled is positive and below 2^63 here, so truncation is its floor.
    double whole = static_cast<double>(static_cast<long long>(scaled));
    const double fraction = scaled - whole;
    if (whole < 100000.0 || whole >= 1000000.0 || std::fabs(fraction - 0.5) <= 0x1p-30)
        return false;
    if (fraction > 0.5)
        whole += 1.0;
    if (whole == 1000000.0) {
        *digits = 100000u;
        *exponent = guess + 1;
    } else {
        *digits = static_cast<unsigned>(whole);
        *exponent = guess;
    }
    return true;
}

// "%g" of a normal float of magnitude m * 2^e: false, with nothing written, when the digits are
// beyond the exact reach of l_six_digits.
bool l_write_fast(char** out, float absolute, bool negative, unsigned m, int e) {
    unsigned digits = 0;
    int exponent = 0;
    if (!l_six_digits_near(absolute, m, e, &digits, &exponent) &&
        !l_six_digits(m, e, &digits, &exponent))
        return false;
    char six[6];
    l_write_six_digits(six, digits);
    int kept = 6; // significant digits left once trailing zeros are dropped
    while (kept > 1 && six[kept - 1] == '0')
        --kept;
    char* pos = *out;
    if (negative)
        *pos++ = '-';
    if (exponent >= -4 && exponent < 6) {
        if (exponent >= 0) {
            const int whole = exponent + 1;
            for (int i = 0; i < whole; ++i)
                *pos++ = six[i];
            if (kept > whole) {
                *pos++ = '.';
                for (int i = whole; i < kept; ++i)
                    *pos++ = six[i];
            }
        } else {
            *pos++ = '0';
            *pos++ = '.';
            for (int i = 1; i < -exponent; ++i)
                *pos++ = '0';
            for (int i = 0; i < kept; ++i)
                *pos++ = six[i];
        }
    } else {
        *pos++ = six[0];
        if (kept > 1) {
            *pos++ = '.';
            for (int i = 1; i < kept; ++i)
                *pos++ = six[i];
        }
        *pos++ = 'e';
        unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
        *pos++ = exponent < 0 ? '-' : '+';
        if (magnitude >= 100u)
            *pos++ = static_cast<char>('0' + magnitude / 100u);
        *pos++ = static_cast<char>('0' + magnitude / 10u % 10u);
        *pos++ = static_cast<char>('0' + magnitude % 10u);
    }
    *out = pos;
    return true;
}

// Powers of ten that floats hold exactly.
const float l_float_powers_of_ten[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Reads the plain decimal texts the writer gives ("123457", "0.25", "-1.5e+07"): an optional
// sign, digits with an optional point, an optional exponent, at most seven significant digits
// and a value within ten powers of ten of them. The value is then the quotient or product of two
// floats held exactly, which one float operation rounds as strtof does. False for every other
// text, which the general path reads.
bool l_read_fast(const char* pos, const char* end, float* value) {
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
        return false;
    if (pos < end && (*pos == 'e' || *pos == 'E')) {
        ++pos;
        bool negative_exponent = false;
        if (pos < end && (*pos == '+' || *pos == '-')) {
            negative_exponent = *pos == '-';
            ++pos;
        }
        if (pos == end || end - pos > 3)
            return false;
        int exponent = 0;
        for (; pos < end && static_cast<unsigned>(*pos - '0') < 10u; ++pos)
            exponent = exponent * 10 + (*pos - '0');
        scale += negative_exponent ? -exponent : exponent;
    }
    if (pos != end)
        return false;
    float result = 0.0f;
    if (significand != 0) {
        // Without leading zeros, at most seven significant digits is a significand below 10^7.
        if (significand >= 10000000u || scale < -10 || scale > 10)
            return false;
        const float whole = static_cast<float>(significand);
        result = scale >= 0 ? whole * l_float_powers_of_ten[scale]
                            : whole / l_float_powers_of_ten[-scale];
    }
    *value = negative ? -result : result;
    return true;
}

} // namespace

char* vante_saf_write_float(char* out, float value) {
    unsigned bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const unsigned biased_exponent = (bits >> 23) & 0xFFu;
    // Normal numbers by exact integer arithmetic; zeros, subnormals, infinities and NaNs, and
    // the few the arithmetic cannot reach, by the library.
    if (biased_exponent != 0 && biased_exponent != 0xFFu) {
        char* pos = out;
        if (l_write_fast(&pos, std::fabs(value), (bits >> 31) != 0, (bits & 0x7FFFFFu) | 0x800000u,
                         static_cast<int>(biased_exponent) - 150))
            return pos;
    }
    return std::to_chars(out, out + VANTE_SAF_FLOAT_TEXT_SIZE, value, std::chars_format::general,
                         6)
        .ptr;
}

bool vante_saf_read_float(const char* begin, const char* end, float* value) {
    if (l_read_fast(begin, end, value))
        return true;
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
