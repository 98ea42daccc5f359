// The other two VCD roads of the reference host: the TBL vector table of one VCD file
// (VANTE_VCD_READER::convert_vcd_to_tbl) and the die transient-current waveform of the VCD input
// files (VANTE_VCD_READER::generate_transient_current, which writes
// "transient_current_waveform.dump" in the working directory).
//
// The waveform needs the switching energy of one transition of every signal, which a netlist
// does not give: each valid power terminal gets the unit energy of its atom's kind (one entry of
// energy code 10, the cell's), in joules per transition, from these settings:
//   vante_run_unit_energy_io     IO atoms                      default 2.0e-12
//   vante_run_unit_energy_ff     flip-flops, registered outputs default 1.0e-13
//   vante_run_unit_energy_lcell  logic cells                   default 2.0e-13
//   vante_run_unit_energy_other  every other atom              default 5.0e-13
// The current of a step is its energy over the step duration: one time unit of the VCD file, or
// --step-ns. The generator takes the duration in time units of the file, so a duration in
// nanoseconds is divided by the nanoseconds per unit of the first VCD input file (its
// $timescale; 1 ns without one), which must then be a regular file. Currents are in amperes and
// times in seconds.
#pragma once

#include <string>

class CMP_FACADE;
class VANTE_SA_DATA;

// The unit energy of each atom kind, from the settings and the defaults above.
struct VANTE_RUN_UNIT_ENERGIES {
    double io = 2.0e-12;
    double ff = 1.0e-13;
    double lcell = 2.0e-13;
    double other = 5.0e-13;
};

// Reads the four settings over the defaults. False with a reason for a value that is not a
// number of 0 or more.
bool vante_run_read_unit_energies(VANTE_RUN_UNIT_ENERGIES* energies, std::string* error);

// Nanoseconds per time unit of a VCD file from its $timescale (1.0 without one); false when the
// file is not a regular file, cannot be read, or its timescale is not one of 1, 10, 100 s, ms,
// us, ns, ps, fs.
bool vante_run_vcd_timescale_ns(const std::string& path, double* ns_per_unit);

// Writes the TBL table of the VCD file. False when the reader fails (its messages say why).
bool vante_run_write_tbl(CMP_FACADE* facade, const std::string& vcd_file,
                         const std::string& tbl_file);

// What the transient-current road made.
struct VANTE_RUN_TRANSIENT_REPORT {
    size_t points = 0;         // points of the waveform
    double peak_current = 0.0; // largest current value
    double step_ns = 0.0;      // step duration in ns; 0 = one time unit of the VCD file
};

// Writes the waveform of the store's VCD input files with the unit energies; step_ns 0 takes one
// time unit of the files. False with a reason in *error for a VCD file whose
// timescale cannot be read, or when the reader fails (*error empty: its messages say why).
bool vante_run_write_transient_current(CMP_FACADE* facade, VANTE_SA_DATA* sa_data,
                                       const VANTE_RUN_UNIT_ENERGIES& energies, double step_ns,
                                       VANTE_RUN_TRANSIENT_REPORT* report, std::string* error);
