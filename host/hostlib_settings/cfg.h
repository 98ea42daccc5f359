// INI variables of the host, held in memory. A variable is set by tests (hb_cfg_set) or loaded
// from a settings file of "name=value" lines. On/off texts, case-insensitive: "on", "true", "yes",
// "1" are on; "off", "false", "no", "0" are off; any other text, or none, gives the default.
#pragma once

#include <string>

#include "hostlib_common/host_export.h"

// The variable's text; "" when unset. The pointer stays valid until the variable changes.
HOST_API const char* cfg_get_value(const char* name);
// The variable as an on/off switch.
HOST_API bool cfg_is_on(const char* name, bool default_value = false);
// The variable as a decimal int (the whole text must be one); otherwise default_value.
HOST_API int cfg_get_int_value(const char* name, int default_value);

// Test face.
HOST_API void hb_cfg_set(const char* name, const char* text);
HOST_API void hb_cfg_unset(const char* name);
HOST_API void hb_cfg_clear();
// Loads "name=value" lines ('#' starts a comment line; blank lines are skipped; blanks around
// name and value are trimmed; a later line overrides an earlier one). Returns false when the file
// cannot be read (see fio_read_whole_file: a directory, a device, a FIFO without data or a read
// error loads nothing) or has a bad line (no "=", or an empty name); the good lines of a readable
// file are loaded all the same. *error_line gets the number (1-based) of the first bad line, 0
// when there is none; *error_text says what is wrong ("" on success).
HOST_API bool hb_cfg_load_file(const char* path, int* error_line = nullptr,
                               std::string* error_text = nullptr);
// How often the system read a variable (cfg_get_value, cfg_is_on, cfg_get_int_value, set or
// not) since the last reset. A reset (hb_host_reset_all) empties the store and these counts.
HOST_API int hb_cfg_read_count(const char* name);
