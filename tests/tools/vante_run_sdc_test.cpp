// Clocks from the user: SDC create_clock and set_units, --clock texts, and the options of the
// clock, TBL and transient-current roads.
#include "testsupport/hb_temp_cwd.h"
#include "testsupport/host_test.h"
#include "vante_run/vante_run_road_options.h"
#include "vante_run/vante_run_sdc.h"

#include <string>
#include <vector>

namespace {

// Adds nothing to HostTest. GoogleTest builds a new fixture object for each test, so the tests
// below hand no fixture state to one another.
class VanteRunSdcTest : public HostTest {};

// One target as "port:name" or "net:name".
std::vector<std::string> l_targets(const TDC_CLOCK_SETTING& clock) {
    // The order of the targets is kept, so the comparisons below check the sequence as well as the
    // names. A kind other than TDC_CLOCK_TARGET_PORT is printed as a net.
    std::vector<std::string> texts;
    for (const TDC_CLOCK_TARGET& target : clock.targets)
        texts.push_back((target.kind == TDC_CLOCK_TARGET_PORT ? "port:" : "net:") + target.name);
    return texts;
}

// Each row must leave exactly one clock, which is why the row that defines r twice proves a
// replacement: a second entry would fail the size check, and the period of 4000 and target y show
// that the later definition won.
TEST_F(VanteRunSdcTest, ReadsClocksInTheirUnits) {
    struct CASE {
        const char* name;
        const char* text;
        const char* clock;
        int period_ps;
        double duty_cycle;
        std::vector<std::string> targets;
    };
    // Periods are expected in whole picoseconds and the duty cycle as high time over period. With
    // ns, period 20 and waveform {0 5} give 20000 ps and 5 / 20 = 0.25; with us, period 1 and {0.2
    // 0.6} give 1000000 ps and (0.6 - 0.2) / 1 = 0.4. Without a waveform the duty cycle is 0.5. A
    // period of 0.0015 ns is 1.5 ps and becomes 2.
    const CASE cases[] = {
        {"ns by default, quarter-period waveform",
         "create_clock -name b -period 20 "
         "-waveform {0 5} [get_ports clk_b]",
         "b",
         20000,
         0.25,
         {"port:clk_b"}},
        {"ps units, named after the first port of a list",
         "set_units -time ps\ncreate_clock -period 2500 [get_ports {a b}]",
         "a",
         2500,
         0.5,
         {"port:a", "port:b"}},
        {"continued line, comment, nets",
         "# clocks\ncreate_clock -name c \\\n  -period 7.5 "
         "-add [get_nets u1/q] [get_nets {u2|q}]",
         "c",
         7500,
         0.5,
         {"net:u1/q", "net:u2|q"}},
        {"a part of a picosecond rounds", "create_clock -name v -period 0.0015", "v", 2, 0.5, {}},
        {"us units and a waveform off zero",
         "set_units -capacitance pF -time us\ncreate_clock -name s -period 1 -waveform "
         "{0.2 0.6} [get_ports s]",
         "s",
         1000000,
         0.4,
         {"port:s"}},
        {"a redefined clock replaces the first",
         "create_clock -name r -period 10 [get_ports "
         "x]; create_clock -name r -period 4 [get_ports y]",
         "r",
         4000,
         0.5,
         {"port:y"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        VANTE_RUN_SDC sdc;
        std::string error;
        // A fatal assertion returns from the whole test, so a row that fails here or at the size
        // check also stops the rows after it. The size check has to precede the indexing of
        // clocks[0].
        ASSERT_TRUE(vante_run_read_sdc_text(c.text, "t.sdc", &sdc, &error)) << error;
        ASSERT_EQ(sdc.clocks.size(), 1u);
        EXPECT_EQ(sdc.clocks[0].name, c.clock);
        EXPECT_EQ(sdc.clocks[0].period_ps, c.period_ps);
        // The comparison tolerates a few units in the last place because 0.6 - 0.2 in binary
        // floating point is not exactly the double nearest 0.4.
        EXPECT_DOUBLE_EQ(sdc.clocks[0].duty_cycle, c.duty_cycle);
        EXPECT_EQ(l_targets(sdc.clocks[0]), c.targets);
        // Commands that are read, set_units included, leave no note, and neither do comments,
        // continued lines or -add.
        EXPECT_TRUE(sdc.notes.empty());
    }
}

TEST_F(VanteRunSdcTest, SkipsOtherCommandsWithANoteEach) {
    VANTE_RUN_SDC sdc;
    std::string error;
    ASSERT_TRUE(vante_run_read_sdc_text("create_clock -name a -period 10 [get_ports a]\n"
                                        "set_input_delay -clock a 2 [get_ports {d[*]}]\n"
                                        "\n"
                                        "set_false_path -from a; derive_pll_clocks\n",
                                        "t.sdc", &sdc, &error));
    ASSERT_EQ(sdc.clocks.size(), 1u);
    EXPECT_EQ(sdc.notes,
              (std::vector<std::string>{
                  "t.sdc:2: set_input_delay skipped (only create_clock and set_units are read)",
                  "t.sdc:4: set_false_path skipped (only create_clock and set_units are read)",
                  "t.sdc:4: derive_pll_clocks skipped (only create_clock and set_units are "
                  "read)"}));
}

// The messages are compared whole, so a change of wording in the reader has to be made here as
// well.
TEST_F(VanteRunSdcTest, RefusesBadClocksWithTheirLine) {
    struct CASE {
        const char* text;
        const char* error;
    };
    const CASE cases[] = {
        {"create_clock -name x -period 0 [get_ports c]",
         "t.sdc:1: create_clock: the period 0 is not above 0 (clock x)"},
        {"set_units -time ns\n\ncreate_clock -name x -period -5 [get_ports c]",
         "t.sdc:3: create_clock: the period -5 is not above 0 (clock x)"},
        {"create_clock -name x -period 3e9 [get_ports c]",
         "t.sdc:1: create_clock: the period 3e9 is outside 1 ps .. 2147483647 ps (clock x)"},
        {"set_units -time ps\ncreate_clock -name x -period 0.2 [get_ports c]",
         "t.sdc:2: create_clock: the period 0.2 is outside 1 ps .. 2147483647 ps (clock x)"},
        {"create_clock -name x -period ten [get_ports c]",
         "t.sdc:1: create_clock: the period ten is not a number"},
        {"create_clock -name x [get_ports c]", "t.sdc:1: create_clock: no -period"},
        {"create_clock -period 10", "t.sdc:1: create_clock: a clock without targets needs -name"},
        {"create_clock -name x -period 10 -period_jitter 1",
         "t.sdc:1: create_clock: unknown option -period_jitter"},
        {"create_clock -name x -period", "t.sdc:1: create_clock: -period needs a value"},
        {"create_clock -name x -period 10 [get_pins u1|clk]",
         "t.sdc:1: a target must be [get_ports ...] or [get_nets ...], not [get_pins ...]"},
        {"create_clock -name x -period 10 clk",
         "t.sdc:1: a target must be [get_ports ...] or [get_nets ...], not clk"},
        {"create_clock -name x -period 10 [get_ports -regexp c.*]",
         "t.sdc:1: get_ports: unknown option -regexp"},
        {"create_clock -period 10 [get_ports []]",
         "t.sdc:1: get_ports: a name must be a word or a braced list of words"},
        {"create_clock -period 10 [get_nets \"\"]",
         "t.sdc:1: get_nets: a name must be a word or a braced list of words"},
        {"create_clock -name {} -period 10 [get_ports c]",
         "t.sdc:1: create_clock: -name needs a name"},
        {"create_clock -name x -period 10 -waveform {5 2} [get_ports c]",
         "t.sdc:1: create_clock: the waveform of clock x must rise at 0 or later and fall after "
         "it, within one period"},
        {"create_clock -name x -period 10 -waveform {0 1 2 3} [get_ports c]",
         "t.sdc:1: create_clock: the waveform needs two edges {rise fall}"},
        {"# ok\ncreate_clock -name x -period 10 [get_ports {c\n\n",
         "t.sdc:2: a brace or bracket is not closed"},
        {"set_units -time furlong", "t.sdc:1: set_units: unknown time unit furlong (ps, ns, us, "
                                    "ms or s)"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        VANTE_RUN_SDC sdc;
        // The entry put in beforehand tells an untouched result from one that was cleared: both
        // would have no clocks, but only the untouched one still holds this note.
        sdc.notes.push_back("kept");
        std::string error;
        EXPECT_FALSE(vante_run_read_sdc_text(c.text, "t.sdc", &sdc, &error));
        EXPECT_EQ(error, c.error);
        // A file with a fault gives nothing.
        EXPECT_EQ(sdc.notes, std::vector<std::string>{"kept"});
        EXPECT_TRUE(sdc.clocks.empty());
    }
}

TEST_F(VanteRunSdcTest, ReadsAFileOrSaysItCannot) {
    // The file names in this test are relative, so the working directory has to be in place before
    // the first fopen and last until the final read.
    HB_TEMP_CWD cwd;
    {
        std::FILE* file = std::fopen("c.sdc", "w");
        ASSERT_NE(file, nullptr);
        std::fputs("create_clock -name a -period 4 [get_ports a]\n", file);
        // Closing flushes the buffered text; without it the reader could find an empty file.
        std::fclose(file);
    }
    VANTE_RUN_SDC sdc;
    std::string error;
    ASSERT_TRUE(vante_run_read_sdc_file("c.sdc", &sdc, &error));
    ASSERT_EQ(sdc.clocks.size(), 1u);
    EXPECT_EQ(sdc.clocks[0].period_ps, 4000);
    EXPECT_FALSE(vante_run_read_sdc_file("missing.sdc", &sdc, &error));
    EXPECT_EQ(error, "missing.sdc:0: cannot read the SDC file: no such file");
    // A directory needs a case of its own because on Linux fopen can open one for reading and only
    // the read itself fails.
    EXPECT_FALSE(vante_run_read_sdc_file(".", &sdc, &error));
    EXPECT_EQ(error, ".:0: cannot read the SDC file: it is a directory");
}

TEST_F(VanteRunSdcTest, ClockTextsGiveAPortClock) {
    struct CASE {
        const char* text;
        int period_ps; // 0: refused
    };
    // 1.5 GHz is 666.67 ps, rounded.
    const CASE cases[] = {{"clk=100MHz", 10000}, {"clk=1.5GHz", 667},  {"clk=8ns", 8000},
                          {"clk=250mhz", 4000},  {"clk=2.5 ns", 2500}, {"clk", 0},
                          {"=100MHz", 0},        {"clk=100", 0},       {"clk=100kHz", 0},
                          {"clk=0MHz", 0},       {"clk=-8ns", 0},      {"clk=1e-9MHz", 0},
                          {"clk=MHz", 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        TDC_CLOCK_SETTING clock;
        std::string error;
        const bool read = vante_run_parse_clock_text(c.text, &clock, &error);
        EXPECT_EQ(read, c.period_ps != 0) << error;
        if (!read) {
            // rfind with position 0 matches only at the start, so this checks the prefix that
            // names the option and the text, and leaves the reason after it free.
            EXPECT_EQ(error.rfind("--clock " + std::string(c.text) + ": ", 0), 0u) << error;
            continue;
        }
        EXPECT_EQ(clock.name, "clk");
        EXPECT_EQ(clock.period_ps, c.period_ps);
        EXPECT_EQ(clock.duty_cycle, 0.5);
        EXPECT_EQ(l_targets(clock), std::vector<std::string>{"port:clk"});
    }
}

// The index i must end on the last argument consumed, so that a caller's loop can step on from
// there.
TEST_F(VanteRunSdcTest, RoadOptionsTakeTheirValues) {
    struct CASE {
        std::vector<std::string> args; // the option first
        int taken;                     // 1 taken, 0 not ours, -1 refused
        size_t next;                   // index of the last argument read
        float default_toggle;
    };
    // A default_toggle of -1 means the option was not set. The value of --default-toggle is
    // optional: design.json is not a number, so 12.5 is used and i stays at 0, leaving design.json
    // to be read as the next argument. 101 is a number, so it is consumed (i is 1) and then
    // refused without being stored.
    const CASE cases[] = {
        {{"--default-toggle", "design.json"}, 1, 0, 12.5f},
        {{"--default-toggle", "20"}, 1, 1, 20.0f},
        {{"--default-toggle"}, 1, 0, 12.5f},
        {{"--default-toggle", "101"}, -1, 1, -1.0f},
        {{"--domain-mode", "max"}, 1, 1, -1.0f},
        {{"--domain-mode", "fast"}, -1, 1, -1.0f},
        {{"--step-ns", "0"}, -1, 1, -1.0f},
        {{"--step-ns", "2.5"}, 1, 1, -1.0f},
        {{"--sdc"}, -1, 0, -1.0f},
        {{"--vcd", "x.vcd"}, 0, 0, -1.0f},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        VANTE_RUN_ROAD_OPTIONS options;
        std::string reason;
        size_t i = 0;
        EXPECT_EQ(vante_run_take_road_option(c.args[0], false, "", c.args, &i, &options, &reason),
                  c.taken);
        EXPECT_EQ(i, c.next);
        EXPECT_EQ(options.default_toggle, c.default_toggle);
    }
    VANTE_RUN_ROAD_OPTIONS options;
    std::string reason;
    size_t i = 0;
    const std::vector<std::string> none;
    // Here the value comes with the option itself, flagged by true, so the argument list can be
    // empty.
    EXPECT_EQ(
        vante_run_take_road_option("--default-toggle", true, "7.5", none, &i, &options, &reason),
        1);
    EXPECT_EQ(options.default_toggle, 7.5f);
    // This option is refused when a value is attached to it.
    EXPECT_EQ(
        vante_run_take_road_option("--transient-current", true, "1", none, &i, &options, &reason),
        -1);
    EXPECT_EQ(vante_run_take_road_option("--sdc", true, "a.sdc", none, &i, &options, &reason), 1);
    // The repeat is noticed only because options still holds the result of the call before; a
    // fresh object would accept b.sdc.
    EXPECT_EQ(vante_run_take_road_option("--sdc", true, "b.sdc", none, &i, &options, &reason), -1);
    EXPECT_EQ(reason, "option --sdc is given twice");
}

TEST_F(VanteRunSdcTest, RoadOptionsMustFitTogether) {
    struct CASE {
        const char* name;
        bool clocks;
        bool dump;
        const char* tbl;
        size_t vcd_files;
        bool transient;
        double step_ns;
        bool fits;
    };
    // A step_ns of 0 stands for no step given, which is unambiguous because --step-ns 0 is refused
    // when the options are read. The rows for TBL differ only in the number of VCD files, and the
    // last two only in transient_current, so each pair isolates one rule.
    const CASE cases[] = {
        {"default toggle with clocks", true, false, "", 0, false, 0.0, true},
        {"a dump needs clocks", false, true, "", 1, false, 0.0, false},
        {"TBL of one VCD", false, false, "t.tbl", 1, false, 0.0, true},
        {"TBL of two VCDs", false, false, "t.tbl", 2, false, 0.0, false},
        {"transient current without VCD", true, false, "", 0, true, 0.0, false},
        {"a step without transient current", false, false, "", 1, false, 1.0, false},
        {"transient current with its step", false, false, "", 1, true, 1.0, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        VANTE_RUN_ROAD_OPTIONS options;
        // Clocks and the default toggle are set together, so no row covers one of them without the
        // other.
        if (c.clocks) {
            options.clocks.push_back("clk=100MHz");
            options.default_toggle = 12.5f;
        }
        options.clock_domain_dump = c.dump;
        options.tbl = c.tbl;
        options.transient_current = c.transient;
        options.step_ns = c.step_ns;
        std::string reason;
        // The vector constructor repeats one name vcd_files times; the rows vary the number of
        // files, not their names.
        EXPECT_EQ(vante_run_check_road_options(
                      options, std::vector<std::string>(c.vcd_files, "x.vcd"), false, &reason),
                  c.fits)
            << reason;
    }
}

} // namespace
