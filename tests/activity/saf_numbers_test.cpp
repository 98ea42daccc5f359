// Tests of the numbers of Signal Activity Files against the C library in the C locale: floats
// written as "%g" writes them, texts read as strtof reads them (a table of hand-worked values and
// a sweep of generated tokens), hexadecimal numbers read as "%lx" reads them.
#include "power/vante/vante_saf_numbers.h"
#include "tests/support/saf_number_check.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

namespace {

bool l_read(const std::string& text, float* value) {
    return vante_saf_read_float(text.data(), text.data() + text.size(), value);
}

std::string l_write(float value) {
    char text[VANTE_SAF_FLOAT_TEXT_SIZE];
    return std::string(text, vante_saf_write_float(text, value));
}

using saf_number_check::same_float;
using saf_number_check::strtof_whole;

TEST(SafNumbersTest, FloatsAreReadAsTheCLibraryReadsThem) {
    struct CASE {
        const char* text;
        bool read;   // read whole
        float value; // when read; NaN for a NaN
    };
    const float inf = HUGE_VALF;
    const float nan = std::nanf("");
    const CASE cases[] = {
        {"0.25", true, 0.25f},
        {"+0.25", true, 0.25f},
        {"-2.5e3", true, -2500.0f},
        {"1e-05", true, 1e-5f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"3e+10", true, 3.0e10f},
        {"\t7", true, 7.0f}, // strtof skips white space first
        {"0.1234567", true, 0.1234567f},              // seven significant digits
        {"1.00000000", true, 1.0f},                   // trailing zeros past seven digits
        {"00000000000000000000.5", true, 0.5f},       // leading zeros past nineteen digits
        {"98765432109876543210e-20", true, 0.98765432109876543210f},
        {"0x1p3", true, 8.0f},
        {"-0X1.8P1", true, -3.0f},
        {"0x.8", true, 0.5f},
        {"0x10", true, 16.0f},
        {"inf", true, inf},
        {"-Infinity", true, -inf},
        {"NaN", true, nan},
        {"nan(123)", true, nan},
        {"1e39", true, inf},            // above the largest float
        {"-3.4028236e38", true, -inf},  // rounds above it
        {"1e-50", true, 0.0f},          // below the smallest subnormal
        {"-1e-50", true, -0.0f},
        {"1e-45", true, 1.4e-45f},      // the smallest subnormal
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"++1", false, 0},
        {"+ 1", false, 0},
        {"1,5", false, 0}, // a decimal comma is no part of the format
        {"1.5e", false, 0},
        {"0x", false, 0},
        {"0xg", false, 0},
        {"0xinf", false, 0},
        {"0x.p1", false, 0},
        {"1 ", false, 0},
        {"infinit", false, 0},
        {"nan(", false, 0},
        {"1f", false, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        float expected = 0;
        ASSERT_EQ(c.read, strtof_whole(c.text, &expected)) << "the table is wrong";
        if (c.read) {
            ASSERT_TRUE(same_float(c.value, expected)) << "the table is wrong";
        }
        float value = 42.0f;
        EXPECT_EQ(c.read, l_read(c.text, &value));
        if (c.read) {
            EXPECT_TRUE(same_float(c.value, value)) << value;
        } else {
            EXPECT_EQ(42.0f, value);
        }
    }
}

TEST(SafNumbersTest, EveryTokenStrtofReadsWholeReadsTheSame) {
    // Tokens made of the characters numbers are made of, in shapes near the valid ones.
    const char* const pieces[] = {"0",   "1",  "7",  "9",   "12345678901234567890", ".", "e",
                                  "E",   "+",  "-",  "x",   "X",   "p",  "P",  "a",  "f",
                                  "inf", "nan", "ity", "(", ")", "0x", "e-4", "e+38", "e-46",
                                  "e39", "00", " ", "\t"};
    std::mt19937 random(7);
    int read = 0;
    for (int n = 0; n < 200000; ++n) {
        std::string text;
        const int count = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < count; ++k)
            text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        float expected = 0;
        if (strtof_whole(text, &expected))
            ++read;
        // Read whole as strtof reads it; a plain number from its front as strtof reads that.
        ASSERT_EQ(saf_number_check::read_difference(text), "") << "\"" << text << "\"";
    }
    // The sweep reaches numbers, not only rejects.
    EXPECT_GT(read, 10000);
}

TEST(SafNumbersTest, PlainNumbersAreReadFromTheFrontOfATextUpToTheirEnd) {
    struct CASE {
        const char* text;
        int length;  // of the number read; -1 for none
        float value; // when read
    };
    const CASE cases[] = {
        {"0.25;", 4, 0.25f},
        {"1.5e+07 0.5;", 7, 1.5e7f},
        {"-3 ", 2, -3.0f},
        {"1234567", 7, 1234567.0f},
        {"12345678", -1, 0},  // eight significant digits
        {"1e1234", -1, 0},    // an exponent of four digits
        {"1e", -1, 0},
        {" 1", -1, 0},        // blanks are the caller's
        {"0x10", 1, 0.0f},    // the "0" in front of the hexadecimal number
        {"inf", -1, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const char* end = c.text + std::strlen(c.text);
        float value = 42.0f;
        const char* stop = vante_saf_read_plain_float(c.text, end, &value);
        if (c.length < 0) {
            EXPECT_EQ(nullptr, stop);
            EXPECT_EQ(42.0f, value);
        } else {
            EXPECT_EQ(c.text + c.length, stop);
            EXPECT_TRUE(same_float(c.value, value)) << value;
        }
    }
}

TEST(SafNumbersTest, FloatsAreWrittenAsGWritesThemInTheCLocale) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1"},           {0.25f, "0.25"},        {12500000.0f, "1.25e+07"},
        {3.0e10f, "3e+10"},    {0.0001f, "0.0001"},    {1e-5f, "1e-05"},
        {123456.7f, "123457"}, {999999.5f, "1e+06"},   {0.999999f, "0.999999"},
        {0.0f, "0"},           {-2.5f, "-2.5"},        {1234.56f, "1234.56"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, l_write(c.value)) << c.value;

    // Floats of every exponent, by their bits, against snprintf.
    std::mt19937 random(11);
    for (int n = 0; n < 200000; ++n) {
        const unsigned bits = static_cast<unsigned>(random());
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isnan(value))
            continue;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", static_cast<double>(value));
        ASSERT_EQ(expected, l_write(value)) << std::hexfloat << value;
    }
}

// Floats near the points where the written text changes: the neighbours of powers of ten and of
// the values halfway between two six-digit texts, where rounding ties to even.
std::vector<float> l_floats_near_rounding_points() {
    std::vector<float> values;
    for (int exponent = -45; exponent <= 38; ++exponent) {
        for (double halfway : {1.0, 9.999995, 1.000005, 2.5, 1.234565, 9.999985}) {
            const float base = static_cast<float>(halfway * std::pow(10.0, exponent));
            float below = base;
            float above = base;
            for (int step = 0; step < 4; ++step) {
                values.push_back(below);
                values.push_back(above);
                below = std::nextafter(below, 0.0f);
                above = std::nextafter(above, HUGE_VALF);
            }
        }
    }
    // Floats whose exact values are six-digit ties: integers ending in 5 past six digits, and
    // binary fractions ending in 5 at the seventh digit.
    for (float tie : {1234565.0f, 1000005.0f, 9999995.0f, 12345650.0f, 0.1234565f, 1.5f,
                      2.5e-7f, 8388607.5f, 16777215.0f})
        values.push_back(tie);
    for (float power = 1.0f; power < 1e38f; power *= 2.0f)
        values.push_back(power * 1.2345675f);
    return values;
}

TEST(SafNumbersTest, WritingAndReadingAgreeWithTheLibraryConversions) {
    // The library's own conversions, which the writer and the reader must match exactly.
    std::vector<float> values = l_floats_near_rounding_points();
    std::mt19937 random(23);
    for (int n = 0; n < 300000; ++n) {
        const unsigned bits = static_cast<unsigned>(random());
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    // Values of the kinds activity files hold: probabilities and rates.
    for (int n = 0; n < 100000; ++n) {
        values.push_back(static_cast<float>(n % 1009) / 1009.0f);
        values.push_back(static_cast<float>(n) * 12345.678f);
        values.push_back(static_cast<float>(n));
    }
    for (float value : values) {
        if (std::isnan(value))
            continue;
        ASSERT_EQ(saf_number_check::write_difference(value), "") << std::hexfloat << value;
        const std::string text = l_write(value);
        // The text as written, and with more and fewer digits, read as strtof reads it.
        char more[64];
        std::snprintf(more, sizeof more, "%.7g", static_cast<double>(value));
        char fixed[64];
        std::snprintf(fixed, sizeof fixed, "%.4f", static_cast<double>(value));
        for (const std::string& token : {text, std::string(more), std::string(fixed)}) {
            float expected = 0;
            float read = 0;
            ASSERT_TRUE(strtof_whole(token, &expected)) << token;
            ASSERT_TRUE(l_read(token, &read)) << token;
            ASSERT_TRUE(same_float(expected, read)) << token << ": " << expected << " against "
                                                      << read;
        }
    }
}

TEST(SafNumbersTest, HexadecimalNumbersAreReadAsLxReadsThem) {
    const struct {
        const char* text;
        VANTE_SAF_HEX_RESULT result;
        unsigned value; // when valid
    } cases[] = {
        {"3", VANTE_SAF_HEX_VALID, 3},
        {"+1", VANTE_SAF_HEX_VALID, 1},
        {"+0x1F", VANTE_SAF_HEX_VALID, 31},
        {"0XaB", VANTE_SAF_HEX_VALID, 0xAB},
        {"ffffffff", VANTE_SAF_HEX_VALID, 0xFFFFFFFFu},
        {"-0", VANTE_SAF_HEX_VALID, 0},
        {"000000000000000001", VANTE_SAF_HEX_VALID, 1},
        {"100000000", VANTE_SAF_HEX_TOO_WIDE, 0},
        {"-1", VANTE_SAF_HEX_TOO_WIDE, 0}, // 2^64 - 1 to "%lx"
        {"", VANTE_SAF_HEX_INVALID, 0},
        {"+", VANTE_SAF_HEX_INVALID, 0},
        {"0x", VANTE_SAF_HEX_INVALID, 0},
        {"+-1", VANTE_SAF_HEX_INVALID, 0},
        {"1g", VANTE_SAF_HEX_INVALID, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        unsigned value = 42;
        EXPECT_EQ(c.result, vante_saf_read_hex(c.text, c.text + std::strlen(c.text), &value));
        EXPECT_EQ(c.result == VANTE_SAF_HEX_VALID ? c.value : 42u, value);
    }
}

} // namespace
