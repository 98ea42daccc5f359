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
#include "hostlib_settings/cfg.h"
#include "hostlib_toolsettings/tset.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_saf_reader.h"
#include "power/vante/vante_saf_writer.h"
#include "power/vante/vante_vcd_reader.h"
#include "vante_run/vante_run_console.h"
#include "vante_run/vante_run_coverage.h"
#include "vante_run/vante_run_options.h"
#include "vante_run/vante_run_project.h"
#include "vante_run/vante_run_roads.h"
#include "vante_run/vante_run_settings.h"
#include "vante_run/vante_run_summary.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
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

// The name-matching files of the VCD scan. The collector writes them into the working directory
// when its setting is on; for the run they are turned on, files of those names already there are
// set aside and put back afterwards, and the new ones go to the directory asked for (or away).
// A user whose own settings turned them on finds them where the collector puts them.
class NAME_MATCHING_FILES {
public:
    explicit NAME_MATCHING_FILES(const std::string& directory) : m_directory(directory) {}
    ~NAME_MATCHING_FILES() { finish(); }
    NAME_MATCHING_FILES(const NAME_MATCHING_FILES&) = delete;
    NAME_MATCHING_FILES& operator=(const NAME_MATCHING_FILES&) = delete;

    // Before the scan; false (with the error printed) when the directory cannot be made.
    bool start() {
        std::error_code code;
        if (!m_directory.empty()) {
            std::filesystem::create_directories(m_directory, code);
            if (!std::filesystem::is_directory(m_directory, code)) {
                l_error(m_directory + ": cannot make the directory of the name-matching files");
                return false;
            }
        }
        m_users_own = cfg_is_on(l_setting, false);
        if (!m_users_own) {
            for (const char* name : l_names) {
                if (std::filesystem::exists(name, code))
                    std::filesystem::rename(name, std::string(name) + l_set_aside, code);
            }
            hb_cfg_set(l_setting, "on");
        }
        m_started = true;
        return true;
    }

    // Takes up the no-data list the collector wrote after its last file, if any: the list of
    // each file replaces that of the one before.
    void harvest() {
        if (!m_started)
            return;
        std::ifstream list(l_names[1]);
        for (std::string line; std::getline(list, line);)
            m_no_data.insert(line);
    }

    // After the scan: the paths of matched terminals whose value no file knew, over all files.
    std::vector<std::string> finish() {
        if (!m_started)
            return {};
        harvest();
        m_started = false;
        std::vector<std::string> no_data(m_no_data.begin(), m_no_data.end());
        std::error_code code;
        for (const char* name : l_names) {
            if (!std::filesystem::exists(name, code))
                continue;
            if (!m_directory.empty()) {
                const std::filesystem::path target = std::filesystem::path(m_directory) / name;
                std::filesystem::copy_file(name, target,
                                           std::filesystem::copy_options::overwrite_existing, code);
                if (code)
                    l_error(target.string() + ": cannot write the name-matching file");
            }
            if (!m_users_own)
                std::filesystem::remove(name, code);
        }
        if (!m_users_own) {
            for (const char* name : l_names) {
                const std::string aside = std::string(name) + l_set_aside;
                if (std::filesystem::exists(aside, code))
                    std::filesystem::rename(aside, name, code);
            }
            hb_cfg_unset(l_setting);
        }
        return no_data;
    }

private:
    static constexpr const char* l_setting = "vante_output_vcd_name_matching_info";
    static constexpr const char* l_set_aside = ".vante_run-set-aside";
    static constexpr const char* l_names[3] = {"vante_vcd_unmatched_names_list.txt",
                                               "vante_vcd_no_data_list.txt",
                                               "vante_vcd_unmatched_names_summary.txt"};
    std::string m_directory;         // where the files go; "" = nowhere
    bool m_users_own = false;        // the user's settings turned the files on
    bool m_started = false;          // start() ran and finish() has not
    std::set<std::string> m_no_data; // no-data lists of the files read so far
};

// The last time stamp of a VCD file in picoseconds, from its time scale (the first 64 KB) and its
// last "#<time>" line (the last 64 KB); -1 when either cannot be read.
long long l_last_time_stamp_ps(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    const std::streamsize block = 65536;
    std::string head(static_cast<size_t>(block), '\0');
    in.read(&head[0], block);
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t scale = head.find("$timescale");
    if (scale == std::string::npos)
        return -1;
    unsigned long number = 0;
    char unit[8] = {0};
    if (std::sscanf(head.c_str() + scale + 10, " %lu %7[a-z]", &number, unit) != 2)
        return -1;
    const std::string units(unit);
    double ps_per_unit = 0.0;
    if (units == "s")
        ps_per_unit = 1e12;
    else if (units == "ms")
        ps_per_unit = 1e9;
    else if (units == "us")
        ps_per_unit = 1e6;
    else if (units == "ns")
        ps_per_unit = 1e3;
    else if (units == "ps")
        ps_per_unit = 1.0;
    else if (units == "fs")
        ps_per_unit = 1e-3;
    else
        return -1;
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(size > block ? size - block : 0);
    std::string tail(static_cast<size_t>(block), '\0');
    in.read(&tail[0], block);
    tail.resize(static_cast<size_t>(in.gcount()));
    for (size_t end = tail.size(); end > 0;) {
        const size_t start = tail.rfind('\n', end - 1);
        const size_t from = start == std::string::npos ? 0 : start + 1;
        if (from < tail.size() && tail[from] == '#') {
            char* stop = nullptr;
            const double stamp = std::strtod(tail.c_str() + from + 1, &stop);
            if (stop != tail.c_str() + from + 1)
                return static_cast<long long>(stamp * static_cast<double>(number) * ps_per_unit);
        }
        if (start == std::string::npos)
            break;
        end = start;
    }
    return -1;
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
    VANTE_INPUT_FILE_MANAGER* library_manager = vante_create_vante_input_file_manager(facade);
    if (library_manager == nullptr) {
        l_error("out of memory (input-file manager)");
        return l_exit_failed;
    }
    // In front of it, the note of what each file gives.
    VANTE_RUN_COVERAGE_MANAGER* manager = new (l_tag) VANTE_RUN_COVERAGE_MANAGER(library_manager);
    if (manager == nullptr) {
        delete library_manager;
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

    std::vector<std::string> no_data; // matched terminals without a known value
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
        // The names that matched but never had a known value come from the collector's
        // name-matching files.
        NAME_MATCHING_FILES matching(options.name_matching_dir);
        ok = matching.start();
        manager->set_before_file_hook([&matching]() { matching.harvest(); });
        if (ok)
            ok = vcd_reader->scan_vcd_files_for_activity(sa_data);
        no_data = matching.finish();
        manager->set_before_file_hook(nullptr);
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
    const VANTE_RUN_SUMMARY summary =
        vante_run_summarize(sa_data, l_most_active_shown, manager, no_data);
    vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_WRITING_REPORTS, 100);
    console->flush_messages();
    console->end_progress();

    l_print_report_panel(*manager);
    std::printf(
        "%s",
        vante_run_format_summary(summary, sa_data, root_name, written, l_unmatched_shown).c_str());
    std::printf("%s", roads_text.c_str());
    if (!written.empty()) {
        for (const std::string& name : summary.uncarried)
            std::fprintf(stderr,
                         "vante_run: warning: the Signal Activity File cannot carry the name %s "
                         "(a blank, ';' or line break in it, or a part starting with '#'): its "
                         "signal is left out of %s\n",
                         name.c_str(), written.c_str());
    }
    for (const std::string& warning : vante_run_summary_warnings(summary))
        std::fprintf(stderr, "vante_run: warning: %s\n", warning.c_str());
    // A window that starts after the dump ends reads nothing.
    for (u16 id = 0; id < manager->get_number_of_files(); ++id) {
        const VANTE_INPUT_FILE_DATA* file = manager->get_input_file_data(id);
        if (file == nullptr || file->get_file_type() != VANTE_INPUT_FILE_MANAGER_TYPE_VCD ||
            file->get_start_time() == nullptr)
            continue;
        const long long start = file->get_start_time()->get_storage_number();
        const long long last = l_last_time_stamp_ps(file->get_file_name().c_str());
        if (last >= 0 && start > last)
            std::fprintf(stderr,
                         "vante_run: warning: the window of %s starts at %lld ns, after the "
                         "file's last time stamp (%lld ns)\n",
                         file->get_file_name().c_str(), start / 1000, last / 1000);
    }
    if (!options.json.empty()) {
        std::ofstream json(options.json, std::ios::out | std::ios::trunc);
        json << vante_run_format_summary_json(summary, sa_data, root_name, written);
        json.close();
        if (!json) {
            l_error(options.json + ": cannot write the JSON summary");
            return l_exit_failed;
        }
    }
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
