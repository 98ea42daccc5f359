// The host's vector waveform data: reading the stand-in's text format, the channel lookups by
// name and by instance name, the nine-level values, and the files it refuses.
#include "hostlib_files/fio.h"
#include "hostlib_waveforms/vdb.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// Writes small waveform files to the temporary directory, reads them into a VDB_DATA object and
// checks the channels found there or the line at which reading was refused. Good input is queried
// by text name and by a design's instance name, which must lead to the same channel. Refusals are
// tested on an object that already holds data, because a failed read must also clear what an
// earlier one left.
class WaveformsTest : public HostTest {};

// A file of this process in the temporary directory, which other test processes share.
std::string l_write(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + name;
    // Binary mode keeps the \r\n endings as written. The temporary stream is closed at the end of
    // this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST_F(WaveformsTest, ReadsChannelsInFileOrder) {
    HB_DESIGN d;
    HB_LCELL cell = d.add_lcell("u1|q");
    // Mixes what the reader has to tolerate: comments before the header and after END, a blank
    // line, \r\n endings and spaces around the fields. The cell named u1\|q is listed under the
    // top-level name as top\|u1\|q.
    const std::string path =
        l_write("waveforms_good.vwf", "# comment\r\n\n  VWF_HOST 1\r\n"
                                      "CHANNEL   top|u1|q  \n0 0\n100 1\n50 2\n"
                                      "CHANNEL top|pad~result\n-7 6\n"
                                      "END\n# trailing comment\n");
    VDB_DATA data(0);
    ASSERT_TRUE(data.read_from_disk(FIO_PATH(path.c_str()), 9, 1, d.cap()->get_m_action_pt_tree()));
    EXPECT_EQ(2u, data.hb_num_channels());
    EXPECT_EQ(d.cap()->get_m_action_pt_tree(), data.hb_tree());
    VDB_CHANNEL* channel = data.find_channel(cell.out->get_instance_name());
    ASSERT_NE(nullptr, channel);
    EXPECT_EQ(channel, data.find_channel("top|u1|q"));
    ASSERT_EQ(3, channel->get_num_transitions());
    // Kept as written: the library does not sort times.
    EXPECT_EQ(100, channel->get_time(1));
    EXPECT_EQ(50, channel->get_time(2));
    EXPECT_EQ(2, channel->get_value(2).get_level());
    // No cell was added for this name, so a channel needs no counterpart in the design.
    VDB_CHANNEL* pad = data.find_channel("top|pad~result");
    ASSERT_NE(nullptr, pad);
    EXPECT_EQ(-7, pad->get_time(0));
    // Names match as a whole; the leading part of a channel's name finds nothing.
    EXPECT_EQ(nullptr, data.find_channel("top|u1"));
    EXPECT_EQ(nullptr, data.find_channel(static_cast<const char*>(nullptr)));
    EXPECT_EQ(nullptr, data.find_channel(static_cast<const HDB_INSTANCE_NAME*>(nullptr)));
    // Three transitions give the indexes 0 to 2, so 3 is refused, and so is a negative index.
    EXPECT_INTERNAL_ERROR(channel->get_time(3), "transition index in range");
    EXPECT_INTERNAL_ERROR(channel->get_value(-1), "transition index in range");

    // Of the nine levels just 0 and 3 count as zero.
    for (int level = 0; level <= VDB_NINE_LEVEL_MAX; ++level)
        EXPECT_EQ(level == 0 || level == 3, VDB_VALUE_NINE_LEVEL(level).is_zero()) << level;
}

TEST_F(WaveformsTest, RefusesBadFilesAndLeavesNoChannel) {
    struct CASE {
        const char* name;
        const char* text;
        int error_line;
    };
    // The last number is the line, counted from 1, where the reader notices the problem, which can
    // be after its cause: a channel without transitions is noticed on the next CHANNEL or END
    // line. A missing END is reported one past the last line, so three lines give 4, and an empty
    // file gives 1. The time 9223372036854775808 is 2^63, one more than a signed 64-bit number
    // holds.
    const CASE cases[] = {
        {"empty", "", 1},
        {"no header", "CHANNEL a\n0 0\nEND\n", 1},
        {"version 2", "VWF_HOST 2\nCHANNEL a\n0 0\nEND\n", 1},
        {"transition before a channel", "VWF_HOST 1\n0 0\nEND\n", 2},
        {"three fields", "VWF_HOST 1\nCHANNEL a\n0 0 1\nEND\n", 3},
        {"time not a number", "VWF_HOST 1\nCHANNEL a\n1e3 0\nEND\n", 3},
        {"time above i64", "VWF_HOST 1\nCHANNEL a\n9223372036854775808 0\nEND\n", 3},
        {"level 9", "VWF_HOST 1\nCHANNEL a\n0 9\nEND\n", 3},
        {"level of two digits", "VWF_HOST 1\nCHANNEL a\n0 01\nEND\n", 3},
        {"channel without name", "VWF_HOST 1\nCHANNEL \n0 0\nEND\n", 2},
        {"channel without transitions", "VWF_HOST 1\nCHANNEL a\nCHANNEL b\n0 0\nEND\n", 3},
        {"last channel empty", "VWF_HOST 1\nCHANNEL a\nEND\n", 3},
        {"channel twice", "VWF_HOST 1\nCHANNEL a\n0 0\nCHANNEL a\n0 1\nEND\n", 4},
        {"text after END", "VWF_HOST 1\nCHANNEL a\n0 0\nEND\n0 1\n", 5},
        {"no END", "VWF_HOST 1\nCHANNEL a\n0 0\n", 4},
    };
    const std::string good = l_write("waveforms_one.vwf", "VWF_HOST 1\nCHANNEL a\n0 0\nEND\n");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        VDB_DATA data(0);
        // Loads a channel "a" first, so the checks after the failed read show that old data is
        // dropped along with whatever the bad file had supplied.
        ASSERT_TRUE(data.read_from_disk(FIO_PATH(good.c_str()), 9, 1, nullptr));
        const std::string path = l_write("waveforms_bad.vwf", c.text);
        EXPECT_FALSE(data.read_from_disk(FIO_PATH(path.c_str()), 9, 1, nullptr));
        EXPECT_EQ(c.error_line, data.get_error_line());
        EXPECT_EQ(0u, data.hb_num_channels());
        EXPECT_EQ(nullptr, data.find_channel("a"));
    }

    VDB_DATA data(0);
    EXPECT_FALSE(data.read_from_disk(FIO_PATH("/nonexistent/dir/x.vwf"), 9, 1, nullptr));
    EXPECT_EQ(0, data.get_error_line());
    // The file is the good one, so these two refusals come from the arguments: 8 in place of 9,
    // then 2 in place of 1.
    EXPECT_FALSE(data.read_from_disk(FIO_PATH(good.c_str()), 8, 1, nullptr));
    EXPECT_FALSE(data.read_from_disk(FIO_PATH(good.c_str()), 9, 2, nullptr));
    EXPECT_EQ(0u, data.hb_num_channels());
}

} // namespace
