// The collector's lean accounting against its step-by-step accounting where the lean one leaves
// vector bits that keep their level unstepped: generated files whose vectors are restated often
// (same values, one digit changed, narrower and wider than declared, x and z to and from), on
// codes shared by two variables, with output enables driven by a scalar and by a vector bit,
// crossing each bound of the held bits (times past 2^52 and 2^53, time running back, windows
// clipped between time units, glitch filtering). Both accountings must leave the same records
// bit for bit, the same store and the same messages with their lines, on both roads.
#include "hostlib_estimator/tim_estimator.h"
#include "tests/support/vcd_scan_check.h"
#include "testsupport/host_test.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vcd_scan_check;

// The design of the generated files: the scan check's design and the terminals of the variables
// below (x and y share one code; pad k[0] is enabled by kd, k[1] by x[5]; x[0] drives a cell
// through two delays, for glitch filtering).
struct HELD_BITS_DESIGN : ROAD_DESIGN {
    HELD_BITS_DESIGN() {
        std::vector<CDB_ATOM_OTERM*> x;
        for (const char* vector : {"x", "y"}) {
            for (int bit = 0; bit < 6; ++bit) {
                const std::string name = std::string(vector) + "[" + std::to_string(bit) + "]";
                x.push_back(design.add_ff(name.c_str()).q);
                add(name.c_str(), x.back());
            }
        }
        // u: 20 bits, eight at a time and then one by one; bits 3 and 12 match no terminal.
        for (int bit = 0; bit < 20; ++bit) {
            if (bit == 3 || bit == 12)
                continue;
            const std::string name = "u[" + std::to_string(bit) + "]";
            add(name.c_str(), design.add_ff(name.c_str()).q);
        }
        CDB_ATOM_OTERM* kd = design.add_ff("kd").q;
        add("kd", kd);
        const HB_IO k0 = design.add_io("k[0]", HB_IO_OUTPUT);
        const HB_IO k1 = design.add_io("k[1]", HB_IO_OUTPUT);
        design.connect(kd, k0.oe);
        design.connect(x[5], k1.oe);
        add("k[0]", k0.padio);
        add("k[1]", k1.padio);
        HB_LCELL cell = design.add_lcell("xsink", 2);
        design.connect(x[0], cell.in[0]);
        design.connect(x[0], cell.in[1]);
        TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(cell.in[0], 4000);
        TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(cell.in[1], 2500);
    }
};

const char l_declarations[] =
    "$timescale 1 ps $end\n$scope module top $end\n$var wire 1 ! a $end\n"
    "$var wire 6 ( x [5:0] $end\n$var wire 6 ( y [5:0] $end\n$var wire 3 % w [0:2] $end\n"
    "$var wire 1 ) kd $end\n$var wire 2 * k [1:0] $end\n$var wire 20 , u [19:0] $end\n"
    "$upscope $end\n$enddefinitions $end\n";

// How the times of a generated file run.
struct TIMES {
    unsigned long long first; // the first time after #0
    unsigned step;            // the largest step forward
    unsigned back_one_in;     // one step in this many runs back (0: never)
};

// A vector value of up to max_digits digits: often the code's last value again or with one
// digit changed, else new digits of any length (leading digits left out as simulators do).
std::string l_vector_value(std::mt19937& random, std::string& last, unsigned max_digits) {
    static const char digits[] = "0000111111xzXZ";
    const unsigned choice = static_cast<unsigned>(random() % 8);
    if (choice < 3 && !last.empty()) {
        // the same value
    } else if (choice < 6 && !last.empty()) {
        last[random() % last.size()] = digits[random() % (sizeof digits - 1)];
    } else {
        last.clear();
        const unsigned n = 1 + static_cast<unsigned>(random() % max_digits);
        for (unsigned i = 0; i < n; ++i)
            last.push_back(digits[random() % (sizeof digits - 1)]);
    }
    return "b" + last;
}

// The value-change section of a generated file.
std::string l_changes(std::mt19937& random, const TIMES& times) {
    static const char scalars[] = "01xzXZ";
    static const char* const scalar_codes[] = {"!", ")"};
    // The first values are '1' and 'Z': the long first interval makes the weighted high time as
    // large as the times, where a sum of pieces rounds otherwise than their sum.
    auto first_value = [&random](unsigned n) {
        std::string value;
        for (unsigned i = 0; i < n; ++i)
            value.push_back(random() % 2 != 0 ? '1' : 'z');
        return value;
    };
    std::string x = first_value(6);
    std::string w = first_value(3);
    std::string k = first_value(2);
    std::string u = first_value(20);
    std::string text =
        "#0\n$dumpvars\n1!\nb" + x + " (\nb" + w + " %\nz)\nb" + k + " *\nb" + u + " ,\n$end\n";
    unsigned long long time = times.first;
    text += "#" + std::to_string(time) + "\n";
    const int count = 20 + static_cast<int>(random() % 200);
    for (int i = 0; i < count; ++i) {
        const unsigned choice = static_cast<unsigned>(random() % 19);
        if (choice < 3) {
            if (times.back_one_in != 0 && random() % times.back_one_in == 0)
                time -= std::min<unsigned long long>(time, 1 + random() % (2 * times.step));
            else if (random() % 8 != 0) // now and then the same time again
                time += 1 + random() % times.step;
            text += "#" + std::to_string(time) + "\n";
        } else if (choice < 9) {
            // Up to 8 digits: wider than the 6 declared bits now and then.
            text += l_vector_value(random, x, 8) + " (\n";
        } else if (choice < 11) {
            text += l_vector_value(random, w, 4) + " %\n";
        } else if (choice < 13) {
            text += l_vector_value(random, k, 3) + " *\n";
        } else if (choice >= 16) {
            // Up to 23 digits: wider than the 20 declared bits now and then.
            text += l_vector_value(random, u, 23) + " ,\n";
        } else {
            text += std::string(1, scalars[random() % (sizeof scalars - 1)]) +
                    scalar_codes[random() % 2] + "\n";
        }
    }
    return text;
}

class VcdLeanAccountingTest : public HostTest {};

TEST_F(VcdLeanAccountingTest, HeldVectorBitsLeaveTheRecordsOfTheStepByStepAccounting) {
    HELD_BITS_DESIGN d;
    constexpr unsigned long long two_52 = 1ull << 52;
    constexpr unsigned long long two_53 = 1ull << 53;
    struct CASE {
        const char* what;
        TIMES times;
        READ_OPTIONS options;
        bool second_file; // a second file of the same file set
    };
    const CASE cases[] = {
        {"whole small times", {1, 3000, 0}, {}, false},
        {"two files of a set", {1, 3000, 0}, {}, true},
        {"times crossing 2^52", {two_52 - 100000, 3000, 0}, {}, false},
        {"times crossing 2^53, rounded", {two_53 - 100000, 3000, 0}, {}, false},
        {"times crossing 2^54", {2 * two_53 - 100000, 3000, 0}, {}, false},
        {"times far past 2^53", {3 * two_53 + 1, 1000000, 0}, {}, false},
        {"time running back", {1, 3000, 12}, {}, false},
        {"time running back past 2^52", {two_52 - 30000, 3000, 12}, {}, false},
        {"window clipped between units", {1, 3000, 0}, {false, "1501 ps", "39999 ps"}, false},
        {"window from the start", {1, 3000, 0}, {false, "0 ps", "2000000 ps"}, false},
        {"glitch filtering", {1, 3000, 0}, {true, nullptr, nullptr}, false},
        {"glitch filtering, time running back", {1, 3000, 12}, {true, nullptr, nullptr}, false},
    };
    const ROAD lean_fast = {true, true};
    const ROAD plain_fast = {true, false};
    const ROAD lean_generated = {false, true};
    const ROAD plain_generated = {false, false};
    std::mt19937 random(23);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        for (int n = 0; n < 25 && !HasFailure(); ++n) {
            std::vector<std::string> texts = {l_declarations + l_changes(random, c.times)};
            if (c.second_file)
                texts.push_back(l_declarations + l_changes(random, c.times));
            SCOPED_TRACE(texts[0]);
            const std::string plain = scan(d, texts, c.options, plain_fast);
            EXPECT_EQ(plain, scan(d, texts, c.options, lean_fast));
            if (n % 5 == 0) {
                EXPECT_EQ(plain, scan(d, texts, c.options, plain_generated));
                EXPECT_EQ(plain, scan(d, texts, c.options, lean_generated));
            }
        }
    }
}

} // namespace
