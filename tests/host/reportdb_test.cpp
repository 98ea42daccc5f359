// Tests of the host's report tables: ownership, injected creation failures, folders and the text
// form of a table.
#include "hostlib_reportdb/rdb.h"
#include "testsupport/host_test.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Builds report tables through the library's creation functions and checks what callers rely on:
// rows stay in the order added, a table takes over its rows, and creation returns null when a
// failure is injected. Rows come from l_row, and a table's text is compared whole, so column
// widths and rules are checked together. Folders are looked up through a report, which tracks one
// of them as current.
class ReportdbTest : public HostTest {};

// Creates a free row from literal cells. The result is null when a creation failure is armed, and
// otherwise belongs to the caller until a table takes it.
RDB_ROW_OBJECT* l_row(std::initializer_list<const char*> cells) {
    MEM_STL_VECTOR<MEM_STL_STRING> texts;
    for (const char* cell : cells)
        texts.emplace_back(cell);
    return rdb_create_row(texts);
}

TEST_F(ReportdbTest, TableOwnsItsRowsInOrder) {
    RDB_TABLE_OBJECT* table = rdb_create_table(RDB_PAN_POWER_SIMULATION_FILES);
    ASSERT_NE(nullptr, table);
    table->add_row(l_row({RDB_PAN_SIMULATION_FILE_ID, RDB_PAN_SIMULATION_FILE_NAME}));
    table->add_row(l_row({"f1", "a.vcd"}));
    table->add_row(l_row({"f2", "b.saf"}));
    EXPECT_EQ(RDB_PAN_POWER_SIMULATION_FILES, table->hb_name());
    ASSERT_EQ(3u, table->hb_num_rows());
    EXPECT_EQ("f2", table->hb_row(2)->hb_cell(0));
    EXPECT_EQ("b.saf", table->hb_row(2)->hb_cell(1));
    // With three rows the last valid index is 2, so 3 is the first one refused.
    EXPECT_INTERNAL_ERROR(table->hb_row(3), "index < m_rows.size()");
    EXPECT_INTERNAL_ERROR(table->add_row(nullptr), "row != nullptr");
    delete table; // the fixture's leak check shows the rows went with it
}

TEST_F(ReportdbTest, InjectedCreationFailures) {
    // The argument counts creation calls: with 2 the first succeeds, the second returns null and
    // the third succeeds again, so the failure fires once and needs no disarming.
    hb_rdb_fail_create_table_after(2);
    RDB_TABLE_OBJECT* first = rdb_create_table("t");
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(nullptr, rdb_create_table("t"));
    RDB_TABLE_OBJECT* third = rdb_create_table("t");
    EXPECT_NE(nullptr, third);
    delete first;
    delete third;

    // Here 1 means the very next row fails; the one after it is created normally.
    hb_rdb_fail_create_row_after(1);
    EXPECT_EQ(nullptr, l_row({"a"}));
    RDB_ROW_OBJECT* row = l_row({"a"});
    EXPECT_NE(nullptr, row);
    delete row;

    // A failed allocation has to surface as a null table too, not just the failure injected at
    // table level.
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_EQ(nullptr, rdb_create_table("t"));
}

TEST_F(ReportdbTest, FoldersOfAReport) {
    RDB_REPORT report;
    EXPECT_EQ(nullptr, report.get_current_folder());
    RDB_FOLDER_OBJECT* first = report.hb_add_folder("Power Analyzer");
    RDB_FOLDER_OBJECT* second = report.hb_add_folder("Other");
    // Adding a folder makes it the current one, so the last added wins until another is set.
    EXPECT_EQ(second, report.get_current_folder());
    report.hb_set_current_folder(first);
    // The folder takes the table over; the test does not delete it.
    report.get_current_folder()->add_table(rdb_create_table("Indeterminate Toggle Rates"));
    EXPECT_EQ(1u, first->hb_num_tables());
    EXPECT_NE(nullptr, first->hb_find_table("Indeterminate Toggle Rates"));
    EXPECT_EQ(nullptr, second->hb_find_table("Indeterminate Toggle Rates"));
    // Null is accepted and leaves the report without a current folder.
    report.hb_set_current_folder(nullptr);
    EXPECT_EQ(nullptr, report.get_current_folder());

    RDB_REPORT other;
    // A folder of another report is a valid object, yet it is refused because membership in this
    // report's own list is what counts.
    RDB_FOLDER_OBJECT* foreign = other.hb_add_folder("x");
    EXPECT_INTERNAL_ERROR(report.hb_set_current_folder(foreign),
                          "folder == nullptr || std::find(m_folders.begin(), m_folders.end(), "
                          "folder) != m_folders.end()");
    EXPECT_INTERNAL_ERROR(first->add_table(nullptr), "table != nullptr");
}

TEST_F(ReportdbTest, FormatsAlignedText) {
    RDB_TABLE_OBJECT* table = rdb_create_table("Files");
    // Without rows there are no columns, so only the title line is printed and no rules.
    EXPECT_EQ("; Files\n", hb_rdb_format_table(*table));
    table->add_row(l_row({"ID", "File Name"}));
    // The first row is set off as a header by a rule below it. Each column is as wide as its
    // longest cell plus a space on both sides: "File Name" has 9 characters, hence 11 dashes.
    EXPECT_EQ("; Files\n"
              "+----+-----------+\n"
              "| ID | File Name |\n"
              "+----+-----------+\n",
              hb_rdb_format_table(*table));
    // Rows may differ in length: the longest one sets the column count and shorter ones, the
    // header included, are filled with blanks. "f10" widens the first column to 3 + 2 = 5 dashes.
    table->add_row(l_row({"f1", "long_name.vcd", "extra"}));
    table->add_row(l_row({"f10"}));
    EXPECT_EQ("; Files\n"
              "+-----+---------------+-------+\n"
              "| ID  | File Name     |       |\n"
              "+-----+---------------+-------+\n"
              "| f1  | long_name.vcd | extra |\n"
              "| f10 |               |       |\n"
              "+-----+---------------+-------+\n",
              hb_rdb_format_table(*table));
    delete table;
}

} // namespace
