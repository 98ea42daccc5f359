// Settings files of the reference host: "name=value" lines loaded into the host's INI variables
// before the libraries read them, and the checks that tell the user about a value the libraries
// would pass over in silence.
#pragma once

#include <string>
#include <vector>

// Loads the settings file at path. False, with "<path>: cannot read the settings file: <reason>"
// or "<path>:<line>: not a setting (name=value)" in *error, when the file cannot be read or has a
// bad line. On success *warnings (when non-null) gets one line per setting whose value will be
// passed over, naming the value kept.
bool vante_run_load_settings(const std::string& path, std::string* error,
                             std::vector<std::string>* warnings);

// The note for a scan that stops early (vante_vcd_stop_after_percent of 0 or more), "" otherwise.
std::string vante_run_stop_after_percent_note();
