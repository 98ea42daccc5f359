// The roads of vante_run beside the activity of the simulation files.
#include "vante_run/vante_run_roads.h"

#include "vante_run/vante_run_clocks.h"
#include "vante_run/vante_run_vcd_roads.h"

#include <cstdio>

// Each road runs only if its option is set, and the first failure stops the rest. Report text is
// appended to *text as a road finishes, so after a failure it may already hold the lines of
// earlier roads.
bool vante_run_other_roads(const VANTE_RUN_OPTIONS& options, VANTE_SA_DATA* sa_data,
                           CMP_FACADE* facade, std::string* text, std::string* error) {
    const VANTE_RUN_ROAD_OPTIONS& roads = options.roads;
    // Clearing first is what lets a caller read an empty *error after false as "the messages
    // already explain it"; old text would be mistaken for a reason.
    error->clear();
    if (roads.has_clocks()) {
        std::vector<std::string> notes;
        // The settings have to be in place before the clock road below runs on them.
        if (!vante_run_set_clock_settings(roads, &notes, error))
            return false;
        if (!options.quiet)
            for (const std::string& note : notes)
                std::fprintf(stderr, "vante_run: note: %s\n", note.c_str());
        VANTE_RUN_CLOCK_REPORT report;
        vante_run_clock_road(sa_data, facade, roads, &report);
        for (const std::string& warning : report.warnings)
            std::fprintf(stderr, "vante_run: warning: %s\n", warning.c_str());
        *text += vante_run_format_clock_report(report);
    }
    if (!roads.tbl.empty()) {
        // This call is given no error string, so its failure leaves *error empty. Taking front()
        // depends on the option check having required exactly one VCD file.
        if (!vante_run_write_tbl(facade, options.vcd_files.front(), roads.tbl))
            return false;
        *text += "TBL vector table written: " + roads.tbl + "\n";
    }
    if (roads.transient_current) {
        VANTE_RUN_UNIT_ENERGIES energies;
        VANTE_RUN_TRANSIENT_REPORT report;
        // The energies are read first because the waveform is computed from them; the short
        // circuit skips the waveform when reading fails.
        if (!vante_run_read_unit_energies(&energies, error) ||
            !vante_run_write_transient_current(facade, sa_data, energies, roads.step_ns, &report,
                                               error))
            return false;
        char line[200];
        char step[64] = "one time unit";
        // The step comes from the report rather than the options; without a positive value the
        // line keeps the words "one time unit".
        if (report.step_ns > 0.0)
            std::snprintf(step, sizeof step, "%.6g ns", report.step_ns);
        std::snprintf(line, sizeof line,
                      "Transient current: %zu points, peak %.6g A, step %s, written to "
                      "transient_current_waveform.dump\n",
                      report.points, report.peak_current, step);
        *text += line;
    }
    return true;
}
