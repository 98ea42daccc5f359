// The clock road of the reference host: the user's clocks (SDC file, --clock) become the host's
// clock settings; a clock-domain calculator over the activity store builds the design's timing
// netlist with those clocks, fills the clock nets from the clock settings, finds every
// terminal's clock domain and the clock nets, and, with a default toggle percentage, gives every
// valid power terminal without a simulation or user toggle rate a rate relative to its domain:
//   - a clock net: the domain's toggle rate;
//   - any other terminal: the percentage of it;
// flagged TOGGLE_RATE_FROM_USER_DEFAULT, and a static probability of 0.5 flagged
// STATIC_PROBABILITY_FROM_USER_DEFAULT where neither simulation nor the user gave one. Every
// terminal so asked is marked for the report of indeterminate toggle rates, which follows.
// Simulation and user values are never replaced, so a VCD of part of a design and clock defaults
// for the rest combine. The extra records of bidirectional pads are left as they are.
#pragma once

#include "vante_run/vante_run_road_options.h"

#include <string>
#include <vector>

class CMP_FACADE;
class VANTE_SA_DATA;

// Terminals given a rate relative to one clock domain.
struct VANTE_RUN_DOMAIN_COUNT {
    int domain = -1;        // domain id of the calculator
    std::string clock;      // name of the clock whose source starts the domain
    float toggle_rate = -1; // the domain's toggle rate, -1 when it has none
    size_t terminals = 0;   // terminals valued relative to it
};

// What the clock road did.
struct VANTE_RUN_CLOCK_REPORT {
    size_t clocks = 0;                           // clocks of the settings
    std::vector<std::string> warnings;           // clock targets found nowhere in the design
    std::vector<VANTE_RUN_DOMAIN_COUNT> domains; // every domain, in id order
    size_t relative = 0;      // terminals valued relative to a domain (sum over the domains)
    size_t indeterminate = 0; // terminals that took a default but whose domain gave no rate
    std::string panel;        // the "Indeterminate Toggle Rates" panel as text; "" when empty
};

// Replaces the host's clock settings with the clocks of the SDC file and then of the --clock
// texts (a --clock clock replaces every clock defined only on its port). SDC notes of skipped
// commands go to *notes. False with the reason of the first fault; the settings are then empty.
bool vante_run_set_clock_settings(const VANTE_RUN_ROAD_OPTIONS& options,
                                  std::vector<std::string>* notes, std::string* error);

// Runs the clock road on the store of the design behind the facade (the design's device must be
// current), with the options' domain mode, default percentage and dump switch.
void vante_run_clock_road(VANTE_SA_DATA* sa_data, CMP_FACADE* facade,
                          const VANTE_RUN_ROAD_OPTIONS& options, VANTE_RUN_CLOCK_REPORT* report);

// The report's text: the clocks, the terminals valued per domain and the indeterminate ones.
std::string vante_run_format_clock_report(const VANTE_RUN_CLOCK_REPORT& report);
