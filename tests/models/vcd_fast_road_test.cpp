// The activity scan with and without the VCD fast road, and with the collector's lean accounting
// and its step-by-step accounting, gives the same store: every record's values (bit for bit),
// flags and file sets before and after averaging, each file record's percentages, the posted
// messages with their lines and the results of the parse and the store, on the project's VCD
// files and on generated files with x and z on scalars and vectors, vectors narrower and wider
// than declared, reals, dump blocks, windows clipped at both ends and between units, glitch
// filtering, pads with output enables, a file serving two entities, two files of one file set,
// times past 2^52 and 2^53, time running backwards and broken lines at many points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hostlib_estimator/tim_estimator.h"
#include "hostlib_reports/msg.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser.h"
#include "power/vante/vante_vcd_parser_event_handler_stats_collector.h"
#include "testsupport/hb_design.h"
#include "tests/support/vcd_scan_check.h"
#include "testsupport/host_test.h"

namespace {

using namespace vcd_scan_check;

class VcdFastRoadTest : public HostTest {
protected:
    // The generated road against the fast road (both lean), and the lean accounting against
    // the step-by-step one on the fast road.
    void expect_same(ROAD_DESIGN& d, const std::vector<std::string>& texts,
                     const READ_OPTIONS& options, const ROAD& a, const ROAD& b) {
        EXPECT_EQ(scan(d, texts, options, a), scan(d, texts, options, b));
    }
};


// A generated value-change section from time start on: time stamps mostly rising (now and then
// repeated or leaping), scalars, vectors and reals of every form, dump blocks, and now and then a
// broken line or a line the fast road hands over. With pads, the pads and their enable change
// too.
std::string l_generated_changes(std::mt19937& random, unsigned long long start, bool pads) {
    const char* const lines[] = {
        "0!", "1!", "x\"", "z\"", "1\"", "0#", "1#", "X#", "Z'", "1'", "b1010 $", "b1 $",
        "bx0z1 $", "B0 %", "b101 %", "r1.5 &", "r-2e3 &", "rinf &", "1! ", "0!\t",
        // Vectors with x and z, narrower and wider than declared, and repeated values.
        "bx $", "bz $", "b1z $", "bZX01 $", "b0110 $", "b0110 $", "b110101 $", "bx1 %", "bz %",
        "b011 %", "b1xz0x1z %", "b0 $", "b10 %", "b111 %",
        "$dumpoff\nx!\nbx $\n$end", "$dumpon\n1!\nb11 $\n$end", "$dumpall\n0#\n$end",
        "$comment some text $end", "b01\n$", "sidle &", "$dumpvars $end", "\n", "\r\n"};
    const char* const pad_lines[] = {"0(",    "1(",    "x(",    "z(",    "0)",    "1)",
                                     "z)",    "x)",    "0*",    "1*",    "x*",    "b1 (",
                                     "b10 )", "b10 +", "b11 +", "b01 +", "bx1 +", "bz0 +"};
    // Lines that fail the parse, or the dialect check, one in about 150.
    const char* const broken[] = {"r1 $end", " 1!", "1! 0\"", "junk", "#", "p0 1 2 <0",
                                  "$dumpoff\n#5\n$end", "\x01"};
    unsigned long long time = start;
    std::string text = "#" + std::to_string(time) +
                       "\n$dumpvars\n0!\n0\"\n0#\nb0 $\nb0 %\nr0 &\n0'\n" +
                       (pads ? "0(\n0)\n1*\nb00 +\n" : "") + "$end\n";
    const int count = 5 + static_cast<int>(random() % 200);
    for (int i = 0; i < count; ++i) {
        const unsigned choice = static_cast<unsigned>(random() % 10);
        if (choice < 3) {
            // Mostly forward; now and then the same time again, rarely backwards or a leap of 2^52
            // to 2^56 units, after which the sums no longer add up whole units exactly.
            const unsigned step = static_cast<unsigned>(random() % 400);
            if (step == 0)
                time /= 2;
            else if (step < 12 && time < (1ull << 62))
                time += (1ull << (52 + random() % 5)) + random() % 3000;
            else if (step >= 20)
                time += 1 + random() % 3000;
            text += "#" + std::to_string(time) + (random() % 8 == 0 ? "\r\n" : "\n");
        } else {
            if (random() % 150 == 0)
                text += broken[random() % (sizeof broken / sizeof broken[0])];
            else if (pads && choice < 5)
                text += pad_lines[random() % (sizeof pad_lines / sizeof pad_lines[0])];
            else
                text += lines[random() % (sizeof lines / sizeof lines[0])];
            text += random() % 10 == 0 ? "\r\n" : "\n";
        }
    }
    return text;
}

const ROAD l_generated_road = {false, true};
const ROAD l_fast_road = {true, true};
const ROAD l_step_by_step = {true, false};

// The pairs of roads that must read alike.
const std::pair<ROAD, ROAD> l_road_pairs[] = {
    {l_generated_road, l_fast_road},
    {l_step_by_step, l_fast_road},
};

TEST_F(VcdFastRoadTest, GeneratedFilesReadTheSameOnBothRoadsAndBothAccountings) {
    ROAD_DESIGN d;
    std::mt19937 random(17);
    const READ_OPTIONS option_sets[] = {
        {false, nullptr, nullptr, false},
        {true, nullptr, nullptr, false},
        {false, "1500 ps", "40000 ps", true}, // clipped at both ends
        {true, "0 ps", "2000 ps", false},
        // Clips between time units: the sums take fractions that do not add up exactly, so a
        // step whose sums are added in another order gives other bits.
        {false, "1501 ps", "39999 ps", false},
        {false, nullptr, nullptr, true},
        // Clips past 2^53 ps, between units of 100 ps.
        {false, "900719925474099250 ps", "900719925474100150 ps", true},
    };
    // Times from 0, just below 2^52 and 2^53 (where whole units stop being exact in the sums'
    // doubles: every step then rounds), and far past them.
    const unsigned long long starts[] = {0, (1ull << 52) - 1500, (1ull << 53) - 1500,
                                         9007199254740992500ull, 1ull << 62};
    for (int n = 0; n < 1000; ++n) {
        const std::size_t option_index = random() % (sizeof option_sets / sizeof option_sets[0]);
        const READ_OPTIONS& options = option_sets[option_index];
        const unsigned long long start =
            random() % 2 == 0 ? 0 : starts[random() % (sizeof starts / sizeof starts[0])];
        const bool pads = random() % 2 == 0;
        std::string declarations =
            pads ? with_declarations(declarations_text, pad_declarations_text) : declarations_text;
        // Every other file counts in units of 100 ps.
        if (random() % 2 == 0)
            declarations.replace(declarations.find("1 ps"), 4, "100 ps");
        std::vector<std::string> texts = {declarations + l_generated_changes(random, start, pads)};
        if (random() % 3 == 0) // a second file of the same file set
            texts.push_back(declarations + l_generated_changes(random, start, pads));
        SCOPED_TRACE(testing::Message() << "options " << option_index << ", file " << texts[0]);
        for (const auto& roads : l_road_pairs)
            expect_same(d, texts, options, roads.first, roads.second);
        if (HasFailure())
            break;
    }
}

// Files made for the places where stepping a vector bit whose level stays, or leaving it
// unstepped until its next change, would give other sums or counts.
TEST_F(VcdFastRoadTest, HeldVectorBitsReadTheSameOnBothRoadsAndBothAccountings) {
    ROAD_DESIGN d;
    std::string units_of_100_ps = declarations_text;
    units_of_100_ps.replace(units_of_100_ps.find("1 ps"), 4, "100 ps");
    const std::string pads = with_declarations(declarations_text, pad_declarations_text);
    struct CASE {
        const char* name;
        std::string text;
        READ_OPTIONS options;
    };
    const CASE cases[] = {
        // The window starts between two units: bit 0 of v holds 1 from 16 on while its known
        // time, which began at 15.01, passes 32 and 64 in steps of 13.
        {"window clipped between units",
         units_of_100_ps + "#0\n$dumpvars\nb0000 $\n$end\n#16\nb0001 $\n#29\nb0011 $\n#42\n"
                           "b0111 $\n#55\nb1111 $\n#68\nb1110 $\n#81\nb1100 $\n#94\n",
         {false, "1501 ps", nullptr, false}},
        // Times past 2^52 units: bit 0 of v holds 1 from 1 to 2^53 + 14 over times that a double
        // holds only to 1 or 2 units; its known time added a piece at a time comes to 2^53 + 14,
        // added at once to 2^53 + 12.
        {"times past 2^52",
         declarations_text + std::string("#0\n$dumpvars\nb0000 $\n$end\n#1\nb0001 $\n"
                                         "#4503599627370496\nb0011 $\n#4503599627370499\n"
                                         "b0111 $\n#4503599627370507\nb1111 $\n"
                                         "#4503599627370527\nb0101 $\n#9007199254741006\n"
                                         "b0100 $\n#9007199254741010\n"),
         {}},
        // Time runs back before a change that gives every bit of v the level it has: the steps
        // of that change fail.
        {"time running back", declarations_text + std::string("#0\n$dumpvars\nb0000 $\n$end\n"
                                                              "#10\nb0001 $\n#5\nb0001 $\n#20\n"),
         {}},
        // Bit 0 of the pad bus d holds 1 from 10 on; its enable falls at 35, between the change
        // at 30 that holds it and the change at 40 that ends it.
        {"output enable changing while a bit holds",
         pads + "#0\n$dumpvars\nb00 +\n1*\n$end\n#10\nb01 +\n#30\nb11 +\n#35\n0*\n#40\nb10 +\n"
                "#50\n",
         {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& roads : l_road_pairs)
            expect_same(d, {c.text}, c.options, roads.first, roads.second);
    }
}

// The figure of one store record in a scan's text: the toggle rate (field 0) or the static
// probability (field 1) of the line "<stage> <name> <rate> <probability> ...".
double l_figure(const std::string& scan_text, const std::string& stage_and_name, int field) {
    std::istringstream lines(scan_text);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, stage_and_name.size() + 1, stage_and_name + " ") != 0)
            continue;
        std::istringstream fields(line.substr(stage_and_name.size() + 1));
        std::string rate, probability;
        fields >> rate >> probability;
        return std::strtod((field == 0 ? rate : probability).c_str(), nullptr);
    }
    ADD_FAILURE() << "no line " << stage_and_name;
    return -1.0;
}

// Figures worked out by hand, on every road: the generated files' design does count output
// enables, serve the entity e and average file sets.
TEST_F(VcdFastRoadTest, HandWorkedFiguresOnEveryRoad) {
    ROAD_DESIGN d;
    std::string declarations = with_declarations(declarations_text, pad_declarations_text);
    declarations.replace(declarations.find("1 ps"), 4, "1 ns");
    // The pads o and p take the same ten changes, one every 10 ns from 5 ns on; their enable en
    // is 1 until 60 ns. A transition counts as enabled when the step that closes its interval
    // (the next change, or the end at 100 ns) finds the enable not '0': the five closed at 15 to
    // 55 ns do, the five closed at 65 to 100 ns do not. a is 1 from 25 to 75 ns.
    const std::string pad_changes =
        "#0\n0(\n0)\n1*\n0!\n#5\n1(\n1)\n#15\n0(\n0)\n#25\n1(\n1)\n1!\n#35\n0(\n0)\n"
        "#45\n1(\n1)\n#55\n0(\n0)\n#60\n0*\n#65\n1(\n1)\n#75\n0(\n0)\n0!\n#85\n1(\n1)\n"
        "#95\n0(\n0)\n#100\n";
    // The second file (a is 1 for 10 of its 100 ns, one transition) joins the first's file set,
    // for the root and for e: the sets average the two.
    const std::string second = declarations + "#0\n1!\n#10\n0!\n#100\n";
    struct FIGURE {
        const char* stage_and_name;
        double toggle_rate;
        double static_probability;
    };
    const FIGURE figures[] = {
        {"record o", 5e7, 0.5},         // enabled transitions only
        {"record p", 1e8, 0.5},         // a bidirectional pad keeps all of them
        {"record oe-high p", 5e7, 0.5}, // and the enabled ones apart
        {"record en", 1e7, 0.6},
        // The files of a set add up (0.5 + 0.1, 2e7 + 1e7) until they are averaged.
        {"record a", 3e7, 0.6},
        {"record e|a", 3e7, 0.6}, // the same files read for the entity e
        {"averaged a", 1.5e7, 0.3},
        {"averaged e|a", 1.5e7, 0.3},
    };
    const ROAD roads[] = {l_generated_road, l_fast_road, l_step_by_step};
    for (const ROAD& road : roads) {
        SCOPED_TRACE(testing::Message() << "fast road " << road.fast_road << ", lean "
                                        << road.lean);
        const std::string text = scan(d, {declarations + pad_changes, second},
                                      READ_OPTIONS{false, nullptr, nullptr, true}, road);
        for (const FIGURE& figure : figures) {
            SCOPED_TRACE(figure.stage_and_name);
            EXPECT_NEAR(figure.toggle_rate, l_figure(text, figure.stage_and_name, 0),
                        figure.toggle_rate * 1e-6);
            EXPECT_NEAR(figure.static_probability, l_figure(text, figure.stage_and_name, 1),
                        1e-6);
        }
    }
}

// The identifier code of a number in bijective base 94, its first character the lowest digit:
// 1 is "!", 94 is "~", 95 is "!!".
std::string l_code_of_number(unsigned number) {
    std::string code;
    for (; number != 0; number = (number - 1) / 94)
        code.push_back(static_cast<char>(' ' + 1 + (number - 1) % 94));
    return code;
}

// Identifier codes of one to three characters that differ in one place only, a code of four
// and one of ten characters, each variable its own flip-flop: a code taken for another one gives
// its variable the other's figures. 1,100 more variables of two-character codes make the codes
// as dense as a simulator's. Every time stamp restates the variables under test, in an order
// that turns with the time.
TEST_F(VcdFastRoadTest, CodesOfEveryLengthFeedTheirOwnTerminals) {
    static const char* const codes[] = {"!",    "\"",   "!!",   "\"!",  "!\"",       "!!!",
                                        "\"!!", "!\"!", "!!\"", "!!!!", "abcdefghij"};
    constexpr int scalars = sizeof codes / sizeof codes[0];
    constexpr unsigned first_filler = 100;
    constexpr unsigned fillers = 1100;
    const std::string taken = l_code_of_number(189); // the number of "!\""
    struct CODES_DESIGN : ROAD_DESIGN {
        CODES_DESIGN() {
            for (int i = 0; i < scalars; ++i) {
                const std::string name = "s" + std::to_string(i);
                add(name.c_str(), design.add_ff(name.c_str()).q);
            }
            for (const char* name : {"q[0]", "q[1]", "q[2]", "q[3]"})
                add(name, design.add_ff(name).q);
            for (unsigned n = first_filler; n < first_filler + fillers; ++n)
                design.add_ff(("f" + std::to_string(n)).c_str());
        }
    } d;
    std::string text = "$timescale 1 ns $end\n$scope module top $end\n";
    for (int i = 0; i < scalars; ++i)
        text += "$var wire 1 " + std::string(codes[i]) + " s" + std::to_string(i) + " $end\n";
    text += "$var wire 4 !\"\" q [3:0] $end\n";
    for (unsigned n = first_filler; n < first_filler + fillers; ++n) {
        if (l_code_of_number(n) != taken)
            text += "$var wire 1 " + l_code_of_number(n) + " f" + std::to_string(n) + " $end\n";
    }
    text += "$upscope $end\n$enddefinitions $end\n";
    // At step t (time 10 t ns) s<i> is 1 while t < i; q is 1111 before 50 ns and 0011 after.
    // Eight fillers come first, so that the changes under test find the deferred changes of
    // their time in full.
    for (int t = 0; t < 10; ++t) {
        text += "#" + std::to_string(10 * t) + "\n";
        for (unsigned n = first_filler; n < first_filler + 8; ++n)
            text += "0" + l_code_of_number(n) + "\n";
        for (int k = 0; k <= scalars; ++k) {
            const int i = (k + t) % (scalars + 1);
            if (i == scalars)
                text += std::string(t < 5 ? "b1111" : "b11") + " !\"\"\n";
            else
                text += (t < i ? "1" : "0") + std::string(codes[i]) + "\n";
        }
    }
    text += "#100\n";
    // Over the 100 ns, s<i> is 1 for 10 i ns (all of them from s10 on) and falls once when
    // 0 < i < 10: 10^7 toggles a second; q[2] and q[3] likewise for 50 ns, q[0] and q[1] always.
    const ROAD roads[] = {l_generated_road, l_fast_road, l_step_by_step};
    for (const ROAD& road : roads) {
        SCOPED_TRACE(testing::Message()
                     << "fast road " << road.fast_road << ", lean " << road.lean);
        const std::string scan_text = scan(d, {text}, READ_OPTIONS{}, road);
        for (int i = 0; i < scalars; ++i) {
            SCOPED_TRACE(codes[i]);
            const std::string record = "record s" + std::to_string(i);
            EXPECT_NEAR(i > 0 && i < 10 ? 1e7 : 0.0, l_figure(scan_text, record, 0), 1.0);
            EXPECT_NEAR(std::min(i, 10) / 10.0, l_figure(scan_text, record, 1), 1e-6);
        }
        for (int bit = 0; bit < 4; ++bit) {
            const std::string record = "record q[" + std::to_string(bit) + "]";
            EXPECT_NEAR(bit < 2 ? 0.0 : 1e7, l_figure(scan_text, record, 0), 1.0) << record;
            EXPECT_NEAR(bit < 2 ? 1.0 : 0.5, l_figure(scan_text, record, 1), 1e-6) << record;
        }
    }
}

TEST_F(VcdFastRoadTest, TheProjectsVcdFilesReadTheSameOnBothRoadsAndBothAccountings) {
    ROAD_DESIGN d;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VANTE_TEST_DATA_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".vcd" && extension != ".evcd"))
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (const auto& roads : l_road_pairs) {
            expect_same(d, {text}, READ_OPTIONS{}, roads.first, roads.second);
            expect_same(d, {text}, READ_OPTIONS{true, nullptr, nullptr}, roads.first,
                        roads.second);
        }
    }
}

} // namespace
