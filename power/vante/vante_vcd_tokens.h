// Token codes of the VCD scanner, shared by the scanner, the parser and their tests. Codes 258 to
// 294 are the grammar's terminals; the comment of each says what its value carries. Kept apart
// from power/vante/vante_vcd_lexer.h so that only the scanner and the parser see these short
// names.
#pragma once

enum VCD_TOKEN_ENUM {
    VCD_TOKEN_END_OF_INPUT = 0,      // the end of the input
    VCD_TOKEN_SCANNER_FAILURE = 257, // no token of the grammar: the scanner stopped (fatal condition)
    TIMESCALE_NUMBER = 258,          // number: 1, 10 or 100
    SIZE_ONE = 259,                  // number: 1
    SIZE_NUMBER = 260,               // number: the digits' value, saturated at 4294967295
    BAD_CHARACTER = 261,             // text: the one offending character
    SIMULATION_TIME = 262,           // text: "#" and the digits
    VECTOR_VALUE = 263,              // text: "b" or "B" and the bits
    REAL_VALUE = 264,                // text: "r" or "R" and the number (exponent, inf, nan too)
    SCALAR_VALUE_CHANGE = 265,       // text: the value character and the identifier code
    PORT_VALUE = 266,                // text: "p" and the state character
    PORT_IDENTIFIER = 267,           // text: "<" and the digits
    WORD = 268,                      // text
    SCOPE_TYPE_MODULE = 269,         // text: "module"
    SCOPE_TYPE_OTHER = 270,          // text: every other scope type ("begin", "task", ...)
    SCOPE_IDENTIFIER = 271,          // text
    TIME_UNIT = 272,                 // text: "s", "ms", "us", "ns", "ps" or "fs"
    VAR_TYPE = 273,                  // text
    VAR_TYPE_PORT = 274,             // text: "port"
    BIT_SELECT = 275,                // text: "[n]"
    RANGE_SELECT = 276,              // text: "[n:n]", "[n][n]" or "[n][n][n]"
    VAR_PORT_IDENTIFIER = 277,       // text: "<" and the digits
    VAR_WORD = 278,                  // text
    KW_ENDDEFINITIONS = 279,         // keywords: no value
    KW_UPSCOPE = 280,
    KW_VCDCLOSE = 281,
    KW_SCOPE = 282,
    KW_TIMESCALE = 283,
    KW_VAR = 284,
    KW_DUMPALL = 285,
    KW_DUMPON = 286,
    KW_DUMPOFF = 287,
    KW_DUMPVARS = 288,
    KW_DUMPPORTSALL = 289,
    KW_DUMPPORTSON = 290,
    KW_DUMPPORTSOFF = 291,
    KW_DUMPPORTS = 292,
    KW_END = 293,
    STRING_VALUE = 294,              // text: "s" and the string's text (a string variable's change)
    ABORT_READING = 295              // no value: an operation of the fast road failed; never scanned
};
