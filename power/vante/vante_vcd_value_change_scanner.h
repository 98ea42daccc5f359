// The fast road of a VCD file's value-change section: reads time stamps, scalar, vector and real
// value changes straight from a block of the input, one line at a time, and hands each to a sink
// as pointers and lengths into the block, without copying a token or running the parser. It takes
// a line only when the generated scanner would give exactly the tokens of one simulation command
// for it (the time stamp "#<digits>"; a scalar "<0|1|x|X|z|Z><code>"; "<b|B><bits> <code>"; a real
// "<r|R>[+|-]<number>" with an optional exponent, or "inf" or "nan", and a code that does not begin
// with "$"), each alone on its line
// with blanks allowed after it. Any other line (a command, a declaration, a dump block, a port
// value, a bad character, a line that runs past the block) is left where it begins, for the
// generated scanner and parser, which stay the definition of the language. Lines count as the
// generated scanner counts them, in the process-wide VCD line counter: one per run of
// line-break characters.
#pragma once

#include <cstddef>

#include "power/vante/vante_export.h"

// Why the fast road gave the block back.
enum VANTE_VCD_FAST_SCAN_STOP {
    VANTE_VCD_FAST_SCAN_HAND_OVER,   // the line at the stop is one the fast road does not take
    VANTE_VCD_FAST_SCAN_BLOCK_END,   // the line at the stop may go on past the block (or the
                                     // block is used up)
    VANTE_VCD_FAST_SCAN_SINK_STOPPED // the sink answered false for the line at the stop; its
                                     // line break is not counted
};

struct VANTE_VCD_FAST_SCAN_RESULT {
    const char* m_stop;              // first byte not consumed
    VANTE_VCD_FAST_SCAN_STOP m_why;  // why the scan stopped there
    bool m_at_line_start;            // the byte before the stop is a line feed (the generated
                                     // scanner's start-of-line rule), or the scan took nothing
};

// What the fast road hands on. Each entry answers false to stop the reading at that line.
class VANTE_MODELS_API VANTE_VCD_VALUE_CHANGE_SINK {
public:
    virtual ~VANTE_VCD_VALUE_CHANGE_SINK();
    // text: "#" and the digits.
    virtual bool take_time_stamp(const char* text, std::size_t length) = 0;
    // value: the value character; code: the identifier code after it.
    virtual bool take_scalar_change(char value, const char* code, std::size_t code_length) = 0;
    // value: "b" or "B" and the bits; code: the identifier code.
    virtual bool take_vector_change(const char* value, std::size_t value_length, const char* code,
                                    std::size_t code_length) = 0;
    // value: "r" or "R" and the number; code: the identifier code.
    virtual bool take_real_change(const char* value, std::size_t value_length, const char* code,
                                  std::size_t code_length) = 0;
    // Reads the lines of [begin, end) by the fast road as vante_vcd_fast_scan_value_changes does,
    // handing them to this sink. A sink whose entries are final reads them with the entries
    // called directly.
    virtual VANTE_VCD_FAST_SCAN_RESULT read_value_change_lines(const char* begin, const char* end,
                                                               bool at_input_end);
};

// Skips what ends the line of a token at begin: blanks, then a run of line breaks, which it
// counts as one line. Gives the start of the next line, or begin (nothing consumed, nothing
// counted) unless the run ends inside [begin, end) with a line feed.
VANTE_MODELS_API const char* vante_vcd_fast_scan_line_end(const char* begin, const char* end);

// Scans [begin, end), which must start at the start of a line of the value-change section, with
// the generated scanner in its initial condition. at_input_end: the block ends the input, so its
// last line is complete even without a line break.
VANTE_MODELS_API VANTE_VCD_FAST_SCAN_RESULT
vante_vcd_fast_scan_value_changes(const char* begin, const char* end, bool at_input_end,
                                  VANTE_VCD_VALUE_CHANGE_SINK* sink);
