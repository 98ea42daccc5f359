// INI variables of the host: a name -> text map filled by tests or from a settings file, and a
// count of how often the system read each variable (tests of "read once" and "read every call").
// A reset empties both. The store is built on first use and never destroyed.
#include "hostlib_settings/cfg.h"

#include "hostlib_common/host_reset.h"
#include "hostlib_files/fio.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// The largest settings file read; it only stops a device or a growing file from being read on.
constexpr size_t l_max_settings_bytes = size_t{16} << 20;

struct CFG_STATE {
    std::map<std::string, std::string> m_values; // variable name -> text
    std::map<std::string, int> m_reads;          // variable name -> reads since the last reset
};

CFG_STATE& l_state() {
    static CFG_STATE* state = new CFG_STATE();
    return *state;
}

void l_reset() {
    l_state().m_values.clear();
    l_state().m_reads.clear();
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
} s_reset_registration;

// The variable's text after counting the read; null when unset.
const std::string* l_read(const char* name) {
    if (name == nullptr)
        return nullptr;
    CFG_STATE& state = l_state();
    ++state.m_reads[name];
    auto found = state.m_values.find(name);
    return found == state.m_values.end() ? nullptr : &found->second;
}

bool l_equals_ignoring_case(const std::string& text, const char* word) {
    size_t i = 0;
    for (; i < text.size() && word[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    return i == text.size() && word[i] == '\0';
}

std::string l_trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

const char* cfg_get_value(const char* name) {
    const std::string* value = l_read(name);
    return value == nullptr ? "" : value->c_str();
}

bool cfg_is_on(const char* name, bool default_value) {
    const std::string* value = l_read(name);
    if (value == nullptr)
        return default_value;
    for (const char* word : {"on", "true", "yes", "1"})
        if (l_equals_ignoring_case(*value, word))
            return true;
    for (const char* word : {"off", "false", "no", "0"})
        if (l_equals_ignoring_case(*value, word))
            return false;
    return default_value;
}

int cfg_get_int_value(const char* name, int default_value) {
    const std::string* value = l_read(name);
    if (value == nullptr || value->empty())
        return default_value;
    const char* text = value->c_str();
    // strtol would accept leading blanks; the whole text must be the number.
    if (!(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+'))
        return default_value;
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || number < INT_MIN || number > INT_MAX)
        return default_value;
    return static_cast<int>(number);
}

void hb_cfg_set(const char* name, const char* text) {
    if (name == nullptr)
        return;
    l_state().m_values[name] = text != nullptr ? text : "";
}

void hb_cfg_unset(const char* name) {
    if (name != nullptr)
        l_state().m_values.erase(name);
}

void hb_cfg_clear() {
    l_state().m_values.clear();
}

bool hb_cfg_load_file(const char* path, int* error_line, std::string* error_text) {
    if (error_line != nullptr)
        *error_line = 0;
    if (error_text != nullptr)
        error_text->clear();
    std::string text;
    std::string reason;
    if (!fio_read_whole_file(path, l_max_settings_bytes, &text, &reason)) {
        if (error_text != nullptr)
            *error_text = reason;
        return false;
    }
    std::istringstream in(text);
    bool good = true;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string line = l_trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        size_t equals = line.find('=');
        std::string name = equals == std::string::npos ? "" : l_trim(line.substr(0, equals));
        if (name.empty()) {
            if (good && error_line != nullptr)
                *error_line = number;
            if (good && error_text != nullptr)
                *error_text = "not a setting (name=value)";
            good = false;
            continue;
        }
        l_state().m_values[name] = l_trim(line.substr(equals + 1));
    }
    return good;
}

int hb_cfg_read_count(const char* name) {
    if (name == nullptr)
        return 0;
    const CFG_STATE& state = l_state();
    auto found = state.m_reads.find(name);
    return found == state.m_reads.end() ? 0 : found->second;
}
