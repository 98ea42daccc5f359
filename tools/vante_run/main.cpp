// vante_run, the reference host program: loads a synthesised design from a Yosys JSON netlist into
// the host, takes its simulation files from the command line or a project file, and runs the road
// of one analysis: input-file manager, activity store, Signal Activity Files, VCD scan, averaging
// over file sets. It writes the resulting Signal Activity File, prints the simulation-files report
// and a summary, and shows the catalogued messages and a progress bar on standard error. Exit
// status 0 on success, 1 when the analysis fails (the messages say why), 2 for a bad command line.
#include "design_loader/yosys_json_loader.h"
#include "hostlib_assignments/acf.h"
#include "hostlib_buildinfo/ver.h"
#include "hostlib_device/dev_family.h"
#include "hostlib_files/fio.h"
#include "hostlib_program/host_design.h"
#include "hostlib_reportdb/rdb.h"
#include "hostlib_toolsettings/tset.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_saf_reader.h"
#include "power/vante/vante_saf_writer.h"
#include "power/vante/vante_vcd_reader.h"
#include "vante_run/vante_run_console.h"
#include "vante_run/vante_run_options.h"
#include "vante_run/vante_run_project.h"
#include "vante_run/vante_run_roads.h"
#include "vante_run/vante_run_settings.h"
#include "vante_run/vante_run_summary.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int l_exit_success = 0;
constexpr int l_exit_failed = 1;
constexpr int l_exit_usage = 2;

// Allocation tag of the objects this program makes on the tracked allocator.
constexpr const char* l_tag = "tools/vante_run/main";

// The device the reference host compiles for: family 1 of the host's device database, which
// supports glitch filtering (family trait 75).
constexpr DEV_FAMILY_ENUM l_reference_family = static_cast<DEV_FAMILY_ENUM>(1);
constexpr int l_trait_glitch_filtering = 75;
// String option of the top-level entity name.
constexpr int l_option_top_entity = 311;

// How many of the most active signals and of the unmatched names the summary lists.
constexpr size_t l_most_active_shown = 5;
constexpr size_t l_unmatched_shown = 8;

void l_error(const std::string& text) {
    std::fprintf(stderr, "vante_run: error: %s\n", text.c_str());
}

// The average of the percentages that the readers gave the input files, POWER_FLOAT_OPEN when
// none has one: the design's own percentage over all of its input files.
float l_mean_percentage(const VANTE_INPUT_FILE_MANAGER& manager, bool toggle) {
    double sum = 0.0;
    unsigned count = 0;
    for (u16 id = 0; id < manager.get_number_of_files(); ++id) {
        const VANTE_INPUT_FILE_DATA* file = manager.get_input_file_data(id);
        const float value = file == nullptr ? POWER_FLOAT_OPEN
                                            : (toggle ? file->get_toggle_percentage()
                                                      : file->get_unknown_percentage());
        if (value != POWER_FLOAT_OPEN) {
            sum += static_cast<double>(value);
            ++count;
        }
    }
    return count == 0 ? POWER_FLOAT_OPEN : static_cast<float>(sum / count);
}

// The simulation-files report of the manager, printed to standard output.
void l_print_report_panel(const VANTE_INPUT_FILE_MANAGER& manager) {
    RDB_TABLE_OBJECT* table = manager.create_simulation_files_report_panel();
    if (table == nullptr)
        return;
    std::printf("%s\n", hb_rdb_format_table(*table).c_str());
    delete table;
}

// One analysis, from the loaded design to the written file. Returns the exit status.
int l_run(const VANTE_RUN_OPTIONS& options, HB_HOST_DESIGN* design, VANTE_RUN_CONSOLE* console) {
    CMP_FACADE* facade = design->facade();
    const std::string root_name = design->root()->get_name_text().c_str();
    const std::string output = options.output.empty() ? root_name + ".saf" : options.output;
    std::string reason;
    if (!options.no_output && !fio_can_write_without_waiting(output.c_str(), &reason)) {
        l_error(output + ": cannot write the Signal Activity File: " + reason);
        return l_exit_failed;
    }
    console->attach(facade);
    vante_lib_set_cmp_facade(facade);
    vante_lib_set_continue_and_warn_on_failure(options.continue_on_missing);

    // The project: its assignments replace the host's, its entries become new-style input-file
    // assignments, and its top-level entity name goes to the compile's action point.
    if (!options.project.empty()) {
        std::string error;
        VANTE_RUN_PROJECT project;
        if (!vante_run_load_project_file(options.project, root_name, &project, &error)) {
            l_error(error);
            return l_exit_failed;
        }
        const char* top =
            hb_acf_get_option_text(static_cast<ACF_VARIABLE_TYPE_ENUM>(l_option_top_entity));
        if (top != nullptr)
            design->cap()->hb_set_string_option(l_option_top_entity, top);
    }

    // A window for the VCD files of the command line: they are read as entries of a project.
    const bool windowed = !options.window_start.empty();
    if (windowed) {
        std::string text;
        for (const std::string& file : options.vcd_files)
            text += "file \"" + file + "\" type vcd start " + options.window_start + " end " +
                    options.window_end + "\n";
        std::string error;
        if (!vante_run_load_project_text(text, "--window", "", root_name, nullptr, &error)) {
            l_error(error);
            return l_exit_failed;
        }
    }

    // The input-file manager: the project's assignments, then the command line's files.
    VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(facade);
    if (manager == nullptr) {
        l_error("out of memory (input-file manager)");
        return l_exit_failed;
    }
    // The activity store of the design; from here on it owns the manager.
    VANTE_SA_DATA* sa_data = new (l_tag) VANTE_SA_DATA(design->chip_entry(), design->cap());
    if (sa_data == nullptr) {
        delete manager;
        l_error("out of memory (activity store)");
        return l_exit_failed;
    }
    sa_data->set_input_file_manager(manager);
    const std::unique_ptr<VANTE_SA_DATA> store_owner(sa_data);

    bool ok = true;
    if (!options.project.empty() || windowed)
        ok = manager->load_input_file_assignments();
    const bool glitch_filtering = true;
    const bool* glitch = options.glitch_filtering ? &glitch_filtering : nullptr;
    if (ok && !options.saf_files.empty()) {
        MEM_STL_VECTOR<MEM_STL_STRING> names;
        for (const std::string& name : options.saf_files)
            names.emplace_back(name.c_str());
        ok = manager->set_input_files_from_command_line(false, names, glitch);
    }
    if (ok && !options.vcd_files.empty() && !windowed) {
        MEM_STL_VECTOR<MEM_STL_STRING> names;
        for (const std::string& name : options.vcd_files)
            names.emplace_back(name.c_str());
        ok = manager->set_input_files_from_command_line(true, names, glitch);
    }
    console->flush_messages();
    if (!ok && console->error_count() == 0)
        l_error("more input files than the 65535 one analysis takes");
    if (!ok || console->error_count() != 0) {
        console->end_progress();
        return l_exit_failed;
    }
    if (!options.project.empty() && manager->get_number_of_files() == 0) {
        l_error("the project " + options.project + " names no input files");
        return l_exit_failed;
    }
    // A directory named as an input file is said to be one, not reported as missing.
    for (u16 id = 0; id < manager->get_number_of_files(); ++id) {
        const std::string name = manager->get_input_file_data(id)->get_file_name().c_str();
        std::error_code code;
        if (std::filesystem::is_directory(name, code)) {
            l_error(name + ": is a directory, not a simulation file");
            return l_exit_failed;
        }
    }

    // Signal Activity Files.
    {
        VANTE_SAF_READER reader(sa_data);
        ok = reader.read_signal_activity_files();
    }
    console->flush_messages();
    // VCD files.
    if (ok) {
        VANTE_VCD_READER* vcd_reader = vante_create_vante_vcd_reader(facade);
        if (vcd_reader == nullptr) {
            l_error("out of memory (VCD reader)");
            return l_exit_failed;
        }
        ok = vcd_reader->scan_vcd_files_for_activity(sa_data);
        delete vcd_reader;
        console->flush_messages();
        MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> vcd_files;
        manager->get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_VCD, &vcd_files);
        const std::string note = vante_run_stop_after_percent_note();
        if (!note.empty() && !vcd_files.empty())
            std::fprintf(stderr, "vante_run: note: %s\n", note.c_str());
    }
    // A file that could not be parsed posts its error while the scan goes on: any error fails the
    // analysis.
    if (!ok || console->error_count() != 0) {
        console->end_progress();
        l_print_report_panel(*manager);
        std::printf("The analysis failed (%zu error%s); no Signal Activity File was written.\n",
                    console->error_count(), console->error_count() == 1 ? "" : "s");
        return l_exit_failed;
    }

    // Averaging over file sets, and the design's percentages over its input files.
    sa_data->average_all_simulation_file_signal_activities();
    sa_data->set_toggle_percentage(l_mean_percentage(*manager, true));
    sa_data->set_percentage_of_time_signals_spent_in_unknown_state(
        l_mean_percentage(*manager, false));
    vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_PREPARING_ANALYSIS, 100);

    // Clocks, the TBL table and the transient current.
    std::string roads_text;
    std::string roads_error;
    const bool roads_ok =
        vante_run_other_roads(options, sa_data, facade, &roads_text, &roads_error);
    console->flush_messages();
    if (!roads_ok || console->error_count() != 0) {
        console->end_progress();
        if (!roads_error.empty())
            l_error(roads_error);
        std::printf("The analysis failed; no Signal Activity File was written.\n");
        return l_exit_failed;
    }

    // The activity of every signal, written out again.
    std::string written;
    if (!options.no_output) {
        FIO_PATH path(output.c_str());
        VANTE_SAF_WRITER writer(sa_data, &path);
        if (!writer.write_out_signal_activity_file(false, manager->get_glitch_filtering())) {
            console->flush_messages();
            console->end_progress();
            l_print_report_panel(*manager);
            std::printf("The analysis failed: the Signal Activity File could not be written.\n");
            return l_exit_failed;
        }
        written = path.fullpath().c_str();
    }
    vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_PROPAGATING_ACTIVITY, 100);
    const VANTE_RUN_SUMMARY summary = vante_run_summarize(sa_data, l_most_active_shown);
    vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_WRITING_REPORTS, 100);
    console->flush_messages();
    console->end_progress();

    l_print_report_panel(*manager);
    std::printf(
        "%s",
        vante_run_format_summary(summary, sa_data, root_name, written, l_unmatched_shown).c_str());
    std::printf("%s", roads_text.c_str());
    return l_exit_success;
}

} // namespace

int main(int argc, char** argv) {
    VANTE_RUN_OPTIONS options;
    std::string reason;
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!vante_run_parse_options(args, &options, &reason)) {
        l_error(reason);
        std::fprintf(stderr, "Try 'vante_run --help'.\n");
        return l_exit_usage;
    }
    if (options.version) {
        std::printf("vante_run %s\n", ver_get_full_version(true));
        return l_exit_success;
    }
    if (options.help) {
        std::printf("%s", vante_run_usage().c_str());
        return l_exit_success;
    }

    // Settings first: the libraries read them on first use.
    if (!options.settings.empty()) {
        std::vector<std::string> warnings;
        if (!vante_run_load_settings(options.settings, &reason, &warnings)) {
            l_error(reason);
            return l_exit_failed;
        }
        for (const std::string& warning : warnings)
            std::fprintf(stderr, "vante_run: warning: %s\n", warning.c_str());
    }

    std::unique_ptr<HB_HOST_DESIGN> design;
    YOSYS_JSON_LOAD_OPTIONS load_options;
    load_options.top = options.top;
    YOSYS_JSON_LOAD_SUMMARY loaded;
    std::string error;
    if (!yosys_json_load_file(options.netlist, load_options, &design, &loaded, &error)) {
        l_error(error);
        return l_exit_failed;
    }
    design->add_device(l_reference_family);
    // Simulation names: the netlist's own, of a language that keeps letter case; the loader gave
    // every terminal the names of the nets it drives besides its instance name.
    if (TSET_UTIL(design->cap()).get_tool(ETI_EDA_CATEGORY_SIMULATION)->is_none())
        hb_tset_set_tool(ETI_EDA_CATEGORY_SIMULATION, "vante_run", ETI_EDA_NETLIST_CASE_SENSITIVE);
    DEV_FAMILY_MANAGER::hb_set_trait(l_reference_family, l_trait_glitch_filtering, true);
    if (!options.quiet) {
        std::string instances;
        if (loaded.flattened_instances != 0)
            instances = " (" + std::to_string(loaded.flattened_instances) + " instance" +
                        (loaded.flattened_instances == 1 ? "" : "s") + " flattened)";
        std::fprintf(stderr,
                     "Loaded %s: %zu input, %zu output and %zu bidirectional pins, %zu "
                     "flip-flops, %zu logic cells%s\n",
                     loaded.top.c_str(), loaded.input_pads, loaded.output_pads, loaded.bidir_pads,
                     loaded.flip_flops, loaded.logic_cells, instances.c_str());
    }

    int status = l_exit_failed;
    {
        VANTE_RUN_CONSOLE console(options.quiet, options.progress && isatty(STDERR_FILENO) != 0);
        status = l_run(options, design.get(), &console);
    }
    vante_lib_set_cmp_facade(nullptr);
    design.reset();
    return status;
}
