// Tests of the first-generation transceiver model: fake channels under a quad and the blocks
// they take over, bonded flags, block readers (clock selections, unreadable parameters), the
// dispatcher's errors, and the switching off of idle-strip supplies in the chip entry.
#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_fennick_hssi_info.h"
#include "power/vante/vante_orrin_hssi_info.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"
#include "tests/models/hssi_family_test.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef VANTE_HSSI_ELEMENT ELEMENT;
typedef VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY KEY;

KEY l_key(int element, int phys_impl) {
    return KEY(static_cast<DEV_ELEMENT_ENUM>(element), static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl));
}
DEV_POWER_HSSI_BOOL_DATA_ENUM l_bool(int k) {
    return static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(k);
}
DEV_POWER_HSSI_INT_DATA_ENUM l_int(int k) {
    return static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ENUM_DATA_ENUM l_enum(int k) {
    return static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(k);
}
DEV_POWER_SUPPLY_ENUM l_supply(int s) {
    return static_cast<DEV_POWER_SUPPLY_ENUM>(s);
}
DEV_POWER_REGION_ENUM l_region(int r) {
    return static_cast<DEV_POWER_REGION_ENUM>(r);
}

class OPEN_ORRIN : public VANTE_ORRIN_HSSI_INFO {
public:
    using VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom;
    using VANTE_ORRIN_HSSI_INFO::propagate_bonding_index;
    using VANTE_ORRIN_HSSI_INFO::propagate_voltage_info_from_cdb_atom_netlist_strip;
};
class OPEN_FENNICK : public VANTE_FENNICK_HSSI_INFO {
public:
    using VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom;
    using VANTE_FENNICK_HSSI_INFO::propagate_bonding_index;
};

// An atom parameter a case sets: kind 'e' enumerated, 'b' boolean, 'i' integer, '2' second
// integer.
struct PARAM {
    char kind;
    int id, value;
};
void l_set(CDB_ATOM_NODE* atom, const std::vector<PARAM>& params) {
    for (const PARAM& p : params) {
        if (p.kind == 'e')
            CGA_INTERFACE::hb_set_enum(atom, p.id, p.value);
        else if (p.kind == 'b')
            CGA_INTERFACE::hb_set_bool(atom, p.id, p.value != 0);
        else if (p.kind == 'i')
            CGA_INTERFACE::hb_set_int(atom, p.id, p.value);
        else
            CGA_INTERFACE::hb_set_int2(atom, p.id, p.value);
    }
}
// A datum an element must hold: kind 'I' INT, 'B' BOOL, 'E' ENUM, 'D' DOUBLE; 'U' a BOOL key
// that must stay unset.
struct DATUM {
    char kind;
    int key;
    double value;
};
void l_expect(const VANTE_HSSI_ELEMENT& e, const std::vector<DATUM>& data) {
    for (const DATUM& d : data) {
        SCOPED_TRACE(std::string(1, d.kind) + " " + std::to_string(d.key));
        switch (d.kind) {
        case 'I':
            EXPECT_EQ(static_cast<int>(d.value), e.get_int_data(l_int(d.key)));
            break;
        case 'B':
            EXPECT_EQ(d.value != 0, e.get_bool_data(l_bool(d.key)));
            break;
        case 'E':
            EXPECT_EQ(static_cast<int>(d.value), e.get_enum_data(l_enum(d.key)));
            break;
        case 'D':
            EXPECT_DOUBLE_EQ(d.value, e.get_double_data(static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(d.key)));
            break;
        default:
            EXPECT_FALSE(e.is_valid_bool_enum(l_bool(d.key)));
        }
    }
}

class OrrinHssiInfoTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        hb_cfg_set("power_customer_release", "off");
        // The transceiver-gid marks last for the process: mark the gids once, so that a build
        // only overwrites them.
        for (unsigned gid : {10u, 20u, 21u, 30u, 31u, 32u, 40u, 41u, 42u, 43u, 44u, 45u, 46u, 47u, 48u, 49u,
                             50u, 51u, 52u, DEV_ILLEGAL_GLOBAL_ID})
            vante_lib_set_is_hssi_gid(gid, false);
        m_stl_live_at_setup = MEM_MANAGER::hb_live_blocks("STL");
        m_design = std::make_unique<HB_DESIGN>();
        m_device = m_design->add_device(static_cast<DEV_FAMILY_ENUM>(7));
        m_device->hb_basic_info()->hb_set_device_enum(static_cast<DEV_DEVICE_ENUM>(42));
        m_device->hb_pad_info()->hb_set_int(DEV_PAD_INFO_INT_IO_BANK_COUNT, 1);
        m_device->hb_basic_info()->hb_set_2d_int(
            DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS,
            {{699, 3}, {397, 3}, {694, 458}, {692, 3}, {693, 3}, {779, 458}});
        vante_lib_set_cmp_facade(m_design->facade());
        // The usual die: strip 10, quad 20 under it, TX PMA 30, RX PMA 31 and TX PCS 32 under the
        // quad. The TX PCS names channel 5 of the quad, which has one.
        place(699, 10, 3);
        place(397, 20, 3, 4, 9);
        place(694, 30, 458, 6, 7);
        place(692, 31, 3);
        place(693, 32, 3);
        hierarchy()->hb_add_child(10, 20);
        for (unsigned gid : {30u, 31u, 32u})
            hierarchy()->hb_add_child(20, gid);
        m_device->hb_die_info()->hb_dygr_die_info()->hb_set_int_datum(32, 14, 5);
        m_device->hb_pad_info()->hb_pad(20)->hb_set_int(2, 7);
        m_sa_data = std::make_unique<VANTE_SA_DATA>(m_design->chip_entry(), m_design->cap());
    }
    void TearDown() override {
        m_model.reset();
        m_fennick.reset();
        m_sa_data.reset();
        // Back to the default type map, as other tests expect.
        DEV_DEVICE other;
        other.hb_basic_info()->hb_set_family_enum(static_cast<DEV_FAMILY_ENUM>(58));
        other.hb_basic_info()->hb_set_2d_int(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS, {});
        ELEMENT::create_element_type_map(&other);
        ELEMENT::s_user_family = DEV_FAMILY_INVALID;
        vante_lib_set_cmp_facade(nullptr);
        m_design.reset();
        HostTest::TearDown();
    }
    DYGR_PLACE_BLOCK_HIERARCHY_INFO* hierarchy() {
        return m_device->hb_die_info()->hb_dygr_die_info()->hb_place_info()->hb_hierarchy_info();
    }
    void place(int kind, unsigned gid, int phys_impl, int x = 1, int y = 2) {
        m_device->hb_die_info()->hb_dygr_die_info()->hb_place_info()->hb_add_element(
            static_cast<DEV_ELEMENT_ENUM>(kind), gid);
        m_device->hb_die_info()->hb_set_phys_impl(gid, static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl));
        m_device->hb_die_info()->hb_set_location(gid, x, y);
    }
    OPEN_ORRIN* build() {
        m_model = std::make_unique<OPEN_ORRIN>();
        m_model->build_hssi_info_from_device_database(m_device);
        return m_model.get();
    }
    // The usual die with one block of each kind a reader serves, under the strip: RX PCS 41,
    // calibration block 42, transceiver PLL 43, clock divider 44, reference-clock divider 45,
    // PCIe hard IP 46 and general-purpose PLL 47 (implementation 558).
    void add_reader_blocks() {
        m_device->hb_basic_info()->hb_set_2d_int(
            DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS,
            {{699, 3}, {397, 3}, {694, 458}, {692, 3}, {693, 3}, {779, 458}, {691, 3},
             {589, 3}, {194, 3}, {696, 3}, {1786, 3}, {695, 3}, {50, 558}});
        const int blocks[][3] = {{691, 41, 3}, {589, 42, 3}, {194, 43, 3}, {696, 44, 3},
                                 {1786, 45, 3}, {695, 46, 3}, {50, 47, 558}};
        for (const auto& b : blocks) {
            const unsigned gid = static_cast<unsigned>(b[1]);
            place(b[0], gid, b[2]);
            hierarchy()->hb_add_child(10, gid);
        }
    }
    // An atom whose inputs of the given ports are driven (valid power terminals).
    CDB_ATOM_NODE* atom_with_inputs(std::vector<int> ports, std::vector<CDB_ATOM_ITERM*>* terms) {
        CDB_ATOM_NODE* node = m_design->add_node(1, {});
        HB_PLL source = m_design->add_pll("src");
        for (int port : ports) {
            CDB_ATOM_ITERM* term = m_design->add_iterm(node, port, 0);
            m_design->connect(source.clk[0], term);
            if (terms != nullptr)
                terms->push_back(term);
        }
        return node;
    }

    std::unique_ptr<HB_DESIGN> m_design;      // design, facade and chip entry
    DEV_DEVICE* m_device = nullptr;           // the device (current, owned by the design)
    std::unique_ptr<VANTE_SA_DATA> m_sa_data; // activity store of the fills
    std::unique_ptr<OPEN_ORRIN> m_model;      // the model under test
    std::unique_ptr<OPEN_FENNICK> m_fennick;  // the Fennick model of a case
};

TEST_F(OrrinHssiInfoTest, BuildAddsFakeChannelsAndBondedFlags) {
    m_device->hb_die_info()->hb_set_global_id_enabled(20, true);
    m_device->hb_die_info()->unload_data(1);
    OPEN_ORRIN* info = build();

    ASSERT_EQ(6, info->get_num_hssi_elements());
    ASSERT_EQ(1, info->get_num_hssi_elements_by_type(l_key(779, 570)));
    ELEMENT& channel = info->get_hssi_element_by_type(l_key(779, 458), 0);
    ELEMENT& quad = info->get_hssi_element_by_gid(20);
    EXPECT_EQ(5, channel.get_element_id());
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, channel.get_element_gid());
    EXPECT_EQ(&quad, channel.get_parent_element());
    // The TX and RX PMA join the channel; the TX PCS names a channel the quad lacks and stays.
    ELEMENT::ELEMENT_LIST& kids = channel.get_child_elements();
    ASSERT_EQ(2u, kids.size());
    EXPECT_EQ(30u, kids[0]->get_element_gid());
    EXPECT_EQ(31u, kids[1]->get_element_gid());
    EXPECT_EQ(&channel, kids[0]->get_parent_element());
    EXPECT_EQ(&quad, info->get_hssi_element_by_gid(32).get_parent_element());
    EXPECT_EQ(6, channel.get_int_data(l_int(10)));
    EXPECT_EQ(7, channel.get_int_data(l_int(11)));
    // Bonded: the strip through its enabled quad; the channel's TX PMA is not enabled.
    EXPECT_TRUE(info->get_hssi_element_by_gid(10).get_bool_data(l_bool(0)));
    EXPECT_FALSE(channel.get_bool_data(l_bool(0)));
    EXPECT_EQ(42, info->get_hssi_element_by_gid(30).get_enum_data(l_enum(8)));
    EXPECT_EQ(42, info->get_hssi_element_by_gid(31).get_enum_data(l_enum(8)));
    // The type-1 die data was loaded for the build and unloaded after it.
    EXPECT_EQ(1, m_device->hb_die_info()->hb_load_count(1));
    EXPECT_FALSE(m_device->hb_die_info()->is_data_loaded(1));
}

TEST_F(OrrinHssiInfoTest, ReadersChooseClocksAndReportBadSelections) {
    OPEN_ORRIN* info = build();
    ELEMENT* tx_pma = &info->get_hssi_element_by_gid(30);
    ELEMENT* tx_pcs = &info->get_hssi_element_by_gid(32);
    struct CASE {
        const char* name;
        ELEMENT* element;
        int int2_id; // selection as a second integer (-1: none)
        int enum_id; // selection as an enumerated parameter (-1: none)
        int value;   // -1: the selection is not set
        int port;    // expected clock port; 0 when an error is expected
        const char* error;
    };
    const CASE cases[] = {
        {"TX PMA unreadable selection", tx_pma, 228, -1, -1, 689, nullptr},
        {"TX PMA selection 1", tx_pma, 228, -1, 1, 480, nullptr},
        {"TX PMA selection 4", tx_pma, 228, -1, 4, 686, nullptr},
        {"TX PMA selection 5", tx_pma, 228, -1, 5, 0, "No serializer clock found for HSSI TX PMA."},
        {"TX PCS selection 0", tx_pcs, -1, 49, 0, 489, nullptr},
        {"TX PCS selection 1", tx_pcs, -1, 49, 1, 455, nullptr},
        {"TX PCS selection 2", tx_pcs, -1, 49, 2, 0, "No refclk clock found for HSSI TX PCS."},
    };
    const std::vector<int> ports = {689, 480, 691, 693, 686, 489, 455};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CDB_ATOM_ITERM*> terms;
        CDB_ATOM_NODE* atom = atom_with_inputs(ports, &terms);
        if (c.value >= 0 && c.int2_id >= 0)
            CGA_INTERFACE::hb_set_int2(atom, c.int2_id, c.value);
        if (c.value >= 0 && c.enum_id >= 0)
            CGA_INTERFACE::hb_set_enum(atom, c.enum_id, c.value);
        if (c.error != nullptr) {
            EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(c.element, atom), c.error);
            continue;
        }
        info->fill_in_hssi_info_from_cdb_atom(c.element, atom);
        size_t k = 0;
        while (ports[k] != c.port)
            ++k;
        EXPECT_EQ(terms[k],
                  c.element->get_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(0)));
        EXPECT_TRUE(c.element->get_bool_data(l_bool(1)));
    }
    // Unset second integers read 0; ENUM 12 is the family's fixed value.
    EXPECT_EQ(0, tx_pma->get_int_data(l_int(9)));
    EXPECT_EQ(21, tx_pma->get_enum_data(l_enum(12)));

    // A required clock that carries no activity, a kind without a reader, null arguments.
    CDB_ATOM_NODE* bare = m_design->add_node(1, {});
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(tx_pma, bare),
                          "::vante_is_valid_power_term(clk_port)");
    EXPECT_INTERNAL_ERROR(
        info->fill_in_hssi_info_from_cdb_atom(&info->get_hssi_element_by_gid(20), bare),
        "Missing case when attempting to copy CDB atom data to power HSSI elements.");
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(nullptr, bare),
                          "hssi_element != NULL");
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(tx_pma, nullptr),
                          "cdb_atom != NULL");
}

TEST_F(OrrinHssiInfoTest, FillSwitchesOffIdleStripSupplies) {
    struct CASE {
        const char* name;
        bool bonded;           // quad 20 enabled
        bool option_on;        // voltage option type 0 reads 1
        bool rx_pma_populated; // an RX PMA atom makes the strip populated
        std::vector<HB_VOLTAGE_SET> expected;
    };
    const CASE cases[] = {
        {"idle strip",
         false,
         false,
         false,
         {{l_supply(20), l_region(1), 0, 0},
          {l_supply(19), l_region(1), 0, 0},
          {l_supply(48), l_region(3), 0, 7},
          {l_supply(24), l_region(3), 0, 7}}},
        {"bonded with the option on", true, true, false, {{l_supply(19), l_region(1), 0, 0}}},
        {"option on but not bonded",
         false,
         true,
         false,
         {{l_supply(20), l_region(1), 0, 0},
          {l_supply(19), l_region(1), 0, 0},
          {l_supply(48), l_region(3), 0, 7},
          {l_supply(24), l_region(3), 0, 7}}},
        {"populated strip", false, false, true, {{l_supply(19), l_region(1), 0, 0}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(10, {l_supply(20), l_supply(19)});
        CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(10, l_supply(20), l_region(1));
        CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(10, l_supply(19), l_region(1));
        CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(20, l_supply(24), l_region(3));
        CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(30, {l_supply(24)});
        CUT_VOLTAGE_UTIL::hb_set_voltage(l_supply(24), l_region(0), 7, 900);
        CUT_VOLTAGE_UTIL::hb_set_voltage_option(
            static_cast<DEV_VOLTAGE_OPTION_TYPE_ENUM>(0),
            static_cast<DEV_VOLTAGE_OPTION_ENUM>(c.option_on ? 1 : 0));
        m_device->hb_die_info()->hb_set_global_id_enabled(20, c.bonded);
        m_design->chip_entry()->hb_clear_voltages();
        OPEN_ORRIN* info = build();
        if (c.rx_pma_populated) {
            CDB_ATOM_NODE* atom = atom_with_inputs({678}, nullptr);
            atom->hb_set_location(31, static_cast<DEV_ELEMENT_ENUM>(692));
        }
        info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), m_sa_data.get());

        const std::vector<HB_VOLTAGE_SET>& log = m_design->chip_entry()->hb_voltage_log();
        ASSERT_EQ(c.expected.size(), log.size());
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ(c.expected[i].supply, log[i].supply) << i;
            EXPECT_EQ(c.expected[i].region, log[i].region) << i;
            EXPECT_EQ(c.expected[i].voltage, log[i].voltage) << i;
            EXPECT_EQ(c.expected[i].io_bank, log[i].io_bank) << i;
        }
        // The TX PMA's supply row reads supply 24 at its bank (INT 13 pushed down from the quad).
        ELEMENT& tx_pma = info->get_hssi_element_by_gid(30);
        EXPECT_EQ(7, tx_pma.get_int_data(l_int(13)));
        EXPECT_EQ(900, tx_pma.get_voltage(l_supply(24)));
        // (The populated case comes last: its atom stays in the netlist.)
        if (c.rx_pma_populated) {
            EXPECT_EQ(0, info->get_hssi_element_by_gid(31).get_int_data(l_int(12)));
        }
    }

    CUT_VOLTAGE_UTIL::hb_set_acf_readable(false);
    OPEN_ORRIN* info = build();
    EXPECT_INTERNAL_ERROR(
        info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), m_sa_data.get()),
        "db_found");
}

// The readers of the first generation and Fennick's rows where they differ: each case sets a
// block's parameters, drives its clock ports and lists the data the reader leaves.
TEST_F(OrrinHssiInfoTest, BlockReadersCopyTheirParameters) {
    add_reader_blocks();
    struct CASE {
        const char* name;
        bool fennick;
        unsigned gid;
        std::vector<PARAM> params;
        std::vector<int> ports; // driven clock ports
        std::vector<DATUM> data;
    };
    const CASE cases[] = {
        {"RX PMA",
         false,
         31,
         {{'e', 68, 3}, {'e', 73, 4}, {'e', 97, 5}, {'e', 96, 6}, {'e', 61, 2}, {'2', 120, 7},
          {'b', 205, 1}, {'b', 371, 1}, {'b', 521, 1}},
         {678},
         {{'E', 5, 3}, {'E', 0, 4}, {'E', 10, 24}, {'E', 12, 21}, {'E', 4, 5}, {'E', 3, 6},
          {'B', 18, 1}, {'I', 9, 7}, {'B', 19, 1}, {'B', 17, 1}, {'B', 28, 0}}},
        {"RX PMA adaptive equalization 3", false, 31, {{'e', 61, 3}}, {678}, {{'B', 18, 0}}},
        {"Fennick RX PMA",
         true,
         31,
         {{'e', 68, 3}, {'e', 73, 4}, {'e', 97, 5}, {'e', 96, 6}, {'e', 61, 2}, {'2', 120, 7},
          {'b', 205, 1}, {'b', 371, 1}, {'b', 521, 1}},
         {678},
         {{'E', 5, 3}, {'E', 0, 4}, {'E', 10, 48}, {'E', 12, 45}, {'E', 4, 1}, {'E', 3, 6},
          {'B', 18, 0}, {'I', 9, 7}, {'B', 19, 1}, {'B', 17, 0}, {'B', 28, 1}}},
        {"RX PCS with its features",
         false,
         41,
         {{'e', 73, 2}, {'e', 63, 8}, {'b', 186, 1}, {'b', 166, 1}, {'e', 54, 4}, {'e', 53, 1},
          {'b', 57, 1}, {'e', 98, 1}, {'b', 334, 0}, {'2', 38, 20}, {'b', 377, 1}, {'e', 59, 4},
          {'b', 357, 0}},
         {201},
         {{'E', 0, 2}, {'E', 13, 0}, {'B', 31, 0}, {'B', 10, 1}, {'B', 30, 1}, {'B', 11, 1},
          {'B', 12, 1}, {'B', 13, 1}, {'B', 5, 1}, {'B', 14, 1}, {'B', 15, 1}, {'I', 4, 20},
          {'B', 16, 1}}},
        {"RX PCS in its bypass mode",
         false,
         41,
         {{'b', 327, 1}, {'e', 63, 7}, {'b', 186, 1}, {'b', 166, 1}, {'e', 54, 4}, {'e', 53, 1},
          {'e', 98, 1}, {'e', 59, 0}},
         {27},
         {{'E', 13, 7}, {'B', 31, 1}, {'B', 10, 0}, {'B', 30, 0}, {'B', 11, 0}, {'B', 12, 0},
          {'B', 13, 0}, {'B', 14, 0}, {'B', 15, 0}, {'I', 4, 0}}},
        {"RX PCS rate match 5", false, 41, {{'e', 54, 5}, {'e', 59, 1}}, {489}, {{'B', 12, 0}}},
        {"Fennick RX PCS",
         true,
         41,
         {{'b', 166, 1}, {'e', 54, 4}, {'b', 357, 1}, {'e', 59, 2}},
         {455},
         {{'B', 11, 0}, {'B', 12, 1}}},
        {"Fennick RX PCS without 357", true, 41, {{'e', 54, 4}, {'e', 59, 2}}, {455}, {{'B', 12, 0}}},
        {"calibration block",
         false,
         42,
         {{'b', 178, 1}, {'b', 83, 0}, {'b', 82, 1}},
         {7},
         {{'B', 7, 1}, {'B', 8, 0}, {'B', 9, 1}, {'B', 1, 1}}},
        {"reference-clock divider", false, 45, {{'b', 154, 1}}, {69}, {{'B', 6, 1}, {'B', 1, 1}}},
        {"clock divider input 1", false, 44, {{'e', 92, 2}, {'2', 163, 1}}, {763}, {{'E', 1, 2}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fennick)
            m_fennick = std::make_unique<OPEN_FENNICK>();
        else
            build();
        VANTE_HSSI_INFO* info = m_model.get();
        if (c.fennick) {
            m_fennick->build_hssi_info_from_device_database(m_device);
            info = m_fennick.get();
        }
        CDB_ATOM_NODE* atom = atom_with_inputs(c.ports, nullptr);
        l_set(atom, c.params);
        if (c.name == std::string("RX PCS with its features"))
            CGA_INTERFACE::hb_set_string(atom, 0, "K28.5");
        ELEMENT& e = info->get_hssi_element_by_gid(c.gid);
        if (c.fennick)
            m_fennick->fill_in_hssi_info_from_cdb_atom(&e, atom);
        else
            m_model->fill_in_hssi_info_from_cdb_atom(&e, atom);
        l_expect(e, c.data);
        EXPECT_EQ(atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(c.ports[0]), 0),
                  e.get_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(0)));
        EXPECT_EQ(atom, e.get_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0)));
    }
    m_fennick.reset();

    // Selections outside their values, an undriven clock divider input, missing cases.
    OPEN_ORRIN* info = build();
    CDB_ATOM_NODE* atom = atom_with_inputs({}, nullptr);
    CGA_INTERFACE::hb_set_enum(atom, 59, 3);
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&info->get_hssi_element_by_gid(41),
                                                                atom),
                          "No refclk clock found for HSSI RX PCS.");
    CGA_INTERFACE::hb_set_int2(atom, 163, 2);
    ELEMENT& divider = info->get_hssi_element_by_gid(44);
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&divider, atom),
                          "Invalid clock input selection in HSSI clock divider!");
    CGA_INTERFACE::hb_set_int2(atom, 163, 0);
    info->fill_in_hssi_info_from_cdb_atom(&divider, atom);
    ASSERT_TRUE(divider.is_valid_iterm_enum(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(0)));
    EXPECT_EQ(nullptr, divider.get_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(0)));
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&info->get_hssi_element_by_gid(42),
                                                                atom),
                          "::vante_is_valid_power_term(clk_port)");
    const char* missing = "Missing case when attempting to copy CDB atom data to power HSSI elements.";
    EXPECT_INTERNAL_ERROR(
        info->fill_in_hssi_info_from_cdb_atom(&info->get_hssi_element_by_gid(47), atom), missing);
    OPEN_FENNICK fennick;
    fennick.build_hssi_info_from_device_database(m_device);
    for (unsigned gid : {44u, 45u}) {
        SCOPED_TRACE(gid);
        EXPECT_INTERNAL_ERROR(
            fennick.fill_in_hssi_info_from_cdb_atom(&fennick.get_hssi_element_by_gid(gid), atom),
            missing);
    }
}

// The PCIe hard IP: lane count from the clear bits, flags, the PMA and core clocks and their
// toggle-rate ratios.
TEST_F(OrrinHssiInfoTest, PcieHardIpReadsClocksAndRatios) {
    add_reader_blocks();
    struct CASE {
        const char* name;
        std::vector<bool> bits;
        std::vector<PARAM> params;
        int pma_port, core_port; // core_port 0: the PMA clock
        bool aux;                // port 602 driven
        std::vector<DATUM> data;
    };
    const CASE cases[] = {
        {"core clock 716",
         {true, false, false, true, false},
         {{'b', 299, 1}, {'b', 288, 1}, {'b', 287, 0}, {'b', 339, 1}, {'e', 100, 0}},
         714,
         716,
         true,
         {{'I', 0, 3}, {'I', 1, 1}, {'B', 2, 1}, {'B', 3, 0}, {'B', 4, 1}, {'I', 2, 1},
          {'D', 0, 0.5}, {'D', 1, 1.0}, {'D', 2, 0.25}, {'B', 23, 1}}},
        {"core clock from the PMA clock",
         {},
         {{'b', 299, 1}, {'b', 300, 1}, {'b', 283, 0}, {'2', 255, 4}, {'e', 100, 1}},
         715,
         0,
         false,
         {{'I', 0, 0}, {'I', 1, 2}, {'B', 3, 1}, {'B', 4, 0}, {'I', 2, 4}, {'D', 0, 1.0},
          {'D', 1, 1.0}, {'D', 2, 0.0}}},
        {"core clock 717 silent", {false}, {{'e', 100, 2}}, 715, 717, true,
         {{'I', 0, 1}, {'D', 0, 0.0}, {'D', 1, 0.0}, {'D', 2, 0.0}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        OPEN_ORRIN* info = build();
        CDB_ATOM_NODE* atom = m_design->add_node(1, {});
        l_set(atom, c.params);
        CGA_INTERFACE::hb_set_bit_vector(atom, 2, c.bits);
        // Toggle rates: PMA clock 2 MHz, core clock 4 MHz (0 when silent), port 602 1 MHz.
        const bool silent = c.core_port == 717;
        std::vector<std::pair<CDB_ATOM_OTERM*, float>> rates;
        HB_LCELL pma = m_design->add_lcell("pma");
        m_design->connect(pma.out, m_design->add_iterm(atom, c.pma_port, 0));
        rates.push_back({pma.out, 2.0e6f});
        if (c.core_port != 0) {
            HB_LCELL core = m_design->add_lcell("core");
            m_design->connect(core.out, m_design->add_iterm(atom, c.core_port, 0));
            rates.push_back({core.out, silent ? 0.0f : 4.0e6f});
        }
        if (c.aux) {
            HB_LCELL aux = m_design->add_lcell("aux");
            m_design->connect(aux.out, m_design->add_iterm(atom, 602, 0));
            rates.push_back({aux.out, 1.0e6f});
        }
        VANTE_SA_DATA store(m_design->chip_entry(), m_design->cap());
        for (const auto& rate : rates)
            store.get_output_signal_data(rate.first)->set_toggle_rate(rate.second);
        atom->hb_set_location(46, static_cast<DEV_ELEMENT_ENUM>(695));
        info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);
        atom->hb_set_location(DEV_ILLEGAL_GLOBAL_ID, DEV_ELEMENT_NONE);
        ELEMENT& e = info->get_hssi_element_by_gid(46);
        l_expect(e, c.data);
        const auto term = [atom](int port) {
            return atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(port), 0);
        };
        EXPECT_EQ(term(c.pma_port), e.get_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(1)));
        CDB_ATOM_ITERM* core = term(c.core_port != 0 ? c.core_port : c.pma_port);
        EXPECT_EQ(core, e.get_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(3)));
        EXPECT_EQ(core, e.get_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(0)));
        EXPECT_EQ(c.aux, e.is_valid_iterm_enum(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(2)));
        m_model.reset();
    }
    OPEN_ORRIN* info = build();
    CDB_ATOM_NODE* atom = atom_with_inputs({715}, nullptr);
    CGA_INTERFACE::hb_set_enum(atom, 100, 3);
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&info->get_hssi_element_by_gid(46),
                                                                atom),
                          "Invalid clock input selection in HSSI HIP!");
}

// The transceiver PLL reader takes the first valid output in the order (22, 0) to (22, 3),
// (4139, 0), (22, 4).
TEST_F(OrrinHssiInfoTest, PllReaderTakesItsFirstValidOutput) {
    add_reader_blocks();
    struct CASE {
        const char* name;
        std::vector<std::vector<int>> connected; // (port, index) outputs that drive a sink
        std::vector<std::vector<int>> idle;      // outputs present but unconnected
        std::vector<int> chosen;                 // (port, index)
        std::vector<PARAM> params;
        std::vector<DATUM> data;
    };
    const CASE cases[] = {
        {"output (22, 2)", {{22, 2}}, {}, {22, 2}, {{'e', 20, 3}, {'e', 35, 4}},
         {{'I', 3, 1}, {'E', 11, 3}, {'E', 2, 4}, {'D', 3, 5.0e6}, {'B', 1, 1}}},
        {"4139 before (22, 4)", {{22, 4}, {4139, 0}}, {}, {4139, 0}, {{'i', 314, 6}},
         {{'I', 3, 6}, {'B', 1, 1}}},
        {"unconnected (22, 0) passed over", {{22, 3}}, {{22, 0}}, {22, 3}, {}, {{'B', 1, 1}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        OPEN_ORRIN* info = build();
        CDB_ATOM_NODE* pll = m_design->add_node(1, {});
        l_set(pll, c.params);
        std::vector<CDB_ATOM_OTERM*> outputs;
        for (const auto& out : c.connected) {
            outputs.push_back(m_design->add_oterm(pll, out[0], static_cast<u16>(out[1]), nullptr));
            m_design->connect(outputs.back(), m_design->add_lcell("sink").in[0]);
        }
        for (const auto& out : c.idle)
            m_design->add_oterm(pll, out[0], static_cast<u16>(out[1]), nullptr);
        VANTE_SA_DATA store(m_design->chip_entry(), m_design->cap());
        for (CDB_ATOM_OTERM* out : outputs)
            store.get_output_signal_data(out)->set_toggle_rate(5.0e6f);
        pll->hb_set_location(43, static_cast<DEV_ELEMENT_ENUM>(194));
        info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);
        pll->hb_set_location(DEV_ILLEGAL_GLOBAL_ID, DEV_ELEMENT_NONE);
        ELEMENT& e = info->get_hssi_element_by_gid(43);
        l_expect(e, c.data);
        EXPECT_EQ(pll->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(c.chosen[0]),
                                               static_cast<u16>(c.chosen[1])),
                  e.get_oterm_data(static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(0)));
        m_model.reset();
    }
}

// Bonding numbers: the transceiver PLLs first (a PLL of type 14 or of implementation 469 takes
// none and uses up none), then Fennick's general-purpose PLLs of (50, 558), which its dispatcher
// reads with the transceiver PLL reader.
TEST_F(OrrinHssiInfoTest, BondingStagesNumberPllsInOrder) {
    m_device->hb_basic_info()->hb_set_2d_int(
        DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS,
        {{699, 3}, {397, 3}, {694, 458}, {692, 3}, {693, 3}, {779, 458}, {194, 3}, {194, 469},
         {50, 558}});
    // Place order within the kind: type 14 (48), implementation 469 (49), plain (43); then 47.
    const int plls[][3] = {{194, 48, 3}, {194, 49, 469}, {194, 43, 3}, {50, 47, 558}};
    std::vector<CDB_ATOM_OTERM*> outputs;
    for (const auto& p : plls) {
        const unsigned gid = static_cast<unsigned>(p[1]);
        place(p[0], gid, p[2]);
        hierarchy()->hb_add_child(10, gid);
        CDB_ATOM_NODE* pll = m_design->add_node(1, {});
        pll->hb_set_location(gid, static_cast<DEV_ELEMENT_ENUM>(p[0]));
        outputs.push_back(m_design->add_oterm(pll, 22, 0, nullptr));
        m_design->connect(outputs.back(), m_design->add_lcell("sink").in[0]);
        CGA_INTERFACE::hb_set_enum(pll, 35, gid == 48 ? 14 : 2);
    }
    OPEN_FENNICK info;
    info.build_hssi_info_from_device_database(m_device);
    VANTE_SA_DATA store(m_design->chip_entry(), m_design->cap());
    for (CDB_ATOM_OTERM* out : outputs)
        store.get_output_signal_data(out)->set_toggle_rate(1.0e6f);
    info.fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);
    struct EXPECTED {
        unsigned gid;
        int index; // 0: none
    };
    const EXPECTED expected[] = {{48, 0}, {49, 0}, {43, 1}, {47, 2}};
    for (const EXPECTED& x : expected) {
        SCOPED_TRACE(x.gid);
        ELEMENT& e = info.get_hssi_element_by_gid(x.gid);
        EXPECT_TRUE(e.get_bool_data(l_bool(1)));
        ASSERT_EQ(x.index != 0, e.is_valid_int_enum(l_int(12)));
        if (x.index != 0) {
            EXPECT_EQ(x.index, e.get_int_data(l_int(12)));
        }
    }
}

// A 10G block (698) gets fake channels of (779, 460) for its TX PMAs and takes its supply-24
// bank from the nearer quad by INT 11 (the bottom quad when both are equally near), pushed down
// its tree.
TEST_F(OrrinHssiInfoTest, TenGigBlockChannelsAndBankFromTheNearerQuad) {
    m_device->hb_basic_info()->hb_set_2d_int(
        DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS,
        {{699, 3}, {397, 3}, {694, 458}, {692, 3}, {693, 3}, {779, 458}, {698, 3}, {694, 460},
         {779, 460}});
    // A second quad 21 at y 1 with bank 5; quad 20 is at y 9 with bank 7.
    place(397, 21, 3, 4, 1);
    hierarchy()->hb_add_child(10, 21);
    m_device->hb_pad_info()->hb_pad(21)->hb_set_int(2, 5);
    place(698, 50, 3);
    place(694, 51, 460);
    place(692, 52, 3);
    hierarchy()->hb_add_child(10, 50);
    hierarchy()->hb_add_child(50, 51);
    hierarchy()->hb_add_child(50, 52);
    struct CASE {
        int y;    // the 10G block's INT 11
        int bank; // the INT 13 it takes
    };
    const CASE cases[] = {{2, 5}, {5, 5}, {8, 7}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.y);
        m_device->hb_die_info()->hb_set_location(50, 1, c.y);
        OPEN_ORRIN* info = build();
        ELEMENT& block = info->get_hssi_element_by_gid(50);
        ASSERT_EQ(1, info->get_num_hssi_elements_by_type(l_key(779, 460)));
        ELEMENT& channel = info->get_hssi_element_by_type(l_key(779, 460), 0);
        EXPECT_EQ(&block, channel.get_parent_element());
        ASSERT_EQ(2u, channel.get_child_elements().size());
        EXPECT_EQ(51u, channel.get_child_elements()[0]->get_element_gid());
        EXPECT_EQ(52u, channel.get_child_elements()[1]->get_element_gid());
        info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), m_sa_data.get());
        for (ELEMENT* e : {&block, &channel, &info->get_hssi_element_by_gid(52)}) {
            SCOPED_TRACE(e->get_element_id());
            EXPECT_EQ(c.bank, e->get_int_data(l_int(13)));
        }
        m_model.reset();
    }
}

// Supply 19 stays on while a hard IP of the strip is populated, or bonded when the region's
// string option (1403 in region 1, 1404 in region 2) names voltage option 1.
TEST_F(OrrinHssiInfoTest, HardIpSupplyFollowsTheRegionsStringOption) {
    add_reader_blocks();
    for (const HB_HIP_SUPPLY_CASE& c : hb_hip_supply_cases()) {
        SCOPED_TRACE(c.name);
        // Both options are set every time: a text naming no voltage option counts as none.
        for (int option : {1403, 1404})
            m_design->cap()->hb_set_string_option(option, option == c.option ? c.text : "");
        m_design->chip_entry()->hb_clear_voltages();
        CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(10, {l_supply(19)});
        CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(10, l_supply(19), l_region(c.region));
        OPEN_ORRIN* info = build();
        ELEMENT& strip = info->get_hssi_element_by_gid(10);
        strip.set_bool_data(l_bool(1), true); // keeps the quads on; supply 19 ignores it
        ELEMENT& hip = info->get_hssi_element_by_gid(46);
        hip.set_bool_data(l_bool(0), true);
        hip.set_bool_data(l_bool(1), c.hip_populated);
        info->propagate_voltage_info_from_cdb_atom_netlist_strip(
            OPEN_ORRIN::VOLTAGE_TABLE(), OPEN_ORRIN::VOLTAGE_OPTION_TABLE(), &strip);
        const std::vector<std::vector<int>> off = hb_switched_off(*m_design);
        EXPECT_EQ(hb_expected_off(c), off);
    }
    CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(10, l_supply(19), l_region(0));
    OPEN_ORRIN* info = build();
    EXPECT_INTERNAL_ERROR(info->propagate_voltage_info_from_cdb_atom_netlist_strip(
                              OPEN_ORRIN::VOLTAGE_TABLE(), OPEN_ORRIN::VOLTAGE_OPTION_TABLE(),
                              &info->get_hssi_element_by_gid(10)),
                          "Unknown power region.");
}

// Each strip supply of the option rule keeps to its own region's option type, whatever the order
// of the supply list; the quads follow a hit of any supply.
TEST_F(OrrinHssiInfoTest, IdleStripSupplyKeepsToItsOwnOption) {
    const std::vector<std::vector<int>> orders = {{20, 21}, {21, 20}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(order[0]);
        std::vector<DEV_POWER_SUPPLY_ENUM> supplies;
        for (int s : order)
            supplies.push_back(l_supply(s));
        CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(10, supplies);
        CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(10, l_supply(20), l_region(1));
        CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(10, l_supply(21), l_region(2));
        CUT_VOLTAGE_UTIL::hb_set_voltage_option(static_cast<DEV_VOLTAGE_OPTION_TYPE_ENUM>(0),
                                                static_cast<DEV_VOLTAGE_OPTION_ENUM>(1));
        CUT_VOLTAGE_UTIL::hb_set_voltage_option(static_cast<DEV_VOLTAGE_OPTION_TYPE_ENUM>(1),
                                                static_cast<DEV_VOLTAGE_OPTION_ENUM>(0));
        m_device->hb_die_info()->hb_set_global_id_enabled(20, true);
        m_design->chip_entry()->hb_clear_voltages();
        OPEN_ORRIN* info = build();
        info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), m_sa_data.get());
        // Supply 21 (region 2, option type 1 at 0) goes off; supply 20 and the quad stay on.
        const std::vector<HB_VOLTAGE_SET>& log = m_design->chip_entry()->hb_voltage_log();
        ASSERT_EQ(1u, log.size());
        EXPECT_EQ(l_supply(21), log[0].supply);
        EXPECT_EQ(l_region(2), log[0].region);
        EXPECT_EQ(0, log[0].voltage);
    }
}

// A transceiver PLL without a valid output is read as unpopulated; a populated block elsewhere in
// its strip still makes the strip populated instead of ending the fill.
TEST_F(OrrinHssiInfoTest, PllWithoutOutputBesidePopulatedBlock) {
    m_device->hb_basic_info()->hb_set_2d_int(
        DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS,
        {{699, 3}, {397, 3}, {694, 458}, {692, 3}, {693, 3}, {779, 458}, {194, 3}});
    place(194, 40, 3);
    hierarchy()->hb_add_child(10, 40);
    OPEN_ORRIN* info = build();
    CDB_ATOM_NODE* pll = m_design->add_node(1, {});
    pll->hb_set_location(40, static_cast<DEV_ELEMENT_ENUM>(194));
    atom_with_inputs({678}, nullptr)->hb_set_location(31, static_cast<DEV_ELEMENT_ENUM>(692));
    info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), m_sa_data.get());

    ELEMENT& pll_element = info->get_hssi_element_by_gid(40);
    EXPECT_FALSE(pll_element.get_bool_data(l_bool(1)));
    EXPECT_EQ(pll, pll_element.get_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0)));
    EXPECT_FALSE(pll_element.is_valid_int_enum(l_int(12)));
    EXPECT_TRUE(info->get_hssi_element_by_gid(10).get_bool_data(l_bool(1)));
    EXPECT_EQ(0, info->get_hssi_element_by_gid(31).get_int_data(l_int(12)));
}

// A copy (constructed or assigned) answers and fills as its original: the fake channels, which
// have no gid, stay out of its gid table, so unplaced atoms are passed over.
TEST_F(OrrinHssiInfoTest, CopyWithFakeChannelsFillsAsItsOriginal) {
    OPEN_ORRIN* original = build();
    ASSERT_FALSE(original->hssi_element_gid_exists(DEV_ILLEGAL_GLOBAL_ID));
    m_design->add_node(1, {}); // unplaced
    atom_with_inputs({678}, nullptr)->hb_set_location(31, static_cast<DEV_ELEMENT_ENUM>(692));
    VANTE_ORRIN_HSSI_INFO constructed(*original);
    VANTE_ORRIN_HSSI_INFO assigned;
    assigned = *original;
    for (VANTE_ORRIN_HSSI_INFO* copy : {&constructed, &assigned}) {
        SCOPED_TRACE(copy == &constructed ? "constructed" : "assigned");
        EXPECT_EQ(6, copy->get_num_hssi_elements());
        EXPECT_FALSE(copy->hssi_element_gid_exists(DEV_ILLEGAL_GLOBAL_ID));
        EXPECT_TRUE(copy->hssi_element_gid_exists(31));
        copy->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), m_sa_data.get());
        ELEMENT& channel = copy->get_hssi_element_by_type(l_key(779, 458), 0);
        EXPECT_TRUE(channel.get_bool_data(l_bool(1)));
        EXPECT_FALSE(channel.is_valid_int_enum(l_int(12)));
        EXPECT_EQ(0, copy->get_hssi_element_by_gid(31).get_int_data(l_int(12)));
        EXPECT_EQ(&channel, copy->get_hssi_element_by_gid(31).get_parent_element());
    }
    // The original is untouched by the copies' fills.
    EXPECT_FALSE(original->get_hssi_element_by_gid(31).is_valid_bool_enum(l_bool(1)));
}

} // namespace
