// Numbers of Signal Activity Files, written and read the same way whatever locale the process or
// the global C++ locale is set to: floats as the C library writes "%g" and reads "%f" in the C
// locale, hexadecimal numbers as it reads "%lx". Internal to the library's writer and reader.
#pragma once

#include <cstddef>

#include "power/vante/vante_export.h"

// Room that vante_saf_write_float needs at most.
constexpr std::size_t VANTE_SAF_FLOAT_TEXT_SIZE = 32;

// Writes value into out (VANTE_SAF_FLOAT_TEXT_SIZE characters of room, no terminator) as "%g"
// writes it in the C locale: six significant digits, the shorter of fixed and exponent forms,
// trailing zeros dropped. Gives the end of the text; characters of the room after it may have
// been overwritten.
VANTE_ACTIVITY_API char* vante_saf_write_float(char* out, float value);

// Reads the whole text [begin, end) as strtof reads it in the C locale: white space, one optional
// sign, then a decimal number with an optional exponent, a hexadecimal one ("0x", digits, an
// optional binary exponent), "inf", "infinity" or "nan" with an optional "(...)", in any case.
// Out-of-range values become what strtof gives (an infinity, a subnormal or a zero). False, with
// value untouched, when the text is empty or not read whole.
VANTE_ACTIVITY_API bool vante_saf_read_float(const char* begin, const char* end, float* value);

// Reads a plain decimal number as the writer writes them ("0.25", "-1.5e+07": a sign, digits
// with an optional point and an optional exponent of one to three digits, at most seven
// significant digits, no blanks) from the front of [begin, end) and gives the end of its text;
// null, with value untouched, when the front holds no such number. The text it reads, read
// whole by vante_saf_read_float, gives the same value.
VANTE_ACTIVITY_API const char* vante_saf_read_plain_float(const char* begin, const char* end,
                                                          float* value);

enum VANTE_SAF_HEX_RESULT {
    VANTE_SAF_HEX_VALID,    // read, and the value fits in 32 bits
    VANTE_SAF_HEX_INVALID,  // not a hexadecimal number
    VANTE_SAF_HEX_TOO_WIDE, // a hexadecimal number whose value does not fit in 32 bits
};

// Reads the whole text [begin, end) as "%lx" reads it: one optional sign, an optional "0x" or
// "0X", then hexadecimal digits of either case. A minus sign negates the value modulo 2^64, as
// "%lx" does, so only "-0" stays within 32 bits.
VANTE_ACTIVITY_API VANTE_SAF_HEX_RESULT vante_saf_read_hex(const char* begin, const char* end,
                                                          unsigned* value);
