// The compiler database entries of a compile: CDB_CMP_ENTRY finds the entries registered for a
// compile's action point; the chip entry holds the atom netlist, the block-configuration netlist,
// the user family, the configuration VCCIO level and the power-region voltage overrides (every
// write is also logged in order for tests); the hierarchy entry holds the atom hierarchy list.
// Entries do not own what they point to. Builders (hb_) are for tests and the reference host.
#pragma once

#include "hostlib_common/host_export.h"
#include "hostlib_device/dev_enums.h"

#include <map>
#include <tuple>
#include <vector>

class CDB_ATOM_NETLIST;
class HDB_CMP_ACTION_PT_INSTANCE;
class HDB_INSTANCE_NAME;
class U2B_BCM_NETLIST;

// One set_power_region_voltage call.
struct HB_VOLTAGE_SET {
    DEV_POWER_SUPPLY_ENUM supply; // supply
    DEV_POWER_REGION_ENUM region; // region
    int voltage;                  // voltage in the host's unit (e.g. 900); 0 switches it off
    unsigned io_bank;             // IO bank, 0 when not per bank
};

class HOST_API CDB_CHIP_DB_ENTRY {
public:
    CDB_CHIP_DB_ENTRY();
    ~CDB_CHIP_DB_ENTRY();
    CDB_CHIP_DB_ENTRY(const CDB_CHIP_DB_ENTRY&) = delete;
    CDB_CHIP_DB_ENTRY& operator=(const CDB_CHIP_DB_ENTRY&) = delete;

    // The compile's atom netlist; null when none was set. Not owned.
    CDB_ATOM_NETLIST* get_atom_netlist() const { return m_netlist; }
    // The block-configuration netlist; null when none was set. Not owned.
    U2B_BCM_NETLIST* get_bcm_netlist() const { return m_bcm_netlist; }
    // The family the user chose; DEV_FAMILY_INVALID until set.
    DEV_FAMILY_ENUM get_user_family_enum() const { return m_user_family; }
    // The configuration VCCIO level; DEV_VOLTAGE_NONE until set.
    DEV_VOLTAGE_ENUM get_configuration_vccio_level() const { return m_vccio_level; }
    // Overrides the voltage of a supply in a region (and IO bank, 0 when not per bank); a later
    // call for the same key replaces the value. Every call is appended to hb_voltage_log().
    void set_power_region_voltage(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                  int voltage, unsigned io_bank);
    // The override of a supply, region and bank; *found (when non-null) tells whether one is set.
    // 0 when none is set.
    int get_power_region_voltage(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                 unsigned io_bank, bool* found) const;

    // Builder face.
    void hb_set_atom_netlist(CDB_ATOM_NETLIST* netlist) { m_netlist = netlist; }
    void hb_set_bcm_netlist(U2B_BCM_NETLIST* netlist) { m_bcm_netlist = netlist; }
    void hb_set_user_family_enum(DEV_FAMILY_ENUM family) { m_user_family = family; }
    void hb_set_configuration_vccio_level(DEV_VOLTAGE_ENUM level) { m_vccio_level = level; }
    // Every set_power_region_voltage call since construction or the last clear, in order.
    const std::vector<HB_VOLTAGE_SET>& hb_voltage_log() const { return m_voltage_log; }
    // Removes every override and empties the log.
    void hb_clear_voltages();

private:
    CDB_ATOM_NETLIST* m_netlist = nullptr;              // atom netlist, not owned
    U2B_BCM_NETLIST* m_bcm_netlist = nullptr;           // block-configuration netlist, not owned
    DEV_FAMILY_ENUM m_user_family = DEV_FAMILY_INVALID; // family chosen by the user
    DEV_VOLTAGE_ENUM m_vccio_level = DEV_VOLTAGE_NONE;  // configuration VCCIO level
    std::map<std::tuple<int, int, unsigned>, int> m_voltages; // (supply, region, bank) -> voltage
    std::vector<HB_VOLTAGE_SET> m_voltage_log;                // every override call, in order
};

// The atom hierarchy list of a compile (handed to the simulation-name builder).
class HOST_API CDB_ATOM_HIERARCHY_LIST {
public:
    CDB_ATOM_HIERARCHY_LIST(CDB_ATOM_NETLIST* netlist, HDB_INSTANCE_NAME* root)
        : m_netlist(netlist), m_root(root) {}
    CDB_ATOM_NETLIST* hb_get_netlist() const { return m_netlist; }
    HDB_INSTANCE_NAME* hb_get_root() const { return m_root; }

private:
    CDB_ATOM_NETLIST* m_netlist; // the netlist the list covers, not owned
    HDB_INSTANCE_NAME* m_root;   // design root of its names, not owned
};

class HOST_API CDB_HIERARCHY_DB_ENTRY {
public:
    CDB_HIERARCHY_DB_ENTRY(CDB_ATOM_NETLIST* netlist, HDB_INSTANCE_NAME* root)
        : m_list(netlist, root) {}
    // The atom hierarchy list; never null.
    CDB_ATOM_HIERARCHY_LIST* get_atom_hierarchy_list() { return &m_list; }

private:
    CDB_ATOM_HIERARCHY_LIST m_list; // the atom hierarchy list
};

class HOST_API CDB_DB_ENTRIES {
public:
    CDB_DB_ENTRIES(CDB_CHIP_DB_ENTRY* chip, CDB_HIERARCHY_DB_ENTRY* hierarchy)
        : m_chip(chip), m_hierarchy(hierarchy) {}
    // The compile's chip entry; null when absent. Not owned.
    CDB_CHIP_DB_ENTRY* get_chip_db_entry() const { return m_chip; }
    // The compile's hierarchy entry; null when absent. Not owned.
    CDB_HIERARCHY_DB_ENTRY* get_hierarchy_db_entry() const { return m_hierarchy; }

    void hb_set_chip_db_entry(CDB_CHIP_DB_ENTRY* chip) { m_chip = chip; }
    void hb_set_hierarchy_db_entry(CDB_HIERARCHY_DB_ENTRY* hierarchy) { m_hierarchy = hierarchy; }

private:
    CDB_CHIP_DB_ENTRY* m_chip;           // chip entry, not owned
    CDB_HIERARCHY_DB_ENTRY* m_hierarchy; // hierarchy entry, not owned
};

class HOST_API CDB_CMP_ENTRY {
public:
    // The entries registered for the compile's action point; null when none are (or cap is null).
    static CDB_DB_ENTRIES* get_db_entries(const HDB_CMP_ACTION_PT_INSTANCE* cap);

    // Builder face: registers (replaces) or removes the entries of an action point (not owned).
    // A host reset removes every registration.
    static void hb_register(const HDB_CMP_ACTION_PT_INSTANCE* cap, CDB_DB_ENTRIES* entries);
    static void hb_unregister(const HDB_CMP_ACTION_PT_INSTANCE* cap);
};
