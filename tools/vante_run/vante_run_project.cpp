// Project files of the reference host. Entry lines ("file ...") are read here; every other line
// goes to the host's project-file loader with the entry lines blanked, so that its line numbers
// stay those of the file. The entries are checked in full before the project is replaced, then
// written as new-style assignments under the write lock of the assignment manager.
#include "vante_run/vante_run_project.h"

#include "hostlib_assignments/acf.h"
#include "hostlib_files/fio.h"
#include "hostlib_widetime/big_time.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Assignment variables of the power input files.
constexpr int l_var_input_files_used = 1325; // bool: the project uses input files
constexpr int l_var_file_type = 1326;        // section enum: 363 VCD, 395 SAF
constexpr int l_var_file_name = 1327;        // section text
constexpr int l_var_start_time = 1328;       // section text
constexpr int l_var_end_time = 1329;         // section text
constexpr int l_var_file_entity = 1330;      // instance text: the section applied to the target
constexpr int l_var_top_entity = 311;        // global text: top-level entity name
constexpr int l_type_vcd = 363;
constexpr int l_type_saf = 395;
constexpr int l_section_type_input_files = 14;

// The most input files an analysis takes: the input-file manager numbers them with 16 bits.
constexpr size_t l_max_entries = std::numeric_limits<unsigned short>::max();
// The largest project file read; far above any real project, it only stops a device or a file
// that grows without end from being read on.
constexpr size_t l_max_project_bytes = size_t{256} << 20;

ACF_VARIABLE_TYPE_ENUM l_var(int number) {
    return static_cast<ACF_VARIABLE_TYPE_ENUM>(number);
}

// One input-file entry of the project.
struct L_ENTRY {
    int line = 0;           // line of the file
    std::string file;       // file name, as the manager will be given it
    int type = 0;           // 363, 395, or 0 (from the file name's extension)
    std::string entity;     // target instance; "" = the design root
    std::string start_time; // window start text; "" = none
    std::string end_time;   // window end text; "" = none
};

bool l_fail(std::string* reason, const std::string& text) {
    *reason = text;
    return false;
}

bool l_is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words: blanks separate words; a word in double quotes may hold anything,
// with \" \\ \n \t \r standing for those characters. False with a reason for an unended quote
// or an unknown escape.
bool l_split_words(const std::string& line, std::vector<std::string>* words, std::string* reason) {
    size_t i = 0;
    while (true) {
        while (i < line.size() && l_is_blank(line[i]))
            ++i;
        if (i >= line.size())
            return true;
        std::string word;
        if (line[i] != '"') {
            while (i < line.size() && !l_is_blank(line[i]))
                word.push_back(line[i++]);
            words->push_back(word);
            continue;
        }
        ++i;
        bool closed = false;
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                word.push_back(c);
                continue;
            }
            if (i >= line.size())
                break;
            const char e = line[i++];
            if (e == '"' || e == '\\')
                word.push_back(e);
            else if (e == 'n')
                word.push_back('\n');
            else if (e == 't')
                word.push_back('\t');
            else if (e == 'r')
                word.push_back('\r');
            else
                return l_fail(reason, std::string("unknown escape \\") + e + " in a quoted word");
        }
        if (!closed) {
            *reason = "a quoted word is not closed";
            return false;
        }
        if (i < line.size() && !l_is_blank(line[i])) {
            *reason = "a quoted word must be followed by a blank";
            return false;
        }
        words->push_back(word);
    }
}

std::string l_lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A time text of a window: it must read as a wide time.
bool l_valid_time(const std::string& text, BIG_TIME* time) {
    *time = BIG_TIME(text.c_str(), true);
    return time->hb_is_valid();
}

// Reads the words of a "file" line into an entry; false with a reason.
bool l_read_entry(const std::vector<std::string>& words, const std::string& base_dir,
                  L_ENTRY* entry, std::string* reason) {
    if (words.size() < 2 || words[1].empty()) {
        *reason = "a file entry needs a file name: file <path> [type vcd|saf] [entity <instance>] "
                  "[start <time>] [end <time>]";
        return false;
    }
    entry->file = words[1];
    if (!base_dir.empty() && entry->file[0] != '/')
        entry->file = (std::filesystem::path(base_dir) / entry->file).lexically_normal().string();
    std::set<std::string> seen;
    for (size_t i = 2; i < words.size(); i += 2) {
        const std::string& key = words[i];
        if (key != "type" && key != "entity" && key != "start" && key != "end") {
            *reason = "unknown word \"" + key + "\" in a file entry (type, entity, start or end)";
            return false;
        }
        if (i + 1 >= words.size() || words[i + 1].empty()) {
            *reason = "\"" + key + "\" needs a value";
            return false;
        }
        if (!seen.insert(key).second) {
            *reason = "\"" + key + "\" is given twice";
            return false;
        }
        const std::string& value = words[i + 1];
        if (key == "type") {
            const std::string type = l_lower(value);
            if (type != "vcd" && type != "saf") {
                *reason = "file type \"" + value + "\" is neither vcd nor saf";
                return false;
            }
            entry->type = type == "vcd" ? l_type_vcd : l_type_saf;
        } else if (key == "entity") {
            entry->entity = value;
        } else {
            BIG_TIME time;
            if (!l_valid_time(value, &time)) {
                *reason =
                    key + " time \"" + value + "\" is not a time (for example 20us or 1500 ns)";
                return false;
            }
            (key == "start" ? entry->start_time : entry->end_time) = value;
        }
    }
    BIG_TIME start;
    BIG_TIME end;
    if (!entry->start_time.empty() && !entry->end_time.empty() &&
        l_valid_time(entry->start_time, &start) && l_valid_time(entry->end_time, &end) &&
        end.get_storage_number() < start.get_storage_number()) {
        *reason = "the window ends before it starts";
        return false;
    }
    return true;
}

// The text with every byte outside printable ASCII written as \xNN, so that a file's raw bytes
// never reach the terminal.
std::string l_escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            escaped += c;
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(byte));
        escaped += hex;
    }
    return escaped;
}

// The identifiers given so far: the used ones, and per base the next number to try behind it.
struct L_SECTION_IDS {
    std::set<std::string> used;
    std::map<std::string, int> next_number;
};

// A section identifier for a file name: its last path component in lower case, or with "_<n>"
// behind it when that identifier is in use.
std::string l_section_id(const std::string& file, L_SECTION_IDS* ids) {
    const size_t slash = file.find_last_of('/');
    std::string base = l_lower(slash == std::string::npos ? file : file.substr(slash + 1));
    if (base.empty())
        base = "file";
    ACF_MANAGER* acf = ACF_MANAGER::get_acf_manager();
    const auto in_use = [&](const std::string& id) {
        return ids->used.count(id) != 0 ||
               (acf != nullptr &&
                acf->check_if_assignments_exist_for_section(
                    static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(l_section_type_input_files),
                    id.c_str()));
    };
    // Numbers behind a base are tried on from the last one given, so many entries of one file
    // cost one try each.
    std::string id = base;
    int& n = ids->next_number[base];
    while (in_use(id))
        id = base + "_" + std::to_string(n++);
    ids->used.insert(id);
    return id;
}

bool l_write_global(ACF_MANAGER* acf, int variable, const std::string& value,
                    const std::string& section, const std::string& entity) {
    ACF_MGR_INPUT_PARAMETERS params;
    params.set_variable(l_var(variable));
    params.set_value(value.c_str());
    params.set_section_id(section.c_str());
    params.set_entity(entity.c_str());
    return acf->set_global_assignment(params);
}

// Writes the new-style assignments of the entries; false when the manager refuses one.
bool l_write_entries(const std::vector<L_ENTRY>& entries, const std::string& root_name,
                     const std::string& top_entity) {
    ACF_MANAGER* acf = ACF_MANAGER::get_acf_manager();
    if (acf == nullptr)
        return false;
    acf->write_lock(false);
    bool ok = acf->is_write_locked();
    L_SECTION_IDS ids;
    if (ok && !entries.empty())
        ok = l_write_global(acf, l_var_input_files_used, "ON", "", top_entity);
    for (const L_ENTRY& entry : entries) {
        if (!ok)
            break;
        const std::string section = l_section_id(entry.file, &ids);
        ok = l_write_global(acf, l_var_file_name, entry.file, section, top_entity);
        if (ok && entry.type != 0)
            ok = l_write_global(acf, l_var_file_type, std::to_string(entry.type), section,
                                top_entity);
        if (ok && !entry.start_time.empty())
            ok = l_write_global(acf, l_var_start_time, entry.start_time, section, top_entity);
        if (ok && !entry.end_time.empty())
            ok = l_write_global(acf, l_var_end_time, entry.end_time, section, top_entity);
        if (ok) {
            ACF_MGR_INPUT_PARAMETERS params;
            params.set_variable(l_var(l_var_file_entity));
            params.set_value(section.c_str());
            params.set_to(entry.entity.empty() ? root_name.c_str() : entry.entity.c_str());
            params.set_entity(top_entity.c_str());
            ok = acf->set_instance_assignment(params);
        }
    }
    if (acf->is_write_locked()) {
        acf->commit_files_to_disk(true, false);
        acf->write_unlock(true);
    }
    return ok;
}

std::string l_strip_bar(const char* text) {
    std::string stripped = text != nullptr ? text : "";
    if (!stripped.empty() && stripped[0] == '|')
        stripped.erase(0, 1);
    return stripped;
}

} // namespace

bool vante_run_load_project_text(const std::string& text, const std::string& source,
                                 const std::string& base_dir, const std::string& root_name,
                                 VANTE_RUN_PROJECT* project, std::string* error) {
    const auto fail = [&](int line, const std::string& reason) {
        if (error != nullptr)
            *error = source + ":" + std::to_string(line) + ": " + l_escaped(reason);
        return false;
    };
    std::vector<L_ENTRY> entries;
    std::string assignments; // the file with its entry lines blanked
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::vector<std::string> words;
        std::string reason;
        // Names and values go on as C texts, which a NUL byte would cut short.
        if (line.find('\0') != std::string::npos)
            return fail(number, "a NUL byte in the line");
        const size_t first = line.find_first_not_of(" \t\r");
        const bool comment = first == std::string::npos || line[first] == '#';
        if (!comment && !l_split_words(line, &words, &reason))
            return fail(number, reason);
        if (!words.empty() && words[0] == "file") {
            L_ENTRY entry;
            entry.line = number;
            if (!l_read_entry(words, base_dir, &entry, &reason))
                return fail(number, reason);
            if (entries.size() == l_max_entries)
                return fail(number, "more than " + std::to_string(l_max_entries) +
                                        " input-file entries (the most one analysis takes)");
            entries.push_back(entry);
            assignments += "\n";
        } else {
            assignments += line + "\n";
        }
    }

    int bad_line = 0;
    std::string reason;
    if (!hb_acf_load_project_text(assignments, &bad_line, &reason))
        return fail(bad_line, reason);
    const std::string given_top = l_strip_bar(hb_acf_get_option_text(l_var(l_var_top_entity)));
    const std::string top_entity = given_top.empty() ? root_name : given_top;
    if (!l_write_entries(entries, root_name, top_entity)) {
        // The project was replaced already: leave it empty rather than half written.
        hb_acf_load_project_text("");
        return fail(entries.empty() ? 0 : entries.front().line,
                    "the assignment manager refused the input-file assignments");
    }
    if (project != nullptr) {
        project->top_entity = given_top;
        project->entries = entries.size();
    }
    return true;
}

bool vante_run_load_project_file(const std::string& path, const std::string& root_name,
                                 VANTE_RUN_PROJECT* project, std::string* error) {
    std::string text;
    std::string reason;
    if (!fio_read_whole_file(path.c_str(), l_max_project_bytes, &text, &reason)) {
        if (error != nullptr)
            *error = path + ":0: cannot read the project file: " + reason;
        return false;
    }
    const size_t slash = path.find_last_of('/');
    std::string base_dir;
    if (slash != std::string::npos)
        base_dir = slash == 0 ? "/" : path.substr(0, slash);
    return vante_run_load_project_text(text, path, base_dir, root_name, project, error);
}
