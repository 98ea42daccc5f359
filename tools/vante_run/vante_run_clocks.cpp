// The clock road of the reference host.
#include "vante_run/vante_run_clocks.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_reportdb/rdb.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_timingclocks/tdc.h"
#include "hostlib_timingclocks/tdc_clock_settings.h"
#include "hostlib_timingnetlist/tdb.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "vante_run/vante_run_sdc.h"

#include <cstdio>
#include <memory>

namespace {

// Marks a missing rate throughout this file: l_domains stores it for a domain the calculator gave
// no rate, l_apply_defaults counts terminals that get it as indeterminate, and l_rate_text prints
// it as "no rate".
constexpr float l_open = POWER_FLOAT_OPEN;
constexpr float l_default_static_probability = 0.5f;
// Lookup key for the table that vante_run_clock_road copies into the report, so it has to match
// the panel's title exactly.
const char* const l_panel_name = "Indeterminate Toggle Rates";

// The FROM_USER_DEFAULT flags are not tested, so a value set by an earlier default pass counts as
// replaceable.
bool l_has_user_or_sim(const VANTE_OUTPUT_SIGNAL_DATA* data, VANTE_OUTPUT_SIGNAL_FLAG_ENUM user,
                       VANTE_OUTPUT_SIGNAL_FLAG_ENUM simulation) {
    return data->get_flag_value(user) || data->get_flag_value(simulation);
}

// The domains of the calculator's numbering: the clock sources with a terminal in node order,
// each named after the clock that has it as a target (user clocks by name, derived clocks by the
// terminal's path).
std::vector<VANTE_RUN_DOMAIN_COUNT> l_domains(const std::vector<float>& rates) {
    std::vector<VANTE_RUN_DOMAIN_COUNT> domains;
    const TDB_NETLIST* timing = tdc_get_accessories()->get_timing_netlist();
    if (timing == nullptr)
        return domains;
    TDC_CLOCK_UTIL* util = tdc_get_clock_util();
    const std::vector<TDC_CLOCK_SETTING>& settings = tdc_get_clock_settings()->get_clocks();
    std::vector<int> ids;
    util->get_clock_ids(ids);
    for (TDB_NODE* node : timing->get_nodes()) {
        // A node skipped here takes no number. If this filter differed from the calculator's,
        // every later domain would be paired with the wrong rate and terminal count.
        if (node == nullptr || !util->is_clock_node(node, false) ||
            node->get_any_oterm(2) == nullptr)
            continue;
        VANTE_RUN_DOMAIN_COUNT domain;
        // The id equals the position in the vector, which lets l_apply_defaults index
        // report->domains by domain id.
        domain.domain = static_cast<int>(domains.size());
        // The first clock id that targets the node gives the name. If none does, the name stays
        // empty but the domain is still added, so the numbering holds.
        for (int id : ids) {
            std::vector<TDB_NODE*> targets;
            util->get_clock_targets(id, targets);
            bool found = false;
            for (TDB_NODE* target : targets)
                found = found || target == node;
            if (!found)
                continue;
            // Ids below settings.size() are user clocks. With two settings, ids 0 and 1 take their
            // names, while id 2 takes the path of the node's terminal.
            domain.clock = id >= 0 && static_cast<size_t>(id) < settings.size()
                               ? settings[static_cast<size_t>(id)].name
                               : node->get_any_oterm(2)->get_string_hpath().c_str();
            break;
        }
        const size_t d = static_cast<size_t>(domain.domain);
        domain.toggle_rate = d < rates.size() ? rates[d] : l_open;
        domains.push_back(domain);
    }
    return domains;
}

// Values every valid power terminal without a simulation or user toggle rate from its domain.
void l_apply_defaults(VANTE_SA_DATA* sa_data, VANTE_CLOCK_DOMAIN_CALCULATOR* calc, float percent,
                      VANTE_RUN_CLOCK_REPORT* report) {
    CDB_ATOM_NETLIST* netlist = sa_data->get_atom_netlist();
    if (netlist == nullptr)
        return;
    // Indexed by the unique id of an output signal, not by terminal order.
    std::vector<int> domain_of_id;
    calc->get_clock_domain_ids(&domain_of_id);
    for (auto atom = netlist->begin_node_list(); atom != netlist->end_node_list(); ++atom) {
        if (*atom == nullptr)
            continue;
        for (auto it = (*atom)->begin_oterm(); it != (*atom)->end_oterm(); ++it) {
            CDB_ATOM_OTERM* oterm = *it;
            unsigned id = 0;
            VANTE_OUTPUT_SIGNAL_DATA* data = sa_data->get_output_signal_data(oterm);
            if (!vante_is_valid_power_term(oterm, false) || data == nullptr ||
                !sa_data->get_unique_id_for_output_signal(oterm, &id))
                continue;
            // Tested apart from the toggle rate and before its skip, so a terminal with a
            // simulated toggle rate but no probability still gets 0.5.
            if (!l_has_user_or_sim(data, STATIC_PROBABILITY_FROM_USER,
                                   STATIC_PROBABILITY_FROM_SIMULATION)) {
                data->set_static_probability(l_default_static_probability);
                data->set_flag_value(STATIC_PROBABILITY_FROM_USER_DEFAULT, true);
            }
            if (l_has_user_or_sim(data, TOGGLE_RATE_FROM_USER, TOGGLE_RATE_FROM_SIMULATION))
                continue;
            // Asked only after the skip above, so terminals that keep a user or simulation rate
            // are not marked for the indeterminate report.
            const float rate = calc->get_clock_domain_toggle_rate(oterm, true);
            // The exact comparison works because l_open is a marker, not a computed rate. The
            // terminal's toggle rate and its flags stay untouched.
            if (rate == l_open) {
                ++report->indeterminate;
                continue;
            }
            // With a domain rate of 2e8 and 12.5 percent, a clock net gets 2e8 and any other
            // terminal 2.5e7.
            data->set_toggle_rate(calc->is_clock_net(oterm) ? rate : rate * percent / 100.0f);
            data->set_flag_value(TOGGLE_RATE_FROM_USER_DEFAULT, true);
            ++report->relative;
            // An id beyond the table yields -1. Such a terminal is already in report->relative but
            // is added to no domain's count.
            const int domain = id < domain_of_id.size() ? domain_of_id[id] : -1;
            if (domain >= 0 && static_cast<size_t>(domain) < report->domains.size())
                ++report->domains[static_cast<size_t>(domain)].terminals;
        }
    }
}

std::string l_rate_text(float rate) {
    if (rate == l_open)
        return "no rate";
    char text[64];
    // A clock toggles twice per period, hence the division by 2.0e6: a rate of 2e8 prints as
    // "2e+08/s (100 MHz)".
    std::snprintf(text, sizeof text, "%.6g/s (%.6g MHz)", static_cast<double>(rate),
                  static_cast<double>(rate) / 2.0e6);
    return text;
}

} // namespace

bool vante_run_set_clock_settings(const VANTE_RUN_ROAD_OPTIONS& options,
                                  std::vector<std::string>* notes, std::string* error) {
    TDC_CLOCK_SETTINGS* settings = tdc_get_clock_settings();
    // Cleared before anything is parsed, so each early return leaves the settings empty.
    settings->clear();
    VANTE_RUN_SDC sdc;
    if (!options.sdc.empty() && !vante_run_read_sdc_file(options.sdc, &sdc, error))
        return false;
    // Parsed into a local list first: no clock is set until both the SDC file and every text have
    // been accepted.
    std::vector<TDC_CLOCK_SETTING> from_command_line;
    for (const std::string& text : options.clocks) {
        TDC_CLOCK_SETTING clock;
        if (!vante_run_parse_clock_text(text, &clock, error))
            return false;
        from_command_line.push_back(clock);
    }
    for (const TDC_CLOCK_SETTING& clock : sdc.clocks)
        settings->set_clock(clock);
    for (const TDC_CLOCK_SETTING& clock : from_command_line) {
        // Removal must precede set_clock, or it would take out the clock just added. Of two texts
        // for the same port, the later one wins. front() relies on the parser having filled in at
        // least one target.
        settings->remove_clocks_of_port(clock.targets.front().name);
        settings->set_clock(clock);
    }
    notes->insert(notes->end(), sdc.notes.begin(), sdc.notes.end());
    return true;
}

// Reads the global clock settings, so vante_run_set_clock_settings has to run first. Any earlier
// content of *report is discarded.
void vante_run_clock_road(VANTE_SA_DATA* sa_data, CMP_FACADE* facade,
                          const VANTE_RUN_ROAD_OPTIONS& options, VANTE_RUN_CLOCK_REPORT* report) {
    *report = VANTE_RUN_CLOCK_REPORT();
    report->clocks = tdc_get_clock_settings()->get_clocks().size();
    if (options.clock_domain_dump)
        hb_cfg_set("vante_clock_domain_dump", "on");

    // The panel needs a report to go to; the host program's design has none of its own.
    RDB_REPORT own_report;
    RDB_REPORT* previous_report = facade->get_report();
    if (previous_report == nullptr || previous_report->get_current_folder() == nullptr) {
        // The folder is needed because the panel is later looked up in the report's current
        // folder.
        own_report.hb_add_folder("Power");
        facade->hb_set_report(&own_report);
    }

    std::unique_ptr<VANTE_CLOCK_DOMAIN_CALCULATOR> calc(
        vante_create_vante_clock_domain_calculator(sa_data, facade, false, false));
    // Read after the calculator is created, since that step builds the timing netlist in which the
    // clock targets are looked up.
    for (const TDC_UNRESOLVED_TARGET& unresolved :
         tdc_get_clock_settings()->get_unresolved_targets())
        report->warnings.push_back(
            "clock " + unresolved.clock + ": the design has no " +
            (unresolved.target.kind == TDC_CLOCK_TARGET_PORT ? "port " : "net ") +
            unresolved.target.name);
    calc->set_clock_net_activity_from_clock_settings();
    calc->calculate_clock_domains(options.domain_mode);
    // Must come before l_apply_defaults, which asks is_clock_net to choose between the full rate
    // and the percentage.
    calc->find_clock_nets();
    std::vector<float> rates;
    calc->get_clock_domain_toggle_rates(&rates);
    // Filled before the defaults are applied, because l_apply_defaults counts terminals into these
    // rows.
    report->domains = l_domains(rates);
    // A negative percentage turns defaults off, leaving the domains listed with zero terminals.
    // Zero still runs and gives non-clock terminals a rate of 0.
    if (options.default_toggle >= 0.0f) {
        l_apply_defaults(sa_data, calc.get(), options.default_toggle, report);
        calc->report_indeterminate_toggle_rates();
        const RDB_FOLDER_OBJECT* folder = facade->get_report()->get_current_folder();
        const RDB_TABLE_OBJECT* panel = folder->hb_find_table(l_panel_name);
        if (panel != nullptr)
            report->panel = hb_rdb_format_table(*panel);
    }
    // The calculator was given the facade, so it is destroyed while the report it worked with is
    // still installed.
    calc.reset();
    // own_report dies on return, so the facade must not keep pointing to it. This restores a null
    // report too.
    facade->hb_set_report(previous_report);
}

std::string vante_run_format_clock_report(const VANTE_RUN_CLOCK_REPORT& report) {
    std::string text = "Clock domains (" + std::to_string(report.clocks) + " clock" +
                       (report.clocks == 1 ? "" : "s") + " set)\n";
    for (const VANTE_RUN_DOMAIN_COUNT& domain : report.domains) {
        // A row reads, for example, "domain 0  clk  2e+08/s (100 MHz): 1 terminal valued relative
        // to it".
        text += "  domain " + std::to_string(domain.domain) + "  " + domain.clock + "  " +
                l_rate_text(domain.toggle_rate) + ": " + std::to_string(domain.terminals) +
                " terminal" + (domain.terminals == 1 ? "" : "s") + " valued relative to it\n";
    }
    text += "  Terminals with clock-relative values: " + std::to_string(report.relative) + "\n";
    text +=
        "  Terminals without a usable clock domain: " + std::to_string(report.indeterminate) + "\n";
    if (!report.panel.empty())
        text += report.panel + "\n";
    return text;
}
