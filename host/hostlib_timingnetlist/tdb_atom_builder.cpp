// The timing netlist of a compiled design from its atom netlist.
#include "hostlib_timingnetlist/tdb_atom_builder.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_timingnetlist/tdb.h"

#include <vector>

namespace {

bool l_is_core_output(const CDB_ATOM_OTERM* oterm) {
    return oterm->get_any_usage_as() == HB_OPORT_IO_COMBOUT ||
           oterm->get_any_usage_as() == HB_OPORT_IO_ALT;
}

constexpr DB_INPUT_PORT_TYPE l_iport_clkctrl_clk = static_cast<DB_INPUT_PORT_TYPE>(69);
constexpr DB_INPUT_PORT_TYPE l_iport_clkctrl_select = static_cast<DB_INPUT_PORT_TYPE>(272);

// The clock input a clock-control block passes on: the number its constant select inputs give
// (bit k of select input k tied to VCC; a number beyond every clock input's index when a select
// of index 16 or more is); -1 when a select is driven by a signal (every clock input may pass).
int l_selected_clock(const CDB_ATOM_NODE* atom) {
    constexpr int l_no_input = 1 << 16;
    int selected = 0;
    for (auto iterm = atom->begin_iterm(); iterm != atom->end_iterm(); ++iterm) {
        if ((*iterm)->get_any_usage_as() != l_iport_clkctrl_select)
            continue;
        if ((*iterm)->is_logical_vcc()) {
            selected =
                (*iterm)->get_index() >= 16 ? l_no_input : selected | (1 << (*iterm)->get_index());
        } else if (!(*iterm)->is_logical_gnd()) {
            return -1;
        }
    }
    return selected;
}

// Whether an input passes through its atom at all: every input but the clock inputs of a
// clock-control block that its constant selects leave out.
bool l_passes(const CDB_ATOM_ITERM* iterm) {
    const CDB_ATOM_NODE* atom = iterm->get_my_node();
    if (iterm->get_any_usage_as() != l_iport_clkctrl_clk ||
        !(atom->is_clock_control_kind_1() || atom->is_clock_control_kind_2()))
        return true;
    const int selected = l_selected_clock(atom);
    return selected < 0 || iterm->get_index() == static_cast<unsigned>(selected);
}

// The nodes of each atom: the position of its first node and how many it has, by atom id.
struct ATOM_NODES {
    std::vector<unsigned> first;
    std::vector<unsigned> count;
};

} // namespace

TDB_NETLIST* tdb_build_timing_netlist(const CDB_ATOM_NETLIST& netlist) {
    TDB_NETLIST* timing = new TDB_NETLIST();
    ATOM_NODES nodes;
    unsigned max_id = 0;
    for (auto atom = netlist.begin_node_list(); atom != netlist.end_node_list(); ++atom)
        if (*atom != nullptr && (*atom)->get_id() > max_id)
            max_id = (*atom)->get_id();
    nodes.first.assign(static_cast<size_t>(max_id) + 1, 0);
    nodes.count.assign(static_cast<size_t>(max_id) + 1, 0);

    // One node per used output terminal.
    for (auto atom = netlist.begin_node_list(); atom != netlist.end_node_list(); ++atom) {
        if (*atom == nullptr)
            continue;
        const unsigned id = (*atom)->get_id();
        nodes.first[id] = static_cast<unsigned>(timing->get_nodes().size());
        for (auto oterm = (*atom)->begin_oterm(); oterm != (*atom)->end_oterm(); ++oterm) {
            timing->hb_add_node(*oterm, (*oterm)->is_registered() ? TDB_NODE_FLAG_REGISTER : 0u);
            ++nodes.count[id];
        }
    }

    // Edges, by source node along the fan-out chain of its terminal.
    const std::vector<TDB_NODE*>& all = timing->get_nodes();
    for (TDB_NODE* src : all) {
        const CDB_ATOM_OTERM* oterm = src->get_any_oterm(2);
        const CDB_ATOM_NODE* owner = oterm->get_my_node();
        // A pin that reads its pad: the pad reaches the core side.
        if (owner->is_io() && oterm->get_any_usage_as() == HB_OPORT_PADIO && owner->is_input_io()) {
            const unsigned first = nodes.first[owner->get_id()];
            for (unsigned k = 0; k < nodes.count[owner->get_id()]; ++k)
                if (l_is_core_output(all[first + k]->get_any_oterm(2)))
                    timing->hb_add_edge(src, all[first + k]);
        }
        for (auto dest = oterm->begin_iterm_fanout(); dest != oterm->end_iterm_fanout(); ++dest) {
            const CDB_ATOM_ITERM* iterm = *dest;
            if (!iterm->is_used() || !l_passes(iterm))
                continue;
            const CDB_ATOM_NODE* atom = iterm->get_my_node();
            const unsigned first = nodes.first[atom->get_id()];
            const bool is_clock = iterm->get_any_usage_as() == HB_IPORT_CLK;
            for (unsigned k = 0; k < nodes.count[atom->get_id()]; ++k) {
                TDB_NODE* dst = all[first + k];
                const CDB_ATOM_OTERM* out = dst->get_any_oterm(2);
                if (atom->is_io()) {
                    if (out->get_any_usage_as() == HB_OPORT_PADIO)
                        timing->hb_add_edge(src, dst);
                } else if (!is_clock || out->is_registered()) {
                    timing->hb_add_edge(src, dst, is_clock);
                }
            }
        }
    }
    return timing;
}
