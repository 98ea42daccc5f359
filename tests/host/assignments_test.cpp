// Tests of the host's assignment manager: typed writes, matching of requests, collections, locks,
// removal, sections, project opening and commits, and the project-file reader and writer.
#include "hostlib_assignments/acf.h"
#include "hostlib_common/host_reset.h"
#include "testsupport/host_test.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The section tests expect sections written under variables 1326, 1327 and 1328 to belong to this
// section type, and a section written under 1500 to stay outside it.
const ACF_CATEGORY_SECTION_TYPE_ENUM l_input_file_section =
    static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(14);

// The cast checks no range, so a test can also build a variable number that the manager must
// reject, such as ACF_VARIABLE_TYPE_MAX.
ACF_VARIABLE_TYPE_ENUM l_var(int number) {
    return static_cast<ACF_VARIABLE_TYPE_ENUM>(number);
}

// A part left at null is one the request does not name. The order is section, entity, target, so
// asking by target alone takes two nulls first. The request carries no value; write() adds that.
ACF_MGR_INPUT_PARAMETERS l_request(int variable, const char* section = nullptr,
                                   const char* entity = nullptr, const char* target = nullptr) {
    ACF_MGR_INPUT_PARAMETERS params;
    params.set_variable(l_var(variable));
    params.set_section_id(section);
    params.set_entity(entity);
    params.set_to(target);
    return params;
}

class AssignmentsTest : public HostTest {
protected:
    ACF_MANAGER* acf() { return ACF_MANAGER::get_acf_manager(); }

    // One write under the write lock, as a caller of the manager does it.
    bool write(bool instance, ACF_MGR_INPUT_PARAMETERS params, const char* value) {
        // The request was passed by value, so setting the text here changes only this copy.
        params.set_value(value);
        acf()->write_lock(false);
        const bool ok = instance ? acf()->set_instance_assignment(params)
                                 : acf()->set_global_assignment(params);
        // The unlock runs for refused writes too, since nothing returns between lock and unlock. A
        // test that expects a refusal therefore leaves no lock depth behind for the next write.
        acf()->write_unlock(true);
        return ok;
    }

    void load(const char* text) {
        int line = -1;
        std::string error;
        // An ASSERT leaves only the function it stands in, so a text that fails to load ends
        // load() and marks the test failed, while the calling test runs on with the project as it
        // is.
        ASSERT_TRUE(hb_acf_load_project_text(text, &line, &error)) << line << ": " << error;
    }
};

// Each row makes one write into an empty project and checks both the result and the dump, so a
// refused write must also leave nothing behind.
TEST_F(AssignmentsTest, TypedWrites) {
    struct CASE {
        const char* name;
        bool instance;
        int variable;
        const char* section;
        const char* target;
        const char* value;
        bool ok;
        const char* dump; // the project afterwards
    };
    // Accepted values are stored in canonical form: "true" becomes ON and "0394" becomes 394. The
    // scope has to fit as well: 1327 needs a section, 1324 takes none, and 1330 is written as an
    // instance with a target. Variable 1500 is accepted with both a section and a target, and its
    // text is kept as given, quoted in the dump because of the space.
    const CASE cases[] = {
        {"bool in any case", false, 1325, nullptr, nullptr, "true", true, "global 1325 ON\n"},
        {"bool off", false, 1333, nullptr, nullptr, "off", true, "global 1333 OFF\n"},
        {"not a bool", false, 1325, nullptr, nullptr, "maybe", false, ""},
        {"enum canonical", false, 1324, nullptr, nullptr, "0394", true, "global 1324 394\n"},
        {"negative enum", false, 1324, nullptr, nullptr, "-1", false, ""},
        {"enum too large", false, 1453, nullptr, nullptr, "99999999999", false, ""},
        {"empty enum", false, 1453, nullptr, nullptr, "", false, ""},
        {"section variable", false, 1327, "top.vcd", nullptr, "sim/Top.VCD", true,
         "section 1327 top.vcd sim/Top.VCD\n"},
        {"section variable without section", false, 1327, nullptr, nullptr, "a.vcd", false, ""},
        {"global variable with section", false, 1324, "s", nullptr, "393", false, ""},
        {"instance variable written globally", false, 1330, nullptr, nullptr, "s", false, ""},
        {"instance without target", true, 1330, nullptr, nullptr, "s", false, ""},
        {"instance", true, 1330, nullptr, "|top|u1", "s", true, "instance 1330 |top|u1 s\n"},
        {"global variable as instance", true, 1327, "s", "top", "a.vcd", false, ""},
        {"unknown variable anywhere", true, 1500, "s", "top", "x y", true,
         "instance 1500 top \"x y\" section s\n"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the dump would still show what earlier rows wrote.
        hb_host_reset_all();
        // Installed after the reset, so the row runs with the throwing handler whatever the reset
        // does to the handler.
        MSG_INTERNAL_ERROR::hb_set_handler(&MSG_INTERNAL_ERROR::hb_throwing_handler);
        EXPECT_EQ(c.ok,
                  write(c.instance, l_request(c.variable, c.section, nullptr, c.target), c.value));
        EXPECT_EQ(c.dump, ACF_MANAGER::hb_dump());
    }
}

// Writes outside the lock are refused with false rather than an internal error, whereas an unlock
// without a matching lock is an internal error.
TEST_F(AssignmentsTest, WritesNeedTheWriteLock) {
    ACF_MGR_INPUT_PARAMETERS params = l_request(1325);
    params.set_bool_value(true);
    EXPECT_FALSE(acf()->set_global_assignment(params));
    // A refused lock is not reported by write_lock() itself: the caller learns of it only from
    // is_write_locked() or from the write that then fails.
    ACF_MANAGER::hb_refuse_write_lock(true);
    acf()->write_lock(false);
    EXPECT_FALSE(acf()->is_write_locked());
    EXPECT_FALSE(acf()->set_global_assignment(params));
    acf()->remove_all_global_assignments_of_type(l_var(1325));
    ACF_MANAGER::hb_refuse_write_lock(false);
    // Neither of the two refused writes stored anything, and the removal called without the lock
    // left the empty project empty.
    EXPECT_EQ(0u, ACF_MANAGER::hb_num_assignments());

    acf()->write_lock(false);
    // The write lock nests by depth. Two locks give depth 2, the first unlock leaves 1 and the
    // project still locked, the second reaches 0, and a third has nothing to release and trips the
    // depth check.
    acf()->write_lock(false);
    EXPECT_EQ(2, ACF_MANAGER::hb_write_lock_depth());
    EXPECT_TRUE(acf()->set_global_assignment(params));
    acf()->write_unlock(true);
    EXPECT_TRUE(acf()->is_write_locked());
    acf()->write_unlock(true);
    EXPECT_FALSE(acf()->is_write_locked());
    EXPECT_INTERNAL_ERROR(acf()->write_unlock(true), "l_state().write_depth > 0");

    // The read lock follows the same rules with its own depth: a refused lock adds nothing, so
    // after the one granted lock the depth is 1, and the second unlock fails.
    ACF_MANAGER::hb_refuse_read_lock(true);
    acf()->read_lock();
    EXPECT_FALSE(acf()->is_read_locked());
    ACF_MANAGER::hb_refuse_read_lock(false);
    acf()->read_lock();
    EXPECT_EQ(1, ACF_MANAGER::hb_read_lock_depth());
    acf()->read_unlock();
    EXPECT_INTERNAL_ERROR(acf()->read_unlock(), "l_state().read_depth > 0");
}

// Eight writes leave six lines. The repeated "a.vcd" adds nothing, and 394 takes the place of 393
// at the top instead of moving to the end.
TEST_F(AssignmentsTest, ReplaceInPlaceOrAppend) {
    EXPECT_TRUE(write(false, l_request(1324), "393"));
    EXPECT_TRUE(write(false, l_request(1332), "a.vcd"));
    EXPECT_TRUE(write(false, l_request(1332), "b.vcd"));
    EXPECT_TRUE(write(false, l_request(1332), "a.vcd")); // already there: no second copy
    EXPECT_TRUE(write(false, l_request(1324), "394"));   // replaced where it stands
    // The entity is part of what identifies an assignment, so this value for "sub" is appended and
    // the entity-free 394 stays.
    EXPECT_TRUE(write(false, l_request(1324, nullptr, "sub"), "392"));
    EXPECT_TRUE(write(true, l_request(1330, nullptr, "top", "top"), "top.vcd"));
    // Variable 1330 can hold several values for one target and entity: a different text is added
    // beside the first one, not written over it.
    EXPECT_TRUE(write(true, l_request(1330, nullptr, "top", "top"), "top.vcd_0"));
    EXPECT_EQ("global 1324 394\n"
              "global 1332 a.vcd\n"
              "global 1332 b.vcd\n"
              "global 1324 392 entity sub\n"
              "instance 1330 top top.vcd entity top\n"
              "instance 1330 top top.vcd_0 entity top\n",
              ACF_MANAGER::hb_dump());
}

TEST_F(AssignmentsTest, MatchingOfReads) {
    // The two orders are deliberate: 1324 has its entity-free line first, 1327 has its entity line
    // first. A search that simply took the first usable line would answer 393 for entity "sub"
    // instead of 394.
    load("global 1324 393\n"
         "global 1324 394 entity sub\n"
         "section 1327 s1 one.vcd entity top\n"
         "section 1327 s1 any.vcd\n"
         "section 1327 s2 two.saf\n"
         "instance 1330 |top|u1 s1 entity top\n"
         "instance 1330 |top|u2 s2\n");
    struct CASE {
        const char* name;
        bool instance;
        int variable;
        const char* section;
        const char* entity;
        const char* target;
        const char* expected; // null: no value
    };
    // A request without an entity takes the first line that fits otherwise. With an entity, an
    // equal one is preferred, then a line without an entity; a line of a different entity is not
    // used. Sections are stricter: a missing section does not mean any section, so 1327 without
    // one finds nothing although three lines exist. A missing target, however, does match any
    // instance.
    const CASE cases[] = {
        {"no entity asked: first", false, 1324, nullptr, nullptr, nullptr, "393"},
        {"equal entity wins", false, 1324, nullptr, "sub", nullptr, "394"},
        {"entity-free applies to others", false, 1324, nullptr, "other", nullptr, "393"},
        {"equal entity wins over earlier", false, 1327, "s1", "top", nullptr, "one.vcd"},
        {"other entity takes entity-free", false, 1327, "s1", "x", nullptr, "any.vcd"},
        {"section must match", false, 1327, "s3", nullptr, nullptr, nullptr},
        {"no section is a section of its own", false, 1327, nullptr, nullptr, nullptr, nullptr},
        {"global read skips instances", false, 1330, nullptr, nullptr, nullptr, nullptr},
        {"instance by target", true, 1330, nullptr, nullptr, "|top|u2", "s2"},
        {"instance of other entity", true, 1330, nullptr, "x", "|top|u1", nullptr},
        {"instance any target", true, 1330, nullptr, "top", nullptr, "s1"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const ACF_MGR_INPUT_PARAMETERS params =
            l_request(c.variable, c.section, c.entity, c.target);
        const char* value = c.instance ? acf()->get_instance_assignment(params)
                                       : acf()->get_global_assignment(params);
        if (c.expected == nullptr)
            EXPECT_EQ(nullptr, value);
        else
            EXPECT_STREQ(c.expected, value);
    }
    // Collections gather every line that applies, where a single read picks one. Entity "top" gets
    // |top|u1 by equality and |top|u2 because it has no entity, so two; "x" gets only |top|u2. In
    // section s1, "top" likewise gets both one.vcd and any.vcd.
    ASSERT_EQ(2u, acf()->get_instance_assignment_coll(l_request(1330, nullptr, "top")).size());
    ASSERT_EQ(1u, acf()->get_instance_assignment_coll(l_request(1330, nullptr, "x")).size());
    ASSERT_EQ(2u, acf()->get_global_assignment_coll(l_request(1327, "s1", "top")).size());
}

TEST_F(AssignmentsTest, DefaultsAndStoredText) {
    load("global 1331 \"\"\n");
    ACF_MGR_INPUT_PARAMETERS params = l_request(1324);
    EXPECT_EQ(nullptr, acf()->get_global_assignment(params));
    // The default travels in the request and comes back as text, so it is parsed like a stored
    // value. The fallback of -1 differs from 392, which proves that the default was used.
    params.set_enum_default(392);
    EXPECT_EQ(392, acf_enum_from_text(acf()->get_global_assignment(params), -1));
    // The unmodified read ignores the default in the request and answers null when nothing is
    // stored.
    EXPECT_EQ(nullptr, acf()->get_global_unmodified_assignment(params));

    ACF_MGR_INPUT_PARAMETERS flag = l_request(1325);
    flag.set_bool_default(false);
    // The fallback is true, the opposite of the default, so a false result can only come from the
    // default in the request.
    EXPECT_FALSE(acf_bool_from_text(acf()->get_global_assignment(flag), true));

    // Present but empty is a stored text, not an absent one.
    EXPECT_STREQ("", acf()->get_global_unmodified_assignment(l_request(1331)));

    struct CASE {
        const char* text;
        bool as_bool;
        int as_enum;
    };
    // The second argument of both parsers is what they return for text they cannot read. With true
    // as the bool fallback only "off" and "FALSE" give false, while "394", "x" and the empty text
    // fall through to true. 2147483648 is one more than a 32-bit int holds, so it gives the
    // fallback instead of wrapping to a negative number.
    const CASE cases[] = {{"ON", true, -1},     {"off", false, -1},      {"True", true, -1},
                          {"FALSE", false, -1}, {"394", true, 394},      {"x", true, -1},
                          {"", true, -1},       {"2147483648", true, -1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.as_bool, acf_bool_from_text(c.text, true));
        EXPECT_EQ(c.as_enum, acf_enum_from_text(c.text, -1));
    }
    // Null, which is what a read without a value returns, is accepted and gives the fallback, so
    // callers may pass a read's result straight in.
    EXPECT_FALSE(acf_bool_from_text(nullptr, false));
}

TEST_F(AssignmentsTest, CollectionsSurviveLaterWrites) {
    load("global 1332 sim/Top.VCD\nglobal 1332 x/top.vcd\n");
    // The collection holds pointers to assignments, so they have to stay valid while the store
    // grows.
    const ACF_ASSIGNMENT_COLL coll = acf()->get_global_assignment_coll(l_request(1332));
    ASSERT_EQ(2u, coll.size());
    // Writing while walking a collection is what converting old-style files does.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(write(false, l_request(1327, ("s" + std::to_string(i)).c_str()), "n"));
    EXPECT_STREQ("sim/Top.VCD", coll[0]->get_value(false));
    EXPECT_STREQ("x/top.vcd", coll[1]->get_value(false));
    // A global assignment reports its missing target as an empty text, not as null.
    EXPECT_STREQ("", coll[1]->get_target());
}

TEST_F(AssignmentsTest, RemoveAllOfAVariable) {
    // The removal takes assignments with an entity and those in a section along with the plain
    // global ones, but not instance assignments. Of the six lines, both 1332 lines and two of the
    // three 1500 lines go, and the instance for "top" stays.
    load("global 1332 a.vcd\n"
         "global 1324 394\n"
         "global 1332 b.vcd entity sub\n"
         "instance 1500 top keep\n"
         "global 1500 gone\n"
         "section 1500 s gone\n");
    acf()->write_lock(false);
    acf()->remove_all_global_assignments_of_type(l_var(1332));
    acf()->remove_all_global_assignments_of_type(l_var(1500));
    acf()->write_unlock(true);
    EXPECT_EQ("global 1324 394\ninstance 1500 top keep\n", ACF_MANAGER::hb_dump());
}

TEST_F(AssignmentsTest, SectionsOfAType) {
    EXPECT_FALSE(acf()->check_if_assignments_exist_for_section(l_input_file_section, nullptr));
    // The section "other" has an assignment too, but under a variable outside the type asked for,
    // so it must not be counted.
    load("section 1500 other x\n"
         "section 1327 top.vcd sim/Top.VCD\n"
         "section 1326 top.vcd 363\n"
         "section 1328 top.vcd_0 \"10 ns\"\n");
    EXPECT_TRUE(acf()->check_if_assignments_exist_for_section(l_input_file_section, nullptr));
    // An empty section id asks the same as null: whether the type has a section at all.
    EXPECT_TRUE(acf()->check_if_assignments_exist_for_section(l_input_file_section, ""));
    EXPECT_TRUE(acf()->check_if_assignments_exist_for_section(l_input_file_section, "top.vcd_0"));
    EXPECT_FALSE(acf()->check_if_assignments_exist_for_section(l_input_file_section, "top.vcd_1"));
    EXPECT_FALSE(acf()->check_if_assignments_exist_for_section(l_input_file_section, "other"));
    // The section id alone is not enough: top.vcd exists, but not under section type 13.
    EXPECT_FALSE(acf()->check_if_assignments_exist_for_section(
        static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(13), "top.vcd"));
    // The id top.vcd is listed once although two assignments, 1327 and 1326, use it.
    EXPECT_EQ((std::vector<std::string>{"top.vcd", "top.vcd_0"}),
              ACF_MANAGER::hb_section_ids(l_input_file_section));
    // The invalid type is the excluded lower bound of the range check, so asking with it is an
    // internal error and not just a "no".
    EXPECT_INTERNAL_ERROR(
        acf()->check_if_assignments_exist_for_section(ACF_CATEGORY_SECTION_TYPE_INVALID, nullptr),
        "section_type > ACF_CATEGORY_SECTION_TYPE_INVALID && section_type < "
        "ACF_CATEGORY_SECTION_TYPE_MAX");
}

TEST_F(AssignmentsTest, ManagerProjectAndCommits) {
    EXPECT_NE(nullptr, acf());
    EXPECT_TRUE(acf()->is_project_open());
    // While unavailable, the manager is handed out as null, so a caller has to test the pointer
    // before using it. It is made available again before acf() is used below.
    ACF_MANAGER::hb_set_available(false);
    EXPECT_EQ(nullptr, ACF_MANAGER::get_acf_manager());
    ACF_MANAGER::hb_set_available(true);

    ACF_MANAGER::hb_set_project_open(false);
    ACF_MANAGER::hb_open_project_succeeds(false);
    // open_project() returns 0 for success and something else for failure, and a failed open
    // leaves the project closed.
    EXPECT_NE(0, acf()->open_project("/p", "top", "rev", false, false, true, true, true));
    EXPECT_FALSE(acf()->is_project_open());
    ACF_MANAGER::hb_open_project_succeeds(true);
    EXPECT_EQ(0, acf()->open_project("/p", "top", "rev", false, false, true, true, true));
    EXPECT_TRUE(acf()->is_project_open());
    // The failed attempt is logged as well, so the successful call is entry 1, not entry 0.
    ASSERT_EQ(2u, ACF_MANAGER::hb_open_log().size());
    const HB_ACF_OPEN_CALL& call = ACF_MANAGER::hb_open_log()[1];
    EXPECT_EQ("/p", call.path);
    EXPECT_EQ("top", call.name);
    EXPECT_EQ("rev", call.revision);
    // Comparing the five flags as one sequence also catches two that were swapped on the way into
    // the log.
    EXPECT_EQ((std::vector<bool>{false, false, true, true, true}),
              std::vector<bool>(call.flags, call.flags + 5));

    // The process id in the name keeps test processes that run at the same time from writing to
    // one file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("vante_acf_commit_" + std::to_string(getpid())))
            .string();
    ACF_MANAGER::hb_set_commit_file(file.c_str());
    EXPECT_TRUE(write(false, l_request(1325), "ON"));
    acf()->commit_files_to_disk(true, false);
    EXPECT_EQ(1, ACF_MANAGER::hb_commit_count());
    std::ifstream committed(file);
    std::string line;
    std::getline(committed, line);
    // The committed file uses the same text form as the dump.
    EXPECT_EQ("global 1325 ON", line);
    // The stream is still open here; on POSIX, removing an open file only takes its name away.
    std::remove(file.c_str());

    // The reset clears the counters, assignments and log and leaves the project open, which is the
    // state a test starts from.
    hb_host_reset_all();
    EXPECT_EQ(0, ACF_MANAGER::hb_commit_count());
    EXPECT_EQ(0u, ACF_MANAGER::hb_num_assignments());
    EXPECT_TRUE(ACF_MANAGER::hb_open_log().empty());
    EXPECT_TRUE(ACF_MANAGER::get_acf_manager()->is_project_open());
}

TEST_F(AssignmentsTest, MisuseIsAHostInternalError) {
    // A default-constructed request names no valid variable, so even a read with it is an internal
    // error. ACF_VARIABLE_TYPE_MAX, used further down, is the upper bound and is itself excluded.
    EXPECT_INTERNAL_ERROR(acf()->get_global_assignment(ACF_MGR_INPUT_PARAMETERS()),
                          "variable > ACF_VARIABLE_TYPE_INVALID && variable < "
                          "ACF_VARIABLE_TYPE_MAX");
    EXPECT_EQ("HOST", MSG_INTERNAL_ERROR::hb_last().module);
    EXPECT_INTERNAL_ERROR(acf()->get_instance_assignment_coll(l_request(ACF_VARIABLE_TYPE_MAX)),
                          "variable > ACF_VARIABLE_TYPE_INVALID && variable < "
                          "ACF_VARIABLE_TYPE_MAX");
}

TEST_F(AssignmentsTest, ProjectFileRoundTrip) {
    // The text mixes what the reader must accept: a comment, an empty line, a CRLF ending, leading
    // blanks, needless quotes, escapes, and a # that is part of a quoted value.
    const char* text = "# power input files\n"
                       "\n"
                       "global 1325 on\r\n"
                       "   global 311 \"|top\"\n"
                       "section 1327 top.vcd \"sim dir/Top.VCD\" entity top\n"
                       "section 1328 top.vcd \"10 ns\"\n"
                       "instance 1330 |top|u1 top.vcd section top.vcd entity top\n"
                       "global 1331 \"q\\\"uote\\\\back\\nline\\ttab\"\n"
                       "global 1336 \"#not a comment\"\n";
    load(text);
    const std::string dump = ACF_MANAGER::hb_dump();
    // Quotes come back only where the value needs them: |top loses its quotes, while values with a
    // space, a quote or a # keep theirs.
    EXPECT_EQ("global 1325 ON\n"
              "global 311 |top\n"
              "section 1327 top.vcd \"sim dir/Top.VCD\" entity top\n"
              "section 1328 top.vcd \"10 ns\"\n"
              "instance 1330 |top|u1 top.vcd section top.vcd entity top\n"
              "global 1331 \"q\\\"uote\\\\back\\nline\\ttab\"\n"
              "global 1336 \"#not a comment\"\n",
              dump);
    // In memory the value is unescaped, with a real quote, backslash, newline and tab; the escapes
    // exist only in the file form.
    EXPECT_STREQ("q\"uote\\back\nline\ttab", acf()->get_global_assignment(l_request(1331)));
    EXPECT_STREQ("|top", hb_acf_get_option_text(l_var(311)));
    EXPECT_EQ(nullptr, hb_acf_get_option_text(l_var(1403)));

    const std::string file =
        (std::filesystem::temp_directory_path() / ("vante_acf_project_" + std::to_string(getpid())))
            .string();
    ASSERT_TRUE(hb_acf_save_project_file(file.c_str()));
    // After the reset the second dump can only come from the file, and with the project closed
    // first, the load must also be what opens it.
    hb_host_reset_all();
    ACF_MANAGER::hb_set_project_open(false);
    ASSERT_TRUE(hb_acf_load_project_file(file.c_str()));
    EXPECT_EQ(dump, ACF_MANAGER::hb_dump());
    EXPECT_TRUE(ACF_MANAGER::get_acf_manager()->is_project_open());
    std::remove(file.c_str());

    int line = -1;
    std::string error;
    EXPECT_FALSE(hb_acf_load_project_file(file.c_str(), &line, &error));
    EXPECT_EQ(0, line);
    EXPECT_FALSE(error.empty());
}

TEST_F(AssignmentsTest, BadProjectLines) {
    struct CASE {
        const char* name;
        const char* text;
        int line;
    };
    const CASE cases[] = {
        {"unknown kind", "global 1325 ON\nglobl 1325 ON\n", 2},
        {"too few words", "global 1325\n", 1},
        {"not a number", "global x1325 ON\n", 1},
        {"variable 0", "global 0 x\n", 1},
        {"variable too large", "global 2000 x\n", 1},
        {"bad bool", "# c\nglobal 1325 yes\n", 2},
        {"bad enum", "global 1324 none\n", 1},
        {"not a value of the input-file choice", "global 1325 ON\nglobal 1324 395\n", 2},
        {"wrong scope", "global 1327 a.vcd\n", 1},
        {"section option on a global line", "global 1324 393 section s\n", 1},
        {"unknown option", "instance 1330 top s entitty top\n", 1},
        {"option without value", "instance 1330 top s entity\n", 1},
        {"option twice", "global 1331 a entity x entity y\n", 1},
        {"extra word", "global 1331 a b\n", 1},
        {"unterminated quote", "global 1331 \"a b\n", 1},
        {"quote inside a word", "global 1331 a\"b\n", 1},
        {"word after a quote", "global 1331 \"a\"b\n", 1},
        {"unknown escape", "global 1331 \"a\\qb\"\n", 1},
        {"empty section id", "section 1327 \"\" a.vcd\n", 1},
        {"window start with a wrong unit", "section 1327 w a.vcd\nsection 1328 w \"10 nss\"\n", 2},
        {"negative window end", "section 1329 w \"-5 ns\"\n", 1},
        {"window start without digits", "section 1328 w ns\n", 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the failing load something to damage: the dump must still show exactly this
        // assignment afterwards.
        load("global 1324 392\n");
        int line = -1;
        std::string error;
        EXPECT_FALSE(hb_acf_load_project_text(c.text, &line, &error));
        EXPECT_EQ(c.line, line);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ("global 1324 392\n", ACF_MANAGER::hb_dump()); // the project stays as it was
    }
    // A NUL byte would cut a value short where it goes on as a C text.
    int line = -1;
    std::string error;
    // The length is passed because a string built from the literal alone would end at the NUL.
    // That would leave 32 of the 35 characters, ending in a valid "global 1331 a", and the load
    // would succeed.
    EXPECT_FALSE(hb_acf_load_project_text(std::string("global 1331 ok.saf\nglobal 1331 a\0b\n", 35),
                                          &line, &error));
    EXPECT_EQ(2, line);
    EXPECT_EQ("a NUL byte in the line", error);
    EXPECT_EQ("global 1324 392\n", ACF_MANAGER::hb_dump());
}

} // namespace
