// The compiled design of a host program: the wiring of names, action point, netlist, database
// entries and facade, and path-based name builders.
#include "hostlib_program/host_design.h"

#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_reports/msg.h"

#include <string>

namespace {

// String option of the top-level entity name.
constexpr int l_top_level_entity_option = 311;

// The caller passes its own __LINE__, so the report points at the failed check and not at this
// helper.
void l_require(bool valid, const char* text, int line) {
    if (!valid)
        MSG_INTERNAL_ERROR::report(text, "HOST", __FILE__, line);
}

// Returns its argument so that the check can run inside the constructor's initializer list, before
// the root is created from the name.
const char* l_checked_top(const char* top) {
    l_require(top != nullptr && top[0] != '\0', "empty design root name", __LINE__);
    return top;
}

} // namespace

// Later members are built from earlier ones: the root from the name manager, the hierarchy entry
// from netlist and root, the entries from chip and hierarchy. Members are initialized in
// declaration order, so the class must declare them to suit.
HB_HOST_DESIGN::HB_HOST_DESIGN(const char* top)
    : m_names(std::make_unique<HDB_NAME_MGR>()),
      m_root(m_names->hb_create_root(l_checked_top(top))),
      m_cap(std::make_unique<HDB_CMP_ACTION_PT_INSTANCE>(m_root)),
      m_netlist(std::make_unique<CDB_ATOM_NETLIST>()),
      m_chip(std::make_unique<CDB_CHIP_DB_ENTRY>()),
      m_hierarchy(std::make_unique<CDB_HIERARCHY_DB_ENTRY>(m_netlist.get(), m_root)),
      m_entries(std::make_unique<CDB_DB_ENTRIES>(m_chip.get(), m_hierarchy.get())),
      m_facade(std::make_unique<CMP_FACADE>()) {
    m_cap->hb_set_string_option(l_top_level_entity_option, top);
    m_cap->hb_set_revision_name(top);
    m_chip->hb_set_atom_netlist(m_netlist.get());
    CDB_CMP_ENTRY::hb_register(m_cap.get(), m_entries.get());
    m_facade->hb_set_cmp_action_pt_instance(m_cap.get());
    m_facade->hb_set_project_name(top);
    m_facade->hb_set_name(top);
    hb_set_current_name_mgr(m_names.get());
}

HB_HOST_DESIGN::~HB_HOST_DESIGN() {
    // Each global registration is undone only if it still points at this design, so destroying an
    // older design does not unhook a newer one that has taken its place.
    if (CDB_CMP_ENTRY::get_db_entries(m_cap.get()) == m_entries.get())
        CDB_CMP_ENTRY::hb_unregister(m_cap.get());
    if (hdb_get_current_name_mgr() == m_names.get())
        hb_set_current_name_mgr(nullptr);
    if (m_device != nullptr && DMGR_UTILITY::get_current_device() == m_device.get())
        DMGR_UTILITY::hb_set_current_device(nullptr);
}

DEV_DEVICE* HB_HOST_DESIGN::add_device(DEV_FAMILY_ENUM family) {
    l_require(family > DEV_FAMILY_INVALID && family < DEV_FAMILY_MAX, "device family out of range",
              __LINE__);
    // The device is created once; a later call with another family changes that same device, so
    // pointers returned earlier stay valid.
    if (m_device == nullptr)
        m_device = std::make_unique<DEV_DEVICE>();
    m_device->hb_basic_info()->hb_set_family_enum(family);
    m_facade->hb_set_device_family(family);
    m_chip->hb_set_user_family_enum(family);
    DMGR_UTILITY::hb_set_current_device(m_device.get());
    return m_device.get();
}

HDB_INSTANCE_NAME* HB_HOST_DESIGN::add_child_name(HDB_INSTANCE_NAME* parent, const char* unit) {
    l_require(parent != nullptr && unit != nullptr, "child name of a null parent or unit",
              __LINE__);
    parent->hb_set_macrofunction(true);
    return parent->hb_add_child(unit);
}

HDB_INSTANCE_NAME* HB_HOST_DESIGN::find_name(const char* path) const {
    l_require(path != nullptr, "null path", __LINE__);
    if (path[0] == '|')
        return m_names->hb_find_path(path);
    // A relative path gets the root's name in front: with root "top", "u1|q" is looked up as
    // "top|u1|q".
    std::string full = std::string(m_root->get_name_text().c_str()) + "|" + path;
    return m_names->hb_find_path(full.c_str());
}

// Finds the name at path, creating each missing unit on the way, unlike find_name(), which only
// looks up.
HDB_INSTANCE_NAME* HB_HOST_DESIGN::name(const char* path) {
    l_require(path != nullptr && path[0] != '\0', "empty path", __LINE__);
    const char* at = path;
    if (at[0] == '|') {
        // A rooted path names the root first.
        ++at;
        const size_t length = m_root->get_name_text().size();
        // The character after the root's name must be '|' or the end, so with root "top" the path
        // "|topper" is refused. It is read only once the name has matched, which keeps the index
        // within the string.
        l_require(std::string(at).compare(0, length, m_root->get_name_text().c_str()) == 0 &&
                      (at[length] == '|' || at[length] == '\0'),
                  "rooted path that does not start at the design root", __LINE__);
        at += length;
        if (*at == '\0')
            return m_root;
        ++at;
    }
    HDB_INSTANCE_NAME* current = m_root;
    std::string unit;
    for (;; ++at) {
        // The terminator closes a unit just as '|' does, so the last unit needs no extra step. For
        // "u1|q", "u1" is resolved at the bar and "q" at the end, and "q" is returned.
        if (*at == '|' || *at == '\0') {
            HDB_INSTANCE_NAME* child = current->find_in_children(unit.c_str());
            current = child != nullptr ? child : add_child_name(current, unit.c_str());
            unit.clear();
            if (*at == '\0')
                break;
        } else {
            unit.push_back(*at);
        }
    }
    return current;
}
