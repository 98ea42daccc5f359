// INI variables: on/off and integer texts, read counts, reset, and the settings file format.
#include "hostlib_common/host_reset.h"
#include "hostlib_settings/cfg.h"
#include "testsupport/host_test.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Variables are written through the hb_cfg_ calls or a settings file and read back through the
// cfg_ functions, which turn one stored text into a switch, an integer or a plain string. Text
// that a reader does not accept gives the caller's default instead of an error. The variables and
// their read counts are shared by all callers until reset_host clears them. The file tests check
// the return value, the error line and the reason together, since a failed load can still have set
// variables.
class CfgTest : public HostTest {};

TEST_F(CfgTest, OnOffTextsAndTheDefault) {
    struct CASE {
        const char* text; // null: unset
        bool when_default_off;
        bool when_default_on;
    };
    // Letter case is ignored but the whole text must match, so "on " with its trailing blank is
    // not "on". Such text, like empty or unset, gives whichever default the caller passed.
    const CASE cases[] = {
        {"on", true, true},  {"ON", true, true},    {"True", true, true},    {"yes", true, true},
        {"1", true, true},   {"off", false, false}, {"FALSE", false, false}, {"no", false, false},
        {"0", false, false}, {"2d", false, true},   {"2d ", false, true},    {"on ", false, true},
        {"", false, true},   {"onx", false, true},  {nullptr, false, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(unset)");
        if (c.text != nullptr)
            hb_cfg_set("pat_dump_all", c.text);
        else
            hb_cfg_unset("pat_dump_all");
        EXPECT_EQ(c.when_default_off, cfg_is_on("pat_dump_all"));
        EXPECT_EQ(c.when_default_on, cfg_is_on("pat_dump_all", true));
    }
}

TEST_F(CfgTest, IntegersNeedTheWholeText) {
    struct CASE {
        const char* text;
        int value;
    };
    // -7 is the fallback, a value no accepted text here produces. Blanks on either side are
    // refused, as is 99999999999, which does not fit an int, while 2147483647 is the largest that
    // does.
    const CASE cases[] = {
        {"12", 12},  {"-1", -1},  {"+3", 3},           {"0", 0},
        {" 12", -7}, {"12 ", -7}, {"1.5", -7},         {"", -7},
        {"abc", -7}, {"-", -7},   {"99999999999", -7}, {"2147483647", 2147483647}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        hb_cfg_set("vante_vcd_stop_after_percent", c.text);
        EXPECT_EQ(c.value, cfg_get_int_value("vante_vcd_stop_after_percent", -7));
    }
    EXPECT_EQ(-1, cfg_get_int_value("unset_variable", -1));
}

TEST_F(CfgTest, ValuesReadCountsAndReset) {
    // An unset variable reads as an empty string, not null, and this read is counted as well.
    EXPECT_STREQ("", cfg_get_value("vante_max_toggle_rate"));
    hb_cfg_set("vante_max_toggle_rate", "1e9");
    EXPECT_STREQ("1e9", cfg_get_value("vante_max_toggle_rate"));
    cfg_is_on("vante_max_toggle_rate");
    cfg_get_int_value("vante_max_toggle_rate", 0);
    // Four reads: two of the string, one as a switch and one as an integer. The kind of reader
    // makes no difference.
    EXPECT_EQ(4, hb_cfg_read_count("vante_max_toggle_rate"));
    EXPECT_EQ(0, hb_cfg_read_count("never_read"));

    reset_host();
    EXPECT_EQ(0, hb_cfg_read_count("vante_max_toggle_rate"));
    EXPECT_STREQ("", cfg_get_value("vante_max_toggle_rate"));
}

TEST_F(CfgTest, SettingsFile) {
    std::string path =
        testing::TempDir() + "cfg_test_settings_" + std::to_string(getpid()) + ".ini";
    {
        // Binary mode keeps the "\r\n" below as written. The inner block closes the stream, so the
        // text is on disk before the load.
        std::ofstream out(path, std::ios::binary);
        out << "# comment line\n"
               "\n"
               "pat_dump_all = on\n"
               "  vante_force_power_supply_a_b=-1\r\n"
               "no equals sign here\n"
               "print_only_inputs_to_tbl_file=\n"
               "pat_dump_all=off\n"
               "=value without a name\n";
    }
    int error_line = -1;
    EXPECT_FALSE(hb_cfg_load_file(path.c_str(), &error_line));
    // The line number counts from 1 and includes comment and blank lines, so the line without an
    // equals sign is 5.
    EXPECT_EQ(5, error_line);
    EXPECT_FALSE(cfg_is_on("pat_dump_all", true)); // the later line wins
    EXPECT_EQ(-1, cfg_get_int_value("vante_force_power_supply_a_b", 5));
    EXPECT_STREQ("", cfg_get_value("print_only_inputs_to_tbl_file"));

    {
        std::ofstream out(path, std::ios::binary);
        out << "vante_clock_domain_dump=yes\n";
    }
    EXPECT_TRUE(hb_cfg_load_file(path.c_str(), &error_line));
    EXPECT_EQ(0, error_line);
    EXPECT_TRUE(cfg_is_on("vante_clock_domain_dump"));
    std::remove(path.c_str());
    std::string reason;
    EXPECT_FALSE(hb_cfg_load_file(path.c_str(), &error_line, &reason));
    EXPECT_EQ(0, error_line);
    EXPECT_EQ("no such file", reason);
}

// A settings file that cannot be read loads nothing and says why; none of them makes the load
// wait or read on without end.
TEST_F(CfgTest, UnreadableSettingsFiles) {
    const std::string fifo = testing::TempDir() + "cfg_test_fifo_" + std::to_string(getpid());
    // Nothing opens this FIFO for writing, so a plain blocking open for reading would hang here.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    struct CASE {
        std::string path;
        const char* reason;
    };
    // Each path fails at a different step: /dev/zero would never reach an end of file, and
    // /proc/self/mem looks like a regular file but fails when read.
    const CASE cases[] = {
        {testing::TempDir(), "it is a directory"},
        {fifo, "the FIFO gave no data"},
        {"/dev/zero", "it is not a regular file"},
        {"/proc/self/mem", "Input/output error"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        int error_line = -1;
        std::string reason;
        EXPECT_FALSE(hb_cfg_load_file(c.path.c_str(), &error_line, &reason));
        EXPECT_EQ(0, error_line);
        EXPECT_EQ(c.reason, reason);
    }
    std::remove(fifo.c_str());
}

} // namespace
