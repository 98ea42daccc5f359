// The design's timing netlist built from its atom netlist, and the clocks of the user's clock
// settings that the timing build declares on it.
#include "hostlib_atomutil/cut.h"
#include "hostlib_timingclocks/tdc.h"
#include "hostlib_timingclocks/tdc_clock_settings.h"
#include "hostlib_timingnetlist/tdb.h"
#include "hostlib_timingnetlist/tdb_atom_builder.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <memory>
#include <vector>

namespace {

class TimingNetlistBuilderTest : public HostTest {};

// The node standing for a terminal, or null.
const TDB_NODE* l_node_of(const TDB_NETLIST& timing, const CDB_ATOM_OTERM* oterm) {
    for (const TDB_NODE* node : timing.get_nodes())
        if (node->get_any_oterm(2) == oterm)
            return node;
    return nullptr;
}

// The source terminals of a list of edges.
std::vector<const CDB_ATOM_OTERM*> l_sources(const TDB_NETLIST& timing,
                                             const std::vector<TDB_EDGE*>& edges) {
    std::vector<const CDB_ATOM_OTERM*> sources;
    for (const TDB_EDGE* edge : edges)
        sources.push_back(timing.get_node(edge->get_src_index())->get_any_oterm(2));
    return sources;
}

typedef std::vector<const CDB_ATOM_OTERM*> OTERMS;

TEST_F(TimingNetlistBuilderTest, NodesPerUsedTerminalAndEdgesPerReachedOutput) {
    // clk and d pins, a flip-flop r, a gate g = f(r, d), an output pin o = g.
    HB_DESIGN design;
    HB_IO clk = design.add_io("clk", HB_IO_INPUT);
    HB_IO d = design.add_io("d", HB_IO_INPUT);
    HB_FF r = design.add_ff("r");
    HB_LCELL g = design.add_lcell("g", 2);
    HB_IO o = design.add_io("o", HB_IO_OUTPUT);
    design.connect(clk.combout, r.clk);
    design.connect(d.combout, r.d);
    design.connect(r.q, g.in[0]);
    design.connect(d.combout, g.in[1]);
    design.connect(g.out, o.datain);
    design.tie_vcc(o.oe);
    const std::unique_ptr<TDB_NETLIST> timing(tdb_build_timing_netlist(*design.netlist()));

    // One node per used terminal in atom and terminal order; identifiers find the terminals.
    const OTERMS order = {clk.padio, clk.combout, d.padio, d.combout, r.q, g.out, o.padio};
    ASSERT_EQ(timing->get_nodes().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const TDB_NODE* node = timing->get_node(static_cast<int>(i));
        EXPECT_EQ(node->get_any_oterm(2), order[i]);
        EXPECT_EQ(timing->get_oterm_of_node(node->get_id()), order[i]);
        EXPECT_EQ((node->get_flags() & TDB_NODE_FLAG_REGISTER) != 0, order[i] == r.q) << i;
    }

    // A pin reaches its core side; the register takes its clock in its clock group; the gate
    // its two inputs; the output pin its data (the constant enable is no edge).
    EXPECT_EQ(l_sources(*timing, l_node_of(*timing, clk.combout)->get_fanin_edges()),
              OTERMS{clk.padio});
    const TDB_NODE* reg = l_node_of(*timing, r.q);
    EXPECT_TRUE(reg->get_fanin_edges().empty());
    EXPECT_EQ(l_sources(*timing, reg->get_special_fanin_edges()), (OTERMS{clk.combout, d.combout}));
    EXPECT_TRUE(reg->get_fanin_edge_group()->found(reg->get_special_fanin_edges()[0]));
    EXPECT_FALSE(reg->get_fanin_edge_group()->found(reg->get_special_fanin_edges()[1]));
    EXPECT_EQ(l_sources(*timing, l_node_of(*timing, g.out)->get_fanin_edges()),
              (OTERMS{d.combout, r.q}));
    EXPECT_EQ(l_sources(*timing, l_node_of(*timing, o.padio)->get_fanin_edges()), OTERMS{g.out});
    EXPECT_TRUE(l_node_of(*timing, clk.padio)->get_fanin_edges().empty());
    EXPECT_EQ(timing->get_edges().size(), 7u); // two pins, two into r, two into g, one out
}

TEST_F(TimingNetlistBuilderTest, PllAndClockControlPassTheirInputsOn) {
    // A PLL with two clock outputs into the two clock inputs of a clock-control block whose
    // select is a constant or a signal; the block clocks a flip-flop.
    enum SELECT { GND, VCC, SIGNAL };
    struct CASE {
        const char* name;
        SELECT select;
        std::vector<int> passed; // sources of the block's output: PLL output k, -1 the select
    };
    const CASE cases[] = {{"select 0: clock input 0", GND, {0}},
                          {"select 1: clock input 1", VCC, {1}},
                          {"a select signal: every input", SIGNAL, {0, 1, -1}}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        HB_IO clk = design.add_io("clk", HB_IO_INPUT);
        HB_PLL pll = design.add_pll("pll", 2);
        CDB_ATOM_NODE* ctrl = design.add_node(60, {HB_KIND_CLOCK_CONTROL_1});
        CDB_ATOM_OTERM* ctrl_out = design.add_oterm(ctrl, HB_OPORT_CLK, 0, design.name("ctrl|out"));
        CDB_ATOM_ITERM* ctrl_in0 = design.add_iterm(ctrl, 69, 0);
        CDB_ATOM_ITERM* ctrl_in1 = design.add_iterm(ctrl, 69, 1);
        CDB_ATOM_ITERM* ctrl_sel = design.add_iterm(ctrl, 272, 0);
        HB_FF r = design.add_ff("r");
        HB_IO sel = design.add_io("sel", HB_IO_INPUT);
        design.connect(clk.combout, pll.refclk);
        design.connect(pll.clk[0], ctrl_in0);
        design.connect(pll.clk[1], ctrl_in1);
        if (c.select == GND)
            design.tie_gnd(ctrl_sel);
        else if (c.select == VCC)
            design.tie_vcc(ctrl_sel);
        else
            design.connect(sel.combout, ctrl_sel);
        design.connect(ctrl_out, r.clk);
        const std::unique_ptr<TDB_NETLIST> timing(tdb_build_timing_netlist(*design.netlist()));

        for (const CDB_ATOM_OTERM* out : pll.clk)
            EXPECT_EQ(l_sources(*timing, l_node_of(*timing, out)->get_fanin_edges()),
                      OTERMS{clk.combout});
        OTERMS passed;
        for (int k : c.passed)
            passed.push_back(k < 0 ? sel.combout : pll.clk[static_cast<size_t>(k)]);
        EXPECT_EQ(l_sources(*timing, l_node_of(*timing, ctrl_out)->get_fanin_edges()), passed);
        const TDB_NODE* reg = l_node_of(*timing, r.q);
        ASSERT_EQ(reg->get_special_fanin_edges().size(), 1u);
        EXPECT_TRUE(reg->get_fanin_edge_group()->found(reg->get_special_fanin_edges()[0]));
    }
}

// The targets of one clock as terminals.
OTERMS l_targets(int clock_id) {
    std::vector<TDB_NODE*> nodes;
    tdc_get_clock_util()->get_clock_targets(clock_id, nodes);
    OTERMS targets;
    for (const TDB_NODE* node : nodes)
        targets.push_back(node->get_any_oterm(2));
    return targets;
}

TEST_F(TimingNetlistBuilderTest, BuildDeclaresUserAndPllClocksAndReleaseForgetsThem) {
    // Pin clk feeds the flip-flop u1|q and a PLL that doubles it; the PLL's output clocks a
    // second flip-flop; a second PLL hangs on a pin without a clock.
    HB_DESIGN design;
    HB_IO clk = design.add_io("clk", HB_IO_INPUT);
    HB_IO other = design.add_io("other", HB_IO_INPUT);
    HB_FF r1 = design.add_ff("u1|q");
    HB_PLL pll = design.add_pll("pll", 1);
    HB_PLL free_pll = design.add_pll("free", 1);
    HB_FF r2 = design.add_ff("r2");
    HB_FF r3 = design.add_ff("r3");
    design.connect(clk.combout, r1.clk);
    design.connect(clk.combout, pll.refclk);
    design.connect(pll.clk[0], r2.clk);
    design.connect(other.combout, free_pll.refclk);
    design.connect(free_pll.clk[0], r3.clk);
    design.connect(r1.q, r2.d);
    CUT_PLL_UTIL::hb_set_output_ratio(pll.node, HB_OPORT_CLK, 0, 2, 1);
    CUT_PLL_UTIL::hb_set_output_ratio(free_pll.node, HB_OPORT_CLK, 0, 2, 1);

    TDC_CLOCK_SETTINGS* settings = tdc_get_clock_settings();
    settings->set_clock({"sys", 10000, 0.5, {{TDC_CLOCK_TARGET_PORT, "clk"}}});
    settings->set_clock(
        {"div", 40000, 0.25, {{TDC_CLOCK_TARGET_NET, "u1.q"}, {TDC_CLOCK_TARGET_PORT, "nope"}}});
    settings->set_clock({"gone", 5000, 0.5, {{TDC_CLOCK_TARGET_NET, "u1/missing"}}});

    TDC_ACCESSORIES* accessories = tdc_get_accessories();
    const TDC_BUILD_OPTIONS options{TDC_INT_NOT_SET, true, TDC_INT_NOT_SET, TDC_INT_NOT_SET,
                                    TDC_INT_NOT_SET};
    ASSERT_TRUE(
        accessories->build_timing_netlist(design.facade(), design.netlist(), &options, 1, true));
    ASSERT_NE(accessories->get_timing_netlist(), nullptr);
    TDC_CLOCK_UTIL* util = tdc_get_clock_util();
    std::vector<int> ids;
    util->get_clock_ids(ids);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));
    // User clocks in settings order, a port on its pad, a net on its terminal ("u1.q" and
    // "u1/q" both name u1|q); the doubling PLL derives 10 000 / 2 ps; the PLL without an input
    // clock has no period.
    EXPECT_EQ(l_targets(0), OTERMS{clk.padio});
    EXPECT_EQ(l_targets(1), OTERMS{r1.q});
    EXPECT_EQ(l_targets(2), OTERMS{});
    EXPECT_EQ(l_targets(3), OTERMS{pll.clk[0]});
    EXPECT_EQ(l_targets(4), OTERMS{free_pll.clk[0]});
    EXPECT_EQ(util->get_clock_period(0), 10000);
    EXPECT_EQ(util->get_clock_duty_cycle(1), 0.25);
    EXPECT_EQ(util->get_clock_period(3), 5000);
    EXPECT_EQ(util->get_clock_period(4), TDC_INT_NOT_SET);
    const TDB_NETLIST& timing = *accessories->get_timing_netlist();
    for (const CDB_ATOM_OTERM* source : {clk.padio, r1.q, pll.clk[0], free_pll.clk[0]})
        EXPECT_TRUE(util->is_clock_node(l_node_of(timing, source), false));
    EXPECT_FALSE(util->is_clock_node(l_node_of(timing, clk.combout), false));

    const std::vector<TDC_UNRESOLVED_TARGET>& unresolved = settings->get_unresolved_targets();
    ASSERT_EQ(unresolved.size(), 2u);
    EXPECT_EQ(unresolved[0].clock, "div");
    EXPECT_EQ(unresolved[0].target.name, "nope");
    EXPECT_EQ(unresolved[1].clock, "gone");
    EXPECT_EQ(unresolved[1].target.kind, TDC_CLOCK_TARGET_NET);

    accessories->release_timing_netlist();
    EXPECT_EQ(accessories->get_timing_netlist(), nullptr);
    ids.clear();
    util->get_clock_ids(ids);
    EXPECT_TRUE(ids.empty());
}

TEST_F(TimingNetlistBuilderTest, SettingsReplaceByNameAndDropClocksOfOnePort) {
    TDC_CLOCK_SETTINGS* settings = tdc_get_clock_settings();
    settings->set_clock({"a", 10000, 0.5, {{TDC_CLOCK_TARGET_PORT, "clk"}}});
    settings->set_clock({"b", 20000, 0.5, {{TDC_CLOCK_TARGET_NET, "clk"}}});
    settings->set_clock(
        {"c", 30000, 0.5, {{TDC_CLOCK_TARGET_PORT, "clk"}, {TDC_CLOCK_TARGET_PORT, "x"}}});
    settings->set_clock({"a", 5000, 0.5, {{TDC_CLOCK_TARGET_PORT, "clk"}}});
    ASSERT_EQ(settings->get_clocks().size(), 3u);
    EXPECT_EQ(settings->get_clocks()[0].period_ps, 5000);
    // Only a clock defined on the port alone goes.
    settings->remove_clocks_of_port("clk");
    ASSERT_EQ(settings->get_clocks().size(), 2u);
    EXPECT_EQ(settings->get_clocks()[0].name, "b");
    EXPECT_EQ(settings->get_clocks()[1].name, "c");
}

} // namespace
