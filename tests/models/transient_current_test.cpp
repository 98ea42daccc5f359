// The transient-current generator: the waveform file compared with tests/data/tbl/<case>.golden
// (run with VANTE_UPDATE_GOLDEN=1 to rewrite it, then review the diff), the points of a ring that
// moves on, is emitted whole, and drops to zero, what counts as a transition (once per signal and
// step, repeated values, window clips, vector values on one-bit variables), the energy codes that
// count, the ring and totals across files with the code maps of each file, times too large to
// tell t from t + 1, time running backwards, a waveform file that cannot be written, and the
// internal errors of broken host inputs.
#include "power/vante/vante_vcd_parser_event_handler_transient_current_generator.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "hostlib_estimator/tim_estimator.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser.h"
#include "testsupport/hb_design.h"
#include "testsupport/hb_temp_cwd.h"
#include "testsupport/hb_golden.h"
#include "testsupport/host_test.h"

namespace {

const char* const l_tag = "tests/models/transient_current_test";
const char* const l_waveform_file = "transient_current_waveform.dump";

typedef VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR GENERATOR;

// Compares a text with tests/data/tbl/<golden_case>.golden, or rewrites the golden file when
// VANTE_UPDATE_GOLDEN is 1.
void l_expect_golden(const std::string& golden_case, const std::string& text) {
    const std::string golden = std::string(VANTE_TEST_DATA_DIR) + "/tbl/" + golden_case + ".golden";
    hb_expect_golden(golden, text);
}

// A number as the waveform file writes it.
std::string l_number(double value) {
    std::ostringstream text;
    text.precision(20);
    text << value;
    return text.str();
}

// Energies of the tests: a 1000 (code 0), so 2 per step; b 500 (code 10) and 123 (code 3, not
// counted), so 1 per step; v[0] and v[1] have no entry. Step duration 2, time unit 1 ns: a step
// energy s gives the current s / 2e-9.
constexpr double l_energy_a = 1000.0;
constexpr double l_energy_b = 500.0;
constexpr double l_step_duration = 2.0;

// A design with the logic cells a, b, v[0] and v[1], its activity store with the VCD files given
// on the command line (on the design's root, no window), the host's energy table and vectors.
// Made in a test's body, so that everything is gone before the leak check.
struct TC_SETUP {
    explicit TC_SETUP(const std::vector<std::string>& vcd_files = {"one.vcd"}) {
        a = design.add_lcell("a");
        b = design.add_lcell("b");
        v0 = design.add_lcell("v[0]");
        v1 = design.add_lcell("v[1]");
        design.connect(a.out, b.in[0]);
        design.connect(b.out, a.in[0]);
        vante_lib_set_cmp_facade(design.facade());
        store = new (l_tag) VANTE_SA_DATA(design.chip_entry(), design.cap());
        manager = vante_create_vante_input_file_manager(design.facade());
        MEM_STL_VECTOR<MEM_STL_STRING> names;
        for (const std::string& name : vcd_files)
            names.emplace_back(name.c_str());
        const bool glitch_filtering = false;
        EXPECT_TRUE(manager->set_input_files_from_command_line(true, names, &glitch_filtering));
        store->set_input_file_manager(manager);
        energies[id(a)] = HOST_SIGNAL_ENERGY_ENTRY{{0}, {l_energy_a}};
        energies[id(b)] = HOST_SIGNAL_ENERGY_ENTRY{{10, 3}, {l_energy_b, 123.0}};
    }
    ~TC_SETUP() {
        delete generator;
        delete store;
        vante_lib_set_cmp_facade(nullptr);
    }
    TC_SETUP(const TC_SETUP&) = delete;
    TC_SETUP& operator=(const TC_SETUP&) = delete;

    unsigned id(const HB_LCELL& cell) const {
        unsigned signal_id = 0;
        EXPECT_TRUE(store->get_unique_id_for_output_signal(cell.out, &signal_id));
        return signal_id;
    }

    // Parses a VCD text as file file_id of the manager, as the VCD reader drives the generator:
    // the first file builds it, a later one re-arms it; the end of dump follows every parse.
    bool parse(const std::string& vcd, u16 file_id = 0, bool glitch_filtering = false) {
        std::istringstream in(vcd);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        VANTE_INPUT_FILE_DATA* record = manager->get_input_file_data(file_id);
        const MEM_STL_STRING name = record->get_file_name();
        if (generator == nullptr) {
            generator = new (l_tag) GENERATOR(record, name.c_str(), 0, &lexer, design.facade(),
                                              store, glitch_filtering, energies, &step_duration,
                                              &second_value, &times, &currents, write_file);
        } else {
            generator->restart_for_next_file(record, name, 0, &lexer);
        }
        const bool ok = vante_vcd_parse(&lexer, generator);
        generator->process_end_of_dump();
        return ok;
    }
    // Deletes the generator (which closes the waveform file).
    void finish() {
        delete generator;
        generator = nullptr;
    }

    HB_DESIGN design;                            // the design, its facade and netlist
    HB_LCELL a, b, v0, v1;                       // cells "a", "b", "v[0]", "v[1]"
    VANTE_SA_DATA* store = nullptr;              // owned
    VANTE_INPUT_FILE_MANAGER* manager = nullptr; // owned by the store
    HOST_SIGNAL_ENERGY_TABLE energies;           // the host's table
    double step_duration = l_step_duration;      // the host's step duration
    double second_value = 0.0;                   // the host's second double
    MEM_STL_VECTOR<double> times;                // waveform times, seconds
    MEM_STL_VECTOR<double> currents;             // waveform currents
    bool write_file = true;                      // write the waveform file
    GENERATOR* generator = nullptr;              // owned
};

// A VCD text of a and b at 1 ns followed by the body.
std::string l_vcd(const std::string& body) {
    return "$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! a $end\n"
           "$var wire 1 \" b $end\n$upscope $end\n$enddefinitions $end\n" + body;
}

// One waveform point: time in ns and step energy (the current is energy / step duration).
struct POINT {
    double time_ns;
    double step_energy;
};

void l_expect_points(const std::vector<POINT>& points, const TC_SETUP& s) {
    ASSERT_EQ(points.size() + 1, s.times.size());
    ASSERT_EQ(s.times.size(), s.currents.size());
    EXPECT_EQ(0.0, s.times[0]);
    EXPECT_EQ(0.0, s.currents[0]);
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_DOUBLE_EQ(points[i].time_ns * 1e-9, s.times[i + 1]);
        EXPECT_DOUBLE_EQ(points[i].step_energy / (l_step_duration * 1e-9), s.currents[i + 1]);
    }
}

class TransientCurrentTest : public HostTest {};

TEST_F(TransientCurrentTest, RingMovesOnIsEmittedWholeAndDropsToZero) {
    HB_TEMP_CWD cwd;
    TC_SETUP s;
    EXPECT_TRUE(s.parse(hb_read_file(std::string(VANTE_TEST_DATA_DIR) + "/tbl/transient_ring.vcd")));
    // a at 10 (2 per step from 10 on), b at 13 (the steps of 10 to 12 leave; 1 per step from 13
    // on), a at 600: the ring of 13 to 512 is emitted whole, and the current drops at 513.
    l_expect_points({{10, 0},
                     {10.1, 2},
                     {13, 2},
                     {13.1, 3},
                     {510, 3},
                     {510.1, 1},
                     {513, 1},
                     {513.1, 0}},
                    s);
    EXPECT_EQ(2 * l_energy_a + l_energy_b, s.generator->get_total_energy());
    EXPECT_TRUE(s.generator->is_waveform_file_written());
    s.finish();
    l_expect_golden("transient_ring", cwd.read(l_waveform_file));
}

TEST_F(TransientCurrentTest, FirstTransitionEmitsNothingButCounts) {
    HB_TEMP_CWD cwd;
    TC_SETUP s;
    s.energies[s.id(s.a)] = HOST_SIGNAL_ENERGY_ENTRY{{0}, {5e-12}};
    EXPECT_TRUE(s.parse(l_vcd("#0\n0!\n#10\n1!\n")));
    EXPECT_EQ("idietran die d_gnd PWL(0 0", cwd.read(l_waveform_file));
    s.finish();
    // The steps still in the ring are not emitted; the trailer holds their energy all the same.
    EXPECT_EQ("idietran die d_gnd PWL(0 0)\n\n\n\nTotal chip energy is: " + l_number(5e-12) + "\n",
              cwd.read(l_waveform_file));
    EXPECT_EQ(1u, s.times.size());
}

TEST_F(TransientCurrentTest, WhatCountsAsATransition) {
    struct CASE {
        const char* name;
        const char* body;
        double total;              // energy counted
        std::vector<POINT> points; // points after the first
    };
    const CASE cases[] = {
        {"a signal counts once per step, two signals both", "#0\n0!\n0\"\n#10\n1!\n0!\n1!\n1\"\n#20\n0!\n",
         2 * l_energy_a + l_energy_b, {{10, 0}, {10.1, 3}}},
        {"a value dump repeating known values counts every signal",
         "#0\n$dumpvars\n0!\n0\"\n$end\n#10\n1!\n1\"\n#20\n$dumpall\n1!\n1\"\n$end\n",
         2 * (l_energy_a + l_energy_b), {{10, 0}, {10.1, 3}}},
        // x counts nothing; the next known value counts from the last known one.
        {"a change to x is none", "#0\n0!\n#10\nx!\n#20\n1!\n#30\n0!\n", 2 * l_energy_a,
         {{20, 0}, {20.1, 2}}},
        {"500 units after the ring start: emitted whole, no drop", "#0\n0!\n#10\n1!\n#510\n0!\n",
         2 * l_energy_a, {{10, 0}, {10.1, 2}}},
        {"1000 units after: emitted whole, then the drop at 510", "#0\n0!\n#10\n1!\n#1010\n0!\n",
         2 * l_energy_a, {{10, 0}, {10.1, 2}, {510, 2}, {510.1, 0}}},
        // A vector value on a one-bit variable gives it bit 0: no internal error.
        {"a vector on a scalar takes bit 0", "#0\nb0 !\n#10\nb11 !\n#20\nb10 !\n", 2 * l_energy_a,
         {{10, 0}, {10.1, 2}}},
    };
    HB_TEMP_CWD cwd;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        TC_SETUP s;
        s.write_file = false;
        EXPECT_TRUE(s.parse(l_vcd(c.body)));
        EXPECT_EQ(c.total, s.generator->get_total_energy());
        l_expect_points(c.points, s);
    }
}

// A terminal takes one variable per file: of a testbench's wire and the design's port of one net
// (top/a and top/uut/a, neither scope in the design) only the deeper one counts; the other's
// changes count nothing.
TEST_F(TransientCurrentTest, OneVariablePerTerminalAndFile) {
    HB_TEMP_CWD cwd;
    TC_SETUP s;
    s.write_file = false;
    EXPECT_TRUE(s.parse("$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! a $end\n"
                        "$scope module uut $end\n$var wire 1 # a $end\n$upscope $end\n"
                        "$upscope $end\n$enddefinitions $end\n"
                        "#0\n0!\n0#\n#10\n1!\n1#\n#20\n0!\n"));
    // The port's one transition at 10 starts the ring; the wire's fall at 20 moves nothing.
    EXPECT_EQ(l_energy_a, s.generator->get_total_energy());
    l_expect_points({}, s);
}

TEST_F(TransientCurrentTest, OnlyCodesZeroAndTenCount) {
    HB_TEMP_CWD cwd;
    TC_SETUP s;
    s.write_file = false;
    s.energies[s.id(s.a)] = HOST_SIGNAL_ENERGY_ENTRY{{0, 10, 1, 11, -1}, {1.0, 2.0, 4.0, 8.0, 16.0}};
    s.energies.erase(s.id(s.b)); // b has no entry: its transitions weigh nothing
    EXPECT_TRUE(s.parse(l_vcd("#0\n0!\n0\"\n#10\n1!\n1\"\n")));
    EXPECT_EQ(3.0, s.generator->get_total_energy());
    // The host's table was copied: later changes to it change nothing.
    s.energies[s.id(s.a)] = HOST_SIGNAL_ENERGY_ENTRY{{0}, {100.0}};
    EXPECT_TRUE(s.parse(l_vcd("#0\n0!\n#20\n1!\n")));
    EXPECT_EQ(6.0, s.generator->get_total_energy());
}

TEST_F(TransientCurrentTest, WaveformAndCodeMapsCarryAcrossFiles) {
    HB_TEMP_CWD cwd;
    TC_SETUP s({"one.vcd", "two.vcd"});
    s.write_file = false;
    // File one: code # is a two-bit vector of v[1:0] (no energies); the ring starts at 10.
    EXPECT_TRUE(s.parse("$timescale 1 ns $end\n$var wire 2 # v [1:0] $end\n$enddefinitions $end\n"
                        "#0\nb00 #\n#10\nb11 #\n",
                        0));
    EXPECT_EQ(0.0, s.generator->get_total_energy());
    // File two: code # is a, matched as a scalar; its vector values still reach it. The ring of
    // file one goes on: a at 5 lies before its start and adds nothing, a at 10 is one more
    // transition at the start, a at 30 moves the ring.
    EXPECT_TRUE(s.parse("$timescale 1 ns $end\n$var wire 1 # a $end\n$enddefinitions $end\n"
                        "#0\nb0 #\n#5\nb1 #\n#10\nb0 #\n#30\nb1 #\n",
                        1));
    EXPECT_EQ(2 * l_energy_a, s.generator->get_total_energy());
    l_expect_points({{10, 0}, {10.1, 2}}, s);
}

TEST_F(TransientCurrentTest, WindowClipsCountAsTransitions) {
    HB_TEMP_CWD cwd;
    TC_SETUP s;
    s.write_file = false;
    s.manager->get_input_file_data(0)->set_start_time(new (l_tag) BIG_TIME("5 ns", false));
    s.manager->get_input_file_data(0)->set_end_time(new (l_tag) BIG_TIME("30 ns", false));
    // The carry of a's value to 5 and to 30 counts, as do the changes at 10 and 40.
    EXPECT_TRUE(s.parse(l_vcd("#0\n1!\n#10\n0!\n#40\n1!\n")));
    EXPECT_EQ(4 * l_energy_a, s.generator->get_total_energy());
    l_expect_points({{5, 0}, {5.1, 2}, {10, 2}, {10.1, 4}, {30, 4}, {30.1, 6}}, s);
}

TEST_F(TransientCurrentTest, HugeTimesEndTheRingLoop) {
    HB_TEMP_CWD cwd;
    TC_SETUP s;
    s.write_file = false;
    // At 2^60 doubles are 256 apart: t + 1 == t. The first change is none (from x).
    EXPECT_TRUE(s.parse(l_vcd("#0\n0!\n0\"\n#1152921504606846976\n1!\n#1152921504606847232\n0!\n1\"\n"
                              "#1152921504606847488\n1!\n")));
    EXPECT_EQ(3 * l_energy_a + l_energy_b, s.generator->get_total_energy());
}

TEST_F(TransientCurrentTest, TimeRunningBackwardsFailsTheParse) {
    HB_TEMP_CWD cwd;
    TC_SETUP s;
    s.write_file = false;
    EXPECT_FALSE(s.parse(l_vcd("#10\n0!\n#20\n1!\n#5\n0!\n")));
    EXPECT_EQ(std::vector<unsigned>({222012}), posted_ids());
    EXPECT_EQ("VCD file timestamps are not in sequential order on line 12", find_msg(222012)->text);
    // A time that reads as infinite fails with 222007.
    reset_host();
    EXPECT_FALSE(s.parse(l_vcd("#1\n0!\n#" + std::string(400, '9') + "\n1!\n")));
    EXPECT_EQ(std::vector<unsigned>({222007}), posted_ids());
}

TEST_F(TransientCurrentTest, UnwritableWaveformFileIsToldAndTheVectorsFill) {
    HB_TEMP_CWD cwd;
    ASSERT_EQ(0, mkdir(l_waveform_file, 0755)); // a directory of that name: the file cannot open
    TC_SETUP s;
    EXPECT_TRUE(s.parse(l_vcd("#0\n0!\n#10\n1!\n#20\n0!\n")));
    EXPECT_FALSE(s.generator->is_waveform_file_written());
    EXPECT_TRUE(has_debug_line_containing("Cannot open transient current waveform file"));
    l_expect_points({{10, 0}, {10.1, 2}}, s);
}

TEST_F(TransientCurrentTest, GlitchFilteringMakesTheEstimatorOnly) {
    HB_TEMP_CWD cwd;
    {
        TC_SETUP s;
        s.write_file = false;
        EXPECT_TRUE(s.parse(l_vcd("#0\n0!\n#10\n1!\n#11\n0!\n"), 0, true));
        EXPECT_EQ(1u, TIM_ADVANCED_ESTIMATOR::hb_live_count());
        // No pulse is filtered: the one-unit pulse counts.
        EXPECT_EQ(2 * l_energy_a, s.generator->get_total_energy());
    }
    EXPECT_EQ(0u, TIM_ADVANCED_ESTIMATOR::hb_live_count());
    TC_SETUP s;
    TIM_ADVANCED_ESTIMATOR::hb_fail_create_after(1);
    EXPECT_INTERNAL_ERROR(s.parse(l_vcd("#0\n"), 0, true), "m_advanced_estimator != 0");
}

TEST_F(TransientCurrentTest, BrokenHostInputsAreInternalErrors) {
    HB_TEMP_CWD cwd;
    TC_SETUP s;
    std::istringstream in("");
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    VANTE_INPUT_FILE_DATA* record = s.manager->get_input_file_data(0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct CASE {
        const char* name;
        double step_duration;
        bool store;
        bool broken_table;
        const char* error;
    };
    const CASE cases[] = {
        {"step duration 0", 0.0, true, false, "m_step_duration > 0"},
        {"negative step duration", -1.0, true, false, "m_step_duration > 0"},
        {"step duration not a number", nan, true, false, "m_step_duration > 0"},
        {"no store", 1.0, false, false, "sa_data != 0"},
        {"codes and energies of unequal length", 1.0, true, true,
         "codes.size() == energies.size()"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HOST_SIGNAL_ENERGY_TABLE table = s.energies;
        if (c.broken_table)
            table[s.id(s.a)] = HOST_SIGNAL_ENERGY_ENTRY{{0, 10}, {1.0}};
        EXPECT_INTERNAL_ERROR(GENERATOR(record, "one.vcd", 0, &lexer, s.design.facade(),
                                        c.store ? s.store : nullptr, false, table,
                                        &c.step_duration, &s.second_value, &s.times,
                                        &s.currents, true),
                              c.error);
    }
    EXPECT_INTERNAL_ERROR(GENERATOR(record, "one.vcd", 0, &lexer, s.design.facade(), s.store,
                                    false, s.energies, nullptr, &s.second_value, &s.times,
                                    &s.currents, true),
                          "step_duration != 0");
    EXPECT_INTERNAL_ERROR(GENERATOR(record, "one.vcd", 0, &lexer, s.design.facade(), s.store,
                                    false, s.energies, &s.step_duration, &s.second_value, nullptr,
                                    &s.currents, true),
                          "times != 0");
    // A broken call touches neither the file nor the host's vectors.
    EXPECT_EQ("", cwd.read(l_waveform_file));
    EXPECT_TRUE(s.times.empty());
}

} // namespace
