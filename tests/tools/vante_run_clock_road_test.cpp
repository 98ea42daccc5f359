// The clock road of vante_run: clock settings to clock domains and toggle rates relative to
// them, on the bundled two-domain example and on PLL and clock-control designs built here. The
// rates are worked out by hand: a clock of period P ps toggles 2.0e12 / P times a second, and a
// register of its domain gets the default percentage of that.
#include "design_loader/yosys_json_loader.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_timingclocks/tdc_clock_settings.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "testsupport/hb_design.h"
#include "testsupport/hb_temp_cwd.h"
#include "testsupport/host_test.h"
#include "vante_run/vante_run_clocks.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class VanteRunClockRoadTest : public HostTest {
protected:
    void TearDown() override {
        vante_lib_set_cmp_facade(nullptr);
        HostTest::TearDown();
    }
};

constexpr float l_open = POWER_FLOAT_OPEN;
constexpr unsigned l_user = 1u << TOGGLE_RATE_FROM_USER | 1u << STATIC_PROBABILITY_FROM_USER;
constexpr unsigned l_default =
    1u << TOGGLE_RATE_FROM_USER_DEFAULT | 1u << STATIC_PROBABILITY_FROM_USER_DEFAULT;
constexpr unsigned l_sp_default = 1u << STATIC_PROBABILITY_FROM_USER_DEFAULT;

unsigned l_flags(const VANTE_OUTPUT_SIGNAL_DATA* data) {
    unsigned flags = 0;
    for (int f = 0; f < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX; ++f)
        flags |= data->get_flag_value(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(f)) ? 1u << f : 0u;
    return flags;
}

// The terminal of a path, the pad-io output of a pin when pad is set, else its other terminal.
CDB_ATOM_OTERM* l_oterm(const HB_HOST_DESIGN& design, const std::string& path, bool pad) {
    for (auto atom = design.netlist()->begin_node_list(); atom != design.netlist()->end_node_list();
         ++atom) {
        for (auto oterm = (*atom)->begin_oterm(); oterm != (*atom)->end_oterm(); ++oterm) {
            const bool is_pad = (*oterm)->get_any_usage_as() == HB_OPORT_PADIO;
            if ((*oterm)->get_string_hpath().c_str() == path &&
                (is_pad == pad || !(*atom)->is_io()))
                return *oterm;
        }
    }
    return nullptr;
}

// The expected activity of one terminal.
struct ACTIVITY {
    const char* path;
    bool pad;
    float toggle_rate;
    float static_probability;
    unsigned flags;
};

void l_expect(const HB_HOST_DESIGN& design, VANTE_SA_DATA* store,
              const std::vector<ACTIVITY>& expected) {
    for (const ACTIVITY& a : expected) {
        SCOPED_TRACE(std::string(a.path) + (a.pad ? " (pad)" : ""));
        CDB_ATOM_OTERM* oterm = l_oterm(design, a.path, a.pad);
        ASSERT_NE(oterm, nullptr);
        const VANTE_OUTPUT_SIGNAL_DATA* data = store->get_output_signal_data(oterm);
        ASSERT_NE(data, nullptr);
        EXPECT_FLOAT_EQ(data->get_toggle_rate(), a.toggle_rate);
        EXPECT_FLOAT_EQ(data->get_static_probability(), a.static_probability);
        EXPECT_EQ(l_flags(data), a.flags);
    }
}

// Whether the panel's text has the row {path, reason}.
bool l_panel_has(const std::string& panel, const std::string& path, const std::string& reason) {
    size_t at = 0;
    while (at < panel.size()) {
        size_t end = panel.find('\n', at);
        end = end == std::string::npos ? panel.size() : end;
        std::string line = panel.substr(at, end - at);
        at = end + 1;
        // "| <path> | <reason> |", each cell padded with blanks; the path may hold '|'.
        if (line.size() < 4 || line.compare(0, 2, "| ") != 0)
            continue;
        line = line.substr(2, line.size() - 4);
        const size_t bar = line.rfind(" | ");
        if (bar == std::string::npos)
            continue;
        const std::string first = line.substr(0, line.find_last_not_of(' ', bar) + 1);
        const std::string second = line.substr(bar + 3, line.find_last_not_of(' ') - bar - 2);
        if (first == path && second == reason)
            return true;
    }
    return false;
}

// The bundled example with its SDC file, after the clock road in a mode.
struct EXAMPLE {
    std::unique_ptr<HB_HOST_DESIGN> design;
    std::unique_ptr<VANTE_SA_DATA> store;
    VANTE_RUN_CLOCK_REPORT report;

    explicit EXAMPLE(VANTE_CLOCK_DOMAIN_CALCULATION_TYPE mode, float percent = 12.5f) {
        const std::string dir = std::string(VANTE_EXAMPLES_DIR) + "/clocks/";
        YOSYS_JSON_LOAD_SUMMARY summary;
        std::string error;
        if (!yosys_json_load_file(dir + "clocks.json", YOSYS_JSON_LOAD_OPTIONS(), &design, &summary,
                                  &error)) {
            ADD_FAILURE() << error;
            return;
        }
        design->add_device(static_cast<DEV_FAMILY_ENUM>(1));
        vante_lib_set_cmp_facade(design->facade());
        store.reset(new VANTE_SA_DATA(design->chip_entry(), design->cap()));
        VANTE_RUN_ROAD_OPTIONS options;
        options.sdc = dir + "clocks.sdc";
        options.default_toggle = percent;
        options.domain_mode = mode;
        std::vector<std::string> notes;
        EXPECT_TRUE(vante_run_set_clock_settings(options, &notes, &error)) << error;
        EXPECT_EQ(notes.size(), 2u); // set_input_delay, set_false_path
        vante_run_clock_road(store.get(), design->facade(), options, &report);
    }
    ~EXAMPLE() {
        store.reset();
        vante_lib_set_cmp_facade(nullptr);
    }
};

TEST_F(VanteRunClockRoadTest, TwoDomainsFromOneSdcStrict) {
    // clk_a: 10 ns -> 2.0e12 / 10 000 = 2.0e8, 12.5 % = 2.5e7. clk_b: 20 ns, high 5 ns ->
    // 1.0e8 with static probability 0.25, 12.5 % = 1.25e7.
    EXAMPLE example(STRICT);
    ASSERT_NE(example.store, nullptr);
    l_expect(*example.design, example.store.get(),
             {{"clocks_top|clk_a", true, 2.0e8f, 0.5f, l_user},
              {"clocks_top|clk_a", false, 2.0e8f, 0.5f, l_user},
              {"clocks_top|clk_b", true, 1.0e8f, 0.25f, l_user},
              {"clocks_top|clk_b", false, 1.0e8f, 0.25f, l_user},
              // din feeds only registers of domain A.
              {"clocks_top|din[0]", true, 2.5e7f, 0.5f, l_default},
              {"clocks_top|din[1]", false, 2.5e7f, 0.5f, l_default},
              {"clocks_top|a_q[0]", false, 2.5e7f, 0.5f, l_default},
              {"clocks_top|a_q[1]", false, 2.5e7f, 0.5f, l_default},
              {"clocks_top|b_q[1]", false, 1.25e7f, 0.5f, l_default},
              {"clocks_top|mix_r", false, 1.25e7f, 0.5f, l_default},
              {"clocks_top|dout[0]", true, 1.25e7f, 0.5f, l_default},
              {"clocks_top|mix_q", true, 1.25e7f, 0.5f, l_default},
              // The gate of both domains, and what no clock reaches, keep no rate.
              {"clocks_top|mix_d", false, l_open, 0.5f, l_sp_default},
              {"clocks_top|s_r", false, l_open, 0.5f, l_sp_default},
              {"clocks_top|strobe", true, l_open, 0.5f, l_sp_default},
              {"clocks_top|strobe_q", true, l_open, 0.5f, l_sp_default}});

    const VANTE_RUN_CLOCK_REPORT& report = example.report;
    EXPECT_EQ(report.clocks, 2u);
    ASSERT_EQ(report.domains.size(), 2u);
    EXPECT_EQ(report.domains[0].clock, "clk_a");
    EXPECT_FLOAT_EQ(report.domains[0].toggle_rate, 2.0e8f);
    // din[0], din[1] (pad and core side each), a_q[0], a_q[1].
    EXPECT_EQ(report.domains[0].terminals, 6u);
    EXPECT_EQ(report.domains[1].clock, "clk_b");
    // b_q[0], b_q[1], mix_r, dout[0], dout[1], mix_q.
    EXPECT_EQ(report.domains[1].terminals, 6u);
    EXPECT_EQ(report.relative, 12u);
    // strobe (pad and core side), strobe_q, mix_d, s_r.
    EXPECT_EQ(report.indeterminate, 5u);
    EXPECT_TRUE(report.warnings.empty());
    for (const char* row : {"clocks_top|strobe", "clocks_top|strobe_q", "clocks_top|s_r"})
        EXPECT_TRUE(l_panel_has(report.panel, row, "No valid clock domain found")) << row;
    EXPECT_TRUE(l_panel_has(report.panel, "clocks_top|mix_d", "Multiple clock domains found"));
    EXPECT_MSG_IDS({222018, 222013});
}

TEST_F(VanteRunClockRoadTest, AGateOfTwoDomainsTakesTheFastestOrSlowestClock) {
    struct CASE {
        const char* name;
        VANTE_CLOCK_DOMAIN_CALCULATION_TYPE mode;
        float mix_rate; // 20 % of 2.0e8 or of 1.0e8
        unsigned summary_id;
        unsigned node_id;
    };
    const CASE cases[] = {{"fastest", MAXIMUM_FREQUENCY, 4.0e7f, 222014, 222015},
                          {"slowest", MINIMUM_FREQUENCY, 2.0e7f, 222016, 222017}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        EXAMPLE example(c.mode, 20.0f);
        ASSERT_NE(example.store, nullptr);
        l_expect(*example.design, example.store.get(),
                 {{"clocks_top|mix_d", false, c.mix_rate, 0.5f, l_default},
                  {"clocks_top|mix_r", false, 2.0e7f, 0.5f, l_default}});
        EXPECT_MSG_IDS({c.summary_id, 222013});
        const HOST_POSTED_MESSAGE* summary = find_msg(c.summary_id);
        ASSERT_NE(summary, nullptr);
        ASSERT_EQ(summary->sub_messages.size(), 1u);
        EXPECT_EQ(summary->sub_messages[0].id, c.node_id);
        EXPECT_NE(summary->sub_messages[0].text.find("\"clocks_top|mix_d\""), std::string::npos);
        EXPECT_EQ(example.report.panel.find("mix_d"), std::string::npos);
    }
}

// A design of pins clk (and clk2), flip-flops and an output pin, with one clock setting.
struct RIG {
    HB_DESIGN design;
    std::unique_ptr<VANTE_SA_DATA> store;
    VANTE_RUN_CLOCK_REPORT report;

    RIG() { design.add_device(); }
    ~RIG() {
        store.reset();
        vante_lib_set_cmp_facade(nullptr);
    }
    VANTE_SA_DATA* make_store() {
        vante_lib_set_cmp_facade(design.facade());
        store.reset(new VANTE_SA_DATA(design.chip_entry(), design.cap()));
        return store.get();
    }
    void run(const std::vector<std::string>& clocks, const char* sdc = nullptr) {
        VANTE_RUN_ROAD_OPTIONS options;
        options.clocks = clocks;
        options.default_toggle = 12.5f;
        HB_TEMP_CWD cwd;
        if (sdc != nullptr) {
            std::FILE* file = std::fopen("t.sdc", "w");
            std::fputs(sdc, file);
            std::fclose(file);
            options.sdc = "t.sdc";
        }
        std::vector<std::string> notes;
        std::string error;
        ASSERT_TRUE(vante_run_set_clock_settings(options, &notes, &error)) << error;
        vante_run_clock_road(store.get(), design.facade(), options, &report);
    }
    void simulate(const CDB_ATOM_OTERM* oterm, float rate) {
        VANTE_OUTPUT_SIGNAL_DATA* data = store->get_output_signal_data(oterm);
        data->set_toggle_rate(rate);
        data->set_flag_value(TOGGLE_RATE_FROM_SIMULATION, true);
    }
};

TEST_F(VanteRunClockRoadTest, PllOutputsAreDomainsOfTheirOwn) {
    // clk -> r1 -> r2, and clk -> PLL (x2) clocks r2 -> g -> pin o. clk 10 000 ps: 2.0e8; the PLL
    // output 5 000 ps: 4.0e8; r1 12.5 % of 2.0e8, r2, g and o 12.5 % of 4.0e8. With the pin's core
    // side simulated at 3.0e8 the PLL derives from it: input period 2.0e12 / 3.0e8 = 6 666 ps,
    // output 3 333 ps, 2.0e12 / 3 333 = 6.0006e8, flagged as simulated.
    struct CASE {
        const char* name;
        float simulated; // rate of clk's core side, or none
        float pll_rate;
        unsigned pll_flags;
    };
    const CASE cases[] = {{"from the clock settings", l_open, 4.0e8f, l_user},
                          {"from a simulated input", 3.0e8f, 2.0e12f / 3333.0f,
                           1u << TOGGLE_RATE_FROM_SIMULATION | 1u << STATIC_PROBABILITY_FROM_USER}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        RIG rig;
        HB_IO clk = rig.design.add_io("clk", HB_IO_INPUT);
        HB_PLL pll = rig.design.add_pll("pll", 1);
        HB_FF r1 = rig.design.add_ff("r1");
        HB_FF r2 = rig.design.add_ff("r2");
        HB_LCELL g = rig.design.add_lcell("g", 1);
        HB_IO o = rig.design.add_io("o", HB_IO_OUTPUT);
        rig.design.connect(clk.combout, r1.clk);
        rig.design.connect(r1.q, r2.d);
        rig.design.connect(clk.combout, pll.refclk);
        rig.design.connect(pll.clk[0], r2.clk);
        rig.design.connect(r2.q, g.in[0]);
        rig.design.connect(g.out, o.datain);
        CUT_PLL_UTIL::hb_set_output_ratio(pll.node, HB_OPORT_CLK, 0, 2, 1);
        rig.make_store();
        if (c.simulated != l_open)
            rig.simulate(clk.combout, c.simulated);
        rig.run({"clk=100MHz"});
        const float r2_rate = c.pll_rate * 0.125f;
        l_expect(rig.design, rig.store.get(),
                 {{"top|clk", true, 2.0e8f, 0.5f, l_user},
                  {"top|pll|clk0", false, c.pll_rate, 0.5f, c.pll_flags},
                  {"top|r1", false, 2.5e7f, 0.5f, l_default},
                  {"top|r2", false, r2_rate, 0.5f, l_default},
                  {"top|g", false, r2_rate, 0.5f, l_default},
                  {"top|o", true, r2_rate, 0.5f, l_default}});
        ASSERT_EQ(rig.report.domains.size(), 2u);
        EXPECT_EQ(rig.report.domains[0].clock, "clk");
        EXPECT_EQ(rig.report.domains[0].terminals, 1u);
        EXPECT_EQ(rig.report.domains[1].clock, "top|pll|clk0");
        EXPECT_FLOAT_EQ(rig.report.domains[1].toggle_rate, c.pll_rate);
        EXPECT_EQ(rig.report.domains[1].terminals, 3u);
        EXPECT_EQ(rig.report.indeterminate, 0u);
    }
}

TEST_F(VanteRunClockRoadTest, ClockControlPassesItsSelectedClock) {
    // clk (10 000 ps, 2.0e8) and clk2 (4 000 ps, 5.0e8) into a clock-control block whose
    // select is tied to VCC: it passes clk2, so r toggles at 12.5 % of 5.0e8 and the block's
    // output, a clock net, at the whole 5.0e8. With a clock of 1 000 ps set on the block's
    // output and clk2's core side simulated at 6.0e8, the output takes the simulated clock
    // through the block.
    struct CASE {
        const char* name;
        bool clock_on_output;
        float out_rate;
        unsigned out_flags;
    };
    const CASE cases[] = {{"selected clock", false, 5.0e8f, l_default},
                          {"clock on the output traced through the block", true, 6.0e8f,
                           1u << TOGGLE_RATE_FROM_SIMULATION | 1u << STATIC_PROBABILITY_FROM_USER}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        RIG rig;
        HB_IO clk = rig.design.add_io("clk", HB_IO_INPUT);
        HB_IO clk2 = rig.design.add_io("clk2", HB_IO_INPUT);
        CDB_ATOM_NODE* ctrl = rig.design.add_node(60, {HB_KIND_CLOCK_CONTROL_1});
        CDB_ATOM_OTERM* out = rig.design.add_oterm(ctrl, HB_OPORT_CLK, 0, rig.design.name("ctrl"));
        CDB_ATOM_ITERM* in0 = rig.design.add_iterm(ctrl, 69, 0);
        CDB_ATOM_ITERM* in1 = rig.design.add_iterm(ctrl, 69, 1);
        CDB_ATOM_ITERM* sel = rig.design.add_iterm(ctrl, 272, 0);
        HB_FF r = rig.design.add_ff("r");
        HB_IO o = rig.design.add_io("o", HB_IO_OUTPUT);
        rig.design.connect(clk.combout, in0);
        rig.design.connect(clk2.combout, in1);
        rig.design.tie_vcc(sel);
        rig.design.connect(out, r.clk);
        rig.design.connect(r.q, o.datain);
        rig.make_store();
        if (c.clock_on_output)
            rig.simulate(clk2.combout, 6.0e8f);
        rig.run({"clk=100MHz", "clk2=4ns"},
                c.clock_on_output ? "create_clock -period 1 [get_nets ctrl]" : nullptr);
        const float r_rate = c.out_rate * 0.125f;
        l_expect(rig.design, rig.store.get(),
                 {{"top|ctrl", false, c.out_rate, 0.5f, c.out_flags},
                  {"top|r", false, r_rate, 0.5f, l_default},
                  {"top|o", true, r_rate, 0.5f, l_default}});
        EXPECT_EQ(rig.report.indeterminate, 0u);
    }
}

TEST_F(VanteRunClockRoadTest, SimulationAndUserValuesStayAndMissingTargetsAreReported) {
    // r1 simulated in both values, r2 only in its static probability; the SDC clock on clk is
    // replaced by --clock clk=50MHz (2.0e12 / 20 000 = 1.0e8).
    RIG rig;
    HB_IO clk = rig.design.add_io("clk", HB_IO_INPUT);
    HB_FF r1 = rig.design.add_ff("r1");
    HB_FF r2 = rig.design.add_ff("r2");
    rig.design.connect(clk.combout, r1.clk);
    rig.design.connect(clk.combout, r2.clk);
    rig.design.connect(r1.q, r2.d);
    rig.design.connect(r2.q, r1.d);
    rig.make_store();
    rig.simulate(r1.q, 3.0e6f);
    VANTE_OUTPUT_SIGNAL_DATA* r1_data = rig.store->get_output_signal_data(r1.q);
    r1_data->set_static_probability(0.3f);
    r1_data->set_flag_value(STATIC_PROBABILITY_FROM_SIMULATION, true);
    VANTE_OUTPUT_SIGNAL_DATA* r2_data = rig.store->get_output_signal_data(r2.q);
    r2_data->set_static_probability(0.7f);
    r2_data->set_flag_value(STATIC_PROBABILITY_FROM_USER, true);
    rig.run({"clk=50MHz"}, "create_clock -name sys -period 10 [get_ports clk]\n"
                           "create_clock -name ghost -period 10 [get_ports nowhere]\n");
    l_expect(rig.design, rig.store.get(),
             {{"top|clk", true, 1.0e8f, 0.5f, l_user},
              {"top|r1", false, 3.0e6f, 0.3f,
               1u << TOGGLE_RATE_FROM_SIMULATION | 1u << STATIC_PROBABILITY_FROM_SIMULATION},
              {"top|r2", false, 1.25e7f, 0.7f,
               1u << TOGGLE_RATE_FROM_USER_DEFAULT | 1u << STATIC_PROBABILITY_FROM_USER}});
    EXPECT_EQ(rig.report.clocks, 2u); // ghost and clk
    EXPECT_EQ(rig.report.warnings,
              std::vector<std::string>{"clock ghost: the design has no port nowhere"});
    EXPECT_EQ(rig.report.relative, 1u);
    // The settings' clocks are the host's until they are replaced.
    ASSERT_EQ(tdc_get_clock_settings()->get_clocks().size(), 2u);
    EXPECT_EQ(tdc_get_clock_settings()->get_clocks()[1].name, "clk");
}

TEST_F(VanteRunClockRoadTest, WithoutADefaultOnlyClockNetsAreValued) {
    RIG rig;
    HB_IO clk = rig.design.add_io("clk", HB_IO_INPUT);
    HB_FF r = rig.design.add_ff("r");
    rig.design.connect(clk.combout, r.clk);
    rig.make_store();
    VANTE_RUN_ROAD_OPTIONS options;
    options.clocks = {"clk=1GHz"};
    std::vector<std::string> notes;
    std::string error;
    ASSERT_TRUE(vante_run_set_clock_settings(options, &notes, &error));
    vante_run_clock_road(rig.store.get(), rig.design.facade(), options, &rig.report);
    l_expect(rig.design, rig.store.get(),
             {{"top|clk", true, 2.0e9f, 0.5f, l_user}, {"top|r", false, l_open, l_open, 0u}});
    EXPECT_TRUE(rig.report.panel.empty());
    EXPECT_EQ(rig.report.domains.size(), 1u);
    EXPECT_MSG_IDS({});
}

} // namespace
