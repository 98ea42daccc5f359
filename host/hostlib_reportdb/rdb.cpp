// Report tables, folders and reports, their creation with injectable failures, and the text form
// of a table that the reference host prints.
#include "hostlib_reportdb/rdb.h"

#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"

#include <algorithm>

// Builds a report as a tree in which a report deletes its folders, a folder its tables and a table
// its rows, so whatever is added must come from new and belongs to one parent only.
// rdb_create_table and rdb_create_row make the parts, each first consulting its own file-wide
// failure countdown, which the host reset sets back to off. hb_rdb_format_table walks a finished
// table twice, first for the column widths and then for the text. Null or out-of-range arguments
// to the checked methods end in MSG_INTERNAL_ERROR::report, which does not return to the caller.
const char* const RDB_PAN_POWER_SIMULATION_FILES = "Power Simulation Files";
const char* const RDB_PAN_SIMULATION_FILE_ID = "ID";
const char* const RDB_PAN_SIMULATION_FILE_NAME = "File Name";
const char* const RDB_PAN_SIMULATION_FILE_TYPE = "File Type";
const char* const RDB_PAN_SIMULATION_FILE_ENTITY = "Entity";
const char* const RDB_PAN_SIMULATION_FILE_START_TIME = "Start Time";
const char* const RDB_PAN_SIMULATION_FILE_END_TIME = "End Time";
const char* const RDB_PAN_SIMULATION_FILE_UNKNOWN_PERC = "Unknown Percentage";
const char* const RDB_PAN_SIMULATION_FILE_TOGGLE_PERC = "Toggle Percentage";
const char* const RDB_PAN_SIMULATION_FILE_VCD_TYPE = "VCD";
const char* const RDB_PAN_SIMULATION_FILE_SAF_TYPE = "SAF";
const char* const RDB_PAN_SIMULATION_FILE_UNKNOWN_TYPE = "Unknown";
const char* const RDB_PAN_SIMULATION_FILE_NA = "N/A";
const char* const RDB_NODE_COL = "Node";
const char* const RDB_REASON_COL = "Reason";

// A misuse of the host by its caller.
#define RDB_HOST_CHECK(cond)                                                                       \
    do {                                                                                           \
        if (!(cond))                                                                               \
            MSG_INTERNAL_ERROR::report(#cond, "HOST", __FILE__, __LINE__);                         \
    } while (false)

namespace {

long s_fail_table_after = 0; // countdown to an injected table failure; 0 = off
long s_fail_row_after = 0;   // countdown to an injected row failure; 0 = off

void l_reset() {
    s_fail_table_after = 0;
    s_fail_row_after = 0;
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
// Its construction at load time is what connects l_reset to the host reset; without it a countdown
// could carry over from one test to the next.
const RESET_REGISTRATION s_reset_registration;

// Counts one creation down; true when this one is to fail.
bool l_injected_failure(long* countdown) {
    // Zero or less means off. Set to 3, the calls leave 2, 1 and 0, and only the third returns
    // true; the next call finds 0, so the failure happens once.
    if (*countdown <= 0)
        return false;
    return --*countdown == 0;
}

// Each column gets its width plus two dashes, matching the blank that the rows put on either side
// of a cell. Widths 2 and 4 give "+----+------+".
void l_append_rule(const std::vector<size_t>& widths, std::string* text) {
    *text += "+";
    for (size_t width : widths)
        *text += std::string(width + 2, '-') + "+";
    *text += "\n";
}

} // namespace

const std::string& RDB_ROW_OBJECT::hb_cell(size_t column) const {
    RDB_HOST_CHECK(column < m_cells.size());
    return m_cells[column];
}

RDB_TABLE_OBJECT::~RDB_TABLE_OBJECT() {
    for (RDB_ROW_OBJECT* row : m_rows)
        delete row;
}

void RDB_TABLE_OBJECT::add_row(RDB_ROW_OBJECT* row) {
    RDB_HOST_CHECK(row != nullptr);
    m_rows.push_back(row);
}

const RDB_ROW_OBJECT* RDB_TABLE_OBJECT::hb_row(size_t index) const {
    RDB_HOST_CHECK(index < m_rows.size());
    return m_rows[index];
}

RDB_FOLDER_OBJECT::~RDB_FOLDER_OBJECT() {
    for (RDB_TABLE_OBJECT* table : m_tables)
        delete table;
}

void RDB_FOLDER_OBJECT::add_table(RDB_TABLE_OBJECT* table) {
    RDB_HOST_CHECK(table != nullptr);
    m_tables.push_back(table);
}

RDB_TABLE_OBJECT* RDB_FOLDER_OBJECT::hb_table(size_t index) const {
    RDB_HOST_CHECK(index < m_tables.size());
    return m_tables[index];
}

RDB_TABLE_OBJECT* RDB_FOLDER_OBJECT::hb_find_table(const char* name) const {
    for (RDB_TABLE_OBJECT* table : m_tables) {
        // A null name matches nothing; the test comes first because comparing a std::string with a
        // null pointer is undefined.
        if (name != nullptr && table->hb_name() == name)
            return table;
    }
    return nullptr;
}

RDB_REPORT::~RDB_REPORT() {
    for (RDB_FOLDER_OBJECT* folder : m_folders)
        delete folder;
}

RDB_FOLDER_OBJECT* RDB_REPORT::hb_add_folder(const char* name) {
    RDB_FOLDER_OBJECT* folder = new RDB_FOLDER_OBJECT(name);
    m_folders.push_back(folder);
    m_current = folder;
    return folder;
}

void RDB_REPORT::hb_set_current_folder(RDB_FOLDER_OBJECT* folder) {
    // Accepts null, which leaves no current folder, but refuses a folder of another report, so
    // m_current cannot point at something this report does not own.
    RDB_HOST_CHECK(folder == nullptr ||
                   std::find(m_folders.begin(), m_folders.end(), folder) != m_folders.end());
    m_current = folder;
}

RDB_TABLE_OBJECT* rdb_create_table(const char* name) {
    if (l_injected_failure(&s_fail_table_after))
        return nullptr;
    return new (__FILE__) RDB_TABLE_OBJECT(name);
}

RDB_ROW_OBJECT* rdb_create_row(const MEM_STL_VECTOR<MEM_STL_STRING>& cells) {
    if (l_injected_failure(&s_fail_row_after))
        return nullptr;
    // The texts are copied by data and size, so the row is independent of the caller's vector and
    // keeps embedded zero characters.
    std::vector<std::string> texts;
    texts.reserve(cells.size());
    for (const MEM_STL_STRING& cell : cells)
        texts.emplace_back(cell.data(), cell.size());
    return new (__FILE__) RDB_ROW_OBJECT(std::move(texts));
}

void hb_rdb_fail_create_table_after(long n) {
    s_fail_table_after = n;
}

void hb_rdb_fail_create_row_after(long n) {
    s_fail_row_after = n;
}

std::string hb_rdb_format_table(const RDB_TABLE_OBJECT& table) {
    std::string text = "; " + table.hb_name() + "\n";
    if (table.hb_num_rows() == 0)
        return text;
    std::vector<size_t> widths;
    for (size_t r = 0; r < table.hb_num_rows(); ++r) {
        const std::vector<std::string>& cells = table.hb_row(r)->hb_cells();
        // The list only grows, so it ends as long as the longest row; rows of 2 and 3 cells give
        // three widths, and widths already found survive the resize.
        if (widths.size() < cells.size())
            widths.resize(cells.size(), 0);
        for (size_t c = 0; c < cells.size(); ++c)
            widths[c] = std::max(widths[c], cells[c].size());
    }
    l_append_rule(widths, &text);
    for (size_t r = 0; r < table.hb_num_rows(); ++r) {
        const std::vector<std::string>& cells = table.hb_row(r)->hb_cells();
        text += "|";
        for (size_t c = 0; c < widths.size(); ++c) {
            // A missing cell counts as empty and is padded to the full width. The first pass made
            // widths[c] at least cell.size(), so the unsigned subtraction below cannot wrap.
            const std::string cell = c < cells.size() ? cells[c] : std::string();
            text += " " + cell + std::string(widths[c] - cell.size(), ' ') + " |";
        }
        text += "\n";
        if (r == 0)
            l_append_rule(widths, &text);
    }
    // With one row, the rule printed after the heading has already closed the frame; a second one
    // is needed only when data rows follow.
    if (table.hb_num_rows() > 1)
        l_append_rule(widths, &text);
    return text;
}
