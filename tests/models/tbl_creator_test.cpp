// The TBL vector-file writer: whole files compared with tests/data/tbl/<case>.golden (run with
// VANTE_UPDATE_GOLDEN=1 to rewrite them, then review the diff), the row times of every time unit
// and of long runs, the rows of a time window and at the end of the dump, the input and output
// lists with bidirectional pins and the print-only-inputs switch, the bits a range declaration
// makes (odd and huge ranges included), vector values on one-bit variables, a TBL file that
// cannot be written, and the internal errors of broken arguments.
#include "power/vante/vante_vcd_parser_event_handler_tbl_creator.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostlib_settings/cfg.h"
#include "hostlib_textutil/gen.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser.h"
#include "testsupport/hb_design.h"
#include "testsupport/hb_temp_cwd.h"
#include "testsupport/hb_golden.h"
#include "testsupport/host_test.h"

namespace {

const char* const l_tag = "tests/models/tbl_creator_test";

// Compares a text with tests/data/tbl/<golden_case>.golden, or rewrites the golden file when
// VANTE_UPDATE_GOLDEN is 1.
void l_expect_golden(const std::string& golden_case, const std::string& text) {
    const std::string golden = std::string(VANTE_TEST_DATA_DIR) + "/tbl/" + golden_case + ".golden";
    hb_expect_golden(golden, text);
}

// The design of the writer tests, below the root "top": logic cells a, b and bus[0] to bus[2],
// cells x[-4] to x[-1], an input pad pin_in (and pin_in~combout), an output pad pin_out and a
// bidirectional pad pin_bi (and pin_bi~combout).
struct TBL_DESIGN {
    TBL_DESIGN() {
        for (const char* name : {"a", "b", "bus[0]", "bus[1]", "bus[2]", "x[-4]", "x[-3]",
                                 "x[-2]", "x[-1]"})
            design.add_lcell(name);
        design.add_io("pin_in", HB_IO_INPUT);
        design.add_io("pin_out", HB_IO_OUTPUT);
        design.add_io("pin_bi", HB_IO_BIDIR);
    }
    HB_DESIGN design; // the design, its netlist and facade
};

// What one conversion gave.
struct TBL_RESULT {
    bool parsed = false;  // the parse succeeded
    bool written = false; // the writer's answer after the end of dump
    std::string text;     // the TBL file
};

// Converts a VCD text into the TBL file tbl_name (in the current directory) over the window
// start..end (texts of BIG_TIME; null for none), as the VCD reader drives the writer.
TBL_RESULT l_convert(const HB_DESIGN& design, const std::string& vcd, const char* start = nullptr,
                     const char* end = nullptr, const std::string& tbl_name = "out.tbl") {
    TBL_RESULT result;
    std::istringstream in(vcd);
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    BIG_TIME start_time(start, false);
    BIG_TIME end_time(end, false);
    VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR* handler =
        new (l_tag) VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR(
            "test.vcd", 0, &lexer, tbl_name.c_str(), design.netlist(), design.facade(),
            start != nullptr ? &start_time : nullptr, end != nullptr ? &end_time : nullptr);
    result.parsed = vante_vcd_parse(&lexer, handler);
    handler->process_end_of_dump();
    result.written = handler->is_tbl_file_written();
    delete handler;
    result.text = hb_read_file(tbl_name);
    return result;
}

// The header the writer puts before the rows.
std::string l_header(const std::string& inputs, const std::string& outputs,
                     const std::string& unit) {
    return "%\n" + std::string(gen_get_legal_text(nullptr).c_str()) + "%\n\nINPUTS" + inputs +
           ";\nOUTPUTS" + outputs + ";\nUNIT " + unit + ";\nRADIX HEXADECIMAL;\nPATTERN\n";
}

// The rows of a TBL text: everything after "PATTERN\n".
std::string l_rows(const std::string& text) {
    const size_t at = text.find("PATTERN\n");
    return at == std::string::npos ? std::string("<no PATTERN line>") : text.substr(at + 8);
}

// A VCD text with the time scale and one variable a, followed by the body.
std::string l_vcd_of_a(const std::string& timescale, const std::string& body) {
    return "$timescale " + timescale + " $end\n$scope module top $end\n$var wire 1 ! a $end\n"
           "$upscope $end\n$enddefinitions $end\n" + body;
}

class TblCreatorTest : public HostTest {};

TEST_F(TblCreatorTest, WholeFilesMatchTheirGoldenFiles) {
    struct CASE {
        const char* name;
        const char* vcd;   // file of tests/data/tbl
        const char* start; // window start, or null
        const char* end;   // window end, or null
    };
    const CASE cases[] = {{"basic", "basic.vcd", nullptr, nullptr},
                          {"basic_window", "basic.vcd", "1 ns", "2.8 ns"},
                          {"ports", "ports.evcd", nullptr, nullptr}};
    HB_TEMP_CWD cwd;
    TBL_DESIGN d;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const TBL_RESULT result = l_convert(
            d.design, hb_read_file(std::string(VANTE_TEST_DATA_DIR) + "/tbl/" + c.vcd), c.start,
            c.end);
        EXPECT_TRUE(result.parsed);
        EXPECT_TRUE(result.written);
        l_expect_golden(c.name, result.text);
    }
}

TEST_F(TblCreatorTest, RowTimesFollowTheTimeUnit) {
    struct CASE {
        const char* name;
        const char* timescale;
        const char* body;
        const char* unit; // the unit line's unit
        const char* rows;
    };
    const CASE cases[] = {
        {"1 ps in ns with seven digits", "1 ps", "#0\n0!\n#1500\n1!\n", "ns",
         "          0> = 0\n        1.5> = 1\n;\n"},
        {"100 ps", "100 ps", "#0\n0!\n#15\n1!\n", "ns", "          0> = 0\n        1.5> = 1\n;\n"},
        {"10 ns", "10 ns", "#0\n0!\n#15\n1!\n", "ns", "          0> = 0\n        150> = 1\n;\n"},
        {"1 us keeps the unit", "1 us", "#0\n0!\n#7\n1!\n", "us",
         "          0> = 0\n          7> = 1\n;\n"},
        {"100 fs", "100 fs", "#0\n0!\n#25\n1!\n", "ns",
         "          0> = 0\n     0.0025> = 1\n;\n"},
        // A row holds the values since its stamp, so it is written at the next one.
        {"rows close at the next stamp, the last at the end", "1 ns",
         "#0\n1!\n#10\n0!\n#20\n1!\n", "ns",
         "          0> = 1\n         10> = 0\n         20> = 1\n;\n"},
        {"a repeated stamp writes no row", "1 ns", "#0\n1!\n#10\n0!\n#10\n1!\n#20\n", "ns",
         "          0> = 1\n         10> = 1\n         20> = 1\n;\n"},
        // Long runs: the short forms would write 1e+06 for 1000005 and 12345.68 for 12345.678.
        {"long run at 1 ns is written whole", "1 ns", "#0\n0!\n#1000005\n1!\n#2000000\n", "ns",
         "          0> = 0\n    1000005> = 1\n      2e+06> = 1\n;\n"},
        {"long run at 1 ps keeps every picosecond", "1 ps", "#0\n0!\n#12345678\n1!\n", "ns",
         "          0> = 0\n  12345.678> = 1\n;\n"},
        {"a text longer than the column is written whole", "100 ns",
         "#0\n0!\n#123456789012\n1!\n", "ns",
         "          0> = 0\n12345678901200> = 1\n;\n"},
    };
    HB_TEMP_CWD cwd;
    HB_DESIGN d;
    d.add_lcell("a");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const TBL_RESULT result = l_convert(d, l_vcd_of_a(c.timescale, c.body));
        EXPECT_TRUE(result.parsed);
        EXPECT_EQ(l_header("", " top|a", c.unit) + c.rows, result.text);
    }
}

TEST_F(TblCreatorTest, WindowClipsTheRowsAndTheEndOfDump) {
    struct CASE {
        const char* name;
        const char* start;
        const char* end;
        const char* rows;
    };
    const char* const body = "#0\n1!\n#10\n0!\n#20\n1!\n";
    const CASE cases[] = {
        {"5 to 15 ns: rows at 5 and 15, none at the end", "5 ns", "15 ns",
         "          5> = 1\n         15> = 0\n;\n"},
        {"0 to 30 ns: every row and the end", "0 ns", "30 ns",
         "          0> = 1\n         10> = 0\n         20> = 1\n;\n"},
        {"10 to 20 ns: the interval up to 10 is left out", "10 ns", "20 ns",
         "         10> = 0\n         20> = 1\n;\n"},
        {"25 to 30 ns: after the dump, nothing", "25 ns", "30 ns", ";\n"},
    };
    HB_TEMP_CWD cwd;
    HB_DESIGN d;
    d.add_lcell("a");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const TBL_RESULT result = l_convert(d, l_vcd_of_a("1 ns", body), c.start, c.end);
        EXPECT_EQ(c.rows, l_rows(result.text));
    }
    // Without both bounds every stamp is written.
    EXPECT_EQ("          0> = 1\n         10> = 0\n         20> = 1\n;\n",
              l_rows(l_convert(d, l_vcd_of_a("1 ns", body), "5 ns", nullptr).text));
    // Bounds are compared exactly whatever the time scale: in 10 ps units the stamps 500 and
    // 1500 lie at 5 and 15 ns, on the bounds.
    EXPECT_EQ("          5> = 0\n         15> = 1\n;\n",
              l_rows(l_convert(d, l_vcd_of_a("10 ps", "#0\n1!\n#500\n0!\n#1500\n1!\n#2000\n"),
                               "5 ns", "15 ns")
                         .text));
}

TEST_F(TblCreatorTest, FileWithoutTimeStampsHoldsTheHeaderAndTheEnd) {
    HB_TEMP_CWD cwd;
    HB_DESIGN d;
    d.add_lcell("a");
    const TBL_RESULT result = l_convert(d, l_vcd_of_a("1 ns", ""));
    EXPECT_TRUE(result.parsed);
    EXPECT_EQ(l_header("", " top|a", "ns") + ";\n", result.text);
    // Nothing matched at all: both lists are empty and the rows have no values.
    const TBL_RESULT unmatched = l_convert(d, "$timescale 1 ns $end\n$var wire 1 ! q $end\n"
                                              "$enddefinitions $end\n#0\n1!\n#5\n0!\n");
    EXPECT_EQ(l_header("", "", "ns") + "          0> =\n          5> =\n;\n", unmatched.text);
}

TEST_F(TblCreatorTest, RangesMakeBitsOnlyWhenTheyDescend) {
    struct CASE {
        const char* name;
        const char* declaration;
        const char* change; // a value change of code #
        const char* outputs;
        const char* row_values; // the values of the row of that change
    };
    const CASE cases[] = {
        {"[2:0] in the index text", "$var wire 3 # bus [2:0] $end", "b011 #",
         " top|bus[0] top|bus[1] top|bus[2]", " 1 1 0"},
        {"[1:0] covers part of the cells", "$var wire 2 # bus [1:0] $end", "b10 #",
         " top|bus[0] top|bus[1]", " 0 1"},
        {"negative bounds [-1:-4]", "$var wire 4 # x [-1:-4] $end", "b1000 #",
         " top|x[-4] top|x[-3] top|x[-2] top|x[-1]", " 0 0 0 1"},
        {"a bit select is part of the name", "$var wire 1 # bus [1] $end", "1#", " top|bus[1]",
         " 1"},
        {"ascending [0:2] makes nothing", "$var wire 3 # bus [0:2] $end", "b111 #", "", ""},
        {"mixed signs [-1:0] make nothing", "$var wire 2 # x [-1:0] $end", "b11 #", "", ""},
        {"mixed signs [3:-2] make nothing", "$var wire 6 # x [3:-2] $end", "b11 #", "", ""},
        {"a range of 2^31 bits makes nothing", "$var wire 1 # bus [2147483647:0] $end", "b1 #",
         "", ""},
        {"a wide range finds the design's bits", "$var wire 4 # bus [4095:0] $end",
         "b110 #", " top|bus[0] top|bus[1] top|bus[2]", " 0 1 1"},
        {"a number beyond an int is a name", "$var wire 1 # bus [4294967296:0] $end", "1#", "",
         ""},
    };
    HB_TEMP_CWD cwd;
    TBL_DESIGN d;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string vcd = std::string("$timescale 1 ns $end\n$scope module top $end\n") +
                                c.declaration + "\n$upscope $end\n$enddefinitions $end\n#0\n" +
                                c.change + "\n";
        const TBL_RESULT result = l_convert(d.design, vcd);
        EXPECT_TRUE(result.parsed);
        EXPECT_EQ(l_header("", c.outputs, "ns") + "          0> =" + c.row_values + "\n;\n",
                  result.text);
    }
}

TEST_F(TblCreatorTest, ValuesOfScalarsVectorsAndAliases) {
    struct CASE {
        const char* name;
        const char* changes; // changes at time 0
        const char* values;  // row values of a, bus[0], bus[1], bus[2]
    };
    const CASE cases[] = {
        {"a scalar x is X", "x!\n", " X X X X"},
        {"a scalar z is Z", "z!\n", " Z X X X"},
        {"a short vector extends 1 as 0", "1!\nb1 \"\n", " 1 1 0 0"},
        {"a short vector extends x and z", "0!\nbz1 \"\n", " 0 1 Z Z"},
        {"a digit other than 0, 1, x, z stays", "0!\nbX0 \"\n", " 0 0 X X"},
        // A vector value on a one-bit variable gives it bit 0: no internal error.
        {"a vector on a scalar takes bit 0", "b10 !\n", " 0 X X X"},
        {"a one-digit vector on a scalar", "b1 !\n", " 1 X X X"},
    };
    HB_TEMP_CWD cwd;
    TBL_DESIGN d;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string vcd = std::string("$scope module top $end\n$var wire 1 ! a $end\n") +
                                "$var wire 3 \" bus [2:0] $end\n$upscope $end\n"
                                "$enddefinitions $end\n#0\n" +
                                c.changes;
        const TBL_RESULT result = l_convert(d.design, vcd);
        EXPECT_TRUE(result.parsed);
        EXPECT_EQ(std::string("          0> =") + c.values + "\n;\n", l_rows(result.text));
    }

    // Two names on one code: the later declaration takes the changes, the earlier keeps 'X'.
    const TBL_RESULT alias = l_convert(d.design, "$scope module top $end\n$var wire 1 ! a $end\n"
                                                 "$var wire 1 ! b $end\n$upscope $end\n"
                                                 "$enddefinitions $end\n#0\n1!\n");
    EXPECT_EQ(l_header("", " top|a top|b", "ns") + "          0> = X 1\n;\n", alias.text);
}

TEST_F(TblCreatorTest, PadsAreListedAsInputsOutputsOrBoth) {
    HB_TEMP_CWD cwd;
    TBL_DESIGN d;
    const TBL_RESULT result =
        l_convert(d.design, "$scope module top $end\n$var wire 1 ! pin_in $end\n"
                            "$var wire 1 \" pin_out $end\n$var wire 1 # pin_bi $end\n"
                            "$var wire 1 $ pin_bi~combout $end\n$var wire 1 % a $end\n"
                            "$upscope $end\n$enddefinitions $end\n#0\n1!\n0\"\nz#\n1$\n0%\n");
    EXPECT_EQ(l_header(" top|pin_in top|pin_bi top|pin_bi~combout",
                       " top|pin_out top|pin_bi top|pin_bi~combout top|a", "ns") +
                  "          0> 1 Z 1 = 0 Z 1 0\n;\n",
              result.text);
}

// The switch is read once per process, at the first declaration: the test's own process sets it
// before that.
TEST_F(TblCreatorTest, PrintOnlyInputsKeepsTheInputEntries) {
    EXPECT_IN_FRESH_PROCESS({
        hb_cfg_set("print_only_inputs_to_tbl_file", "on");
        HB_TEMP_CWD cwd;
        TBL_DESIGN d;
        const std::string vcd = "$scope module top $end\n$var wire 1 ! pin_in $end\n"
                                "$var wire 1 \" pin_out $end\n$var wire 1 # pin_bi $end\n"
                                "$var wire 1 % a $end\n$upscope $end\n$enddefinitions $end\n"
                                "#0\n1!\n0\"\nz#\n0%\n";
        const TBL_RESULT result = l_convert(d.design, vcd);
        EXPECT_EQ(l_header(" top|pin_in top|pin_bi", " top|pin_bi", "ns") +
                      "          0> 1 Z = Z\n;\n",
                  result.text);
        // Kept for the process: turning it off later changes nothing.
        hb_cfg_set("print_only_inputs_to_tbl_file", "off");
        EXPECT_EQ(result.text, l_convert(d.design, vcd).text);
    });
}

TEST_F(TblCreatorTest, UnwritableFileIsToldAndTheParseGoesOn) {
    HB_TEMP_CWD cwd;
    HB_DESIGN d;
    d.add_lcell("a");
    const TBL_RESULT result =
        l_convert(d, l_vcd_of_a("1 ns", "#0\n1!\n#5\n"), nullptr, nullptr, "no_such_dir/out.tbl");
    EXPECT_TRUE(result.parsed);
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(has_debug_line_containing("Cannot open TBL file no_such_dir/out.tbl"));
}

TEST_F(TblCreatorTest, InfiniteTimeFailsTheParse) {
    HB_TEMP_CWD cwd;
    HB_DESIGN d;
    d.add_lcell("a");
    const TBL_RESULT result =
        l_convert(d, l_vcd_of_a("1 ns", "#0\n1!\n#" + std::string(400, '9') + "\n0!\n"));
    EXPECT_FALSE(result.parsed);
    EXPECT_EQ(std::vector<unsigned>({222007}), posted_ids());
    // The row up to the time that could not be read is still written.
    EXPECT_EQ("          0> = 1\n;\n", l_rows(result.text));
}

TEST_F(TblCreatorTest, BrokenArgumentsAreInternalErrors) {
    HB_TEMP_CWD cwd;
    HB_DESIGN d;
    std::istringstream in("");
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    EXPECT_INTERNAL_ERROR(
        VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR("t.vcd", 0, &lexer, "out.tbl", nullptr,
                                                   d.facade(), nullptr, nullptr),
        "m_netlist != 0");
    EXPECT_INTERNAL_ERROR(
        VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR("t.vcd", 0, &lexer, "out.tbl", d.netlist(),
                                                   nullptr, nullptr, nullptr),
        "m_facade != 0");
    // A broken call touches no file.
    EXPECT_EQ("", cwd.read("out.tbl"));
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_INTERNAL_ERROR(
        VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR("t.vcd", 0, &lexer, "out.tbl", d.netlist(),
                                                   d.facade(), nullptr, nullptr),
        "m_tbl_ostream != 0");
}

} // namespace
