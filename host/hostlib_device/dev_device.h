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

// The die of the device; holds the die's place and route graphs.
class HOST_API DEV_DIE_INFO {
public:
    DEV_DIE_INFO();
    ~DEV_DIE_INFO();
    DEV_DIE_INFO(const DEV_DIE_INFO&) = delete;
    DEV_DIE_INFO& operator=(const DEV_DIE_INFO&) = delete;

    // The die's place and route graphs; null when absent.
    DYGR_DIE_INFO* get_dygr_die_info() const;

    // Builder face: the graphs exist from construction; present false makes them absent.
    void hb_set_dygr_die_info_present(bool present) { m_dygr_present = present; }
    DYGR_DIE_INFO* hb_dygr_die_info() const { return m_dygr.get(); }

private:
    std::unique_ptr<DYGR_DIE_INFO> m_dygr; // die graphs, owned
    bool m_dygr_present = true;            // whether get_dygr_die_info answers them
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

    // Builder face: every part exists from construction (also while absent).
    void hb_set_present(HB_DEVICE_PART part, bool present);
    DEV_BASIC_INFO* hb_basic_info() const { return m_basic.get(); }
    DEV_DIE_INFO* hb_die_info() const { return m_die.get(); }
    DEV_RQ_INFO* hb_rq_info() const { return m_rq.get(); }

private:
    std::unique_ptr<DEV_BASIC_INFO> m_basic; // basic information, owned
    std::unique_ptr<DEV_DIE_INFO> m_die;     // die information, owned
    std::unique_ptr<DEV_RQ_INFO> m_rq;       // cell-record table, owned
    bool m_present[HB_DEVICE_PART_MAX];      // whether each part is answered
};
