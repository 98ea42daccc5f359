// Fuzz target of the numbers of Signal Activity Files against the C library in the C locale:
// the input, read whole as a float, must be accepted exactly when strtof reads it whole and give
// the same value (any NaN for a NaN); a plain number read from the input's front must be the
// number strtof reads in that front alone; and the float of the input's first four bytes must be
// written as to_chars writes it with the general format and six digits, which is "%g".
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "power/vante/vante_saf_numbers.h"

namespace {

locale_t l_c_locale() {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c_locale;
}

// strtof in the C locale: whether it reads text whole, and the value.
bool l_strtof_whole(const std::string& text, float* value) {
    char* stop = nullptr;
    *value = strtof_l(text.c_str(), &stop, l_c_locale());
    return !text.empty() && stop == text.c_str() + text.size();
}

bool l_same_float(float a, float b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

[[noreturn]] void l_fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Numbers are short: longer inputs only slow the search down.
    if (size > 96)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* const begin = text.data();
    const char* const end = begin + text.size();

    float expected = 0.0f;
    float value = 0.0f;
    const bool strtof_read = l_strtof_whole(text, &expected);
    if (vante_saf_read_float(begin, end, &value) != strtof_read)
        l_fail(strtof_read ? "strtof reads it, the reader does not" :
                             "the reader reads it, strtof does not", text);
    if (strtof_read && !l_same_float(expected, value))
        l_fail("another value than strtof's", text);

    float plain = 0.0f;
    const char* stop = vante_saf_read_plain_float(begin, end, &plain);
    if (stop != nullptr) {
        if (stop <= begin || stop > end)
            l_fail("a plain number ending outside the text", text);
        const std::string front(begin, stop);
        if (!l_strtof_whole(front, &expected))
            l_fail("a plain number strtof does not read", text);
        if (!l_same_float(expected, plain))
            l_fail("a plain number of another value than strtof's", text);
    }

    if (size >= sizeof(float)) {
        float written = 0.0f;
        std::memcpy(&written, data, sizeof written);
        char ours[VANTE_SAF_FLOAT_TEXT_SIZE];
        char theirs[64];
        char* ours_end = vante_saf_write_float(ours, written);
        const std::to_chars_result result = std::to_chars(
            theirs, theirs + sizeof theirs, written, std::chars_format::general, 6);
        const std::string a(ours, static_cast<std::size_t>(ours_end - ours));
        const std::string b(theirs, static_cast<std::size_t>(result.ptr - theirs));
        if (a != b)
            l_fail(("written as \"" + a + "\", not").c_str(), b);
    }
    return 0;
}

#include "fuzz_replay_main.h"
