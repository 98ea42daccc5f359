// Report tables and panels of the host. A table has a name and rows of cell texts, the first row
// being its heading; a folder owns tables, a report owns folders. Tables and rows are tracked
// under module "HOST", so a table nobody deleted shows as a leak. Creation of tables and rows can
// be made to fail for tests. hb_rdb_format_table prints a table as aligned text.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

#include <string>
#include <utility>
#include <vector>

// Column headings, cell texts and panel names of the host's reports.
HOST_API extern const char* const RDB_PAN_POWER_SIMULATION_FILES;       // "Power Simulation Files"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_ID;           // "ID"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_NAME;         // "File Name"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_TYPE;         // "File Type"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_ENTITY;       // "Entity"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_START_TIME;   // "Start Time"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_END_TIME;     // "End Time"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_UNKNOWN_PERC; // "Unknown Percentage"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_TOGGLE_PERC;  // "Toggle Percentage"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_VCD_TYPE;     // "VCD"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_SAF_TYPE;     // "SAF"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_UNKNOWN_TYPE; // "Unknown"
HOST_API extern const char* const RDB_PAN_SIMULATION_FILE_NA;           // "N/A"
HOST_API extern const char* const RDB_NODE_COL;                         // "Node"
HOST_API extern const char* const RDB_REASON_COL;                       // "Reason"

// One row: its cell texts in column order.
class HOST_API RDB_ROW_OBJECT {
public:
    MEM_CLASS_OPERATORS("HOST")

    explicit RDB_ROW_OBJECT(std::vector<std::string> cells) : m_cells(std::move(cells)) {}

    // Test face.
    size_t hb_num_cells() const { return m_cells.size(); }
    // The cell text of a column; the column must be below hb_num_cells() (host internal error).
    const std::string& hb_cell(size_t column) const;
    const std::vector<std::string>& hb_cells() const { return m_cells; }

private:
    std::vector<std::string> m_cells; // cell texts, column order
};

// A named table; owns its rows.
class HOST_API RDB_TABLE_OBJECT {
public:
    MEM_CLASS_OPERATORS("HOST")

    explicit RDB_TABLE_OBJECT(const char* name) : m_name(name != nullptr ? name : "") {}
    ~RDB_TABLE_OBJECT();
    RDB_TABLE_OBJECT(const RDB_TABLE_OBJECT&) = delete;
    RDB_TABLE_OBJECT& operator=(const RDB_TABLE_OBJECT&) = delete;

    // Appends a row and takes it; the first row added is the heading. A null row is the host's
    // internal error.
    void add_row(RDB_ROW_OBJECT* row);

    // Test face.
    const std::string& hb_name() const { return m_name; }
    size_t hb_num_rows() const { return m_rows.size(); }
    // The row at an index below hb_num_rows() (host internal error otherwise).
    const RDB_ROW_OBJECT* hb_row(size_t index) const;

private:
    std::string m_name;                  // table name
    std::vector<RDB_ROW_OBJECT*> m_rows; // owned rows, heading first
};

// A folder of a report; owns its tables.
class HOST_API RDB_FOLDER_OBJECT {
public:
    MEM_CLASS_OPERATORS("HOST")

    explicit RDB_FOLDER_OBJECT(const char* name) : m_name(name != nullptr ? name : "") {}
    ~RDB_FOLDER_OBJECT();
    RDB_FOLDER_OBJECT(const RDB_FOLDER_OBJECT&) = delete;
    RDB_FOLDER_OBJECT& operator=(const RDB_FOLDER_OBJECT&) = delete;

    // Appends a table and takes it. A null table is the host's internal error.
    void add_table(RDB_TABLE_OBJECT* table);

    // Test face.
    const std::string& hb_name() const { return m_name; }
    size_t hb_num_tables() const { return m_tables.size(); }
    // The table at an index below hb_num_tables() (host internal error otherwise).
    RDB_TABLE_OBJECT* hb_table(size_t index) const;
    // The first table of that name, or null.
    RDB_TABLE_OBJECT* hb_find_table(const char* name) const;

private:
    std::string m_name;                      // folder name
    std::vector<RDB_TABLE_OBJECT*> m_tables; // owned tables in the order added
};

// The report of a running tool: folders and a current folder (none at first).
class HOST_API RDB_REPORT {
public:
    MEM_CLASS_OPERATORS("HOST")

    RDB_REPORT() = default;
    ~RDB_REPORT();
    RDB_REPORT(const RDB_REPORT&) = delete;
    RDB_REPORT& operator=(const RDB_REPORT&) = delete;

    // The folder that receives new panels; null when there is none.
    RDB_FOLDER_OBJECT* get_current_folder() const { return m_current; }

    // Test face: adds a folder (owned by the report), which becomes the current one.
    RDB_FOLDER_OBJECT* hb_add_folder(const char* name);
    // Makes a folder of this report, or null, the current one.
    void hb_set_current_folder(RDB_FOLDER_OBJECT* folder);
    size_t hb_num_folders() const { return m_folders.size(); }

private:
    std::vector<RDB_FOLDER_OBJECT*> m_folders; // owned folders in the order added
    RDB_FOLDER_OBJECT* m_current = nullptr;    // current folder, one of m_folders, or null
};

// A new empty table with that name, owned by the caller; null when creation fails.
HOST_API RDB_TABLE_OBJECT* rdb_create_table(const char* name);
// A new row of those cell texts, owned by the caller until added to a table; null when creation
// fails.
HOST_API RDB_ROW_OBJECT* rdb_create_row(const MEM_STL_VECTOR<MEM_STL_STRING>& cells);

// Test face: the n-th next creation (1 = the very next) returns null, once; 0 turns it off.
// Both reset to off with the host.
HOST_API void hb_rdb_fail_create_table_after(long n);
HOST_API void hb_rdb_fail_create_row_after(long n);

// The table as aligned text: a line "; <name>", then the rows in a frame of "+", "-" and "|"
// with every column as wide as its widest cell and a rule below the heading row, each line ending
// with "\n". Rows shorter than the widest row get empty cells. A table without rows prints its
// name line only.
HOST_API std::string hb_rdb_format_table(const RDB_TABLE_OBJECT& table);
