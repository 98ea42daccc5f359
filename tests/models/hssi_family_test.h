// Test support shared by the transceiver family tests: the die of the second-generation tests
// (one place per element kind, gid 100 + position, the strip over the channels, the PLLs and the
// kind-820/821 blocks), and the supplies a strip step switched off in the chip entry.
#pragma once

#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_devicetext/dstr_voltage_option.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_hssi_info.h"
#include "power/vante/vante_library.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <memory>
#include <vector>

// Devices that carry only a family and its table 20, owned by the test; at the end the element-type
// map is emptied so that the next test builds its own.
class HB_TYPE_MAP_TEST : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        hb_cfg_set("power_customer_release", "off");
    }
    void TearDown() override {
        // A family without a strip pass and an empty table empties the map.
        VANTE_HSSI_ELEMENT::create_element_type_map(make_device(58, {}));
        VANTE_HSSI_ELEMENT::s_user_family = DEV_FAMILY_INVALID;
        m_devices.clear();
        HostTest::TearDown();
    }
    // A device of the family whose table 20 holds the rows.
    DEV_DEVICE* make_device(int family, std::vector<std::vector<int>> rows) {
        m_devices.push_back(std::make_unique<DEV_DEVICE>());
        DEV_DEVICE* device = m_devices.back().get();
        device->hb_basic_info()->hb_set_family_enum(static_cast<DEV_FAMILY_ENUM>(family));
        device->hb_basic_info()->hb_set_2d_int(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS,
                                               std::move(rows));
        return device;
    }

    std::vector<std::unique_ptr<DEV_DEVICE>> m_devices; // devices of the test, owned
};

// The (supply, region) pairs set to voltage 0 in the chip entry, in call order.
inline std::vector<std::vector<int>> hb_switched_off(const HB_DESIGN& design) {
    std::vector<std::vector<int>> off;
    for (const HB_VOLTAGE_SET& set : design.chip_entry()->hb_voltage_log())
        if (set.voltage == 0)
            off.push_back({static_cast<int>(set.supply), static_cast<int>(set.region)});
    return off;
}

// Cases of the hard-IP supply rule (supply 19), alike in both generations: the supply stays on
// while a hard IP of the strip is populated, or bonded when the string option of the strip's
// region (1403 in region 1, 1404 in region 2) names voltage option 1 ("ON"; "OFF" names 2).
struct HB_HIP_SUPPLY_CASE {
    const char* name;
    int region;
    int option;       // the string option that holds the text (0: none)
    const char* text; // its text
    bool hip_populated;
    bool off; // supply 19 switched off
};
inline const std::vector<HB_HIP_SUPPLY_CASE>& hb_hip_supply_cases() {
    hb_dstr_set_voltage_option_string("ON", static_cast<DEV_VOLTAGE_OPTION_ENUM>(1));
    hb_dstr_set_voltage_option_string("OFF", static_cast<DEV_VOLTAGE_OPTION_ENUM>(2));
    static const std::vector<HB_HIP_SUPPLY_CASE> cases = {
        {"region 1, 1403 on", 1, 1403, "ON", false, false},
        {"region 2, 1404 on", 2, 1404, "ON", false, false},
        {"region 1 reads 1403 only", 1, 1404, "ON", false, true},
        {"region 2 reads 1404 only", 2, 1403, "ON", false, true},
        {"another option", 1, 1403, "OFF", false, true},
        {"text naming no option", 1, 1403, "1.1V", false, true},
        {"no option, populated hard IP", 1, 0, "", true, false},
        {"no option, idle hard IP", 2, 0, "", false, true},
    };
    return cases;
}
// The switched-off pairs a case expects.
inline std::vector<std::vector<int>> hb_expected_off(const HB_HIP_SUPPLY_CASE& c) {
    std::vector<std::vector<int>> expected;
    if (c.off)
        expected.push_back({19, c.region});
    return expected;
}

// The die of the second-generation tests, built from a list of element kinds.
class HB_SECOND_GENERATION_DIE_TEST : public HostTest {
protected:
    explicit HB_SECOND_GENERATION_DIE_TEST(std::vector<int> kinds) : m_kinds(std::move(kinds)) {}

    // The parent kind of each kind in the element tree (0: none): the strip holds the channels,
    // the PLLs and the kind-820/821 blocks; the PCS channel its six PCS kinds, the PMA channel
    // its serializer, buffer and deserializer; kind 821 the hard IP.
    static int parent_kind(int kind) {
        switch (kind) {
        case 699:
            return 0;
        case 1775:
        case 1774:
        case 828:
        case 829:
        case 825:
        case 826:
            return 823;
        case 1785:
        case 1781:
        case 1782:
            return 822;
        case 1854:
            return 821;
        default:
            return 699;
        }
    }
    // The gid of a kind's place; 0 for a kind the die lacks.
    unsigned gid_of(int kind) const {
        for (size_t i = 0; i < m_kinds.size(); ++i)
            if (m_kinds[i] == kind)
                return 100u + static_cast<unsigned>(i);
        return 0;
    }

    void SetUp() override {
        HostTest::SetUp();
        hb_cfg_set("power_customer_release", "off");
        for (int kind : m_kinds)
            vante_lib_set_is_hssi_gid(gid_of(kind), false);
        vante_lib_set_is_hssi_gid(500, false); // the marks last for the process
        std::vector<std::vector<int>> rows;
        for (int kind : m_kinds)
            rows.push_back({kind, 3});
        m_design = std::make_unique<HB_DESIGN>();
        m_device = std::make_unique<DEV_DEVICE>();
        m_device->hb_basic_info()->hb_set_family_enum(static_cast<DEV_FAMILY_ENUM>(7));
        m_device->hb_basic_info()->hb_set_2d_int(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS,
                                                 std::move(rows));
        DMGR_UTILITY::hb_set_current_device(m_device.get());
        m_device->hb_pad_info()->hb_set_int(DEV_PAD_INFO_INT_IO_BANK_COUNT, 1);
        places()->hb_set_size(9, 1);
        // The strip holds every other element; x runs 0, 1, ... in kind order.
        int x = 0;
        for (int kind : m_kinds) {
            const unsigned g = gid_of(kind);
            places()->hb_add_element(static_cast<DEV_ELEMENT_ENUM>(kind), g);
            places()->hb_set_place_block_x(g, x++);
            die()->hb_set_phys_impl(g, static_cast<DEV_PHYS_IMPL_ENUM>(3));
            die()->hb_set_location(g, 1, 1);
        }
        for (int kind : m_kinds)
            if (parent_kind(kind) != 0)
                places()->hb_hierarchy_info()->hb_add_child(gid_of(parent_kind(kind)),
                                                            gid_of(kind));
        vante_lib_set_cmp_facade(m_design->facade());
        die()->hb_set_global_id_enabled(gid_of(1775), true);
        m_stl_live_at_setup = MEM_MANAGER::hb_live_blocks("STL");
    }
    void TearDown() override {
        m_model.reset();
        DMGR_UTILITY::hb_set_current_device(nullptr);
        vante_lib_set_cmp_facade(nullptr);
        // An empty map frees the map's tables.
        DEV_DEVICE empty;
        empty.hb_basic_info()->hb_set_family_enum(static_cast<DEV_FAMILY_ENUM>(58));
        empty.hb_basic_info()->hb_set_2d_int(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS, {});
        VANTE_HSSI_ELEMENT::create_element_type_map(&empty);
        VANTE_HSSI_ELEMENT::s_user_family = DEV_FAMILY_INVALID;
        m_device.reset();
        m_design.reset();
        HostTest::TearDown();
    }

    DEV_DIE_INFO* die() { return m_device->hb_die_info(); }
    DYGR_PLACE_INFO* places() { return die()->hb_dygr_die_info()->hb_place_info(); }
    // A model of the family, built on the die; it replaces the test's model.
    template <class MODEL> MODEL* built_model() {
        auto model = std::make_unique<MODEL>();
        MODEL* raw = model.get();
        m_model = std::move(model);
        raw->build_hssi_info_from_device_database(m_device.get());
        return raw;
    }
    VANTE_HSSI_ELEMENT& at(int kind) { return m_model->get_hssi_element_by_gid(gid_of(kind)); }
    // A bare atom on the element of a kind.
    CDB_ATOM_NODE* atom_on(int kind) {
        CDB_ATOM_NODE* atom = m_design->add_node(7, {});
        atom->hb_set_location(gid_of(kind), static_cast<DEV_ELEMENT_ENUM>(kind));
        return atom;
    }
    // An input of the atom at port, driven by a fresh logic cell; the driver's output.
    CDB_ATOM_OTERM* driven(CDB_ATOM_NODE* atom, int port) {
        HB_LCELL driver = m_design->add_lcell("drv");
        m_design->connect(driver.out, m_design->add_iterm(atom, port, 0));
        return driver.out;
    }

    const std::vector<int> m_kinds;           // the die's element kinds, one place each
    std::unique_ptr<DEV_DEVICE> m_device;     // the device of the test
    std::unique_ptr<VANTE_HSSI_INFO> m_model; // the model of the test
    std::unique_ptr<HB_DESIGN> m_design;      // atoms of the test
};
