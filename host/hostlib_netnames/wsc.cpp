// The simulation-name builder: keeps, per named output terminal, the unit names of its instance
// name below the design root, and the set of leading parts of those unit lists (the scopes a
// simulator shows); names are joined with the caller's separator when asked for.
#include "hostlib_netnames/wsc.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_reports/msg.h"

#include <cctype>
#include <cstring>

// Walks the netlist once in build() and files the results in maps keyed by terminal or node
// pointer; the lookup methods only read those maps, so they find nothing before a build and do not
// notice terminals added after it. Units are stored unjoined, which lets each call choose its own
// separator. Scope lookup works because build() and is_valid_hierarchy_name() form their keys with
// the same helper. The forced-failure flag is shared by all builders and cleared by a reset hook.
#define HB_WSC_CHECK(cond, text)                                                                   \
    do {                                                                                           \
        if (!(cond))                                                                               \
            MSG_INTERNAL_ERROR::report(text, "HOST", __FILE__, __LINE__);                          \
    } while (0)

namespace {

bool s_fail_build = false; // every build fails while set

// Appends a unit to the key of a run of units: the unit's length, then its text, so that no two
// runs share a key.
void l_append_scope_key(std::string* key, const std::string& unit) {
    // The length goes in as raw bytes, so a key may hold zero bytes and must stay a std::string.
    // Units "a", "bc" and "ab", "c" both join to "abc", but their lengths 1, 2 and 2, 1 keep the
    // keys apart.
    const std::size_t length = unit.size();
    key->append(reinterpret_cast<const char*>(&length), sizeof length);
    key->append(unit);
}

// Puts the key of every proper leading part of units into scopes.
void l_add_scopes(const std::vector<std::string>& units, std::unordered_set<std::string>* scopes) {
    // The key grows by one unit per round, so {"u1", "u2", "q"} yields the keys of "u1" and of
    // "u1", "u2". A list of one unit or none adds nothing.
    std::string key;
    for (std::size_t length = 1; length < units.size(); ++length) {
        l_append_scope_key(&key, units[length - 1]);
        if (scopes->find(key) == scopes->end())
            scopes->insert(key);
    }
}

void l_reset() {
    s_fail_build = false;
}

// The object exists for its constructor, which registers the hook during static initialization.
struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
} s_reset_registration;

bool l_is_identifier_start(char c) {
    // The cast matters because isalpha is undefined for negative char values other than EOF.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool l_is_identifier_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Length of a trailing "[<digits>]" of a unit; 0 when it has none.
size_t l_bit_index_length(const std::string& unit) {
    if (unit.size() < 3 || unit.back() != ']')
        return 0;
    // Scans left from the character before the bracket: "a[12]" starts at index 3, stops at 1 and
    // gives length 4. The open > 0 test keeps the unsigned index from wrapping when there is no
    // '['.
    size_t open = unit.size() - 2;
    while (open > 0 && std::isdigit(static_cast<unsigned char>(unit[open])) != 0)
        --open;
    // The second test rejects "a[]", where the scan stops at once without passing a digit.
    if (unit[open] != '[' || open == unit.size() - 2)
        return 0;
    return unit.size() - open;
}

// Whether text[0, length) is a plain identifier.
bool l_is_plain(const std::string& text, size_t length) {
    // A length of 0 occurs when the last unit is nothing but a bit index, such as "[3]"; that is
    // not plain.
    if (length == 0 || !l_is_identifier_start(text[0]))
        return false;
    for (size_t i = 1; i < length; ++i)
        if (!l_is_identifier_char(text[i]))
            return false;
    return true;
}

void l_check_separator(const char* separator) {
    HB_WSC_CHECK(separator != nullptr && separator[0] != '\0',
                 "simulation-name separator is null or empty");
}

} // namespace

// A null name is stored as "", since a std::string cannot be made from a null pointer.
WSC_HIERARCHY_BUILDER::WSC_HIERARCHY_BUILDER(CMP_FACADE* facade, const char* name,
                                             CDB_ATOM_NETLIST* netlist,
                                             CDB_ATOM_HIERARCHY_LIST* hierarchy_list,
                                             WSC_NETLIST_TYPE netlist_type, bool include_io_pins,
                                             bool tool_option_1, bool tool_option_2,
                                             bool tool_option_3, bool tool_option_4,
                                             bool keep_unused_terminals)
    : m_facade(facade), m_name(name == nullptr ? "" : name), m_netlist(netlist),
      m_hierarchy_list(hierarchy_list), m_netlist_type(netlist_type),
      m_include_io_pins(include_io_pins), m_tool_options{tool_option_1, tool_option_2,
                                                         tool_option_3, tool_option_4},
      m_keep_unused_terminals(keep_unused_terminals) {
}

WSC_HIERARCHY_BUILDER::~WSC_HIERARCHY_BUILDER() = default;

// Results are cleared before the early return, so a failed build leaves empty maps instead of the
// previous names. m_built turns true only after the whole walk.
void WSC_HIERARCHY_BUILDER::build() {
    m_built = false;
    m_units_of_oterm.clear();
    m_further_units.clear();
    m_pin_names.clear();
    m_scopes.clear();
    if (m_netlist == nullptr || s_fail_build)
        return;
    const HDB_INSTANCE_NAME* root =
        m_hierarchy_list == nullptr ? nullptr : m_hierarchy_list->hb_get_root();
    for (CDB_ATOM_NETLIST::NODE_ITER it = m_netlist->begin_node_list();
         it != m_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* node = *it;
        if (node == nullptr)
            continue;
        for (const CDB_ATOM_OTERM* oterm : node->hb_oterms()) {
            if (!oterm->is_used() && !m_keep_unused_terminals)
                continue;
            const std::vector<UNITS>& further = oterm->hb_simulation_names();
            // Further names are recorded before the instance name is looked at, so a terminal
            // without a name below the root can still have them.
            if (!further.empty()) {
                for (const UNITS& name : further)
                    l_add_scopes(name, &m_scopes);
                // Keeps the address of the terminal's list, not a copy, so that list must stay in
                // place while lookups are made.
                m_further_units[oterm] = &further;
            }
            const HDB_INSTANCE_NAME* iname = oterm->get_instance_name();
            UNITS units;
            bool below_root = false;
            // Climbs from the terminal's own name to the root, putting each unit in front. For
            // "top|u1|q" it inserts "q", then "u1", and stops at "top" before inserting it,
            // leaving {"u1", "q"}.
            for (const HDB_INSTANCE_NAME* n = iname; n != nullptr; n = n->get_parent()) {
                // Without a root of the list, the top of the name's own tree is the root.
                if (n == root || (root == nullptr && n->get_parent() == nullptr)) {
                    below_root = true;
                    break;
                }
                units.insert(units.begin(), n->get_unit_name()->get_string());
            }
            // Drops a terminal with no instance name, one whose tree does not contain the root,
            // and one named by the root itself. Stored lists are therefore never empty, which
            // get_signal_hierarchical_name() relies on when it calls back().
            if (!below_root || units.empty())
                continue;
            l_add_scopes(units, &m_scopes);
            m_units_of_oterm[oterm] = units;
        }
        // The pin name is the last unit only and does not depend on the name lying below the root.
        if (m_include_io_pins && node->is_io()) {
            const CDB_ATOM_OTERM* preferred = node->get_preferred_oterm();
            if (preferred != nullptr && preferred->get_instance_name() != nullptr)
                m_pin_names[node] = preferred->get_instance_name()->get_unit_name()->get_string();
        }
    }
    m_built = true;
}

bool WSC_HIERARCHY_BUILDER::find_atom_info(const CDB_ATOM_NODE* node) const {
    return m_pin_names.count(node) != 0;
}

MEM_STL_STRING WSC_HIERARCHY_BUILDER::get_pin_name(const CDB_ATOM_NODE* node) const {
    auto found = m_pin_names.find(node);
    return found == m_pin_names.end() ? MEM_STL_STRING() : MEM_STL_STRING(found->second.c_str());
}

bool WSC_HIERARCHY_BUILDER::get_signal_hierarchical_name(const CDB_ATOM_OTERM* oterm,
                                                         const char* separator, bool escape_names,
                                                         MEM_STL_STRING& out) const {
    l_check_separator(separator);
    auto found = m_units_of_oterm.find(oterm);
    if (found == m_units_of_oterm.end())
        return false;
    const UNITS& units = found->second;
    const size_t index_length = l_bit_index_length(units.back());
    bool plain = true;
    for (size_t i = 0; i < units.size() && plain; ++i) {
        // Only the last unit may leave out its bit index; a bracket in an earlier unit makes the
        // whole name not plain.
        const size_t length = units[i].size() - (i + 1 == units.size() ? index_length : 0);
        plain = l_is_plain(units[i], length);
    }
    const bool escaped = escape_names && !plain;
    // One backslash covers the entire joined name, separators included, so a single odd unit
    // anywhere escapes everything.
    MEM_STL_STRING name = escaped ? "\\" : "";
    for (size_t i = 0; i < units.size(); ++i) {
        if (i > 0)
            name += separator;
        if (i + 1 < units.size() || !escaped) {
            name += units[i].c_str();
        } else {
            // The escaped identifier ends at its blank; a bit index follows it.
            name.append(units[i].c_str(), units[i].size() - index_length);
            name += " ";
            name.append(units[i].c_str() + units[i].size() - index_length, index_length);
        }
    }
    // Assigned only here, so a lookup that returns false leaves out untouched.
    out = name;
    return true;
}

size_t WSC_HIERARCHY_BUILDER::get_further_signal_names(const CDB_ATOM_OTERM* oterm,
                                                       const char* separator,
                                                       MEM_STL_VECTOR<MEM_STL_STRING>& out) const {
    l_check_separator(separator);
    auto found = m_further_units.find(oterm);
    if (found == m_further_units.end())
        return 0;
    for (const UNITS& units : *found->second) {
        MEM_STL_STRING name;
        for (size_t i = 0; i < units.size(); ++i) {
            if (i > 0)
                name += separator;
            name += units[i].c_str();
        }
        out.push_back(name);
    }
    // Counts this terminal's names, not the size of out, which may have held entries before the
    // call.
    return found->second->size();
}

bool WSC_HIERARCHY_BUILDER::is_valid_hierarchy_name(const MEM_STL_STRING& candidate,
                                                    const char* separator) const {
    l_check_separator(separator);
    const size_t separator_length = std::strlen(separator);
    std::string key;
    size_t at = 0;
    while (at < candidate.size()) {
        // Each unit must be closed by a separator: "u1/u2/" gives "u1" and "u2", while "u1" and
        // "u1//" are refused.
        const size_t end = candidate.find(separator, at);
        if (end == MEM_STL_STRING::npos || end == at)
            return false; // text after the last separator, or an empty unit
        l_append_scope_key(&key, std::string(candidate.c_str() + at, end - at));
        at = end + separator_length;
    }
    // An empty candidate skips the loop and is refused here by its empty key.
    return !key.empty() && m_scopes.count(key) != 0;
}

// Being noexcept, a null result makes the new expression skip the constructor and yield null.
void* WSC_HIERARCHY_BUILDER::operator new(std::size_t size, const char* module,
                                          const char* tag) noexcept {
    return mem_malloc_wrapper(size, module, tag);
}

// This form may not return null, so failure becomes bad_alloc.
void* WSC_HIERARCHY_BUILDER::operator new(std::size_t size) {
    void* p = mem_malloc_wrapper(size, "HOST", __FILE__);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void WSC_HIERARCHY_BUILDER::operator delete(void* p) noexcept {
    mem_free_wrapper(p, nullptr);
}

// Called by the language when a constructor throws inside new (module, tag); ordinary deletion
// uses the one-argument form.
void WSC_HIERARCHY_BUILDER::operator delete(void* p, const char* /*module*/,
                                            const char* /*tag*/) noexcept {
    mem_free_wrapper(p, nullptr);
}

bool WSC_HIERARCHY_BUILDER::hb_tool_option(int number) const {
    HB_WSC_CHECK(number >= 1 && number <= 4, "tool option number out of range");
    // Options are numbered from 1, so option 1 is element 0.
    return m_tool_options[number - 1];
}

void WSC_HIERARCHY_BUILDER::hb_fail_build(bool fail) {
    s_fail_build = fail;
}
