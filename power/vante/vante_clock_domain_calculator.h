// The clock-domain calculator: finds, for every output terminal of the design, the clock domain it
// belongs to and the toggle rate of that domain's clock, through the host's timing netlist; fills
// the activity of clock nets from the user's clock settings; and reports the terminals whose
// relative toggle rates cannot be converted. Rates are transitions per second (twice the clock
// frequency); POWER_FLOAT_OPEN (-1.0) marks a rate that is not set. The calculator holds the
// activity store it was given for its lifetime and does not own it.
#pragma once

#include <vector>

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_export.h"

class CDB_ATOM_OTERM;
class CMP_FACADE;
class VANTE_SA_DATA;

// How a node reached by clocks of different rates is resolved.
enum VANTE_CLOCK_DOMAIN_CALCULATION_TYPE : int {
    STRICT = 0,            // no rate
    MAXIMUM_FREQUENCY = 1, // the fastest clock
    MINIMUM_FREQUENCY = 2  // the slowest clock
};

class VANTE_MODELS_API VANTE_CLOCK_DOMAIN_CALCULATOR {
public:
    MEM_CLASS_OPERATORS("VANTE")

    VANTE_CLOCK_DOMAIN_CALCULATOR();
    VANTE_CLOCK_DOMAIN_CALCULATOR(const VANTE_CLOCK_DOMAIN_CALCULATOR& other);
    virtual ~VANTE_CLOCK_DOMAIN_CALCULATOR();
    // Does nothing and returns this object.
    VANTE_CLOCK_DOMAIN_CALCULATOR& operator=(const VANTE_CLOCK_DOMAIN_CALCULATOR& other);

    // Writes the toggle rate (and, from the duty cycle, the static probability) of clock targets
    // and of clocks traced through PLLs and clock-control blocks, where neither simulation nor a
    // user assignment gave one. Nothing while the setting vante_ignore_clock_settings is on.
    virtual void set_clock_net_activity_from_clock_settings() = 0;
    // Computes every terminal's clock domain and its rate in the given mode; without a timing
    // netlist nothing changes. Clears every mark of get_clock_domain_toggle_rate(oterm, true).
    virtual void calculate_clock_domains(VANTE_CLOCK_DOMAIN_CALCULATION_TYPE mode) = 0;
    // Recomputes which output-signal ids carry a clock (all clear without a timing netlist).
    virtual void find_clock_nets() = 0;
    // The domain rate of a terminal (-1.0 when none); with mark_used, a valid power terminal is
    // marked for the report. Internal errors "oterm != 0", "atom != 0", "found_oterm".
    virtual float get_clock_domain_toggle_rate(CDB_ATOM_OTERM* oterm, bool mark_used) = 0;
    // The domain rate of an output-signal id; internal error "id < m_num_ids" when it is not
    // below the id count.
    virtual float get_clock_domain_toggle_rate(unsigned id) = 0;
    // Whether the terminal carries a clock (as of the last find_clock_nets). Internal errors
    // "oterm != 0" and "found_oterm".
    virtual bool is_clock_net(CDB_ATOM_OTERM* oterm) = 0;
    // Fills the "Indeterminate Toggle Rates" panel with the marked terminals that have no usable
    // rate or several domains, and posts the summary warnings 222013 to 222019.
    virtual void report_indeterminate_toggle_rates() = 0;
    // Inserts the domain of every id, in id order (-1 = none), at the front of *out.
    virtual void get_clock_domain_ids(std::vector<int>* out) = 0;
    // Inserts the clock-net flag of every id, in id order, at the front of *out.
    virtual void get_clock_net_flags(std::vector<bool>* out) = 0;
    // Sets out[d] to the rate of domain d for every domain that a terminal carries (growing *out
    // with -1.0 entries as needed). Internal error "atom_netlist != NULL" without a netlist.
    virtual void get_clock_domain_toggle_rates(std::vector<float>* out) = 0;
};

// A new calculator over the store, owned by the caller; null only when the allocation fails.
// Unless skip_timing_setup, builds the timing netlist of the store's design (released by the
// destructor); use_fixed_clock_options asks the timing build for fixed clock options. Internal
// errors "m_sa_data != 0" and "m_facade != 0" for null arguments.
VANTE_MODELS_API VANTE_CLOCK_DOMAIN_CALCULATOR*
vante_create_vante_clock_domain_calculator(VANTE_SA_DATA* sa_data, CMP_FACADE* facade,
                                           bool skip_timing_setup, bool use_fixed_clock_options);
