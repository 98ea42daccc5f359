// Fuzz target of a whole scan job on the small fixed design: the input's first byte chooses the
// options, the next two a time window, and the rest is the simulation file. The job runs as the
// reference host runs it: project assignments, input-file manager, Signal Activity Files, VCD
// (or vector waveform) scan, averaging over file sets. Whatever the input, the job must end
// without an internal error, post only catalogued messages, leave every value in its range and
// consistent with its flags, leave no tracked block behind, and a Signal Activity File written
// from the result must read back into the same values and source flags (its rewrite is the same
// file but for the flags that a reader does not take).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_design.h"
#include "fuzz_support.h"
#include "hostlib_assignments/acf.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_device/dev_family.h"
#include "hostlib_files/fio.h"
#include "hostlib_reports/msg.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_saf_reader.h"
#include "power/vante/vante_saf_writer.h"
#include "power/vante/vante_vcd_reader.h"

namespace {

// Options of the first byte.
constexpr unsigned l_glitch_filtering = 1u << 0;  // the project asks for glitch filtering
constexpr unsigned l_window = 1u << 1;            // the file is read over a window
constexpr unsigned l_file_twice = 1u << 2;        // a second entry names the same file
constexpr unsigned l_other_entity = 1u << 3;      // the first entry applies to top|u1
constexpr unsigned l_continue_and_warn = 1u << 4; // a failure is a warning and the job goes on
constexpr unsigned l_saf_round_trip = 1u << 5;    // the result is written and read back
constexpr unsigned l_waveform = 1u << 6;          // the file is read as a vector waveform

// The design's device family, made to filter glitches (trait 75).
constexpr DEV_FAMILY_ENUM l_family = static_cast<DEV_FAMILY_ENUM>(1);
constexpr int l_trait_glitch_filtering = 75;

// The project of the job: one or two entries of the file, as the reference host writes them.
std::string l_project(unsigned options, unsigned start_ns, unsigned length_ns,
                      const std::string& path) {
    std::string text = "global 1325 ON\n";
    if ((options & l_glitch_filtering) != 0)
        text += "global 1333 ON\n";
    text += "section 1327 f \"" + path + "\"\nsection 1326 f 363\n";
    if ((options & l_window) != 0)
        text += "section 1328 f \"" + std::to_string(start_ns) + " ns\"\nsection 1329 f \"" +
                std::to_string(start_ns + length_ns) + " ns\"\n";
    text += (options & l_other_entity) != 0 ? "instance 1330 top|u1 f\n" : "instance 1330 top f\n";
    if ((options & l_file_twice) != 0)
        text += "section 1327 g \"" + path + "\"\nsection 1326 g 363\ninstance 1330 top g\n";
    return text;
}

// The average of the files' percentages, as the reference host gives the design's own.
float l_mean(const VANTE_INPUT_FILE_MANAGER& manager, bool toggle) {
    double sum = 0.0;
    unsigned count = 0;
    for (u16 id = 0; id < manager.get_number_of_files(); ++id) {
        const VANTE_INPUT_FILE_DATA* file = manager.get_input_file_data(id);
        const float value = toggle ? file->get_toggle_percentage() : file->get_unknown_percentage();
        if (value != POWER_FLOAT_OPEN) {
            sum += static_cast<double>(value);
            ++count;
        }
    }
    return count == 0 ? POWER_FLOAT_OPEN : static_cast<float>(sum / count);
}

void l_check_record(const VANTE_OUTPUT_SIGNAL_DATA* record, const std::string& what) {
    if (record == nullptr)
        fuzz_fail(what + ": no record");
    const float rate = record->get_toggle_rate();
    const float probability = record->get_static_probability();
    const float max_rate = VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate;
    if (rate != POWER_FLOAT_OPEN && !(std::isfinite(rate) && rate >= 0.0f && rate <= max_rate))
        fuzz_fail(what + ": toggle rate " + std::to_string(rate) + " out of range");
    if (probability != POWER_FLOAT_OPEN && !(probability >= 0.0f && probability <= 1.0f))
        fuzz_fail(what + ": static probability " + std::to_string(probability) + " out of range");
    if (record->get_flag_value(TOGGLE_RATE_FROM_SIMULATION) && rate == POWER_FLOAT_OPEN)
        fuzz_fail(what + ": a simulated toggle rate without value");
    if (record->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION) &&
        probability == POWER_FLOAT_OPEN)
        fuzz_fail(what + ": a simulated static probability without value");
    if (record->get_flag_value(TOGGLE_RATE_CLIPPED_TO_MAX) && rate != max_rate)
        fuzz_fail(what + ": clipped, but the rate is not the maximum");
}

void l_check_store(const VANTE_SA_DATA& store) {
    for (bool oe_high : {false, true}) {
        const unsigned count = oe_high ? store.get_num_bidir_padio_output_signals()
                                       : store.get_output_signal_id_array_size();
        for (unsigned id = 0; id < count; ++id)
            l_check_record(store.get_bidir_padio_output_signal_data(id, oe_high),
                           "record " + std::to_string(id) + (oe_high ? " (oe high)" : ""));
    }
    for (const float percentage :
         {store.get_toggle_percentage(),
          store.get_percentage_of_time_signals_spent_in_unknown_state()}) {
        if (percentage != POWER_FLOAT_OPEN && !(percentage >= 0.0f && percentage <= 100.0f))
            fuzz_fail("design percentage " + std::to_string(percentage) + " out of range");
    }
}

// The mask of a signal line with only the flags a reader takes from a file: the four hard
// sources (bits 0 to 3, as the writer defines them). The soft sources and the clipping marker
// are written but count nowhere when read.
std::string l_source_flags_only(const std::string& line) {
    const size_t name = line.find_first_not_of(' ');
    if (name == 0 || name == std::string::npos)
        return line;
    const size_t mask = line.find(" 0x", name);
    if (mask == std::string::npos)
        return line;
    const size_t end = line.find(' ', mask + 1);
    if (end == std::string::npos)
        return line;
    const unsigned long bits = std::strtoul(line.c_str() + mask + 3, nullptr, 16);
    char text[32];
    std::snprintf(text, sizeof text, " 0x%lx", bits & 0xfUL);
    return line.substr(0, mask) + text + line.substr(end);
}

// The file with the lines that change from write to write (its name, date and writer) left out
// and the masks of its signal lines cut to the flags a reader takes.
std::string l_masked(const std::string& text) {
    std::string masked;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(begin, end - begin);
        if (line.rfind("# Signal Activity File Name:", 0) != 0 &&
            line.rfind("# Created On:", 0) != 0 && line.rfind("# Created By:", 0) != 0)
            masked += l_source_flags_only(line);
        begin = end;
    }
    return masked;
}

bool l_write_saf(VANTE_SA_DATA* store, const std::string& path, bool glitch_filtering) {
    FIO_PATH fio_path(path.c_str());
    VANTE_SAF_WRITER writer(store, &fio_path);
    return writer.write_out_signal_activity_file(false, glitch_filtering);
}

// Writes the result, reads it into a fresh store of the design as its one input file, and
// writes that store again: both files must be the same.
void l_round_trip(HB_DESIGN* design, VANTE_SA_DATA* store, bool glitch_filtering) {
    const std::string& first = fuzz_scratch_path("scan_job_first_saf");
    const std::string& second = fuzz_scratch_path("scan_job_second_saf");
    if (!l_write_saf(store, first, glitch_filtering))
        fuzz_fail("the result could not be written");
    std::unique_ptr<VANTE_SA_DATA> read_back(store->clone_empty());
    VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(design->facade());
    read_back->set_input_file_manager(manager);
    MEM_STL_VECTOR<MEM_STL_STRING> names;
    names.emplace_back(first.c_str());
    if (!manager->set_input_files_from_command_line(false, names, nullptr))
        fuzz_fail("the written file could not be taken as an input file");
    {
        VANTE_SAF_READER reader(read_back.get());
        if (!reader.read_signal_activity_files())
            fuzz_fail("the written file does not read back");
    }
    read_back->average_all_simulation_file_signal_activities();
    read_back->set_toggle_percentage(l_mean(*manager, true));
    read_back->set_percentage_of_time_signals_spent_in_unknown_state(l_mean(*manager, false));
    l_check_store(*read_back);
    if (!l_write_saf(read_back.get(), second, glitch_filtering))
        fuzz_fail("the read-back result could not be written");
    if (l_masked(fuzz_read_file(first)) != l_masked(fuzz_read_file(second)))
        fuzz_fail("the written file reads back into other values:\n" + fuzz_read_file(first) +
                  "\n--- read back and written again:\n" + fuzz_read_file(second));
}

void l_run_job(unsigned options, unsigned start_ns, unsigned length_ns, const std::string& path) {
    FUZZ_DESIGN design;
    HB_DESIGN& d = design.d;
    DEV_FAMILY_MANAGER::hb_set_trait(l_family, l_trait_glitch_filtering, true);
    hb_cfg_set("vante_read_vwf_file", (options & l_waveform) != 0 ? "on" : "off");
    if (!hb_acf_load_project_text(l_project(options, start_ns, length_ns, path)))
        fuzz_fail("the job's project does not load");
    vante_lib_set_cmp_facade(d.facade());
    vante_lib_set_continue_and_warn_on_failure((options & l_continue_and_warn) != 0);
    {
        VANTE_SA_DATA store(d.chip_entry(), d.cap());
        VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(d.facade());
        store.set_input_file_manager(manager);
        bool ok = manager->load_input_file_assignments();
        if (ok) {
            VANTE_SAF_READER reader(&store);
            ok = reader.read_signal_activity_files();
        }
        if (ok) {
            std::unique_ptr<VANTE_VCD_READER> vcd_reader(vante_create_vante_vcd_reader(d.facade()));
            ok = vcd_reader->scan_vcd_files_for_activity(&store);
        }
        store.average_all_simulation_file_signal_activities();
        store.set_toggle_percentage(l_mean(*manager, true));
        store.set_percentage_of_time_signals_spent_in_unknown_state(l_mean(*manager, false));
        l_check_store(store);
        if (ok && (options & l_saf_round_trip) != 0)
            l_round_trip(&d, &store, manager->get_glitch_filtering());
    }
    vante_lib_set_continue_and_warn_on_failure(false);
    vante_lib_set_cmp_facade(nullptr);
    fuzz_check_only_catalogued_messages();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts from a fresh host: no messages, settings or assignments carry over.
    hb_host_reset_all();
    hb_msg_set_echo(false);
    static const std::size_t s_live_at_start = fuzz_live_library_blocks();
    const unsigned options = size > 0 ? data[0] : 0;
    const unsigned start_ns = size > 1 ? data[1] : 0;
    const unsigned length_ns = size > 2 ? data[2] : 0;
    const std::size_t skipped = size < 3 ? size : 3;
    const std::string& path = fuzz_scratch_path("scan_job");
    fuzz_write_file(path, data + skipped, size - skipped);
    l_run_job(options, start_ns, length_ns, path);
    if (fuzz_live_library_blocks() != s_live_at_start)
        fuzz_fail("tracked blocks of the libraries left live after a job");
    return 0;
}

#include "fuzz_replay_main.h"
