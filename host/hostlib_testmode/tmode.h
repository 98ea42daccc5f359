// Regression-test mode of the host program: a process-wide switch that the host's test runs turn
// on. Off by default; a reset turns it off.
#pragma once

#include "hostlib_common/host_export.h"

// True while the program runs in regression-test mode.
HOST_API bool tmode_is_regression_test_mode();

// Test face: turns regression-test mode on or off.
HOST_API void hb_tmode_set(bool on);
