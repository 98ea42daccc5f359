// The one-screen summary of an analysis by the reference host: how many signals of the design got
// their activity from simulation or from the user, the toggle and unknown-state percentages of the
// design and of each input file, the most active signals, and the design's signals whose names no
// input file matched. A signal is what a Signal Activity File carries: an instance name of the
// design with the terminal the name links to, when that terminal is a valid power term.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CDB_ATOM_NETLIST;
class VANTE_RUN_COVERAGE_MANAGER;
class VANTE_SA_DATA;

// What one input file gave the design.
struct VANTE_RUN_FILE_COVERAGE {
    std::string tag;    // "f1", "f2", ... as the simulation-files report names it
    std::string name;   // the file's name
    size_t signals = 0; // signals of the design with a value from this file
};

// The counts of an analysis.
struct VANTE_RUN_SUMMARY {
    size_t signals = 0;                 // signals of the design
    size_t simulation_signals = 0;      // signals with a value from simulation
    size_t user_signals = 0;            // signals with a value from the user
    size_t both_values = 0;             // signals with a toggle rate and a static probability
    size_t clipped = 0;                 // toggle rates clipped to the maximum
    std::vector<std::string> unmatched; // names of pins and registers without any value
    size_t unmatched_combinational = 0; // other signals without any value (often names that
                                        // synthesis made and the simulation never saw)
    std::vector<std::pair<std::string, float>> most_active; // highest toggle rates, highest first
    std::vector<VANTE_RUN_FILE_COVERAGE> files;             // per input file, in file order
    std::vector<std::string> matched_unknown; // pins and registers a VCD variable matched, whose
                                              // value stayed unknown (x) throughout
    std::vector<std::string> uncarried;       // signals whose name a Signal Activity File
                                              // cannot carry (a blank, ';' or line break in
                                              // a unit, or a unit starting with '#')
};

// A file that gave values to fewer than this share of the design's signals is warned about.
constexpr double VANTE_RUN_FEW_NAMES_SHARE = 0.2;

// Counts the signals of the store's design. The names are linked to terminals while it counts and
// unlinked again. most_active_count: how many of the most active signals to keep. coverage, when
// not null, gives what each input file gave (the store's manager stands behind it); no_data lists
// the terminals (hierarchical paths) that a VCD variable matched but whose value was never known:
// they are counted apart from the names no file matched.
VANTE_RUN_SUMMARY vante_run_summarize(VANTE_SA_DATA* sa_data, size_t most_active_count,
                                      const VANTE_RUN_COVERAGE_MANAGER* coverage = nullptr,
                                      const std::vector<std::string>& no_data = {});

// The warnings of a summary, one line each: a file that gave values to none of the design's
// signals, or to fewer than VANTE_RUN_FEW_NAMES_SHARE of them, named with its share.
std::vector<std::string> vante_run_summary_warnings(const VANTE_RUN_SUMMARY& summary);

// The summary and the simulation-files report as one JSON object for scripts.
std::string vante_run_format_summary_json(const VANTE_RUN_SUMMARY& summary,
                                          const VANTE_SA_DATA* sa_data,
                                          const std::string& design_name,
                                          const std::string& saf_path);

// Writes the summary text: the counts, the percentages of the store and of every input file of
// its input-file manager, and the first max_unmatched unmatched pins and registers; saf_path is
// the file the activity was written to ("" when none was written).
std::string vante_run_format_summary(const VANTE_RUN_SUMMARY& summary, const VANTE_SA_DATA* sa_data,
                                     const std::string& design_name, const std::string& saf_path,
                                     size_t max_unmatched);
