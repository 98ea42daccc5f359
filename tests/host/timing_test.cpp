// The timing stand-in: hand-built timing netlists (positions, identifiers, fan-in lists, register
// groups, dangling edges), the accessories' build and release, the clock utility, the timing root
// and database manager, and the clock utilities of PLLs and IO atoms.
#include <vector>

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_timingapi/tapi.h"
#include "hostlib_timingclocks/tdc.h"
#include "hostlib_timingnetlist/tdb.h"
#include "testsupport/host_test.h"

namespace {

class TimingTest : public HostTest {};

TEST_F(TimingTest, HandBuiltNetlist) {
    CDB_ATOM_NETLIST atoms;
    CDB_ATOM_NODE* atom = atoms.hb_add_node(1);
    CDB_ATOM_OTERM* out = atom->hb_add_oterm(static_cast<DB_OUTPUT_PORT_TYPE>(1), 0);
    TDB_NETLIST n;
    TDB_NODE* a = n.hb_add_node(out);
    // The null node takes up position 1, so reg sits at 2 and b at 3. Positions therefore stay
    // stable, and code that walks the nodes has to expect null entries.
    n.hb_add_null_node();
    TDB_NODE* reg = n.hb_add_node(nullptr, TDB_NODE_FLAG_REGISTER);
    TDB_NODE* b = n.hb_add_node(nullptr);
    // The last argument puts the edge into the register's clock group; the data edge below passes
    // false and stays out of it.
    TDB_EDGE* clock_edge = n.hb_add_edge(a, reg, true);
    TDB_EDGE* data_edge = n.hb_add_edge(b, reg, false);
    TDB_EDGE* plain = n.hb_add_edge(a, b);
    // Position 17 lies beyond the four nodes, so looking up this edge's destination yields null.
    TDB_EDGE* dangling = n.hb_add_dangling_edge(b, 17);

    EXPECT_EQ(n.get_nodes().size(), 4u);
    EXPECT_EQ(n.get_node(1), nullptr);
    EXPECT_EQ(n.get_node(3), b);
    EXPECT_EQ(n.get_node(dangling->get_dst_index()), nullptr);
    EXPECT_EQ(n.get_node(-1), nullptr);
    EXPECT_NE(a->get_id(), 0u);
    EXPECT_EQ(n.get_oterm_of_node(a->get_id()), out);
    EXPECT_EQ(n.get_oterm_of_node(b->get_id()), nullptr);
    // An identifier that no node carries gives null, the same answer as for b, a node without a
    // terminal.
    EXPECT_EQ(n.get_oterm_of_node(12345u), nullptr);
    EXPECT_EQ(a->get_any_oterm(2), out);
    // A register's fan-in is kept in the special list.
    EXPECT_TRUE(reg->get_fanin_edges().empty());
    // Both edges are listed in the order added; only the edge group tells the clock edge from the
    // data edge.
    EXPECT_EQ(reg->get_special_fanin_edges(), (std::vector<TDB_EDGE*>{clock_edge, data_edge}));
    EXPECT_TRUE(reg->get_fanin_edge_group()->found(clock_edge));
    EXPECT_FALSE(reg->get_fanin_edge_group()->found(data_edge));
    EXPECT_EQ(b->get_fanin_edges(), std::vector<TDB_EDGE*>{plain});
    EXPECT_EQ(a->get_fanout_edges(), (std::vector<TDB_EDGE*>{clock_edge, plain}));
    EXPECT_EQ(plain->get_src_index(), 0);
    EXPECT_EQ(plain->get_dst_index(), 3);
}

TEST_F(TimingTest, AccessoriesClocksAndRoot) {
    TDB_NETLIST n;
    TDB_NODE* src = n.hb_add_node(nullptr);
    TDC_ACCESSORIES* acc = tdc_get_accessories();
    TDC_CLOCK_UTIL* clocks = tdc_get_clock_util();
    const TDC_BUILD_OPTIONS options{1, false, 2, 3, 4};
    // No netlist has been supplied yet, so the build fails. The attempt is still counted, which is
    // why the count below is 2 after one success.
    EXPECT_FALSE(acc->build_timing_netlist(nullptr, nullptr, &options, 0, true));
    acc->hb_set_netlist_to_build(&n);
    EXPECT_TRUE(acc->build_timing_netlist(nullptr, nullptr, &options, 1, false));
    EXPECT_EQ(acc->get_timing_netlist(), &n);
    EXPECT_EQ(acc->hb_last_build().count, 2);
    EXPECT_EQ(acc->hb_last_build().options.i4, 4);
    // Release only detaches the netlist from the accessories; n is a local object here and lives
    // on.
    acc->release_timing_netlist();
    EXPECT_EQ(acc->get_timing_netlist(), nullptr);
    EXPECT_EQ(acc->hb_release_count(), 1);

    clocks->hb_add_clock(5, 10000, 0.5, {src});
    clocks->hb_mark_clock_node(src);
    std::vector<int> ids;
    clocks->get_clock_ids(ids);
    EXPECT_EQ(ids, std::vector<int>{5});
    EXPECT_EQ(clocks->get_clock_period(5), 10000);
    // An unknown clock answers with the not-set value instead of an error.
    EXPECT_EQ(clocks->get_clock_period(6), TDC_INT_NOT_SET);
    EXPECT_TRUE(clocks->is_clock_node(src, false));
    {
        // The inner scope ends the root's life, so the live count must go from 1 back to 0.
        TAPI_ROOT root(nullptr, false);
        EXPECT_TRUE(root.start(1, false, 0, false, nullptr, false));
        EXPECT_EQ(TAPI_ROOT::hb_live_count(), 1);
    }
    EXPECT_EQ(TAPI_ROOT::hb_live_count(), 0);
    tapi_get_db_manager(nullptr)->release_data(5);
    EXPECT_EQ(tapi_get_db_manager(nullptr)->hb_release_codes(), std::vector<int>{5});

    // acc and clocks are used again below without being fetched anew: the reset clears their
    // contents and the pointers stay usable.
    reset_host();
    EXPECT_EQ(acc->hb_release_count(), 0);
    // Emptied first because ids still holds 5 from the earlier query, which would otherwise blur
    // the check.
    ids.clear();
    clocks->get_clock_ids(ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(clocks->is_clock_node(src, false));
    EXPECT_TRUE(tapi_get_db_manager(nullptr)->hb_release_codes().empty());
}

TEST_F(TimingTest, ClockUtilitiesOfAtoms) {
    CDB_ATOM_NETLIST atoms;
    CDB_ATOM_NODE* pll = atoms.hb_add_node(4);
    const DB_OUTPUT_PORT_TYPE clk = static_cast<DB_OUTPUT_PORT_TYPE>(22);
    // Nothing has been set for this output yet, so it has no period.
    EXPECT_EQ(CUT_PLL_UTIL::get_real_output_clock_period(pll, clk, 0, 10000), TDC_INT_NOT_SET);
    // A ratio of 2 to 1 doubles the frequency and so halves the period: 10000 * 1 / 2 = 5000.
    CUT_PLL_UTIL::hb_set_output_ratio(pll, 22, 0, 2, 1);
    // Output 1 gets a fixed period instead of a ratio, so the input period of 10000 has no effect
    // on it. Zero is returned as it is, distinct from not set.
    CUT_PLL_UTIL::hb_set_output_period(pll, 22, 1, 0);
    EXPECT_EQ(CUT_PLL_UTIL::get_real_output_clock_period(pll, clk, 0, 10000), 5000);
    EXPECT_EQ(CUT_PLL_UTIL::get_real_output_clock_period(pll, clk, 1, 10000), 0);
    // Each of the three queries records its input period, even the first, which found no result.
    EXPECT_EQ(CUT_PLL_UTIL::hb_input_periods(), (std::vector<int>{10000, 10000, 10000}));

    const DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(3);
    CDB_ATOM_NODE* io = atoms.hb_add_node(3);
    CDB_ATOM_NODE* companion = atoms.hb_add_node(3);
    EXPECT_FALSE(CUT_ATOM_IO::is_available(family));
    EXPECT_EQ(CUT_ATOM_IO::create_util(nullptr, family, false), nullptr);
    CUT_ATOM_IO::hb_set_available(family, true);
    // The link runs one way: io has a companion, while the companion itself reports none.
    CUT_ATOM_IO::hb_set_companion(io, companion);
    CUT_ATOM_IO* util = CUT_ATOM_IO::create_util(nullptr, family, false);
    ASSERT_NE(util, nullptr);
    EXPECT_TRUE(util->has_companion_atom(io));
    EXPECT_EQ(util->get_companion_atom(io), companion);
    EXPECT_FALSE(util->has_companion_atom(companion));
    // The caller owns the utility and must delete it for the live count at the end to be zero.
    delete util;
    // The forced failure takes precedence over the family being available, and it leaves no live
    // object behind.
    CUT_ATOM_IO::hb_fail_create(true);
    EXPECT_EQ(CUT_ATOM_IO::create_util(nullptr, family, false), nullptr);
    EXPECT_EQ(CUT_ATOM_IO::hb_live_count(), 0);
}

} // namespace
