// Debug names of the transceiver-data keys and texts of their values, for the transceiver
// element dump. A key is named "DEV_POWER_HSSI_<kind>_<n>" unless it carries a name of its own
// ("DEV_POWER_HSSI_INT_LOCATION_X", ...). An ENUM value reads as its number; a cell of the supply
// rows reads as the supply's debug name (column 0) or the voltage's number (column 1).
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "hostlib_device/dev_power_hssi_enums.h"

// The debug name of a key; a key outside its enum's range is a host internal error. The texts
// live for the whole process.
HOST_API const char* astr_get_debug_string(DEV_POWER_HSSI_INT_DATA_ENUM key);
HOST_API const char* astr_get_debug_string(DEV_POWER_HSSI_BOOL_DATA_ENUM key);
HOST_API const char* astr_get_debug_string(DEV_POWER_HSSI_DOUBLE_DATA_ENUM key);
HOST_API const char* astr_get_debug_string(DEV_POWER_HSSI_ENUM_DATA_ENUM key);
HOST_API const char* astr_get_debug_string(DEV_POWER_HSSI_2D_INT_DATA_ENUM key);

// The text of one cell of a 2D table into *text: true when the key is in range and text is not
// null; false (text untouched) otherwise.
HOST_API bool astr_get_enum_data_debug_string(DEV_POWER_HSSI_2D_INT_DATA_ENUM key, int row,
                                              int column, int value, MEM_STL_STRING* text);
// The text of an ENUM datum into *text, by the same rule.
HOST_API bool astr_get_enum_data_debug_string(DEV_POWER_HSSI_ENUM_DATA_ENUM key, int value,
                                              MEM_STL_STRING* text);
