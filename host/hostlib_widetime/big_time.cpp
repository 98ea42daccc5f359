// Parsing and printing of wide times. A number "I.F unit" is read as its digit string with the
// decimal point moved by the unit's power of ten relative to picoseconds (s: 12 ... fs: -3); the
// digits before the moved point are the picoseconds, the first digit after it decides rounding.
#include "hostlib_widetime/big_time.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <string>

namespace {

struct UNIT {
    const char* name; // unit text, lower case
    int shift;        // power of ten from the unit to picoseconds
};

const UNIT l_units[] = {{"s", 12}, {"ms", 9}, {"us", 6}, {"ns", 3}, {"ps", 0}, {"fs", -3}};

bool l_is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool l_is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The unit's shift for a unit text; false when the text names no unit.
bool l_find_unit(const std::string& text, int* shift) {
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const UNIT& unit : l_units) {
        if (lower == unit.name) {
            *shift = unit.shift;
            return true;
        }
    }
    return false;
}

// Picoseconds of the digit string with the decimal point after point_pos digits; false on overflow.
bool l_digits_to_ps(const std::string& digits, long long point_pos, std::int64_t* ps) {
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t value = 0;
    const long long count = static_cast<long long>(digits.size());
    for (long long i = 0; i < point_pos; ++i) {
        const unsigned digit =
            i < count ? static_cast<unsigned>(digits[static_cast<size_t>(i)] - '0') : 0u;
        if (value > (limit - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    const bool round_up =
        point_pos >= 0 && point_pos < count && digits[static_cast<size_t>(point_pos)] >= '5';
    if (round_up) {
        if (value == limit)
            return false;
        ++value;
    }
    *ps = static_cast<std::int64_t>(value);
    return true;
}

// Parses a time text into picoseconds; false when it is not a time or does not fit.
bool l_parse(const char* text, std::int64_t* ps) {
    if (text == nullptr)
        return false;
    const size_t length = std::strlen(text);
    size_t pos = 0;
    while (pos < length && l_is_blank(text[pos]))
        ++pos;
    std::string digits;
    long long int_digits = 0;
    while (pos < length && l_is_digit(text[pos])) {
        digits += text[pos++];
        ++int_digits;
    }
    if (pos < length && text[pos] == '.') {
        ++pos;
        while (pos < length && l_is_digit(text[pos]))
            digits += text[pos++];
    }
    if (digits.empty())
        return false;
    while (pos < length && l_is_blank(text[pos]))
        ++pos;
    std::string unit_text;
    while (pos < length && !l_is_blank(text[pos]))
        unit_text += text[pos++];
    while (pos < length && l_is_blank(text[pos]))
        ++pos;
    if (pos != length)
        return false;
    int shift = 3; // nanoseconds when no unit is given
    if (!unit_text.empty() && !l_find_unit(unit_text, &shift))
        return false;
    return l_digits_to_ps(digits, int_digits + shift, ps);
}

} // namespace

BIG_TIME::BIG_TIME(const char* text, bool) {
    std::int64_t ps = 0;
    m_valid = l_parse(text, &ps);
    m_ps = m_valid ? ps : 0;
}

BIG_TIME BIG_TIME::hb_from_storage_number(std::int64_t ps) {
    BIG_TIME time;
    time.m_ps = ps;
    return time;
}

MEM_STL_STRING BIG_TIME::to_string(int) const {
    if (!m_valid)
        return MEM_STL_STRING("invalid time");
    const bool negative = m_ps < 0;
    // Work on the magnitude as unsigned so that the smallest storage number prints too.
    const std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(m_ps) : static_cast<std::uint64_t>(m_ps);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 1000);
    std::string fraction = std::to_string(magnitude % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    text += " ns";
    return MEM_STL_STRING(text.c_str());
}

MEM_STL_STRING big_ulong64_to_string(std::uint64_t value) {
    return MEM_STL_STRING(std::to_string(value).c_str());
}
