// Tests of the power-supply tables: the family rules (50/7 and 42), the lookups by element kind and
// by location, the changes a host may make, and the internal errors of missing keys. The tables
// are process-wide: every test starts and ends with them empty (a device of a family without
// modelled supplies empties them).
#include "hostlib_device/dev_device.h"
#include "power/vante/vante_power_supply_info.h"
#include "testsupport/host_test.h"

#include <memory>
#include <vector>

namespace {

// Exercises static power-supply tables that are filled from a device and then read through lookups
// by element kind or by location. The fixture builds devices of a chosen family, caches one of
// them, and leaves the tables without entries and without a die pointer for the next test. An enum
// argument selects the lookup by kind, while an unsigned literal such as 100u selects the lookup
// by location, which goes through the cached die. Caching must therefore come before the queries,
// and the device must outlive them.
typedef VANTE_POWER_SUPPLY_INFO PSI;

DEV_ELEMENT_ENUM l_kind(int n) {
    return static_cast<DEV_ELEMENT_ENUM>(n);
}
DEV_POWER_SUPPLY_ENUM l_supply(int n) {
    return static_cast<DEV_POWER_SUPPLY_ENUM>(n);
}
DEV_POWER_REGION_ENUM l_region(int n) {
    return static_cast<DEV_POWER_REGION_ENUM>(n);
}
// Converts the enum entries to plain ints, keeping order and duplicates, so a comparison with a
// literal list checks the exact sequence and not just membership.
std::vector<int> l_list(const PSI::SUPPLY_LIST& list) {
    return std::vector<int>(list.begin(), list.end());
}

class PowerSupplyInfoTest : public HostTest {
protected:
    // The order matters: emptying the tables caches one more device, which records a die again, so
    // the pointer can be cleared only afterwards. The devices themselves are destroyed later, with
    // the fixture.
    void TearDown() override {
        empty_tables();
        // The devices of the test go; the tables must not keep their die.
        PSI::s_dev_die_info = nullptr;
        HostTest::TearDown();
    }

    // A device of the family; gid 100 is a kind-692 location, gid 200 a kind-697 location.
    DEV_DEVICE* make_device(int family) {
        // The fixture keeps ownership, so callers must not delete the result. Growth of the vector
        // moves only the unique_ptrs, not the devices, so pointers returned earlier stay valid
        // until the fixture is destroyed.
        m_devices.push_back(std::make_unique<DEV_DEVICE>());
        DEV_DEVICE* device = m_devices.back().get();
        device->hb_basic_info()->hb_set_family_enum(static_cast<DEV_FAMILY_ENUM>(family));
        device->hb_die_info()->hb_set_gid_element(100, l_kind(692));
        device->hb_die_info()->hb_set_gid_element(200, l_kind(697));
        return device;
    }

    void empty_tables() { PSI::cache_power_supply_data(make_device(1)); }

    std::vector<std::unique_ptr<DEV_DEVICE>> m_devices; // devices of the test, owned
};

TEST_F(PowerSupplyInfoTest, Family50And7Rules) {
    // Both families run in one test without emptying the tables in between. The second pass still
    // finds 15 entries, so caching replaces rather than accumulates.
    for (int family : {50, 7}) {
        SCOPED_TRACE(family);
        PSI::cache_power_supply_data(make_device(family));
        EXPECT_EQ(900, PSI::get_power_region_voltage(l_supply(10), l_region(14)));
        EXPECT_EQ(900, PSI::get_power_region_voltage(l_supply(0), l_region(14)));
        EXPECT_EQ(900, PSI::get_power_region_voltage(l_supply(11), l_region(14)));
        // Zero is a stored voltage here, not a sign of a missing entry: a missing key raises an
        // internal error instead.
        EXPECT_EQ(0, PSI::get_power_region_voltage(l_supply(19), l_region(1)));
        EXPECT_EQ(0, PSI::get_power_region_voltage(l_supply(24), l_region(2)));
        EXPECT_EQ(15u, PSI::m_power_region_to_voltage.size());
        // The key is the pair. Supply 10 has an entry with region 14 and region 1 has one with
        // supply 19, yet 10 with 1 is missing.
        EXPECT_INTERNAL_ERROR(PSI::get_power_region_voltage(l_supply(10), l_region(1)),
                              "iter != m_power_region_to_voltage.end()");
        EXPECT_INTERNAL_ERROR(PSI::get_power_region_voltage(l_supply(25), l_region(1)),
                              "iter != m_power_region_to_voltage.end()");

        EXPECT_EQ((std::vector<int>{23, 22, 20, 24, 0}),
                  l_list(PSI::get_gid_power_supplies(l_kind(692))));
        EXPECT_EQ((std::vector<int>{19, 10, 0, 20, 22, 23, 21}),
                  l_list(PSI::get_gid_power_supplies(l_kind(699))));
        EXPECT_EQ(15u, PSI::m_element_to_power_type.size());
        EXPECT_EQ(14, PSI::get_gid_power_region(l_kind(692), l_supply(0)));
        EXPECT_EQ(14, PSI::get_gid_power_region(l_kind(699), l_supply(10)));
        // Supply 23 is in the list of kind 692 but has no region there, so a supply taken from the
        // list can't be assumed to have a region.
        EXPECT_INTERNAL_ERROR(PSI::get_gid_power_region(l_kind(692), l_supply(23)),
                              "element_iter != m_element_to_power_region.end()");
        EXPECT_INTERNAL_ERROR(PSI::get_gid_power_supplies(l_kind(50)),
                              "element_iter != m_element_to_power_type.end()");
    }
}

TEST_F(PowerSupplyInfoTest, Family42Rules) {
    PSI::cache_power_supply_data(make_device(42));
    // Supply 45 appears twice on purpose: the list is not reduced to distinct supplies.
    EXPECT_EQ((std::vector<int>{45, 45, 23}), l_list(PSI::get_gid_power_supplies(l_kind(697))));
    EXPECT_EQ((std::vector<int>{0, 45, 23, 24}), l_list(PSI::get_gid_power_supplies(l_kind(779))));
    EXPECT_EQ(0, PSI::get_gid_power_region(l_kind(697), l_supply(45)));
    EXPECT_EQ(14, PSI::get_gid_power_region(l_kind(695), l_supply(0)));
    EXPECT_EQ(0, PSI::get_gid_power_region(l_kind(692), l_supply(24)));
    EXPECT_EQ(900, PSI::get_power_region_voltage(l_supply(0), l_region(14)));
    EXPECT_EQ(0, PSI::get_power_region_voltage(l_supply(45), l_region(0)));
    EXPECT_EQ(4u, PSI::m_power_region_to_voltage.size());
    // Family 50/7 entries are not part of family 42.
    EXPECT_INTERNAL_ERROR(PSI::get_power_region_voltage(l_supply(10), l_region(14)),
                          "iter != m_power_region_to_voltage.end()");
}

TEST_F(PowerSupplyInfoTest, GidQueriesFollowTheElementKindOfTheLocation) {
    PSI::cache_power_supply_data(make_device(42));
    EXPECT_EQ((std::vector<int>{23, 45, 24, 0}), l_list(PSI::get_gid_power_supplies(100u)));
    EXPECT_EQ(0, PSI::get_gid_power_region(100u, l_supply(23)));
    EXPECT_EQ(14, PSI::get_gid_power_region(100u, l_supply(0)));
    // Location 200 resolves to kind 697, whose list of 45, 45, 23 has no supply 0, so the failure
    // comes from the region table and not from the die lookup.
    EXPECT_INTERNAL_ERROR(PSI::get_gid_power_region(200u, l_supply(0)),
                          "element_iter != m_element_to_power_region.end()");
    // A location the die does not know has no element kind.
    EXPECT_INTERNAL_ERROR(PSI::get_gid_power_supplies(999u), "element_desc != NULL");
    EXPECT_INTERNAL_ERROR(PSI::get_gid_power_region(999u, l_supply(0)), "element_desc != NULL");
}

// An override is keyed by location and supply: two calls for 100 and 23 leave one entry, holding
// region 2, while supply 0 still gets region 14 from kind 692. Changing a voltage needs an
// existing pair, so the failed call for region 15 leaves the count at 15. Freeing all objects
// keeps both the tables and the changed voltage of 850.
TEST_F(PowerSupplyInfoTest, HostChanges) {
    // The overrides are process-wide and live until the library is unloaded: they are made, and
    // counted, in a process of their own.
    EXPECT_IN_FRESH_PROCESS({
        PSI::cache_power_supply_data(make_device(7));
        PSI::set_gid_power_region(100u, l_supply(23), l_region(1));
        PSI::set_gid_power_region(100u, l_supply(23), l_region(2)); // overwrites
        EXPECT_EQ(2, PSI::get_gid_power_region(100u, l_supply(23)));
        EXPECT_EQ(14, PSI::get_gid_power_region(100u, l_supply(0)));
        EXPECT_EQ(1u, PSI::m_gid_to_power_region.size());

        PSI::set_power_region_voltage(l_supply(0), l_region(14), 850);
        EXPECT_EQ(850, PSI::get_power_region_voltage(l_supply(0), l_region(14)));
        EXPECT_INTERNAL_ERROR(PSI::set_power_region_voltage(l_supply(0), l_region(15), 850),
                              "gid_iter != m_power_region_to_voltage.end()");
        EXPECT_EQ(15u, PSI::m_power_region_to_voltage.size());

        PSI::free_all_objects();
        EXPECT_EQ(850, PSI::get_power_region_voltage(l_supply(0), l_region(14)));
        EXPECT_EQ(15u, PSI::m_element_to_power_type.size());
    });
}

TEST_F(PowerSupplyInfoTest, SecondCacheGivesTheSameTables) {
    PSI::cache_power_supply_data(make_device(50));
    // This change must not survive the next caching, which brings the voltage back from 850 to
    // 900.
    PSI::set_power_region_voltage(l_supply(0), l_region(14), 850);
    PSI::cache_power_supply_data(make_device(50));
    EXPECT_EQ((std::vector<int>{23, 22, 20, 24, 0}),
              l_list(PSI::get_gid_power_supplies(l_kind(692))));
    EXPECT_EQ(900, PSI::get_power_region_voltage(l_supply(0), l_region(14)));

    // Another modelled family replaces the entries of the first.
    PSI::cache_power_supply_data(make_device(42));
    EXPECT_EQ((std::vector<int>{45, 45, 23}), l_list(PSI::get_gid_power_supplies(l_kind(697))));
    // Kind 699 with supply 10 gave region 14 under family 50, so an error here shows that no old
    // entry is left behind.
    EXPECT_INTERNAL_ERROR(PSI::get_gid_power_region(l_kind(699), l_supply(10)),
                          "element_iter != m_element_to_power_region.end()");
}

TEST_F(PowerSupplyInfoTest, UnmodelledFamilyAndMissingDevice) {
    // These two checks need a null die pointer, so they must run before anything is cached in this
    // test.
    EXPECT_INTERNAL_ERROR(PSI::get_gid_power_supplies(100u), "s_dev_die_info != NULL");
    EXPECT_INTERNAL_ERROR(PSI::get_gid_power_region(100u, l_supply(0)), "s_dev_die_info != NULL");
    EXPECT_INTERNAL_ERROR(PSI::cache_power_supply_data(nullptr), "dev_device != NULL");
    DEV_DEVICE* no_die = make_device(50);
    no_die->hb_set_present(HB_DEVICE_DIE_INFO, false);
    EXPECT_INTERNAL_ERROR(PSI::cache_power_supply_data(no_die), "die_info != NULL");

    // A family without modelled supplies still records its die, although both tables end up empty.
    PSI::cache_power_supply_data(make_device(3));
    EXPECT_TRUE(PSI::m_element_to_power_type.empty());
    EXPECT_TRUE(PSI::m_power_region_to_voltage.empty());
    EXPECT_INTERNAL_ERROR(PSI::get_gid_power_supplies(l_kind(692)),
                          "element_iter != m_element_to_power_type.end()");
    EXPECT_INTERNAL_ERROR(PSI::get_gid_power_region(l_kind(692), l_supply(0)),
                          "element_iter != m_element_to_power_region.end()");
    // The gid overloads get past the die-information test.
    EXPECT_INTERNAL_ERROR(PSI::get_gid_power_supplies(100u),
                          "element_iter != m_element_to_power_type.end()");
    EXPECT_INTERNAL_ERROR(PSI::get_gid_power_region(100u, l_supply(0)),
                          "element_iter != m_element_to_power_region.end()");
}

TEST_F(PowerSupplyInfoTest, OwnListOfALocationWins) {
    PSI::cache_power_supply_data(make_device(7));
    // Counted after caching, so that only the blocks added for the location's own list can change
    // the number.
    const size_t stl_before = MEM_MANAGER::hb_live_blocks("STL");
    // The die doesn't know location 999, so the lookup succeeds only because the location's own
    // list is consulted before its element kind.
    PSI::m_gid_to_power_type[999u].push_back(48);
    EXPECT_EQ((std::vector<int>{48}), l_list(PSI::get_gid_power_supplies(999u)));
    // The list has to be released before the count is compared, and it would otherwise stay in the
    // static map after this test.
    PSI::m_gid_to_power_type.clear();
    EXPECT_EQ(stl_before, MEM_MANAGER::hb_live_blocks("STL"));
}

} // namespace
