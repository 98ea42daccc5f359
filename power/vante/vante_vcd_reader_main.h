// The one implementation of the VCD reader. Every job makes its scanners and its parser event
// handler itself and deletes them before it returns; the input stream of a file is open only while
// that file is read. A regular VCD file is first counted (newlines, in 1 MiB blocks) so that the
// handler can report progress in percent of lines, then opened and parsed; a pipe, FIFO or device
// is read once, without count. A file that exists but cannot be opened or gives no data fails
// like a file that cannot be parsed (222011), never as an empty success; so does, in the scan and
// the transient-current job, a file that never reaches "$enddefinitions $end" or ends inside a
// "$comment", "$date" or "$version"; and a scan or transient-current job refuses a record whose
// window ends before it starts (222004).
#pragma once

#include <cstdint>
#include <iosfwd>

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_vcd_reader.h"

class CDB_ATOM_NETLIST;
class HDB_CMP_ACTION_PT_INSTANCE;

// Size in bytes of the blocks in which count_lines_in_file reads a file.
constexpr size_t VANTE_VCD_READER_COUNT_BLOCK_SIZE = 1 << 20;

// The number of newline bytes of a file, as count_lines_in_file counts them: read front to back
// in blocks of VANTE_VCD_READER_COUNT_BLOCK_SIZE bytes on the tracked allocator. A file that
// does not open counts 0; a read error keeps the count made so far. Internal error "Out of
// memory" when the block cannot be allocated.
VANTE_MODELS_API u64 vante_vcd_count_newlines_in_file(const char* file_name);

class VANTE_MODELS_API VANTE_VCD_READER_MAIN final : public VANTE_VCD_READER {
public:
    // A reader over the facade (not owned) and the atom netlist of the facade's compile.
    // Internal errors "m_facade != 0", "m_cap_inst != 0", "db_entries != 0", "chip_entry != 0"
    // and "m_netlist != 0" when one of them is missing. Status 0.
    explicit VANTE_VCD_READER_MAIN(CMP_FACADE* facade);
    ~VANTE_VCD_READER_MAIN() override;

    // The jobs, as the interface says.
    bool convert_vcd_to_tbl(const MEM_STL_STRING& vcd_file_name,
                            const MEM_STL_STRING& tbl_file_name, BIG_TIME* start_time,
                            BIG_TIME* end_time) override;
    bool scan_vcd_files_for_activity(VANTE_SA_DATA* sa_data) override;
    bool ignore_file_names(const MEM_STL_STRING& first_name,
                           const MEM_STL_STRING& second_name) override;
    int get_status() const override;
    bool generate_transient_current(VANTE_SA_DATA* sa_data,
                                    const HOST_SIGNAL_ENERGY_TABLE& signal_energies,
                                    const double* step_duration, const double* second_value,
                                    MEM_STL_VECTOR<double>* times, MEM_STL_VECTOR<double>* currents,
                                    bool write_waveform_file) override;

private:
    // Counts the newline bytes of the file into *lines_in_file (0 first), so a last line without
    // a newline is not counted. A file that does not exist posts 222006 while continue-and-warn
    // is on, else 222005, sets status 1 and answers false. A file that exists but cannot be
    // opened, or whose reading fails, keeps the count made so far and answers true: the job finds
    // it again when it opens the file or parses it. Internal errors "lines_in_file != 0" for a
    // null out argument and "Out of memory" when the block cannot be allocated.
    bool count_lines_in_file(const MEM_STL_STRING& file_name, u64* lines_in_file);

    // What became of a VCD file that a job was about to read.
    enum VCD_FILE_STATE_ENUM {
        VCD_FILE_STATE_OPENED = 0,     // counted and open for reading
        VCD_FILE_STATE_NOT_FOUND = 1,  // missing: 222005 or 222006 posted, status 1
        VCD_FILE_STATE_NOT_OPENED = 2, // exists but does not open: 222011 posted
        VCD_FILE_STATE_MAX = 3
    };
    // The open input of a VCD file: a regular file, or another kind of file (a pipe, a FIFO, a
    // device) read once through its descriptor.
    class VCD_INPUT;
    // Opens the file into *input. A regular file is counted into *lines_in_file first; any other
    // file is not (it could not be read twice): *lines_in_file is 0, so the handler reports no
    // progress and vante_vcd_stop_after_percent has no effect on it (a debug line says so), and a
    // FIFO or device that gives no data (no writer, or at its end at once) does not open.
    VCD_FILE_STATE_ENUM open_vcd_file(const MEM_STL_STRING& file_name, u64* lines_in_file,
                                      VCD_INPUT* input);
    // Whether a window from start_time to end_time (either may be null) is sound: false, with
    // 222004 posted and status 2, when both times are given and the end lies before the start.
    bool check_time_window(const BIG_TIME* start_time, const BIG_TIME* end_time);

    CMP_FACADE* m_facade;                   // compiler facade of the running tool, not owned
    HDB_CMP_ACTION_PT_INSTANCE* m_cap_inst; // the compile's action-point instance, not owned
    CDB_ATOM_NETLIST* m_netlist;            // atom netlist of the compile, not owned
    int m_status;                           // status of the last job (VANTE_VCD_READER_STATUS_*)

    // The reader's tests count the lines of files directly.
    friend class VANTE_VCD_READER_MAIN_TEST_ACCESS;
};
