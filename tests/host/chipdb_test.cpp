// Tests of the compiler database entries: finding a compile's entries, the chip entry's
// voltage overrides and their log, and what the design builder registers.
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_hierarchy/hdb.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <gtest/gtest.h>

namespace {

// A design registers its database entries under its compile action point, and the lookups go from
// that key to the chip entry, the netlist and the hierarchy. The registry is shared state that
// outlives a single lookup, so the tests also follow how an entry leaves it: by unregistering or
// by a host reset. The chip entry is tested by itself too, with voltage overrides keyed by supply,
// region and bank next to a log of the calls that set them.
class ChipDbTest : public HostTest {};

// The tests use bare numbers for supplies and regions, and these two helpers hold the casts to the
// enum types.
DEV_POWER_SUPPLY_ENUM l_supply(int n) {
    return static_cast<DEV_POWER_SUPPLY_ENUM>(n);
}
DEV_POWER_REGION_ENUM l_region(int n) {
    return static_cast<DEV_POWER_REGION_ENUM>(n);
}

TEST_F(ChipDbTest, EntriesAreFoundByActionPoint) {
    HB_DESIGN d;
    CDB_DB_ENTRIES* entries =
        CDB_CMP_ENTRY::get_db_entries(d.facade()->get_cmp_action_pt_instance());
    // This one is an ASSERT because the following lines dereference the entries.
    ASSERT_EQ(d.db_entries(), entries);
    EXPECT_EQ(d.chip_entry(), entries->get_chip_db_entry());
    EXPECT_EQ(d.netlist(), entries->get_chip_db_entry()->get_atom_netlist());
    EXPECT_EQ(d.hierarchy_entry(), entries->get_hierarchy_db_entry());
    CDB_ATOM_HIERARCHY_LIST* list = entries->get_hierarchy_db_entry()->get_atom_hierarchy_list();
    EXPECT_EQ(d.netlist(), list->hb_get_netlist());
    EXPECT_EQ(d.root(), list->hb_get_root());
    EXPECT_EQ(nullptr, entries->get_chip_db_entry()->get_bcm_netlist());

    // Another action point has no entries; a null one neither.
    HDB_CMP_ACTION_PT_INSTANCE other(d.root());
    EXPECT_EQ(nullptr, CDB_CMP_ENTRY::get_db_entries(&other));
    EXPECT_EQ(nullptr, CDB_CMP_ENTRY::get_db_entries(nullptr));

    // Entries may lack a chip entry.
    CDB_DB_ENTRIES partial(nullptr, nullptr);
    // Both objects are locals of this test, so the registration is withdrawn again before they go
    // out of scope.
    CDB_CMP_ENTRY::hb_register(&other, &partial);
    EXPECT_EQ(nullptr, CDB_CMP_ENTRY::get_db_entries(&other)->get_chip_db_entry());
    CDB_CMP_ENTRY::hb_unregister(&other);
    EXPECT_EQ(nullptr, CDB_CMP_ENTRY::get_db_entries(&other));
}

TEST_F(ChipDbTest, RegistrationEndsWithTheDesignOrAReset) {
    const HDB_CMP_ACTION_PT_INSTANCE* cap = nullptr;
    {
        HB_DESIGN d;
        cap = d.cap();
        EXPECT_NE(nullptr, CDB_CMP_ENTRY::get_db_entries(cap));
        // The reset empties the registry while the design is still alive, so the design's
        // destructor then runs with its entry already gone.
        hb_host_reset_all();
        EXPECT_EQ(nullptr, CDB_CMP_ENTRY::get_db_entries(cap));
    }
    // A design built after the reset registers as usual.
    HB_DESIGN d;
    EXPECT_EQ(d.db_entries(), CDB_CMP_ENTRY::get_db_entries(d.cap()));
}

TEST_F(ChipDbTest, VoltageOverridesAndTheirLog) {
    CDB_CHIP_DB_ENTRY chip;
    EXPECT_EQ(DEV_FAMILY_INVALID, chip.get_user_family_enum());
    chip.hb_set_configuration_vccio_level(static_cast<DEV_VOLTAGE_ENUM>(33));
    EXPECT_EQ(33, chip.get_configuration_vccio_level());

    // Four calls but three distinct keys: the last repeats the first with 1500 in place of 1200.
    // Lookups see the newest value, while the log keeps both.
    chip.set_power_region_voltage(l_supply(24), l_region(16), 1200, 3);
    chip.set_power_region_voltage(l_supply(24), l_region(16), 0, 4);
    chip.set_power_region_voltage(l_supply(19), l_region(1), 900, 0);
    chip.set_power_region_voltage(l_supply(24), l_region(16), 1500, 3);

    struct CASE {
        int supply, region;
        unsigned bank;
        bool found;
        int voltage;
    };
    // An override of 0 is still found, which is why the lookup has a separate flag. Bank 0 is not
    // a wildcard: 24/16 is set for banks 3 and 4 only, so bank 0 finds nothing.
    const CASE cases[] = {{24, 16, 3, true, 1500},
                          {24, 16, 4, true, 0},
                          {19, 1, 0, true, 900},
                          {19, 2, 0, false, 0},
                          {24, 16, 0, false, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.supply << "/" << c.region << "/" << c.bank);
        // Starting from the opposite of the expected flag proves that the call writes it in both
        // outcomes.
        bool found = !c.found;
        EXPECT_EQ(c.voltage, chip.get_power_region_voltage(l_supply(c.supply), l_region(c.region),
                                                           c.bank, &found));
        EXPECT_EQ(c.found, found);
    }
    // A caller that does not need the flag may pass null.
    EXPECT_EQ(900, chip.get_power_region_voltage(l_supply(19), l_region(1), 0, nullptr));

    const std::vector<HB_VOLTAGE_SET>& log = chip.hb_voltage_log();
    // The log has one record per call, in call order, including the one that was later replaced.
    ASSERT_EQ(4u, log.size());
    EXPECT_EQ(1200, log[0].voltage);
    EXPECT_EQ(4u, log[1].io_bank);
    EXPECT_EQ(19, log[2].supply);
    EXPECT_EQ(1500, log[3].voltage);
    chip.hb_clear_voltages();
    EXPECT_TRUE(chip.hb_voltage_log().empty());
    bool found = true;
    // Clearing drops the overrides themselves and not just the log.
    chip.get_power_region_voltage(l_supply(19), l_region(1), 0, &found);
    EXPECT_FALSE(found);
}

} // namespace
