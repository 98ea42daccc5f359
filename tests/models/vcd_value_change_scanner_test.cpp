// Tests of the VCD fast road: which lines it takes and how it hands them on (a table of lines
// worked out from the scanner's rules), how it counts line breaks, where it gives a block back
// (a line the generated road must read, a line that may run past the block, a stop of the
// sink), that reading a text in blocks split anywhere gives what one block gives, and that the
// generated scanner agrees token for token on the value-change sections of the project's VCD
// files, the fuzz seeds and generated texts.
#include "power/vante/vante_vcd_value_change_scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "power/vante/vante_vcd_lexer.h"
#include "tests/support/vcd_fast_road_check.h"

namespace {

// The entries as text ("T#12@1" time stamp at line 1, "S0!" scalar, "V b01 code", "R r1 code").
class LOG_SINK : public VANTE_VCD_VALUE_CHANGE_SINK {
public:
    bool take_time_stamp(const char* text, std::size_t length) override {
        return add("T" + std::string(text, length));
    }
    bool take_scalar_change(char value, const char* code, std::size_t code_length) override {
        return add("S" + std::string(1, value) + std::string(code, code_length));
    }
    bool take_vector_change(const char* value, std::size_t value_length, const char* code,
                            std::size_t code_length) override {
        return add("V" + std::string(value, value_length) + " " + std::string(code, code_length));
    }
    bool take_real_change(const char* value, std::size_t value_length, const char* code,
                          std::size_t code_length) override {
        return add("R" + std::string(value, value_length) + " " + std::string(code, code_length));
    }
    std::string m_log;
    int m_stop_at = -1; // entry that answers false
    int m_entries = 0;

private:
    bool add(const std::string& entry) {
        m_log += entry + "@" + std::to_string(vante_vcd_get_line_number()) + ";";
        return m_entries++ != m_stop_at;
    }
};

struct SCAN {
    std::string log;
    std::size_t stop;
    VANTE_VCD_FAST_SCAN_STOP why;
    bool at_line_start;
    std::uint64_t line; // line counter afterwards, from 1
};

SCAN l_scan(const std::string& text, bool at_input_end, int stop_at = -1) {
    vante_vcd_reset_line_number();
    LOG_SINK sink;
    sink.m_stop_at = stop_at;
    const VANTE_VCD_FAST_SCAN_RESULT result = vante_vcd_fast_scan_value_changes(
        text.data(), text.data() + text.size(), at_input_end, &sink);
    return SCAN{sink.m_log, static_cast<std::size_t>(result.m_stop - text.data()), result.m_why,
                result.m_at_line_start, vante_vcd_get_line_number()};
}

constexpr VANTE_VCD_FAST_SCAN_STOP HAND_OVER = VANTE_VCD_FAST_SCAN_HAND_OVER;
constexpr VANTE_VCD_FAST_SCAN_STOP BLOCK_END = VANTE_VCD_FAST_SCAN_BLOCK_END;
constexpr VANTE_VCD_FAST_SCAN_STOP SINK_STOPPED = VANTE_VCD_FAST_SCAN_SINK_STOPPED;

TEST(VcdValueChangeScannerTest, LinesTakenAndLinesHandedOver) {
    struct CASE {
        const char* text;
        const char* log;
        std::size_t stop;
        VANTE_VCD_FAST_SCAN_STOP why;
        std::uint64_t line;
    };
    const CASE cases[] = {
        // Each form, alone on its line, with blanks after it.
        {"#0\n0!\n1\"\n", "T#0@1;S0!@2;S1\"@3;", 9, BLOCK_END, 4},
        {"x#\nX$\nz%%\nZ<1\n", "Sx#@1;SX$@2;Sz%%@3;SZ<1@4;", 14, BLOCK_END, 5},
        {"b1010 !\nB0xz \t\"\n", "Vb1010 !@1;VB0xz \"@2;", 16, BLOCK_END, 3},
        {"r1.5 !\nR-2 <3\nr7. $\n", "Rr1.5 !@1;RR-2 <3@2;", 14, HAND_OVER, 3},
        {"#12 \t\n1! \n", "T#12@1;S1!@2;", 10, BLOCK_END, 3},
        // A run of line breaks is one line; a line feed after a carriage return starts a line.
        {"0!\n\n\r\n\n1!\r\n0!\n", "S0!@1;S1!@2;S0!@3;", 14, BLOCK_END, 4},
        // A carriage return alone leaves the next line to the generated road.
        {"0!\r1!\n", "S0!@1;", 3, HAND_OVER, 2},
        {"0!\n\r", "S0!@1;", 4, BLOCK_END, 2},
        // The last line needs no line break at the end of the input.
        {"0!\n1!", "S0!@1;S1!@2;", 5, BLOCK_END, 2},
        // Lines the generated road reads: commands, other tokens on the line, forms it reads as
        // words or as other tokens.
        {"0!\n$dumpoff\n", "S0!@1;", 3, HAND_OVER, 2},
        {" 0!\n", "", 0, HAND_OVER, 1},
        {"0! 1!\n", "", 0, HAND_OVER, 1},
        {"0\n", "", 0, HAND_OVER, 1},
        {"#\n", "", 0, HAND_OVER, 1},
        {"#12a\n", "", 0, HAND_OVER, 1},
        {"#1 2\n", "", 0, HAND_OVER, 1},
        {"b01\n!\n", "", 0, HAND_OVER, 1},   // the code on the next line
        {"b012 !\n", "", 0, HAND_OVER, 1},   // a word
        {"b !\n", "", 0, HAND_OVER, 1},
        {"b01 ! x\n", "", 0, HAND_OVER, 1},
        {"r1e5 !\nR+.5E-3 \"\nr-inf #\nrnan %\n", "Rr1e5 !@1;RR+.5E-3 \"@2;Rr-inf #@3;Rrnan %@4;",
         32, BLOCK_END, 5},
        {"r1e !\n", "", 0, HAND_OVER, 1},   // a word
        {"r. !\n", "", 0, HAND_OVER, 1},
        {"rinfinity !\n", "", 0, HAND_OVER, 1},
        {"rINF !\n", "", 0, HAND_OVER, 1},
        {"sidle !\n", "", 0, HAND_OVER, 1}, // string changes
        {"r1 $end\n", "", 0, HAND_OVER, 1},  // "$" may start a keyword
        {"p0 1 2 <0\n", "", 0, HAND_OVER, 1}, // port values
        {"0!\x01\n", "", 0, HAND_OVER, 1},   // a bad character
        {"0\xe9!\n", "", 0, HAND_OVER, 1},
        {"\n0!\n", "", 0, HAND_OVER, 1},     // the block must start at a line start
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const SCAN scan = l_scan(c.text, true);
        EXPECT_EQ(c.log, scan.log);
        EXPECT_EQ(c.stop, scan.stop);
        EXPECT_EQ(c.why, scan.why);
        EXPECT_EQ(c.line, scan.line);
    }
}

TEST(VcdValueChangeScannerTest, ALineThatMayGoOnPastTheBlockIsLeftForTheNextOne) {
    struct CASE {
        const char* text;
        const char* log;
        std::size_t stop;
    };
    const CASE cases[] = {
        {"0!\n1!", "S0!@1;", 3},      // the code may go on
        {"0!\n1!\n", "S0!@1;", 3},    // the run of line breaks may go on
        {"0!\n1! ", "S0!@1;", 3},
        {"0!\n#12", "S0!@1;", 3},
        {"0!\nb01 ", "S0!@1;", 3},
        {"0!\n$dumpo", "S0!@1;", 3},  // a command cut by the block
        {"0!\n\n1!\nx", "S0!@1;S1!@2;", 7},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const SCAN scan = l_scan(c.text, false);
        EXPECT_EQ(c.log, scan.log);
        EXPECT_EQ(c.stop, scan.stop);
        EXPECT_EQ(BLOCK_END, scan.why);
        EXPECT_TRUE(scan.at_line_start);
    }
}

TEST(VcdValueChangeScannerTest, TheSinkStopsTheReadingBeforeTheLineBreakIsCounted) {
    // Forty lines "0!" before the line that stops, read by their line feeds in a long text.
    std::string lines;
    std::string log;
    for (int i = 1; i <= 40; ++i) {
        lines += "0!\n";
        log += "S0!@" + std::to_string(i) + ";";
    }
    struct CASE {
        std::string text;
        int stop_at;
        std::string log;
        std::size_t stop; // just after the last token, before its blank or line break
        std::uint64_t line;
    };
    const CASE cases[] = {
        {"#5\n0! \n1!\n", 1, "T#5@1;S0!@2;", 5, 2},
        {lines + "1!\r\n" + lines, 40, log + "S1!@41;", 122, 41},
        {lines + "b01 !\n" + lines, 40, log + "Vb01 !@41;", 125, 41},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.stop);
        const SCAN scan = l_scan(c.text, true, c.stop_at);
        EXPECT_EQ(c.log, scan.log);
        EXPECT_EQ(c.stop, scan.stop);
        EXPECT_EQ(SINK_STOPPED, scan.why);
        EXPECT_EQ(c.line, scan.line);
    }
}

TEST(VcdValueChangeScannerTest, BlocksSplitAnywhereReadAsOneBlock) {
    const std::string text = "#10\n0!\n\r\nb101 \"\n\n\nr2.5 #\nz$\r\n#20\n1!\n";
    const SCAN whole = l_scan(text, true);
    ASSERT_EQ("T#10@1;S0!@2;Vb101 \"@3;Rr2.5 #@4;Sz$@5;T#20@6;S1!@7;", whole.log);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        const SCAN first = l_scan(text.substr(0, cut), false);
        ASSERT_EQ(BLOCK_END, first.why);
        ASSERT_TRUE(first.at_line_start);
        // The next block starts where the first stopped, with the counter where it left it.
        LOG_SINK sink;
        const char* begin = text.data() + first.stop;
        const VANTE_VCD_FAST_SCAN_RESULT second = vante_vcd_fast_scan_value_changes(
            begin, text.data() + text.size(), true, &sink);
        EXPECT_EQ(whole.log, first.log + sink.m_log);
        EXPECT_EQ(text.data() + text.size(), second.m_stop);
        EXPECT_EQ(whole.line, vante_vcd_get_line_number());
    }
}

// The value-change section of a VCD file: from the line after the one holding
// "$enddefinitions".
std::string l_value_change_section(const std::string& text) {
    const std::size_t keyword = text.find("$enddefinitions");
    if (keyword == std::string::npos)
        return text;
    const std::size_t line_end = text.find('\n', keyword);
    return line_end == std::string::npos ? std::string() : text.substr(line_end + 1);
}

TEST(VcdValueChangeScannerTest, TheGeneratedScannerAgreesOnEveryVcdFileAndSeed) {
    std::vector<std::filesystem::path> files;
    for (const char* dir : {VANTE_TEST_DATA_DIR, VANTE_TEST_DATA_DIR "/../../fuzz/corpus"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() &&
                (extension == ".vcd" || extension == ".evcd" ||
                 entry.path().parent_path().filename().string().rfind("vcd", 0) == 0))
                files.push_back(entry.path());
        }
    }
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.string());
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (const std::string& section : {text, l_value_change_section(text)})
            EXPECT_EQ("", vcd_fast_road_check::check(section));
        for (long stop : {-1L, 0L, 3L, 20L}) {
            EXPECT_EQ("", vcd_fast_road_check::check_parse(text, stop, -1)) << "fail at " << stop;
            EXPECT_EQ("", vcd_fast_road_check::check_parse(text, -1, stop)) << "end at " << stop;
        }
    }
}

TEST(VcdValueChangeScannerTest, TheGeneratedScannerAgreesOnGeneratedTexts) {
    // Lines made of pieces near the forms, with every kind of line break, blank and stop.
    const char* const pieces[] = {"#", "12", "0", "1", "x", "Z", "b", "B", "r", "R", "-", ".",
                                  "5", "e3", "!", "\"", "<7", "$end", "$dumpon", "$comment",
                                  "p0", " ", "\t", "\n", "\r", "\r\n", "\n\n", "\x01", "a", "inf", "nan", "E",
                                  "+", "s"};
    std::mt19937 random(3);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int count = 1 + static_cast<int>(random() % 24);
        for (int k = 0; k < count; ++k)
            text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        const long stop_at = static_cast<long>(random() % 8) - 2;
        const std::string difference = vcd_fast_road_check::check(text, stop_at);
        ASSERT_EQ("", difference) << testing::PrintToString(text) << " stop at " << stop_at;
        // The same lines as the value-change section of a file.
        const std::string file = "$enddefinitions $end\n" + text;
        const std::string parse_difference =
            vcd_fast_road_check::check_parse(file, stop_at, static_cast<long>(random() % 4) - 1);
        ASSERT_EQ("", parse_difference) << testing::PrintToString(file);
    }
}

TEST(VcdValueChangeScannerTest, TheGeneratedScannerAgreesOnLongTextsOfCommonLines) {
    // Texts long enough for the road to read lines by their line feeds: mostly lines of the
    // common forms (codes, bits and digits around 16 bytes long among them, line feeds with and
    // without a carriage return), broken by the pieces of lines it must leave to the rules or to
    // the generated road.
    const std::string code16 = "abcdefghijklmnop";
    const std::string bits16 = "0101xzXZ01010101";
    const std::string common[] = {"0!\n", "1\"\n", "x#\n", "Z$%\n", "#100\n", "b0101 !\n",
                                  "B1xz0 <7\n", "b0 ab\n", "#" + std::string(16, '7') + "\n",
                                  "#" + std::string(17, '7') + "\n", "1" + code16 + "\n",
                                  "0" + code16 + "q\n", "0" + code16.substr(1) + "\n",
                                  "b" + bits16 + " " + code16 + "\n",
                                  "b" + bits16 + "1 " + code16 + "q\n",
                                  "b" + bits16 + bits16 + "x " + code16.substr(2) + "\n",
                                  "r1.5 !\n", "0!\r\n", "#7\r\n", "b1 " + code16 + "\r\n",
                                  "1" + code16 + "\r\n", "b01 \r\n", "0\r\n"};
    const char* const odd[] = {"\n", "\r\n", "\r", "\n\n", " ", "\t", "$dumpon\n", "\x01",
                               "0!", "#", "b", "b01", "12", "!", "\xe9", "$end\n", "r", "p0 1 2 <0",
                               "0!\x01\n", "b01 !\t\n", "#5 \n", "1!\r\r\n", "#5\x0b\n"};
    std::mt19937 random(5);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        const int count = 20 + static_cast<int>(random() % 100);
        for (int k = 0; k < count; ++k) {
            if (random() % 10 != 0)
                text += common[random() % (sizeof common / sizeof common[0])];
            else
                text += odd[random() % (sizeof odd / sizeof odd[0])];
        }
        const long stop_at = static_cast<long>(random() % 80) - 20;
        const std::string difference = vcd_fast_road_check::check(text, stop_at);
        ASSERT_EQ("", difference) << testing::PrintToString(text) << " stop at " << stop_at;
        if (n % 4 == 0) {
            const std::string file = "$enddefinitions $end\n" + text;
            ASSERT_EQ("", vcd_fast_road_check::check_parse(file, stop_at, -1))
                << testing::PrintToString(file);
        }
    }
}

} // namespace
