// The activity scan with and without the VCD fast road, and with the collector's lean accounting
// and its step-by-step accounting, gives the same store: every record's values (bit for bit),
// flags and file sets, each file's percentages, the posted messages with their lines and the
// results of the parse and the store, on the project's VCD files and on generated files with x
// and z, vectors, reals, dump blocks, windows clipped at both ends, glitch filtering, two files
// of one file set, time running backwards and broken lines at many points.
#include <gtest/gtest.h>

#include <algorithm>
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


// A generated value-change section: time stamps mostly rising, scalars, vectors and reals of
// every form, dump blocks, and now and then a broken line or a line the fast road hands over.
std::string l_generated_changes(std::mt19937& random) {
    const char* const lines[] = {
        "0!", "1!", "x\"", "z\"", "1\"", "0#", "1#", "X#", "Z'", "1'", "b1010 $", "b1 $",
        "bx0z1 $", "B0 %", "b101 %", "r1.5 &", "r-2e3 &", "rinf &", "1! ", "0!\t",
        "$dumpoff\nx!\nbx $\n$end", "$dumpon\n1!\nb11 $\n$end", "$dumpall\n0#\n$end",
        "$comment some text $end", "b01\n$", "sidle &", "$dumpvars $end", "\n", "\r\n"};
    // Lines that fail the parse, or the dialect check, one in about 150.
    const char* const broken[] = {"r1 $end", " 1!", "1! 0\"", "junk", "#", "p0 1 2 <0",
                                  "$dumpoff\n#5\n$end", "\x01"};
    std::string text = "#0\n$dumpvars\n0!\n0\"\n0#\nb0 $\nb0 %\nr0 &\n0'\n$end\n";
    unsigned long long time = 0;
    const int count = 5 + static_cast<int>(random() % 200);
    for (int i = 0; i < count; ++i) {
        const unsigned choice = static_cast<unsigned>(random() % 10);
        if (choice < 3) {
            // Mostly forward; now and then backwards.
            time = random() % 16 == 0 ? time / 2 : time + 1 + random() % 3000;
            text += "#" + std::to_string(time) + (random() % 8 == 0 ? "\r\n" : "\n");
        } else {
            text += random() % 150 == 0 ? broken[random() % (sizeof broken / sizeof broken[0])]
                                        : lines[random() % (sizeof lines / sizeof lines[0])];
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
        {false, nullptr, nullptr},
        {true, nullptr, nullptr},
        {false, "1500 ps", "40000 ps"}, // clipped at both ends
        {true, "0 ps", "2000 ps"},
        // Clips between time units: the sums take fractions that do not add up exactly, so a
        // step whose sums are added in another order gives other bits.
        {false, "1501 ps", "39999 ps"},
    };
    for (int n = 0; n < 300; ++n) {
        const READ_OPTIONS& options = option_sets[n % 5];
        // Every other file counts in units of 100 ps.
        std::string declarations = declarations_text;
        if (n % 2 == 1)
            declarations.replace(declarations.find("1 ps"), 4, "100 ps");
        std::vector<std::string> texts = {declarations + l_generated_changes(random)};
        if (n % 3 == 0) // a second file of the same file set
            texts.push_back(declarations + l_generated_changes(random));
        SCOPED_TRACE(testing::Message() << "file " << texts[0]);
        for (const auto& roads : l_road_pairs)
            expect_same(d, texts, options, roads.first, roads.second);
        if (HasFailure())
            break;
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
