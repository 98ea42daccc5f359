// The host's advanced timing estimator stand-in: per-input delays set by tests, else a base delay
// plus a per-fan-out increment of the driving output. Live estimators are kept in a set so that a
// destroy of anything else is caught; the set survives resets like every live block.
#include "hostlib_estimator/tim_estimator.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"

#include <map>
#include <set>

#define TIM_HOST_CHECK(cond, text)                                                                 \
    do {                                                                                           \
        if (!(cond))                                                                               \
            MSG_INTERNAL_ERROR::report(text, "HOST", __FILE__, __LINE__);                          \
    } while (0)

namespace {

struct ESTIMATOR_STATE {
    std::map<const CDB_ATOM_ITERM*, int> delays;  // delays set per input terminal, picoseconds
    std::set<const TIM_ADVANCED_ESTIMATOR*> live; // estimators made and not destroyed
    int base_delay_ps = HB_ESTIMATOR_DEFAULT_BASE_DELAY_PS;     // default rule: base delay
    int fanout_delay_ps = HB_ESTIMATOR_DEFAULT_FANOUT_DELAY_PS; // default rule: per fan-out input
    long fail_create_after = 0; // countdown to an injected failure; 0 = off
    size_t create_count = 0;    // create calls since the last reset
};

// Built on first use and never destroyed, so static objects may use it in any order.
ESTIMATOR_STATE& l_state() {
    static ESTIMATOR_STATE* state = new ESTIMATOR_STATE;
    return *state;
}

void l_reset() {
    ESTIMATOR_STATE& state = l_state();
    state.delays.clear();
    state.base_delay_ps = HB_ESTIMATOR_DEFAULT_BASE_DELAY_PS;
    state.fanout_delay_ps = HB_ESTIMATOR_DEFAULT_FANOUT_DELAY_PS;
    state.fail_create_after = 0;
    state.create_count = 0;
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
const RESET_REGISTRATION s_reset_registration;

} // namespace

TIM_ADVANCED_ESTIMATOR* TIM_ADVANCED_ESTIMATOR::create_advanced_estimator(MEM_SEGMENT* segment,
                                                                          bool flag) {
    static_cast<void>(segment);
    static_cast<void>(flag);
    ESTIMATOR_STATE& state = l_state();
    ++state.create_count;
    if (state.fail_create_after > 0 && --state.fail_create_after == 0)
        return nullptr;
    TIM_ADVANCED_ESTIMATOR* estimator = new (__FILE__) TIM_ADVANCED_ESTIMATOR();
    if (estimator != nullptr)
        state.live.insert(estimator);
    return estimator;
}

void TIM_ADVANCED_ESTIMATOR::destroy_advanced_estimator(TIM_ADVANCED_ESTIMATOR* estimator) {
    if (estimator == nullptr)
        return;
    ESTIMATOR_STATE& state = l_state();
    TIM_HOST_CHECK(state.live.erase(estimator) == 1, "estimator made by create_advanced_estimator");
    delete estimator;
}

int TIM_ADVANCED_ESTIMATOR::estimate_delay(const CDB_ATOM_OTERM* oterm,
                                           const CDB_ATOM_ITERM* iterm) const {
    TIM_HOST_CHECK(oterm != nullptr && iterm != nullptr, "estimate_delay of null terminals");
    const ESTIMATOR_STATE& state = l_state();
    auto found = state.delays.find(iterm);
    if (found != state.delays.end())
        return found->second;
    return state.base_delay_ps + state.fanout_delay_ps * static_cast<int>(oterm->hb_fanout_count());
}

void TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(const CDB_ATOM_ITERM* iterm, int delay_ps) {
    l_state().delays[iterm] = delay_ps;
}

void TIM_ADVANCED_ESTIMATOR::hb_clear_delay_ps(const CDB_ATOM_ITERM* iterm) {
    l_state().delays.erase(iterm);
}

void TIM_ADVANCED_ESTIMATOR::hb_set_default_delay_ps(int base_ps, int fanout_ps) {
    l_state().base_delay_ps = base_ps;
    l_state().fanout_delay_ps = fanout_ps;
}

void TIM_ADVANCED_ESTIMATOR::hb_fail_create_after(long n) {
    l_state().fail_create_after = n;
}

size_t TIM_ADVANCED_ESTIMATOR::hb_live_count() {
    return l_state().live.size();
}

size_t TIM_ADVANCED_ESTIMATOR::hb_create_count() {
    return l_state().create_count;
}
