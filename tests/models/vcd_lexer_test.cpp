// The VCD scanner: tokens of every start condition, longest match and line-start patterns, the
// VCD line counter, location bookkeeping, buffer refills and growth, bytes outside the printable
// range, and the fatal conditions that must stop the scanner without ending the process.
#include "power/vante/vante_vcd_lexer.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_vcd_tokens.h"
#include "testsupport/host_test.h"

namespace {

// Feeds byte streams, held in memory or made on the fly, to the lexer and compares the tokens as
// readable strings. l_scan pulls tokens with yylex until end of input or failure, and l_describe
// names each one through l_token_name, adds its number or text and frees the text. The line
// counter is reached through free functions and not through the lexer object, so it carries over
// from one scan to the next and needs a reset before a scan whose lines are checked. The string
// overload of l_scan does that reset; the overload taking a lexer leaves it to the caller. Tests
// that look at start condition, columns or failure text build the lexer themselves, because they
// query it after the scan.
class VcdLexerTest : public HostTest {};

// The name is found by the code's distance from TIMESCALE_NUMBER, so the table must list the names
// in the order of the token codes, with no gaps. A token inserted in one place only would shift
// the name of each later one.
const char* l_token_name(int code) {
    static const char* const names[] = {
        "TIMESCALE_NUMBER", "SIZE_ONE", "SIZE_NUMBER", "BAD_CHARACTER", "SIMULATION_TIME",
        "VECTOR_VALUE", "REAL_VALUE", "SCALAR_VALUE_CHANGE", "PORT_VALUE", "PORT_IDENTIFIER",
        "WORD", "SCOPE_TYPE_MODULE", "SCOPE_TYPE_OTHER", "SCOPE_IDENTIFIER", "TIME_UNIT",
        "VAR_TYPE", "VAR_TYPE_PORT", "BIT_SELECT", "RANGE_SELECT", "VAR_PORT_IDENTIFIER",
        "VAR_WORD", "KW_ENDDEFINITIONS", "KW_UPSCOPE", "KW_VCDCLOSE", "KW_SCOPE", "KW_TIMESCALE",
        "KW_VAR", "KW_DUMPALL", "KW_DUMPON", "KW_DUMPOFF", "KW_DUMPVARS", "KW_DUMPPORTSALL",
        "KW_DUMPPORTSON", "KW_DUMPPORTSOFF", "KW_DUMPPORTS", "KW_END", "STRING_VALUE"};
    // Answered ahead of the range check, so the failure code gets its name wherever its value
    // lies.
    if (code == VCD_TOKEN_SCANNER_FAILURE)
        return "SCANNER_FAILURE";
    // Both ends are checked before the table is indexed, so a code outside the range gives
    // "UNKNOWN" and not a read outside the array.
    if (code < TIMESCALE_NUMBER || code > STRING_VALUE)
        return "UNKNOWN";
    return names[code - TIMESCALE_NUMBER];
}

// A token as "NAME", "NAME=number" or "NAME:text" (bytes outside "!".."~" as \xNN); frees the
// token's text.
std::string l_describe(int code, VCD_TOKEN_VALUE& value) {
    std::string text = l_token_name(code);
    // These three are read through item.number and return here, before the code below would treat
    // the value as a text to print and free.
    if (code == TIMESCALE_NUMBER || code == SIZE_ONE || code == SIZE_NUMBER)
        return text + "=" + std::to_string(value.item.number);
    // The comparison relies on the keyword codes lying together from KW_ENDDEFINITIONS to KW_END.
    // STRING_VALUE comes after KW_END, so it goes on to the part that handles text.
    if ((code >= KW_ENDDEFINITIONS && code <= KW_END) || code == VCD_TOKEN_SCANNER_FAILURE)
        return text;
    text += ":";
    const char* bytes = value.item.text;
    // A NUL byte is one BAD_CHARACTER whose text is empty.
    if (bytes[0] == '\0')
        text += "\\x00";
    for (const char* p = bytes; *p != '\0'; ++p) {
        // Where char is signed, a byte such as 0xFF would be negative and give a negative index
        // into hex below. As unsigned it is 255, which gives hex[15] twice and so "\xFF".
        const unsigned char c = static_cast<unsigned char>(*p);
        // The range starts at 0x21, so a blank inside a token would show up as "\x20" instead of
        // passing unnoticed in a failure message.
        if (c >= 0x21 && c <= 0x7E) {
            text += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            text += "\\x";
            // High half first, then low half: 0x1F gives hex[1] and hex[15], so "\x1F".
            text += hex[c >> 4];
            text += hex[c & 0xF];
        }
    }
    // The bytes have been copied into the result by now. The tag is the one under which the tests
    // count live token texts.
    mem_free_wrapper(value.item.text, "VANTE");
    return text;
}

// Every token of the input up to its end (or the scanner's failure), described.
std::vector<std::string> l_scan(vante_vcd_lexer_yyFlexLexer& lexer,
                                std::vector<std::uint64_t>* lines = nullptr) {
    std::vector<std::string> tokens;
    for (;;) {
        // Cleared on each round, so a token that sets no value cannot leave the pointer of the
        // previous token, which l_describe has already freed.
        VCD_TOKEN_VALUE value{};
        const int code = lexer.yylex(&value);
        // The end of input is not added to the list, so an empty list means that the input held no
        // tokens.
        if (code == VCD_TOKEN_END_OF_INPUT)
            break;
        tokens.push_back(l_describe(code, value));
        // Read straight after yylex returns, because the next call may move the counter on.
        if (lines != nullptr)
            lines->push_back(vante_vcd_get_line_number());
        // The failure stays in the list as its last entry. The loop has to end here, since a
        // stopped scanner answers each further call with the same failure and end of input would
        // not come.
        if (code == VCD_TOKEN_SCANNER_FAILURE)
            break;
    }
    return tokens;
}

// Scans a whole string with a fresh lexer, so each call begins in the initial start condition. The
// stream and the lexer are gone on return; only the tokens and the line counter remain to be
// checked.
std::vector<std::string> l_scan(const std::string& input,
                                std::vector<std::uint64_t>* lines = nullptr) {
    std::istringstream in(input);
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    // The counter still holds the lines of the scan before, in this test or an earlier one.
    vante_vcd_reset_line_number();
    return l_scan(lexer, lines);
}

typedef std::vector<std::string> TOKENS;

// Each case compares the complete token list, so a missing, extra or split token fails as well as
// a wrong one.
TEST_F(VcdLexerTest, TokensOfEveryStartCondition) {
    struct CASE {
        const char* name;
        // A std::string and not a C string, so that an input can hold a NUL byte. Such cases give
        // the length explicitly: "a\0b" with 3, and the comment case with 18, which reaches just
        // to the end of "#1".
        std::string input;
        TOKENS tokens;
    };
    // Several cases pin the longest match: "b01a" is one word, not a vector and a rest. SIZE_ONE
    // is for the text "1" alone, as "01" gives SIZE_NUMBER=1. A size of twenty nines stops at
    // 4294967295, the largest 32-bit unsigned value. A comment ends at the first "$end" even
    // inside "$enddefinitions", which leaves the word "definitions". The UTF-8 literal is split
    // before "e" because that letter would otherwise be read as part of the hex escape.
    const std::vector<CASE> cases = {
        {"time stamp at line start", "#100", {"SIMULATION_TIME:#100"}},
        {"time stamp after blanks is a word", "  #100", {"WORD:#100"}},
        {"time stamp on a later line", "x\n#7", {"WORD:x", "SIMULATION_TIME:#7"}},
        {"scalar change", "0!\n1\"\nx#\nX$\nz%\nZ&", {"SCALAR_VALUE_CHANGE:0!", "SCALAR_VALUE_CHANGE:1\"",
          "SCALAR_VALUE_CHANGE:x#", "SCALAR_VALUE_CHANGE:X$", "SCALAR_VALUE_CHANGE:z%",
          "SCALAR_VALUE_CHANGE:Z&"}},
        {"lone value character is a word", "0", {"WORD:0"}},
        {"scalar change not at line start", "a 1!", {"WORD:a", "WORD:1!"}},
        {"vector then its code", "b0101 <5", {"VECTOR_VALUE:b0101", "WORD:<5"}},
        {"vector with every bit", "BxXzZ01 !", {"VECTOR_VALUE:BxXzZ01", "WORD:!"}},
        {"vector code on the next line", "b1\n!", {"VECTOR_VALUE:b1", "WORD:!"}},
        {"vector run into more text", "b01a", {"WORD:b01a"}},
        {"real then a port identifier", "r1.5 <5", {"REAL_VALUE:r1.5", "PORT_IDENTIFIER:<5"}},
        {"real forms", "R-2.\nr3 !", {"REAL_VALUE:R-2.", "REAL_VALUE:r3", "WORD:!"}},
        {"real with an exponent", "r1e-05 %\nr1.0e-5 !\nR+.5E+3 !",
         {"REAL_VALUE:r1e-05", "WORD:%", "REAL_VALUE:r1.0e-5", "WORD:!", "REAL_VALUE:R+.5E+3",
          "WORD:!"}},
        {"infinite and not-a-number reals", "rinf !\nr-inf !\nr+nan !",
         {"REAL_VALUE:rinf", "WORD:!", "REAL_VALUE:r-inf", "WORD:!", "REAL_VALUE:r+nan",
          "WORD:!"}},
        {"real without digits or with a bare exponent is a word", "r. !\nr1e !\nre5 !",
         {"WORD:r.", "WORD:!", "WORD:r1e", "WORD:!", "WORD:re5", "WORD:!"}},
        {"string change", "sHello !\ns <3", {"STRING_VALUE:sHello", "WORD:!", "STRING_VALUE:s",
          "WORD:<3"}},
        {"string change not at line start is a word", "a sHello", {"WORD:a", "WORD:sHello"}},
        {"port change", "p0 6 0 <3",
         {"PORT_VALUE:p0", "WORD:6", "WORD:0", "PORT_IDENTIFIER:<3"}},
        {"port value of two states is a word", "p01", {"WORD:p01"}},
        {"keywords",
         "$enddefinitions $upscope $vcdclose $dumpall $dumpon $dumpoff $dumpvars $dumpportsall "
         "$dumpportson $dumpportsoff $dumpports $end",
         {"KW_ENDDEFINITIONS", "KW_UPSCOPE", "KW_VCDCLOSE", "KW_DUMPALL", "KW_DUMPON",
          "KW_DUMPOFF", "KW_DUMPVARS", "KW_DUMPPORTSALL", "KW_DUMPPORTSON", "KW_DUMPPORTSOFF",
          "KW_DUMPPORTS", "KW_END"}},
        {"keyword run into more text", "$endx #12a #", {"WORD:$endx", "WORD:#12a", "WORD:#"}},
        {"comment, date and version give nothing",
         "$comment $var wire #1 \x01 $end$date\nJan 1\n$end $version v1$end",
         {}},
        {"comment of UTF-8 text", "$comment Gr\xC3\xBC\xC3\x9F" "e $end #1", {"WORD:#1"}},
        {"comment end inside a word ends the comment", "$comment a$endb", {"WORD:b"}},
        {"a keyword that starts with $end ends a comment", "$comment see $enddefinitions $end",
         {"WORD:definitions", "KW_END"}},
        {"scope module", "$scope module top $end",
         {"KW_SCOPE", "SCOPE_TYPE_MODULE:module", "SCOPE_IDENTIFIER:top", "KW_END"}},
        {"scope types", "$scope task t $end $scope begin b $end $scope fork f $end "
         "$scope function fn $end",
         {"KW_SCOPE", "SCOPE_TYPE_OTHER:task", "SCOPE_IDENTIFIER:t", "KW_END", "KW_SCOPE",
          "SCOPE_TYPE_OTHER:begin", "SCOPE_IDENTIFIER:b", "KW_END", "KW_SCOPE",
          "SCOPE_TYPE_OTHER:fork", "SCOPE_IDENTIFIER:f", "KW_END", "KW_SCOPE",
          "SCOPE_TYPE_OTHER:function", "SCOPE_IDENTIFIER:fn", "KW_END"}},
        {"scope types of SystemVerilog simulators",
         "$scope interface i $end $scope package p $end $scope program g $end "
         "$scope class c $end $scope generate b $end $scope struct s $end $scope union u $end",
         {"KW_SCOPE", "SCOPE_TYPE_OTHER:interface", "SCOPE_IDENTIFIER:i", "KW_END", "KW_SCOPE",
          "SCOPE_TYPE_OTHER:package", "SCOPE_IDENTIFIER:p", "KW_END", "KW_SCOPE",
          "SCOPE_TYPE_OTHER:program", "SCOPE_IDENTIFIER:g", "KW_END", "KW_SCOPE",
          "SCOPE_TYPE_OTHER:class", "SCOPE_IDENTIFIER:c", "KW_END", "KW_SCOPE",
          "SCOPE_TYPE_OTHER:generate", "SCOPE_IDENTIFIER:b", "KW_END", "KW_SCOPE",
          "SCOPE_TYPE_OTHER:struct", "SCOPE_IDENTIFIER:s", "KW_END", "KW_SCOPE",
          "SCOPE_TYPE_OTHER:union", "SCOPE_IDENTIFIER:u", "KW_END"}},
        {"unknown scope type", "$scope gen", {"KW_SCOPE", "BAD_CHARACTER:g", "BAD_CHARACTER:e",
          "BAD_CHARACTER:n"}},
        {"time scale", "$timescale 10ps $end",
         {"KW_TIMESCALE", "TIMESCALE_NUMBER=10", "TIME_UNIT:ps", "KW_END"}},
        {"time scale units", "$timescale 100 s ms us ns fs 1 $end",
         {"KW_TIMESCALE", "TIMESCALE_NUMBER=100", "TIME_UNIT:s", "TIME_UNIT:ms", "TIME_UNIT:us",
          "TIME_UNIT:ns", "TIME_UNIT:fs", "TIMESCALE_NUMBER=1", "KW_END"}},
        {"time scale of another number", "$timescale 5 ns $end",
         {"KW_TIMESCALE", "BAD_CHARACTER:5", "TIME_UNIT:ns", "KW_END"}},
        {"vector variable", "$var wire 8 # data [7:0] $end",
         {"KW_VAR", "VAR_TYPE:wire", "SIZE_NUMBER=8", "VAR_WORD:#", "VAR_WORD:data",
          "RANGE_SELECT:[7:0]", "KW_END"}},
        {"scalar variable", "$var reg 1 ! clk $end",
         {"KW_VAR", "VAR_TYPE:reg", "SIZE_ONE=1", "VAR_WORD:!", "VAR_WORD:clk", "KW_END"}},
        {"variable types", "$var tri0 01 a b [3] $end $var trireg 2 <1 <2 $end",
         {"KW_VAR", "VAR_TYPE:tri0", "SIZE_NUMBER=1", "VAR_WORD:a", "VAR_WORD:b",
          "BIT_SELECT:[3]", "KW_END", "KW_VAR", "VAR_TYPE:trireg", "SIZE_NUMBER=2",
          "VAR_PORT_IDENTIFIER:<1", "VAR_PORT_IDENTIFIER:<2", "KW_END"}},
        {"selections", "$var wire 4 a m [-1:-4] $end $var wire 4 a m [1][2] $end "
         "$var wire 4 a m [1][2][-3] $end",
         {"KW_VAR", "VAR_TYPE:wire", "SIZE_NUMBER=4", "VAR_WORD:a", "VAR_WORD:m",
          "RANGE_SELECT:[-1:-4]", "KW_END", "KW_VAR", "VAR_TYPE:wire", "SIZE_NUMBER=4",
          "VAR_WORD:a", "VAR_WORD:m", "RANGE_SELECT:[1][2]", "KW_END", "KW_VAR", "VAR_TYPE:wire",
          "SIZE_NUMBER=4", "VAR_WORD:a", "VAR_WORD:m", "RANGE_SELECT:[1][2][-3]", "KW_END"}},
        {"selection written with the name is one word", "$var wire 1 a data[3] $end",
         {"KW_VAR", "VAR_TYPE:wire", "SIZE_ONE=1", "VAR_WORD:a", "VAR_WORD:data[3]", "KW_END"}},
        {"port variable", "$var port 1 <0 pin $end",
         {"KW_VAR", "VAR_TYPE_PORT:port", "SIZE_ONE=1", "VAR_PORT_IDENTIFIER:<0", "VAR_WORD:pin",
          "KW_END"}},
        {"port variable with a range", "$var port [7:0] <0",
         {"KW_VAR", "VAR_TYPE_PORT:port", "BAD_CHARACTER:[", "SIZE_NUMBER=7", "VAR_WORD::0]",
          "VAR_PORT_IDENTIFIER:<0"}},
        {"unknown variable type", "$var lgc", {"KW_VAR", "BAD_CHARACTER:l", "BAD_CHARACTER:g",
          "BAD_CHARACTER:c"}},
        {"size saturates", "$var wire 99999999999999999999 a b $end",
         {"KW_VAR", "VAR_TYPE:wire", "SIZE_NUMBER=4294967295", "VAR_WORD:a", "VAR_WORD:b",
          "KW_END"}},
        {"text after a selection", "$var wire 1 a b [0] c", {"KW_VAR", "VAR_TYPE:wire",
          "SIZE_ONE=1", "VAR_WORD:a", "VAR_WORD:b", "BIT_SELECT:[0]", "BAD_CHARACTER:c"}},
        {"control characters", "a\x01 \x7F\x1F", {"WORD:a", "BAD_CHARACTER:\\x01",
          "BAD_CHARACTER:\\x7F", "BAD_CHARACTER:\\x1F"}},
        {"bytes above 0x7F", "ab\xFF\x80", {"WORD:ab", "BAD_CHARACTER:\\xFF",
          "BAD_CHARACTER:\\x80"}},
        {"byte above 0x7F in a variable name", "$var wire 1 ! a\xFF $end",
         {"KW_VAR", "VAR_TYPE:wire", "SIZE_ONE=1", "VAR_WORD:!", "VAR_WORD:a",
          "BAD_CHARACTER:\\xFF", "KW_END"}},
        {"NUL byte", std::string("a\0b", 3), {"WORD:a", "BAD_CHARACTER:\\x00", "WORD:b"}},
        {"NUL byte in a comment", std::string("$comment \0 $end #1", 18), {"WORD:#1"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tokens, l_scan(c.input));
    }
}

// Many of these names begin with another one: tri with tri0, triand and trireg, real with
// realtime, int with integer. If the shorter name matched first, the rest of the longer one would
// appear as extra tokens and break the comparison.
TEST_F(VcdLexerTest, VariableTypesOfIeee1364And1800) {
    for (const char* type : {"event", "integer", "parameter", "real", "realtime", "reg",
                             "supply0", "supply1", "time", "tri", "tri0", "tri1", "triand",
                             "trior", "trireg", "wand", "wire", "wor", "logic", "bit", "byte",
                             "shortint", "int", "longint", "shortreal", "enum", "string",
                             "sparray"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(TOKENS({"KW_VAR", std::string("VAR_TYPE:") + type, "SIZE_ONE=1", "VAR_WORD:!",
                          "VAR_WORD:a", "KW_END"}),
                  l_scan(std::string("$var ") + type + " 1 ! a $end"));
    }
}

// Each input stops part of the way through a command, and the condition is read after the end of
// input, which must leave it as it was. The numbers are the ones get_start_condition returns.
// "$scope module" waits for a name in 5 and the name leads back to 4; "b01" waits for its code in
// 13 and the code leads back to 0.
TEST_F(VcdLexerTest, StartConditionsAfterEachPartOfACommand) {
    struct CASE {
        const char* input;
        int start_condition;
    };
    const CASE cases[] = {
        {"", 0}, {"$comment", 1}, {"$date", 2}, {"$version", 3}, {"$scope", 4},
        {"$scope module", 5}, {"$scope module top", 4}, {"$timescale", 6}, {"$var", 7},
        {"$var wire", 8}, {"$var wire 8", 9}, {"$var wire 8 #", 10}, {"$var wire 8 # d", 11},
        {"$var wire 8 # d [7:0]", 12}, {"$var wire 8 # d [7:0] $end", 0}, {"b01", 13},
        {"b01 !", 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream in(c.input);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        // Only the state left in the lexer matters here, so the tokens are dropped.
        l_scan(lexer);
        EXPECT_EQ(c.start_condition, lexer.get_start_condition());
    }
}

// The counter starts at 1 and adds one for each unbroken run of line breaks, so it falls behind an
// editor's line number after empty lines. The comment case has the runs "\n", "\n\n" and "\n",
// which gives 1 + 3 = 4. "#1\n \n#2" has two runs because the blank parts them, which gives 3.
TEST_F(VcdLexerTest, LineCounterCountsRunsOfLineBreaks) {
    struct CASE {
        const char* name;
        const char* input;
        std::uint64_t line_at_end;
    };
    const CASE cases[] = {
        {"no line break", "#1", 1},
        {"one per line", "#1\n#2\n#3\n", 4},
        {"Windows line ends count once each", "#1\r\n#2\r\n", 3},
        {"a run of empty lines counts once", "#1\n\n\n\n#2", 2},
        {"a run of Windows line ends counts once", "#1\r\n\r\n\r\n#2", 2},
        {"blanks split a run", "#1\n \n#2", 3},
        {"line breaks inside a comment", "$comment\na\n\nb\n$end", 4},
        {"empty input", "", 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The string overload resets the counter, so each case counts from 1.
        l_scan(c.input);
        EXPECT_EQ(c.line_at_end, vante_vcd_get_line_number());
    }

    // The counter shows the line of each token when the token is returned.
    std::vector<std::uint64_t> lines;
    EXPECT_EQ(TOKENS({"SIMULATION_TIME:#1", "SCALAR_VALUE_CHANGE:1!", "SIMULATION_TIME:#2"}),
              l_scan("#1\n\n1!\r\n#2\n", &lines));
    // The two line breaks after "#1" move the counter by one, to 2, and the Windows line end after
    // "1!" moves it to 3.
    EXPECT_EQ(std::vector<std::uint64_t>({1, 2, 3}), lines);

    // The last line break, after "#2", was counted once the final token had been returned, so the
    // counter stood at 4 and this step makes it 5.
    vante_vcd_increment_line_number();
    EXPECT_EQ(5u, vante_vcd_get_line_number());
    vante_vcd_reset_line_number();
    EXPECT_EQ(1u, vante_vcd_get_line_number());
}

// A comment or declaration left open at the end of the text counts as a plain end of input and not
// as a failure, so the failure text stays null. l_scan has already taken the first end of input,
// so the two calls below are the second and third.
TEST_F(VcdLexerTest, EndOfInputIsAnsweredAgainAndAgain) {
    for (const char* input : {"#1", "$comment never closed", "$var wire"}) {
        SCOPED_TRACE(input);
        std::istringstream in(input);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        l_scan(lexer);
        VCD_TOKEN_VALUE value{};
        EXPECT_EQ(VCD_TOKEN_END_OF_INPUT, lexer.yylex(&value));
        EXPECT_EQ(VCD_TOKEN_END_OF_INPUT, lexer.yylex(&value));
        EXPECT_EQ(nullptr, lexer.get_failure_text());
    }
}

TEST_F(VcdLexerTest, TokenTextsAreTrackedCopies) {
    std::istringstream in("hello $end");
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    // Taken after the lexer is built, so that blocks made by its construction do not count as
    // token texts.
    const size_t live_before = MEM_MANAGER::hb_live_blocks("VANTE");
    VCD_TOKEN_VALUE value{};
    ASSERT_EQ(WORD, lexer.yylex(&value));
    EXPECT_STREQ("hello", value.item.text);
    // The one extra block is the text of the token, which the caller owns and must free.
    EXPECT_EQ(live_before + 1, MEM_MANAGER::hb_live_blocks("VANTE"));
    mem_free_wrapper(value.item.text, "VANTE");
    // Keywords carry no text.
    ASSERT_EQ(KW_END, lexer.yylex(&value));
    // Back at the starting count: "hello" has been freed and "$end" has added nothing.
    EXPECT_EQ(live_before, MEM_MANAGER::hb_live_blocks("VANTE"));
}

// Columns count from 1, and column() stands one past the last character read. In "ab cd" the
// second word begins at 4 and ends at 5, so column() is 6. A line break sets the column back to 1,
// so in "\nab" the word begins at 1 and column() is 3.
TEST_F(VcdLexerTest, LocationBookkeeping) {
    struct CASE {
        const char* input;
        int token_start_column;
        int column;
    };
    const CASE cases[] = {
        {"ab cd", 4, 6},
        {"\nab", 1, 3},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream in(c.input);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        l_scan(lexer);
        EXPECT_EQ(c.token_start_column, lexer.token_start_column());
        EXPECT_EQ(c.column, lexer.column());
        // The lexer's own line numbers stay at 1 even after the line break in the second case;
        // lines are counted by the separate VCD counter.
        EXPECT_EQ(1, lexer.token_start_line());
        EXPECT_EQ(1, lexer.lineno());
    }
}

TEST_F(VcdLexerTest, TokensAcrossBufferRefillsAndALongToken) {
    // Changes over several buffers: every token arrives whole, wherever a refill cuts it.
    std::string input;
    // Even, so both kinds of change occur 30000 times. Together they take 30000 * (3 + 9) = 360000
    // bytes.
    const int changes = 60000;
    for (int i = 0; i < changes; ++i)
        input += (i % 2 == 0) ? "1!\n" : "b0101 %#\n";
    // One token longer than the first buffer makes the buffer grow.
    const std::string long_word(300000, 'w');
    input += long_word + "\n#5";
    std::istringstream in(input);
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    // This loop calls yylex directly, so no l_scan overload resets the counter for the check at
    // the end.
    vante_vcd_reset_line_number();
    int scalars = 0;
    int vectors = 0;
    int codes = 0;
    bool long_word_seen = false;
    bool time_seen = false;
    for (;;) {
        VCD_TOKEN_VALUE value{};
        const int code = lexer.yylex(&value);
        if (code == VCD_TOKEN_END_OF_INPUT)
            break;
        // Must come before the text is read, because a failure carries no text to copy or free.
        ASSERT_NE(VCD_TOKEN_SCANNER_FAILURE, code);
        // Copied and freed before the comparisons, so that the early return made by FAIL does not
        // leak the token.
        const std::string text = value.item.text;
        mem_free_wrapper(value.item.text, "VANTE");
        if (code == SCALAR_VALUE_CHANGE && text == "1!")
            ++scalars;
        else if (code == VECTOR_VALUE && text == "b0101")
            ++vectors;
        else if (code == WORD && text == "%#")
            ++codes;
        else if (code == WORD && text == long_word)
            long_word_seen = true;
        else if (code == SIMULATION_TIME && text == "#5")
            time_seen = true;
        else
            FAIL() << "unexpected token " << code << " " << text.substr(0, 40);
    }
    // Exact counts show that no change was lost, doubled or cut in two at a refill.
    EXPECT_EQ(changes / 2, scalars);
    EXPECT_EQ(changes / 2, vectors);
    EXPECT_EQ(changes / 2, codes);
    EXPECT_TRUE(long_word_seen);
    EXPECT_TRUE(time_seen);
    // Each change ends in one line break and the long word in another, so 60001 breaks on top of
    // the starting 1 give 60002.
    EXPECT_EQ(static_cast<std::uint64_t>(changes + 2), vante_vcd_get_line_number());
}

// An endless run of printable characters, made on the fly.
class ENDLESS_WORD_BUF : public std::streambuf {
protected:
    // Runs whenever the block is used up and offers it again in full. It does not report the end
    // of the data, so the word made of it has no end either.
    int_type underflow() override {
        std::memset(m_block, 'a', sizeof m_block);
        // The read position is put at the start of the block. underflow returns the first
        // character without consuming it, so it must still lie in the block to be read.
        setg(m_block, m_block, m_block + sizeof m_block);
        return traits_type::to_int_type('a');
    }

private:
    char m_block[65536]; // the characters handed out next
};

// A stream of text that fails with an exception after the text.
class FAILING_BUF : public std::streambuf {
public:
    explicit FAILING_BUF(std::string text) : m_text(std::move(text)) {
        // The pointers go into the member and not the parameter, which has been moved from. m_text
        // must stay unchanged while the buffer is in use.
        setg(&m_text[0], &m_text[0], &m_text[0] + m_text.size());
    }

protected:
    // Reached once the text is used up. An istream's input functions catch the exception and set
    // badbit, so the reader meets a bad stream and not the exception itself.
    int_type underflow() override { throw std::runtime_error("device gone"); }

private:
    std::string m_text; // what is read before the failure
};

// A text of some bytes, one byte repeated count times, then more bytes, made on the fly.
class REPEAT_BUF : public std::streambuf {
public:
    // The first bytes are offered directly from m_before. If it is empty, the first read goes
    // straight to underflow and starts the run.
    REPEAT_BUF(std::string before, char repeated, size_t count, std::string after)
        : m_before(std::move(before)), m_after(std::move(after)), m_repeated(repeated),
          m_left(count) {
        setg(&m_before[0], &m_before[0], &m_before[0] + m_before.size());
    }

protected:
    // Hands out the run block by block, then the closing bytes once, then end of file. The run can
    // thus be far longer than the memory it takes.
    int_type underflow() override {
        if (m_left > 0) {
            // The last block holds just what is left of the run, so exactly count bytes are handed
            // out.
            const size_t n = m_left < sizeof m_block ? m_left : sizeof m_block;
            std::memset(m_block, m_repeated, n);
            m_left -= n;
            setg(m_block, m_block, m_block + n);
            return traits_type::to_int_type(m_block[0]);
        }
        // Without the flag the closing bytes would be offered again on each call and the stream
        // would not end. An empty m_after is skipped because there would be no first character to
        // return.
        if (!m_after_given && !m_after.empty()) {
            m_after_given = true;
            setg(&m_after[0], &m_after[0], &m_after[0] + m_after.size());
            return traits_type::to_int_type(m_after[0]);
        }
        return traits_type::eof();
    }

private:
    std::string m_before;      // the bytes before the run
    std::string m_after;       // the bytes after the run
    char m_repeated;           // the byte of the run
    size_t m_left;             // bytes of the run still to hand out
    bool m_after_given = false; // the bytes after the run were handed out
    char m_block[65536];       // the bytes of the run handed out next
};

TEST_F(VcdLexerTest, TextWithoutTokensIsNeverTooLong) {
    // Each run is longer than the buffer may ever grow; the tokens after it arrive, and a run
    // of line breaks still counts one line across every refill.
    const size_t run = static_cast<size_t>(VANTE_VCD_LEXER_MAX_BUFFER_SIZE) + 1000;
    struct CASE {
        const char* name;
        std::string before;
        char repeated;
        std::string after;
        TOKENS tokens;
        std::uint64_t line_at_end;
    };
    const CASE cases[] = {
        {"line breaks", "#1", '\n', "#2", {"SIMULATION_TIME:#1", "SIMULATION_TIME:#2"}, 2},
        {"blanks", "#1\na", ' ', "b\n#2", {"SIMULATION_TIME:#1", "WORD:a", "WORD:b",
          "SIMULATION_TIME:#2"}, 3},
        {"comment text", "$comment ", 'c', " $end\n#2", {"SIMULATION_TIME:#2"}, 2},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the stream and the lexer, which read through it, so it is destroyed
        // after them.
        REPEAT_BUF buffer(c.before, c.repeated, run, c.after);
        std::istream in(&buffer);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        // The overload of l_scan taking a lexer does not reset the counter.
        vante_vcd_reset_line_number();
        EXPECT_EQ(c.tokens, l_scan(lexer));
        EXPECT_EQ(nullptr, lexer.get_failure_text());
        EXPECT_EQ(c.line_at_end, vante_vcd_get_line_number());
    }
}

TEST_F(VcdLexerTest, FatalConditionsStopTheScannerNotTheProcess) {
    // A token longer than the buffer may grow.
    {
        ENDLESS_WORD_BUF buffer;
        std::istream in(&buffer);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        // Standard error is captured so the test can show that the failure is reported through
        // get_failure_text and the return code alone.
        testing::internal::CaptureStderr();
        EXPECT_EQ(TOKENS({"SCANNER_FAILURE"}), l_scan(lexer));
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        EXPECT_STREQ("fatal error - scanner input buffer overflow", lexer.get_failure_text());
        VCD_TOKEN_VALUE value{};
        // The failure is lasting: a further call gives it again and does not resume reading the
        // endless stream.
        EXPECT_EQ(VCD_TOKEN_SCANNER_FAILURE, lexer.yylex(&value));
    }
    // The stream turns bad in the middle of the file: the tokens of the first read arrive.
    {
        // The loop stops at 66667 changes of 3 bytes, 200001 bytes in all.
        std::string text;
        while (text.size() < 200000)
            text += "1!\n";
        FAILING_BUF buffer(text);
        std::istream in(&buffer);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        testing::internal::CaptureStderr();
        const TOKENS tokens = l_scan(lexer);
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        EXPECT_STREQ("input in flex scanner failed", lexer.get_failure_text());
        // More than 40000 tokens means that over 120000 bytes came through before the failure; the
        // exact number is left open. As an assertion it also ensures that front and back below
        // have an element to look at.
        ASSERT_GT(tokens.size(), 40000u);
        EXPECT_EQ("SCALAR_VALUE_CHANGE:1!", tokens.front());
        EXPECT_EQ("SCANNER_FAILURE", tokens.back());
    }
    // No memory for a token's text.
    {
        std::istringstream in("word");
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        // Set after the lexer is built, so that the failing allocation falls in the scan and not
        // in the construction.
        MEM_MANAGER::hb_fail_after(1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(TOKENS({"SCANNER_FAILURE"}), l_scan(lexer));
        // The output is not compared here, but the capture has to be ended, since GoogleTest
        // allows one capture of standard error at a time and the next block starts another.
        testing::internal::GetCapturedStderr();
        EXPECT_STREQ("out of dynamic memory in copy_token_text()", lexer.get_failure_text());
    }
    // LexerError called by the owner marks the scanner stopped and returns.
    {
        std::istringstream in("#1");
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        testing::internal::CaptureStderr();
        // Called before anything has been read, so the failure below shows that a stopped scanner
        // does not go on to "#1" although it is still waiting.
        lexer.LexerError("stop");
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        VCD_TOKEN_VALUE value{};
        EXPECT_EQ(VCD_TOKEN_SCANNER_FAILURE, lexer.yylex(&value));
    }
}

TEST_F(VcdLexerTest, ScannerObjectsLiveOnTheTrackedAllocator) {
    std::istringstream in("#1");
    // Taken before the lexer exists, so the count includes the lexer object itself.
    const size_t live_before = MEM_MANAGER::hb_live_blocks("VANTE");
    // The string goes to the lexer class's own form of operator new; the block it allocates is
    // counted under the "VANTE" tag.
    vante_vcd_lexer_yyFlexLexer* lexer = new ("tests/models/vcd_lexer_test") vante_vcd_lexer_yyFlexLexer(&in);
    ASSERT_NE(nullptr, lexer);
    EXPECT_EQ(live_before + 1, MEM_MANAGER::hb_live_blocks("VANTE"));
    EXPECT_EQ(TOKENS({"SIMULATION_TIME:#1"}), l_scan(*lexer));
    delete lexer;
    // The scan ran in between, so this also shows that nothing it allocated under the tag outlives
    // the lexer.
    EXPECT_EQ(live_before, MEM_MANAGER::hb_live_blocks("VANTE"));
}

} // namespace
