// The user's clock settings and the timing build of the compiled design from them.
#include "hostlib_timingclocks/tdc_clock_settings.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_timingclocks/tdc.h"
#include "hostlib_timingnetlist/tdb.h"
#include "hostlib_timingnetlist/tdb_atom_builder.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// Turns the stored clock settings into clocks on a freshly built timing netlist. A build releases
// the previous netlist, creates a new one from the atom netlist and runs TDC_CLOCK_BUILD over it,
// which resolves target names to nodes, declares the user clocks in settings order and then
// derives clocks for PLL outputs. The user clocks must come first, because the PLL step reads
// their periods from m_period_of and skips outputs already listed there. Settings and netlist live
// in two process-wide objects that a host reset empties, and a changed setting takes effect at the
// next build.
constexpr DB_OUTPUT_PORT_TYPE l_oport_pll_clk2 = static_cast<DB_OUTPUT_PORT_TYPE>(350);

// Allocated on first use and never deleted, so it does not depend on the order in which static
// objects are built or destroyed. A reset assigns to the same object, which keeps pointers from
// tdc_get_clock_settings valid.
TDC_CLOCK_SETTINGS& l_settings() {
    static TDC_CLOCK_SETTINGS* s_settings = new TDC_CLOCK_SETTINGS();
    return *s_settings;
}

std::unique_ptr<TDB_NETLIST>& l_built() {
    static std::unique_ptr<TDB_NETLIST>* s_built = new std::unique_ptr<TDB_NETLIST>();
    return *s_built;
}

void l_reset() {
    l_settings() = TDC_CLOCK_SETTINGS();
    l_built().reset();
}

// The constructor runs during static initialization and hands over only the address of l_reset, so
// neither the settings nor the netlist holder has to exist yet.
struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
const RESET_REGISTRATION s_reset_registration;

// The name of a target: levels separated by '|', '/' or '.' outside brackets, below one of the
// roots of the current name manager.
HDB_INSTANCE_NAME* l_find_name(const std::string& text) {
    std::string path;
    int depth = 0;
    for (char c : text) {
        // Brackets shield the separators inside them: "u1/sub.q[3]" becomes "u1|sub|q[3]", while
        // the dot in "[a.b]" stays.
        depth += c == '[' ? 1 : (c == ']' ? -1 : 0);
        path += depth <= 0 && (c == '/' || c == '.') ? '|' : c;
    }
    // Roots are tried in order and the first match wins; a null result ends up as an unresolved
    // target.
    for (HDB_INSTANCE_NAME* root : hdb_get_current_name_mgr()->hb_roots())
        if (HDB_INSTANCE_NAME* name = root->find_in_descendants(path.c_str(), false))
            return name;
    return nullptr;
}

bool l_drives_something(const CDB_ATOM_OTERM* oterm) {
    return oterm->begin_iterm_fanout() != oterm->end_iterm_fanout();
}

} // namespace

// The build of the clocks of one timing netlist.
class TDC_CLOCK_BUILD {
public:
    explicit TDC_CLOCK_BUILD(const TDB_NETLIST& timing) : m_timing(timing) {}

    void declare() {
        TDC_CLOCK_SETTINGS& settings = l_settings();
        settings.m_unresolved.clear();
        // The names of the targets, then the nodes that carry them.
        std::vector<std::vector<HDB_INSTANCE_NAME*>> names(settings.m_clocks.size());
        std::unordered_map<const HDB_INSTANCE_NAME*, std::vector<TDB_NODE*>> nodes_of_name;
        for (size_t c = 0; c < settings.m_clocks.size(); ++c) {
            for (const TDC_CLOCK_TARGET& target : settings.m_clocks[c].targets) {
                HDB_INSTANCE_NAME* name = l_find_name(target.name);
                names[c].push_back(name);
                // Enters the name with an empty list, so that one pass over the nodes below can
                // serve all targets and ignore every other name.
                if (name != nullptr)
                    nodes_of_name[name];
            }
        }
        for (TDB_NODE* node : m_timing.get_nodes()) {
            const CDB_ATOM_OTERM* oterm = node->get_any_oterm(2);
            auto at = nodes_of_name.find(oterm->get_instance_name());
            if (at != nodes_of_name.end())
                at->second.push_back(node);
        }
        for (size_t c = 0; c < settings.m_clocks.size(); ++c) {
            const TDC_CLOCK_SETTING& clock = settings.m_clocks[c];
            std::vector<TDB_NODE*> targets;
            for (size_t t = 0; t < clock.targets.size(); ++t) {
                TDB_NODE* node = names[c][t] == nullptr
                                     ? nullptr
                                     : pick(clock.targets[t].kind, nodes_of_name[names[c][t]]);
                if (node == nullptr)
                    settings.m_unresolved.push_back(
                        TDC_UNRESOLVED_TARGET{clock.name, clock.targets[t]});
                else
                    targets.push_back(node);
            }
            // The clock is declared even when some or all of its targets are missing, so each user
            // clock uses up one identifier and its number equals its index in the settings.
            add(clock.period_ps, clock.duty_cycle, targets);
        }
        derive_pll_clocks();
    }

private:
    // The node of a target among the nodes of its name: a port is a pin's pad-io output; a net
    // the connected terminal of the name, else its first.
    static TDB_NODE* pick(TDC_CLOCK_TARGET_KIND kind, const std::vector<TDB_NODE*>& nodes) {
        for (TDB_NODE* node : nodes) {
            const CDB_ATOM_OTERM* oterm = node->get_any_oterm(2);
            if (kind == TDC_CLOCK_TARGET_PORT) {
                if (oterm->get_my_node()->is_io() && oterm->get_any_usage_as() == HB_OPORT_PADIO)
                    return node;
            } else if (l_drives_something(oterm)) {
                return node;
            }
        }
        // A net whose outputs all drive nothing still gets the node at the lowest position, since
        // the list follows node order; a port has no such fallback. The list is empty when the
        // name exists in the hierarchy but no timing node carries it, and front() must not run
        // then.
        return kind == TDC_CLOCK_TARGET_NET && !nodes.empty() ? nodes.front() : nullptr;
    }

    void add(int period_ps, double duty_cycle, const std::vector<TDB_NODE*>& targets) {
        TDC_CLOCK_UTIL* util = tdc_get_clock_util();
        util->hb_add_clock(m_next_id++, period_ps, duty_cycle, targets);
        for (TDB_NODE* node : targets) {
            // Several clocks may share a target, so a node already marked is not marked again.
            if (!util->is_clock_node(node, false))
                util->hb_mark_clock_node(node);
            // A later clock on the same terminal replaces the period: after 10000 and then 8000, a
            // PLL fed from it derives from 8000.
            m_period_of[node->get_any_oterm(2)] = period_ps;
        }
    }

    // The period of the clock on a terminal, or on the pad of the pin whose core side it is;
    // TDC_INT_NOT_SET when none.
    int period_at(const CDB_ATOM_OTERM* oterm) const {
        auto at = m_period_of.find(oterm);
        if (at != m_period_of.end())
            return at->second;
        const CDB_ATOM_NODE* atom = oterm->get_my_node();
        // A port clock is recorded on the pad-io terminal, but a PLL is fed from the pin's core
        // side. With 10000 recorded on the pad, this second lookup gives 10000 for the core-side
        // output too.
        if (atom->is_io() && oterm->get_any_usage_as() != HB_OPORT_PADIO) {
            at = m_period_of.find(atom->get_output_term_by_type(HB_OPORT_PADIO, 0));
            if (at != m_period_of.end())
                return at->second;
        }
        return TDC_INT_NOT_SET;
    }

    void derive_pll_clocks() {
        // Node order matters: add() records each derived period, so a PLL visited later finds it
        // through period_at.
        for (TDB_NODE* node : m_timing.get_nodes()) {
            const CDB_ATOM_OTERM* oterm = node->get_any_oterm(2);
            const CDB_ATOM_NODE* pll = oterm->get_my_node();
            if (!pll->is_pll() || !l_drives_something(oterm) ||
                (oterm->get_any_usage_as() != HB_OPORT_CLK &&
                 oterm->get_any_usage_as() != l_oport_pll_clk2) ||
                m_period_of.count(oterm) != 0)
                continue;
            int period = TDC_INT_NOT_SET;
            const CDB_ATOM_ITERM* refclk = pll->get_input_term_by_type(HB_IPORT_REFCLK, 0);
            const CDB_ATOM_OTERM* source =
                refclk != nullptr && refclk->is_used() ? refclk->get_source() : nullptr;
            const int input_period = source == nullptr ? TDC_INT_NOT_SET : period_at(source);
            // The source may carry a clock recorded without a period, when an earlier PLL could
            // not derive one, so finding an entry in the map is not enough to calculate from.
            if (input_period != TDC_INT_NOT_SET && input_period > 0)
                period = CUT_PLL_UTIL::get_real_output_clock_period(
                    pll, oterm->get_any_usage_as(), oterm->get_index(), input_period);
            // A missing or non-positive result still declares the clock, with TDC_INT_NOT_SET as
            // its period, so the output is a clock node either way.
            add(period != TDC_INT_NOT_SET && period > 0 ? period : TDC_INT_NOT_SET, 0.5, {node});
        }
    }

    const TDB_NETLIST& m_timing;
    int m_next_id = 0;
    std::unordered_map<const CDB_ATOM_OTERM*, int> m_period_of; // clock periods by target
};

// Replacing in place keeps the clock's position, and with it the identifier it gets at the next
// build.
void TDC_CLOCK_SETTINGS::set_clock(const TDC_CLOCK_SETTING& clock) {
    for (TDC_CLOCK_SETTING& known : m_clocks) {
        if (known.name == clock.name) {
            known = clock;
            return;
        }
    }
    m_clocks.push_back(clock);
}

// The name is compared as plain text. A net target of the same name does not count, and a clock
// with two targets stays even if one of them is this port.
void TDC_CLOCK_SETTINGS::remove_clocks_of_port(const std::string& port) {
    m_clocks.erase(std::remove_if(m_clocks.begin(), m_clocks.end(),
                                  [&port](const TDC_CLOCK_SETTING& clock) {
                                      return clock.targets.size() == 1 &&
                                             clock.targets[0].kind == TDC_CLOCK_TARGET_PORT &&
                                             clock.targets[0].name == port;
                                  }),
                   m_clocks.end());
}

TDC_CLOCK_SETTINGS* tdc_get_clock_settings() {
    return &l_settings();
}

TDB_NETLIST* tdc_build_design_timing_netlist(const CDB_ATOM_NETLIST& netlist) {
    // Must come first: identifiers restart at 0 for each build, and clocks left from the previous
    // one would refer to freed nodes. Netlist pointers returned earlier are invalid from here on.
    tdc_release_design_timing_netlist();
    l_built().reset(tdb_build_timing_netlist(netlist));
    TDC_CLOCK_BUILD(*l_built()).declare();
    return l_built().get();
}

void tdc_release_design_timing_netlist() {
    // With no netlist built here the clock utility is left alone, so clocks declared on it for a
    // hand-built netlist survive.
    if (l_built() == nullptr)
        return;
    l_built().reset();
    tdc_get_clock_util()->hb_reset();
}
