// Base operations of the VCD parser event handler: the per-column scope walk over the design
// hierarchy and the simulation names, the lookup of VCD names to output terminals, the tables of
// identifier codes, time scale, dump-block states, dialect checks, progress by lines read and the
// parse's user-error messages (222007 to 222010), each quoting the file name and the VCD line
// counter in decimal. Texts handed in are freed here when the operation owns them.
#include "power/vante/vante_vcd_parser_event_handler.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_netnames/wsc.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_models_msg.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_value_change_lines.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The VCD line counter as decimal text, as every message of the VCD road quotes it.
MEM_STL_STRING l_current_line_text() {
    return big_ulong64_to_string(vante_vcd_get_line_number());
}

// Reads an int as the "%d" conversion does (leading white space, optional sign, digits) from
// *cursor and moves *cursor past it. False when there are no digits or the value leaves the
// range of an int.
bool l_read_int(const char** cursor, long* value) {
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(*cursor, &end, 10);
    if (end == *cursor || errno == ERANGE || read < INT32_MIN || read > INT32_MAX)
        return false;
    *cursor = end;
    *value = read;
    return true;
}

// The bit a name ends with as "[bit]" (bit an optional "-" and decimal digits), and the length of
// the name before its "["; false for any other name.
bool l_trailing_bit(const MEM_STL_STRING& name, size_t* base_length, long long* bit) {
    if (name.size() < 3 || name.back() != ']')
        return false;
    const size_t open = name.rfind('[');
    if (open == MEM_STL_STRING::npos)
        return false;
    size_t at = open + 1;
    if (name[at] == '-')
        ++at;
    if (at >= name.size() - 1 || name.size() - 1 - at > 18)
        return false;
    for (size_t i = at; i + 1 < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    *bit = std::strtoll(name.c_str() + open + 1, nullptr, 10);
    *base_length = open;
    return true;
}

// The decimal number a name ends with (1 to 18 digits, with one "-" before them), and where it
// starts; false when the name ends with no digit or too many.
bool l_trailing_number(const MEM_STL_STRING& name, size_t* start, long long* value) {
    size_t at = name.size();
    while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9')
        --at;
    if (at == name.size() || name.size() - at > 18)
        return false;
    if (at > 0 && name[at - 1] == '-')
        --at;
    *value = std::strtoll(name.c_str() + at, nullptr, 10);
    *start = at;
    return true;
}

// The bit a design name of a clock bit ends with as "_clk" and the bit's digits (the form a VCD
// name "clk[bit]" is also looked up in), and the length of the name up to "_clk"; false else.
bool l_trailing_clk_bit(const MEM_STL_STRING& name, size_t* base_length, long long* bit) {
    size_t at = 0;
    if (!l_trailing_number(name, &at, bit) || at < 4 || name.compare(at - 4, 4, "_clk") != 0)
        return false;
    *base_length = at;
    return true;
}

// The bit a design name ends with as "[bit" without its closing bracket (the form a VCD name
// holding "clk[" before its end is looked up in: "a_clk0]b[7" for "aclk[0]b[7]"), and the length of
// the name up to and with its "["; false else.
bool l_trailing_open_bit(const MEM_STL_STRING& name, size_t* base_length, long long* bit) {
    size_t at = 0;
    if (!l_trailing_number(name, &at, bit) || at == 0 || name[at - 1] != '[')
        return false;
    *base_length = at;
    return true;
}

// Adds the bits of the range [low, high] listed under key to candidates.
void l_add_bits(const BXT_HASH<MEM_STL_STRING, MEM_STL_VECTOR<long long>>& bus_bits,
                const MEM_STL_STRING& key, long long low, long long high,
                MEM_STL_VECTOR<long long>* candidates) {
    const auto found = bus_bits.find(key);
    if (found == bus_bits.end())
        return;
    for (long long bit : found->second) {
        if (bit >= low && bit <= high)
            candidates->push_back(bit);
    }
}

// Declarations narrower than this look up every bit; wider ones only the design's bus bits.
constexpr long long l_narrow_range_bits = 256;

// Variable types whose values are no bit vectors: a size without range gives them no bits.
bool l_is_bit_type(const char* type_text) {
    for (const char* other : {"real", "realtime", "shortreal", "string", "event", "sparray"}) {
        if (std::strcmp(type_text, other) == 0)
            return false;
    }
    return true;
}

// Reads a decimal int as "%d" does (leading white space, an optional sign, digits) from *cursor
// and moves *cursor past it. False when there are no digits or the value does not fit an int.
bool l_read_wide_int(const char** cursor, long long* value) {
    char* end = nullptr;
    errno = 0;
    const long long read = std::strtoll(*cursor, &end, 10);
    if (end == *cursor || errno == ERANGE || read < INT_MIN || read > INT_MAX)
        return false;
    *cursor = end;
    *value = read;
    return true;
}

// The top entry of a stack of texts, or the empty text when it is empty.
const MEM_STL_STRING& l_top_or_empty(const MEM_STL_VECTOR<MEM_STL_STRING>& stack) {
    static const MEM_STL_STRING s_empty;
    return stack.empty() ? s_empty : stack.back();
}

// The setting vante_vcd_stop_after_percent, read on the first call in the process and kept;
// -1 when unset.
int l_stop_after_percent() {
    static const int s_stop_after_percent = cfg_get_int_value("vante_vcd_stop_after_percent", -1);
    return s_stop_after_percent;
}

// A tracked copy of a token text, as the scanner makes it: the same module and source tag.
char* l_copy_token_text(const char* text, std::size_t length) {
    char* copy = static_cast<char*>(mem_malloc_wrapper(length + 1, VANTE_MODULE_TAG,
                                                       "vante_vcd_lexer"));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

} // namespace

bool vante_vcd_read_bit_range(const char* text, long long* msb, long long* lsb) {
    if (text == nullptr || text[0] == '\0')
        return false;
    const char* cursor = text + 1;
    long long first = 0;
    long long second = 0;
    if (!l_read_wide_int(&cursor, &first) || *cursor == '\0')
        return false;
    ++cursor;
    if (!l_read_wide_int(&cursor, &second) || *cursor == '\0')
        return false;
    *msb = first;
    *lsb = second;
    return true;
}

VANTE_VCD_PARSER_EVENT_HANDLER::VANTE_VCD_PARSER_EVENT_HANDLER(
    const MEM_STL_STRING& vcd_file_name, u64 number_of_lines, vante_vcd_lexer_yyFlexLexer* lexer,
    CMP_FACADE* facade, VANTE_INPUT_FILE_DATA* input_file_data,
    VANTE_INPUT_FILE_MANAGER* input_file_manager)
    : m_input_file_data(input_file_data), m_input_file_manager(input_file_manager),
      m_facade(facade), m_vcd_yyFlexLexer(lexer), m_vcd_file_name(vcd_file_name),
      m_number_of_lines(number_of_lines) {
    if (m_vcd_yyFlexLexer == nullptr)
        VANTE_INTERNAL_ERROR("m_vcd_yyFlexLexer != 0");
    if (m_facade == nullptr)
        VANTE_INTERNAL_ERROR("m_facade != 0");
    m_cap_inst = m_facade->get_cmp_action_pt_instance();
    if (m_cap_inst == nullptr)
        VANTE_INTERNAL_ERROR("m_cap_inst != 0");
    CDB_DB_ENTRIES* db_entries = CDB_CMP_ENTRY::get_db_entries(m_cap_inst);
    if (db_entries == nullptr)
        VANTE_INTERNAL_ERROR("db_entries != 0");
    CDB_CHIP_DB_ENTRY* chip_entry = db_entries->get_chip_db_entry();
    if (chip_entry == nullptr)
        VANTE_INTERNAL_ERROR("chip_entry != 0");
    m_netlist = chip_entry->get_atom_netlist();
    if (m_netlist == nullptr)
        VANTE_INTERNAL_ERROR("m_netlist != 0");

    build_eda_name_map();
    build_columns();
    link_instance_names_to_oterms();
}

VANTE_VCD_PARSER_EVENT_HANDLER::VANTE_VCD_PARSER_EVENT_HANDLER(const char* vcd_file_name)
    : m_vcd_file_name(vcd_file_name != nullptr ? vcd_file_name : "") {
    build_columns();
}

VANTE_VCD_PARSER_EVENT_HANDLER::~VANTE_VCD_PARSER_EVENT_HANDLER() {
    delete m_hierarchy_builder;
}

void VANTE_VCD_PARSER_EVENT_HANDLER::build_eda_name_map() {
    m_eda_names_valid =
        vante_eda_build_name_map(m_facade, m_netlist, &m_hierarchy_builder, &m_eda_name_to_oterm);
}

MEM_STL_STRING VANTE_VCD_PARSER_EVENT_HANDLER::get_eda_path_of_entity(HDB_INSTANCE_NAME* entity) {
    return vante_eda_get_path_of_entity(
        entity, m_cap_inst != nullptr ? m_cap_inst->get_m_rooted_at() : nullptr);
}

void VANTE_VCD_PARSER_EVENT_HANDLER::link_instance_names_to_oterms() {
    if (m_hdb_instance_name.empty())
        VANTE_INTERNAL_ERROR("m_hdb_instance_name != 0");
    vante_eda_link_instance_names_to_oterms(
        m_cap_inst != nullptr ? m_cap_inst->get_m_rooted_at() : nullptr, m_netlist);
}

void VANTE_VCD_PARSER_EVENT_HANDLER::build_columns() {
    m_input_file_instances.clear();
    m_number_of_instances = 1;
    if (m_input_file_manager != nullptr) {
        if (m_input_file_data == nullptr)
            VANTE_INTERNAL_ERROR("input_file_data != 0");
        m_input_file_manager->get_all_instances_of_input_file(m_input_file_data,
                                                              &m_input_file_instances);
        VANTE_INTERNAL_CHECK(!m_input_file_instances.empty());
        m_number_of_instances = static_cast<u32>(m_input_file_instances.size());
    }
    const size_t columns = m_number_of_instances;
    m_eda_scope_stack.assign(columns, MEM_STL_VECTOR<MEM_STL_STRING>());
    m_scope_descended.assign(columns, MEM_STL_VECTOR<bool>());
    m_begin_block_prefix.assign(columns, MEM_STL_VECTOR<MEM_STL_STRING>());
    m_begin_block_escaped_prefix.assign(columns, MEM_STL_VECTOR<MEM_STL_STRING>());
    m_hdb_instance_name.assign(columns, nullptr);
    m_eda_path.assign(columns, MEM_STL_STRING());
    m_file_id_to_instance.clear();

    HDB_INSTANCE_NAME* design_root =
        m_cap_inst != nullptr ? m_cap_inst->get_m_rooted_at() : nullptr;
    for (size_t c = 0; c < columns; ++c) {
        HDB_INSTANCE_NAME* start = design_root;
        if (m_input_file_manager != nullptr) {
            const VANTE_INPUT_FILE_DATA* record = m_input_file_instances[c];
            VANTE_INTERNAL_CHECK(record != nullptr);
            start = record->get_entity_name();
            if (start == nullptr)
                VANTE_INTERNAL_ERROR("entity != 0");
            m_file_id_to_instance[record->get_file_id()] = static_cast<u16>(c);
        }
        m_hdb_instance_name[c] = start;
        if (m_eda_names_valid)
            m_eda_path[c] = get_eda_path_of_entity(start);
    }
}

void VANTE_VCD_PARSER_EVENT_HANDLER::restart_for_next_file(VANTE_INPUT_FILE_DATA* file,
                                                           const MEM_STL_STRING& vcd_file_name,
                                                           u64 number_of_lines,
                                                           vante_vcd_lexer_yyFlexLexer* lexer) {
    if (lexer == nullptr)
        VANTE_INTERNAL_ERROR("vante_vcd_yyFlexLexer != 0");
    m_vcd_file_name = vcd_file_name;
    m_number_of_lines = number_of_lines;
    m_vcd_yyFlexLexer = lexer;
    m_input_file_data = file;
    m_next_progress_line = 0;
    // The codes of one file mean nothing in the next; a width left behind would hide the next
    // file's scalar of the same code from its vector changes.
    clear_code_maps();
    build_columns();
}

void VANTE_VCD_PARSER_EVENT_HANDLER::process_end_of_dump() {
    m_vcd_dialect = VANTE_VCD_DIALECT_UNDECIDED;
    m_timescale_factor = 1.0f;
    m_timescale_number = 1;
    m_timescale_femtoseconds = 1000000;
    m_timescale_unit = "ns";
    m_dump_state = VCD_DUMP_STATE_NONE;
}

double VANTE_VCD_PARSER_EVENT_HANDLER::units_of(VANTE_VCD_FEMTOSECONDS femtoseconds) const {
    const VANTE_VCD_FEMTOSECONDS whole = femtoseconds / m_timescale_femtoseconds;
    const VANTE_VCD_FEMTOSECONDS part = femtoseconds % m_timescale_femtoseconds;
    return static_cast<double>(whole) +
           static_cast<double>(part) / static_cast<double>(m_timescale_femtoseconds);
}

u64 vante_vcd_time_stamp_units(const char* time_text) {
    u64 units = 0;
    for (const char* digit = time_text + 1; *digit >= '0' && *digit <= '9'; ++digit) {
        const u64 value = static_cast<u64>(*digit - '0');
        if (units > (UINT64_MAX - value) / 10)
            return UINT64_MAX;
        units = units * 10 + value;
    }
    return units;
}

void VANTE_VCD_PARSER_EVENT_HANDLER::set_timescale(u32 number, char* unit) {
    if (unit == nullptr)
        VANTE_INTERNAL_ERROR("time_unit != 0");
    const char* unit_text = nullptr;
    float factor = 0.0f;
    u64 femtoseconds = 0;
    switch (unit[0]) {
    case 'f':
        unit_text = "fs";
        factor = 1e-6f;
        femtoseconds = 1ULL;
        break;
    case 'p':
        unit_text = "ps";
        factor = 0.001f;
        femtoseconds = 1000ULL;
        break;
    case 'n':
        unit_text = "ns";
        factor = 1.0f;
        femtoseconds = 1000000ULL;
        break;
    case 'u':
        unit_text = "us";
        factor = 1000.0f;
        femtoseconds = 1000000000ULL;
        break;
    case 'm':
        unit_text = "ms";
        factor = 1e6f;
        femtoseconds = 1000000000000ULL;
        break;
    case 's':
        unit_text = "s";
        factor = 1e9f;
        femtoseconds = 1000000000000000ULL;
        break;
    default:
        break;
    }
    mem_free_wrapper(unit, VANTE_MODULE_TAG);
    if (unit_text == nullptr)
        VANTE_INTERNAL_ERROR("Invalid timescale parsed in VCD file");
    m_timescale_unit = unit_text;
    m_timescale_number = number;
    m_timescale_factor = factor * static_cast<float>(number);
    m_timescale_femtoseconds = femtoseconds * number;
}

u32 VANTE_VCD_PARSER_EVENT_HANDLER::get_size_of_vector_index(const char* text) {
    // The fields "%c%d%c%d%c": open bracket, msb, colon, lsb, close bracket. A number out of the
    // range of an int counts as a missing field.
    const char* cursor = text;
    char open_bracket = '\0';
    char colon = '\0';
    char close_bracket = '\0';
    long msb = 0;
    long lsb = 0;
    bool complete = cursor != nullptr && *cursor != '\0';
    if (complete) {
        open_bracket = *cursor++;
        complete = l_read_int(&cursor, &msb) && *cursor != '\0';
    }
    if (complete) {
        colon = *cursor++;
        complete = l_read_int(&cursor, &lsb) && *cursor != '\0';
    }
    if (!complete)
        VANTE_INTERNAL_ERROR("Invalid input: get_size_of_vector_index()");
    close_bracket = *cursor;
    if (!(open_bracket == '[' && colon == ':' && close_bracket == ']'))
        VANTE_INTERNAL_ERROR("open_bracket == '[' && colon == ':' && close_bracket == ']'");
    // Computed in 64 bits: no overflow for any two ints; a descending pair wraps as an unsigned
    // 32-bit width.
    const std::int64_t width = static_cast<std::int64_t>(msb) - static_cast<std::int64_t>(lsb) + 1;
    return static_cast<u32>(static_cast<std::uint64_t>(width) & 0xFFFFFFFFu);
}

namespace {
// Enters (enter true) the dump block state from VCD_DUMP_STATE_NONE or leaves it back to
// VCD_DUMP_STATE_NONE; internal error when the block is not where it must be. in_state is the
// condition text of the state itself.
void l_enter_or_leave_dump_state(VCD_DUMP_STATE_ENUM* current, VCD_DUMP_STATE_ENUM state,
                                 bool enter, const char* in_state) {
    if (enter) {
        if (*current != VCD_DUMP_STATE_NONE)
            VANTE_INTERNAL_ERROR("m_dump_state == VCD_DUMP_STATE_NONE");
        *current = state;
    } else {
        if (*current != state)
            VANTE_INTERNAL_ERROR(in_state);
        *current = VCD_DUMP_STATE_NONE;
    }
}
} // namespace

void VANTE_VCD_PARSER_EVENT_HANDLER::set_dump_state_initial(bool enter) {
    l_enter_or_leave_dump_state(&m_dump_state, VCD_DUMP_STATE_INITIAL, enter,
                                "m_dump_state == VCD_DUMP_STATE_INITIAL");
}

void VANTE_VCD_PARSER_EVENT_HANDLER::set_dump_state_on(bool enter) {
    l_enter_or_leave_dump_state(&m_dump_state, VCD_DUMP_STATE_ON, enter,
                                "m_dump_state == VCD_DUMP_STATE_ON");
}

void VANTE_VCD_PARSER_EVENT_HANDLER::set_dump_state_off(bool enter) {
    l_enter_or_leave_dump_state(&m_dump_state, VCD_DUMP_STATE_OFF, enter,
                                "m_dump_state == VCD_DUMP_STATE_OFF");
}

void VANTE_VCD_PARSER_EVENT_HANDLER::set_dump_state_current(bool enter) {
    l_enter_or_leave_dump_state(&m_dump_state, VCD_DUMP_STATE_CURRENT, enter,
                                "m_dump_state == VCD_DUMP_STATE_CURRENT");
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::report_dialect_error(u32 file_dialect) {
    const MEM_STL_STRING line = l_current_line_text();
    MSG_POST* message =
        file_dialect == VANTE_VCD_DIALECT_EVCD
            ? vante_msg_evcd_to_vcd_consistency_error(m_vcd_file_name.c_str(), line.c_str())
            : vante_msg_vcd_to_evcd_consistency_error(m_vcd_file_name.c_str(), line.c_str());
    post_and_delete_message(message, nullptr);
    return false;
}

void VANTE_VCD_PARSER_EVENT_HANDLER::report_parse_error(const char* /* text */,
                                                        const char* /* tag */) {
    const MEM_STL_STRING line = l_current_line_text();
    post_and_delete_message(vante_msg_general_error(m_vcd_file_name.c_str(), line.c_str()),
                            nullptr);
}

void VANTE_VCD_PARSER_EVENT_HANDLER::downscope(char* scope_type, char* scope_name) {
    VANTE_INTERNAL_CHECK(scope_type != nullptr && scope_name != nullptr);
    // Generate blocks and the members of a struct or union are named parts of the scope around
    // them, as a named block is; every other kind (module, interface, package, program, class,
    // task, function, fork) moves the walk.
    const bool named_block =
        std::strcmp(scope_type, "begin") == 0 || std::strcmp(scope_type, "generate") == 0 ||
        std::strcmp(scope_type, "struct") == 0 || std::strcmp(scope_type, "union") == 0;
    const MEM_STL_STRING name(scope_name);
    // The escaped form of a block name: its first "__" written ":".
    MEM_STL_STRING escaped_name;
    if (named_block) {
        escaped_name = name;
        const size_t pos = escaped_name.find("__");
        if (pos != MEM_STL_STRING::npos)
            escaped_name.replace(pos, 2, ":");
    }
    for (u32 c = 0; c < m_number_of_instances; ++c) {
        MEM_STL_VECTOR<MEM_STL_STRING>& prefixes = m_begin_block_prefix[c];
        MEM_STL_VECTOR<MEM_STL_STRING>& escaped_prefixes = m_begin_block_escaped_prefix[c];
        if (named_block) {
            m_scope_descended[c].push_back(false);
            if (m_eda_names_valid)
                m_eda_scope_stack[c].push_back(m_eda_path[c]);
            MEM_STL_STRING prefix = l_top_or_empty(prefixes);
            prefix += name;
            prefix += '.';
            MEM_STL_STRING escaped_prefix = l_top_or_empty(escaped_prefixes);
            escaped_prefix += '\\';
            escaped_prefix += escaped_name;
            escaped_prefix += ':';
            prefixes.push_back(std::move(prefix));
            escaped_prefixes.push_back(std::move(escaped_prefix));
            continue;
        }

        const MEM_STL_STRING plain_child = l_top_or_empty(prefixes) + name;
        const MEM_STL_STRING escaped_child = l_top_or_empty(escaped_prefixes) + name;
        prefixes.emplace_back();
        escaped_prefixes.emplace_back();
        HDB_INSTANCE_NAME* current = m_hdb_instance_name[c];
        HDB_INSTANCE_NAME* child = nullptr;
        if (current != nullptr) {
            child = current->find_in_children(plain_child.c_str());
            if (child == nullptr || child->begin_child() == child->end_child())
                child = current->find_in_children(escaped_child.c_str());
        }
        if (child != nullptr && child->begin_child() != child->end_child()) {
            m_hdb_instance_name[c] = child;
            m_scope_descended[c].push_back(true);
            vante_debug_print("Downscoping to: %s", child->get_full_name_text().c_str());
        } else {
            m_scope_descended[c].push_back(false);
        }

        if (m_eda_names_valid) {
            m_eda_scope_stack[c].push_back(m_eda_path[c]);
            MEM_STL_STRING candidate = m_eda_path[c] + name;
            candidate += '/';
            if (m_hierarchy_builder != nullptr &&
                m_hierarchy_builder->is_valid_hierarchy_name(candidate, "/"))
                m_eda_path[c] = std::move(candidate);
            vante_debug_print("EDA DOWNSCOPING TO %s", m_eda_path[c].c_str());
        }
    }
    mem_free_wrapper(scope_type, VANTE_MODULE_TAG);
    mem_free_wrapper(scope_name, VANTE_MODULE_TAG);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::upscope() {
    for (u32 c = 0; c < m_number_of_instances; ++c) {
        MEM_STL_VECTOR<bool>& descended = m_scope_descended[c];
        if (descended.empty()) {
            const MEM_STL_STRING line = l_current_line_text();
            post_and_delete_message(
                vante_msg_invalid_upscope_command(m_vcd_file_name.c_str(), line.c_str()), nullptr);
            return false;
        }
        if (descended.back()) {
            HDB_INSTANCE_NAME* parent = m_hdb_instance_name[c]->get_parent();
            VANTE_INTERNAL_CHECK(parent != nullptr);
            m_hdb_instance_name[c] = parent;
            vante_debug_print("Upscoping to: %s", parent->get_full_name_text().c_str());
        }
        descended.pop_back();
        if (!m_begin_block_prefix[c].empty())
            m_begin_block_prefix[c].pop_back();
        if (!m_begin_block_escaped_prefix[c].empty())
            m_begin_block_escaped_prefix[c].pop_back();
        if (m_eda_names_valid && !m_eda_scope_stack[c].empty()) {
            m_eda_path[c] = std::move(m_eda_scope_stack[c].back());
            m_eda_scope_stack[c].pop_back();
            vante_debug_print("EDA UPSCOPE: %s", m_eda_path[c].c_str());
        }
    }
    return true;
}

HDB_INSTANCE_NAME*
VANTE_VCD_PARSER_EVENT_HANDLER::find_child_instance(u32 column, const MEM_STL_STRING& name) const {
    const HDB_INSTANCE_NAME* current = m_hdb_instance_name[column];
    if (current == nullptr)
        return nullptr;
    HDB_INSTANCE_NAME* child =
        current->find_in_children((l_top_or_empty(m_begin_block_prefix[column]) + name).c_str());
    if (child == nullptr)
        child = current->find_in_children(
            (l_top_or_empty(m_begin_block_escaped_prefix[column]) + name).c_str());
    return child;
}

CDB_ATOM_OTERM* VANTE_VCD_PARSER_EVENT_HANDLER::find_oterm_for_vcd_name(const MEM_STL_STRING& name,
                                                                        u16 file_id) {
    u32 column = 0;
    if (m_input_file_manager != nullptr) {
        BXT_HASH<u16, u16>::const_iterator it = m_file_id_to_instance.find(file_id);
        if (it == m_file_id_to_instance.end())
            VANTE_INTERNAL_ERROR("m_file_id_to_instance has file_id");
        column = it->second;
    }

    if (m_eda_names_valid) {
        CDB_ATOM_OTERM* oterm =
            vante_eda_find_oterm_of_name(m_eda_name_to_oterm, m_eda_path[column] + name,
                                         vante_eda_use_lower_case_names_cached(m_facade));
        if (oterm != nullptr)
            return oterm;
    }

    const HDB_INSTANCE_NAME* child = find_child_instance(column, name);
    if (child != nullptr)
        return child->get_oterm_link();

    // Inside a named block (a generate block that the simulator shows as one), the simulation
    // names hold the block's name with its dot: "u_par/g_par[1].p_q".
    const MEM_STL_STRING& block = l_top_or_empty(m_begin_block_prefix[column]);
    if (m_eda_names_valid && !block.empty()) {
        CDB_ATOM_OTERM* oterm =
            vante_eda_find_oterm_of_name(m_eda_name_to_oterm, m_eda_path[column] + block + name,
                                         vante_eda_use_lower_case_names_cached(m_facade));
        if (oterm != nullptr)
            return oterm;
    }

    // A clock bit "clk[3]" may have been named "_clk3" in the design.
    const size_t clk = name.rfind("clk[");
    if (clk == MEM_STL_STRING::npos)
        return nullptr;
    MEM_STL_STRING variant = name;
    variant.replace(clk, 4, "_clk");
    const size_t bracket = variant.rfind(']');
    if (bracket != MEM_STL_STRING::npos)
        variant.erase(bracket, 1);
    child = find_child_instance(column, variant);
    CDB_ATOM_OTERM* oterm = child != nullptr ? child->get_oterm_link() : nullptr;
    if (oterm == nullptr || oterm->get_my_node() == nullptr ||
        !oterm->get_my_node()->passes_clk_variant_test())
        return nullptr;
    return oterm;
}

u32 VANTE_VCD_PARSER_EVENT_HANDLER::add_scalar_signal(const MEM_STL_STRING& code, u32 index) {
    std::pair<CODE_MAP::iterator, bool> entry = m_scalar_signal_map.insert(code, index);
    if (entry.second)
        return index;
    const u32 before = entry.first->second;
    entry.first->second = index;
    return before;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::find_scalar_signal(const MEM_STL_STRING& code,
                                                        u32* index) const {
    CODE_MAP::const_iterator it = m_scalar_signal_map.find(code);
    if (it == m_scalar_signal_map.end())
        return false;
    *index = it->second;
    return true;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::find_scalar_signal(const char* code, u32* index) const {
    m_lookup_code.assign(code);
    return find_scalar_signal(m_lookup_code, index);
}

u32 VANTE_VCD_PARSER_EVENT_HANDLER::add_vector_bit_signal(const MEM_STL_STRING& code, int bit,
                                                          u32 index) {
    if (bit >= 0) {
        u32& mapped_width = m_vector_mapped_width[code];
        mapped_width = std::max(mapped_width, static_cast<u32>(bit) + 1);
    }
    std::pair<BIT_MAP::iterator, bool> entry =
        m_vector_bit_signal_map.insert(BIT_KEY(code, bit), index);
    if (entry.second)
        return index;
    const u32 before = entry.first->second;
    entry.first->second = index;
    return before;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::find_vector_bit_signal(const char* code, u32 bit,
                                                            u32* index) const {
    m_lookup_bit_key.first.assign(code);
    m_lookup_bit_key.second = static_cast<int>(bit);
    BIT_MAP::const_iterator it = m_vector_bit_signal_map.find(m_lookup_bit_key);
    if (it == m_vector_bit_signal_map.end())
        return false;
    *index = it->second;
    return true;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::find_vector_bit_signal(const MEM_STL_STRING& code, u32 bit,
                                                            u32* index) const {
    return find_vector_bit_signal(code.c_str(), bit, index);
}

u32 VANTE_VCD_PARSER_EVENT_HANDLER::width_of_mapped_bits(const MEM_STL_STRING& code,
                                                         u32 width) const {
    CODE_MAP::const_iterator it = m_vector_mapped_width.find(code);
    return it == m_vector_mapped_width.end() ? 0 : std::min(width, it->second);
}

void VANTE_VCD_PARSER_EVENT_HANDLER::add_vector_size(const MEM_STL_STRING& code, u32 width) {
    m_vector_size_map[code] = width;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::find_vector_size(const MEM_STL_STRING& code,
                                                      u32* width) const {
    CODE_MAP::const_iterator it = m_vector_size_map.find(code);
    if (it == m_vector_size_map.end())
        return false;
    *width = it->second;
    return true;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::find_vector_size(const char* code, u32* width) const {
    m_lookup_code.assign(code);
    return find_vector_size(m_lookup_code, width);
}

void VANTE_VCD_PARSER_EVENT_HANDLER::clear_code_maps() {
    m_scalar_signal_map.clear();
    m_vector_bit_signal_map.clear();
    m_vector_size_map.clear();
    m_vector_mapped_width.clear();
    m_terminal_claims.clear();
}

// ---------------------------------------------------------------------------------------------
// Declarations

u32 VANTE_VCD_PARSER_EVENT_HANDLER::walk_depth(u32 column) const {
    // The scopes that moved the walk count first; among as many, the deeper scope of the file
    // (a design's port below the testbench's wire of the same net, when neither scope is one of
    // the design's).
    const MEM_STL_VECTOR<bool>& scopes = m_scope_descended[column];
    u32 moved = 0;
    for (bool scope_moved : scopes)
        moved += scope_moved ? 1 : 0;
    if (m_eda_names_valid) {
        u32 path_units = 0;
        for (char c : m_eda_path[column])
            path_units += c == '/' ? 1 : 0;
        moved = std::max(moved, path_units);
    }
    const u32 open = static_cast<u32>(std::min<size_t>(scopes.size(), 0xFFFF));
    return (std::min<u32>(moved, 0xFFFF) << 16) | open;
}

const VANTE_VCD_PARSER_EVENT_HANDLER::BUS_BITS&
VANTE_VCD_PARSER_EVENT_HANDLER::child_bus_bits(const HDB_INSTANCE_NAME* instance) {
    auto found = m_child_bus_bits.find(instance);
    if (found != m_child_bus_bits.end())
        return found->second;
    BUS_BITS& bus_bits = m_child_bus_bits[instance];
    for (auto it = instance->begin_child(); it != instance->end_child(); ++it) {
        const MEM_STL_STRING& name = (*it)->get_name_text();
        size_t base_length = 0;
        long long bit = 0;
        if (l_trailing_bit(name, &base_length, &bit) ||
            l_trailing_clk_bit(name, &base_length, &bit) ||
            l_trailing_open_bit(name, &base_length, &bit))
            bus_bits[name.substr(0, base_length)].push_back(bit);
    }
    return bus_bits;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::collect_candidate_bits(
    const MEM_STL_STRING& reference, long long low, long long high,
    MEM_STL_VECTOR<long long>* candidates) {
    candidates->clear();
    if (high - low + 1 <= l_narrow_range_bits)
        return false;
    // The clock-bit form of "<reference>[bit]": "clk[" at its end becomes "_clk" before the bit;
    // "clk[" inside the reference becomes "_clk" there, and the bit keeps its "[" alone.
    const bool clk_variant =
        reference.size() >= 3 && reference.compare(reference.size() - 3, 3, "clk") == 0;
    MEM_STL_STRING inner_variant;
    const size_t clk = reference.rfind("clk[");
    if (!clk_variant && clk != MEM_STL_STRING::npos) {
        inner_variant = reference;
        inner_variant.replace(clk, 4, "_clk");
        inner_variant += '[';
    }
    if (m_eda_names_valid && !m_eda_bus_bits_built) {
        // A simulation name "base[bit]", "\base[bit] " or "\base [bit]" is listed under its base
        // ("\base" for the escaped forms).
        for (const auto& entry : m_eda_name_to_oterm) {
            MEM_STL_STRING name = entry.first;
            if (!name.empty() && name.back() == ' ')
                name.pop_back();
            size_t base_length = 0;
            long long bit = 0;
            if (!l_trailing_bit(name, &base_length, &bit))
                continue;
            if (base_length > 0 && name[base_length - 1] == ' ')
                --base_length;
            m_eda_bus_bits[name.substr(0, base_length)].push_back(bit);
        }
        m_eda_bus_bits_built = true;
    }
    const bool lower_case = m_eda_names_valid && vante_eda_use_lower_case_names_cached(m_facade);
    for (u32 c = 0; c < m_number_of_instances; ++c) {
        if (m_eda_names_valid) {
            const MEM_STL_STRING path_name = m_eda_path[c] + reference;
            const MEM_STL_STRING full = lower_case ? stl_tolower(path_name) : path_name;
            l_add_bits(m_eda_bus_bits, full, low, high, candidates);
            // Inside a named block the simulation names hold the block's name.
            const MEM_STL_STRING& block = l_top_or_empty(m_begin_block_prefix[c]);
            if (!block.empty()) {
                const MEM_STL_STRING block_name = m_eda_path[c] + block + reference;
                l_add_bits(m_eda_bus_bits, lower_case ? stl_tolower(block_name) : block_name,
                           low, high, candidates);
            }
            l_add_bits(m_eda_bus_bits, "\\" + full, low, high, candidates);
            const size_t bracket = full.find('[');
            if (bracket != MEM_STL_STRING::npos)
                l_add_bits(m_eda_bus_bits,
                           "\\" + full.substr(0, bracket) + " " + full.substr(bracket), low,
                           high, candidates);
        }
        const HDB_INSTANCE_NAME* current = m_hdb_instance_name[c];
        if (current == nullptr)
            continue;
        const BUS_BITS& bus_bits = child_bus_bits(current);
        for (const MEM_STL_STRING* prefix :
             {&l_top_or_empty(m_begin_block_prefix[c]),
              &l_top_or_empty(m_begin_block_escaped_prefix[c])}) {
            l_add_bits(bus_bits, *prefix + reference, low, high, candidates);
            if (clk_variant)
                l_add_bits(bus_bits, *prefix + reference.substr(0, reference.size() - 3) + "_clk",
                           low, high, candidates);
            if (!inner_variant.empty())
                l_add_bits(bus_bits, *prefix + inner_variant, low, high, candidates);
        }
    }
    std::sort(candidates->begin(), candidates->end());
    candidates->erase(std::unique(candidates->begin(), candidates->end()), candidates->end());
    return true;
}

u32 VANTE_VCD_PARSER_EVENT_HANDLER::match_declared_bits(const char* type_text, u32 size,
                                                        const char* reference_name,
                                                        const char* index_text,
                                                        MEM_STL_VECTOR<DECLARED_BIT>* bits) {
    bits->clear();
    // One leading backslash marks an escaped identifier.
    MEM_STL_STRING reference(reference_name[0] == '\\' ? reference_name + 1 : reference_name);
    long long left = 0;
    long long right = 0;
    bool is_vector = false;
    if (index_text[0] != '\0') {
        is_vector = vante_vcd_read_bit_range(index_text, &left, &right);
    } else if (!reference.empty() && reference.back() == ']') {
        // A range written into the reference name; the name is cut only when it reads as one.
        const size_t open = reference.rfind('[');
        if (open != MEM_STL_STRING::npos &&
            vante_vcd_read_bit_range(reference.c_str() + open, &left, &right)) {
            is_vector = true;
            reference.resize(open);
        }
    }
    if (!is_vector && index_text[0] == '\0' && size > 1 && l_is_bit_type(type_text)) {
        // A vector declared by its size alone.
        is_vector = true;
        left = static_cast<long long>(size) - 1;
        right = 0;
    }

    if (!is_vector) {
        const MEM_STL_STRING name = reference + index_text;
        for (u32 c = 0; c < m_number_of_instances; ++c) {
            const u16 file_id =
                m_input_file_manager != nullptr ? m_input_file_instances[c]->get_file_id() : 0;
            CDB_ATOM_OTERM* oterm = find_oterm_for_vcd_name(name, file_id);
            if (oterm != nullptr)
                bits->push_back({oterm, file_id, 0, walk_depth(c)});
        }
        return 0;
    }

    const long long low = std::min(left, right);
    const long long high = std::max(left, right);
    const long long width = high - low + 1;
    if (width > VANTE_VCD_MAX_RANGE_BITS) {
        vante_debug_print("Variable %s is %lld bits wide; no bit of it is matched",
                          reference.c_str(), width);
        return 0;
    }
    // The value's last digit is the right index; the digits run towards the left index.
    const long long step = left >= right ? 1 : -1;
    MEM_STL_VECTOR<long long> candidates;
    const bool filtered = collect_candidate_bits(reference, low, high, &candidates);
    if (step < 0)
        std::reverse(candidates.begin(), candidates.end());
    const long long count = filtered ? static_cast<long long>(candidates.size()) : width;
    char bit_text[32];
    for (long long i = 0; i < count; ++i) {
        const long long index = filtered ? candidates[static_cast<size_t>(i)] : right + step * i;
        std::snprintf(bit_text, sizeof(bit_text), "[%lld]", index);
        const MEM_STL_STRING name = reference + bit_text;
        const u32 digit = static_cast<u32>(step * (index - right));
        for (u32 c = 0; c < m_number_of_instances; ++c) {
            const u16 file_id =
                m_input_file_manager != nullptr ? m_input_file_instances[c]->get_file_id() : 0;
            CDB_ATOM_OTERM* oterm = find_oterm_for_vcd_name(name, file_id);
            if (oterm != nullptr)
                bits->push_back({oterm, file_id, digit, walk_depth(c)});
        }
    }
    return width == 1 ? 0 : static_cast<u32>(width);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::claim_terminal(const DECLARED_BIT& bit, u32 position,
                                                    u32* dropped) {
    *dropped = UINT32_MAX;
    const std::pair<CDB_ATOM_OTERM*, u16> key(bit.oterm, bit.file_id);
    auto found = m_terminal_claims.find(key);
    if (found == m_terminal_claims.end()) {
        m_terminal_claims.insert(key, std::make_pair(bit.depth, position));
        return true;
    }
    if (bit.depth <= found->second.first)
        return false;
    *dropped = found->second.second;
    found->second = std::make_pair(bit.depth, position);
    return true;
}

void VANTE_VCD_PARSER_EVENT_HANDLER::update_progress() {
    const int stop_after_percent = l_stop_after_percent();
    if (m_number_of_lines == 0)
        return;
    const u64 line = vante_vcd_get_line_number();
    if (line < m_next_progress_line)
        return;
    const double fraction = static_cast<double>(line) / static_cast<double>(m_number_of_lines);
    const double scaled = fraction * 100.0;
    // The counter can pass the newline count by one on a last line without a line break.
    const int percent = scaled >= 100.0 ? 100 : static_cast<int>(scaled);
    vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_READING_INPUT_FILES, percent);
    vante_debug_print(" Through %d percent of the VCD file (%llu lines out of %llu)", percent,
                      static_cast<unsigned long long>(line),
                      static_cast<unsigned long long>(m_number_of_lines));
    m_next_progress_line =
        static_cast<u64>((fraction + 0.01) * static_cast<double>(m_number_of_lines));
    if (stop_after_percent >= 0 && percent >= stop_after_percent) {
        vante_debug_print(" Hard stop after %d percent of the VCD file", stop_after_percent);
        request_end_of_reading();
    }
}

// ---- The fast road ------------------------------------------------------------------------------

namespace {
// Tracked copies of a change's value and code texts, the value first as the scanner makes them;
// false, with nothing left allocated, when either copy fails.
bool l_copy_change_texts(const char* code, std::size_t code_length, const char* value,
                         std::size_t value_length, char** code_copy, char** value_copy) {
    *value_copy = l_copy_token_text(value, value_length);
    *code_copy = *value_copy == nullptr ? nullptr : l_copy_token_text(code, code_length);
    if (*code_copy != nullptr)
        return true;
    mem_free_wrapper(*value_copy, VANTE_MODULE_TAG);
    *value_copy = nullptr;
    return false;
}
} // namespace

bool VANTE_VCD_PARSER_EVENT_HANDLER::process_timestamp_span(const char* text, std::size_t length,
                                                            bool* copy_failed) {
    char* copy = l_copy_token_text(text, length);
    *copy_failed = copy == nullptr;
    return copy != nullptr && process_timestamp(copy);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::process_scalar_value_change_span(char value, const char* code,
                                                                      std::size_t code_length,
                                                                      bool* copy_failed) {
    // One text of the value character and the code, as the scanner's token.
    char* copy = static_cast<char*>(
        mem_malloc_wrapper(code_length + 2, VANTE_MODULE_TAG, "vante_vcd_lexer"));
    *copy_failed = copy == nullptr;
    if (copy == nullptr)
        return false;
    copy[0] = value;
    std::memcpy(copy + 1, code, code_length);
    copy[code_length + 1] = '\0';
    return process_scalar_value_change(copy + 1, copy);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::process_vector_value_change_span(const char* code,
                                                                      std::size_t code_length,
                                                                      const char* value,
                                                                      std::size_t value_length,
                                                                      bool* copy_failed) {
    char* code_copy = nullptr;
    char* value_copy = nullptr;
    *copy_failed = !l_copy_change_texts(code, code_length, value, value_length, &code_copy,
                                        &value_copy);
    return !*copy_failed && process_vector_value_change(code_copy, value_copy);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::process_real_value_change_span(const char* code,
                                                                    std::size_t code_length,
                                                                    const char* value,
                                                                    std::size_t value_length,
                                                                    bool* copy_failed) {
    char* code_copy = nullptr;
    char* value_copy = nullptr;
    *copy_failed = !l_copy_change_texts(code, code_length, value, value_length, &code_copy,
                                        &value_copy);
    if (*copy_failed)
        return false;
    process_real_value_change(code_copy, value_copy);
    return true;
}

VANTE_VCD_FAST_SCAN_RESULT
VANTE_VCD_PARSER_EVENT_HANDLER::read_value_change_lines(const char* begin, const char* end,
                                                        bool at_input_end) {
    return vante_vcd_lines::scan(begin, end, at_input_end, this);
}
