// The design hierarchy: instance-name trees, paths, lookups, the current name manager and the
// action points with their string options. Texts are built with strings of any length; a path
// is split at every '|'.
#include "hostlib_hierarchy/hdb.h"

#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#define HB_HOST_CHECK(cond, text)                                                                  \
    do {                                                                                           \
        if (!(cond))                                                                               \
            MSG_INTERNAL_ERROR::report(text, "HOST", __FILE__, __LINE__);                          \
    } while (0)

namespace {

// The unit names of a path, a leading '|' ignored; "" gives no unit names.
std::vector<std::string> l_split_path(const char* path) {
    std::vector<std::string> units;
    if (path == nullptr)
        return units;
    const char* at = path;
    if (*at == '|')
        ++at;
    if (*at == '\0')
        return units;
    std::string unit;
    for (; *at != '\0'; ++at) {
        if (*at == '|') {
            units.push_back(unit);
            unit.clear();
        } else {
            unit.push_back(*at);
        }
    }
    units.push_back(unit);
    return units;
}

bool l_equals(const MEM_STL_STRING& text, const std::string& other) {
    return text.size() == other.size() && text.compare(0, text.size(), other.c_str()) == 0;
}

bool l_is_text(const MEM_STL_STRING& own, const char* text, size_t length) {
    return own.size() == length && std::memcmp(own.data(), text, length) == 0;
}

// The name reached from start through the unit names units[first..] (first < units.size()), or
// null.
HDB_INSTANCE_NAME* l_walk(const HDB_INSTANCE_NAME* start, const std::vector<std::string>& units,
                          size_t first) {
    HDB_INSTANCE_NAME* at = start->find_in_children(units[first].c_str());
    for (size_t i = first + 1; i < units.size() && at != nullptr; ++i)
        at = at->find_in_children(units[i].c_str());
    return at;
}

// The first name below name (children only, or every level depth first) whose name text is text.
HDB_INSTANCE_NAME* l_find_leaf_below(const HDB_INSTANCE_NAME* name, const char* text, size_t length,
                                     bool all_levels) {
    for (HDB_INSTANCE_NAME::CHILD_ITER it = name->begin_child(); it != name->end_child(); ++it) {
        HDB_INSTANCE_NAME* child = *it;
        if (l_is_text(child->get_name_text(), text, length))
            return child;
        if (all_levels) {
            HDB_INSTANCE_NAME* below = l_find_leaf_below(child, text, length, true);
            if (below != nullptr)
                return below;
        }
    }
    return nullptr;
}

// The first name that the unit names lead to from name or (all_levels) from any name below it.
HDB_INSTANCE_NAME* l_find_path_below(const HDB_INSTANCE_NAME* name,
                                     const std::vector<std::string>& units, bool all_levels) {
    HDB_INSTANCE_NAME* found = l_walk(name, units, 0);
    if (found != nullptr || !all_levels)
        return found;
    for (HDB_INSTANCE_NAME::CHILD_ITER it = name->begin_child(); it != name->end_child(); ++it) {
        found = l_find_path_below(*it, units, true);
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

HDB_NAME_MGR* s_current_name_mgr = nullptr; // the current name manager, not owned

// Names with at least this many children are searched through a hashed index of their children;
// narrower ones are searched linearly.
const size_t l_indexed_child_count = 16;

// The hashed index of one name's children: each name text maps to the position of the first
// child (creation order) that has it. Children made after the index was last brought up to date
// are added on the next search; the children vector itself stays the order of iteration.
struct CHILD_INDEX {
    std::unordered_map<std::string_view, size_t> m_first; // text -> position of the first child
    size_t m_indexed = 0;       // children of the name entered in m_first so far
    bool m_unique_texts = true; // no two of those children share a text
};
typedef std::unordered_map<const HDB_INSTANCE_NAME*, CHILD_INDEX> CHILD_INDEXES;
typedef std::unordered_map<const HDB_NAME_MGR*, CHILD_INDEXES> MGR_CHILD_INDEXES;

// The child indexes of each manager's wide names; a manager's entry goes when it deletes its
// names. Made on first use and never destroyed, so that managers destroyed late still reach it.
MGR_CHILD_INDEXES& l_child_indexes() {
    static MGR_CHILD_INDEXES* s_indexes = new MGR_CHILD_INDEXES();
    return *s_indexes;
}

// The index of the name searched last, which the searches of a file's lines, mostly below one
// name after another, find again without looking it up; cleared with its manager's entry.
// Searches in child order (a file written from the hierarchy) mostly ask for the child after the
// one found last: with texts that do not repeat, that child is the answer when its text matches.
struct LAST_CHILD_INDEX {
    const HDB_NAME_MGR* m_mgr = nullptr;      // manager of the name
    const HDB_INSTANCE_NAME* m_name = nullptr; // the name
    CHILD_INDEX* m_index = nullptr;           // its index, in l_child_indexes()
    size_t m_found = SIZE_MAX;                // position of the child found last; SIZE_MAX: none
};
LAST_CHILD_INDEX s_last_child_index;

// The default manager; made on first use and never destroyed, so that it outlives every user.
HDB_NAME_MGR* l_default_name_mgr() {
    static HDB_NAME_MGR* s_default = new HDB_NAME_MGR();
    return s_default;
}

void l_reset_hierarchy() {
    s_current_name_mgr = nullptr;
    l_default_name_mgr()->hb_clear();
}

const bool s_reset_registered = (hb_register_reset_hook(&l_reset_hierarchy), true);

} // namespace

// ---- HDB_INSTANCE_NAME ---------------------------------------------------------------------

HDB_INSTANCE_NAME::HDB_INSTANCE_NAME(HDB_NAME_MGR* mgr, HDB_INSTANCE_NAME* parent, const char* unit,
                                     unsigned id, bool is_entity)
    : m_mgr(mgr), m_parent(parent), m_unit(unit), m_id(id), m_macrofunction(is_entity) {
}

MEM_STL_STRING HDB_INSTANCE_NAME::get_full_name_text() const {
    std::vector<const HDB_INSTANCE_NAME*> chain;
    for (const HDB_INSTANCE_NAME* at = this; at != nullptr; at = at->m_parent)
        chain.push_back(at);
    MEM_STL_STRING text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        text.push_back('|');
        text.append((*it)->get_name_text());
    }
    return text;
}

MEM_STL_STRING HDB_INSTANCE_NAME::get_short_hpath(int) const {
    MEM_STL_STRING text = get_full_name_text();
    text.erase(0, 1);
    return text;
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::find_in_children(const char* text) const {
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    if (m_children.size() < l_indexed_child_count) {
        for (HDB_INSTANCE_NAME* child : m_children) {
            if (l_is_text(child->get_name_text(), text, length))
                return child;
        }
        return nullptr;
    }
    if (s_last_child_index.m_name != this || s_last_child_index.m_mgr != m_mgr)
        s_last_child_index = LAST_CHILD_INDEX{m_mgr, this, &l_child_indexes()[m_mgr][this]};
    CHILD_INDEX& index = *s_last_child_index.m_index;
    if (index.m_indexed < m_children.size()) {
        index.m_first.reserve(m_children.size());
        for (size_t i = index.m_indexed; i < m_children.size(); ++i) {
            const MEM_STL_STRING& name = m_children[i]->get_name_text();
            // emplace keeps an existing entry: the first child of a repeated text stays found.
            if (!index.m_first.emplace(std::string_view(name.data(), name.size()), i).second)
                index.m_unique_texts = false;
        }
        index.m_indexed = m_children.size();
    }
    const size_t next = s_last_child_index.m_found + 1;
    if (index.m_unique_texts && next < m_children.size() &&
        l_is_text(m_children[next]->get_name_text(), text, length)) {
        s_last_child_index.m_found = next;
        return m_children[next];
    }
    const auto found = index.m_first.find(std::string_view(text, length));
    if (found == index.m_first.end())
        return nullptr;
    s_last_child_index.m_found = found->second;
    return m_children[found->second];
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::find_in_descendants(const char* text, bool all_levels) const {
    if (text == nullptr)
        return nullptr;
    if (std::strchr(text, '|') == nullptr)
        return l_find_leaf_below(this, text, std::strlen(text), all_levels);
    std::vector<std::string> units = l_split_path(text);
    if (units.empty())
        return nullptr;
    return l_find_path_below(this, units, all_levels);
}

unsigned HDB_INSTANCE_NAME::get_iname_id(bool) const {
    return m_id;
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::hb_add_child(const char* unit, bool is_entity) {
    HB_HOST_CHECK(unit != nullptr, "instance name without unit name");
    return m_mgr->make_name(this, unit, is_entity);
}

// ---- HDB_NAME_MGR --------------------------------------------------------------------------

HDB_NAME_MGR::HDB_NAME_MGR() = default;

HDB_NAME_MGR::~HDB_NAME_MGR() {
    if (s_current_name_mgr == this)
        s_current_name_mgr = nullptr;
    hb_clear();
}

HDB_INSTANCE_NAME* HDB_NAME_MGR::make_name(HDB_INSTANCE_NAME* parent, const char* unit,
                                           bool is_entity) {
    HDB_INSTANCE_NAME* name =
        ::new (m_arena.allocate(sizeof(HDB_INSTANCE_NAME), alignof(HDB_INSTANCE_NAME)))
            HDB_INSTANCE_NAME(this, parent, unit, get_next_iname_id(), is_entity);
    m_names.push_back(name);
    if (parent != nullptr)
        parent->m_children.push_back(name);
    else
        m_roots.push_back(name);
    return name;
}

HDB_INSTANCE_NAME* HDB_NAME_MGR::hb_create_root(const char* unit) {
    HB_HOST_CHECK(unit != nullptr, "instance name without unit name");
    return make_name(nullptr, unit, true);
}

HDB_INSTANCE_NAME* HDB_NAME_MGR::hb_name_of_id(unsigned id) const {
    return id < m_names.size() ? m_names[id] : nullptr;
}

HDB_INSTANCE_NAME* HDB_NAME_MGR::hb_find_path(const char* path) const {
    std::vector<std::string> units = l_split_path(path);
    if (units.empty())
        return nullptr;
    for (HDB_INSTANCE_NAME* root : m_roots) {
        if (!l_equals(root->get_name_text(), units[0]))
            continue;
        HDB_INSTANCE_NAME* found = units.size() == 1 ? root : l_walk(root, units, 1);
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

void HDB_NAME_MGR::hb_clear() {
    if (s_last_child_index.m_mgr == this)
        s_last_child_index = LAST_CHILD_INDEX();
    l_child_indexes().erase(this);
    for (HDB_INSTANCE_NAME* name : m_names)
        name->~HDB_INSTANCE_NAME();
    m_names.clear();
    m_arena.release();
    m_roots.clear();
    m_linked_names = 0;
}

HDB_NAME_MGR* hdb_get_current_name_mgr() {
    return s_current_name_mgr != nullptr ? s_current_name_mgr : l_default_name_mgr();
}

void hb_set_current_name_mgr(HDB_NAME_MGR* mgr) {
    s_current_name_mgr = mgr;
}

// ---- options -------------------------------------------------------------------------------

HDB_OPTION_INTERFACE::HDB_OPTION_INTERFACE() = default;
HDB_OPTION_INTERFACE::~HDB_OPTION_INTERFACE() = default;

const HDB_OPTION* HDB_OPTION_INTERFACE::hb_find_string_option(int id) const {
    auto it = m_string_options.find(id);
    return it != m_string_options.end() ? it->second.get() : nullptr;
}

void HDB_OPTION_INTERFACE::hb_set_string_option(int id, const char* text) {
    if (text == nullptr)
        m_string_options.erase(id);
    else
        m_string_options[id] = std::make_unique<HDB_OPTION>(text);
}

const HDB_OPTION* HDB_STRING_OPTION::get_string_option(const HDB_OPTION_INTERFACE* options,
                                                       ACF_VARIABLE_TYPE_ENUM id) {
    HB_HOST_CHECK(options != nullptr, "string option of a null option interface");
    return options->hb_find_string_option(static_cast<int>(id));
}

// ---- action points -------------------------------------------------------------------------

HDB_ACTION_PT_INSTANCE::HDB_ACTION_PT_INSTANCE(HDB_INSTANCE_NAME* root)
    : m_root(root), m_tree(this) {
}

HDB_ACTION_PT_INSTANCE::~HDB_ACTION_PT_INSTANCE() = default;

HDB_INSTANCE_NAME* HDB_ACTION_PT_INSTANCE::get_instance_name(const char* path, bool full_path, bool,
                                                             MEM_STL_STRING* out_text) const {
    if (m_root == nullptr || path == nullptr)
        return nullptr;
    std::vector<std::string> units = l_split_path(path);
    if (units.empty())
        return nullptr;
    HDB_INSTANCE_NAME* found = nullptr;
    if (l_equals(m_root->get_name_text(), units[0]))
        found = units.size() == 1 ? m_root : l_walk(m_root, units, 1);
    if (found == nullptr && !full_path)
        found = l_walk(m_root, units, 0);
    if (found != nullptr && out_text != nullptr)
        *out_text = found->get_full_name_text();
    return found;
}

HDB_CMP_ACTION_PT_INSTANCE::HDB_CMP_ACTION_PT_INSTANCE(HDB_INSTANCE_NAME* root)
    : HDB_ACTION_PT_INSTANCE(root) {
}

HDB_CMP_ACTION_PT_INSTANCE::~HDB_CMP_ACTION_PT_INSTANCE() = default;
