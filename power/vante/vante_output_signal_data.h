// The activity record of one output signal: toggle rate (transitions per second), static
// probability (fraction of time at logic 1), ten source flags that say where each value came from
// and the file sets summed into each value. POWER_FLOAT_OPEN marks a value as not set; a stored
// toggle rate is POWER_FLOAT_OPEN or 0 to the process-wide maximum, a stored static probability
// POWER_FLOAT_OPEN or 0 to 1 (sums may exceed 1 until the store averages them). Each record owns
// its flag vector; copies get their own. Every rule break is an internal error.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "power/vante/vante_export.h"

class BXT_BOOL_VECTOR;

// The value of a toggle rate, static probability or percentage that is not set.
constexpr float POWER_FLOAT_OPEN = -1.0f;

// Source flags of a record; the bit of value n in the flag vector is bit n (mask 1 << n).
// Toggle-rate sources are 0, 2, 4, 6 and 8 in this order of precedence, static-probability sources
// 1, 3, 5 and 7; 9 marks a toggle rate clipped to the maximum and is never a source.
enum VANTE_OUTPUT_SIGNAL_FLAG_ENUM : int {
    TOGGLE_RATE_FROM_SIMULATION = 0,
    STATIC_PROBABILITY_FROM_SIMULATION = 1,
    TOGGLE_RATE_FROM_USER = 2,
    STATIC_PROBABILITY_FROM_USER = 3,
    TOGGLE_RATE_FROM_USER_DEFAULT = 4,
    STATIC_PROBABILITY_FROM_USER_DEFAULT = 5,
    TOGGLE_RATE_FROM_VECTORLESS_ESTIMATION = 6,
    STATIC_PROBABILITY_FROM_VECTORLESS_ESTIMATION = 7,
    TOGGLE_RATE_ASSUMED_ZERO = 8,
    TOGGLE_RATE_CLIPPED_TO_MAX = 9,
    VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX = 10
};

class VANTE_ACTIVITY_API VANTE_OUTPUT_SIGNAL_DATA {
public:
    // Both values POWER_FLOAT_OPEN, both file-set ids 0, a new vector with every flag clear.
    // Internal error "m_flag_vec != NULL" when the vector cannot be made.
    VANTE_OUTPUT_SIGNAL_DATA();
    // A record equal to other with a flag vector of its own (same internal error).
    VANTE_OUTPUT_SIGNAL_DATA(const VANTE_OUTPUT_SIGNAL_DATA& other);
    // Copies both values, all ten flags and both file-set ids into this record's own vector.
    VANTE_OUTPUT_SIGNAL_DATA& operator=(const VANTE_OUTPUT_SIGNAL_DATA& other);
    // Frees the flag vector; internal error "m_flag_vec != NULL" when it is missing.
    ~VANTE_OUTPUT_SIGNAL_DATA();

    // Records live on the tracked allocator; `new (tag) VANTE_OUTPUT_SIGNAL_DATA` gives null when
    // the allocation fails.
    MEM_CLASS_OPERATORS("VANTE_EXTERNAL")

    // The stored values, POWER_FLOAT_OPEN when not set.
    float get_toggle_rate() const { return m_toggle_rate; }
    float get_static_probability() const { return m_static_probability; }

    // Stores a toggle rate: POWER_FLOAT_OPEN or >= 0 (NaN is neither), else internal error
    // "(toggle_rate == POWER_FLOAT_OPEN) || (toggle_rate >= 0.0)". A rate above s_max_toggle_rate
    // stores the maximum and sets TOGGLE_RATE_CLIPPED_TO_MAX; otherwise that flag stays as it was.
    // No source flag changes.
    void set_toggle_rate(float toggle_rate);
    // Stores a static probability: POWER_FLOAT_OPEN or 0 to 1 inclusive, else internal error
    // "(static_probability == POWER_FLOAT_OPEN) || ((static_probability >= 0.0) &&
    // (static_probability <= 1.0))". No flag changes.
    void set_static_probability(float static_probability);
    // Adds to the stored toggle rate, unclipped. Neither may be POWER_FLOAT_OPEN (internal error
    // "toggle_rate != POWER_FLOAT_OPEN && m_toggle_rate != POWER_FLOAT_OPEN"); a NaN argument is
    // the internal error "!std::isnan(toggle_rate)".
    void add_toggle_rate(float toggle_rate);
    // Adds to the stored static probability; the sum may exceed 1 until it is averaged. Internal
    // errors "static_probability != POWER_FLOAT_OPEN && m_static_probability != POWER_FLOAT_OPEN"
    // and, for a NaN argument, "!std::isnan(static_probability)".
    void add_static_probability(float static_probability);

    // True when a toggle rate taken from a user's input may be stored: finite and >= 0. Readers
    // test their numbers with it and report the input instead of passing a bad value on.
    static bool is_valid_toggle_rate(float toggle_rate);
    // True when a static probability taken from a user's input may be stored: finite, 0 to 1.
    static bool is_valid_static_probability(float static_probability);

    // Makes max_toggle_rate the clipping bound of every record in the process when it is a finite
    // value above 0, and returns true; any other value leaves the bound unchanged and gives false.
    static bool set_max_toggle_rate(float max_toggle_rate);

    // The file sets summed into each value (1-based ids of the input-file manager; 0 = none).
    u16 get_sp_file_set_id() const { return m_sp_file_set_id; }
    u16 get_tr_file_set_id() const { return m_tr_file_set_id; }
    void set_sp_file_set_id(u16 file_set_id) { m_sp_file_set_id = file_set_id; }
    void set_tr_file_set_id(u16 file_set_id) { m_tr_file_set_id = file_set_id; }

    // One flag; flag must lie in 0 to 9 (taken as unsigned), else internal error
    // "(flag >= 0) && (flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX)".
    bool get_flag_value(VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag) const;
    void set_flag_value(VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag, bool value);
    // All ten flags at once: bit n (mask 1 << n) is set when flag n is.
    unsigned get_flag_mask() const;
    // Clears all ten flags.
    void clear_flag_values();
    // Clears flags 1, 3, 5 and 7.
    void clear_static_probability_flag_values();
    // Clears flags 0, 2, 4, 6, 8 and 9.
    void clear_transition_density_flag_values();
    // The first set flag of 0, 2, 4, 6, 8; VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX when none is set.
    VANTE_OUTPUT_SIGNAL_FLAG_ENUM get_toggle_rate_data_source() const;
    // The first set flag of 1, 3, 5, 7; VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX when none is set.
    VANTE_OUTPUT_SIGNAL_FLAG_ENUM get_static_probability_data_source() const;
    // Makes flags 0, 2, 4, 6, 8 and 9 equal to those of output_signal_data; values are not
    // copied. Internal error "output_signal_data != NULL" for a null record.
    void copy_toggle_rate_flag_values(VANTE_OUTPUT_SIGNAL_DATA* output_signal_data);
    void copy_toggle_rate_flag_values(const VANTE_OUTPUT_SIGNAL_DATA* output_signal_data) {
        copy_toggle_rate_flag_values(const_cast<VANTE_OUTPUT_SIGNAL_DATA*>(output_signal_data));
    }
    // Makes flags 1, 3, 5 and 7 equal to those of output_signal_data; same internal error.
    void copy_static_probability_flag_values(VANTE_OUTPUT_SIGNAL_DATA* output_signal_data);
    void copy_static_probability_flag_values(const VANTE_OUTPUT_SIGNAL_DATA* output_signal_data) {
        copy_static_probability_flag_values(
            const_cast<VANTE_OUTPUT_SIGNAL_DATA*>(output_signal_data));
    }
    // TOGGLE_RATE_FROM_SIMULATION or TOGGLE_RATE_FROM_USER is set.
    bool is_trusted_transition_density() const;
    // STATIC_PROBABILITY_FROM_SIMULATION or STATIC_PROBABILITY_FROM_USER is set.
    bool is_trusted_static_probability() const;
    // True when each value has exactly one source flag if set and none if POWER_FLOAT_OPEN
    // (flag 9 is not counted).
    bool check_flag_values() const;
    // The source queries above for a record held without const, as the record's declared interface
    // gives them; each answers as its const form.
    VANTE_OUTPUT_SIGNAL_FLAG_ENUM get_toggle_rate_data_source();
    VANTE_OUTPUT_SIGNAL_FLAG_ENUM get_static_probability_data_source();
    bool is_trusted_transition_density();
    bool is_trusted_static_probability();
    // Drops the soft sources (flags 4 to 8); a value without a hard source (simulation or user)
    // becomes POWER_FLOAT_OPEN, and a toggle rate without one also loses flag 9. File-set ids stay.
    void clear_soft_signal_activity_data();

    // The clipping bound of every toggle rate in the process: 3.0e10 until changed, and never
    // reset. Written through set_max_toggle_rate.
    static float s_max_toggle_rate;

private:
    float m_toggle_rate;         // transitions per second, or POWER_FLOAT_OPEN
    float m_static_probability;  // probability of logic 1, or POWER_FLOAT_OPEN
    BXT_BOOL_VECTOR* m_flag_vec; // owned, one bit per VANTE_OUTPUT_SIGNAL_FLAG_ENUM value
    u16 m_sp_file_set_id;        // file set summed into the static probability; 0 = none
    u16 m_tr_file_set_id;        // file set summed into the toggle rate; 0 = none
};
