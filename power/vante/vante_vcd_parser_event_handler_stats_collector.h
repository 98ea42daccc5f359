// The VCD activity statistics collector: the parser event handler that turns the value changes of
// a VCD or extended VCD file into signal activity. Every declared variable bit is matched to output
// terminals once per column (one column per design entity the file serves); every matched bit and
// column gets one accounting record, and the records of one identifier code form a chain of
// indexes in one contiguous vector. Inside the file's time window each record sums its known and
// unknown time, a weighted high time and a weighted transition count; after the parse
// store_signal_activity turns the sums into static probabilities and toggle rates in the activity
// store, combined with earlier files by file set. Nothing is kept per time stamp or per change.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_vcd_parser_event_handler.h"

#include <cstddef>
#include <cstdint>

// Members of the collector that only its own file calls: called directly, never through the
// library's symbol table.
#define VANTE_COLLECTOR_LOCAL __attribute__((visibility("hidden")))

class CDB_ATOM_OTERM;
class CMP_FACADE;
class TIM_ADVANCED_ESTIMATOR;
class VANTE_INPUT_FILE_DATA;
class VANTE_SA_DATA;
class vante_vcd_lexer_yyFlexLexer;

// Value levels of the VCD road, shared by every handler so that one text gives one value
// everywhere. Levels are '0', '1', 'Z' (high impedance) and 'X' (unknown).

// The level of a scalar or vector digit: 'x' reads as 'X', 'z' as 'Z', every other digit as
// itself.
inline char vante_vcd_digit_level(char digit) {
    return digit == 'x' ? 'X' : (digit == 'z' ? 'Z' : digit);
}

// The level of bit k of a vector value whose n digits start at digits, the last digit being bit
// 0. Bits left of the first digit extend it: '1' extends as '0', 'x' as 'X', 'z' as 'Z', any
// other digit as itself. A value without digits is unknown.
inline char vante_vcd_vector_bit_level(const char* digits, size_t n, size_t k) {
    if (n == 0)
        return 'X';
    if (k < n)
        return vante_vcd_digit_level(digits[n - 1 - k]);
    return digits[0] == '1' ? '0' : vante_vcd_digit_level(digits[0]);
}

// The level of an extended-VCD port state character: "DL0dl" drive 0, "UH1uh" drive 1, "ZTF" are
// high impedance, every other state is unknown.
inline char vante_vcd_port_state_level(char state) {
    switch (state) {
    case 'D':
    case 'L':
    case '0':
    case 'd':
    case 'l':
        return '0';
    case 'U':
    case 'H':
    case '1':
    case 'u':
    case 'h':
        return '1';
    case 'Z':
    case 'T':
    case 'F':
        return 'Z';
    default:
        return 'X';
    }
}

// The window rule of the handlers that clip their accounting to a file's time window, on times in
// femtoseconds, so that a time exactly at a bound is at it whatever the time scale. Whether time
// lies in the window of file (none: no window), current being the time reached so far: a time
// past the window's start that first enters it sets *clipped and puts the start into
// *clipped_time and answers false once; a time past its end sets *clipped, puts the end into
// *clipped_time, marks *past_end_time and answers true once; every later call answers false.
// A time exactly at the start or at the end is inside.
bool vante_vcd_is_in_time_window(const VANTE_INPUT_FILE_DATA* file, VANTE_VCD_FEMTOSECONDS current,
                                 VANTE_VCD_FEMTOSECONDS time, bool* past_end_time,
                                 bool* start_time_reached, VANTE_VCD_FEMTOSECONDS* clipped_time,
                                 bool* clipped);

// The toggle percentage of a file: toggling x 100 / counted in single precision (counted > 0),
// held at 100, which the float quotient passes by one unit when every one of more than about
// 671,000 signals toggles.
inline float vante_vcd_toggle_percentage(u32 toggling, u32 counted) {
    const float percentage = static_cast<float>(toggling) * 100.0f / static_cast<float>(counted);
    return percentage < 100.0f ? percentage : 100.0f;
}

class VANTE_MODELS_API VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR
    : public VANTE_VCD_PARSER_EVENT_HANDLER {
public:
    // The accounting record of one matched variable bit in one column. Plain data, copied by
    // value; times in VCD time units, transitions in half transitions.
    struct oterm_signal_info {
        CDB_ATOM_OTERM* oterm;             // the terminal this record feeds, not owned; null when
                                           // a deeper variable of the file took the terminal
        double transitions;                // weighted transitions inside the window
        double output_enabled_transitions; // the same, while the output enable is not '0'
        double weighted_high_time;         // 2 x time at '1' + time at 'Z', known time only
        double known_time;                 // time inside the window at a known value
        double unknown_time;               // time inside the window at an unknown value
        double last_change_time;           // time of the last accounting step
        char value;                        // '0', '1' or 'Z' since last_change_time; 'X' at first
        char previous_value;               // the value held before that
        bool value_unknown;                // an 'x' came after value was set
        bool previous_value_unknown;       // value_unknown before the last change
        oterm_signal_info* output_enable_info; // record of the pad's output-enable driver, or null
        int min_fanout_delay;                  // smallest delay to the fan-out, ps (glitch filter)
        u32 next_same_code_index;              // next record of the code; its own index ends it
        u16 file_id;                           // file id of the record's column
    };

    // The initial values of a record: no time or transition counted, value 'X' and unknown, no
    // output-enable link, no fan-out delay. The terminal, code chain and file id are left alone.
    static void reset_oterm_signal_info(oterm_signal_info* oterm_info);

    // A collector for the first VCD file of a scan: input_file_data is the file's record (one
    // column per record that one read of the file serves), number_of_lines its newline count, the
    // lexer and facade as the base takes them, sa_data the store written by
    // store_signal_activity (not owned), glitch_filtering the manager's switch. Internal errors
    // "sa_data != 0" for a null store, "m_advanced_estimator != 0" when the timing estimator
    // cannot be made with glitch filtering on.
    VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR(VANTE_INPUT_FILE_DATA* input_file_data,
                                                   const MEM_STL_STRING& vcd_file_name,
                                                   u64 number_of_lines,
                                                   vante_vcd_lexer_yyFlexLexer* lexer,
                                                   CMP_FACADE* facade, VANTE_SA_DATA* sa_data,
                                                   bool glitch_filtering);
    // Destroys the estimator, then the records.
    ~VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR() override;

    // A time stamp: moves the time (clipping at the window's start and end, where every record is
    // accounted). False, with 222012, when time runs backwards; false, with 222007, when the time
    // does not convert to a finite number.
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
    // The fast road's changes, read in place: codes of up to 15 characters are looked up in a
    // copy on the stack, longer ones go through the tracked copies of the base.
    bool process_scalar_value_change_span(char value, const char* code, std::size_t code_length,
                                          bool* copy_failed) override;
    bool process_vector_value_change_span(const char* code, std::size_t code_length,
                                          const char* value, std::size_t value_length,
                                          bool* copy_failed) override;
    bool process_real_value_change_span(const char* code, std::size_t code_length,
                                        const char* value, std::size_t value_length,
                                        bool* copy_failed) override;
    // Resets the per-file state (records, columns, code maps, window), then the base's state.
    void process_end_of_dump() override;

    // The accounting of value changes: lean (the default) or step by step, the plain form the
    // lean one is checked against. Both leave the same records, bit for bit; glitch filtering
    // always goes step by step.
    void set_lean_accounting(bool on) {
        m_lean_accounting = on;
        m_in_line_ready = false;
    }
    bool get_lean_accounting() const { return m_lean_accounting; }

    // After each parse, also a failed one: the final accounting up to the window's end, the
    // name-matching files when vante_output_vcd_name_matching_info is on, then the values of
    // every matched terminal and the file's toggle and unknown-state percentages. False only when
    // the final accounting fails (222012 posted); the records are then kept for
    // process_end_of_dump. Internal errors "atom_netlist != 0" and those of the store's lookups.
    [[nodiscard]] bool store_signal_activity();
    // Writes "vante_vcd_unmatched_names_list.txt", "vante_vcd_no_data_list.txt" and
    // "vante_vcd_unmatched_names_summary.txt" into the current directory from the sorted records.
    // Internal error "atom_netlist != 0" when the store has no netlist.
    void write_name_matching_files();

    MEM_CLASS_OPERATORS("VANTE")

protected:
    // The window test of a time (femtoseconds): false before the start or past the end. Crossing
    // the start sets *clipped and *clipped_time to the start (not counting); crossing the end
    // sets them to the end (counting up to it, nothing after). Compared with the current time's
    // femtoseconds.
    bool is_in_time_window(VANTE_VCD_FEMTOSECONDS time, VANTE_VCD_FEMTOSECONDS* clipped_time,
                           bool* clipped);
    // Closes the record's interval up to the current time and takes new_value ('0', '1', 'Z' or
    // 'X'); keep_value carries the present value instead. False with 222012 when time ran
    // backwards. Internal error "oterm_info != 0" for null.
    bool account_signal_interval(oterm_signal_info* oterm_info, char new_value, bool keep_value);
    // Accounts every deferred change, in arrival order.
    void flush_pending_changes();
    // Links each pad-output record to the record of its output enable's driver.
    void link_output_enable_infos();
    // Gives a new record its initial values (and its smallest fan-out delay with glitch
    // filtering). Internal error "oterm_info != 0" for null.
    void init_oterm_signal_info(oterm_signal_info* oterm_info);

    MEM_STL_VECTOR<oterm_signal_info> m_oterm_signal_infos; // records in creation order
    VANTE_SA_DATA* m_sa_data;                     // the store written by store_signal_activity
    bool m_glitch_filtering;                      // drop pulses shorter than the fan-out delay
    double m_current_simulation_time;             // current time, VCD units; 0 at each file start
    TIM_ADVANCED_ESTIMATOR* m_advanced_estimator; // owned; only with glitch filtering
    bool m_first_timestamp_pending;               // no time stamp of the file processed yet
    bool m_in_time_window;                        // the current time lies inside the window
    bool m_past_end_time;                         // the window's end has been passed
    bool m_start_time_reached;                    // the clip at the window's start was made

private:
    // Index that stands for "no record".
    static constexpr u32 NO_RECORD = UINT32_MAX;
    // The entry of a code in the compiled view: the head of its scalar chain when the flag is
    // clear, else the flag and the index of its CODE_ENTRY.
    static constexpr u32 CODE_ENTRY_FLAG = 0x80000000u;
    // A code with vector bits (or a scalar head that does not fit an entry).
    struct CODE_ENTRY {
        u32 scalar_head;   // newest record of the scalar chain, NO_RECORD for none
        u32 width;         // bits looked at by a vector change (the last declared width)
        u32 bits;          // bit heads kept: the width, or more when wider bits are mapped
        u32 first_group;   // index in m_code_bit_groups of the group of bit 0
        double held_since; // time of the latest vector change that left a bit unstepped; < 0
                           // when every bit of the code is stepped up to its last change
        bool steps_all;    // some record of its bits has an output enable: no bit is skipped
    };
    // Eight bits of a vector code side by side, bit k of the group in byte k of each word.
    struct BIT_GROUP {
        std::uint64_t levels;   // level each bit was last given by a vector change, 0 = not known
        std::uint64_t held;     // 1: the code's latest vector change held the bit (left it
                                // unstepped)
        std::uint64_t recorded; // 0x80: the bit lies below the width and has records
        u32 heads[8];           // bit heads, NO_RECORD for a bit without records
    };
    // A slot of the hashed codes: the code's bytes packed into 64 bits (0 marks a free slot).
    struct CODE_SLOT {
        std::uint64_t key = 0; // packed code; 0 = free
        u32 entry = NO_RECORD; // the code's entry
    };
    // What a value change needs of its code.
    struct CODE_VIEW {
        u32 scalar_head = NO_RECORD; // newest record of the scalar chain
        u32 width = 0;               // vector width, 0 when the code has none
        u32 bits = 0;                // bit heads, at least the width
        BIT_GROUP* groups = nullptr; // the groups of the bits, from bit 0
        CODE_ENTRY* entry = nullptr; // the code's entry; null for a scalar-only or long code
        // The head of a bit below bits.
        u32 head(u32 bit) const { return groups[bit / 8].heads[bit % 8]; }
    };

    // One accounting step (account_signal_interval without its null check).
    VANTE_COLLECTOR_LOCAL bool account(oterm_signal_info* record, char new_value, bool keep_value);
    // Posts 222012 (time ran back) at the current line; false.
    VANTE_COLLECTOR_LOCAL __attribute__((cold, noinline)) bool report_time_ran_back();
    // What an accounting step reads and writes of a record, one cache line each, beside the
    // records while the lean accounting runs (m_hot_valid): the lean steps take these, and the
    // records take them back (fold_hot_records) before anything else reads or steps a record.
    // A value and its unknown flag are one state: the value's row in the weight table ('0',
    // '1', 'Z', 'X': 0 to 3), plus 4 while unknown. The state is a byte of its own type, whose
    // stores (unlike a char's) the compiler knows to leave the collector's fields alone.
    enum STATE : unsigned char {};
    struct alignas(64) HOT_RECORD {
        double last_change_time;           // the record's field of the same name
        double time[2];                    // known_time, then unknown_time: by the unknown flag
        double weighted_high_time;         // the record's field of the same name
        std::uint64_t transitions;         // the record's transitions, as a whole number
        std::uint64_t enabled_transitions; // its output_enabled_transitions, the same
        u32 next_same_code_index;
        u32 output_enable;    // index of the record of output_enable_info, NO_RECORD for none
        STATE state;          // value and value_unknown
        STATE previous_state; // previous_value and previous_value_unknown
    };
    // Makes the hot records from the records (and m_hot_valid true).
    VANTE_COLLECTOR_LOCAL void load_hot_records();
    // Gives the records the fields of the hot records (and m_hot_valid false); none when they
    // are not valid.
    VANTE_COLLECTOR_LOCAL void fold_hot_records();
    // Fetches the hot record (else the record) of index.
    VANTE_COLLECTOR_LOCAL void prefetch_step(u32 index) const;
    // The lean accounting of a vector value's digits (n of them) on the bits of a code.
    VANTE_COLLECTOR_LOCAL bool lean_vector_change(const CODE_VIEW& view, const char* digits,
                                                  std::size_t n);
    // The lean accounting of a vector change that may leave bits unstepped, on the code's
    // entry; in_line: in the common case (m_in_line_ready), where no step can fail.
    template <bool in_line>
    VANTE_COLLECTOR_LOCAL __attribute__((always_inline)) bool
    held_vector_change(CODE_ENTRY* entry, const char* digits, std::size_t n);
    // Accounts new_value for every record of the chain starting at index; stops at a failure.
    VANTE_COLLECTOR_LOCAL __attribute__((always_inline)) bool account_chain(u32 index,
                                                                            char new_value);
    // account_chain by the lean accounting on valid hot records.
    VANTE_COLLECTOR_LOCAL __attribute__((always_inline)) bool lean_chain(u32 index, char new_value);
    // account_chain by the step-by-step accounting.
    VANTE_COLLECTOR_LOCAL __attribute__((noinline)) bool account_chain_step_by_step(u32 index,
                                                                                    char new_value);
    // Moves the current time, in VCD units and femtoseconds (and the latest time of the file).
    VANTE_COLLECTOR_LOCAL void set_current_time(double time, VANTE_VCD_FEMTOSECONDS femtoseconds);
    // Accounts new_value for the chain at index now, or (while time has never run back, so no
    // step can fail) after a few more changes, its records fetched meanwhile.
    VANTE_COLLECTOR_LOCAL __attribute__((always_inline)) bool defer_chain(u32 index,
                                                                          char new_value);
    // defer_chain of every case but the common one (m_in_line_ready), which it makes ready.
    VANTE_COLLECTOR_LOCAL __attribute__((noinline)) bool defer_chain_in_general(u32 index,
                                                                                char new_value);
    // defer_chain of the common case, by the level's change of a state: the oldest deferred
    // change is stepped and the chain at index (a record) takes its place in the ring;
    // in_window_for_sure when the caller knows the time lies in the window.
    VANTE_COLLECTOR_LOCAL __attribute__((always_inline)) void
    defer_chain_in_line(u32 index, STATE change, bool in_window_for_sure = false);
    // Sets m_in_line_ready from the conditions it stands for.
    VANTE_COLLECTOR_LOCAL void refresh_in_line_ready();
    // The head of the scalar chain of a code entry, NO_RECORD for none.
    VANTE_COLLECTOR_LOCAL u32 scalar_head_of(u32 entry) const;
    // Accounts every record with its present value; stops at a failure.
    VANTE_COLLECTOR_LOCAL bool account_all_records();
    // Builds the compiled view of the three code maps; they change only with declarations, so
    // the view is rebuilt at the first value change after one.
    VANTE_COLLECTOR_LOCAL void build_code_table();
    // Marks in the groups of a code the bits below width that have records.
    VANTE_COLLECTOR_LOCAL static void mark_recorded_bits(BIT_GROUP* groups, u32 width);
    // The entry of a code, made NO_RECORD when new; null for a code too long to pack.
    VANTE_COLLECTOR_LOCAL u32* code_entry_for_insert(const MEM_STL_STRING& code);
    // The entry of a code of up to 8 characters, NO_RECORD when it has none.
    VANTE_COLLECTOR_LOCAL u32 find_code_entry(const char* code) const;
    // The scalar chain and vector bits of a code; false when the code has neither.
    VANTE_COLLECTOR_LOCAL bool lookup_code(const char* code, CODE_VIEW* view);
    // The accounting of a scalar change (value character) and of a vector change (value: "b" and
    // the digits, value_length bytes) of the NUL-terminated code.
    VANTE_COLLECTOR_LOCAL bool scalar_change(const char* code, char value);
    VANTE_COLLECTOR_LOCAL bool vector_change(const char* code, const char* value,
                                             std::size_t value_length);
    // A scalar change read in place, every case but the common one of
    // process_scalar_value_change_span: looks the code up and defers its chain.
    VANTE_COLLECTOR_LOCAL __attribute__((noinline)) bool
    scalar_change_in_general(char value, const char* code, std::size_t code_length,
                             bool* copy_failed);
    // Accounts the deferred changes in arrival order (flush_pending_changes without settling
    // the unstepped bits).
    VANTE_COLLECTOR_LOCAL void drain_pending_changes();
    // Steps every bit a vector change left unstepped up to that change, as the change would have.
    VANTE_COLLECTOR_LOCAL void settle_held_bits();
    // Ends the skipping of unchanged vector bits for the rest of the file.
    VANTE_COLLECTOR_LOCAL void stop_skipping_held_bits();
    // Sorts the records by terminal (creation order among the records of one terminal).
    void sort_records_by_terminal();
    // Frees every record.
    void release_records();

    MEM_STL_VECTOR<u32> m_code_by_number;         // entries of short codes by code number
    u32 m_code_number_limit = 0;                  // size of m_code_by_number
    bool m_code_numbers_used = false;             // short codes are in m_code_by_number
    MEM_STL_VECTOR<CODE_SLOT> m_code_slots;       // open-addressing table of the other codes
    MEM_STL_VECTOR<CODE_ENTRY> m_code_entries;    // codes with vector bits
    MEM_STL_VECTOR<BIT_GROUP> m_code_bit_groups;  // bits of every vector code, in runs
    std::uint64_t m_code_slot_mask = 0;           // slot count - 1 (a power of two - 1)
    bool m_code_table_valid = false;              // the view matches the code maps
    MEM_STL_VECTOR<BIT_GROUP> m_long_code_groups; // bits of the last long code looked up
    bool m_vector_on_scalar_reported = false;     // the file's first vector value on a scalar
    bool m_lean_accounting = true;                // value changes take the lean accounting
    bool m_skip_held_bits = false;               // a vector change may leave bits whose level stays
    bool m_held_bits_pending = false;            // some code has held_since >= 0
    MEM_STL_VECTOR<unsigned char> m_hot_storage; // room for the hot records, 64-byte aligned
    HOT_RECORD* m_hot = nullptr;                 // the hot records, one per record
    bool m_hot_valid = false;                    // the hot records hold the records' state
    // A change whose accounting is deferred: its chain and what its level does to a state (the
    // state of a known level, 4 for 'X'), of the state's type for the same reason.
    struct PENDING_CHANGE {
        u32 index;    // head of the chain
        STATE change; // the new level
    };
    static constexpr u32 PENDING_CAPACITY = 8;       // changes deferred at most
    PENDING_CHANGE m_pending[PENDING_CAPACITY] = {}; // ring of deferred changes, arrival order
    u32 m_pending_next = 0;                          // ring index of the next deferred change
    u32 m_pending_count = 0;                         // deferred changes
    double m_latest_time = 0.0;                      // latest current time of the file
    // The common case of a change, tested once per change: the code view valid with short codes
    // by number, the hot records in use for the lean accounting, the ring full and time not run
    // back. Only refresh_in_line_ready sets it; whatever ends one of its conditions clears it.
    bool m_in_line_ready = false;
    VANTE_VCD_FEMTOSECONDS m_current_femtoseconds = 0; // the current time in femtoseconds
};
