// The TBL vector-file writer. Entries are matched at declaration time and only their values
// change afterwards; a row is written when the next time stamp arrives (it describes the values
// held since the previous one), so the values of the last stamp are written by the end of dump.
// The stream lives on the tracked allocator and is owned by the writer.
#include "power/vante/vante_vcd_parser_event_handler_tbl_creator.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_textutil/gen.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_models_msg.h"
#include "power/vante/vante_vcd_parser_event_handler_stats_collector.h"

namespace {

// Width the row time is right-aligned to.
constexpr size_t l_row_time_width = 11;

// The switch print_only_inputs_to_tbl_file, read at the first declaration of the process and kept
// for its life.
bool l_print_only_inputs() {
    // The function-local static is set on the first call, so a later change of the switch has no
    // effect on files written afterwards.
    static const bool s_print_only_inputs = cfg_is_on("print_only_inputs_to_tbl_file");
    return s_print_only_inputs;
}

// The decimal text of q / 10^decimals without trailing zeros in the fraction ("1500", 3 gives
// "1.5"; "12345678", 3 gives "12345.678").
std::string l_decimal_text(unsigned long long q, int decimals) {
    // Works on the digit string rather than on a floating-point quotient, so no digit is rounded
    // away however long the time is.
    std::string digits = std::to_string(q);
    if (decimals <= 0)
        return digits;
    const size_t fraction = static_cast<size_t>(decimals);
    // Pads with zeros until one digit stands left of the point: 5 with 3 decimals becomes "0005",
    // then "0.005".
    if (digits.size() <= fraction)
        digits.insert(0, fraction + 1 - digits.size(), '0');
    digits.insert(digits.size() - fraction, 1, '.');
    // The point inserted above stops this loop, so zeros of the whole part survive: 1000 with 3
    // decimals goes "1.000", "1.", "1".
    while (digits.back() == '0')
        digits.pop_back();
    if (digits.back() == '.')
        digits.pop_back();
    return digits;
}

// The number of significant decimal digits of q (0 has one).
size_t l_significant_digits(unsigned long long q) {
    // Zero must leave here, because the loop below would divide it by ten forever.
    if (q == 0)
        return 1;
    // Trailing zeros are not counted because an exponent can carry them without loss: 1500000
    // shrinks to 15 and has two significant digits.
    while (q % 10 == 0)
        q /= 10;
    return std::to_string(q).size();
}

} // namespace

// Sets up the output stream and the window but writes nothing: the header needs the matched
// entries, which arrive later through process_var, so it stays pending until the first time stamp
// or the end of dump.
VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR(
    const MEM_STL_STRING& vcd_file_name, u64 number_of_lines, vante_vcd_lexer_yyFlexLexer* lexer,
    const MEM_STL_STRING& tbl_file_name, CDB_ATOM_NETLIST* netlist, CMP_FACADE* facade,
    BIG_TIME* start_time, BIG_TIME* end_time)
    : VANTE_VCD_PARSER_EVENT_HANDLER(vcd_file_name, number_of_lines, lexer, facade, nullptr,
                                     nullptr),
      m_netlist(netlist) {
    // The netlist is checked before the file is touched, so a broken call truncates no file.
    if (m_netlist == nullptr)
        VANTE_INTERNAL_ERROR("m_netlist != 0");
    // The stream is built by placement new in tracked memory, so plain delete must not be used on
    // it; the destructor ends its life by hand and gives the memory back through the matching
    // wrapper.
    void* memory = mem_malloc_wrapper(sizeof(std::ofstream), VANTE_MODULE_TAG, VANTE_MEM_TAG);
    if (memory == nullptr)
        VANTE_INTERNAL_ERROR("m_tbl_ostream != 0");
    m_tbl_ostream = new (memory)
        std::ofstream(tbl_file_name.c_str(), std::ios::out | std::ios::trunc | std::ios::binary);
    // A failed open is only noted here. The stream object stays in place, later writes to it have
    // no effect, and is_tbl_file_written answers false.
    if (!m_tbl_ostream->is_open())
        vante_debug_print("Cannot open TBL file %s for writing", tbl_file_name.c_str());
    // A window needs both bounds; when either is null, rows are written for the whole file.
    if (start_time != nullptr && end_time != nullptr) {
        m_start_storage_number = start_time->get_storage_number();
        m_end_storage_number = end_time->get_storage_number();
        m_no_time_window = false;
    } else {
        m_no_time_window = true;
    }
    m_header_pending = true;
}

// The order matters: closing writes out what is still buffered, the explicit destructor call ends
// the object, and only then may its memory be freed.
VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::~VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR() {
    if (m_tbl_ostream != nullptr) {
        m_tbl_ostream->close();
        m_tbl_ostream->~basic_ofstream();
        mem_free_wrapper(m_tbl_ostream, VANTE_MODULE_TAG);
        m_tbl_ostream = nullptr;
    }
}

// The stream's error state stays set after a failed write, so one test after process_end_of_dump,
// which flushes, covers the header and every row.
bool VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::is_tbl_file_written() const {
    return m_tbl_ostream != nullptr && m_tbl_ostream->is_open() && m_tbl_ostream->good();
}

// Both the terminal's usage and its atom must say input: a terminal of an input pad with another
// usage value counts as an output.
bool VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::is_input_entry(const CDB_ATOM_OTERM* oterm) {
    const int type = static_cast<int>(oterm->get_any_usage_as());
    const CDB_ATOM_NODE* atom = oterm->get_my_node();
    return (type == 7 || type == 9) && atom->is_io() && atom->is_input_io();
}

// The bidirectional test matters only for input entries, which then appear in both lists. Each
// entry therefore lands in at least one list, and no matched terminal is lost from the table.
bool VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::is_output_entry(const CDB_ATOM_OTERM* oterm) {
    return !is_input_entry(oterm) || oterm->get_my_node()->is_bidir_io();
}

// Appends at most one entry and returns true only when it did. Callers rely on this: they take the
// vector's size beforehand as the position of the new entry.
bool VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::add_entry_for_name(const MEM_STL_STRING& name) {
    CDB_ATOM_OTERM* found = find_oterm_for_vcd_name(name, 0);
    if (found == nullptr)
        return false;
    if (found->get_my_node() == nullptr)
        VANTE_INTERNAL_ERROR("atom != 0");
    if (l_print_only_inputs() && !is_input_entry(found))
        return false;
    // The entry reads as unknown until the first value change of its code, so rows written before
    // that show 'X'.
    m_oterm_and_values.push_back(OTERM_AND_VALUE{found, 'X'});
    return true;
}

void VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::process_var(char* type_text, u32 /* size */,
                                                             char* identifier_code,
                                                             char* reference_name,
                                                             char* index_text) {
    // Called for its side effect: add_entry_for_name reads the switch only after a name has
    // matched, whereas this fixes it at the first declaration, matched or not.
    l_print_only_inputs();
    const MEM_STL_STRING code(identifier_code);
    const MEM_STL_STRING reference(reference_name);
    long long msb = 0;
    long long lsb = 0;
    if (vante_vcd_read_bit_range(index_text, &msb, &lsb)) {
        // A range makes bits only when it descends both as unsigned 32-bit numbers and as signed
        // numbers ([7:0], [-1:-4]); [3:-2] and [-1:0] make none. A range wider than any vector
        // value the scanner passes makes none either.
        const u32 unsigned_msb = static_cast<u32>(msb);
        const u32 unsigned_lsb = static_cast<u32>(lsb);
        // The width is zero or negative for an ascending range, so it may be used only after the
        // ascending test below has failed.
        const long long width = msb - lsb + 1;
        if (unsigned_lsb > unsigned_msb || lsb > msb) {
            vante_debug_print("Range %s of %s is ascending: no TBL entries", index_text,
                              reference_name);
        } else if (width > VANTE_VCD_MAX_RANGE_BITS) {
            vante_debug_print("Range %s of %s is wider than %lld bits: no TBL entries",
                              index_text, reference_name, VANTE_VCD_MAX_RANGE_BITS);
        } else {
            bool appended = false;
            // Only the design's bits of a wide range are looked up.
            MEM_STL_VECTOR<long long> candidates;
            // When the candidates are filtered they hold bit numbers as declared, not offsets from
            // the low bound; otherwise the loop walks the whole range from lsb upwards.
            const bool filtered = collect_candidate_bits(reference, lsb, msb, &candidates);
            const long long count = filtered ? static_cast<long long>(candidates.size()) : width;
            for (long long i = 0; i < count; ++i) {
                const long long bit = filtered ? candidates[static_cast<size_t>(i)] : lsb + i;
                MEM_STL_STRING name = reference;
                name += "[";
                name += std::to_string(bit).c_str();
                name += "]";
                // Taken before the call, since a successful match puts its entry exactly at this
                // index.
                const u32 position = static_cast<u32>(m_oterm_and_values.size());
                if (add_entry_for_name(name)) {
                    // Bits are stored as offsets from the low bound, because value digits are
                    // counted from the right: for [15:8], bit 10 is stored as bit 2.
                    add_vector_bit_signal(code, static_cast<int>(bit - lsb), position);
                    appended = true;
                }
            }
            // A code gets a vector size only if some bit matched. Without one,
            // process_vector_value_change skips its bit loop and tries the scalar lookup.
            if (appended)
                add_vector_size(code, width_of_mapped_bits(code, static_cast<u32>(width)));
        }
    } else {
        // Without a range the index text is appended as it stands, so an empty one leaves the
        // plain name. The code then maps to one scalar entry.
        MEM_STL_STRING name = reference;
        name += index_text;
        const u32 position = static_cast<u32>(m_oterm_and_values.size());
        if (add_entry_for_name(name))
            add_scalar_signal(code, position);
    }
    // The handler owns the four texts and frees them on every path through the function. They must
    // stay alive until here, as the debug messages and the scalar name read them directly.
    mem_free_wrapper(type_text, VANTE_MODULE_TAG);
    mem_free_wrapper(identifier_code, VANTE_MODULE_TAG);
    mem_free_wrapper(reference_name, VANTE_MODULE_TAG);
    mem_free_wrapper(index_text, VANTE_MODULE_TAG);
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::process_scalar_value_change(
    char* identifier_code, char* value) {
    u32 index = 0;
    // A code without an entry is normal, since only variables matched to terminals have one; its
    // change is dropped without an error.
    if (find_scalar_signal(identifier_code, &index)) {
        VANTE_INTERNAL_CHECK(index < m_oterm_and_values.size());
        m_oterm_and_values[index].value = vante_vcd_digit_level(value[0]);
    }
    // The code points into the value text.
    mem_free_wrapper(value, VANTE_MODULE_TAG);
    return true;
}

// Spreads the digits over the matched bits of the code. Only the stored levels change here; they
// reach the file with the next row.
bool VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::process_vector_value_change(
    char* identifier_code, char* value) {
    const MEM_STL_STRING code(identifier_code);
    const size_t length = std::strlen(value);
    const size_t digits = length > 0 ? length - 1 : 0; // the radix letter comes first
    u32 width = 0;
    u32 index = 0;
    // A value without digits leaves the entries as they were, because both branches require at
    // least one digit.
    if (digits > 0 && find_vector_size(code, &width)) {
        for (u32 bit = 0; bit < width; ++bit) {
            // Unmatched bits leave gaps in the map, so the loop goes on to the higher bits.
            if (!find_vector_bit_signal(code, bit, &index))
                continue;
            VANTE_INTERNAL_CHECK(index < m_oterm_and_values.size());
            // Short values are extended to the left: "b10" on four bits gives bit 0 '0', bit 1 '1'
            // and bits 2 and 3 '0', while "bx1" gives bit 0 '1' and the rest 'X'.
            m_oterm_and_values[index].value = vante_vcd_vector_bit_level(value + 1, digits, bit);
        }
    } else if (digits > 0 && find_scalar_signal(code, &index)) {
        // A vector value on a variable matched as one signal (declared without a range, or of
        // width 1) gives that signal its bit 0.
        VANTE_INTERNAL_CHECK(index < m_oterm_and_values.size());
        // The radix letter takes index 0, so the index of the last digit equals the digit count:
        // in "b01" it is value[2], '1'.
        m_oterm_and_values[index].value = vante_vcd_digit_level(value[digits]);
    }
    // Unlike in a scalar change, the code and the value are separate buffers here, and both must
    // be freed.
    mem_free_wrapper(identifier_code, VANTE_MODULE_TAG);
    mem_free_wrapper(value, VANTE_MODULE_TAG);
    return true;
}

bool VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::process_port_value_change(char* identifier_code,
                                                                           char* port_value) {
    const MEM_STL_STRING code(identifier_code);
    const size_t length = std::strlen(port_value);
    const size_t states = length > 0 ? length - 1 : 0; // "p" comes first
    u32 index = 0;
    // A single state on a code without a scalar entry goes to the other branch, where it is tried
    // as bit 0 of a vector.
    if (states == 1 && find_scalar_signal(code, &index)) {
        VANTE_INTERNAL_CHECK(index < m_oterm_and_values.size());
        m_oterm_and_values[index].value = vante_vcd_port_state_level(port_value[1]);
    } else {
        for (size_t bit = 0; bit < states; ++bit) {
            if (!find_vector_bit_signal(code, static_cast<u32>(bit), &index))
                break;
            VANTE_INTERNAL_CHECK(index < m_oterm_and_values.size());
            // States run from the highest bit to bit 0 after the "p": in "pDUX" bit 0 is 'X' at
            // index 3 and bit 2 is 'D' at index 1, which gives '0'.
            m_oterm_and_values[index].value = vante_vcd_port_state_level(port_value[states - bit]);
        }
    }
    mem_free_wrapper(identifier_code, VANTE_MODULE_TAG);
    mem_free_wrapper(port_value, VANTE_MODULE_TAG);
    return true;
}

// Real values have no logic level to show in a row, so the texts are only freed.
void VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::process_real_value_change(char* identifier_code,
                                                                           char* value) {
    mem_free_wrapper(identifier_code, VANTE_MODULE_TAG);
    mem_free_wrapper(value, VANTE_MODULE_TAG);
}

void VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::process_command_text(char* text) {
    mem_free_wrapper(text, VANTE_MODULE_TAG);
}

// Closes the interval that began at the previous stamp: its values are written before the changes
// that follow this stamp overwrite them. The time is kept twice, as a double for the row text and
// as whole units for exact window comparisons.
bool VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::process_timestamp(char* time_text) {
    char hash = '\0';
    double time = 0.0;
    // Both readings of the text must come before it is freed: "#1500" gives the character '#' and
    // the time 1500.
    const int tokens_found = std::sscanf(time_text, "%c%lf", &hash, &time);
    const u64 units = vante_vcd_time_stamp_units(time_text);
    mem_free_wrapper(time_text, VANTE_MODULE_TAG);
    if (tokens_found != 2)
        VANTE_INTERNAL_ERROR("tokens_found == 2");
    if (!std::isfinite(time)) {
        // A time of hundreds of digits reads as infinite: no row could carry it.
        report_parse_error("time stamp out of range", "process_timestamp");
        return false;
    }

    const double previous = m_previous_time;
    // The first stamp has no interval before it, so it only brings out the header. Changes seen
    // before it have already set the entries and show up in the first row.
    if (m_header_pending) {
        write_tbl_header();
        m_header_pending = false;
    } else if (previous < time) {
        if (m_no_time_window) {
            write_tbl_pattern_row(previous);
        } else {
            // The bounds are compared exactly, in femtoseconds.
            const VANTE_VCD_FEMTOSECONDS start = vante_vcd_femtoseconds_of_picoseconds(m_start_storage_number);
            const VANTE_VCD_FEMTOSECONDS end = vante_vcd_femtoseconds_of_picoseconds(m_end_storage_number);
            const VANTE_VCD_FEMTOSECONDS previous_femtoseconds = femtoseconds_of(m_previous_units);
            // An interval that ends at or before the window's start is skipped; one that reaches
            // past it may still need its time clipped.
            if (femtoseconds_of(units) > start) {
                double stamp = previous;
                // An interval that began before the window is stamped with the window's start: for
                // a start of 150 and stamps 100 and 200, the row carries 150.
                if (start > previous_femtoseconds)
                    stamp = units_of(start);
                // Nothing is written once the previous stamp lies past the end. A previous stamp
                // exactly at the end still gets its row.
                if (!(end < previous_femtoseconds)) {
                    if (femtoseconds_of(units) > end)
                        stamp = units_of(end);
                    write_tbl_pattern_row(stamp);
                }
            }
        }
    }
    // Both forms of the time move together, also when no row was written, because the next stamp
    // and the end of dump measure from here.
    m_previous_time = time;
    m_previous_units = units;
    update_progress();
    return true;
}

// Writes the row still owed for the last stamp, then the semicolon that closes the pattern
// section. A dump without any time stamp gets a header and no row.
void VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::process_end_of_dump() {
    const double previous = m_previous_time;
    if (m_header_pending) {
        write_tbl_header();
        m_header_pending = false;
    } else if (m_no_time_window) {
        write_tbl_pattern_row(previous);
    } else {
        const VANTE_VCD_FEMTOSECONDS previous_femtoseconds = femtoseconds_of(m_previous_units);
        // No later stamp exists to clip against, so the last row is written only when its own time
        // lies in the window, both bounds included.
        if (previous_femtoseconds >= vante_vcd_femtoseconds_of_picoseconds(m_start_storage_number) && vante_vcd_femtoseconds_of_picoseconds(m_end_storage_number) >= previous_femtoseconds)
            write_tbl_pattern_row(previous);
    }
    *m_tbl_ostream << ";\n";
    // Flushing here brings a late write error, such as a full disk, into the stream state before
    // is_tbl_file_written is asked.
    m_tbl_ostream->flush();
}

// Builds the two index lists that write_tbl_pattern_row walks later, so the columns of each row
// keep the order of the names written here. Entries added afterwards would have no column.
void VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::write_tbl_header() {
    m_input_entries.clear();
    m_output_entries.clear();
    for (u32 index = 0; index < m_oterm_and_values.size(); ++index) {
        const CDB_ATOM_OTERM* oterm = m_oterm_and_values[index].oterm;
        // Two separate tests instead of an else, because a bidirectional entry may belong to both
        // lists.
        if (is_input_entry(oterm))
            m_input_entries.push_back(index);
        if (is_output_entry(oterm))
            m_output_entries.push_back(index);
    }

    MEM_STL_STRING text = "%\n";
    text += gen_get_legal_text(nullptr);
    text += "%\n\n";
    text += "INPUTS";
    for (u32 index : m_input_entries) {
        text += " ";
        text += m_oterm_and_values[index].oterm->get_string_hpath();
    }
    text += ";\n";
    text += "OUTPUTS";
    for (u32 index : m_output_entries) {
        text += " ";
        text += m_oterm_and_values[index].oterm->get_string_hpath();
    }
    text += ";\n";
    // This test must stay the same as the one in row_time_text, or the declared unit and the row
    // times would disagree. With a factor of 0.001 the file says ns and a stamp of 1500 is written
    // as 1.5.
    if (static_cast<double>(m_timescale_factor) < 1.0) {
        text += "UNIT ns;\n";
    } else {
        text += "UNIT ";
        text += m_timescale_unit;
        text += ";\n";
    }
    text += "RADIX HEXADECIMAL;\n";
    text += "PATTERN\n";
    m_tbl_ostream->write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Tries the short printf form first and replaces it only when it would drop digits and an exact
// whole-number form can be worked out.
MEM_STL_STRING VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::row_time_text(double stamp) const {
    const double factor = static_cast<double>(m_timescale_factor);
    const bool in_ns = factor < 1.0;
    char text[64];
    if (in_ns)
        std::snprintf(text, sizeof(text), "%.7g", factor * stamp);
    else
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(m_timescale_number) * stamp);

    // The short form loses digits of long times ("%g" writes 1000005 as 1e+06, and "%.7g" 12345678
    // ps as 12345.68 ns). A whole stamp is then written exactly, in the same unit.
    const double exact_limit = 9007199254740992.0; // 2^53: every whole double below is exact
    // Written as a negation so that a NaN also takes the short form. A stamp clipped to a window
    // bound can fall between whole units, and it stays in the short form too.
    if (!(stamp >= 0.0 && stamp < exact_limit) || std::floor(stamp) != stamp)
        return MEM_STL_STRING(text);
    int decimals = 0;
    // The decimals turn whole ps or fs into ns by moving the point, three places or six. For
    // another unit name no such shift is set, so the short form stands.
    if (in_ns) {
        if (m_timescale_unit == "ps")
            decimals = 3;
        else if (m_timescale_unit == "fs")
            decimals = 6;
        else
            return MEM_STL_STRING(text);
    }
    // The product fits in 64 bits: the stamp is below 2^53, and even the largest multiplier VCD
    // allows, 100, brings it only to about 9 x 10^17.
    const unsigned long long units =
        static_cast<unsigned long long>(stamp) * static_cast<unsigned long long>(m_timescale_number);
    // The limits are the digits that "%.7g" and "%g" keep. At 12345678 ps there are eight digits,
    // so the exact "12345.678" is used; 12345670 has seven and keeps the short form.
    if (l_significant_digits(units) <= (in_ns ? 7u : 6u))
        return MEM_STL_STRING(text);
    return MEM_STL_STRING(l_decimal_text(units, decimals).c_str());
}

// Writes one line from the present levels of all entries, so it must run before the next change is
// stored and after write_tbl_header has filled the index lists.
void VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR::write_tbl_pattern_row(double stamp) {
    const MEM_STL_STRING time_text = row_time_text(stamp);
    // The row buffer is a member that is cleared rather than rebuilt, so its storage can be reused
    // from row to row.
    MEM_STL_STRING& row = m_row_text;
    row.clear();
    // "1.5" gets eight spaces in front. A time text of 11 characters or more is written whole,
    // without padding, and shifts its row to the right.
    if (time_text.size() < l_row_time_width)
        row.append(l_row_time_width - time_text.size(), ' ');
    row += time_text;
    row += ">";
    for (u32 index : m_input_entries) {
        row += ' ';
        row += m_oterm_and_values[index].value;
    }
    // The equals sign is written even when one of the lists is empty. With two inputs and two
    // outputs a row ends like "1.5> 1 0 = 1 X".
    row += " =";
    for (u32 index : m_output_entries) {
        row += ' ';
        row += m_oterm_and_values[index].value;
    }
    row += '\n';
    m_tbl_ostream->write(row.data(), static_cast<std::streamsize>(row.size()));
}
