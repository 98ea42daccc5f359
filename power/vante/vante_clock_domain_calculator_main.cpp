// The clock-domain calculator: construction and teardown of the timing netlist, the domain walks
// and queries, the clock-net activity from the user's clock settings, the clock-domain dump and
// the "Indeterminate Toggle Rates" report. All rates are transitions per second.
#include "power/vante/vante_clock_domain_calculator_main.h"

#include <algorithm>
#include <climits>
#include <fstream>

#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomnetlist/db_port_types.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_reportdb/rdb.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_timingapi/tapi.h"
#include "hostlib_timingclocks/tdc.h"
#include "hostlib_timingnetlist/tdb.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_models_msg.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"

namespace {

// Works out a toggle rate and a clock domain for each output-signal id from the host's timing
// netlist. calculate_clock_domains walks forward from clocks and backward from registers over
// per-node tables that it frees at its end, and leaves per-id tables that the queries, the dump
// and the report read. find_clock_nets keeps its own per-id flags.
// set_clock_net_activity_from_clock_settings writes to the activity store instead, so it has to
// run before the calculation if its rates are to seed the walks.
constexpr float l_open = POWER_FLOAT_OPEN;      // a rate that is not set
constexpr unsigned l_no_domain = 0xFFFFFFFFu;   // per-node domain: none
// A clock makes two transitions per period and a second has 1e12 ps: a period of 10000 ps gives
// 2.0e8 transitions per second, which is 100 MHz.
constexpr float l_ps_toggle_constant = 2.0e12f; // toggle rate = this / period in ps
constexpr int l_not_set = static_cast<int>(0x80000001u); // the host's "not set" integer

// Output and input port types of this component.
constexpr DB_OUTPUT_PORT_TYPE l_oport(int type) { return static_cast<DB_OUTPUT_PORT_TYPE>(type); }
constexpr DB_INPUT_PORT_TYPE l_iport(int type) { return static_cast<DB_INPUT_PORT_TYPE>(type); }
// This constant and the next have the same value, 3, so the number alone does not tell them apart.
// The code that uses them first tests whether the atom is an LVDS or an IO atom.
const DB_OUTPUT_PORT_TYPE l_oport_lvds_divided = l_oport(3);
const DB_OUTPUT_PORT_TYPE l_oport_io_core = l_oport(3);
const DB_OUTPUT_PORT_TYPE l_oport_padio = l_oport(7);
const DB_OUTPUT_PORT_TYPE l_oport_io_combout = l_oport(9);
const DB_OUTPUT_PORT_TYPE l_oport_clk = l_oport(22);
const DB_OUTPUT_PORT_TYPE l_oport_pll_clk2 = l_oport(350);
const DB_OUTPUT_PORT_TYPE l_oport_io_114 = l_oport(114);
const DB_OUTPUT_PORT_TYPE l_oport_io_116 = l_oport(116);
const DB_OUTPUT_PORT_TYPE l_oport_cdr_pll_clk = l_oport(6871);
const DB_INPUT_PORT_TYPE l_iport_pll_refclk = l_iport(7);
const DB_INPUT_PORT_TYPE l_iport_clkctrl_clk = l_iport(69);
const DB_INPUT_PORT_TYPE l_iport_clkctrl_select = l_iport(272);
const int l_pcs_pma_outputs[] = {7773, 10336, 10280, 4174, 10281};
const CGA_INT_DATA_ENUM l_param_lvds_width = static_cast<CGA_INT_DATA_ENUM>(90);
const unsigned l_iname_flag_reported = 256;
const int l_release_code_timing = 5;

// A flat table of n entries (at least one) set to value, tracked under the module tag.
template <class T> T* l_alloc_table(size_t n, T value) {
    // Raising zero to one means that a null result can only be a failed allocation. The memory is
    // raw and the entries are assigned, not constructed, so T has to be a plain type such as float
    // or int.
    const size_t count = n == 0 ? 1 : n;
    T* table = static_cast<T*>(mem_malloc_wrapper(count * sizeof(T), VANTE_MODULE_TAG, VANTE_MEM_TAG));
    VANTE_INTERNAL_CHECK(table != nullptr);
    std::fill(table, table + count, value);
    return table;
}

// Takes the pointer by reference and sets it to null, so a second call on the same member does
// nothing. The destructor relies on this after calculate_clock_domains has already freed the
// per-node tables.
template <class T> void l_free_table(T*& table) {
    if (table != nullptr)
        mem_free_wrapper(table, VANTE_MODULE_TAG);
    table = nullptr;
}

// Both walks depend on this bit: the forward walk enters such a node only through certain edges,
// and the backward walk starts at these nodes and does not pass into another one.
bool l_is_register(const TDB_NODE* node) { return (node->get_flags() & 0x8000u) != 0; }

// A rate with either flag counts as given. The clock-setting code does not overwrite it, and a
// clock trace ends at it.
bool l_has_user_or_sim_toggle_rate(const VANTE_OUTPUT_SIGNAL_DATA* data) {
    return data->get_flag_value(TOGGLE_RATE_FROM_USER) ||
           data->get_flag_value(TOGGLE_RATE_FROM_SIMULATION);
}

bool l_has_user_or_sim_static_probability(const VANTE_OUTPUT_SIGNAL_DATA* data) {
    return data->get_flag_value(STATIC_PROBABILITY_FROM_USER) ||
           data->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION);
}

// The core-side output of an IO atom: port 9 when the atom implements it, else port 3.
CDB_ATOM_OTERM* l_io_core_output(const CDB_ATOM_NODE* atom) {
    return atom->implements(l_oport_io_combout)
               ? atom->get_output_term_by_type(l_oport_io_combout, 0)
               : atom->get_output_term_by_type(l_oport_io_core, 0);
}

// A clock input that is in use and driven: its source, else null.
CDB_ATOM_OTERM* l_driving_source(const CDB_ATOM_ITERM* iterm) {
    if (iterm == nullptr || !iterm->is_used())
        return nullptr;
    return iterm->get_source();
}

const char* l_mode_name(VANTE_CLOCK_DOMAIN_CALCULATION_TYPE mode) {
    switch (mode) {
    case STRICT:
        return "STRICT";
    case MAXIMUM_FREQUENCY:
        return "MAXIMUM_FREQUENCY";
    case MINIMUM_FREQUENCY:
        return "MINIMUM_FREQUENCY";
    }
    // Reached only for a value that is none of the three enumerators.
    return "";
}

// One entered node of a walk: its position, the rate it was entered with, the next edge to follow.
struct WALK_FRAME {
    TDB_NODE* node;   // the node
    unsigned pos;     // its position in the node list
    // Kept in the frame because m_current_toggle_rate changes while the nodes behind this one are
    // walked; each edge of the node starts from this rate again.
    float entry_rate; // rate carried into the node
    // Lets the walk resume the node where it left off once a child has been finished.
    size_t next_edge; // next edge of its list to follow
};

// One level of a clock trace: the atom whose clock input is followed and how.
struct TRACE_LEVEL {
    // On the way back, a PLL level hands this terminal's usage and index to the PLL model.
    const CDB_ATOM_OTERM* oterm; // terminal of this level
    bool is_pll;                 // PLL level (else clock-control level)
};

} // namespace

VANTE_CLOCK_DOMAIN_CALCULATOR::VANTE_CLOCK_DOMAIN_CALCULATOR() = default;
// The base class holds no data, so there is nothing to copy.
VANTE_CLOCK_DOMAIN_CALCULATOR::VANTE_CLOCK_DOMAIN_CALCULATOR(const VANTE_CLOCK_DOMAIN_CALCULATOR&) {}
VANTE_CLOCK_DOMAIN_CALCULATOR::~VANTE_CLOCK_DOMAIN_CALCULATOR() = default;
VANTE_CLOCK_DOMAIN_CALCULATOR&
VANTE_CLOCK_DOMAIN_CALCULATOR::operator=(const VANTE_CLOCK_DOMAIN_CALCULATOR&) {
    return *this;
}

VANTE_CLOCK_DOMAIN_CALCULATOR*
vante_create_vante_clock_domain_calculator(VANTE_SA_DATA* sa_data, CMP_FACADE* facade,
                                           bool skip_timing_setup, bool use_fixed_clock_options) {
    return new (VANTE_MEM_TAG) VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN(
        sa_data, facade, skip_timing_setup, use_fixed_clock_options);
}

// ---------------------------------------------------------------------------------------------
// Construction and teardown

VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN(
    VANTE_SA_DATA* sa_data, CMP_FACADE* facade, bool skip_timing_setup,
    bool use_fixed_clock_options)
    : m_facade(facade), m_skip_timing_setup(skip_timing_setup), m_route_data_was_loaded(false),
      m_route_timing_data_was_loaded(false), m_tdc_accessories(tdc_get_accessories()),
      m_tdc_clock_util(tdc_get_clock_util()), m_sa_data(sa_data), m_node_toggle_rate(nullptr),
      m_node_domain_id(nullptr), m_node_multiple_domains(nullptr), m_current_toggle_rate(l_open),
      m_current_domain_id(l_no_domain), m_node_reg_toggle_rate(nullptr), m_visit_stamp(nullptr),
      m_current_stamp(0), m_node_multiple_reg_domains(nullptr), m_current_reg_toggle_rate(l_open),
      m_clk_domain_toggle_rate(nullptr), m_clk_domain_from_fanout_traversal(nullptr),
      m_clk_domain_id(nullptr), m_has_multiple_clk_domains(nullptr),
      m_has_multiple_reg_clk_domains(nullptr), m_is_used(nullptr), m_is_clk_net(nullptr),
      m_mode(STRICT), m_node_index(bxt_hash_initial_size()), m_num_ids(0) {
    // The checks come before the body's first use of these pointers: the facade and the store feed
    // the timing build, and the store also gives the id count.
    VANTE_INTERNAL_CHECK(m_sa_data != 0);
    VANTE_INTERNAL_CHECK(m_facade != 0);
    VANTE_INTERNAL_CHECK(m_tdc_accessories != 0);
    VANTE_INTERNAL_CHECK(m_tdc_clock_util != 0);

    if (!m_skip_timing_setup) {
        DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
        VANTE_INTERNAL_CHECK(device != NULL);
        DEV_DIE_INFO* die = device->get_die_info();
        DYGR_DIE_INFO* dygr_die_info = die == nullptr ? nullptr : die->get_dygr_die_info();
        if (dygr_die_info != nullptr) {
            DYGR_ROUTE_INFO* dygr_route_info = dygr_die_info->get_route_info();
            VANTE_INTERNAL_CHECK(dygr_route_info != NULL);
            // Recorded before the timing build, so that the destructor can tell data the host
            // already had from data loaded for this calculator.
            m_route_data_was_loaded = dygr_route_info->is_data_loaded();
            DYGR_ROUTE_TIMING_INFO* dygr_route_timing_info = dygr_die_info->get_route_timing_info();
            VANTE_INTERNAL_CHECK(dygr_route_timing_info != NULL);
            m_route_timing_data_was_loaded = dygr_route_timing_info->is_data_loaded();
        }
        // This local object lives to the end of the block, so it still exists while the timing
        // netlist is built.
        TAPI_ROOT tapi_root(m_facade, false);
        tapi_root.start(1, false, 0, false, nullptr, false);
        TDC_BUILD_OPTIONS options{l_not_set, true, l_not_set, l_not_set, l_not_set};
        // Fixed clock options change three things together: i1 becomes 1000, b turns false, and
        // the build receives 0 instead of 1 as its fourth argument.
        if (use_fixed_clock_options) {
            options.i1 = 1000;
            options.b = false;
        }
        m_tdc_accessories->build_timing_netlist(m_facade, m_sa_data->get_atom_netlist(), &options,
                                                use_fixed_clock_options ? 0 : 1, true);
    }

    // Read once and kept for the calculator's lifetime: the tables below all have this size, and
    // id_of raises an internal error for an id at or above it.
    m_num_ids = m_sa_data->get_output_signal_id_array_size();
    m_clk_domain_toggle_rate = l_alloc_table<float>(m_num_ids, l_open);
    m_clk_domain_from_fanout_traversal = l_alloc_table<unsigned char>(m_num_ids, 0);
    // No domain is -1 in this table but l_no_domain in the per-node one. The transfer in
    // calculate_clock_domains leaves the -1 in place where a node has no domain.
    m_clk_domain_id = l_alloc_table<int>(m_num_ids, -1);
    m_has_multiple_clk_domains = l_alloc_table<unsigned char>(m_num_ids, 0);
    m_has_multiple_reg_clk_domains = l_alloc_table<unsigned char>(m_num_ids, 0);
    m_is_used = l_alloc_table<unsigned char>(m_num_ids, 0);
    m_is_clk_net = l_alloc_table<unsigned char>(m_num_ids, 0);
}

// Undoes the timing set-up only if the constructor made it, with the timing netlist released
// before the database's data. The tables are freed in both cases.
VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::~VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN() {
    if (!m_skip_timing_setup) {
        m_tdc_accessories->release_timing_netlist();
        TAPI_DB_MANAGER* db_manager = tapi_get_db_manager(nullptr);
        VANTE_INTERNAL_CHECK(db_manager != 0);
        db_manager->release_data(l_release_code_timing);
        if (!(m_route_data_was_loaded && m_route_timing_data_was_loaded)) {
            DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
            VANTE_INTERNAL_CHECK(device != NULL);
            DEV_DIE_INFO* die = device->get_die_info();
            DYGR_DIE_INFO* dygr_die_info = die == nullptr ? nullptr : die->get_dygr_die_info();
            if (dygr_die_info != nullptr) {
                DYGR_ROUTE_TIMING_INFO* dygr_route_timing_info =
                    dygr_die_info->get_route_timing_info();
                VANTE_INTERNAL_CHECK(dygr_route_timing_info != NULL);
                // Only data loaded for the calculator goes; what the host had loaded before stays.
                if (!m_route_timing_data_was_loaded && dygr_route_timing_info->is_data_loaded())
                    dygr_route_timing_info->destroy_data();
            }
        }
    }
    // Normally these are already gone. They remain when an internal error was thrown in the middle
    // of a calculation.
    free_per_node_tables();
    l_free_table(m_clk_domain_toggle_rate);
    l_free_table(m_clk_domain_from_fanout_traversal);
    l_free_table(m_clk_domain_id);
    l_free_table(m_has_multiple_clk_domains);
    l_free_table(m_has_multiple_reg_clk_domains);
    l_free_table(m_is_used);
    l_free_table(m_is_clk_net);
    m_node_index.clear();
}

// The tables freed here are indexed by a node's position in the netlist, with one exception:
// m_visit_stamp also serves the clock trace, where the index is an output-signal id.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::free_per_node_tables() {
    l_free_table(m_node_toggle_rate);
    l_free_table(m_node_domain_id);
    l_free_table(m_node_multiple_domains);
    l_free_table(m_node_reg_toggle_rate);
    l_free_table(m_node_multiple_reg_domains);
    l_free_table(m_visit_stamp);
}

// ---------------------------------------------------------------------------------------------
// Queries

unsigned VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::id_of(const CDB_ATOM_OTERM* oterm,
                                                   const char* condition) const {
    // Turns a terminal into its index in the per-id tables. The condition is the text of the
    // internal error raised when the store knows no id for the terminal, so callers report the
    // failure in their own words. The range check after it is what lets callers index the tables
    // with the result directly.
    unsigned id = 0;
    if (!m_sa_data->get_unique_id_for_output_signal(oterm, &id))
        VANTE_INTERNAL_ERROR(condition);
    VANTE_INTERNAL_CHECK(id < m_num_ids);
    return id;
}

void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::mark_clock_net(const CDB_ATOM_OTERM* oterm) {
    m_is_clk_net[id_of(oterm, "found_oterm")] = 1;
}

float VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::get_clock_domain_toggle_rate(CDB_ATOM_OTERM* oterm,
                                                                       bool mark_used) {
    VANTE_INTERNAL_CHECK(oterm != 0);
    const CDB_ATOM_NODE* atom = oterm->get_my_node();
    VANTE_INTERNAL_CHECK(atom != 0);
    const unsigned id = id_of(oterm, "found_oterm");
    // The report looks at marked ids alone, and calculate_clock_domains clears the marks. A
    // marking query therefore has to come after the calculation and before the report to have an
    // effect.
    if (mark_used && vante_is_valid_power_term(oterm, false))
        m_is_used[id] = 1;
    return m_clk_domain_toggle_rate[id];
}

float VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::get_clock_domain_toggle_rate(unsigned id) {
    VANTE_INTERNAL_CHECK(id < m_num_ids);
    return m_clk_domain_toggle_rate[id];
}

bool VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::is_clock_net(CDB_ATOM_OTERM* oterm) {
    VANTE_INTERNAL_CHECK(oterm != 0);
    // The table starts at zero, so the answer is false until find_clock_nets has run, called
    // directly or by the dump.
    return m_is_clk_net[id_of(oterm, "found_oterm")] != 0;
}

void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::get_clock_domain_ids(std::vector<int>* out) {
    VANTE_INTERNAL_CHECK(out != nullptr);
    out->reserve(m_num_ids);
    // Entries the caller already had move behind the new ones: domains 0, -1, 1 inserted into a
    // vector holding 9 give 0, -1, 1, 9.
    out->insert(out->begin(), m_clk_domain_id, m_clk_domain_id + m_num_ids);
}

void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::get_clock_net_flags(std::vector<bool>* out) {
    VANTE_INTERNAL_CHECK(out != nullptr);
    out->reserve(m_num_ids);
    // The table holds bytes; each nonzero byte becomes true.
    out->insert(out->begin(), m_is_clk_net, m_is_clk_net + m_num_ids);
}

void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::get_clock_domain_toggle_rates(std::vector<float>* out) {
    VANTE_INTERNAL_CHECK(out != nullptr);
    const CDB_ATOM_NETLIST* atom_netlist = m_sa_data->get_atom_netlist();
    VANTE_INTERNAL_CHECK(atom_netlist != NULL);
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr)
            continue;
        for (auto ot = atom->begin_oterm(); ot != atom->end_oterm(); ++ot) {
            unsigned id = 0;
            // A terminal without an id is passed over here, whereas the queries that go through
            // id_of raise an internal error for it.
            if (!m_sa_data->get_unique_id_for_output_signal(*ot, &id) || id >= m_num_ids)
                continue;
            const int domain = m_clk_domain_id[id];
            if (domain < 0)
                continue;
            const size_t d = static_cast<size_t>(domain);
            // Domain 2 met first on an empty vector makes it 3 long, with entries 0 and 1 at -1.0
            // until a terminal of those domains turns up. If terminals of one domain differ in
            // rate, the last one in node-list order sets the entry.
            if (out->size() < d + 1)
                out->resize(d + 1, l_open);
            (*out)[d] = m_clk_domain_toggle_rate[id];
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Domain calculation

void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::reset_per_id_results() {
    // Sets the per-id results back to their initial values. m_is_clk_net is left alone because it
    // belongs to find_clock_nets, which clears it itself.
    std::fill(m_clk_domain_toggle_rate, m_clk_domain_toggle_rate + m_num_ids, l_open);
    std::fill(m_clk_domain_from_fanout_traversal, m_clk_domain_from_fanout_traversal + m_num_ids,
              0);
    std::fill(m_clk_domain_id, m_clk_domain_id + m_num_ids, -1);
    std::fill(m_has_multiple_clk_domains, m_has_multiple_clk_domains + m_num_ids, 0);
    std::fill(m_has_multiple_reg_clk_domains, m_has_multiple_reg_clk_domains + m_num_ids, 0);
    std::fill(m_is_used, m_is_used + m_num_ids, 0);
}

// Works in stages that each read what the one before wrote: forward walks give nodes a rate and a
// domain, backward walks from registers cover nodes in front of them, the node results move to
// terminal ids, and two copy steps then adjust transceiver and IO terminals.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::calculate_clock_domains(
    VANTE_CLOCK_DOMAIN_CALCULATION_TYPE mode) {
    TDB_NETLIST* netlist = m_tdc_accessories->get_timing_netlist();
    // Returns before the mode or any table changes, so the results and marks of an earlier
    // calculation stay.
    if (netlist == nullptr)
        return;
    m_mode = mode;
    m_node_index.clear();

    const std::vector<TDB_NODE*>& nodes = netlist->get_nodes();
    const size_t n = nodes.size();
    // Frees what a calculation that ended in an internal error may have left behind.
    free_per_node_tables();
    m_node_toggle_rate = l_alloc_table<float>(n, l_open);
    m_node_domain_id = l_alloc_table<unsigned>(n, l_no_domain);
    m_node_multiple_domains = l_alloc_table<unsigned char>(n, 0);
    m_node_reg_toggle_rate = l_alloc_table<float>(n, l_open);
    m_node_multiple_reg_domains = l_alloc_table<unsigned char>(n, 0);
    m_visit_stamp = l_alloc_table<unsigned>(n, 0);
    // The walks look up only their start node in this map. The end indices stored in edges serve
    // directly as positions in the tables.
    for (size_t i = 0; i < n; ++i)
        if (nodes[i] != nullptr)
            m_node_index[nodes[i]->get_id()] = static_cast<unsigned>(i);
    // Stamp 0 means not visited. Each walk raises the stamp first, so the marks of earlier walks
    // lose their meaning without the table being cleared for every walk.
    m_current_stamp = 0;

    // Forward walk from every clock source that stands for a terminal.
    unsigned domain = 0;
    for (size_t i = 0; i < n; ++i) {
        TDB_NODE* node = nodes[i];
        if (node == nullptr || !m_tdc_clock_util->is_clock_node(node, false))
            continue;
        const CDB_ATOM_OTERM* oterm = node->get_any_oterm(2);
        if (oterm == nullptr)
            continue;
        const VANTE_OUTPUT_SIGNAL_DATA* out_sig_data = m_sa_data->get_output_signal_data(oterm);
        VANTE_INTERNAL_CHECK(out_sig_data != 0);
        // A clock with neither a simulated nor a user rate still starts a walk with an open rate:
        // the nodes behind it get a domain number but no rate.
        float rate = l_open;
        if (out_sig_data->get_flag_value(TOGGLE_RATE_FROM_SIMULATION) ||
            out_sig_data->get_flag_value(TOGGLE_RATE_FROM_USER))
            rate = out_sig_data->get_toggle_rate();
        // The walk writes to the nodes it reaches and turns back at clock nodes, so the start
        // node's own values have to be set here.
        m_node_toggle_rate[i] = rate;
        m_node_domain_id[i] = domain;
        m_current_toggle_rate = rate;
        m_current_domain_id = domain;
        ++m_current_stamp;
        propagate_clock_domain_forward(*netlist, node);
        // Raised only for clock nodes that have a terminal, so the numbers run 0, 1, 2 without
        // gaps. Two clocks of the same rate still get different numbers.
        ++domain;
    }

    m_current_stamp = 0;
    // The stamps restart at 1 for the backward walks. Without this clearing, a node stamped 1 by
    // the first forward walk would look visited to the first backward walk.
    std::fill(m_visit_stamp, m_visit_stamp + (n == 0 ? 1 : n), 0u);

    // Register walk backward from every register.
    for (size_t i = 0; i < n; ++i) {
        TDB_NODE* node = nodes[i];
        if (node == nullptr || !l_is_register(node))
            continue;
        // A register hands back the rate and domain that the forward walks left on it. If that
        // rate is open, the backward walk can spread the domain number but no rate.
        m_current_reg_toggle_rate = m_node_toggle_rate[i];
        m_current_domain_id = m_node_domain_id[i];
        ++m_current_stamp;
        propagate_register_domain_backward(*netlist, node);
    }

    reset_per_id_results();

    // Transfer the node results to the terminals the nodes stand for.
    for (size_t i = 0; i < n; ++i) {
        const TDB_NODE* node = nodes[i];
        if (node == nullptr)
            continue;
        const CDB_ATOM_OTERM* oterm = netlist->get_oterm_of_node(node->get_id());
        if (oterm == nullptr)
            continue;
        const unsigned id = id_of(oterm, "found_oterm");
        m_has_multiple_clk_domains[id] = m_node_multiple_domains[i];
        m_has_multiple_reg_clk_domains[id] = m_node_multiple_reg_domains[i];
        // A forward rate goes before a register rate, and a register rate counts only where the
        // forward walks met no clash. Example: under STRICT, clocks of 2.0e8 and 1.0e8 reach a
        // node; its rate is open and its flag set, so it stays without a rate even if registers
        // behind it supplied one.
        if (m_node_toggle_rate[i] != l_open) {
            m_clk_domain_toggle_rate[id] = m_node_toggle_rate[i];
            m_clk_domain_from_fanout_traversal[id] = 1;
        } else if (m_node_multiple_domains[i] == 0 && m_node_reg_toggle_rate[i] != l_open) {
            m_clk_domain_toggle_rate[id] = m_node_reg_toggle_rate[i];
        }
        if (m_node_domain_id[i] != l_no_domain)
            m_clk_domain_id[id] = static_cast<int>(m_node_domain_id[i]);
    }

    // Both copies work on per-id results, so they follow the transfer; the dump comes after them
    // to show the copied values.
    copy_transceiver_clock_domains();
    copy_io_companion_toggle_rates();

    if (cfg_is_on("vante_clock_domain_dump", false))
        write_clock_domain_dump();

    free_per_node_tables();
    m_node_index.clear();
}

// Depth first along fan-out edges in list order, exactly as a recursion that enters each node
// once per walk; an explicit stack keeps deep netlists off the thread's stack.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::propagate_clock_domain_forward(const TDB_NETLIST& netlist,
                                                                        TDB_NODE* start) {
    // Gives the nodes reached from start the current rate and domain, and settles clashes with
    // earlier walks according to m_mode. The caller must have set the current rate, the current
    // domain and a fresh stamp.
    std::vector<WALK_FRAME> stack;
    const auto enter = [&](TDB_NODE* node, unsigned pos) {
        // Entering a node at most once per walk also ends the walk on loops in the netlist.
        if (m_visit_stamp[pos] == m_current_stamp)
            return;
        m_visit_stamp[pos] = m_current_stamp;
        stack.push_back(WALK_FRAME{node, pos, m_current_toggle_rate, 0});
    };
    enter(start, m_node_index[start->get_id()]);
    while (!stack.empty()) {
        WALK_FRAME& frame = stack.back();
        const std::vector<TDB_EDGE*>& edges = frame.node->get_fanout_edges();
        if (frame.next_edge >= edges.size()) {
            stack.pop_back();
            continue;
        }
        const TDB_EDGE* edge = edges[frame.next_edge++];
        // Copied out of the frame because entering a node may grow the stack and move its frames.
        // For the same reason next_edge is advanced before anything is pushed, and frame is not
        // touched after this line.
        const float entry_rate = frame.entry_rate;
        TDB_NODE* dst = netlist.get_node(edge->get_dst_index());
        if (dst == nullptr)
            continue;
        const unsigned d = static_cast<unsigned>(edge->get_dst_index());
        // The rate that arrives at dst: 8.0e8 into a divided LVDS output of width 4 becomes 8.0e8
        // * 0.25 = 2.0e8. An open rate is kept apart, because -1.0 * 0.25 would no longer equal
        // the marker.
        m_current_toggle_rate =
            entry_rate == l_open ? l_open : entry_rate * get_lvds_rate_factor(netlist, dst);
        // Another clock node is the start of its own domain, so this one ends in front of it.
        if (m_tdc_clock_util->is_clock_node(dst, false))
            continue;
        // A register accepts a domain only through an edge that belongs to its fan-in edge group.
        if (l_is_register(dst) && !dst->get_fanin_edge_group()->found(edge))
            continue;
        const float c = m_current_toggle_rate;
        // Taken while the node has neither a rate nor a recorded clash, so a real rate can still
        // replace a domain number that came without one.
        if (m_node_toggle_rate[d] == l_open && m_node_multiple_domains[d] == 0) {
            // The reverse is not allowed: an open rate does not displace a domain already noted,
            // so among clocks without rates the first one stays.
            if (m_node_domain_id[d] != l_no_domain && c == l_open)
                continue;
            m_node_toggle_rate[d] = c;
            m_node_domain_id[d] = m_current_domain_id;
            enter(dst, d);
            continue;
        }
        // An equal rate is no clash even when it comes from a different clock; the node keeps the
        // first domain. The comparison is exact.
        if (c == l_open || c == m_node_toggle_rate[d])
            continue;
        const bool was_multiple = m_node_multiple_domains[d] != 0;
        m_node_multiple_domains[d] = 1;
        bool changed = false;
        // With 2.0e8 stored and 1.0e8 arriving, STRICT opens the rate, MAXIMUM_FREQUENCY keeps
        // 2.0e8 and its domain, and MINIMUM_FREQUENCY takes 1.0e8 together with the new domain.
        // STRICT leaves the domain number of the earlier clock.
        switch (m_mode) {
        case STRICT:
            m_node_toggle_rate[d] = l_open;
            break;
        case MAXIMUM_FREQUENCY:
            changed = c > m_node_toggle_rate[d];
            break;
        case MINIMUM_FREQUENCY:
            changed = c < m_node_toggle_rate[d];
            break;
        }
        if (changed) {
            m_node_toggle_rate[d] = c;
            m_node_domain_id[d] = m_current_domain_id;
        }
        // The first clash is carried on even if the stored rate stays, so that the nodes behind
        // meet the second clock and are flagged too. After that, the walk goes on from here only
        // when the rate changed, which keeps repeated walks short.
        if (changed || !was_multiple)
            enter(dst, d);
    }
}

// Depth first along fan-in edges, stopping at registers; the same stack discipline as the forward
// walk.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::propagate_register_domain_backward(
    const TDB_NETLIST& netlist, TDB_NODE* start) {
    // Gives the nodes in front of a register that register's rate. The results go to separate
    // register tables, so a forward rate is not overwritten; the domain number is the one table
    // that both walks write.
    std::vector<WALK_FRAME> stack;
    const auto enter = [&](TDB_NODE* node, unsigned pos) {
        if (m_visit_stamp[pos] == m_current_stamp)
            return;
        m_visit_stamp[pos] = m_current_stamp;
        stack.push_back(WALK_FRAME{node, pos, m_current_reg_toggle_rate, 0});
    };
    enter(start, m_node_index[start->get_id()]);
    while (!stack.empty()) {
        WALK_FRAME& frame = stack.back();
        // Nodes with bit 0x8000 or 0x10000 are left through their special fan-in edges, the others
        // through the ordinary ones. Since no register is entered after the start, the 0x8000 part
        // matters for the start node alone.
        const bool special = (frame.node->get_flags() & 0x18000u) != 0;
        const std::vector<TDB_EDGE*>& edges =
            special ? frame.node->get_special_fanin_edges() : frame.node->get_fanin_edges();
        if (frame.next_edge >= edges.size()) {
            stack.pop_back();
            continue;
        }
        const TDB_EDGE* edge = edges[frame.next_edge++];
        TDB_NODE* src = netlist.get_node(edge->get_src_index());
        // The register at the other end gets a walk of its own, with the rate of its own clock.
        if (src == nullptr || l_is_register(src))
            continue;
        const unsigned s = static_cast<unsigned>(edge->get_src_index());
        // Stays the same for the whole walk: no LVDS factor is applied on the way back.
        const float c = m_current_reg_toggle_rate;
        if (m_node_reg_toggle_rate[s] == l_open && m_node_multiple_reg_domains[s] == 0) {
            if (m_node_domain_id[s] != l_no_domain && c == l_open)
                continue;
            m_node_reg_toggle_rate[s] = c;
            // A node with a forward rate keeps the domain that belongs to that rate. Others take
            // the register's domain, even in place of a number that came without a rate.
            if (m_node_domain_id[s] == l_no_domain || m_node_toggle_rate[s] == l_open)
                m_node_domain_id[s] = m_current_domain_id;
            enter(src, s);
            continue;
        }
        // Registers at 2.0e8 and 1.0e8 behind one node: the first walk stores 2.0e8, the second
        // clears it to -1.0 and sets the flag. This does not depend on m_mode, and a flagged node
        // takes no further part in later walks.
        if (c == l_open || c == m_node_reg_toggle_rate[s] || m_node_multiple_reg_domains[s] != 0)
            continue;
        m_node_multiple_reg_domains[s] = 1;
        m_node_reg_toggle_rate[s] = l_open;
        // Goes on so that nodes further back that hold the earlier rate are flagged as well.
        enter(src, s);
    }
}

float VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::get_lvds_rate_factor(const TDB_NETLIST& netlist,
                                                               const TDB_NODE* tdb_node) const {
    VANTE_INTERNAL_CHECK(tdb_node != 0);
    const CDB_ATOM_OTERM* oterm = netlist.get_oterm_of_node(tdb_node->get_id());
    // A node that stands for no terminal leaves the rate unchanged, as do terminals other than the
    // divided output of an LVDS atom.
    if (oterm == nullptr)
        return 1.0f;
    const CDB_ATOM_NODE* atom = oterm->get_my_node();
    VANTE_INTERNAL_CHECK(atom != 0);
    if (!(atom->is_lvds_receiver() || atom->is_lvds_other()) ||
        !oterm->is_used_as(l_oport_lvds_divided))
        return 1.0f;
    const CGA_INTERFACE* cga = cga_current_interface();
    int width = 0;
    const bool found_lvds_width =
        cga != nullptr && cga->get_int_data(atom, l_param_lvds_width, width);
    // Without an atom-parameter interface, or when the width cannot be read, this raises an
    // internal error; a width that was read but is zero or negative is tolerated below.
    VANTE_INTERNAL_CHECK(found_lvds_width);
    if (width <= 0) {
        // A width that divides nothing leaves the clock rate as it is.
        vante_debug_print("LVDS width %d of atom %u ignored", width, atom->get_id());
        return 1.0f;
    }
    // A width of 8 gives 0.125, so the clock behind the divider has an eighth of the rate.
    return 1.0f / static_cast<float>(width);
}

// Overwrites the results of certain transceiver outputs with those of the clock that belongs to
// them: a serializer output follows the driver of its HFCLK input, and a receive buffer output
// follows a clock output found in its fan-out.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::copy_transceiver_clock_domains() {
    const CDB_ATOM_NETLIST* atom_netlist = m_sa_data->get_atom_netlist();
    VANTE_INTERNAL_CHECK(atom_netlist != NULL);
    // Copies the domain results together, so that rate, domain number and flags of the target stay
    // consistent. m_is_used is left out because it records queries, not results.
    const auto copy_domain = [this](const CDB_ATOM_OTERM* from, const CDB_ATOM_OTERM* to) {
        const unsigned src = id_of(from, "found_signal_data");
        const unsigned dst = id_of(to, "found_signal_data");
        m_clk_domain_toggle_rate[dst] = m_clk_domain_toggle_rate[src];
        m_clk_domain_from_fanout_traversal[dst] = m_clk_domain_from_fanout_traversal[src];
        m_clk_domain_id[dst] = m_clk_domain_id[src];
        m_has_multiple_clk_domains[dst] = m_has_multiple_clk_domains[src];
        m_has_multiple_reg_clk_domains[dst] = m_has_multiple_reg_clk_domains[src];
    };
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        // The node list has empty slots; they hold no transceiver.
        if (atom == nullptr)
            continue;
        if (atom->is_hssi_pma_tx_ser()) {
            vante_debug_print("Found HSSI_PMA_TX_SER: %d", static_cast<int>(atom->get_id()));
            if (!atom->implements(DB_IPORT_HFCLK))
                VANTE_INTERNAL_ERROR("atom->implements(::DB_IPORT_HFCLK)");
            const CDB_ATOM_OTERM* output = atom->get_output_term_by_type(DB_OPORT_DATAOUT, 0);
            const CDB_ATOM_ITERM* input = atom->get_input_term_by_type(DB_IPORT_HFCLK, 0);
            // Without both terminals and a driver there is nothing to copy from, and the output
            // keeps the result of the walks.
            if (output == nullptr || input == nullptr)
                continue;
            const CDB_ATOM_OTERM* driver = l_driving_source(input);
            if (driver == nullptr)
                continue;
            // These look-ups only make sure that the store has data for both ends; the copy itself
            // goes by id.
            const VANTE_OUTPUT_SIGNAL_DATA* output_signal_data =
                m_sa_data->get_output_signal_data(output);
            VANTE_INTERNAL_CHECK(output_signal_data != NULL);
            const VANTE_OUTPUT_SIGNAL_DATA* driver_signal_data =
                m_sa_data->get_output_signal_data(driver);
            VANTE_INTERNAL_CHECK(driver_signal_data != NULL);
            copy_domain(driver, output);
        } else if (atom->is_hssi_pma_rx_buf()) {
            vante_debug_print("Found HSSI_PMA_RX_BUF: %d", static_cast<int>(atom->get_id()));
            if (!atom->implements(DB_OPORT_DATAOUT))
                VANTE_INTERNAL_ERROR("atom->implements(::DB_OPORT_DATAOUT)");
            const CDB_ATOM_OTERM* output = atom->get_output_term_by_type(DB_OPORT_DATAOUT, 0);
            if (output == nullptr)
                continue;
            const CDB_ATOM_OTERM* cdr_clock = nullptr;
            // Here the source of the domain lies downstream: the first fan-out atom of one of the
            // two types that has the clock output decides, and the search stops there.
            for (auto f = output->begin_iterm_fanout(); f != output->end_iterm_fanout(); ++f) {
                const CDB_ATOM_NODE* dest = (*f)->get_my_node();
                if (dest == nullptr ||
                    (dest->get_atom_type() != 736 && dest->get_atom_type() != 504))
                    continue;
                cdr_clock = dest->get_output_term_by_type(l_oport_cdr_pll_clk, 0);
                if (cdr_clock != nullptr)
                    break;
            }
            // The variable's name becomes the text of the internal error raised when a receive
            // buffer output has no such destination.
            const bool cdr_pll_connected_to_pma_rx_buf_found = cdr_clock != nullptr;
            VANTE_INTERNAL_CHECK(cdr_pll_connected_to_pma_rx_buf_found);
            copy_domain(cdr_clock, output);
        }
    }
}

void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::copy_io_companion_toggle_rates() {
    const CDB_CHIP_DB_ENTRY* chip_db_entry = m_sa_data->get_chip_db_entry();
    VANTE_INTERNAL_CHECK(chip_db_entry != NULL);
    const DEV_FAMILY_ENUM family = chip_db_entry->get_user_family_enum();
    // Without an IO utility for the device family, companions cannot be looked up and the rates
    // stay as they are.
    if (!CUT_ATOM_IO::is_available(family))
        return;
    const CDB_ATOM_NETLIST* atom_netlist = m_sa_data->get_atom_netlist();
    VANTE_INTERNAL_CHECK(atom_netlist != NULL);
    CUT_ATOM_IO* cut_atom_io_util =
        CUT_ATOM_IO::create_util(MEM_MANAGER::get_default_segment(), family, false);
    VANTE_INTERNAL_CHECK(cut_atom_io_util != 0);
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr || !atom->is_io() || !cut_atom_io_util->has_companion_atom(atom))
            continue;
        const CDB_ATOM_NODE* companion = cut_atom_io_util->get_companion_atom(atom);
        if (companion == nullptr)
            continue;
        for (auto ot = atom->begin_oterm(); ot != atom->end_oterm(); ++ot) {
            const CDB_ATOM_OTERM* companion_output =
                companion->get_output_term_by_type((*ot)->get_any_usage_as(), 0);
            if (companion_output == nullptr)
                continue;
            const unsigned from = id_of(*ot, "found_output_signal_data");
            const unsigned to = id_of(companion_output, "found_output_signal_data");
            // The rate alone moves over; the companion's domain number and clash flags remain its
            // own.
            m_clk_domain_toggle_rate[to] = m_clk_domain_toggle_rate[from];
        }
    }
    // The utility created above belongs to this method, so it has to be released here.
    delete cut_atom_io_util;
}

// ---------------------------------------------------------------------------------------------
// Clock-net activity

void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::set_clock_net_activity_from_clock_settings() {
    if (cfg_is_on("vante_ignore_clock_settings", false))
        return;
    TDB_NETLIST* netlist = m_tdc_accessories->get_timing_netlist();
    if (netlist == nullptr)
        return;
    // Runs first on purpose: a rate traced through a PLL or clock-control block is flagged as
    // given, and the period-based values below then leave it alone.
    derive_clock_toggle_rates(netlist);

    // Each clock target keeps the fastest clock that reaches it and that clock's duty cycle.
    BXT_HASH<CDB_ATOM_OTERM*, VANTE_SIGNAL_ACTIVITY> activities(bxt_hash_initial_size());
    std::vector<int> clocks;
    m_tdc_clock_util->get_clock_ids(clocks);
    for (const int clock : clocks) {
        std::vector<TDB_NODE*> targets;
        m_tdc_clock_util->get_clock_targets(clock, targets);
        for (const TDB_NODE* target : targets) {
            CDB_ATOM_OTERM* oterm = target == nullptr ? nullptr : target->get_any_oterm(2);
            if (oterm == nullptr)
                continue;
            const int period_ps = m_tdc_clock_util->get_clock_period(clock);
            // A clock without a period, or with a period that is no length of time, gives no rate.
            if (period_ps == l_not_set || period_ps <= 0)
                continue;
            // A period of 5000 ps gives 2.0e12 / 5000 = 4.0e8 transitions per second.
            const float transition_density = l_ps_toggle_constant / static_cast<float>(period_ps);
            VANTE_INTERNAL_CHECK(transition_density >= 0.0);
            auto at = activities.find(oterm);
            if (at != activities.end()) {
                // Clocks of 10000 ps (2.0e8) and 4000 ps (5.0e8) on one target leave 5.0e8 in
                // either order. On equal rates the clock met first stays, and so does its duty
                // cycle.
                if (!(transition_density > at->second.toggle_rate))
                    continue;
                at->second.toggle_rate = transition_density;
            } else {
                at = activities.insert(oterm, VANTE_SIGNAL_ACTIVITY{l_open, transition_density})
                         .first;
            }
            // Reached only when this clock has just supplied the rate, so the rate and the
            // probability come from the same clock. A duty cycle outside 0 to 1 stores the open
            // value, which also removes the probability of a slower clock seen before.
            const float duty = static_cast<float>(m_tdc_clock_util->get_clock_duty_cycle(clock));
            at->second.static_probability = (duty >= 0.0f && duty <= 1.0f) ? duty : l_open;
        }
    }

    for (auto it = activities.begin(); it != activities.end(); ++it) {
        CDB_ATOM_OTERM* oterm = it->first;
        const VANTE_SIGNAL_ACTIVITY& activity = it->second;
        const CDB_ATOM_NODE* atom = oterm->get_my_node();
        VANTE_INTERNAL_CHECK(atom != 0);
        VANTE_OUTPUT_SIGNAL_DATA* records[2] = {m_sa_data->get_output_signal_data(oterm), nullptr};
        size_t num_records = 1;
        // The pad of a bidirectional IO has a second record. Both are filled by the same rules,
        // and each keeps the values it was already given.
        if (atom->is_bidir_io() && oterm->is_used_as(l_oport_padio)) {
            records[1] = m_sa_data->get_bidir_padio_output_signal_data(oterm, true);
            num_records = 2;
        }
        for (size_t r = 0; r < num_records; ++r) {
            VANTE_OUTPUT_SIGNAL_DATA* output_data = records[r];
            VANTE_INTERNAL_CHECK(output_data != 0);
            if (!l_has_user_or_sim_toggle_rate(output_data)) {
                output_data->set_toggle_rate(activity.toggle_rate);
                // The flag makes this rate count as given: a repeated call does not change it, and
                // calculate_clock_domains uses it as the rate of the clock.
                output_data->set_flag_value(TOGGLE_RATE_FROM_USER, true);
                copy_clock_activity_to_io_partner(oterm, activity.toggle_rate, false);
            }
            // Decided separately from the rate, so a terminal with a simulated rate can still
            // receive its probability from the duty cycle.
            if (!l_has_user_or_sim_static_probability(output_data) &&
                activity.static_probability != l_open) {
                output_data->set_static_probability(activity.static_probability);
                output_data->set_flag_value(STATIC_PROBABILITY_FROM_USER, true);
                copy_clock_activity_to_io_partner(oterm, activity.static_probability, true);
            }
        }
    }
}

// First collects the clock targets that have no rate, then traces each one back through PLLs and
// clock-control blocks and stores what is found. A target whose trace finds nothing is left for
// the period-based step of the caller.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::derive_clock_toggle_rates(TDB_NETLIST* tdb_netlist) {
    VANTE_INTERNAL_CHECK(tdb_netlist != 0);
    std::vector<CDB_ATOM_OTERM*> work;
    std::vector<int> clocks;
    m_tdc_clock_util->get_clock_ids(clocks);
    for (const int clock : clocks) {
        std::vector<TDB_NODE*> targets;
        m_tdc_clock_util->get_clock_targets(clock, targets);
        for (const TDB_NODE* target : targets) {
            CDB_ATOM_OTERM* oterm = target == nullptr ? nullptr : target->get_any_oterm(2);
            // A terminal that drives nothing is not worth a trace.
            if (oterm == nullptr || oterm->begin_iterm_fanout() == oterm->end_iterm_fanout())
                continue;
            const VANTE_OUTPUT_SIGNAL_DATA* output_data = m_sa_data->get_output_signal_data(oterm);
            VANTE_INTERNAL_CHECK(output_data != 0);
            if (!l_has_user_or_sim_toggle_rate(output_data))
                work.push_back(oterm);
        }
    }

    l_free_table(m_visit_stamp);
    // The stamp table is reused with a different index, the output-signal id, and therefore needs
    // a different size. It is freed again after the loop, so the two uses do not mix.
    m_visit_stamp = l_alloc_table<unsigned>(m_num_ids, 0);
    m_current_stamp = 0;
    for (CDB_ATOM_OTERM* oterm : work) {
        float clk_td = l_open;
        bool td_from_user = false;
        ++m_current_stamp;
        // Rates are stored as soon as they are found, so a later trace that arrives at this
        // terminal ends here.
        trace_clock_toggle_rate(oterm, &clk_td, &td_from_user);
        VANTE_OUTPUT_SIGNAL_DATA* output_data = m_sa_data->get_output_signal_data(oterm);
        VANTE_INTERNAL_CHECK(output_data != 0);
        // Tested again because a terminal that is a target of two clocks stands in the work list
        // twice; the second time it already has its rate.
        if (clk_td != l_open && !l_has_user_or_sim_toggle_rate(output_data)) {
            // The origin is inherited from the terminal where the trace ended: a rate computed
            // from a user's value counts as the user's.
            output_data->set_flag_value(
                td_from_user ? TOGGLE_RATE_FROM_USER : TOGGLE_RATE_FROM_SIMULATION, true);
            output_data->set_toggle_rate(clk_td);
        }
    }
    l_free_table(m_visit_stamp);
}

// Follows clock inputs of PLLs and clock-control blocks back, one atom per level, until a terminal
// with a known rate (or no further way); then passes the rate forward through each level's model.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::trace_clock_toggle_rate(CDB_ATOM_OTERM* oterm,
                                                                 float* clk_td,
                                                                 bool* td_from_user) {
    VANTE_INTERNAL_CHECK(oterm != 0);
    VANTE_INTERNAL_CHECK(clk_td != 0);
    VANTE_INTERNAL_CHECK(td_from_user != 0);
    *clk_td = l_open;

    std::vector<TRACE_LEVEL> levels;
    // Stays open when the trace ends without a known rate, and the unwinding then yields an open
    // result.
    float found = l_open; // rate of the deepest level reached
    const CDB_ATOM_OTERM* term = oterm;
    while (true) {
        unsigned output_data_id = 0;
        if (!m_sa_data->get_unique_id_for_output_signal(term, &output_data_id))
            VANTE_INTERNAL_ERROR("m_sa_data->get_unique_id_for_output_signal( oterm, "
                                 "&output_data_id )");
        VANTE_INTERNAL_CHECK(output_data_id < m_num_ids);
        const VANTE_OUTPUT_SIGNAL_DATA* output_data =
            m_sa_data->get_output_signal_data(output_data_id, false);
        VANTE_INTERNAL_CHECK(output_data != 0);
        // Tested from the first terminal on, so a start terminal that already has a rate returns
        // it with no level in between.
        if (l_has_user_or_sim_toggle_rate(output_data)) {
            found = output_data->get_toggle_rate();
            *td_from_user = output_data->get_flag_value(TOGGLE_RATE_FROM_USER);
        }
        // Blocks that feed each other in a loop would otherwise be followed forever. A terminal
        // met for the second time had no rate the first time, so found is still open.
        if (m_visit_stamp[output_data_id] == m_current_stamp)
            break;
        m_visit_stamp[output_data_id] = m_current_stamp;
        if (found != l_open)
            break;
        const CDB_ATOM_NODE* atom = term->get_my_node();
        if (atom == nullptr)
            break;
        const CDB_ATOM_OTERM* next = nullptr;
        if (atom->is_pll()) {
            // Only the two clock output types of a PLL can be followed back, and only through its
            // reference clock input.
            if (!(term->is_used_as(l_oport_clk) || term->is_used_as(l_oport_pll_clk2)) ||
                !atom->implements(l_iport_pll_refclk))
                break;
            next = l_driving_source(atom->get_input_term_by_type(l_iport_pll_refclk, 0));
            if (next == nullptr)
                break;
            levels.push_back(TRACE_LEVEL{term, true});
        } else if (atom->is_clock_control_kind_1() || atom->is_clock_control_kind_2()) {
            if (!term->is_used_as(l_oport_clk))
                break;
            // Builds the index of the selected clock input from the constant select bits: VCC on
            // bits 0 and 1 gives 1 + 2 = 3, and GND adds nothing. A bit driven by logic makes the
            // choice unknown, marked by -1. Without a select port the index stays 0.
            long long select = 0;
            if (atom->implements(l_iport_clkctrl_select)) {
                for (auto it = atom->begin_iterm(); it != atom->end_iterm(); ++it) {
                    if (select < 0)
                        break;
                    const CDB_ATOM_ITERM* iterm = *it;
                    if (!iterm->is_used_as(l_iport_clkctrl_select))
                        continue;
                    const unsigned bit = iterm->get_index();
                    if (iterm->is_logical_vcc()) {
                        // A select value that no clock input index can hold stops the trace.
                        select = bit >= 16 ? -1 : select + (1LL << bit);
                    } else if (!iterm->is_logical_gnd()) {
                        select = -1;
                    }
                }
            }
            // The upper bound is the largest index that the cast to u16 below can hold without
            // changing it.
            if (select < 0 || select > 0xFFFF || !atom->implements(l_iport_clkctrl_clk))
                break;
            next = l_driving_source(
                atom->get_input_term_by_type(l_iport_clkctrl_clk, static_cast<u16>(select)));
            if (next == nullptr)
                break;
            // Levels are added from the start terminal towards the source, so the last one lies
            // next to the terminal that had the rate.
            levels.push_back(TRACE_LEVEL{term, false});
        } else {
            break;
        }
        term = next;
    }

    // Unwind: each level turns the rate of the level below into its own.
    float rate = found;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        const float local = rate;
        rate = l_open;
        // A clock-control block passes the selected clock on at an unchanged rate.
        if (!level->is_pll) {
            rate = local;
            continue;
        }
        // rate was set to open just above, so an unknown input makes this PLL and the levels after
        // it unknown.
        if (local == l_open)
            continue;
        // A stopped clock stays stopped. It is handled apart because its period would need a
        // division by zero.
        if (local == 0.0f) {
            rate = 0.0f;
            continue;
        }
        // The input period must be a positive picosecond count that the PLL model can take, and
        // the model's output period a positive one.
        const float input_period = l_ps_toggle_constant / local;
        // A rate of 1.0e8 gives 20000 ps and passes. The upper limit is 2^31, the first value an
        // int cannot hold. The condition is negated as a whole, so a value that is not a number is
        // refused as well.
        if (!(input_period >= 1.0f && input_period < 2147483648.0f))
            continue;
        // The model works in whole picoseconds, so the cast drops any fraction. If it answers 5000
        // ps, the level's rate becomes 4.0e8.
        const int output_period = CUT_PLL_UTIL::get_real_output_clock_period(
            level->oterm->get_my_node(), level->oterm->get_any_usage_as(),
            level->oterm->get_index(), static_cast<int>(input_period));
        if (output_period == l_not_set || output_period <= 0)
            continue;
        rate = l_ps_toggle_constant / static_cast<float>(output_period);
    }
    *clk_td = rate;
}

// Mirrors a value between the two sides of an IO atom: from the pad to the core-side output, or
// from there to the pad. Terminals of other atoms and other outputs of an IO atom are ignored, and
// a value the partner was already given is kept.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::copy_clock_activity_to_io_partner(
    CDB_ATOM_OTERM* oterm, float value, bool is_static_probability) {
    VANTE_INTERNAL_CHECK(oterm != 0);
    const CDB_ATOM_NODE* atom = oterm->get_my_node();
    VANTE_INTERNAL_CHECK(atom != 0);
    if (!atom->is_io())
        return;
    VANTE_OUTPUT_SIGNAL_DATA* partner_data = nullptr;
    if (oterm->is_used_as(l_oport_padio)) {
        const CDB_ATOM_OTERM* combout = l_io_core_output(atom);
        // An IO atom without a core-side output simply has no partner, while in the other
        // direction the pad is required.
        if (combout == nullptr)
            return;
        VANTE_OUTPUT_SIGNAL_DATA* combout_output_data = m_sa_data->get_output_signal_data(combout);
        VANTE_INTERNAL_CHECK(combout_output_data != 0);
        partner_data = combout_output_data;
    } else {
        // Makes the same choice as l_io_core_output, so port type 3 counts as the core side only
        // when the atom does not implement type 9.
        const DB_OUTPUT_PORT_TYPE core =
            atom->implements(l_oport_io_combout) ? l_oport_io_combout : l_oport_io_core;
        if (!oterm->is_used_as(core))
            return;
        const CDB_ATOM_OTERM* padio_oterm = atom->get_output_term_by_type(l_oport_padio, 0);
        VANTE_INTERNAL_CHECK(padio_oterm != 0);
        VANTE_OUTPUT_SIGNAL_DATA* padio_output_data =
            m_sa_data->get_output_signal_data(padio_oterm);
        VANTE_INTERNAL_CHECK(padio_output_data != 0);
        partner_data = padio_output_data;
    }
    if (is_static_probability) {
        if (!l_has_user_or_sim_static_probability(partner_data)) {
            partner_data->set_static_probability(value);
            partner_data->set_flag_value(STATIC_PROBABILITY_FROM_USER, true);
        }
    } else if (!l_has_user_or_sim_toggle_rate(partner_data)) {
        partner_data->set_toggle_rate(value);
        partner_data->set_flag_value(TOGGLE_RATE_FROM_USER, true);
    }
}

// Marks terminals in three passes: clock nodes of the timing netlist with their IO partners,
// outputs of clock-control blocks, and then wire LUTs and transceiver outputs. The last pass reads
// marks set by the first two.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::find_clock_nets() {
    std::fill(m_is_clk_net, m_is_clk_net + m_num_ids, 0);
    TDB_NETLIST* netlist = m_tdc_accessories->get_timing_netlist();
    if (netlist == nullptr)
        return;

    for (const TDB_NODE* node : netlist->get_nodes()) {
        if (node == nullptr || !m_tdc_clock_util->is_clock_node(node, false))
            continue;
        const CDB_ATOM_OTERM* oterm = node->get_any_oterm(2);
        if (oterm == nullptr)
            continue;
        const CDB_ATOM_NODE* atom = oterm->get_my_node();
        VANTE_INTERNAL_CHECK(atom != 0);
        mark_clock_net(oterm);
        // For atoms other than input IOs the terminal itself is all there is to mark.
        if (!(atom->is_io() && atom->is_input_io()))
            continue;
        // On an input IO the pad and the core-side output carry the same signal, so a mark on one
        // side is passed to the other. The core side is marked only if it is connected.
        if (oterm->is_used_as(l_oport_padio)) {
            const CDB_ATOM_OTERM* core = l_io_core_output(atom);
            if (cdb_is_connected(core))
                mark_clock_net(core);
        } else if (oterm->is_used_as(l_oport_io_combout) || oterm->is_used_as(l_oport_io_core)) {
            const CDB_ATOM_OTERM* pad = atom->get_output_term_by_type(l_oport_padio, 0);
            if (pad != nullptr)
                mark_clock_net(pad);
        } else if (oterm->is_used_as(l_oport_io_116) && cdb_is_connected(oterm)) {
            for (auto f = oterm->begin_iterm_fanout(); f != oterm->end_iterm_fanout(); ++f) {
                const CDB_ATOM_NODE* dest = (*f)->get_my_node();
                if (dest == nullptr || !dest->is_exclusion_kind_1())
                    continue;
                // Several qualifying fan-out atoms may set this mark repeatedly, which changes
                // nothing.
                const CDB_ATOM_OTERM* out114 = atom->implements(l_oport_io_114)
                                                   ? atom->get_output_term_by_type(l_oport_io_114, 0)
                                                   : nullptr;
                if (cdb_is_connected(out114))
                    mark_clock_net(out114);
            }
        }
    }

    const CDB_ATOM_NETLIST* atom_netlist = m_sa_data->get_atom_netlist();
    VANTE_INTERNAL_CHECK(atom_netlist != 0);
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr || !(atom->is_clock_control_kind_1() || atom->is_clock_control_kind_2()))
            continue;
        // The output of a clock-control block is marked by its kind alone, without a clock node in
        // the timing netlist.
        const CDB_ATOM_OTERM* clk = atom->get_output_term_by_type(l_oport_clk, 0);
        if (clk != nullptr)
            mark_clock_net(clk);
    }

    // This pass has to follow the other two, because a wire LUT takes over the mark of the
    // terminal that feeds it.
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr)
            continue;
        if (atom->is_wire_lut_candidate() && CUT_LCELL_UTIL::atom_is_wire_lut(atom)) {
            const CDB_ATOM_ITERM* input = CUT_LCELL_UTIL::get_wire_lut_iterm(atom);
            if (input == nullptr || !input->is_used() || !input->is_connected())
                continue;
            // An input tied to GND or VCC has no source and carries no clock.
            if (input->is_logical_gnd() || input->is_logical_vcc())
                continue;
            const CDB_ATOM_OTERM* wire_lut_input_oterm = input->get_source();
            VANTE_INTERNAL_CHECK(wire_lut_input_oterm != 0);
            // A wire LUT hands its input through, so its output carries a clock when the source of
            // that input is already marked.
            if (m_is_clk_net[id_of(wire_lut_input_oterm, "found_oterm")] != 0)
                mark_clock_net(atom->get_preferred_oterm());
        } else if (atom->is_hssi_pma_tx_ser()) {
            vante_debug_print("Found HSSI_PMA_TX_SER");
            const CDB_ATOM_OTERM* output = atom->get_output_term_by_type(DB_OPORT_DATAOUT, 0);
            if (output != nullptr)
                mark_clock_net(output);
        } else if (!atom->is_hssi_tx_pcs_pma_interface() &&
                   !atom->is_hssi_rx_pcs_pma_interface() && atom->is_hssi_pma_rx_buf()) {
            // The condition above leaves out atoms that are also a PCS/PMA interface; they fall
            // through to the last branch, which has its own list of outputs.
            vante_debug_print("Found HSSI_PMA_RX_BUF");
            if (!atom->implements(DB_OPORT_DATAOUT))
                VANTE_INTERNAL_ERROR("atom->implements(::DB_OPORT_DATAOUT)");
            const CDB_ATOM_OTERM* output = atom->get_output_term_by_type(DB_OPORT_DATAOUT, 0);
            if (output != nullptr)
                mark_clock_net(output);
        } else if (atom->is_hssi_tx_pcs_pma_interface() || atom->is_hssi_rx_pcs_pma_interface()) {
            vante_debug_print("Found HSSI_TX_PCS_PMA_INTERFACE or HSSI_RX_PCS_PMA_INTERFACE");
            for (const int type : l_pcs_pma_outputs) {
                // Not all of the listed types need exist on an atom, so each one is tested before
                // its terminal is fetched.
                if (!atom->implements(l_oport(type)))
                    continue;
                const CDB_ATOM_OTERM* output = atom->get_output_term_by_type(l_oport(type), 0);
                if (output != nullptr)
                    mark_clock_net(output);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Dump and report

void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::write_clock_domain_dump() {
    // calculate_clock_domains does not fill the clock-net flags, so they are refreshed here for
    // the last but one column. Turning the dump on therefore also updates the answers of
    // is_clock_net.
    find_clock_nets();
    std::ofstream dump("power_clock_domain_info.dump", std::ios::out | std::ios::trunc);
    // A failed open is only logged: writing to a stream in the failed state does nothing, so the
    // rest of the method runs on without output and the calculation is not disturbed.
    if (!dump.is_open())
        vante_debug_print("Cannot write %s", "power_clock_domain_info.dump");
    dump << "Clock domain calculation type: " << l_mode_name(m_mode) << "\n\n";
    dump << "oterm\t" << "clk_domain_frequency(Hz)\t" << "clk_domain_from_fanout_traversal\t"
         << "has_multiple_clk_domains\t" << "has_multiple_reg_clk_domains\t" << "is_clk_net\t"
         << "clk_domain_id\n";
    const CDB_ATOM_NETLIST* atom_netlist = m_sa_data->get_atom_netlist();
    VANTE_INTERNAL_CHECK(atom_netlist != 0);
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr)
            continue;
        for (auto ot = atom->begin_oterm(); ot != atom->end_oterm(); ++ot) {
            const unsigned id = id_of(*ot, "found_oterm");
            // Two transitions make one cycle, so 2.0e8 prints as 1.0e8 Hz. A terminal without a
            // rate shows up as -0.5.
            const float frequency = m_clk_domain_toggle_rate[id] * 0.5f;
            dump << (*ot)->get_string_hpath() << '\t' << frequency << '\t'
                 << static_cast<int>(m_clk_domain_from_fanout_traversal[id] != 0) << '\t'
                 << static_cast<int>(m_has_multiple_clk_domains[id] != 0) << '\t'
                 << static_cast<int>(m_has_multiple_reg_clk_domains[id] != 0) << '\t'
                 << static_cast<int>(m_is_clk_net[id] != 0) << '\t' << m_clk_domain_id[id]
                 << '\n';
        }
    }
    dump.close();
}

// Keeps an IO atom from being reported twice for the same reason: when the pad and core-side
// output share an instance name and would get the same verdict, the mark of the core side is
// cleared and the pad stays.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::remove_duplicate_pad_reports() {
    const CDB_ATOM_NETLIST* atom_netlist = m_sa_data->get_atom_netlist();
    VANTE_INTERNAL_CHECK(atom_netlist != 0);
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr || !atom->is_io())
            continue;
        for (auto ot = atom->begin_oterm(); ot != atom->end_oterm(); ++ot) {
            const CDB_ATOM_OTERM* core = *ot;
            if (!core->is_used_as(l_oport_io_combout))
                continue;
            const CDB_ATOM_OTERM* pad_oterm = atom->get_output_term_by_type(l_oport_padio, 0);
            VANTE_INTERNAL_CHECK(pad_oterm != 0);
            if (core->get_instance_name() != pad_oterm->get_instance_name())
                continue;
            const unsigned c = id_of(core, "found_oterm");
            const unsigned p = id_of(pad_oterm, "found_oterm");
            // With one side unmarked there is at most one entry, and clearing the core side could
            // lose it.
            if (m_is_used[c] == 0 || m_is_used[p] == 0)
                continue;
            const bool c_rate = m_clk_domain_toggle_rate[c] != l_open;
            const bool p_rate = m_clk_domain_toggle_rate[p] != l_open;
            const bool c_multi = m_has_multiple_clk_domains[c] != 0;
            const bool p_multi = m_has_multiple_clk_domains[p] != 0;
            const bool c_any = c_multi || m_has_multiple_reg_clk_domains[c] != 0;
            const bool p_any = p_multi || m_has_multiple_reg_clk_domains[p] != 0;
            // The three cases of equal verdicts: both have a rate and several clock domains;
            // neither has a rate and both met several domains of some kind; neither has a rate nor
            // a clash. If the pad has a rate and the core side has none, both marks stay.
            if ((c_rate && p_rate && c_multi && p_multi) ||
                (!c_rate && !p_rate && c_any && p_any) ||
                (!c_rate && !p_rate && !c_any && !p_any))
                m_is_used[c] = 0;
        }
    }
}

// Sorts the marked terminals into two outlets: those without a rate become rows of the panel, and
// those with a rate chosen among several clocks become sub-messages of a summary warning.
// Summaries are created when first needed, so a run without findings posts nothing.
void VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN::report_indeterminate_toggle_rates() {
    // Has to run before the rows are built, since it works by clearing marks.
    remove_duplicate_pad_reports();

    RDB_TABLE_OBJECT* indeterminate_toggle_rates_warning_panel =
        rdb_create_table("Indeterminate Toggle Rates");
    VANTE_INTERNAL_CHECK(indeterminate_toggle_rates_warning_panel != 0);
    const auto add_row = [&](const MEM_STL_STRING& first, const MEM_STL_STRING& second) {
        MEM_STL_VECTOR<MEM_STL_STRING> cells;
        cells.push_back(first);
        cells.push_back(second);
        RDB_ROW_OBJECT* table_row = rdb_create_row(cells);
        VANTE_INTERNAL_CHECK(table_row != 0);
        indeterminate_toggle_rates_warning_panel->add_row(table_row);
    };
    // The column titles are an ordinary first row, so the panel is not empty even without
    // findings; has_rows records whether a real row follows.
    add_row(RDB_NODE_COL, RDB_REASON_COL);

    MSG_POST* max_freq = nullptr;        // 222014
    MSG_POST* min_freq = nullptr;        // 222016
    MSG_POST* multiple_no_freq = nullptr; // 222018
    MSG_POST* multiple_reg = nullptr;    // 222019
    MSG_POST* no_domain = nullptr;       // 222013
    bool has_rows = false;
    // Attaches a per-terminal warning to its summary; without a summary it is not kept.
    const auto attach = [](MSG_POST* parent, MSG_POST* sub) {
        // A sub-message that could not be created is left out, and the summary is still posted.
        if (sub == nullptr)
            return;
        if (parent == nullptr)
            delete sub;
        else
            parent->add_msg(sub);
    };

    const CDB_ATOM_NETLIST* atom_netlist = m_sa_data->get_atom_netlist();
    VANTE_INTERNAL_CHECK(atom_netlist != 0);
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr)
            continue;
        if (atom->is_io()) {
            const CDB_ATOM_OTERM* pref_oterm = atom->get_preferred_oterm();
            VANTE_INTERNAL_CHECK(pref_oterm != 0);
            const HDB_INSTANCE_NAME* oterm_iname = pref_oterm->get_instance_name();
            VANTE_INTERNAL_CHECK(oterm_iname != 0);
            // The flag on the name of the preferred terminal decides for the whole atom: without
            // it, none of the IO atom's outputs is reported.
            if (!oterm_iname->check_flag(l_iname_flag_reported))
                continue;
        }
        for (auto ot = atom->begin_oterm(); ot != atom->end_oterm(); ++ot) {
            const unsigned i = id_of(*ot, "found_oterm");
            if (m_is_used[i] == 0)
                continue;
            if (m_clk_domain_toggle_rate[i] == l_open) {
                // A clash between clocks goes before a clash between registers. The two give the
                // same row text but count towards different summaries, 222018 and 222019; a
                // terminal with neither flag falls under 222013.
                if (m_has_multiple_clk_domains[i] != 0) {
                    if (multiple_no_freq == nullptr)
                        multiple_no_freq = vante_msg_multiple_clk_domains_found_no_freq();
                    add_row((*ot)->get_string_hpath(), "Multiple clock domains found");
                } else if (m_has_multiple_reg_clk_domains[i] != 0) {
                    if (multiple_reg == nullptr)
                        multiple_reg = vante_msg_multiple_reg_clk_domains_found_no_freq();
                    add_row((*ot)->get_string_hpath(), "Multiple clock domains found");
                } else {
                    if (no_domain == nullptr)
                        no_domain = vante_msg_no_clk_domains_found();
                    add_row((*ot)->get_string_hpath(), "No valid clock domain found");
                }
                has_rows = true;
            } else if (m_has_multiple_clk_domains[i] != 0) {
                // Held in a local variable so that the c_str() pointer stays valid while the
                // message is made.
                const MEM_STL_STRING path = (*ot)->get_string_hpath();
                // STRICT has no branch here: in that mode a clash leaves a node without a rate,
                // and the terminal is then reported as a row above.
                if (m_mode == MAXIMUM_FREQUENCY) {
                    if (max_freq == nullptr)
                        max_freq = vante_msg_multiple_clk_domains_found_max_freq();
                    attach(max_freq, vante_msg_multiple_oterm_clk_domains_found_max_freq(
                                         path.c_str()));
                } else if (m_mode == MINIMUM_FREQUENCY) {
                    if (min_freq == nullptr)
                        min_freq = vante_msg_multiple_clk_domains_found_min_freq();
                    attach(min_freq, vante_msg_multiple_oterm_clk_domains_found_min_freq(
                                         path.c_str()));
                }
            }
        }
    }

    if (has_rows) {
        RDB_REPORT* report = m_facade->get_report();
        RDB_FOLDER_OBJECT* current_folder =
            report == nullptr ? nullptr : report->get_current_folder();
        // Until it is added to a folder the panel belongs to this method, so it is deleted before
        // the check below raises the internal error.
        if (current_folder == nullptr)
            delete indeterminate_toggle_rates_warning_panel;
        VANTE_INTERNAL_CHECK(current_folder != 0);
        current_folder->add_table(indeterminate_toggle_rates_warning_panel);
    } else {
        // A panel without rows is not shown; it belongs to nobody else.
        delete indeterminate_toggle_rates_warning_panel;
    }

    // The order of posting is fixed by this list and does not depend on which terminal was met
    // first. The terminal warnings go out as part of their summary.
    for (MSG_POST* warning : {max_freq, min_freq, multiple_no_freq, multiple_reg, no_domain}) {
        if (warning == nullptr)
            continue;
        warning->post();
        // The summaries were created in this method and are still its own after posting.
        delete warning;
    }
}
