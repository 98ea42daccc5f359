// The vector-waveform statistics collector. One pass over each used output terminal's channel
// closes, at every transition, the interval since the previous one: its time counts as known or
// unknown, the change that opened it is weighed (0-1 one transition, to or from high impedance
// half, unknown none), and the high time grows by the interval at 1 and half the interval at high
// impedance. The last transition and the time after it are not counted.
#include "power/vante/vante_vwf_reader_stats_collector.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_estimator/tim_estimator.h"
#include "hostlib_files/fio.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_waveforms/vdb.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_models_msg.h"
#include "power/vante/vante_msg_common.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// The waveform library's file and value types of a vector waveform file with nine-level values.
constexpr int l_vwf_file_type = 9;
constexpr int l_nine_level_value_type = 1;
// Port types: the pad-io output of an IO atom and the output enable of a pad.
constexpr DB_OUTPUT_PORT_TYPE l_padio_port_type = static_cast<DB_OUTPUT_PORT_TYPE>(7);
constexpr DB_INPUT_PORT_TYPE l_output_enable_port_type = static_cast<DB_INPUT_PORT_TYPE>(21);
// The nine-level value that marks an unknown value; the level held before it stays.
constexpr int l_unknown_level = 2;

// What a level means for the statistics.
enum LEVEL_CLASS { LEVEL_LOW, LEVEL_HIGH, LEVEL_HIGH_Z, LEVEL_UNKNOWN, LEVEL_OTHER };

LEVEL_CLASS l_class_of(int level) {
    switch (level) {
    case 0:
    case 3:
        return LEVEL_LOW;
    case 1:
    case 4:
        return LEVEL_HIGH;
    case 6:
        return LEVEL_HIGH_Z;
    case l_unknown_level:
        return LEVEL_UNKNOWN;
    default:
        return LEVEL_OTHER; // 5, 7, 8: known, but neither high nor low
    }
}

// Weight of the change from level `from` to level `to`.
double l_transition_weight(int from, int to) {
    const LEVEL_CLASS p = l_class_of(from);
    const LEVEL_CLASS l = l_class_of(to);
    const bool p_logic = p == LEVEL_LOW || p == LEVEL_HIGH;
    const bool l_logic = l == LEVEL_LOW || l == LEVEL_HIGH;
    if (p_logic && l_logic && p != l)
        return 1.0;
    if ((p_logic && l == LEVEL_HIGH_Z) || (p == LEVEL_HIGH_Z && l_logic))
        return 0.5;
    return 0.0;
}

// The sums of one channel over the pass.
struct CHANNEL_SUMS {
    double known_time = 0.0;                 // ps at a known level
    double unknown_time = 0.0;               // ps at an unknown level
    double high_time = 0.0;                  // ps at 1, plus half the ps at high impedance
    double transitions = 0.0;                // weighted transition count
    double output_enabled_transitions = 0.0; // the same, while the pad's output enable is not 0
    int skipped_transitions = 0;             // transitions whose time ran backwards
};

// The pad's output-enable channel, followed alongside the data channel.
struct ENABLE_CURSOR {
    const VDB_CHANNEL* channel = nullptr;        // the enable channel; null for no pad
    const VDB_VALUE_NINE_LEVEL* value = nullptr; // the enable value in force
    int next_index = 0;                          // the enable transition that comes next
    long long next_time = 0;                     // its time; the largest i64 when none is left
};

void l_advance_enable(ENABLE_CURSOR* cursor) {
    cursor->value = &cursor->channel->get_value(cursor->next_index);
    ++cursor->next_index;
    cursor->next_time = cursor->next_index < cursor->channel->get_num_transitions()
                            ? cursor->channel->get_time(cursor->next_index)
                            : std::numeric_limits<long long>::max();
}

// Walks the data channel's transitions in order and sums them up (see the file comment).
CHANNEL_SUMS l_sum_channel(const VDB_CHANNEL& channel, ENABLE_CURSOR* enable, bool glitch_filtering,
                           int min_fanout_delay_ps) {
    CHANNEL_SUMS sums;
    int level = l_unknown_level;          // L: level held since the previous transition
    int previous_level = l_unknown_level; // P: level held before it
    bool unknown = true;                  // an unknown value arrived after L was set
    bool previous_unknown = true;         // the unknown flag before the previous transition
    long long previous_time = 0;          // ps of the previous transition
    const int count = channel.get_num_transitions();
    for (int i = 0; i < count; ++i) {
        const long long time = channel.get_time(i);
        // Times that run backwards come from a faulty waveform; such a transition is dropped
        // whole, so that no interval counts twice and no sum goes negative.
        if (time < previous_time) {
            ++sums.skipped_transitions;
            continue;
        }
        // Exact in unsigned arithmetic for every pair of i64 times in order.
        const double dt = static_cast<double>(static_cast<unsigned long long>(time) -
                                              static_cast<unsigned long long>(previous_time));
        if (enable->channel != nullptr)
            while (enable->next_time < time)
                l_advance_enable(enable);
        // A pulse shorter than the fan-out delay never reaches the fan-out: the change that
        // opened it is dropped before it is counted.
        if (glitch_filtering && dt < min_fanout_delay_ps && previous_time > 0) {
            level = previous_level;
            unknown = previous_unknown;
        }
        if (unknown)
            sums.unknown_time += dt;
        else
            sums.known_time += dt;
        const double weight = l_transition_weight(previous_level, level);
        sums.transitions += weight;
        if (enable->channel != nullptr && !enable->value->is_zero())
            sums.output_enabled_transitions += weight;
        if (!unknown) {
            if (l_class_of(level) == LEVEL_HIGH)
                sums.high_time += dt;
            else if (l_class_of(level) == LEVEL_HIGH_Z)
                sums.high_time += dt * 0.5;
        }
        previous_level = level;
        previous_unknown = unknown;
        const int new_level = channel.get_value(i).get_level();
        if (new_level == l_unknown_level) {
            unknown = true;
        } else {
            level = new_level;
            unknown = false;
        }
        previous_time = time;
    }
    return sums;
}

// A ratio that may be stored as a fraction of 0 to 1: finite, clamped into the range; false for
// anything else.
bool l_storable_fraction(double value, float* fraction) {
    if (!std::isfinite(value))
        return false;
    *fraction = static_cast<float>(std::min(std::max(value, 0.0), 1.0));
    return true;
}

// A toggle rate that may be stored: finite and not negative (larger rates are clipped on store).
bool l_storable_rate(double value, float* rate) {
    if (!std::isfinite(value) || value < 0.0)
        return false;
    *rate = static_cast<float>(value);
    return true;
}

// Stores a simulated static probability into a record.
void l_store_static_probability(VANTE_OUTPUT_SIGNAL_DATA* data, float static_probability) {
    data->set_static_probability(static_probability);
    data->set_flag_value(STATIC_PROBABILITY_FROM_SIMULATION, true);
}

// Stores a simulated toggle rate into a record.
void l_store_toggle_rate(VANTE_OUTPUT_SIGNAL_DATA* data, float toggle_rate) {
    data->set_toggle_rate(toggle_rate);
    data->set_flag_value(TOGGLE_RATE_FROM_SIMULATION, true);
}

} // namespace

VANTE_VWF_READER_STATS_COLLECTOR::VANTE_VWF_READER_STATS_COLLECTOR(VANTE_SA_DATA* sa_data,
                                                                   bool glitch_filtering)
    : m_sa_data(sa_data), m_glitch_filtering(glitch_filtering), m_advanced_estimator(nullptr) {
    if (m_sa_data == nullptr)
        VANTE_INTERNAL_ERROR("m_sa_data != 0");
    if (m_glitch_filtering) {
        m_advanced_estimator = TIM_ADVANCED_ESTIMATOR::create_advanced_estimator(
            MEM_MANAGER::get_default_segment(), false);
        if (m_advanced_estimator == nullptr)
            VANTE_INTERNAL_ERROR("m_advanced_estimator != 0");
    }
}

VANTE_VWF_READER_STATS_COLLECTOR::~VANTE_VWF_READER_STATS_COLLECTOR() {
    if (m_advanced_estimator != nullptr)
        TIM_ADVANCED_ESTIMATOR::destroy_advanced_estimator(m_advanced_estimator);
}

int VANTE_VWF_READER_STATS_COLLECTOR::get_min_fanout_delay(CDB_ATOM_OTERM* oterm) const {
    if (oterm == nullptr)
        VANTE_INTERNAL_ERROR("oterm != 0");
    if (!m_glitch_filtering)
        return 0;
    bool found = false;
    int min_delay_ps = 0;
    for (auto it = oterm->begin_iterm_fanout(); it != oterm->end_iterm_fanout(); ++it) {
        const int delay_ps = m_advanced_estimator->estimate_delay(oterm, *it);
        if (!found || delay_ps < min_delay_ps)
            min_delay_ps = delay_ps;
        found = true;
    }
    return min_delay_ps;
}

bool VANTE_VWF_READER_STATS_COLLECTOR::collect_vwf_statistics(const MEM_STL_STRING& vwf_file_name) {
    std::unique_ptr<VDB_DATA> vdb_data(new (VANTE_MEM_TAG) VDB_DATA(0));
    if (vdb_data == nullptr)
        VANTE_INTERNAL_ERROR("vdb_data != 0");
    const FIO_PATH path(vwf_file_name);
    const char* name = path.get_string().c_str();
    // The waveform file is the analysis's first VCD input file, so its faults are told as that
    // file's: missing (a warning while the run continues and warns), or not readable, with the
    // line of the first fault when the host names one.
    if (!FIO_FILE_SYSTEM::exists(path)) {
        // Whether the run goes on is the caller's to decide, by the same switch.
        (void)vante_post_missing_input_file_message(vante_msg_file_not_found,
                                                    vante_msg_file_not_found_warning, name);
        return false;
    }
    if (!vdb_data->read_from_disk(path, l_vwf_file_type, l_nine_level_value_type,
                                  m_sa_data->get_action_pt_instance()->get_m_action_pt_tree())) {
        vante_debug_print("Vector waveform file %s could not be read", name);
        if (vdb_data->get_error_line() != 0)
            post_and_delete_message(
                vante_msg_general_error(name, std::to_string(vdb_data->get_error_line()).c_str()),
                nullptr);
        post_and_delete_message(vante_msg_failed_file_parsing(name), nullptr);
        return false;
    }
    const CDB_ATOM_NETLIST* atom_netlist = m_sa_data->get_atom_netlist();
    if (atom_netlist == nullptr)
        VANTE_INTERNAL_ERROR("atom_netlist != 0");

    unsigned counted_signals = 0;  // signals whose toggle rate was written
    unsigned toggling_signals = 0; // of them, those with a rate above 0
    double unknown_total = 0.0;    // ps at an unknown level over the counted signals
    double time_total = 0.0;       // ps over the counted signals
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (atom == nullptr)
            continue;
        for (auto term = atom->begin_oterm(); term != atom->end_oterm(); ++term) {
            CDB_ATOM_OTERM* oterm = *term;
            VANTE_OUTPUT_SIGNAL_DATA* out = m_sa_data->get_output_signal_data(oterm);
            if (out == nullptr)
                VANTE_INTERNAL_ERROR("out_data != 0");

            // A bidirectional pad whose output enable has a channel: its data channel is the
            // pad's "~result" signal, and its activity while enabled is counted apart.
            ENABLE_CURSOR enable;
            if (atom->is_io() && atom->is_bidir_io() && oterm->is_used_as(l_padio_port_type)) {
                const CDB_ATOM_ITERM* oe =
                    atom->get_input_term_by_type(l_output_enable_port_type, 0);
                if (oe != nullptr && oe->is_used() && oe->get_source() != nullptr)
                    enable.channel = vdb_data->find_channel(oe->get_source()->get_instance_name());
                // A channel without transitions gives no enable value to follow.
                if (enable.channel != nullptr && enable.channel->get_num_transitions() == 0)
                    enable.channel = nullptr;
            }
            VANTE_OUTPUT_SIGNAL_DATA* bidir = nullptr;
            const VDB_CHANNEL* channel = nullptr;
            if (enable.channel != nullptr) {
                l_advance_enable(&enable);
                bidir = m_sa_data->get_bidir_padio_output_signal_data(oterm, true);
                const MEM_STL_STRING result_name =
                    oterm->get_string_hpath() + VANTE_BIDIR_PADIO_RESULT_EXTENSION;
                channel = vdb_data->find_channel(result_name.c_str());
            } else {
                channel = vdb_data->find_channel(oterm->get_instance_name());
            }
            if (channel == nullptr)
                continue;

            const CHANNEL_SUMS sums =
                l_sum_channel(*channel, &enable, m_glitch_filtering, get_min_fanout_delay(oterm));
            if (sums.skipped_transitions != 0)
                vante_debug_print("Skipped %d transitions of %s whose times run backwards",
                                  sums.skipped_transitions, oterm->get_string_hpath().c_str());
            if (sums.known_time == 0.0)
                continue;

            float static_probability = 0.0f;
            if (!out->is_trusted_static_probability() &&
                l_storable_fraction(sums.high_time / sums.known_time, &static_probability)) {
                l_store_static_probability(out, static_probability);
                if (enable.channel != nullptr) {
                    if (bidir == nullptr)
                        VANTE_INTERNAL_ERROR("bidir_output_signal_data != 0");
                    // The enabled-pad record keeps a value of its own source as well.
                    if (!bidir->is_trusted_static_probability())
                        l_store_static_probability(bidir, static_probability);
                }
            }

            float toggle_rate = 0.0f;
            if (!out->is_trusted_transition_density() &&
                l_storable_rate(sums.transitions * 1e12 / sums.known_time, &toggle_rate)) {
                l_store_toggle_rate(out, toggle_rate);
                if (enable.channel != nullptr) {
                    if (bidir == nullptr)
                        VANTE_INTERNAL_ERROR("bidir_output_signal_data != 0");
                    float enabled_rate = 0.0f;
                    if (!bidir->is_trusted_transition_density() &&
                        l_storable_rate(sums.output_enabled_transitions * 1e12 / sums.known_time,
                                        &enabled_rate))
                        l_store_toggle_rate(bidir, enabled_rate);
                }
                ++counted_signals;
                if (toggle_rate != 0.0f)
                    ++toggling_signals;
                unknown_total += sums.unknown_time;
                time_total += sums.known_time + sums.unknown_time;
            }
        }
    }

    if (time_total > 0.0) {
        const double percentage = unknown_total * 100.0 / time_total;
        if (std::isfinite(percentage))
            m_sa_data->set_percentage_of_time_signals_spent_in_unknown_state(
                static_cast<float>(std::min(std::max(percentage, 0.0), 100.0)));
    }
    if (counted_signals != 0) {
        const float percentage =
            static_cast<float>(toggling_signals) * 100.0f / static_cast<float>(counted_signals);
        m_sa_data->set_toggle_percentage(std::min(percentage, 100.0f));
    }
    return true;
}
