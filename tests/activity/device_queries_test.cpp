// Device and netlist queries: the cached device-class answers, family and device tables, element
// counts of the place graph, voltages, transceiver strips, the LVDS use of PLL clocks, and the
// settings' voltage overrides of the chip entry (through the host's settings and debug names).
#include "power/vante/vante_library.h"

#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_settings/cfg.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The library keeps the facade pointer in a static, while the tests pass it the facade of a local
// HB_DESIGN. Clearing it here keeps the next test from using a destroyed design, even when a
// failed ASSERT skipped the reset in the test body.
class DeviceQueriesTest : public HostTest {
protected:
    void TearDown() override {
        vante_lib_set_cmp_facade(nullptr);
        HostTest::TearDown();
    }
};

// This and the two helpers below turn plain numbers into host enum values, so that the tests can
// name elements, supplies and regions by number.
DEV_ELEMENT_ENUM l_element(int kind) {
    return static_cast<DEV_ELEMENT_ENUM>(kind);
}

DEV_POWER_SUPPLY_ENUM l_supply(int supply) {
    return static_cast<DEV_POWER_SUPPLY_ENUM>(supply);
}

DEV_POWER_REGION_ENUM l_region(int region) {
    return static_cast<DEV_POWER_REGION_ENUM>(region);
}

// Places an atom at (x, y) of the die under a fresh global id.
void l_place(DEV_DEVICE* device, CDB_ATOM_NODE* atom, int x, int y) {
    // The counter is static and runs on across designs and tests, so no two atoms placed here
    // share an id. The position is not checked against the grid, which the quad-strip test uses
    // for its x = 10 case.
    static unsigned s_next_gid = 100;
    unsigned gid = s_next_gid++;
    atom->hb_set_location(gid, l_element(1));
    device->hb_die_info()->hb_set_location(gid, x, y);
}

// The device-class answers are kept for the life of the process, so each case runs in a child
// process of its own.
TEST_F(DeviceQueriesTest, DeviceClassesAreDecidedOnTheFirstCall) {
    struct CASE {
        const char* name;
        int family;
        int device_number;
        bool has_supply_51;
        bool supply_51_item_0; // set and with this value when has_supply_51
        bool sorel_lp;
        bool qz;
    };
    // The two answers have separate sources. Devices 503 and 506 and family 40 give sorel_lp, with
    // 504 as a near miss. The qz answer follows item 0 of supply 51: true when it is set to true,
    // false when it is set to false or not set.
    const CASE cases[] = {
        {"device 503", 1, 503, false, false, true, false},
        {"device 506", 1, 506, false, false, true, false},
        {"family 40", 40, 1, false, false, true, false},
        {"ordinary device", 1, 504, false, false, false, false},
        {"supply 51 true", 1, 1, true, true, false, true},
        {"supply 51 false", 1, 1, true, false, false, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda runs inside the child process and builds its design there, so neither the
        // design nor a cached answer reaches the parent.
        auto run = [&c](bool ask_qz) {
            HB_DESIGN d;
            DEV_DEVICE* device = d.add_device(static_cast<DEV_FAMILY_ENUM>(c.family));
            device->hb_basic_info()->hb_set_device_enum(
                static_cast<DEV_DEVICE_ENUM>(c.device_number));
            if (c.has_supply_51)
                device->hb_part_info()->hb_power_supply_desc(l_supply(51))->hb_set_bool(
                    0, c.supply_51_item_0);
            bool first = ask_qz ? vante_lib_get_is_qz_device() : vante_lib_is_device_sorel_lp();
            // A later change of device is not seen.
            device->hb_basic_info()->hb_set_device_enum(static_cast<DEV_DEVICE_ENUM>(503));
            // Device 503 and a true item would turn both answers to true. In a case whose first
            // answer is false, an answer worked out anew would therefore differ from the first.
            device->hb_part_info()->hb_power_supply_desc(l_supply(51))->hb_set_bool(0, true);
            bool second = ask_qz ? vante_lib_get_is_qz_device() : vante_lib_is_device_sorel_lp();
            // The exit code carries the result to the parent: 1 for true, 0 for false, and 2 when
            // the two calls disagree, which matches no expected code.
            std::exit(first == second ? (first ? 1 : 0) : 2);
        };
        // Each question gets its own child, so the value cached for one cannot affect the other.
        EXPECT_EXIT(run(false), testing::ExitedWithCode(c.sorel_lp ? 1 : 0), "");
        EXPECT_EXIT(run(true), testing::ExitedWithCode(c.qz ? 1 : 0), "");
    }
}

// These calls run in the test process itself. A call that ends in an error must not cache an
// answer, or the second pair of checks would return a value instead of raising its error.
TEST_F(DeviceQueriesTest, DeviceClassErrorsWithoutDeviceData) {
    EXPECT_INTERNAL_ERROR(vante_lib_get_is_qz_device(), "dev_device != NULL");
    EXPECT_INTERNAL_ERROR(vante_lib_is_device_sorel_lp(), "device != NULL");
    HB_DESIGN d;
    DEV_DEVICE* device = d.add_device();
    // Both parts are removed, yet each query reports a different one: the qz answer needs the part
    // information, the sorel_lp answer the basic information.
    device->hb_set_present(HB_DEVICE_PART_INFO, false);
    device->hb_set_present(HB_DEVICE_BASIC_INFO, false);
    EXPECT_INTERNAL_ERROR(vante_lib_get_is_qz_device(), "dev_part_info != NULL");
    EXPECT_INTERNAL_ERROR(vante_lib_is_device_sorel_lp(), "basic_info != NULL");
}

TEST_F(DeviceQueriesTest, FamilyAndDeviceTables) {
    const int not_pre_28nm[] = {8, 9, 17, 41, 43, 48, 57};
    HB_DESIGN d;
    DEV_DEVICE* device = d.add_device();
    // The loop covers the whole valid range, 1 to 58. The family changes on the same device in
    // each round and the answer has to follow, so unlike the device classes this one may not be
    // cached.
    for (int family = 1; family <= 58; ++family) {
        SCOPED_TRACE(testing::Message() << "family " << family);
        device->hb_basic_info()->hb_set_family_enum(static_cast<DEV_FAMILY_ENUM>(family));
        bool expected = std::find(std::begin(not_pre_28nm), std::end(not_pre_28nm), family) ==
                        std::end(not_pre_28nm);
        EXPECT_EQ(expected, vante_lib_family_is_pre_28nm());
    }
    // These are the two values next to the valid range, one on each side; both bounds are
    // exclusive.
    for (int family : {0, 59}) {
        device->hb_basic_info()->hb_set_family_enum(static_cast<DEV_FAMILY_ENUM>(family));
        EXPECT_INTERNAL_ERROR(vante_lib_family_is_pre_28nm(),
                              "dev_family > DEV_FAMILY_INVALID && dev_family < DEV_FAMILY_MAX");
    }

    struct CASE {
        int device_number;
        bool supported;
    };
    // Devices 37, 40 and 45 are the unsupported ones tried here; 36, right beside 37, and 503 have
    // to pass.
    for (const CASE& c : {CASE{37, false}, CASE{40, false}, CASE{45, false}, CASE{36, true},
                          CASE{503, true}}) {
        SCOPED_TRACE(testing::Message() << "device " << c.device_number);
        device->hb_basic_info()->hb_set_device_enum(static_cast<DEV_DEVICE_ENUM>(c.device_number));
        EXPECT_EQ(c.supported, vante_is_supported_device());
    }
    DMGR_UTILITY::hb_set_current_device(nullptr);
    // Having no current device counts as supported and is not an error.
    EXPECT_TRUE(vante_is_supported_device());
}

TEST_F(DeviceQueriesTest, ElementCountsAndTheHardProcessorSystem) {
    HB_DESIGN d;
    DEV_DEVICE* device = d.add_device();
    DYGR_PLACE_INFO* place = device->hb_die_info()->hb_dygr_die_info()->hb_place_info();
    for (unsigned gid : {10u, 11u, 12u})
        place->hb_add_element(l_element(163), gid);
    device->hb_die_info()->hb_set_global_id_enabled(10);
    device->hb_die_info()->hb_set_global_id_enabled(12);
    // Id 11 is switched off explicitly, so of the ids 10, 11 and 12 the enabled count takes 10 and
    // 12. The total of 3 ignores the switch.
    device->hb_die_info()->hb_set_global_id_enabled(11, false);
    EXPECT_EQ(3, vante_get_num_element(l_element(163), false));
    EXPECT_EQ(2, vante_get_num_element(l_element(163), true));
    // An element kind with no entry in the place graph gives 0 and no error.
    EXPECT_EQ(0, vante_get_num_element(l_element(50), true));

    // Hard processor system: interface element 1752, CPU count in item 2 of element 1129.
    EXPECT_FALSE(vante_has_hps_interface());
    // With neither the interface element nor a CPU description, the count is 0 and no error is
    // raised.
    EXPECT_EQ(0, vante_get_hps_cpu_count());
    place->hb_add_element(l_element(1752), 20);
    DEV_ELEMENT_DESC* cpu = device->hb_basic_info()->hb_element_desc(l_element(1129));
    EXPECT_EQ(0, vante_get_hps_cpu_count()); // a description without its count
    // The first argument is the item and the second the count stored in it.
    cpu->hb_set_int(2, 2);
    EXPECT_TRUE(vante_has_hps_interface());
    EXPECT_EQ(2, vante_get_hps_cpu_count());

    // From here the data is taken away from the inside out: loaded flag, place information, die
    // information, device. The interface query answers false at each stage except missing place
    // information, which is an error. The element count raises an error at each stage where it is
    // asked.
    place->hb_set_data_loaded(false);
    EXPECT_FALSE(vante_has_hps_interface());
    EXPECT_INTERNAL_ERROR(vante_get_num_element(l_element(163), false),
                          "place_info->is_data_loaded()");
    device->hb_die_info()->hb_dygr_die_info()->hb_set_place_info_present(false);
    EXPECT_INTERNAL_ERROR(vante_has_hps_interface(), "place_info != NULL");
    EXPECT_INTERNAL_ERROR(vante_get_num_element(l_element(163), false), "place_info != NULL");
    device->hb_die_info()->hb_set_dygr_die_info_present(false);
    EXPECT_FALSE(vante_has_hps_interface());
    EXPECT_INTERNAL_ERROR(vante_get_num_element(l_element(163), false), "die_info != NULL");
    DMGR_UTILITY::hb_set_current_device(nullptr);
    EXPECT_FALSE(vante_has_hps_interface());
    // The CPU description went away with the device, so the count falls back to 0.
    EXPECT_EQ(0, vante_get_hps_cpu_count());
}

TEST_F(DeviceQueriesTest, ConfigurationAndIoBankVoltages) {
    HB_DESIGN d;
    DEV_DEVICE* device = d.add_device();
    vante_lib_set_cmp_facade(d.facade());
    struct CASE {
        int level;
        double volts;
    };
    // The level number cannot be read as tenths of a volt: 12 gives 1.2 and 25 gives 2.5, but 33
    // gives 1.8. The voltage has to come from the conversion.
    for (const CASE& c : {CASE{33, 1.8}, CASE{12, 1.2}, CASE{25, 2.5}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        d.chip_entry()->hb_set_configuration_vccio_level(static_cast<DEV_VOLTAGE_ENUM>(c.level));
        EXPECT_DOUBLE_EQ(c.volts, vante_get_vccpgm_voltage());
    }
    d.chip_entry()->hb_set_configuration_vccio_level(HB_VOLTAGE_LEVEL_WITHOUT_VOLTAGE);
    // The expected text is the whole checked call, arguments included, so renaming a local
    // variable in that call would break this check.
    EXPECT_INTERNAL_ERROR(vante_get_vccpgm_voltage(),
                          "CUT_VOLTAGE_UTIL::get_real_voltage_from_dev_enum(vccpgm_voltage_enum, "
                          "&vccpgm_voltage)");

    CUT_ATOM_IO::hb_set_available(static_cast<DEV_FAMILY_ENUM>(1), true);
    CUT_ATOM_IO* io = CUT_ATOM_IO::create_util(nullptr, static_cast<DEV_FAMILY_ENUM>(1), false);
    ASSERT_NE(nullptr, io);
    // Just bank 2 gets a voltage for supply 24. Bank 3 stays without one and has to give
    // DEV_VOLTAGE_NONE rather than an error.
    device->hb_pkg_info()->hb_set_voltage_at_io_bank(2, l_supply(24),
                                                     static_cast<DEV_VOLTAGE_ENUM>(18));
    EXPECT_EQ(18, vante_lib_get_voltage_at_io_bank(io, 2, l_supply(24)));
    EXPECT_EQ(DEV_VOLTAGE_NONE, vante_lib_get_voltage_at_io_bank(io, 3, l_supply(24)));
    EXPECT_INTERNAL_ERROR(vante_lib_get_voltage_at_io_bank(nullptr, 2, l_supply(24)),
                          "cut_atom_io");
    vante_lib_set_cmp_facade(nullptr);
    EXPECT_INTERNAL_ERROR(vante_lib_get_voltage_at_io_bank(io, 2, l_supply(24)),
                          "s_vante_lib_cmp_facade");
    device->hb_set_present(HB_DEVICE_PKG_INFO, false);
    // The facade is still null here, yet the error names the package information, so that check
    // has to come before the one on the facade.
    EXPECT_INTERNAL_ERROR(vante_lib_get_voltage_at_io_bank(io, 2, l_supply(24)),
                          "dev_pkg_info != NULL");
    // The test owns the object from create_util and deletes it by hand.
    delete io;
}

TEST_F(DeviceQueriesTest, ActiveQuadStrips) {
    struct CASE {
        const char* name;
        std::vector<int> xs; // x of each transceiver-quad atom, in node-list order
        int strips;
    };
    // Atoms sharing an x count once, so {3, 3} gives 1 and {3, 3, 7} gives 2. The last case has
    // three different x values but still gives 2, because the walk stops once a second place is
    // found.
    const CASE cases[] = {
        {"none", {}, 0},
        {"one place", {3, 3}, 1},
        {"two places", {3, 3, 7}, 2},
        {"walk ends at the second place", {3, 7, 9}, 2},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN d;
        DEV_DEVICE* device = d.add_device();
        device->hb_die_info()->hb_dygr_die_info()->hb_place_info()->hb_set_size(10, 4);
        // A plain logic cell stands in front of the quads in the netlist, so the walk has to skip
        // atoms of other kinds.
        d.add_lcell("u1"); // not a quad
        for (int x : c.xs)
            l_place(device, d.add_node(50, {HB_KIND_HSSI_QUAD}), x, 0);
        EXPECT_EQ(c.strips, vante_get_num_active_quad_strips(d.netlist()));
    }
    HB_DESIGN d;
    DEV_DEVICE* device = d.add_device();
    device->hb_die_info()->hb_dygr_die_info()->hb_place_info()->hb_set_size(10, 4);
    // The grid is 10 wide, so 9 is the last valid x and 10 is the first that has to be refused.
    l_place(device, d.add_node(50, {HB_KIND_HSSI_QUAD}), 10, 0);
    EXPECT_INTERNAL_ERROR(vante_get_num_active_quad_strips(d.netlist()), "0 <= x && x < nx");
    EXPECT_INTERNAL_ERROR(vante_get_num_active_quad_strips(nullptr), "atom_netlist != NULL");
}

// An LVDS atom at y driven by the clock: receivers may use DPA by their input 188 or parameter 36.
enum LVDS_KIND { LVDS_RX_DPA_PORT, LVDS_RX_DPA_PARAM, LVDS_RX_NO_DPA, LVDS_OTHER };

// The design must already have a device, because the atom is placed on it at the end. All atoms go
// to x = 1; what tells them apart for the queries is y.
void l_add_lvds(HB_DESIGN& d, CDB_ATOM_OTERM* clock, LVDS_KIND kind, int y) {
    CDB_ATOM_NODE* atom =
        d.add_node(60, {kind == LVDS_OTHER ? HB_KIND_LVDS_OTHER : HB_KIND_LVDS_RECEIVER});
    d.connect(clock, d.add_iterm(atom, HB_IPORT_CLK, 0));
    // Input 188 exists on each atom but is tied to VCC just for the port kind. On the others it
    // stays unconnected, so that parameter 36 can decide.
    CDB_ATOM_ITERM* dpa = d.add_iterm(atom, 188, 0);
    if (kind == LVDS_RX_DPA_PORT)
        d.tie_vcc(dpa);
    // Parameter 36 counts only while the input is unconnected; on an LVDS atom of the other kind
    // it never counts.
    CGA_INTERFACE::hb_set_bool(atom, 36, kind == LVDS_RX_DPA_PARAM || kind == LVDS_OTHER);
    l_place(d.device(), atom, 1, y);
}

TEST_F(DeviceQueriesTest, LvdsFanOutOfOneClock) {
    struct CASE {
        const char* name;
        std::vector<std::pair<LVDS_KIND, int>> atoms; // kind and y of each driven LVDS atom
        bool result;
        bool flags[4]; // at or above, below, DPA at or above, DPA below
    };
    // The split row is 5 in all cases. An atom at y = 5 counts as at or above, one at y = 4 as
    // below. In the last case the receiver at 9 has no DPA and sets flag 0 alone, while the one at
    // 0 has DPA and sets flags 1 and 3.
    const CASE cases[] = {
        {"no LVDS fan-out", {}, false, {false, false, false, false}},
        {"receiver with DPA port above", {{LVDS_RX_DPA_PORT, 6}}, true, {true, false, true, false}},
        {"receiver with DPA parameter at split", {{LVDS_RX_DPA_PARAM, 5}}, true,
         {true, false, true, false}},
        {"receiver without DPA below", {{LVDS_RX_NO_DPA, 4}}, true, {false, true, false, false}},
        {"other LVDS kind never uses DPA", {{LVDS_OTHER, 2}}, true, {false, true, false, false}},
        {"both halves", {{LVDS_RX_NO_DPA, 9}, {LVDS_RX_DPA_PORT, 0}}, true,
         {true, true, false, true}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN d;
        d.add_device();
        HB_PLL pll = d.add_pll("pll", 1);
        // This connection gives the clock a fan-out even in the case without LVDS atoms, where the
        // result still has to be false.
        d.connect(pll.clk[0], d.add_lcell("u1").in[0]); // a fan-out that is no LVDS atom
        for (const auto& atom : c.atoms)
            l_add_lvds(d, pll.clk[0], atom.first, atom.second);
        bool flags[4] = {false, false, false, false};
        EXPECT_EQ(c.result,
                  vante_drives_lvds_dpa(pll.clk[0], 5, flags[0], flags[1], flags[2], flags[3]));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.flags[i], flags[i]) << "flag " << i;
        // Flags are only ever set.
        bool set[4] = {true, true, true, true};
        // Starting from true, even the case that finds nothing has to leave the flags true. A
        // caller who wants the answer for one clock must therefore clear them first.
        vante_drives_lvds_dpa(pll.clk[0], 5, set[0], set[1], set[2], set[3]);
        EXPECT_TRUE(set[0] && set[1] && set[2] && set[3]);
    }
    bool flag = false;
    EXPECT_INTERNAL_ERROR(
        vante_drives_lvds_dpa(static_cast<CDB_ATOM_OTERM*>(nullptr), 0, flag, flag, flag, flag),
        "clock_oterm != NULL");
}

TEST_F(DeviceQueriesTest, LvdsUsageOfAPll) {
    struct CASE {
        const char* name;
        int pll_type;
        bool lvds_mode;
        int counts[2];
        bool bools[2];
    };
    // Each clock drives two LVDS atoms, yet the expected counts are 1 and 1, so clocks are counted
    // and not atoms. The first bool is true through the DPA receivers on clock 0. The second stays
    // false, since neither atom on clock 1 uses DPA.
    const CASE cases[] = {
        {"LVDS PLL", 1, true, {1, 1}, {true, false}},
        {"another PLL type", 2, true, {7, 7}, {false, false}},
        {"no LVDS mode", 1, false, {7, 7}, {false, false}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN d;
        d.add_device();
        HB_PLL pll = d.add_pll("pll", 2);
        // The PLL's own y is the split row, so the atoms at 5 and 8 lie at or above it and those
        // at 1 and 0 below.
        l_place(d.device(), pll.node, 0, 5);
        // Type 1 and the LVDS mode are both required; the second and third cases each take away
        // one of them.
        CGA_INTERFACE::hb_set_enum(pll.node, 35, c.pll_type);
        CGA_INTERFACE::hb_set_bool(pll.node, HB_CGA_BOOL_PLL_LVDS_MODE_SUPPORTED, c.lvds_mode);
        // Clock 0 drives DPA receivers at and above the PLL; clock 1 LVDS atoms without DPA below.
        l_add_lvds(d, pll.clk[0], LVDS_RX_DPA_PORT, 5);
        l_add_lvds(d, pll.clk[0], LVDS_RX_DPA_PARAM, 8);
        l_add_lvds(d, pll.clk[1], LVDS_RX_NO_DPA, 1);
        // This atom has parameter 36 set, but being of the other kind it must not turn the second
        // bool to true.
        l_add_lvds(d, pll.clk[1], LVDS_OTHER, 0);
        int counts[2] = {0, 0};
        bool bools[2] = {false, false};
        // In the table, 7 marks the cases in which the function should return without writing, so
        // the counts start from 7 there.
        if (c.counts[0] == 7) // untouched values show that nothing was written
            counts[0] = counts[1] = 7;
        vante_calculate_lvds_dpa_usage(pll.node, counts[0], counts[1], bools[0], bools[1]);
        EXPECT_EQ(c.counts[0], counts[0]);
        EXPECT_EQ(c.counts[1], counts[1]);
        EXPECT_EQ(c.bools[0], bools[0]);
        EXPECT_EQ(c.bools[1], bools[1]);
    }
    HB_DESIGN d;
    int n = 0;
    bool b = false;
    // One variable can serve for both outputs of a type, because the call fails on the atom check
    // and its results are not read.
    EXPECT_INTERNAL_ERROR(vante_calculate_lvds_dpa_usage(d.add_lcell("u1").node, n, n, b, b),
                          "pll != NULL && pll->is_pll()");
}

TEST_F(DeviceQueriesTest, SettingsOverrideChipEntryVoltages) {
    struct CASE {
        const char* name;
        const char* variable;
        const char* value;
        std::vector<HB_VOLTAGE_SET> expected;
    };
    // Regions 1 and 2 of supply 24, and region 16 shown with supply 3, are written to each I/O
    // bank; the other combinations tried go to bank 0 alone. A value of 0 is a real override and
    // is logged. A negative value and text with trailing characters such as 9x are dropped without
    // an error.
    const CASE cases[] = {
        {"supply 24 region 1: every bank",
         "vante_force_power_supply_SUPPLY_24_REGION_1",
         "900",
         {{l_supply(24), l_region(1), 900, 0},
          {l_supply(24), l_region(1), 900, 1},
          {l_supply(24), l_region(1), 900, 2}}},
        {"supply 24 region 2: every bank",
         "vante_force_power_supply_SUPPLY_24_REGION_2",
         "0",
         {{l_supply(24), l_region(2), 0, 0},
          {l_supply(24), l_region(2), 0, 1},
          {l_supply(24), l_region(2), 0, 2}}},
        {"region 16: every bank",
         "vante_force_power_supply_SUPPLY_3_REGION_16",
         "1200",
         {{l_supply(3), l_region(16), 1200, 0},
          {l_supply(3), l_region(16), 1200, 1},
          {l_supply(3), l_region(16), 1200, 2}}},
        {"supply 24 region 3: bank 0",
         "vante_force_power_supply_SUPPLY_24_REGION_3",
         "900",
         {{l_supply(24), l_region(3), 900, 0}}},
        {"last supply and region",
         "vante_force_power_supply_SUPPLY_77_REGION_150",
         "1100",
         {{l_supply(77), l_region(150), 1100, 0}}},
        {"negative value", "vante_force_power_supply_SUPPLY_24_REGION_1", "-5", {}},
        {"not a number", "vante_force_power_supply_SUPPLY_24_REGION_1", "9x", {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the variable of the previous case would still be set and add its own
        // log entries, and the read counts checked below would go past 1.
        reset_host();
        HB_DESIGN d;
        DEV_DEVICE* device = d.add_device();
        // Three banks mean that an override for every bank has to log banks 0, 1 and 2, in that
        // order.
        device->hb_pad_info()->hb_set_int(DEV_PAD_INFO_INT_IO_BANK_COUNT, 3);
        vante_lib_set_cmp_facade(d.facade());
        hb_cfg_set(c.variable, c.value);
        vante_lib_force_chip_db_entry_voltage_from_ini();
        const std::vector<HB_VOLTAGE_SET>& log = d.chip_entry()->hb_voltage_log();
        // This has to be an ASSERT, because the loop below uses the log's size to index the
        // expected entries.
        ASSERT_EQ(c.expected.size(), log.size());
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ(c.expected[i].supply, log[i].supply) << i;
            EXPECT_EQ(c.expected[i].region, log[i].region) << i;
            EXPECT_EQ(c.expected[i].voltage, log[i].voltage) << i;
            EXPECT_EQ(c.expected[i].io_bank, log[i].io_bank) << i;
        }
        // Every supply and region is read once.
        EXPECT_EQ(1, hb_cfg_read_count("vante_force_power_supply_SUPPLY_0_REGION_0"));
        // The first and the last combination stand for the whole range, supplies 0 to 77 and
        // regions 0 to 150.
        EXPECT_EQ(1, hb_cfg_read_count("vante_force_power_supply_SUPPLY_77_REGION_150"));
        // The design ends with this round of the loop, so the library must let go of its facade
        // first.
        vante_lib_set_cmp_facade(nullptr);
    }
}

// No override is set in this test, so the bank count has to be checked whether or not there is
// anything to apply. The data is spoiled from the inside out, since a missing outer part would
// hide the errors of the inner ones.
TEST_F(DeviceQueriesTest, VoltageOverrideErrors) {
    HB_DESIGN d;
    DEV_DEVICE* device = d.add_device();
    vante_lib_set_cmp_facade(d.facade());
    EXPECT_INTERNAL_ERROR(vante_lib_force_chip_db_entry_voltage_from_ini(),
                          "dev_pad_info->is_valid_int_enum(DEV_PAD_INFO_INT_IO_BANK_COUNT)");
    // The count now exists but is negative, which gets past the validity check and reaches the
    // range check; 0 would be accepted there.
    device->hb_pad_info()->hb_set_int(DEV_PAD_INFO_INT_IO_BANK_COUNT, -1);
    EXPECT_INTERNAL_ERROR(vante_lib_force_chip_db_entry_voltage_from_ini(), "num_io_banks >= 0");
    device->hb_set_present(HB_DEVICE_PAD_INFO, false);
    EXPECT_INTERNAL_ERROR(vante_lib_force_chip_db_entry_voltage_from_ini(),
                          "dev_pad_info != NULL");
    DMGR_UTILITY::hb_set_current_device(nullptr);
    EXPECT_INTERNAL_ERROR(vante_lib_force_chip_db_entry_voltage_from_ini(), "dev_device != NULL");
    vante_lib_set_cmp_facade(nullptr);
    // The device is still missing here, yet the error names the facade, so the facade has to be
    // checked before the device.
    EXPECT_INTERNAL_ERROR(vante_lib_force_chip_db_entry_voltage_from_ini(), "cmp_facade != 0");
}

} // namespace
