// The parser event-handler base through real parses of small VCD texts: the per-column scope walk
// of a file read for two entities, named blocks and their escaped form, leaf scopes, an unmatched
// upscope, the clock-bit name variant, simulation-name paths, time scales, the identifier-code
// tables, progress over two files and the stop-after-percent switch. The switch and the lower-case
// choice of simulation names are made once per process, so the tests that depend on them run in a
// process of their own.
#include "hostlib_settings/cfg.h"
#include "hostlib_toolsettings/tset.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser.h"
#include "power/vante/vante_vcd_parser_event_handler.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <sstream>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A scanner over a VCD text.
struct SOURCE {
    // The stream is declared before the scanner and so is built first; the scanner is given its
    // address and reads from it during the parse. A SOURCE must therefore stay in place and
    // outlive the reading.
    explicit SOURCE(const std::string& text) : in(text), lexer(&in) {}
    std::istringstream in;             // the text
    vante_vcd_lexer_yyFlexLexer lexer; // its scanner
};

// The newline count of a text, as the VCD reader counts it.
u64 l_newlines(const std::string& text) {
    // A last line without a line break is not counted: "#0\n#1\n#2" has three lines but gives 2.
    // The progress test uses this to let the line counter run past the total.
    u64 count = 0;
    for (char c : text)
        count += c == '\n' ? 1u : 0u;
    return count;
}

// A manager over records made by the test: one read of a file serves every record of its name.
class FAKE_MANAGER : public VANTE_INPUT_FILE_MANAGER {
public:
    ~FAKE_MANAGER() override {
        for (VANTE_INPUT_FILE_DATA* record : m_records)
            delete record;
    }
    // The id of a record is its position in m_records, so the third one gets id 2 and
    // get_input_file_data() can index with it. The manager keeps ownership. Records with the same
    // file name become columns in the order they are added here.
    VANTE_INPUT_FILE_DATA* add(const char* file_name, HDB_INSTANCE_NAME* entity) {
        VANTE_INPUT_FILE_DATA* record =
            new VANTE_INPUT_FILE_DATA(static_cast<u16>(m_records.size()));
        record->set_file_name(file_name);
        record->set_file_type(VANTE_INPUT_FILE_MANAGER_TYPE_VCD);
        record->set_entity_name(entity);
        m_records.push_back(record);
        return record;
    }

    bool load_input_file_assignments() override { return true; }
    bool set_input_files_from_command_line(bool, MEM_STL_VECTOR<MEM_STL_STRING>,
                                           const bool*) override {
        return true;
    }
    u16 get_number_of_files() const override { return static_cast<u16>(m_records.size()); }
    VANTE_INPUT_FILE_DATA* get_input_file_data(u16 file_id) const override {
        return m_records[file_id];
    }
    void get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_ENUM,
                                 MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>*) const override {}
    void
    get_all_instances_of_input_file(const VANTE_INPUT_FILE_DATA* data,
                                    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* list) const override {
        // Records are matched on the file name alone, so the record passed in is listed together
        // with the others of its name. With "two.vcd", "two.vcd" and "other.vcd" added, a query
        // with the first gives records 0 and 1.
        list->clear();
        for (VANTE_INPUT_FILE_DATA* record : m_records)
            if (record->get_file_name() == data->get_file_name())
                list->push_back(record);
    }
    bool get_glitch_filtering() const override { return false; }
    unsigned update_file_set_id(u16, u16*) override { return 0; }
    void get_file_set_contents(u16, MEM_STL_VECTOR<u16>*) const override {}
    u16 get_file_set_size(u16) const override { return 1; }
    void check_for_possible_name_mismatches(VANTE_INPUT_FILE_DATA*, CDB_ATOM_OTERM*) override {}
    RDB_TABLE_OBJECT* create_simulation_files_report_panel() const override { return nullptr; }

private:
    // Growth of the vector moves only the pointers, so a record returned by an earlier add() stays
    // valid after a later one.
    std::vector<VANTE_INPUT_FILE_DATA*> m_records; // owned
};

// A handler that, for every "$var", looks its name (reference name and index text) up in every
// column and notes where each column stood; every time stamp steps the progress.
class TEST_HANDLER : public VANTE_VCD_PARSER_EVENT_HANDLER {
public:
    // A snapshot of one "$var". The three vectors run parallel, one entry per column of the read.
    // Places and paths are copied during the call because the next "$scope" or "$upscope" moves
    // the columns on.
    struct VAR {
        std::string name;                       // reference name and index text
        std::vector<CDB_ATOM_OTERM*> oterms;    // found terminal per column
        std::vector<HDB_INSTANCE_NAME*> places; // current instance per column
        std::vector<std::string> eda_paths;     // simulation-name path per column
    };

    // The line total for the progress is counted in the text given here, so text and source must
    // belong together. Without data and manager, column 0 stands at the root of the design while
    // no scope is open.
    TEST_HANDLER(const char* file_name, const std::string& text, SOURCE& source, CMP_FACADE* facade,
                 VANTE_INPUT_FILE_DATA* data = nullptr, VANTE_INPUT_FILE_MANAGER* manager = nullptr)
        : VANTE_VCD_PARSER_EVENT_HANDLER(file_name, l_newlines(text), &source.lexer, facade, data,
                                         manager) {}

    // The stamp is noted before the progress step, so the stamp at which the percent limit ends
    // the reading is still the last one in m_timestamps. The answer stays true even then, because
    // false would make the parse fail.
    bool process_timestamp(char* time_text) override {
        m_timestamps.push_back(take(time_text));
        update_progress();
        return true;
    }
    void process_command_text(char* text) override { take(text); }
    // Type and code play no part in the lookup but are still taken, since taking a text is what
    // frees it. Name and index are joined without a blank, so "clk [0]" in the file is looked up
    // as "clk[0]".
    void process_var(char* type_text, u32, char* identifier_code, char* reference_name,
                     char* index_text) override {
        take(type_text);
        take(identifier_code);
        VAR var;
        var.name = take(reference_name) + take(index_text);
        // The lookup goes by file id, not by column number, and the two can differ: if "one.vcd"
        // is record 0 and "two.vcd" is records 1 and 2, a read of "two.vcd" has columns 0 and 1
        // with ids 1 and 2. Without a manager there is no record to ask, and id 0 is used.
        for (u32 c = 0; c < m_number_of_instances; ++c) {
            const u16 file_id = m_input_file_manager != nullptr
                                    ? m_input_file_instances[c]->get_file_id()
                                    : static_cast<u16>(0);
            var.oterms.push_back(find_oterm_for_vcd_name(var.name.c_str(), file_id));
            var.places.push_back(m_hdb_instance_name[c]);
            var.eda_paths.push_back(m_eda_path[c].c_str());
        }
        m_vars.push_back(var);
    }
    bool process_port_value_change(char* identifier_code, char* port_value) override {
        take(identifier_code);
        take(port_value);
        return true;
    }
    bool process_vector_value_change(char* identifier_code, char* value) override {
        take(identifier_code);
        take(value);
        return true;
    }
    void process_real_value_change(char* identifier_code, char* value) override {
        take(identifier_code);
        take(value);
    }
    // The code points into the value text, for "1!" at the "!", so freeing the value releases
    // both. Taking the code as well would free an address in the middle of a block.
    bool process_scalar_value_change(char*, char* value) override {
        take(value);
        return true;
    }

    // Takes the source whose scanner the handler got at construction or at the last
    // restart_for_next_file(), since the handler was given that scanner too.
    bool parse(SOURCE& source) { return vante_vcd_parse(&source.lexer, this); }

    using VANTE_VCD_PARSER_EVENT_HANDLER::add_scalar_signal;
    using VANTE_VCD_PARSER_EVENT_HANDLER::add_vector_bit_signal;
    using VANTE_VCD_PARSER_EVENT_HANDLER::add_vector_size;
    using VANTE_VCD_PARSER_EVENT_HANDLER::clear_code_maps;
    using VANTE_VCD_PARSER_EVENT_HANDLER::find_oterm_for_vcd_name;
    using VANTE_VCD_PARSER_EVENT_HANDLER::find_scalar_signal;
    using VANTE_VCD_PARSER_EVENT_HANDLER::find_vector_bit_signal;
    using VANTE_VCD_PARSER_EVENT_HANDLER::find_vector_size;
    using VANTE_VCD_PARSER_EVENT_HANDLER::m_eda_names_valid;
    using VANTE_VCD_PARSER_EVENT_HANDLER::m_hdb_instance_name;
    using VANTE_VCD_PARSER_EVENT_HANDLER::m_number_of_instances;
    using VANTE_VCD_PARSER_EVENT_HANDLER::m_timescale_factor;
    using VANTE_VCD_PARSER_EVENT_HANDLER::m_timescale_number;
    using VANTE_VCD_PARSER_EVENT_HANDLER::m_timescale_unit;
    using VANTE_VCD_PARSER_EVENT_HANDLER::m_vcd_dialect;

    std::vector<VAR> m_vars;               // every "$var", in order
    std::vector<std::string> m_timestamps; // every time stamp, in order

private:
    // The texts the parser passes belong to the handler. The copy has to be made before the block
    // goes back to the allocator it came from.
    static std::string take(char* text) {
        const std::string copy = text;
        mem_free_wrapper(text, "VANTE");
        return copy;
    }
};

class VcdParserEventHandlerTest : public HostTest {
protected:
    // The design a test gave to the library is local to the test body and already gone here, so
    // the library's pointer to its facade is cleared before the base tears down.
    void TearDown() override {
        vante_lib_set_cmp_facade(nullptr);
        HostTest::TearDown();
    }
    // The progress lines written so far.
    static std::vector<std::string> progress_lines() {
        // A position of 0 means the text starts with the words, leading blank included. The list
        // covers the whole test so far, so a test with two files has to cut off the lines of the
        // first itself.
        std::vector<std::string> lines;
        for (const std::string& text : debug_texts())
            if (text.find(" Through ") == 0 || text.find(" Hard stop") == 0)
                lines.push_back(text);
        return lines;
    }
};

// One read serves two entities. ea has a child "core" and eb has none, so the same "$scope" moves
// column 0 and leaves column 1 standing. The "$upscope" has to undo just that and must not lift
// column 1 above eb.
TEST_F(VcdParserEventHandlerTest, FileOfTwoEntitiesWalksEachFromItsOwnPlace) {
    HB_DESIGN d;
    vante_lib_set_cmp_facade(d.facade());
    CDB_ATOM_OTERM* core_q = d.add_lcell("ea|core|q").out;
    CDB_ATOM_OTERM* own_q = d.add_lcell("eb|q").out;
    FAKE_MANAGER manager;
    VANTE_INPUT_FILE_DATA* first = manager.add("two.vcd", d.name("ea"));
    manager.add("two.vcd", d.name("eb"));
    manager.add("other.vcd", d.name("ea"));

    // Both variables are called "q", so a difference between the two lookups comes only from where
    // the columns stand. ea has no q of its own, just ea|core|q, while eb|q is within reach both
    // times.
    const std::string text = "$scope module core $end\n$var wire 1 ! q $end\n$upscope $end\n"
                             "$var wire 1 \" q $end\n$enddefinitions $end\n#0\n1!\n";
    SOURCE source(text);
    TEST_HANDLER handler("two.vcd", text, source, d.facade(), first, &manager);
    ASSERT_EQ(2u, handler.m_number_of_instances);
    ASSERT_TRUE(handler.parse(source));
    EXPECT_TRUE(posted_ids().empty());

    ASSERT_EQ(2u, handler.m_vars.size());
    // Inside "core": the first entity moved to its child, the second has none and stayed.
    const TEST_HANDLER::VAR& inside = handler.m_vars[0];
    EXPECT_EQ(d.find_name("ea|core"), inside.places[0]);
    EXPECT_EQ(d.find_name("eb"), inside.places[1]);
    EXPECT_EQ(core_q, inside.oterms[0]);
    EXPECT_EQ(own_q, inside.oterms[1]);
    // After "$upscope" both are back at their entities.
    const TEST_HANDLER::VAR& after = handler.m_vars[1];
    EXPECT_EQ(d.find_name("ea"), after.places[0]);
    EXPECT_EQ(d.find_name("eb"), after.places[1]);
    EXPECT_EQ(nullptr, after.oterms[0]);
    EXPECT_EQ(own_q, after.oterms[1]);
    // A record the read does not serve has no column.
    EXPECT_INTERNAL_ERROR(handler.find_oterm_for_vcd_name("q", 2),
                          "m_file_id_to_instance has file_id");
}

// A named block is no level of the design: its name becomes a prefix of what lies in it. Variable
// q in block "blk" below u1 is "u1|blk.q", and module "sub" in that block is the instance
// "u1|blk.sub". Case i is compared with variable i, so the cases must keep the order of the text.
TEST_F(VcdParserEventHandlerTest, NamedBlocksLeafScopesAndTheEscapedForm) {
    HB_DESIGN d;
    vante_lib_set_cmp_facade(d.facade());
    struct CASE {
        const char* name;      // the VCD variable
        CDB_ATOM_OTERM* oterm; // the terminal it names
    };
    const CASE cases[] = {
        {"q in a block", d.add_lcell("u1|blk.q").out},
        {"q in a nested block", d.add_lcell("u1|blk.inner.q").out},
        {"s in a module inside a block", d.add_lcell("u1|blk.sub|s").out},
        {"r in an escaped block", d.add_lcell("u1|\\gen:3:r").out},
        {"w in a module inside an escaped block", d.add_lcell("u1|\\gen:3:m|w").out},
        {"x in a leaf scope, looked up below its parent", d.add_lcell("u1|x").out},
        {"t after the blocks closed", d.add_lcell("u1|t").out},
    };
    // In scope "gen__3" the name sought for r is "\gen:3:r", and module m there is the instance
    // "\gen:3:m" that holds w. The scope "t" near the end names the leaf u1|t; the column stays at
    // u1, so x is found as u1|x.
    const std::string text = "$scope module u1 $end\n"
                             "$scope begin blk $end\n$var reg 1 ! q $end\n"
                             "$scope begin inner $end\n$var reg 1 \" q $end\n$upscope $end\n"
                             "$scope module sub $end\n$var reg 1 # s $end\n$upscope $end\n"
                             "$upscope $end\n"
                             "$scope begin gen__3 $end\n$var reg 1 $ r $end\n"
                             "$scope module m $end\n$var reg 1 % w $end\n$upscope $end\n"
                             "$upscope $end\n"
                             "$scope module t $end\n$var reg 1 & x $end\n$upscope $end\n"
                             "$var reg 1 ' t $end\n"
                             "$upscope $end\n$enddefinitions $end\n#0\n";
    SOURCE source(text);
    TEST_HANDLER handler("blocks.vcd", text, source, d.facade());
    ASSERT_TRUE(handler.parse(source));
    EXPECT_TRUE(posted_ids().empty());
    ASSERT_EQ(std::size(cases), handler.m_vars.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].oterm, handler.m_vars[i].oterms[0]);
    }
    EXPECT_EQ(d.find_name("u1"), handler.m_vars[5].places[0]); // the leaf "t" did not move it
    // With the scopes closed the column is back at the root, so the "$upscope" of the leaf scope,
    // which had moved nothing, did not cost a level.
    EXPECT_EQ(d.root(), handler.m_hdb_instance_name[0]);
}

// The third line closes a scope that is not open. The check applies to the read as a whole: there
// are two columns but only one message.
TEST_F(VcdParserEventHandlerTest, UnmatchedUpscopeFailsOnceAndMovesNoColumn) {
    HB_DESIGN d;
    vante_lib_set_cmp_facade(d.facade());
    d.add_lcell("ea|u1|q");
    d.add_lcell("eb|u1|q");
    FAKE_MANAGER manager;
    VANTE_INPUT_FILE_DATA* first = manager.add("up.vcd", d.name("ea"));
    manager.add("up.vcd", d.name("eb"));
    const std::string text = "$scope module u1 $end\n$upscope $end\n$upscope $end\n";
    SOURCE source(text);
    TEST_HANDLER handler("up.vcd", text, source, d.facade(), first, &manager);
    EXPECT_FALSE(handler.parse(source));
    ASSERT_EQ(std::vector<unsigned>({222008}), posted_ids());
    EXPECT_EQ("VCD file up.vcd has an invalid upscope command on line 3", find_msg(222008)->text);
    // Had the surplus "$upscope" been applied before it was refused, the columns would now stand
    // above their entities.
    EXPECT_EQ(d.find_name("ea"), handler.m_hdb_instance_name[0]);
    EXPECT_EQ(d.find_name("eb"), handler.m_hdb_instance_name[1]);
}

// A clock bit can also be found with an underscore before "clk" and without its brackets: "clk[0]"
// becomes "_clk0" and "bus_clk[3]" becomes "bus__clk3". This form counts only if the atom passes
// the clock-variant test, so the existing but ordinary cell u1|_clk1 is not returned.
TEST_F(VcdParserEventHandlerTest, ClockBitsMayBeNamedWithAnUnderscore) {
    HB_DESIGN d;
    vante_lib_set_cmp_facade(d.facade());
    CDB_ATOM_NODE* clock_atom = d.add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_CLK_VARIANT});
    CDB_ATOM_OTERM* clk0 = d.add_oterm(clock_atom, HB_OPORT_COMBOUT, 0, d.name("u1|_clk0"));
    d.add_lcell("u1|_clk1"); // an atom that fails the clock-variant test
    // The name as written is not subject to the clock-variant test: this is an ordinary cell and
    // it is still found.
    CDB_ATOM_OTERM* clk2 = d.add_lcell("u1|clk[2]").out;
    CDB_ATOM_NODE* bus_atom = d.add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_CLK_VARIANT});
    CDB_ATOM_OTERM* bus3 = d.add_oterm(bus_atom, HB_OPORT_COMBOUT, 0, d.name("u1|bus__clk3"));
    struct CASE {
        const char* name;
        CDB_ATOM_OTERM* oterm;
    };
    const CASE cases[] = {{"clk [0] -> _clk0", clk0},
                          {"clk [1] -> _clk1, not a clock variant", nullptr},
                          {"clk[2] found as it is", clk2},
                          {"bus_clk[3] -> bus__clk3", bus3}};
    const std::string text = "$scope module u1 $end\n$var wire 1 ! clk [0] $end\n"
                             "$var wire 1 \" clk [1] $end\n$var wire 1 # clk[2] $end\n"
                             "$var wire 1 $ bus_clk [3] $end\n$upscope $end\n"
                             "$enddefinitions $end\n#0\n";
    SOURCE source(text);
    TEST_HANDLER handler("clk.vcd", text, source, d.facade());
    ASSERT_TRUE(handler.parse(source));
    ASSERT_EQ(std::size(cases), handler.m_vars.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].oterm, handler.m_vars[i].oterms[0]);
    }
}

// From the entity the path is "u1/", and in scope "sub" it is "u1/sub/". Scope "nothere" adds
// nothing, so its "$upscope" must take nothing away; the next one goes back to "u1/", where there
// is no c and the third lookup is empty. In a shared process another test might have fixed the
// lower-case choice already.
TEST_F(VcdParserEventHandlerTest, SimulationNamesFollowTheScopesFromTheEntity) {
    // The lower-case choice of the process is made here.
    EXPECT_IN_FRESH_PROCESS({
        // Netlist type 2: simulation names in lower case, so a VCD name in upper case still
        // matches.
        hb_tset_set_tool(static_cast<ETI_EDA_CATEGORY_TYPE>(2), "sim",
                         static_cast<ETI_EDA_NETLIST_TYPE>(2), {}, {});
        HB_DESIGN d;
        vante_lib_set_cmp_facade(d.facade());
        HB_LCELL c = d.add_lcell("u1|sub|c");
        d.connect(c.out, d.add_ff("u1|sink").d);
        FAKE_MANAGER manager;
        VANTE_INPUT_FILE_DATA* record = manager.add("eda.vcd", d.name("u1"));
        const std::string text =
            "$scope module sub $end\n$var wire 1 ! C $end\n"
            "$scope module nothere $end\n$var wire 1 \" C $end\n$upscope $end\n"
            "$upscope $end\n$var wire 1 # C $end\n$enddefinitions $end\n#0\n";
        SOURCE source(text);
        TEST_HANDLER handler("eda.vcd", text, source, d.facade(), record, &manager);
        ASSERT_TRUE(handler.m_eda_names_valid);
        ASSERT_TRUE(handler.parse(source));
        ASSERT_EQ(3u, handler.m_vars.size());
        EXPECT_EQ("u1/sub/", handler.m_vars[0].eda_paths[0]);
        EXPECT_EQ(c.out, handler.m_vars[0].oterms[0]);
        // A scope the simulation names do not have leaves the path alone.
        EXPECT_EQ("u1/sub/", handler.m_vars[1].eda_paths[0]);
        EXPECT_EQ(c.out, handler.m_vars[1].oterms[0]);
        EXPECT_EQ("u1/", handler.m_vars[2].eda_paths[0]);
        EXPECT_EQ(nullptr, handler.m_vars[2].oterms[0]);
    });
}

TEST_F(VcdParserEventHandlerTest, TimeScalesAndTheirResetAtTheEndOfAFile) {
    HB_DESIGN d;
    vante_lib_set_cmp_facade(d.facade());
    struct CASE {
        const char* timescale;
        float factor;
        const char* unit;
        u32 number;
    };
    // The factor is the unit's nanoseconds times the number, in single precision.
    const CASE cases[] = {{"1 s", 1e9f, "s", 1},
                          {"100 ms", 1e6f * 100.0f, "ms", 100},
                          {"10 us", 1000.0f * 10.0f, "us", 10},
                          {"1 ns", 1.0f, "ns", 1},
                          {"10 ps", 0.001f * 10.0f, "ps", 10},
                          {"100 fs", 1e-6f * 100.0f, "fs", 100}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.timescale);
        const std::string text =
            std::string("$timescale ") + c.timescale + " $end\n$enddefinitions $end\n#0\n";
        SOURCE source(text);
        TEST_HANDLER handler("ts.vcd", text, source, d.facade());
        ASSERT_TRUE(handler.parse(source));
        EXPECT_EQ(c.factor, handler.m_timescale_factor);
        EXPECT_STREQ(c.unit, handler.m_timescale_unit.c_str());
        EXPECT_EQ(c.number, handler.m_timescale_number);
        // One handler can read several files in turn, and a file may lack a "$timescale". After
        // the reset such a file starts from 1 ns and an open dialect, not from what the file
        // before it left.
        handler.process_end_of_dump();
        EXPECT_EQ(1.0f, handler.m_timescale_factor);
        EXPECT_STREQ("ns", handler.m_timescale_unit.c_str());
        EXPECT_EQ(1u, handler.m_timescale_number);
        EXPECT_EQ(VANTE_VCD_DIALECT_UNDECIDED, handler.m_vcd_dialect);
    }
}

// The tables are used directly, without a parse; the text only serves the constructor. Adding a
// signal stores the new index and returns the one stored before, or the new one if the key was
// unknown, so a caller can notice a code that is used twice.
TEST_F(VcdParserEventHandlerTest, IdentifierCodeTables) {
    HB_DESIGN d;
    const std::string text = "$enddefinitions $end\n";
    SOURCE source(text);
    TEST_HANDLER handler("codes.vcd", text, source, d.facade());
    const MEM_STL_STRING long_code = "a_code_longer_than_sixteen_chars";
    u32 value = 0;

    EXPECT_EQ(4u, handler.add_scalar_signal("!", 4));
    EXPECT_EQ(4u, handler.add_scalar_signal("!", 9)); // the index it had before
    EXPECT_EQ(7u, handler.add_scalar_signal(long_code, 7));
    EXPECT_TRUE(handler.find_scalar_signal("!", &value));
    EXPECT_EQ(9u, value);
    EXPECT_TRUE(handler.find_scalar_signal(long_code.c_str(), &value));
    EXPECT_EQ(7u, value);
    EXPECT_FALSE(handler.find_scalar_signal("\"", &value));

    // Code and bit are one key: ("a_1", 2) and ("a", 12) are different bits, a negative bit is
    // found again through its unsigned form.
    EXPECT_EQ(1u, handler.add_vector_bit_signal("a_1", 2, 1));
    EXPECT_EQ(2u, handler.add_vector_bit_signal("a", 12, 2));
    // The bit goes in signed and is sought as a u32: -1 in 32 bits is 0xFFFFFFFF, the third case
    // below. That case expects 5 because the second add replaces the 3 although it returns it.
    EXPECT_EQ(3u, handler.add_vector_bit_signal("a", -1, 3));
    EXPECT_EQ(3u, handler.add_vector_bit_signal("a", -1, 5));
    struct CASE {
        const char* code;
        u32 bit;
        bool found;
        u32 index;
    };
    const CASE cases[] = {{"a_1", 2, true, 1},
                          {"a", 12, true, 2},
                          {"a", 0xFFFFFFFFu, true, 5},
                          {"a", 2, false, 0},
                          {"a_1", 12, false, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " bit " + std::to_string(c.bit));
        // Starts at 0 and must still be 0 after a miss, which is why the cases not found expect
        // index 0.
        u32 index = 0;
        EXPECT_EQ(c.found, handler.find_vector_bit_signal(c.code, c.bit, &index));
        EXPECT_EQ(c.index, index);
    }

    handler.add_vector_size("#", 8);
    handler.add_vector_size("#", 16);
    EXPECT_TRUE(handler.find_vector_size("#", &value));
    EXPECT_EQ(16u, value);
    // One call empties the three tables. A code left from one file could otherwise be taken for a
    // signal of the next, where the same code may name something else.
    handler.clear_code_maps();
    EXPECT_FALSE(handler.find_scalar_signal("!", &value));
    EXPECT_FALSE(handler.find_vector_bit_signal("a", 12, &value));
    EXPECT_FALSE(handler.find_vector_size("#", &value));
}

// "one.vcd" is record 0 alone, "two.vcd" is records 1 and 2 with eb first. One handler reads both,
// in the order parse(), process_end_of_dump(), restart_for_next_file(), parse().
TEST_F(VcdParserEventHandlerTest, EachFileOfAScanHasItsOwnProgressAndCodes) {
    HB_DESIGN d;
    vante_lib_set_cmp_facade(d.facade());
    d.add_lcell("ea|q");
    d.add_lcell("eb|q");
    FAKE_MANAGER manager;
    VANTE_INPUT_FILE_DATA* first = manager.add("one.vcd", d.name("ea"));
    VANTE_INPUT_FILE_DATA* second = manager.add("two.vcd", d.name("eb"));
    manager.add("two.vcd", d.name("ea"));

    // Two hundred lines, a time stamp on each from line 2: a step about every percent of them.
    std::string text1 = "$enddefinitions $end\n";
    for (int t = 1; t < 200; ++t)
        text1 += "#" + std::to_string(t) + "\n";
    SOURCE source1(text1);
    TEST_HANDLER handler("one.vcd", text1, source1, d.facade(), first, &manager);
    ASSERT_TRUE(handler.parse(source1));
    std::vector<std::string> lines = progress_lines();
    ASSERT_GE(lines.size(), 95u);
    EXPECT_LE(lines.size(), 105u);
    EXPECT_EQ(" Through 1 percent of the VCD file (2 lines out of 200)", lines.front());
    EXPECT_EQ(" Through 100 percent of the VCD file (200 lines out of 200)", lines.back());
    handler.add_vector_size("#", 8);
    handler.process_end_of_dump();

    // The second file starts its steps from its own first line; its last line has no line break,
    // so the counter passes the newline count and the step shows 100 percent.
    const std::string text2 = "$enddefinitions $end\n#0\n#1\n#2";
    SOURCE source2(text2);
    const size_t lines_of_first_file = lines.size();
    // The restart is given what belongs to one file: record, name, line total and scanner. The
    // columns are made anew from the records called "two.vcd", so there are now two.
    handler.restart_for_next_file(second, "two.vcd", l_newlines(text2), &source2.lexer);
    EXPECT_EQ(2u, handler.m_number_of_instances);
    EXPECT_EQ(d.find_name("eb"), handler.m_hdb_instance_name[0]);
    u32 width = 0;
    EXPECT_FALSE(handler.find_vector_size("#", &width)); // no width left from the first file
    ASSERT_TRUE(handler.parse(source2));
    lines = progress_lines();
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines_of_first_file));
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(" Through 66 percent of the VCD file (2 lines out of 3)", lines[0]);
    EXPECT_EQ(" Through 100 percent of the VCD file (4 lines out of 3)", lines[2]);

    EXPECT_INTERNAL_ERROR(handler.restart_for_next_file(second, "two.vcd", 1, nullptr),
                          "vante_vcd_yyFlexLexer != 0");
}

TEST_F(VcdParserEventHandlerTest, StopAfterPercentEndsTheReadingNotTheProcess) {
    // The setting is read at the first time stamp of the process, which is this test's.
    EXPECT_IN_FRESH_PROCESS({
        hb_cfg_set("vante_vcd_stop_after_percent", "50");
        HB_DESIGN d;
        vante_lib_set_cmp_facade(d.facade());
        std::string text = "$enddefinitions $end\n";
        for (int t = 1; t < 20; ++t)
            text += "#" + std::to_string(t) + "\n";
        SOURCE source1(text);
        TEST_HANDLER handler("stop.vcd", text, source1, d.facade());
        EXPECT_TRUE(handler.parse(source1));
        EXPECT_TRUE(posted_ids().empty());
        ASSERT_FALSE(handler.m_timestamps.empty());
        EXPECT_EQ("#9", handler.m_timestamps.back()); // line 10 of 20
        EXPECT_TRUE(has_debug_line_containing(" Hard stop after 50 percent of the VCD file"));

        // The setting is read once: the next file stops at the same place though it changed.
        hb_cfg_set("vante_vcd_stop_after_percent", "-1");
        SOURCE source2(text);
        handler.m_timestamps.clear();
        handler.restart_for_next_file(nullptr, "stop2.vcd", l_newlines(text), &source2.lexer);
        EXPECT_TRUE(handler.parse(source2));
        ASSERT_FALSE(handler.m_timestamps.empty());
        EXPECT_EQ("#9", handler.m_timestamps.back());
        EXPECT_EQ(1, hb_cfg_read_count("vante_vcd_stop_after_percent"));
    });
}

} // namespace
