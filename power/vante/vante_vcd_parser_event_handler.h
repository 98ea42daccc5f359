// The abstract receiver of the VCD parser's events, base of the VCD consumers. The parser calls
// the virtual operations for every time stamp, variable definition and value change, and the
// protected base operations for scopes, the time scale, dump blocks and the dialect checks (one
// file is plain VCD or extended VCD, never both). Every text handed to an operation was allocated
// by the scanner or the parser on the tracked allocator under the module tag "VANTE" and is owned
// by the operation, which frees it with mem_free_wrapper. User faults of a file post a catalogued
// message and fail the parse; broken invariants are internal errors.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "hostlib_containers/bxt_hash.h"
#include "power/vante/vante_eda_utilities.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_vcd_parser.h"
#include "power/vante/vante_vcd_value_change_scanner.h"

#include <cstddef>
#include <cstdint>
#include <utility>

class CDB_ATOM_NETLIST;
class CDB_ATOM_OTERM;
class CMP_FACADE;
class HDB_CMP_ACTION_PT_INSTANCE;
class HDB_INSTANCE_NAME;
class VANTE_INPUT_FILE_DATA;
class VANTE_INPUT_FILE_MANAGER;
class WSC_HIERARCHY_BUILDER;

// The dump block being read.
enum VCD_DUMP_STATE_ENUM {
    VCD_DUMP_STATE_NONE = 0,    // outside every dump block
    VCD_DUMP_STATE_INITIAL = 1, // inside "$dumpvars" or "$dumpports"
    VCD_DUMP_STATE_ON = 2,      // inside "$dumpon" or "$dumpportson"
    VCD_DUMP_STATE_OFF = 3,     // inside "$dumpoff" or "$dumpportsoff"
    VCD_DUMP_STATE_CURRENT = 4, // inside "$dumpall" or "$dumpportsall"
    VCD_DUMP_STATE_MAX = 5
};

// Reads a bit range as five fields: one character, a decimal int (leading blanks and a sign
// allowed), one character, a decimal int, one character; characters after the fifth field are
// not read. Both numbers must fit an int. False when the text does not read so; *msb and *lsb are
// then untouched.
bool vante_vcd_read_bit_range(const char* text, long long* msb, long long* lsb);

// The widest range a declaration may make bits for: the scanner never passes a vector value of
// more digits, so wider ranges could not receive values. A wider range (or a
// wider variable without range) makes no record.
constexpr long long VANTE_VCD_MAX_RANGE_BITS = 1LL << 24;

// Times in femtoseconds, for exact comparisons of time stamps with window bounds: wide enough for
// a time stamp of 19 digits in units of 100 s (a longer one saturates, see below).
__extension__ typedef unsigned __int128 VANTE_VCD_FEMTOSECONDS;

// The number of VCD time units of a time stamp ("#" and its digits), saturated at the largest
// u64 (so a time stamp of 20 or more digits lies after every window's end).
VANTE_MODELS_API u64 vante_vcd_time_stamp_units(const char* time_text);

// A window bound of picoseconds (a BIG_TIME's storage number) in femtoseconds; a bound before 0
// counts as 0.
inline VANTE_VCD_FEMTOSECONDS vante_vcd_femtoseconds_of_picoseconds(std::int64_t picoseconds) {
    return picoseconds <= 0 ? 0 : static_cast<VANTE_VCD_FEMTOSECONDS>(picoseconds) * 1000u;
}

// Dialect of the file being read (m_vcd_dialect).
constexpr u32 VANTE_VCD_DIALECT_UNDECIDED = 0;
constexpr u32 VANTE_VCD_DIALECT_VCD = 1;
constexpr u32 VANTE_VCD_DIALECT_EVCD = 2;

// What stopped the fast road of a parse (see take_time_stamp and the other sink entries).
enum VANTE_VCD_FAST_ROAD_OUTCOME {
    VANTE_VCD_FAST_ROAD_RUNNING, // nothing stopped it
    VANTE_VCD_FAST_ROAD_ABORT,   // an operation failed: the parse fails as its rule makes it fail
    VANTE_VCD_FAST_ROAD_ACCEPT,  // the end of reading was requested at a time stamp
    VANTE_VCD_FAST_ROAD_FAILURE, // a token text could not be copied: the scanner's failure
};

class VANTE_MODELS_API VANTE_VCD_PARSER_EVENT_HANDLER : public VANTE_VCD_VALUE_CHANGE_SINK {
public:
    virtual ~VANTE_VCD_PARSER_EVENT_HANDLER();
    VANTE_VCD_PARSER_EVENT_HANDLER(const VANTE_VCD_PARSER_EVENT_HANDLER&) = delete;
    VANTE_VCD_PARSER_EVENT_HANDLER& operator=(const VANTE_VCD_PARSER_EVENT_HANDLER&) = delete;

    // A time stamp: "#" and digits. False fails the parse.
    virtual bool process_timestamp(char* time_text) = 0;
    // The time of "$vcdclose".
    virtual void process_command_text(char* text) = 0;
    // A "$var" declaration: type, size (for a port the width of its selection), identifier code,
    // reference name and its bit or range selection text (empty text when there is none).
    virtual void process_var(char* type_text, u32 size, char* identifier_code, char* reference_name,
                             char* index_text) = 0;
    // An extended-VCD port change: identifier code ("<" and digits) and value ("p" and one state
    // character). False fails the parse.
    virtual bool process_port_value_change(char* identifier_code, char* port_value) = 0;
    // A vector change: identifier code and value ("b" or "B" and the bits). False fails the parse.
    virtual bool process_vector_value_change(char* identifier_code, char* value) = 0;
    // A real change: identifier code and value ("r" or "R" and the number).
    virtual void process_real_value_change(char* identifier_code, char* value) = 0;
    // A scalar change: value is the whole token (value character and code) and identifier_code
    // points one character into it, so only value is freed. False fails the parse.
    virtual bool process_scalar_value_change(char* identifier_code, char* value) = 0;
    // The end of a file: dialect undecided, time scale 1 ns, dump state NONE.
    virtual void process_end_of_dump();

    // The fast road's forms of the four operations above: the texts are pointers and lengths
    // into the scanner's buffer, valid during the call only, owned by nobody. Each by default
    // copies them into tracked texts as the scanner does and calls the operation above, so every
    // handler reads the same with and without the fast road; a handler may take them directly.
    // False after a failed copy leaves *copy_failed true (the scanner's failure).
    virtual bool process_timestamp_span(const char* text, std::size_t length, bool* copy_failed);
    virtual bool process_scalar_value_change_span(char value, const char* code,
                                                  std::size_t code_length, bool* copy_failed);
    virtual bool process_vector_value_change_span(const char* code, std::size_t code_length,
                                                  const char* value, std::size_t value_length,
                                                  bool* copy_failed);
    virtual bool process_real_value_change_span(const char* code, std::size_t code_length,
                                                const char* value, std::size_t value_length,
                                                bool* copy_failed);

    // The fast road's sink: the rule action of each simulation command, as the grammar runs it
    // for the command outside a dump block. False (with the outcome set) stops the fast road.
    // The fast road calls them directly, and a handler takes the lines by the operations above.
    bool take_time_stamp(const char* text, std::size_t length) final {
        bool copy_failed = false;
        if (!process_timestamp_span(text, length, &copy_failed)) {
            m_fast_road_outcome =
                copy_failed ? VANTE_VCD_FAST_ROAD_FAILURE : VANTE_VCD_FAST_ROAD_ABORT;
            return false;
        }
        if (m_end_of_reading_requested) {
            m_fast_road_outcome = VANTE_VCD_FAST_ROAD_ACCEPT;
            return false;
        }
        return true;
    }
    bool take_scalar_change(char value, const char* code, std::size_t code_length) final {
        bool copy_failed = false;
        const bool done = process_scalar_value_change_span(value, code, code_length, &copy_failed);
        return fast_road_result(done, copy_failed);
    }
    bool take_vector_change(const char* value, std::size_t value_length, const char* code,
                            std::size_t code_length) final {
        bool copy_failed = false;
        const bool done =
            process_vector_value_change_span(code, code_length, value, value_length, &copy_failed);
        return fast_road_result(done, copy_failed);
    }
    bool take_real_change(const char* value, std::size_t value_length, const char* code,
                          std::size_t code_length) final {
        bool copy_failed = false;
        const bool done =
            process_real_value_change_span(code, code_length, value, value_length, &copy_failed);
        return fast_road_result(done, copy_failed);
    }
    VANTE_VCD_FAST_SCAN_RESULT read_value_change_lines(const char* begin, const char* end,
                                                       bool at_input_end) final;

    // Whether the parses of this handler read value changes by the fast road (the default) or
    // by the generated scanner and parser alone; both give the same calls.
    void set_fast_road(bool on) { m_fast_road = on; }
    bool get_fast_road() const { return m_fast_road; }
    // What stopped the fast road in the current parse; the parse driver resets it.
    VANTE_VCD_FAST_ROAD_OUTCOME get_fast_road_outcome() const { return m_fast_road_outcome; }

    // Re-arms the handler for the next file of a scan: stores the record, name, newline count and
    // scanner of the file, starts its progress steps from its first line, rebuilds the per-column
    // scope state from the records that one read of the file serves (each column at its entity,
    // no open scope) and empties the three identifier-code maps, so no declaration of an earlier
    // file survives. The time scale, dump state and dialect are reset by process_end_of_dump;
    // the simulation-name map and the instance-name links stay. Internal error
    // "vante_vcd_yyFlexLexer != 0" for a null scanner.
    void restart_for_next_file(VANTE_INPUT_FILE_DATA* file, const MEM_STL_STRING& vcd_file_name,
                               u64 number_of_lines, vante_vcd_lexer_yyFlexLexer* lexer);

    // Whether the last parse with this handler read "$enddefinitions $end": a file that never
    // gets there (empty, or cut inside its header) holds no value of any signal.
    bool has_reached_end_of_definitions() const { return m_end_of_definitions_reached; }

    MEM_CLASS_OPERATORS("VANTE")

protected:
    // Identifier code -> signal index (or vector width) of the handler.
    typedef BXT_HASH<MEM_STL_STRING, u32> CODE_MAP;
    // Identifier code and bit number: the key "%s_%d" of a vector bit, kept as its two parts.
    typedef std::pair<MEM_STL_STRING, int> BIT_KEY;
    typedef BXT_HASH<BIT_KEY, u32> BIT_MAP;

    // A handler for one VCD file of a compiled design. vcd_file_name is quoted in messages,
    // number_of_lines (the file's newline count) paces the progress, lexer is the file's scanner,
    // facade the running compile. With a manager, input_file_data is the file's record and there
    // is one column of scope state per record that one read of the file serves (each starting at
    // its record's entity); without one (null, null) one column starting at the design root.
    // Builds the simulation-name map of the project's EDA tool (when there is one) and links the
    // design's instance names to their output terminals. Time scale 1 ns, dump state NONE,
    // dialect undecided, code maps empty. Internal errors "m_vcd_yyFlexLexer != 0",
    // "m_facade != 0", "m_cap_inst != 0", "db_entries != 0", "chip_entry != 0", "m_netlist != 0"
    // for missing arguments or compile data, "input_file_data != 0" for a manager without record.
    VANTE_VCD_PARSER_EVENT_HANDLER(const MEM_STL_STRING& vcd_file_name, u64 number_of_lines,
                                   vante_vcd_lexer_yyFlexLexer* lexer, CMP_FACADE* facade,
                                   VANTE_INPUT_FILE_DATA* input_file_data,
                                   VANTE_INPUT_FILE_MANAGER* input_file_manager);
    // A handler without a design, for tests of the parse alone: the file name quoted in messages,
    // one column without a place in any hierarchy (scopes are only counted against upscopes,
    // find_oterm_for_vcd_name answers null), no line count (update_progress does nothing).
    explicit VANTE_VCD_PARSER_EVENT_HANDLER(const char* vcd_file_name);

    // Sets the time scale from a number (1, 10 or 100) and a unit text ("fs" ... "s", told by its
    // first character), as the factor in nanoseconds and exactly in femtoseconds; frees unit.
    // Internal error for a null unit or another first character.
    void set_timescale(u32 number, char* unit);
    // The width msb - lsb + 1 of a range text "[msb:lsb]". Internal error for any other text.
    u32 get_size_of_vector_index(const char* text);
    // Entering (enter true) requires VCD_DUMP_STATE_NONE and sets the named state; leaving
    // requires the named state and sets VCD_DUMP_STATE_NONE. Internal error otherwise.
    void set_dump_state_initial(bool enter);
    void set_dump_state_on(bool enter);
    void set_dump_state_off(bool enter);
    void set_dump_state_current(bool enter);
    // A plain-VCD construct: in an extended-VCD file posts 222010 and answers false, else fixes
    // the dialect to plain VCD and answers true. Runs for every change outside a dump block.
    [[nodiscard]] bool check_vcd_command() {
        if (m_vcd_dialect == VANTE_VCD_DIALECT_EVCD)
            return report_dialect_error(VANTE_VCD_DIALECT_EVCD);
        m_vcd_dialect = VANTE_VCD_DIALECT_VCD;
        return true;
    }
    // An extended-VCD construct: in a plain-VCD file posts 222009 and answers false, else fixes
    // the dialect to extended VCD and answers true.
    [[nodiscard]] bool check_evcd_command() {
        if (m_vcd_dialect == VANTE_VCD_DIALECT_VCD)
            return report_dialect_error(VANTE_VCD_DIALECT_VCD);
        m_vcd_dialect = VANTE_VCD_DIALECT_EVCD;
        return true;
    }
    // Posts 222007 with the file name and the current line; text and tag are not part of it.
    void report_parse_error(const char* text, const char* tag);
    // Opens a scope of a type and name in every column: a named block ("begin", and "generate",
    // "struct" and "union", which name parts of the scope around them) only extends the column's
    // block prefixes; any other type ("module", "interface", "package", "program", "class",
    // "task", "function", "fork") moves the column to the child instance of that name (tried
    // with the block prefix, then with the escaped block prefix) when it exists and has
    // children, and extends the column's simulation-name path when the builder accepts it.
    // Frees both texts.
    void downscope(char* scope_type, char* scope_name);
    // Closes the innermost open scope in every column, restoring its instance, block prefixes
    // and simulation-name path. With no open scope posts 222008 and answers false.
    [[nodiscard]] bool upscope();
    // Asks the parser to end the file after the current time stamp as if the input ended there
    // (the parse then succeeds). Cleared when a parse starts.
    void request_end_of_reading() { m_end_of_reading_requested = true; }

    // The output terminal a VCD variable name (reference name with its bit select, if any) names
    // in the column of the record file_id (column 0 without a manager), or null: first through
    // the simulation-name map (the column's path + name, lower-cased when the project asks for
    // it, then its escaped forms), then as a child of the column's current instance with the
    // open named blocks' prefix, then with their escaped prefix, then for a name holding "clk["
    // the same two with its last "clk[" written "_clk" and its last "]" removed, taken only when
    // the atom passes the host's clk-variant test. Internal error "m_file_id_to_instance has
    // file_id" for a file id that names no column while a manager is present.
    CDB_ATOM_OTERM* find_oterm_for_vcd_name(const MEM_STL_STRING& name, u16 file_id);

    // Builds the simulation-name map of the project's EDA simulation tool into
    // m_eda_name_to_oterm, with the builder in m_hierarchy_builder (owned), and sets
    // m_eda_names_valid: false when the project has no tool the builder understands or the build
    // failed. The rules are those of vante_eda_build_name_map.
    void build_eda_name_map();
    // The simulation-name path of a design entity: the unit names from just below the design
    // root down to the entity, each followed by "/"; "" for the root. Internal error
    // "entity != 0" for a null entity.
    MEM_STL_STRING get_eda_path_of_entity(HDB_INSTANCE_NAME* entity);
    // Links every instance name of the design to its output terminal, a connected one when there
    // is one (vante_eda_link_instance_names_to_oterms below the design root). Internal error
    // "m_hdb_instance_name != 0" before the columns exist.
    void link_instance_names_to_oterms();

    // A terminal that a "$var" declaration names in one column.
    struct DECLARED_BIT {
        CDB_ATOM_OTERM* oterm; // the terminal
        u16 file_id;           // file id of the column's record (0 without a manager)
        u32 bit;               // digit of a vector value it takes, from the right (0 the last)
        u32 depth;             // how deep the column's walk is: walk_depth
    };
    // The terminals a declaration names, in the order records are made for them: bit by bit from
    // the value's last digit, each bit in column order. With a range (the index text, else a
    // trailing bracket of the reference name, read as "%c%d%c%d%c"), the value's first digit
    // belongs to the range's left index and its last digit to the right index, whichever way the
    // range runs and whatever the signs; a variable of a bit type without range and of a size
    // above 1 has the bits [size-1:0]. Either gives bit names "name[index]" and answers the
    // width; otherwise the reference name with its index text is matched as one signal and the
    // answer is 0. A leading backslash of the name is skipped. Only the bits the design has under
    // the name are looked up, so a wide range costs what the design's bus costs. A width above
    // VANTE_VCD_MAX_RANGE_BITS matches nothing (a debug line says so) and answers 0. A one-bit
    // range ("n[0:0]", as synthesis names nets) keeps its bit name but answers 0 too: simulators
    // write its changes as scalar values.
    u32 match_declared_bits(const char* type_text, u32 size, const char* reference_name,
                            const char* index_text, MEM_STL_VECTOR<DECLARED_BIT>* bits);
    // The bits of the range [low, high] that some column may find under reference + "[bit]",
    // ascending, so a wide range costs what the design's bus costs; false (every bit is to be
    // looked up) for a narrow range or a name whose lookups a bus index cannot tell by bit.
    bool collect_candidate_bits(const MEM_STL_STRING& reference, long long low, long long high,
                                MEM_STL_VECTOR<long long>* candidates);
    // One variable per terminal and file record: whether a new record at position takes the
    // terminal of bit in its column. The variable whose scopes moved the walk furthest wins (then
    // the one in the deeper scope of the file), the first declared on a tie; when the new record
    // wins over an earlier one, *dropped receives the earlier record's position (else
    // UINT32_MAX). The claims are emptied with the code maps.
    bool claim_terminal(const DECLARED_BIT& bit, u32 position, u32* dropped);

    // The records of a "$var" declaration, for handlers that keep one record (a struct with the
    // fields oterm, next_same_code_index and file_id) per matched bit and column in records: one
    // record per terminal match_declared_bits finds and claim_terminal gives it, chained into the
    // code maps (vector bits, or a scalar for width 0) and given its other values by init; a
    // record that loses its terminal keeps following its code with a null terminal. The width
    // of a vector is mapped when a record was made.
    template <class RECORD, class INIT>
    void declare_records(const char* type_text, u32 size, const char* identifier_code,
                         const char* reference_name, const char* index_text,
                         MEM_STL_VECTOR<RECORD>* records, INIT init) {
        const MEM_STL_STRING code(identifier_code);
        const u32 width =
            match_declared_bits(type_text, size, reference_name, index_text, &m_declared_bits);
        bool made = false;
        for (const DECLARED_BIT& bit : m_declared_bits) {
            const u32 position = static_cast<u32>(records->size());
            u32 dropped = UINT32_MAX;
            if (!claim_terminal(bit, position, &dropped))
                continue;
            if (dropped != UINT32_MAX)
                (*records)[dropped].oterm = nullptr;
            records->emplace_back();
            RECORD* record = &records->back();
            record->oterm = bit.oterm;
            record->next_same_code_index =
                width != 0 ? add_vector_bit_signal(code, static_cast<int>(bit.bit), position)
                           : add_scalar_signal(code, position);
            record->file_id = bit.file_id;
            init(record);
            made = true;
        }
        if (made && width != 0)
            add_vector_size(code, width_of_mapped_bits(code, width));
    }

    // A time of VCD units in femtoseconds (exact).
    VANTE_VCD_FEMTOSECONDS femtoseconds_of(u64 units) const {
        return static_cast<VANTE_VCD_FEMTOSECONDS>(units) * m_timescale_femtoseconds;
    }
    // A time in femtoseconds in VCD units: a whole number of units gives the double that the same
    // number read from a time stamp gives.
    double units_of(VANTE_VCD_FEMTOSECONDS femtoseconds) const;

    // Maps code to index; returns the index the code had before, or index when it had none.
    u32 add_scalar_signal(const MEM_STL_STRING& code, u32 index);
    // Whether code is mapped; when it is, *index receives its index. Does not allocate.
    bool find_scalar_signal(const char* code, u32* index) const;
    bool find_scalar_signal(const MEM_STL_STRING& code, u32* index) const;
    // Maps bit `bit` of vector code to index; returns the index it had before, or index.
    u32 add_vector_bit_signal(const MEM_STL_STRING& code, int bit, u32 index);
    // Whether bit `bit` of vector code is mapped (the bit compared as the int that add took);
    // when it is, *index receives its index. Does not allocate.
    bool find_vector_bit_signal(const char* code, u32 bit, u32* index) const;
    bool find_vector_bit_signal(const MEM_STL_STRING& code, u32 bit, u32* index) const;
    // The part of a declared width that value changes need to look at: up to the code's highest
    // mapped bit (the bits above it have no record, so a wide range costs what its design bits
    // cost at every change).
    u32 width_of_mapped_bits(const MEM_STL_STRING& code, u32 width) const;
    // Maps vector code to its width (a later call replaces the width).
    void add_vector_size(const MEM_STL_STRING& code, u32 width);
    // Whether code has a width; when it has, *width receives it. Does not allocate.
    bool find_vector_size(const char* code, u32* width) const;
    bool find_vector_size(const MEM_STL_STRING& code, u32* width) const;
    // Empties the three identifier-code maps (scalars, vector bits, vector widths) and the
    // terminals' claims.
    void clear_code_maps();

    // Called at every time stamp: about once per percent of the file's lines moves the progress
    // bar (state 0) and writes a debug line; when the setting vante_vcd_stop_after_percent (read
    // once per process, -1 when unset) is 0 or more and the percentage reached it, writes
    // " Hard stop after %d percent of the VCD file" and ends the reading of this file as if it
    // ended there (request_end_of_reading); the process goes on.
    void update_progress();

    VANTE_INPUT_FILE_DATA* m_input_file_data = nullptr; // record of the file; null w/o manager
    VANTE_INPUT_FILE_MANAGER* m_input_file_manager = nullptr;      // not owned; may be null
    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> m_input_file_instances; // records of one read (columns)
    float m_timescale_factor = 1.0f;                        // nanoseconds per time unit of the file
    MEM_STL_STRING m_timescale_unit = "ns";                 // "s", "ms", "us", "ns", "ps" or "fs"
    u32 m_timescale_number = 1;                             // 1, 10 or 100
    u64 m_timescale_femtoseconds = 1000000;                 // femtoseconds per time unit
    VCD_DUMP_STATE_ENUM m_dump_state = VCD_DUMP_STATE_NONE; // the dump block being read
    CODE_MAP m_scalar_signal_map;                     // scalar identifier code -> signal index
    BIT_MAP m_vector_bit_signal_map;                  // (vector code, bit) -> signal index
    CODE_MAP m_vector_size_map;                       // vector identifier code -> width
    CMP_FACADE* m_facade = nullptr;                   // the running compile; not owned
    HDB_CMP_ACTION_PT_INSTANCE* m_cap_inst = nullptr; // the compile's action point; not owned
    CDB_ATOM_NETLIST* m_netlist = nullptr;            // the design's atom netlist; not owned
    vante_vcd_lexer_yyFlexLexer* m_vcd_yyFlexLexer = nullptr; // scanner of the file; not owned
    MEM_STL_STRING m_vcd_file_name;                           // file name used in messages
    u64 m_number_of_lines = 0;                       // newline count of the file (0: no progress)
    u64 m_next_progress_line = 0;                    // line at which the next progress step is due
    u32 m_vcd_dialect = VANTE_VCD_DIALECT_UNDECIDED; // 0 undecided, 1 plain VCD, 2 extended VCD
    bool m_eda_names_valid = false;                  // m_eda_name_to_oterm was built
    VANTE_EDA_NAME_MAP m_eda_name_to_oterm;          // simulation name -> output terminal
    // Per column (m_number_of_instances entries each):
    MEM_STL_VECTOR<MEM_STL_VECTOR<MEM_STL_STRING>> m_eda_scope_stack; // saved simulation paths
    MEM_STL_VECTOR<MEM_STL_VECTOR<bool>> m_scope_descended; // per open scope: it moved the column
    MEM_STL_VECTOR<MEM_STL_VECTOR<MEM_STL_STRING>> m_begin_block_prefix; // "blk." per open block
    MEM_STL_VECTOR<MEM_STL_VECTOR<MEM_STL_STRING>> m_begin_block_escaped_prefix; // "\blk:" form
    MEM_STL_VECTOR<HDB_INSTANCE_NAME*> m_hdb_instance_name; // current place in the design
    MEM_STL_VECTOR<MEM_STL_STRING> m_eda_path;              // current simulation path, units + "/"
    u32 m_number_of_instances = 1;                          // number of columns, at least 1
    BXT_HASH<u16, u16> m_file_id_to_instance;               // record's file id -> its column
    WSC_HIERARCHY_BUILDER* m_hierarchy_builder = nullptr;   // simulation-name builder; owned

private:
    // Steps of the constructor shared with restart_for_next_file: the records of one read of the
    // file and the per-column scope state, each column at its start instance.
    void build_columns();
    // Posts the message of a construct of the other dialect in a file of file_dialect (222010
    // for an extended-VCD file, 222009 for a plain one); answers false.
    bool report_dialect_error(u32 file_dialect);
    // The child of the column's current instance named by the column's block prefix + name, else
    // by its escaped block prefix + name; null when neither exists or the column has no place.
    HDB_INSTANCE_NAME* find_child_instance(u32 column, const MEM_STL_STRING& name) const;

    // The outcome of an operation and the command check after it.
    bool fast_road_result(bool operation, bool copy_failed) {
        if (copy_failed) {
            m_fast_road_outcome = VANTE_VCD_FAST_ROAD_FAILURE;
            return false;
        }
        // A value change outside a dump block is a plain-VCD command.
        if (!operation || !check_vcd_command()) {
            m_fast_road_outcome = VANTE_VCD_FAST_ROAD_ABORT;
            return false;
        }
        return true;
    }

    bool m_end_of_reading_requested = false; // end the file after the current time stamp
    bool m_fast_road = true;                  // value changes go by the fast road
    VANTE_VCD_FAST_ROAD_OUTCOME m_fast_road_outcome = VANTE_VCD_FAST_ROAD_RUNNING;
    bool m_end_of_definitions_reached = false; // the parse read "$enddefinitions $end"
    // Bus bits of the design by the name they are found under, for wide declarations.
    typedef BXT_HASH<MEM_STL_STRING, MEM_STL_VECTOR<long long>> BUS_BITS;
    // How deep a column's walk is: the scopes that moved it (its hierarchy place or its
    // simulation path) in the high half, its open scopes in the low half.
    u32 walk_depth(u32 column) const;
    // The bus bits under the names of the children of an instance (built on first use).
    const BUS_BITS& child_bus_bits(const HDB_INSTANCE_NAME* instance);
    // terminal and file id -> (walk depth, position) of the record that holds the terminal
    BXT_HASH<std::pair<CDB_ATOM_OTERM*, u16>, std::pair<u32, u32>> m_terminal_claims;
    BUS_BITS m_eda_bus_bits;                                     // of the simulation-name map
    bool m_eda_bus_bits_built = false;                           // m_eda_bus_bits is filled
    BXT_HASH<const HDB_INSTANCE_NAME*, BUS_BITS> m_child_bus_bits; // by instance
    MEM_STL_VECTOR<DECLARED_BIT> m_declared_bits; // terminals of the declaration being read
    CODE_MAP m_vector_mapped_width;               // vector code -> highest mapped bit + 1
    mutable MEM_STL_STRING m_lookup_code;    // reused key of the code lookups
    mutable BIT_KEY m_lookup_bit_key;        // reused key of the vector-bit lookups

    friend int vante_vcd_parser_yyparse(vante_vcd_lexer_yyFlexLexer* p_vante_vcd_lexer_yyFlexLexer);
    friend void vante_vcd_parser_yyerror(const char* text);
    friend bool vante_vcd_parse(vante_vcd_lexer_yyFlexLexer* p_vante_vcd_lexer_yyFlexLexer,
                                VANTE_VCD_PARSER_EVENT_HANDLER* p_vante_vcd_parser_event_handler);
};
