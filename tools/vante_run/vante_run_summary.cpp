// The summary of an analysis: one walk over the netlist's used output terminals collects the
// instance names in netlist order; the system's own name links decide which terminal each name
// stands for, as the Signal Activity File writer does; the records of those terminals are counted.
#include "vante_run/vante_run_summary.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_hierarchy/hdb.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace {

std::string l_percent(float value) {
    if (value == POWER_FLOAT_OPEN)
        return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(value));
    return text;
}

std::string l_rate(float rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%10.4g/s", static_cast<double>(rate));
    return text;
}

std::string l_count_of(size_t part, size_t whole) {
    char text[64];
    if (whole == 0)
        std::snprintf(text, sizeof text, "%zu", part);
    else
        std::snprintf(text, sizeof text, "%zu of %zu (%.1f%%)", part, whole,
                      100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

} // namespace

VANTE_RUN_SUMMARY vante_run_summarize(VANTE_SA_DATA* sa_data, size_t most_active_count) {
    VANTE_RUN_SUMMARY summary;
    CDB_ATOM_NETLIST* netlist = sa_data != nullptr ? sa_data->get_atom_netlist() : nullptr;
    if (netlist == nullptr)
        return summary;

    std::vector<HDB_INSTANCE_NAME*> names;
    std::unordered_set<const HDB_INSTANCE_NAME*> seen;
    for (auto node = netlist->begin_node_list(); node != netlist->end_node_list(); ++node) {
        if (*node == nullptr)
            continue;
        for (auto oterm = (*node)->begin_oterm(); oterm != (*node)->end_oterm(); ++oterm) {
            HDB_INSTANCE_NAME* name = (*oterm)->get_instance_name();
            if (name != nullptr && seen.insert(name).second)
                names.push_back(name);
        }
    }
    for (HDB_INSTANCE_NAME* name : names)
        name->set_oterm_link(nullptr);
    vante_lib_connect_hdb_names_to_oterms(netlist);

    for (HDB_INSTANCE_NAME* name : names) {
        const CDB_ATOM_OTERM* oterm = name->get_oterm_link();
        if (!vante_is_valid_power_term(oterm, true))
            continue;
        const VANTE_OUTPUT_SIGNAL_DATA* data = sa_data->get_output_signal_data(oterm);
        if (data == nullptr)
            continue;
        ++summary.signals;
        const bool has_rate = data->get_toggle_rate() != POWER_FLOAT_OPEN;
        const bool has_probability = data->get_static_probability() != POWER_FLOAT_OPEN;
        if (data->get_flag_value(TOGGLE_RATE_FROM_SIMULATION) ||
            data->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION))
            ++summary.simulation_signals;
        if (data->get_flag_value(TOGGLE_RATE_FROM_USER) ||
            data->get_flag_value(STATIC_PROBABILITY_FROM_USER))
            ++summary.user_signals;
        if (data->get_flag_value(TOGGLE_RATE_CLIPPED_TO_MAX))
            ++summary.clipped;
        const std::string text = name->get_short_hpath(0).c_str();
        if (has_rate && has_probability)
            ++summary.both_values;
        else if (!has_rate && !has_probability) {
            if (oterm->is_registered() || oterm->get_my_node()->is_io())
                summary.unmatched.push_back(text);
            else
                ++summary.unmatched_combinational;
        }
        if (has_rate)
            summary.most_active.emplace_back(text, data->get_toggle_rate());
    }
    vante_lib_disconnect_hdb_names_from_oterms(netlist);

    // Highest rates first; equal rates in netlist order.
    std::stable_sort(summary.most_active.begin(), summary.most_active.end(),
                     [](const std::pair<std::string, float>& a,
                        const std::pair<std::string, float>& b) { return a.second > b.second; });
    if (summary.most_active.size() > most_active_count)
        summary.most_active.resize(most_active_count);
    return summary;
}

std::string vante_run_format_summary(const VANTE_RUN_SUMMARY& summary, const VANTE_SA_DATA* sa_data,
                                     const std::string& design_name, const std::string& saf_path,
                                     size_t max_unmatched) {
    std::string text = "Activity summary of " + design_name + "\n";
    text += "  Signals of the design:          " + std::to_string(summary.signals) + "\n";
    text += "  With simulation values:         " +
            l_count_of(summary.simulation_signals, summary.signals) + "\n";
    text += "  With user values:               " + std::to_string(summary.user_signals) + "\n";
    text +=
        "  With both toggle rate and static probability: " + std::to_string(summary.both_values) +
        "\n";
    if (summary.clipped != 0)
        text += "  Toggle rates clipped to the maximum: " + std::to_string(summary.clipped) + "\n";

    const VANTE_INPUT_FILE_MANAGER* manager =
        sa_data != nullptr ? sa_data->get_input_file_manager() : nullptr;
    std::string toggle =
        "  Toggle percentage:              " +
        l_percent(sa_data != nullptr ? sa_data->get_toggle_percentage() : POWER_FLOAT_OPEN);
    std::string unknown =
        "  Unknown-state percentage:       " +
        l_percent(sa_data != nullptr
                      ? sa_data->get_percentage_of_time_signals_spent_in_unknown_state()
                      : POWER_FLOAT_OPEN);
    const u16 files = manager != nullptr ? manager->get_number_of_files() : 0;
    if (files > 0) {
        std::string toggle_files;
        std::string unknown_files;
        for (u16 id = 0; id < files; ++id) {
            const VANTE_INPUT_FILE_DATA* file = manager->get_input_file_data(id);
            if (file == nullptr)
                continue;
            const std::string tag = "f" + std::to_string(id + 1) + " ";
            toggle_files +=
                (toggle_files.empty() ? "" : ", ") + tag + l_percent(file->get_toggle_percentage());
            unknown_files += (unknown_files.empty() ? "" : ", ") + tag +
                             l_percent(file->get_unknown_percentage());
        }
        toggle += " (" + toggle_files + ")";
        unknown += " (" + unknown_files + ")";
    }
    text += toggle + "\n" + unknown + "\n";

    if (!summary.most_active.empty()) {
        text += "  Most active signals:\n";
        for (const std::pair<std::string, float>& active : summary.most_active)
            text += "    " + l_rate(active.second) + "  " + active.first + "\n";
    }

    text += "  Unmatched names (no value from any input file): " +
            std::to_string(summary.unmatched.size()) + " pins and registers, " +
            std::to_string(summary.unmatched_combinational) + " combinational signals\n";
    const size_t shown = std::min(max_unmatched, summary.unmatched.size());
    for (size_t i = 0; i < shown; ++i)
        text += "    " + summary.unmatched[i] + "\n";
    if (shown < summary.unmatched.size())
        text += "    ... and " + std::to_string(summary.unmatched.size() - shown) + " more\n";
    if (!saf_path.empty())
        text += "  Signal Activity File written:   " + saf_path + "\n";
    return text;
}
