// Power-supply tables of the device: which supplies feed each element kind (or one location), in
// which power region of each supply it sits, and at which voltage each (supply, region) pair runs.
// The tables are process-wide static members, built empty at library load, filled by
// cache_power_supply_data for the families whose transceiver supplies are modelled (50, 7, 42) and
// freed at unload. Every lookup of a missing key is an internal error: the callers only ask for
// what the tables of their device hold.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_device/dev_enums.h"
#include "power/vante/vante_export.h"

#include <utility>

class DEV_DEVICE;
class DEV_DIE_INFO;

class VANTE_MODELS_API VANTE_POWER_SUPPLY_INFO {
public:
    // A supply list: supplies (DEV_POWER_SUPPLY_ENUM numbers) in insertion order; a supply may
    // appear twice.
    typedef MEM_STL_VECTOR<int> SUPPLY_LIST;

    // Fills the tables for the device's family. The tables of an earlier device are emptied
    // first (except the per-location region overrides of set_gid_power_region), so a second call
    // gives the same lists as one. A family without modelled supplies leaves the tables empty.
    // The device and its die information must not be null (internal errors); the die information
    // is kept (not owned) for the gid queries until the next call.
    static void cache_power_supply_data(DEV_DEVICE* device);

    // The supply list of an element kind; internal error when the kind has none.
    static const SUPPLY_LIST& get_gid_power_supplies(DEV_ELEMENT_ENUM element);
    // The location's own supply list when it has one, else the list of its element kind. Internal
    // error before any cache_power_supply_data, for a gid the die does not know, and when neither
    // the location nor its kind has a list.
    static const SUPPLY_LIST& get_gid_power_supplies(unsigned gid);

    // The region of a supply at a location: its override when set_gid_power_region gave one, else
    // the region of the location's element kind. Internal error before any
    // cache_power_supply_data, for a gid the die does not know, and when no region is found.
    static DEV_POWER_REGION_ENUM get_gid_power_region(unsigned gid, DEV_POWER_SUPPLY_ENUM supply);
    // The region of a supply for every element of a kind; internal error when there is none.
    static DEV_POWER_REGION_ENUM get_gid_power_region(DEV_ELEMENT_ENUM element,
                                                      DEV_POWER_SUPPLY_ENUM supply);

    // The voltage (host voltage unit) of a supply in a region; internal error for a missing pair.
    static int get_power_region_voltage(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region);
    // Changes the voltage of an existing (supply, region) pair; a missing pair is an internal
    // error (a voltage is never added through this call).
    static void set_power_region_voltage(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                         int voltage);
    // Inserts or overwrites the region override of a supply at one location.
    static void set_gid_power_region(unsigned gid, DEV_POWER_SUPPLY_ENUM supply,
                                     DEV_POWER_REGION_ENUM region);

    // No effect: the tables live until the library is unloaded.
    static void free_all_objects();

    // Copy assignment does nothing (there is no instance state) and returns the object.
    VANTE_POWER_SUPPLY_INFO& operator=(const VANTE_POWER_SUPPLY_INFO&) { return *this; }

    typedef BXT_HASH<std::pair<unsigned, int>, int> GID_SUPPLY_TO_INT; // (gid, supply) -> int
    typedef BXT_HASH<std::pair<int, int>, int> PAIR_TO_INT;            // (a, b) -> int
    typedef BXT_HASH<unsigned, SUPPLY_LIST> GID_TO_SUPPLIES;           // gid -> supplies
    typedef BXT_HASH<int, SUPPLY_LIST> ELEMENT_TO_SUPPLIES;            // kind -> supplies

    // The tables, in their order of construction at load (and reverse order of destruction).
    static GID_SUPPLY_TO_INT m_gid_to_power_region; // (gid, supply) -> region overrides
    static PAIR_TO_INT m_element_to_power_region;   // (kind, supply) -> region
    static PAIR_TO_INT m_power_region_to_voltage;   // (supply, region) -> voltage
    static GID_TO_SUPPLIES m_gid_to_power_type;     // gid -> own supply list (never filled here)
    static ELEMENT_TO_SUPPLIES m_element_to_power_type; // kind -> supply list
    static DEV_DIE_INFO* s_dev_die_info; // die of the device last cached; null at load (not owned)
};
