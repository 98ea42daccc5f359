// The vector-waveform statistics collector: reads a vector waveform file through the host's
// waveform library and turns each output terminal's channel into its static probability and
// toggle rate in the activity store, with the design's toggle and unknown-state percentages. The
// whole waveform counts (no time window); values are written only where no trusted value exists,
// and nothing is combined across files. Transitions whose time runs backwards are skipped, and
// every value is checked before it is stored, so no waveform content can end the run.
#pragma once

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_export.h"

class CDB_ATOM_OTERM;
class TIM_ADVANCED_ESTIMATOR;
class VANTE_SA_DATA;

class VANTE_MODELS_API VANTE_VWF_READER_STATS_COLLECTOR {
public:
    // Collectors live on the tracked allocator; `new (tag) VANTE_VWF_READER_STATS_COLLECTOR(...)`
    // gives null when the allocation fails.
    MEM_CLASS_OPERATORS("VANTE")

    // A collector writing into sa_data (not owned; internal error "m_sa_data != 0" when null).
    // With glitch filtering the host's timing estimator is created (internal error
    // "m_advanced_estimator != 0" when that fails).
    VANTE_VWF_READER_STATS_COLLECTOR(VANTE_SA_DATA* sa_data, bool glitch_filtering);
    // Destroys the estimator, when there is one.
    ~VANTE_VWF_READER_STATS_COLLECTOR();
    VANTE_VWF_READER_STATS_COLLECTOR(const VANTE_VWF_READER_STATS_COLLECTOR&) = delete;
    VANTE_VWF_READER_STATS_COLLECTOR& operator=(const VANTE_VWF_READER_STATS_COLLECTOR&) = delete;

    // Reads the waveform file and stores the activity of every used output terminal that has a
    // channel: static probability and toggle rate where the record holds no trusted value (flags
    // from simulation), then the store's two percentages when any signal was counted. Returns
    // false, with nothing changed, when the host cannot read the file, after posting what failed:
    // 222005 (222006 while the run continues and warns) for a file that does not exist, else
    // 222007 with the line of the first fault when the host names one, then 222011. Internal errors
    // "vdb_data != 0" (the waveform data cannot be made), "atom_netlist != 0" (the store has no
    // netlist), "out_data != 0" (a used terminal without record) and
    // "bidir_output_signal_data != 0" (a bidirectional pad without its output-enable record).
    [[nodiscard]] bool collect_vwf_statistics(const MEM_STL_STRING& vwf_file_name);

    // The smallest estimated delay, in picoseconds, from oterm to the input terminals it drives;
    // 0 without glitch filtering or when it drives none. Internal error "oterm != 0" on null.
    int get_min_fanout_delay(CDB_ATOM_OTERM* oterm) const;

private:
    VANTE_SA_DATA* m_sa_data;                     // the store written; not owned, never null
    bool m_glitch_filtering;                      // pulses shorter than the fan-out delay dropped
    TIM_ADVANCED_ESTIMATOR* m_advanced_estimator; // owned; only with glitch filtering, else null
};
