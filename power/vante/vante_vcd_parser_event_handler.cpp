// Base operations of the VCD parser event handler: time scale, dump-block states, the dialect
// checks and the parse's user-error messages (222007 to 222010), each quoting the file name and
// the VCD line counter in decimal. Texts handed in are freed here when the operation owns them.
#include "power/vante/vante_vcd_parser_event_handler.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_models_msg.h"
#include "power/vante/vante_vcd_lexer.h"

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
} // namespace

VANTE_VCD_PARSER_EVENT_HANDLER::VANTE_VCD_PARSER_EVENT_HANDLER(const char* vcd_file_name)
    : m_vcd_file_name(vcd_file_name != nullptr ? vcd_file_name : "") {}

VANTE_VCD_PARSER_EVENT_HANDLER::~VANTE_VCD_PARSER_EVENT_HANDLER() = default;

void VANTE_VCD_PARSER_EVENT_HANDLER::process_end_of_dump() {
    m_vcd_dialect = VANTE_VCD_DIALECT_UNDECIDED;
    m_timescale_factor = 1.0f;
    m_timescale_number = 1;
    m_timescale_unit = "ns";
    m_dump_state = VCD_DUMP_STATE_NONE;
}

void VANTE_VCD_PARSER_EVENT_HANDLER::set_timescale(u32 number, char* unit) {
    if (unit == nullptr)
        VANTE_INTERNAL_ERROR("time_unit != 0");
    const char* unit_text = nullptr;
    float factor = 0.0f;
    switch (unit[0]) {
    case 'f':
        unit_text = "fs";
        factor = 1e-6f;
        break;
    case 'p':
        unit_text = "ps";
        factor = 0.001f;
        break;
    case 'n':
        unit_text = "ns";
        factor = 1.0f;
        break;
    case 'u':
        unit_text = "us";
        factor = 1000.0f;
        break;
    case 'm':
        unit_text = "ms";
        factor = 1e6f;
        break;
    case 's':
        unit_text = "s";
        factor = 1e9f;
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

void VANTE_VCD_PARSER_EVENT_HANDLER::set_dump_state_initial(bool enter) {
    if (enter) {
        if (m_dump_state != VCD_DUMP_STATE_NONE)
            VANTE_INTERNAL_ERROR("m_dump_state == VCD_DUMP_STATE_NONE");
        m_dump_state = VCD_DUMP_STATE_INITIAL;
    } else {
        if (m_dump_state != VCD_DUMP_STATE_INITIAL)
            VANTE_INTERNAL_ERROR("m_dump_state == VCD_DUMP_STATE_INITIAL");
        m_dump_state = VCD_DUMP_STATE_NONE;
    }
}

void VANTE_VCD_PARSER_EVENT_HANDLER::set_dump_state_on(bool enter) {
    if (enter) {
        if (m_dump_state != VCD_DUMP_STATE_NONE)
            VANTE_INTERNAL_ERROR("m_dump_state == VCD_DUMP_STATE_NONE");
        m_dump_state = VCD_DUMP_STATE_ON;
    } else {
        if (m_dump_state != VCD_DUMP_STATE_ON)
            VANTE_INTERNAL_ERROR("m_dump_state == VCD_DUMP_STATE_ON");
        m_dump_state = VCD_DUMP_STATE_NONE;
    }
}

void VANTE_VCD_PARSER_EVENT_HANDLER::set_dump_state_off(bool enter) {
    if (enter) {
        if (m_dump_state != VCD_DUMP_STATE_NONE)
            VANTE_INTERNAL_ERROR("m_dump_state == VCD_DUMP_STATE_NONE");
        m_dump_state = VCD_DUMP_STATE_OFF;
    } else {
        if (m_dump_state != VCD_DUMP_STATE_OFF)
            VANTE_INTERNAL_ERROR("m_dump_state == VCD_DUMP_STATE_OFF");
        m_dump_state = VCD_DUMP_STATE_NONE;
    }
}

void VANTE_VCD_PARSER_EVENT_HANDLER::set_dump_state_current(bool enter) {
    if (enter) {
        if (m_dump_state != VCD_DUMP_STATE_NONE)
            VANTE_INTERNAL_ERROR("m_dump_state == VCD_DUMP_STATE_NONE");
        m_dump_state = VCD_DUMP_STATE_CURRENT;
    } else {
        if (m_dump_state != VCD_DUMP_STATE_CURRENT)
            VANTE_INTERNAL_ERROR("m_dump_state == VCD_DUMP_STATE_CURRENT");
        m_dump_state = VCD_DUMP_STATE_NONE;
    }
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
    ++m_open_scope_count;
    mem_free_wrapper(scope_type, VANTE_MODULE_TAG);
    mem_free_wrapper(scope_name, VANTE_MODULE_TAG);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER::upscope() {
    if (m_open_scope_count == 0) {
        const MEM_STL_STRING line = l_current_line_text();
        post_and_delete_message(
            vante_msg_invalid_upscope_command(m_vcd_file_name.c_str(), line.c_str()), nullptr);
        return false;
    }
    --m_open_scope_count;
    return true;
}
