// The transient-current generator: the parser event handler that turns the switching of the
// design's signals in VCD files into a die transient-current waveform. Each counted transition of
// a matched signal spreads the signal's switching energy (from the host's table) evenly over the
// next 500 VCD time units of a ring of step energies; steps leave the ring as time moves on and
// become points of a piecewise-linear current, appended to the host's two vectors and optionally
// written as a current source to "transient_current_waveform.dump", whose trailer gives the total
// energy. Declarations, value mapping and the time window follow the statistics collector; the
// waveform state lasts for every file of the run, the per-file state is reset after each file.
#pragma once

#include <fstream>

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_program/host_signal_energy.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_vcd_parser_event_handler.h"
#include "power/vante/vante_vcd_parser_event_handler_stats_collector.h"

class CMP_FACADE;
class TIM_ADVANCED_ESTIMATOR;
class VANTE_INPUT_FILE_DATA;
class VANTE_SA_DATA;
class vante_vcd_lexer_yyFlexLexer;

// Number of VCD time units one transition's energy is spread over.
constexpr u32 VANTE_TRANSIENT_CURRENT_TIME_STEPS = 500;

class VANTE_MODELS_API VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR
    : public VANTE_VCD_PARSER_EVENT_HANDLER {
public:
    // The accounting record of one matched variable bit in one column (the collector's record;
    // of its fields this handler uses the terminal, the values, the last change time, the code
    // chain and the file id).
    typedef VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::oterm_signal_info oterm_signal_info;

    // The energies of one output signal: (code, energy) pairs, copied from the host's table.
    struct SIGNAL_ENERGIES {
        MEM_STL_VECTOR<int> codes;       // energy code of each pair
        MEM_STL_VECTOR<double> energies; // energy of each pair
    };

    // A generator for the first VCD file of a run: input_file_data is the file's record (one
    // column per record that one read of the file serves), number_of_lines its newline count,
    // lexer and facade as the base takes them, sa_data the store that gives each terminal its
    // output-signal id (not owned), glitch_filtering the manager's switch (the timing estimator
    // is made, no pulse is filtered). signal_energies is copied; *step_duration (VCD time units,
    // the divisor of a step's energy) and *second_value are copied; times and currents (host-
    // owned) receive the waveform's points, starting with (0, 0); write_waveform_file also writes
    // them to "transient_current_waveform.dump" in the current directory. Internal errors
    // "sa_data != 0", "m_advanced_estimator != 0", "m_current_simulation_time == 0", and for
    // broken inputs of the host: "step_duration != 0", "second_value != 0", "times != 0",
    // "currents != 0", "m_step_duration > 0" (a duration of 0 or less, or not a number) and
    // "codes.size() == energies.size()".
    VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR(
        VANTE_INPUT_FILE_DATA* input_file_data, const MEM_STL_STRING& vcd_file_name,
        u64 number_of_lines, vante_vcd_lexer_yyFlexLexer* lexer, CMP_FACADE* facade,
        VANTE_SA_DATA* sa_data, bool glitch_filtering,
        const HOST_SIGNAL_ENERGY_TABLE& signal_energies, const double* step_duration,
        const double* second_value, MEM_STL_VECTOR<double>* times, MEM_STL_VECTOR<double>* currents,
        bool write_waveform_file);
    // Destroys the estimator; with the file: writes ")", the total chip energy and closes it.
    // Steps still in the ring are not emitted.
    ~VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR() override;

    // A time stamp: moves the time, clipping at the window's start and end (where every record
    // is accounted with its present value). False, with 222012, when time runs backwards; false,
    // with 222007, when the time does not convert to a finite number.
    bool process_timestamp(char* time_text) override;
    // Frees the text.
    void process_command_text(char* text) override;
    // Matches every bit of the variable in every column and makes a record per match.
    void process_var(char* type_text, u32 size, char* identifier_code, char* reference_name,
                     char* index_text) override;
    // Accounts every matched bit of a port change; false on 222012.
    bool process_port_value_change(char* identifier_code, char* port_value) override;
    // Accounts every matched bit of a vector change (a scalar-matched code takes bit 0); false on
    // 222012.
    bool process_vector_value_change(char* identifier_code, char* value) override;
    // Frees both texts: real variables carry no activity.
    void process_real_value_change(char* identifier_code, char* value) override;
    // Accounts every record of the code; false on 222012.
    bool process_scalar_value_change(char* identifier_code, char* value) override;
    // Resets the per-file state (records, columns, code maps, window), flushes the waveform file,
    // then resets the base's state. The ring, the energy totals and the output stay.
    void process_end_of_dump() override;

    // Whether the waveform file, when asked for, was opened and every write so far (up to the
    // last process_end_of_dump) reached it. True when no file was asked for.
    bool is_waveform_file_written() const;
    // The energy of every counted transition so far.
    double get_total_energy() const { return m_total_energy; }

private:
    // The window test of a time (femtoseconds) against the file record's bounds: false before
    // the start or past the end. Crossing the start sets *clipped and *clipped_time to the start,
    // crossing the end sets them to the end.
    bool is_in_time_window(VANTE_VCD_FEMTOSECONDS time, VANTE_VCD_FEMTOSECONDS* clipped_time,
                           bool* clipped);
    // The accounting step of a record at the current time: takes new_value ('0', '1', 'Z' or
    // 'X'; keep_value carries the present value instead) and counts a transition when both the
    // new and the previous value are known. False with 222012 when time ran backwards. Internal
    // error "oterm_info != 0" for null.
    bool account_signal_interval(oterm_signal_info* oterm_info, char new_value, bool keep_value);
    // Accounts every record of a code's chain, starting at index; stops at the first failure.
    bool account_chain(u32 index, char new_value);
    // The switching energy E of the record's signal: the sum of its energies of codes 0 and 10.
    // Internal error when the terminal has no output-signal id.
    double signal_energy(const oterm_signal_info* oterm_info, u32* oterm_id) const;
    // Counts one transition of the record's signal at the current time into the ring.
    void accumulate_die_current(const oterm_signal_info* oterm_info);
    // Emits the step energy at time x (VCD units) when it differs from the last one.
    void emit_step(double step_energy, double time);
    // Emits a drop of the current to zero at time x (VCD units).
    void emit_drop_to_zero(double time);

    MEM_STL_VECTOR<oterm_signal_info> m_oterm_signal_infos; // records; index = signal index
    VANTE_SA_DATA* m_sa_data = nullptr;                // gives output-signal ids; not owned
    BXT_HASH<u32, SIGNAL_ENERGIES> m_signal_energies;  // copy of the host's table, by signal id
    double m_step_duration = 0.0;                      // divisor of a step's energy, VCD units
    double m_second_value = 0.0;                       // copied from the host, not used
    MEM_STL_VECTOR<double>* m_times = nullptr;         // point times, seconds; host-owned
    MEM_STL_VECTOR<double>* m_currents = nullptr;      // point currents; host-owned
    bool m_write_waveform_file = false;                // write the waveform file
    bool m_glitch_filtering = false;                   // as passed in; filters nothing here
    double m_current_simulation_time = 0.0;            // current time, VCD units
    VANTE_VCD_FEMTOSECONDS m_current_femtoseconds = 0; // current time, femtoseconds
    TIM_ADVANCED_ESTIMATOR* m_advanced_estimator = nullptr; // owned; only with glitch filtering
    bool m_first_timestamp_pending = true;             // no time stamp of the file processed yet
    bool m_in_time_window = false;                     // the current time lies inside the window
    bool m_past_end_time = false;                      // the window's end has been passed
    bool m_start_time_reached = false;                 // the clip at the window's start was made
    MEM_STL_STRING m_waveform_file_name;               // "transient_current_waveform.dump"
    std::ofstream m_waveform_stream;                   // the waveform file, when written
    MEM_STL_VECTOR<double> m_step_energies;            // ring of N step energies; empty at first
    u32 m_number_of_time_steps = VANTE_TRANSIENT_CURRENT_TIME_STEPS; // N
    double m_ring_start_time = 0.0;                    // time (VCD units) of the step at the head
    u32 m_ring_head = 0;                               // first step of the ring, index mod N
    u32 m_ring_tail = 0;                               // last step of the ring, index mod N
    double m_last_step_energy = 0.0;                   // energy of the last step emitted
    BXT_HASH<u32, u32> m_signals_at_ring_start;        // signal ids counted at the ring start
    double m_total_energy = 0.0;                       // energy of all counted transitions
    double m_pending_step_energy = 0.0;                // step energy of transitions at the start
    bool m_pending_energy = false;                     // m_pending_step_energy holds a value
};
