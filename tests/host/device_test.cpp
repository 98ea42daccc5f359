// Tests of the device side of the design: item stores, absent parts, the current device, the die
// graphs, the cell-record table, atom parameters and the differential-pin test.
#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <gtest/gtest.h>

namespace {

// The device model is a tree of parts, and each test fills or hides some of them through the hb_
// calls and then reads through the ordinary getters. Hidden parts read as null, and items that
// were never set count as not valid. The current device and the availability of the atom interface
// are global to the process, so a host reset has to restore them. A design built with a device
// ties these together by making that device current and passing its family on.
class DeviceTest : public HostTest {};

TEST_F(DeviceTest, ElementDescriptionItems) {
    DEV_DEVICE device;
    DEV_BASIC_INFO* basic = device.get_basic_info();
    ASSERT_NE(nullptr, basic);
    const DEV_ELEMENT_ENUM split_io = static_cast<DEV_ELEMENT_ENUM>(602);
    // The plain getter does not create anything; hb_element_desc below adds the description on
    // first use.
    EXPECT_EQ(nullptr, basic->get_element_desc(split_io));

    DEV_ELEMENT_DESC* desc = basic->hb_element_desc(split_io);
    EXPECT_EQ(desc, basic->get_element_desc(split_io));
    EXPECT_EQ(602, desc->get_element_enum());
    // Callers must ask for validity first, because reading an item that is not set raises an
    // internal error and gives no default.
    EXPECT_FALSE(desc->is_valid_int_enum(2));
    EXPECT_INTERNAL_ERROR(desc->get_int_data(2),
                          "get_int_data of an integer item that is not valid");
    desc->hb_set_int(2, 1);
    desc->hb_set_bool(0, true);
    // Stores rows of values, so [1][0] below is the first value of the second row, 779.
    desc->hb_set_2d_int(20, {{699, 570}, {779, 1}});
    EXPECT_TRUE(desc->is_valid_int_enum(2));
    EXPECT_EQ(1, desc->get_int_data(2));
    EXPECT_TRUE(desc->get_bool_data(0));
    // Integer and bool items are separate stores: number 2 is set as an integer and stays invalid
    // as a bool.
    EXPECT_FALSE(desc->is_valid_bool_enum(2));
    ASSERT_EQ(2u, desc->get_2d_int_data(20).size());
    EXPECT_EQ(779, desc->get_2d_int_data(20)[1][0]);
    desc->hb_remove(2);
    EXPECT_FALSE(desc->is_valid_int_enum(2));
    basic->hb_remove_element_desc(split_io);
    EXPECT_EQ(nullptr, basic->get_element_desc(split_io));
}

TEST_F(DeviceTest, PartsCanBeAbsent) {
    DEV_DEVICE device;
    DEV_DIE_INFO* die = device.get_die_info();
    ASSERT_NE(nullptr, die);
    // This pointer is kept because the graph is changed further down, after its getter has begun
    // to return null.
    DYGR_DIE_INFO* graph = die->get_dygr_die_info();
    ASSERT_NE(nullptr, graph);
    ASSERT_NE(nullptr, graph->get_place_info());
    EXPECT_NE(nullptr, graph->get_route_info());
    EXPECT_NE(nullptr, graph->get_place_info()->get_back_bias_region_info());
    EXPECT_TRUE(graph->get_place_info()->is_data_loaded());

    device.hb_set_present(HB_DEVICE_BASIC_INFO, false);
    device.hb_set_present(HB_DEVICE_RQ_INFO, false);
    EXPECT_EQ(nullptr, device.get_basic_info());
    EXPECT_EQ(nullptr, device.get_rq_info());
    // Absence is a flag on the device: the hb_ getter still reaches the part, and setting it
    // present again brings it back.
    EXPECT_NE(nullptr, device.hb_basic_info());
    die->hb_set_dygr_die_info_present(false);
    EXPECT_EQ(nullptr, die->get_dygr_die_info());
    graph->hb_set_place_info_present(false);
    graph->hb_set_route_info_present(false);
    // The region flag is reached through hb_place_info, as get_place_info returns null by now.
    graph->hb_place_info()->hb_set_back_bias_region_info_present(false);
    EXPECT_EQ(nullptr, graph->get_place_info());
    EXPECT_EQ(nullptr, graph->get_route_info());
    EXPECT_EQ(nullptr, graph->hb_place_info()->get_back_bias_region_info());
    device.hb_set_present(HB_DEVICE_BASIC_INFO, true);
    EXPECT_NE(nullptr, device.get_basic_info());
}

TEST_F(DeviceTest, CurrentDeviceAndCellRecords) {
    EXPECT_EQ(nullptr, DMGR_UTILITY::get_current_device());
    {
        HB_DESIGN d;
        // One call makes the device current and gives family 42 to the facade and the chip entry
        // as well as the device.
        DEV_DEVICE* device = d.add_device(static_cast<DEV_FAMILY_ENUM>(42));
        EXPECT_EQ(device, DMGR_UTILITY::get_current_device());
        EXPECT_EQ(42, device->get_basic_info()->get_family_enum());
        EXPECT_EQ(42, d.facade()->get_device_family());
        EXPECT_EQ(42, d.chip_entry()->get_user_family_enum());

        DEV_RQ_INFO* rq = device->get_rq_info();
        rq->hb_set_cell_record_type(77, 5);
        EXPECT_EQ(5, rq->get_cell_record_type(77));
        // A cell record that was never set reads as type 0.
        EXPECT_EQ(0, rq->get_cell_record_type(78));
    }
    // The end of the design also clears the current device, so no pointer to a destroyed one
    // remains.
    EXPECT_EQ(nullptr, DMGR_UTILITY::get_current_device());

    DEV_DEVICE device;
    // Set by hand, without a design, so that only the reset can clear it while the device is still
    // alive.
    DMGR_UTILITY::hb_set_current_device(&device);
    hb_host_reset_all();
    EXPECT_EQ(nullptr, DMGR_UTILITY::get_current_device());
}

TEST_F(DeviceTest, AtomParametersAndDifferentialPins) {
    CDB_ATOM_NETLIST netlist;
    CDB_ATOM_NODE* atom = netlist.hb_add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_LCELL});
    CGA_INTERFACE* cga = cga_current_interface();
    ASSERT_NE(nullptr, cga);

    const CGA_INT_DATA_ENUM cell_record = static_cast<CGA_INT_DATA_ENUM>(191);
    // A marker value that shows whether a failed read leaves the caller's variable alone.
    int value = 12345;
    EXPECT_FALSE(cga->get_int_data(atom, cell_record, value));
    EXPECT_EQ(12345, value); // untouched when absent
    // -1 is an ordinary stored value, so callers must rely on the returned bool to learn whether a
    // parameter exists.
    CGA_INTERFACE::hb_set_int(atom, 191, -1);
    EXPECT_TRUE(cga->get_int_data(atom, cell_record, value));
    EXPECT_EQ(-1, value);
    CGA_INTERFACE::hb_remove_int(atom, 191);
    EXPECT_FALSE(cga->get_int_data(atom, cell_record, value));
    EXPECT_INTERNAL_ERROR(cga->get_int_data(nullptr, cell_record, value),
                          "atom parameter of a null atom");

    hb_set_current_interface_available(false);
    EXPECT_EQ(nullptr, cga_current_interface());
    // The reset makes the interface available again after it was switched off.
    hb_host_reset_all();
    EXPECT_NE(nullptr, cga_current_interface());

    EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin(atom, nullptr));
    atom->hb_set_kind(HB_KIND_HSSI_DIFFERENTIAL_PIN);
    EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin(atom, nullptr));
    // A null atom is simply not a differential pin, whereas the parameter read above treats it as
    // an internal error.
    EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin(nullptr, nullptr));
}

} // namespace
