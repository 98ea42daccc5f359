// The power analyzer's internal switches (debug output, dumps, model choices, customer release),
// read once from the suite's INI variables. An on/off switch is off unless its variable is on;
// two group variables switch several rows on at once ("power_debug", "pat_dump_all") and a row's
// own variable, when it has a value, overrides its group. Later changes of the variables are not
// seen by an object already built.
#pragma once

#include "power/vante/vante_export.h"

struct VANTE_VELMORA_INI_IMPL;

class VANTE_ACTIVITY_API VANTE_VELMORA_INI {
public:
    // The process's one object, built (reading every variable) on the first call and destroyed
    // when the library unloads. Never null.
    static VANTE_VELMORA_INI* instance();

    // Reads every variable now. The host and the system use instance(); an object of its own
    // sees the variables as they are when it is built. Internal error "m_impl != NULL" when the
    // implementation record cannot be made.
    VANTE_VELMORA_INI();
    // Frees the implementation record.
    ~VANTE_VELMORA_INI();
    VANTE_VELMORA_INI(const VANTE_VELMORA_INI&) = delete;
    VANTE_VELMORA_INI& operator=(const VANTE_VELMORA_INI&) = delete;

    // True in a customer release: "power_customer_release" when it has a value; otherwise false
    // in the host's regression-test mode; otherwise true when the build's source-control header
    // holds "//orix/rel" after its first character.
    bool get_customer_release() const;

    // One getter per switch; each named after its INI variable (the two constant-matrix dumps
    // share "pat_dump_power_constant_matrix": "2d" or "2D" for the two-dimensional dump, an on
    // value for the flat one).
    bool get_pan_debug() const;
    bool get_pan_display_logic_cell_clock_dynamic_power_separately() const;
    bool get_pan_has_power_estimation_support() const;
    bool get_pan_skip_load_sa_data() const;
    bool get_pan_force_max() const;
    bool get_pan_move_all_static_current_to_dynamic() const;
    bool get_pan_disable_max_of_sum() const;
    bool get_pva_debug() const;
    bool get_pva_use_debug_primary_inputs() const;
    bool get_pva_use_debug_all_inputs() const;
    bool get_pat_debug() const;
    bool get_pat_dump_data_storage() const;
    bool get_pat_dump_power_constant_matrix() const;
    bool get_pat_dump_flat_power_constant_matrix() const;
    bool get_pat_dump_power_net() const;
    bool get_pat_dump_stats() const;
    bool get_pat_dump_leims() const;
    bool get_pat_skip_routing_calculator() const;
    bool get_pat_force_detailed_mux_model() const;
    bool get_pat_force_detailed_leim_model() const;
    bool get_patfam_debug() const;
    bool get_patfam_hssi_debug() const; // variable "patfam_debug_hssi"
    bool get_patfam_calculate_hv_w_power() const;

    // "pan_override_max_temperature" as a decimal number; 0.0 when unset, not a number, or not
    // finite.
    double get_pan_override_max_temperature() const;

private:
    // Reads every variable into record, which the object owns unless it is the static record of
    // the process's one object. Internal error "m_impl != NULL" for a null record.
    explicit VANTE_VELMORA_INI(VANTE_VELMORA_INI_IMPL* record);

    VANTE_VELMORA_INI_IMPL* m_impl; // owned (but for instance()): the switch bytes, the temperature
};
