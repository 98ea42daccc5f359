// The clock-domain calculator on small designs with hand-built timing netlists: timing setup and
// teardown, domain resolution in the three modes, register groups and the register walk, LVDS
// division, deep netlists, the per-id queries, clock-net activity from clock settings through
// PLLs and clock-control blocks, clock-net flags, the clock-domain dump and the report panel with
// its warnings.
#include "power/vante/vante_clock_domain_calculator.h"

#include <memory>
#include <string>
#include <vector>

#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_reportdb/rdb.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_timingapi/tapi.h"
#include "hostlib_timingclocks/tdc.h"
#include "hostlib_timingnetlist/tdb.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "testsupport/hb_design.h"
#include "testsupport/hb_temp_cwd.h"
#include "testsupport/host_test.h"

namespace {

class ClockDomainCalculatorTest : public HostTest {};

// A store over a finished design, a hand-built timing netlist made current, and a calculator
// that skips the timing build. Declare it after the design so that it goes first.
class RIG {
public:
    explicit RIG(HB_DESIGN& design)
        : m_facade(design.facade()),
          m_store(new VANTE_SA_DATA(design.chip_entry(), design.cap())) {
        tdc_get_accessories()->hb_set_current(&m_netlist);
    }
    ~RIG() {
        delete m_calc;
        tdc_get_accessories()->hb_set_current(nullptr);
    }
    RIG(const RIG&) = delete;
    RIG& operator=(const RIG&) = delete;

    VANTE_CLOCK_DOMAIN_CALCULATOR* calc() {
        if (m_calc == nullptr)
            m_calc =
                vante_create_vante_clock_domain_calculator(m_store.get(), m_facade, true, false);
        return m_calc;
    }
    TDB_NETLIST& netlist() { return m_netlist; }
    VANTE_SA_DATA* store() { return m_store.get(); }
    VANTE_OUTPUT_SIGNAL_DATA* record(const CDB_ATOM_OTERM* oterm) {
        return m_store->get_output_signal_data(oterm);
    }
    // A clock-source node for the terminal, with a toggle rate of the given source (or none).
    TDB_NODE* clock(CDB_ATOM_OTERM* oterm, float rate,
                    VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag = TOGGLE_RATE_FROM_USER) {
        TDB_NODE* node = m_netlist.hb_add_node(oterm);
        tdc_get_clock_util()->hb_mark_clock_node(node);
        if (rate != POWER_FLOAT_OPEN)
            set_rate(oterm, rate, flag);
        return node;
    }
    void set_rate(const CDB_ATOM_OTERM* oterm, float rate, VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag) {
        record(oterm)->set_toggle_rate(rate);
        record(oterm)->set_flag_value(flag, true);
    }
    unsigned id(const CDB_ATOM_OTERM* oterm) const {
        unsigned id = 0;
        EXPECT_TRUE(m_store->get_unique_id_for_output_signal(oterm, &id));
        return id;
    }
    int domain(const CDB_ATOM_OTERM* oterm) {
        std::vector<int> ids;
        calc()->get_clock_domain_ids(&ids);
        return ids.at(id(oterm));
    }

private:
    CMP_FACADE* m_facade;                   // facade of the design
    TDB_NETLIST m_netlist;                  // timing netlist of the test
    std::unique_ptr<VANTE_SA_DATA> m_store; // activity store
    VANTE_CLOCK_DOMAIN_CALCULATOR* m_calc = nullptr; // calculator, owned
};

// Logic cells named "c0", "c1", ... whose outputs drive cells "s0", "s1", ... (so they are
// power terminals).
std::vector<HB_LCELL> l_cells(HB_DESIGN& design, unsigned count) {
    std::vector<HB_LCELL> cells;
    for (unsigned i = 0; i < count; ++i)
        cells.push_back(design.add_lcell(("c" + std::to_string(i)).c_str()));
    for (unsigned i = 0; i < count; ++i)
        design.connect(cells[i].out, design.add_lcell(("s" + std::to_string(i)).c_str(), 1).in[0]);
    return cells;
}

TEST_F(ClockDomainCalculatorTest, TimingSetupPassesOptionsAndReleasesAtTheEnd) {
    struct CASE {
        const char* name;
        bool fixed;
        int i1;
        bool b;
        int mode;
    };
    const CASE cases[] = {{"free clock options", false, TDC_INT_NOT_SET, true, 1},
                          {"fixed clock options", true, 1000, false, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        design.add_device();
        l_cells(design, 1);
        VANTE_SA_DATA store(design.chip_entry(), design.cap());
        VANTE_CLOCK_DOMAIN_CALCULATOR* calc =
            vante_create_vante_clock_domain_calculator(&store, design.facade(), false, c.fixed);
        ASSERT_NE(calc, nullptr);
        const TDC_HB_BUILD_CALL& build = tdc_get_accessories()->hb_last_build();
        EXPECT_EQ(build.count, 1);
        EXPECT_EQ(build.netlist, design.netlist());
        EXPECT_EQ(build.options.i1, c.i1);
        EXPECT_EQ(build.options.b, c.b);
        EXPECT_EQ(build.options.i2, TDC_INT_NOT_SET);
        EXPECT_EQ(build.options.i4, TDC_INT_NOT_SET);
        EXPECT_EQ(build.mode, c.mode);
        EXPECT_TRUE(build.flag);
        EXPECT_EQ(TAPI_ROOT::hb_last_start().invoke_mode, 1);
        EXPECT_EQ(TAPI_ROOT::hb_live_count(), 0);
        EXPECT_EQ(tdc_get_accessories()->hb_release_count(), 0);
        delete calc;
        EXPECT_EQ(tdc_get_accessories()->hb_release_count(), 1);
        EXPECT_EQ(tapi_get_db_manager(nullptr)->hb_release_codes(), std::vector<int>{5});
    }
}

// Route-timing data that is loaded while the calculator lives (by the timing build) is destroyed
// at its teardown; data the host had loaded before stays, and so does data nobody loaded.
TEST_F(ClockDomainCalculatorTest, RouteTimingDataLoadedForTheCalculatorIsDestroyedAtTheEnd) {
    struct CASE {
        const char* name;
        bool route_loaded;          // routing data loaded before the calculator
        bool timing_loaded_before;  // route-timing data loaded before the calculator
        bool timing_loaded_during;  // route-timing data loaded while it lives
        int destroyed;              // destroy_data calls at its teardown
    };
    const CASE cases[] = {
        {"loaded during its life", true, false, true, 1},
        {"loaded during its life, routing data unloaded", false, false, true, 1},
        {"loaded before", true, true, true, 0},
        {"loaded before, routing data unloaded", false, true, true, 0},
        {"never loaded", true, false, false, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        DYGR_DIE_INFO* graph = design.add_device()->hb_die_info()->hb_dygr_die_info();
        DYGR_ROUTE_TIMING_INFO* timing = graph->hb_route_timing_info();
        graph->hb_route_info()->hb_set_data_loaded(c.route_loaded);
        timing->hb_set_data_loaded(c.timing_loaded_before);
        l_cells(design, 1);
        VANTE_SA_DATA store(design.chip_entry(), design.cap());
        VANTE_CLOCK_DOMAIN_CALCULATOR* calc =
            vante_create_vante_clock_domain_calculator(&store, design.facade(), false, false);
        ASSERT_NE(calc, nullptr);
        timing->hb_set_data_loaded(c.timing_loaded_during);
        delete calc;
        EXPECT_EQ(c.destroyed, timing->hb_destroy_count());
        EXPECT_EQ(c.timing_loaded_during && c.destroyed == 0, timing->is_data_loaded());
    }
}

TEST_F(ClockDomainCalculatorTest, RouteTimingDataMustExistWhenTheDieHasAGraph) {
    HB_DESIGN design;
    DYGR_DIE_INFO* graph = design.add_device()->hb_die_info()->hb_dygr_die_info();
    graph->hb_route_timing_info()->hb_set_data_loaded(false);
    l_cells(design, 1);
    VANTE_SA_DATA store(design.chip_entry(), design.cap());
    graph->hb_set_route_timing_info_present(false);
    EXPECT_INTERNAL_ERROR(
        vante_create_vante_clock_domain_calculator(&store, design.facade(), false, false),
        "dygr_route_timing_info != NULL");
    // The teardown looks again; the error ends the run from the destructor.
    graph->hb_set_route_timing_info_present(true);
    VANTE_CLOCK_DOMAIN_CALCULATOR* calc =
        vante_create_vante_clock_domain_calculator(&store, design.facade(), false, false);
    ASSERT_NE(calc, nullptr);
    graph->hb_set_route_timing_info_present(false);
    MSG_INTERNAL_ERROR::hb_set_handler(nullptr);
    EXPECT_DEATH(delete calc, "Internal Error: dygr_route_timing_info != NULL");
    // The calculator of this process is still there.
    MSG_INTERNAL_ERROR::hb_set_handler(&MSG_INTERNAL_ERROR::hb_throwing_handler);
    graph->hb_set_route_timing_info_present(true);
    delete calc;
}

TEST_F(ClockDomainCalculatorTest, NullArgumentsAreInternalErrors) {
    HB_DESIGN design;
    l_cells(design, 1);
    VANTE_SA_DATA store(design.chip_entry(), design.cap());
    EXPECT_INTERNAL_ERROR(
        vante_create_vante_clock_domain_calculator(nullptr, design.facade(), true, false),
        "m_sa_data != 0");
    EXPECT_INTERNAL_ERROR(vante_create_vante_clock_domain_calculator(&store, nullptr, true, false),
                          "m_facade != 0");
}

// Two clocks reach one combinational node; a third node is reached by two clocks of equal rate.
TEST_F(ClockDomainCalculatorTest, NodeInTwoDomainsIsResolvedByMode) {
    struct CASE {
        VANTE_CLOCK_DOMAIN_CALCULATION_TYPE mode;
        float rate;
        int domain;
    };
    const CASE cases[] = {{STRICT, POWER_FLOAT_OPEN, 0},
                          {MAXIMUM_FREQUENCY, 4.0e8f, 1},
                          {MINIMUM_FREQUENCY, 2.0e8f, 0}};
    HB_DESIGN design;
    std::vector<HB_LCELL> c = l_cells(design, 5);
    RIG rig(design);
    TDB_NETLIST& n = rig.netlist();
    TDB_NODE* slow = rig.clock(c[0].out, 2.0e8f);
    TDB_NODE* fast = rig.clock(c[1].out, 4.0e8f, TOGGLE_RATE_FROM_SIMULATION);
    TDB_NODE* same = rig.clock(c[4].out, 2.0e8f);
    TDB_NODE* mixed = n.hb_add_node(c[2].out);
    TDB_NODE* equal = n.hb_add_node(c[3].out);
    n.hb_add_edge(slow, mixed);
    n.hb_add_edge(fast, mixed);
    n.hb_add_edge(slow, equal);
    n.hb_add_edge(same, equal);
    n.hb_add_edge(fast, same); // a clock source is never entered by another domain
    for (const CASE& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        rig.calc()->calculate_clock_domains(k.mode);
        EXPECT_EQ(rig.calc()->get_clock_domain_toggle_rate(c[2].out, false), k.rate);
        std::vector<int> ids;
        rig.calc()->get_clock_domain_ids(&ids);
        EXPECT_EQ(ids.at(rig.id(c[2].out)), k.domain);
        EXPECT_EQ(rig.calc()->get_clock_domain_toggle_rate(c[3].out, false), 2.0e8f);
        EXPECT_EQ(rig.calc()->get_clock_domain_toggle_rate(c[4].out, false), 2.0e8f);
        EXPECT_EQ(ids.at(rig.id(c[4].out)), 2);
    }
    // The flag shows in the report of a strict calculation: a row "Multiple clock domains found"
    // for the mixed node, none for the node of two equal clocks.
    RDB_REPORT report;
    report.hb_add_folder("Power");
    design.facade()->hb_set_report(&report);
    rig.calc()->calculate_clock_domains(STRICT);
    rig.calc()->get_clock_domain_toggle_rate(c[2].out, true);
    rig.calc()->get_clock_domain_toggle_rate(c[3].out, true);
    rig.calc()->report_indeterminate_toggle_rates();
    const RDB_TABLE_OBJECT* table = report.get_current_folder()->hb_find_table(
        "Indeterminate Toggle Rates");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->hb_num_rows(), 2u);
    EXPECT_EQ(table->hb_row(1)->hb_cell(0), "top|c2");
    EXPECT_EQ(table->hb_row(1)->hb_cell(1), "Multiple clock domains found");
    EXPECT_MSG_IDS({222018});
    design.facade()->hb_set_report(nullptr);
}

TEST_F(ClockDomainCalculatorTest, RegistersAndTheRegisterWalk) {
    HB_DESIGN design;
    std::vector<HB_LCELL> c = l_cells(design, 8);
    RIG rig(design);
    TDB_NETLIST& n = rig.netlist();
    TDB_NODE* clk_a = rig.clock(c[0].out, 2.0e8f);
    TDB_NODE* clk_b = rig.clock(c[1].out, 6.0e8f);
    TDB_NODE* reg_a = n.hb_add_node(c[2].out, TDB_NODE_FLAG_REGISTER);
    TDB_NODE* reg_b = n.hb_add_node(c[3].out, TDB_NODE_FLAG_REGISTER);
    TDB_NODE* shared_logic = n.hb_add_node(c[4].out); // feeds both registers
    TDB_NODE* logic_a = n.hb_add_node(c[5].out);      // feeds register a only
    TDB_NODE* data_reg = n.hb_add_node(c[6].out, TDB_NODE_FLAG_REGISTER);
    TDB_NODE* beyond = n.hb_add_node(c[7].out);       // behind data_reg: the walk stops there
    n.hb_add_edge(clk_a, reg_a, true);
    n.hb_add_edge(clk_b, reg_b, true);
    n.hb_add_edge(clk_b, data_reg, false); // not in the group: no domain passes
    n.hb_add_edge(shared_logic, reg_a);
    n.hb_add_edge(shared_logic, reg_b);
    n.hb_add_edge(logic_a, reg_a);
    n.hb_add_edge(beyond, data_reg);
    rig.calc()->calculate_clock_domains(STRICT);
    VANTE_CLOCK_DOMAIN_CALCULATOR* calc = rig.calc();
    EXPECT_EQ(calc->get_clock_domain_toggle_rate(c[2].out, false), 2.0e8f);
    EXPECT_EQ(calc->get_clock_domain_toggle_rate(c[6].out, false), POWER_FLOAT_OPEN);
    EXPECT_EQ(rig.domain(c[6].out), -1);
    EXPECT_EQ(calc->get_clock_domain_toggle_rate(c[5].out, false), 2.0e8f);
    EXPECT_EQ(rig.domain(c[5].out), 0);
    EXPECT_EQ(calc->get_clock_domain_toggle_rate(c[4].out, false), POWER_FLOAT_OPEN);
    EXPECT_EQ(calc->get_clock_domain_toggle_rate(c[7].out, false), POWER_FLOAT_OPEN);

    // The dump shows where each rate came from.
    HB_TEMP_CWD cwd;
    hb_cfg_set("vante_clock_domain_dump", "on");
    calc->calculate_clock_domains(MAXIMUM_FREQUENCY);
    const std::string dump = cwd.read("power_clock_domain_info.dump");
    EXPECT_EQ(dump.rfind("Clock domain calculation type: MAXIMUM_FREQUENCY\n\n"
                         "oterm\tclk_domain_frequency(Hz)\tclk_domain_from_fanout_traversal\t"
                         "has_multiple_clk_domains\thas_multiple_reg_clk_domains\tis_clk_net\t"
                         "clk_domain_id\n",
                         0),
              0u);
    EXPECT_NE(dump.find("top|c0\t1e+08\t1\t0\t0\t1\t0\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("top|c2\t1e+08\t1\t0\t0\t0\t0\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("top|c5\t1e+08\t0\t0\t0\t0\t0\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("top|c4\t-0.5\t0\t0\t1\t0\t"), std::string::npos) << dump;
}

TEST_F(ClockDomainCalculatorTest, LvdsDividedOutputSlowsTheClock) {
    struct CASE {
        const char* name;
        int width;
        float rate;
    };
    const CASE cases[] = {{"width 8", 8, 5.0e7f}, {"width 0 divides nothing", 0, 4.0e8f}};
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.name);
        reset_host();
        HB_DESIGN design;
        std::vector<HB_LCELL> c = l_cells(design, 2);
        CDB_ATOM_NODE* lvds = design.add_node(50, {HB_KIND_LVDS_RECEIVER});
        CDB_ATOM_OTERM* divided = design.add_oterm(lvds, 3, 0, design.name("lvds|div"));
        CDB_ATOM_ITERM* lvds_in = design.add_iterm(lvds, 1, 0);
        design.connect(c[0].out, lvds_in);
        design.connect(divided, c[1].in[0]);
        CGA_INTERFACE::hb_set_int(lvds, 90, k.width);
        RIG rig(design);
        TDB_NODE* clk = rig.clock(c[0].out, 4.0e8f);
        TDB_NODE* div = rig.netlist().hb_add_node(divided);
        TDB_NODE* after = rig.netlist().hb_add_node(c[1].out);
        rig.netlist().hb_add_edge(clk, div);
        rig.netlist().hb_add_edge(div, after);
        rig.calc()->calculate_clock_domains(STRICT);
        EXPECT_EQ(rig.calc()->get_clock_domain_toggle_rate(divided, false), k.rate);
        EXPECT_EQ(rig.calc()->get_clock_domain_toggle_rate(c[1].out, false), k.rate);
    }
}

// A chain of a million timing nodes from one clock source: the walks keep off the thread stack.
TEST_F(ClockDomainCalculatorTest, MillionNodeChainGetsTheDomain) {
    HB_DESIGN design;
    std::vector<HB_LCELL> c = l_cells(design, 3);
    RIG rig(design);
    TDB_NETLIST& n = rig.netlist();
    TDB_NODE* prev = rig.clock(c[0].out, 2.0e8f);
    for (int i = 0; i < 1000000; ++i) {
        TDB_NODE* next = n.hb_add_node(nullptr);
        n.hb_add_edge(prev, next);
        prev = next;
    }
    TDB_NODE* last = n.hb_add_node(c[1].out);
    n.hb_add_edge(prev, last);
    TDB_NODE* reg = n.hb_add_node(c[2].out, TDB_NODE_FLAG_REGISTER);
    n.hb_add_edge(last, reg, true);
    n.hb_add_edge(last, n.get_nodes()[1]); // a cycle back into the chain
    rig.calc()->calculate_clock_domains(STRICT);
    EXPECT_EQ(rig.calc()->get_clock_domain_toggle_rate(c[1].out, false), 2.0e8f);
    EXPECT_EQ(rig.domain(c[1].out), 0);
    EXPECT_EQ(rig.calc()->get_clock_domain_toggle_rate(c[2].out, false), 2.0e8f);
}

TEST_F(ClockDomainCalculatorTest, QueriesAndMarks) {
    HB_DESIGN design;
    std::vector<HB_LCELL> c = l_cells(design, 6);
    CDB_ATOM_OTERM* unused = design.add_lcell("lonely").out; // not connected: no power term
    RIG rig(design);
    VANTE_CLOCK_DOMAIN_CALCULATOR* calc = rig.calc();
    const unsigned num_ids = rig.store()->get_output_signal_id_array_size();

    // Without a timing netlist nothing is computed and nothing changes.
    tdc_get_accessories()->hb_set_current(nullptr);
    calc->calculate_clock_domains(MAXIMUM_FREQUENCY);
    calc->find_clock_nets();
    EXPECT_EQ(calc->get_clock_domain_toggle_rate(c[0].out, false), POWER_FLOAT_OPEN);
    std::vector<bool> flags;
    calc->get_clock_net_flags(&flags);
    EXPECT_EQ(flags, std::vector<bool>(num_ids, false));
    tdc_get_accessories()->hb_set_current(&rig.netlist());

    // Domains 0..3. Source 2 has no rate; the register walk from the register of domain 3 takes
    // it over (through an edge outside the register's group), so no terminal carries domain 2.
    TDB_NETLIST& n = rig.netlist();
    rig.clock(c[0].out, 2.0e8f);
    rig.clock(c[1].out, 4.0e8f);
    TDB_NODE* no_rate = rig.clock(c[2].out, POWER_FLOAT_OPEN);
    TDB_NODE* fast = rig.clock(c[3].out, 6.0e8f);
    TDB_NODE* reg = n.hb_add_node(c[4].out, TDB_NODE_FLAG_REGISTER);
    n.hb_add_edge(fast, reg, true);
    n.hb_add_edge(no_rate, reg, false);
    calc->calculate_clock_domains(STRICT);
    std::vector<float> rates;
    calc->get_clock_domain_toggle_rates(&rates);
    EXPECT_EQ(rates, (std::vector<float>{2.0e8f, 4.0e8f, POWER_FLOAT_OPEN, 6.0e8f}));
    std::vector<int> ids = {7, 7};
    calc->get_clock_domain_ids(&ids);
    ASSERT_EQ(ids.size(), num_ids + 2);
    EXPECT_EQ(ids[rig.id(c[2].out)], 3);
    EXPECT_EQ(ids[rig.id(c[4].out)], 3);
    EXPECT_EQ(ids[rig.id(c[5].out)], -1);
    EXPECT_EQ(ids[num_ids], 7);
    EXPECT_EQ(calc->get_clock_domain_toggle_rate(rig.id(c[1].out)), 4.0e8f);
    EXPECT_INTERNAL_ERROR(calc->get_clock_domain_toggle_rate(num_ids), "id < m_num_ids");
    EXPECT_INTERNAL_ERROR(calc->get_clock_domain_toggle_rate(nullptr, true), "oterm != 0");

    // Marks: only valid power terminals are marked, and a calculation clears them.
    RDB_REPORT report;
    report.hb_add_folder("Power");
    design.facade()->hb_set_report(&report);
    EXPECT_EQ(calc->get_clock_domain_toggle_rate(unused, true), POWER_FLOAT_OPEN);
    calc->report_indeterminate_toggle_rates();
    EXPECT_EQ(report.get_current_folder()->hb_num_tables(), 0u);
    EXPECT_MSG_IDS({});
    calc->get_clock_domain_toggle_rate(c[5].out, true);
    calc->calculate_clock_domains(STRICT);
    calc->report_indeterminate_toggle_rates();
    EXPECT_EQ(report.get_current_folder()->hb_num_tables(), 0u);
    calc->get_clock_domain_toggle_rate(c[5].out, true);
    calc->report_indeterminate_toggle_rates();
    ASSERT_EQ(report.get_current_folder()->hb_num_tables(), 1u);
    const RDB_ROW_OBJECT* row = report.get_current_folder()->hb_table(0)->hb_row(1);
    EXPECT_EQ(row->hb_cells(), (std::vector<std::string>{"top|c5", "No valid clock domain found"}));
    EXPECT_MSG_IDS({222013});
    design.facade()->hb_set_report(nullptr);
}

TEST_F(ClockDomainCalculatorTest, ReportWarningsByMode) {
    struct CASE {
        const char* name;
        VANTE_CLOCK_DOMAIN_CALCULATION_TYPE mode;
        bool suppress_summary;
        size_t rows;
        std::vector<unsigned> posted;
        size_t subs;
    };
    const CASE cases[] = {
        {"fastest clock", MAXIMUM_FREQUENCY, false, 1, {222014}, 3},
        {"slowest clock", MINIMUM_FREQUENCY, false, 1, {222016}, 3},
        {"strict", STRICT, false, 4, {222018}, 0},
        {"suppressed summary keeps no sub-message", MAXIMUM_FREQUENCY, true, 1, {}, 0},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.name);
        reset_host();
        if (k.suppress_summary)
            MSG_INDEX::get_default_index()->hb_suppress(222014, true);
        HB_DESIGN design;
        std::vector<HB_LCELL> c = l_cells(design, 5);
        RIG rig(design);
        TDB_NETLIST& n = rig.netlist();
        TDB_NODE* slow = rig.clock(c[0].out, 2.0e8f);
        TDB_NODE* fast = rig.clock(c[1].out, 4.0e8f);
        for (int i = 2; i < 5; ++i) {
            TDB_NODE* node = n.hb_add_node(c[static_cast<size_t>(i)].out);
            n.hb_add_edge(slow, node);
            n.hb_add_edge(fast, node);
        }
        RDB_REPORT report;
        report.hb_add_folder("Power");
        design.facade()->hb_set_report(&report);
        rig.calc()->calculate_clock_domains(k.mode);
        for (int i = 2; i < 5; ++i)
            rig.calc()->get_clock_domain_toggle_rate(c[static_cast<size_t>(i)].out, true);
        rig.calc()->report_indeterminate_toggle_rates();
        EXPECT_EQ(report.get_current_folder()->hb_num_tables(), k.rows > 1 ? 1u : 0u);
        if (k.rows > 1) {
            const RDB_TABLE_OBJECT* table = report.get_current_folder()->hb_table(0);
            ASSERT_EQ(table->hb_num_rows(), k.rows);
            EXPECT_EQ(table->hb_row(0)->hb_cells(),
                      (std::vector<std::string>{RDB_NODE_COL, RDB_REASON_COL}));
            EXPECT_EQ(table->hb_row(3)->hb_cell(0), "top|c4");
        }
        EXPECT_MSG_IDS(k.posted);
        if (k.subs > 0) {
            const HOST_POSTED_MESSAGE* summary = find_msg(k.posted[0]);
            ASSERT_NE(summary, nullptr);
            ASSERT_EQ(summary->sub_messages.size(), k.subs);
            EXPECT_NE(summary->sub_messages[0].text.find("\"top|c2\""), std::string::npos);
        }
        design.facade()->hb_set_report(nullptr);
    }
}

// IO atoms: the pad output stands for the pin; an IO atom whose name is not to be reported gives
// no rows.
TEST_F(ClockDomainCalculatorTest, ReportOfInputPins) {
    struct CASE {
        const char* name;
        bool same_name;
        unsigned flags;
        std::vector<std::string> rows;
    };
    const CASE cases[] = {
        {"distinct names: both rows", false, 256, {"top|in", "top|in~combout"}},
        {"one name: the pad row only", true, 256, {"top|in"}},
        {"pin not reported", false, 0, {}},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.name);
        reset_host();
        HB_DESIGN design;
        HB_IO in = design.add_io("in", HB_IO_INPUT);
        std::vector<HB_LCELL> c = l_cells(design, 1);
        design.connect(in.combout, c[0].in[0]);
        if (k.same_name)
            in.combout->hb_set_instance_name(in.padio->get_instance_name());
        in.padio->get_instance_name()->hb_set_flags(k.flags);
        RIG rig(design);
        rig.netlist().hb_add_node(in.padio);
        rig.netlist().hb_add_node(in.combout);
        RDB_REPORT report;
        report.hb_add_folder("Power");
        design.facade()->hb_set_report(&report);
        rig.calc()->calculate_clock_domains(STRICT);
        rig.calc()->get_clock_domain_toggle_rate(in.padio, true);
        rig.calc()->get_clock_domain_toggle_rate(in.combout, true);
        rig.calc()->report_indeterminate_toggle_rates();
        std::vector<std::string> rows;
        if (report.get_current_folder()->hb_num_tables() == 1) {
            const RDB_TABLE_OBJECT* table = report.get_current_folder()->hb_table(0);
            for (size_t r = 1; r < table->hb_num_rows(); ++r)
                rows.push_back(table->hb_row(r)->hb_cell(0));
        }
        EXPECT_EQ(rows, k.rows);
        design.facade()->hb_set_report(nullptr);
    }
}

TEST_F(ClockDomainCalculatorTest, DumpModeLine) {
    HB_DESIGN design;
    l_cells(design, 0);
    RIG rig(design);
    HB_TEMP_CWD cwd;
    hb_cfg_set("vante_clock_domain_dump", "on");
    rig.calc()->calculate_clock_domains(static_cast<VANTE_CLOCK_DOMAIN_CALCULATION_TYPE>(3));
    const std::string dump = cwd.read("power_clock_domain_info.dump");
    EXPECT_EQ(dump.substr(0, dump.find('\n') + 2), "Clock domain calculation type: \n\n");
}

// Transceiver data outputs take the domain of their clock; IO companions take the IO's rate.
TEST_F(ClockDomainCalculatorTest, TransceiverAndCompanionCopies) {
    HB_DESIGN design;
    std::vector<HB_LCELL> c = l_cells(design, 2);
    CDB_ATOM_NODE* ser = design.add_node(70, {HB_KIND_HSSI_PMA_TX_SER});
    CDB_ATOM_ITERM* hfclk = design.add_iterm(ser, DB_IPORT_HFCLK, 0);
    CDB_ATOM_OTERM* ser_out = design.add_oterm(ser, DB_OPORT_DATAOUT, 0, design.name("ser"));
    design.connect(c[0].out, hfclk);
    design.connect(ser_out, design.add_lcell("ser_sink", 1).in[0]);
    CDB_ATOM_NODE* rx_buf = design.add_node(71, {HB_KIND_HSSI_PMA_RX_BUF});
    CDB_ATOM_OTERM* rx_out = design.add_oterm(rx_buf, DB_OPORT_DATAOUT, 0, design.name("rx"));
    CDB_ATOM_NODE* cdr = design.add_node(736, {});
    CDB_ATOM_ITERM* cdr_in = design.add_iterm(cdr, 1, 0);
    CDB_ATOM_OTERM* cdr_clk = design.add_oterm(cdr, 6871, 0, design.name("cdr"));
    design.connect(rx_out, cdr_in);
    design.connect(cdr_clk, design.add_lcell("cdr_sink", 1).in[0]);
    HB_IO pin = design.add_io("pin", HB_IO_INPUT);
    HB_IO partner = design.add_io("partner", HB_IO_INPUT);
    design.connect(pin.combout, c[1].in[0]);
    CUT_ATOM_IO::hb_set_available(design.chip_entry()->get_user_family_enum(), true);
    CUT_ATOM_IO::hb_set_companion(pin.node, partner.node);
    design.netlist()->hb_add_null_slot(); // empty slots of the node list hold no transceiver
    RIG rig(design);
    rig.clock(c[0].out, 2.0e8f);
    rig.clock(cdr_clk, 6.0e8f);
    rig.clock(pin.combout, 4.0e8f);
    rig.calc()->calculate_clock_domains(STRICT);
    EXPECT_EQ(rig.calc()->get_clock_domain_toggle_rate(ser_out, false), 2.0e8f);
    EXPECT_EQ(rig.domain(ser_out), 0);
    EXPECT_EQ(rig.calc()->get_clock_domain_toggle_rate(rx_out, false), 6.0e8f);
    EXPECT_EQ(rig.domain(rx_out), 1);
    EXPECT_EQ(rig.calc()->get_clock_domain_toggle_rate(partner.combout, false), 4.0e8f);
    EXPECT_EQ(rig.domain(partner.combout), -1); // only the rate is copied
    EXPECT_EQ(CUT_ATOM_IO::hb_live_count(), 0);

    design.netlist()->hb_disconnect(cdr_in);
    EXPECT_INTERNAL_ERROR(rig.calc()->calculate_clock_domains(STRICT),
                          "cdr_pll_connected_to_pma_rx_buf_found");
}

// ---------------------------------------------------------------------------------------------
// Clock-net activity

TEST_F(ClockDomainCalculatorTest, ClockSettingsGiveTargetsTheirActivity) {
    struct CLOCK {
        int period_ps;
        double duty;
    };
    struct CASE {
        const char* name;
        std::vector<CLOCK> clocks;
        VANTE_OUTPUT_SIGNAL_FLAG_ENUM prior; // TOGGLE_RATE_FROM_SIMULATION or a non-rate flag
        float rate;
        float probability;
        bool ignore_settings;
    };
    const VANTE_OUTPUT_SIGNAL_FLAG_ENUM none = TOGGLE_RATE_CLIPPED_TO_MAX;
    const CASE cases[] = {
        {"fastest clock and its duty cycle", {{10000, 0.3}, {5000, 0.7}}, none, 4.0e8f, 0.7f,
         false},
        {"first of equally fast clocks", {{5000, 0.3}, {5000, 0.7}}, none, 4.0e8f, 0.3f, false},
        {"invalid duty cycle", {{10000, 1.5}}, none, 2.0e8f, POWER_FLOAT_OPEN, false},
        {"negative duty cycle", {{10000, -0.2}}, none, 2.0e8f, POWER_FLOAT_OPEN, false},
        {"simulated rate kept", {{10000, 0.5}}, TOGGLE_RATE_FROM_SIMULATION, 1.0e6f, 0.5f, false},
        {"no period, zero or negative period", {{TDC_INT_NOT_SET, 0.5}, {0, 0.5}, {-5, 0.5}},
         none, POWER_FLOAT_OPEN, POWER_FLOAT_OPEN, false},
        {"clock settings ignored", {{10000, 0.5}}, none, POWER_FLOAT_OPEN, POWER_FLOAT_OPEN, true},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.name);
        reset_host();
        if (k.ignore_settings)
            hb_cfg_set("vante_ignore_clock_settings", "on");
        HB_DESIGN design;
        std::vector<HB_LCELL> c = l_cells(design, 1);
        RIG rig(design);
        TDB_NODE* target = rig.netlist().hb_add_node(c[0].out);
        if (k.prior == TOGGLE_RATE_FROM_SIMULATION)
            rig.set_rate(c[0].out, 1.0e6f, TOGGLE_RATE_FROM_SIMULATION);
        int id = 0;
        for (const CLOCK& clock : k.clocks)
            tdc_get_clock_util()->hb_add_clock(id++, clock.period_ps, clock.duty, {target});
        rig.calc()->set_clock_net_activity_from_clock_settings();
        const VANTE_OUTPUT_SIGNAL_DATA* data = rig.record(c[0].out);
        EXPECT_EQ(data->get_toggle_rate(), k.rate);
        EXPECT_EQ(data->get_static_probability(), k.probability);
        if (k.rate != POWER_FLOAT_OPEN && k.prior != TOGGLE_RATE_FROM_SIMULATION) {
            EXPECT_TRUE(data->get_flag_value(TOGGLE_RATE_FROM_USER));
        }
        if (k.probability != POWER_FLOAT_OPEN) {
            EXPECT_TRUE(data->get_flag_value(STATIC_PROBABILITY_FROM_USER));
        }
    }
}

// A PLL output traced back to its reference clock and through the PLL model (output period half
// the input period); a clock-control block passes the clock input that its constant selects pick.
TEST_F(ClockDomainCalculatorTest, ClockRatesTracedThroughPllsAndClockControl) {
    struct CASE {
        const char* name;
        float input_rate;
        VANTE_OUTPUT_SIGNAL_FLAG_ENUM input_flag;
        int model_period; // 0: the model halves the period; else the model's fixed answer + 1
        float rate;
        VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag;
    };
    const CASE cases[] = {
        {"user input rate", 2.0e8f, TOGGLE_RATE_FROM_USER, 0, 4.0e8f, TOGGLE_RATE_FROM_USER},
        {"simulated input rate", 2.0e8f, TOGGLE_RATE_FROM_SIMULATION, 0, 4.0e8f,
         TOGGLE_RATE_FROM_SIMULATION},
        {"input rate zero", 0.0f, TOGGLE_RATE_FROM_USER, 0, 0.0f, TOGGLE_RATE_FROM_USER},
        {"input period beyond an int", 100.0f, TOGGLE_RATE_FROM_USER, 0, POWER_FLOAT_OPEN,
         TOGGLE_RATE_FROM_USER},
        {"model answers period 0", 2.0e8f, TOGGLE_RATE_FROM_USER, -1, POWER_FLOAT_OPEN,
         TOGGLE_RATE_FROM_USER},
        {"model answers a negative period", 2.0e8f, TOGGLE_RATE_FROM_USER, -2, POWER_FLOAT_OPEN,
         TOGGLE_RATE_FROM_USER},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.name);
        reset_host();
        HB_DESIGN design;
        std::vector<HB_LCELL> c = l_cells(design, 1);
        HB_PLL pll = design.add_pll("pll", 1);
        design.connect(c[0].out, pll.refclk);
        HB_LCELL user = design.add_lcell("user");
        design.connect(pll.clk[0], user.in[0]);
        if (k.model_period == 0)
            CUT_PLL_UTIL::hb_set_output_ratio(pll.node, 22, 0, 2, 1);
        else
            CUT_PLL_UTIL::hb_set_output_period(pll.node, 22, 0, k.model_period + 1);
        RIG rig(design);
        rig.set_rate(c[0].out, k.input_rate, k.input_flag);
        TDB_NODE* target = rig.netlist().hb_add_node(pll.clk[0]);
        tdc_get_clock_util()->hb_add_clock(0, TDC_INT_NOT_SET, 0.5, {target});
        rig.calc()->set_clock_net_activity_from_clock_settings();
        const VANTE_OUTPUT_SIGNAL_DATA* data = rig.record(pll.clk[0]);
        EXPECT_EQ(data->get_toggle_rate(), k.rate);
        if (k.rate != POWER_FLOAT_OPEN) {
            EXPECT_TRUE(data->get_flag_value(k.flag));
        }
        if (std::string(k.name) == "user input rate") {
            EXPECT_EQ(CUT_PLL_UTIL::hb_input_periods(), std::vector<int>{10000});
        }
    }

    struct SELECT_CASE {
        const char* name;
        bool select0_vcc;
        bool select0_signal;
        float rate;
    };
    const SELECT_CASE selects[] = {{"vcc, gnd selects input 1", true, false, 6.0e8f},
                                   {"gnd, gnd selects input 0", false, false, 2.0e8f},
                                   {"a real select signal stops", false, true, POWER_FLOAT_OPEN}};
    for (const SELECT_CASE& k : selects) {
        SCOPED_TRACE(k.name);
        reset_host();
        HB_DESIGN design;
        std::vector<HB_LCELL> c = l_cells(design, 3);
        CDB_ATOM_NODE* ctrl = design.add_node(60, {HB_KIND_CLOCK_CONTROL_1});
        CDB_ATOM_OTERM* out = design.add_oterm(ctrl, 22, 0, design.name("ctrl|out"));
        CDB_ATOM_ITERM* in0 = design.add_iterm(ctrl, 69, 0);
        CDB_ATOM_ITERM* in1 = design.add_iterm(ctrl, 69, 1);
        CDB_ATOM_ITERM* sel0 = design.add_iterm(ctrl, 272, 0);
        CDB_ATOM_ITERM* sel1 = design.add_iterm(ctrl, 272, 1);
        design.connect(c[0].out, in0);
        design.connect(c[1].out, in1);
        if (k.select0_signal)
            design.connect(c[2].out, sel0);
        else if (k.select0_vcc)
            design.tie_vcc(sel0);
        else
            design.tie_gnd(sel0);
        design.tie_gnd(sel1);
        HB_LCELL user = design.add_lcell("user");
        design.connect(out, user.in[0]);
        RIG rig(design);
        rig.set_rate(c[0].out, 2.0e8f, TOGGLE_RATE_FROM_USER);
        rig.set_rate(c[1].out, 6.0e8f, TOGGLE_RATE_FROM_USER);
        TDB_NODE* target = rig.netlist().hb_add_node(out);
        tdc_get_clock_util()->hb_add_clock(0, TDC_INT_NOT_SET, 0.5, {target});
        rig.calc()->set_clock_net_activity_from_clock_settings();
        EXPECT_EQ(rig.record(out)->get_toggle_rate(), k.rate);
    }
}

TEST_F(ClockDomainCalculatorTest, IoPartnersShareClockActivity) {
    HB_DESIGN design;
    HB_IO in = design.add_io("in", HB_IO_INPUT);
    HB_IO bidir = design.add_io("bidir", HB_IO_BIDIR);
    std::vector<HB_LCELL> c = l_cells(design, 2);
    design.connect(in.combout, c[0].in[0]);
    design.connect(bidir.combout, c[1].in[0]);
    RIG rig(design);
    TDB_NODE* core = rig.netlist().hb_add_node(in.combout);
    TDB_NODE* pad = rig.netlist().hb_add_node(bidir.padio);
    tdc_get_clock_util()->hb_add_clock(0, 10000, 0.4, {core, pad});
    rig.calc()->set_clock_net_activity_from_clock_settings();
    for (const CDB_ATOM_OTERM* oterm : {in.padio, in.combout, bidir.combout, bidir.padio}) {
        SCOPED_TRACE(oterm->get_string_hpath().c_str());
        EXPECT_EQ(rig.record(oterm)->get_toggle_rate(), 2.0e8f);
        EXPECT_EQ(rig.record(oterm)->get_static_probability(), 0.4f);
        EXPECT_TRUE(rig.record(oterm)->get_flag_value(TOGGLE_RATE_FROM_USER));
    }
    const VANTE_OUTPUT_SIGNAL_DATA* oe_high =
        rig.store()->get_bidir_padio_output_signal_data(bidir.padio, true);
    ASSERT_NE(oe_high, nullptr);
    EXPECT_EQ(oe_high->get_toggle_rate(), 2.0e8f);
}

TEST_F(ClockDomainCalculatorTest, ClockNetsOfPinsClockControlAndWireLuts) {
    HB_DESIGN design;
    HB_IO in = design.add_io("in", HB_IO_INPUT);
    std::vector<HB_LCELL> c = l_cells(design, 2);
    design.connect(in.combout, c[0].in[0]);
    CDB_ATOM_NODE* ctrl = design.add_node(60, {HB_KIND_CLOCK_CONTROL_2});
    CDB_ATOM_OTERM* ctrl_out = design.add_oterm(ctrl, 22, 0, design.name("ctrl|out"));
    design.connect(ctrl_out, c[1].in[0]);
    CDB_ATOM_NODE* wire = design.add_node(1, {HB_KIND_WIRE_LUT_CANDIDATE});
    CDB_ATOM_ITERM* wire_in = design.add_iterm(wire, 1, 0);
    CDB_ATOM_OTERM* wire_out = design.add_oterm(wire, 1, 0, design.name("wire"));
    design.connect(in.combout, wire_in);
    design.connect(wire_out, c[1].in[1]);
    CUT_LCELL_UTIL::hb_set_wire_lut(wire, wire_in);
    RIG rig(design);
    TDB_NODE* pad = rig.netlist().hb_add_node(in.padio);
    tdc_get_clock_util()->hb_mark_clock_node(pad);
    rig.calc()->find_clock_nets();
    for (CDB_ATOM_OTERM* oterm : {in.padio, in.combout, ctrl_out, wire_out})
        EXPECT_TRUE(rig.calc()->is_clock_net(oterm)) << oterm->get_string_hpath();
    EXPECT_FALSE(rig.calc()->is_clock_net(c[0].out));
}

// A wire LUT passes a clock on only from a source: an input tied to GND or VCC has none and an
// unconnected one carries nothing, while a connected input that is neither tied nor driven is a
// broken netlist.
TEST_F(ClockDomainCalculatorTest, WireLutInputsWithoutASource) {
    struct CASE {
        const char* name;
        const char* error; // internal error, or null
    };
    const CASE cases[] = {{"tied to GND", nullptr},
                          {"tied to VCC", nullptr},
                          {"unconnected", nullptr},
                          {"connected without a source", "wire_lut_input_oterm != 0"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN design;
        std::vector<HB_LCELL> cells = l_cells(design, 1);
        CDB_ATOM_NODE* wire = design.add_node(1, {HB_KIND_WIRE_LUT_CANDIDATE});
        CDB_ATOM_ITERM* wire_in = design.add_iterm(wire, 1, 0);
        CDB_ATOM_OTERM* wire_out = design.add_oterm(wire, 1, 0, design.name("wire"));
        design.connect(wire_out, cells[0].in[0]);
        CUT_LCELL_UTIL::hb_set_wire_lut(wire, wire_in);
        const std::string name = c.name;
        if (name == "tied to GND")
            CDB_ATOM_NETLIST::hb_tie_gnd(wire_in);
        else if (name == "tied to VCC")
            CDB_ATOM_NETLIST::hb_tie_vcc(wire_in);
        else if (name == "connected without a source")
            wire_in->hb_set_connected_without_source();
        RIG rig(design);
        if (c.error != nullptr) {
            EXPECT_INTERNAL_ERROR(rig.calc()->find_clock_nets(), c.error);
            continue;
        }
        rig.calc()->find_clock_nets();
        EXPECT_FALSE(rig.calc()->is_clock_net(wire_out));
    }
}

} // namespace
