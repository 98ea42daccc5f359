// Texts of the device's voltage options, as the project's settings name them (e.g. "ON" or a
// level). The stand-in knows only the texts a test gives; a host reset forgets them.
// A text that names no option is answered by the exists query; the get query requires one.
#pragma once

#include "hostlib_common/host_export.h"
#include "hostlib_device/dev_enums.h"

// Whether the text names a voltage option (a null text names none).
HOST_API bool dstr_exists_dev_voltage_option_enum_by_string(const char* text);
// The voltage option the text names; the host's internal error for a text that names none.
HOST_API DEV_VOLTAGE_OPTION_ENUM dstr_get_dev_voltage_option_enum_by_string(const char* text);

// Test face: makes the text name the option.
HOST_API void hb_dstr_set_voltage_option_string(const char* text, DEV_VOLTAGE_OPTION_ENUM option);
