// Clocks from the user in the form of the ecosystem: the create_clock commands of an SDC
// constraints file and the --clock PORT=FREQ options of the command line, turned into the host's
// clock settings (TDC_CLOCK_SETTING). Of an SDC file only these commands are read:
//   create_clock [-name N] -period P [-waveform {RISE FALL}] [-add] [-comment TEXT]
//                [get_ports {X ...}] [get_nets {X ...}]
//   set_units -time ps|ns|us|ms|s       (the unit of later periods and edges; ns at the start)
// Every other command is skipped with a note. A clock without -name takes the name of its first
// target; a clock defined again by name replaces the earlier one. Periods are whole picoseconds
// (rounded): a period of 0 or less, or one outside 1 ps .. 2147483647 ps, is refused with its
// line, as are a waveform whose fall edge does not follow its rise edge within one period, an
// unknown option or target form, and a command that does not end.
#pragma once

#include "hostlib_timingclocks/tdc_clock_settings.h"

#include <string>
#include <vector>

// What one SDC file gave.
struct VANTE_RUN_SDC {
    std::vector<TDC_CLOCK_SETTING> clocks; // in file order, a redefined clock in its first place
    std::vector<std::string> notes;        // "<source>:<line>: <command> skipped ..." lines
};

// Reads SDC text; source names the text in messages. On a fault returns false with
// "<source>:<line>: <reason>" in *error, and *sdc is left as it was.
bool vante_run_read_sdc_text(const std::string& text, const std::string& source, VANTE_RUN_SDC* sdc,
                             std::string* error);
// The same on a file (line 0 when it cannot be read).
bool vante_run_read_sdc_file(const std::string& path, VANTE_RUN_SDC* sdc, std::string* error);

// Reads "PORT=FREQ", FREQ a number with the unit MHz or GHz (a frequency) or ns (a period),
// case-insensitive: a clock named PORT on port PORT with a duty cycle of 0.5. False with a reason
// for a bad text or a period outside 1 ps .. 2147483647 ps.
bool vante_run_parse_clock_text(const std::string& text, TDC_CLOCK_SETTING* clock,
                                std::string* error);

// Whether the whole text is one finite number; the number in *value.
bool vante_run_parse_number(const std::string& text, double* value);
