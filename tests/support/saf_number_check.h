// The numbers of Signal Activity Files against the C library in the C locale, shared by their
// tests and their fuzz target: strtof reading a text whole, to_chars writing "%g", and the first
// difference of the library's reader and writer from them.
#pragma once

#include "power/vante/vante_saf_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace saf_number_check {

inline locale_t c_locale() {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c_locale;
}

// strtof in the C locale: whether it reads text whole, and the value.
inline bool strtof_whole(const std::string& text, float* value) {
    char* stop = nullptr;
    *value = strtof_l(text.c_str(), &stop, c_locale());
    return !text.empty() && stop == text.c_str() + text.size();
}

// Both values are NaN, or both are the same float, sign of zero included.
inline bool same_float(float a, float b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// "%g" of value in the C locale, as to_chars writes it with the general format and six digits.
inline std::string library_text(float value) {
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, static_cast<std::size_t>(result.ptr - text));
}

// How the reader differs from strtof on text, "" when it does not: text read whole must be
// accepted exactly when strtof reads it whole, with the same value; a plain number read from its
// front must be the number strtof reads in that front alone.
inline std::string read_difference(const std::string& text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    float expected = 0.0f;
    float value = 0.0f;
    const bool strtof_read = strtof_whole(text, &expected);
    if (vante_saf_read_float(begin, end, &value) != strtof_read)
        return strtof_read ? "strtof reads it, the reader does not"
                           : "the reader reads it, strtof does not";
    if (strtof_read && !same_float(expected, value))
        return "another value than strtof's";
    float plain = 0.0f;
    const char* stop = vante_saf_read_plain_float(begin, end, &plain);
    if (stop == nullptr)
        return "";
    if (stop <= begin || stop > end)
        return "a plain number ending outside the text";
    if (!strtof_whole(std::string(begin, stop), &expected))
        return "a plain number strtof does not read";
    if (!same_float(expected, plain))
        return "a plain number of another value than strtof's";
    return "";
}

// How the writer's text of value differs from "%g", "" when it does not.
inline std::string write_difference(float value) {
    char text[VANTE_SAF_FLOAT_TEXT_SIZE];
    const char* end = vante_saf_write_float(text, value);
    const std::string ours(text, static_cast<std::size_t>(end - text));
    const std::string theirs = library_text(value);
    return ours == theirs ? "" : "written as \"" + ours + "\", not \"" + theirs + "\"";
}

} // namespace saf_number_check
