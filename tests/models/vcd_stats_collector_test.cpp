// The VCD activity statistics collector through real parses of small files on small designs: the
// static probability and toggle rate of scalars, vector bits and extended-VCD ports with their
// transition weights, time windows and their clips, glitch filtering by fan-out delay, output-
// enable links and bidirectional pad records, file sets across two files (replace, add, keep),
// user values kept, the file's percentages, one read serving two entities, and the faults of
// user files that must neither end the run nor lose data (vector values on scalars, time stamps
// out of range, runaway ranges, declarations of an earlier file, time running backwards).
#include "hostlib_estimator/tim_estimator.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_toolsettings/tset.h"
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

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR COLLECTOR;

// A store over the design with an input-file manager of VCD files named on the command line, all
// applied to the design root.
std::unique_ptr<VANTE_SA_DATA> l_make_store(HB_DESIGN& design,
                                            const std::vector<std::string>& files) {
    std::unique_ptr<VANTE_SA_DATA> store(new VANTE_SA_DATA(design.chip_entry(), design.cap()));
    VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(design.facade());
    MEM_STL_VECTOR<MEM_STL_STRING> names;
    for (const std::string& file : files)
        names.push_back(file.c_str());
    const bool glitch_filtering = false;
    EXPECT_TRUE(manager->set_input_files_from_command_line(true, names, &glitch_filtering));
    store->set_input_file_manager(manager);
    return store;
}

// The window of a file record, "-" for a missing bound.
void l_set_window(VANTE_INPUT_FILE_DATA* file, const char* start, const char* end) {
    file->set_start_time(std::string(start) == "-" ? nullptr : new BIG_TIME(start, false));
    file->set_end_time(std::string(end) == "-" ? nullptr : new BIG_TIME(end, false));
}

// Reads VCD texts into a store as the VCD reader does: one collector for the whole scan, made
// for the first file and re-armed for each further one; after each parse the result store, then
// the end of the dump.
class SCAN {
public:
    SCAN(HB_DESIGN& design, VANTE_SA_DATA* store, bool glitch_filtering = false)
        : m_design(design), m_store(store), m_glitch_filtering(glitch_filtering) {
        // Progress goes to the running compile's progress bar.
        vante_lib_set_cmp_facade(design.facade());
    }
    ~SCAN() {
        delete m_collector;
        vante_lib_set_cmp_facade(nullptr);
    }
    SCAN(const SCAN&) = delete;
    SCAN& operator=(const SCAN&) = delete;

    // Parses text as the file of the record file_id; true when the parse and the store succeed.
    bool read(u16 file_id, const std::string& text) {
        VANTE_INPUT_FILE_DATA* file =
            m_store->get_input_file_manager()->get_input_file_data(file_id);
        std::istringstream in(text);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        const u64 lines = static_cast<u64>(std::count(text.begin(), text.end(), '\n'));
        if (m_collector == nullptr)
            m_collector =
                new (__FILE__) COLLECTOR(file, file->get_file_name().c_str(), lines, &lexer,
                                         m_design.facade(), m_store, m_glitch_filtering);
        else
            m_collector->restart_for_next_file(file, file->get_file_name(), lines, &lexer);
        m_parsed = vante_vcd_parse(&lexer, m_collector);
        m_stored = m_collector->store_signal_activity();
        m_collector->process_end_of_dump();
        return m_parsed && m_stored;
    }
    bool parsed() const { return m_parsed; }
    bool stored() const { return m_stored; }

private:
    HB_DESIGN& m_design;              // the design read
    VANTE_SA_DATA* m_store;           // the store written, not owned
    bool m_glitch_filtering;          // passed to the collector
    COLLECTOR* m_collector = nullptr; // owned, made by the first read
    bool m_parsed = false;            // result of the last parse
    bool m_stored = false;            // result of the last result store
};

// A declaration of scalars at the top scope, in "1 ns" units unless the body sets a time scale.
std::string l_vcd(const std::string& declarations, const std::string& changes) {
    return declarations + "$enddefinitions $end\n" + changes;
}

// Expects a value within a relative tolerance, or POWER_FLOAT_OPEN exactly.
void l_expect_value(double expected, float actual, const char* what) {
    if (expected == static_cast<double>(POWER_FLOAT_OPEN)) {
        EXPECT_EQ(POWER_FLOAT_OPEN, actual) << what;
    } else {
        EXPECT_NEAR(expected, static_cast<double>(actual), std::fabs(expected) * 1e-5 + 1e-9)
            << what;
    }
}

// Expects a record's two values and their simulation flags (set exactly when a value is).
void l_expect_activity(const VANTE_OUTPUT_SIGNAL_DATA* data, double sp, double tr) {
    ASSERT_NE(nullptr, data);
    l_expect_value(sp, data->get_static_probability(), "static probability");
    l_expect_value(tr, data->get_toggle_rate(), "toggle rate");
    EXPECT_EQ(sp != static_cast<double>(POWER_FLOAT_OPEN),
              data->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION));
    EXPECT_EQ(tr != static_cast<double>(POWER_FLOAT_OPEN),
              data->get_flag_value(TOGGLE_RATE_FROM_SIMULATION));
}

constexpr double OPEN = static_cast<double>(POWER_FLOAT_OPEN);

class VcdStatsCollectorTest : public HostTest {};

// One scalar over 100 ns: weights of the transitions, time at 'Z' counting half, unknown time in
// neither value, and the file's percentages.
TEST_F(VcdStatsCollectorTest, ScalarWeightsAndTimes) {
    struct CASE {
        const char* name;
        const char* changes;
        double sp;
        double tr;
        double unknown_percentage; // OPEN: not set
    };
    const CASE cases[] = {
        {"pulse 0-1-0 counts two transitions", "#0\n0!\n#10\n1!\n#20\n0!\n#100\n", 0.1, 2e7, 0},
        {"0 to Z to 1 counts one", "#0\n0!\n#10\nz!\n#20\n1!\n#100\n", 0.85, 1e7, 0},
        {"x for the whole window gives nothing", "#0\nx!\n#100\n", OPEN, OPEN, OPEN},
        {"Z for the whole window is half high", "#0\nZ!\n#100\n", 0.5, 0, 0},
        {"time at x counts in neither value", "#0\n0!\n#10\nx!\n#20\n1!\n#100\n", 80.0 / 90,
         1e9 / 90, 10},
        {"a repeated value is no transition", "#0\n1!\n#50\n1!\n#100\n", 1.0, 0, 0},
        {"changes before the first time stamp are at 0", "1!\n#50\n0!\n#100\n", 0.5, 1e7, 0},
        {"no time stamp at all", "0!\n", OPEN, OPEN, OPEN},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        HB_FF q = design.add_ff("q");
        std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
        SCAN scan(design, store.get());
        EXPECT_TRUE(scan.read(0, l_vcd("$var wire 1 ! q $end\n", c.changes)));
        EXPECT_TRUE(posted_ids().empty());
        l_expect_activity(store->get_output_signal_data(q.q), c.sp, c.tr);
        const VANTE_INPUT_FILE_DATA* file = store->get_input_file_manager()->get_input_file_data(0);
        l_expect_value(c.tr == OPEN ? OPEN : (c.tr > 0 ? 100 : 0), file->get_toggle_percentage(),
                       "toggle percentage");
        l_expect_value(c.unknown_percentage, file->get_unknown_percentage(), "unknown percentage");
    }
}

// Vector bits: the last digit is bit 0, shorter values extend to the left, ranges come from the
// index text or the reference name, and only descending ranges of bits 0 and up make records.
TEST_F(VcdStatsCollectorTest, VectorBitsAndRanges) {
    HB_DESIGN design;
    std::vector<CDB_ATOM_OTERM*> d;
    for (int bit = 0; bit < 4; ++bit)
        d.push_back(design.add_ff(("d[" + std::to_string(bit) + "]").c_str()).q);
    std::vector<CDB_ATOM_OTERM*> e;
    for (int bit = 0; bit < 2; ++bit)
        e.push_back(design.add_ff(("e[" + std::to_string(bit) + "]").c_str()).q);
    CDB_ATOM_OTERM* f = design.add_ff("f[1]").q;
    CDB_ATOM_OTERM* g = design.add_ff("g[0]").q;
    CDB_ATOM_OTERM* h_minus_1 = design.add_ff("h[-1]").q;
    CDB_ATOM_OTERM* h_0 = design.add_ff("h[0]").q;
    std::vector<CDB_ATOM_OTERM*> k;
    for (int bit = 0; bit < 4; ++bit)
        k.push_back(design.add_ff(("k[" + std::to_string(bit) + "]").c_str()).q);
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
    SCAN scan(design, store.get());
    EXPECT_TRUE(scan.read(0, l_vcd("$var wire 4 # d [3:0] $end\n"
                                   "$var wire 2 $ e[1:0] $end\n"
                                   "$var wire 1 % f [1] $end\n"
                                   "$var wire 8 & g [0:7] $end\n"
                                   "$var wire 2 ' h [0:-1] $end\n"
                                   "$var wire 4 ( k [3:0] $end\n",
                                   "#0\nb0 #\nb01 $\n0%\nb0 &\nb01 '\nb0000 (\n"
                                   "#10\nb1 #\nb10 $\n1%\nb10000000 &\nb10 '\nb0001 (\nb1 (\n"
                                   "#20\nbz1 #\nb0001 (\n"
                                   "#30\nbx #\nb0011 (\n"
                                   "#100\n")));
    EXPECT_TRUE(posted_ids().empty());
    // d: bit 0 is 0, 1, 1, then unknown; bits 1 to 3 are 0, 0, Z, then unknown.
    l_expect_activity(store->get_output_signal_data(d[0]), 20.0 / 30, 1.0 / 30e-9);
    for (int bit = 1; bit < 4; ++bit) {
        SCOPED_TRACE(bit);
        l_expect_activity(store->get_output_signal_data(d[static_cast<size_t>(bit)]), 1.0 / 6,
                          0.5 / 30e-9);
    }
    // e from the range in its name: bit 0 is 1 then 0, bit 1 is 0 then 1.
    l_expect_activity(store->get_output_signal_data(e[0]), 0.1, 1e7);
    l_expect_activity(store->get_output_signal_data(e[1]), 0.9, 1e7);
    // A bit select stays part of the name.
    l_expect_activity(store->get_output_signal_data(f), 0.9, 1e7);
    // An ascending range: the first digit is its left index, so g[0] is 0 then 1 at 10.
    l_expect_activity(store->get_output_signal_data(g), 0.9, 1e7);
    // A negative right index takes the last digit: h[-1] is 1 then 0, h[0] is 0 then 1.
    l_expect_activity(store->get_output_signal_data(h_minus_1), 0.1, 1e7);
    l_expect_activity(store->get_output_signal_data(h_0), 0.9, 1e7);
    // k is restated with the levels it has: bit 0 is 0 then 1 from 10, bit 1 is 0 then 1 from
    // 30, bits 2 and 3 stay 0.
    l_expect_activity(store->get_output_signal_data(k[0]), 0.9, 1e7);
    l_expect_activity(store->get_output_signal_data(k[1]), 0.7, 1e7);
    l_expect_activity(store->get_output_signal_data(k[2]), 0.0, 0.0);
    l_expect_activity(store->get_output_signal_data(k[3]), 0.0, 0.0);
}

// A one-bit vector declared with a range, as synthesis names nets ("n[0:0]"), whose changes the
// simulator writes as scalar values: the value is its only bit. A vector value on it reads the
// same.
TEST_F(VcdStatsCollectorTest, OneBitRangeTakesScalarValues) {
    HB_DESIGN design;
    CDB_ATOM_OTERM* n = design.add_ff("n[0]").q;
    CDB_ATOM_OTERM* m = design.add_ff("m[3]").q;
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
    SCAN scan(design, store.get());
    EXPECT_TRUE(scan.read(0, l_vcd("$var wire 1 ! n[0:0] $end\n"
                                   "$var wire 1 # m [3:3] $end\n",
                                   "#0\n0!\nb1 #\n#25\n1!\n#75\nb0 #\n#100\n")));
    EXPECT_TRUE(posted_ids().empty());
    // n: 0 for 25 ns, then 1 for 75 ns; m: 1 for 75 ns, then 0; one transition each in 100 ns.
    l_expect_activity(store->get_output_signal_data(n), 0.75, 1e7);
    l_expect_activity(store->get_output_signal_data(m), 0.75, 1e7);
}

// Scopes of SystemVerilog simulators: interface, package, program and class scopes move the walk
// as a module does; generate blocks, structs and unions name parts of the scope around them, as
// a named block does. A vector declared by its size alone has the bits below it.
TEST_F(VcdStatsCollectorTest, ScopeKindsAndVectorsWithoutRange) {
    HB_DESIGN design;
    HB_FF q = design.add_ff("u1|gen.q");
    HB_FF ok = design.add_ff("u1|pkt.ok");
    HB_FF v = design.add_ff("p1|v");
    HB_FF n1 = design.add_ff("c1|n[1]");
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
    SCAN scan(design, store.get());
    EXPECT_TRUE(scan.read(0, l_vcd("$scope interface u1 $end\n$scope generate gen $end\n"
                                   "$var logic 1 ! q $end\n$upscope $end\n"
                                   "$scope struct pkt $end\n$var bit 1 # ok $end\n"
                                   "$upscope $end\n$upscope $end\n"
                                   "$scope package p1 $end\n$var int 1 \" v $end\n$upscope $end\n"
                                   "$scope class c1 $end\n$var reg 3 $ n $end\n$upscope $end\n",
                                   "#0\n1!\n0\"\n1#\nb010 $\n#50\n0!\n#100\n")));
    EXPECT_TRUE(posted_ids().empty());
    l_expect_activity(store->get_output_signal_data(q.q), 0.5, 1e7);
    l_expect_activity(store->get_output_signal_data(ok.q), 1.0, 0);
    l_expect_activity(store->get_output_signal_data(v.q), 0, 0);
    l_expect_activity(store->get_output_signal_data(n1.q), 1.0, 0);
}

// A wide range is looked up only at the design's bits, also when they are found by their
// simulation names alone: in lower case (netlist type 2) and in the escaped form of a name that is
// not a plain identifier, "\\u1/we.ird [5]".
TEST_F(VcdStatsCollectorTest, WideRangesFindTheBitsOfTheSimulationNames) {
    // The lower-case choice is made once per process.
    EXPECT_IN_FRESH_PROCESS({
        hb_tset_set_tool(static_cast<ETI_EDA_CATEGORY_TYPE>(2), "sim",
                         static_cast<ETI_EDA_NETLIST_TYPE>(2), {}, {});
        HB_DESIGN design;
        HB_LCELL bus = design.add_lcell("u1|bus[3]");
        HB_LCELL odd = design.add_lcell("u1|we.ird[5]");
        design.connect(bus.out, odd.in[0]);
        design.connect(odd.out, bus.in[0]);
        std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
        SCAN scan(design, store.get());
        EXPECT_TRUE(scan.read(0, l_vcd("$scope module u1 $end\n"
                                       "$var wire 4 ! BUS [4095:0] $end\n"
                                       "$var wire 8 \" WE.IRD [4095:0] $end\n$upscope $end\n",
                                       "#0\nb1000 !\nb0 \"\n#40\nb100000 \"\n#100\n")));
        l_expect_activity(store->get_output_signal_data(bus.out), 1.0, 0);
        l_expect_activity(store->get_output_signal_data(odd.out), 0.6, 1e7);
    });
}

// A wide range whose name holds "clk[" before its end is looked up only at the design's bits too,
// in both forms: the name as written and the clock-bit form ("s_clk0]x[700" for "sclk[0]x[700]").
TEST_F(VcdStatsCollectorTest, WideRangesFindClockBitForms) {
    HB_DESIGN design;
    CDB_ATOM_NODE* variant_atom = design.add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_CLK_VARIANT});
    CDB_ATOM_OTERM* variant =
        design.add_oterm(variant_atom, HB_OPORT_COMBOUT, 0, design.name("u1|s_clk0]x[700"));
    CDB_ATOM_OTERM* plain = design.add_ff("u1|sclk[0]x[900]").q;
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
    SCAN scan(design, store.get());
    // Bits 900 and 700 are 1, every other bit 0, for the whole 100 ns.
    const std::string value = "b1" + std::string(199, '0') + "1" + std::string(700, '0');
    EXPECT_TRUE(scan.read(0, l_vcd("$scope module u1 $end\n"
                                   "$var wire 4096 ! sclk[0]x [4095:0] $end\n$upscope $end\n",
                                   "#0\n" + value + " !\n#100\n")));
    l_expect_activity(store->get_output_signal_data(variant), 1.0, 0);
    l_expect_activity(store->get_output_signal_data(plain), 1.0, 0);
}

// Extended-VCD ports: drive states, high impedance and unknown states.
TEST_F(VcdStatsCollectorTest, PortStates) {
    HB_DESIGN design;
    HB_IO pin = design.add_io("pin", HB_IO_INPUT);
    HB_IO other = design.add_io("other", HB_IO_INPUT);
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.evcd"});
    SCAN scan(design, store.get());
    EXPECT_TRUE(scan.read(0, l_vcd("$var port 1 <0 pin $end\n$var port 1 <1 other $end\n",
                                   "#0\n$dumpports\npD 6 0 <0\npd 6 0 <1\n$end\n"
                                   "#10\npU 6 0 <0\npH 6 0 <1\n"
                                   "#20\npL 6 0 <0\npT 0 0 <1\n"
                                   "#30\npN 6 6 <0\npl 6 0 <1\n"
                                   "#40\nph 6 0 <0\npF 0 0 <1\n"
                                   "#100\n")));
    EXPECT_TRUE(posted_ids().empty());
    // pin: 0, 1, 0, unknown (keeping 0), 1. other: 0, 1, Z, 0, Z.
    l_expect_activity(store->get_output_signal_data(pin.padio), 70.0 / 90, 3.0 / 90e-9);
    l_expect_activity(store->get_output_signal_data(other.padio), (20 + 10 + 60) / 200.0,
                      (2 + 1 + 1 + 1) * 0.5 / 100e-9);
}

// Time windows: the clips at the start (values carried, nothing counted) and at the end (counted
// up to it), a change exactly at the end, an end beyond the dump, and an end at time 0.
TEST_F(VcdStatsCollectorTest, TimeWindows) {
    struct CASE {
        const char* name;
        const char* timescale; // declaration before the variables, "" for none (1 ns)
        const char* start;
        const char* end;
        const char* changes;
        double sp;
        double tr;
    };
    const char* const wave = "#0\n0!\n#10\n1!\n#20\n0!\n#30\n1!\n#40\n0!\n#100\n";
    const CASE cases[] = {
        {"start and end inside", "", "15 ns", "35 ns", wave, 0.5, 2 / 20e-9},
        {"start only", "", "25 ns", "-", wave, 10.0 / 75, 2 / 75e-9},
        {"change exactly at the end is counted", "", "-", "30 ns", wave, 1.0 / 3, 3 / 30e-9},
        {"end beyond the last time stamp extends the last value", "", "-", "200 ns", wave,
         20.0 / 200, 4 / 200e-9},
        {"start and end in one step", "", "12 ns", "18 ns", "#0\n0!\n#10\n1!\n#50\n0!\n#100\n", 1.0,
         0},
        {"window in 10 ps units", "$timescale 10 ps $end\n", "150 ps", "350 ps", wave, 0.5,
         2 / 0.2e-9},
        {"end at 0 counts nothing", "", "-", "0 ns", "#0\n1!\n#10\n0!\n", OPEN, OPEN},
        {"window after the dump counts nothing", "", "200 ns", "300 ns", wave, OPEN, OPEN},
        // Bounds are exact whatever the time scale: a change at the end is counted, one at the
        // start is the first value counted.
        {"change at the end in 1 ps units", "$timescale 1 ps $end\n", "-", "300000 ns",
         "#0\n0!\n#100000000\n1!\n#300000000\n0!\n#400000000\n", 2.0 / 3, 2 / 300000e-9},
        {"change at the end in 10 ps units", "$timescale 10 ps $end\n", "-", "15 ns",
         "#0\n0!\n#500\n1!\n#1500\n0!\n#2000\n", 2.0 / 3, 2 / 15e-9},
        {"change at the end in 1 fs units", "$timescale 1 fs $end\n", "-", "15 ns",
         "#0\n0!\n#5000000\n1!\n#15000000\n0!\n#20000000\n", 2.0 / 3, 2 / 15e-9},
        {"changes at both bounds in 100 fs units", "$timescale 100 fs $end\n", "5 ns", "15 ns",
         "#0\n0!\n#50000\n1!\n#150000\n0!\n#200000\n", 1.0, 2 / 10e-9},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        HB_FF q = design.add_ff("q");
        std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
        l_set_window(store->get_input_file_manager()->get_input_file_data(0), c.start, c.end);
        SCAN scan(design, store.get());
        EXPECT_TRUE(scan.read(0, c.timescale + l_vcd("$var wire 1 ! q $end\n", c.changes)));
        EXPECT_TRUE(posted_ids().empty());
        l_expect_activity(store->get_output_signal_data(q.q), c.sp, c.tr);
    }
}

// Glitch filtering: a pulse shorter than the smallest fan-out delay (and not starting at 0) is
// dropped and its time counts as the level before it; longer pulses and terminals without
// fan-out are untouched.
TEST_F(VcdStatsCollectorTest, GlitchFiltering) {
    struct CASE {
        const char* name;
        bool filtering;
        const char* changes;
        double sp;
        double tr;
    };
    const CASE cases[] = {
        {"short pulse dropped", true, "#0\n0!\n#10\n1!\n#12\n0!\n#50\n1!\n#100\n", 0.5, 1e7},
        {"without filtering it counts", false, "#0\n0!\n#10\n1!\n#12\n0!\n#50\n1!\n#100\n", 0.52,
         3e7},
        {"long pulse kept", true, "#0\n0!\n#10\n1!\n#20\n0!\n#50\n1!\n#100\n", 0.6, 3e7},
        {"pulse at time 0 kept", true, "#0\n1!\n#2\n0!\n#100\n", 0.02, 1e7},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        HB_FF q = design.add_ff("q");
        HB_LCELL sink = design.add_lcell("sink", 2);
        design.connect(q.q, sink.in[0]);
        design.connect(q.q, sink.in[1]);
        TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(sink.in[0], 9000);
        TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(sink.in[1], 5000);
        std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
        {
            SCAN scan(design, store.get(), c.filtering);
            EXPECT_TRUE(scan.read(0, l_vcd("$var wire 1 ! q $end\n", c.changes)));
            EXPECT_EQ(c.filtering ? 1u : 0u, TIM_ADVANCED_ESTIMATOR::hb_live_count());
        }
        EXPECT_EQ(0u, TIM_ADVANCED_ESTIMATOR::hb_live_count());
        l_expect_activity(store->get_output_signal_data(q.q), c.sp, c.tr);
    }
}

// A scan with glitch filtering whose estimator cannot be made is an internal error.
TEST_F(VcdStatsCollectorTest, MissingEstimatorIsAnInternalError) {
    HB_DESIGN design;
    design.add_ff("q");
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
    VANTE_INPUT_FILE_DATA* file = store->get_input_file_manager()->get_input_file_data(0);
    std::istringstream in("");
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    TIM_ADVANCED_ESTIMATOR::hb_fail_create_after(1);
    EXPECT_INTERNAL_ERROR(COLLECTOR(file, "a.vcd", 0, &lexer, design.facade(), store.get(), true),
                          "m_advanced_estimator != 0");
    EXPECT_INTERNAL_ERROR(COLLECTOR(file, "a.vcd", 0, &lexer, design.facade(), nullptr, false),
                          "sa_data != 0");
}

// Output-enable links: an output pad counts transitions only while its enable's driver is not
// '0'; a bidirectional pad keeps all of them in its own record and the enabled ones in its
// output-enable-high record. Two names on one code share the code's chain.
TEST_F(VcdStatsCollectorTest, OutputEnablesAndBidirectionalPads) {
    HB_DESIGN design;
    HB_FF en = design.add_ff("en");
    HB_IO out_pad = design.add_io("o", HB_IO_OUTPUT);
    HB_IO bidir_pad = design.add_io("b", HB_IO_BIDIR);
    design.connect(en.q, out_pad.oe);
    design.connect(en.q, bidir_pad.oe);
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
    SCAN scan(design, store.get());
    EXPECT_TRUE(scan.read(0, l_vcd("$var wire 1 ! o $end\n$var wire 1 ! b $end\n"
                                   "$var wire 1 \" en $end\n",
                                   "#0\n0!\n0\"\n#10\n1!\n#20\n0!\n#30\n1\"\n#40\n1!\n#50\n0!\n"
                                   "#100\n")));
    EXPECT_TRUE(posted_ids().empty());
    // Four transitions, three of them closed while the enable was 1.
    l_expect_activity(store->get_output_signal_data(out_pad.padio), 0.2, 3e7);
    l_expect_activity(store->get_output_signal_data(bidir_pad.padio), 0.2, 4e7);
    l_expect_activity(store->get_bidir_padio_output_signal_data(bidir_pad.padio, true), 0.2, 3e7);
    l_expect_activity(store->get_output_signal_data(en.q), 0.7, 1e7);
    l_expect_activity(store->get_bidir_padio_output_signal_data(bidir_pad.padio, false), 0.2, 4e7);
}

// Two files for one terminal: the input-file manager's answer decides. Files of one entity add
// up in one file set (averaged later by the store), a deeper entity's value replaces, a
// shallower one's is kept.
TEST_F(VcdStatsCollectorTest, FileSetsAcrossTwoFiles) {
    struct CASE {
        const char* name;
        const char* entity_0; // "" for the design root
        const char* entity_1;
        double sp;
        double tr;
        u16 file_set; // of both values
        double averaged_sp;
        double averaged_tr;
    };
    const CASE cases[] = {
        {"same entity adds", "", "", 0.6, 3e7, 3, 0.3, 1.5e7},
        {"deeper entity replaces", "", "u1", 0.5, 1e7, 2, 0.5, 1e7},
        {"shallower entity keeps", "u1", "", 0.1, 2e7, 1, 0.1, 2e7},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        HB_FF q = design.add_ff("u1|q");
        std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd", "b.vcd"});
        VANTE_INPUT_FILE_MANAGER* manager = store->get_input_file_manager();
        const char* entities[2] = {c.entity_0, c.entity_1};
        std::string texts[2];
        const char* changes[2] = {"#0\n0!\n#10\n1!\n#20\n0!\n#100\n", "#0\n1!\n#50\n0!\n#100\n"};
        for (u16 id = 0; id < 2; ++id) {
            const bool at_root = entities[id][0] == '\0';
            manager->get_input_file_data(id)->set_entity_name(
                at_root ? design.root() : design.find_name(entities[id]));
            texts[id] = at_root ? l_vcd("$scope module u1 $end\n$var wire 1 ! q $end\n"
                                        "$upscope $end\n",
                                        changes[id])
                                : l_vcd("$var wire 1 ! q $end\n", changes[id]);
        }
        SCAN scan(design, store.get());
        EXPECT_TRUE(scan.read(0, texts[0]));
        EXPECT_TRUE(scan.read(1, texts[1]));
        const VANTE_OUTPUT_SIGNAL_DATA* data = store->get_output_signal_data(q.q);
        l_expect_activity(data, c.sp, c.tr);
        EXPECT_EQ(c.file_set, data->get_sp_file_set_id());
        EXPECT_EQ(c.file_set, data->get_tr_file_set_id());
        store->average_all_simulation_file_signal_activities();
        l_expect_activity(data, c.averaged_sp, c.averaged_tr);
    }
}

// A store cleared between two scans keeps the file sets its records named; values that are no
// longer set start from the files' own sets again, so the second scan averages as the first.
TEST_F(VcdStatsCollectorTest, ScanAfterClearStartsNewFileSets) {
    HB_DESIGN design;
    HB_FF q = design.add_ff("q");
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd", "b.vcd"});
    const std::string texts[2] = {
        l_vcd("$var wire 1 ! q $end\n", "#0\n0!\n#10\n1!\n#20\n0!\n#100\n"),
        l_vcd("$var wire 1 ! q $end\n", "#0\n1!\n#50\n0!\n#100\n")};
    for (int scan_number = 0; scan_number < 2; ++scan_number) {
        SCOPED_TRACE(scan_number);
        store->clear();
        SCAN scan(design, store.get());
        EXPECT_TRUE(scan.read(0, texts[0]));
        EXPECT_TRUE(scan.read(1, texts[1]));
        store->average_all_simulation_file_signal_activities();
        const VANTE_OUTPUT_SIGNAL_DATA* data = store->get_output_signal_data(q.q);
        l_expect_activity(data, 0.3, 1.5e7);
        EXPECT_EQ(3, data->get_sp_file_set_id());
        EXPECT_EQ(3, data->get_tr_file_set_id());
    }
}

// Values a user gave are never overwritten by simulation; the other value still is.
TEST_F(VcdStatsCollectorTest, UserValuesAreKept) {
    HB_DESIGN design;
    HB_FF q = design.add_ff("q");
    HB_FF r = design.add_ff("r");
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
    VANTE_OUTPUT_SIGNAL_DATA* q_data = store->get_output_signal_data(q.q);
    q_data->set_static_probability(0.7f);
    q_data->set_flag_value(STATIC_PROBABILITY_FROM_USER, true);
    VANTE_OUTPUT_SIGNAL_DATA* r_data = store->get_output_signal_data(r.q);
    r_data->set_toggle_rate(5e6f);
    r_data->set_flag_value(TOGGLE_RATE_FROM_USER, true);
    SCAN scan(design, store.get());
    EXPECT_TRUE(scan.read(0, l_vcd("$var wire 1 ! q $end\n$var wire 1 \" r $end\n",
                                   "#0\n0!\n0\"\n#10\n1!\n1\"\n#20\n0!\n0\"\n#100\n")));
    EXPECT_FLOAT_EQ(0.7f, q_data->get_static_probability());
    EXPECT_TRUE(q_data->get_flag_value(STATIC_PROBABILITY_FROM_USER));
    EXPECT_FALSE(q_data->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION));
    l_expect_value(2e7, q_data->get_toggle_rate(), "toggle rate beside a user probability");
    EXPECT_TRUE(q_data->get_flag_value(TOGGLE_RATE_FROM_SIMULATION));
    EXPECT_FLOAT_EQ(5e6f, r_data->get_toggle_rate());
    EXPECT_FALSE(r_data->get_flag_value(TOGGLE_RATE_FROM_SIMULATION));
    l_expect_value(0.1, r_data->get_static_probability(), "probability beside a user rate");
    EXPECT_TRUE(r_data->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION));
}

// One read of a file serves every entity it is assigned to: each column matches names below its
// own entity and gets its own percentages.
TEST_F(VcdStatsCollectorTest, OneReadServesEveryEntity) {
    HB_DESIGN design;
    HB_FF top_q = design.add_ff("q");
    HB_FF top_r = design.add_ff("r");
    HB_FF sub_q = design.add_ff("u1|q");
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd", "a.vcd"});
    VANTE_INPUT_FILE_MANAGER* manager = store->get_input_file_manager();
    manager->get_input_file_data(1)->set_entity_name(design.find_name("u1"));
    SCAN scan(design, store.get());
    EXPECT_TRUE(scan.read(0, l_vcd("$var wire 1 ! q $end\n$var wire 1 \" r $end\n",
                                   "#0\n0!\n0\"\n#10\n1!\n#20\n0!\nx\"\n#100\n")));
    l_expect_activity(store->get_output_signal_data(top_q.q), 0.1, 2e7);
    l_expect_activity(store->get_output_signal_data(sub_q.q), 0.1, 2e7);
    l_expect_activity(store->get_output_signal_data(top_r.q), 0, 0);
    EXPECT_EQ(1, store->get_output_signal_data(top_q.q)->get_sp_file_set_id());
    EXPECT_EQ(2, store->get_output_signal_data(sub_q.q)->get_sp_file_set_id());
    const VANTE_INPUT_FILE_DATA* top_file = manager->get_input_file_data(0);
    const VANTE_INPUT_FILE_DATA* sub_file = manager->get_input_file_data(1);
    EXPECT_FLOAT_EQ(50.0f, top_file->get_toggle_percentage());
    EXPECT_FLOAT_EQ(100.0f, sub_file->get_toggle_percentage());
    // r was unknown for 80 of its 100 ns; q never.
    EXPECT_FLOAT_EQ(40.0f, top_file->get_unknown_percentage());
    EXPECT_FLOAT_EQ(0.0f, sub_file->get_unknown_percentage());
}

// A terminal takes one variable per file record: a testbench's wire and the design's own port of
// one net (tb/r and tb/uut/r, neither scope in the design) count once, with the values of the
// deeper one, in the averages and in the file's percentages.
TEST_F(VcdStatsCollectorTest, OneVariablePerTerminalAndFile) {
    HB_DESIGN design;
    HB_FF r = design.add_ff("r");
    HB_FF s = design.add_ff("s");
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd", "b.vcd"});
    VANTE_INPUT_FILE_MANAGER* manager = store->get_input_file_manager();
    SCAN scan(design, store.get());
    // tb/r is 1 for 90 of 100 ns, tb/uut/r for 50 (one fall each); s stays 0.
    EXPECT_TRUE(scan.read(0, l_vcd("$scope module tb $end\n$var wire 1 ! r $end\n"
                                   "$var wire 1 # s $end\n$scope module uut $end\n"
                                   "$var wire 1 \" r $end\n$upscope $end\n$upscope $end\n",
                                   "#0\n0!\n1\"\n0#\n#10\n1!\n#50\n0\"\n#100\n")));
    const VANTE_OUTPUT_SIGNAL_DATA* data = store->get_output_signal_data(r.q);
    l_expect_activity(data, 0.5, 1e7);
    // Of the file's two terminals one toggles.
    EXPECT_FLOAT_EQ(50.0f, manager->get_input_file_data(0)->get_toggle_percentage());
    // A second file: r is 1 for 10 of 100 ns with one fall; the two files average.
    EXPECT_TRUE(scan.read(1, l_vcd("$var wire 1 ! r $end\n", "#0\n1!\n#10\n0!\n#100\n")));
    store->average_all_simulation_file_signal_activities();
    l_expect_activity(data, (0.5 + 0.1) / 2, 1e7);
    l_expect_activity(store->get_output_signal_data(s.q), 0, 0);
}

// Faults of a user's file that neither end the run nor lose the rest of the file.
TEST_F(VcdStatsCollectorTest, UserFileFaults) {
    const std::string nines(400, '9');
    const std::string huge = "1" + std::string(308, '0');
    const std::string larger = "17" + std::string(307, '0');
    struct CASE {
        const char* name;
        std::string declarations;
        std::string changes;
        bool parsed;
        std::vector<unsigned> messages;
        bool of_bit; // the values are those of "a[0]", else of "a"
        double sp;
        double tr;
    };
    const CASE cases[] = {
        {"vector value on a scalar takes bit 0",
         "$var wire 1 ! a $end\n",
         "#0\nb10 !\n#10\nb1 !\n#100\n",
         true,
         {},
         false,
         0.9,
         1e7},
        {"width without range gives the bits below it",
         "$var wire 8 # a $end\n",
         "#0\nb00001111 #\n#50\nb0 #\n#100\n",
         true,
         {},
         true,
         0.5,
         1e7},
        {"real of 64 bits without range stays one signal",
         "$var real 64 # a $end\n",
         "#0\nr1.5 #\n#100\n",
         true,
         {},
         false,
         OPEN,
         OPEN},
        {"time stamp beyond any number",
         "$var wire 1 ! a $end\n",
         "#1\n1!\n#" + nines + "\n0!\n",
         false,
         {222007},
         false,
         OPEN,
         OPEN},
        {"times whose sums overflow",
         "$var wire 1 ! a $end\n",
         "#0\n1!\n#" + huge + "\n0!\n#" + larger + "\n",
         true,
         {},
         false,
         OPEN,
         0},
        {"range beyond the widest vector",
         "$var wire 1 ! a [2147483647:0] $end\n",
         "#0\nb1 !\n#100\n",
         true,
         {},
         true,
         OPEN,
         OPEN},
        {"range beyond an int",
         "$var wire 1 ! a [99999999999:0] $end\n",
         "#0\nb1 !\n#100\n",
         true,
         {},
         true,
         OPEN,
         OPEN},
        {"wide range finds the design's bit",
         "$var wire 4 ! a [16777215:0] $end\n",
         "#0\nb1 !\n#100\n",
         true,
         {},
         true,
         1.0,
         0},
        {"range through zero",
         "$var wire 6 ! a [3:-2] $end\n",
         "#0\nb100 !\n#100\n",
         true,
         {},
         true,
         1.0,
         0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        HB_FF a = design.add_ff("a");
        HB_FF a_0 = design.add_ff("a[0]");
        std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
        SCAN scan(design, store.get());
        scan.read(0, l_vcd(c.declarations, c.changes));
        EXPECT_EQ(c.parsed, scan.parsed());
        EXPECT_TRUE(scan.stored());
        EXPECT_EQ(c.messages, posted_ids());
        l_expect_activity(store->get_output_signal_data(c.of_bit ? a_0.q : a.q), c.sp, c.tr);
    }
}

// Time running backwards: the next change of a matched bit posts 222012 with the scanner's line
// and fails the parse; the final accounting fails the same way, which stops the reader.
TEST_F(VcdStatsCollectorTest, TimeRunningBackwards) {
    HB_DESIGN design;
    HB_FF q = design.add_ff("q");
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
    SCAN scan(design, store.get());
    EXPECT_FALSE(scan.read(0, l_vcd("$var wire 1 ! q $end\n", "#10\n1!\n#5\n0!\n#20\n")));
    EXPECT_FALSE(scan.parsed());
    EXPECT_FALSE(scan.stored());
    ASSERT_EQ(std::vector<unsigned>({222012, 222012}), posted_ids());
    EXPECT_EQ("VCD file timestamps are not in sequential order on line 6", find_msg(222012)->text);
    l_expect_activity(store->get_output_signal_data(q.q), OPEN, OPEN);
}

// Declarations of one file do not reach the next: a code that was a vector in the first file and
// is a scalar in the second is read as the scalar.
TEST_F(VcdStatsCollectorTest, DeclarationsDoNotOutliveTheirFile) {
    HB_DESIGN design;
    HB_FF d0 = design.add_ff("d[0]");
    HB_FF q = design.add_ff("q");
    std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd", "b.vcd"});
    SCAN scan(design, store.get());
    EXPECT_TRUE(scan.read(0, l_vcd("$var wire 8 # d [7:0] $end\n", "#0\nb1 #\n#100\n")));
    EXPECT_TRUE(scan.read(1, l_vcd("$var wire 1 # q $end\n", "#0\nb1 #\n#30\nb0 #\n#100\n")));
    l_expect_activity(store->get_output_signal_data(d0.q), 1.0, 0);
    l_expect_activity(store->get_output_signal_data(q.q), 0.3, 1e7);
}

// Identifier codes of every form reach their records: short codes numbered densely or sparsely,
// codes of up to 8 characters and longer ones, each for a scalar, a vector and a port.
TEST_F(VcdStatsCollectorTest, IdentifierCodesOfEveryLength) {
    struct CASE {
        const char* name;
        const char* scalar_code;
        const char* vector_code;
    };
    const CASE cases[] = {
        {"dense short codes", "!", "\""},
        {"sparse short codes", "!", "~~~"},
        {"codes of up to eight characters", "abcdefgh", "q#"},
        {"long codes", "abcdefghijk", "0123456789ab"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        HB_FF q = design.add_ff("q");
        HB_FF d0 = design.add_ff("d[0]");
        HB_FF d1 = design.add_ff("d[1]");
        std::unique_ptr<VANTE_SA_DATA> store = l_make_store(design, {"a.vcd"});
        SCAN scan(design, store.get());
        const std::string s = c.scalar_code;
        const std::string v = c.vector_code;
        EXPECT_TRUE(
            scan.read(0, l_vcd("$var wire 1 " + s + " q $end\n$var wire 2 " + v + " d [1:0] $end\n",
                               "#0\n0" + s + "\nb01 " + v + "\n#10\n1" + s + "\nb10 " + v +
                                   "\n#20\n0" + s + "\n#100\n")));
        l_expect_activity(store->get_output_signal_data(q.q), 0.1, 2e7);
        l_expect_activity(store->get_output_signal_data(d0.q), 0.1, 1e7);
        l_expect_activity(store->get_output_signal_data(d1.q), 0.9, 1e7);
    }
}

// The file's toggle percentage stays within 0 to 100 for every count, also where the float
// quotient of all signals toggling passes 100.
TEST_F(VcdStatsCollectorTest, TogglePercentageStaysWithinRange) {
    struct CASE {
        u32 toggling;
        u32 counted;
        float percentage;
    };
    const CASE cases[] = {{0, 1, 0.0f},
                          {1, 2, 50.0f},
                          {3, 3, 100.0f},
                          {671091, 671091, 100.0f},
                          {4000000, 4000000, 100.0f}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.counted);
        EXPECT_FLOAT_EQ(c.percentage, vante_vcd_toggle_percentage(c.toggling, c.counted));
        EXPECT_LE(vante_vcd_toggle_percentage(c.toggling, c.counted), 100.0f);
    }
}

} // namespace
