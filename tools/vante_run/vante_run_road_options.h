// The options of vante_run's other roads: clocks from the user (an SDC file, --clock) with
// toggle rates relative to their domains, the TBL vector table of the VCD file and the die
// transient-current waveform.
#pragma once

#include "power/vante/vante_clock_domain_calculator.h"

#include <string>
#include <vector>

struct VANTE_RUN_ROAD_OPTIONS {
    std::string sdc;                 // --sdc FILE; "" = none
    std::vector<std::string> clocks; // --clock PORT=FREQ texts, in order
    float default_toggle = -1.0f;    // --default-toggle percent of the domain; below 0 = none
    VANTE_CLOCK_DOMAIN_CALCULATION_TYPE domain_mode = STRICT; // --domain-mode
    bool clock_domain_dump = false;                           // --clock-domain-dump
    std::string tbl;                                          // --tbl FILE; "" = none
    bool transient_current = false;                           // --transient-current
    double step_ns = 0.0; // --step-ns; 0 = one time unit of the VCD file

    bool has_clocks() const { return !sdc.empty() || !clocks.empty(); }
};

// The default percentage of --default-toggle without a value.
constexpr float VANTE_RUN_DEFAULT_TOGGLE_PERCENT = 12.5f;

// Takes one option of these roads from the command line: name is the option, value its text
// after "=" when has_value; an option with a value takes the next argument (args[*i + 1],
// advancing *i) when it has no "=" (--default-toggle only when that argument is a number).
// Returns 1 when the option was taken, 0 when it is not one of these, -1 with a reason when its
// value is wrong.
int vante_run_take_road_option(const std::string& name, bool has_value, const std::string& value,
                               const std::vector<std::string>& args, size_t* i,
                               VANTE_RUN_ROAD_OPTIONS* options, std::string* reason);

// Checks the options together with the simulation files of the command line (vcd_files: the
// --vcd files; has_project: --project given). False with a reason.
bool vante_run_check_road_options(const VANTE_RUN_ROAD_OPTIONS& options,
                                  const std::vector<std::string>& vcd_files, bool has_project,
                                  std::string* reason);

// The --help text of these options.
std::string vante_run_road_usage();
