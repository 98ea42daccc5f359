// Process-wide reset of the host stand-in. Every host library that keeps state registers a reset
// hook at load; tests call hb_host_reset_all() before each test so that no state leaks between
// them. Message-identifier and module registrations made at load survive a reset.
#pragma once

#include "hostlib_common/host_export.h"

typedef void (*HB_RESET_HOOK)();

// Registers a hook that hb_host_reset_all() calls; safe to call from static initialisers.
HOST_API void hb_register_reset_hook(HB_RESET_HOOK hook);

// Calls every registered hook in registration order.
HOST_API void hb_host_reset_all();
