// Debug names of device enums: a power supply is "SUPPLY_<n>" and a power region "REGION_<n>"
// (so the supply-override settings read "vante_force_power_supply_SUPPLY_24_REGION_1"). The texts
// live for the whole process.
#pragma once

#include "hostlib_common/host_export.h"
#include "hostlib_device/dev_enums.h"

// The debug name of a supply (0 .. DEV_POWER_SUPPLY_MAX - 1); host internal error otherwise.
HOST_API const char* astr_get_debug_string(DEV_POWER_SUPPLY_ENUM supply);
// The debug name of a region (0 .. DEV_POWER_REGION_MAX - 1); host internal error otherwise.
HOST_API const char* astr_get_debug_string(DEV_POWER_REGION_ENUM region);
