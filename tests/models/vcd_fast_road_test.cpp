// The activity scan with and without the VCD fast road gives the same store: every record's
// values, flags and file sets, each file's percentages, the posted messages with their lines and
// the results of the parse and the store, on the project's VCD files and on generated files with
// x and z, vectors, reals, dump blocks, windows clipped at both ends, glitch filtering, two files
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
#include "testsupport/host_test.h"

namespace {

typedef VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR COLLECTOR;

// The design of the generated files: scalars a, b and c (c drives a cell through two delays,
// for glitch filtering), the bits of v[3:0] and of w[0:2], all flip-flops.
struct ROAD_DESIGN {
    ROAD_DESIGN() {
        for (const char* name : {"a", "b", "c", "v[0]", "v[1]", "v[2]", "v[3]", "w[0]", "w[1]",
                                 "w[2]", "u|q"})
            outputs.push_back(design.add_ff(name).q);
        HB_LCELL sink = design.add_lcell("sink", 2);
        design.connect(outputs[2], sink.in[0]);
        design.connect(outputs[2], sink.in[1]);
        TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(sink.in[0], 3000);
        TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(sink.in[1], 2000);
        outputs.push_back(sink.out);
    }
    HB_DESIGN design;
    std::vector<CDB_ATOM_OTERM*> outputs;
};

struct READ_OPTIONS {
    bool glitch_filtering = false;
    const char* start = nullptr; // window bounds of the first file, none when null
    const char* end = nullptr;
};

// Everything a scan leaves that a user or a later step sees, as text.
std::string l_scan(ROAD_DESIGN& d, const std::vector<std::string>& texts,
                   const READ_OPTIONS& options, bool fast_road) {
    hb_msg_clear();
    vante_lib_set_cmp_facade(d.design.facade());
    VANTE_SA_DATA store(d.design.chip_entry(), d.design.cap());
    VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(d.design.facade());
    MEM_STL_VECTOR<MEM_STL_STRING> names;
    for (std::size_t i = 0; i < texts.size(); ++i)
        names.push_back(("f" + std::to_string(i) + ".vcd").c_str());
    // The collector is told of glitch filtering directly; the manager's choice needs a device.
    const bool glitch_filtering = options.glitch_filtering;
    const bool manager_glitch_filtering = false;
    EXPECT_TRUE(
        manager->set_input_files_from_command_line(true, names, &manager_glitch_filtering));
    store.set_input_file_manager(manager);
    VANTE_INPUT_FILE_DATA* first = manager->get_input_file_data(0);
    if (options.start != nullptr)
        first->set_start_time(new BIG_TIME(options.start, false));
    if (options.end != nullptr)
        first->set_end_time(new BIG_TIME(options.end, false));

    std::ostringstream out;
    COLLECTOR* collector = nullptr;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        VANTE_INPUT_FILE_DATA* file = manager->get_input_file_data(static_cast<u16>(i));
        std::istringstream in(texts[i]);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        const u64 lines = static_cast<u64>(std::count(texts[i].begin(), texts[i].end(), '\n'));
        if (collector == nullptr)
            collector = new (__FILE__) COLLECTOR(file, file->get_file_name().c_str(), lines,
                                                 &lexer, d.design.facade(), &store,
                                                 glitch_filtering);
        else
            collector->restart_for_next_file(file, file->get_file_name(), lines, &lexer);
        collector->set_fast_road(fast_road);
        const bool parsed = vante_vcd_parse(&lexer, collector);
        const bool stored = collector->store_signal_activity();
        collector->process_end_of_dump();
        out << "file " << i << (parsed ? " parsed" : " failed") << (stored ? " stored" : "")
            << " line " << vante_vcd_get_line_number() << " percentages "
            << file->get_toggle_percentage() << " " << file->get_unknown_percentage() << "\n";
    }
    delete collector;
    vante_lib_set_cmp_facade(nullptr);
    for (std::size_t k = 0; k < d.outputs.size(); ++k) {
        const VANTE_OUTPUT_SIGNAL_DATA* record = store.get_output_signal_data(d.outputs[k]);
        out << "record " << k << " " << record->get_toggle_rate() << " "
            << record->get_static_probability() << " flags";
        for (int flag = 0; flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX; ++flag)
            out << record->get_flag_value(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag));
        out << " sets " << record->get_tr_file_set_id() << " " << record->get_sp_file_set_id()
            << "\n";
    }
    out << "toggle percentage " << store.get_toggle_percentage() << "\n";
    for (const HOST_POSTED_MESSAGE& message : hb_msg_posted()) {
        out << message.id << " " << message.text;
        for (const HOST_POSTED_MESSAGE::LOCATION& location : message.locations)
            out << " @" << location.line;
        out << "\n";
    }
    hb_msg_clear();
    return out.str();
}

class VcdFastRoadTest : public HostTest {
protected:
    void expect_same(ROAD_DESIGN& d, const std::vector<std::string>& texts,
                     const READ_OPTIONS& options) {
        const std::string generated = l_scan(d, texts, options, false);
        const std::string fast = l_scan(d, texts, options, true);
        EXPECT_EQ(generated, fast);
    }
};

const char l_declarations[] =
    "$timescale 1 ps $end\n$scope module top $end\n$var wire 1 ! a $end\n"
    "$var wire 1 \" b $end\n$var wire 1 # c $end\n$var wire 4 $ v [3:0] $end\n"
    "$var wire 3 % w [0:2] $end\n$var real 64 & r $end\n$scope module u $end\n"
    "$var reg 1 ' q $end\n$upscope $end\n$upscope $end\n$enddefinitions $end\n";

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

TEST_F(VcdFastRoadTest, GeneratedFilesReadTheSameOnBothRoads) {
    ROAD_DESIGN d;
    std::mt19937 random(17);
    const READ_OPTIONS option_sets[] = {
        {false, nullptr, nullptr},
        {true, nullptr, nullptr},
        {false, "1500 ps", "40000 ps"}, // clipped at both ends
        {true, "0 ps", "2000 ps"},
    };
    for (int n = 0; n < 300; ++n) {
        const READ_OPTIONS& options = option_sets[n % 4];
        std::vector<std::string> texts = {l_declarations + l_generated_changes(random)};
        if (n % 3 == 0) // a second file of the same file set
            texts.push_back(l_declarations + l_generated_changes(random));
        SCOPED_TRACE(testing::Message() << "file " << texts[0]);
        expect_same(d, texts, options);
        if (HasFailure())
            break;
    }
}

TEST_F(VcdFastRoadTest, TheProjectsVcdFilesReadTheSameOnBothRoads) {
    ROAD_DESIGN d;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VANTE_TEST_DATA_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".vcd" && extension != ".evcd"))
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        expect_same(d, {text}, READ_OPTIONS{});
        expect_same(d, {text}, READ_OPTIONS{true, nullptr, nullptr});
    }
}

} // namespace
