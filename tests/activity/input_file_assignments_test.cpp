// Tests of loading the power input files from a project: old-style projects converted into
// input-file sections (the whole project compared after loading), new-style projects turned into
// records, file-name resolution against the file system, the glitch-filtering decision, and the
// assignment manager's locks, which every way out of loading gives back.
#include "power/vante/vante_input_file_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hostlib_assignments/acf.h"
#include "hostlib_device/dev_family.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_widetime/big_time.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

namespace {

// The number shows up again in the expected message text as FAMILY_5, so changing it means
// changing that text too.
constexpr DEV_FAMILY_ENUM l_family = static_cast<DEV_FAMILY_ENUM>(5);
// Index of the trait that the family_has_trait column switches on or off. It must be the trait the
// manager consults for glitch filtering, or that column would stop steering the result.
constexpr int l_glitch_filtering_trait = 75;

// The factory returns a raw pointer that the caller owns. The tests declare the manager after the
// design, so it is destroyed first and does not outlive the facade it was built on.
std::unique_ptr<VANTE_INPUT_FILE_MANAGER> l_make_manager(const HB_DESIGN& design) {
    return std::unique_ptr<VANTE_INPUT_FILE_MANAGER>(
        vante_create_vante_input_file_manager(design.facade()));
}

// One line per record: "<name> <type> <entity path> [<start>, <end>]", "-" for a missing bound.
std::vector<std::string> l_records(const VANTE_INPUT_FILE_MANAGER& manager) {
    // Records are listed in id order, so an expected list fixes the ids as well as the contents.
    std::vector<std::string> lines;
    for (u16 id = 0; id < manager.get_number_of_files(); ++id) {
        const VANTE_INPUT_FILE_DATA* data = manager.get_input_file_data(id);
        // A type that is neither VCD nor SAF prints as "?", which turns it into a visible mismatch
        // in the comparison instead of passing for one of the two.
        const char* type = data->get_file_type() == VANTE_INPUT_FILE_MANAGER_TYPE_VCD   ? "VCD"
                           : data->get_file_type() == VANTE_INPUT_FILE_MANAGER_TYPE_SAF ? "SAF"
                                                                                        : "?";
        std::string line = std::string(data->get_file_name().c_str()) + " " + type + " " +
                           data->get_entity_name()->get_short_hpath(0).c_str();
        const BIG_TIME* start = data->get_start_time();
        const BIG_TIME* end = data->get_end_time();
        // The bracket appears as soon as one bound is set. A start of 10 ns alone gives "[10 ns,
        // -]", while a record with neither bound ends after its entity path.
        if (start != nullptr || end != nullptr)
            line += std::string(" [") + (start != nullptr ? start->to_string(0).c_str() : "-") +
                    ", " + (end != nullptr ? end->to_string(0).c_str() : "-") + "]";
        lines.push_back(line);
    }
    return lines;
}

// ASSERT_TRUE leaves this helper only, not the test that called it. After a refused project the
// test runs on, so the message with the line number is the first failure to look at.
void l_load_project(const std::string& text) {
    int line = 0;
    std::string error;
    ASSERT_TRUE(hb_acf_load_project_text(text, &line, &error)) << "line " << line << ": " << error;
}

// Called while the manager is still alive, so the locks must have been given back by the loading
// itself and not by the manager's destructor.
void l_expect_no_lock_held() {
    EXPECT_EQ(0, ACF_MANAGER::hb_read_lock_depth());
    EXPECT_EQ(0, ACF_MANAGER::hb_write_lock_depth());
}

// A scratch directory that is removed with its files at the end of the test.
class SCRATCH_DIR {
public:
    // The cases of one test share the same seed and test name, and so the same path. Clearing it
    // first keeps files left by an earlier or aborted run from changing which names exist.
    SCRATCH_DIR() {
        m_path = std::filesystem::temp_directory_path() /
                 ("vante_ifm_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    // The overload with an error code reports failure without throwing. An exception leaving a
    // destructor would end the whole test program.
    ~SCRATCH_DIR() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string path(const std::string& name) const { return (m_path / name).string(); }
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the manager looks for it.
    void touch(const std::string& name) const { std::ofstream(path(name)) << "x\n"; }

private:
    std::filesystem::path m_path; // the directory
};

class InputFileAssignmentsTest : public HostTest {};

// Old-style projects: the converted project, the commits and the records made from it.
TEST_F(InputFileAssignmentsTest, ConvertsOldStyleProjects) {
    // The field converted is the dump of the whole project after loading, so leftover old-style
    // settings show up as a difference. The field commits is one more than the number of lines the
    // conversion writes: a single file without a window writes 4 lines and gives 5 commits, two
    // files with a start time write 1 + 2 * 4 = 9 and give 10.
    struct CASE {
        const char* name;
        const char* project;
        const char* converted;
        int commits;
        std::vector<std::string> records;
    };
    // A converted section is named after the file name without its directory, in lower case, while
    // the file name itself is kept: sim/Res.SAF gives section res.saf. Further files with the same
    // section name get a suffix counted from 0, so top.vcd, a/top.vcd and b/TOP.vcd become
    // top.vcd, top.vcd_0 and top.vcd_1. Without a stated file the name comes from the top-level
    // entity, as in top.saf. A window is written once for each file.
    const CASE cases[] = {
        {"no input files at all", "", "", 1, {}},
        {"no input file stated", "global 1324 392\nglobal 1331 kept.saf\n", "", 1, {}},
        {"one signal activity file by default name",
         "global 1324 393\n",
         "global 1325 ON\n"
         "section 1327 top.saf top.saf entity top\n"
         "section 1326 top.saf 395 entity top\n"
         "instance 1330 top top.saf entity top\n",
         5,
         {"top.saf SAF top"}},
        {"one named signal activity file",
         "global 1324 393\nglobal 1331 sim/Res.SAF\n",
         "global 1325 ON\n"
         "section 1327 res.saf sim/Res.SAF entity top\n"
         "section 1326 res.saf 395 entity top\n"
         "instance 1330 top res.saf entity top\n",
         5,
         {"sim/Res.SAF SAF top"}},
        {"vcd files with a start time",
         "global 1324 394\nglobal 1332 sim/Top.VCD\nglobal 1332 x/top.vcd\n"
         "global 1336 \"10 ns\"\n",
         "global 1325 ON\n"
         "section 1327 top.vcd sim/Top.VCD entity top\n"
         "section 1326 top.vcd 363 entity top\n"
         "section 1328 top.vcd \"10 ns\" entity top\n"
         "instance 1330 top top.vcd entity top\n"
         "section 1327 top.vcd_0 x/top.vcd entity top\n"
         "section 1326 top.vcd_0 363 entity top\n"
         "section 1328 top.vcd_0 \"10 ns\" entity top\n"
         "instance 1330 top top.vcd_0 entity top\n",
         10,
         {"sim/Top.VCD VCD top [10 ns, -]", "x/top.vcd VCD top [10 ns, -]"}},
        {"third file of one name, end time only",
         "global 1324 394\nglobal 1332 top.vcd\nglobal 1332 a/top.vcd\nglobal 1332 b/TOP.vcd\n"
         "global 1337 5us\n",
         "global 1325 ON\n"
         "section 1327 top.vcd top.vcd entity top\n"
         "section 1326 top.vcd 363 entity top\n"
         "section 1329 top.vcd 5us entity top\n"
         "instance 1330 top top.vcd entity top\n"
         "section 1327 top.vcd_0 a/top.vcd entity top\n"
         "section 1326 top.vcd_0 363 entity top\n"
         "section 1329 top.vcd_0 5us entity top\n"
         "instance 1330 top top.vcd_0 entity top\n"
         "section 1327 top.vcd_1 b/TOP.vcd entity top\n"
         "section 1326 top.vcd_1 363 entity top\n"
         "section 1329 top.vcd_1 5us entity top\n"
         "instance 1330 top top.vcd_1 entity top\n",
         14,
         {"top.vcd VCD top [-, 5000 ns]", "a/top.vcd VCD top [-, 5000 ns]",
          "b/TOP.vcd VCD top [-, 5000 ns]"}},
        {"vcd files by default name",
         "global 1324 394\n",
         "global 1325 ON\n"
         "section 1327 top.vcd top.vcd entity top\n"
         "section 1326 top.vcd 363 entity top\n"
         "instance 1330 top top.vcd entity top\n",
         5,
         {"top.vcd VCD top"}},
        {"new style present: old style removed, not converted",
         "global 1324 394\nglobal 1332 old.vcd\nglobal 1336 1ns\n"
         "section 1327 new.saf new.saf\ninstance 1330 top new.saf\nglobal 1325 ON\n",
         "section 1327 new.saf new.saf\ninstance 1330 top new.saf\nglobal 1325 ON\n",
         1,
         {"new.saf SAF top"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The project, the commit count and the posted messages belong to the host and not to the
        // manager, so without a reset one case would carry over into the next.
        reset_host();
        HB_DESIGN design;
        l_load_project(c.project);
        std::unique_ptr<VANTE_INPUT_FILE_MANAGER> manager = l_make_manager(design);
        EXPECT_TRUE(manager->load_input_file_assignments());
        // This is an exact text comparison, so the order in which the conversion writes its lines
        // matters too.
        EXPECT_EQ(c.converted, ACF_MANAGER::hb_dump());
        EXPECT_EQ(c.commits, ACF_MANAGER::hb_commit_count());
        EXPECT_EQ(c.records, l_records(*manager));
        EXPECT_TRUE(hb_msg_posted_ids().empty());
        l_expect_no_lock_held();

        // A converted project is new style: loading it again changes nothing but the records.
        std::unique_ptr<VANTE_INPUT_FILE_MANAGER> again = l_make_manager(design);
        EXPECT_TRUE(again->load_input_file_assignments());
        EXPECT_EQ(c.converted, ACF_MANAGER::hb_dump());
        // This time the records can come from the input-file sections alone, since the old-style
        // settings are gone. Equal records show that the written sections read back to what the
        // first load reported.
        EXPECT_EQ(c.records, l_records(*again));
    }
}

// The input-file choice is an enum of three values: a project file with any other is refused
// by the assignment manager, so a user's file never reaches the manager's check of the value.
TEST_F(InputFileAssignmentsTest, IllegalInputFileChoiceIsRefusedWithTheProject) {
    HB_DESIGN design;
    int line = 0;
    std::string error;
    // The choice 7 is refused while the text is being read, before a manager exists.
    EXPECT_FALSE(hb_acf_load_project_text("global 1324 7\n", &line, &error));
    EXPECT_EQ(1, line);
    std::unique_ptr<VANTE_INPUT_FILE_MANAGER> manager = l_make_manager(design);
    // The refused text leaves no input files behind, so loading succeeds with zero records and
    // does not report an error.
    EXPECT_TRUE(manager->load_input_file_assignments());
    EXPECT_EQ(0u, manager->get_number_of_files());
    l_expect_no_lock_held();
}

// New-style projects: records, result and messages.
TEST_F(InputFileAssignmentsTest, BuildsRecordsFromSections) {
    struct CASE {
        const char* name;
        const char* top_option; // string option 311
        const char* project;
        bool result;
        std::vector<std::string> records;
        std::vector<unsigned> messages;
        const char* first_message_text; // null: not checked
    };
    // Put in front of each case's project. The last case adds "global 1325 OFF" after it and
    // expects no records, so it relies on the later statement winning.
    const std::string used = "global 1325 ON\n";
    // Loading stops at the first bad assignment and keeps the records made before it. With
    // first.saf, second.saf and third.vcd, the end time on second.saf fails the load: first.saf
    // stays, third.vcd is not reached, and one message is posted. In the entity cases the bad
    // assignment comes first, so no record is left. A name without a known extension, such as
    // trace, counts as VCD, and the extension is compared without regard to case.
    const CASE cases[] = {
        {"type from the extension",
         "top",
         "section 1327 r RESULTS.SAF\ninstance 1330 top r\n"
         "section 1327 t trace\ninstance 1330 top t\n",
         true,
         {"RESULTS.SAF SAF top", "trace VCD top"},
         {},
         nullptr},
        {"stated type wins over the extension",
         "top",
         "section 1327 v act.saf\nsection 1326 v 363\ninstance 1330 top v\n",
         true,
         {"act.saf VCD top"},
         {},
         nullptr},
        {"window, entities by full and relative path",
         "|top",
         "section 1327 w a.vcd\nsection 1328 w \"10 ns\"\nsection 1329 w 20ns\n"
         "instance 1330 top|u1 w\ninstance 1330 u1 w\ninstance 1330 |top w\n",
         true,
         {"a.vcd VCD top|u1 [10 ns, 20 ns]", "a.vcd VCD top|u1 [10 ns, 20 ns]",
          "a.vcd VCD top [10 ns, 20 ns]"},
         {},
         nullptr},
        {"only the top-level entity's assignments",
         "top",
         "section 1327 s a.saf\ninstance 1330 top s entity other\n"
         "section 1327 t other.saf entity other\ninstance 1330 top t\n"
         "section 1327 t b.saf entity top\n",
         true,
         {"b.saf SAF top"},
         {},
         nullptr},
        {"window on a signal activity file",
         "top",
         "section 1327 a first.saf\ninstance 1330 top a\n"
         "section 1327 b second.saf\nsection 1329 b 5ns\ninstance 1330 top b\n"
         "section 1327 c third.vcd\ninstance 1330 top c\n",
         false,
         {"first.saf SAF top"},
         {221024},
         "Cannot apply VCD File Start and End Time Settings to Signal Activity File "
         "\"second.saf\""},
        {"no such entity",
         "top",
         "section 1327 a a.saf\ninstance 1330 nosuch a\ninstance 1330 top a\n",
         false,
         {},
         {221022},
         "Power input file setting is applied to invalid entity name \"nosuch\""},
        {"not an entity instance",
         "top",
         "section 1327 a a.saf\ninstance 1330 top|q a\n",
         false,
         {},
         {221022},
         "Power input file setting is applied to invalid entity name \"|top|q\""},
        {"entity without instance flag 256",
         "top",
         "section 1327 a a.saf\ninstance 1330 top|u2 a\n",
         false,
         {},
         {221022},
         "Power input file setting is applied to invalid entity name \"|top|u2\""},
        {"section without a file name",
         "top",
         "section 1326 m 363\ninstance 1330 top m\n",
         false,
         {},
         {221023},
         "Power input file setting is missing a VCD or signal activity file name"},
        {"input files not used",
         "top",
         "global 1325 OFF\nsection 1327 a a.saf\n"
         "instance 1330 top a\n",
         true,
         {},
         {},
         nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        // Three names under the root separate the entity checks: u1 is a valid entity, q is a
        // plain name that was not made a macrofunction, and u2 differs from u1 in its cleared
        // flags alone.
        design.name("u1")->hb_set_macrofunction(true);
        design.name("q");
        HDB_INSTANCE_NAME* u2 = design.name("u2");
        u2->hb_set_macrofunction(true);
        u2->hb_set_flags(0);
        design.cap()->hb_set_string_option(311, c.top_option);
        l_load_project(used + c.project);
        // Kept to show that loading a new-style project does not write to it, whether the load
        // succeeds or fails.
        const std::string before = ACF_MANAGER::hb_dump();
        std::unique_ptr<VANTE_INPUT_FILE_MANAGER> manager = l_make_manager(design);
        EXPECT_EQ(c.result, manager->load_input_file_assignments());
        // Compared for failing loads as well, because the records made before the failure stay in
        // the manager.
        EXPECT_EQ(c.records, l_records(*manager));
        EXPECT_MSG_IDS(c.messages);
        // Calling front() on an empty list is undefined. A missing message is already reported by
        // the id check above, so the text is compared only when there is one.
        if (c.first_message_text != nullptr && !hb_msg_posted().empty()) {
            EXPECT_EQ(c.first_message_text, hb_msg_posted().front().text);
        }
        EXPECT_EQ(before, ACF_MANAGER::hb_dump());
        l_expect_no_lock_held();
        // Every record has its own one-file set.
        for (u16 id = 0; id < manager->get_number_of_files(); ++id)
            EXPECT_EQ(1, manager->get_file_set_size(static_cast<u16>(id + 1)));
    }
}

TEST_F(InputFileAssignmentsTest, MissingTopLevelEntityNameIsAnInternalError) {
    HB_DESIGN design;
    // A null option differs from an entity name that matches nothing: it is treated as an internal
    // error, not as a message to the user.
    design.cap()->hb_set_string_option(311, nullptr);
    l_load_project("global 1325 ON\nsection 1327 a a.saf\ninstance 1330 top a\n");
    std::unique_ptr<VANTE_INPUT_FILE_MANAGER> manager = l_make_manager(design);
    // The second argument is the text of the failed condition, so it has to change together with
    // the check in the manager.
    EXPECT_INTERNAL_ERROR(manager->load_input_file_assignments(),
                          "top_level_entity_name_option != 0");
    // The error cuts the loading short, and the locks must still have come back on that way out.
    l_expect_no_lock_held();
}

TEST_F(InputFileAssignmentsTest, ResolvesFileNamesAgainstTheFileSystem) {
    struct CASE {
        const char* name;
        const char* stated; // file name in the section
        const char* type;   // 1326 value
        std::vector<const char*> existing;
        const char* resolved;
    };
    // The stated name is used if that file exists. Otherwise the extension of the type is
    // appended, not substituted, and that name is used if it exists. If neither does, the stated
    // name stays. So results.saf with only results.saf.saf on disk resolves to results.saf.saf,
    // and trace of type VCD ignores an existing trace.saf.
    const CASE cases[] = {
        {"saf with extension added", "results.saf", "395", {"results.saf.saf"}, "results.saf.saf"},
        {"saf that exists stays",
         "results.saf",
         "395",
         {"results.saf", "results.saf.saf"},
         "results.saf"},
        {"neither exists", "results.saf", "395", {}, "results.saf"},
        {"vcd with extension added", "trace", "363", {"trace.vcd", "trace.saf"}, "trace.vcd"},
        {"vcd does not take .saf", "trace", "363", {"trace.saf"}, "trace"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        SCRATCH_DIR dir;
        for (const char* file : c.existing)
            dir.touch(file);
        HB_DESIGN design;
        // The path is quoted so that a temporary directory with spaces in its name stays one
        // value, like "10 ns" in other projects.
        l_load_project("global 1325 ON\nsection 1327 s \"" + dir.path(c.stated) +
                       "\"\nsection 1326 s " + c.type + "\ninstance 1330 top s\n");
        std::unique_ptr<VANTE_INPUT_FILE_MANAGER> manager = l_make_manager(design);
        EXPECT_TRUE(manager->load_input_file_assignments());
        // Stops the test here if the record is missing, because the next line reads through the
        // pointer for id 0.
        ASSERT_EQ(1, manager->get_number_of_files());
        EXPECT_EQ(dir.path(c.resolved), manager->get_input_file_data(0)->get_file_name().c_str());
    }
}

TEST_F(InputFileAssignmentsTest, GlitchFilteringNeedsTheFamilyTrait) {
    struct CASE {
        const char* name;
        const char* setting; // 1333, null for none
        bool family_has_trait;
        bool expected;
        std::vector<unsigned> messages;
    };
    // The result is true only when filtering is requested and the family has the trait. The
    // message belongs to the one case where a request is turned down: no setting and OFF both stay
    // silent, whatever the trait says.
    const CASE cases[] = {
        {"not requested", nullptr, false, false, {}},
        {"requested, family lacks the trait", "ON", false, false, {221026}},
        {"requested, family has the trait", "ON", true, true, {}},
        {"turned off", "OFF", true, false, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        // Gives the design a device of the family whose trait is set next, so the manager's
        // decision depends on that trait.
        design.add_device(l_family);
        DEV_FAMILY_MANAGER::hb_set_trait(l_family, l_glitch_filtering_trait, c.family_has_trait);
        // Two applied files: the decision is still taken once per load.
        std::string project = "global 1325 ON\nsection 1327 a a.vcd\ninstance 1330 top a\n"
                              "section 1327 b b.vcd\ninstance 1330 top b\n";
        if (c.setting != nullptr)
            project += std::string("global 1333 ") + c.setting + "\n";
        l_load_project(project);
        std::unique_ptr<VANTE_INPUT_FILE_MANAGER> manager = l_make_manager(design);
        EXPECT_TRUE(manager->load_input_file_assignments());
        EXPECT_EQ(c.expected, manager->get_glitch_filtering());
        EXPECT_MSG_IDS(c.messages);
        if (!c.messages.empty()) {
            EXPECT_EQ("VCD File parser will not perform glitch filtering because device family "
                      "FAMILY_5 does not support it",
                      hb_msg_posted().front().text);
        }
    }
}

// Refused locks make reads answer their defaults and writes do nothing; locks the caller holds
// stay held, and nothing the manager took is left behind.
TEST_F(InputFileAssignmentsTest, LocksRefusedOrHeldByTheCaller) {
    const std::string old_style = "global 1324 393\nglobal 1331 old.saf\n";
    const std::string new_style = "global 1325 ON\nsection 1327 a a.saf\ninstance 1330 top a\n";
    // The field converted holds the project expected at the end; for a refused lock it equals the
    // project the case started with.
    struct CASE {
        const char* name;
        std::string project;
        bool refuse_read;
        bool refuse_write;
        bool caller_holds_locks;
        std::string converted;
        std::vector<std::string> records;
    };
    // A refused lock is not a failed load: loading still returns true. With the write lock
    // refused, the old style is neither converted nor removed and gives no records. With the read
    // lock refused, even "global 1325 ON" is not seen, so the new-style section is passed over as
    // if input files were not in use.
    const CASE cases[] = {
        {"write lock refused: old style left as it is",
         old_style,
         false,
         true,
         false,
         old_style,
         {}},
        {"read lock refused: reads answer their defaults",
         new_style,
         true,
         false,
         false,
         new_style,
         {}},
        {"locks held by the caller",
         old_style,
         false,
         false,
         true,
         "global 1325 ON\n"
         "section 1327 old.saf old.saf entity top\n"
         "section 1326 old.saf 395 entity top\n"
         "instance 1330 top old.saf entity top\n",
         {"old.saf SAF top"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN design;
        l_load_project(c.project);
        // Set after the project text is in place, so the refusals cannot get in the way of setting
        // up the case.
        ACF_MANAGER::hb_refuse_read_lock(c.refuse_read);
        ACF_MANAGER::hb_refuse_write_lock(c.refuse_write);
        ACF_MANAGER* acf = ACF_MANAGER::get_acf_manager();
        if (c.caller_holds_locks) {
            acf->read_lock();
            acf->write_lock(false);
        }
        std::unique_ptr<VANTE_INPUT_FILE_MANAGER> manager = l_make_manager(design);
        EXPECT_TRUE(manager->load_input_file_assignments());
        EXPECT_EQ(c.records, l_records(*manager));
        // With caller locks a depth of 1 is the caller's own. A 2 would mean the manager left one
        // behind, and a 0 that it gave back a lock it did not take.
        EXPECT_EQ(c.caller_holds_locks ? 1 : 0, ACF_MANAGER::hb_read_lock_depth());
        EXPECT_EQ(c.caller_holds_locks ? 1 : 0, ACF_MANAGER::hb_write_lock_depth());
        if (c.caller_holds_locks) {
            // Released in the reverse of the order taken, and before the dump is compared, so the
            // project is checked with the caller's locks gone.
            acf->write_unlock(true);
            acf->read_unlock();
        }
        EXPECT_EQ(c.converted, ACF_MANAGER::hb_dump());
    }
}

} // namespace
