// Wide simulation times of the host. A time is a count of picoseconds in a signed 64-bit storage
// number with a validity flag. Times parsed from text are exact (decimal digits are shifted, never
// taken through floating point) and rounded to the nearest picosecond, halves upwards; a text that
// is not a time, or whose value does not fit, gives an invalid time with storage number 0.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

#include <cstdint>

class HOST_API BIG_TIME {
public:
    // Tracked under module "HOST": `new (tag) BIG_TIME(...)` gives null when allocation fails.
    MEM_CLASS_OPERATORS("HOST")

    // Time 0, valid.
    BIG_TIME() = default;
    // Parses "<number> [unit]": the number is decimal digits with an optional fraction ("10",
    // "10.5", ".5"); the unit is one of s, ms, us, ns, ps, fs (any letter case, blanks before it
    // optional, ns when absent); blanks around the whole text are allowed. Signs, exponents and
    // anything else make the time invalid, as do a null text and values above the largest
    // storage number. The flag is accepted for the host's interface and has no effect.
    BIG_TIME(const char* text, bool flag);

    // The time in picoseconds; 0 for an invalid time.
    std::int64_t get_storage_number() const { return m_ps; }
    // The time as a timing-model delay, in picoseconds (equal to the storage number).
    std::int64_t convert_to_tsm_delay() const { return m_ps; }
    // The time in nanoseconds with up to three decimals and no trailing zeros: "10 ns",
    // "10.5 ns", "0.001 ns", "0 ns"; "invalid time" for an invalid time. Every format argument
    // gives this form.
    MEM_STL_STRING to_string(int format) const;

    // Test face: whether the text parsed; a time made from a storage number.
    bool hb_is_valid() const { return m_valid; }
    static BIG_TIME hb_from_storage_number(std::int64_t ps);

private:
    std::int64_t m_ps = 0; // picoseconds; 0 when invalid
    bool m_valid = true;   // false when the text did not parse or overflowed
};

// Decimal text of an unsigned 64-bit number ("0", "18446744073709551615").
HOST_API MEM_STL_STRING big_ulong64_to_string(std::uint64_t value);
