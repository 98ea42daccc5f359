// The command line of the reference host program vante_run: a Yosys JSON netlist, the simulation
// files (VCD and Signal Activity Files) on the command line or in a project file, a settings file,
// and where the resulting Signal Activity File goes.
#pragma once

#include <string>
#include <vector>

#include "vante_run/vante_run_road_options.h"

struct VANTE_RUN_OPTIONS {
    std::string netlist;                // Yosys JSON netlist (the one positional argument)
    std::string top;                    // module to load; "" = the module marked top
    std::vector<std::string> vcd_files; // VCD files of the command line, in order
    std::vector<std::string> saf_files; // Signal Activity Files of the command line, in order
    std::string project;                // project file; "" = none
    std::string settings;               // settings (INI) file; "" = none
    std::string output;                 // SAF to write; "" = <design root>.saf
    bool no_output = false;             // write no SAF
    bool glitch_filtering = false;      // --glitch-filtering given
    bool continue_on_missing = false;   // missing input files are warnings
    bool quiet = false;                 // leave info messages out
    bool progress = true;               // draw the progress bar on a terminal
    bool help = false;                  // --help given
    bool version = false;               // --version given
    std::string window_start;           // --window: start of the window of the --vcd files
    std::string window_end;             // --window: its end ("" = no window)
    std::string json;                   // --json: file of the summary for scripts; "" = none
    std::string name_matching_dir;      // --name-matching-files: directory; "" = none
    VANTE_RUN_ROAD_OPTIONS roads;       // clocks, TBL table and transient current
};

// Reads the arguments after the program name. False with a reason for an unknown option, an
// option without its value, no netlist or more than one, or no input files (none of --vcd, --saf,
// --project, --sdc and --clock); --help and --version are always accepted and make the rest
// unchecked.
bool vante_run_parse_options(const std::vector<std::string>& args, VANTE_RUN_OPTIONS* options,
                             std::string* reason);

// The text of --help.
std::string vante_run_usage();
