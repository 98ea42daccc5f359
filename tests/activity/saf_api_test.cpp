// Tests of the writing facade over a name-only store: the signal lines of childless names, clipped
// and half-set values, names never set, percentages, the simulator's creator line, repeated
// writes, names made after the facade, and internal errors by their texts.
#include "power/vante/vante_saf_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "hostlib_files/fio.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_output_signal_data.h"
#include "testsupport/hb_golden.h"
#include "testsupport/host_test.h"

namespace {

// The hierarchy of the facade tests: top|u1 and top|u2|a, top|u2|b, top|u3 (all made current).
struct API_NAMES {
    // The manager is made current before the first name exists, because the facade checks a name's
    // id against the next id of the current manager.
    API_NAMES() {
        hb_set_current_name_mgr(&mgr);
        root = mgr.hb_create_root("top");
        u1 = root->hb_add_child("u1");
        u2 = root->hb_add_child("u2");
        a = u2->hb_add_child("a");
        b = u2->hb_add_child("b");
        u3 = root->hb_add_child("u3");
        cap = std::make_unique<HDB_ACTION_PT_INSTANCE>(root);
    }
    // The body of a destructor runs before the members are destroyed, so the global pointer is
    // cleared while mgr still lives.
    ~API_NAMES() { hb_set_current_name_mgr(nullptr); }

    // Declared first and therefore destroyed last: cap, which is built on a name of this manager,
    // goes before it.
    HDB_NAME_MGR mgr;
    HDB_INSTANCE_NAME* root;
    HDB_INSTANCE_NAME *u1, *u2, *a, *b, *u3;
    std::unique_ptr<HDB_ACTION_PT_INSTANCE> cap; // the action point rooted at root
};

// The signal section of a written file: the lines between its begin and end statements that are
// neither empty nor the two format comments.
std::vector<std::string> l_section_lines(const std::string& path) {
    // A path that cannot be opened gives an empty list, the same as a file without a signal
    // section.
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    bool inside = false;
    while (std::getline(in, line)) {
        // The two statement lines only switch the state and are not collected. Collected lines
        // keep their leading blanks, since those carry the depth of a name.
        if (line == "BEGIN_OUTPUT_SIGNAL_INFO;")
            inside = true;
        else if (line == "END_OUTPUT_SIGNAL_INFO;")
            inside = false;
        else if (inside && !line.empty() && line.rfind("# <", 0) != 0 &&
                 line.rfind("# Output Signal", 0) != 0)
            lines.push_back(line);
    }
    return lines;
}

class SafApiTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        hb_cfg_set("power_customer_release", "off");
        // The maximum is static and shared by all records, so it is set here rather than taken
        // from an earlier test. The expected 3e+10 of a clipped rate rests on it.
        ASSERT_TRUE(VANTE_OUTPUT_SIGNAL_DATA::set_max_toggle_rate(3.0e10f));
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the name of the new directory.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vante_saf_api_XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_dir = pattern;
    }
    void TearDown() override {
        // With an error_code argument remove_all reports trouble through it instead of throwing
        // out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
        HostTest::TearDown();
    }
    // Writes through the facade; the file's path.
    std::string write(VANTE_SAF_API& api, const char* name, bool glitch_filtering = false) {
        std::string path = m_dir + "/" + name;
        FIO_PATH fio_path(path.c_str());
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed write is
        // recorded and the path is returned all the same.
        EXPECT_TRUE(api.write_out_signal_activity_file(&fio_path, glitch_filtering));
        return path;
    }

    std::string m_dir; // the test's own directory
};

// The names cover the outcomes of one write. Mask 0x3 means both values are there and come from
// simulation. Clipping adds 0x200, so 4e10 on a becomes 3e+10 under 0x203. The half-set b gives no
// line, u2 appears without its values to place its child, and u3 becomes a comment line.
TEST_F(SafApiTest, ChildlessNamesWithBothValuesAreWrittenAsSimulationValues) {
    API_NAMES n;
    VANTE_SAF_API api(n.cap.get());
    api.set_output_signal_data(n.u1, 2000, 0.25f);
    api.set_output_signal_data(n.a, 4.0e10f, 0.5f);          // clipped
    api.set_output_signal_data(n.b, POWER_FLOAT_OPEN, 0.5f); // one value only
    api.set_output_signal_data(n.u2, 7, 0.7f);               // has children: never written
    api.set_output_signal_data(n.u3, POWER_FLOAT_OPEN, POWER_FLOAT_OPEN); // a record, no values
    const std::string path = write(api, "a.saf");
    // A successful write posts this one message. Neither the clipped rate nor the half-set value
    // adds another.
    EXPECT_MSG_IDS({221012});
    // Names never set have no record and give no line.
    EXPECT_EQ(
        (std::vector<std::string>{" u1 0x3 2000 0.25;", " u2;", "  a 0x203 3e+10 0.5;", "# u3;"}),
        l_section_lines(path));
    // A second call replaces both values and keeps both simulation flags.
    api.set_output_signal_data(n.u1, 10, 1);
    EXPECT_EQ(" u1 0x3 10 1;", l_section_lines(write(api, "b.saf"))[0]);
}

TEST_F(SafApiTest, PercentagesAreWrittenOnlyOnceSet) {
    API_NAMES n;
    VANTE_SAF_API api(n.cap.get());
    const std::string none = hb_read_file(write(api, "none.saf"));
    EXPECT_EQ(std::string::npos, none.find("PERCENTAGE"));
    api.set_toggle_percentage(37.5f);
    api.set_percentage_of_time_signals_spent_in_unknown_state(100);
    EXPECT_NE(std::string::npos, hb_read_file(write(api, "both.saf"))
                                     .find("END_OUTPUT_SIGNAL_INFO;\n\nTOGGLE_PERCENTAGE 37.5;\n\n"
                                           "PERCENTAGE_OF_TIME_SIGNALS_IN_UNKNOWN_STATE 100;\n\n"));
    // The bound is inclusive, as the accepted 100 above shows for the other percentage.
    // POWER_FLOAT_OPEN passes this check too and stands for a percentage that is not set.
    EXPECT_INTERNAL_ERROR(api.set_toggle_percentage(100.5f),
                          "(toggle_percentage == POWER_FLOAT_OPEN) || ((toggle_percentage >= "
                          "0.0) && (toggle_percentage <= 100.0))");
}

TEST_F(SafApiTest, TheCreatorLineTellsTheGlitchFiltering) {
    API_NAMES n;
    VANTE_SAF_API api(n.cap.get());
    // Both passes use one facade and one path, and the text is read back before the next pass
    // writes again.
    for (bool glitch_filtering : {true, false}) {
        SCOPED_TRACE(glitch_filtering);
        const std::string text = hb_read_file(write(api, "a.saf", glitch_filtering));
        EXPECT_NE(std::string::npos,
                  text.find(std::string("\n# This file was created by the Velmora(R) II "
                                        "Simulator with glitch filtering ") +
                            (glitch_filtering ? "enabled." : "disabled.") + "\n"));
    }
}

TEST_F(SafApiTest, WritingTwiceGivesTheSameSignalLinesAndAFailedWriteIsReported) {
    API_NAMES n;
    VANTE_SAF_API api(n.cap.get());
    api.set_output_signal_data(n.a, 12500000, 0.5f);
    EXPECT_EQ(l_section_lines(write(api, "one.saf")), l_section_lines(write(api, "two.saf")));
    // The two successful writes above posted messages of their own, which would otherwise stand
    // before 221013 in the list compared below.
    hb_msg_clear();
    // The parent directories do not exist, so the file cannot be created.
    FIO_PATH nowhere((m_dir + "/no/such/dir/a.saf").c_str());
    EXPECT_FALSE(api.write_out_signal_activity_file(&nowhere, true));
    EXPECT_MSG_IDS({221013});
}

TEST_F(SafApiTest, ANameMadeAfterTheFacadeCanBeSetAndIsWritten) {
    API_NAMES n;
    VANTE_SAF_API api(n.cap.get());
    // This child turns u3 from a childless name into a parent, so u3 is written as a bare
    // positioning line although it has no record. A rate of 1 with a probability of 0 is a full
    // pair: zero counts as a value.
    HDB_INSTANCE_NAME* later = n.u3->hb_add_child("later");
    api.set_output_signal_data(later, 1, 0);
    EXPECT_EQ((std::vector<std::string>{" u2;", " u3;", "  later 0x3 1 0;"}),
              l_section_lines(write(api, "a.saf")));
}

TEST_F(SafApiTest, BrokenInvariantsAreInternalErrors) {
    EXPECT_INTERNAL_ERROR(VANTE_SAF_API(nullptr), "hdb_action_pt_inst != NULL");
    API_NAMES n;
    // The argument picks the allocation that fails. At 1 the facade gets no m_impl; at 2 that one
    // succeeds and m_vante_sa_data is missing.
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_INTERNAL_ERROR(VANTE_SAF_API(n.cap.get()), "m_impl != NULL");
    MEM_MANAGER::hb_fail_after(2);
    EXPECT_INTERNAL_ERROR(VANTE_SAF_API(n.cap.get()), "m_vante_sa_data != NULL");

    VANTE_SAF_API api(n.cap.get());
    EXPECT_INTERNAL_ERROR(api.set_output_signal_data(nullptr, 1, 0), "iname != NULL");
    // The check compares ids, not managers. The current manager holds six names, so the foreign
    // chain is made eleven names long to give its last name an id beyond them.
    HDB_NAME_MGR other;
    HDB_INSTANCE_NAME* stranger = other.hb_create_root("x");
    for (int i = 0; i < 10; ++i)
        stranger = stranger->hb_add_child("y");
    EXPECT_INTERNAL_ERROR(api.set_output_signal_data(stranger, 1, 0),
                          "iname_id < ::hdb_get_current_name_mgr()->get_next_iname_id()");
    EXPECT_INTERNAL_ERROR(api.set_output_signal_data(n.u1, -2, 0),
                          "(toggle_rate == POWER_FLOAT_OPEN) || (toggle_rate >= 0.0)");
    FIO_PATH* no_path = nullptr;
    EXPECT_INTERNAL_ERROR(static_cast<void>(api.write_out_signal_activity_file(no_path, false)),
                          "fio_path != NULL");
}

} // namespace
