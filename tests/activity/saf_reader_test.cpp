// Tests of the Signal Activity File reader on a small design: the rejects of tests/data/saf with
// their messages and lines, how values and masks reach records (flag definitions of the file's
// own, hierarchy by indentation, pad suffixes, user values against simulation values), several
// files and entities through the input-file manager's file sets, progress and name links, read
// errors, long lines, and files written by the writer reading back unchanged.
#include "power/vante/vante_saf_reader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <locale>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "hostlib_files/fio.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_saf_writer.h"
#include "testsupport/hb_design.h"
#include "testsupport/hb_golden.h"
#include "testsupport/host_test.h"

namespace {

// Version and the four hard-source flags as the writer numbers them (lines 1 to 5).
const std::string l_header = "FORMAT_VERSION 1;\n"
                             "DEFINE_FLAG TOGGLE_RATE_FROM_SIMULATION 0x1;\n"
                             "DEFINE_FLAG STATIC_PROBABILITY_FROM_SIMULATION 0x2;\n"
                             "DEFINE_FLAG TOGGLE_RATE_FROM_USER 0x4;\n"
                             "DEFINE_FLAG STATIC_PROBABILITY_FROM_USER 0x8;\n";

// A file of l_header and a section holding lines.
std::string l_saf(const std::string& lines) {
    return l_header + "BEGIN_OUTPUT_SIGNAL_INFO;\n" + lines + "END_OUTPUT_SIGNAL_INFO;\n";
}

// A manager of SAF records assigned to chosen entities. File sets follow the manager's rule for
// files on one entity (a value from another file of the entity is added, and the sum's set lists
// both files); a file on another entity replaces the value. It counts the name-mismatch checks.
class TEST_SAF_FILE_MANAGER : public VANTE_INPUT_FILE_MANAGER {
public:
    // The store deletes the manager through its base class, and the records go with it, so
    // pointers returned by add() end with the store's manager.
    ~TEST_SAF_FILE_MANAGER() override {
        for (VANTE_INPUT_FILE_DATA* record : m_records)
            delete record;
    }
    // A record of file_name on entity; records of one name are one file.
    VANTE_INPUT_FILE_DATA* add(const std::string& file_name, HDB_INSTANCE_NAME* entity) {
        // The file id is the index the record is about to get, and its one-file set lands at the
        // same index, so file id k has set id k + 1. This holds only while files are added before
        // reading starts, because update_file_set_id() appends sums to the same list.
        auto* record = new VANTE_INPUT_FILE_DATA(static_cast<u16>(m_records.size()));
        record->set_file_name(MEM_STL_STRING(file_name.c_str()));
        record->set_file_type(VANTE_INPUT_FILE_MANAGER_TYPE_SAF);
        record->set_entity_name(entity);
        m_records.push_back(record);
        m_sets.push_back({record->get_file_id()});
        return record;
    }
    int mismatch_checks() const { return m_mismatch_checks; }

    // There is nothing to load, since the tests assign files through add(); true lets a caller go
    // on.
    bool load_input_file_assignments() override { return true; }
    bool set_input_files_from_command_line(bool, MEM_STL_VECTOR<MEM_STL_STRING>,
                                           const bool*) override {
        return true;
    }
    u16 get_number_of_files() const override { return static_cast<u16>(m_records.size()); }
    VANTE_INPUT_FILE_DATA* get_input_file_data(u16 file_id) const override {
        return file_id < m_records.size() ? m_records[file_id] : nullptr;
    }
    // Lists one record for each distinct file name, the first one added, so that a file assigned
    // to several entities is read once. get_all_instances_of_input_file() then supplies the other
    // records of that name.
    void get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_ENUM type,
                                 MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* list) const override {
        list->clear();
        for (VANTE_INPUT_FILE_DATA* record : m_records) {
            bool first = true;
            // The comparison runs over the records already listed, not over all records, so an
            // earlier record of another type does not hide this one.
            for (VANTE_INPUT_FILE_DATA* earlier : *list)
                first = first && earlier->get_file_name() != record->get_file_name();
            if (record->get_file_type() == type && first)
                list->push_back(record);
        }
    }
    void
    get_all_instances_of_input_file(const VANTE_INPUT_FILE_DATA* file,
                                    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* list) const override {
        // The record passed in is part of the result, in the order of the add() calls.
        list->clear();
        for (VANTE_INPUT_FILE_DATA* record : m_records) {
            if (record->get_file_name() == file->get_file_name())
                list->push_back(record);
        }
    }
    bool get_glitch_filtering() const override { return false; }
    // Set id 0 means that the value has no source yet. The result is 0 when the new value replaces
    // the old one and 2 when it is to be added.
    unsigned update_file_set_id(u16 file_id, u16* file_set_id) override {
        // The first file of a set is enough to tell its entity, because a set grows only by files
        // on the same entity.
        if (*file_set_id == 0 || m_records[m_sets[*file_set_id - 1u][0]]->get_entity_name() !=
                                     m_records[file_id]->get_entity_name()) {
            *file_set_id = static_cast<u16>(file_id + 1u);
            return 0;
        }
        // The old set is copied, not extended, since other records may still refer to it. With
        // files 0 and 1 on one entity the list starts as {0}, {1}. Joining file 1 to set 1 appends
        // {0, 1}, which becomes set 3.
        std::vector<u16> sum = m_sets[*file_set_id - 1u];
        sum.push_back(file_id);
        m_sets.push_back(sum);
        *file_set_id = static_cast<u16>(m_sets.size());
        return 2;
    }
    void get_file_set_contents(u16 file_set_id, MEM_STL_VECTOR<u16>* contents) const override {
        // Needs a set id of at least 1. Id 0, the mark for no set, has no entry, and subtracting 1
        // from it would not give an index.
        contents->assign(m_sets[file_set_id - 1u].begin(), m_sets[file_set_id - 1u].end());
    }
    u16 get_file_set_size(u16 file_set_id) const override {
        return static_cast<u16>(m_sets[file_set_id - 1u].size());
    }
    void check_for_possible_name_mismatches(VANTE_INPUT_FILE_DATA*, CDB_ATOM_OTERM*) override {
        // Only counts the call, so that a test can tell how many signals came this far.
        ++m_mismatch_checks;
    }
    RDB_TABLE_OBJECT* create_simulation_files_report_panel() const override { return nullptr; }

private:
    std::vector<VANTE_INPUT_FILE_DATA*> m_records; // owned records; index = file id
    std::vector<std::vector<u16>> m_sets;          // file set k (from 1) at k - 1
    int m_mismatch_checks = 0;                     // calls of check_for_possible_name_mismatches
};

// The design of the reader tests and its store:
//   top|in (input pad), top|in~combout, top|bp (bidirectional pad), top|bp~combout,
//   top|u1|c (logic cell), top|u1|sub|q (flip-flop), top|u2|c (logic cell).
struct SAF_DESIGN {
    // The cells form a loop: in feeds c1, then q, c2 and the pad bp, whose combout returns to c1.
    // The input pad and the bidirectional pad each bring a padio and a combout terminal, which the
    // pad tests need to tell apart.
    SAF_DESIGN() {
        in = d.add_io("in", HB_IO_INPUT);
        bp = d.add_io("bp", HB_IO_BIDIR);
        c1 = d.add_lcell("u1|c");
        q = d.add_ff("u1|sub|q");
        c2 = d.add_lcell("u2|c");
        d.connect(in.combout, c1.in[0]);
        d.connect(c1.out, q.d);
        d.connect(q.q, c2.in[0]);
        d.connect(c2.out, bp.datain);
        d.connect(bp.combout, c1.in[1]);
        // The store is built when the netlist is complete. A test that adds cells later has to
        // build another store to get records for them.
        store = std::make_unique<VANTE_SA_DATA>(d.chip_entry(), d.cap());
        // This pointer is global to the library, so the destructor takes it back before the design
        // goes away.
        vante_lib_set_cmp_facade(d.facade());
    }
    ~SAF_DESIGN() {
        vante_lib_set_cmp_facade(nullptr);
        // A test may have switched this global setting on; resetting it here keeps it from
        // reaching the next case.
        vante_lib_set_continue_and_warn_on_failure(false);
    }
    // A test manager attached to the store (which owns it).
    TEST_SAF_FILE_MANAGER* use_test_manager() {
        // The store takes ownership, so the returned pointer is borrowed and must not be deleted
        // by the test.
        auto* manager = new TEST_SAF_FILE_MANAGER();
        store->set_input_file_manager(manager);
        return manager;
    }
    // The library's manager with the files given on the command line (all on the root).
    void use_command_line_files(const std::vector<std::string>& paths) {
        // File ids follow the order of the paths, starting at 0. The manager is handed to the
        // store only after it has accepted the list.
        VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(d.facade());
        MEM_STL_VECTOR<MEM_STL_STRING> names;
        for (const std::string& path : paths)
            names.emplace_back(path.c_str());
        ASSERT_TRUE(manager->set_input_files_from_command_line(false, names, nullptr));
        store->set_input_file_manager(manager);
    }
    bool read() {
        // A new reader serves each call. What must last from one read to the next, such as values
        // and file-set ids, lives in the store and its manager.
        VANTE_SAF_READER reader(store.get());
        return reader.read_signal_activity_files();
    }
    VANTE_OUTPUT_SIGNAL_DATA* rec(const CDB_ATOM_OTERM* oterm) const {
        // Gives the ordinary record of a terminal. The second record of a bidirectional pad, for
        // output enable high, is reached through get_bidir_padio_output_signal_data().
        return store->get_output_signal_data(oterm);
    }

    HB_DESIGN d;
    HB_IO in, bp;
    HB_LCELL c1, c2;
    HB_FF q;
    std::unique_ptr<VANTE_SA_DATA> store; // destroyed before the design
};

// The flags of a record as a mask (bit n = flag n).
unsigned l_flags(const VANTE_OUTPUT_SIGNAL_DATA* record) {
    // The mask has the numbering of l_header: 0x1 and 0x2 are rate and probability from
    // simulation, 0x4 and 0x8 the same from the user. A clipped rate adds flag 9, so 0x203 reads
    // as two simulated values with the rate clipped.
    unsigned mask = 0;
    for (int flag = 0; flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX; ++flag) {
        if (record->get_flag_value(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag)))
            mask |= 1u << flag;
    }
    return mask;
}

// Expects a record's values and flags.
void l_expect_record(const VANTE_OUTPUT_SIGNAL_DATA* record, float toggle_rate,
                     float static_probability, unsigned flags) {
    // A fatal failure returns from this helper before the null record is used, but the calling
    // test goes on.
    ASSERT_NE(nullptr, record);
    EXPECT_FLOAT_EQ(toggle_rate, record->get_toggle_rate());
    EXPECT_FLOAT_EQ(static_probability, record->get_static_probability());
    EXPECT_EQ(flags, l_flags(record)) << std::hex << "flags 0x" << l_flags(record);
}

// A record counts as untouched when both values are open and no flag is set. A value of 0 would
// not pass, since zero is a real activity.
void l_expect_untouched(const VANTE_OUTPUT_SIGNAL_DATA* record) {
    l_expect_record(record, POWER_FLOAT_OPEN, POWER_FLOAT_OPEN, 0);
}

class SafReaderTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        hb_cfg_set("power_customer_release", "off");
        // The static maximum decides which rates are clipped, so a fixed value is needed for the
        // expected 3e10 and for the flag 0x200.
        ASSERT_TRUE(VANTE_OUTPUT_SIGNAL_DATA::set_max_toggle_rate(3.0e10f));
        // mkdtemp writes the final name into this string, which is why a modifiable copy of the
        // template is built first.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vante_saf_reader_XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
        HostTest::TearDown();
    }
    // Writes a file into the test's directory and returns its path.
    std::string file(const std::string& name, const std::string& text) const {
        std::string path = m_dir + "/" + name;
        // Binary mode keeps carriage returns and NUL characters as given. The temporary stream is
        // closed at the end of the statement, so the text is complete on disk before a reader
        // opens the file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Reads one file with text, given on the command line.
    bool read_text(SAF_DESIGN& s, const std::string& text) {
        // The name is fixed, so a later call within one test replaces the earlier text. The loops
        // over cases rely on nothing from the file before.
        s.use_command_line_files({file("in.saf", text)});
        return s.read();
    }

    std::string m_dir; // the test's own directory
};

std::string l_data(const char* name) {
    return std::string(VANTE_TEST_DATA_DIR) + "/saf/" + name;
}

// ---- Rejected files ------------------------------------------------------------------------

TEST_F(SafReaderTest, RejectedFilesPostTheirMessageWithTheLineAndFail) {
    // Many kinds of malformed line share the message 221008. For those the debug line is what
    // proves that the file was refused for the intended reason and not for some other slip.
    struct CASE {
        const char* file;  // in tests/data/saf
        unsigned id;       // the error
        int line;          // its text location; 0 = none
        const char* text;  // part of its text; may be empty
        const char* debug; // a debug line that comes with it; may be empty
    };
    // The undefined bits in a mask message are the mask without the bits the file has defined:
    // 0x33 with only 0x3 defined among its bits leaves 0x30.
    const CASE cases[] = {
        {"empty_bad.saf", 221005, 0, "Expected keyword FORMAT_VERSION was not found", ""},
        {"comments_only_bad.saf", 221005, 0, "", ""},
        {"first_not_version_bad.saf", 221006, 2,
         "Expected keyword FORMAT_VERSION, but instead found keyword TOGGLE_PERCENTAGE on line "
         "number 2",
         ""},
        {"version_2_bad.saf", 221010, 1, "", ""},
        {"tab_is_no_blank_bad.saf", 221008, 2, "", ""},
        {"version_keyword_form_bad.saf", 221008, 1, "", ""},
        {"leading_space_statement_bad.saf", 221008, 2, "", ""},
        {"empty_keyword_bad.saf", 221007, 2, "Illegal keyword  found on line number 2", ""},
        {"percentage_missing_bad.saf", 221009, 2, "Invalid float value found on line 2", ""},
        {"percentage_above_100_bad.saf", 221009, 2, "", ""},
        {"percentage_nan_bad.saf", 221009, 2, "", ""},
        {"percentage_overflow_bad.saf", 221009, 2, "", ""},
        {"illegal_keyword_bad.saf", 221007, 2, "Illegal keyword FOO found", ""},
        {"end_outside_section_bad.saf", 221006, 2,
         "Expected keyword BEGIN_OUTPUT_SIGNAL_INFO, but instead found keyword "
         "END_OUTPUT_SIGNAL_INFO",
         ""},
        {"flag_name_bad.saf", 221015, 2, "Invalid signal flag name \"TOGGLE_RATE_FROM_NOWHERE\"",
         ""},
        {"flag_duplicate_bad.saf", 221016, 3, "\"TOGGLE_RATE_FROM_USER\"", ""},
        {"flag_synonym_duplicate_bad.saf", 221016, 3, "\"TOGGLE_RATE_FROM_FILE\"", ""},
        {"flag_not_power_of_two_bad.saf", 221017, 2,
         "Integer value \"0x3\" assigned to flag name \"TOGGLE_RATE_FROM_USER\"", ""},
        {"flag_zero_bad.saf", 221017, 2, "\"0x0\"", ""},
        {"flag_syntax_bad.saf", 221014, 2, "Invalid signal flag definition", ""},
        {"flag_wider_than_32_bits_bad.saf", 221014, 2, "", ""},
        // The names iterate in bucket order: TOGGLE_RATE_FROM_USER (bucket 0) takes the bit and
        // TOGGLE_RATE_FROM_SIMULATION (bucket 9), defined first, is the one reported.
        {"flag_same_value_bad.saf", 221018, 4, "\"TOGGLE_RATE_FROM_SIMULATION\"", ""},
        {"flag_after_section_bad.saf", 221007, 8, "Illegal keyword DEFINE_FLAG", ""},
        {"second_section_bad.saf", 221007, 8, "Illegal keyword BEGIN_OUTPUT_SIGNAL_INFO", ""},
        {"eof_in_section_bad.saf", 221011, 9,
         "Expected to find keyword END_OUTPUT_SIGNAL_INFO, but instead found end of file at line 9",
         ""},
        {"mask_undefined_bit_bad.saf", 221019, 5,
         "invalid flag mask \"0x7\" with undefined bits \"0x2\"", ""},
        {"mask_above_defined_bits_bad.saf", 221019, 7,
         "invalid flag mask \"0x33\" with undefined bits \"0x30\"", ""},
        {"mask_two_sources_bad.saf", 221021, 7, "invalid flag mask \"0x7\".  This mask", ""},
        {"too_many_spaces_bad.saf", 221008, 8, "",
         "Too many spaces found at the beginning of line 8."},
        {"toggle_rate_nan_bad.saf", 221008, 7, "", "Invalid toggle rate found on line 7."},
        {"toggle_rate_inf_bad.saf", 221008, 7, "", "Invalid toggle rate found on line 7."},
        {"toggle_rate_negative_bad.saf", 221008, 7, "", "Invalid toggle rate found on line 7."},
        {"static_probability_above_one_bad.saf", 221008, 7, "",
         "Invalid static probability or end of line found on line 7."},
        {"mask_wider_than_32_bits_bad.saf", 221008, 7, "", "Invalid signal mask found on line 7."},
        {"mask_without_values_bad.saf", 221008, 7, "", "Invalid signal mask found on line 7."},
        {"name_without_end_bad.saf", 221008, 7, "", "Invalid string format found on line 7."},
        {"depth_zero_keyword_bad.saf", 221006, 7,
         "Expected keyword END_OUTPUT_SIGNAL_INFO, but instead found keyword FORMAT_VERSION", ""},
        {"depth_zero_garbage_bad.saf", 221008, 7, "", ""},
        {"user_toggle_rate_conflict_bad.saf", 221020, 8,
         "contains a toggle rate user assignment to a node", ""},
        {"user_static_probability_conflict_bad.saf", 221020, 8,
         "contains a static probability user assignment", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        // The ids are compared as a whole list, so each case has to start without the messages of
        // the one before.
        reset_host();
        SAF_DESIGN s;
        const std::string path = l_data(c.file);
        s.use_command_line_files({path});
        EXPECT_FALSE(s.read());
        // The pair 221000 and 221001 encloses the error: a file that fails is still closed with
        // its end message.
        EXPECT_MSG_IDS({221000, c.id, 221001});
        const HOST_POSTED_MESSAGE* error = find_msg(c.id);
        ASSERT_NE(nullptr, error);
        EXPECT_NE(std::string::npos, error->text.find(c.text)) << error->text;
        if (c.line == 0) {
            // A file that ends before any statement has no offending line, so its message carries
            // no location.
            EXPECT_TRUE(error->locations.empty());
        } else {
            ASSERT_EQ(1u, error->locations.size());
            // The location holds the full path, whatever form the path had on the command line.
            EXPECT_EQ(FIO_PATH(path.c_str()).fullpath().c_str(), error->locations[0].file);
            EXPECT_EQ(c.line, error->locations[0].line);
            EXPECT_EQ(1, error->locations[0].column);
        }
        if (c.debug[0] != '\0') {
            EXPECT_TRUE(has_debug_line_containing(c.debug));
        }
        // No name stays linked after a failed file.
        for (const CDB_ATOM_OTERM* oterm : {s.in.combout, s.c1.out, s.bp.padio})
            EXPECT_EQ(nullptr, oterm->get_instance_name()->get_oterm_link());
    }
}

// Lines that cannot be taken as text are refused with their number, and reading stops there. The
// length limit applies to comments as well, and it is what ends the read of a device that delivers
// no newline.
TEST_F(SafReaderTest, DamagedLinesFailTheFileWithTheirLine) {
    struct CASE {
        const char* name;
        std::string path; // empty: a file of text
        std::string text;
        int line;
        const char* debug;
    };
    const std::string first = " in~combout 0x3 10 0.5;\n"; // line 7
    const CASE cases[] = {
        {"a NUL inside a name", "", l_saf(first + " u1;\n  c" + std::string(1, '\0') + "x 0x3 1 0.5;\n"),
         9, "Name with a NUL character found on line 9."},
        {"a comment line of 5 MiB", "", l_saf(first + "#" + std::string(5 << 20, 'x') + "\n"), 8,
         "Line 8 is too long."},
        {"a device of endless zeros", "/dev/zero", "", 1, "Line 1 is too long."},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        SAF_DESIGN s;
        // A case with a path of its own is read from there; the others get their text written to a
        // file first.
        s.use_command_line_files({c.path.empty() ? file("in.saf", c.text) : c.path});
        EXPECT_FALSE(s.read());
        EXPECT_MSG_IDS({221000, 221008, 221001});
        const HOST_POSTED_MESSAGE* error = find_msg(221008);
        ASSERT_NE(nullptr, error);
        ASSERT_EQ(1u, error->locations.size());
        EXPECT_EQ(c.line, error->locations[0].line);
        EXPECT_TRUE(has_debug_line_containing(c.debug));
        // The device has no good line in front of the failure, so there is no record to compare.
        if (c.path.empty())
            l_expect_record(s.rec(s.in.combout), 10, 0.5f, 0x3);
    }
}

TEST_F(SafReaderTest, ValuesBeforeAFailingLineStay) {
    SAF_DESIGN s;
    EXPECT_FALSE(read_text(s, l_saf(" in~combout 0x3 10 0.5;\n u1;\n  c 0x3 nan 0.5;\n")));
    l_expect_record(s.rec(s.in.combout), 10, 0.5f, 0x3);
    l_expect_untouched(s.rec(s.c1.out));
}

// ---- Statements ----------------------------------------------------------------------------

TEST_F(SafReaderTest, AcceptedStatementForms) {
    struct CASE {
        const char* name;
        std::string text;
        float toggle_percentage; // of the input-file record after reading
        float unknown_percentage;
    };
    // The version is compared as a number, so 1, 1.0 and 1e0 are the same. Neither a signal
    // section nor a percentage is required, and blanks may stand in front of the semicolon. A
    // comment may be indented, whereas the rejected files show that a statement may not.
    const CASE cases[] = {
        {"version 1.0 alone", "FORMAT_VERSION 1.0;\n", POWER_FLOAT_OPEN, POWER_FLOAT_OPEN},
        {"version 1e0", "FORMAT_VERSION 1e0;\n", POWER_FLOAT_OPEN, POWER_FLOAT_OPEN},
        {"blanks, CR and comments",
         "\r\n  # comment\nFORMAT_VERSION   1 ; # trailing\r\n"
         "TOGGLE_PERCENTAGE 100;\r\n",
         100, POWER_FLOAT_OPEN},
        {"percentages around the section",
         "FORMAT_VERSION 1;\nPERCENTAGE_OF_TIME_SIGNALS_IN_UNKNOWN_STATE 0;\n"
         "BEGIN_OUTPUT_SIGNAL_INFO ;\nEND_OUTPUT_SIGNAL_INFO;\nTOGGLE_PERCENTAGE 12.5;\n",
         12.5f, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        SAF_DESIGN s;
        EXPECT_TRUE(read_text(s, c.text));
        EXPECT_MSG_IDS({221000, 221001});
        const VANTE_INPUT_FILE_DATA* record =
            s.store->get_input_file_manager()->get_input_file_data(0);
        // Percentages end up in the record of the input file, not in signal records. A percentage
        // of 0 is a set value and differs from POWER_FLOAT_OPEN.
        EXPECT_FLOAT_EQ(c.toggle_percentage, record->get_toggle_percentage());
        EXPECT_FLOAT_EQ(c.unknown_percentage, record->get_unknown_percentage());
        l_expect_untouched(s.rec(s.in.combout));
    }
}

// ---- Flag definitions and masks ------------------------------------------------------------

TEST_F(SafReaderTest, MasksMeanWhatTheFilesOwnDefinitionsSay) {
    struct CASE {
        const char* name;
        std::string definitions; // DEFINE_FLAG lines
        const char* mask;        // of " in~combout <mask> 2000 0.25;"
        unsigned flags;          // flags of the record afterwards
    };
    // In the second case the text 10 is hexadecimal, so the probability flag is 0x10 and the mask
    // 0X11 selects both simulation flags, stored as 0x3. In the third, 0xc0000000 is 0x80000000
    // plus 0x40000000, both user flags, stored as 0xC. In the fourth, bits 0x4 and 0x8 of 0xF are
    // known but not kept.
    const CASE cases[] = {
        {"two simulation flags only",
         "DEFINE_FLAG TOGGLE_RATE_FROM_SIMULATION 0x1;\n"
         "DEFINE_FLAG STATIC_PROBABILITY_FROM_SIMULATION 0x2;\n",
         "0x3", 0x3},
        {"older names, hexadecimal 10 is bit 4",
         "DEFINE_FLAG TOGGLE_RATE_FROM_FILE 0x1;\nDEFINE_FLAG STATIC_PROBABILITY_FROM_FILE 10;\n",
         "0X11", 0x3},
        {"user flags at the top bit, letters of either case",
         "DEFINE_FLAG TOGGLE_RATE_FROM_USER 0x80000000;\n"
         "DEFINE_FLAG STATIC_PROBABILITY_FROM_USER 0x40000000;\n",
         "0xc0000000", 0xC},
        {"soft flags are allowed and stored nowhere",
         "DEFINE_FLAG TOGGLE_RATE_FROM_USER 0x1;\nDEFINE_FLAG STATIC_PROBABILITY_FROM_USER 0x2;\n"
         "DEFINE_FLAG TOGGLE_RATE_CLIPPED_TO_MAX 0x4;\nDEFINE_FLAG TOGGLE_RATE_FORCED_ZERO 0x8;\n",
         "0xF", 0xC},
        {"a mask with a sign, as %lx reads it",
         "DEFINE_FLAG TOGGLE_RATE_FROM_SIMULATION +0x1;\n"
         "DEFINE_FLAG STATIC_PROBABILITY_FROM_SIMULATION +2;\n",
         "+3", 0x3},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        SAF_DESIGN s;
        // The number of definition lines varies from case to case, so this test checks values and
        // flags and no line numbers.
        EXPECT_TRUE(read_text(s, "FORMAT_VERSION 1;\n" + c.definitions +
                                     "BEGIN_OUTPUT_SIGNAL_INFO;\n in~combout " + c.mask +
                                     " 2000 0.25;\nEND_OUTPUT_SIGNAL_INFO;\n"));
        EXPECT_MSG_IDS({221000, 221001});
        l_expect_record(s.rec(s.in.combout), 2000, 0.25f, c.flags);
    }
}

TEST_F(SafReaderTest, AMaskWithoutHardSourcesChangesNothing) {
    SAF_DESIGN s;
    // The masks 0x1 and 0x0 are both valid here, since neither has an undefined bit. Without a
    // hard source for the rate or the probability, though, the 5 and the 0.5 have nowhere to go
    // and are dropped while the read succeeds.
    EXPECT_TRUE(read_text(s, "FORMAT_VERSION 1;\nDEFINE_FLAG TOGGLE_RATE_FROM_USER_DEFAULT 0x1;\n"
                             "BEGIN_OUTPUT_SIGNAL_INFO;\n in~combout 0x1 5 0.5;\n in~combout 0x0 5 "
                             "0.5;\nEND_OUTPUT_SIGNAL_INFO;\n"));
    l_expect_untouched(s.rec(s.in.combout));
}

// ---- Hierarchy by indentation --------------------------------------------------------------

TEST_F(SafReaderTest, IndentationWalksTheHierarchy) {
    SAF_DESIGN s;
    // The number of leading blanks is the depth below the entity, here top, so one blank names a
    // child of top. A line may return to a lesser depth by several levels, and a parent may be
    // named again later: u1 comes twice, first for q and then for c.
    EXPECT_TRUE(read_text(s, l_saf(" u1;\n"
                                   "  sub;\n"
                                   "   q 0x3 30 0.3;\n"
                                   " in~combout 0x3 10 0.1;\n" // back two levels at once
                                   " u2;\n"
                                   "  c 0x3 40 0.4;\n"
                                   " u1;\n"
                                   "  c 0x3 20 0.2;\n")));
    EXPECT_MSG_IDS({221000, 221001});
    l_expect_record(s.rec(s.q.q), 30, 0.3f, 0x3);
    l_expect_record(s.rec(s.in.combout), 10, 0.1f, 0x3);
    l_expect_record(s.rec(s.c2.out), 40, 0.4f, 0x3);
    l_expect_record(s.rec(s.c1.out), 20, 0.2f, 0x3);
}

TEST_F(SafReaderTest, AnUnknownNameSilencesItsSubtreeOnly) {
    SAF_DESIGN s;
    EXPECT_TRUE(read_text(s, l_saf(" nowhere;\n"
                                   "  c 0x3 1 0.5;\n"   // line 8: ignored
                                   "   deeper 0x3 1;\n" // line 9: ignored, even malformed
                                   " u1;\n"             // same depth: matched again
                                   "  c 0x3 20 0.2;\n")));
    // An unknown name is no error and no warning. It leaves debug lines, and the file counts as
    // read.
    EXPECT_MSG_IDS({221000, 221001});
    EXPECT_TRUE(has_debug_line_containing("Name |top|nowhere found on line 7 was not found in "
                                          "HDB. Ignoring this line and all names under its "
                                          "hierarchy."));
    EXPECT_TRUE(has_debug_line_containing("Ignored line 8 because previous name not found"));
    EXPECT_TRUE(has_debug_line_containing("Ignored line 9 because previous name not found"));
    l_expect_record(s.rec(s.c1.out), 20, 0.2f, 0x3);
}

TEST_F(SafReaderTest, NameLinesThatOnlyPositionOrNameNoSignal) {
    SAF_DESIGN s;
    // A bare name selects a position and leaves the record alone. Values on u1, which has no
    // terminal, are dropped with a debug line, but u1 still becomes the parent of the line below
    // it.
    EXPECT_TRUE(read_text(s, l_saf(" in~combout;\n"   // a signal without values
                                   " u1 0x3 5 0.5;\n" // values on a hierarchy-only name
                                   "  c 0x3 20 0.2;\n")));
    EXPECT_MSG_IDS({221000, 221001});
    l_expect_untouched(s.rec(s.in.combout));
    EXPECT_TRUE(has_debug_line_containing("Found signal name top|u1 on line 8 in file"));
    l_expect_record(s.rec(s.c1.out), 20, 0.2f, 0x3);
}

TEST_F(SafReaderTest, NamesAreReadAsTextsOfAnyLength) {
    // A name of 5000 characters and a name holding printf conversions match nothing and are
    // reported as they stand.
    SAF_DESIGN s;
    // The name is far longer than usual ones, and the check below looks for the full text, so a
    // reader that cut it at a fixed size would be noticed.
    const std::string long_name(5000, 'n');
    // The second bad name is full of conversions. Had it been used as a format, %n would write to
    // memory; here it must come back unchanged in the debug line.
    EXPECT_TRUE(read_text(s, l_saf(" " + long_name +
                                   " 0x3 1 0.5;\n  child 0x3 1 0.5;\n"
                                   " %s%n%x 0x3 1 0.5;\n in~combout 0x3 10 0.5;\n")));
    EXPECT_MSG_IDS({221000, 221001});
    EXPECT_TRUE(has_debug_line_containing("|top|" + long_name + " found on line 7"));
    EXPECT_TRUE(has_debug_line_containing("Ignored line 8"));
    EXPECT_TRUE(has_debug_line_containing("Name |top|%s%n%x found on line 9"));
    l_expect_record(s.rec(s.in.combout), 10, 0.5f, 0x3);
}

TEST_F(SafReaderTest, ARepeatedTextNamesTheFirstChildThatHasIt) {
    // Below a name of a few children and below one of many, in line order and out of it, a line
    // names the child the hierarchy's own search finds: the first child of that text.
    HB_DESIGN d;
    // Twenty children stand for a wide parent, and the few below n for a narrow one, so that the
    // search is tried on both sizes.
    std::vector<HB_FF> wide;
    for (int i = 0; i < 20; ++i)
        wide.push_back(d.add_ff(("w|q" + std::to_string(i)).c_str()));
    const HB_FF a = d.add_ff("n|a");
    const HB_FF b = d.add_ff("n|b");
    // Two more flip-flops whose outputs take a second name of an earlier text.
    const HB_FF wide_twin = d.add_ff("w|twin");
    const HB_FF narrow_twin = d.add_ff("n|twin");
    // The parents are taken from the names of known outputs, to get the very objects the lines of
    // the file will walk through.
    HDB_INSTANCE_NAME* w = wide[0].q->get_instance_name()->get_parent();
    HDB_INSTANCE_NAME* n = a.q->get_instance_name()->get_parent();
    // The output of twin moves to a new child that repeats the text q3. It comes after the first
    // q3, so it must lose the search, and likewise the second a below n.
    wide_twin.q->hb_set_instance_name(w->hb_add_child("q3"));
    narrow_twin.q->hb_set_instance_name(n->hb_add_child("a"));
    // Checks the premise of the test: the hierarchy's own search returns the first child, not the
    // twin.
    ASSERT_EQ(wide[3].q->get_instance_name(), w->find_in_children("q3"));
    ASSERT_EQ(a.q->get_instance_name(), n->find_in_children("a"));

    // SAF_DESIGN is not used because this test has a netlist of its own, so the store, the global
    // facade and the manager are set up by hand.
    VANTE_SA_DATA store(d.chip_entry(), d.cap());
    vante_lib_set_cmp_facade(d.facade());
    VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(d.facade());
    MEM_STL_VECTOR<MEM_STL_STRING> names;
    // The order q5, q3, q4 steps back once and then forward, and b comes before a. The lines
    // therefore cannot be matched by just moving on to the next child.
    names.emplace_back(file("twins.saf", l_saf(" w;\n"
                                               "  q5 0x3 50 0.5;\n"
                                               "  q3 0x3 30 0.3;\n"
                                               "  q4 0x3 40 0.4;\n"
                                               " n;\n"
                                               "  b 0x3 20 0.2;\n"
                                               "  a 0x3 10 0.1;\n"))
                           .c_str());
    ASSERT_TRUE(manager->set_input_files_from_command_line(false, names, nullptr));
    store.set_input_file_manager(manager);
    VANTE_SAF_READER reader(&store);
    const bool read = reader.read_signal_activity_files();
    // The global facade is cleared before the result is asserted, so that a failed read does not
    // leave it pointing at a design that is about to be destroyed.
    vante_lib_set_cmp_facade(nullptr);
    ASSERT_TRUE(read);
    l_expect_record(store.get_output_signal_data(wide[5].q), 50, 0.5f, 0x3);
    l_expect_record(store.get_output_signal_data(wide[3].q), 30, 0.3f, 0x3);
    l_expect_record(store.get_output_signal_data(wide[4].q), 40, 0.4f, 0x3);
    // The twin shares its text with a child that received 30, so a value here would mean the
    // search had picked the later one.
    l_expect_untouched(store.get_output_signal_data(wide_twin.q));
    l_expect_record(store.get_output_signal_data(a.q), 10, 0.1f, 0x3);
    l_expect_record(store.get_output_signal_data(b.q), 20, 0.2f, 0x3);
    l_expect_untouched(store.get_output_signal_data(narrow_twin.q));
}

// ---- Pads ----------------------------------------------------------------------------------

TEST_F(SafReaderTest, BidirectionalPadValuesGoUnderTheirSuffixes) {
    SAF_DESIGN s;
    // A link left from before the read must not stand for the pad's terminal.
    s.bp.padio->get_instance_name()->set_oterm_link(s.c1.out);
    // A bidirectional pad has two records for its padio, and the suffix chooses between them. For
    // the plain input pad ~result names no signal, and the debug line shows the name with the
    // suffix taken off. The ~combout at the end is no such suffix but part of a name in the
    // hierarchy.
    EXPECT_TRUE(read_text(s, l_saf(" bp 0x3 99 0.99;\n"       // plain name: skipped silently
                                   " bp~result 0x3 10 0.1;\n" // the ordinary record
                                   " bp~output 0xC 20 0.2;\n" // output enable high
                                   " in~result 0x3 30 0.3;\n" // not a bidirectional pad
                                   " bp~combout 0x3 40 0.4;\n")));
    EXPECT_MSG_IDS({221000, 221001});
    l_expect_record(s.rec(s.bp.padio), 10, 0.1f, 0x3);
    l_expect_record(s.store->get_bidir_padio_output_signal_data(s.bp.padio, true), 20, 0.2f, 0xC);
    l_expect_untouched(s.rec(s.in.padio));
    EXPECT_TRUE(has_debug_line_containing("Found signal name top|in on line 10"));
    l_expect_record(s.rec(s.bp.combout), 40, 0.4f, 0x3);
}

// ---- User values against simulation values -------------------------------------------------

TEST_F(SafReaderTest, UserValuesStayAndSimulationValuesGiveWay) {
    SAF_DESIGN s;
    // Rate and probability are judged separately. A second user value that is close enough is
    // accepted, but the first one stays, so 100 is kept and not 100.9. For c the mask 0x6 gives a
    // user rate and a simulated probability, and 0x9 the reverse.
    EXPECT_TRUE(read_text(s, l_saf(" in~combout 0xC 100 0.5;\n"
                                   " in~combout 0xC 100.9 0.5009;\n" // within the tolerances
                                   " in~combout 0x3 7 0.7;\n"        // simulation: ignored
                                   " u1;\n"
                                   "  c 0x6 100 0.25;\n"   // user rate, simulated probability
                                   "  c 0x9 7 0.75;\n"))); // the user probability replaces it
    EXPECT_MSG_IDS({221000, 221001});
    l_expect_record(s.rec(s.in.combout), 100, 0.5f, 0xC);
    // The simulated rate of 7 gave way to the user's 100, and the user's 0.75 replaced the
    // simulated 0.25. The flag of the replaced source is gone too: the result is 0xC and not 0xE.
    l_expect_record(s.rec(s.c1.out), 100, 0.75f, 0xC);
}

TEST_F(SafReaderTest, ValuesAboveTheMaximumAreClippedAndFlagged) {
    SAF_DESIGN s;
    // The rate of 4e10 is above the maximum of 3e10. It is stored as the maximum, and 0x200 joins
    // the 0x3 of the line. The read still succeeds.
    EXPECT_TRUE(read_text(s, l_saf(" in~combout 0x3 4e10 1;\n")));
    l_expect_record(s.rec(s.in.combout), 3.0e10f, 1, 0x203);
}

// ---- Several files and entities ------------------------------------------------------------

TEST_F(SafReaderTest, SimulationValuesOfFilesOnOneEntityAreAddedInOneFileSet) {
    SAF_DESIGN s;
    // Both files lie on the root, so their simulation values are summed while reading: 10 + 30
    // gives 40 and 0.25 + 0.5 gives 0.75.
    s.use_command_line_files({file("a.saf", l_saf(" in~combout 0x3 10 0.25;\n")),
                              file("b.saf", l_saf(" in~combout 0x3 30 0.5;\n"))});
    EXPECT_TRUE(s.read());
    // Each file has its own pair of start and end messages.
    EXPECT_MSG_IDS({221000, 221001, 221000, 221001});
    const VANTE_OUTPUT_SIGNAL_DATA* record = s.rec(s.in.combout);
    l_expect_record(record, 40, 0.75f, 0x3);
    VANTE_INPUT_FILE_MANAGER* manager = s.store->get_input_file_manager();
    MEM_STL_VECTOR<u16> contents;
    manager->get_file_set_contents(record->get_tr_file_set_id(), &contents);
    EXPECT_EQ((MEM_STL_VECTOR<u16>{0, 1}), contents);
    // Both values came from the same two files, so they share one set id instead of having two
    // sets with equal contents.
    EXPECT_EQ(record->get_tr_file_set_id(), record->get_sp_file_set_id());
    // Averaging is a separate step after the read. It divides each sum by the size of its file
    // set, here 2, which gives 20 and 0.375. The set therefore has to list both files.
    s.store->average_all_simulation_file_signal_activities();
    l_expect_record(record, 20, 0.375f, 0x3);
}

TEST_F(SafReaderTest, ReadingAgainAfterClearGivesTheValuesOfOneRead) {
    // Clearing keeps the file-set ids of the records; the second read must not add to them.
    SAF_DESIGN s;
    // The line for c has mask 0x6, so the repeated read is tried on a user value as well as on
    // simulated ones. If the old set id still counted as a source, in~combout would come to 20 and
    // 0.5 after the second read.
    s.use_command_line_files({file("a.saf", l_saf(" in~combout 0x3 10 0.25;\n u1;\n  c 0x6 5 "
                                                  "0.5;\n"))});
    EXPECT_TRUE(s.read());
    s.store->clear();
    EXPECT_TRUE(s.read());
    l_expect_record(s.rec(s.in.combout), 10, 0.25f, 0x3);
    l_expect_record(s.rec(s.c1.out), 5, 0.5f, 0x6);
}

TEST_F(SafReaderTest, EveryEntityOfAFileIsMatchedOnItsOwn) {
    SAF_DESIGN s;
    // The command line puts files on the root, so the test manager is needed to place one file on
    // two lower entities.
    TEST_SAF_FILE_MANAGER* manager = s.use_test_manager();
    const std::string path = file("a.saf", l_saf(" c 0x3 10 0.1;\n"
                                                 " sub;\n"            // only below u1
                                                 "  q 0x3 20 0.2;\n") // ignored for u2 only
                                               + "TOGGLE_PERCENTAGE 50;\n");
    // Both records carry the same path and so count as one file with two assignments. Their file
    // ids are 0 and 1.
    VANTE_INPUT_FILE_DATA* on_u1 = manager->add(path, s.d.find_name("u1"));
    VANTE_INPUT_FILE_DATA* on_u2 = manager->add(path, s.d.find_name("u2"));
    EXPECT_TRUE(s.read());
    // One pair of messages for two entities shows that the file was read a single time.
    EXPECT_MSG_IDS({221000, 221001});
    l_expect_record(s.rec(s.c1.out), 10, 0.1f, 0x3);
    l_expect_record(s.rec(s.c2.out), 10, 0.1f, 0x3);
    l_expect_record(s.rec(s.q.q), 20, 0.2f, 0x3);
    // The set ids are the file ids plus 1, so each value is credited to the record of the entity
    // it was matched under.
    EXPECT_EQ(1u, s.rec(s.c1.out)->get_tr_file_set_id());
    EXPECT_EQ(2u, s.rec(s.c2.out)->get_tr_file_set_id());
    EXPECT_TRUE(has_debug_line_containing("Name |top|u2|sub found on line 8"));
    EXPECT_TRUE(has_debug_line_containing("Ignored line 9"));
    // A percentage belongs to the file as a whole and goes to every record of it.
    EXPECT_FLOAT_EQ(50, on_u1->get_toggle_percentage());
    EXPECT_FLOAT_EQ(50, on_u2->get_toggle_percentage());
    // Three values reached records: c and q below u1, and c below u2. The unmatched sub below u2
    // and the line under it add nothing to the count.
    EXPECT_EQ(3, manager->mismatch_checks());
}

TEST_F(SafReaderTest, MissingFilesStopTheReadUnlessContinueAndWarnIsSet) {
    struct CASE {
        bool continue_and_warn;
        bool result;
        std::vector<unsigned> ids;
        bool second_read; // the file after the missing one was read
    };
    // By default a missing file is an error that ends the whole read. With the setting on it
    // becomes a warning, and the next file is read. In neither case does the missing file get the
    // usual pair of messages.
    const CASE cases[] = {
        {false, false, {221002}, false},
        {true, true, {221003, 221000, 221001}, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.continue_and_warn);
        reset_host();
        SAF_DESIGN s;
        vante_lib_set_continue_and_warn_on_failure(c.continue_and_warn);
        // The missing file is listed first, so the value in the second file tells whether the read
        // went on.
        s.use_command_line_files(
            {m_dir + "/missing.saf", file("b.saf", l_saf(" in~combout 0x3 10 0.5;\n"))});
        EXPECT_EQ(c.result, s.read());
        EXPECT_MSG_IDS(c.ids);
        EXPECT_EQ(c.second_read, s.rec(s.in.combout)->get_toggle_rate() == 10.0f);
    }
}

TEST_F(SafReaderTest, ProgressGoesByEqualStepsAndNamesAreUnlinkedAfterwards) {
    struct CASE {
        int files;
        std::vector<int> percents; // the set_progress calls
    };
    // The step is a whole number, 100 / 3 = 33, so three files reach 99 and a last call sets 100.
    // Without files just the start and the end remain, and the read succeeds.
    const CASE cases[] = {{3, {0, 33, 66, 99, 100}}, {0, {0, 100}}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.files);
        reset_host();
        SAF_DESIGN s;
        std::vector<std::string> paths;
        for (int i = 0; i < c.files; ++i)
            paths.push_back(file("f" + std::to_string(i) + ".saf", "FORMAT_VERSION 1;\n"));
        s.use_command_line_files(paths);
        EXPECT_TRUE(s.read());
        std::vector<int> percents;
        // The log mixes range calls and position calls. Ranges are checked to begin at 0, and the
        // positions are gathered for the comparison.
        for (const HB_PROGRESS_EVENT& e : s.d.facade()->hb_progress_log()) {
            if (e.is_range) {
                EXPECT_EQ(0, e.a);
            } else {
                percents.push_back(e.a);
            }
        }
        EXPECT_EQ(c.percents, percents);
        // The links from names to terminals serve the read alone. One left behind could lead a
        // later read to a wrong terminal.
        for (const CDB_ATOM_OTERM* oterm : {s.in.combout, s.c1.out, s.bp.padio, s.q.q})
            EXPECT_EQ(nullptr, oterm->get_instance_name()->get_oterm_link());
    }
}

TEST_F(SafReaderTest, AReadErrorFailsTheFileAndIsNotTakenForItsEnd) {
    // Reading this process's memory from address 0 fails with an I/O error.
    SAF_DESIGN s;
    // The file opens, so this is not the case of a missing file, and then the first read fails. If
    // that were taken for the end of the file, the message would be 221005, as for an empty file.
    s.use_command_line_files({"/proc/self/mem"});
    EXPECT_FALSE(s.read());
    EXPECT_MSG_IDS({221000, 221004, 221001});
    ASSERT_NE(nullptr, find_msg(221004));
    EXPECT_TRUE(find_msg(221004)->locations.empty());
}

// ---- Round trip through the writer ---------------------------------------------------------

TEST_F(SafReaderTest, AWrittenFileReadsBackIntoAFreshStore) {
    SAF_DESIGN s;
    struct VALUE {
        VANTE_OUTPUT_SIGNAL_DATA* record;
        float toggle_rate;
        float static_probability;
        unsigned flags;
    };
    // The rows mix sources, include zeros and a rate exactly at the maximum, and use both records
    // of the bidirectional pad. No number needs more than six significant digits, which is what
    // the %g form of the file holds, so nothing is lost in the text.
    const VALUE values[] = {
        {s.rec(s.in.combout), 12500000, 0.5f, 0x3},
        {s.rec(s.c1.out), 0, 0, 0x6},
        {s.rec(s.c2.out), 1234.56f, 0.123456f, 0x9},
        {s.rec(s.q.q), 3.0e10f, 1, 0xC},
        {s.rec(s.bp.padio), 10, 0.25f, 0x3},
        {s.store->get_bidir_padio_output_signal_data(s.bp.padio, true), 20, 0.75f, 0xC},
    };
    for (const VALUE& v : values) {
        v.record->set_toggle_rate(v.toggle_rate);
        v.record->set_static_probability(v.static_probability);
        // The first four flags are the hard sources. Each is set or cleared explicitly, so the
        // record ends with exactly the mask of its row.
        for (int flag = 0; flag < 4; ++flag)
            v.record->set_flag_value(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag),
                                     (v.flags >> flag) & 1u);
    }
    s.store->set_toggle_percentage(12.5f);
    FIO_PATH path((m_dir + "/round_trip.saf").c_str());
    {
        // The block ends the life of the writer before the file is read back.
        VANTE_SAF_WRITER writer(s.store.get(), &path);
        ASSERT_TRUE(writer.write_out_signal_activity_file(false, false));
    }
    // Drops what the writer posted, so the list checked after the read holds the reader's messages
    // alone.
    hb_msg_clear();

    // The written store stays as it was; the design's store becomes a fresh one.
    std::unique_ptr<VANTE_SA_DATA> written(s.store->clone_empty());
    // After the swap s.store is the empty clone and written keeps the values. The files must be
    // attached after this point, because the manager belongs to the store it is given to.
    std::swap(s.store, written);
    s.use_command_line_files({path.get_string().c_str()});
    EXPECT_TRUE(s.read());
    EXPECT_MSG_IDS({221000, 221001});
    // Every record of the fresh store equals its record in the written one, by id.
    for (bool oe_high : {false, true}) {
        // The two passes cover different ranges of ids: the records for output enable high exist
        // for bidirectional pads only, the others for the whole output array. Untouched records
        // are compared too, so a value landing on a wrong signal is found.
        unsigned count = oe_high ? written->get_num_bidir_padio_output_signals()
                                 : written->get_output_signal_id_array_size();
        for (unsigned id = 0; id < count; ++id) {
            SCOPED_TRACE(testing::Message() << "id " << id << (oe_high ? " oe high" : ""));
            const VANTE_OUTPUT_SIGNAL_DATA* before =
                written->get_bidir_padio_output_signal_data(id, oe_high);
            l_expect_record(s.store->get_bidir_padio_output_signal_data(id, oe_high),
                            before->get_toggle_rate(), before->get_static_probability(),
                            l_flags(before));
        }
    }
    // The percentage was set on the written store, but after reading it is found in the record of
    // the input file.
    EXPECT_FLOAT_EQ(
        12.5f, s.store->get_input_file_manager()->get_input_file_data(0)->get_toggle_percentage());
}

TEST_F(SafReaderTest, AWrittenFileReadsBackUnderADecimalCommaLocale) {
    // A host program that sets a decimal-comma locale, for the C library and for C++ streams,
    // changes neither the text of the numbers nor their reading.
    const char* locale_name = nullptr;
    // The names are tried until one is installed, since systems differ in their locales and in how
    // they spell them.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR"}) {
        // newlocale tests whether a name is available without changing the locale of the running
        // process.
        locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
        if (locale != static_cast<locale_t>(0)) {
            freelocale(locale);
            locale_name = name;
            break;
        }
    }
    if (locale_name == nullptr)
        GTEST_SKIP() << "no decimal-comma locale is installed";
    // The body runs in the child process of the exit test, so the changed locales do not reach the
    // other tests. Checks made there would not count in the parent, hence the exit code as the
    // result.
    auto run = [this, locale_name] {
        // The C library and the C++ streams are both switched before the store is filled, so that
        // writing and reading alike happen under the decimal comma.
        std::setlocale(LC_ALL, locale_name);
        std::locale::global(std::locale(locale_name));
        SAF_DESIGN s;
        VANTE_OUTPUT_SIGNAL_DATA* record = s.rec(s.c2.out);
        record->set_toggle_rate(1234.56f);
        record->set_static_probability(0.125f);
        record->set_flag_value(TOGGLE_RATE_FROM_SIMULATION, true);
        record->set_flag_value(STATIC_PROBABILITY_FROM_SIMULATION, true);
        s.store->set_toggle_percentage(12.5f);
        FIO_PATH path((m_dir + "/comma.saf").c_str());
        bool written = false;
        {
            VANTE_SAF_WRITER writer(s.store.get(), &path);
            written = writer.write_out_signal_activity_file(false, false);
        }
        const std::string text = hb_read_file(path.get_string().c_str());
        std::unique_ptr<VANTE_SA_DATA> fresh(s.store->clone_empty());
        std::swap(s.store, fresh);
        s.use_command_line_files({path.get_string().c_str()});
        const bool read = s.read();
        const VANTE_OUTPUT_SIGNAL_DATA* back = s.rec(s.c2.out);
        const float percentage =
            s.store->get_input_file_manager()->get_input_file_data(0)->get_toggle_percentage();
        // The file text is checked as well as the values, because a writer and a reader that both
        // used commas would agree with each other. Exact comparison is possible: 1234.56 has six
        // digits and reads back to the same float, and 0.125 and 12.5 are exact in binary.
        std::exit(written && read && text.find("\n  c 0x3 1234.56 0.125;\n") != std::string::npos &&
                          text.find("\nTOGGLE_PERCENTAGE 12.5;\n") != std::string::npos &&
                          back->get_toggle_rate() == 1234.56f &&
                          back->get_static_probability() == 0.125f && percentage == 12.5f
                      ? 0
                      : 1);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST_F(SafReaderTest, NamesTheFormatCannotCarryAreLeftOutAndTheRestReadsBack) {
    SAF_DESIGN s;
    // Each name breaks the format in its own way: a blank separates a name from its mask, a #
    // starts a comment, and a semicolon ends the line. In the first case the trouble is in the
    // parent, so its child x has to be left out as well.
    HB_LCELL spaced = s.d.add_lcell("a b|x");
    HB_LCELL hashed = s.d.add_lcell("#x");
    HB_LCELL semicolon = s.d.add_lcell("u1|p;q");
    s.d.connect(spaced.out, s.c2.in[1]);
    s.d.connect(hashed.out, s.c2.in[2]);
    s.d.connect(semicolon.out, s.c2.in[3]);
    // The store of the design was made before these three cells were added, so a new one is built
    // that has records for them.
    std::unique_ptr<VANTE_SA_DATA> written(new VANTE_SA_DATA(s.d.chip_entry(), s.d.cap()));
    // The output of c1 has an ordinary name below u1, next to the one with the semicolon, and
    // shows that a sibling left out does not harm it.
    for (const CDB_ATOM_OTERM* oterm : {spaced.out, hashed.out, semicolon.out, s.c1.out}) {
        VANTE_OUTPUT_SIGNAL_DATA* record = written->get_output_signal_data(oterm);
        record->set_toggle_rate(7);
        record->set_static_probability(0.5f);
        record->set_flag_value(TOGGLE_RATE_FROM_SIMULATION, true);
        record->set_flag_value(STATIC_PROBABILITY_FROM_SIMULATION, true);
    }
    FIO_PATH path((m_dir + "/names.saf").c_str());
    {
        VANTE_SAF_WRITER writer(written.get(), &path);
        // Leaving names out is no failure: the write succeeds and tells of them in debug lines.
        ASSERT_TRUE(writer.write_out_signal_activity_file(false, false));
    }
    EXPECT_TRUE(has_debug_line_containing("Name top|a b cannot be written"));
    EXPECT_TRUE(has_debug_line_containing("Name top|#x cannot be written"));
    EXPECT_TRUE(has_debug_line_containing("Name top|u1|p;q cannot be written"));
    hb_msg_clear();

    // This store is built new as well, for the same cells, and replaces the one made by the
    // constructor.
    s.store = std::make_unique<VANTE_SA_DATA>(s.d.chip_entry(), s.d.cap());
    s.use_command_line_files({path.get_string().c_str()});
    EXPECT_TRUE(s.read());
    EXPECT_MSG_IDS({221000, 221001});
    l_expect_record(s.rec(s.c1.out), 7, 0.5f, 0x3);
    // The left-out signals stay open. A name written in spite of its characters could have made
    // the read fail or put its values on another signal.
    for (const CDB_ATOM_OTERM* oterm : {spaced.out, hashed.out, semicolon.out})
        l_expect_untouched(s.rec(oterm));
}

// ---- Internal errors -----------------------------------------------------------------------

TEST_F(SafReaderTest, BrokenInvariantsAreInternalErrors) {
    EXPECT_INTERNAL_ERROR(VANTE_SAF_READER(nullptr), "vante_sa_data != NULL");
    {
        SAF_DESIGN s;
        // The design's store starts without a manager, which is enough for the constructor to
        // stop.
        EXPECT_INTERNAL_ERROR(VANTE_SAF_READER(s.store.get()), "m_input_file_manager != NULL");
        // With a manager attached the next construction passes that check and gets as far as the
        // allocation, which is made to fail.
        s.use_test_manager();
        MEM_MANAGER::hb_fail_after(1);
        EXPECT_INTERNAL_ERROR(VANTE_SAF_READER(s.store.get()), "m_body != NULL");
    }
    {
        SAF_DESIGN s;
        // A store built from names alone has no netlist. The constructor of the reader accepts it,
        // and the error comes when reading starts.
        VANTE_SA_DATA name_only(s.d.cap());
        name_only.set_input_file_manager(new TEST_SAF_FILE_MANAGER());
        VANTE_SAF_READER reader(&name_only);
        EXPECT_INTERNAL_ERROR(static_cast<void>(reader.read_signal_activity_files()),
                              "atom_netlist != NULL");
    }
    {
        SAF_DESIGN s;
        TEST_SAF_FILE_MANAGER* manager = s.use_test_manager();
        // A record without an entity gives the name lines no starting point. That too is noticed
        // while reading, not when the file is added.
        manager->add(file("a.saf", l_saf("")), nullptr);
        VANTE_SAF_READER reader(s.store.get());
        EXPECT_INTERNAL_ERROR(static_cast<void>(reader.read_signal_activity_files()), "name");
    }
}

} // namespace
