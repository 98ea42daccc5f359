// The VCD reader: line counting, missing and unreadable files under both settings of the
// continue-and-warn switch, the window texts of the scan's messages and the refusal of a window
// that ends before it starts, two files of one file set from the reader into the averaged store,
// the conversion with its messages and failures, the transient-current job's stop rule, the
// waveform branch, the status of each job, files cut before their values, pipes, FIFOs and
// devices read once, and the internal errors of broken arguments and failed allocations.
#include "power/vante/vante_vcd_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_files/fio.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vcd_reader_main.h"
#include "testsupport/hb_design.h"
#include "testsupport/hb_temp_cwd.h"
#include "testsupport/host_test.h"

// The line count of a file, which the reader keeps to itself.
class VANTE_VCD_READER_MAIN_TEST_ACCESS {
public:
    static bool count_lines_in_file(VANTE_VCD_READER_MAIN& reader, const MEM_STL_STRING& name,
                                    u64* lines) {
        return reader.count_lines_in_file(name, lines);
    }
};

namespace {

const char* const l_tag = "tests/models/vcd_reader_test";

bool l_count_lines(VANTE_VCD_READER_MAIN& reader, const MEM_STL_STRING& name, u64* lines) {
    return VANTE_VCD_READER_MAIN_TEST_ACCESS::count_lines_in_file(reader, name, lines);
}

// The files of tests/data/vcd_reader, copied into each test's working directory:
// - one.vcd: a is 1 from 0 to 40 ns (probability 1, no transition), b is 1 from 10 to 20 ns
//   (probability 0.25, two transitions in 40 ns); thirteen line breaks, the last line "#40" has
//   none;
// - two.vcd: a is 0 and b is 1 from 0 to 40 ns;
// - syntax_error_bad.vcd: a is 1 from 0 ns; the file breaks off with a syntax error after 10 ns;
// - wave.vwf: channel top|a is 1 for 100 ps, then 0 for 100 ps (its last transition, back to 1
//   at 200 ps, is not counted).
void l_copy_data_files() {
    for (const char* name : {"one.vcd", "two.vcd", "syntax_error_bad.vcd", "wave.vwf"}) {
        std::ifstream in(std::string(VANTE_TEST_DATA_DIR) + "/vcd_reader/" + name,
                         std::ios::binary);
        ASSERT_TRUE(in.good()) << name;
        std::ofstream out(name, std::ios::binary);
        out << in.rdbuf();
    }
}

void l_write(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

bool l_exists(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

// A file that exists but cannot be opened for reading, or "" when there is none: a file of our
// own without access rights, or, for a process that may open its own files whatever their rights,
// a write-only file of the system.
std::string l_unopenable_file(const HB_TEMP_CWD& cwd) {
    const std::string own = cwd.file("locked.vcd");
    l_write(own, "$enddefinitions $end\n");
    chmod(own.c_str(), 0);
    for (const std::string& name : {own, std::string("/proc/sys/vm/drop_caches")}) {
        std::FILE* file = std::fopen(name.c_str(), "rb");
        if (file != nullptr)
            std::fclose(file);
        else if (FIO_FILE_SYSTEM::exists(name.c_str()))
            return name;
    }
    return "";
}

// A file that exists and opens but whose reading fails (its first page is not mapped).
const char l_unreadable_file[] = "/proc/self/mem";

// A design with the logic cells a and b (outputs "top|a" and "top|b"), its activity store with
// the VCD files given on the command line (on the design's root, no window) and a reader. Made
// in a test's body, so that everything is gone before the leak check.
struct L_SETUP {
    explicit L_SETUP(const std::vector<std::string>& vcd_files) {
        a = design.add_lcell("a");
        b = design.add_lcell("b");
        design.connect(a.out, b.in[0]);
        design.connect(b.out, a.in[0]);
        vante_lib_set_cmp_facade(design.facade());
        store = new (l_tag) VANTE_SA_DATA(design.chip_entry(), design.cap());
        manager = vante_create_vante_input_file_manager(design.facade());
        MEM_STL_VECTOR<MEM_STL_STRING> names;
        for (const std::string& name : vcd_files)
            names.emplace_back(name.c_str());
        const bool glitch_filtering = false;
        EXPECT_TRUE(manager->set_input_files_from_command_line(true, names, &glitch_filtering));
        store->set_input_file_manager(manager);
        reader = vante_create_vante_vcd_reader(design.facade());
    }
    ~L_SETUP() {
        delete reader;
        delete store;
        vante_lib_set_cmp_facade(nullptr);
    }
    L_SETUP(const L_SETUP&) = delete;
    L_SETUP& operator=(const L_SETUP&) = delete;

    VANTE_OUTPUT_SIGNAL_DATA* data(const HB_LCELL& cell) const {
        return store->get_output_signal_data(cell.out);
    }
    VANTE_INPUT_FILE_DATA* record(u16 file_id) const {
        return manager->get_input_file_data(file_id);
    }

    HB_DESIGN design;                            // the design, its facade and netlist
    HB_LCELL a;                                  // cell "a"
    HB_LCELL b;                                  // cell "b"
    VANTE_SA_DATA* store = nullptr;              // owned
    VANTE_INPUT_FILE_MANAGER* manager = nullptr; // owned by the store
    VANTE_VCD_READER* reader = nullptr;          // owned
};

class VcdReaderTest : public HostTest {
protected:
    void TearDown() override {
        vante_lib_set_continue_and_warn_on_failure(false);
        vante_lib_set_cmp_facade(nullptr);
        HostTest::TearDown();
    }
};

// ---- Line counting --------------------------------------------------------------------------

TEST_F(VcdReaderTest, CountsNewlineBytesOfAFile) {
    HB_TEMP_CWD cwd;
    std::string long_text; // lines of 0 to 12 bytes over several 1 MiB blocks, and an open line
    for (int i = 0; i < 400000; ++i)
        long_text += std::string(static_cast<size_t>(i % 13), 'v') + "\n";
    long_text += "tail";
    struct CASE {
        const char* name;
        std::string text;
        u64 lines;
    };
    const CASE cases[] = {
        {"empty", "", 0},
        {"one line without a line break", "#0", 0},
        {"one line", "#0\n", 1},
        {"last line without a line break", "#0\n1!\n#10", 2},
        {"empty lines count", "\n\n\n", 3},
        {"carriage returns do not count", "a\r\nb\r\n\r", 2},
        {"newlines at every position of a word", "\n\n\n\n\n\n\n\n\n\nx\n\nyy\n", 13},
        {"several blocks", long_text, 400000},
        // Every byte a newline for longer than the per-byte counters can count without a fold.
        {"a long run of newlines", std::string(70001, '\n'), 70001},
    };
    HB_DESIGN design;
    VANTE_VCD_READER_MAIN reader(design.facade());
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        l_write("count.vcd", c.text);
        u64 lines = 99;
        EXPECT_TRUE(l_count_lines(reader, "count.vcd", &lines));
        EXPECT_EQ(c.lines, lines);
        EXPECT_EQ(VANTE_VCD_READER_STATUS_OK, reader.get_status());
        EXPECT_MSG_IDS({});
    }
}

TEST_F(VcdReaderTest, CountingAMissingFilePostsTheRuleOfTheSwitch) {
    HB_TEMP_CWD cwd;
    struct CASE {
        bool continue_and_warn;
        unsigned id;
        const char* text;
    };
    const CASE cases[] = {
        {false, 222005, "VCD file gone.vcd was not found"},
        {true, 222006, "VCD file gone.vcd was not found.  No VCD file will be used."},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.id);
        reset_host();
        vante_lib_set_continue_and_warn_on_failure(c.continue_and_warn);
        HB_DESIGN design;
        VANTE_VCD_READER_MAIN reader(design.facade());
        u64 lines = 99;
        EXPECT_FALSE(l_count_lines(reader, "gone.vcd", &lines));
        EXPECT_EQ(0u, lines);
        EXPECT_EQ(VANTE_VCD_READER_STATUS_FILE_NOT_FOUND, reader.get_status());
        EXPECT_MSG_IDS({c.id});
        ASSERT_NE(nullptr, find_msg(c.id));
        EXPECT_EQ(c.text, find_msg(c.id)->text);
        EXPECT_INTERNAL_ERROR(l_count_lines(reader, "gone.vcd", nullptr), "lines_in_file != 0");
    }
}

// ---- Activity scan --------------------------------------------------------------------------

TEST_F(VcdReaderTest, TwoFilesOfAFileSetReachTheAveragedStore) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    L_SETUP setup({"one.vcd", "two.vcd"});
    EXPECT_TRUE(setup.reader->scan_vcd_files_for_activity(setup.store));
    EXPECT_EQ(VANTE_VCD_READER_STATUS_OK, setup.reader->get_status());
    EXPECT_MSG_IDS({222002, 222003, 222002, 222003});
    EXPECT_EQ("Finished scan of VCD file two.vcd (0 ns to End of File) for signal static "
              "probabilities and transition densities",
              hb_msg_posted().back().text);

    // Each file's values are summed into the set of both files, then averaged.
    setup.store->average_all_simulation_file_signal_activities();
    EXPECT_FLOAT_EQ(0.5f, setup.data(setup.a)->get_static_probability());
    EXPECT_FLOAT_EQ(0.625f, setup.data(setup.b)->get_static_probability());
    EXPECT_FLOAT_EQ(0.0f, setup.data(setup.a)->get_toggle_rate());
    EXPECT_FLOAT_EQ(2.5e7f, setup.data(setup.b)->get_toggle_rate());
    EXPECT_TRUE(setup.data(setup.b)->get_flag_value(TOGGLE_RATE_FROM_SIMULATION));
    EXPECT_TRUE(setup.data(setup.b)->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION));
    EXPECT_EQ(2u, setup.manager->get_file_set_size(setup.data(setup.b)->get_sp_file_set_id()));
    // Toggling signals: b of a and b in the first file, none in the second.
    EXPECT_FLOAT_EQ(50.0f, setup.record(0)->get_toggle_percentage());
    EXPECT_FLOAT_EQ(0.0f, setup.record(1)->get_toggle_percentage());

    // The line count drives the progress: the open last line of the first file reaches 100.
    bool reached_end = false;
    for (const HB_PROGRESS_EVENT& event : setup.design.facade()->hb_progress_log())
        reached_end = reached_end || (!event.is_range && event.a == 100);
    EXPECT_TRUE(reached_end);
}

TEST_F(VcdReaderTest, AMissingFileStopsTheScanUnderEitherSwitch) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    struct CASE {
        bool continue_and_warn;
        unsigned id;
        bool result;
    };
    for (const CASE& c : {CASE{false, 222005, false}, CASE{true, 222006, true}}) {
        SCOPED_TRACE(c.id);
        reset_host();
        vante_lib_set_continue_and_warn_on_failure(c.continue_and_warn);
        L_SETUP setup({"one.vcd", "gone.vcd", "two.vcd"});
        EXPECT_EQ(c.result, setup.reader->scan_vcd_files_for_activity(setup.store));
        EXPECT_EQ(VANTE_VCD_READER_STATUS_FILE_NOT_FOUND, setup.reader->get_status());
        EXPECT_MSG_IDS({222002, 222003, c.id});
        ASSERT_NE(nullptr, find_msg(c.id));
        EXPECT_EQ("VCD file gone.vcd was not found", find_msg(c.id)->text.substr(0, 31));
        // The first file is stored; the file after the missing one is not read.
        EXPECT_FLOAT_EQ(1.0f, setup.data(setup.a)->get_static_probability());
        EXPECT_EQ(POWER_FLOAT_OPEN, setup.record(2)->get_toggle_percentage());
    }
}

TEST_F(VcdReaderTest, AFileThatCannotBeReadOrParsedIsAFailedFile) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    const std::string unopenable = l_unopenable_file(cwd);
    struct CASE {
        const char* name;
        std::string file;
        std::vector<unsigned> ids;
    };
    std::vector<CASE> cases = {
        {"syntax error", "syntax_error_bad.vcd", {222002, 222007, 222011, 222003, 222002, 222003}},
        {"reading fails", l_unreadable_file, {222002, 222007, 222011, 222003, 222002, 222003}},
    };
    // Without such a file on this machine the two cases above still cover the failed file.
    if (!unopenable.empty())
        cases.push_back({"does not open", unopenable, {222011, 222002, 222003}});
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        L_SETUP setup({c.file, "one.vcd"});
        // The scan goes on with the next file and stores what it read.
        EXPECT_TRUE(setup.reader->scan_vcd_files_for_activity(setup.store));
        EXPECT_EQ(VANTE_VCD_READER_STATUS_OK, setup.reader->get_status());
        EXPECT_MSG_IDS(c.ids);
        ASSERT_NE(nullptr, find_msg(222011));
        EXPECT_EQ("Can't parse VCD file \"" + c.file + "\"", find_msg(222011)->text);
        EXPECT_FLOAT_EQ(50.0f, setup.record(1)->get_toggle_percentage());
    }
}

TEST_F(VcdReaderTest, ActivityBeforeASyntaxErrorIsStored) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    L_SETUP setup({"syntax_error_bad.vcd"});
    EXPECT_TRUE(setup.reader->scan_vcd_files_for_activity(setup.store));
    EXPECT_FLOAT_EQ(1.0f, setup.data(setup.a)->get_static_probability());
    EXPECT_TRUE(setup.data(setup.a)->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION));
}

TEST_F(VcdReaderTest, ScanMessagesNameTheWindowOfEachFile) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    struct CASE {
        const char* start;
        const char* end;
        const char* window;
    };
    const CASE cases[] = {
        {nullptr, nullptr, "(0 ns to End of File)"},
        {nullptr, "20 ns", "(0 ns to 20 ns)"},
        {"10 ns", "30.5 ns", "(10 ns to 30.5 ns)"},
        {"5 ns", nullptr, "(5 ns to End of File)"},
        {"10 ns", "10 ns", "(10 ns to 10 ns)"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.window);
        reset_host();
        L_SETUP setup({"one.vcd"});
        if (c.start != nullptr)
            setup.record(0)->set_start_time(new (l_tag) BIG_TIME(c.start, false));
        if (c.end != nullptr)
            setup.record(0)->set_end_time(new (l_tag) BIG_TIME(c.end, false));
        EXPECT_TRUE(setup.reader->scan_vcd_files_for_activity(setup.store));
        ASSERT_EQ(std::vector<unsigned>({222002, 222003}), hb_msg_posted_ids());
        const std::string rest = std::string(" ") + c.window +
                                 " for signal static probabilities and transition densities";
        EXPECT_EQ("Starting scan of VCD file one.vcd" + rest, find_msg(222002)->text);
        EXPECT_EQ("Finished scan of VCD file one.vcd" + rest, find_msg(222003)->text);
    }
}

TEST_F(VcdReaderTest, AWindowThatEndsBeforeItStartsStopsTheScan) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    for (bool continue_and_warn : {false, true}) {
        SCOPED_TRACE(continue_and_warn);
        reset_host();
        vante_lib_set_continue_and_warn_on_failure(continue_and_warn);
        L_SETUP setup({"one.vcd", "one.vcd"});
        setup.record(0)->set_start_time(new (l_tag) BIG_TIME("20 ns", false));
        setup.record(0)->set_end_time(new (l_tag) BIG_TIME("10 ns", false));
        EXPECT_EQ(continue_and_warn, setup.reader->scan_vcd_files_for_activity(setup.store));
        EXPECT_EQ(VANTE_VCD_READER_STATUS_INVALID_TIME_WINDOW, setup.reader->get_status());
        // No time runs backwards in the file: the window is refused before it is read.
        EXPECT_MSG_IDS({222004});
        EXPECT_EQ(POWER_FLOAT_OPEN, setup.data(setup.a)->get_static_probability());
    }
}

// A file that never reaches its values (empty, cut inside its header, or declarations alone) or
// is cut inside a comment is a failed file of the scan and of the transient-current job; the
// conversion still takes a file of declarations alone.
TEST_F(VcdReaderTest, AFileCutBeforeItsValuesIsAFailedFileOfTheScan) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    const char* const texts[] = {
        "",
        "$date\n   cut inside the date",
        "$comment\n   cut inside a comment",
        "$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! a $end\n$upscope $end\n",
        "$var wire 1 ! a $end\n$enddefinitions $end\n#0\n1!\n#10\n$comment cut",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        reset_host();
        l_write("cut.vcd", text);
        L_SETUP setup({"cut.vcd", "one.vcd"});
        // The scan goes on with the next file.
        EXPECT_TRUE(setup.reader->scan_vcd_files_for_activity(setup.store));
        EXPECT_MSG_IDS({222002, 222011, 222003, 222002, 222003});
        EXPECT_EQ("Can't parse VCD file \"cut.vcd\"", find_msg(222011)->text);
        EXPECT_FLOAT_EQ(50.0f, setup.record(1)->get_toggle_percentage());

        // The transient-current job stops at it.
        hb_msg_clear();
        HOST_SIGNAL_ENERGY_TABLE energies;
        const double step_duration = 1.0;
        const double second_value = 0.0;
        MEM_STL_VECTOR<double> times;
        MEM_STL_VECTOR<double> currents;
        EXPECT_FALSE(setup.reader->generate_transient_current(
            setup.store, energies, &step_duration, &second_value, &times, &currents, false));
        EXPECT_MSG_IDS({222011});
    }
    // The conversion of an empty file or of declarations alone gives the header alone.
    for (const char* text : {texts[0], texts[3]}) {
        SCOPED_TRACE(text);
        reset_host();
        l_write("cut.vcd", text);
        L_SETUP setup({});
        EXPECT_TRUE(setup.reader->convert_vcd_to_tbl("cut.vcd", "cut.tbl", nullptr, nullptr));
        EXPECT_MSG_IDS({222000, 222001});
    }
}

// A pipe, a FIFO or a device is read once, without a line count: the values are those of the same
// text in a regular file, and the progress bar stays still. One that gives no data (a FIFO
// without writer, an empty device) is a file that cannot be read; no read waits for a writer
// that is not there.
TEST_F(VcdReaderTest, PipesFifosAndDevicesAreReadOnce) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    // A pipe holding one.vcd, known by its descriptor's path as a shell gives it for <(...).
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    const std::string text = cwd.read("one.vcd");
    ASSERT_EQ(static_cast<ssize_t>(text.size()), write(ends[1], text.data(), text.size()));
    close(ends[1]);
    const std::string pipe_name = "/dev/fd/" + std::to_string(ends[0]);
    {
        L_SETUP setup({pipe_name});
        EXPECT_TRUE(setup.reader->scan_vcd_files_for_activity(setup.store));
        EXPECT_MSG_IDS({222002, 222003});
        // one.vcd: a is 1 for all 40 ns, b for 10 of them with two transitions in 40 ns.
        EXPECT_FLOAT_EQ(1.0f, setup.data(setup.a)->get_static_probability());
        EXPECT_FLOAT_EQ(0.25f, setup.data(setup.b)->get_static_probability());
        EXPECT_FLOAT_EQ(5e7f, setup.data(setup.b)->get_toggle_rate());
        EXPECT_TRUE(setup.design.facade()->hb_progress_log().empty());
        EXPECT_TRUE(has_debug_line_containing(
            "is not a regular file: it is read once, without progress, and "
            "vante_vcd_stop_after_percent has no effect on it"));
    }
    close(ends[0]);

    ASSERT_EQ(0, mkfifo("no_writer.vcd", 0600));
    struct CASE {
        const char* name;
        std::vector<unsigned> scan_ids;
    };
    const CASE cases[] = {
        {"no_writer.vcd", {222011}},
        {"/dev/null", {222011}},
        // Its first byte is no character of a VCD file.
        {"/dev/zero", {222002, 222007, 222011, 222003}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        L_SETUP setup({c.name});
        EXPECT_TRUE(setup.reader->scan_vcd_files_for_activity(setup.store));
        EXPECT_MSG_IDS(c.scan_ids);
        hb_msg_clear();
        EXPECT_FALSE(setup.reader->convert_vcd_to_tbl(c.name, "x.tbl", nullptr, nullptr));
        const std::vector<unsigned> ids = hb_msg_posted_ids();
        EXPECT_EQ(1, std::count(ids.begin(), ids.end(), 222011u));
    }
}

TEST_F(VcdReaderTest, NoVcdFileIsASuccess) {
    L_SETUP setup({});
    EXPECT_TRUE(setup.reader->scan_vcd_files_for_activity(setup.store));
    EXPECT_MSG_IDS({});
}

TEST_F(VcdReaderTest, WaveformSettingReadsOnlyTheFirstFileAsAWaveform) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    hb_cfg_set("vante_read_vwf_file", "on");
    struct CASE {
        const char* name;
        const char* first_file;
        bool result;
        std::vector<unsigned> ids;
    };
    for (const CASE& c : {CASE{"read", "wave.vwf", true, {}},
                          CASE{"not read", "gone.vwf", false, {222005}}}) {
        SCOPED_TRACE(c.name);
        L_SETUP setup({c.first_file, "one.vcd"});
        EXPECT_EQ(c.result, setup.reader->scan_vcd_files_for_activity(setup.store));
        EXPECT_EQ(c.ids, hb_msg_posted_ids());
        hb_msg_clear();
        EXPECT_EQ(c.result ? 0.5f : POWER_FLOAT_OPEN,
                  setup.data(setup.a)->get_static_probability());
        EXPECT_EQ(POWER_FLOAT_OPEN, setup.data(setup.b)->get_static_probability());
    }
}

// ---- Conversion -----------------------------------------------------------------------------

TEST_F(VcdReaderTest, ConversionPostsItsMessagesAndTellsEveryFailure) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    const BIG_TIME t10("10 ns", false);
    const BIG_TIME t20("20 ns", false);
    struct CASE {
        const char* name;
        std::string vcd;
        std::string tbl;
        const BIG_TIME* start;
        const BIG_TIME* end;
        bool result;
        int status;
        std::vector<unsigned> ids;
        bool tbl_made;
    };
    const std::string unopenable = l_unopenable_file(cwd);
    std::vector<CASE> cases = {
        {"whole file", "one.vcd", "a.tbl", nullptr, nullptr, true, 0, {222000, 222001}, true},
        {"end before start", "one.vcd", "b.tbl", &t20, &t10, false, 2, {222004}, false},
        {"equal times", "one.vcd", "c.tbl", &t10, &t10, true, 0, {222000, 222001}, true},
        {"missing file", "gone.vcd", "d.tbl", nullptr, nullptr, false, 1, {222005}, false},
        {"syntax error", "syntax_error_bad.vcd", "e.tbl", nullptr, nullptr, false, 0,
         {222000, 222007, 222011, 222001}, true},
        {"TBL file cannot be made", "one.vcd", "no_dir/f.tbl", nullptr, nullptr, false, 0,
         {222000, 222001}, false},
    };
    if (!unopenable.empty())
        cases.push_back({"file does not open", unopenable, "g.tbl", nullptr, nullptr, false, 0,
                         {222011}, false});
    L_SETUP setup({});
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        hb_msg_clear();
        // The reader takes the window's times as the host holds them.
        BIG_TIME start = c.start != nullptr ? *c.start : BIG_TIME();
        BIG_TIME end = c.end != nullptr ? *c.end : BIG_TIME();
        EXPECT_EQ(c.result, setup.reader->convert_vcd_to_tbl(
                                c.vcd.c_str(), c.tbl.c_str(), c.start != nullptr ? &start : nullptr,
                                c.end != nullptr ? &end : nullptr));
        EXPECT_EQ(c.status, setup.reader->get_status());
        EXPECT_MSG_IDS(c.ids);
        EXPECT_EQ(c.tbl_made, l_exists(cwd.file(c.tbl)));
    }
    hb_msg_clear();
    ASSERT_TRUE(setup.reader->convert_vcd_to_tbl("one.vcd", "a.tbl", nullptr, nullptr));
    ASSERT_EQ(std::vector<unsigned>({222000, 222001}), hb_msg_posted_ids());
    EXPECT_EQ("Starting conversion of VCD file one.vcd to TBL file a.tbl", find_msg(222000)->text);
    EXPECT_EQ("Finished conversion of VCD file one.vcd to TBL file a.tbl", find_msg(222001)->text);
    EXPECT_EQ("%\n", cwd.read("a.tbl").substr(0, 2));
}

// ---- Transient current ----------------------------------------------------------------------

TEST_F(VcdReaderTest, TransientCurrentStopsAtTheFirstFailedFile) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    struct CASE {
        const char* name;
        std::vector<std::string> files;
        bool continue_and_warn;
        bool result;
        int status;
        std::vector<unsigned> ids;
    };
    const CASE cases[] = {
        {"one file", {"one.vcd"}, false, true, 0, {}},
        {"parse error", {"syntax_error_bad.vcd", "gone.vcd"}, false, false, 0, {222007, 222011}},
        {"parse error, go on", {"syntax_error_bad.vcd", "gone.vcd"}, true, true, 0, {222007, 222011}},
        {"missing file", {"one.vcd", "gone.vcd", "syntax_error_bad.vcd"}, false, false, 1, {222005}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        vante_lib_set_continue_and_warn_on_failure(c.continue_and_warn);
        L_SETUP setup(c.files);
        HOST_SIGNAL_ENERGY_TABLE energies;
        const double step_duration = 1.0;
        const double second_value = 0.0;
        MEM_STL_VECTOR<double> times;
        MEM_STL_VECTOR<double> currents;
        EXPECT_EQ(c.result,
                  setup.reader->generate_transient_current(setup.store, energies, &step_duration,
                                                           &second_value, &times, &currents,
                                                           false));
        EXPECT_EQ(c.status, setup.reader->get_status());
        EXPECT_MSG_IDS(c.ids);
        // The waveform starts at (0, 0); the files write no activity.
        ASSERT_FALSE(times.empty());
        EXPECT_EQ(0.0, times.front());
        EXPECT_EQ(0.0, currents.front());
        EXPECT_EQ(POWER_FLOAT_OPEN, setup.data(setup.a)->get_static_probability());
    }
}

// ---- Broken arguments -----------------------------------------------------------------------

TEST_F(VcdReaderTest, BrokenArgumentsAreInternalErrors) {
    HB_DESIGN design;
    VANTE_SA_DATA store(design.chip_entry(), design.cap());
    VANTE_VCD_READER_MAIN reader(design.facade());
    CMP_FACADE bare_facade;
    HOST_SIGNAL_ENERGY_TABLE energies;
    const double value = 1.0;
    MEM_STL_VECTOR<double> times;
    struct CASE {
        const char* condition;
        std::function<void()> call;
        std::function<void()> undo; // gives the design back what the call took
    };
    const std::function<void()> nothing = [] {};
    const CASE cases[] = {
        {"m_facade != 0", [] { delete vante_create_vante_vcd_reader(nullptr); }, nothing},
        {"m_cap_inst != 0", [&] { delete vante_create_vante_vcd_reader(&bare_facade); }, nothing},
        {"sa_data != 0", [&] { (void)reader.scan_vcd_files_for_activity(nullptr); }, nothing},
        {"input_file_manager != 0", [&] { (void)reader.scan_vcd_files_for_activity(&store); },
         nothing},
        {"sa_data != 0",
         [&] {
             (void)reader.generate_transient_current(nullptr, energies, &value, &value, &times,
                                                     &times, false);
         },
         nothing},
        {"input_file_manager != 0",
         [&] {
             (void)reader.generate_transient_current(&store, energies, &value, &value, &times,
                                                     &times, false);
         },
         nothing},
        {"db_entries != 0",
         [&] {
             CDB_CMP_ENTRY::hb_unregister(design.cap());
             delete vante_create_vante_vcd_reader(design.facade());
         },
         [&] { CDB_CMP_ENTRY::hb_register(design.cap(), design.db_entries()); }},
        {"chip_entry != 0",
         [&] {
             design.db_entries()->hb_set_chip_db_entry(nullptr);
             delete vante_create_vante_vcd_reader(design.facade());
         },
         [&] { design.db_entries()->hb_set_chip_db_entry(design.chip_entry()); }},
        {"m_netlist != 0",
         [&] {
             design.chip_entry()->hb_set_atom_netlist(nullptr);
             delete vante_create_vante_vcd_reader(design.facade());
         },
         [&] { design.chip_entry()->hb_set_atom_netlist(design.netlist()); }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_INTERNAL_ERROR(c.call(), c.condition);
        c.undo();
    }
    EXPECT_TRUE(reader.ignore_file_names("a.vcd", "b.vcd"));
}

TEST_F(VcdReaderTest, FailedAllocationsOfTheReaderAndTheCountingBlock) {
    HB_TEMP_CWD cwd;
    l_copy_data_files();
    HB_DESIGN design;
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_EQ(nullptr, vante_create_vante_vcd_reader(design.facade()));
    VANTE_VCD_READER_MAIN reader(design.facade());
    u64 lines = 0;
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_INTERNAL_ERROR(l_count_lines(reader, "one.vcd", &lines), "Out of memory");
}

} // namespace
