// The advanced timing estimator of the host: a delay estimate, in picoseconds, from an output
// terminal to one of the input terminals it drives. The stand-in is simple and deterministic: a
// delay set for the input with hb_set_delay_ps wins; otherwise the delay is a base delay plus an
// increment per input terminal the output drives (defaults 100 ps and 10 ps, so an output with one
// fan-out input gives 110 ps). Estimators are made and destroyed through the two static
// operations, are tracked under module "HOST", and their creation can be made to fail for tests.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

#include <cstddef>

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;

// Default delay rule of the stand-in: base + per-fan-out increment x fan-out count of the source.
constexpr int HB_ESTIMATOR_DEFAULT_BASE_DELAY_PS = 100;
constexpr int HB_ESTIMATOR_DEFAULT_FANOUT_DELAY_PS = 10;

class HOST_API TIM_ADVANCED_ESTIMATOR {
public:
    MEM_CLASS_OPERATORS("HOST")

    // A new estimator over the segment (not used by the stand-in; may be null). The flag has no
    // effect. Null when creation is made to fail (hb_fail_create_after) or the allocation fails.
    // The caller destroys it with destroy_advanced_estimator.
    static TIM_ADVANCED_ESTIMATOR* create_advanced_estimator(MEM_SEGMENT* segment, bool flag);
    // Destroys an estimator made by create_advanced_estimator; null is ignored. Any other pointer
    // (or one destroyed already) is the host internal error "estimator made by
    // create_advanced_estimator".
    static void destroy_advanced_estimator(TIM_ADVANCED_ESTIMATOR* estimator);

    // Estimated delay in picoseconds from oterm to iterm: the delay set for iterm with
    // hb_set_delay_ps, else base + increment x the number of inputs oterm drives (see
    // hb_set_default_delay_ps). iterm need not be driven by oterm. Null terminals are the host
    // internal error "estimate_delay of null terminals".
    int estimate_delay(const CDB_ATOM_OTERM* oterm, const CDB_ATOM_ITERM* iterm) const;

    TIM_ADVANCED_ESTIMATOR(const TIM_ADVANCED_ESTIMATOR&) = delete;
    TIM_ADVANCED_ESTIMATOR& operator=(const TIM_ADVANCED_ESTIMATOR&) = delete;

    // Test face (process-wide, cleared by a reset).
    // The delay of every estimate to this input terminal, in picoseconds.
    static void hb_set_delay_ps(const CDB_ATOM_ITERM* iterm, int delay_ps);
    // Forgets the delay set for the input terminal.
    static void hb_clear_delay_ps(const CDB_ATOM_ITERM* iterm);
    // The default rule: base_ps + fanout_ps x fan-out count (a reset restores 100 and 10).
    static void hb_set_default_delay_ps(int base_ps, int fanout_ps);
    // The n-th next create_advanced_estimator call (1 = the very next) returns null, once; 0 off.
    static void hb_fail_create_after(long n);
    // Estimators made and not yet destroyed.
    static size_t hb_live_count();
    // create_advanced_estimator calls since the last reset, failed ones included.
    static size_t hb_create_count();

private:
    TIM_ADVANCED_ESTIMATOR() = default;
    ~TIM_ADVANCED_ESTIMATOR() = default;
};
