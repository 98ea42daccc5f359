// Tests of the power matrix: cells and their defaults, first-set order of rows and columns, the two
// printed forms (compared with tests/data/power_matrix/<case>.golden; run with
// VANTE_UPDATE_GOLDEN=1 to rewrite them, then review the diff), deep copies, and rows whose hashes
// meet in one bucket across the table's growth.
#include "power/vante/vante_power_matrix.h"
#include "testsupport/hb_temp_cwd.h"
#include "testsupport/hb_golden.h"
#include "testsupport/host_test.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

DEV_POWER_SUPPLY_ENUM l_supply(int n) {
    return static_cast<DEV_POWER_SUPPLY_ENUM>(n);
}
DEV_POWER_REGION_ENUM l_region(int n) {
    return static_cast<DEV_POWER_REGION_ENUM>(n);
}

// Compares a text with tests/data/power_matrix/<golden_case>.golden, or rewrites the golden file
// when VANTE_UPDATE_GOLDEN is 1.
void l_expect_golden(const std::string& golden_case, const std::string& text) {
    const std::string golden =
        std::string(VANTE_TEST_DATA_DIR) + "/power_matrix/" + golden_case + ".golden";
    hb_expect_golden(golden, text);
}

class PowerMatrixTest : public HostTest {
protected:
    // The grid and the flat list of a matrix, as written to files.
    void print(const VANTE_POWER_MATRIX& matrix, std::string* grid, std::string* flat) {
        {
            std::ofstream out(m_dir.file("grid.txt"), std::ios::binary);
            matrix.print_table(&out);
        }
        {
            std::ofstream out(m_dir.file("flat.txt"), std::ios::binary);
            matrix.print_flat_table(&out);
        }
        *grid = m_dir.read("grid.txt");
        *flat = m_dir.read("flat.txt");
    }

    HB_TEMP_CWD m_dir; // where the printed files go
};

TEST_F(PowerMatrixTest, EmptyMatrixPrintsItsHeadersOnly) {
    VANTE_POWER_MATRIX matrix("pm");
    std::string grid, flat;
    print(matrix, &grid, &flat);
    EXPECT_EQ("pm\n", grid);
    EXPECT_EQ("pm_row\tpm_column\tpm_data\n", flat);
    EXPECT_EQ(0.0, matrix.get_data(l_supply(0), l_region(0), "a"));
    EXPECT_FALSE(matrix.data_is_set(l_supply(0), l_region(0), "a"));
}

TEST_F(PowerMatrixTest, CellsDefaultsAndOrder) {
    VANTE_POWER_MATRIX matrix("pm");
    const DEV_POWER_SUPPLY_ENUM s = l_supply(3);
    const DEV_POWER_REGION_ENUM r = l_region(14);
    matrix.set_data(s, r, "a", 1.5);
    matrix.set_data(s, r, 7u, "b", 2.0);
    EXPECT_EQ(1.5, matrix.get_data(s, r, "a"));
    EXPECT_EQ(1.5, matrix.get_data(s, r, 0u, "a"));
    EXPECT_EQ(0.0, matrix.get_data(s, r, "b"));
    EXPECT_TRUE(matrix.data_is_set(s, r, 7u, "b"));
    EXPECT_FALSE(matrix.data_is_set(s, r, "b")); // set only on another row
    EXPECT_FALSE(matrix.data_is_set(s, l_region(15), "a"));

    matrix.set_data(s, r, 7u, "c", 0.0);
    EXPECT_TRUE(matrix.data_is_set(s, r, 7u, "c"));
    matrix.increment_data(s, r, 7u, "d", 0.25); // never set: stores the delta
    EXPECT_EQ(0.25, matrix.get_data(s, r, 7u, "d"));
    matrix.increment_data(s, r, 7u, "d", 0.25);
    EXPECT_EQ(0.5, matrix.get_data(s, r, 7u, "d"));
    matrix.increment_data(s, r, "a", -0.5);
    EXPECT_EQ(1.0, matrix.get_data(s, r, "a"));
    // Setting existing cells again keeps the order of rows and columns.
    matrix.set_data(s, r, "a", 1.0 / 3.0);
    matrix.set_data(s, r, 7u, "b", 123456789.0);
    matrix.set_data(l_supply(77), l_region(150), 4294967295u, "a", 1e-7);

    std::string grid, flat;
    print(matrix, &grid, &flat);
    l_expect_golden("cells_grid", grid);
    l_expect_golden("cells_flat", flat);
    EXPECT_EQ("pm\ta\tb\tc\td\n"
              "SUPPLY_3-REGION_14-0\t0.333333\t0\t0\t0\n"
              "SUPPLY_3-REGION_14-7\t0\t1.23457e+08\t0\t0.5\n"
              "SUPPLY_77-REGION_150-4294967295\t1e-07\t0\t0\t0\n",
              grid);
}

TEST_F(PowerMatrixTest, CopiesAreDeep) {
    VANTE_POWER_MATRIX original("orig");
    original.set_data(l_supply(1), l_region(2), "a", 1.0);
    original.set_data(l_supply(1), l_region(3), "b", 2.0);

    VANTE_POWER_MATRIX copy(original);
    VANTE_POWER_MATRIX assigned("other");
    assigned.set_data(l_supply(9), l_region(9), "z", 9.0);
    assigned = original;
    copy.set_data(l_supply(1), l_region(2), "a", 5.0);
    copy.set_data(l_supply(4), l_region(4), "c", 6.0);
    assigned = assigned; // self-assignment changes nothing

    std::string original_grid, copy_grid, assigned_grid, flat;
    print(original, &original_grid, &flat);
    print(copy, &copy_grid, &flat);
    print(assigned, &assigned_grid, &flat);
    EXPECT_EQ("orig\ta\tb\nSUPPLY_1-REGION_2-0\t1\t0\nSUPPLY_1-REGION_3-0\t0\t2\n", original_grid);
    EXPECT_EQ(original_grid, assigned_grid);
    EXPECT_EQ("orig\ta\tb\tc\nSUPPLY_1-REGION_2-0\t5\t0\t0\nSUPPLY_1-REGION_3-0\t0\t2\t0\n"
              "SUPPLY_4-REGION_4-0\t0\t0\t6\n",
              copy_grid);
    EXPECT_FALSE(assigned.data_is_set(l_supply(9), l_region(9), "z"));
}

TEST_F(PowerMatrixTest, RowsWithEqualHashesStayApartAcrossGrowth) {
    // (s, r, g) and (s, r + 1, g - 1024) and (s + 1, r - 1024, g) hash alike; 300 rows grow the
    // table past its first bucket counts.
    EXPECT_EQ(BXT_VANTE_POWER_MATRIX_ROW_KEY_OPS::hash({0, 1, 0}),
              BXT_VANTE_POWER_MATRIX_ROW_KEY_OPS::hash({0, 0, 1024}));
    EXPECT_EQ((((3u << 10) | 14u) << 10) | 7u,
              BXT_VANTE_POWER_MATRIX_ROW_KEY_OPS::hash({3, 14, 7}));
    VANTE_POWER_MATRIX matrix("m");
    for (unsigned i = 0; i < 300; ++i) {
        matrix.set_data(l_supply(0), l_region(static_cast<int>(i % 3)), (i / 3) * 1024u, "v",
                        static_cast<double>(i));
    }
    for (unsigned i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            static_cast<double>(i),
            matrix.get_data(l_supply(0), l_region(static_cast<int>(i % 3)), (i / 3) * 1024u, "v"));
    }
    std::string grid, flat;
    print(matrix, &grid, &flat);
    std::istringstream lines(grid);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ("m\tv", line);
    for (unsigned i = 0; i < 300 && std::getline(lines, line); ++i) {
        const std::string expected = "SUPPLY_0-REGION_" + std::to_string(i % 3) + "-" +
                                     std::to_string((i / 3) * 1024u) + "\t" + std::to_string(i);
        ASSERT_EQ(expected, line);
    }
}

TEST_F(PowerMatrixTest, TrackedAllocation) {
    const size_t before = MEM_MANAGER::hb_live_blocks("VANTE");
    VANTE_POWER_MATRIX* matrix = new ("tests/models/power_matrix_test") VANTE_POWER_MATRIX("m");
    ASSERT_NE(nullptr, matrix);
    matrix->set_data(l_supply(1), l_region(1), "a", 1.0);
    EXPECT_EQ(before + 1, MEM_MANAGER::hb_live_blocks("VANTE"));
    delete matrix;
    matrix = nullptr;
    std::ofstream* no_stream = nullptr;
    VANTE_POWER_MATRIX("m").print_table(no_stream); // writes nothing, no crash
}

} // namespace
