// A compiled design as a host program holds it: one HB_HOST_DESIGN makes a name manager with the
// design root (made current), the compile's action point (string option 311 and the revision name
// = the root's name), an atom netlist, a chip entry holding the netlist, a hierarchy entry, their
// registration under the action point, and a facade over the action point (project name and
// compile name = the root's name), and on request the device it is compiled for. It owns all of
// them; its destructor frees them and undoes the registration, the current name manager and the
// current device when they are still its own. Builders of atoms and names work on netlist() and
// root() directly.
#pragma once

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomnetlist/db_port_types.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_common/host_export.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_device/dev_enums.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_program/cmp_facade.h"

#include <memory>

// Input port numbers the host's builders give the further pins of their flip-flops (data, clock
// and output enable are in db_port_types.h).
constexpr DB_INPUT_PORT_TYPE HB_IPORT_ENA = static_cast<DB_INPUT_PORT_TYPE>(8);    // clock enable
constexpr DB_INPUT_PORT_TYPE HB_IPORT_RESET = static_cast<DB_INPUT_PORT_TYPE>(9);  // reset, clear
constexpr DB_INPUT_PORT_TYPE HB_IPORT_SET = static_cast<DB_INPUT_PORT_TYPE>(10);   // set, preset
constexpr DB_INPUT_PORT_TYPE HB_IPORT_ALOAD = static_cast<DB_INPUT_PORT_TYPE>(11); // async load
constexpr DB_INPUT_PORT_TYPE HB_IPORT_ADATA = static_cast<DB_INPUT_PORT_TYPE>(12); // its data

class HOST_API HB_HOST_DESIGN {
public:
    // top: the root's unit name; a null or empty text is a host internal error.
    explicit HB_HOST_DESIGN(const char* top);
    ~HB_HOST_DESIGN();
    HB_HOST_DESIGN(const HB_HOST_DESIGN&) = delete;
    HB_HOST_DESIGN& operator=(const HB_HOST_DESIGN&) = delete;

    // A new child of parent with this unit name, after the existing children (texts may repeat:
    // the caller keeps them apart where it must). The parent becomes a macrofunction (an entity
    // instance), since names lie below it. A null parent or unit is a host internal error.
    HDB_INSTANCE_NAME* add_child_name(HDB_INSTANCE_NAME* parent, const char* unit);
    // The instance name of a path of unit names joined by '|' below the root ("u1|q"; a leading
    // '|' starts at the root itself: "|top|u1|q"), made along the path where missing. An empty
    // path, or a rooted path that does not start with the root's name, is a host internal error.
    HDB_INSTANCE_NAME* name(const char* path);
    // The instance name of such a path, or null.
    HDB_INSTANCE_NAME* find_name(const char* path) const;

    // The device the design is compiled for, of this family: made on the first call (later calls
    // change its family), made the current device of the device manager, and set as the family
    // of the facade and of the chip entry. A family outside 1 to DEV_FAMILY_MAX - 1 is a host
    // internal error. Owned by the design.
    DEV_DEVICE* add_device(DEV_FAMILY_ENUM family);
    // The device of add_device; null before the first call.
    DEV_DEVICE* device() const { return m_device.get(); }

    // The parts of the design, owned by it; never null.
    HDB_NAME_MGR* name_mgr() const { return m_names.get(); }
    HDB_INSTANCE_NAME* root() const { return m_root; }
    HDB_CMP_ACTION_PT_INSTANCE* cap() const { return m_cap.get(); }
    CDB_ATOM_NETLIST* netlist() const { return m_netlist.get(); }
    CDB_CHIP_DB_ENTRY* chip_entry() const { return m_chip.get(); }
    CDB_HIERARCHY_DB_ENTRY* hierarchy_entry() const { return m_hierarchy.get(); }
    CDB_DB_ENTRIES* db_entries() const { return m_entries.get(); }
    CMP_FACADE* facade() const { return m_facade.get(); }

private:
    std::unique_ptr<HDB_NAME_MGR> m_names;               // names, owned
    HDB_INSTANCE_NAME* m_root;                           // design root, owned by m_names
    std::unique_ptr<HDB_CMP_ACTION_PT_INSTANCE> m_cap;   // compile action point
    std::unique_ptr<CDB_ATOM_NETLIST> m_netlist;         // atom netlist
    std::unique_ptr<CDB_CHIP_DB_ENTRY> m_chip;           // chip entry over m_netlist
    std::unique_ptr<CDB_HIERARCHY_DB_ENTRY> m_hierarchy; // hierarchy entry over m_netlist, m_root
    std::unique_ptr<CDB_DB_ENTRIES> m_entries;           // the entries registered under m_cap
    std::unique_ptr<CMP_FACADE> m_facade;                // facade over m_cap
    std::unique_ptr<DEV_DEVICE> m_device;                // device of add_device, or null
};
