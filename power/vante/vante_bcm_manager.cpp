// The block-configuration grid: filled once from the compile's atom netlist, the first atom with
// a content winning each (x, y); positions come from the die information's locations.
#include "power/vante/vante_bcm_manager.h"

#include <memory>

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_blockconfig/u2b.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_containers/bxt_enum_type.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_program/cmp_facade.h"
#include "power/vante/vante_activity_msg.h"
#include "power/vante/vante_internal.h"

namespace {

// Builds and serves a two-dimensional table of block-configuration contents for the die.
// create_instance constructs the manager, lets initialize collect the host's objects and fill the
// table from the atom netlist, and publishes the pointer after that has succeeded. Look-ups by
// atom turn its location index into x and y through get_position, look-ups by coordinates go
// straight to check_position, and both read the same table. The table is not updated after the
// fill.
constexpr DEV_LOCATION_ENUM l_location_x = static_cast<DEV_LOCATION_ENUM>(13);
constexpr DEV_LOCATION_ENUM l_location_y = static_cast<DEV_LOCATION_ENUM>(14);
constexpr DEV_LOCATION_ENUM l_location_sub = static_cast<DEV_LOCATION_ENUM>(15);

} // namespace

VANTE_BCM_MANAGER* VANTE_BCM_MANAGER::m_instance = nullptr;

VANTE_BCM_MANAGER* VANTE_BCM_MANAGER::create_instance(CMP_FACADE* cmp_facade) {
    if (m_instance != nullptr)
        VANTE_INTERNAL_ERROR("Attempt to create second BCM manager");
    VANTE_BCM_MANAGER* manager = new (VANTE_MEM_TAG) VANTE_BCM_MANAGER(cmp_facade);
    if (manager == nullptr)
        VANTE_INTERNAL_ERROR("m_instance != NULL");
    // A failed fill must not leave a half-built manager behind.
    auto deleter = [](VANTE_BCM_MANAGER* p) { delete p; };
    // The destructor is private, so the default deleter of unique_ptr could not call it; a lambda
    // written inside this member function has that access.
    std::unique_ptr<VANTE_BCM_MANAGER, decltype(deleter)> guard(manager, deleter);
    // If the fill throws, guard deletes the manager and m_instance stays null, so a later
    // create_instance can try again. During the fill get_instance still answers null.
    manager->initialize();
    m_instance = guard.release();
    return m_instance;
}

VANTE_BCM_MANAGER* VANTE_BCM_MANAGER::get_instance() {
    return m_instance;
}

void VANTE_BCM_MANAGER::destroy_instance() {
    // Deleting null does nothing, so this may be called without an instance or twice in a row.
    delete m_instance;
    m_instance = nullptr;
}

VANTE_BCM_MANAGER::VANTE_BCM_MANAGER(CMP_FACADE* cmp_facade)
    : m_cmp_facade(cmp_facade), m_device(nullptr), m_basic_info(nullptr), m_die_info(nullptr),
      m_cga_interface(nullptr), m_atom_netlist(nullptr), m_bcm_netlist(nullptr) {
}

VANTE_BCM_MANAGER::~VANTE_BCM_MANAGER() = default;

void VANTE_BCM_MANAGER::initialize() {
    // A null facade ends in the same internal error as a facade without an action point.
    HDB_CMP_ACTION_PT_INSTANCE* cap_inst =
        m_cmp_facade != nullptr ? m_cmp_facade->get_cmp_action_pt_instance() : nullptr;
    if (cap_inst == nullptr)
        VANTE_INTERNAL_ERROR("cap_inst != NULL");
    CDB_DB_ENTRIES* db_entries = CDB_CMP_ENTRY::get_db_entries(cap_inst);
    if (db_entries == nullptr)
        VANTE_INTERNAL_ERROR("db_entries != NULL");
    CDB_CHIP_DB_ENTRY* chip_db_entry = db_entries->get_chip_db_entry();
    if (chip_db_entry == nullptr)
        VANTE_INTERNAL_ERROR("chip_db_entry != NULL");
    m_atom_netlist = chip_db_entry->get_atom_netlist();
    if (m_atom_netlist == nullptr)
        VANTE_INTERNAL_ERROR("m_atom_netlist != NULL");
    m_device = DMGR_UTILITY::get_current_device();
    if (m_device == nullptr)
        VANTE_INTERNAL_ERROR("m_device != NULL");
    m_basic_info = m_device->get_basic_info();
    if (m_basic_info == nullptr)
        VANTE_INTERNAL_ERROR("m_basic_info != NULL");
    m_die_info = m_device->get_die_info();
    if (m_die_info == nullptr)
        VANTE_INTERNAL_ERROR("m_die_info != NULL");
    m_cga_interface = cga_current_interface();
    if (m_cga_interface == nullptr)
        VANTE_INTERNAL_ERROR("m_cga_interface != NULL");
    m_bcm_netlist = chip_db_entry->get_bcm_netlist();
    if (m_bcm_netlist == nullptr)
        VANTE_INTERNAL_ERROR("m_bcm_netlist != NULL");

    const DYGR_DIE_INFO* dygr_die_info = m_die_info->get_dygr_die_info();
    const DYGR_PLACE_INFO* place_info =
        dygr_die_info != nullptr ? dygr_die_info->get_place_info() : nullptr;
    if (place_info == nullptr)
        VANTE_INTERNAL_ERROR("place_info != NULL");
    int nx = place_info->get_nx();
    int ny = place_info->get_ny();
    // The grid must have its size before the loop below, because get_position checks against it.
    // With nx = 3 and ny = 2 it holds 3 columns of 2 null slots; a size of zero or less gives an
    // empty grid, on which check_position rejects every position.
    m_bcm_grid.assign(static_cast<size_t>(nx > 0 ? nx : 0),
                      VANTE_BCM_COLUMN(static_cast<size_t>(ny > 0 ? ny : 0), nullptr));

    for (CDB_ATOM_NETLIST::NODE_ITER node_it = m_atom_netlist->begin_node_list();
         node_it != m_atom_netlist->end_node_list(); ++node_it) {
        const CDB_ATOM_NODE* atom = *node_it;
        int x = 0;
        int y = 0;
        int sub_position = 0;
        // Runs before the slot is looked at, so an unplaced atom raises an internal error even
        // when it has no content. The sub-position goes into the debug line alone: atoms that
        // share x and y compete for one slot.
        get_position(atom, x, y, sub_position);
        U2B_BCM_CONTENT*& entry = m_bcm_grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
        if (entry != nullptr)
            continue;
        U2B_BCM_CONTENT* content = m_bcm_netlist->get_bcm(atom->get_id());
        // The slot stays null here, so a later atom at the same position can still fill it.
        if (content == nullptr)
            continue;
        vante_debug_print("Found BCM atom for atom %d at (%d,%d,%d)",
                          static_cast<int>(atom->get_id()), x, y, sub_position);
        entry = content;
    }
}

void VANTE_BCM_MANAGER::get_position(const CDB_ATOM_NODE* atom, int& x, int& y,
                                     int& sub_position) const {
    if (atom == nullptr)
        VANTE_INTERNAL_ERROR("atom != NULL");
    unsigned gid = atom->get_location_index();
    if (gid == DEV_ILLEGAL_GLOBAL_ID)
        VANTE_INTERNAL_ERROR("gid != DEV_ILLEGAL_GLOBAL_ID");
    DEV_LOCATION location;
    m_die_info->get_location(gid, location);
    x = location[l_location_x];
    y = location[l_location_y];
    sub_position = location[l_location_sub];
    check_position(x, y);
}

void VANTE_BCM_MANAGER::check_position(int x, int y) const {
    // Positions come from the device's data: one outside the place grid must not index past it.
    if (!(x >= 0 && static_cast<size_t>(x) < m_bcm_grid.size()))
        VANTE_INTERNAL_ERROR("x >= 0 && x < nx");
    // This line indexes the column with x, so the x check has to come first.
    if (!(y >= 0 && static_cast<size_t>(y) < m_bcm_grid[static_cast<size_t>(x)].size()))
        VANTE_INTERNAL_ERROR("y >= 0 && y < ny");
}

U2B_BCM_CONTENT* VANTE_BCM_MANAGER::get_bcm(CDB_ATOM_NODE* atom) const {
    int x = 0;
    int y = 0;
    int sub_position = 0;
    get_position(atom, x, y, sub_position);
    return m_bcm_grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

U2B_BCM_CONTENT* VANTE_BCM_MANAGER::get_bcm(int x, int y) const {
    check_position(x, y);
    return m_bcm_grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

CDB_ATOM_NODE* VANTE_BCM_MANAGER::get_bcm_atom(int x, int y) const {
    const U2B_BCM_CONTENT* content = get_bcm(x, y);
    if (content == nullptr)
        return nullptr;
    // A filled slot gives a non-null atom or an internal error: two atoms fail here, an empty list
    // or a null first entry fails below. Null as a result therefore means an empty slot.
    if (content->get_atoms().size() > 1)
        VANTE_INTERNAL_ERROR("BCM content has more than one BCM atom");
    CDB_ATOM_NODE* atom = content->get_atoms().empty() ? nullptr : content->get_atoms().front();
    if (atom == nullptr)
        VANTE_INTERNAL_ERROR("BCM content had no BCM atoms");
    return atom;
}

int VANTE_BCM_MANAGER::get_int_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id) const {
    BXT_ENUM_TYPE value;
    // A failed read raises an internal error instead of returning a default that a caller could
    // take for a value.
    bool success = m_cga_interface->get_enum_data(atom, id, value);
    if (!(success == true))
        VANTE_INTERNAL_ERROR("success == true");
    return value.get_value();
}

U2B_BCM_CONTENT* VANTE_BCM_MANAGER::get_bcm(CDB_ATOM_NODE* atom) {
    // The cast selects the const overload; a plain call would pick this same function again and
    // recurse without end.
    return static_cast<const VANTE_BCM_MANAGER*>(this)->get_bcm(atom);
}

U2B_BCM_CONTENT* VANTE_BCM_MANAGER::get_bcm(int x, int y) {
    return static_cast<const VANTE_BCM_MANAGER*>(this)->get_bcm(x, y);
}

CDB_ATOM_NODE* VANTE_BCM_MANAGER::get_bcm_atom(int x, int y) {
    return static_cast<const VANTE_BCM_MANAGER*>(this)->get_bcm_atom(x, y);
}
