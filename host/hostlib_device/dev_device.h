// The device database: the selected device (DEV_DEVICE) with its basic information (family,
// device number, element descriptions), its die information (with the die's place and route
// graphs) and its cell-record table. Item stores answer the repeated "is valid / get" protocol by
// item number; getting an item that is not valid is a host internal error (module "HOST"). A
// device owns its parts; a test can make any part absent (its getter then returns null).
#pragma once

#include "hostlib_common/host_export.h"
#include "hostlib_device/dev_enums.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class DYGR_DIE_INFO;
class HDB_CMP_ACTION_PT_INSTANCE;

// Items of a description, keyed by item number.
class HOST_API DEV_ITEM_STORE {
public:
    DEV_ITEM_STORE();
    virtual ~DEV_ITEM_STORE();
    DEV_ITEM_STORE(const DEV_ITEM_STORE&) = delete;
    DEV_ITEM_STORE& operator=(const DEV_ITEM_STORE&) = delete;

    // Integer items: whether item k is set; its value (a host internal error when not set).
    bool is_valid_int_enum(int item) const;
    int get_int_data(int item) const;
    // Boolean items.
    bool is_valid_bool_enum(int item) const;
    bool get_bool_data(int item) const;
    // Two-dimensional integer tables (rows of ints).
    bool is_valid_2d_int_enum(int item) const;
    const std::vector<std::vector<int>>& get_2d_int_data(int item) const;

    // Builder face.
    void hb_set_int(int item, int value) { m_ints[item] = value; }
    void hb_set_bool(int item, bool value) { m_bools[item] = value; }
    void hb_set_2d_int(int item, std::vector<std::vector<int>> rows) {
        m_2d_ints[item] = std::move(rows);
    }
    // Removes an item of every type with this number.
    void hb_remove(int item);

private:
    std::map<int, int> m_ints;                              // integer items
    std::map<int, bool> m_bools;                            // boolean items
    std::map<int, std::vector<std::vector<int>>> m_2d_ints; // 2D integer tables
};

// The description of one element kind of the device.
class HOST_API DEV_ELEMENT_DESC : public DEV_ITEM_STORE {
public:
    explicit DEV_ELEMENT_DESC(DEV_ELEMENT_ENUM kind) : m_kind(kind) {}
    // The element kind described.
    DEV_ELEMENT_ENUM get_element_enum() const { return m_kind; }

private:
    DEV_ELEMENT_ENUM m_kind; // element kind
};

class HOST_API DEV_BASIC_INFO : public DEV_ITEM_STORE {
public:
    DEV_BASIC_INFO();
    ~DEV_BASIC_INFO() override;

    // The device's family; DEV_FAMILY_INVALID until set.
    DEV_FAMILY_ENUM get_family_enum() const { return m_family; }
    // The device number; DEV_DEVICE_INVALID until set.
    DEV_DEVICE_ENUM get_device_enum() const { return m_device; }
    // The description of an element kind; null when the device has none.
    const DEV_ELEMENT_DESC* get_element_desc(DEV_ELEMENT_ENUM kind) const;

    // Builder face.
    void hb_set_family_enum(DEV_FAMILY_ENUM family) { m_family = family; }
    void hb_set_device_enum(DEV_DEVICE_ENUM device) { m_device = device; }
    // The description of a kind, made empty on first use.
    DEV_ELEMENT_DESC* hb_element_desc(DEV_ELEMENT_ENUM kind);
    void hb_remove_element_desc(DEV_ELEMENT_ENUM kind);

private:
    DEV_FAMILY_ENUM m_family = DEV_FAMILY_INVALID;                    // family
    DEV_DEVICE_ENUM m_device = DEV_DEVICE_INVALID;                    // device number
    std::map<int, std::unique_ptr<DEV_ELEMENT_DESC>> m_element_descs; // descriptions by kind
};

// A location on the die, read by item (DEV_LOCATION_ENUM: 13 x, 14 y, 15 sub-position). Items
// not filled read -1.
class HOST_API DEV_LOCATION {
public:
    DEV_LOCATION();
    // The item's value; an item outside 0 .. DEV_LOCATION_MAX - 1 is a host internal error.
    int operator[](DEV_LOCATION_ENUM item) const;

    // Builder face (same range rule).
    void hb_set(DEV_LOCATION_ENUM item, int value);

private:
    int m_items[DEV_LOCATION_MAX]; // items by number, -1 when not filled
};

// The description of one power supply of the part (item store: boolean item 0, table 5, ...).
class HOST_API DEV_POWER_SUPPLY_DESC : public DEV_ITEM_STORE {
public:
    explicit DEV_POWER_SUPPLY_DESC(DEV_POWER_SUPPLY_ENUM supply) : m_supply(supply) {}
    // The supply described.
    DEV_POWER_SUPPLY_ENUM get_power_supply_enum() const { return m_supply; }

private:
    DEV_POWER_SUPPLY_ENUM m_supply; // supply
};

// The part (ordering code) of the device: its power-supply descriptions.
class HOST_API DEV_PART_INFO {
public:
    DEV_PART_INFO();
    ~DEV_PART_INFO();
    DEV_PART_INFO(const DEV_PART_INFO&) = delete;
    DEV_PART_INFO& operator=(const DEV_PART_INFO&) = delete;

    // The description of a supply; null when the part has none.
    const DEV_POWER_SUPPLY_DESC* get_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply) const;

    // Builder face: the description of a supply, made empty on first use; removal.
    DEV_POWER_SUPPLY_DESC* hb_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply);
    void hb_remove_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply);

private:
    std::map<int, std::unique_ptr<DEV_POWER_SUPPLY_DESC>> m_supply_descs; // descriptions by supply
};

// One pad of the device (item store: integer datum 2, the bank of supply 24, ...).
class HOST_API DEV_PAD : public DEV_ITEM_STORE {};

// The pads of the device (item store: item 4 DEV_PAD_INFO_INT_IO_BANK_COUNT, ...).
class HOST_API DEV_PAD_INFO : public DEV_ITEM_STORE {
public:
    // The pad at a global location id; null when there is none.
    const DEV_PAD* get_pad_by_global_id(unsigned gid) const;
    // Builder face: the pad at a global id, made empty on first use.
    DEV_PAD* hb_pad(unsigned gid);

private:
    std::map<unsigned, std::unique_ptr<DEV_PAD>> m_pads; // pads by global id
};

// The package of the device: the voltage of each supply at each IO bank (read through
// CUT_ATOM_IO::get_voltage_at_io_bank).
class HOST_API DEV_PKG_INFO {
public:
    // Builder face: the voltage level of a supply at an IO bank; DEV_VOLTAGE_NONE when not set.
    void hb_set_voltage_at_io_bank(int io_bank, DEV_POWER_SUPPLY_ENUM supply,
                                   DEV_VOLTAGE_ENUM voltage) {
        m_voltages[std::make_pair(io_bank, static_cast<int>(supply))] = voltage;
    }
    DEV_VOLTAGE_ENUM hb_voltage_at_io_bank(int io_bank, DEV_POWER_SUPPLY_ENUM supply) const;

private:
    std::map<std::pair<int, int>, DEV_VOLTAGE_ENUM> m_voltages; // (bank, supply) -> level
};

// The die of the device; holds the die's place and route graphs.
class HOST_API DEV_DIE_INFO {
public:
    DEV_DIE_INFO();
    ~DEV_DIE_INFO();
    DEV_DIE_INFO(const DEV_DIE_INFO&) = delete;
    DEV_DIE_INFO& operator=(const DEV_DIE_INFO&) = delete;

    // The die's place and route graphs; null when absent.
    DYGR_DIE_INFO* get_dygr_die_info() const;
    // The location of a global location id: true and `location` filled for a known id; false
    // (location untouched) for an id without one.
    bool get_location(unsigned gid, DEV_LOCATION& location) const;
    // Whether the global location id is enabled (bonded); false for an id never enabled.
    bool is_global_id_enabled(unsigned gid) const;
    // The physical implementation of the location at a global id; DEV_PHYS_IMPL_NONE unless set.
    DEV_PHYS_IMPL_ENUM get_phys_impl(unsigned gid) const;
    // Builder face.
    void hb_set_phys_impl(unsigned gid, DEV_PHYS_IMPL_ENUM phys_impl) { m_phys_impls[gid] = phys_impl; }

    // Builder face: the location of an id (x, y, sub-position); whether an id is enabled.
    void hb_set_location(unsigned gid, int x, int y, int sub_position = 0);
    void hb_set_global_id_enabled(unsigned gid, bool enabled = true);
    // The element description of the location with this global id: the description of the
    // location's element kind; null when the die has no such location.
    const DEV_ELEMENT_DESC* get_element_desc_by_gid(unsigned gid) const;

    // Builder face: the graphs exist from construction; present false makes them absent.
    void hb_set_dygr_die_info_present(bool present) { m_dygr_present = present; }
    DYGR_DIE_INFO* hb_dygr_die_info() const { return m_dygr.get(); }
    // Makes gid a location of the given element kind (replacing an earlier kind).
    void hb_set_gid_element(unsigned gid, DEV_ELEMENT_ENUM kind);

    // Whether the die's data of a type is loaded; a type never loaded nor unloaded counts as
    // loaded.
    bool is_data_loaded(int type) const;
    // Loads / unloads the die's data of a type.
    void load_data(int type);
    void unload_data(int type);
    // Builder face: load_data calls in all, and by type; unload_data calls by type.
    int hb_load_count() const { return m_load_count; }
    int hb_load_count(int type) const;
    int hb_unload_count(int type) const;

private:
    std::map<int, bool> m_data_loaded;  // loaded flag by data type (absent: loaded)
    int m_load_count = 0;               // load_data calls
    std::map<int, int> m_load_counts;   // load_data calls by data type
    std::map<int, int> m_unload_counts; // unload_data calls by data type

public:

private:
    std::unique_ptr<DYGR_DIE_INFO> m_dygr; // die graphs, owned
    bool m_dygr_present = true;            // whether get_dygr_die_info answers them
    std::map<unsigned, DEV_LOCATION> m_locations; // locations by global id
    std::map<unsigned, bool> m_enabled;           // enabled flag by global id
    std::map<unsigned, int> m_gid_kinds;   // element kind of each location, by global id
    std::map<unsigned, DEV_PHYS_IMPL_ENUM> m_phys_impls; // physical implementation by global id
    std::map<int, std::unique_ptr<DEV_ELEMENT_DESC>> m_gid_descs; // descriptions of those kinds
};

// The cell-record table of the device.
class HOST_API DEV_RQ_INFO {
public:
    // The record type of a cell-record value; 0 for a value not in the table.
    int get_cell_record_type(int value) const;

    // Builder face.
    void hb_set_cell_record_type(int value, int type) { m_types[value] = type; }

private:
    std::map<int, int> m_types; // record type by value
};

// The parts of a device a test may make absent.
enum HB_DEVICE_PART {
    HB_DEVICE_BASIC_INFO,
    HB_DEVICE_DIE_INFO,
    HB_DEVICE_RQ_INFO,
    HB_DEVICE_PART_INFO,
    HB_DEVICE_PAD_INFO,
    HB_DEVICE_PKG_INFO,
    HB_DEVICE_PART_MAX
};

class HOST_API DEV_DEVICE {
public:
    DEV_DEVICE();
    ~DEV_DEVICE();
    DEV_DEVICE(const DEV_DEVICE&) = delete;
    DEV_DEVICE& operator=(const DEV_DEVICE&) = delete;

    // The device's parts; null when a test made them absent.
    DEV_BASIC_INFO* get_basic_info() const;
    DEV_DIE_INFO* get_die_info() const;
    DEV_RQ_INFO* get_rq_info() const;
    DEV_PART_INFO* get_part_info() const;
    DEV_PAD_INFO* get_pad_info() const;
    DEV_PKG_INFO* get_pkg_info() const;

    // Builder face: every part exists from construction (also while absent).
    void hb_set_present(HB_DEVICE_PART part, bool present);
    DEV_BASIC_INFO* hb_basic_info() const { return m_basic.get(); }
    DEV_DIE_INFO* hb_die_info() const { return m_die.get(); }
    DEV_RQ_INFO* hb_rq_info() const { return m_rq.get(); }
    DEV_PART_INFO* hb_part_info() const { return m_part.get(); }
    DEV_PAD_INFO* hb_pad_info() const { return m_pad.get(); }
    DEV_PKG_INFO* hb_pkg_info() const { return m_pkg.get(); }

private:
    std::unique_ptr<DEV_BASIC_INFO> m_basic; // basic information, owned
    std::unique_ptr<DEV_DIE_INFO> m_die;     // die information, owned
    std::unique_ptr<DEV_RQ_INFO> m_rq;       // cell-record table, owned
    std::unique_ptr<DEV_PART_INFO> m_part;   // part information, owned
    std::unique_ptr<DEV_PAD_INFO> m_pad;     // pad information, owned
    std::unique_ptr<DEV_PKG_INFO> m_pkg;     // package information, owned
    bool m_present[HB_DEVICE_PART_MAX];      // whether each part is answered
};
