// Tests of the Halvex V transceiver model: the build (type-1 die data, bonded flags, strip
// implementation, die-half power regions), the kind dispatcher and the block readers, which copy
// atom parameters and clock terminals into the elements, with their internal errors.
#include "hostlib_atomaccess/cdb_param_enums_halvexv.h"
#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_halvexv_hssi_info.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"
#include "tests/models/hssi_family_test.h"

#include <memory>
#include <vector>

namespace {

typedef VANTE_HSSI_ELEMENT ELEMENT;

// The cast checks nothing, so tests can name a data key by its plain number. A number outside the
// key range is caught later by the element itself, which raises an internal error on the access.
DEV_POWER_HSSI_BOOL_DATA_ENUM l_bool(int k) {
    return static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(k);
}
DEV_POWER_HSSI_INT_DATA_ENUM l_int(int k) {
    return static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ENUM_DATA_ENUM l_enum(int k) {
    return static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(k);
}
DEV_POWER_HSSI_DOUBLE_DATA_ENUM l_double(int k) {
    return static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ITERM_DATA_ENUM l_iterm(int k) {
    return static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(k);
}
// Output terminals have one key, 0; key 1 is already out of range. A constant therefore serves
// here where the other data kinds need a cast function.
const DEV_POWER_HSSI_OTERM_DATA_ENUM l_oterm0 = static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(0);

// The model with its dispatcher and propagation steps opened.
class OPEN_HALVEXV : public VANTE_HALVEXV_HSSI_INFO {
public:
    using VANTE_HALVEXV_HSSI_INFO::fill_in_hssi_info_from_cdb_atom;
    using VANTE_HALVEXV_HSSI_INFO::propagate_bonding_index;
    using VANTE_HALVEXV_HSSI_INFO::propagate_bonding_index_through_element;
};

// Elements that get no number leave this key invalid, so the bonding test asks for its validity
// first and reads the value only after that.
const DEV_POWER_HSSI_INT_DATA_ENUM l_index = DEV_POWER_HSSI_INT_BONDING_INDEX;
// The key under which a reader leaves the atom it filled the element from. The bonding test runs
// no reader and sets it by hand.
const DEV_POWER_HSSI_ATOM_DATA_ENUM l_atom0 = static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0);

DEV_POWER_SUPPLY_ENUM l_supply(int s) {
    return static_cast<DEV_POWER_SUPPLY_ENUM>(s);
}
DEV_POWER_REGION_ENUM l_region(int r) {
    return static_cast<DEV_POWER_REGION_ENUM>(r);
}

// Builds a die with one element for each kind in the constructor list. Tests address an element by
// its kind through at(), so a kind that a test needs has to be in that list.
class HalvexvHssiInfoTest : public HB_SECOND_GENERATION_DIE_TEST {
protected:
    // The order of the kinds matters. The build test takes gid minus 100 as the x position and
    // expects 699, 1775, 1774 and 1783, the first four, in region 1. A kind inserted near the
    // front would push one of them across the die half.
    HalvexvHssiInfoTest()
        : HB_SECOND_GENERATION_DIE_TEST({699,  1775, 1774, 1783, 1782, 1854, 1743, 812,  1780, 1841, 821,  822,  1794, 823,
                                        828,  829,  825,  826,  1785, 1781, 820,  1788, 1790, 1857,
                                        1858, 1860, 1861}) {}
    // The model belongs to m_model, so the returned pointer is dead once m_model is reset. Tests
    // that need the opened members later fetch the model again from m_model.
    OPEN_HALVEXV* built() { return built_model<OPEN_HALVEXV>(); }
};

TEST_F(HalvexvHssiInfoTest, BuildLoadsDieDataTakesBondedFlagsAndRegionsByDieHalf) {
    // Starting from unloaded data means that the single load counted after the build was made by
    // the build.
    die()->unload_data(1);
    // The loop below asks for the region of supply 0. A supply without a descriptor makes that
    // query an internal error unless the host names a region, so the descriptor is registered
    // first.
    m_device->hb_part_info()->hb_power_supply_desc(static_cast<DEV_POWER_SUPPLY_ENUM>(0));
    OPEN_HALVEXV* info = built();
    EXPECT_EQ(1, die()->hb_load_count(1));
    EXPECT_FALSE(die()->is_data_loaded(1)); // unloaded again
    ASSERT_EQ(static_cast<int>(m_kinds.size()),
              info->get_num_hssi_elements());
    // One kind that is bonded and one that is not show that the flag is taken for each element and
    // not set alike for all of them.
    EXPECT_TRUE(at(1775).get_bool_data(l_bool(0)));
    EXPECT_FALSE(at(1774).get_bool_data(l_bool(0)));
    // nx 9: half 4, so x 0 to 3 (the first four kinds) are region 1, the rest region 2.
    for (int i = 0; i < info->get_num_hssi_elements(); ++i) {
        SCOPED_TRACE(i);
        ELEMENT& e = info->get_hssi_element(i);
        const int x = static_cast<int>(e.get_element_gid()) - 100;
        // At the boundary, gid 103 gives x 3 and region 1, while gid 104 gives x 4, which equals
        // the half and already counts as region 2.
        EXPECT_EQ(x < 4 ? 1 : 2, static_cast<int>(e.get_power_region_of_element(
                                     e.get_element_gid(), static_cast<DEV_POWER_SUPPLY_ENUM>(0))));
        EXPECT_TRUE(vante_lib_get_is_hssi_gid(e.get_element_gid()));
        EXPECT_EQ(3, e.get_enum_data(l_enum(9))); // strip implementation pushed down
    }

    // Loaded data stays loaded and is not loaded again.
    m_model.reset();
    // This load is made by the test and brings the count to 2. The build after it has to find the
    // data loaded, add no third load and leave the data in place, since it unloads only what it
    // loaded itself.
    die()->load_data(1);
    built();
    EXPECT_EQ(2, die()->hb_load_count(1));
    EXPECT_TRUE(die()->is_data_loaded(1));
}

TEST_F(HalvexvHssiInfoTest, BuildChecksItsInputsAndPlaceBlocks) {
    OPEN_HALVEXV info;
    // The device is checked before anything is read from it, so even a model that was never built
    // can take this call.
    EXPECT_INTERNAL_ERROR(info.build_hssi_info_from_device_database(nullptr), "dev_device != NULL");
    // Gid 500 becomes an 822 with an implementation and a location, so that the check it fails is
    // the one for its place block.
    places()->hb_add_element(static_cast<DEV_ELEMENT_ENUM>(822), 500);
    die()->hb_set_phys_impl(500, static_cast<DEV_PHYS_IMPL_ENUM>(3));
    die()->hb_set_location(500, 1, 1);
    EXPECT_INTERNAL_ERROR(info.build_hssi_info_from_device_database(m_device.get()),
                          "place_block != NULL");
}

TEST_F(HalvexvHssiInfoTest, PcsReadersDeriveWidthsAndFlags) {
    // TX and RX keep the same settings under different parameter ids, but the results land in the
    // same INT 4 and INT 14. Each row therefore carries its own ids next to the values to set and
    // the numbers to expect.
    struct CASE {
        const char* name;
        int kind;
        int enc_id, ser_id, dw_id, clk_id;
        int enc, ser, dw;
        int int4, int14;
    };
    // With dw 1, a plain width of 20 becomes 16 under 8b/10b, which carries 8 data bits in 10.
    // With dw 3, 80 becomes 64 in the same way. The ser codes are shifted between the kinds: TX 1
    // and RX 2 both give 2 in INT 14, TX 2 and RX 3 both give 4.
    const CASE cases[] = {
        {"tx 8b10b", 1775, 4854, 4851, 4845, 6564, 1, 1, 1, 16, 2},
        {"tx plain", 1775, 4854, 4851, 4845, 6564, 0, 1, 1, 20, 2},
        {"tx x4", 1775, 4854, 4851, 4845, 6564, 0, 2, 3, 80, 4},
        {"rx deser 2", 1774, 4776, 4783, 4762, 6505, 0, 2, 0, 16, 2},
        {"rx deser 3 8b10b", 1774, 4776, 4783, 4762, 6505, 1, 3, 3, 64, 4},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // A model built anew for each row starts with no valid data, so a value from the row
        // before cannot satisfy a check. This matters most for BOOL 22, where the RX rows expect
        // an unset key.
        OPEN_HALVEXV* info = built();
        CDB_ATOM_NODE* atom = m_design->add_node(7, {});
        // The clock needs a driver before the fill. The RX PCS reader, for one, stops with an
        // internal error when it finds no connected clock.
        driven(atom, c.clk_id);
        CGA_INTERFACE::hb_set_enum(atom, c.enc_id, c.enc);
        CGA_INTERFACE::hb_set_enum(atom, c.ser_id, c.ser);
        CGA_INTERFACE::hb_set_enum(atom, c.dw_id, c.dw);
        CGA_INTERFACE::hb_set_enum(atom, c.kind == 1775 ? 4865 : 4808, 7); // out of range: 0
        ELEMENT& e = at(c.kind);
        info->fill_in_hssi_info_from_cdb_atom(&e, atom);
        EXPECT_EQ(c.int4, e.get_int_data(l_int(4)));
        EXPECT_EQ(c.int14, e.get_int_data(l_int(14)));
        EXPECT_EQ(c.enc != 0, e.get_bool_data(l_bool(13)));
        EXPECT_EQ(0, e.get_enum_data(l_enum(13)));
        // The TX reader writes BOOL 22 and the RX reader does not. Validity is tested because
        // reading an unset key would itself be an internal error.
        EXPECT_EQ(c.kind == 1775, e.is_valid_bool_enum(l_bool(22)));
        EXPECT_TRUE(e.get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
        EXPECT_TRUE(e.is_valid_iterm_enum(l_iterm(0)));
    }
}

// One atom goes through three states: no usable clock, a usable clock on the fallback port, and a
// selection that names no clock. Each fill uses the terminals left by the step before.
TEST_F(HalvexvHssiInfoTest, RxPcsClockFallsBackToItsFirstPort) {
    OPEN_HALVEXV* info = built();
    CDB_ATOM_NODE* atom = m_design->add_node(7, {});
    // Selection 2 looks at port 6508 first. That terminal will exist but have no driver, and 6505
    // is not there yet, so both choices fail and the error is about the terminal, not the
    // selection.
    CGA_INTERFACE::hb_set_enum(atom, 4797, 2);
    m_design->add_iterm(atom, 6508, 0); // present but unconnected
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&at(1774), atom),
                          "::vante_is_valid_power_term(refclk)");
    // Port 6508 is still present and unconnected. The fill now succeeds because presence is not
    // enough: the reader passes over the idle terminal and takes 6505.
    driven(atom, 6505);
    info->fill_in_hssi_info_from_cdb_atom(&at(1774), atom);
    EXPECT_EQ(atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(6505), 0),
              at(1774).get_iterm_data(l_iterm(0)));
    // The driven 6505 does not help with selection 3. The reader rejects the code itself, with a
    // different message from the one for a missing terminal.
    CGA_INTERFACE::hb_set_enum(atom, 4797, 3);
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&at(1774), atom),
                          "No refclk clock found for HSSI RX PCS.");
}

// Covers the deserializer (1782) and the TX buffer (1783). They treat a clock in the same way, but
// the first gets a driven one and the second an unconnected one.
TEST_F(HalvexvHssiInfoTest, PmaReadersCopyParametersAndClocks) {
    OPEN_HALVEXV* info = built();
    CDB_ATOM_NODE* deser = m_design->add_node(7, {});
    CGA_INTERFACE::hb_set_int2(deser, 322, 42);
    CGA_INTERFACE::hb_set_bool(deser, 624, true);
    driven(deser, 6766);
    info->fill_in_hssi_info_from_cdb_atom(&at(1782), deser);
    EXPECT_EQ(42, at(1782).get_int_data(l_int(9)));
    EXPECT_TRUE(at(1782).get_bool_data(l_bool(17)));
    EXPECT_TRUE(at(1782).is_valid_iterm_enum(l_iterm(0)));

    CDB_ATOM_NODE* tx_buf = m_design->add_node(7, {});
    // The order of the ids is the order of INT 5 to INT 8: 558 holds 10 and goes to INT 5, 511
    // holds 11 and goes to INT 6, 556 gives INT 7 = 12 and 514 gives INT 8 = 13. Four different
    // values make a swapped pair visible.
    const int ids[] = {558, 511, 556, 514};
    for (int i = 0; i < 4; ++i)
        CGA_INTERFACE::hb_set_int2(tx_buf, ids[i], 10 + i);
    CGA_INTERFACE::hb_set_enum(tx_buf, 4992, 3);
    m_design->add_iterm(tx_buf, 6335, 0); // not connected: not stored
    // Unlike the RX PCS reader, this one accepts an unconnected clock. The fill goes through, the
    // parameters are copied and ITERM 0 stays invalid, so users of this element must test the
    // terminal before they read it.
    info->fill_in_hssi_info_from_cdb_atom(&at(1783), tx_buf);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(10 + i, at(1783).get_int_data(l_int(5 + i)));
    EXPECT_EQ(3, at(1783).get_int_data(l_int(15)));
    EXPECT_EQ(24, at(1783).get_enum_data(l_enum(10)));
    EXPECT_FALSE(at(1783).is_valid_iterm_enum(l_iterm(0)));
}

TEST_F(HalvexvHssiInfoTest, RefclkMuxesSelectTheirClockPort) {
    struct CASE {
        int kind;
        int sel;
        int port; // 0: the error
        const char* error;
    };
    const char* cdr_error = "No serializer clock found for HSSI_PMA_CDR_REFCLK_SELECT_MUX.";
    const char* lc_error = "No serializer clock found for HSSI_PMA_LC_REFCLK_SELECT_MUX.";
    // The CDR rows sit on both edges of the valid codes: 2 and 29 fail, 3 and 28 have a port. The
    // LC mux ends earlier, so code 27 selects port 5979 for kind 1780 but is an error for kind
    // 1841.
    const CASE cases[] = {
        {1780, 3, 6709, nullptr},  {1780, 15, 6712, nullptr}, {1780, 27, 5979, nullptr},
        {1780, 28, 6704, nullptr}, {1780, 2, 0, cdr_error},   {1780, 29, 0, cdr_error},
        {1841, 26, 6723, nullptr}, {1841, 27, 0, lc_error},   {1841, 28, 0, lc_error}};
    OPEN_HALVEXV* info = built();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.sel);
        // All rows share one model, so an element may still hold the terminal of an earlier row. A
        // new atom for each row keeps such a leftover from passing the comparison at the end.
        CDB_ATOM_NODE* atom = m_design->add_node(7, {});
        CGA_INTERFACE::hb_set_enum(atom, c.kind == 1780 ? 4934 : 12436, c.sel);
        if (c.port == 0) {
            // A code without a port fails before any terminal is looked up, which is why no port
            // is driven for these rows.
            EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&at(c.kind), atom),
                                  c.error);
            continue;
        }
        // The code is valid here but the atom has no terminal on that port yet. This second error
        // separates a missing clock from an unknown selection; driving the port afterwards is all
        // it takes to make the same call succeed.
        EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&at(c.kind), atom),
                              "::vante_is_valid_power_term(clk_port)");
        driven(atom, c.port);
        info->fill_in_hssi_info_from_cdb_atom(&at(c.kind), atom);
        EXPECT_EQ(atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(c.port), 0),
                  at(c.kind).get_iterm_data(l_iterm(0)));
    }
}

TEST_F(HalvexvHssiInfoTest, PcieHardIpClockRatiosAndModes) {
    OPEN_HALVEXV* info = built();
    // The fill through the netlist has to find the element that belongs to an atom, so this atom
    // comes from atom_on(). Atoms handed straight to the dispatcher, together with their element,
    // can be plain nodes.
    CDB_ATOM_NODE* hip = atom_on(1854);
    CDB_ATOM_OTERM* pclk = driven(hip, 5965);
    CDB_ATOM_OTERM* pld = driven(hip, 5979);
    CDB_ATOM_OTERM* core = driven(hip, 5989); // 5988 absent: the second choice
    CGA_INTERFACE::hb_set_enum(hip, 11853, 6);
    CGA_INTERFACE::hb_set_enum(hip, 11841, 1);
    CGA_INTERFACE::hb_set_enum(hip, 11873, 3);
    // Keep the store alive for the whole test: the direct fill further down takes no store, yet
    // its ratios are meant to follow the rate changed in this one.
    VANTE_SA_DATA store(m_design->chip_entry(), m_design->cap());
    store.get_output_signal_data(pclk)->set_toggle_rate(2.0e6f);
    store.get_output_signal_data(pld)->set_toggle_rate(1.0e6f);
    store.get_output_signal_data(core)->set_toggle_rate(4.0e6f);
    info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);
    ELEMENT& e = at(1854);
    EXPECT_EQ(4, e.get_int_data(l_int(0)));
    // INT 22 follows parameter 11841: code 1 gives 2, while code 3, used further down, gives no
    // value at all.
    EXPECT_EQ(2, e.get_int_data(l_int(22)));
    EXPECT_EQ(8, e.get_int_data(l_int(2)));
    EXPECT_EQ(1, e.get_int_data(l_int(1)));
    // The ratios are taken against the core clock: 2.0e6 / 4.0e6 = 0.5 for the clock on port 5965
    // and 1.0e6 / 4.0e6 = 0.25 for the one on 5979. All of these are exact in binary, so storing
    // the rates as float loses nothing.
    EXPECT_DOUBLE_EQ(0.5, e.get_double_data(l_double(0)));
    EXPECT_DOUBLE_EQ(1.0, e.get_double_data(l_double(1)));
    EXPECT_DOUBLE_EQ(0.25, e.get_double_data(l_double(2)));
    EXPECT_EQ(e.get_iterm_data(l_iterm(3)), e.get_iterm_data(l_iterm(0)));
    EXPECT_TRUE(e.get_bool_data(l_bool(23)));

    // Mode 3 leaves INT 22 invalid; a silent core clock gives all ratios 0.
    store.get_output_signal_data(core)->set_toggle_rate(0.0f);
    CGA_INTERFACE::hb_set_enum(hip, 11841, 3);
    // The reader writes nothing to INT 22 in mode 3. Without this call the 2 from the first fill
    // would still be valid and the next check would fail.
    e.invalidate_all_data();
    info->fill_in_hssi_info_from_cdb_atom(&e, hip);
    EXPECT_FALSE(e.is_valid_int_enum(l_int(22)));
    // The divisor is 0 now while port 5965 still toggles at 2.0e6. A plain division would give
    // infinity, which would spread into each power figure computed from it.
    EXPECT_DOUBLE_EQ(0.0, e.get_double_data(l_double(0)));
    EXPECT_DOUBLE_EQ(0.0, e.get_double_data(l_double(1)));
    // With 11874 at 1 the driven port 5989 no longer serves as the core clock. The terminals are
    // unchanged, so the setting alone makes the core clock check fail.
    CGA_INTERFACE::hb_set_enum(hip, 11874, 1);
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&e, hip),
                          "::vante_is_valid_power_term(core_clk_port)");
}

// Three PLL kinds are filled in one pass over the netlist, then the LC PLL is filled once more
// with another port in use. The DPA element depends on the CDR atom, so the two have to be wired
// before the fill.
TEST_F(HalvexvHssiInfoTest, PllReadersPickTheirClockAndType) {
    OPEN_HALVEXV* info = built();
    CDB_ATOM_NODE* lc = atom_on(1743);
    HB_LCELL sink = m_design->add_lcell("sink");
    m_design->add_oterm(lc, 6872, 0, nullptr); // implemented, not connected: not valid
    CDB_ATOM_OTERM* clk = m_design->add_oterm(lc, 4257, 0, nullptr);
    // An output terminal counts as a clock only when it feeds something. The sink is there to give
    // the outputs a load.
    m_design->connect(clk, sink.in[0]);
    CGA_INTERFACE::hb_set_int(lc, 329, 5);
    CDB_ATOM_NODE* cdr = atom_on(812);
    CDB_ATOM_OTERM* cdr_clk = m_design->add_oterm(cdr, 10372, 0, nullptr);
    m_design->connect(cdr_clk, sink.in[1]);
    CGA_INTERFACE::hb_set_int(cdr, 343, 7);
    // The DPA output reads the type of the PLL that drives its usage-6970 input.
    CDB_ATOM_NODE* dpa = atom_on(1794);
    CDB_ATOM_OTERM* dpa_clk = m_design->add_oterm(cdr, 6871, 0, nullptr);
    m_design->connect(dpa_clk, m_design->add_iterm(dpa, 6970, 0));
    // The code is set on the CDR atom, not on the DPA atom. Element 1794 can get its 4 only by
    // following dpa_clk back to the atom that drives it.
    CGA_INTERFACE::hb_set_enum(cdr, 35, 4);
    VANTE_SA_DATA store(m_design->chip_entry(), m_design->cap());
    store.get_output_signal_data(clk)->set_toggle_rate(3.0e6f);
    // Both CDR outputs get the same rate, so the toggle rate cannot tell which one was taken. The
    // terminal comparison below does that.
    store.get_output_signal_data(cdr_clk)->set_toggle_rate(1.0e6f);
    store.get_output_signal_data(dpa_clk)->set_toggle_rate(1.0e6f);
    info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);

    EXPECT_EQ(clk, at(1743).get_oterm_data(l_oterm0));
    // Parameter 329 already holds 5 at this point. INT 3 = 1 on the next line therefore shows that
    // type 9 does not read it; the 5 appears only after the switch to type 14.
    EXPECT_EQ(9, at(1743).get_enum_data(l_enum(2)));
    EXPECT_EQ(1, at(1743).get_int_data(l_int(3))); // parameter 331 at its start value
    EXPECT_DOUBLE_EQ(3.0e6, at(1743).get_double_data(l_double(3)));
    // 6871 comes before 10372: the CDR PLL takes the DPA clock.
    EXPECT_EQ(dpa_clk, at(812).get_oterm_data(l_oterm0));
    EXPECT_EQ(10, at(812).get_enum_data(l_enum(2)));
    EXPECT_EQ(7, at(812).get_int_data(l_int(3)));
    EXPECT_EQ(4, at(1794).get_enum_data(l_enum(2)));

    // An in-use port 2895 makes the LC PLL type 14 with parameter 329.
    driven(lc, 2895);
    // The element still holds type 9 and count 1 from the netlist fill and is not invalidated, so
    // this fill has to overwrite both.
    info->fill_in_hssi_info_from_cdb_atom(&at(1743), lc);
    EXPECT_EQ(14, at(1743).get_enum_data(l_enum(2)));
    EXPECT_EQ(5, at(1743).get_int_data(l_int(3)));

    // An atom without terminals fails differently in the two readers. The LC PLL reader misses its
    // own clock output, while the DPA reader has no input to trace back and so finds no PLL atom.
    CDB_ATOM_NODE* bare = m_design->add_node(7, {});
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&at(1743), bare),
                          "::vante_is_valid_power_term(clk_port)");
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&at(1794), bare),
                          "pll_atom != NULL");
}

TEST_F(HalvexvHssiInfoTest, DispatcherIgnoresChannelsAndRejectsUnknownKinds) {
    OPEN_HALVEXV* info = built();
    CDB_ATOM_NODE* atom = m_design->add_node(7, {});
    for (int kind : {699, 822}) {
        SCOPED_TRACE(kind);
        // These two kinds are accepted and left alone. Not even the populated flag is set, which
        // the readers otherwise set, so nothing that relies on it will treat such an element as in
        // use.
        info->fill_in_hssi_info_from_cdb_atom(&at(kind), atom);
        EXPECT_FALSE(at(kind).is_valid_bool_enum(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
    }
    // Kind 821 is a regular element of this die, so the build accepts it. A kind that is built but
    // has neither a reader nor an entry among the ignored ones is an error, not a silent skip.
    EXPECT_INTERNAL_ERROR(
        info->fill_in_hssi_info_from_cdb_atom(&at(821), atom),
        "Missing case when attempting to copy CDB atom data to power HSSI elements.");
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(nullptr, nullptr),
                          "hssi_element != NULL");
    // The atom is checked before the kind. Otherwise this call would end in the missing-case error
    // of the one above.
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&at(821), nullptr),
                          "cdb_atom != NULL");
}

// PLL stages, the fan-out walk through a loop of pass-through atoms, the channel and PMA stages.
TEST_F(HalvexvHssiInfoTest, BondingNumbersRunFromPllsThroughChannels) {
    OPEN_HALVEXV* info = built();
    // The walk decides by the kind tag how to go on from an atom. An atom created without a tag is
    // an unknown type to it, as the last check of this test shows.
    CDB_ATOM_NODE* lc = m_design->add_node(7, {HB_KIND_PLL});
    CDB_ATOM_NODE* cdr = m_design->add_node(7, {HB_KIND_PLL});
    CDB_ATOM_NODE* through = m_design->add_node(8, {HB_KIND_PASS_THROUGH_1});
    CDB_ATOM_NODE* ser = atom_on(1785);
    // The clock reaches the serializer only by way of the pass-through atom: CDR output 22, input
    // 1 of through, output 385, input 1 of the serializer.
    CDB_ATOM_OTERM* cdr_clk = m_design->add_oterm(cdr, 22, 0, nullptr);
    m_design->connect(cdr_clk, m_design->add_iterm(through, 1, 0));
    CDB_ATOM_OTERM* passed = m_design->add_oterm(through, 385, 0, nullptr);
    m_design->connect(passed, m_design->add_iterm(ser, 1, 0));
    // The output feeds the atom it comes from. A walk that did not stop at ground it has covered
    // would never return from here.
    m_design->connect(passed, m_design->add_iterm(through, 2, 0)); // a loop
    for (int kind : {1743, 812})
        at(kind).set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
    // No reader runs in this test, so the populated flags, the atom links and the PLL type that
    // the readers would leave behind are written directly.
    at(1743).set_atom_data(l_atom0, lc);
    at(1743).set_enum_data(l_enum(2), 14); // takes no number
    at(812).set_atom_data(l_atom0, cdr);
    // Kinds 828, 825 and 1794 are not in this list. They stay unpopulated and so must come out
    // without a number.
    for (int kind : {823, 1775, 1774, 822, 1785, 1781, 1782})
        at(kind).set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);

    info->propagate_bonding_index();
    EXPECT_FALSE(at(1743).is_valid_int_enum(l_index));
    struct CASE {
        int kind;
        int index; // -1: none
    };
    // The LC PLL uses up no number, so the CDR PLL gets 1, the first one. The serializer receives
    // the 1 through the walk, and the later stages hand it on to the PCS and PMA elements of the
    // channel.
    const CASE cases[] = {{812, 1},  {1785, 1}, {1775, 1}, {1774, 1}, {1781, 1},
                          {1782, 1}, {828, -1}, {825, -1}, {1794, -1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.kind);
        // The assert ends the test on a mismatch, before a number is read from an element that has
        // none.
        ASSERT_EQ(c.index >= 0, at(c.kind).is_valid_int_enum(l_index));
        if (c.index >= 0) {
            EXPECT_EQ(c.index, at(c.kind).get_int_data(l_index));
        }
    }

    // A TX PCS numbered otherwise, and a populated TX PCS whose serializer is idle.
    at(1775).set_int_data(l_index, 5);
    // The serializer still brings 1 while the TX PCS now holds 5. A second run compares a number
    // it finds with the one it would assign and does not overwrite it, so repeated runs are fine
    // only while the two agree.
    EXPECT_INTERNAL_ERROR(info->propagate_bonding_index(),
                          "tx_pcs_vector[0]->get_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX) == "
                          "tx_ser_bonding_index");
    // The TX PCS keeps its wrong 5, yet the message changes: the state of the serializer is
    // checked before the numbers are compared.
    at(1785).set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, false);
    EXPECT_INTERNAL_ERROR(
        info->propagate_bonding_index(),
        "(tx_ser_vector.size() == 1) && "
        "tx_ser_vector[0]->is_valid_bool_enum(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED) && "
        "tx_ser_vector[0]->get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED) && "
        "tx_ser_vector[0]->is_valid_int_enum(DEV_POWER_HSSI_INT_BONDING_INDEX)");
    EXPECT_INTERNAL_ERROR(
        info->propagate_bonding_index_through_element(m_design->add_node(7, {}), 1),
        "Unknown atom type (atom_type_7) in propagate_bonding_index_through_element.");
}

// Which strip supplies the chip entry switches off, by the strip's flags and its blocks.
TEST_F(HalvexvHssiInfoTest, IdleStripSuppliesAreSwitchedOff) {
    const unsigned strip_gid = gid_of(699);
    CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(strip_gid,
                                                       {l_supply(10), l_supply(19), l_supply(30)});
    CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(strip_gid, l_supply(10), l_region(1));
    CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(strip_gid, l_supply(19), l_region(2));
    // Supply 24 is registered for block 820, not among the strip's own supplies. The strip pass
    // still has to switch it off together with them.
    CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(gid_of(820), l_supply(24), l_region(2));
    m_device->hb_part_info()->hb_power_supply_desc(l_supply(30)); // no region: the die half
    struct CASE {
        const char* name;
        bool populated, bonded, option, hip;
        std::vector<std::vector<int>> off; // (supply, region) in call order
    };
    // A populated strip keeps 10, 48 and 24, and so does a bonded one with the option on; the
    // option without bonding saves nothing. Supply 19 depends on the hard IP instead and leaves
    // the list only in the last row, where hip is true. Supply 30 appears in no row.
    const CASE cases[] = {
        {"idle unbonded", false, false, false, false, {{10, 1}, {19, 2}, {48, 2}, {24, 2}}},
        {"populated", true, false, false, false, {{19, 2}}},
        {"idle bonded, option on", false, true, true, false, {{19, 2}}},
        {"idle unbonded, option on", false, false, true, true, {{10, 1}, {48, 2}, {24, 2}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        OPEN_HALVEXV* info = built();
        ELEMENT& strip = at(699);
        if (c.populated)
            strip.set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
        // The build has already set this flag from the die data, so the row overwrites it in both
        // directions.
        strip.set_bool_data(l_bool(0), c.bonded);
        if (c.hip)
            at(1854).set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
        OPEN_HALVEXV::VOLTAGE_TABLE voltages;
        OPEN_HALVEXV::VOLTAGE_OPTION_TABLE options;
        if (c.option)
            options.insert(std::make_pair(static_cast<DEV_VOLTAGE_OPTION_TYPE_ENUM>(0),
                                          static_cast<DEV_VOLTAGE_OPTION_ENUM>(1)));
        // The chip entry lives on from row to row. Without the clearing, the supplies switched off
        // by earlier rows would show up in this one.
        m_design->chip_entry()->hb_clear_voltages();
        info->propagate_voltage_info_from_cdb_atom_netlist_strip(voltages, options, &strip);
        const std::vector<std::vector<int>> off = hb_switched_off(*m_design);
        // The vectors are compared element by element, so a change in the order of the calls fails
        // the test even when the same supplies go off.
        EXPECT_EQ(c.off, off);
    }
    // The model of the last row is still in m_model, but the pointer to it ended with the loop,
    // hence the cast. Kind 822 is no strip and is refused before its supplies are looked at.
    EXPECT_INTERNAL_ERROR(
        static_cast<OPEN_HALVEXV*>(m_model.get())
            ->propagate_voltage_info_from_cdb_atom_netlist_strip(
            OPEN_HALVEXV::VOLTAGE_TABLE(), OPEN_HALVEXV::VOLTAGE_OPTION_TABLE(), &at(822)),
        "hssi_strip_key.element == DEV_ELEMENT_HSSI_STRIP");
}

// Each 10G PCS clock enable and mode lands in its own flag: one parameter set at a time, only its
// flag is true.
TEST_F(HalvexvHssiInfoTest, TenGigPcsFlagsFollowTheirParameters) {
    struct CASE {
        int kind, param, value, flag; // the flag true for value, every other flag false
    };
    // TX and RX use different parameters for the flags they share: 7700 and 7627 both set 32,
    // 11809 and 11801 both set 39. Most rows switch at value 1, but 7698 sets flag 42 at value 2,
    // so it cannot be handled like a clock enable.
    const CASE cases[] = {
        {828, 7700, 1, 32},  {828, 7680, 1, 33},  {828, 7661, 1, 34},  {828, 7633, 1, 35},
        {828, 7651, 1, 36},  {828, 7682, 1, 37},  {828, 7641, 1, 38},  {828, 11809, 1, 39},
        {828, 11810, 1, 40}, {828, 7669, 1, 41},  {828, 7698, 2, 42},  {828, 7628, 1, 43},
        {825, 7627, 1, 32},  {825, 7611, 1, 33},  {825, 7567, 1, 44},  {825, 7609, 1, 45},
        {825, 7554, 1, 46},  {825, 7574, 1, 47},  {825, 7591, 1, 48},  {825, 7576, 1, 49},
        {825, static_cast<int>(CGA_ENUM_HD_PCS10G_RX_CHNL_DISPCHK_CLKEN), 1, 50},
        {825, static_cast<int>(CGA_ENUM_HD_PCS10G_RX_CHNL_BLKSYNC_CLKEN), 1, 51},
        {825, 11801, 1, 39}, {825, 7600, 1, 52},  {825, 7555, 1, 43},
        // A clock enable counts only at 1.
        {828, 7700, 2, 0},   {825, 7627, 2, 0},
    };
    // Flags 34 to 38 and 40 to 42 belong to TX alone, 44 to 52 to RX alone. A new flag has to be
    // added to the list of its kind, or the loop below will not look at it.
    const std::vector<int> tx_flags = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
    const std::vector<int> rx_flags = {32, 33, 44, 45, 46, 47, 48, 49, 50, 51, 39, 52, 43};
    OPEN_HALVEXV* info = built();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.param);
        CDB_ATOM_NODE* atom = m_design->add_node(7, {});
        driven(atom, c.kind == 828 ? 6455 : 9258);
        CGA_INTERFACE::hb_set_enum(atom, c.param, c.value);
        ELEMENT& e = at(c.kind);
        // The rows share one element, so the flags of the row before are cleared. The checks for
        // flags that must stay unset depend on it.
        e.invalidate_all_data();
        info->fill_in_hssi_info_from_cdb_atom(&e, atom);
        for (int flag : c.kind == 828 ? tx_flags : rx_flags) {
            SCOPED_TRACE(flag);
            // In the last two rows the flag is 0, which is in neither list, so all the listed
            // flags must be false. Reading an unset flag is an internal error, so the reader also
            // has to write each false and not merely leave it out.
            EXPECT_EQ(flag == c.flag, e.get_bool_data(l_bool(flag)));
        }
        EXPECT_EQ(c.kind == 828, e.is_valid_bool_enum(l_bool(22)));
        // Flag 44 is for RX only and flag 34 for TX only. Each reader must leave the other's flag
        // invalid, not write it as false.
        EXPECT_FALSE(e.is_valid_bool_enum(l_bool(c.kind == 828 ? 44 : 34)));
    }
    // Protocol mode and control-plane bonding (TX only; a mode outside 0 to 3 reads 0).
    struct MODE {
        int kind, mode_param, mode, bonding, enum13; // enum13 -1: not set
    };
    const MODE modes[] = {{828, 7677, 5, 3, 3}, {828, 7677, 2, 4, 0}, {825, 7608, 6, 3, -1}};
    for (const MODE& m : modes) {
        SCOPED_TRACE(m.mode);
        CDB_ATOM_NODE* atom = m_design->add_node(7, {});
        driven(atom, m.kind == 828 ? 6455 : 9258);
        CGA_INTERFACE::hb_set_enum(atom, m.mode_param, m.mode);
        // The parameter is set on the RX atom as well. ENUM 13 stays invalid there, which shows
        // that the RX reader does not use it.
        CGA_INTERFACE::hb_set_enum(atom, 7637, m.bonding);
        ELEMENT& e = at(m.kind);
        e.invalidate_all_data();
        info->fill_in_hssi_info_from_cdb_atom(&e, atom);
        EXPECT_EQ(m.mode, e.get_enum_data(l_enum(0)));
        ASSERT_EQ(m.enum13 >= 0, e.is_valid_enum_enum(l_enum(13)));
        if (m.enum13 >= 0) {
            EXPECT_EQ(m.enum13, e.get_enum_data(l_enum(13)));
        }
    }
}

// Blocks read for one clock terminal: the PLD-PCS interfaces (first port, else the second), the
// ATT blocks.
TEST_F(HalvexvHssiInfoTest, ClockTerminalBlocksTakeTheirPorts) {
    struct CASE {
        const char* name;
        int kind;
        std::vector<int> driven_ports;
        int port;    // the terminal stored; 0: none
        bool output; // OTERM 0 instead of ITERM 0
    };
    // The rows named first port drive both ports, so they show which one has priority. Rows with
    // no driven port expect a normal fill without a terminal: these blocks do not treat a missing
    // clock as an error, unlike the RX PCS.
    const CASE cases[] = {
        {"TX PLD-PCS first port", 1790, {6870, 9644}, 6870, false},
        {"TX PLD-PCS second port", 1790, {9644}, 9644, false},
        {"TX PLD-PCS neither", 1790, {}, 0, false},
        {"RX PLD-PCS first port", 1788, {6849, 9617}, 6849, false},
        {"RX PLD-PCS second port", 1788, {9617}, 9617, false},
        {"serializer ATT", 1860, {8351}, 8351, false},
        {"TX ATT", 1861, {9556}, 9556, false},
        {"CDR ATT", 1857, {3154}, 3154, false},
        {"CDR ATT undriven", 1857, {}, 0, false},
        {"deserializer ATT", 1858, {}, 7747, true},
    };
    OPEN_HALVEXV* info = built();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        CDB_ATOM_NODE* atom = m_design->add_node(7, {});
        for (int port : c.driven_ports)
            driven(atom, port);
        CDB_ATOM_OTERM* out = nullptr;
        if (c.output) {
            out = m_design->add_oterm(atom, c.port, 0, nullptr);
            // The output is connected to a cell input, since an unconnected output would not count
            // as a clock terminal.
            m_design->connect(out, m_design->add_lcell("sink").in[0]);
        }
        ELEMENT& e = at(c.kind);
        e.invalidate_all_data();
        info->fill_in_hssi_info_from_cdb_atom(&e, atom);
        EXPECT_TRUE(e.get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
        // The atom link and the populated flag do not depend on the clock. They are set in the
        // rows without a terminal too.
        EXPECT_EQ(atom, e.get_atom_data(l_atom0));
        if (c.output) {
            EXPECT_EQ(out, e.get_oterm_data(l_oterm0));
            continue;
        }
        ASSERT_EQ(c.port != 0, e.is_valid_iterm_enum(l_iterm(0)));
        if (c.port != 0) {
            EXPECT_EQ(atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(c.port), 0),
                      e.get_iterm_data(l_iterm(0)));
        }
    }
}

// Supply 19 of a strip follows its hard IPs alone; with the region's string option (1403 in
// region 1, 1404 in region 2) naming voltage option 1, a bonded hard IP keeps it on too.
TEST_F(HalvexvHssiInfoTest, HardIpSupplyFollowsTheRegionsStringOption) {
    for (const HB_HIP_SUPPLY_CASE& c : hb_hip_supply_cases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a design of its own, so options and switched-off supplies do not carry
        // over. The library was pointed at the old design's facade, so the new one has to be
        // handed over before anything else asks for it.
        m_design = std::make_unique<HB_DESIGN>();
        vante_lib_set_cmp_facade(m_design->facade());
        if (c.option != 0)
            m_design->cap()->hb_set_string_option(c.option, c.text);
        CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(gid_of(699), {l_supply(19)});
        CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(gid_of(699), l_supply(19),
                                                         l_region(c.region));
        OPEN_HALVEXV* info = built();
        ELEMENT& strip = at(699);
        strip.set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true); // the rule ignores it
        // The hard IP is bonded in all cases. They differ in the option, the region and whether
        // the hard IP is populated, so bonding alone can be seen to keep the supply on only when
        // the option asks for it.
        at(1854).set_bool_data(l_bool(0), true);
        at(1854).set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, c.hip_populated);
        info->propagate_voltage_info_from_cdb_atom_netlist_strip(
            OPEN_HALVEXV::VOLTAGE_TABLE(), OPEN_HALVEXV::VOLTAGE_OPTION_TABLE(), &strip);
        const std::vector<std::vector<int>> off = hb_switched_off(*m_design);
        EXPECT_EQ(hb_expected_off(c), off);
        // The model is dropped before the next round replaces the design it has worked on.
        m_model.reset();
    }
}

// The fill ends with every element's supply rows; a second fill appends them again.
TEST_F(HalvexvHssiInfoTest, FillRecordsSupplyRowsAndVoltages) {
    const unsigned gid = gid_of(1783);
    die()->hb_set_global_id_enabled(gid, true);
    m_device->hb_part_info()->hb_power_supply_desc(l_supply(24));
    m_device->hb_part_info()->hb_power_supply_desc(l_supply(23));
    // Supply 12 has neither a descriptor nor a voltage in this test and yields no row. The other
    // two appear in the order of this list, 23 before 24.
    CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(gid,
                                                       {l_supply(23), l_supply(12), l_supply(24)});
    OPEN_HALVEXV* info = built();
    // The 3 matches the one under which the voltage of supply 24 is registered below; supply 23 is
    // registered under 0.
    at(1783).set_int_data(l_int(13), 3);
    // The region is asked from the element and not written as a number, so the voltages stay
    // registered in the right place if the kinds of the fixture are reordered.
    const int region = static_cast<int>(at(1783).get_power_region_of_element(gid, l_supply(24)));
    CUT_VOLTAGE_UTIL::hb_set_voltage(l_supply(24), l_region(region), 3, 1500);
    CUT_VOLTAGE_UTIL::hb_set_voltage(l_supply(23), l_region(region), 0, 900);
    VANTE_SA_DATA store(m_design->chip_entry(), m_design->cap());
    // No atom of the design sits on this element, yet it gets its rows: they come from the die and
    // the supplies, not from the netlist.
    info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);
    info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);
    const std::vector<std::vector<int>> expected = {{23, 900}, {24, 1500}, {23, 900}, {24, 1500}};
    std::vector<std::vector<int>> rows;
    for (const auto& row :
         at(1783).get_2d_int_data(static_cast<DEV_POWER_HSSI_2D_INT_DATA_ENUM>(0)))
        rows.emplace_back(row.begin(), row.end());
    EXPECT_EQ(expected, rows);
    // A voltage is kept in two forms, as the plain number in the rows and as an enum value in a
    // key of its own. Both have to come from the same registered value.
    EXPECT_EQ(static_cast<int>(CUT_VOLTAGE_UTIL::get_voltage_enum(1500)),
              at(1783).get_enum_data(DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE));
    EXPECT_EQ(static_cast<int>(CUT_VOLTAGE_UTIL::get_voltage_enum(900)),
              at(1783).get_enum_data(l_enum(6)));
}

} // namespace
