// Tests of the input-file manager: construction and its failures, the lists of files one read
// serves, the file-set rules (replace, keep, add; nested and unrelated entities), identifiers that
// never wrap, command-line files, the once-per-process name-mismatch warning and the report panel.
// The once-per-process warning is posted in a process of its own.
#include "power/vante/vante_input_file_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "hostlib_assignments/acf.h"
#include "hostlib_device/dev_family.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_reportdb/rdb.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

namespace {

// The command-line test adds a device of this family and sets the trait below on it, so both must
// name the same family.
constexpr DEV_FAMILY_ENUM l_family = static_cast<DEV_FAMILY_ENUM>(5);
constexpr int l_glitch_filtering_trait = 75;

// The owning pointer also closes over managers made directly from the factory, which hands out a
// raw pointer.
typedef std::unique_ptr<VANTE_INPUT_FILE_MANAGER> MANAGER_PTR;

// Takes ownership of what the factory returns. A null result is passed on unchecked, so the tests
// of a failing factory call it directly.
MANAGER_PTR l_make_manager(const HB_DESIGN& design) {
    return MANAGER_PTR(vante_create_vante_input_file_manager(design.facade()));
}

// A failed assertion here returns from this helper only, and its caller goes on with whatever
// project the host then holds.
void l_load_project(const std::string& text) {
    int line = 0;
    std::string error;
    ASSERT_TRUE(hb_acf_load_project_text(text, &line, &error)) << "line " << line << ": " << error;
}

// A manager loaded from a new-style project.
MANAGER_PTR l_load_manager(const HB_DESIGN& design, const std::string& project) {
    // Callers state the sections and instances alone; the line that turns input files on is added
    // here. Any line numbers in a load failure are therefore one higher than in the caller's text.
    l_load_project("global 1325 ON\n" + project);
    MANAGER_PTR manager = l_make_manager(design);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(manager->load_input_file_assignments());
    return manager;
}

// The order of the names matters: command-line files get their record ids in list order.
MEM_STL_VECTOR<MEM_STL_STRING> l_names(std::initializer_list<const char*> names) {
    MEM_STL_VECTOR<MEM_STL_STRING> list;
    for (const char* name : names)
        list.emplace_back(name);
    return list;
}

// Reducing the records to ids makes a failed comparison print numbers that can be matched with the
// project text, instead of addresses.
std::vector<u16> l_ids(const MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>& list) {
    std::vector<u16> ids;
    for (const VANTE_INPUT_FILE_DATA* data : list)
        ids.push_back(data->get_file_id());
    return ids;
}

// Copies the result into a std::vector so that it can be compared directly with a braced list. The
// order is kept, because the file-set tests depend on it.
std::vector<u16> l_contents(const VANTE_INPUT_FILE_MANAGER& manager, u16 file_set_id) {
    MEM_STL_VECTOR<u16> contents;
    manager.get_file_set_contents(file_set_id, &contents);
    return std::vector<u16>(contents.begin(), contents.end());
}

void l_expect_no_lock_held() {
    EXPECT_EQ(0, ACF_MANAGER::hb_read_lock_depth());
    EXPECT_EQ(0, ACF_MANAGER::hb_write_lock_depth());
}

class InputFileManagerTest : public HostTest {};

TEST_F(InputFileManagerTest, ConstructionAndItsFailures) {
    // The field open_calls tells how far construction got: it is 0 when an earlier check stops it
    // and also when the project is open already.
    struct CASE {
        const char* name;
        bool null_facade;
        bool available;
        bool project_open;
        bool open_succeeds;
        const char* internal_error; // null: the manager is made
        size_t open_calls;
    };
    // The checks run in a fixed order: the facade, then the assignment manager, then the project.
    // A closed project is opened once, and only if it is still closed after that does construction
    // fail. That is why "project cannot be opened" and "project opened" both expect one open call
    // but differ in the outcome.
    const CASE cases[] = {
        {"null facade", true, true, true, true, "facade != 0", 0},
        {"no assignment manager", false, false, true, true, "m_acf_manager != 0", 0},
        {"project cannot be opened", false, true, false, false, "m_acf_manager->is_project_open()",
         1},
        {"project opened", false, true, false, true, nullptr, 1},
        {"project open already", false, true, true, true, nullptr, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        // The path and revision set here are the values expected in the open call further down,
        // which shows that they are taken from the facade and the option settings.
        design.facade()->hb_set_project_path("/work/proj");
        design.cap()->hb_set_revision_name("rev1");
        ACF_MANAGER::hb_set_available(c.available);
        ACF_MANAGER::hb_set_project_open(c.project_open);
        ACF_MANAGER::hb_open_project_succeeds(c.open_succeeds);
        CMP_FACADE* facade = c.null_facade ? nullptr : design.facade();
        if (c.internal_error != nullptr) {
            EXPECT_INTERNAL_ERROR(vante_create_vante_input_file_manager(facade), c.internal_error);
        } else {
            MANAGER_PTR manager(vante_create_vante_input_file_manager(facade));
            EXPECT_NE(nullptr, manager);
        }
        // Fatal on purpose: the lines below read the first entry of the log, which must exist.
        ASSERT_EQ(c.open_calls, ACF_MANAGER::hb_open_log().size());
        if (c.open_calls > 0) {
            const HB_ACF_OPEN_CALL& call = ACF_MANAGER::hb_open_log().front();
            EXPECT_EQ("/work/proj", call.path);
            EXPECT_EQ("top", call.name);
            EXPECT_EQ("rev1", call.revision);
            // The array of five flags is compared as a vector, so one mismatch prints them
            // together.
            EXPECT_EQ((std::vector<bool>{false, false, true, true, true}),
                      std::vector<bool>(call.flags, call.flags + 5));
        }
    }
    // Clears the settings of the last case before the allocation test, which needs the default
    // host.
    reset_host();
    HB_DESIGN design;
    // With the allocation failure armed, the factory answers with null. This differs from the
    // failures above, which are internal errors, so callers have to expect both.
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_EQ(nullptr, vante_create_vante_input_file_manager(design.facade()));
}

TEST_F(InputFileManagerTest, NewManagerIsEmpty) {
    HB_DESIGN design;
    MANAGER_PTR manager = l_make_manager(design);
    EXPECT_EQ(0, manager->get_number_of_files());
    EXPECT_EQ(nullptr, manager->get_input_file_data(0));
    EXPECT_FALSE(manager->get_glitch_filtering());
    EXPECT_EQ(nullptr, manager->create_simulation_files_report_panel());

    // A record made by the test itself, which the manager does not know. Putting it in the list
    // beforehand shows that the getters clear the list and do not append to it.
    VANTE_INPUT_FILE_DATA stray(7);
    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> list{&stray};
    manager->get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_UNKNOWN, &list);
    EXPECT_TRUE(list.empty());
    // Filled again because the call above emptied the list. The same stray record is also the one
    // asked about, and an unknown record gives an empty list, not an error.
    list.push_back(&stray);
    manager->get_all_instances_of_input_file(&stray, &list);
    EXPECT_TRUE(list.empty());

    MEM_STL_VECTOR<u16> contents;
    // Set ids start at 1 and 0 stands for no set, so 0 is refused just like an id past the end. In
    // an empty manager even 1 is past the end.
    const char* range = "file_set_id > 0 && file_set_id <= m_file_sets.size()";
    EXPECT_INTERNAL_ERROR(manager->get_file_set_size(0), range);
    EXPECT_INTERNAL_ERROR(manager->get_file_set_size(1), range);
    EXPECT_INTERNAL_ERROR(manager->get_file_set_contents(1, &contents), range);
    // Both arguments are bad here, and the null pointer is the one reported, so that check has to
    // come before the range check.
    EXPECT_INTERNAL_ERROR(manager->get_file_set_contents(1, nullptr), "file_set_contents != 0");
    EXPECT_INTERNAL_ERROR(
        manager->get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_VCD, nullptr),
        "file_list != 0");
    EXPECT_INTERNAL_ERROR(manager->get_all_instances_of_input_file(nullptr, &list),
                          "input_file_data != 0");
    EXPECT_INTERNAL_ERROR(manager->get_all_instances_of_input_file(&stray, nullptr),
                          "file_list != 0");
}

// Which records one read of a file serves: names compare byte for byte, VCD windows by value.
TEST_F(InputFileManagerTest, ListsOneReadPerFileAndWindow) {
    HB_DESIGN design;
    design.name("u1")->hb_set_macrofunction(true);
    // The numbers at the right are record ids: each instance line makes one record, in project
    // order. One section applied to two entities, such as win or s, makes two records.
    MANAGER_PTR manager = l_load_manager(design, "section 1327 whole a.vcd\n"
                                                 "instance 1330 top whole\n" // 0
                                                 "section 1327 win a.vcd\n"
                                                 "section 1328 win 10ns\n"
                                                 "section 1329 win 20ns\n"
                                                 "instance 1330 top win\n"    // 1
                                                 "instance 1330 top|u1 win\n" // 2
                                                 "section 1327 zero a.vcd\n"
                                                 "section 1328 zero 0ns\n"
                                                 "instance 1330 top zero\n" // 3
                                                 "section 1327 upper A.vcd\n"
                                                 "instance 1330 top upper\n" // 4
                                                 "section 1327 dot ./a.vcd\n"
                                                 "instance 1330 top dot\n" // 5
                                                 "section 1327 s s.saf\n"
                                                 "instance 1330 top s\n"      // 6
                                                 "instance 1330 top|u1 s\n"); // 7
    // The loops below read records 0 to 7 through their pointers, so a different count has to end
    // the test here.
    ASSERT_EQ(8, manager->get_number_of_files());
    EXPECT_EQ(nullptr, manager->get_input_file_data(8));

    struct TYPE_CASE {
        VANTE_INPUT_FILE_MANAGER_TYPE_ENUM type;
        std::vector<u16> files;
    };
    // The list holds one record for each read that is needed, namely the one with the lowest id.
    // Record 2 is missing because record 1 has the same name and window, and record 7 because of
    // record 6.
    for (const TYPE_CASE& c : {TYPE_CASE{VANTE_INPUT_FILE_MANAGER_TYPE_VCD, {0, 1, 3, 4, 5}},
                               TYPE_CASE{VANTE_INPUT_FILE_MANAGER_TYPE_SAF, {6}},
                               TYPE_CASE{VANTE_INPUT_FILE_MANAGER_TYPE_UNKNOWN, {}}}) {
        SCOPED_TRACE(c.type);
        MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> list;
        manager->get_input_files_of_type(c.type, &list);
        EXPECT_EQ(c.files, l_ids(list));
    }
    // Indexed by record id. Records 1 and 2 answer with the same pair whichever is asked. A start
    // of 0 ns is not the same as no start, so 3 is apart from 0, and the spellings a.vcd, A.vcd
    // and ./a.vcd count as three files.
    const std::vector<std::vector<u16>> served = {{0}, {1, 2}, {1, 2}, {3},
                                                  {4}, {5},    {6, 7}, {6, 7}};
    for (u16 id = 0; id < 8; ++id) {
        SCOPED_TRACE(id);
        MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> list;
        manager->get_all_instances_of_input_file(manager->get_input_file_data(id), &list);
        EXPECT_EQ(served[id], l_ids(list));
        // Sharing a read does not mean sharing a file set: each record still has a set of its own,
        // with the id one above the record's.
        EXPECT_EQ(1, manager->get_file_set_size(static_cast<u16>(id + 1)));
    }
    // Set 2 belongs to record 1, which shows the offset between the two kinds of id.
    EXPECT_EQ(std::vector<u16>{1}, l_contents(*manager, 2));
    EXPECT_INTERNAL_ERROR(manager->get_file_set_size(9),
                          "file_set_id > 0 && file_set_id <= m_file_sets.size()");

    // A record whose window changes after the listing is served by a read of its own window.
    manager->get_input_file_data(2)->set_end_time(nullptr);
    for (const std::pair<u16, std::vector<u16>>& c :
         {std::pair<u16, std::vector<u16>>{1, {1}}, std::pair<u16, std::vector<u16>>{2, {2}}}) {
        SCOPED_TRACE(c.first);
        MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> list;
        manager->get_all_instances_of_input_file(manager->get_input_file_data(c.first), &list);
        EXPECT_EQ(c.second, l_ids(list));
    }
    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> list;
    manager->get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_VCD, &list);
    // Record 2 was covered by record 1 in the first listing and now appears by itself, which makes
    // six reads in place of five.
    EXPECT_EQ((std::vector<u16>{0, 1, 2, 3, 4, 5}), l_ids(list));
}

// Records: 0, 1 and 3 on the root, 2 on top|u1, 4 on top|u2. Cases run in order on one manager,
// so the sets that earlier cases made are found again by later ones.
TEST_F(InputFileManagerTest, FileSetRules) {
    HB_DESIGN design;
    design.name("u1")->hb_set_macrofunction(true);
    design.name("u2")->hb_set_macrofunction(true);
    MANAGER_PTR manager = l_load_manager(design, "section 1327 a a.vcd\ninstance 1330 top a\n"
                                                 "section 1327 b b.vcd\ninstance 1330 top b\n"
                                                 "section 1327 c c.vcd\ninstance 1330 top|u1 c\n"
                                                 "section 1327 d d.vcd\ninstance 1330 top d\n"
                                                 "section 1327 e e.vcd\ninstance 1330 top|u2 e\n");
    ASSERT_EQ(5, manager->get_number_of_files());

    struct STEP {
        u16 file;
        // The steps show three results: 0 when the file's own set becomes the value, 1 when the
        // present value is kept, and 2 when the file is added to the present set.
        unsigned result;
        u16 file_set; // the signal's file set afterwards
        std::vector<u16> contents;
    };
    struct CASE {
        const char* name;
        std::vector<STEP> steps;
    };
    // The five records own sets 1 to 5, so the first grown set is 6. In turn, 6 is {0, 1}, 7 is
    // {0, 1, 3}, 8 is {3, 0} and 9 is {3, 0, 1}. A pair is found from either of its files, so
    // adding 0 to {1} gives 6 again. Larger sets depend on the order in which they grew, so 7 and
    // 9 hold the same files under two ids. The expected ids break if cases are moved.
    const CASE cases[] = {
        {"same entity: added into a new pair", {{0, 0, 1, {0}}, {1, 2, 6, {0, 1}}}},
        {"the pair is found from its other file", {{1, 0, 2, {1}}, {0, 2, 6, {0, 1}}}},
        {"three files", {{0, 0, 1, {0}}, {1, 2, 6, {0, 1}}, {3, 2, 7, {0, 1, 3}}}},
        {"the same files in another order",
         {{3, 0, 4, {3}}, {0, 2, 8, {3, 0}}, {1, 2, 9, {3, 0, 1}}}},
        {"a pair is listed under both of its files", {{0, 0, 1, {0}}, {3, 2, 8, {3, 0}}}},
        {"deeper present value kept", {{2, 0, 3, {2}}, {0, 1, 3, {2}}}},
        {"deeper new value replaces", {{0, 0, 1, {0}}, {2, 0, 3, {2}}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero means that the signal has no value yet; the first file then brings in its own set
        // with result 0.
        u16 present = 0;
        for (const STEP& step : c.steps) {
            SCOPED_TRACE(step.file);
            // The call works on a copy. On result 1 the present set is kept whatever the copy
            // holds, so the test does not depend on what the manager leaves in it.
            u16 file_set = present;
            EXPECT_EQ(step.result, manager->update_file_set_id(step.file, &file_set));
            if (step.result != 1)
                present = file_set;
            EXPECT_EQ(step.file_set, present);
            EXPECT_EQ(step.contents, l_contents(*manager, present));
            EXPECT_EQ(step.contents.size(), manager->get_file_set_size(present));
        }
    }

    u16 file_set = 3; // a value from top|u1
    // File 4 sits on top|u2 and the present value on top|u1. Neither entity contains the other, so
    // no rule can choose between them.
    EXPECT_INTERNAL_ERROR(manager->update_file_set_id(4, &file_set),
                          "Invalid entity specifications on the same node");
    EXPECT_INTERNAL_ERROR(manager->update_file_set_id(0, nullptr),
                          "file_set_id != 0 && *file_set_id <= m_file_sets.size()");
    // The cases above left nine sets, which makes 10 the first id out of range. Adding a case that
    // grows another set means raising this number.
    file_set = 10;
    EXPECT_INTERNAL_ERROR(manager->update_file_set_id(0, &file_set),
                          "file_set_id != 0 && *file_set_id <= m_file_sets.size()");
    file_set = 0;
    // There are five records, 0 to 4, so 5 is the first bad file id.
    EXPECT_INTERNAL_ERROR(manager->update_file_set_id(5, &file_set),
                          "file_id < m_number_of_file_entries");
    // Once values have grown sets, a new record could no longer get set id + 1 as its own set:
    // the call is refused and the manager keeps its records and sets.
    EXPECT_FALSE(
        manager->set_input_files_from_command_line(true, l_names({"late.vcd"}), nullptr));
    // The new record would have had id 5 and needed set 6 for itself, but 6 is already {0, 1}. The
    // count and the sets must be as they were before the call.
    EXPECT_EQ(5, manager->get_number_of_files());
    EXPECT_EQ((std::vector<u16>{3, 0, 1}), l_contents(*manager, 9));
    file_set = 8; // {3, 0}, which grew into set 9 by file 1
    // Growing set 8 by file 1 a second time finds set 9 and does not make a tenth.
    EXPECT_EQ(2u, manager->update_file_set_id(1, &file_set));
    EXPECT_EQ(9, file_set);
}

// Ten files on one entity can make far more than 65,535 sets; once the identifiers are used up,
// a value that would need a new set is kept out, and no identifier wraps.
TEST_F(InputFileManagerTest, FileSetIdsNeverWrap) {
    HB_DESIGN design;
    MANAGER_PTR manager = l_make_manager(design);
    // Command-line files are placed on the root, so adding one to another falls under the
    // same-entity rule and grows a set. The ten records take set ids 1 to 10.
    ASSERT_TRUE(manager->set_input_files_from_command_line(
        true, l_names({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}), nullptr));
    bool exhausted = false;
    // Walks depth first through the orders in which files can be added. The argument used has one
    // bit for each file in the set, and size is their number. Different orders of three or more
    // files make different sets, so from file 0 there are 9 pairs, then 72, 504, 3,024, 15,120 and
    // 60,480 larger sets. That is 79,209 in sum, well past the available ids. A std::function is
    // needed for the lambda to call itself.
    std::function<void(u16, unsigned, size_t)> grow = [&](u16 file_set, unsigned used,
                                                          size_t size) {
        // Once a call has run out of ids, the flag makes the outer levels of the recursion stop as
        // well.
        for (u16 file = 0; file < 10 && !exhausted; ++file) {
            if ((used & (1u << file)) != 0)
                continue;
            u16 next = file_set;
            const unsigned result = manager->update_file_set_id(file, &next);
            // Kept out is the expected way to run dry: the value stays as it was and no error is
            // raised.
            if (result == 1) {
                exhausted = true;
                return;
            }
            ASSERT_EQ(2u, result);
            // An id that wrapped past 65,535 would come back as 0, the value for no set.
            ASSERT_NE(0, next);
            // Checks the size as well, since a wrapped id could also land on an older set with
            // fewer files.
            ASSERT_EQ(size + 1, manager->get_file_set_size(next));
            grow(next, used | (1u << file), size + 1);
        }
    };
    u16 first = 0;
    ASSERT_EQ(0u, manager->update_file_set_id(0, &first));
    // Starts from the set of file 0 alone: bit 0 is taken and the size is 1.
    grow(first, 1u, 1);
    ASSERT_TRUE(exhausted);
    // The user gets no message about it here; the test looks for the note in the debug output.
    EXPECT_TRUE(has_debug_line_containing("No file set is left"));
    EXPECT_LE(2u, manager->get_file_set_size(65535)); // the last set made grew from another
    // Sets already made are still found.
    u16 file_set = 1;
    // Set 1 is {0}, and its pair with file 1 was made early in the walk. Finding it takes no new
    // id, so the result is still 2 and not 1.
    EXPECT_EQ(2u, manager->update_file_set_id(1, &file_set));
    EXPECT_EQ((std::vector<u16>{0, 1}), l_contents(*manager, file_set));
}

TEST_F(InputFileManagerTest, RecordIdsNeverWrap) {
    HB_DESIGN design;
    MANAGER_PTR manager = l_make_manager(design);
    MEM_STL_VECTOR<MEM_STL_STRING> names;
    // Runs to 65535 inclusive and so makes 65,536 names, one more than fit. The counter must be
    // wider than u16, which could not get past the limit and would loop forever.
    for (unsigned i = 0; i <= 65535; ++i)
        names.emplace_back(("f" + std::to_string(i)).c_str());
    // The call returns false, yet the files that fit are kept, so a false result does not mean
    // that nothing was added.
    EXPECT_FALSE(manager->set_input_files_from_command_line(true, names, nullptr));
    ASSERT_EQ(65535, manager->get_number_of_files());
    EXPECT_EQ(65534, manager->get_input_file_data(65534)->get_file_id());
    EXPECT_EQ("f65534", std::string(manager->get_input_file_data(65534)->get_file_name().c_str()));
    // The last record, 65534, has set 65535, the highest u16 value. One more record would need set
    // 65536, which no longer fits, and that is what limits the records to 65,535.
    EXPECT_EQ(1, manager->get_file_set_size(65535));
    EXPECT_TRUE(has_debug_line_containing(
        "At most 65535 power input files are supported; f65535 is left out"));
}

TEST_F(InputFileManagerTest, CommandLineFiles) {
    struct CASE {
        const char* name;
        std::string project;
        bool vcd_files;
        int glitch_filtering; // -1: no value given
        bool family_has_trait;
        bool expected_glitch_filtering;
        std::vector<unsigned> messages;
    };
    // The old-style window is looked at for VCD files alone, and either bound is enough for the
    // message. A glitch-filtering value given by the caller replaces the project's setting before
    // the family is asked: with "global 1333 ON" and a given value of 0 there is no message,
    // although the family lacks the trait.
    const CASE cases[] = {
        {"vcd files", "", true, -1, false, false, {}},
        {"old-style window ignored", "global 1336 \"10 ns\"\n", true, -1, false, false, {221027}},
        {"old-style end ignored", "global 1337 1us\n", true, -1, false, false, {221027}},
        {"old-style window not read for saf", "global 1336 1ns\n", false, -1, false, false, {}},
        {"given value overrides the project", "global 1333 ON\n", true, 0, false, false, {}},
        {"project value, family lacks the trait",
         "global 1333 ON\n",
         true,
         -1,
         false,
         false,
         {221026}},
        {"given value, family has the trait", "", false, 1, true, true, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        design.add_device(l_family);
        DEV_FAMILY_MANAGER::hb_set_trait(l_family, l_glitch_filtering_trait, c.family_has_trait);
        l_load_project(c.project);
        const std::string before = ACF_MANAGER::hb_dump();
        MANAGER_PTR manager = l_make_manager(design);
        // Needs a variable because the manager takes the value through a pointer, where null means
        // that none was given.
        const bool glitch_filtering = c.glitch_filtering == 1;
        EXPECT_TRUE(manager->set_input_files_from_command_line(
            c.vcd_files, l_names({"a.vcd", "b.vcd"}),
            c.glitch_filtering < 0 ? nullptr : &glitch_filtering));
        EXPECT_EQ(c.expected_glitch_filtering, manager->get_glitch_filtering());
        EXPECT_MSG_IDS(c.messages);
        EXPECT_TRUE(
            has_debug_line_containing("Power Analysis Simulation Files Set From Command Line"));
        ASSERT_EQ(2, manager->get_number_of_files());
        for (u16 id = 0; id < 2; ++id) {
            const VANTE_INPUT_FILE_DATA* data = manager->get_input_file_data(id);
            EXPECT_EQ(id, data->get_file_id());
            EXPECT_EQ(id == 0 ? "a.vcd" : "b.vcd", std::string(data->get_file_name().c_str()));
            // The type comes from the argument and not from the extension: with vcd_files false,
            // a.vcd is recorded as SAF.
            EXPECT_EQ(c.vcd_files ? VANTE_INPUT_FILE_MANAGER_TYPE_VCD
                                  : VANTE_INPUT_FILE_MANAGER_TYPE_SAF,
                      data->get_file_type());
            EXPECT_EQ(design.root(), data->get_entity_name());
            // Neither bound is set, even in the cases whose project states an old-style start or
            // end time.
            EXPECT_EQ(nullptr, data->get_start_time());
            EXPECT_EQ(nullptr, data->get_end_time());
            EXPECT_EQ(std::vector<u16>{id}, l_contents(*manager, static_cast<u16>(id + 1)));
        }
        // Command-line files do not trigger the conversion: old-style settings stay in the project
        // as they were.
        EXPECT_EQ(before, ACF_MANAGER::hb_dump());
        l_expect_no_lock_held();
    }
}

TEST_F(InputFileManagerTest, CommandLineFilesFollowLoadedOnesAndResolveNames) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("vante_ifm_cmd_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    // Here x exists only with the extension, while y exists both with and without it, so the two
    // names take different ways through the lookup.
    std::ofstream((dir / "x.saf").string()) << "x\n";
    std::ofstream((dir / "y").string()) << "x\n";
    std::ofstream((dir / "y.saf").string()) << "x\n";
    {
        HB_DESIGN design;
        MANAGER_PTR manager =
            l_load_manager(design, "section 1327 s loaded.saf\ninstance 1330 top s\n");
        const std::string x = (dir / "x").string();
        const std::string y = (dir / "y").string();
        EXPECT_TRUE(manager->set_input_files_from_command_line(
            false, l_names({x.c_str(), y.c_str(), "missing"}), nullptr));
        ASSERT_EQ(4, manager->get_number_of_files());
        // The loaded record keeps id 0 and the command-line files follow it. The name x gains its
        // extension, y stays because that file exists, and the name without a file is recorded as
        // given.
        const std::vector<std::string> expected = {"loaded.saf", x + ".saf", y, "missing"};
        for (u16 id = 0; id < 4; ++id)
            EXPECT_EQ(expected[id], manager->get_input_file_data(id)->get_file_name().c_str());
        // The own set is still the record id plus one after loading and command line are combined,
        // as no set has been grown in between.
        EXPECT_EQ(std::vector<u16>{3}, l_contents(*manager, 4));
    }
    // Comes after the inner block, so the manager and the design are gone before the files are.
    std::filesystem::remove_all(dir);
}

// Records: 0 on the root, 1 on top|u1. Steps run in order: only the first terminal that can
// mismatch settles the question, and it is settled once for the process.
TEST_F(InputFileManagerTest, NameMismatchWarningIsPostedOncePerProcess) {
    // The warning of the process is posted here.
    EXPECT_IN_FRESH_PROCESS({
        HB_DESIGN design;
        design.name("u1")->hb_set_macrofunction(true);
        const HB_LCELL cell = design.add_lcell("u1|n");
        const HB_FF ff = design.add_ff("u1|r");
        const HB_IO io = design.add_io("u1|p", HB_IO_INPUT);
        MANAGER_PTR manager = l_load_manager(design, "section 1327 s s.saf\ninstance 1330 top s\n"
                                                     "instance 1330 top|u1 s\n");
        ASSERT_EQ(2, manager->get_number_of_files());
        EXPECT_INTERNAL_ERROR(manager->check_for_possible_name_mismatches(nullptr, cell.out),
                              "input_file_data != 0");
        struct STEP {
            const char* name;
            // Selects the record handed in: the same logic cell gives no warning with record 0 and
            // the warning with record 1.
            u16 file;
            CDB_ATOM_OTERM* oterm;
            size_t warnings; // 221025 posted so far
        };
        const STEP steps[] = {
            {"record on the root", 0, cell.out, 0},
            {"no terminal", 1, nullptr, 0},
            {"IO atom", 1, io.padio, 0},
            {"registered terminal", 1, ff.q, 0},
            {"sub-entity logic cell", 1, cell.out, 1},
            {"asked again", 1, cell.out, 1},
        };
        for (const STEP& step : steps) {
            SCOPED_TRACE(step.name);
            // The first four steps must leave the question open, or the fifth could not post the
            // warning. The sixth repeats the fifth and must not add to the count.
            manager->check_for_possible_name_mismatches(manager->get_input_file_data(step.file),
                                                        step.oterm);
            // The parentheses build a list with as many copies of the id as warnings are expected,
            // so 0 gives an empty list.
            EXPECT_EQ(std::vector<unsigned>(step.warnings, 221025), hb_msg_posted_ids());
        }
        EXPECT_EQ(
            "Importing gate level simulation results for entities other than the top level may "
            "result in name mismatches if incremental compilation was not used",
            hb_msg_posted().front().text);
        l_expect_no_lock_held();
    });
}

// Runs in the ordinary test process and leaves the question settled there. The test that needs the
// warning is not affected, because it has a process of its own.
TEST_F(InputFileManagerTest, NameMismatchSettledWithoutWarning) {
    HB_DESIGN design;
    design.name("u1")->hb_set_macrofunction(true);
    const HB_LCELL cell = design.add_lcell("u1|n");
    MANAGER_PTR manager = l_load_manager(design, "global 1453 5\nsection 1327 s s.saf\n"
                                                 "instance 1330 top|u1 s\n");
    ASSERT_EQ(1, manager->get_number_of_files());
    // This call settles the question under the setting 1453 in the project, without a message.
    manager->check_for_possible_name_mismatches(manager->get_input_file_data(0), cell.out);
    l_load_project(""); // 1453 back at its default, which would warn
    // The same record and terminal again. Silence now shows that the first answer was kept and the
    // setting was not read anew.
    manager->check_for_possible_name_mismatches(manager->get_input_file_data(0), cell.out);
    EXPECT_TRUE(hb_msg_posted_ids().empty());
}

TEST_F(InputFileManagerTest, ReportPanelRows) {
    HB_DESIGN design;
    design.name("u1")->hb_set_macrofunction(true);
    MANAGER_PTR manager =
        l_load_manager(design, "section 1327 w a.vcd\nsection 1328 w 10ns\nsection 1329 w 20ns\n"
                               "instance 1330 top|u1 w\n"
                               "section 1327 s b.saf\ninstance 1330 top s\n"
                               "section 1327 c c.vcd\ninstance 1330 top c\n");
    ASSERT_EQ(3, manager->get_number_of_files());
    // Percentages are set on records 0 and 2 and left alone on record 1, which is how the panel's
    // "not available" text gets covered.
    manager->get_input_file_data(0)->set_unknown_percentage(37.5f);
    manager->get_input_file_data(0)->set_toggle_percentage(100.0f);
    // Loading gives each record a known type, so the type is overwritten here to reach the third
    // type name.
    manager->get_input_file_data(2)->set_file_type(VANTE_INPUT_FILE_MANAGER_TYPE_UNKNOWN);
    manager->get_input_file_data(2)->set_unknown_percentage(0.0f);
    // Shows the rounding to one decimal: 0.04 prints as "0.0%". A percentage that was set to zero
    // is still printed as a number and not as missing.
    manager->get_input_file_data(2)->set_toggle_percentage(0.04f);

    std::unique_ptr<RDB_TABLE_OBJECT> table(manager->create_simulation_files_report_panel());
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(RDB_PAN_POWER_SIMULATION_FILES, table->hb_name());
    const std::string na = RDB_PAN_SIMULATION_FILE_NA;
    // The panel numbers files from 1, so record 0 is f1. It also leaves the top-level entity off
    // the path: the entity top|u1 appears as u1, while the root itself appears as top.
    const std::vector<std::vector<std::string>> rows = {
        {RDB_PAN_SIMULATION_FILE_ID, RDB_PAN_SIMULATION_FILE_NAME, RDB_PAN_SIMULATION_FILE_TYPE,
         RDB_PAN_SIMULATION_FILE_ENTITY, RDB_PAN_SIMULATION_FILE_START_TIME,
         RDB_PAN_SIMULATION_FILE_END_TIME, RDB_PAN_SIMULATION_FILE_UNKNOWN_PERC,
         RDB_PAN_SIMULATION_FILE_TOGGLE_PERC},
        {"f1", "a.vcd", RDB_PAN_SIMULATION_FILE_VCD_TYPE, "u1", "10 ns", "20 ns", "37.5%",
         "100.0%"},
        {"f2", "b.saf", RDB_PAN_SIMULATION_FILE_SAF_TYPE, "top", na, na, na, na},
        {"f3", "c.vcd", RDB_PAN_SIMULATION_FILE_UNKNOWN_TYPE, "top", na, na, "0.0%", "0.0%"},
    };
    // A heading and three files make four rows. The check is fatal because the loop below indexes
    // the table by the expected rows.
    ASSERT_EQ(rows.size(), table->hb_num_rows());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], table->hb_row(i)->hb_cells());
}

TEST_F(InputFileManagerTest, ReportPanelFailures) {
    HB_DESIGN design;
    MANAGER_PTR empty = l_make_manager(design);
    // Arms a failure of the next table creation. An empty manager returns null before it gets that
    // far; had it tried to make a table, the internal error tested below would be raised.
    hb_rdb_fail_create_table_after(1);
    EXPECT_EQ(nullptr, empty->create_simulation_files_report_panel()); // no table is made
    // Zero disarms the failure that the empty manager did not use up.
    hb_rdb_fail_create_table_after(0);

    MANAGER_PTR manager = l_make_manager(design);
    ASSERT_TRUE(manager->set_input_files_from_command_line(true, l_names({"a.vcd"}), nullptr));
    // The armed failure is spent by this one call; the row cases below count on the table being
    // made again.
    hb_rdb_fail_create_table_after(1);
    EXPECT_INTERNAL_ERROR(manager->create_simulation_files_report_panel(),
                          "simulation_files_panel != 0");
    for (long row : {1L, 2L}) { // the heading row, then the file's row
        SCOPED_TRACE(row);
        // Armed anew in each round: 1 hits the heading and 2 the row of the single file, so both
        // places that make rows are seen to check the result.
        hb_rdb_fail_create_row_after(row);
        EXPECT_INTERNAL_ERROR(manager->create_simulation_files_report_panel(), "table_row != 0");
    }
}

} // namespace
