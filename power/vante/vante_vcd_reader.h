// The exported entry of the simulation-file readers. A host program creates a reader over its
// compiler facade with vante_create_vante_vcd_reader and uses it for one of three jobs: convert
// one VCD file into a TBL vector file, scan the VCD files of the analysis for signal activity
// into the activity store, or turn those files into a die transient-current waveform. Each job
// counts the lines of a file, parses it with the job's parser event handler and posts the
// catalogued messages of the job; its only state between calls is the status of the last job.
// One job runs at a time in a process (the VCD line counter and the parser's handler are shared).
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "hostlib_program/host_signal_energy.h"
#include "power/vante/vante_export.h"

class BIG_TIME;
class CMP_FACADE;
class VANTE_SA_DATA;

// Status of the last job of a reader (get_status).
constexpr int VANTE_VCD_READER_STATUS_OK = 0;                  // no missing file, a sound window
constexpr int VANTE_VCD_READER_STATUS_FILE_NOT_FOUND = 1;      // a VCD file was not found
constexpr int VANTE_VCD_READER_STATUS_INVALID_TIME_WINDOW = 2; // start time after end time

class VANTE_MODELS_API VANTE_VCD_READER {
public:
    // Readers live on the tracked allocator (module "VANTE"); the factory makes them.
    MEM_CLASS_OPERATORS("VANTE")

    VANTE_VCD_READER();
    virtual ~VANTE_VCD_READER();
    VANTE_VCD_READER(const VANTE_VCD_READER&) = delete;
    VANTE_VCD_READER& operator=(const VANTE_VCD_READER&) = delete;

    // Converts one VCD file into the TBL file tbl_file_name over the window from start_time to
    // end_time (either may be null: from the start, to the end; neither is owned). True when the
    // file was parsed and the TBL file written. An end before the start posts 222004, sets status
    // 2 and touches no file; a missing VCD file posts 222005 (222006 under continue-and-warn) and
    // sets status 1; a file that cannot be read or parsed posts 222011.
    virtual bool convert_vcd_to_tbl(const MEM_STL_STRING& vcd_file_name,
                                    const MEM_STL_STRING& tbl_file_name, BIG_TIME* start_time,
                                    BIG_TIME* end_time) = 0;

    // Reads the VCD input files of the store's input-file manager, in order, and stores their
    // activity in sa_data and their percentages in their records (one read serves every record
    // of the same file and window). With the setting vante_read_vwf_file on, the first VCD input
    // file is read as a vector waveform file instead and nothing else is read. The job stops at
    // a missing file (status 1) or a record whose window ends before it starts (222004, status
    // 2); a file that cannot be read or parsed posts 222011 and the job goes on with what it
    // read. True when the job ran to its end or the continue-and-warn switch is on; true with no
    // VCD file at all. Internal errors "sa_data != 0" and "input_file_manager != 0".
    virtual bool scan_vcd_files_for_activity(VANTE_SA_DATA* sa_data) = 0;

    // Accepted for the host's interface; answers true and does nothing.
    virtual bool ignore_file_names(const MEM_STL_STRING& first_name,
                                   const MEM_STL_STRING& second_name) = 0;

    // The status left by the last job: VANTE_VCD_READER_STATUS_OK, _FILE_NOT_FOUND or
    // _INVALID_TIME_WINDOW.
    virtual int get_status() const = 0;

    // Turns the VCD input files of the store's input-file manager into a die transient-current
    // waveform: the six inputs after sa_data go unchanged to the transient-current generator
    // (signal_energies and the two doubles are copied; times and currents, owned by the host,
    // receive the waveform's points; write_waveform_file also writes it to the file
    // "transient_current_waveform.dump"). Stops at a missing file, a window that ends before it
    // starts, or a file that cannot be read or parsed (222011). The result rule is the scan's.
    // Internal errors "sa_data != 0" and "input_file_manager != 0".
    virtual bool generate_transient_current(VANTE_SA_DATA* sa_data,
                                            const HOST_SIGNAL_ENERGY_TABLE& signal_energies,
                                            const double* step_duration, const double* second_value,
                                            MEM_STL_VECTOR<double>* times,
                                            MEM_STL_VECTOR<double>* currents,
                                            bool write_waveform_file) = 0;
};

// A new reader over the facade (not owned), or null when the allocation fails. The caller owns
// it and deletes it through the virtual destructor. Internal errors "m_facade != 0",
// "m_cap_inst != 0", "db_entries != 0", "chip_entry != 0" and "m_netlist != 0" when the facade,
// its action point, the compile's database entries, the chip entry or its atom netlist is missing.
VANTE_MODELS_API VANTE_VCD_READER* vante_create_vante_vcd_reader(CMP_FACADE* facade);
