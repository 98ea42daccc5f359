// The input-file record and the manager interface's out-of-line parts. A record's time objects
// live on the tracked allocator and have one owner each: copies of a record copy the times too.
// The percentage tests are written as the ranges a value must lie in, so a NaN fails them.
#include "power/vante/vante_input_file_manager.h"

#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_internal.h"

namespace {

// A copy of a time object of another record; null for null. Internal error `text` when the copy
// cannot be made.
BIG_TIME* l_copy_time(const BIG_TIME* time, const char* text) {
    if (time == nullptr)
        return nullptr;
    BIG_TIME* copy = new (VANTE_MEM_TAG) BIG_TIME(*time);
    if (copy == nullptr)
        MSG_INTERNAL_ERROR::report(text, VANTE_MODULE_TAG, VANTE_SOURCE_PATH, __LINE__);
    return copy;
}

} // namespace

VANTE_INPUT_FILE_DATA::VANTE_INPUT_FILE_DATA(u16 file_id)
    : m_file_id(file_id), m_file_name(), m_file_type(VANTE_INPUT_FILE_MANAGER_TYPE_UNKNOWN),
      m_start_time(nullptr), m_end_time(nullptr), m_entity_name(nullptr),
      m_unknown_percentage(POWER_FLOAT_OPEN), m_toggle_percentage(POWER_FLOAT_OPEN) {
}

VANTE_INPUT_FILE_DATA::~VANTE_INPUT_FILE_DATA() {
    delete m_start_time;
    delete m_end_time;
}

VANTE_INPUT_FILE_DATA::VANTE_INPUT_FILE_DATA(const VANTE_INPUT_FILE_DATA& other)
    : m_file_id(other.m_file_id), m_file_name(other.m_file_name), m_file_type(other.m_file_type),
      m_start_time(l_copy_time(other.m_start_time, "m_start_time != NULL")),
      m_end_time(l_copy_time(other.m_end_time, "m_end_time != NULL")),
      m_entity_name(other.m_entity_name), m_unknown_percentage(other.m_unknown_percentage),
      m_toggle_percentage(other.m_toggle_percentage) {
}

VANTE_INPUT_FILE_DATA& VANTE_INPUT_FILE_DATA::operator=(const VANTE_INPUT_FILE_DATA& other) {
    if (this == &other)
        return *this;
    // Copy the times first, so a failed copy leaves this record as it was.
    BIG_TIME* start_time = l_copy_time(other.m_start_time, "m_start_time != NULL");
    BIG_TIME* end_time = l_copy_time(other.m_end_time, "m_end_time != NULL");
    m_file_id = other.m_file_id;
    m_file_name = other.m_file_name;
    m_file_type = other.m_file_type;
    set_start_time(start_time);
    set_end_time(end_time);
    m_entity_name = other.m_entity_name;
    m_unknown_percentage = other.m_unknown_percentage;
    m_toggle_percentage = other.m_toggle_percentage;
    return *this;
}

void VANTE_INPUT_FILE_DATA::set_start_time(BIG_TIME* start_time) {
    if (start_time != m_start_time)
        delete m_start_time;
    m_start_time = start_time;
}

void VANTE_INPUT_FILE_DATA::set_end_time(BIG_TIME* end_time) {
    if (end_time != m_end_time)
        delete m_end_time;
    m_end_time = end_time;
}

void VANTE_INPUT_FILE_DATA::set_unknown_percentage(float unknown_percentage) {
    VANTE_INTERNAL_CHECK(unknown_percentage == POWER_FLOAT_OPEN ||
                         (unknown_percentage >= 0.0f && unknown_percentage <= 100.0f));
    m_unknown_percentage = unknown_percentage;
}

void VANTE_INPUT_FILE_DATA::set_toggle_percentage(float toggle_percentage) {
    VANTE_INTERNAL_CHECK(toggle_percentage == POWER_FLOAT_OPEN ||
                         (toggle_percentage >= 0.0f && toggle_percentage <= 100.0f));
    m_toggle_percentage = toggle_percentage;
}

VANTE_INPUT_FILE_MANAGER::~VANTE_INPUT_FILE_MANAGER() = default;
