// The roads of vante_run beside the activity of the simulation files: the clock road (clock
// settings, domains, clock-relative default toggle rates), the TBL table and the transient
// current, run in this order once the simulation files are in the store and before the Signal
// Activity File is written.
#pragma once

#include "vante_run/vante_run_options.h"

#include <string>

class CMP_FACADE;
class VANTE_SA_DATA;

// Runs the roads the options ask for. Notes and warnings of the host program go to standard
// error as they come (notes not when quiet); *text gets the report to print after the summary.
// False when a road failed: with its reason in *error, or with *error empty when the catalogued
// messages say why.
bool vante_run_other_roads(const VANTE_RUN_OPTIONS& options, VANTE_SA_DATA* sa_data,
                           CMP_FACADE* facade, std::string* text, std::string* error);
