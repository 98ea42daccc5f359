// Tests of the Signal Activity File writer: whole files compared with tests/data/saf/<case>.golden
// (run with VANTE_UPDATE_GOLDEN=1 to rewrite them, then review the diff), the header lines that
// change from run to run, customer releases, files that cannot be written, the flag names, and
// internal errors by their texts.
#include "power/vante/vante_saf_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "hostlib_buildinfo/ver.h"
#include "hostlib_files/fio.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_textutil/gen.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_velmora_ini.h"
#include "testsupport/hb_design.h"
#include "testsupport/hb_golden.h"
#include "testsupport/host_test.h"

namespace {

// Prefix of a header line up to its opening space. The quoted value follows it directly, so the
// text serves both to recognise the line and to rebuild it.
const char l_name_line[] = "# Signal Activity File Name: ";
const char l_date_line[] = "# Created On: ";

// The file with its two run-dependent header lines (path and time) replaced by fixed texts.
std::string l_normalised(const std::string& text) {
    // Works line by line: a line whose start matches a prefix is rebuilt with a placeholder, and
    // the others pass through unchanged.
    std::istringstream in(text);
    std::string line;
    std::string result;
    while (std::getline(in, line)) {
        // rfind with start position 0 can only match at the very beginning, so a prefix that turns
        // up later in a line leaves that line alone.
        if (line.rfind(l_name_line, 0) == 0)
            line = std::string(l_name_line) + "\"<path>\"";
        else if (line.rfind(l_date_line, 0) == 0)
            line = std::string(l_date_line) + "\"<date>\"";
        // getline drops the line end, so it is put back here; the result ends in a newline even if
        // the input did not.
        result += line + "\n";
    }
    return result;
}

// Compares a written file with its golden file, or rewrites the golden file when
// VANTE_UPDATE_GOLDEN is 1.
void l_expect_golden(const std::string& golden_case, const std::string& written_path) {
    // Normalising comes before the comparison, so a rewritten golden file also holds the
    // placeholders and stays the same from run to run.
    const std::string golden = std::string(VANTE_TEST_DATA_DIR) + "/saf/" + golden_case + ".golden";
    const std::string text = l_normalised(hb_read_file(written_path));
    hb_expect_golden(golden, text);
}

// Sets both values of a record and the flags whose bits are in the mask. Bit n stands for the
// enumerator with value n: 0x6 sets flags 1 and 2, STATIC_PROBABILITY_FROM_SIMULATION and
// TOGGLE_RATE_FROM_USER. Flags are only added; one that is already set stays set when its bit is
// 0.
void l_set(VANTE_OUTPUT_SIGNAL_DATA* record, float toggle_rate, float static_probability,
           unsigned flags) {
    record->set_toggle_rate(toggle_rate);
    record->set_static_probability(static_probability);
    for (int flag = 0; flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX; ++flag) {
        if ((flags >> flag) & 1u)
            record->set_flag_value(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag), true);
    }
}

// The design of the writer tests:
//   top|in (input pad), top|in~combout, top|bp (bidirectional pad), top|bp~combout,
//   top|u1|c, top|u1|z, top|u1|t, top|u1|clip, top|u1|sub|q, top|u1|dead (an unconnected
//   register output, no valid power term), top|h (a terminal's name that has a child, top|h|inner)
//   and top|dangling (a name without terminal).
struct WRITER_DESIGN {
    // Adds the cells first, then the connections, and the store last, over the finished design.
    // Each cell output except that of dead is connected here, because a signal without a
    // connection gets no line in the file.
    WRITER_DESIGN() {
        in = d.add_io("in", HB_IO_INPUT);
        bp = d.add_io("bp", HB_IO_BIDIR);
        c = d.add_lcell("u1|c");
        z = d.add_lcell("u1|z");
        t = d.add_lcell("u1|t");
        clip = d.add_lcell("u1|clip");
        q = d.add_ff("u1|sub|q");
        dead = d.add_ff("u1|dead");
        h = d.add_lcell("h");
        inner = d.add_lcell("h|inner");
        d.name("dangling");
        d.connect(in.combout, c.in[0]);
        d.connect(c.out, q.d);
        d.connect(z.out, c.in[1]);
        d.connect(t.out, c.in[2]);
        d.connect(clip.out, c.in[3]);
        d.connect(q.q, h.in[0]);
        d.connect(h.out, inner.in[0]);
        d.connect(inner.out, bp.datain);
        d.connect(bp.combout, z.in[0]);
        store = std::make_unique<VANTE_SA_DATA>(d.chip_entry(), d.cap());
    }
    // The record of one output. For the bidirectional pad's padio this is the record written as
    // bp~result; the one written as bp~output needs the separate call used in fill().
    VANTE_OUTPUT_SIGNAL_DATA* rec(const CDB_ATOM_OTERM* oterm) const {
        return store->get_output_signal_data(oterm);
    }
    // Values of every kind the writer formats.
    void fill() {
        // Mask 0x3 marks both values as coming from simulation.
        l_set(rec(in.combout), 2000, 0.25f, 0x3);
        l_set(rec(bp.padio), 10, 0.1f, 0x3);
        // The second record of the same pad. Its values and mask differ from those of the first,
        // so mixing up the two would show in the file.
        l_set(store->get_bidir_padio_output_signal_data(bp.padio, true), 20, 0.2f, 0xC);
        l_set(rec(bp.combout), 1, 1, 0x30);
        l_set(rec(c.out), 12500000, 0.5f, 0x3);
        // Zeros that were set count as values, unlike values never set: this record must give the
        // line "z 0x0 0 0".
        l_set(rec(z.out), 0, 0, 0);
        // Only the toggle rate is set, so l_set cannot be used here. The record stays without a
        // static probability and must give no signal line.
        rec(t.out)->set_toggle_rate(5);
        rec(t.out)->set_flag_value(TOGGLE_RATE_FROM_USER, true);
        // Above the maximum of 3.0e10 from SetUp, so the rate is cut to 3e+10 and flag 9 is added:
        // mask 0x3 becomes 0x203.
        l_set(rec(clip.out), 4.0e10f, 0.999999f, 0x3);
        // Seven digits, to show rounding to six significant ones: the file must say 123457.
        l_set(rec(q.q), 123456.7f, 0.0001f, 0x6);
        l_set(rec(h.out), 3, 0.3f, 0x3);
        l_set(rec(inner.out), 4, 0.4f, 0x3);
        // Has both values, so the only reason for its missing line is the unconnected output.
        l_set(rec(dead.q), 5, 0.5f, 0x3);
        store->set_toggle_percentage(12.5f);
        store->set_percentage_of_time_signals_spent_in_unknown_state(0);
    }

    HB_DESIGN d;
    HB_IO in, bp;
    HB_LCELL c, z, t, clip, h, inner;
    HB_FF q, dead;
    std::unique_ptr<VANTE_SA_DATA> store; // destroyed before the design
};

// Gives each test a fresh temporary directory and a fixed toggle rate limit, with the customer
// release setting off.
class SafWriterTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // With this setting off, names without values appear as lines starting with "#", which
        // several tests look for.
        hb_cfg_set("power_customer_release", "off");
        // The limit that the clip signal of WRITER_DESIGN exceeds; its expected line depends on
        // this number.
        ASSERT_TRUE(VANTE_OUTPUT_SIGNAL_DATA::set_max_toggle_rate(3.0e10f));
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vante_saf_writer_XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in the buffer itself, so pattern must be writable
        // and holds the real directory name only after the call.
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_dir = pattern;
    }
    void TearDown() override {
        // The error_code form of remove_all reports failures without throwing, so the base class's
        // TearDown still runs when the directory cannot be removed.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
        HostTest::TearDown();
    }
    // Writes the store's file as the power analyzer does; the result of the writer.
    static bool write(VANTE_SA_DATA* store, const std::string& path) {
        // The writer gets a pointer to this path, so the path is declared first and outlives it.
        FIO_PATH fio_path(path.c_str());
        VANTE_SAF_WRITER writer(store, &fio_path);
        return writer.write_out_signal_activity_file(false, false);
    }

    std::string m_dir; // the test's own directory
};

TEST_F(SafWriterTest, WrittenFilesEqualTheirGoldenFiles) {
    struct CASE {
        const char* golden;
        bool fill; // values and percentages set
    };
    // The first case has values of every kind; the second has a store in which nothing was set.
    const CASE cases[] = {{"netlist_store", true}, {"empty_store", false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.golden);
        // Starts each round with a clean host, so the message check below sees only the messages
        // of this round.
        reset_host();
        WRITER_DESIGN s;
        if (c.fill)
            s.fill();
        const std::string path = m_dir + "/" + c.golden + ".saf";
        EXPECT_TRUE(write(s.store.get(), path));
        EXPECT_MSG_IDS({221012});
        ASSERT_NE(nullptr, find_msg(221012));
        EXPECT_EQ("Created Signal Activity File " +
                      std::string(FIO_PATH(path.c_str()).fullpath().c_str()),
                  find_msg(221012)->text);
        l_expect_golden(c.golden, path);
    }
}

TEST_F(SafWriterTest, NumbersMasksAndPadLinesAreWrittenAsTheFormatSays) {
    WRITER_DESIGN s;
    s.fill();
    const std::string path = m_dir + "/a.saf";
    ASSERT_TRUE(write(s.store.get(), path));
    const std::string text = hb_read_file(path);
    // Each fragment starts with a newline, so the indentation is checked too: one space per
    // hierarchy level, as in " u1;", "  c" and "   q". Fragments of several lines also prove that
    // nothing stands between them, for example no line for t between z and clip.
    for (const char* line : {
             "\nFORMAT_VERSION 1;\n",
             "\nDEFINE_FLAG TOGGLE_RATE_FROM_SIMULATION 0x1;\n",
             "\nDEFINE_FLAG TOGGLE_RATE_CLIPPED_TO_MAX 0x200;\n\nBEGIN_OUTPUT_SIGNAL_INFO;\n",
             "\n in~combout 0x3 2000 0.25;\n",
             "\n bp~result 0x3 10 0.1;\n bp~output 0xc 20 0.2;\n",
             "\n bp~combout 0x30 1 1;\n",
             "\n u1;\n  c 0x3 1.25e+07 0.5;\n  z 0x0 0 0;\n  clip 0x203 3e+10 0.999999;\n",
             "\n  sub;\n   q 0x6 123457 0.0001;\n",
             "\n h 0x3 3 0.3;\n",
             "\nEND_OUTPUT_SIGNAL_INFO;\n\nTOGGLE_PERCENTAGE 12.5;\n\n"
             "PERCENTAGE_OF_TIME_SIGNALS_IN_UNKNOWN_STATE 0;\n\n",
         }) {
        EXPECT_NE(std::string::npos, text.find(line)) << "missing:\n" << line;
    }
    // A record with one value, the children of a signal name, an invalid power term and a name
    // without terminal give no line.
    for (const char* absent : {"\n  t ", "inner", "dead", "dangling", "#  sub"})
        EXPECT_EQ(std::string::npos, text.find(absent)) << absent;
    // The input pad's own name has no values, as those belong to in~combout. Its line keeps the
    // usual indentation behind a leading "#".
    EXPECT_NE(std::string::npos, text.find("\n# in;\n"));
}

TEST_F(SafWriterTest, SignalLinesOfAnyLengthAreWrittenAlike) {
    // Names of every short length, whose characters all differ so that a piece copied from the
    // wrong place shows, and names on both sides of the length up to which a line is formatted
    // in place.
    const size_t lengths[] = {1,  2,  3,  4,  5,  7,  8,  9,  15,   16,   17,
                              31, 32, 33, 40, 64, 65, 4094, 4095, 4096, 6000};
    auto name_of = [](size_t length) {
        // 54 different characters; the -1 below leaves out the terminating zero. Longer names
        // start over, so character 54 is "a" again.
        static const char l_characters[] = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQR";
        std::string name;
        for (size_t i = 0; i < length; ++i)
            name.push_back(l_characters[i % (sizeof l_characters - 1)]);
        return name;
    };
    HB_DESIGN d;
    std::vector<HB_LCELL> cells;
    for (size_t length : lengths)
        cells.push_back(d.add_lcell(name_of(length).c_str()));
    // A signal below hierarchy lines of every depth from 1 to 40.
    std::string deep;
    for (int level = 1; level <= 40; ++level)
        deep += "d" + std::to_string(level) + "|";
    cells.push_back(d.add_lcell((deep + "q").c_str()));
    // Connects the cells in a ring, the last output feeding the first cell, so that no output is
    // left unconnected and every signal gets its line.
    for (size_t i = 0; i < cells.size(); ++i)
        d.connect(cells[i].out, cells[(i + 1) % cells.size()].in[0]);
    VANTE_SA_DATA store(d.chip_entry(), d.cap());
    for (const HB_LCELL& cell : cells)
        l_set(store.get_output_signal_data(cell.out), 7, 0.5f, 0x3);
    const std::string path = m_dir + "/long.saf";
    ASSERT_TRUE(write(&store, path));
    const std::string text = hb_read_file(path);
    for (size_t length : lengths) {
        // The names are prefixes of one another, so the newline and space in front and the mask
        // behind are needed to match exactly one length.
        const std::string line = "\n " + name_of(length) + " 0x3 7 0.5;\n";
        EXPECT_NE(std::string::npos, text.find(line)) << "name of " << length;
    }
    // One continuous text from d1 with one space to d40 with 40, then q with 41, so a missing,
    // repeated or wrongly indented level breaks the match.
    std::string lines = "\n";
    for (int level = 1; level <= 40; ++level)
        lines += std::string(static_cast<size_t>(level), ' ') + "d" + std::to_string(level) + ";\n";
    lines += std::string(41, ' ') + "q 0x3 7 0.5;\n";
    EXPECT_NE(std::string::npos, text.find(lines));
}

TEST_F(SafWriterTest, TheHeaderNamesTheFileTheTimeAndTheTool) {
    struct CASE {
        bool simulator;
        bool glitch_filtering;
        const char* creator;
    };
    // The first argument chooses the tool named in the header; glitch filtering is mentioned only
    // for the Simulator.
    const CASE cases[] = {
        {false, true, "# This file was created by the Velmora(R) II Lumetra Power Analyzer."},
        {true, true,
         "# This file was created by the Velmora(R) II Simulator with glitch filtering enabled."},
        {true, false,
         "# This file was created by the Velmora(R) II Simulator with glitch filtering disabled."},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.creator);
        WRITER_DESIGN s;
        // A relative path is written under its full form.
        const std::filesystem::path cwd = std::filesystem::current_path();
        // The directory is changed so that the relative path resolves inside the test's own
        // directory. It is restored before any ASSERT, since a failing one would leave the rest of
        // the process in a directory that is about to be removed.
        std::filesystem::current_path(m_dir);
        // The directory sub is never created, so the file can be written only if "sub/.." is
        // folded away before opening.
        FIO_PATH fio_path("sub/../header.saf");
        VANTE_SAF_WRITER writer(s.store.get(), &fio_path);
        bool written = writer.write_out_signal_activity_file(c.simulator, c.glitch_filtering);
        std::filesystem::current_path(cwd);
        ASSERT_TRUE(written);
        const std::string text = hb_read_file(m_dir + "/header.saf");
        // canonical() resolves symbolic links in the temporary path, because the current directory
        // is also reported in its resolved form.
        const std::string expected_start =
            std::string(gen_get_legal_text("# ").c_str()) + "\n" + l_name_line + "\"" +
            std::filesystem::canonical(m_dir).string() + "/header.saf\"\n";
        EXPECT_EQ(expected_start, text.substr(0, expected_start.size()));
        EXPECT_TRUE(std::regex_search(
            text, std::regex("\n# Created On: \"\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\"\n")));
        EXPECT_NE(std::string::npos,
                  text.find("\n# Created By: \"" + std::string(ver_get_full_version(true)) +
                            "\"\n" + c.creator + "\n\nFORMAT_VERSION 1;\n\n"));
    }
}

// The setting must be on before the first call of instance(), and the assertion proves that it was
// picked up. Signals with values are still written; only the "# in;" line of a normal run
// disappears.
TEST_F(SafWriterTest, ACustomerReleaseLeavesOutSignalsWithoutValues) {
    // The settings are read once per process: this test's own process reads them here.
    EXPECT_IN_FRESH_PROCESS({
        hb_cfg_set("power_customer_release", "on");
        ASSERT_TRUE(VANTE_VELMORA_INI::instance()->get_customer_release());
        WRITER_DESIGN s;
        s.fill();
        const std::string path = m_dir + "/a.saf";
        ASSERT_TRUE(write(s.store.get(), path));
        const std::string text = hb_read_file(path);
        EXPECT_EQ(std::string::npos, text.find("\n# in;"));
        EXPECT_NE(std::string::npos, text.find("\n in~combout 0x3 2000 0.25;\n"));
    });
}

TEST_F(SafWriterTest, AFileThatCannotBeWrittenIsReportedAndNeverCreated) {
    struct CASE {
        const char* name;
        std::string path;
    };
    // The two cases fail at different moments: the first when opening, while /dev/full opens
    // normally and refuses the data when it is written out. Both must end in the same message and
    // a false result.
    const CASE cases[] = {
        {"directory that does not exist", m_dir + "/no/such/dir/a.saf"},
        {"a device that takes no data", "/dev/full"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        WRITER_DESIGN s;
        s.fill();
        EXPECT_FALSE(write(s.store.get(), c.path));
        EXPECT_MSG_IDS({221013});
        ASSERT_NE(nullptr, find_msg(221013));
        EXPECT_EQ("Attempting to write to Signal Activity File " + c.path +
                      ", but the file could not be opened",
                  find_msg(221013)->text);
        // The writer links names to their terminals while it works; a failed write must clear
        // these links as well.
        for (const CDB_ATOM_OTERM* oterm : {s.in.combout, s.c.out, s.bp.padio})
            EXPECT_EQ(nullptr, oterm->get_instance_name()->get_oterm_link());
    }
}

TEST_F(SafWriterTest, AnExistingFileIsReplacedAndEveryWriteLinksAndUnlinksNames) {
    WRITER_DESIGN s;
    const std::string path = m_dir + "/a.saf";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the writer runs. It is long, so that a leftover part would show.
    std::ofstream(path) << std::string(100000, 'x');
    // Points the name of c to another cell's terminal. The write must neither use this link nor
    // leave it behind.
    s.c.out->get_instance_name()->set_oterm_link(s.q.q); // a link left from before
    EXPECT_TRUE(write(s.store.get(), path));
    EXPECT_TRUE(has_debug_line_containing("Output file " + path +
                                          " already exists, will attempt to overwrite with new "
                                          "version."));
    const std::string first = hb_read_file(path);
    // Looks for five in a row, since a single x also occurs in masks such as 0x3.
    EXPECT_EQ(std::string::npos, first.find(std::string(5, 'x')));
    // Nothing has been set in the store yet, so c appears only as a "#" line; after fill() the
    // same store must give it a real one.
    EXPECT_NE(std::string::npos, first.find("\n#  c;\n"));
    s.fill();
    EXPECT_TRUE(write(s.store.get(), path));
    EXPECT_NE(std::string::npos, hb_read_file(path).find("\n  c 0x3 1.25e+07 0.5;\n"));
    for (const CDB_ATOM_OTERM* oterm : {s.in.combout, s.c.out, s.bp.padio, s.q.q})
        EXPECT_EQ(nullptr, oterm->get_instance_name()->get_oterm_link());
}

TEST_F(SafWriterTest, FlagNames) {
    // Indexed by enumerator value, so the order matters. The last entry belongs to
    // VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX itself, which is why the loop below includes it.
    const char* const names[] = {
        "TOGGLE_RATE_FROM_SIMULATION",
        "STATIC_PROBABILITY_FROM_SIMULATION",
        "TOGGLE_RATE_FROM_USER",
        "STATIC_PROBABILITY_FROM_USER",
        "TOGGLE_RATE_FROM_USER_DEFAULT",
        "STATIC_PROBABILITY_FROM_USER_DEFAULT",
        "TOGGLE_RATE_FROM_VECTORLESS_ESTIMATION",
        "STATIC_PROBABILITY_FROM_VECTORLESS_ESTIMATION",
        "TOGGLE_RATE_ASSUMED_ZERO",
        "TOGGLE_RATE_CLIPPED_TO_MAX",
        "OUTPUT_SIGNAL_MAX_FLAG",
    };
    for (int flag = 0; flag <= VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX; ++flag)
        EXPECT_STREQ(names[flag], vante_get_user_string_for_enum(
                                      static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag)));
    // The nearest values outside the valid range 0 to 10, one on each side.
    for (int flag : {-1, 11})
        EXPECT_INTERNAL_ERROR(
            vante_get_user_string_for_enum(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag)),
            "Invalid flag");
}

TEST_F(SafWriterTest, BrokenInvariantsAreInternalErrors) {
    FIO_PATH path((m_dir + "/a.saf").c_str());
    {
        WRITER_DESIGN s;
        EXPECT_INTERNAL_ERROR(VANTE_SAF_WRITER(nullptr, &path), "vante_sa_data != NULL");
        EXPECT_INTERNAL_ERROR(VANTE_SAF_WRITER(s.store.get(), nullptr), "fio_path != NULL");
        // Makes an allocation fail, so that the constructor finds m_body null although both of its
        // arguments are valid.
        MEM_MANAGER::hb_fail_after(1);
        EXPECT_INTERNAL_ERROR(VANTE_SAF_WRITER(s.store.get(), &path), "m_body != NULL");
    }
    {
        // An action point without a design root.
        HDB_NAME_MGR names;
        hb_set_current_name_mgr(&names);
        names.hb_create_root("top");
        HDB_ACTION_PT_INSTANCE no_root(nullptr);
        // Building the store and the writer works without a root; the error comes only when the
        // file is written.
        VANTE_SA_DATA store(&no_root);
        VANTE_SAF_WRITER writer(&store, &path);
        EXPECT_INTERNAL_ERROR(
            static_cast<void>(writer.write_out_signal_activity_file(false, false)),
            "root_name != NULL");
        // The current manager must be reset before names goes out of scope, or the global pointer
        // would dangle.
        hb_set_current_name_mgr(nullptr);
    }
    {
        // A name-only store over names of a manager that is no longer the current one.
        HDB_NAME_MGR names;
        HDB_INSTANCE_NAME* root = names.hb_create_root("top");
        // Together with the root this makes six names, while small below has only its root, so ids
        // from this manager run past the range of the other.
        for (int i = 0; i < 5; ++i)
            root->hb_add_child(("n" + std::to_string(i)).c_str());
        HDB_NAME_MGR small;
        small.hb_create_root("other");
        hb_set_current_name_mgr(&names);
        HDB_ACTION_PT_INSTANCE cap(root);
        VANTE_SA_DATA store(&cap);
        // Switched only after the store was built over names, so the writer checks the store's
        // name ids against the limit of the smaller manager.
        hb_set_current_name_mgr(&small);
        VANTE_SAF_WRITER writer(&store, &path);
        EXPECT_INTERNAL_ERROR(
            static_cast<void>(writer.write_out_signal_activity_file(false, false)),
            "iname_id < ::hdb_get_current_name_mgr()->get_next_iname_id()");
        hb_set_current_name_mgr(nullptr);
    }
}

} // namespace
