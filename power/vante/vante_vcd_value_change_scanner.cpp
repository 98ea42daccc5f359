// The fast road of the value-change section: the line loop of
// power/vante/vante_vcd_value_change_lines.h over a sink called through its virtual entries, and
// the end of a line the generated scanner has begun.
#include "power/vante/vante_vcd_value_change_scanner.h"

#include "power/vante/vante_vcd_value_change_lines.h"

VANTE_VCD_VALUE_CHANGE_SINK::~VANTE_VCD_VALUE_CHANGE_SINK() = default;

VANTE_VCD_FAST_SCAN_RESULT
VANTE_VCD_VALUE_CHANGE_SINK::read_value_change_lines(const char* begin, const char* end,
                                                     bool at_input_end) {
    return vante_vcd_lines::scan(begin, end, at_input_end, this);
}

const char* vante_vcd_fast_scan_line_end(const char* begin, const char* end) {
    using namespace vante_vcd_lines;
    const char* breaks = blanks_end(begin, end);
    const char* next = breaks;
    while (next < end && class_of(next) == CLASS_BREAK)
        ++next;
    if (next == breaks || next == end || next[-1] != '\n')
        return begin;
    ++vante_vcd_line_counter();
    return next;
}

VANTE_VCD_FAST_SCAN_RESULT vante_vcd_fast_scan_value_changes(const char* begin, const char* end,
                                                             bool at_input_end,
                                                             VANTE_VCD_VALUE_CHANGE_SINK* sink) {
    return vante_vcd_lines::scan(begin, end, at_input_end, sink);
}
