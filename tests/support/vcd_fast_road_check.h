// A check of the VCD fast road against the generated scanner, shared by the fast road's tests and
// its fuzz target: the fast road reads a text from its start (a line start of the value-change
// section); the generated scanner, run over the same text, must give exactly the tokens of the
// lines the fast road took, with the same texts and the same line counter at each, and then,
// from the fast road's stop on, the tokens a fresh scanner gives for the rest of the text (when
// the stop is a line start, where the generated road would take over). And a check of whole
// parses: a text parsed with the fast road and without it must give the same handler calls with
// the same texts and line numbers, the same result and the same posted messages, also when the
// handler fails an operation or asks for the end of the reading.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "hostlib_reports/msg.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser.h"
#include "power/vante/vante_vcd_parser_event_handler.h"
#include "power/vante/vante_vcd_tokens.h"
#include "power/vante/vante_vcd_value_change_scanner.h"

namespace vcd_fast_road_check {

// One token as the parser would receive it, with the line counter after it was scanned.
struct TOKEN {
    int code;
    std::string text;
    std::uint64_t line;
    bool operator==(const TOKEN& other) const {
        return code == other.code && text == other.text && line == other.line;
    }
};

inline std::string describe(const TOKEN& token) {
    std::ostringstream out;
    out << token.code << " \"" << token.text << "\" line " << token.line;
    return out.str();
}

// Whether a token's value is a text the receiver owns.
inline bool carries_text(int code) {
    return code != VCD_TOKEN_END_OF_INPUT && code != VCD_TOKEN_SCANNER_FAILURE &&
           code != TIMESCALE_NUMBER && code != SIZE_ONE && code != SIZE_NUMBER &&
           (code < KW_ENDDEFINITIONS || code > KW_END);
}

// The generated scanner's tokens of text, up to the end, a failure or limit tokens; the line
// counter starts at 1.
inline std::vector<TOKEN> generated_tokens(const std::string& text, std::size_t limit) {
    std::vector<TOKEN> tokens;
    std::istringstream in(text);
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    vante_vcd_reset_line_number();
    while (tokens.size() < limit) {
        VCD_TOKEN_VALUE value{};
        const int code = lexer.yylex(&value);
        TOKEN token{code, std::string(), vante_vcd_get_line_number()};
        if (carries_text(code)) {
            token.text = value.item.text;
            mem_free_wrapper(value.item.text, "VANTE");
        }
        tokens.push_back(token);
        if (code == VCD_TOKEN_END_OF_INPUT || code == VCD_TOKEN_SCANNER_FAILURE)
            break;
    }
    return tokens;
}

// Records what the fast road hands on as the tokens the parser would have received; answers
// false at the stop_at-th entry (counted from 0), never when stop_at is negative.
class RECORDING_SINK : public VANTE_VCD_VALUE_CHANGE_SINK {
public:
    explicit RECORDING_SINK(long stop_at) : m_stop_at(stop_at) {}
    bool take_time_stamp(const char* text, std::size_t length) override {
        add(SIMULATION_TIME, std::string(text, length));
        return next();
    }
    bool take_scalar_change(char value, const char* code, std::size_t code_length) override {
        add(SCALAR_VALUE_CHANGE, value + std::string(code, code_length));
        return next();
    }
    bool take_vector_change(const char* value, std::size_t value_length, const char* code,
                            std::size_t code_length) override {
        add(VECTOR_VALUE, std::string(value, value_length));
        add(WORD, std::string(code, code_length));
        return next();
    }
    bool take_real_change(const char* value, std::size_t value_length, const char* code,
                          std::size_t code_length) override {
        add(REAL_VALUE, std::string(value, value_length));
        add(WORD, std::string(code, code_length));
        return next();
    }
    std::vector<TOKEN> m_tokens;

private:
    void add(int code, const std::string& text) {
        m_tokens.push_back(TOKEN{code, text, vante_vcd_get_line_number()});
    }
    bool next() { return m_stop_at < 0 || m_entries++ != m_stop_at; }
    long m_stop_at;
    long m_entries = 0;
};

// Empty when the roads agree on text, else what differs. stop_at as for RECORDING_SINK.
inline std::string check(const std::string& text, long stop_at = -1) {
    vante_vcd_reset_line_number();
    RECORDING_SINK sink(stop_at);
    const VANTE_VCD_FAST_SCAN_RESULT result = vante_vcd_fast_scan_value_changes(
        text.data(), text.data() + text.size(), true, &sink);
    const std::uint64_t line_at_stop = vante_vcd_get_line_number();
    const std::size_t stop = static_cast<std::size_t>(result.m_stop - text.data());
    std::vector<TOKEN>& taken = sink.m_tokens;

    const std::size_t tail_limit = 64;
    const std::vector<TOKEN> whole = generated_tokens(text, taken.size() + tail_limit);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (i >= whole.size())
            return "the generated scanner ends before token " + describe(taken[i]);
        TOKEN expected = taken[i];
        // A real's code in the initial condition may be a port identifier; the text is the same.
        if (i > 0 && taken[i - 1].code == REAL_VALUE && whole[i].code == PORT_IDENTIFIER)
            expected.code = PORT_IDENTIFIER;
        if (!(expected == whole[i]))
            return "token " + std::to_string(i) + ": fast " + describe(expected) +
                   ", generated " + describe(whole[i]);
    }
    if (result.m_why == VANTE_VCD_FAST_SCAN_SINK_STOPPED || !result.m_at_line_start)
        return std::string();
    if (result.m_why == VANTE_VCD_FAST_SCAN_BLOCK_END && stop != text.size())
        return "the block end is reported before the end of the input";
    // From a line start the generated scanner on the rest gives what it gives on the whole.
    const std::vector<TOKEN> rest = generated_tokens(text.substr(stop), tail_limit);
    for (std::size_t i = 0; i < rest.size() && taken.size() + i < whole.size(); ++i) {
        TOKEN expected = rest[i];
        expected.line += line_at_stop - 1;
        if (!(expected == whole[taken.size() + i]))
            return "after the stop at byte " + std::to_string(stop) + ", token " +
                   std::to_string(i) + ": from the stop " + describe(expected) + ", whole " +
                   describe(whole[taken.size() + i]);
    }
    return std::string();
}


// Logs every operation with its texts and the line counter, and frees the texts. The operation
// numbered fail_at (from 0) answers false; the time stamp numbered end_at asks for the end of
// the reading (none when negative).
class LOGGING_HANDLER : public VANTE_VCD_PARSER_EVENT_HANDLER {
public:
    LOGGING_HANDLER(long fail_at, long end_at)
        : VANTE_VCD_PARSER_EVENT_HANDLER("check.vcd"), m_fail_at(fail_at), m_end_at(end_at) {}
    bool process_timestamp(char* time_text) override {
        if (m_time_stamps++ == m_end_at)
            request_end_of_reading();
        return log("T", time_text, nullptr);
    }
    void process_command_text(char* text) override { log("C", text, nullptr); }
    void process_var(char* type_text, u32 size, char* identifier_code, char* reference_name,
                     char* index_text) override {
        m_log += "D" + std::to_string(size) + " ";
        log(type_text, identifier_code, nullptr);
        release(type_text);
        log("N", reference_name, index_text);
    }
    bool process_port_value_change(char* identifier_code, char* port_value) override {
        return log("P", identifier_code, port_value);
    }
    bool process_vector_value_change(char* identifier_code, char* value) override {
        return log("V", identifier_code, value);
    }
    void process_real_value_change(char* identifier_code, char* value) override {
        log("R", identifier_code, value);
    }
    bool process_scalar_value_change(char* identifier_code, char* value) override {
        m_log += "S" + std::string(identifier_code);
        return log("", value, nullptr);
    }
    std::string m_log;

private:
    static void release(char* text) { mem_free_wrapper(text, "VANTE"); }
    bool log(const char* kind, char* first, char* second) {
        m_log += kind;
        m_log += first;
        if (second != nullptr) {
            m_log += "=";
            m_log += second;
        }
        m_log += "@" + std::to_string(vante_vcd_get_line_number()) + ";";
        release(first);
        if (second != nullptr)
            release(second);
        return m_operations++ != m_fail_at;
    }
    long m_fail_at;
    long m_end_at;
    long m_operations = 0;
    long m_time_stamps = 0;
};

// The outcome of one parse as the user and the handler see it.
inline std::string parse_outcome(const std::string& text, bool fast_road, long fail_at,
                                 long end_at) {
    hb_msg_clear();
    std::istringstream in(text);
    vante_vcd_lexer_yyFlexLexer lexer(&in);
    LOGGING_HANDLER handler(fail_at, end_at);
    handler.set_fast_road(fast_road);
    const bool parsed = vante_vcd_parse(&lexer, &handler);
    std::ostringstream out;
    out << (parsed ? "parsed" : "failed") << " at line " << vante_vcd_get_line_number()
        << (handler.has_reached_end_of_definitions() ? ", definitions ended" : "") << "\n"
        << handler.m_log << "\n";
    for (const HOST_POSTED_MESSAGE& message : hb_msg_posted()) {
        out << message.id << " " << message.text;
        for (const HOST_POSTED_MESSAGE::LOCATION& location : message.locations)
            out << " @" << location.file << ":" << location.line << ":" << location.column;
        out << "\n";
    }
    handler.process_end_of_dump();
    hb_msg_clear();
    return out.str();
}

// Empty when both roads parse text alike, else both outcomes.
inline std::string check_parse(const std::string& text, long fail_at = -1, long end_at = -1) {
    const std::string generated = parse_outcome(text, false, fail_at, end_at);
    const std::string fast = parse_outcome(text, true, fail_at, end_at);
    if (generated == fast)
        return std::string();
    return "generated road:\n" + generated + "fast road:\n" + fast;
}

} // namespace vcd_fast_road_check
