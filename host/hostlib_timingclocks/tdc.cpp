// Timing accessories and clock utility of the host stand-in.
#include "hostlib_timingclocks/tdc.h"

#include <algorithm>

#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"
#include "hostlib_timingclocks/tdc_clock_settings.h"

namespace {

TDC_ACCESSORIES& l_accessories() {
    static TDC_ACCESSORIES* s_accessories = new TDC_ACCESSORIES();
    return *s_accessories;
}

TDC_CLOCK_UTIL& l_clock_util() {
    static TDC_CLOCK_UTIL* s_clock_util = new TDC_CLOCK_UTIL();
    return *s_clock_util;
}

void l_reset() {
    l_accessories().hb_reset();
    l_clock_util().hb_reset();
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
const RESET_REGISTRATION s_reset_registration;

} // namespace

bool TDC_ACCESSORIES::build_timing_netlist(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist,
                                           const TDC_BUILD_OPTIONS* options, int mode,
                                           bool flag) {
    // The check comes before any member changes, so a rejected call leaves the last build record
    // and its count untouched. The report never returns, which makes the dereference of options
    // below valid.
    if (options == nullptr)
        MSG_INTERNAL_ERROR::report("options != nullptr", "HOST", __FILE__, __LINE__);
    m_last_build.facade = facade;
    m_last_build.netlist = netlist;
    m_last_build.options = *options;
    m_last_build.mode = mode;
    m_last_build.flag = flag;
    ++m_last_build.count;
    // A netlist handed in by a test wins over the design's own and stays set, so later builds make
    // it current again until it is replaced or reset. The assignment also discards whatever
    // hb_set_current had put there.
    m_current = m_to_build;
    // Without a hand-built netlist, the design's own.
    if (m_current == nullptr && netlist != nullptr)
        m_current = tdc_build_design_timing_netlist(*netlist);
    return m_current != nullptr;
}

// The current pointer is dropped before the design's netlist is freed, so get_timing_netlist
// cannot return a dangling one. m_to_build is kept for the next build, and the release is counted
// even when nothing was current.
void TDC_ACCESSORIES::release_timing_netlist() {
    m_current = nullptr;
    tdc_release_design_timing_netlist();
    ++m_release_count;
}

void TDC_ACCESSORIES::hb_reset() {
    m_to_build = nullptr;
    m_current = nullptr;
    m_last_build = TDC_HB_BUILD_CALL();
    m_release_count = 0;
}

bool TDC_CLOCK_UTIL::is_clock_node(const TDB_NODE* node, bool) const {
    return node != nullptr &&
           std::find(m_clock_nodes.begin(), m_clock_nodes.end(), node) != m_clock_nodes.end();
}

void TDC_CLOCK_UTIL::get_clock_ids(std::vector<int>& out) const {
    for (const CLOCK& clock : m_clocks)
        out.push_back(clock.id);
}

// The first declaration wins when an id occurs twice: with id 7 declared at 1000 ps and again at
// 2000 ps, lookups give 1000, while get_clock_ids lists 7 twice. The result points into m_clocks,
// so adding a clock or resetting can invalidate it.
const TDC_CLOCK_UTIL::CLOCK* TDC_CLOCK_UTIL::find(int clock_id) const {
    for (const CLOCK& clock : m_clocks)
        if (clock.id == clock_id)
            return &clock;
    return nullptr;
}

void TDC_CLOCK_UTIL::get_clock_targets(int clock_id, std::vector<TDB_NODE*>& out) const {
    if (const CLOCK* clock = find(clock_id))
        out.insert(out.end(), clock->targets.begin(), clock->targets.end());
}

int TDC_CLOCK_UTIL::get_clock_period(int clock_id) const {
    const CLOCK* clock = find(clock_id);
    // An unknown id and a clock declared without a period give the same value, so callers cannot
    // tell them apart here.
    return clock == nullptr ? TDC_INT_NOT_SET : clock->period_ps;
}

double TDC_CLOCK_UTIL::get_clock_duty_cycle(int clock_id) const {
    const CLOCK* clock = find(clock_id);
    return clock == nullptr ? -1.0 : clock->duty_cycle;
}

void TDC_CLOCK_UTIL::hb_add_clock(int clock_id, int period_ps, double duty_cycle,
                                  const std::vector<TDB_NODE*>& targets) {
    m_clocks.push_back(CLOCK{clock_id, period_ps, duty_cycle, targets});
}

void TDC_CLOCK_UTIL::hb_mark_clock_node(const TDB_NODE* node) { m_clock_nodes.push_back(node); }

void TDC_CLOCK_UTIL::hb_reset() {
    m_clocks.clear();
    m_clock_nodes.clear();
}

TDC_ACCESSORIES* tdc_get_accessories() { return &l_accessories(); }
TDC_CLOCK_UTIL* tdc_get_clock_util() { return &l_clock_util(); }
