// Timing analysis root and timing database manager of the host stand-in.
#include "hostlib_timingapi/tapi.h"

#include "hostlib_common/host_reset.h"

namespace {

TAPI_HB_START& l_last_start() {
    // Allocated on first use and never deleted, so the record can still be read while other static
    // objects are being destroyed.
    static TAPI_HB_START* s_last = new TAPI_HB_START();
    return *s_last;
}

int s_live_roots = 0; // TAPI_ROOT objects alive

TAPI_DB_MANAGER& l_db_manager() {
    static TAPI_DB_MANAGER* s_manager = new TAPI_DB_MANAGER();
    return *s_manager;
}

// The live-root count is left alone: roots that outlive a reset still decrement it in their
// destructors, so zeroing it here would drive it negative.
void l_reset() {
    l_last_start() = TAPI_HB_START();
    l_db_manager().hb_reset();
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
const RESET_REGISTRATION s_reset_registration;

} // namespace

TAPI_ROOT::TAPI_ROOT(CMP_FACADE* facade, bool) : m_facade(facade) { ++s_live_roots; }

TAPI_ROOT::~TAPI_ROOT() { --s_live_roots; }

bool TAPI_ROOT::start(int invoke_mode, bool b1, int timing_model, bool b2,
                      const void* edge_delays, bool b3) {
    TAPI_HB_START& last = l_last_start();
    // The old count is read before the whole record is overwritten; after two starts it holds 2,
    // so the third stores 3.
    const int count = last.count + 1;
    last = TAPI_HB_START{invoke_mode, b1, timing_model, b2, edge_delays, b3, count};
    return true;
}

const TAPI_HB_START& TAPI_ROOT::hb_last_start() { return l_last_start(); }

int TAPI_ROOT::hb_live_count() { return s_live_roots; }

TAPI_DB_MANAGER* tapi_get_db_manager(void*) { return &l_db_manager(); }
