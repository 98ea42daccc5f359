// SDC clocks and --clock options into the host's clock settings.
#include "vante_run/vante_run_sdc.h"

#include "hostlib_files/fio.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// The largest SDC file read: constraint files are small, a device or a growing file is not one.
constexpr size_t l_max_sdc_bytes = size_t{64} << 20;

// One word of a command: its text (braces and brackets removed from the outside) and its form.
enum WORD_FORM { WORD_PLAIN, WORD_BRACED, WORD_BRACKETED };
struct WORD {
    std::string text;
    // A quoted word also keeps WORD_PLAIN, so later checks treat "clk" in quotes like a bare clk.
    // Only words that open with a brace or bracket get another form.
    WORD_FORM form = WORD_PLAIN;
};

// One command: its words and the line it starts on.
struct COMMAND {
    std::vector<WORD> words;
    // Kept from the first word, so an error in a command continued over several lines points at
    // its beginning.
    int line = 0;
};

std::string l_where(const std::string& source, int line) {
    return source + ":" + std::to_string(line) + ": ";
}

// Splits the text into commands: words separated by blanks, commands by line ends (not after a
// backslash) and ';', '#' at the start of a command comments out the rest of its line, and
// {...} and [...] nest. False with the line of a brace or bracket that is not closed.
bool l_split(const std::string& text, std::vector<COMMAND>* commands, int* bad_line) {
    COMMAND command;
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    // Empty commands are dropped here, so blank lines and repeated semicolons leave no trace and a
    // stored command has at least one word. Code that reads words[0] relies on this.
    auto end_command = [&]() {
        if (!command.words.empty())
            commands->push_back(command);
        command = COMMAND();
    };
    while (i < n) {
        const char c = text[i];
        if (c == '\\' && i + 1 < n && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
            // A continuation is skipped as two characters, or three for a CR LF pair. The line is
            // counted but the command stays open, so the next words join it.
            i += text[i + 1] == '\r' && i + 2 < n && text[i + 2] == '\n' ? 3 : 2;
            ++line;
            continue;
        }
        if (c == '\n' || c == ';') {
            end_command();
            line += c == '\n' ? 1 : 0;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // A '#' after the first word of a command is ordinary text, as in a net name. The line end
        // is left in place so that the branch above still counts it and ends the command.
        if (c == '#' && command.words.empty()) {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        if (command.words.empty())
            command.line = line;
        WORD word;
        if (c == '{' || c == '[') {
            const char open = c;
            const char close = c == '{' ? '}' : ']';
            // The scan advances line across line breaks, so the opening line is saved for the
            // error about an unclosed brace or bracket.
            const int start_line = line;
            int depth = 1;
            size_t j = i + 1;
            for (; j < n && depth > 0; ++j) {
                // Only the kind that opened the word is counted. In [get_ports {a b}] the braces
                // pass through as text and are split again when the targets are read; in
                // [get_ports clk[0]] the inner pair raises the depth to 2 and back.
                depth += text[j] == open ? 1 : (text[j] == close ? -1 : 0);
                line += text[j] == '\n' ? 1 : 0;
            }
            if (depth > 0) {
                *bad_line = start_line;
                return false;
            }
            // j is one past the closing character, so two characters are dropped from the length.
            // For "{a b}" at i = 0, j is 5 and the text is the three characters from index 1, "a
            // b".
            word.text = text.substr(i + 1, j - i - 2);
            word.form = open == '{' ? WORD_BRACED : WORD_BRACKETED;
            i = j;
        } else if (c == '"') {
            size_t j = i + 1;
            while (j < n && text[j] != '"') {
                line += text[j] == '\n' ? 1 : 0;
                ++j;
            }
            word.text = text.substr(i + 1, j - i - 1);
            i = j < n ? j + 1 : j;
        } else {
            size_t j = i;
            // Brackets inside a plain word do not end it, so clk[0] stays one name. A ';' does end
            // it and is left for the next pass, which closes the command.
            while (j < n && !std::isspace(static_cast<unsigned char>(text[j])) && text[j] != ';')
                ++j;
            word.text = text.substr(i, j - i);
            i = j;
        }
        command.words.push_back(word);
    }
    // The last command may end with the text instead of a line end, so it is stored here.
    end_command();
    return true;
}

// The blank-separated items of a word.
std::vector<std::string> l_items(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> items;
    std::string item;
    while (in >> item)
        items.push_back(item);
    return items;
}

std::string l_lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Picoseconds of a time unit; 0 for an unknown unit.
double l_unit_ps(const std::string& unit) {
    const std::string lower = l_lower(unit);
    if (lower == "ps")
        return 1.0;
    if (lower == "ns")
        return 1e3;
    if (lower == "us")
        return 1e6;
    if (lower == "ms")
        return 1e9;
    if (lower == "s")
        return 1e12;
    return 0.0;
}

// A period in whole picoseconds; false with the reason when it is not above 0 or out of range.
bool l_period_ps(double period_ps, const std::string& shown, int* result, std::string* reason) {
    // Written as a negated comparison so that a NaN is refused as well, which "period_ps <= 0.0"
    // would let through.
    if (!(period_ps > 0.0)) {
        *reason = "the period " + shown + " is not above 0";
        return false;
    }
    const double rounded = std::round(period_ps);
    // Checked after rounding and before the cast, because converting a double outside the range of
    // int is undefined. A period of 0.4 ps rounds to 0 and is refused, while 0.5 ps rounds to 1
    // and passes.
    if (rounded < 1.0 || rounded > static_cast<double>(INT_MAX)) {
        *reason = "the period " + shown + " is outside 1 ps .. 2147483647 ps";
        return false;
    }
    *result = static_cast<int>(rounded);
    return true;
}

// The targets of a bracketed word: [get_ports X] or [get_nets X], X one name or a braced list.
bool l_targets(const std::string& text, std::vector<TDC_CLOCK_TARGET>* targets,
               std::string* reason) {
    std::vector<COMMAND> inner;
    int bad_line = 0;
    // The bracket's contents go through the same splitter and must form exactly one command, so
    // "get_ports a; get_ports b" is refused. The test also guarantees that words[0] exists.
    if (!l_split(text, &inner, &bad_line) || inner.size() != 1) {
        *reason = "a target must be [get_ports ...] or [get_nets ...]";
        return false;
    }
    const std::vector<WORD>& words = inner[0].words;
    // One object serves the whole command: the kind is set once, and only the name changes for
    // each copy pushed. "get_ports {a b}" yields two port targets, a and b.
    TDC_CLOCK_TARGET target;
    if (words[0].text == "get_ports")
        target.kind = TDC_CLOCK_TARGET_PORT;
    else if (words[0].text == "get_nets")
        target.kind = TDC_CLOCK_TARGET_NET;
    else {
        *reason =
            "a target must be [get_ports ...] or [get_nets ...], not [" + words[0].text + " ...]";
        return false;
    }
    size_t names = 0;
    for (size_t w = 1; w < words.size(); ++w) {
        // A leading '-' marks an option only in a plain word, so a name that begins with '-' can
        // still be given inside braces.
        if (words[w].form == WORD_PLAIN && !words[w].text.empty() && words[w].text[0] == '-') {
            *reason = words[0].text + ": unknown option " + words[w].text;
            return false;
        }
        if (words[w].form == WORD_BRACKETED ||
            (words[w].form == WORD_PLAIN && words[w].text.empty())) {
            *reason = words[0].text + ": a name must be a word or a braced list of words";
            return false;
        }
        const std::vector<std::string> items = words[w].form == WORD_BRACED
                                                   ? l_items(words[w].text)
                                                   : std::vector<std::string>{words[w].text};
        // Targets are appended as they are found, so a fault in a later word leaves earlier ones
        // in the vector. The caller then fails too and its clock is discarded.
        for (const std::string& item : items) {
            target.name = item;
            targets->push_back(target);
            ++names;
        }
    }
    // Reached with an empty list as well, such as "get_ports {}", which has a word but no items.
    if (names == 0) {
        *reason = words[0].text + " names nothing";
        return false;
    }
    return true;
}

// One create_clock command in the current unit (picoseconds per unit).
bool l_create_clock(const COMMAND& command, double unit_ps, TDC_CLOCK_SETTING* clock,
                    std::string* reason) {
    const std::vector<WORD>& words = command.words;
    bool has_period = false;
    double period = 0.0;
    std::string period_text;
    std::vector<double> edges;
    // Options and targets may come in any order. Several bracketed words add up in one target
    // list, and a repeated option overwrites its earlier value.
    for (size_t w = 1; w < words.size(); ++w) {
        const WORD& word = words[w];
        if (word.form == WORD_BRACKETED) {
            if (!l_targets(word.text, &clock->targets, reason))
                return false;
            continue;
        }
        if (word.form == WORD_BRACED || word.text.empty() || word.text[0] != '-') {
            *reason = "a target must be [get_ports ...] or [get_nets ...], not " + word.text;
            return false;
        }
        // Accepted and ignored here; whether a clock replaces an earlier one is decided by its
        // name in the caller.
        if (word.text == "-add")
            continue;
        if (word.text != "-name" && word.text != "-period" && word.text != "-waveform" &&
            word.text != "-comment") {
            *reason = "create_clock: unknown option " + word.text;
            return false;
        }
        if (w + 1 >= words.size()) {
            *reason = "create_clock: " + word.text + " needs a value";
            return false;
        }
        // The value is consumed whatever it looks like, so "-period -5" is read as the number -5
        // and refused by the period check, not as an unknown option. The value of -comment is
        // skipped because no branch below uses it.
        const WORD& value = words[++w];
        if (word.text == "-name") {
            if (value.text.empty() || value.form == WORD_BRACKETED) {
                *reason = "create_clock: -name needs a name";
                return false;
            }
            clock->name = value.text;
        } else if (word.text == "-period") {
            period_text = value.text;
            if (!vante_run_parse_number(value.text, &period)) {
                *reason = "create_clock: the period " + value.text + " is not a number";
                return false;
            }
            has_period = true;
        } else if (word.text == "-waveform") {
            // Cleared so that a second -waveform replaces the first instead of adding up to four
            // edges.
            edges.clear();
            for (const std::string& item : l_items(value.text)) {
                double edge = 0.0;
                if (!vante_run_parse_number(item, &edge)) {
                    *reason = "create_clock: the waveform edge " + item + " is not a number";
                    return false;
                }
                edges.push_back(edge);
            }
            if (edges.size() != 2) {
                *reason = "create_clock: the waveform needs two edges {rise fall}";
                return false;
            }
        }
    }
    if (!has_period) {
        *reason = "create_clock: no -period";
        return false;
    }
    // This waits until the loop has seen all words, since a target may follow the options. The
    // first target lends its name, so "create_clock -period 8 [get_ports clk]" defines clock clk;
    // with neither a name nor a target there is nothing to identify the clock by.
    if (clock->name.empty()) {
        if (clock->targets.empty()) {
            *reason = "create_clock: a clock without targets needs -name";
            return false;
        }
        clock->name = clock->targets.front().name;
    }
    std::string why;
    // The unit is applied here: a period of 8 with 1000 ps per unit gives 8000 ps. The original
    // text is passed along so that the error shows what the user wrote.
    if (!l_period_ps(period * unit_ps, period_text, &clock->period_ps, &why)) {
        *reason = "create_clock: " + why + " (clock " + clock->name + ")";
        return false;
    }
    clock->duty_cycle = 0.5;
    if (!edges.empty()) {
        // The edges and the period are still in the file's unit, so they compare directly. The
        // high time has to be shorter than a full period, which together with the second test
        // keeps the duty cycle strictly between 0 and 1.
        if (!(edges[0] >= 0.0 && edges[1] > edges[0] && edges[1] - edges[0] < period)) {
            *reason = "create_clock: the waveform of clock " + clock->name +
                      " must rise at 0 or later and fall after it, within one period";
            return false;
        }
        // The ratio needs no unit conversion. Edges {0 2} with a period of 8 give 0.25, and {2 6}
        // give 0.5; the position of the rise itself is not kept.
        clock->duty_cycle = (edges[1] - edges[0]) / period;
    }
    return true;
}

} // namespace

// Commands are applied in file order to a local result, and *sdc is assigned only at the end, so a
// fault halfway leaves the caller's value as it was.
bool vante_run_read_sdc_text(const std::string& text, const std::string& source, VANTE_RUN_SDC* sdc,
                             std::string* error) {
    std::vector<COMMAND> commands;
    int bad_line = 0;
    if (!l_split(text, &commands, &bad_line)) {
        *error = l_where(source, bad_line) + "a brace or bracket is not closed";
        return false;
    }
    VANTE_RUN_SDC result;
    // Periods are in nanoseconds until a set_units command says otherwise.
    double unit_ps = 1e3;
    for (const COMMAND& command : commands) {
        const std::string& name = command.words[0].text;
        std::string reason;
        if (name == "create_clock") {
            TDC_CLOCK_SETTING clock;
            if (!l_create_clock(command, unit_ps, &clock, &reason)) {
                *error = l_where(source, command.line) + reason;
                return false;
            }
            bool replaced = false;
            // A later clock of the same name takes the earlier one's place in the list, so names
            // stay unique and the order is that of first appearance.
            for (TDC_CLOCK_SETTING& known : result.clocks)
                if (known.name == clock.name) {
                    known = clock;
                    replaced = true;
                }
            if (!replaced)
                result.clocks.push_back(clock);
        } else if (name == "set_units") {
            // The loop stops one word early because -time needs a word after it. Other set_units
            // options are passed over without a note.
            for (size_t w = 1; w + 1 < command.words.size(); ++w) {
                if (command.words[w].text != "-time")
                    continue;
                const double unit = l_unit_ps(command.words[w + 1].text);
                if (unit == 0.0) {
                    *error = l_where(source, command.line) + "set_units: unknown time unit " +
                             command.words[w + 1].text + " (ps, ns, us, ms or s)";
                    return false;
                }
                // This affects only the create_clock commands that follow; clocks already read
                // hold their period in picoseconds.
                unit_ps = unit;
            }
        } else {
            result.notes.push_back(l_where(source, command.line) + name +
                                   " skipped (only create_clock and set_units are read)");
        }
    }
    *sdc = result;
    return true;
}

bool vante_run_read_sdc_file(const std::string& path, VANTE_RUN_SDC* sdc, std::string* error) {
    std::string text;
    std::string reason;
    if (!fio_read_whole_file(path.c_str(), l_max_sdc_bytes, &text, &reason)) {
        *error = path + ":0: cannot read the SDC file: " + reason;
        return false;
    }
    return vante_run_read_sdc_text(text, path, sdc, error);
}

bool vante_run_parse_clock_text(const std::string& text, TDC_CLOCK_SETTING* clock,
                                std::string* error) {
    // The first '=' separates the parts, so a port name cannot contain one. A missing or leading
    // '=' leaves no port and is refused.
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        *error = "--clock " + text + ": give PORT=FREQ, e.g. clk=100MHz";
        return false;
    }
    const std::string port = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    size_t unit_at = value.size();
    // Letters are walked back from the end to find the unit: "1.5GHz" splits into "1.5" and "ghz".
    // A value without letters gets an empty unit, which is refused below.
    while (unit_at > 0 && std::isalpha(static_cast<unsigned char>(value[unit_at - 1])))
        --unit_at;
    const std::string unit = l_lower(value.substr(unit_at));
    std::string number_text = value.substr(0, unit_at);
    // Blanks between number and unit are dropped because the number parser rejects trailing
    // characters; "100 MHz" therefore works like "100MHz".
    while (!number_text.empty() && std::isspace(static_cast<unsigned char>(number_text.back())))
        number_text.pop_back();
    double number = 0.0;
    if (!vante_run_parse_number(number_text, &number) ||
        (unit != "mhz" && unit != "ghz" && unit != "ns")) {
        *error = "--clock " + text +
                 ": the frequency must be a number with MHz or GHz, or a "
                 "period with ns";
        return false;
    }
    double period_ps = 0.0;
    if (unit == "ns")
        period_ps = number * 1e3;
    else if (number > 0.0)
        period_ps = (unit == "mhz" ? 1e6 : 1e3) / number;
    TDC_CLOCK_SETTING result;
    std::string why;
    if (!l_period_ps(period_ps, value, &result.period_ps, &why)) {
        *error = "--clock " + text + ": " + why;
        return false;
    }
    // The port serves as both the clock's name and its single target, with an even duty cycle
    // since the text has no place for another.
    result.name = port;
    result.duty_cycle = 0.5;
    result.targets.push_back(TDC_CLOCK_TARGET{TDC_CLOCK_TARGET_PORT, port});
    *clock = result;
    return true;
}

// *value may be overwritten even when the result is false, so callers must not rely on its earlier
// content after a failure.
bool vante_run_parse_number(const std::string& text, double* value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "12.5x" fails. The finite test refuses "inf", "nan" and
    // overflows such as "1e999", which strtod itself accepts.
    return end == text.c_str() + text.size() && std::isfinite(*value);
}
