// The TBL vector-file writer: the parser event handler that converts one VCD or extended VCD file
// into a TBL vector table. Every declared variable bit that names an output terminal of the atom
// netlist (matched once, at the design root) becomes one entry; the header lists the input pins
// and the output terminals among the entries, and each time stamp closes one pattern row with the
// value every entry held since the previous time stamp, optionally clipped to a time window. The
// writer never aborts a parse for what it writes; a TBL file that cannot be written is told by
// is_tbl_file_written after process_end_of_dump.
#pragma once

#include <cstdint>
#include <fstream>

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_vcd_parser_event_handler.h"

class BIG_TIME;
class CDB_ATOM_NETLIST;
class CDB_ATOM_OTERM;
class CMP_FACADE;
class vante_vcd_lexer_yyFlexLexer;

class VANTE_MODELS_API VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR
    : public VANTE_VCD_PARSER_EVENT_HANDLER {
public:
    // One matched variable bit: its terminal and the value it holds now ('X' when created; then
    // '0', '1', 'X', 'Z', or a digit as it came from a vector value).
    struct OTERM_AND_VALUE {
        CDB_ATOM_OTERM* oterm; // the matched terminal, not owned
        char value;            // the value written into the next row
    };

    // A writer for one conversion of vcd_file_name (number_of_lines newlines, read by lexer) into
    // tbl_file_name, which is created or truncated at once. netlist is the design's atom netlist
    // (not owned); start_time and end_time bound the rows when both are given (neither is owned
    // or kept). Internal errors "m_netlist != 0" for a null netlist and "m_tbl_ostream != 0" when
    // the stream object cannot be made; the base's internal errors for the lexer and facade.
    VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR(const MEM_STL_STRING& vcd_file_name,
                                               u64 number_of_lines,
                                               vante_vcd_lexer_yyFlexLexer* lexer,
                                               const MEM_STL_STRING& tbl_file_name,
                                               CDB_ATOM_NETLIST* netlist, CMP_FACADE* facade,
                                               BIG_TIME* start_time, BIG_TIME* end_time);
    // Closes and deletes the stream.
    ~VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR() override;

    // The first time stamp writes the header; every later one writes the row of the values held
    // since the previous time stamp (within the window). False, with 222007, only for a time that
    // does not convert to a finite number.
    bool process_timestamp(char* time_text) override;
    // Frees the text.
    void process_command_text(char* text) override;
    // Matches each bit of the variable at the design root and appends an entry per match (with
    // print_only_inputs_to_tbl_file on, input entries only).
    void process_var(char* type_text, u32 size, char* identifier_code, char* reference_name,
                     char* index_text) override;
    // Sets the entries of the port's bits; always true.
    bool process_port_value_change(char* identifier_code, char* port_value) override;
    // Sets the entries of the vector's bits (a scalar-matched code takes bit 0); always true.
    bool process_vector_value_change(char* identifier_code, char* value) override;
    // Frees both texts.
    void process_real_value_change(char* identifier_code, char* value) override;
    // Sets the entry of the code; always true.
    bool process_scalar_value_change(char* identifier_code, char* value) override;
    // Writes the header when no time stamp came, else the last row (within the window), then the
    // closing ";" line, and flushes the file. The base's end-of-dump reset is not run.
    void process_end_of_dump() override;

    // Whether the TBL file was opened and every write so far reached it (after
    // process_end_of_dump: the whole file was written). False for a file that cannot be created.
    bool is_tbl_file_written() const;

private:
    // An input entry: a pad-io (7) or core-side (9) output of an input IO atom.
    static bool is_input_entry(const CDB_ATOM_OTERM* oterm);
    // An output entry: anything but an input entry of a pad that is not bidirectional.
    static bool is_output_entry(const CDB_ATOM_OTERM* oterm);
    // Appends an entry for the terminal matched by the name, when it passes the print-only-inputs
    // filter; returns whether it did. Internal error "atom != 0".
    bool add_entry_for_name(const MEM_STL_STRING& name);
    // Writes the legal notice, the INPUTS and OUTPUTS lines, the unit, radix and PATTERN lines.
    void write_tbl_header();
    // Writes the row of the current values stamped at stamp (VCD time units).
    void write_tbl_pattern_row(double stamp);
    // The row time text of a stamp (VCD time units) in the unit of the unit line.
    MEM_STL_STRING row_time_text(double stamp) const;

    MEM_STL_VECTOR<OTERM_AND_VALUE> m_oterm_and_values; // one per matched bit; index = signal index
    std::int64_t m_start_storage_number = 0; // window start, picoseconds (with a window)
    std::int64_t m_end_storage_number = 0;   // window end, picoseconds (with a window)
    bool m_no_time_window = true;            // start or end not given: every stamp is written
    bool m_header_pending = true;            // the header waits for the first time stamp
    CDB_ATOM_NETLIST* m_netlist = nullptr;   // the design's atom netlist, not owned
    std::ofstream* m_tbl_ostream = nullptr;  // the TBL file, owned (tracked allocation)
    double m_previous_time = 0.0;            // the last time stamp seen, VCD time units
    u64 m_previous_units = 0;                // the same as a whole number (saturated)
    MEM_STL_VECTOR<u32> m_input_entries;     // entry indexes of the INPUTS line (set by the header)
    MEM_STL_VECTOR<u32> m_output_entries;    // entry indexes of the OUTPUTS line (set by the header)
    MEM_STL_STRING m_row_text;               // the row being written (its room is reused)
};
