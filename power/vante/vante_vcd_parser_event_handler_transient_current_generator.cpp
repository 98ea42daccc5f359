// The transient-current generator. A transition counts whenever an accounting step carries a
// known value over a known value (repeated values and window clips included); its energy E is
// spread as E / N over the N steps from its time on. The ring holds those N steps; when time
// moves past the ring's start the steps that fall behind are emitted as current points and the
// ring moves on, or, after a gap of N steps or more, is emitted whole and started again at the
// new time. The ring advances by whole step counts computed once, so it also ends at times where
// a double no longer tells t from t + 1.
#include "power/vante/vante_vcd_parser_event_handler_transient_current_generator.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "hostlib_estimator/tim_estimator.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_models_msg.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vcd_lexer.h"

namespace {

// The two energy codes whose energies make a signal's switching energy.
constexpr int l_energy_code_a = 0;
constexpr int l_energy_code_b = 10;

// Significant digits of every number in the waveform file.
constexpr std::streamsize l_waveform_precision = 20;

} // namespace

// The arguments are checked first, then the energy table is copied, the window state is set for
// time 0, and the output vectors and the optional file get their starting point. The ring stays
// unfilled until accumulate_die_current sees its first transition.
VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::
    VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR(
        VANTE_INPUT_FILE_DATA* input_file_data, const MEM_STL_STRING& vcd_file_name,
        u64 number_of_lines, vante_vcd_lexer_yyFlexLexer* lexer, CMP_FACADE* facade,
        VANTE_SA_DATA* sa_data, bool glitch_filtering,
        const HOST_SIGNAL_ENERGY_TABLE& signal_energies, const double* step_duration,
        const double* second_value, MEM_STL_VECTOR<double>* times, MEM_STL_VECTOR<double>* currents,
        bool write_waveform_file)
    : VANTE_VCD_PARSER_EVENT_HANDLER(vcd_file_name, number_of_lines, lexer, facade, input_file_data,
                                     sa_data != nullptr ? sa_data->get_input_file_manager()
                                                        : nullptr),
      m_sa_data(sa_data), m_times(times), m_currents(currents),
      m_write_waveform_file(write_waveform_file), m_glitch_filtering(glitch_filtering),
      m_waveform_file_name("transient_current_waveform.dump") {
    // The initializer list passes a null file manager when sa_data is null, so the pointer is not
    // dereferenced before this check can report it.
    if (m_sa_data == nullptr)
        VANTE_INTERNAL_ERROR("sa_data != 0");
    // The host's inputs are checked before anything is made, so a broken call leaves nothing.
    if (step_duration == nullptr)
        VANTE_INTERNAL_ERROR("step_duration != 0");
    if (second_value == nullptr)
        VANTE_INTERNAL_ERROR("second_value != 0");
    if (m_times == nullptr)
        VANTE_INTERNAL_ERROR("times != 0");
    if (m_currents == nullptr)
        VANTE_INTERNAL_ERROR("currents != 0");
    // Both values are copied, so the host's doubles need not outlive this call. The check below is
    // written as !(x > 0) so that a NaN duration is refused along with zero and negative ones.
    m_step_duration = *step_duration;
    m_second_value = *second_value;
    // Every current is an energy divided by the step duration.
    if (!(m_step_duration > 0.0))
        VANTE_INTERNAL_ERROR("m_step_duration > 0");
    for (const auto& entry : signal_energies) {
        // signal_energy walks the two lists with one index, so a table entry with lists of
        // different lengths would read past the shorter one.
        if (entry.second.codes.size() != entry.second.energies.size())
            VANTE_INTERNAL_ERROR("codes.size() == energies.size()");
        SIGNAL_ENERGIES copy;
        copy.codes.assign(entry.second.codes.begin(), entry.second.codes.end());
        copy.energies.assign(entry.second.energies.begin(), entry.second.energies.end());
        // The key is the unique output signal id, the same id signal_energy gets from m_sa_data
        // and looks up here.
        m_signal_energies.insert(std::make_pair(entry.first, copy));
    }

    if (m_glitch_filtering) {
        m_advanced_estimator = TIM_ADVANCED_ESTIMATOR::create_advanced_estimator(
            MEM_MANAGER::get_default_segment(), false);
        if (m_advanced_estimator == nullptr)
            VANTE_INTERNAL_ERROR("m_advanced_estimator != 0");
    }

    // The two window flags must hold their starting values before is_in_time_window runs, because
    // it takes their addresses and works on them.
    m_first_timestamp_pending = true;
    m_current_simulation_time = 0.0;
    m_past_end_time = false;
    m_start_time_reached = false;
    VANTE_VCD_FEMTOSECONDS clipped_time = 0;
    bool clipped = false;
    m_in_time_window = is_in_time_window(0, &clipped_time, &clipped);
    if (clipped) {
        // If the error below leaves the constructor as an exception, the destructor does not run,
        // so the estimator is released here first.
        TIM_ADVANCED_ESTIMATOR::destroy_advanced_estimator(m_advanced_estimator);
        m_advanced_estimator = nullptr;
        VANTE_INTERNAL_ERROR("m_current_simulation_time == 0");
    }

    if (m_write_waveform_file) {
        // Binary mode keeps each newline a single byte on platforms that would otherwise translate
        // it. A failed open is not fatal: the currents still go to the host's vectors, and
        // is_waveform_file_written tells of the failure.
        m_waveform_stream.open(m_waveform_file_name.c_str(),
                               std::ios::out | std::ios::trunc | std::ios::binary);
        if (!m_waveform_stream.is_open())
            vante_debug_print("Cannot open transient current waveform file %s for writing",
                              m_waveform_file_name.c_str());
        m_waveform_stream.precision(l_waveform_precision);
        // Opens the PWL list with its first point, time 0 and current 0. The same point goes into
        // the vectors below, so file and vectors start alike. The closing parenthesis comes from
        // the destructor.
        m_waveform_stream << "idietran die d_gnd PWL(0 0";
    }
    // Points are appended and the vectors are not cleared, so whatever the host left in them stays
    // in front. Every later push adds to both, which keeps times and currents paired by index.
    m_times->push_back(0.0);
    m_currents->push_back(0.0);
    m_number_of_time_steps = VANTE_TRANSIENT_CURRENT_TIME_STEPS;
}

VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::
    ~VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR() {
    if (m_advanced_estimator != nullptr) {
        TIM_ADVANCED_ESTIMATOR::destroy_advanced_estimator(m_advanced_estimator);
        m_advanced_estimator = nullptr;
    }
    // The closing parenthesis and the energy line can be written only once no more points can
    // come, so they wait for the destructor.
    if (m_write_waveform_file) {
        m_waveform_stream << ")\n";
        m_waveform_stream << "\n\n\nTotal chip energy is: " << m_total_energy << "\n";
        m_waveform_stream.close();
        // The test follows close because closing flushes the last buffered text, and a failure of
        // that flush shows in the stream state only afterwards.
        if (m_waveform_stream.fail())
            vante_debug_print("Transient current waveform file %s could not be written",
                              m_waveform_file_name.c_str());
    }
}

// True as well when no file was asked for. Buffered text can hide a failed write, so the answer is
// firm only after process_end_of_dump has flushed the stream.
bool VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::is_waveform_file_written() const {
    return !m_write_waveform_file || (m_waveform_stream.is_open() && m_waveform_stream.good());
}

// ---------------------------------------------------------------------------------------------
// Declarations and value changes (as the statistics collector reads them)

void VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::process_var(
    char* type_text, u32 size, char* identifier_code, char* reference_name, char* index_text) {
    declare_records(type_text, size, identifier_code, reference_name, index_text,
                    &m_oterm_signal_infos,
                    // The generator filters no pulses, so no fan-out delay is estimated.
                    VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::reset_oterm_signal_info);
    mem_free_wrapper(type_text, VANTE_MODULE_TAG);
    mem_free_wrapper(identifier_code, VANTE_MODULE_TAG);
    mem_free_wrapper(reference_name, VANTE_MODULE_TAG);
    mem_free_wrapper(index_text, VANTE_MODULE_TAG);
}

// Gives the new value to every record that shares one identifier code. A record that links to
// itself ends the chain: if records 2, 5 and 9 share a code, the walk starts at 9, goes to 5, then
// to 2, and stops because 2 links to 2. The first record that fails ends the walk with false.
bool VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::account_chain(u32 index,
                                                                               char new_value) {
    for (;;) {
        VANTE_INTERNAL_CHECK(index < m_oterm_signal_infos.size());
        oterm_signal_info* record = &m_oterm_signal_infos[index];
        if (!account_signal_interval(record, new_value, false))
            return false;
        const u32 next = record->next_same_code_index;
        if (next == index)
            return true;
        // Each record links to one made before it, so the walk ends.
        VANTE_INTERNAL_CHECK(next < index);
        index = next;
    }
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::process_scalar_value_change(
    char* identifier_code, char* value) {
    bool ok = true;
    u32 index = 0;
    // A code without a matched signal is skipped and the result stays true.
    if (find_scalar_signal(identifier_code, &index))
        ok = account_chain(index, vante_vcd_digit_level(value[0]));
    // The code points into the value text.
    mem_free_wrapper(value, VANTE_MODULE_TAG);
    return ok;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::process_vector_value_change(
    char* identifier_code, char* value) {
    bool ok = true;
    const size_t length = std::strlen(value);
    // For "b1010" the length is 5 and digits is 4. An empty text or a lone radix letter gives 0,
    // which skips both branches below.
    const size_t digits = length > 0 ? length - 1 : 0; // the radix letter comes first
    u32 width = 0;
    u32 index = 0;
    // The vector lookup goes first; the scalar lookup is tried only for a code with no recorded
    // width. That is why a width left over from another file would do harm.
    if (digits > 0 && find_vector_size(identifier_code, &width)) {
        for (u32 bit = 0; bit < width && ok; ++bit) {
            // Bits without a matched signal are passed over, and the loop goes on to the higher
            // bits.
            if (find_vector_bit_signal(identifier_code, bit, &index))
                ok = account_chain(index, vante_vcd_vector_bit_level(value + 1, digits, bit));
        }
    } else if (digits > 0 && find_scalar_signal(identifier_code, &index)) {
        // A vector value on a variable matched as one signal gives that signal its bit 0.
        ok = account_chain(index, vante_vcd_digit_level(value[digits]));
    }
    mem_free_wrapper(identifier_code, VANTE_MODULE_TAG);
    mem_free_wrapper(value, VANTE_MODULE_TAG);
    return ok;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::process_port_value_change(
    char* identifier_code, char* port_value) {
    bool ok = true;
    const size_t length = std::strlen(port_value);
    const size_t states = length > 0 ? length - 1 : 0; // "p" comes first
    u32 index = 0;
    // A single state goes to a scalar signal if the code has one. Otherwise, as for a one-bit
    // vector, the loop below handles it as bit 0.
    if (states == 1 && find_scalar_signal(identifier_code, &index)) {
        ok = account_chain(index, vante_vcd_port_state_level(port_value[1]));
    } else {
        for (size_t bit = 0; bit < states && ok; ++bit) {
            if (!find_vector_bit_signal(identifier_code, static_cast<u32>(bit), &index))
                break;
            // The last state letter belongs to bit 0. For "pDU" states is 2, so bit 0 reads index
            // 2, 'U', and bit 1 reads index 1, 'D'.
            ok = account_chain(index, vante_vcd_port_state_level(port_value[states - bit]));
        }
    }
    mem_free_wrapper(identifier_code, VANTE_MODULE_TAG);
    mem_free_wrapper(port_value, VANTE_MODULE_TAG);
    return ok;
}

// A real value has no logic level to account, so the change is dropped and its texts are freed.
void VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::process_real_value_change(
    char* identifier_code, char* value) {
    mem_free_wrapper(identifier_code, VANTE_MODULE_TAG);
    mem_free_wrapper(value, VANTE_MODULE_TAG);
}

void VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::process_command_text(char* text) {
    mem_free_wrapper(text, VANTE_MODULE_TAG);
}

// ---------------------------------------------------------------------------------------------
// Time and the window

bool VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::is_in_time_window(
    VANTE_VCD_FEMTOSECONDS time, VANTE_VCD_FEMTOSECONDS* clipped_time, bool* clipped) {
    // The interval tested runs from m_current_femtoseconds to time, so that member must still hold
    // the previous time when this is called. The two flags carry the window's state from one call
    // to the next.
    return vante_vcd_is_in_time_window(m_input_file_data, m_current_femtoseconds, time,
                                       &m_past_end_time, &m_start_time_reached, clipped_time,
                                       clipped);
}

// Moves the current time to the stamp, stopping at each window edge the helper reports on the way.
// At such an edge every signal is accounted up to the edge, then the same stamp is tried again
// from there. Value changes that follow in the dump are accounted at the time left here.
bool VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::process_timestamp(
    char* time_text) {
    // Output-enable links serve only the collector's counts; the generator has none to make.
    m_first_timestamp_pending = false;
    char hash = '\0';
    double time = 0.0;
    const int tokens_found = std::sscanf(time_text, "%c%lf", &hash, &time);
    // The whole units are read from the text separately, since a double cannot hold every integer
    // above 2^53. Both readings must be done before the text is freed below, and freeing it before
    // the checks covers the error paths too.
    const VANTE_VCD_FEMTOSECONDS time_femtoseconds =
        femtoseconds_of(vante_vcd_time_stamp_units(time_text));
    mem_free_wrapper(time_text, VANTE_MODULE_TAG);
    if (tokens_found != 2)
        VANTE_INTERNAL_ERROR("tokens_found == 2");
    if (!std::isfinite(time)) {
        // A time of hundreds of digits reads as infinite; no step could follow it.
        report_parse_error("time stamp out of range", "process_timestamp");
        return false;
    }

    bool ok = true;
    // If a stamp of 250 were clipped at 100 and then at 200, the loop would run three times:
    // accounting at 100, accounting at 200, and at last making 250 the current time.
    for (;;) {
        // A clip is told by its flag, not by its value: a clip to time 0 is a clip too.
        VANTE_VCD_FEMTOSECONDS clipped_time = 0;
        bool clipped = false;
        m_in_time_window = is_in_time_window(time_femtoseconds, &clipped_time, &clipped);
        if (!clipped) {
            m_current_simulation_time = time;
            m_current_femtoseconds = time_femtoseconds;
            update_progress();
            break;
        }
        // The time in VCD units and the time in femtoseconds must move together: accounting uses
        // the first, the window test the second.
        m_current_simulation_time = units_of(clipped_time);
        m_current_femtoseconds = clipped_time;
        for (oterm_signal_info& record : m_oterm_signal_infos) {
            // The 'U' is only a placeholder. With keep_value set, the record's own value replaces
            // it before it is used.
            if (!account_signal_interval(&record, 'U', true)) {
                ok = false;
                break;
            }
        }
        if (!ok)
            break;
    }
    return ok;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::account_signal_interval(
    oterm_signal_info* oterm_info, char new_value, bool keep_value) {
    if (oterm_info == nullptr)
        VANTE_INTERNAL_ERROR("oterm_info != 0");
    // Only a negative elapsed time is refused; zero passes, as when a signal changes twice at one
    // time stamp. The test comes before any field is changed, so a refused record keeps its state.
    if (m_current_simulation_time - oterm_info->last_change_time < 0.0) {
        const MEM_STL_STRING line = big_ulong64_to_string(vante_vcd_get_line_number());
        post_and_delete_message(vante_msg_non_positive_elapsed_time(line.c_str()), nullptr);
        return false;
    }
    if (keep_value)
        new_value = oterm_info->value;
    oterm_info->previous_value = oterm_info->value;
    oterm_info->previous_value_unknown = oterm_info->value_unknown;
    // An unknown sets the flag but leaves the last known value in place. For 0, X, 1 the step to X
    // adds no energy, while the step to 1 finds '0' as the previous value and does.
    if (new_value == 'X') {
        oterm_info->value_unknown = true;
    } else {
        oterm_info->value = new_value;
        oterm_info->value_unknown = false;
    }
    oterm_info->last_change_time = m_current_simulation_time;
    if (new_value != 'X' && oterm_info->previous_value != 'X' && oterm_info->oterm != nullptr)
        accumulate_die_current(oterm_info);
    return true;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::process_end_of_dump() {
    m_first_timestamp_pending = true;
    m_current_simulation_time = 0.0;
    m_oterm_signal_infos.clear();
    // clear alone keeps the capacity; this asks for the memory of a large design to be given back
    // between files.
    m_oterm_signal_infos.shrink_to_fit();
    m_input_file_instances.clear();
    // All three code maps go: a width left from this file would hide the next file's scalars.
    clear_code_maps();
    m_past_end_time = false;
    m_start_time_reached = false;
    // The window test below starts from this time and the two flags, so they are reset before it
    // is called.
    m_current_femtoseconds = 0;
    VANTE_VCD_FEMTOSECONDS clipped_time = 0;
    bool clipped = false;
    m_in_time_window = is_in_time_window(0, &clipped_time, &clipped);
    if (clipped)
        VANTE_INTERNAL_ERROR("m_current_simulation_time == 0");
    // Pushes the buffered points out now, so that is_waveform_file_written can see a failed write.
    if (m_write_waveform_file)
        m_waveform_stream.flush();
    VANTE_VCD_PARSER_EVENT_HANDLER::process_end_of_dump();
}

// ---------------------------------------------------------------------------------------------
// The ring of step energies and the waveform

double VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::signal_energy(
    const oterm_signal_info* oterm_info, u32* oterm_id) const {
    if (oterm_info == nullptr)
        VANTE_INTERNAL_ERROR("oterm_info != 0");
    unsigned id = 0;
    if (!m_sa_data->get_unique_id_for_output_signal(oterm_info->oterm, &id))
        VANTE_INTERNAL_ERROR(
            "m_sa_data-> get_unique_id_for_output_signal(oterm_info->oterm, &oterm_id)");
    *oterm_id = id;
    double energy = 0.0;
    // A signal without a table entry has energy 0, but its id has already been handed back, so the
    // caller can still record it.
    const auto found = m_signal_energies.find(id);
    if (found == m_signal_energies.end())
        return energy;
    const SIGNAL_ENERGIES& entry = found->second;
    // With codes 0, 3, 10 and energies 2, 5, 1 the result is 3: the entry with code 3 is left out.
    for (size_t i = 0; i < entry.codes.size(); ++i) {
        if (entry.codes[i] == l_energy_code_a || entry.codes[i] == l_energy_code_b)
            energy += entry.energies[i];
    }
    return energy;
}

// Slot (head + j) % N holds the energy of the step at ring start + j. A transition adds E / N to
// all N slots, after the steps before its time have been emitted. With N = 4, E = 8 and time 10,
// the steps 10 to 13 get 2 each.
void VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::accumulate_die_current(
    const oterm_signal_info* oterm_info) {
    u32 id = 0;
    const double energy = signal_energy(oterm_info, &id);
    const u32 steps = m_number_of_time_steps;
    const double step_energy = energy / static_cast<double>(steps);
    const double time = m_current_simulation_time;

    // The first transition creates the ring, and its time becomes the ring's start; there are no
    // earlier steps to emit.
    if (m_step_energies.empty()) {
        m_signals_at_ring_start.insert(std::make_pair(id, id));
        m_total_energy += energy;
        m_step_energies.assign(steps, step_energy);
        m_ring_start_time = time;
        m_ring_head = 0;
        m_ring_tail = steps - 1;
        return;
    }
    // Energy at the ring's own start time falls equally on all slots, so it is gathered in one sum
    // and added in a single pass once time moves on, instead of a pass over the ring for each
    // signal.
    if (time == m_ring_start_time) {
        // A signal counts once per step.
        if (m_signals_at_ring_start.insert(std::make_pair(id, id)).second) {
            m_total_energy += energy;
            m_pending_step_energy += step_energy;
            m_pending_energy = true;
        }
        return;
    }
    // Steps before the ring's start have no slot, so such a time adds neither step energy nor
    // total energy.
    if (time < m_ring_start_time)
        return;

    // The gathered energy must be in the slots before any is emitted below, or the steps leaving
    // the ring would lack it.
    if (m_pending_energy) {
        for (double& step : m_step_energies)
            step += m_pending_step_energy;
        m_pending_step_energy = 0.0;
        m_pending_energy = false;
    }
    // The set holds the ids counted at the old start time; it is emptied so that the same signals
    // can count again at the new one.
    m_signals_at_ring_start.clear();

    const double ring_start = m_ring_start_time;
    // The new time still overlaps the ring. With N = 4, start 10 and time 12, steps 10 and 11 are
    // emitted and their slots become steps 14 and 15, steps 12 and 13 keep their energy, and then
    // all four get the new share.
    if (time < ring_start + static_cast<double>(steps)) {
        // The steps before the time leave the ring: k = ceil(t - B) of them, 1 to N.
        double behind = std::ceil(time - ring_start);
        if (behind < 1.0)
            behind = 1.0;
        // At very large times ring_start + N can round up, so the difference may exceed N. The
        // limit keeps a slot from being emitted twice.
        if (behind > static_cast<double>(steps))
            behind = static_cast<double>(steps);
        const u32 leaving = static_cast<u32>(behind);
        for (u32 j = 0; j < leaving; ++j) {
            emit_step(m_step_energies[m_ring_head], ring_start + static_cast<double>(j));
            // The emptied slot is reused as the ring's newest step, so old energy must not stay in
            // it. Head and tail advance together, which keeps the tail N - 1 slots ahead of the
            // head.
            m_step_energies[m_ring_head] = 0.0;
            m_ring_head = (m_ring_head + 1) % steps;
            m_ring_tail = (m_ring_tail + 1) % steps;
        }
        m_ring_start_time = ring_start + static_cast<double>(leaving);
        for (double& step : m_step_energies)
            step += step_energy;
    } else {
        for (u32 j = 0; j < steps; ++j) {
            const u32 slot = (m_ring_head + j) % steps;
            emit_step(m_step_energies[slot], ring_start + static_cast<double>(j));
            m_step_energies[slot] = 0.0;
        }
        // The ring ended before the new time, so the current falls to zero after its last step.
        // With N = 4 and start 10 the drop is placed at 14, and only for a new time above 15.
        if (time > ring_start + static_cast<double>(steps) + 1.0 && m_last_step_energy != 0.0)
            emit_drop_to_zero(ring_start + static_cast<double>(steps));
        m_ring_start_time = time;
        m_ring_head = 0;
        m_ring_tail = steps - 1;
        // Assigned rather than added, since nothing of the old ring reaches the new time.
        for (double& step : m_step_energies)
            step = step_energy;
    }
    // Both branches end with the ring starting anew for this transition, so its id is entered
    // here; a repeat at the same time then finds it and is not counted again.
    m_signals_at_ring_start.insert(std::make_pair(id, id));
    m_total_energy += energy;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::emit_step(double step_energy,
                                                                           double time) {
    if (step_energy == m_last_step_energy)
        return;
    const double factor = static_cast<double>(m_timescale_factor);
    // Energy becomes current by dividing by the scaled step duration. With factor 1 and duration
    // 1, a step energy of 2e-9 gives a current of 2, and time 12 gives points at 1.2e-8 and
    // 1.21e-8.
    const double divisor = factor * m_step_duration * 1e-9;
    const double first_time = factor * time * 1e-9;
    const double first_current = m_last_step_energy / divisor;
    const double second_time = factor * (time + 0.1) * 1e-9;
    const double second_current = step_energy / divisor;
    m_times->push_back(first_time);
    m_currents->push_back(first_current);
    m_times->push_back(second_time);
    m_currents->push_back(second_current);
    if (m_write_waveform_file) {
        m_waveform_stream << " " << first_time << " " << first_current << " " << second_time << " "
                          << second_current << " "
                          << "\n+";
    }
    // Kept for the comparison at the next step and as the old level of the next change.
    m_last_step_energy = step_energy;
}

// Works like emit_step with a new level of 0 but has no test for an unchanged level, so the caller
// first checks that the last step energy is not 0.
void VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR::emit_drop_to_zero(double time) {
    const double factor = static_cast<double>(m_timescale_factor);
    const double divisor = factor * m_step_duration * 1e-9;
    const double first_time = factor * time * 1e-9;
    const double first_current = m_last_step_energy / divisor;
    const double second_time = factor * (time + 0.1) * 1e-9;
    m_times->push_back(first_time);
    m_currents->push_back(first_current);
    m_times->push_back(second_time);
    m_currents->push_back(0.0);
    if (m_write_waveform_file) {
        m_waveform_stream << first_time << " " << first_current << " " << second_time << " " << 0
                          << "\n+";
    }
    // The next emit_step then starts its rise from zero, and a step of zero energy adds no points.
    m_last_step_energy = 0.0;
}
