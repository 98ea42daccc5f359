// The assignment manager: one process-wide project state (assignments in project order, locks,
// injections, logs), the typed write rules, request matching, and the project-file reader and
// writer. Assignments are held through pointers that stay put while others are added, so a
// collection taken before a write stays valid across it; indexes by bucket, by write key and by
// section keep every read, write and section test independent of the project's size.
#include "hostlib_assignments/acf.h"

#include "hostlib_common/host_reset.h"
#include "hostlib_files/fio.h"
#include "hostlib_reports/msg.h"
#include "hostlib_widetime/big_time.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

// A misuse of the host by its caller.
#define ACF_HOST_CHECK(cond)                                                                       \
    do {                                                                                           \
        if (!(cond))                                                                               \
            MSG_INTERNAL_ERROR::report(#cond, "HOST", __FILE__, __LINE__);                         \
    } while (false)

// Changes the value of a stored assignment; only the store does, so its indexes stay right.
struct HB_ACF_ASSIGNMENT_ACCESS {
    // Assigning the text can move its characters, so a pointer got earlier from get_value of this
    // assignment may no longer be good, while pointers to the assignment itself stay good.
    static void set_value(ACF_ASSIGNMENT* item, const std::string& value) { item->m_value = value; }
};

namespace {

// The kind decides the stored form: a text is kept as given, a bool becomes ON or OFF, and an enum
// becomes a plain decimal number.
enum VALUE_KIND { KIND_TEXT, KIND_BOOL, KIND_ENUM };

// The largest project file read; it only stops a device or a growing file from being read on.
constexpr size_t l_max_project_bytes = size_t{256} << 20;

// Window bounds of the input-file sections: texts that must read as times.
bool l_is_time_variable(int variable) {
    return variable == 1328 || variable == 1329;
}
// SCOPE_ANY belongs to variables without an entry in l_variables: they may be assigned globally,
// in a section or on an instance.
enum SCOPE { SCOPE_ANY, SCOPE_GLOBAL, SCOPE_SECTION, SCOPE_INSTANCE };

struct VARIABLE_INFO {
    int number;       // variable number
    VALUE_KIND kind;  // kind of its value
    SCOPE scope;      // where it may be assigned
    int section_type; // section type of a section variable; 0 otherwise
    bool multi;       // takes several values under one key
};

// The four section variables share type 14, so a section id with one assignment of each has a
// count of 4 in section_counts.
const VARIABLE_INFO l_variables[] = {
    {311, KIND_TEXT, SCOPE_GLOBAL, 0, false},    {976, KIND_BOOL, SCOPE_GLOBAL, 0, false},
    {977, KIND_BOOL, SCOPE_GLOBAL, 0, false},    {979, KIND_BOOL, SCOPE_GLOBAL, 0, false},
    {996, KIND_ENUM, SCOPE_GLOBAL, 0, false},    {1324, KIND_ENUM, SCOPE_GLOBAL, 0, false},
    {1325, KIND_BOOL, SCOPE_GLOBAL, 0, false},   {1326, KIND_ENUM, SCOPE_SECTION, 14, false},
    {1327, KIND_TEXT, SCOPE_SECTION, 14, false}, {1328, KIND_TEXT, SCOPE_SECTION, 14, false},
    {1329, KIND_TEXT, SCOPE_SECTION, 14, false}, {1330, KIND_TEXT, SCOPE_INSTANCE, 0, true},
    {1331, KIND_TEXT, SCOPE_GLOBAL, 0, false},   {1332, KIND_TEXT, SCOPE_GLOBAL, 0, true},
    {1333, KIND_BOOL, SCOPE_GLOBAL, 0, false},   {1336, KIND_TEXT, SCOPE_GLOBAL, 0, false},
    {1337, KIND_TEXT, SCOPE_GLOBAL, 0, false},   {1403, KIND_TEXT, SCOPE_GLOBAL, 0, false},
    {1404, KIND_TEXT, SCOPE_GLOBAL, 0, false},   {1453, KIND_ENUM, SCOPE_GLOBAL, 0, false},
};

// A variable that is not in the table is no error: it gets the unknown entry, a single-valued text
// of any scope with no section type. The reference is to static storage, so callers may keep it.
const VARIABLE_INFO& l_info(int variable) {
    static const VARIABLE_INFO s_unknown = {0, KIND_TEXT, SCOPE_ANY, 0, false};
    for (const VARIABLE_INFO& info : l_variables) {
        if (info.number == variable)
            return info;
    }
    return s_unknown;
}

// Assignments that a request can match share a bucket: instance or not, variable, section id.
typedef std::tuple<bool, int, std::string> BUCKET_KEY;
// A write replaces or adds under its full key: the bucket's, then target and entity.
typedef std::tuple<bool, int, std::string, std::string, std::string> WRITE_KEY;

// The assignments of a project with two indexes, so that a read or write looks at its bucket only
// and a section test is one lookup, however large the project.
struct PROJECT {
    std::vector<std::unique_ptr<ACF_ASSIGNMENT>> items;                // owned, in project order
    std::map<BUCKET_KEY, std::vector<ACF_ASSIGNMENT*>> buckets;        // each in project order
    // The inner map of a single-valued variable holds one entry, that of a multi variable one
    // entry per distinct value. The pointers are borrowed from items, so an assignment must leave
    // this map and its bucket before it is destroyed.
    std::map<WRITE_KEY, std::map<std::string, ACF_ASSIGNMENT*>> keyed; // write key -> by value
    // An entry is erased when its count falls to 0, so the mere presence of a key means that the
    // section is in use.
    std::map<std::pair<int, std::string>, int> section_counts;         // (section type, id) -> uses

    // Takes ownership and enters the assignment in every index. It does not look for an equal one
    // already there: l_store must have done that first.
    void add(std::unique_ptr<ACF_ASSIGNMENT> item);
    // Removes every global and section assignment of the variable.
    void remove_global(ACF_VARIABLE_TYPE_ENUM variable);
};

// Must build the same key as l_store does for its lookup. The target of a global or section
// assignment is empty here because l_store hands over an empty one.
WRITE_KEY l_write_key(const ACF_ASSIGNMENT& item) {
    return WRITE_KEY(item.is_instance(), static_cast<int>(item.get_variable()),
                     item.get_section_id(), item.get_target(), item.get_entity());
}

// The section id is part of the key, so a request without one reads only assignments without one,
// never those of some section.
BUCKET_KEY l_bucket_key(bool is_instance, ACF_VARIABLE_TYPE_ENUM variable,
                        const std::string& section_id) {
    return BUCKET_KEY(is_instance, static_cast<int>(variable), section_id);
}

// The initialisers are also the state after a reset, because l_reset assigns a fresh STATE. A new
// field needs one that suits a test's start.
struct STATE {
    PROJECT project;                        // the assignments
    bool available = true;                  // get_acf_manager answers the manager
    bool open = true;                       // the project is open
    bool open_succeeds = true;              // open_project opens the project
    bool refuse_read_lock = false;          // read_lock leaves the lock as it was
    bool refuse_write_lock = false;         // write_lock leaves the lock as it was
    int read_depth = 0;                     // levels of the read lock held
    int write_depth = 0;                    // levels of the write lock held
    int commits = 0;                        // commit_files_to_disk calls
    std::vector<HB_ACF_OPEN_CALL> open_log; // open_project calls in order
    std::string commit_file;                // file each commit writes; "" = none
};

// Made on first use and never deleted, so static objects of other files can use it while they are
// built or destroyed, in whatever order that happens.
STATE& l_state() {
    static STATE* s_state = new STATE;
    return *s_state;
}

// Destroys every assignment along with the locks, logs and switches, so collections and value
// texts taken before a reset must not be used after it. The STATE object keeps its address.
void l_reset() {
    l_state() = STATE();
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
// Its constructor runs during static initialisation and hooks l_reset into the common reset.
const RESET_REGISTRATION s_reset_registration;

// Both limits are excluded. The check guards the calls of the manager; the project reader tests
// the range itself, so that a bad line gives an error text and not an internal error.
void l_check_variable(ACF_VARIABLE_TYPE_ENUM variable) {
    ACF_HOST_CHECK(variable > ACF_VARIABLE_TYPE_INVALID && variable < ACF_VARIABLE_TYPE_MAX);
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 may have.
std::string l_upper(const std::string& text) {
    std::string upper;
    for (char c : text)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Case does not matter, so "True" reads as true, but the whole text must be the word: "1" or "on "
// is refused. *value is left alone when the result is false.
bool l_parse_bool(const char* text, bool* value) {
    if (text == nullptr)
        return false;
    const std::string upper = l_upper(text);
    if (upper == "ON" || upper == "TRUE") {
        *value = true;
        return true;
    }
    if (upper == "OFF" || upper == "FALSE") {
        *value = false;
        return true;
    }
    return false;
}

// Takes digits only: no sign, no blanks, no empty text. *value is written only on success.
bool l_parse_enum(const char* text, int* value) {
    if (text == nullptr || text[0] == '\0')
        return false;
    long long number = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        // The limit is tested after each digit, so number is at most INT_MAX before the next step
        // and the product cannot overflow a long long. With a 32-bit int, "2147483647" passes and
        // "2147483648" is refused at its last digit.
        number = number * 10 + (*p - '0');
        if (number > INT_MAX)
            return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// Whether an enum value is one of the variable's values. The power input-file choice (1324) has
// exactly three (none, one Signal Activity File, VCD files); the other enum variables take any
// number.
bool l_enum_value_is_legal(int variable, int value) {
    if (variable == 1324)
        return value == 392 || value == 393 || value == 394;
    return true;
}

// The value in its stored form for the variable's kind; "" in *error when it is not of the kind.
bool l_normalise_value(const VARIABLE_INFO& info, const std::string& value, std::string* stored,
                       std::string* error) {
    // One spelling is stored for each truth value, so "true" and "on" both become "ON" and compare
    // equal later.
    if (info.kind == KIND_BOOL) {
        bool flag = false;
        if (!l_parse_bool(value.c_str(), &flag)) {
            *error = "value \"" + value + "\" is not ON or OFF";
            return false;
        }
        *stored = flag ? "ON" : "OFF";
        return true;
    }
    // The number is written back from its value, which drops leading zeros: "0392" is stored as
    // "392".
    if (info.kind == KIND_ENUM) {
        int number = 0;
        if (!l_parse_enum(value.c_str(), &number)) {
            *error = "value \"" + value + "\" is not an enum number";
            return false;
        }
        if (!l_enum_value_is_legal(info.number, number)) {
            *error = "value " + std::to_string(number) + " is not a value of variable " +
                     std::to_string(info.number);
            return false;
        }
        *stored = std::to_string(number);
        return true;
    }
    *stored = value;
    return true;
}

// Stores one assignment under the typed write rules; false with the reason in *error.
bool l_store(PROJECT* project, bool is_instance, const ACF_MGR_INPUT_PARAMETERS& params,
             std::string* error) {
    // Every check comes before the first change to the project, so a refused write leaves the
    // assignments and their indexes as they were.
    const VARIABLE_INFO& info = l_info(params.get_variable());
    const int variable = static_cast<int>(params.get_variable());
    if (is_instance) {
        if (params.get_target().empty()) {
            *error = "an instance assignment needs a target";
            return false;
        }
        if (info.scope != SCOPE_ANY && info.scope != SCOPE_INSTANCE) {
            *error = "variable " + std::to_string(variable) + " is not an instance variable";
            return false;
        }
    } else {
        // Variables of scope SCOPE_ANY pass all three tests below, with or without a section id.
        if (info.scope == SCOPE_INSTANCE) {
            *error = "variable " + std::to_string(variable) + " is an instance variable";
            return false;
        }
        if (info.scope == SCOPE_SECTION && params.get_section_id().empty()) {
            *error = "variable " + std::to_string(variable) + " needs a section identifier";
            return false;
        }
        // With a section id the assignment would land in a bucket that a request without one never
        // reads.
        if (info.scope == SCOPE_GLOBAL && !params.get_section_id().empty()) {
            *error = "variable " + std::to_string(variable) + " takes no section identifier";
            return false;
        }
    }
    std::string value;
    if (!l_normalise_value(info, params.get_value(), &value, error))
        return false;
    // The target is dropped for a global or section write, just as in the assignment made below.
    // If the two differed, the lookup would miss the stored one and a second would be added.
    const WRITE_KEY key(is_instance, variable, params.get_section_id(),
                        is_instance ? params.get_target() : std::string(), params.get_entity());
    auto same_key = project->keyed.find(key);
    if (same_key != project->keyed.end() && !same_key->second.empty()) {
        std::map<std::string, ACF_ASSIGNMENT*>& by_value = same_key->second;
        // The assignment keeps its place in project order and its bucket, as neither depends on
        // the value. Writing "a" and then "b" to variable 311 leaves one item, and the inner map
        // goes from {a} to {b}.
        if (!info.multi) {
            // A single-valued key holds one assignment: re-key it under its new value.
            ACF_ASSIGNMENT* item = by_value.begin()->second;
            by_value.clear();
            HB_ACF_ASSIGNMENT_ACCESS::set_value(item, value);
            by_value[value] = item;
            return true;
        }
        // Repeating a value of a multi variable succeeds and adds nothing: writing x, y and x
        // again to variable 1332 leaves two assignments.
        if (by_value.count(value) > 0)
            return true;
    }
    project->add(std::make_unique<ACF_ASSIGNMENT>(is_instance, params.get_variable(), value,
                                                  is_instance ? params.get_target() : "",
                                                  params.get_section_id(), params.get_entity()));
    return true;
}

void PROJECT::add(std::unique_ptr<ACF_ASSIGNMENT> item) {
    // Taken before the move at the end of the method, which leaves item null. The object itself
    // does not move, so the indexes can hold this address.
    ACF_ASSIGNMENT* raw = item.get();
    buckets[l_bucket_key(raw->is_instance(), raw->get_variable(), raw->get_section_id())].push_back(
        raw);
    // Counts assignments, not distinct ids, so that removing one variable of a section leaves the
    // section known while another still uses it. Changing a value in place needs no recount.
    const int section_type = l_info(raw->get_variable()).section_type;
    if (section_type != 0 && raw->get_section_id()[0] != '\0')
        ++section_counts[std::make_pair(section_type, std::string(raw->get_section_id()))];
    keyed[l_write_key(*raw)][raw->get_value(false)] = raw;
    items.push_back(std::move(item));
}

// The index entries go first and the assignments last, because the indexes hold plain pointers
// into items. Instance assignments of the same variable stay.
void PROJECT::remove_global(ACF_VARIABLE_TYPE_ENUM variable) {
    const int section_type = l_info(variable).section_type;
    // One variable can have a bucket for each section id, so the whole map is walked. erase
    // returns the next entry, which is why the loop advances only when it keeps one.
    for (auto bucket = buckets.begin(); bucket != buckets.end();) {
        if (!std::get<0>(bucket->first) && std::get<1>(bucket->first) == variable)
            bucket = buckets.erase(bucket);
        else
            ++bucket;
    }
    for (auto key = keyed.begin(); key != keyed.end();) {
        if (!std::get<0>(key->first) && std::get<1>(key->first) == variable)
            key = keyed.erase(key);
        else
            ++key;
    }
    // Assignments to keep are moved over in their old order. The others stay in items and are
    // destroyed when kept replaces it, so their section ids can still be read in this loop.
    std::vector<std::unique_ptr<ACF_ASSIGNMENT>> kept;
    for (std::unique_ptr<ACF_ASSIGNMENT>& item : items) {
        if (item->is_instance() || item->get_variable() != variable) {
            kept.push_back(std::move(item));
            continue;
        }
        // The condition is the same as in PROJECT::add, so every assignment counted there is
        // uncounted once here and the find always meets an entry.
        if (section_type != 0 && item->get_section_id()[0] != '\0') {
            auto count = section_counts.find(
                std::make_pair(section_type, std::string(item->get_section_id())));
            if (--count->second == 0)
                section_counts.erase(count);
        }
    }
    items = std::move(kept);
}

// How well an assignment answers a request: 0 no match, 1 match, 2 match on an equal entity.
int l_match(const ACF_ASSIGNMENT& item, bool is_instance, const ACF_MGR_INPUT_PARAMETERS& params) {
    if (item.is_instance() != is_instance || item.get_variable() != params.get_variable())
        return 0;
    // Section ids must be equal, empty ones included.
    if (params.get_section_id() != item.get_section_id())
        return 0;
    // An instance request without a target matches every target, which lets a collection gather a
    // variable across all instances.
    if (is_instance && !params.get_target().empty() && params.get_target() != item.get_target())
        return 0;
    // For a request with entity "top", an assignment for "top" scores 2, one without an entity
    // scores 1 and one for "sub" scores 0. A request without an entity scores 1 on each of them,
    // whatever their entity.
    if (params.get_entity().empty())
        return 1;
    if (params.get_entity() == item.get_entity())
        return 2;
    return item.get_entity()[0] == '\0' ? 1 : 0;
}

// The bucket a request reads from; null when it holds nothing.
const std::vector<ACF_ASSIGNMENT*>* l_bucket(bool is_instance,
                                             const ACF_MGR_INPUT_PARAMETERS& params) {
    // Runs for every read through the manager, so an invalid variable is reported before any
    // lookup. The returned pointer leads into the project's own map and is for use at once, not
    // for keeping.
    l_check_variable(params.get_variable());
    const PROJECT& project = l_state().project;
    auto bucket = project.buckets.find(
        l_bucket_key(is_instance, params.get_variable(), params.get_section_id()));
    return bucket != project.buckets.end() ? &bucket->second : nullptr;
}

// Picks the one assignment that answers a single-value read; null when nothing matches.
const ACF_ASSIGNMENT* l_best(bool is_instance, const ACF_MGR_INPUT_PARAMETERS& params) {
    const std::vector<ACF_ASSIGNMENT*>* bucket = l_bucket(is_instance, params);
    const ACF_ASSIGNMENT* best = nullptr;
    int best_score = 0;
    if (bucket == nullptr)
        return nullptr;
    for (const ACF_ASSIGNMENT* item : *bucket) {
        const int score = l_match(*item, is_instance, params);
        // Strictly greater, so the earliest in project order wins among equal scores: with scores
        // 1, 2, 2 the second item is the answer.
        if (score > best_score) {
            best = item;
            best_score = score;
        }
    }
    return best;
}

// Gathers each match in project order, those with an equal entity and those without an entity
// alike; unlike l_best it does not prefer one over the other. The collection borrows its pointers:
// they end with a removal of the variable, a load or a reset.
ACF_ASSIGNMENT_COLL l_all(bool is_instance, const ACF_MGR_INPUT_PARAMETERS& params) {
    const std::vector<ACF_ASSIGNMENT*>* bucket = l_bucket(is_instance, params);
    ACF_ASSIGNMENT_COLL coll;
    if (bucket == nullptr)
        return coll;
    for (const ACF_ASSIGNMENT* item : *bucket) {
        if (l_match(*item, is_instance, params) > 0)
            coll.push_back(item);
    }
    return coll;
}

// An assignment with an empty value still counts as found and wins over the default. Null comes
// back only when there is neither an assignment nor a default.
const char* l_with_default(const ACF_ASSIGNMENT* found, const ACF_MGR_INPUT_PARAMETERS& params) {
    if (found != nullptr)
        return found->get_value(false);
    return params.has_default() ? params.get_default().c_str() : nullptr;
}

// ---- project files -------------------------------------------------------------------------

bool l_needs_quotes(const std::string& word) {
    // An empty word has to be written as "" because l_split would otherwise see nothing between
    // two blanks and the words after it would shift.
    if (word.empty() || word[0] == '#')
        return true;
    for (char c : word) {
        // Blanks would split the word, a bare quote inside a word is an error to l_split, and a
        // line feed would end the line.
        if (c == ' ' || c == '\t' || c == '"' || c == '\\' || c == '\n' || c == '\r')
            return true;
    }
    return false;
}

// The counterpart of l_split: each escape written here is one it reads back. The word a "b is
// written as "a \"b".
std::string l_quote(const std::string& word) {
    if (!l_needs_quotes(word))
        return word;
    std::string quoted = "\"";
    for (char c : word) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        // Written as two characters, since the reader cuts the text at line feeds before it looks
        // at quotes.
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Writes the lines that l_load_line reads, one for each assignment. Project order is kept because
// l_best settles equal scores by it, so a reloaded project gives the same answers.
std::string l_format_project(const PROJECT& project) {
    std::string text;
    for (const std::unique_ptr<ACF_ASSIGNMENT>& item : project.items) {
        const std::string variable = std::to_string(static_cast<int>(item->get_variable()));
        const std::string section = item->get_section_id();
        if (item->is_instance()) {
            // The section of an instance line is a trailing option, while on a section line it is
            // a fixed word before the value. l_load_line relies on this difference.
            text += "instance " + variable + " " + l_quote(item->get_target()) + " " +
                    l_quote(item->get_value(false));
            if (!section.empty())
                text += " section " + l_quote(section);
        } else if (!section.empty()) {
            text += "section " + variable + " " + l_quote(section) + " " +
                    l_quote(item->get_value(false));
        } else {
            text += "global " + variable + " " + l_quote(item->get_value(false));
        }
        if (item->get_entity()[0] != '\0')
            text += " entity " + l_quote(item->get_entity());
        text += "\n";
    }
    return text;
}

// The carriage return counts as a blank because getline leaves it at the end of a line that ends
// in CR LF.
bool l_is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words; false with the reason in *error.
bool l_split(const std::string& line, std::vector<std::string>* words, std::string* error) {
    // Each round skips blanks and then reads one quoted or bare word, so global 311 "a b" gives
    // the three words global, 311 and a b. Words found before an error stay in the vector; the
    // caller drops them.
    size_t pos = 0;
    while (true) {
        while (pos < line.size() && l_is_blank(line[pos]))
            ++pos;
        if (pos == line.size())
            return true;
        std::string word;
        if (line[pos] == '"') {
            ++pos;
            bool closed = false;
            while (pos < line.size()) {
                const char c = line[pos++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word += c;
                    continue;
                }
                // A backslash at the very end of the line leaves closed false, so it is reported
                // as an unterminated word and nothing is read past the end.
                if (pos == line.size())
                    break;
                const char escaped = line[pos++];
                switch (escaped) {
                case '"':
                case '\\':
                    word += escaped;
                    break;
                case 'n':
                    word += '\n';
                    break;
                case 't':
                    word += '\t';
                    break;
                case 'r':
                    word += '\r';
                    break;
                default:
                    *error = std::string("unknown escape \\") + escaped;
                    return false;
                }
            }
            if (!closed) {
                *error = "unterminated quoted word";
                return false;
            }
            // Refuses text such as "a"b, which could be meant as one word or two.
            if (pos < line.size() && !l_is_blank(line[pos])) {
                *error = "a quoted word must be followed by a blank";
                return false;
            }
        } else {
            while (pos < line.size() && !l_is_blank(line[pos])) {
                if (line[pos] == '"') {
                    *error = "a quote inside a word";
                    return false;
                }
                word += line[pos++];
            }
        }
        // Reached for an empty quoted word too, which is how empty values and targets arrive.
        words->push_back(word);
    }
}

// Reads one non-comment line into the store; false with the reason in *error.
bool l_load_line(const std::vector<std::string>& words, PROJECT* project, std::string* error) {
    // Needs at least one word. l_load_text calls this only for lines with something other than
    // blanks, and for those l_split yields a word or fails.
    const std::string& kind = words[0];
    // The number of leading words before the options: kind, variable and value for a global line,
    // with a section id or target before the value for the other two kinds.
    size_t fixed = 0;
    if (kind == "global")
        fixed = 3;
    else if (kind == "section" || kind == "instance")
        fixed = 4;
    else {
        *error = "unknown line kind \"" + kind + "\" (global, section or instance)";
        return false;
    }
    if (words.size() < fixed) {
        *error = "too few words for a " + kind + " line";
        return false;
    }
    int variable = 0;
    if (!l_parse_enum(words[1].c_str(), &variable) || variable <= ACF_VARIABLE_TYPE_INVALID ||
        variable >= ACF_VARIABLE_TYPE_MAX) {
        *error = "\"" + words[1] + "\" is not a variable number (1 to " +
                 std::to_string(ACF_VARIABLE_TYPE_MAX - 1) + ")";
        return false;
    }
    ACF_MGR_INPUT_PARAMETERS params;
    params.set_variable(static_cast<ACF_VARIABLE_TYPE_ENUM>(variable));
    if (kind == "global") {
        params.set_value(words[2].c_str());
    } else if (kind == "section") {
        // l_store would take an empty id for a variable of any scope and file the line as a global
        // assignment, so it is refused here.
        if (words[2].empty()) {
            *error = "empty section identifier";
            return false;
        }
        params.set_section_id(words[2].c_str());
        params.set_value(words[3].c_str());
    } else {
        params.set_to(words[2].c_str());
        params.set_value(words[3].c_str());
    }
    bool has_entity = false;
    bool has_section = false;
    // Options come as name and value, two words at a time. In instance 1330 n1 v entity top, fixed
    // is 4 and the loop runs once, with i = 4.
    for (size_t i = fixed; i < words.size(); i += 2) {
        const std::string& option = words[i];
        const bool is_entity = option == "entity";
        // On a section line the id is already one of the fixed words, so a section option there is
        // as unknown as on a global line.
        const bool is_section = option == "section" && kind == "instance";
        if (!is_entity && !is_section) {
            *error = "unknown option \"" + option + "\" on a " + kind + " line";
            return false;
        }
        if (i + 1 == words.size()) {
            *error = "option \"" + option + "\" needs a value";
            return false;
        }
        // Flags tell whether an option was given, because its value may be an empty text and so
        // cannot tell.
        if ((is_entity && has_entity) || (is_section && has_section)) {
            *error = "option \"" + option + "\" given twice";
            return false;
        }
        if (is_entity) {
            has_entity = true;
            params.set_entity(words[i + 1].c_str());
        } else {
            has_section = true;
            params.set_section_id(words[i + 1].c_str());
        }
    }
    // A window bound that is no time would be read as 0 ps; the file states it wrongly.
    if (l_is_time_variable(variable) && !BIG_TIME(params.get_value().c_str(), true).hb_is_valid()) {
        *error = "value \"" + params.get_value() + "\" of variable " + std::to_string(variable) +
                 " is not a time (for example 20us or 1500 ns)";
        return false;
    }
    // A file line goes through the same rules as a write through the manager. If a single-valued
    // key appears twice, the later value wins but the assignment keeps the place of the first
    // line.
    return l_store(project, kind == "instance", params, error);
}

bool l_load_text(const std::string& text, int* error_line, std::string* error_text) {
    // Lines are read into a local project that replaces the current one only after the last line
    // was accepted, so a bad line leaves the old assignments untouched.
    PROJECT project;
    std::istringstream input(text);
    std::string line;
    int number = 0;
    while (std::getline(input, line)) {
        // Blank and comment lines are counted too, so the number reported is the one an editor
        // shows.
        ++number;
        std::vector<std::string> words;
        std::string error;
        size_t first = 0;
        while (first < line.size() && l_is_blank(line[first]))
            ++first;
        bool ok = true;
        // Values go on as C texts, which a NUL byte would cut short.
        if (line.find('\0') != std::string::npos) {
            error = "a NUL byte in the line";
            ok = false;
        } else if (first < line.size() && line[first] != '#') {
            ok = l_split(line, &words, &error) && l_load_line(words, &project, &error);
        }
        if (!ok) {
            if (error_line != nullptr)
                *error_line = number;
            if (error_text != nullptr)
                *error_text = error;
            return false;
        }
    }
    // Destroys the former assignments, so collections taken before the load end here. Lock levels,
    // logs and switches stay as they are.
    l_state().project = std::move(project);
    l_state().open = true;
    if (error_line != nullptr)
        *error_line = 0;
    if (error_text != nullptr)
        error_text->clear();
    return true;
}

} // namespace

// Null takes the default away, while an empty text is a default in its own right; the flag keeps
// the two apart.
void ACF_MGR_INPUT_PARAMETERS::set_default(const char* text) {
    m_has_default = text != nullptr;
    m_default = text != nullptr ? text : "";
}

ACF_ASSIGNMENT::ACF_ASSIGNMENT(bool is_instance, ACF_VARIABLE_TYPE_ENUM variable, std::string value,
                               std::string target, std::string section_id, std::string entity)
    : m_is_instance(is_instance), m_variable(variable), m_value(std::move(value)),
      m_target(std::move(target)), m_section_id(std::move(section_id)),
      m_entity(std::move(entity)) {
}

// The flag has no effect. The text belongs to the assignment and lasts until its value is written
// again or it is destroyed.
const char* ACF_ASSIGNMENT::get_value(bool) const {
    return m_value.c_str();
}

void ACF_REVISION_MANAGER::read_lock() {
    // Levels nest, so each lock needs its own unlock. A refused lock adds no level and gives no
    // sign, so a caller has to ask is_read_locked before it counts on the lock.
    if (!l_state().refuse_read_lock)
        ++l_state().read_depth;
}

void ACF_REVISION_MANAGER::read_unlock() {
    // An unlock without a level held is a host internal error, and so is one after a refused lock
    // when no other level is held.
    ACF_HOST_CHECK(l_state().read_depth > 0);
    --l_state().read_depth;
}

bool ACF_REVISION_MANAGER::is_read_locked() const {
    return l_state().read_depth > 0;
}

void ACF_REVISION_MANAGER::write_lock(bool) {
    // Counted apart from the read lock: neither needs nor excludes the other.
    if (!l_state().refuse_write_lock)
        ++l_state().write_depth;
}

void ACF_REVISION_MANAGER::write_unlock(bool) {
    ACF_HOST_CHECK(l_state().write_depth > 0);
    --l_state().write_depth;
}

bool ACF_REVISION_MANAGER::is_write_locked() const {
    return l_state().write_depth > 0;
}

const char*
ACF_REVISION_MANAGER::get_global_assignment(const ACF_MGR_INPUT_PARAMETERS& params) const {
    return l_with_default(l_best(false, params), params);
}

const char* ACF_REVISION_MANAGER::get_global_unmodified_assignment(
    const ACF_MGR_INPUT_PARAMETERS& params) const {
    // The default in params is ignored, so null means that the project itself has no matching
    // assignment.
    const ACF_ASSIGNMENT* found = l_best(false, params);
    return found != nullptr ? found->get_value(false) : nullptr;
}

const char*
ACF_REVISION_MANAGER::get_instance_assignment(const ACF_MGR_INPUT_PARAMETERS& params) const {
    return l_with_default(l_best(true, params), params);
}

bool ACF_REVISION_MANAGER::set_global_assignment(const ACF_MGR_INPUT_PARAMETERS& params) {
    l_check_variable(params.get_variable());
    // Reads ask for no lock, but a write without the write lock changes nothing and returns false.
    if (!is_write_locked())
        return false;
    // The reason for a refusal is dropped: callers see the same false as for a missing lock.
    std::string error;
    return l_store(&l_state().project, false, params, &error);
}

bool ACF_REVISION_MANAGER::set_instance_assignment(const ACF_MGR_INPUT_PARAMETERS& params) {
    l_check_variable(params.get_variable());
    if (!is_write_locked())
        return false;
    std::string error;
    return l_store(&l_state().project, true, params, &error);
}

ACF_ASSIGNMENT_COLL
ACF_REVISION_MANAGER::get_global_assignment_coll(const ACF_MGR_INPUT_PARAMETERS& params) const {
    return l_all(false, params);
}

ACF_ASSIGNMENT_COLL
ACF_REVISION_MANAGER::get_instance_assignment_coll(const ACF_MGR_INPUT_PARAMETERS& params) const {
    return l_all(true, params);
}

void ACF_REVISION_MANAGER::remove_all_global_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable) {
    l_check_variable(variable);
    // Without the write lock nothing is removed, and the caller is not told.
    if (!is_write_locked())
        return;
    l_state().project.remove_global(variable);
}

// One manager for the whole process. The switch only hides it, so callers get the same pointer
// once it is available again.
ACF_MANAGER* ACF_MANAGER::get_acf_manager() {
    static ACF_MANAGER* s_manager = new ACF_MANAGER;
    return l_state().available ? s_manager : nullptr;
}

bool ACF_MANAGER::is_project_open() const {
    return l_state().open;
}

int ACF_MANAGER::open_project(const char* path, const char* name, const char* revision, bool flag1,
                              bool flag2, bool flag3, bool flag4, bool flag5) {
    HB_ACF_OPEN_CALL call;
    call.path = path != nullptr ? path : "";
    call.name = name != nullptr ? name : "";
    call.revision = revision != nullptr ? revision : "";
    call.flags[0] = flag1;
    call.flags[1] = flag2;
    call.flags[2] = flag3;
    call.flags[3] = flag4;
    call.flags[4] = flag5;
    // Logged before the outcome is decided, so refused calls appear in the log too.
    l_state().open_log.push_back(call);
    // The result is 0 on success and 1 on failure. Opening only sets a flag: it reads no file and
    // leaves the stored assignments as they are.
    if (!l_state().open_succeeds)
        return 1;
    l_state().open = true;
    return 0;
}

bool ACF_MANAGER::check_if_assignments_exist_for_section(
    ACF_CATEGORY_SECTION_TYPE_ENUM section_type, const char* section_id) const {
    ACF_HOST_CHECK(section_type > ACF_CATEGORY_SECTION_TYPE_INVALID &&
                   section_type < ACF_CATEGORY_SECTION_TYPE_MAX);
    const std::map<std::pair<int, std::string>, int>& counts = l_state().project.section_counts;
    if (section_id != nullptr && section_id[0] != '\0')
        return counts.count(
                   std::make_pair(static_cast<int>(section_type), std::string(section_id))) > 0;
    // An empty text sorts before any id, so this finds the first section of the type, or an entry
    // of a later type if there is none. With only (14, "a") counted, a search for type 13 also
    // lands on that entry, which is why the type is compared afterwards.
    auto first = counts.lower_bound(std::make_pair(static_cast<int>(section_type), std::string()));
    return first != counts.end() && first->first.first == section_type;
}

void ACF_MANAGER::commit_files_to_disk(bool, bool) {
    // Counts the call itself, whether or not a commit file is set.
    ++l_state().commits;
    if (!l_state().commit_file.empty())
        hb_acf_save_project_file(l_state().commit_file.c_str());
}

void ACF_MANAGER::hb_set_available(bool available) {
    l_state().available = available;
}

void ACF_MANAGER::hb_set_project_open(bool open) {
    l_state().open = open;
}

void ACF_MANAGER::hb_open_project_succeeds(bool succeeds) {
    l_state().open_succeeds = succeeds;
}

// Affects later calls only: levels already held stay held.
void ACF_MANAGER::hb_refuse_read_lock(bool refuse) {
    l_state().refuse_read_lock = refuse;
}

void ACF_MANAGER::hb_refuse_write_lock(bool refuse) {
    l_state().refuse_write_lock = refuse;
}

int ACF_MANAGER::hb_read_lock_depth() {
    return l_state().read_depth;
}

int ACF_MANAGER::hb_write_lock_depth() {
    return l_state().write_depth;
}

int ACF_MANAGER::hb_commit_count() {
    return l_state().commits;
}

const std::vector<HB_ACF_OPEN_CALL>& ACF_MANAGER::hb_open_log() {
    return l_state().open_log;
}

// Null or an empty path turns writing off; commits are then only counted.
void ACF_MANAGER::hb_set_commit_file(const char* path) {
    l_state().commit_file = path != nullptr ? path : "";
}

std::string ACF_MANAGER::hb_dump() {
    return l_format_project(l_state().project);
}

size_t ACF_MANAGER::hb_num_assignments() {
    return l_state().project.items.size();
}

// Walks the assignments and not section_counts, because the ids are returned in the order of their
// first use while the map would give them sorted.
std::vector<std::string> ACF_MANAGER::hb_section_ids(ACF_CATEGORY_SECTION_TYPE_ENUM section_type) {
    std::vector<std::string> ids;
    for (const std::unique_ptr<ACF_ASSIGNMENT>& item : l_state().project.items) {
        const std::string id = item->get_section_id();
        if (l_info(item->get_variable()).section_type != section_type || id.empty())
            continue;
        bool seen = false;
        for (const std::string& known : ids)
            seen = seen || known == id;
        if (!seen)
            ids.push_back(id);
    }
    return ids;
}

// Gives the default for null and for any text that is not ON, TRUE, OFF or FALSE in some case.
bool acf_bool_from_text(const char* text, bool default_value) {
    bool value = default_value;
    return l_parse_bool(text, &value) ? value : default_value;
}

// Null, an empty text, a sign, any other non-digit and a number above INT_MAX all give the
// default.
int acf_enum_from_text(const char* text, int default_value) {
    int value = default_value;
    return l_parse_enum(text, &value) ? value : default_value;
}

bool hb_acf_load_project_file(const char* path, int* error_line, std::string* error_text) {
    std::string text;
    std::string reason;
    if (!fio_read_whole_file(path, l_max_project_bytes, &text, &reason)) {
        if (error_line != nullptr)
            *error_line = 0;
        if (error_text != nullptr)
            *error_text = std::string("cannot read the project file ") +
                          (path != nullptr ? path : "") + ": " + reason;
        return false;
    }
    return l_load_text(text, error_line, error_text);
}

bool hb_acf_load_project_text(const std::string& text, int* error_line, std::string* error_text) {
    return l_load_text(text, error_line, error_text);
}

bool hb_acf_save_project_file(const char* path) {
    // A null path becomes an empty one, which cannot be opened, so the result is false. An
    // existing file is emptied on opening, before the new text is written.
    std::ofstream output(path != nullptr ? path : "", std::ios::binary | std::ios::trunc);
    if (!output)
        return false;
    output << l_format_project(l_state().project);
    // Closing flushes the buffer, so the stream is tested only afterwards; a full disk may not
    // show before that.
    output.close();
    return static_cast<bool>(output);
}

// Returns the first assignment in project order that has no section, whatever its entity. Defaults
// play no part, and null means that there is none.
const char* hb_acf_get_option_text(ACF_VARIABLE_TYPE_ENUM variable) {
    for (const std::unique_ptr<ACF_ASSIGNMENT>& item : l_state().project.items) {
        if (!item->is_instance() && item->get_variable() == variable &&
            item->get_section_id()[0] == '\0')
            return item->get_value(false);
    }
    return nullptr;
}
