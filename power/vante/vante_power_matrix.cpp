// The power matrix: two hash lookups per cell (row key, then column name) and two order vectors
// that the printers walk, so that every row is printed with every column in first-set order.
#include "power/vante/vante_power_matrix.h"

#include "hostlib_enumtext/astr.h"

#include <ostream>

namespace {

// The gid overloads of set, increment, get and data_is_set build their key here, so a cell is
// looked up under exactly the numbers it was stored under.
VANTE_POWER_MATRIX_ROW_KEY l_key(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                 unsigned gid) {
    VANTE_POWER_MATRIX_ROW_KEY key;
    key.supply = static_cast<uint32_t>(supply);
    key.region = static_cast<uint32_t>(region);
    key.gid = gid;
    return key;
}

// "<supply text>-<region text>-<gid>".
void l_write_row_label(std::ostream& out, const VANTE_POWER_MATRIX_ROW_KEY& key) {
    // The key holds plain numbers; casting them back to their enum types is what selects the text
    // for a supply or a region.
    out << astr_get_debug_string(static_cast<DEV_POWER_SUPPLY_ENUM>(key.supply)) << "-"
        << astr_get_debug_string(static_cast<DEV_POWER_REGION_ENUM>(key.region)) << "-" << key.gid;
}

} // namespace

VANTE_POWER_MATRIX::VANTE_POWER_MATRIX(const MEM_STL_STRING& name)
    : m_name(name), m_default_value(0.0) {
}

VANTE_POWER_MATRIX::VANTE_POWER_MATRIX(const VANTE_POWER_MATRIX& other) = default;

// Members are copied one by one, so a member added to the class must be added here too. The
// defaulted copy constructor takes it without a change. m_data, m_row_keys, m_column_names and
// m_column_set must travel together, since the printers walk the vectors and read the cells
// through the table.
VANTE_POWER_MATRIX& VANTE_POWER_MATRIX::operator=(const VANTE_POWER_MATRIX& other) {
    if (this != &other) {
        m_name = other.m_name;
        m_data = other.m_data;
        m_default_value = other.m_default_value;
        m_row_keys = other.m_row_keys;
        m_column_names = other.m_column_names;
        m_column_set = other.m_column_set;
    }
    return *this;
}

VANTE_POWER_MATRIX::~VANTE_POWER_MATRIX() = default;

void VANTE_POWER_MATRIX::set_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                  const MEM_STL_STRING& column, double value) {
    // Gid 0 is an ordinary key, so this reaches the same cell as the other overload called with
    // gid 0.
    set_data(supply, region, 0u, column, value);
}

void VANTE_POWER_MATRIX::set_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                  unsigned gid, const MEM_STL_STRING& column, double value) {
    const VANTE_POWER_MATRIX_ROW_KEY key = l_key(supply, region, gid);
    // The row is searched before it is inserted so that its key enters m_row_keys once; a second
    // entry would print the row twice.
    DATA::iterator row = m_data.find(key);
    if (row == m_data.end()) {
        m_row_keys.push_back(key);
        row = m_data.insert(key, ROW()).first;
    }
    // The column set covers the whole matrix, not one row. If A is set on one row and then B on
    // another, the columns are A, B, and the first row prints the default value under B.
    if (m_column_set.insert(column, true).second)
        m_column_names.push_back(column);
    // Creates the cell or overwrites its old value.
    row->second[column] = value;
}

void VANTE_POWER_MATRIX::increment_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                        const MEM_STL_STRING& column, double delta) {
    increment_data(supply, region, 0u, column, delta);
}

void VANTE_POWER_MATRIX::increment_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                        unsigned gid, const MEM_STL_STRING& column, double delta) {
    const double* cell = find_cell(l_key(supply, region, gid), column);
    // The old value is read before set_data can change the table. On a fresh cell, deltas 1.5 and
    // 2.0 store 1.5 and then 3.5. A delta of 0 still creates the cell, with its row and column.
    set_data(supply, region, gid, column, delta + (cell != nullptr ? *cell : m_default_value));
}

double VANTE_POWER_MATRIX::get_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                    const MEM_STL_STRING& column) const {
    return get_data(supply, region, 0u, column);
}

double VANTE_POWER_MATRIX::get_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                    unsigned gid, const MEM_STL_STRING& column) const {
    // Reading goes through find_cell and adds nothing, so a query never brings a new row or column
    // into the printout.
    return cell_value(l_key(supply, region, gid), column);
}

bool VANTE_POWER_MATRIX::data_is_set(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                     const MEM_STL_STRING& column) const {
    return data_is_set(supply, region, 0u, column);
}

bool VANTE_POWER_MATRIX::data_is_set(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                     unsigned gid, const MEM_STL_STRING& column) const {
    // Tests for the cell itself, not its value: a stored 0.0 counts as set, though get_data
    // returns the same number for a missing cell.
    return find_cell(l_key(supply, region, gid), column) != nullptr;
}

void VANTE_POWER_MATRIX::print_table(std::ofstream* out) const {
    if (out == nullptr)
        return;
    *out << m_name;
    for (const MEM_STL_STRING& column : m_column_names)
        *out << "\t" << column;
    *out << "\n";
    // The inner loop walks the same column vector as the header line, which keeps each value under
    // its name.
    for (const VANTE_POWER_MATRIX_ROW_KEY& key : m_row_keys) {
        l_write_row_label(*out, key);
        for (const MEM_STL_STRING& column : m_column_names)
            *out << "\t" << cell_value(key, column);
        *out << "\n";
    }
}

void VANTE_POWER_MATRIX::print_flat_table(std::ofstream* out) const {
    if (out == nullptr)
        return;
    *out << m_name << "_row\t" << m_name << "_column\t" << m_name << "_data\n";
    // Cells never set are listed too: 2 rows and 3 columns give the header and 6 lines.
    for (const VANTE_POWER_MATRIX_ROW_KEY& key : m_row_keys) {
        for (const MEM_STL_STRING& column : m_column_names) {
            l_write_row_label(*out, key);
            *out << "\t" << column << "\t" << cell_value(key, column) << "\n";
        }
    }
}

const double* VANTE_POWER_MATRIX::find_cell(const VANTE_POWER_MATRIX_ROW_KEY& key,
                                            const MEM_STL_STRING& column) const {
    // Uses find, not operator[], because a lookup must not create an empty row. The result points
    // into the table, so read it before the table changes.
    DATA::const_iterator row = m_data.find(key);
    if (row == m_data.end())
        return nullptr;
    ROW::const_iterator cell = row->second.find(column);
    return cell != row->second.end() ? &cell->second : nullptr;
}

// Shared by get_data and both printers, so a printed value is the one a query returns.
double VANTE_POWER_MATRIX::cell_value(const VANTE_POWER_MATRIX_ROW_KEY& key,
                                      const MEM_STL_STRING& column) const {
    const double* cell = find_cell(key, column);
    return cell != nullptr ? *cell : m_default_value;
}
