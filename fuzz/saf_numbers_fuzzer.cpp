// Fuzz target of the numbers of Signal Activity Files against the C library in the C locale:
// the input, read whole as a float, must be accepted exactly when strtof reads it whole and give
// the same value (any NaN for a NaN); a plain number read from the input's front must be the
// number strtof reads in that front alone; and the float of the input's first four bytes must be
// written as to_chars writes it with the general format and six digits, which is "%g".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/saf_number_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Numbers are short: longer inputs only slow the search down.
    if (size > 96)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string difference = saf_number_check::read_difference(text);
    if (difference.empty() && size >= sizeof(float)) {
        float written = 0.0f;
        std::memcpy(&written, data, sizeof written);
        difference = saf_number_check::write_difference(written);
    }
    if (!difference.empty()) {
        std::fprintf(stderr, "%s: \"%s\"\n", difference.c_str(), text.c_str());
        std::abort();
    }
    return 0;
}

#include "fuzz_replay_main.h"
