// The TBL and transient-current roads of the reference host.
#include "vante_run/vante_run_vcd_roads.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_program/host_signal_energy.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vcd_reader.h"
#include "vante_run/vante_run_sdc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// An unset or empty setting is no fault: it leaves *value alone, so the default already there
// stays in force. *value is written only after the text has passed the check.
bool l_setting(const char* name, double* value, std::string* error) {
    const std::string text = cfg_get_value(name);
    if (text.empty())
        return true;
    double number = 0.0;
    // The whole text must be one finite number, and 0 is allowed: "0" passes, while "-1" and "5 J"
    // are refused.
    if (!vante_run_parse_number(text, &number) || number < 0.0) {
        *error = std::string("setting ") + name + "=" + text + ": an energy in joules of 0 or more";
        return false;
    }
    *value = number;
    return true;
}

// The order of the tests decides the energy when several apply. An io atom takes the io energy
// even if its output is registered, and a logic cell with a registered output takes the ff energy,
// not the lcell one.
double l_energy_of(const CDB_ATOM_OTERM* oterm, const VANTE_RUN_UNIT_ENERGIES& energies) {
    const CDB_ATOM_NODE* atom = oterm->get_my_node();
    if (atom->is_io())
        return energies.io;
    if (atom->is_ff() || oterm->is_registered())
        return energies.ff;
    if (atom->is_lcell())
        return energies.lcell;
    return energies.other;
}

// The caller owns the reader that the factory makes. It can be null, which both users below test
// before calling it.
std::unique_ptr<VANTE_VCD_READER> l_reader(CMP_FACADE* facade) {
    return std::unique_ptr<VANTE_VCD_READER>(vante_create_vante_vcd_reader(facade));
}

} // namespace

// Stops at the first bad setting, so *error tells of that one. Settings read before it are already
// stored: a bad ff value leaves a new io energy in place and lcell and other unchanged.
bool vante_run_read_unit_energies(VANTE_RUN_UNIT_ENERGIES* energies, std::string* error) {
    return l_setting("vante_run_unit_energy_io", &energies->io, error) &&
           l_setting("vante_run_unit_energy_ff", &energies->ff, error) &&
           l_setting("vante_run_unit_energy_lcell", &energies->lcell, error) &&
           l_setting("vante_run_unit_energy_other", &energies->other, error);
}

// Call this before using *ns_per_unit and test the result: on some false returns the value has
// already been set to 1.0.
bool vante_run_vcd_timescale_ns(const std::string& path, double* ns_per_unit) {
    // Only a regular file is read here: the reader reads a pipe's data itself, once.
    std::error_code code;
    // The error code overload makes a missing path a plain false instead of an exception.
    if (!std::filesystem::is_regular_file(path, code))
        return false;
    std::ifstream in(path);
    if (!in)
        return false;
    *ns_per_unit = 1.0;
    std::string word;
    // Stops at the end of the declarations, so the value changes, which can be very long, are not
    // read.
    while (in >> word && word != "$enddefinitions") {
        if (word != "$timescale")
            continue;
        std::string text;
        // Joining the words makes "10 ns" and "10ns" the same text.
        while (in >> word && word != "$end")
            text += word;
        char* end = nullptr;
        // Parsing stops at the first character that is no digit, which leaves the unit: "10ps"
        // gives 10 and "ps", so 10 * 1e-3 = 0.01 ns per unit. Text without a number gives 0 and is
        // refused below.
        const long number = std::strtol(text.c_str(), &end, 10);
        const std::string unit = end;
        const char* const units[] = {"s", "ms", "us", "ns", "ps", "fs"};
        const double scale[] = {1e9, 1e6, 1e3, 1.0, 1e-3, 1e-6};
        if (number != 1 && number != 10 && number != 100)
            return false;
        for (size_t u = 0; u < 6; ++u) {
            if (unit == units[u]) {
                *ns_per_unit = static_cast<double>(number) * scale[u];
                return true;
            }
        }
        return false;
    }
    // Declarations without a $timescale are no fault: the unit counts as 1 ns.
    return true;
}

bool vante_run_write_tbl(CMP_FACADE* facade, const std::string& vcd_file,
                         const std::string& tbl_file) {
    std::unique_ptr<VANTE_VCD_READER> reader = l_reader(facade);
    return reader != nullptr &&
           reader->convert_vcd_to_tbl(vcd_file.c_str(), tbl_file.c_str(), nullptr, nullptr);
}

bool vante_run_write_transient_current(CMP_FACADE* facade, VANTE_SA_DATA* sa_data,
                                       const VANTE_RUN_UNIT_ENERGIES& energies, double step_ns,
                                       VANTE_RUN_TRANSIENT_REPORT* report, std::string* error) {
    error->clear();
    // The step in time units of the first VCD input file.
    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> files;
    sa_data->get_input_file_manager()->get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_VCD,
                                                               &files);
    // One time unit of the file, kept when no step in nanoseconds is asked for or there is no VCD
    // input file.
    double step_duration = 1.0;
    report->step_ns = step_ns;
    if (step_ns > 0.0 && !files.empty()) {
        const std::string first = files.front()->get_file_name().c_str();
        double ns_per_unit = 1.0;
        if (!vante_run_vcd_timescale_ns(first, &ns_per_unit)) {
            *error = first + ": the time unit of the file cannot be read for --step-ns";
            return false;
        }
        // From nanoseconds to time units of the file: a step of 0.5 ns with a unit of 0.01 ns
        // gives 50.
        step_duration = step_ns / ns_per_unit;
    }
    const double unused = 0.0;

    HOST_SIGNAL_ENERGY_TABLE table;
    CDB_ATOM_NETLIST* netlist = sa_data->get_atom_netlist();
    for (auto atom = netlist->begin_node_list(); atom != netlist->end_node_list(); ++atom) {
        if (*atom == nullptr)
            continue;
        for (auto oterm = (*atom)->begin_oterm(); oterm != (*atom)->end_oterm(); ++oterm) {
            unsigned id = 0;
            // The id is written by the second call, so it is used only when both tests pass. The
            // energies are stored under the store's signal ids, and the table must be complete
            // before the reader gets it together with the same store.
            if (vante_is_valid_power_term(*oterm, false) &&
                sa_data->get_unique_id_for_output_signal(*oterm, &id))
                hb_add_signal_energy(&table, id, HOST_SIGNAL_ENERGY_CODE_CELL,
                                     l_energy_of(*oterm, energies));
        }
    }
    MEM_STL_VECTOR<double> times;
    MEM_STL_VECTOR<double> currents;
    std::unique_ptr<VANTE_VCD_READER> reader = l_reader(facade);
    // A false from here leaves *error empty; only an unreadable time unit sets a reason.
    if (reader == nullptr || !reader->generate_transient_current(sa_data, table, &step_duration,
                                                                 &unused, &times, &currents, true))
        return false;
    report->points = times.size();
    // The maximum starts from the peak already in the report, so the caller should pass a fresh
    // report.
    for (double current : currents)
        report->peak_current = std::max(report->peak_current, current);
    return true;
}
