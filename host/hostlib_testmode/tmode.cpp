// Regression-test mode: one process-wide flag, off by default and after a reset.
#include "hostlib_testmode/tmode.h"

#include "hostlib_common/host_reset.h"

namespace {

bool s_regression_test_mode = false; // the switch

void l_reset() {
    s_regression_test_mode = false;
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
} s_reset_registration;

} // namespace

bool tmode_is_regression_test_mode() {
    return s_regression_test_mode;
}

void hb_tmode_set(bool on) {
    s_regression_test_mode = on;
}
