// The command line of vante_run: options with a value take it as the next argument or after "=".
#include "vante_run/vante_run_options.h"

namespace {

// Options that take a value, and where it goes.
bool l_value_option(const std::string& name, VANTE_RUN_OPTIONS* options, std::string** single,
                    std::vector<std::string>** list) {
    *single = nullptr;
    *list = nullptr;
    // On true exactly one of the two pointers is set, and the parser relies on it: it appends when
    // list is set and otherwise dereferences single without a test. A new option with one value
    // needs only a branch here, plus its line in the usage text.
    if (name == "--vcd")
        *list = &options->vcd_files;
    else if (name == "--saf")
        *list = &options->saf_files;
    else if (name == "--project")
        *single = &options->project;
    else if (name == "--settings")
        *single = &options->settings;
    else if (name == "--top")
        *single = &options->top;
    else if (name == "--output" || name == "-o")
        *single = &options->output;
    else if (name == "--json")
        *single = &options->json;
    else if (name == "--name-matching-files")
        *single = &options->name_matching_dir;
    else
        return false;
    return true;
}

} // namespace

// Works in three steps: a scan for help and version, a walk that stores each option as it is read,
// and checks between options once all are known. Pass a fresh options object, because a text field
// that is already filled counts as given. After false, the fields read before the error stay set.
bool vante_run_parse_options(const std::vector<std::string>& args, VANTE_RUN_OPTIONS* options,
                             std::string* reason) {
    // A separate pass comes first so that help and version win over any error elsewhere on the
    // line. It looks at every argument, also one standing behind "--" or after an option that
    // takes a value, and the first match decides which flag is set.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            options->help = true;
            return true;
        }
        if (arg == "--version") {
            options->version = true;
            return true;
        }
    }
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Everything behind "--" is positional, which is how a netlist whose name starts with a
        // dash can be given.
        if (arg == "--") {
            positional.insert(positional.end(), args.begin() + static_cast<long>(i) + 1,
                              args.end());
            break;
        }
        // The size test comes first so that arg[0] is read only when it exists. It also makes an
        // empty argument and a lone "-" positional.
        if (arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        std::string value;
        bool has_value = false;
        const size_t equals = arg.find('=');
        // Only long options are split, at the first "=", so "--top=a=b" gives the value "a=b"
        // while "-o=x" stays whole. has_value is kept apart from value because "--json=" has a
        // value, though an empty one, and must not take the next argument instead.
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            has_value = true;
        }
        // Handled before the table of options because it takes two arguments. Neither may be
        // empty, since an empty window_start means no window further down. Only a leading "--"
        // marks a value as missing, so a single dash is let through.
        if (arg == "--window" && !has_value) {
            // Two values: the start and the end of the window.
            if (i + 2 >= args.size() || args[i + 1].empty() || args[i + 2].empty() ||
                args[i + 1].compare(0, 2, "--") == 0 || args[i + 2].compare(0, 2, "--") == 0) {
                *reason = "option --window needs two values, START and END";
                return false;
            }
            if (!options->window_start.empty()) {
                *reason = "option --window is given twice";
                return false;
            }
            options->window_start = args[i + 1];
            options->window_end = args[i + 2];
            // Steps over both values: with --window at index 3, i becomes 5 and the loop's own
            // increment goes on at 6.
            i += 2;
            continue;
        }
        std::string* single = nullptr;
        std::vector<std::string>* list = nullptr;
        if (l_value_option(arg, options, &single, &list)) {
            // Without "=", the next argument is taken as it stands, even if it begins with a dash.
            // The increment keeps the loop from reading it again as an option.
            if (!has_value) {
                if (i + 1 >= args.size()) {
                    *reason = "option " + arg + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            // An empty value is refused in both spellings, because an empty text field stands for
            // an option that was not given.
            if (value.empty()) {
                *reason = "option " + arg + " needs a value";
                return false;
            }
            // Options with a list may be repeated and keep their order. The others may be given
            // once, and a non-empty field is the sign that they already were.
            if (list != nullptr) {
                list->push_back(value);
            } else if (single->empty()) {
                *single = value;
            } else {
                *reason = "option " + arg + " is given twice";
                return false;
            }
            continue;
        }
        // Zero means the option is not one of the road options and the flags below get their turn;
        // a negative result ends the parse, a positive one means it was dealt with. The index goes
        // by pointer so that the call can step over arguments it uses.
        const int road = vante_run_take_road_option(arg, has_value, value, args, &i,
                                                    &options->roads, reason);
        if (road != 0) {
            if (road < 0)
                return false;
            continue;
        }
        // Only plain flags are left at this point, so "--quiet=1" is refused here instead of being
        // read as "--quiet".
        if (has_value) {
            *reason = "option " + arg + " takes no value";
            return false;
        }
        if (arg == "--no-output")
            options->no_output = true;
        else if (arg == "--glitch-filtering")
            options->glitch_filtering = true;
        else if (arg == "--continue-on-missing")
            options->continue_on_missing = true;
        else if (arg == "--quiet" || arg == "-q")
            options->quiet = true;
        else if (arg == "--no-progress")
            options->progress = false;
        else {
            *reason = "unknown option " + arg;
            return false;
        }
    }
    // The checks from here on need the whole command line, so the order in which options were
    // given does not matter to them.
    if (positional.empty()) {
        *reason = "no netlist given";
        return false;
    }
    if (positional.size() > 1) {
        *reason = "one netlist only (also given: " + positional[1] + ")";
        return false;
    }
    options->netlist = positional[0];
    // Clocks count as a source of activity, so a run without any simulation file is accepted when
    // the road options hold some.
    if (options->vcd_files.empty() && options->saf_files.empty() && options->project.empty() &&
        !options->roads.has_clocks()) {
        *reason = "no simulation files or clocks: give --vcd, --saf, --project, --sdc or --clock";
        return false;
    }
    if (!vante_run_check_road_options(options->roads, options->vcd_files,
                                      !options->project.empty(), reason))
        return false;
    // window_start alone tells whether a window was given, as the walk stores both ends together
    // and never an empty one.
    if (!options->window_start.empty()) {
        if (options->vcd_files.empty()) {
            *reason = "--window applies to the --vcd files, and none is given";
            return false;
        }
        if (!options->project.empty()) {
            *reason = "--window applies to the --vcd files of the command line; a project file "
                      "gives the windows of its own entries";
            return false;
        }
        if (options->glitch_filtering) {
            *reason = "--window and --glitch-filtering exclude each other (files with a window "
                      "are read as project entries, which filter no glitches)";
            return false;
        }
        // With a window the names travel as project entries, where a double quote ends a quoted
        // word, so a name holding one is turned down before it gets there.
        for (const std::string& file : options->vcd_files) {
            if (file.find('"') != std::string::npos) {
                *reason = "--window: the file name " + file + " holds a quote";
                return false;
            }
        }
    }
    if (options->no_output && !options->output.empty()) {
        *reason = "--output and --no-output exclude each other";
        return false;
    }
    return true;
}

// The text is kept by hand beside the parser: an option added to the table or the flags above
// shows up in the help only when it is written here too. The road options bring their own part,
// which is set between the simulation files and the general options.
std::string vante_run_usage() {
    return std::string("Usage: vante_run [options] NETLIST.json\n"
           "\n"
           "Runs the signal-activity analysis of a synthesised design (a Yosys JSON netlist,\n"
           "write_json after synth) on its simulation files and writes the activity of every\n"
           "signal to a Signal Activity File.\n"
           "\n"
           "Simulation files (at least one of these, or clocks):\n"
           "  --vcd FILE            a VCD or extended VCD file, applied to the whole design\n"
           "                        (may be repeated; the files of one design are averaged)\n"
           "  --saf FILE            a Signal Activity File, applied to the whole design (may be\n"
           "                        repeated; read before the VCD files)\n"
           "  --project FILE        a project file: one entry per input file with its type,\n"
           "                        entity and time window, e.g.\n"
           "                          file sample_window.vcd type vcd entity sample_top "
           "start 20us end 35us\n"
           "                        (file names relative to the project file), and project\n"
           "                        assignments (global/section/instance lines)\n") +
           vante_run_road_usage() +
           "Options:\n"
           "  --settings FILE       settings (INI variables), one name=value a line\n"
           "  --top MODULE          the module of the netlist to load (default: the top module)\n"
           "  -o, --output FILE     the Signal Activity File to write (default: <top>.saf)\n"
           "  --no-output           write no Signal Activity File\n"
           "  --window START END    read the --vcd files only from START to END (times with\n"
           "                        a unit, as in project files: --window 20us 35us)\n"
           "  --glitch-filtering    filter glitches in the VCD files of the command line\n"
           "  --continue-on-missing a missing input file is a warning and the run goes on\n"
           "  -q, --quiet           leave info messages out\n"
           "  --no-progress         draw no progress bar\n"
           "  --json FILE           write the summary and the per-file report as JSON to FILE\n"
           "  --name-matching-files DIR\n"
           "                        write the three name-matching files of the VCD files into\n"
           "                        DIR, every name in full\n"
           "  --version             the version of the program\n"
           "  -h, --help            this text\n"
           "\n"
           "Exit status: 0 the analysis succeeded, 1 it failed (the messages say why), 2 the\n"
           "command line is wrong.\n";
}
