// A named table of double values by row (supply, power region, global location id) and by column
// name, for gathering power figures and printing them as a grid or a flat list. Cells never set
// read as the default value 0.0; rows and columns keep the order in which they were first set,
// and every printed row has a value for every column. The object owns its tables; copies are deep.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_device/dev_enums.h"
#include "power/vante/vante_export.h"

#include <cstdint>
#include <fstream>

// The row of a cell: supply, region and global location id (0 when the caller gives none).
struct VANTE_MODELS_API VANTE_POWER_MATRIX_ROW_KEY {
    uint32_t supply; // DEV_POWER_SUPPLY_ENUM number
    uint32_t region; // DEV_POWER_REGION_ENUM number
    uint32_t gid;    // global location id

    bool operator==(const VANTE_POWER_MATRIX_ROW_KEY& other) const {
        return supply == other.supply && region == other.region && gid == other.gid;
    }
};

// Hashing of row keys: ((supply << 10) | region) << 10 | gid, in unsigned 32-bit arithmetic.
struct BXT_VANTE_POWER_MATRIX_ROW_KEY_OPS {
    static unsigned hash(const VANTE_POWER_MATRIX_ROW_KEY& key) {
        return static_cast<unsigned>((((key.supply << 10) | key.region) << 10) | key.gid);
    }
    static bool equal(const VANTE_POWER_MATRIX_ROW_KEY& a, const VANTE_POWER_MATRIX_ROW_KEY& b) {
        return a == b;
    }
};

class VANTE_MODELS_API VANTE_POWER_MATRIX {
public:
    MEM_CLASS_OPERATORS("VANTE")

    typedef BXT_HASH<MEM_STL_STRING, double> ROW;      // the cells of one row
    typedef BXT_HASH<MEM_STL_STRING, bool> COLUMN_SET; // columns already seen
    typedef BXT_HASH<VANTE_POWER_MATRIX_ROW_KEY, ROW, BXT_VANTE_POWER_MATRIX_ROW_KEY_OPS> DATA;

    // An empty matrix with this name; cells default to 0.0.
    explicit VANTE_POWER_MATRIX(const MEM_STL_STRING& name);
    // Deep copies: name, cells, default value, row order, column order and column set.
    VANTE_POWER_MATRIX(const VANTE_POWER_MATRIX& other);
    // Deep copy; self-assignment leaves the object unchanged.
    VANTE_POWER_MATRIX& operator=(const VANTE_POWER_MATRIX& other);
    virtual ~VANTE_POWER_MATRIX();

    // Stores a cell of row (supply, region, gid); the first overload is gid 0. A new row or
    // column is appended to the print order.
    void set_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                  const MEM_STL_STRING& column, double value);
    void set_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region, unsigned gid,
                  const MEM_STL_STRING& column, double value);

    // Adds delta to a cell (to the default value when the cell was never set) and stores the sum.
    void increment_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                        const MEM_STL_STRING& column, double delta);
    void increment_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region, unsigned gid,
                        const MEM_STL_STRING& column, double delta);

    // The cell, or the default value when the row or the cell does not exist.
    double get_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                    const MEM_STL_STRING& column) const;
    double get_data(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region, unsigned gid,
                    const MEM_STL_STRING& column) const;

    // Whether the row has a cell for the column (a column set only on other rows does not count).
    bool data_is_set(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                     const MEM_STL_STRING& column) const;
    bool data_is_set(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region, unsigned gid,
                     const MEM_STL_STRING& column) const;

    // Writes the grid to a stream the caller opened: the name and the column names, tab
    // separated, then one line per row, "<supply text>-<region text>-<gid>" and the row's values.
    // A null stream writes nothing.
    void print_table(std::ofstream* out) const;
    // Writes one line per row and column: the header "<name>_row", "<name>_column",
    // "<name>_data", then row label, column name and value, tab separated. A null stream writes
    // nothing.
    void print_flat_table(std::ofstream* out) const;

private:
    // The cell of a key, or null.
    const double* find_cell(const VANTE_POWER_MATRIX_ROW_KEY& key,
                            const MEM_STL_STRING& column) const;
    // The cell's value for printing (the default value when never set).
    double cell_value(const VANTE_POWER_MATRIX_ROW_KEY& key, const MEM_STL_STRING& column) const;

    MEM_STL_STRING m_name;                                 // matrix name
    DATA m_data;                                           // cells by row key, then column
    double m_default_value;                                // value of a cell never set
    MEM_STL_VECTOR<VANTE_POWER_MATRIX_ROW_KEY> m_row_keys; // rows in order of first set_data
    MEM_STL_VECTOR<MEM_STL_STRING> m_column_names;         // columns in order of first set_data
    COLUMN_SET m_column_set;                               // the columns in m_column_names
};
