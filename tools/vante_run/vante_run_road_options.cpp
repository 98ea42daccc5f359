// The command-line options of the clock road, the TBL table and the transient-current waveform.
#include "vante_run/vante_run_road_options.h"

#include "vante_run/vante_run_sdc.h"

// Handles one option per call in a fixed order: recognise the name, reject a value on a flag,
// fetch a missing value from the next argument, then check and store it. A return of 0 happens
// before *i or *options is touched, so the caller can offer the same argument to its other
// options. When a value comes from args, *i ends on that value, not past it, so the caller's loop
// still has to step once.
int vante_run_take_road_option(const std::string& name, bool has_value, const std::string& value,
                               const std::vector<std::string>& args, size_t* i,
                               VANTE_RUN_ROAD_OPTIONS* options, std::string* reason) {
    // An option that needs a value has to be listed here and also get its own branch below. The
    // name tests are exact, so an unlisted spelling falls through to the return of 0.
    const bool takes_value = name == "--sdc" || name == "--clock" || name == "--domain-mode" ||
                             name == "--tbl" || name == "--step-ns";
    const bool is_flag = name == "--clock-domain-dump" || name == "--transient-current";
    if (!takes_value && !is_flag && name != "--default-toggle")
        return 0;
    if (is_flag && has_value) {
        *reason = "option " + name + " takes no value";
        return -1;
    }
    std::string text = value;
    if (takes_value && !has_value) {
        if (*i + 1 >= args.size()) {
            *reason = "option " + name + " needs a value";
            return -1;
        }
        text = args[++*i];
    }
    // The look-ahead below and the later checks both write this variable, so it is parsed again
    // from text before use and does not carry a result from one step to the next.
    double number = 0.0;
    if (name == "--default-toggle") {
        // The value is optional, so the next argument is consumed only if it parses as a number.
        // In "--default-toggle 20 --sdc a.sdc" the 20 is taken; in "--default-toggle --sdc a.sdc"
        // nothing is, and the percentage becomes 12.5.
        if (!has_value && *i + 1 < args.size() && vante_run_parse_number(args[*i + 1], &number))
            text = args[++*i];
        else if (!has_value)
            text = "12.5";
        // The range is tested after the argument is taken, so "--default-toggle 150" is an error
        // rather than a default followed by a stray 150. Both 0 and 100 are accepted.
        if (!vante_run_parse_number(text, &number) || number < 0.0 || number > 100.0) {
            *reason = "--default-toggle " + text + ": a percentage from 0 to 100";
            return -1;
        }
        options->default_toggle = static_cast<float>(number);
        return 1;
    }
    // This catches "--sdc=" and an empty next argument. The options struct uses an empty string
    // for an option that was not given, so storing one would silently drop the request.
    if (takes_value && text.empty()) {
        *reason = "option " + name + " needs a value";
        return -1;
    }
    if (name == "--clock") {
        TDC_CLOCK_SETTING clock;
        // The parsed setting is thrown away and the text itself is stored; parsing here makes a
        // malformed clock fail while the command line is still being read.
        if (!vante_run_parse_clock_text(text, &clock, reason))
            return -1;
        options->clocks.push_back(text);
    } else if (name == "--sdc" || name == "--tbl") {
        // Both file options follow the same rule of one file per run. A non-empty field means the
        // option was already seen, which relies on the empty-value check above.
        std::string& single = name == "--sdc" ? options->sdc : options->tbl;
        if (!single.empty()) {
            *reason = "option " + name + " is given twice";
            return -1;
        }
        single = text;
    } else if (name == "--domain-mode") {
        if (text == "strict")
            options->domain_mode = STRICT;
        else if (text == "max")
            options->domain_mode = MAXIMUM_FREQUENCY;
        else if (text == "min")
            options->domain_mode = MINIMUM_FREQUENCY;
        else {
            *reason = "--domain-mode " + text + ": strict, max or min";
            return -1;
        }
    } else if (name == "--step-ns") {
        // Zero is refused because a step_ns of 0 in the options stands for the default of one time
        // unit.
        if (!vante_run_parse_number(text, &number) || !(number > 0.0)) {
            *reason = "--step-ns " + text + ": a duration above 0";
            return -1;
        }
        options->step_ns = number;
    } else if (name == "--clock-domain-dump") {
        options->clock_domain_dump = true;
    } else {
        // By elimination this is --transient-current: other names were turned away at the top,
        // returned early or matched a branch above. A new option without its own branch would land
        // here and switch the waveform on.
        options->transient_current = true;
    }
    return 1;
}

bool vante_run_check_road_options(const VANTE_RUN_ROAD_OPTIONS& options,
                                  const std::vector<std::string>& vcd_files, bool has_project,
                                  std::string* reason) {
    // A toggle of 0 percent counts as given, since the unset value is -1. Both options work on
    // clock domains, so they need at least one clock source.
    if (!options.has_clocks() && (options.default_toggle >= 0.0f || options.clock_domain_dump)) {
        *reason = "--default-toggle and --clock-domain-dump need clocks: give --sdc or --clock";
        return false;
    }
    // The run later takes the first VCD file for the table, so this check also guarantees that the
    // list is not empty there.
    if (!options.tbl.empty() && vcd_files.size() != 1) {
        *reason = "--tbl converts one VCD file: give exactly one --vcd";
        return false;
    }
    if (options.transient_current && vcd_files.empty() && !has_project) {
        *reason = "--transient-current needs VCD files: give --vcd or --project";
        return false;
    }
    // A stored step is above 0 only when the option was given, so the default of 0 passes with or
    // without the waveform.
    if (options.step_ns > 0.0 && !options.transient_current) {
        *reason = "--step-ns is the step of --transient-current";
        return false;
    }
    return true;
}

// The defaults, units and mode names in this text are plain literals, so a change to how an option
// is parsed has to be repeated here by hand.
std::string vante_run_road_usage() {
    return "Clocks (instead of, or beside, simulation files):\n"
           "  --sdc FILE            the create_clock commands of an SDC file (set_units -time\n"
           "                        is read too; other commands are skipped with a note)\n"
           "  --clock PORT=FREQ     a clock on an input port: 100MHz, 1.5GHz or a period 8ns\n"
           "                        (may be repeated; replaces an SDC clock of that port)\n"
           "  --default-toggle [PCT] every signal without a simulation or user value toggles\n"
           "                        at PCT percent of its clock domain's toggle rate (default\n"
           "                        12.5), with a static probability of 0.5\n"
           "  --domain-mode MODE    a signal in several clock domains: strict (no rate, the\n"
           "                        default), max (the fastest clock) or min (the slowest)\n"
           "  --clock-domain-dump   write power_clock_domain_info.dump\n"
           "Other VCD roads:\n"
           "  --tbl FILE            write the TBL vector table of the --vcd file\n"
           "  --transient-current   write transient_current_waveform.dump from the VCD files\n"
           "  --step-ns NS          the step duration of the current (default: one time unit\n"
           "                        of the VCD file)\n";
}
