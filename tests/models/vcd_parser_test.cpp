// The VCD parser and parse driver: the handler calls of every construct in their order (and the
// state the handler is in at each), the dialect checks, the dump-block states, the time scale,
// the failures of malformed files with their messages, operations that fail or end the reading,
// and files whose scanner stops. Every test ends with no tracked block left, so the texts of
// failed parses are freed too.
#include "power/vante/vante_vcd_parser.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser_event_handler.h"
#include "testsupport/host_test.h"

namespace {

// A handler that logs every call with the line and the base state at the time of the call, and
// can answer false, or ask the parser to end the reading, at a chosen call.
class RECORDING_HANDLER : public VANTE_VCD_PARSER_EVENT_HANDLER {
public:
    // The last four fields are copies of state that the parser changes between calls; after the
    // parse only they show what held at a given call. record() fills the fields by position, so
    // their order must match the list there.
    struct CALL {
        std::string text;         // the call and its arguments
        std::uint64_t line;       // VCD line counter at the call
        VCD_DUMP_STATE_ENUM dump; // dump state at the call
        u32 dialect;              // dialect at the call
        u32 open_scopes;          // open scopes at the call
    };

    explicit RECORDING_HANDLER(const char* file_name = "test.vcd")
        : VANTE_VCD_PARSER_EVENT_HANDLER(file_name) {}

    // After record() the index of this call is m_calls.size() - 1. The request is made only here,
    // so m_end_reading_at_call works only if it is the index of a time stamp. True with a request
    // ends the parse as a success, false ends it as a failure.
    bool process_timestamp(char* time_text) override {
        const bool result = record("timestamp " + take(time_text));
        if (m_end_reading_at_call == m_calls.size() - 1)
            request_end_of_reading();
        return result;
    }
    void process_command_text(char* text) override { record("command " + take(text)); }
    // The index text goes between quotes so that a variable without one shows as ''. The answer of
    // record() is dropped because the interface returns nothing here, so a variable cannot refuse
    // the parse.
    void process_var(char* type_text, u32 size, char* identifier_code, char* reference_name,
                     char* index_text) override {
        std::string text = "var " + take(type_text) + " " + std::to_string(size) + " ";
        text += take(identifier_code) + " " + take(reference_name);
        text += " '" + take(index_text) + "'";
        record(text);
    }
    // In the file the value comes before the code, in the call after it: "p0 6 0 <3" arrives as
    // code "<3" and value "p0", without the two numbers between them.
    bool process_port_value_change(char* identifier_code, char* port_value) override {
        const std::string code = take(identifier_code);
        return record("port " + code + " " + take(port_value));
    }
    bool process_vector_value_change(char* identifier_code, char* value) override {
        const std::string code = take(identifier_code);
        return record("vector " + code + " " + take(value));
    }
    void process_real_value_change(char* identifier_code, char* value) override {
        const std::string code = take(identifier_code);
        record("real " + code + " " + take(value));
    }
    bool process_scalar_value_change(char* identifier_code, char* value) override {
        // The code points into the value: only the value is freed.
        const std::string code = identifier_code;
        // take() frees the block the code points into, so the code must have been copied by now.
        return record("scalar " + code + " " + take(value));
    }
    void process_end_of_dump() override {
        // Logged before the base resets, so the entry holds the dump state and dialect the file
        // ended with.
        record("end_of_dump");
        VANTE_VCD_PARSER_EVENT_HANDLER::process_end_of_dump();
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const CALL& call : m_calls)
            result.push_back(call.text);
        return result;
    }

    using VANTE_VCD_PARSER_EVENT_HANDLER::get_size_of_vector_index;
    using VANTE_VCD_PARSER_EVENT_HANDLER::set_timescale;
    float timescale_factor() const { return m_timescale_factor; }
    u32 timescale_number() const { return m_timescale_number; }
    std::string timescale_unit() const { return m_timescale_unit.c_str(); }
    VCD_DUMP_STATE_ENUM dump_state() const { return m_dump_state; }
    u32 dialect() const { return m_vcd_dialect; }
    // Column 0 speaks for the read. Its stack counts named blocks as well as modules: the variable
    // in the named block of counter.vcd sees 2.
    u32 open_scopes() const { return static_cast<u32>(m_scope_descended[0].size()); }

    std::vector<CALL> m_calls;                  // every call, in order
    // SIZE_MAX is an index that the calls cannot reach, so nothing fails unless a test sets this.
    size_t m_fail_at_call = SIZE_MAX;           // index of the call that answers false
    size_t m_end_reading_at_call = SIZE_MAX;    // index of the time stamp that ends the reading

private:
    // The texts are tracked blocks owned by the handler; one that is not freed here would count as
    // left over at the end of the test.
    static std::string take(char* text) {
        const std::string copy = text;
        mem_free_wrapper(text, "VANTE");
        return copy;
    }
    // The answer is false for one index only. It reaches the parser just from the callers that
    // return it: time stamps and port, vector and scalar changes.
    bool record(const std::string& text) {
        m_calls.push_back({text, vante_vcd_get_line_number(), m_dump_state, m_vcd_dialect,
                           open_scopes()});
        return m_calls.size() - 1 != m_fail_at_call;
    }
};

// Written as CALLS({...}), a list can stand in a macro argument: the parentheses keep its commas
// from splitting the arguments.
typedef std::vector<std::string> CALLS;

class VcdParserTest : public HostTest {
protected:
    // Stream and scanner last for this one parse. The handler belongs to the caller, who can
    // examine it afterwards or use it for another text.
    static bool parse(const std::string& text, RECORDING_HANDLER& handler) {
        std::istringstream in(text);
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        return vante_vcd_parse(&lexer, &handler);
    }
    // Binary mode passes the bytes to the scanner unchanged. The check of the stream matters
    // because a file that cannot be opened reads as empty, and the parser accepts an empty file.
    static bool parse_file(const char* name, RECORDING_HANDLER& handler) {
        std::ifstream in(std::string(VANTE_TEST_DATA_DIR) + "/vcd/" + name, std::ios::binary);
        EXPECT_TRUE(in.good()) << name;
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        return vante_vcd_parse(&lexer, &handler);
    }
};

// A scalar change arrives with value and code in one text ("0!"), a vector or real change with the
// code split off and the letter b or r kept. Variable q has the index [0] but is one bit wide and
// changes as a scalar.
TEST_F(VcdParserTest, PlainVcdFileGivesEveryCallInOrder) {
    RECORDING_HANDLER handler("counter.vcd");
    ASSERT_TRUE(parse_file("counter.vcd", handler));
    EXPECT_TRUE(posted_ids().empty());
    EXPECT_EQ(CALLS({"var wire 1 ! clk ''",
                     "var reg 2 \" count '[1:0]'",
                     "var real 64 # level ''",
                     "var integer 32 $ steps ''",
                     "var reg 1 % q '[0]'",
                     "timestamp #0",
                     "scalar ! 0!",
                     "vector \" b00",
                     "real # r0.5",
                     "vector $ b0",
                     "scalar % x%",
                     "timestamp #5",
                     "scalar ! 1!",
                     "vector \" b01",
                     "timestamp #10",
                     "scalar ! 0!",
                     "scalar ! x!",
                     "vector \" bxx",
                     "timestamp #20",
                     "scalar ! 1!",
                     "vector \" b10",
                     "timestamp #25",
                     "scalar ! 1!",
                     "vector \" b10"}),
              handler.texts());
    // Dump state and scopes at each call: the first four variables lie in one scope, the fifth in
    // a named block below it; the changes of each block see the block's state.
    const std::vector<RECORDING_HANDLER::CALL>& calls = handler.m_calls;
    EXPECT_EQ(1u, calls[0].open_scopes);
    EXPECT_EQ(2u, calls[4].open_scopes);
    // The indices count the list above from 0: 5 is #0, 6 to 10 are the initial values, 11 is #5
    // outside a block, and 16, 19 and 22 are the first changes of the later blocks. Call 15
    // belongs to the same time as 16 but comes before its block opens.
    EXPECT_EQ(VCD_DUMP_STATE_INITIAL, calls[6].dump);
    EXPECT_EQ(VCD_DUMP_STATE_INITIAL, calls[10].dump);
    EXPECT_EQ(VCD_DUMP_STATE_NONE, calls[11].dump);
    EXPECT_EQ(VCD_DUMP_STATE_NONE, calls[15].dump);
    EXPECT_EQ(VCD_DUMP_STATE_OFF, calls[16].dump);
    EXPECT_EQ(VCD_DUMP_STATE_ON, calls[19].dump);
    EXPECT_EQ(VCD_DUMP_STATE_CURRENT, calls[22].dump);
    EXPECT_EQ(VCD_DUMP_STATE_NONE, handler.dump_state());
    EXPECT_EQ(0u, handler.open_scopes());
    EXPECT_EQ(VANTE_VCD_DIALECT_VCD, handler.dialect());
    EXPECT_EQ(10u, handler.timescale_number());
    EXPECT_EQ("ps", handler.timescale_unit());
    EXPECT_FLOAT_EQ(0.01f, handler.timescale_factor());
}

// "command #40" precedes the first time stamp because "$vcdclose" belongs to the declaration part;
// after "$enddefinitions" the parser refuses it. The state letters keep their case, so pD and pd
// are different values.
TEST_F(VcdParserTest, ExtendedVcdFileGivesEveryCallInOrder) {
    RECORDING_HANDLER handler("ports.evcd");
    ASSERT_TRUE(parse_file("ports.evcd", handler));
    EXPECT_TRUE(posted_ids().empty());
    EXPECT_EQ(CALLS({"var port 1 <0 clk ''",
                     "var port 1 <1 data ''",
                     "command #40",
                     "timestamp #0",
                     "port <0 pD",
                     "port <1 pN",
                     "timestamp #10",
                     "port <0 pU",
                     "port <1 pd",
                     "timestamp #20",
                     "port <0 pX",
                     "timestamp #30",
                     "port <1 pH",
                     "timestamp #40",
                     "port <0 pL",
                     "port <1 pH"}),
              handler.texts());
    const std::vector<RECORDING_HANDLER::CALL>& calls = handler.m_calls;
    // Call 4 follows #0 in the initial block, 7 follows #10 outside a block, and 10, 12 and 15 lie
    // in the later blocks. The port forms of the dump blocks set the same states as the plain
    // ones.
    EXPECT_EQ(VCD_DUMP_STATE_INITIAL, calls[4].dump);
    EXPECT_EQ(VCD_DUMP_STATE_NONE, calls[7].dump);
    EXPECT_EQ(VCD_DUMP_STATE_OFF, calls[10].dump);
    EXPECT_EQ(VCD_DUMP_STATE_ON, calls[12].dump);
    EXPECT_EQ(VCD_DUMP_STATE_CURRENT, calls[15].dump);
    EXPECT_EQ(VANTE_VCD_DIALECT_EVCD, handler.dialect());
}

TEST_F(VcdParserTest, FileMixingTheDialectsFails) {
    RECORDING_HANDLER handler("dialect_mix_bad.vcd");
    EXPECT_FALSE(parse_file("dialect_mix_bad.vcd", handler));
    EXPECT_MSG_IDS({222009});
    EXPECT_EQ("VCD file \"dialect_mix_bad.vcd\" has an invalid EVCD command on line 4",
              find_msg(222009)->text);
}

TEST_F(VcdParserTest, AcceptedConstructs) {
    struct CASE {
        const char* name;
        const char* input;
        CALLS calls;
    };
    // None of the lists has an "end_of_dump", which the handler would log: a parse leaves
    // process_end_of_dump() to its caller. In the case "<3 <4" the first word is the code and the
    // second is taken as the name, although it looks like a code too.
    const CASE cases[] = {
        {"only comment blocks", "$date today $end\n$version 1 $end\n$comment x $end\n", {}},
        {"empty file", "", {}},
        {"declarations without a value section", "$scope module top $end\n$upscope $end\n", {}},
        {"vector variable", "$var wire 8 # data [7:0] $end",
         {"var wire 8 # data '[7:0]'"}},
        {"scalar variable", "$var wire 1 ! clk $end", {"var wire 1 ! clk ''"}},
        {"port variable", "$var port 1 <0 pin $end", {"var port 1 <0 pin ''"}},
        {"port code as a variable code", "$var wire 1 <3 <4 $end", {"var wire 1 <3 <4 ''"}},
        {"time stamp then a change", "$enddefinitions $end\n#100\n1!\n",
         {"timestamp #100", "scalar ! 1!"}},
        {"changes outside blocks", "$enddefinitions $end\nb101 <2\nr-1.25 x\nZ!\n",
         {"vector <2 b101", "real x r-1.25", "scalar ! Z!"}},
        {"vcdclose with its time on its own line", "$vcdclose\n#100\n$end\n",
         {"command #100"}},
        {"port change outside a block", "$enddefinitions $end\np0 6 0 <3\n", {"port <3 p0"}},
        {"every dump block",
         "$enddefinitions $end\n$dumpall\n1!\n$end\n$dumpon\n1!\n$end\n$dumpoff\n1!\n$end\n"
         "$dumpvars\n1!\n$end\n",
         {"scalar ! 1!", "scalar ! 1!", "scalar ! 1!", "scalar ! 1!"}},
        // Each empty block enters and leaves its state (leaving a state never entered is an
        // internal error), so the time stamp after them sees none.
        {"empty dump blocks",
         "$enddefinitions $end\n$dumpvars $end\n$dumpall\n$end\n$dumpon $end\n$dumpoff $end\n#1\n",
         {"timestamp #1"}},
        {"every port dump block",
         "$enddefinitions $end\n$dumpportsall\np1 6 0 <0\n$end\n$dumpportson\np1 6 0 <0\n$end\n"
         "$dumpportsoff\np1 6 0 <0\n$end\n$dumpports\np1 6 0 <0\n$end\n",
         {"port <0 p1", "port <0 p1", "port <0 p1", "port <0 p1"}},
        {"named blocks in plain VCD", "$scope begin blk $end\n$var reg 1 ! q $end\n$upscope $end\n",
         {"var reg 1 ! q ''"}},
        {"reals with an exponent, infinite and not a number",
         "$enddefinitions $end\nr1e-05 %\nr1.0e-5 %\nr-inf %\nrnan %\n",
         {"real % r1e-05", "real % r1.0e-5", "real % r-inf", "real % rnan"}},
        {"string changes are read and passed to no one",
         "$var string 1 ! s $end\n$enddefinitions $end\n$dumpvars\nsidle !\n$end\n#1\nsrun !\n",
         {"var string 1 ! s ''", "timestamp #1"}},
        {"variable and scope types of SystemVerilog simulators",
         "$scope interface bus $end\n$var logic 8 ! d [7:0] $end\n$var realtime 64 \" t $end\n"
         "$scope struct pkt $end\n$var bit 1 # ok $end\n$upscope $end\n$upscope $end\n",
         {"var logic 8 ! d '[7:0]'", "var realtime 64 \" t ''", "var bit 1 # ok ''"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // A new handler for every case, because dialect and time scale stay set after a parse; a
        // port case after a plain one would then be refused.
        RECORDING_HANDLER handler;
        EXPECT_TRUE(parse(c.input, handler));
        EXPECT_EQ(c.calls, handler.texts());
        EXPECT_TRUE(posted_ids().empty());
    }
}

// A file cut off between declarations, or even inside a comment, parses as true. A true result
// therefore does not show that the declarations are complete; has_reached_end_of_definitions() has
// to be asked as well.
TEST_F(VcdParserTest, DriverTellsWhetherTheDefinitionsEnded) {
    struct CASE {
        const char* input;
        bool reached;
    };
    const CASE cases[] = {
        {"", false},
        {"$date today $end\n", false},
        {"$scope module top $end\n$var wire 1 ! a $end\n", false},
        {"$comment cut inside a comment", false},
        {"$enddefinitions $end\n", true},
        {"$var wire 1 ! a $end\n$enddefinitions $end\n#0\n1!\n", true},
    };
    RECORDING_HANDLER handler;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.input);
        // The parser accepts each; only the handler's flag tells them apart, and each parse
        // sets it afresh.
        EXPECT_TRUE(parse(c.input, handler));
        EXPECT_EQ(c.reached, handler.has_reached_end_of_definitions());
        // The handler is shared by the cases, so the state of one file is cleared before the next
        // is read.
        handler.process_end_of_dump();
    }
}

// A syntax error gives 222007, a surplus "$upscope" 222008, an extended construct in a plain file
// 222009 and a plain one in an extended file 222010. Calls made before the failure are not taken
// back.
TEST_F(VcdParserTest, MalformedFilesFailWithTheirMessage) {
    struct CASE {
        const char* name;
        // A string and not a char pointer because of the NUL case, whose length is given as 25: 21
        // for the first line, 3 for "#1\n" and 1 for the NUL. Without it the text would end before
        // the byte under test.
        std::string input;
        unsigned id;          // the one message posted
        std::uint64_t line;   // the line the message names
        CALLS calls;          // the calls made before the failure
    };
    // Where a construct of the wrong dialect has a handler call, that call is in the list: the
    // dialect is checked after the handler has been called. A handler must therefore cope with
    // calls of the other dialect just before the parse fails.
    const std::vector<CASE> cases = {
        {"empty port dump block", "$enddefinitions $end\n$dumpports $end\n", 222007, 2, {}},
        {"port variable with a range", "$var port [7:0] <0 $end\n", 222007, 1, {}},
        {"vcdclose time not at line start", "$vcdclose #100 $end\n", 222007, 1, {}},
        {"dump block changes on the keyword's line", "$enddefinitions $end\n$dumpvars 0! $end\n",
         222007, 2, {}},
        {"value change before the definitions end", "$var wire 1 ! a $end\n1!\n", 222007, 2,
         {"var wire 1 ! a ''"}},
        {"vcdclose after the definitions", "$enddefinitions $end\n$vcdclose\n#1\n$end\n", 222007,
         2, {}},
        {"time stamp after blanks", "$enddefinitions $end\n  #100\n", 222007, 2, {}},
        {"time stamp inside a block", "$enddefinitions $end\n$dumpvars\n1!\n#5\n$end\n", 222007,
         4, {"scalar ! 1!"}},
        {"first token is a bad character", "\x01$var", 222007, 1, {}},
        // The default reductions pass the declaration before the bad character is refused.
        {"bad character later", "$scope module top $end\n$var wire 1 ! a\xFF $end\n", 222007, 2,
         {"var wire 1 ! a ''"}},
        {"NUL byte", std::string("$enddefinitions $end\n#1\n\0", 25), 222007, 3,
         {"timestamp #1"}},
        {"time scale of another number", "$timescale 5 ns $end\n", 222007, 1, {}},
        {"input ends inside a declaration", "$scope module top", 222007, 1, {}},
        {"missing end of enddefinitions", "$enddefinitions\n#1\n", 222007, 2, {}},
        {"upscope without a scope", "$scope module a $end\n$upscope $end\n$upscope $end\n",
         222008, 3, {}},
        {"VCD scope type in an extended-VCD file",
         "$var port 1 <0 pin $end\n$scope task t $end\n", 222010, 2, {"var port 1 <0 pin ''"}},
        {"VCD variable in an extended-VCD file",
         "$var port 1 <0 p $end\n$var wire 1 ! a\n$end\n", 222010, 3,
         {"var port 1 <0 p ''", "var wire 1 ! a ''"}},
        {"extended-VCD variable in a VCD file", "$var wire 1 ! a $end\n$var port 1 <0 p $end\n",
         222009, 2, {"var wire 1 ! a ''", "var port 1 <0 p ''"}},
        {"vcdclose in a VCD file", "$var wire 1 ! a $end\n$vcdclose\n#9\n$end\n", 222009, 4,
         {"var wire 1 ! a ''", "command #9"}},
        {"VCD block in an extended-VCD file: its changes come first",
         "$var port 1 <0 p $end\n$enddefinitions $end\n$dumpvars\n1!\n0!\n$end\n", 222010, 6,
         {"var port 1 <0 p ''", "scalar ! 1!", "scalar ! 0!"}},
        {"port change in a VCD file", "$scope fork f $end\n$enddefinitions $end\npZ 0 0 <1\n",
         222009, 3, {"port <1 pZ"}},
        {"port block in a VCD file",
         "$enddefinitions $end\n1!\n$dumpports\npZ 0 0 <1\n$end\n", 222009, 5,
         {"scalar ! 1!", "port <1 pZ"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up over the cases; without this the check for a single id would fail from
        // the second case on.
        hb_msg_clear();
        RECORDING_HANDLER handler("bad.vcd");
        EXPECT_FALSE(parse(c.input, handler));
        EXPECT_MSG_IDS({c.id});
        EXPECT_EQ(c.calls, handler.texts());
        const HOST_POSTED_MESSAGE* message = find_msg(c.id);
        ASSERT_NE(nullptr, message);
        EXPECT_NE(std::string::npos, message->text.find("bad.vcd")) << message->text;
        EXPECT_EQ(std::to_string(c.line), message->text.substr(message->text.rfind(' ') + 1))
            << message->text;
    }
}

TEST_F(VcdParserTest, MessageTexts) {
    struct CASE {
        const char* input;
        const char* text;
    };
    const CASE cases[] = {
        {"$enddefinitions $end\n\n\n$dumpon x\n",
         "Parse error in VCD file counter.vcd near line 2"}, // empty lines count as one
        {"$upscope $end\n", "VCD file counter.vcd has an invalid upscope command on line 1"},
        {"$var wire 1 ! a $end\n$var port 1 <0 p $end\n",
         "VCD file \"counter.vcd\" has an invalid EVCD command on line 2"},
        {"$var port 1 <0 p $end\n$var wire 1 ! a $end\n",
         "EVCD file \"counter.vcd\" has an invalid VCD command on line 2"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.input);
        hb_msg_clear();
        RECORDING_HANDLER handler("counter.vcd");
        EXPECT_FALSE(parse(c.input, handler));
        ASSERT_EQ(1u, hb_msg_posted().size());
        EXPECT_EQ(c.text, hb_msg_posted()[0].text);
        EXPECT_EQ(MSG_POST_TYPE_ERROR, hb_msg_posted()[0].kind);
    }
}

TEST_F(VcdParserTest, HandlerCallsSeeTheLineOfTheirConstruct) {
    RECORDING_HANDLER handler;
    // The counter runs as follows: the variable 1, its "$end" 2, the end of the definitions 3,
    // #100 4, then 1! on 5 since the two breaks before it count once, b1 on 6 and its code <0 on
    // 7.
    ASSERT_TRUE(parse("$var wire 1 ! clk\n$end\n$enddefinitions $end\n#100\n\n1!\nb1\n<0\n",
                      handler));
    ASSERT_EQ(4u, handler.m_calls.size());
    // A plain variable is passed once its "$end" is read.
    EXPECT_EQ(2u, handler.m_calls[0].line);
    // Time stamps and changes are passed before the scanner reads on.
    EXPECT_EQ(4u, handler.m_calls[1].line);
    EXPECT_EQ(5u, handler.m_calls[2].line);
    EXPECT_EQ("vector <0 b1", handler.m_calls[3].text);
    EXPECT_EQ(7u, handler.m_calls[3].line);
    // The dialect is fixed by the first dialect-specific construct, after its handler call.
    EXPECT_EQ(VANTE_VCD_DIALECT_UNDECIDED, handler.m_calls[0].dialect);
    EXPECT_EQ(VANTE_VCD_DIALECT_VCD, handler.m_calls[1].dialect);

    // A port variable is passed as soon as its name is read.
    RECORDING_HANDLER ports;
    ASSERT_TRUE(parse("$var port 1 <0 pin\n$end\n", ports));
    ASSERT_EQ(1u, ports.m_calls.size());
    EXPECT_EQ(1u, ports.m_calls[0].line);
}

// A refusal by the handler makes the parse fail without a message from the parser, in contrast to
// a syntax error. A caller that gets false cannot count on finding 222007.
TEST_F(VcdParserTest, FalseFromTheHandlerStopsTheParse) {
    struct CASE {
        const char* name;
        std::string input;
        size_t fail_at_call;
        CALLS calls;
    };
    // Each input goes on after the refused call, so a parser that read further would add a call to
    // the list.
    const CASE cases[] = {
        {"time stamp", "$enddefinitions $end\n#1\n1!\n", 0, {"timestamp #1"}},
        {"scalar change", "$enddefinitions $end\n1!\n#2\n", 0, {"scalar ! 1!"}},
        {"vector change", "$enddefinitions $end\nb1 #\n#2\n", 0, {"vector # b1"}},
        {"port change", "$enddefinitions $end\npU 0 6 <0\n#2\n", 0, {"port <0 pU"}},
        {"change inside a block", "$enddefinitions $end\n$dumpvars\n1!\n0!\n$end\n", 0,
         {"scalar ! 1!"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        RECORDING_HANDLER handler;
        handler.m_fail_at_call = c.fail_at_call;
        EXPECT_FALSE(parse(c.input, handler));
        EXPECT_EQ(c.calls, handler.texts());
        EXPECT_TRUE(posted_ids().empty());
    }
}

TEST_F(VcdParserTest, EndOfReadingAcceptsTheFileAtATimeStamp) {
    RECORDING_HANDLER handler;
    // Call 0 is #1, call 1 the change and call 2 is #2, so the 0! that follows is not passed on,
    // and the parse still counts as a success.
    handler.m_end_reading_at_call = 2;
    EXPECT_TRUE(parse("$enddefinitions $end\n#1\n1!\n#2\n0!\n#3\n1!\n", handler));
    EXPECT_EQ(CALLS({"timestamp #1", "scalar ! 1!", "timestamp #2"}), handler.texts());
    EXPECT_TRUE(posted_ids().empty());
    // The request does not carry over to the next parse of the same handler.
    handler.m_calls.clear();
    handler.m_end_reading_at_call = SIZE_MAX;
    EXPECT_TRUE(parse("$enddefinitions $end\n#1\n#2\n", handler));
    EXPECT_EQ(CALLS({"timestamp #1", "timestamp #2"}), handler.texts());
}

TEST_F(VcdParserTest, TimeScale) {
    struct CASE {
        const char* input;
        u32 number;
        const char* unit;
        float factor;
    };
    // Number and unit may stand apart, joined as in "1ms", or on lines of their own. The factor is
    // the unit in nanoseconds times the number, so 100 fs gives 1e-6 * 100 = 0.0001.
    const CASE cases[] = {
        {"$timescale 10 us $end", 10, "us", 1000.0f * 10},
        {"$timescale 100 fs $end", 100, "fs", 1e-6f * 100},
        {"$timescale 1 s $end", 1, "s", 1e9f},
        {"$timescale 1ms $end", 1, "ms", 1e6f},
        {"$timescale\n100\nns\n$end", 100, "ns", 100.0f},
        {"$timescale 10 ps $end", 10, "ps", 0.001f * 10},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.input);
        RECORDING_HANDLER handler;
        ASSERT_TRUE(parse(c.input, handler));
        EXPECT_EQ(c.number, handler.timescale_number());
        EXPECT_EQ(c.unit, handler.timescale_unit());
        EXPECT_FLOAT_EQ(c.factor, handler.timescale_factor());
        handler.process_end_of_dump();
        EXPECT_EQ(1u, handler.timescale_number());
        EXPECT_EQ("ns", handler.timescale_unit());
        EXPECT_FLOAT_EQ(1.0f, handler.timescale_factor());
    }
    RECORDING_HANDLER handler;
    EXPECT_INTERNAL_ERROR(handler.set_timescale(1, nullptr), "time_unit != 0");
    // The unit is allocated like the texts from the scanner: two letters and the end mark make 3
    // bytes. "ks" is a unit set_timescale() does not know, which is an internal error and not a
    // posted message.
    char* unit = static_cast<char*>(mem_malloc_wrapper(3, "VANTE", "tests/models/vcd_parser_test"));
    unit[0] = 'k';
    unit[1] = 's';
    unit[2] = '\0';
    EXPECT_INTERNAL_ERROR(handler.set_timescale(1, unit), "Invalid timescale parsed in VCD file");
}

TEST_F(VcdParserTest, EndOfDumpResetsTheFileState) {
    RECORDING_HANDLER handler;
    // A parse that fails inside a block leaves the block's state; the end of the file resets it.
    EXPECT_FALSE(parse("$var port 1 <0 p $end\n$enddefinitions $end\n$dumpoff\n1!\n", handler));
    EXPECT_EQ(VCD_DUMP_STATE_OFF, handler.dump_state());
    EXPECT_EQ(VANTE_VCD_DIALECT_EVCD, handler.dialect());
    handler.process_end_of_dump();
    EXPECT_EQ(VCD_DUMP_STATE_NONE, handler.dump_state());
    EXPECT_EQ(VANTE_VCD_DIALECT_UNDECIDED, handler.dialect());
    // The next file may then be of the other dialect.
    hb_msg_clear();
    // With the dialect still at EVCD this block would be refused with 222010.
    EXPECT_TRUE(parse("$enddefinitions $end\n$dumpvars\n1!\n$end\n", handler));
    EXPECT_EQ(VANTE_VCD_DIALECT_VCD, handler.dialect());
}

TEST_F(VcdParserTest, SizeOfVectorIndex) {
    RECORDING_HANDLER handler;
    struct CASE {
        const char* text;
        u32 size;
    };
    // The size is left minus right plus 1: [-1:-4] gives -1 + 4 + 1 = 4. The result is kept to 32
    // bits, so 2147483647 + 2147483648 + 1 = 2^32 becomes 0, and [0:7] gives -6, which is
    // 4294967290 as a u32. A caller has to expect both 0 and huge sizes.
    const CASE cases[] = {
        {"[7:0]", 8},
        {"[0:0]", 1},
        {"[-1:-4]", 4},
        {"[ 3: 1]", 3},
        {"[2147483647:0]", 2147483648u},
        {"[2147483647:-2147483648]", 0}, // 2^32 bits do not fit a u32
        {"[0:7]", 4294967290u},          // a rising range wraps as the width does
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.size, handler.get_size_of_vector_index(c.text));
    }
    // These texts are cut short, lack a number or hold one too large for 32 bits, so their parts
    // cannot all be read. Those of the next loop have every part, but a bracket or the colon is
    // another character, which is a different internal error.
    for (const char* text : {"[7]", "[7:", "", "[x:0]", "[99999999999:0]", "[1:2"})
        EXPECT_INTERNAL_ERROR(handler.get_size_of_vector_index(text),
                              "Invalid input: get_size_of_vector_index()");
    for (const char* text : {"(7:0)", "[7,0]", "[7:0)"})
        EXPECT_INTERNAL_ERROR(handler.get_size_of_vector_index(text),
                              "open_bracket == '[' && colon == ':' && close_bracket == ']'");
}

// A stream that fails with an exception after its text.
class FAILING_BUF : public std::streambuf {
public:
    // The read pointers are set after the text has moved in, because they point into the member's
    // own storage. A copy of the object would still point to the old text.
    explicit FAILING_BUF(std::string text) : m_text(std::move(text)) {
        setg(&m_text[0], &m_text[0], &m_text[0] + m_text.size());
    }

protected:
    // Called when the text is used up. The stream catches the exception and marks itself bad,
    // which is not the same as a plain end of input.
    int_type underflow() override { throw std::ios_base::failure("device gone"); }

private:
    std::string m_text; // what is read before the failure
};

TEST_F(VcdParserTest, AStoppedScannerFailsTheParse) {
    // The stream goes bad after a complete first read: the changes of that read reach the
    // handler, then the parse fails with 222007 and the process goes on.
    std::string text = "$enddefinitions $end\n";
    // The first line has 21 bytes and a change 3, so the loop stops at 49993 changes. The check
    // for more than 40000 calls shows that what was read before the failure is handed over and not
    // dropped.
    while (text.size() < 150000)
        text += "1!\n";
    FAILING_BUF buffer(text);
    std::istream in(&buffer);
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    RECORDING_HANDLER handler;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(vante_vcd_parse(&lexer, &handler));
    testing::internal::GetCapturedStderr();
    EXPECT_MSG_IDS({222007});
    EXPECT_GT(handler.m_calls.size(), 40000u);

    // No memory for a token's text halfway through a declaration.
    hb_msg_clear();
    std::istringstream declaration("$var wire 8 # data [7:0] $end\n");
    vante_vcd_lexer_yyFlexLexer second(&declaration);
    RECORDING_HANDLER other;
    // Scanner and handler exist already, so the third tracked allocation of the parse itself
    // fails. The declaration is then still incomplete: no variable reaches the handler, and the
    // parser has to free the texts it holds.
    MEM_MANAGER::hb_fail_after(3);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(vante_vcd_parse(&second, &other));
    testing::internal::GetCapturedStderr();
    EXPECT_MSG_IDS({222007});
    EXPECT_TRUE(other.texts().empty());
}

// A first parse with the failure switched off counts the allocations. Then the same text is parsed
// once for each k from 1 to that count, with the k-th allocation failing.
TEST_F(VcdParserTest, NoLeakOnAnyAllocationFailure) {
    // Every tracked allocation of a parse fails in turn; each parse fails cleanly and frees what
    // it holds (the fixture checks that nothing is left).
    const std::string input = "$scope module top $end\n$var wire 8 # d [7:0] $end\n"
                              "$var wire 1 ! c $end\n$upscope $end\n$enddefinitions $end\n#0\n"
                              "$dumpvars\nb0 #\n1!\n$end\n#5\nr1.5 #\n";
    RECORDING_HANDLER probe;
    MEM_MANAGER::hb_fail_after(0);
    // Taken after the probe is built, so allocations of its constructor are not counted. The loop
    // likewise builds its handler before it sets the failure, which keeps k in step with this
    // count.
    const unsigned long long before = MEM_MANAGER::hb_allocation_count();
    ASSERT_TRUE(parse(input, probe));
    const unsigned long long allocations = MEM_MANAGER::hb_allocation_count() - before;
    // With a count near zero the loop below would pass without testing much.
    ASSERT_GT(allocations, 10u);
    for (unsigned long long k = 1; k <= allocations; ++k) {
        SCOPED_TRACE(k);
        hb_msg_clear();
        RECORDING_HANDLER handler;
        MEM_MANAGER::hb_fail_after(static_cast<long>(k));
        testing::internal::CaptureStderr();
        const bool accepted = parse(input, handler);
        testing::internal::GetCapturedStderr();
        // Switched off before the checks, so that a failure still pending cannot hit what follows.
        MEM_MANAGER::hb_fail_after(0);
        // Expected for every k: a failed allocation must not end in an accepted file with
        // something missing.
        EXPECT_FALSE(accepted);
    }
}

// Shows that changes are worked off as they are read. With a stack entry kept for each, the depth
// would grow to 60000 in the first part, and to 30000 within the single block of the second.
TEST_F(VcdParserTest, LongFileKeepsTheStacksShallow) {
    std::string input = "$var wire 1 ! a $end\n$enddefinitions $end\n";
    for (int i = 0; i < 30000; ++i)
        input += "#" + std::to_string(i) + "\n" + (i % 2 ? "1!\n" : "0!\n");
    input += "$dumpall\n";
    for (int i = 0; i < 30000; ++i)
        input += "1!\n";
    input += "$end\n";
    RECORDING_HANDLER handler;
    EXPECT_TRUE(parse(input, handler));
    // One variable, 30000 stamps with a change after each, and 30000 changes in the block;
    // "$dumpall" and its "$end" make no call.
    EXPECT_EQ(1u + 60000u + 30000u, handler.m_calls.size());
}

TEST_F(VcdParserTest, DriverResetsTheLineCounterAndChecksItsArguments) {
    vante_vcd_increment_line_number();
    vante_vcd_increment_line_number();
    RECORDING_HANDLER handler;
    ASSERT_TRUE(parse("$enddefinitions $end\n#1\n", handler));
    EXPECT_EQ(2u, handler.m_calls[0].line);

    std::istringstream in("");
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    // A null scanner or handler is an internal error, not a parse that returns false.
    EXPECT_INTERNAL_ERROR(vante_vcd_parse(nullptr, &handler), "p_vante_vcd_lexer_yyFlexLexer");
    EXPECT_INTERNAL_ERROR(vante_vcd_parse(&lexer, nullptr), "p_vante_vcd_parser_event_handler");
}

} // namespace
