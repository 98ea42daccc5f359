// The writing facade for a host program that has simulation results but no atom netlist (the
// simulator): it owns a name-only activity store over the design hierarchy of an action point,
// takes a toggle rate and a static probability per instance name as simulation values, and writes
// them as a Signal Activity File with the simulator's creator line. Only names without children
// are written as signals. Argument faults are internal errors.
#pragma once

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_export.h"

class FIO_PATH;
class HDB_ACTION_PT_INSTANCE;
class HDB_INSTANCE_NAME;
struct VANTE_SAF_API_IMPL;

class VANTE_ACTIVITY_API VANTE_SAF_API {
public:
    // Facades live on the tracked allocator; `new (tag) VANTE_SAF_API(...)` gives null when the
    // allocation fails.
    MEM_CLASS_OPERATORS("VANTE_EXTERNAL")

    // A facade with an empty name-only store over the action point (not owned). Internal errors
    // "hdb_action_pt_inst != NULL", "m_impl != NULL" (no body) and "m_vante_sa_data != NULL" (no
    // store).
    explicit VANTE_SAF_API(HDB_ACTION_PT_INSTANCE* hdb_action_pt_inst);
    // Frees the store and the body.
    ~VANTE_SAF_API();
    // A facade owns its body and store alone.
    VANTE_SAF_API(const VANTE_SAF_API&) = delete;
    VANTE_SAF_API& operator=(const VANTE_SAF_API&) = delete;

    // Stores both values of a name as simulation values (a later call for the same name replaces
    // them); the record's other flags stay. Each value is POWER_FLOAT_OPEN or in range (toggle
    // rate >= 0, clipped to the maximum and then flagged TOGGLE_RATE_CLIPPED_TO_MAX; probability 0
    // to 1), else an internal error of the record. Internal errors "iname != NULL",
    // "iname_id < ::hdb_get_current_name_mgr()->get_next_iname_id()" for a name of another
    // manager, "output_signal_data != NULL" when the record cannot be made.
    void set_output_signal_data(HDB_INSTANCE_NAME* iname, float toggle_rate,
                                float static_probability);
    // The design's percentages, written as TOGGLE_PERCENTAGE and
    // PERCENTAGE_OF_TIME_SIGNALS_IN_UNKNOWN_STATE: POWER_FLOAT_OPEN (not written) or 0 to 100,
    // else the store's internal error.
    void set_toggle_percentage(float toggle_percentage);
    void set_percentage_of_time_signals_spent_in_unknown_state(float percentage);

    // Writes the current contents to the path (not owned; null is the internal error
    // "fio_path != NULL") with the simulator's creator line, which ends "enabled." or
    // "disabled." as glitch_filtering says. True after info 221012; false after error 221013 when
    // the file cannot be written. The store does not change.
    [[nodiscard]] bool write_out_signal_activity_file(FIO_PATH* fio_path, bool glitch_filtering);

private:
    VANTE_SAF_API_IMPL* m_impl; // owned body: the name-only store
};
