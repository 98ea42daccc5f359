// The summary of an analysis: one walk over the netlist's used output terminals collects the
// instance names in netlist order; the system's own name links decide which terminal each name
// stands for, as the Signal Activity File writer does; the records of those terminals are counted.
#include "vante_run/vante_run_summary.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "vante_run/vante_run_coverage.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace {

// POWER_FLOAT_OPEN marks a value that is not known and gives "n/a". It is tested before formatting
// so that the marker itself is never printed as a percentage. A known 12.34 gives "12.3%".
std::string l_percent(float value) {
    if (value == POWER_FLOAT_OPEN)
        return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(value));
    return text;
}

// Four significant digits, right-aligned in ten columns, so that the rates of the most active
// signals line up under each other: 1234567 gives " 1.235e+06/s".
std::string l_rate(float rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%10.4g/s", static_cast<double>(rate));
    return text;
}

// A count with its share of the whole: 3 and 8 give "3 of 8 (37.5%)". With a whole of 0 only the
// count is written, which avoids a division by zero.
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

// Whether a Signal Activity File carries a name: every unit below the root is one word that does
// not start with '#' (the file's reader takes a name up to a blank or ';' and skips "#" lines).
bool l_saf_can_carry(const HDB_INSTANCE_NAME* name) {
    // Climbs from the leaf towards the root and stops at the unit that has no parent, so the
    // root's own name is not checked. A null name never enters the loop and counts as one that can
    // be carried.
    for (const HDB_INSTANCE_NAME* n = name; n != nullptr && n->get_parent() != nullptr;
         n = n->get_parent()) {
        const std::string unit = n->get_unit_name()->get_string();
        // A '#' refuses a unit only in first place: "a#b" passes and "#b" does not. One bad unit
        // anywhere on the path refuses the whole name.
        if (unit.empty() || unit[0] == '#' || unit.find_first_of(" ;\r\n") != std::string::npos)
            return false;
    }
    return true;
}

// Whether a file gave the signal of a terminal its value: the terminal itself, or for a pin any
// output of its atom (the pin's name reaches the pad-io output, its link the core-side output).
bool l_from_file(const std::set<const CDB_ATOM_OTERM*>& given, const CDB_ATOM_OTERM* oterm) {
    if (given.count(oterm) != 0)
        return true;
    const CDB_ATOM_NODE* node = oterm->get_my_node();
    // The look at sibling outputs is for io atoms only. For other atoms a value on one output does
    // not count for another one.
    if (node == nullptr || !node->is_io())
        return false;
    for (const CDB_ATOM_OTERM* other : node->hb_oterms()) {
        if (given.count(other) != 0)
            return true;
    }
    return false;
}

// A null store, or one without a netlist, gives a summary of zeros and empty lists, and no name
// link has been touched by then. Otherwise the links are rebuilt, read and removed within this
// call, so links that were set on these names before the call do not outlast it.
VANTE_RUN_SUMMARY vante_run_summarize(VANTE_SA_DATA* sa_data, size_t most_active_count,
                                      const VANTE_RUN_COVERAGE_MANAGER* coverage,
                                      const std::vector<std::string>& no_data) {
    VANTE_RUN_SUMMARY summary;
    CDB_ATOM_NETLIST* netlist = sa_data != nullptr ? sa_data->get_atom_netlist() : nullptr;
    if (netlist == nullptr)
        return summary;
    const std::unordered_set<std::string> unknown(no_data.begin(), no_data.end());
    if (coverage != nullptr) {
        // The position of an entry in summary.files is the file's id. The counting loop below and
        // the JSON writer both use the index as an id, so each id must get an entry here, in
        // order.
        for (u16 id = 0; id < coverage->get_number_of_files(); ++id) {
            const VANTE_INPUT_FILE_DATA* file = coverage->get_input_file_data(id);
            VANTE_RUN_FILE_COVERAGE entry;
            entry.tag = "f" + std::to_string(id + 1);
            // A file without data still gets an entry, with an empty name, so that the entries
            // after it keep their positions.
            entry.name = file != nullptr ? file->get_file_name().c_str() : "";
            summary.files.push_back(entry);
        }
    }

    std::vector<HDB_INSTANCE_NAME*> names;
    std::unordered_set<const HDB_INSTANCE_NAME*> seen;
    for (auto node = netlist->begin_node_list(); node != netlist->end_node_list(); ++node) {
        if (*node == nullptr)
            continue;
        for (auto oterm = (*node)->begin_oterm(); oterm != (*node)->end_oterm(); ++oterm) {
            HDB_INSTANCE_NAME* name = (*oterm)->get_instance_name();
            // Several terminals can share one instance name. The set lets only the first one add
            // it, so a shared name is counted once and the vector keeps netlist order, which the
            // set alone would lose.
            if (name != nullptr && seen.insert(name).second)
                names.push_back(name);
        }
    }
    // Old links are cleared before the connect call, so that a link left over from earlier use is
    // not taken for one made now.
    for (HDB_INSTANCE_NAME* name : names)
        name->set_oterm_link(nullptr);
    vante_lib_connect_hdb_names_to_oterms(netlist);

    for (HDB_INSTANCE_NAME* name : names) {
        // The terminal comes from the link and not from the walk above: of several terminals that
        // share a name, the linked one is the one whose values are counted.
        const CDB_ATOM_OTERM* oterm = name->get_oterm_link();
        if (!vante_is_valid_power_term(oterm, true))
            continue;
        const VANTE_OUTPUT_SIGNAL_DATA* data = sa_data->get_output_signal_data(oterm);
        if (data == nullptr)
            continue;
        // Only names that link to a valid power term with a data record get here. This count is
        // therefore the whole for the shares in the text and in the warnings.
        ++summary.signals;
        const bool has_rate = data->get_toggle_rate() != POWER_FLOAT_OPEN;
        const bool has_probability = data->get_static_probability() != POWER_FLOAT_OPEN;
        // A signal counts once here even when both its rate and its probability come from
        // simulation. The user count below is separate, so a signal with one value from each
        // source is in both counts.
        if (data->get_flag_value(TOGGLE_RATE_FROM_SIMULATION) ||
            data->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION))
            ++summary.simulation_signals;
        if (data->get_flag_value(TOGGLE_RATE_FROM_USER) ||
            data->get_flag_value(STATIC_PROBABILITY_FROM_USER))
            ++summary.user_signals;
        if (data->get_flag_value(TOGGLE_RATE_CLIPPED_TO_MAX))
            ++summary.clipped;
        const std::string text = name->get_short_hpath(0).c_str();
        // Independent of the other counts: a name that cannot be carried still counts as a signal
        // and can also appear in the other lists.
        if (!l_saf_can_carry(name))
            summary.uncarried.push_back(text);
        // A signal with just one of the two values is neither in both_values nor among the
        // unmatched names. The counts therefore need not add up to the number of signals.
        if (has_rate && has_probability)
            ++summary.both_values;
        else if (!has_rate && !has_probability) {
            // no_data holds terminal paths, so the terminal's own path is looked up and not the
            // short name that is listed. This test comes first so that a matched terminal is not
            // also reported as one no file matched.
            if (unknown.count(oterm->get_string_hpath().c_str()) != 0)
                summary.matched_unknown.push_back(text);
            else if (oterm->is_registered() || oterm->get_my_node()->is_io())
                summary.unmatched.push_back(text);
            else
                ++summary.unmatched_combinational;
        }
        for (size_t f = 0; f < summary.files.size(); ++f) {
            // coverage needs no null test here, because summary.files has entries only when
            // coverage was given. One signal can count for several files, so the file counts can
            // add up to more than the number of signals.
            if (l_from_file(coverage->terminals_of_file(static_cast<u16>(f)), oterm))
                ++summary.files[f].signals;
        }
        // A known rate of 0 is entered too; only signals without a rate are left out.
        if (has_rate)
            summary.most_active.emplace_back(text, data->get_toggle_rate());
    }
    // Must come after the loop, which reads the links. No return lies between connecting and this
    // call, so the names are not left linked.
    vante_lib_disconnect_hdb_names_from_oterms(netlist);

    // Highest rates first; equal rates in netlist order.
    std::stable_sort(summary.most_active.begin(), summary.most_active.end(),
                     [](const std::pair<std::string, float>& a,
                        const std::pair<std::string, float>& b) { return a.second > b.second; });
    // Cut only after sorting. Rates 5, 9, 5 of a, b, c sort to b, a, c, and a count of 2 keeps b
    // and a. A shorter list stays whole.
    if (summary.most_active.size() > most_active_count)
        summary.most_active.resize(most_active_count);
    return summary;
}

// The counts come from the summary but the percentages from the store, so both should belong to
// the same analysis. A null store gives "n/a" for the percentages and no values per file.
std::string vante_run_format_summary(const VANTE_RUN_SUMMARY& summary, const VANTE_SA_DATA* sa_data,
                                     const std::string& design_name, const std::string& saf_path,
                                     size_t max_unmatched) {
    std::string text = "Activity summary of " + design_name + "\n";
    text += "  Signals of the design:          " + std::to_string(summary.signals) + "\n";
    text += "  With simulation values:         " +
            l_count_of(summary.simulation_signals, summary.signals) + "\n";
    for (const VANTE_RUN_FILE_COVERAGE& file : summary.files)
        text += "    from " + file.tag + " " + file.name + ": " +
                l_count_of(file.signals, summary.signals) + "\n";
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
    // The number of files comes from the store's manager and not from summary.files, so the
    // percentages per file also appear when the summary was made without coverage.
    const u16 files = manager != nullptr ? manager->get_number_of_files() : 0;
    if (files > 0) {
        std::string toggle_files;
        std::string unknown_files;
        for (u16 id = 0; id < files; ++id) {
            const VANTE_INPUT_FILE_DATA* file = manager->get_input_file_data(id);
            // A skipped file does not shift the tags, which are made from the id: with the second
            // of three missing, f1 and f3 are listed.
            if (file == nullptr)
                continue;
            const std::string tag = "f" + std::to_string(id + 1) + " ";
            // The separator goes before each entry but the first, giving for example "12.5% (f1
            // 10.0%, f2 n/a)".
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

    if (!summary.matched_unknown.empty()) {
        text += "  Matched names whose value stayed unknown (x) throughout: " +
                std::to_string(summary.matched_unknown.size()) + "\n";
        // The limit holds for this list and for the unmatched list below separately. With a limit
        // of 10 and 12 names, ten are listed, followed by "... and 2 more".
        const size_t listed = std::min(max_unmatched, summary.matched_unknown.size());
        for (size_t i = 0; i < listed; ++i)
            text += "    " + summary.matched_unknown[i] + "\n";
        if (listed < summary.matched_unknown.size())
            text += "    ... and " + std::to_string(summary.matched_unknown.size() - listed) +
                    " more\n";
    }
    // Written even when both counts are 0. Combinational signals are only counted in the summary,
    // so there are no names of them to list.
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

std::vector<std::string> vante_run_summary_warnings(const VANTE_RUN_SUMMARY& summary) {
    std::vector<std::string> warnings;
    // A design without signals gives no warnings. This also keeps the division below from having a
    // whole of 0.
    if (summary.signals == 0)
        return warnings;
    for (const VANTE_RUN_FILE_COVERAGE& file : summary.files) {
        const double share =
            static_cast<double>(file.signals) / static_cast<double>(summary.signals);
        // Tested before the share, because a count of 0 is also below the limit and would get the
        // wrong text. With 100 signals, 15 from a file give a share of 0.15 and a warning, while
        // 20 reach the limit of 0.2 and give none.
        if (file.signals == 0)
            warnings.push_back(file.name + " gave values to none of the design's " +
                               std::to_string(summary.signals) +
                               " signals: is it this design's simulation?");
        else if (share < VANTE_RUN_FEW_NAMES_SHARE)
            warnings.push_back(file.name + " gave values to only " +
                               l_count_of(file.signals, summary.signals) +
                               " signals of the design: is it this design's simulation?");
    }
    return warnings;
}

std::string vante_run_format_summary_json(const VANTE_RUN_SUMMARY& summary,
                                          const VANTE_SA_DATA* sa_data,
                                          const std::string& design_name,
                                          const std::string& saf_path) {
    // The ordered form writes the keys in the order they are set below; the plain json type would
    // sort them by name.
    typedef nlohmann::ordered_json JSON;
    auto percent = [](float value) {
        // An unknown percentage becomes null, so that a script cannot mistake the marker for a
        // number.
        return value == POWER_FLOAT_OPEN ? JSON(nullptr) : JSON(static_cast<double>(value));
    };
    JSON root;
    root["design"] = design_name;
    root["signals"] = summary.signals;
    root["simulation_signals"] = summary.simulation_signals;
    root["user_signals"] = summary.user_signals;
    root["both_values"] = summary.both_values;
    root["clipped"] = summary.clipped;
    root["toggle_percentage"] =
        percent(sa_data != nullptr ? sa_data->get_toggle_percentage() : POWER_FLOAT_OPEN);
    root["unknown_percentage"] = percent(
        sa_data != nullptr ? sa_data->get_percentage_of_time_signals_spent_in_unknown_state()
                           : POWER_FLOAT_OPEN);
    // Starts as an empty array so that an analysis without file entries writes [] and not null.
    JSON files = JSON::array();
    const VANTE_INPUT_FILE_MANAGER* manager =
        sa_data != nullptr ? sa_data->get_input_file_manager() : nullptr;
    for (size_t f = 0; f < summary.files.size(); ++f) {
        const VANTE_RUN_FILE_COVERAGE& coverage = summary.files[f];
        const VANTE_INPUT_FILE_DATA* data =
            manager != nullptr ? manager->get_input_file_data(static_cast<u16>(f)) : nullptr;
        JSON file;
        file["id"] = coverage.tag;
        file["name"] = coverage.name;
        // Without a manager or a record for the id, the entry has only its id, name and signal
        // count; the type, times and percentages are absent rather than null.
        if (data != nullptr) {
            file["type"] =
                data->get_file_type() == VANTE_INPUT_FILE_MANAGER_TYPE_VCD ? "VCD" : "SAF";
            file["start_ps"] = data->get_start_time() != nullptr
                                   ? JSON(data->get_start_time()->get_storage_number())
                                   : JSON(nullptr);
            file["end_ps"] = data->get_end_time() != nullptr
                                 ? JSON(data->get_end_time()->get_storage_number())
                                 : JSON(nullptr);
            file["toggle_percentage"] = percent(data->get_toggle_percentage());
            file["unknown_percentage"] = percent(data->get_unknown_percentage());
        }
        file["signals_with_values"] = coverage.signals;
        files.push_back(file);
    }
    root["files"] = files;
    JSON active = JSON::array();
    // Two inner pairs that each start with a string make an object, for example {"name": "a",
    // "toggle_rate": 5.0}.
    for (const std::pair<std::string, float>& entry : summary.most_active)
        active.push_back({{"name", entry.first}, {"toggle_rate", entry.second}});
    root["most_active"] = active;
    // Unlike in the text summary, the name lists are written in full, with no limit.
    root["matched_unknown"] = summary.matched_unknown;
    root["unmatched"] = summary.unmatched;
    root["unmatched_combinational"] = summary.unmatched_combinational;
    root["saf"] = saf_path.empty() ? JSON(nullptr) : JSON(saf_path);
    // Names hold whatever bytes the netlist gave them: bytes that are no UTF-8 become U+FFFD.
    return root.dump(2, ' ', false, JSON::error_handler_t::replace) + "\n";
}
