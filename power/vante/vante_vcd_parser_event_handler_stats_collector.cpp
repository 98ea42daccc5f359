// The VCD activity statistics collector. Declarations make one record per matched bit and column;
// value changes walk the record chain of their identifier code through a compiled view of the
// base's code maps (one probe per change, a contiguous run of groups of eight bits per vector),
// so a change costs one lookup and one accounting step per record whatever the vector width. The
// result store sorts the records by terminal once and walks the netlist, writing values by the
// input-file manager's file-set rule.
#include "power/vante/vante_vcd_parser_event_handler_stats_collector.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_estimator/tim_estimator.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_models_msg.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vcd_lexer.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <type_traits>
#include <utility>

namespace {

typedef VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::oterm_signal_info RECORD;

// Output port type of a pad's pad-io output and input port type of its output enable.
constexpr DB_OUTPUT_PORT_TYPE l_padio_port = static_cast<DB_OUTPUT_PORT_TYPE>(7);
constexpr DB_INPUT_PORT_TYPE l_output_enable_port = static_cast<DB_INPUT_PORT_TYPE>(21);

// Weighted transitions from a previous value (row) to a value (column), in half transitions:
// 0-1 counts two, a change to or from 'Z' one, anything from or to 'X' none.
constexpr double l_weights[4][4] = {
    {0, 2, 1, 0}, // from '0' to '0', '1', 'Z', 'X'
    {2, 0, 1, 0}, // from '1'
    {1, 1, 0, 0}, // from 'Z'
    {0, 0, 0, 0}, // from 'X'
};

// The row or column of a value in l_weights: '0', '1', 'Z', and 3 for every other value.
struct WEIGHT_INDEX {
    unsigned char of[256];
    constexpr WEIGHT_INDEX() : of() {
        for (unsigned c = 0; c < 256; ++c)
            of[c] = 3;
        of[static_cast<unsigned char>('0')] = 0;
        of[static_cast<unsigned char>('1')] = 1;
        of[static_cast<unsigned char>('Z')] = 2;
    }
};
constexpr WEIGHT_INDEX l_weight_index = WEIGHT_INDEX();

// The lean accounting's tables, indexed by a hot record's state (the value's row in l_weights,
// plus 4 while unknown). A quantity a step does not add to takes +0.0, which leaves the sum as it
// was: every sum starts at +0.0 and only takes products of non-negative finite elapsed times, so
// none is ever -0.0, the one value +0.0 would change. A factor of 1.0 or 2.0 gives the same
// product as the plain step's elapsed and 2.0 * elapsed.
constexpr unsigned l_unknown_state = 4;
constexpr char l_state_value[4] = {'0', '1', 'Z', 'X'};
// The tables side by side, for one address in the steps:
// - weights: l_weights by the states of the previous value (row) and of the value, as whole
//   numbers;
// - high_factor: the factor of an interval in the weighted high time, 2 at '1', 1 at 'Z',
//   nothing at '0' or while unknown;
// - change: what a level does to a state: '0', '1' and 'Z' give the state of that known value,
//   'X' (l_unknown_state) keeps the value and makes it unknown;
// - digit_change: the change of a scalar or vector digit's level;
// - level: the level of a change.
struct LEAN_TABLES {
    std::uint64_t weights[8][8];
    double high_factor[8];
    unsigned char change[256];
    unsigned char digit_change[256];
    char level[8];
    constexpr LEAN_TABLES() : weights(), high_factor(), change(), digit_change(), level() {
        for (unsigned from = 0; from < 8; ++from)
            for (unsigned to = 0; to < 8; ++to)
                weights[from][to] = static_cast<std::uint64_t>(l_weights[from % 4][to % 4]);
        high_factor[1] = 2.0;
        high_factor[2] = 1.0;
        for (unsigned c = 0; c < 256; ++c)
            change[c] = static_cast<unsigned char>(l_weight_index.of[c]);
        change[static_cast<unsigned char>('X')] = l_unknown_state;
        for (unsigned c = 0; c < 256; ++c)
            digit_change[c] = c == 'x' ? change['X'] : (c == 'z' ? change['Z'] : change[c]);
        for (unsigned state = 0; state < 4; ++state)
            level[state] = l_state_value[state];
        level[l_unknown_state] = 'X';
    }
};
constexpr LEAN_TABLES l_lean = LEAN_TABLES();

// The state after a level change (l_lean.change) from state.
inline unsigned l_changed_state(unsigned state, unsigned change) {
    return change == l_unknown_state ? (state | l_unknown_state) : change;
}

// The change that keeps state as it is.
inline unsigned l_keeping_change(unsigned state) {
    return (state & l_unknown_state) != 0 ? l_unknown_state : state;
}

// The lean form of the plain accounting step (the collector's account without glitch filtering)
// of the hot record index of hot to the time now, by a level change: the operations of the plain
// step on every sum in the same order, with the value's branches read from the tables above.
// The transitions are whole numbers, exact in the records' doubles below 2^53 half transitions
// (more than a file of petabytes gives one record). With check_time, false, with nothing changed,
// when now lies before the record's last step; without, the caller knows it does not.
template <bool check_time, typename HOT>
__attribute__((always_inline)) inline bool l_lean_step(HOT* hot, u32 index, unsigned change,
                                                       double now, bool in_window) {
    HOT* const record = hot + index;
    const double elapsed = now - record->last_change_time;
    if (check_time && elapsed < 0.0)
        return false;
    const unsigned state = record->state;
    if (in_window) {
        record->time[state / l_unknown_state] += elapsed;
        record->weighted_high_time += l_lean.high_factor[state] * elapsed;
        const std::uint64_t weight = l_lean.weights[record->previous_state][state];
        record->transitions += weight;
        if (record->output_enable != UINT32_MAX && hot[record->output_enable].state % 4 != 0)
            record->enabled_transitions += weight;
    }
    record->previous_state = static_cast<decltype(record->state)>(state);
    record->state = static_cast<decltype(record->state)>(l_changed_state(state, change));
    record->last_change_time = now;
    return true;
}

// l_lean_step of every record of the chain starting at index (each record's next_same_code_index
// leads on, the last one's is its own); false at the first step that fails, which only a step
// with check_time can. in_window is a bool, or a std::true_type or std::false_type that takes
// its test out of the steps.
template <bool check_time, typename HOT, typename IN_WINDOW>
__attribute__((always_inline)) inline bool l_lean_chain(HOT* hot, u32 index, unsigned change,
                                                        double now, IN_WINDOW in_window) {
    for (;;) {
        if (!l_lean_step<check_time>(hot, index, change, now, in_window))
            return false;
        const u32 next = hot[index].next_same_code_index;
        if (next == index)
            return true;
        index = next;
    }
}

// Fetches the cache line at address. The compiler drops __builtin_prefetch of a record in the
// change ring (it sees the record written later anyway), so on x86 the instruction is written
// out.
inline void l_prefetch(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

// Fetches both cache lines a record may lie on.
inline void l_prefetch_record(const RECORD* record) {
    l_prefetch(record);
    l_prefetch(reinterpret_cast<const char*>(record) + sizeof(RECORD) - 1);
}

// The level of a scalar or vector digit (vante_vcd_digit_level), as a table.
struct DIGIT_LEVEL {
    char of[256];
    constexpr DIGIT_LEVEL() : of() {
        for (unsigned c = 0; c < 256; ++c)
            of[c] = static_cast<char>(c);
        of[static_cast<unsigned char>('x')] = 'X';
        of[static_cast<unsigned char>('z')] = 'Z';
    }
};
constexpr DIGIT_LEVEL l_digit_level = DIGIT_LEVEL();

inline double l_weight(char from, char to) {
    return l_weights[l_weight_index.of[static_cast<unsigned char>(from)]]
                    [l_weight_index.of[static_cast<unsigned char>(to)]];
}

// Eight bytes side by side in a 64-bit word: the high bit of each byte, and l_zero_bytes the high
// bit of each byte that is 0 (exact: no carry crosses from one byte into the next).
constexpr std::uint64_t l_high_bits = 0x8080808080808080ull;
inline std::uint64_t l_zero_bytes(std::uint64_t word) {
    constexpr std::uint64_t low_bits = 0x7F7F7F7F7F7F7F7Full;
    return ~(((word & low_bits) + low_bits) | word) & l_high_bits;
}

// The levels of eight vector digits side by side (l_digit_level of each byte): 'x' and 'z',
// which differ only in their bit 1, lose the 0x20 of the lower case.
inline std::uint64_t l_level_word(std::uint64_t digits) {
    const std::uint64_t lower_x_or_z =
        l_zero_bytes((digits | 0x0202020202020202ull) ^ 0x7A7A7A7A7A7A7A7Aull);
    return digits - (lower_x_or_z >> 2);
}

// The number of a time stamp's digits, as "%lf" reads it: exact through a 64-bit integer for up
// to 19 digits (one rounding to double, as strtod rounds), otherwise strtod. Sets *fields to the
// number of "%c%lf" fields read.
double l_read_time(const char* text, int* fields) {
    *fields = 0;
    if (text[0] == '\0')
        return 0.0;
    *fields = 1;
    const char* digits = text + 1;
    std::uint64_t value = 0;
    int count = 0;
    while (digits[count] >= '0' && digits[count] <= '9' && count < 19) {
        value = value * 10 + static_cast<std::uint64_t>(digits[count] - '0');
        ++count;
    }
    if (count > 0 && digits[count] == '\0') {
        *fields = 2;
        return static_cast<double>(value);
    }
    char* end = nullptr;
    const double read = std::strtod(digits, &end);
    if (end != digits)
        *fields = 2;
    return read;
}

// The VCD line counter as decimal text, as the messages of the VCD road quote it.
MEM_STL_STRING l_current_line_text() {
    return big_ulong64_to_string(vante_vcd_get_line_number());
}

// The identifier code packed into 64 bits (its bytes, first byte lowest), or 0 when it is empty
// or longer than 8 characters. Codes never hold a NUL, so the packing is unique.
inline std::uint64_t l_pack_code(const char* code) {
    std::uint64_t key = 0;
    for (unsigned i = 0; i < 8; ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (c == 0)
            return key;
        key |= static_cast<std::uint64_t>(c) << (8 * i);
    }
    return code[8] == '\0' ? key : 0;
}

inline std::uint64_t l_pack_code(const MEM_STL_STRING& code) {
    return code.size() <= 8 ? l_pack_code(code.c_str()) : 0;
}

// The numbers of identifier codes of one to three printable characters ("!" to "~") in
// bijective base 94, the first character the lowest digit: 1 to 839,514. l_not_a_code and more
// for every other code.
constexpr u32 l_not_a_code = 0x40000000u;
// The terms of a code's number, without a branch on its length (which the mixed lengths of a
// file's codes would mispredict about every other change): for a code of last + 1 characters,
// of[last][0] of its first character, of[last][1] of its middle one (at (last + 1) / 2) and
// of[last][2] of its last one add up to its number. A term is a character's digit times the
// place value of its place, l_not_a_code for a character that is not printable (three of them
// still add up below 2^32), or 0 for a character another term already counts.
struct CODE_DIGITS {
    u32 of[3][3][256];
    constexpr CODE_DIGITS() : of() {
        for (unsigned c = 0; c < 256; ++c) {
            const bool printable = c > ' ' && c <= '~';
            const u32 digit = c - 32u;
            for (unsigned last = 0; last < 3; ++last)
                of[last][0][c] = printable ? digit : l_not_a_code;
            of[1][2][c] = printable ? 94u * digit : l_not_a_code;
            of[2][1][c] = printable ? 94u * digit : l_not_a_code;
            of[2][2][c] = printable ? 8836u * digit : l_not_a_code;
        }
    }
};
constexpr CODE_DIGITS l_code_digits = CODE_DIGITS();

inline u32 l_code_number_or_more(const char* code, std::size_t code_length) {
    const std::size_t last = code_length - 1;
    if (last > 2)
        return l_not_a_code;
    const auto& terms = l_code_digits.of[last];
    auto term = [code, &terms](unsigned place, std::size_t at) {
        return terms[place][static_cast<unsigned char>(code[at])];
    };
    return term(0, 0) + term(1, code_length / 2) + term(2, last);
}

// The number of a code of code_length characters: 1 to 839,514 as above, 0 for any other code.
inline u32 l_code_number(const char* code, std::size_t code_length) {
    const u32 number = l_code_number_or_more(code, code_length);
    return number < l_not_a_code ? number : 0;
}

// The same of a NUL-terminated code.
inline u32 l_code_number(const char* code) {
    const std::size_t length = code[0] == '\0'   ? 0
                               : code[1] == '\0' ? 1
                               : code[2] == '\0' ? 2
                               : code[3] == '\0' ? 3
                                                 : 4;
    return l_code_number(code, length);
}

// The first slot of a packed code in a table of mask + 1 slots.
inline std::size_t l_code_slot(std::uint64_t key, std::uint64_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// Rule A of the result store for one quantity of one record: a value without a simulation source
// is set and flagged; otherwise the manager's answer replaces (0), keeps (1) or adds (2). Returns
// whether the record was written.
struct QUANTITY {
    VANTE_OUTPUT_SIGNAL_FLAG_ENUM simulation_flag; // the quantity's simulation source
    float (VANTE_OUTPUT_SIGNAL_DATA::*get)() const;
    void (VANTE_OUTPUT_SIGNAL_DATA::*set)(float);
    void (VANTE_OUTPUT_SIGNAL_DATA::*add)(float);
    u16 (VANTE_OUTPUT_SIGNAL_DATA::*get_set_id)() const;
    void (VANTE_OUTPUT_SIGNAL_DATA::*set_set_id)(u16);
};

const QUANTITY l_static_probability = {
    STATIC_PROBABILITY_FROM_SIMULATION,
    &VANTE_OUTPUT_SIGNAL_DATA::get_static_probability,
    &VANTE_OUTPUT_SIGNAL_DATA::set_static_probability,
    &VANTE_OUTPUT_SIGNAL_DATA::add_static_probability,
    &VANTE_OUTPUT_SIGNAL_DATA::get_sp_file_set_id,
    &VANTE_OUTPUT_SIGNAL_DATA::set_sp_file_set_id,
};

const QUANTITY l_toggle_rate = {
    TOGGLE_RATE_FROM_SIMULATION,
    &VANTE_OUTPUT_SIGNAL_DATA::get_toggle_rate,
    &VANTE_OUTPUT_SIGNAL_DATA::set_toggle_rate,
    &VANTE_OUTPUT_SIGNAL_DATA::add_toggle_rate,
    &VANTE_OUTPUT_SIGNAL_DATA::get_tr_file_set_id,
    &VANTE_OUTPUT_SIGNAL_DATA::set_tr_file_set_id,
};

bool l_store_by_rule_a(VANTE_INPUT_FILE_MANAGER* manager, u16 file_id, const QUANTITY& quantity,
                       VANTE_OUTPUT_SIGNAL_DATA* data, float value) {
    const bool has_simulation_value = data->get_flag_value(quantity.simulation_flag) &&
                                      (data->*quantity.get)() != POWER_FLOAT_OPEN;
    // A value that is not set, or not from simulation, is replaced whatever file set its record
    // still names: offering no set makes the manager answer "replace" with the file's own set.
    u16 set_id = has_simulation_value ? (data->*quantity.get_set_id)() : 0;
    const unsigned answer = manager->update_file_set_id(file_id, &set_id);
    if (!data->get_flag_value(quantity.simulation_flag)) {
        (data->*quantity.set)(value);
        data->set_flag_value(quantity.simulation_flag, true);
    } else if (answer == 0) {
        (data->*quantity.set)(value);
    } else if (answer == 2) {
        (data->*quantity.add)(value);
    } else {
        return false;
    }
    (data->*quantity.set_set_id)(set_id);
    return true;
}

// Sums of one column in the result store.
struct COLUMN_SUMS {
    double unknown_time = 0.0; // unknown time of the records whose probability was written
    double total_time = 0.0;   // known and unknown time of the same records
    u32 toggling = 0;          // records whose toggle rate was written and is above 0
    u32 counted = 0;           // records whose toggle rate was written
};

// A finite double as a float, held inside the float range (a rate beyond it is clipped later).
inline float l_to_float(double value) {
    return static_cast<float>(
        std::min(static_cast<double>(FLT_MAX), std::max(-static_cast<double>(FLT_MAX), value)));
}

// Stores the static probability and the toggle rate of one record into the terminal's record
// (and its output-enable-high record when the terminal is a bidirectional pad output) and adds
// what was written to the column's sums. Values a user gave stay; a record without known time
// gives nothing; a result that is not a finite number is not stored.
void l_store_record(VANTE_INPUT_FILE_MANAGER* manager, const RECORD& record, CDB_ATOM_OTERM* oterm,
                    VANTE_OUTPUT_SIGNAL_DATA* out, VANTE_OUTPUT_SIGNAL_DATA* bidir, double factor,
                    COLUMN_SUMS* sum) {
    if (record.known_time == 0.0)
        return;
    if (!out->get_flag_value(STATIC_PROBABILITY_FROM_USER)) {
        const double probability = record.weighted_high_time * 0.5 / record.known_time;
        if (std::isfinite(probability)) {
            const float value = l_to_float(std::min(1.0, std::max(0.0, probability)));
            bool written =
                l_store_by_rule_a(manager, record.file_id, l_static_probability, out, value);
            if (bidir != nullptr && !bidir->get_flag_value(STATIC_PROBABILITY_FROM_USER))
                written = l_store_by_rule_a(manager, record.file_id, l_static_probability, bidir,
                                            value) ||
                          written;
            if (written) {
                sum->unknown_time += record.unknown_time;
                sum->total_time += record.known_time + record.unknown_time;
                manager->check_for_possible_name_mismatches(
                    manager->get_input_file_data(record.file_id), oterm);
            }
        }
    }
    if (!out->get_flag_value(TOGGLE_RATE_FROM_USER)) {
        const double seconds = factor * record.known_time / 1e9;
        const double rate = record.transitions * 0.5 / seconds;
        const double enabled_rate = record.output_enabled_transitions * 0.5 / seconds;
        // Without its own output-enable-high record, a pad output counts only while enabled.
        const double out_rate =
            record.output_enable_info != nullptr && bidir == nullptr ? enabled_rate : rate;
        bool out_written = false;
        float tested = 0.0f;
        if (std::isfinite(out_rate)) {
            tested = l_to_float(out_rate);
            out_written = l_store_by_rule_a(manager, record.file_id, l_toggle_rate, out, tested);
        }
        bool bidir_written = false;
        if (bidir != nullptr && !bidir->get_flag_value(TOGGLE_RATE_FROM_USER) &&
            std::isfinite(enabled_rate)) {
            bidir_written = l_store_by_rule_a(manager, record.file_id, l_toggle_rate, bidir,
                                              l_to_float(enabled_rate));
            if (!out_written)
                tested = l_to_float(enabled_rate);
        }
        if (out_written || bidir_written) {
            if (tested > 0.0f)
                ++sum->toggling;
            ++sum->counted;
            manager->check_for_possible_name_mismatches(
                manager->get_input_file_data(record.file_id), oterm);
        }
    }
}

// Orders (terminal, position) pairs by terminal identity, then position.
struct TERMINAL_ORDER {
    bool operator()(const std::pair<const CDB_ATOM_OTERM*, u32>& a,
                    const std::pair<const CDB_ATOM_OTERM*, u32>& b) const {
        if (a.first != b.first)
            return std::less<const CDB_ATOM_OTERM*>()(a.first, b.first);
        return a.second < b.second;
    }
};

} // namespace

VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR(
    VANTE_INPUT_FILE_DATA* input_file_data, const MEM_STL_STRING& vcd_file_name,
    u64 number_of_lines, vante_vcd_lexer_yyFlexLexer* lexer, CMP_FACADE* facade,
    VANTE_SA_DATA* sa_data, bool glitch_filtering)
    : VANTE_VCD_PARSER_EVENT_HANDLER(vcd_file_name, number_of_lines, lexer, facade, input_file_data,
                                     sa_data != nullptr ? sa_data->get_input_file_manager()
                                                        : nullptr),
      m_sa_data(sa_data), m_glitch_filtering(glitch_filtering), m_current_simulation_time(0.0),
      m_advanced_estimator(nullptr), m_first_timestamp_pending(true), m_in_time_window(false),
      m_past_end_time(false), m_start_time_reached(false) {
    if (m_sa_data == nullptr)
        VANTE_INTERNAL_ERROR("sa_data != 0");
    if (m_glitch_filtering) {
        m_advanced_estimator = TIM_ADVANCED_ESTIMATOR::create_advanced_estimator(
            MEM_MANAGER::get_default_segment(), false);
        if (m_advanced_estimator == nullptr)
            VANTE_INTERNAL_ERROR("m_advanced_estimator != 0");
    }
    VANTE_VCD_FEMTOSECONDS clipped_time = 0;
    bool clipped = false;
    m_in_time_window = is_in_time_window(0, &clipped_time, &clipped);
    if (clipped && clipped_time != 0)
        VANTE_INTERNAL_ERROR("m_current_simulation_time == 0");
}

VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::~VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR() {
    if (m_advanced_estimator != nullptr) {
        TIM_ADVANCED_ESTIMATOR::destroy_advanced_estimator(m_advanced_estimator);
        m_advanced_estimator = nullptr;
    }
    release_records();
}

// ---------------------------------------------------------------------------------------------
// Declarations

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_var(char* type_text, u32 size,
                                                                 char* identifier_code,
                                                                 char* reference_name,
                                                                 char* index_text) {
    // The records may move: every change before the declaration is accounted in them first.
    flush_pending_changes();
    m_code_table_valid = false;
    m_in_line_ready = false;
    declare_records(type_text, size, identifier_code, reference_name, index_text,
                    &m_oterm_signal_infos,
                    [this](oterm_signal_info* record) { init_oterm_signal_info(record); });
    mem_free_wrapper(type_text, "VANTE");
    mem_free_wrapper(identifier_code, "VANTE");
    mem_free_wrapper(reference_name, "VANTE");
    mem_free_wrapper(index_text, "VANTE");
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::reset_oterm_signal_info(
    oterm_signal_info* oterm_info) {
    oterm_info->transitions = 0.0;
    oterm_info->output_enabled_transitions = 0.0;
    oterm_info->weighted_high_time = 0.0;
    oterm_info->known_time = 0.0;
    oterm_info->unknown_time = 0.0;
    oterm_info->last_change_time = 0.0;
    oterm_info->value = 'X';
    oterm_info->previous_value = 'X';
    oterm_info->value_unknown = true;
    oterm_info->previous_value_unknown = true;
    oterm_info->output_enable_info = nullptr;
    oterm_info->min_fanout_delay = 0;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::init_oterm_signal_info(
    oterm_signal_info* oterm_info) {
    if (oterm_info == nullptr)
        VANTE_INTERNAL_ERROR("oterm_info != 0");
    reset_oterm_signal_info(oterm_info);
    if (m_glitch_filtering) {
        bool first = true;
        for (CDB_OTERM_DEST_ITER_OF it = oterm_info->oterm->begin_iterm_fanout();
             it != oterm_info->oterm->end_iterm_fanout(); ++it) {
            const int delay = m_advanced_estimator->estimate_delay(oterm_info->oterm, *it);
            if (first || delay < oterm_info->min_fanout_delay)
                oterm_info->min_fanout_delay = delay;
            first = false;
        }
    }
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::link_output_enable_infos() {
    // The last record of each terminal, found by a search over (terminal, position) pairs that is
    // built only when some record is a pad output.
    MEM_STL_VECTOR<std::pair<const CDB_ATOM_OTERM*, u32>> by_terminal;
    for (u32 i = 0; i < m_oterm_signal_infos.size(); ++i) {
        oterm_signal_info& record = m_oterm_signal_infos[i];
        if (record.oterm == nullptr)
            continue;
        const CDB_ATOM_NODE* node = record.oterm->get_my_node();
        if (!node->is_io() || !node->is_output_io() ||
            record.oterm->get_any_usage_as() != l_padio_port)
            continue;
        const CDB_ATOM_ITERM* enable = node->get_input_term_by_type(l_output_enable_port, 0);
        if (enable == nullptr || !enable->is_used() || enable->get_source() == nullptr)
            continue;
        if (by_terminal.empty()) {
            by_terminal.reserve(m_oterm_signal_infos.size());
            for (u32 j = 0; j < m_oterm_signal_infos.size(); ++j)
                by_terminal.emplace_back(m_oterm_signal_infos[j].oterm, j);
            std::sort(by_terminal.begin(), by_terminal.end(), TERMINAL_ORDER());
        }
        const CDB_ATOM_OTERM* source = enable->get_source();
        auto after = std::upper_bound(by_terminal.begin(), by_terminal.end(),
                                      std::make_pair(source, UINT32_MAX), TERMINAL_ORDER());
        if (after != by_terminal.begin() && (after - 1)->first == source)
            record.output_enable_info = &m_oterm_signal_infos[(after - 1)->second];
    }
}

// ---------------------------------------------------------------------------------------------
// Time

bool vante_vcd_is_in_time_window(const VANTE_INPUT_FILE_DATA* file, VANTE_VCD_FEMTOSECONDS current,
                                 VANTE_VCD_FEMTOSECONDS time, bool* past_end_time,
                                 bool* start_time_reached, VANTE_VCD_FEMTOSECONDS* clipped_time,
                                 bool* clipped) {
    *clipped = false;
    if (*past_end_time)
        return false;
    const BIG_TIME* start = file != nullptr ? file->get_start_time() : nullptr;
    const BIG_TIME* end = file != nullptr ? file->get_end_time() : nullptr;
    if (start != nullptr) {
        const VANTE_VCD_FEMTOSECONDS start_time =
            vante_vcd_femtoseconds_of_picoseconds(start->get_storage_number());
        if (time < start_time)
            return false;
        if (!*start_time_reached && start_time > current) {
            *clipped_time = start_time;
            *clipped = true;
            *start_time_reached = true;
            return false;
        }
    }
    if (end != nullptr) {
        const VANTE_VCD_FEMTOSECONDS end_time =
            vante_vcd_femtoseconds_of_picoseconds(end->get_storage_number());
        if (time > end_time) {
            *clipped_time = end_time;
            *clipped = true;
            *past_end_time = true;
            *start_time_reached = false;
            return true;
        }
    }
    return true;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::is_in_time_window(
    VANTE_VCD_FEMTOSECONDS time, VANTE_VCD_FEMTOSECONDS* clipped_time, bool* clipped) {
    return vante_vcd_is_in_time_window(m_input_file_data, m_current_femtoseconds, time,
                                       &m_past_end_time, &m_start_time_reached, clipped_time,
                                       clipped);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_timestamp(char* time_text) {
    // The changes of the time that ends here are accounted before anything else looks at the
    // records (the first time stamp's links included).
    drain_pending_changes();
    if (m_first_timestamp_pending) {
        flush_pending_changes();
        link_output_enable_infos();
        m_first_timestamp_pending = false;
        // Unchanged vector bits may be left unstepped only while a longer interval adds to the
        // sums exactly as its pieces do and every transition counts in the same place: no
        // window, no glitch filtering, the lean accounting (see held_vector_change). The code
        // view is built anew to learn which codes feed an output enable.
        const bool windowed =
            m_input_file_data != nullptr && (m_input_file_data->get_start_time() != nullptr ||
                                             m_input_file_data->get_end_time() != nullptr);
        m_skip_held_bits = m_lean_accounting && !m_glitch_filtering && !windowed;
        m_code_table_valid = false;
        m_in_line_ready = false;
    }
    int fields = 0;
    const double time = l_read_time(time_text, &fields);
    if (fields != 2)
        VANTE_INTERNAL_ERROR("tokens_found == 2");
    // 2^52: below it every time, every interval and every sum of the weighted high time (at most
    // twice the time) is a whole number a double holds exactly.
    if (m_skip_held_bits &&
        !(time >= m_latest_time && time < 4503599627370496.0 && time == std::floor(time)))
        stop_skipping_held_bits();
    const VANTE_VCD_FEMTOSECONDS time_femtoseconds =
        femtoseconds_of(vante_vcd_time_stamp_units(time_text));
    mem_free_wrapper(time_text, "VANTE");
    if (!std::isfinite(time)) {
        // Too many digits to be a time: the file cannot be read on.
        report_parse_error("time stamp out of range", "process_timestamp");
        return false;
    }

    bool ok = true;
    for (;;) {
        // A clip may land on any time, 0 included, so it is told by its flag, not the value.
        VANTE_VCD_FEMTOSECONDS clipped_time = 0;
        bool clipped = false;
        m_in_time_window = is_in_time_window(time_femtoseconds, &clipped_time, &clipped);
        if (!clipped) {
            set_current_time(time, time_femtoseconds);
            if (ok)
                update_progress();
            break;
        }
        set_current_time(units_of(clipped_time), clipped_time);
        ok = account_all_records();
        if (!ok)
            break;
    }
    return ok;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::account_all_records() {
    settle_held_bits();
    fold_hot_records();
    // A step that keeps the value clears the unknown flag of a value that is not 'X': the levels
    // the bits were last given no longer tell the records' state.
    for (BIT_GROUP& group : m_code_bit_groups)
        group.levels = 0;
    for (oterm_signal_info& record : m_oterm_signal_infos) {
        if (!account(&record, 'U', true))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Accounting

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::account_signal_interval(
    oterm_signal_info* oterm_info, char new_value, bool keep_value) {
    if (oterm_info == nullptr)
        VANTE_INTERNAL_ERROR("oterm_info != 0");
    fold_hot_records();
    return account(oterm_info, new_value, keep_value);
}

inline bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::account(oterm_signal_info* record,
                                                                    char new_value,
                                                                    bool keep_value) {
    const double elapsed = m_current_simulation_time - record->last_change_time;
    if (elapsed < 0.0) {
        post_and_delete_message(vante_msg_non_positive_elapsed_time(l_current_line_text().c_str()),
                                nullptr);
        return false;
    }
    if (keep_value)
        new_value = record->value;
    // A pulse shorter than the smallest delay into the fan-out never reaches it: the last change
    // is dropped before its interval is counted.
    if (m_glitch_filtering && !keep_value && record->last_change_time > 0.0 &&
        static_cast<double>(record->min_fanout_delay) >
            static_cast<double>(m_timescale_factor) * elapsed * 1000.0) {
        record->value = record->previous_value;
        record->value_unknown = record->previous_value_unknown;
    }
    if (m_in_time_window) {
        if (record->value_unknown) {
            record->unknown_time += elapsed;
        } else {
            record->known_time += elapsed;
            if (record->value == '1')
                record->weighted_high_time += 2.0 * elapsed;
            else if (record->value == 'Z')
                record->weighted_high_time += elapsed;
        }
        const double weight = l_weight(record->previous_value, record->value);
        record->transitions += weight;
        if (record->output_enable_info != nullptr && record->output_enable_info->value != '0')
            record->output_enabled_transitions += weight;
    }
    record->previous_value = record->value;
    record->previous_value_unknown = record->value_unknown;
    if (new_value == 'X') {
        record->value_unknown = true;
    } else {
        record->value = new_value;
        record->value_unknown = false;
    }
    record->last_change_time = m_current_simulation_time;
    return true;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::load_hot_records() {
    const std::size_t count = m_oterm_signal_infos.size();
    m_hot_storage.resize(count * sizeof(HOT_RECORD) + alignof(HOT_RECORD));
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(m_hot_storage.data());
    const std::uintptr_t aligned = (at + alignof(HOT_RECORD) - 1) & ~(alignof(HOT_RECORD) - 1);
    m_hot = reinterpret_cast<HOT_RECORD*>(aligned);
    const oterm_signal_info* const records = m_oterm_signal_infos.data();
    // Values are levels ('0', '1', 'Z', and 'X' before the first known one): each has its state.
    auto state_of = [](char value, bool unknown) {
        const unsigned row = l_weight_index.of[static_cast<unsigned char>(value)];
        if (l_state_value[row] != value)
            VANTE_INTERNAL_ERROR("value is a level");
        return static_cast<STATE>(row + (unknown ? l_unknown_state : 0));
    };
    for (std::size_t i = 0; i < count; ++i) {
        const oterm_signal_info& record = records[i];
        HOT_RECORD* hot = new (m_hot + i) HOT_RECORD;
        hot->last_change_time = record.last_change_time;
        hot->time[0] = record.known_time;
        hot->time[1] = record.unknown_time;
        hot->weighted_high_time = record.weighted_high_time;
        // Sums of whole numbers of half transitions.
        hot->transitions = static_cast<std::uint64_t>(record.transitions);
        hot->enabled_transitions = static_cast<std::uint64_t>(record.output_enabled_transitions);
        hot->next_same_code_index = record.next_same_code_index;
        hot->output_enable = record.output_enable_info != nullptr
                                 ? static_cast<u32>(record.output_enable_info - records)
                                 : NO_RECORD;
        hot->state = state_of(record.value, record.value_unknown);
        hot->previous_state = state_of(record.previous_value, record.previous_value_unknown);
    }
    m_hot_valid = true;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::fold_hot_records() {
    if (!m_hot_valid)
        return;
    const std::size_t count = m_oterm_signal_infos.size();
    for (std::size_t i = 0; i < count; ++i) {
        oterm_signal_info& record = m_oterm_signal_infos[i];
        const HOT_RECORD& hot = m_hot[i];
        record.last_change_time = hot.last_change_time;
        record.known_time = hot.time[0];
        record.unknown_time = hot.time[1];
        record.weighted_high_time = hot.weighted_high_time;
        record.transitions = static_cast<double>(hot.transitions);
        record.output_enabled_transitions = static_cast<double>(hot.enabled_transitions);
        record.value = l_state_value[hot.state % 4];
        record.previous_value = l_state_value[hot.previous_state % 4];
        record.value_unknown = hot.state >= l_unknown_state;
        record.previous_value_unknown = hot.previous_state >= l_unknown_state;
    }
    m_hot_valid = false;
    m_in_line_ready = false;
}

inline void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::prefetch_step(u32 index) const {
    if (m_hot_valid)
        l_prefetch(m_hot + index);
    else
        l_prefetch_record(m_oterm_signal_infos.data() + index);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::report_time_ran_back() {
    post_and_delete_message(vante_msg_non_positive_elapsed_time(l_current_line_text().c_str()),
                            nullptr);
    return false;
}

inline void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::set_current_time(
    double time, VANTE_VCD_FEMTOSECONDS femtoseconds) {
    m_current_simulation_time = time;
    m_current_femtoseconds = femtoseconds;
    m_latest_time = std::max(m_latest_time, time);
    m_in_line_ready = false;
}

inline u32 VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::scalar_head_of(u32 entry) const {
    if ((entry & CODE_ENTRY_FLAG) == 0 || entry == NO_RECORD)
        return entry;
    return m_code_entries[entry & ~CODE_ENTRY_FLAG].scalar_head;
}

inline bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::defer_chain(u32 index, char value) {
    if (__builtin_expect(!m_in_line_ready, 0))
        return defer_chain_in_general(index, value);
    // A change without records accounts nothing: it need not wait.
    if (index != NO_RECORD)
        defer_chain_in_line(index,
                            static_cast<STATE>(l_lean.change[static_cast<unsigned char>(value)]));
    return true;
}

inline void
VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::defer_chain_in_line(u32 index, STATE new_change,
                                                                    bool in_window_for_sure) {
    HOT_RECORD* const hot = m_hot;
    l_prefetch(hot + index);
    // The ring is full: the slot of the next change holds the oldest one, whose chain is stepped
    // once the slot holds the new one (the steps' stores may alias the collector).
    PENDING_CHANGE& slot = m_pending[m_pending_next];
    u32 at = slot.index;
    const unsigned change = slot.change;
    slot.index = index;
    slot.change = new_change;
    m_pending_next = (m_pending_next + 1) % PENDING_CAPACITY;
    const double now = m_current_simulation_time;
    // Time has not run back since the change was deferred: no step fails. The walk is made
    // apart for each side of the window, so that its steps do not test it.
    if (in_window_for_sure || m_in_time_window)
        l_lean_chain<false>(hot, at, change, now, std::true_type());
    else
        l_lean_chain<false>(hot, at, change, now, std::false_type());
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::refresh_in_line_ready() {
    m_in_line_ready = m_code_table_valid && m_code_numbers_used && m_hot_valid &&
                      m_lean_accounting && !m_glitch_filtering &&
                      m_pending_count == PENDING_CAPACITY &&
                      !(m_current_simulation_time < m_latest_time);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::defer_chain_in_general(u32 index, char value) {
    if (m_current_simulation_time < m_latest_time) {
        // Time ran back: a step may fail, and must fail at its own change.
        drain_pending_changes();
        return index == NO_RECORD || account_chain(index, value);
    }
    if (index == NO_RECORD)
        return true;
    // Every record was last accounted at or before the current time, so no step of a deferred
    // change can fail. A change waits in the ring for PENDING_CAPACITY more, its record fetched
    // meanwhile.
    prefetch_step(index);
    PENDING_CHANGE& slot = m_pending[m_pending_next];
    if (m_pending_count == PENDING_CAPACITY)
        account_chain(slot.index, l_lean.level[slot.change]);
    else
        ++m_pending_count;
    slot.index = index;
    slot.change = static_cast<STATE>(l_lean.change[static_cast<unsigned char>(value)]);
    m_pending_next = (m_pending_next + 1) % PENDING_CAPACITY;
    refresh_in_line_ready();
    return true;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::flush_pending_changes() {
    drain_pending_changes();
    settle_held_bits();
    fold_hot_records();
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::settle_held_bits() {
    if (!m_held_bits_pending)
        return;
    m_held_bits_pending = false;
    // Each held bit takes the step its code's latest vector change left out: the level it holds,
    // at that change's time. A bit is held only by the latest change of its code (every change
    // steps or holds each bit) and was last stepped before it, so this one step stands for
    // every step left out since.
    if (!m_hot_valid)
        load_hot_records();
    HOT_RECORD* const hot = m_hot;
    for (CODE_ENTRY& entry : m_code_entries) {
        if (entry.held_since < 0.0)
            continue;
        BIT_GROUP* const groups = m_code_bit_groups.data() + entry.first_group;
        for (u32 first = 0; first < entry.width; first += 8) {
            BIT_GROUP& group = groups[first / 8];
            // Only bits with records (below the width) are stepped.
            std::uint64_t held = group.held & (group.recorded >> 7);
            group.held = 0;
            for (; held != 0; held &= held - 1) {
                u32 index = group.heads[static_cast<u32>(__builtin_ctzll(held)) / 8];
                for (;;) {
                    // Time never ran back while bits were held, so the step cannot fail.
                    l_lean_step<false>(hot, index, l_keeping_change(hot[index].state),
                                       entry.held_since, m_in_time_window);
                    const u32 next = hot[index].next_same_code_index;
                    if (next == index)
                        break;
                    index = next;
                }
            }
        }
        entry.held_since = -1.0;
    }
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::stop_skipping_held_bits() {
    settle_held_bits();
    m_skip_held_bits = false;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::drain_pending_changes() {
    m_in_line_ready = false;
    u32 at = (m_pending_next + PENDING_CAPACITY - m_pending_count) % PENDING_CAPACITY;
    for (; m_pending_count != 0; --m_pending_count) {
        const PENDING_CHANGE& oldest = m_pending[at];
        account_chain(oldest.index, l_lean.level[oldest.change]);
        at = (at + 1) % PENDING_CAPACITY;
    }
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::account_chain_step_by_step(u32 index,
                                                                                char value) {
    fold_hot_records();
    oterm_signal_info* const records = m_oterm_signal_infos.data();
    for (;;) {
        oterm_signal_info* record = records + index;
        if (!account(record, value, false))
            return false;
        const u32 next = record->next_same_code_index;
        if (next == index)
            return true;
        index = next;
    }
}

inline bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::account_chain(u32 index, char value) {
    if (!m_lean_accounting || m_glitch_filtering)
        return account_chain_step_by_step(index, value);
    if (!m_hot_valid)
        load_hot_records();
    return lean_chain(index, value);
}

inline bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::lean_chain(u32 index, char value) {
    return l_lean_chain<true>(m_hot, index, l_lean.change[static_cast<unsigned char>(value)],
                              m_current_simulation_time, m_in_time_window) ||
           report_time_ran_back();
}

// ---------------------------------------------------------------------------------------------
// The compiled view of the code maps

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::build_code_table() {
    // Deferred changes read the entries of the view they came under.
    drain_pending_changes();
    settle_held_bits();
    m_in_line_ready = false;
    m_code_by_number.clear();
    m_code_slots.clear();
    m_code_entries.clear();
    m_code_bit_groups.clear();

    // Short codes go into a table indexed by their number when they are dense enough (simulators
    // number their signals from "!"), so the table stays a few bytes per signal.
    u32 max_number = 0;
    std::size_t short_codes = 0;
    std::size_t other_codes = 0;
    auto count = [&](const MEM_STL_STRING& code) {
        const u32 number = l_code_number(code.c_str(), code.size());
        if (number != 0) {
            max_number = std::max(max_number, number);
            ++short_codes;
        } else {
            ++other_codes;
        }
    };
    for (const auto& entry : m_scalar_signal_map)
        count(entry.first);
    for (const auto& entry : m_vector_size_map)
        count(entry.first);
    m_code_numbers_used = max_number != 0 && max_number <= 16 * short_codes + 1024;
    if (m_code_numbers_used)
        m_code_by_number.assign(static_cast<std::size_t>(max_number) + 1, NO_RECORD);
    m_code_number_limit = static_cast<u32>(m_code_by_number.size());
    const std::size_t hashed = other_codes + (m_code_numbers_used ? 0 : short_codes);
    std::size_t slots = 16;
    while (slots < 2 * hashed)
        slots *= 2;
    m_code_slots.assign(slots, CODE_SLOT());
    m_code_slot_mask = slots - 1;

    // Vector codes: their width, then room for every mapped bit (a later declaration of the code
    // may have narrowed the width below bits mapped before), then the heads of the bits.
    for (const auto& entry : m_vector_size_map) {
        u32* code_entry = code_entry_for_insert(entry.first);
        if (code_entry == nullptr)
            continue;
        *code_entry = CODE_ENTRY_FLAG | static_cast<u32>(m_code_entries.size());
        m_code_entries.push_back({NO_RECORD, entry.second, entry.second, 0, -1.0, false});
    }
    for (const auto& entry : m_vector_bit_signal_map) {
        const u32 code_entry = find_code_entry(entry.first.first.c_str());
        if (code_entry != NO_RECORD && (code_entry & CODE_ENTRY_FLAG) != 0 &&
            entry.first.second >= 0) {
            CODE_ENTRY& vector = m_code_entries[code_entry & ~CODE_ENTRY_FLAG];
            vector.bits = std::max(vector.bits, static_cast<u32>(entry.first.second) + 1);
        }
    }
    std::size_t groups = 0;
    for (CODE_ENTRY& vector : m_code_entries) {
        vector.first_group = static_cast<u32>(groups);
        groups += (vector.bits + 7) / 8;
    }
    // No level is known yet: the first change of every bit steps it.
    BIT_GROUP empty = {};
    std::fill(std::begin(empty.heads), std::end(empty.heads), NO_RECORD);
    m_code_bit_groups.assign(groups, empty);
    for (const auto& entry : m_vector_bit_signal_map) {
        const u32 code_entry = find_code_entry(entry.first.first.c_str());
        if (code_entry != NO_RECORD && (code_entry & CODE_ENTRY_FLAG) != 0 &&
            entry.first.second >= 0) {
            const CODE_ENTRY& vector = m_code_entries[code_entry & ~CODE_ENTRY_FLAG];
            const u32 bit = static_cast<u32>(entry.first.second);
            m_code_bit_groups[vector.first_group + bit / 8].heads[bit % 8] = entry.second;
        }
    }
    for (CODE_ENTRY& vector : m_code_entries) {
        BIT_GROUP* const bit_groups = m_code_bit_groups.data() + vector.first_group;
        mark_recorded_bits(bit_groups, vector.width);
        for (u32 bit = 0; bit < vector.bits && !vector.steps_all; ++bit) {
            u32 index = bit_groups[bit / 8].heads[bit % 8];
            while (index != NO_RECORD) {
                const oterm_signal_info& record = m_oterm_signal_infos[index];
                if (record.output_enable_info != nullptr) {
                    vector.steps_all = true;
                    break;
                }
                index =
                    record.next_same_code_index == index ? NO_RECORD : record.next_same_code_index;
            }
        }
    }
    for (const auto& entry : m_scalar_signal_map) {
        u32* code_entry = code_entry_for_insert(entry.first);
        if (code_entry == nullptr)
            continue;
        if (*code_entry == NO_RECORD && (entry.second & CODE_ENTRY_FLAG) == 0) {
            *code_entry = entry.second;
        } else if (*code_entry == NO_RECORD) {
            *code_entry = CODE_ENTRY_FLAG | static_cast<u32>(m_code_entries.size());
            m_code_entries.push_back({entry.second, 0, 0, 0, -1.0, false});
        } else {
            m_code_entries[*code_entry & ~CODE_ENTRY_FLAG].scalar_head = entry.second;
        }
    }
    m_code_table_valid = true;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::mark_recorded_bits(BIT_GROUP* groups,
                                                                        u32 width) {
    for (u32 bit = 0; bit < width; ++bit) {
        BIT_GROUP& group = groups[bit / 8];
        if (group.heads[bit % 8] != NO_RECORD)
            group.recorded |= std::uint64_t{0x80} << (8 * (bit % 8));
    }
}

u32* VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::code_entry_for_insert(
    const MEM_STL_STRING& code) {
    const u32 number = l_code_number(code.c_str(), code.size());
    if (number != 0 && m_code_numbers_used)
        return &m_code_by_number[number];
    const std::uint64_t key = l_pack_code(code);
    if (key == 0)
        return nullptr; // long codes are looked up in the maps themselves
    for (std::size_t at = l_code_slot(key, m_code_slot_mask);; at = (at + 1) & m_code_slot_mask) {
        CODE_SLOT& slot = m_code_slots[at];
        if (slot.key == key)
            return &slot.entry;
        if (slot.key == 0) {
            slot.key = key;
            return &slot.entry;
        }
    }
}

inline u32 VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::find_code_entry(const char* code) const {
    const u32 number = m_code_numbers_used ? l_code_number(code) : 0;
    if (number != 0)
        return number < m_code_by_number.size() ? m_code_by_number[number] : NO_RECORD;
    const std::uint64_t key = l_pack_code(code);
    if (key == 0)
        return NO_RECORD;
    for (std::size_t at = l_code_slot(key, m_code_slot_mask);; at = (at + 1) & m_code_slot_mask) {
        const CODE_SLOT& slot = m_code_slots[at];
        if (slot.key == key)
            return slot.entry;
        if (slot.key == 0)
            return NO_RECORD;
    }
}

inline bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::lookup_code(const char* code,
                                                                        CODE_VIEW* view) {
    if (!m_code_table_valid)
        build_code_table();
    view->scalar_head = NO_RECORD;
    view->width = 0;
    view->bits = 0;
    view->groups = nullptr;
    view->entry = nullptr;
    if (code[0] != '\0' &&
        (code[1] == '\0' || code[2] == '\0' || code[3] == '\0' || code[4] == '\0' ||
         code[5] == '\0' || code[6] == '\0' || code[7] == '\0' || code[8] == '\0')) {
        const u32 entry = find_code_entry(code);
        if (entry == NO_RECORD)
            return false;
        if ((entry & CODE_ENTRY_FLAG) == 0) {
            view->scalar_head = entry;
            return true;
        }
        CODE_ENTRY& complex = m_code_entries[entry & ~CODE_ENTRY_FLAG];
        view->scalar_head = complex.scalar_head;
        view->width = complex.width;
        view->bits = complex.bits;
        view->groups = m_code_bit_groups.data() + complex.first_group;
        view->entry = &complex;
        return true;
    }
    // A code of more than 8 characters: the maps themselves, bit by bit.
    if (!find_scalar_signal(code, &view->scalar_head))
        view->scalar_head = NO_RECORD;
    if (!find_vector_size(code, &view->width))
        view->width = 0;
    // Bits are asked up to the width, and on past it while they are mapped (port values).
    m_long_code_groups.clear();
    BIT_GROUP empty = {};
    std::fill(std::begin(empty.heads), std::end(empty.heads), NO_RECORD);
    u32 bits = 0;
    for (;; ++bits) {
        u32 head = NO_RECORD;
        const bool mapped = find_vector_bit_signal(code, bits, &head);
        if (!mapped && bits >= view->width)
            break;
        if (bits % 8 == 0)
            m_long_code_groups.push_back(empty);
        m_long_code_groups.back().heads[bits % 8] = mapped ? head : NO_RECORD;
    }
    mark_recorded_bits(m_long_code_groups.data(), view->width);
    view->bits = bits;
    view->groups = m_long_code_groups.data();
    return view->scalar_head != NO_RECORD || view->bits != 0;
}

// ---------------------------------------------------------------------------------------------
// Value changes

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::scalar_change(const char* code, char value) {
    CODE_VIEW view;
    if (lookup_code(code, &view) && view.scalar_head != NO_RECORD)
        return defer_chain(view.scalar_head, vante_vcd_digit_level(value));
    return true;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_scalar_value_change(
    char* identifier_code, char* value) {
    const bool ok = scalar_change(identifier_code, value[0]);
    mem_free_wrapper(value, "VANTE");
    return ok;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::vector_change(const char* code,
                                                                   const char* value,
                                                                   std::size_t value_length) {
    bool ok = true;
    CODE_VIEW view;
    if (lookup_code(code, &view)) {
        const char* digits = value + 1;
        const std::size_t n = value_length - 1;
        if (view.width != 0 && m_lean_accounting) {
            ok = lean_vector_change(view, digits, n);
        } else if (view.width != 0) {
            // This stepping keeps no levels: no bit may be held from here on.
            if (m_skip_held_bits)
                stop_skipping_held_bits();
            for (u32 bit = 0; bit < view.width && ok; ++bit) {
                if (view.head(bit) != NO_RECORD)
                    ok = defer_chain(view.head(bit), vante_vcd_vector_bit_level(digits, n, bit));
            }
        } else if (view.scalar_head != NO_RECORD) {
            // A variable matched as one bit that is given a vector value (a declaration without
            // range, or a wider value than declared) takes the value's bit 0.
            if (n != 1 && !m_vector_on_scalar_reported) {
                const MEM_STL_STRING value_text(value, value_length);
                vante_debug_print("VCD file %s gives scalar variable %s the vector value %s; "
                                  "its bit 0 is taken",
                                  m_vcd_file_name.c_str(), code, value_text.c_str());
                m_vector_on_scalar_reported = true;
            }
            ok = defer_chain(view.scalar_head, vante_vcd_vector_bit_level(digits, n, 0));
        }
    }
    return ok;
}

template <bool in_line>
inline bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::held_vector_change(CODE_ENTRY* entry,
                                                                               const char* digits,
                                                                               std::size_t n) {
    // A bit given the level it was last given is left unstepped (held). The plain step would
    // leave its value and unknown flag as they are, add the interval since its last step to one
    // of the time sums, count the transition into that interval (from the previous value to the
    // value) and make the value the previous one. Left out, the next step of the bit (a later
    // change, or settle_held_bits at the latest change that held it) adds the whole interval at
    // once and counts the same transition then:
    // - every time is a whole number below 2^52, so each interval and every sum of them (the
    //   weighted high time at most twice the time) is a whole number below 2^53, and adding the
    //   pieces one by one gives exactly the sum of the whole;
    // - the transitions left out are from the value to itself, which weigh nothing, and the one
    //   counted late is counted all the same: with no window every step counts, and no record
    //   of the code has an output enable whose level at the step would decide it;
    // - time never ran back, so no left-out step could have failed;
    // - the previous value and flag the late step reads are the ones the left-out steps would
    //   have replaced by the value and flag themselves, which weigh the same from the value as
    //   the transition they stand for, and the state after the late step is the same either way.
    // stop_skipping_held_bits ends it (settling every held bit first) at the first time that is
    // not a whole number below 2^52 or runs back.
    //
    // The digits are decoded once, from the right, eight bits at a time: bit k < n takes digit
    // n - 1 - k, the bits left of the first digit its extension. Their levels side by side are
    // compared with the levels the bits were last given; only the bits with records that differ
    // are stepped, in bit order after the changes before them, so a step that fails (time ran
    // back) stops the change at the same bit. The held flags and levels of bits without records
    // are written too, which no one reads.
    const u32 width = entry->width;
    const u32 direct = n < width ? static_cast<u32>(n) : width;
    const std::uint64_t extension =
        direct < width ? static_cast<unsigned char>(vante_vcd_vector_bit_level(digits, n, n)) *
                             0x0101010101010101ull
                       : 0;
    BIT_GROUP* group = m_code_bit_groups.data() + entry->first_group;
    std::uint64_t held = 0;
    for (u32 bit = 0; bit < width; bit += 8, ++group) {
        // Bits at and past the width take whatever comes: no one reads them.
        std::uint64_t levels = extension;
        std::uint64_t word;
        if (bit + 8 <= n) {
            std::memcpy(&word, digits + n - 8 - bit, sizeof word);
            levels = l_level_word(__builtin_bswap64(word));
        } else if (bit < n && n >= 8) {
            // The first count digits, then the extension: the first eight digits read at once,
            // the last of them bit 0 of the group before the shift.
            const unsigned count = static_cast<unsigned>(n - bit);
            std::memcpy(&word, digits, sizeof word);
            levels = (l_level_word(__builtin_bswap64(word)) >> (8 * (8 - count))) |
                     (extension << (8 * count));
        } else {
            for (u32 k = bit; k < direct; ++k) {
                const unsigned shift = 8 * (k - bit);
                levels = (levels & ~(std::uint64_t{0xFF} << shift)) |
                         static_cast<std::uint64_t>(static_cast<unsigned char>(
                             l_digit_level.of[static_cast<unsigned char>(digits[n - 1 - k])]))
                             << shift;
            }
        }
        // Digit levels are never 0, the level of a bit not yet given one.
        const std::uint64_t same = l_zero_bytes(levels ^ group->levels);
        group->held = same >> 7;
        group->levels = levels;
        held |= same & group->recorded;
        for (std::uint64_t differ = ~same & group->recorded; differ != 0; differ &= differ - 1) {
            const unsigned at = static_cast<unsigned>(__builtin_ctzll(differ)) / 8;
            const char level = static_cast<char>(levels >> (8 * at));
            // Bits are held only where no window is set: the time is always inside.
            if (in_line)
                defer_chain_in_line(
                    group->heads[at],
                    static_cast<STATE>(l_lean.change[static_cast<unsigned char>(level)]), true);
            else if (!defer_chain(group->heads[at], level))
                return false;
        }
    }
    if (held != 0) {
        entry->held_since = m_current_simulation_time;
        m_held_bits_pending = true;
    }
    return true;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::lean_vector_change(const CODE_VIEW& view,
                                                                        const char* digits,
                                                                        std::size_t n) {
    if (m_skip_held_bits && view.entry != nullptr && !view.entry->steps_all)
        return held_vector_change<false>(view.entry, digits, n);
    // The bits are accounted at once, after the changes deferred before them.
    const u32 width = view.width;
    drain_pending_changes();
    for (u32 bit = 0; bit < width; ++bit) {
        if (view.head(bit) != NO_RECORD)
            prefetch_step(view.head(bit));
    }
    for (u32 bit = 0; bit < width; ++bit) {
        if (view.head(bit) != NO_RECORD &&
            !account_chain(view.head(bit), vante_vcd_vector_bit_level(digits, n, bit)))
            return false;
    }
    return true;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_vector_value_change(
    char* identifier_code, char* value) {
    const bool ok = vector_change(identifier_code, value, std::strlen(value));
    mem_free_wrapper(identifier_code, "VANTE");
    mem_free_wrapper(value, "VANTE");
    return ok;
}

namespace {
// Room for a code read in place, with its NUL.
constexpr std::size_t l_code_room = 16;
} // namespace

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_scalar_value_change_span(
    char value, const char* code, std::size_t code_length, bool* copy_failed) {
    // The common case in line: a short code whose entry is the head of a scalar chain; every
    // other code, and every other state, goes the general way.
    if (__builtin_expect(m_in_line_ready, 1)) {
        const u32 number = l_code_number_or_more(code, code_length);
        if (number < m_code_number_limit) {
            const u32 entry = m_code_by_number.data()[number];
            if ((entry & CODE_ENTRY_FLAG) == 0) {
                *copy_failed = false;
                defer_chain_in_line(
                    entry,
                    static_cast<STATE>(l_lean.digit_change[static_cast<unsigned char>(value)]));
                return true;
            }
        }
    }
    return scalar_change_in_general(value, code, code_length, copy_failed);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::scalar_change_in_general(
    char value, const char* code, std::size_t code_length, bool* copy_failed) {
    if (code_length >= l_code_room)
        return VANTE_VCD_PARSER_EVENT_HANDLER::process_scalar_value_change_span(
            value, code, code_length, copy_failed);
    *copy_failed = false;
    // Codes of one to three characters (simulators number their signals so) go straight to
    // their entry by number, without a copy.
    if (m_code_table_valid && m_code_numbers_used) {
        const u32 number = l_code_number(code, code_length);
        if (number != 0)
            return number >= m_code_number_limit ||
                   defer_chain(scalar_head_of(m_code_by_number[number]),
                               l_digit_level.of[static_cast<unsigned char>(value)]);
    }
    char text[l_code_room];
    std::memcpy(text, code, code_length);
    text[code_length] = '\0';
    return scalar_change(text, value);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_vector_value_change_span(
    const char* code, std::size_t code_length, const char* value, std::size_t value_length,
    bool* copy_failed) {
    // The common case in line: a short code of vector bits that may be held.
    if (__builtin_expect(m_in_line_ready && m_skip_held_bits, 1)) {
        const u32 number = l_code_number_or_more(code, code_length);
        if (number < m_code_number_limit) {
            const u32 entry = m_code_by_number.data()[number];
            if ((entry & CODE_ENTRY_FLAG) != 0 && entry != NO_RECORD) {
                CODE_ENTRY* const vector = &m_code_entries[entry & ~CODE_ENTRY_FLAG];
                if (vector->width != 0 && !vector->steps_all) {
                    *copy_failed = false;
                    return held_vector_change<true>(vector, value + 1, value_length - 1);
                }
            }
        }
    }
    if (code_length >= l_code_room)
        return VANTE_VCD_PARSER_EVENT_HANDLER::process_vector_value_change_span(
            code, code_length, value, value_length, copy_failed);
    *copy_failed = false;
    char text[l_code_room];
    std::memcpy(text, code, code_length);
    text[code_length] = '\0';
    return vector_change(text, value, value_length);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_real_value_change_span(
    const char*, std::size_t, const char*, std::size_t, bool* copy_failed) {
    // Real variables carry no activity.
    *copy_failed = false;
    return true;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_port_value_change(
    char* identifier_code, char* port_value) {
    bool ok = true;
    CODE_VIEW view;
    if (lookup_code(identifier_code, &view)) {
        const char* states = port_value + 1;
        const std::size_t n = std::strlen(states);
        if (n == 1 && view.scalar_head != NO_RECORD) {
            ok = defer_chain(view.scalar_head, vante_vcd_port_state_level(states[0]));
        } else {
            // Bit k takes the k-th state from the right; the walk ends at the first bit without
            // a record.
            for (u32 bit = 0; bit < n && bit < view.bits && ok; ++bit) {
                if (view.head(bit) == NO_RECORD)
                    break;
                if (view.entry != nullptr && bit < view.width) {
                    // Stepped here, a held bit needs no step of its own (see held_vector_change).
                    const std::uint64_t byte = std::uint64_t{0xFF} << (8 * (bit % 8));
                    view.groups[bit / 8].levels &= ~byte;
                    view.groups[bit / 8].held &= ~byte;
                }
                ok = defer_chain(view.head(bit), vante_vcd_port_state_level(states[n - 1 - bit]));
            }
        }
    }
    mem_free_wrapper(identifier_code, "VANTE");
    mem_free_wrapper(port_value, "VANTE");
    return ok;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_real_value_change(
    char* identifier_code, char* value) {
    mem_free_wrapper(identifier_code, "VANTE");
    mem_free_wrapper(value, "VANTE");
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_command_text(char* text) {
    mem_free_wrapper(text, "VANTE");
}

// ---------------------------------------------------------------------------------------------
// Results

bool VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::store_signal_activity() {
    const double factor = static_cast<double>(m_timescale_factor);
    flush_pending_changes();
    if (m_in_time_window) {
        const BIG_TIME* end =
            m_input_file_data != nullptr ? m_input_file_data->get_end_time() : nullptr;
        // The last values hold up to the window's end, even when the dump ends before it.
        if (end != nullptr) {
            const VANTE_VCD_FEMTOSECONDS end_time =
                vante_vcd_femtoseconds_of_picoseconds(end->get_storage_number());
            set_current_time(units_of(end_time), end_time);
        }
        if (!account_all_records())
            return false;
    }

    const std::size_t columns = m_input_file_instances.size();
    MEM_STL_VECTOR<COLUMN_SUMS> sums(columns);
    BXT_HASH<u16, u16> column_of_file(61);
    for (std::size_t c = 0; c < columns; ++c)
        column_of_file[m_input_file_instances[c]->get_file_id()] = static_cast<u16>(c);

    sort_records_by_terminal();

    if (cfg_is_on("vante_output_vcd_name_matching_info", false))
        write_name_matching_files();

    CDB_ATOM_NETLIST* atom_netlist = m_sa_data->get_atom_netlist();
    if (atom_netlist == nullptr)
        VANTE_INTERNAL_ERROR("atom_netlist != 0");
    VANTE_INPUT_FILE_MANAGER* manager = m_input_file_manager;
    const oterm_signal_info* const first = m_oterm_signal_infos.data();
    const oterm_signal_info* const last = first + m_oterm_signal_infos.size();
    for (auto node_it = atom_netlist->begin_node_list(); node_it != atom_netlist->end_node_list();
         ++node_it) {
        const CDB_ATOM_NODE* node = *node_it;
        if (node == nullptr)
            continue;
        for (auto term_it = node->begin_oterm(); term_it != node->end_oterm(); ++term_it) {
            CDB_ATOM_OTERM* oterm = *term_it;
            unsigned out_data_id = 0;
            if (!m_sa_data->get_unique_id_for_output_signal(oterm, &out_data_id))
                VANTE_INTERNAL_ERROR(
                    "m_sa_data->get_unique_id_for_output_signal( oterm, &out_data_id )");
            VANTE_OUTPUT_SIGNAL_DATA* out = m_sa_data->get_output_signal_data(out_data_id, false);
            if (out == nullptr)
                VANTE_INTERNAL_ERROR("out_data != 0");
            VANTE_OUTPUT_SIGNAL_DATA* bidir = nullptr;
            if (node->is_io() && node->is_bidir_io() && oterm->is_used_as(l_padio_port)) {
                bidir = m_sa_data->get_bidir_padio_output_signal_data(oterm, true);
                if (bidir == nullptr)
                    VANTE_INTERNAL_ERROR("out_bidir_data != 0");
            }
            const oterm_signal_info* record = std::lower_bound(
                first, last, oterm, [](const oterm_signal_info& r, const CDB_ATOM_OTERM* t) {
                    return std::less<const CDB_ATOM_OTERM*>()(r.oterm, t);
                });
            for (; record != last && record->oterm == oterm; ++record) {
                const auto column = column_of_file.find(record->file_id);
                if (column == column_of_file.end())
                    VANTE_INTERNAL_ERROR("column_found");
                l_store_record(manager, *record, oterm, out, bidir, factor, &sums[column->second]);
            }
        }
    }

    for (std::size_t c = 0; c < columns; ++c) {
        VANTE_INPUT_FILE_DATA* column = m_input_file_instances[c];
        const COLUMN_SUMS& sum = sums[c];
        if (sum.counted != 0)
            column->set_toggle_percentage(vante_vcd_toggle_percentage(sum.toggling, sum.counted));
        if (sum.total_time > 0.0) {
            const double unknown = sum.unknown_time * 100.0 / sum.total_time;
            if (std::isfinite(unknown))
                column->set_unknown_percentage(
                    static_cast<float>(std::min(100.0, std::max(0.0, unknown))));
        }
    }

    release_records();
    clear_code_maps();
    m_code_table_valid = false;
    m_in_line_ready = false;
    return true;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::sort_records_by_terminal() {
    const std::size_t count = m_oterm_signal_infos.size();
    MEM_STL_VECTOR<std::pair<const CDB_ATOM_OTERM*, u32>> order;
    order.reserve(count);
    for (u32 i = 0; i < count; ++i)
        order.emplace_back(m_oterm_signal_infos[i].oterm, i);
    // Positions break ties, so the records of one terminal keep their creation order.
    std::sort(order.begin(), order.end(), TERMINAL_ORDER());
    MEM_STL_VECTOR<oterm_signal_info> sorted;
    sorted.reserve(count);
    MEM_STL_VECTOR<u32> new_position(count);
    for (u32 k = 0; k < count; ++k) {
        sorted.push_back(m_oterm_signal_infos[order[k].second]);
        new_position[order[k].second] = k;
    }
    // Output-enable links follow their records to the new places.
    const oterm_signal_info* old_first = m_oterm_signal_infos.data();
    for (oterm_signal_info& record : sorted) {
        if (record.output_enable_info != nullptr)
            record.output_enable_info =
                sorted.data() +
                new_position[static_cast<std::size_t>(record.output_enable_info - old_first)];
    }
    m_oterm_signal_infos.swap(sorted);
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::release_records() {
    MEM_STL_VECTOR<oterm_signal_info>().swap(m_oterm_signal_infos);
    MEM_STL_VECTOR<unsigned char>().swap(m_hot_storage);
    m_hot = nullptr;
    m_hot_valid = false;
    m_in_line_ready = false;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::process_end_of_dump() {
    m_first_timestamp_pending = true;
    m_current_simulation_time = 0.0;
    m_latest_time = 0.0;
    m_pending_next = 0;
    m_pending_count = 0;
    m_skip_held_bits = false;
    m_held_bits_pending = false;
    release_records();
    m_input_file_instances.clear();
    clear_code_maps();
    m_code_table_valid = false;
    m_in_line_ready = false;
    m_vector_on_scalar_reported = false;
    m_past_end_time = false;
    m_start_time_reached = false;
    m_current_femtoseconds = 0;
    VANTE_VCD_FEMTOSECONDS clipped_time = 0;
    bool clipped = false;
    m_in_time_window = is_in_time_window(0, &clipped_time, &clipped);
    if (clipped && clipped_time != 0)
        VANTE_INTERNAL_ERROR("m_current_simulation_time == 0");
    VANTE_VCD_PARSER_EVENT_HANDLER::process_end_of_dump();
}

// ---------------------------------------------------------------------------------------------
// Name-matching report files

void VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR::write_name_matching_files() {
    enum COUNTER {
        PIN_OTERMS,
        PIN_OTERMS_UNMATCHED,
        REGISTERED_OTERMS,
        REGISTERED_OTERMS_UNMATCHED,
        MAC_MULT_REGISTERED_OTERMS,
        MAC_MULT_REGISTERED_OTERMS_UNMATCHED,
        MAC_OUT_REGISTERED_OTERMS,
        MAC_OUT_REGISTERED_OTERMS_UNMATCHED,
        LCELL_REGISTERED_OTERMS,
        LCELL_REGISTERED_OTERMS_UNMATCHED,
        RAM_REGISTERED_OTERMS,
        RAM_REGISTERED_OTERMS_UNMATCHED,
        COUNTER_MAX
    };
    static const char* const counter_keys[COUNTER_MAX] = {
        "PIN_OTERMS",
        "PIN_OTERMS_UNMATCHED",
        "REGISTERED_OTERMS",
        "REGISTERED_OTERMS_UNMATCHED",
        "MAC_MULT_REGISTERED_OTERMS",
        "MAC_MULT_REGISTERED_OTERMS_UNMATCHED",
        "MAC_OUT_REGISTERED_OTERMS",
        "MAC_OUT_REGISTERED_OTERMS_UNMATCHED",
        "LCELL_REGISTERED_OTERMS",
        "LCELL_REGISTERED_OTERMS_UNMATCHED",
        "RAM_REGISTERED_OTERMS",
        "RAM_REGISTERED_OTERMS_UNMATCHED",
    };
    u32 counters[COUNTER_MAX] = {};

    static const char* const unmatched_list_name = "vante_vcd_unmatched_names_list.txt";
    static const char* const no_data_list_name = "vante_vcd_no_data_list.txt";
    static const char* const summary_name = "vante_vcd_unmatched_names_summary.txt";
    std::ofstream unmatched_list(unmatched_list_name, std::ios::out | std::ios::trunc);
    std::ofstream no_data_list(no_data_list_name, std::ios::out | std::ios::trunc);
    if (!unmatched_list.is_open())
        vante_debug_print("Name-matching file %s could not be created", unmatched_list_name);
    if (!no_data_list.is_open())
        vante_debug_print("Name-matching file %s could not be created", no_data_list_name);
    CDB_ATOM_NETLIST* atom_netlist = m_sa_data->get_atom_netlist();
    if (atom_netlist == nullptr)
        VANTE_INTERNAL_ERROR("atom_netlist != 0");

    const oterm_signal_info* const first = m_oterm_signal_infos.data();
    const oterm_signal_info* const last = first + m_oterm_signal_infos.size();
    for (auto node_it = atom_netlist->begin_node_list(); node_it != atom_netlist->end_node_list();
         ++node_it) {
        const CDB_ATOM_NODE* node = *node_it;
        if (node == nullptr)
            continue;
        for (auto term_it = node->begin_oterm(); term_it != node->end_oterm(); ++term_it) {
            const CDB_ATOM_OTERM* oterm = *term_it;
            const oterm_signal_info* record = std::lower_bound(
                first, last, oterm, [](const oterm_signal_info& r, const CDB_ATOM_OTERM* t) {
                    return std::less<const CDB_ATOM_OTERM*>()(r.oterm, t);
                });
            const bool matched = record != last && record->oterm == oterm;
            bool has_data = false;
            for (; record != last && record->oterm == oterm; ++record)
                has_data = has_data || record->known_time != 0.0;

            const int usage = static_cast<int>(oterm->get_any_usage_as());
            const bool is_pin =
                node->is_io() && (node->is_output_io() ? (usage == 7 || usage == 116)
                                                       : (usage == 9 || usage == 116));
            if (is_pin) {
                ++counters[PIN_OTERMS];
                if (!matched) {
                    ++counters[PIN_OTERMS_UNMATCHED];
                    unmatched_list << oterm->get_string_hpath() << ",PIN\n";
                }
            }
            if (oterm->is_registered()) {
                COUNTER kind = COUNTER_MAX;
                const char* word = nullptr;
                if (node->is_mac_mult()) {
                    kind = MAC_MULT_REGISTERED_OTERMS;
                    word = ",MAC_MULT\n";
                } else if (node->is_mac_out()) {
                    kind = MAC_OUT_REGISTERED_OTERMS;
                    word = ",MAC_OUT\n";
                } else if (node->is_ram()) {
                    kind = RAM_REGISTERED_OTERMS;
                    word = ",RAM\n";
                } else if (node->is_lcell() || node->is_ff() || node->is_lcell_ext()) {
                    kind = LCELL_REGISTERED_OTERMS;
                    word = ",LCELL\n";
                }
                if (kind != COUNTER_MAX)
                    ++counters[kind];
                ++counters[REGISTERED_OTERMS];
                if (!matched) {
                    ++counters[REGISTERED_OTERMS_UNMATCHED];
                    if (kind != COUNTER_MAX) {
                        // Each kind's unmatched counter follows its own counter.
                        ++counters[kind + 1];
                        unmatched_list << oterm->get_string_hpath() << word;
                    }
                } else if (!has_data) {
                    no_data_list << oterm->get_string_hpath() << "\n";
                }
            } else if (matched && !has_data) {
                no_data_list << oterm->get_string_hpath() << "\n";
            }
        }
    }
    unmatched_list.close();
    no_data_list.close();

    std::ofstream summary(summary_name, std::ios::out | std::ios::trunc);
    if (!summary.is_open())
        vante_debug_print("Name-matching file %s could not be created", summary_name);
    for (int counter = 0; counter < COUNTER_MAX; ++counter)
        summary << counter_keys[counter] << "\t" << counters[counter] << "\n";
    summary.close();
}
