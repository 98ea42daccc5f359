// Tests of the Tolvan V and Vessik V transceiver models: the RTC marks of the serializer path, the
// x6/xN feed of the clock-generation blocks, the readers and kinds that differ from the older
// families, the 8G-only channel stage of the bonding numbers (with the numbering of a channel
// whose serializer is RTC-marked), the strip supplies that idle strips switch off and the rows.
#include "hostlib_atomaccess/cdb_param_enums_halvexv.h"
#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_reports/msg.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_halvexv_hssi_info.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_tolvanv_hssi_info.h"
#include "power/vante/vante_vessikv_hssi_info.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"
#include "tests/models/hssi_family_test.h"

#include <memory>
#include <vector>

namespace {

// Runs hand-built atoms through the Halvex V, Tolvan V and Vessik V transceiver models and reads
// back what lands on the device's elements. A test sets parameters, ports and links on atoms,
// hands them to the single-atom dispatcher, a propagation step or the whole netlist fill, and then
// checks numbered data slots of the element of a kind. Whether a slot is set matters as much as
// its value, so an element that is read into again is often cleared first. Voltages, supplies and
// serializer links go through static setters, so they have to be in place before the step that
// reads them.
typedef VANTE_HSSI_ELEMENT ELEMENT;

// These helpers let the tests name a data slot by its bare number. The casts check nothing, so a
// mistyped number still compiles and simply addresses another slot.
DEV_POWER_HSSI_BOOL_DATA_ENUM l_bool(int k) {
    return static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(k);
}
DEV_POWER_HSSI_INT_DATA_ENUM l_int(int k) {
    return static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ENUM_DATA_ENUM l_enum(int k) {
    return static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ITERM_DATA_ENUM l_iterm(int k) {
    return static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(k);
}
const DEV_POWER_HSSI_OTERM_DATA_ENUM l_oterm0 = static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(0);

// The model with its dispatcher and propagation steps opened.
class OPEN_TOLVANV : public VANTE_TOLVANV_HSSI_INFO {
public:
    using VANTE_TOLVANV_HSSI_INFO::fill_in_hssi_info_from_cdb_atom;
    using VANTE_TOLVANV_HSSI_INFO::propagate_bonding_index;
    using VANTE_TOLVANV_HSSI_INFO::propagate_bonding_index_through_element;
    using VANTE_TOLVANV_HSSI_INFO::set_bonding_index_on_fanout;
};
// The using declarations make the model's inner steps callable from a test without changing how
// they run. The Vessik V tests need the dispatcher and the whole numbering pass, but not the
// single-element steps that OPEN_TOLVANV opens as well.
class OPEN_VESSIKV : public VANTE_VESSIKV_HSSI_INFO {
public:
    using VANTE_VESSIKV_HSSI_INFO::fill_in_hssi_info_from_cdb_atom;
    using VANTE_VESSIKV_HSSI_INFO::propagate_bonding_index;
};
// Opens just the dispatcher, because this model serves the test of the error paths. The comparison
// of the readers uses HOST_HALVEXV_READERS instead.
class OPEN_HALVEXV : public VANTE_HALVEXV_HSSI_INFO {
public:
    using VANTE_HALVEXV_HSSI_INFO::fill_in_hssi_info_from_cdb_atom;
};

const DEV_POWER_HSSI_INT_DATA_ENUM l_index = DEV_POWER_HSSI_INT_BONDING_INDEX;
const DEV_POWER_HSSI_ATOM_DATA_ENUM l_atom0 = static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0);

DEV_POWER_SUPPLY_ENUM l_supply(int s) {
    return static_cast<DEV_POWER_SUPPLY_ENUM>(s);
}
DEV_POWER_REGION_ENUM l_region(int r) {
    return static_cast<DEV_POWER_REGION_ENUM>(r);
}

// The constructor's list holds the element kinds of the test device. Each kind these tests address
// with at(), gid_of() or atom_on() is in it; the reader tests at the end have a fixture with a
// list of their own, since they also use kinds 815 and 1789.
class TolvanvHssiInfoTest : public HB_SECOND_GENERATION_DIE_TEST {
protected:
    TolvanvHssiInfoTest()
        : HB_SECOND_GENERATION_DIE_TEST({699,  1775, 1774, 1783, 1782, 1854, 1743, 812,  1780, 1841,
                                        821,  822,  1794, 823,  828,  829,  825,  826,  1785, 1781,
                                        820,  1784, 1746, 1859, 1788, 1790, 1857, 1858, 1860, 1861}) {}
    // The tests build the model first and take elements with at(kind) afterwards, and they do not
    // delete the returned pointer. A test that needs a fresh start calls this again and then
    // fetches its elements anew.
    OPEN_TOLVANV* built() { return built_model<OPEN_TOLVANV>(); }
    OPEN_VESSIKV* built_vessikv() { return built_model<OPEN_VESSIKV>(); }
};

typedef CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY LEGALITY;
// BOOL 54 is the slot of the RTC mark. The table of the reader comparison spells the same slot as
// {'b', 54, ...}, so a new number has to be changed in both places.
const DEV_POWER_HSSI_BOOL_DATA_ENUM l_rtc = static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(54);
const DEV_POWER_HSSI_BOOL_DATA_ENUM l_x6_xn = static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(53);

// A serializer atom whose buffer carries an RTC assignment (or none when rtc is false: no buffer).
CDB_ATOM_NODE* l_serializer(HB_DESIGN* design, bool rtc) {
    CDB_ATOM_NODE* ser = design->add_node(7, {HB_KIND_HSSI_PMA_TX_SER});
    // With rtc false the serializer has no buffer at all. That differs from a buffer that carries
    // no assignment, which a test has to link by hand, as the serializer path test does for its
    // plain serializer.
    if (rtc) {
        CDB_ATOM_NODE* buf = design->add_node(7, {});
        LEGALITY::hb_set_tx_buf_of_tx_ser(ser, buf);
        // The assignment goes on the buffer and not on the serializer, so code that starts from
        // the serializer has to follow the link set just before to find it.
        LEGALITY::hb_set_rtc_assignment(buf, true);
    }
    return ser;
}

// The serializer, buffer, TX PCS and clock-generation readers record the RTC mark of the path.
TEST_F(TolvanvHssiInfoTest, SerializerPathRecordsRtcAssignments) {
    OPEN_TOLVANV* info = built();
    CDB_ATOM_NODE* rtc_ser = l_serializer(m_design.get(), true);
    // The value 42 and the driven clock are bait. The plain serializer below gets INT 9 from this
    // same parameter, so an unset INT 9 shows that the RTC branch skipped a value that was there
    // to read.
    CGA_INTERFACE::hb_set_int2(rtc_ser, 322, 42);
    driven(rtc_ser, DB_IPORT_HFCLK);
    info->fill_in_hssi_info_from_cdb_atom(&at(1785), rtc_ser);
    EXPECT_TRUE(at(1785).get_bool_data(l_rtc));
    EXPECT_TRUE(at(1785).get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
    EXPECT_EQ(rtc_ser, at(1785).get_atom_data(l_atom0));
    // An RTC-marked serializer counts as populated and keeps its atom in Tolvan V, but its INT 9,
    // BOOL 17 and clock input stay unset. Vessik V goes further and marks it unpopulated.
    EXPECT_FALSE(at(1785).is_valid_int_enum(l_int(9)));
    EXPECT_FALSE(at(1785).is_valid_bool_enum(l_bool(17)));
    EXPECT_FALSE(at(1785).is_valid_iterm_enum(l_iterm(0)));

    // A buffer without the assignment: the plain serializer reader.
    CDB_ATOM_NODE* plain = m_design->add_node(7, {HB_KIND_HSSI_PMA_TX_SER});
    LEGALITY::hb_set_tx_buf_of_tx_ser(plain, m_design->add_node(7, {}));
    CGA_INTERFACE::hb_set_int2(plain, 322, 7);
    // The element still holds the RTC mark of the first read. Without clearing it, the check that
    // BOOL 54 is unset would see the old value.
    at(1785).invalidate_all_data();
    info->fill_in_hssi_info_from_cdb_atom(&at(1785), plain);
    EXPECT_FALSE(at(1785).is_valid_bool_enum(l_rtc));
    EXPECT_EQ(7, at(1785).get_int_data(l_int(9)));

    // The buffer reads its own mark; the TX PCS reads its channel serializer's.
    CDB_ATOM_NODE* buf = LEGALITY::get_tx_buf_via_tx_ser(rtc_ser);
    info->fill_in_hssi_info_from_cdb_atom(&at(1783), buf);
    EXPECT_TRUE(at(1783).get_bool_data(l_rtc));
    // No parameter was set on this atom for ENUM 10, so the 24 comes from the reader itself.
    // Vessik V leaves the slot unset, which its own buffer test checks.
    EXPECT_EQ(24, at(1783).get_enum_data(l_enum(10)));
    // The TX PCS reaches the mark in two steps, from itself to its serializer and from there to
    // the buffer. With the link the mark is true and without it false, while BOOL 22 is true both
    // times.
    for (bool linked : {true, false}) {
        SCOPED_TRACE(linked);
        CDB_ATOM_NODE* pcs = m_design->add_node(7, {});
        if (linked)
            LEGALITY::hb_set_tx_ser_of_tx_pcs(pcs, rtc_ser);
        at(1775).invalidate_all_data();
        info->fill_in_hssi_info_from_cdb_atom(&at(1775), pcs);
        EXPECT_EQ(linked, at(1775).get_bool_data(l_rtc));
        EXPECT_TRUE(at(1775).get_bool_data(l_bool(22)));
    }

    // A clock-generation block asks only the first serializer of its fan-out (second port here).
    struct CASE {
        const char* name;
        bool first_rtc, second_rtc, expected;
    };
    // First and second mean the order in which the serializers are connected to the clock output.
    // In the first row the marked serializer comes second and the answer is still false, so the
    // search ends at the first serializer even when that one has no buffer.
    const CASE cases[] = {{"first without buffer", false, true, false},
                          {"first with RTC", true, false, true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        CDB_ATOM_NODE* cgb = m_design->add_node(7, {HB_KIND_HSSI_PMA_TX_CGB});
        // The X1 selection has to be set, because asking for the feed of a block without it is an
        // internal error. Selection 0 means no x6/xN feed and needs no XN selection, which agrees
        // with the false BOOL 53 checked below.
        CGA_INTERFACE::hb_set_enum(cgb, 4999, 0);
        CDB_ATOM_OTERM* out = m_design->add_oterm(cgb, 7758, 0, nullptr);
        // The first load is a plain node and no serializer. It shows that the reader looks for the
        // first serializer among the loads and does not just take the first load.
        m_design->connect(out, m_design->add_iterm(m_design->add_node(7, {}), 1, 0));
        m_design->connect(out,
                          m_design->add_iterm(l_serializer(m_design.get(), c.first_rtc), 1, 0));
        m_design->connect(out,
                          m_design->add_iterm(l_serializer(m_design.get(), c.second_rtc), 1, 0));
        at(1784).invalidate_all_data();
        info->fill_in_hssi_info_from_cdb_atom(&at(1784), cgb);
        EXPECT_EQ(c.expected, at(1784).get_bool_data(l_rtc));
        EXPECT_FALSE(at(1784).get_bool_data(l_x6_xn));
        EXPECT_EQ(out, at(1784).get_oterm_data(l_oterm0));
    }
}

// The X1 selection decides alone except at 10, where the XN selection is asked: 3 there means fed
// and 5 means not fed. The other rows sit on the borders of the ranges: 6 and 9 are fed while 5 is
// not, and 28 and 39 are fed while 27 and 40 are not. The values 0 and 50 are the ends of the
// known selections.
TEST_F(TolvanvHssiInfoTest, X6XnFeedFollowsTheClockSelections) {
    struct CASE {
        int x1, xn; // xn -1: not set
        bool fed;
    };
    const CASE cases[] = {{10, 5, false},  {10, 3, true},   {6, -1, true},   {9, -1, true},
                          {28, -1, true},  {39, -1, true},  {0, -1, false},  {5, -1, false},
                          {11, -1, false}, {27, -1, false}, {40, -1, false}, {50, -1, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.x1);
        SCOPED_TRACE(c.xn);
        CDB_ATOM_NODE* cgb = m_design->add_node(7, {HB_KIND_HSSI_PMA_TX_CGB});
        CGA_INTERFACE::hb_set_enum(cgb, 4999, c.x1);
        // Rows with -1 leave the XN selection unset on purpose. As the checks below show, reading
        // it in that state is an internal error, so these rows also prove that it is not read when
        // X1 has already decided.
        if (c.xn >= 0)
            CGA_INTERFACE::hb_set_enum(cgb, 5000, c.xn);
        EXPECT_EQ(c.fed, VANTE_TOLVANV_HSSI_INFO::is_tx_cgb_sourced_by_x6_xn_network(cgb));
    }
    // One atom is taken through the failures in order: nothing set, then X1 at 10 with XN still
    // missing, then X1 out of range. Each step depends on the settings left by the one before, so
    // the order matters.
    CDB_ATOM_NODE* cgb = m_design->add_node(7, {HB_KIND_HSSI_PMA_TX_CGB});
    EXPECT_INTERNAL_ERROR(VANTE_TOLVANV_HSSI_INFO::is_tx_cgb_sourced_by_x6_xn_network(cgb),
                          "get_enum_data(tx_cgb_atom, CGA_ENUM_X1_CLOCK_SOURCE_SEL, x1)");
    CGA_INTERFACE::hb_set_enum(cgb, 4999, 10);
    EXPECT_INTERNAL_ERROR(VANTE_TOLVANV_HSSI_INFO::is_tx_cgb_sourced_by_x6_xn_network(cgb),
                          "get_enum_data(tx_cgb_atom, CGA_ENUM_XN_CLOCK_SOURCE_SEL, xn)");
    // 51 lies just above the last known selection and -1 just below the first. Here -1 is really
    // stored in the parameter, unlike in the table above, where it means that nothing is stored.
    for (int bad : {51, -1}) {
        CGA_INTERFACE::hb_set_enum(cgb, 4999, bad);
        EXPECT_INTERNAL_ERROR(VANTE_TOLVANV_HSSI_INFO::is_tx_cgb_sourced_by_x6_xn_network(cgb),
                              "Unknown ENUM type when determining CGB_X1_CLOCK_SOURCE_SEL");
    }
    EXPECT_INTERNAL_ERROR(
        VANTE_TOLVANV_HSSI_INFO::is_tx_cgb_sourced_by_x6_xn_network(m_design->add_node(7, {})),
        "tx_cgb_atom->is_hssi_pma_tx_cgb()");
}

// The 10G PCS clocks by selection: only the expected port is driven, so another choice fails.
TEST_F(TolvanvHssiInfoTest, TenGigPcsClocksFollowTheirSelection) {
    OPEN_TOLVANV* info = built();
    struct CASE {
        int kind, sel, port; // port 0: the error
    };
    // Each selection names one input port, and port 3363 serves selection 2 of both kinds.
    // Selection 3 is not known to either reader and ends in the error for that kind.
    const CASE cases[] = {{828, 0, 9279}, {828, 1, 6455}, {828, 2, 3363}, {828, 3, 0},
                          {825, 0, 9256}, {825, 1, 9258}, {825, 2, 3363}, {825, 3, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.sel);
        CDB_ATOM_NODE* pcs = m_design->add_node(7, {});
        CGA_INTERFACE::hb_set_enum(pcs, c.kind == 828 ? 7699 : 7610, c.sel);
        // The same element is read for four selections. A clock input left from the previous one
        // would let the validity check pass even if the current selection found no port.
        at(c.kind).invalidate_all_data();
        if (c.port == 0) {
            EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&at(c.kind), pcs),
                                  c.kind == 828 ? "No refclk clock found for HSSI 10G TX PCS."
                                                : "No refclk clock found for HSSI 10G RX PCS.");
            continue;
        }
        driven(pcs, c.port);
        info->fill_in_hssi_info_from_cdb_atom(&at(c.kind), pcs);
        EXPECT_TRUE(at(c.kind).is_valid_iterm_enum(l_iterm(0)));
    }
}

TEST_F(TolvanvHssiInfoTest, ReadersAndKindsThatDifferFromHalvexV) {
    OPEN_TOLVANV* info = built();
    // The hard IP top and the hard IP: protocol mode 2 leaves INT 22 unset.
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        CDB_ATOM_NODE* top = m_design->add_node(7, {});
        // INT 22 is expected to be the mode plus one: mode 0 gives 1 and mode 1 gives 2. Mode 2
        // gives no number, so the element must be cleared in each pass or the 2 from mode 1 would
        // still be there.
        CGA_INTERFACE::hb_set_enum(top, 3526, mode);
        at(1746).invalidate_all_data();
        info->fill_in_hssi_info_from_cdb_atom(&at(1746), top);
        EXPECT_TRUE(at(1746).get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
        // An assertion and not an expectation, so that the value is not asked for when the slot
        // turns out to be unset.
        ASSERT_EQ(mode != 2, at(1746).is_valid_int_enum(l_int(22)));
        if (mode != 2) {
            EXPECT_EQ(mode + 1, at(1746).get_int_data(l_int(22)));
        }
    }
    CDB_ATOM_NODE* hip = atom_on(1854);
    CDB_ATOM_OTERM* pclk = driven(hip, 5965);
    CDB_ATOM_OTERM* pld = driven(hip, 5979);
    CDB_ATOM_OTERM* core = driven(hip, 5989);
    CGA_INTERFACE::hb_set_enum(hip, 11841, 2);
    // The hard IP is checked by a fill of the whole netlist and not by the dispatcher, so the
    // three clock outputs get their toggle rates in a signal store that is passed to the fill.
    VANTE_SA_DATA store(m_design->chip_entry(), m_design->cap());
    for (CDB_ATOM_OTERM* clk : {pclk, pld, core})
        store.get_output_signal_data(clk)->set_toggle_rate(1.0e6f);
    info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);
    EXPECT_TRUE(at(1854).get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
    EXPECT_FALSE(at(1854).is_valid_int_enum(l_int(22)));

    // The RX buffer reads the half-bandwidth selection and its flag, no equalizer bypass.
    CDB_ATOM_NODE* rx_buf = m_design->add_node(7, {});
    // Two candidates for INT 17 are set to different values. Tolvan V takes parameter 4976, which
    // gives 3; the 9 in parameter 12470 is what the Halvex V reader would have taken, so a mix-up
    // of the families shows at once.
    CGA_INTERFACE::hb_set_enum(rx_buf, 4976, 3);
    CGA_INTERFACE::hb_set_enum(rx_buf, 12470, 9);
    CGA_INTERFACE::hb_set_bool(rx_buf, 620, true);
    info->fill_in_hssi_info_from_cdb_atom(&at(1781), rx_buf);
    EXPECT_EQ(3, at(1781).get_int_data(l_int(17)));
    EXPECT_TRUE(at(1781).get_bool_data(l_bool(21)));
    EXPECT_FALSE(at(1781).is_valid_int_enum(l_int(20)));

    CDB_ATOM_NODE* atom = m_design->add_node(7, {});
    // The dispatcher accepts these two kinds but leaves the element without even a populated flag.
    // That is a different result from the kinds in the next loop, which it refuses with an
    // internal error.
    for (int kind : {826, 829}) {
        SCOPED_TRACE(kind);
        info->fill_in_hssi_info_from_cdb_atom(&at(kind), atom);
        EXPECT_FALSE(at(kind).is_valid_bool_enum(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
    }
    for (int kind : {1841, 1857, 1858, 1859, 1860, 1861}) {
        SCOPED_TRACE(kind);
        EXPECT_INTERNAL_ERROR(
            info->fill_in_hssi_info_from_cdb_atom(&at(kind), atom),
            "Missing case when attempting to copy CDB atom data to power HSSI elements.");
    }

    // The PLD-PCS interfaces have one port each: a driven second port is not taken.
    struct CASE {
        int kind, port, second_port;
    };
    // The second port is a real alternative in the older family: the Halvex V reader accepts 9644
    // on kind 1790, as the reader table near the end shows. Here a block that has only that port
    // driven is populated but gets no clock input.
    const CASE cases[] = {{1790, 6870, 9644}, {1788, 6849, 9617}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.kind);
        CDB_ATOM_NODE* second_only = m_design->add_node(7, {});
        driven(second_only, c.second_port);
        info->fill_in_hssi_info_from_cdb_atom(&at(c.kind), second_only);
        EXPECT_TRUE(at(c.kind).get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
        EXPECT_FALSE(at(c.kind).is_valid_iterm_enum(l_iterm(0)));
        // No clearing is needed before this second read, because the first one was just shown to
        // leave the clock input unset. Both ports are driven now, and the input recorded must be
        // the one on the first port.
        CDB_ATOM_NODE* both = m_design->add_node(7, {});
        driven(both, c.port);
        driven(both, c.second_port);
        info->fill_in_hssi_info_from_cdb_atom(&at(c.kind), both);
        EXPECT_EQ(both->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(c.port), 0),
                  at(c.kind).get_iterm_data(l_iterm(0)));
    }
}

// The channel stage looks at the 8G PCS kinds only; a TX PCS-PMA interface passes the number on
// through usage 7773 only.
TEST_F(TolvanvHssiInfoTest, BondingNumbersUseTheEightGigPcsOnly) {
    OPEN_TOLVANV* info = built();
    // The 10G kinds 828 and 825 are marked populated like the 8G ones. Their missing number below
    // therefore cannot be explained by idle blocks: the channel stage does not hand it to them.
    for (int kind : {823, 1775, 1774, 828, 825, 822, 1785})
        at(kind).set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
    // Number 4 on the serializer is the only number in the channel, so the 4 found on both 8G PCS
    // blocks must have come from it.
    at(1785).set_int_data(l_index, 4);
    info->propagate_bonding_index();
    EXPECT_EQ(4, at(1775).get_int_data(l_index));
    EXPECT_EQ(4, at(1774).get_int_data(l_index));
    EXPECT_FALSE(at(828).is_valid_int_enum(l_index));
    EXPECT_FALSE(at(825).is_valid_int_enum(l_index));

    CDB_ATOM_NODE* pcs_pma = m_design->add_node(8, {HB_KIND_HSSI_TX_PCS_PMA_IF});
    CDB_ATOM_OTERM* kept = m_design->add_oterm(pcs_pma, 7773, 0, nullptr);
    CDB_ATOM_OTERM* other = m_design->add_oterm(pcs_pma, 10281, 0, nullptr);
    // The two outputs lead to atoms placed on different elements, so the element that receives the
    // 9 tells which output was followed. Kind 1782 hangs on usage 7773 and gets it; kind 1781
    // hangs on usage 10281 and must stay without a number.
    m_design->connect(kept, m_design->add_iterm(atom_on(1782), 1, 0));
    m_design->connect(other, m_design->add_iterm(atom_on(1781), 1, 0));
    info->propagate_bonding_index_through_element(pcs_pma, 9);
    EXPECT_EQ(9, at(1782).get_int_data(l_index));
    EXPECT_FALSE(at(1781).is_valid_int_enum(l_index));
}

// An idle, unbonded strip switches off supply 21 too and leaves supplies 10 and 19 alone.
TEST_F(TolvanvHssiInfoTest, IdleStripSuppliesAreSwitchedOff) {
    const unsigned strip_gid = gid_of(699);
    // The strip gets more supplies than it may switch off: 10 and 19 are in the list so that the
    // test can see them left alone.
    CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(
        strip_gid, {l_supply(10), l_supply(19), l_supply(21), l_supply(45)});
    for (int s : {10, 19, 21, 45})
        CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(strip_gid, l_supply(s), l_region(1));
    CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(gid_of(820), l_supply(24), l_region(2));
    struct CASE {
        const char* name;
        bool populated;
        std::vector<std::vector<int>> off; // (supply, region) in call order
    };
    // Supplies 21 and 45 are switched off in region 1, the strip's own. Supplies 48 and 24 follow
    // in region 2, which was given to the element of kind 820 and not to the strip. The comparison
    // includes the order of the calls, so a reordering in the model fails here even if the same
    // supplies are switched off.
    const CASE cases[] = {{"idle", false, {{21, 1}, {45, 1}, {48, 2}, {24, 2}}},
                          {"populated", true, {}}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        OPEN_TOLVANV* info = built();
        ELEMENT& strip = at(699);
        if (c.populated)
            strip.set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
        strip.set_bool_data(l_bool(0), false);
        // Both cases use one design, so the record is emptied after the build and just before the
        // step under test. What is compared is then the work of this one call, without entries
        // from the build or the previous case.
        m_design->chip_entry()->hb_clear_voltages();
        info->propagate_voltage_info_from_cdb_atom_netlist_strip(
            OPEN_TOLVANV::VOLTAGE_TABLE(), OPEN_TOLVANV::VOLTAGE_OPTION_TABLE(), &strip);
        const std::vector<std::vector<int>> off = hb_switched_off(*m_design);
        EXPECT_EQ(c.off, off);
    }
}

// Supply 24 reads its bank and sets ENUM 7; supply 62 takes bank 0 and sets nothing more.
TEST_F(TolvanvHssiInfoTest, FillRecordsSupplyRowsAndVoltages) {
    const unsigned gid = gid_of(1783);
    const unsigned gid62 = gid_of(1781);
    for (unsigned g : {gid, gid62})
        die()->hb_set_global_id_enabled(g, true);
    for (int s : {23, 24, 62})
        m_device->hb_part_info()->hb_power_supply_desc(l_supply(s));
    CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(gid, {l_supply(23), l_supply(24)});
    CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(gid62, {l_supply(62)});
    OPEN_TOLVANV* info = built();
    // INT 13 holds the bank, and both elements get bank 3. Supply 24 has its 1500 in bank 3, while
    // supplies 23 and 62 have their voltages in bank 0. The rows come out right only if the first
    // follows INT 13 and the other two ignore it.
    at(1783).set_int_data(l_int(13), 3);
    at(1781).set_int_data(l_int(13), 3);
    // The region is asked from the element instead of being written as a number, so the voltages
    // below are stored where the fill will look for them.
    const int region = static_cast<int>(at(1783).get_power_region_of_element(gid, l_supply(24)));
    const int region62 =
        static_cast<int>(at(1781).get_power_region_of_element(gid62, l_supply(62)));
    CUT_VOLTAGE_UTIL::hb_set_voltage(l_supply(24), l_region(region), 3, 1500);
    CUT_VOLTAGE_UTIL::hb_set_voltage(l_supply(23), l_region(region), 0, 900);
    CUT_VOLTAGE_UTIL::hb_set_voltage(l_supply(62), l_region(region62), 0, 1200);
    VANTE_SA_DATA store(m_design->chip_entry(), m_design->cap());
    info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);
    struct CASE {
        int kind;
        std::vector<std::vector<int>> rows;
        bool has_enum7;
    };
    // A row is a pair of supply and voltage, in the order in which the supplies were given to the
    // element. Kind 1781 has a voltage too but no supply 24, and so its ENUM 7 stays unset.
    const CASE cases[] = {{1783, {{23, 900}, {24, 1500}}, true}, {1781, {{62, 1200}}, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::vector<int>> rows;
        for (const auto& row :
             at(c.kind).get_2d_int_data(static_cast<DEV_POWER_HSSI_2D_INT_DATA_ENUM>(0)))
            rows.emplace_back(row.begin(), row.end());
        EXPECT_EQ(c.rows, rows);
        EXPECT_EQ(c.has_enum7, at(c.kind).is_valid_enum_enum(DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE));
    }
    EXPECT_EQ(static_cast<int>(CUT_VOLTAGE_UTIL::get_voltage_enum(1500)),
              at(1783).get_enum_data(DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE));
}

// Vessik V: an RTC-marked serializer is left unpopulated; the buffers set no fixed enums.
TEST_F(TolvanvHssiInfoTest, VessikvRtcSerializerIsUnpopulatedAndBuffersSetNoEnums) {
    OPEN_VESSIKV* info = built_vessikv();
    CDB_ATOM_NODE* rtc_ser = l_serializer(m_design.get(), true);
    CGA_INTERFACE::hb_set_int2(rtc_ser, 322, 42);
    info->fill_in_hssi_info_from_cdb_atom(&at(1785), rtc_ser);
    // The flag has to be set and false, not just missing. The numbering pass tells the two apart:
    // a serializer without any flag or RTC mark makes it fail, as the next test shows.
    ASSERT_TRUE(at(1785).is_valid_bool_enum(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
    EXPECT_FALSE(at(1785).get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
    EXPECT_TRUE(at(1785).get_bool_data(l_rtc));
    EXPECT_FALSE(at(1785).is_valid_atom_enum(l_atom0));
    EXPECT_FALSE(at(1785).is_valid_int_enum(l_int(9)));

    // This serializer has no buffer, which the reader must accept as unmarked. Clearing the
    // element before the read removes the false flag and the mark that the first serializer left
    // on it.
    CDB_ATOM_NODE* plain = l_serializer(m_design.get(), false);
    CGA_INTERFACE::hb_set_int2(plain, 322, 7);
    at(1785).invalidate_all_data();
    info->fill_in_hssi_info_from_cdb_atom(&at(1785), plain);
    EXPECT_EQ(7, at(1785).get_int_data(l_int(9)));
    EXPECT_TRUE(at(1785).get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));

    CDB_ATOM_NODE* tx_buf = LEGALITY::get_tx_buf_via_tx_ser(rtc_ser);
    CGA_INTERFACE::hb_set_int2(tx_buf, 558, 5);
    info->fill_in_hssi_info_from_cdb_atom(&at(1783), tx_buf);
    info->fill_in_hssi_info_from_cdb_atom(&at(1781), m_design->add_node(7, {}));
    EXPECT_TRUE(at(1783).get_bool_data(l_rtc));
    EXPECT_EQ(5, at(1783).get_int_data(l_int(5)));
    for (int kind : {1781, 1783}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(at(kind).get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
        // ENUM 10 and ENUM 12 are where the Tolvan V reader of the RX buffer puts its fixed 24.
        // Both elements are populated here, so the slots are unset by choice of the family and not
        // because the read was skipped.
        EXPECT_FALSE(at(kind).is_valid_enum_enum(l_enum(10)));
        EXPECT_FALSE(at(kind).is_valid_enum_enum(l_enum(12)));
    }
}

// A populated TX PCS next to an RTC-marked serializer is numbered without it (its own number,
// else 0) instead of ending the run.
TEST_F(TolvanvHssiInfoTest, VessikvChannelWithRtcSerializerIsNumbered) {
    for (int own : {-1, 6}) {
        SCOPED_TRACE(own);
        OPEN_VESSIKV* info = built_vessikv();
        for (int kind : {823, 1775, 1774, 822})
            at(kind).set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
        // The serializer is put by hand into the state the Vessik V reader leaves behind for an
        // RTC mark: flag present but false, mark true. The numbering pass can then be tested
        // without atoms.
        at(1785).set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, false);
        at(1785).set_bool_data(l_rtc, true);
        if (own >= 0)
            at(1775).set_int_data(l_index, own);
        info->propagate_bonding_index();
        // With its own number 6 the TX PCS keeps it, and without one it gets 0. The RX PCS has no
        // number of its own in either pass and must end up with the same one as the TX PCS.
        const int expected = own >= 0 ? own : 0;
        EXPECT_EQ(expected, at(1775).get_int_data(l_index));
        EXPECT_EQ(expected, at(1774).get_int_data(l_index));
    }
    // Without the RTC mark an idle serializer is still a broken channel.
    OPEN_VESSIKV* info = built_vessikv();
    // A fresh model is used and nothing is set on the serializer, so the condition fails at the
    // check that its populated flag exists. Only the RTC mark excuses a channel from this
    // condition.
    for (int kind : {823, 1775, 822})
        at(kind).set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
    EXPECT_INTERNAL_ERROR(
        info->propagate_bonding_index(),
        "(tx_ser_vector.size() == 1) && "
        "tx_ser_vector[0]->is_valid_bool_enum(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED) && "
        "tx_ser_vector[0]->get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED) && "
        "tx_ser_vector[0]->is_valid_int_enum(DEV_POWER_HSSI_INT_BONDING_INDEX)");
}

// A whole fill of a channel whose serializer carries an RTC assignment: a CDR PLL clocks the
// serializer, its buffer holds the assignment, both 8G PCS blocks are placed. Vessik V leaves the
// serializer unpopulated, so the strip's blocks disagree on BOOL 1: the strip still counts as
// populated and the channel is numbered without the serializer.
TEST_F(TolvanvHssiInfoTest, FullFillWithRtcMarkedSerializer) {
    struct CASE {
        const char* name;
        bool vessikv, rtc;
        bool ser_populated, pma_channel_populated;
        int pcs_index; // INT 12 of both 8G PCS blocks
    };
    // The first two rows differ only in the family: with the same marked serializer, Tolvan V
    // passes number 1 on to the PCS blocks while Vessik V gives them 0. The third row removes the
    // mark and brings Vessik V back to the Tolvan V result.
    const CASE cases[] = {{"Tolvan V with RTC", false, true, true, true, 1},
                          {"Vessik V with RTC", true, true, false, false, 0},
                          {"Vessik V without RTC", true, false, true, true, 1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        m_design = std::make_unique<HB_DESIGN>();
        // The design has just been replaced, and with it the facade. The library must be pointed
        // to the new one before a model is built, or it would keep using that of the destroyed
        // design.
        vante_lib_set_cmp_facade(m_design->facade());
        VANTE_HSSI_INFO* info = nullptr;
        if (c.vessikv)
            info = built_vessikv();
        else
            info = built();
        // The utility's links are set both ways: they outlive the atoms of a case.
        CDB_ATOM_NODE* ser = m_design->add_node(7, {HB_KIND_HSSI_PMA_TX_SER});
        // The serializer must carry its block kind, so it is made with add_node and then placed on
        // its element by hand. The other atoms do not need that and come from atom_on.
        ser->hb_set_location(gid_of(1785), static_cast<DEV_ELEMENT_ENUM>(1785));
        CDB_ATOM_NODE* buf = atom_on(1783);
        LEGALITY::hb_set_tx_buf_of_tx_ser(ser, buf);
        LEGALITY::hb_set_rtc_assignment(buf, c.rtc);
        CDB_ATOM_OTERM* pll_clk = m_design->add_oterm(atom_on(812), 10372, 0, nullptr);
        // This net links the PLL to the serializer. The PLL's number can reach the serializer over
        // it, and the clock's toggle rate is set on the same output further down.
        m_design->connect(pll_clk, m_design->add_iterm(ser, DB_IPORT_HFCLK, 0));
        atom_on(1775);
        driven(atom_on(1774), 6505);
        VANTE_SA_DATA store(m_design->chip_entry(), m_design->cap());
        store.get_output_signal_data(pll_clk)->set_toggle_rate(1.0e6f);
        info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);

        EXPECT_TRUE(at(699).get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
        EXPECT_EQ(c.ser_populated, at(1785).get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
        EXPECT_EQ(c.pma_channel_populated,
                  at(822).get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
        // The PLL and the serializer are number 1 in all three cases. In the Vessik V case with
        // RTC the serializer thus has a number although it is unpopulated, and yet the PCS blocks
        // get 0: the number is there but the channel stage does not use it.
        EXPECT_EQ(1, at(812).get_int_data(l_index));
        EXPECT_EQ(1, at(1785).get_int_data(l_index));
        EXPECT_EQ(c.pcs_index, at(1775).get_int_data(l_index));
        EXPECT_EQ(c.pcs_index, at(1774).get_int_data(l_index));
        // The model is dropped at the end of each pass, before the next pass destroys the design
        // it was filled from.
        m_model.reset();
    }
}

// The three families share one implementation; its internal errors name the family that runs it.
TEST_F(TolvanvHssiInfoTest, InternalErrorsNameTheFamilySource) {
    // These models are plain local objects that have not been built yet. The first check needs
    // that state, and the loop later builds each of them from the fixture's device.
    OPEN_HALVEXV halvexv;
    OPEN_TOLVANV tolvanv;
    OPEN_VESSIKV vessikv;
    struct CASE {
        const char* path;
        VANTE_HSSI_INFO* model;
        void (*fill)(VANTE_HSSI_INFO*, VANTE_HSSI_ELEMENT*, CDB_ATOM_NODE*);
    };
    // Each dispatcher can be called only through its own opened class, so a row pairs a model with
    // a function that casts to that class. The cast is not checked at run time: a function must
    // stay in the row of the model it was written for.
    const CASE cases[] = {
        {"power/vante/vante_halvexv_hssi_info", &halvexv,
         [](VANTE_HSSI_INFO* m, VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* a) {
             static_cast<OPEN_HALVEXV*>(m)->fill_in_hssi_info_from_cdb_atom(e, a);
         }},
        {"power/vante/vante_tolvanv_hssi_info", &tolvanv,
         [](VANTE_HSSI_INFO* m, VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* a) {
             static_cast<OPEN_TOLVANV*>(m)->fill_in_hssi_info_from_cdb_atom(e, a);
         }},
        {"power/vante/vante_vessikv_hssi_info", &vessikv,
         [](VANTE_HSSI_INFO* m, VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* a) {
             static_cast<OPEN_VESSIKV*>(m)->fill_in_hssi_info_from_cdb_atom(e, a);
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        // The build's device checks, which the base's build makes too.
        EXPECT_INTERNAL_ERROR(c.model->build_hssi_info_from_device_database(nullptr),
                              "dev_device != NULL");
        // The record holds just the last internal error, so the file is compared straight after
        // each expected error and before the next one replaces it.
        EXPECT_EQ(c.path, MSG_INTERNAL_ERROR::hb_last().file);
        // The failed build with a null device must leave the model usable, since the same object
        // is now built properly. The reader check below needs this, because it looks up an element
        // by its global id.
        c.model->build_hssi_info_from_device_database(m_device.get());
        CDB_ATOM_NODE* atom = m_design->add_node(7, {});
        EXPECT_INTERNAL_ERROR(c.fill(c.model, nullptr, atom), "hssi_element != NULL");
        EXPECT_EQ(c.path, MSG_INTERNAL_ERROR::hb_last().file);
        // A reader's error: an 8G TX PCS reference-clock selection it does not know.
        CGA_INTERFACE::hb_set_enum(atom, 4870, 2);
        EXPECT_INTERNAL_ERROR(
            c.fill(c.model, &c.model->get_hssi_element_by_gid(gid_of(1775)), atom),
            "No refclk clock found for HSSI 8G TX PCS.");
        EXPECT_EQ(c.path, MSG_INTERNAL_ERROR::hb_last().file);
        EXPECT_EQ("VANTE", MSG_INTERNAL_ERROR::hb_last().module);
    }
}

// Vessik V strips switch off their own supplies only; the rows use bank 0 and no ENUM 7.
TEST_F(TolvanvHssiInfoTest, VessikvStripSuppliesAndSupplyRows) {
    const unsigned strip_gid = gid_of(699);
    CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(strip_gid, {l_supply(19), l_supply(21)});
    for (int s : {19, 21})
        CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(strip_gid, l_supply(s), l_region(1));
    CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(gid_of(820), l_supply(24), l_region(2));
    OPEN_VESSIKV* info = built_vessikv();
    at(699).set_bool_data(l_bool(0), false);
    m_design->chip_entry()->hb_clear_voltages();
    info->propagate_voltage_info_from_cdb_atom_netlist_strip(
        OPEN_VESSIKV::VOLTAGE_TABLE(), OPEN_VESSIKV::VOLTAGE_OPTION_TABLE(), &at(699));
    const std::vector<std::vector<int>> off = hb_switched_off(*m_design);
    // Supply 21 is the only one switched off. Supply 19 belongs to the strip as well but stays on,
    // and supply 24 on kind 820, which an idle Tolvan V strip switches off in region 2, is not
    // touched here.
    EXPECT_EQ((std::vector<std::vector<int>>{{21, 1}}), off);

    const unsigned gid = gid_of(1783);
    die()->hb_set_global_id_enabled(gid, true);
    for (int s : {23, 24})
        m_device->hb_part_info()->hb_power_supply_desc(l_supply(s));
    CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(gid, {l_supply(23), l_supply(24)});
    // The model is built again because the element was enabled and given its supplies after the
    // first build. Elements must be fetched from the new model from here on.
    info = built_vessikv();
    at(1783).set_int_data(l_int(13), 3);
    const int region = static_cast<int>(at(1783).get_power_region_of_element(gid, l_supply(24)));
    // Supply 24 has a voltage in both banks, 1500 in bank 3 and 1200 in bank 0, while INT 13 asks
    // for bank 3. The expected row {24, 1200} shows that Vessik V ignores INT 13 here, where
    // Tolvan V would have given 1500.
    CUT_VOLTAGE_UTIL::hb_set_voltage(l_supply(24), l_region(region), 3, 1500);
    CUT_VOLTAGE_UTIL::hb_set_voltage(l_supply(24), l_region(region), 0, 1200);
    CUT_VOLTAGE_UTIL::hb_set_voltage(l_supply(23), l_region(region), 0, 900);
    VANTE_SA_DATA store(m_design->chip_entry(), m_design->cap());
    info->fill_in_hssi_info_from_cdb_atom_netlist(m_design->netlist(), &store);
    std::vector<std::vector<int>> rows;
    for (const auto& row :
         at(1783).get_2d_int_data(static_cast<DEV_POWER_HSSI_2D_INT_DATA_ENUM>(0)))
        rows.emplace_back(row.begin(), row.end());
    EXPECT_EQ((std::vector<std::vector<int>>{{23, 900}, {24, 1200}}), rows);
    EXPECT_FALSE(at(1783).is_valid_enum_enum(DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE));
    // ENUM 6 follows the 900 of supply 23. It is checked next to the unset ENUM 7 to show that the
    // voltage enums are not switched off altogether, just the one for supply 24.
    EXPECT_EQ(static_cast<int>(CUT_VOLTAGE_UTIL::get_voltage_enum(900)),
              at(1783).get_enum_data(l_enum(6)));
}

// A host model of a family that calls the family's block readers by their own names.
template <class MODEL> class HOST_READERS : public MODEL {
public:
    using MODEL::fill_in_hssi_info_from_cdb_atom;
    using MODEL::fill_in_hssi_info_from_cdb_atom_hssi_8g_tx_pcs;
    using MODEL::fill_in_hssi_info_from_cdb_atom_hssi_adce;
    using MODEL::fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_buf;
    using MODEL::fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_ser;
    using MODEL::fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs_pma;
    using MODEL::fill_in_hssi_info_from_cdb_atom_hssi_tx_pld_pcs;
};
// The Halvex V model also has readers of the blocks the later families ignore.
class HOST_HALVEXV_READERS : public HOST_READERS<VANTE_HALVEXV_HSSI_INFO> {
public:
    using VANTE_HALVEXV_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_gen3_rx_pcs;
};

// The value matters only when a reader is called by its name. The dispatcher decides without it,
// so the reader and the element kind in a table row must stand for the same block, or the two ways
// of reading would not be comparable.
enum READER {
    READ_RX_BUF,
    READ_TX_SER,
    READ_TX_PLD_PCS,
    READ_TX_PCS_PMA,
    READ_ADCE,
    READ_8G_TX_PCS,
    READ_GEN3_RX_PCS
};

// The gen3 RX PCS reader, which only the Halvex V model declares.
void l_read_gen3(HOST_HALVEXV_READERS* host, ELEMENT* e, CDB_ATOM_NODE* atom) {
    // For the Halvex V host both overloads fit equally well, and C++ then prefers this one because
    // it is not a template.
    host->fill_in_hssi_info_from_cdb_atom_hssi_gen3_rx_pcs(e, atom);
}
// The switch in l_read is compiled for every host class, including those without a gen3 reader.
// This overload lets it compile for them and turns a wrong table row into a test failure at run
// time.
template <class HOST> void l_read_gen3(HOST*, ELEMENT*, CDB_ATOM_NODE*) {
    FAIL() << "the family declares no gen3 RX PCS reader";
}

// The reader called by its name on the host model, or (by_name false) the dispatcher.
template <class HOST>
void l_read(VANTE_HSSI_INFO* model, READER reader, bool by_name, ELEMENT* e, CDB_ATOM_NODE* atom) {
    // The cast is unchecked, so HOST must be exactly the class that the model was built as. The
    // caller ensures this by choosing both from the family of the row.
    HOST* host = static_cast<HOST*>(model);
    if (!by_name)
        return host->fill_in_hssi_info_from_cdb_atom(e, atom);
    switch (reader) {
    case READ_RX_BUF:
        return host->fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_buf(e, atom);
    case READ_TX_SER:
        return host->fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_ser(e, atom);
    case READ_TX_PLD_PCS:
        return host->fill_in_hssi_info_from_cdb_atom_hssi_tx_pld_pcs(e, atom);
    case READ_TX_PCS_PMA:
        return host->fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs_pma(e, atom);
    case READ_ADCE:
        return host->fill_in_hssi_info_from_cdb_atom_hssi_adce(e, atom);
    case READ_8G_TX_PCS:
        return host->fill_in_hssi_info_from_cdb_atom_hssi_8g_tx_pcs(e, atom);
    case READ_GEN3_RX_PCS:
        return l_read_gen3(host, e, atom);
    }
}

class HostReadersTest : public HB_SECOND_GENERATION_DIE_TEST {
protected:
    HostReadersTest()
        : HB_SECOND_GENERATION_DIE_TEST({699, 822, 823, 1781, 1785, 1790, 1789, 815, 826, 1775}) {}
};

// One datum of an element: INT ('i'), BOOL ('b') or ENUM ('e') data under a key; -1: not set.
struct HOST_DATUM {
    char kind;
    int key;
    // Because -1 stands for an unset slot, a row cannot ask for a stored -1.
    int value;
};

// A reader called by its name on a host model writes what the dispatcher writes for the kind,
// with the family's own row; a reader's internal error names the family's source.
TEST_F(HostReadersTest, ReadersCalledByNameReadAsTheDispatcher) {
    // The values also serve as indexes into paths[] below, so the order here and the order of the
    // paths must stay the same.
    enum FAMILY { HALVEXV, TOLVANV, VESSIKV };
    struct CASE {
        const char* name;
        FAMILY family;
        READER reader;
        int kind;
        bool rtc_serializer;     // the atom: a serializer whose buffer carries an RTC assignment
        std::vector<int> driven; // driven input ports
        int iterm;               // the port of ITERM 0; 0: not set
        bool atom0;              // ATOM 0 := the atom
        const char* error;       // the reader's internal error (no data checked)
        std::vector<HOST_DATUM> data;
    };
    // RX buffer parameters: enumerated 12473 = 1, 12471 = 2, 12470 = 3, 12476 = 4, 4976 = 5,
    // 4978 = 6, boolean 620 true. Serializer: second integer 322 = 42, boolean 624 true.
    const char* refclk_error = "No refclk clock found for HSSI 8G TX PCS.";
    // All rows run on an atom with the same parameters, so the differences show the families. For
    // the RX buffer, INT 17 is 3 in Halvex V, from parameter 12470, but 5 in the later two, from
    // 4976. Parameter 12476 gives INT 20 = 4 in Halvex V alone, and the boolean 620 reaches BOOL
    // 21 only in the later two. Vessik V then differs from Tolvan V just in leaving ENUM 10 and
    // ENUM 12 unset.
    const CASE cases[] = {
        {"Halvex V RX buffer",
         HALVEXV,
         READ_RX_BUF,
         1781,
         false,
         {},
         0,
         true,
         nullptr,
         {{'e', 10, 24},
          {'e', 12, 24},
          {'b', 19, 1},
          {'i', 18, 2},
          {'i', 17, 3},
          {'i', 20, 4},
          {'i', 19, 6},
          {'b', 21, -1},
          {'b', 1, 1}}},
        {"Tolvan V RX buffer",
         TOLVANV,
         READ_RX_BUF,
         1781,
         false,
         {},
         0,
         true,
         nullptr,
         {{'e', 10, 24},
          {'e', 12, 24},
          {'b', 19, 1},
          {'i', 18, 2},
          {'i', 17, 5},
          {'i', 20, -1},
          {'i', 19, 6},
          {'b', 21, 1},
          {'b', 1, 1}}},
        {"Vessik V RX buffer",
         VESSIKV,
         READ_RX_BUF,
         1781,
         false,
         {},
         0,
         true,
         nullptr,
         {{'e', 10, -1},
          {'e', 12, -1},
          {'b', 19, 1},
          {'i', 18, 2},
          {'i', 17, 5},
          {'i', 20, -1},
          {'i', 19, 6},
          {'b', 21, 1},
          {'b', 1, 1}}},
        {"Halvex V RTC serializer",
         HALVEXV,
         READ_TX_SER,
         1785,
         true,
         {},
         0,
         true,
         nullptr,
         {{'i', 9, 42}, {'b', 17, 1}, {'b', 54, -1}, {'b', 1, 1}}},
        {"Tolvan V RTC serializer",
         TOLVANV,
         READ_TX_SER,
         1785,
         true,
         {},
         0,
         true,
         nullptr,
         {{'i', 9, -1}, {'b', 17, -1}, {'b', 54, 1}, {'b', 1, 1}}},
        {"Vessik V RTC serializer",
         VESSIKV,
         READ_TX_SER,
         1785,
         true,
         {},
         0,
         false,
         nullptr,
         {{'i', 9, -1}, {'b', 17, -1}, {'b', 54, 1}, {'b', 1, 0}}},
        {"Halvex V TX PLD-PCS second port",
         HALVEXV,
         READ_TX_PLD_PCS,
         1790,
         false,
         {9644},
         9644,
         true,
         nullptr,
         {{'b', 1, 1}}},
        {"Vessik V TX PLD-PCS second port",
         VESSIKV,
         READ_TX_PLD_PCS,
         1790,
         false,
         {9644},
         0,
         true,
         nullptr,
         {{'b', 1, 1}}},
        {"Tolvan V TX PCS-PMA",
         TOLVANV,
         READ_TX_PCS_PMA,
         1789,
         false,
         {6815},
         6815,
         true,
         nullptr,
         {{'b', 1, 1}}},
        {"Vessik V adaptation block",
         VESSIKV,
         READ_ADCE,
         815,
         false,
         {},
         0,
         true,
         nullptr,
         {{'b', 1, 1}}},
        {"Halvex V gen3 RX PCS",
         HALVEXV,
         READ_GEN3_RX_PCS,
         826,
         false,
         {},
         0,
         true,
         nullptr,
         {{'b', 1, 1}}},
        {"Halvex V 8G TX PCS clock",
         HALVEXV,
         READ_8G_TX_PCS,
         1775,
         false,
         {},
         0,
         false,
         refclk_error,
         {}},
        {"Tolvan V 8G TX PCS clock",
         TOLVANV,
         READ_8G_TX_PCS,
         1775,
         false,
         {},
         0,
         false,
         refclk_error,
         {}},
        {"Vessik V 8G TX PCS clock",
         VESSIKV,
         READ_8G_TX_PCS,
         1775,
         false,
         {},
         0,
         false,
         refclk_error,
         {}},
    };
    const char* paths[] = {"power/vante/vante_halvexv_hssi_info",
                           "power/vante/vante_tolvanv_hssi_info",
                           "power/vante/vante_vessikv_hssi_info"};
    for (const CASE& c : cases) {
        // Both ways of reading are held against one expected row. That proves them equal without
        // comparing them directly, and the trace text tells which of the two failed.
        for (bool by_name : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (by_name ? " by name" : " by dispatcher"));
            VANTE_HSSI_INFO* model = nullptr;
            if (c.family == HALVEXV)
                model = built_model<HOST_HALVEXV_READERS>();
            else if (c.family == TOLVANV)
                model = built_model<HOST_READERS<VANTE_TOLVANV_HSSI_INFO>>();
            else
                model = built_model<HOST_READERS<VANTE_VESSIKV_HSSI_INFO>>();
            // The atom is a serializer in every row, even where an RX buffer or PCS reader gets
            // it. These readers go by the parameters and ports and by the element they are given.
            CDB_ATOM_NODE* atom = l_serializer(m_design.get(), c.rtc_serializer);
            // Every parameter is set in every row, also those that a reader should not take. An
            // unset slot in the table then means that the reader ignored a value, not that there
            // was none: Tolvan V must leave INT 20 unset although 12476 is 4.
            CGA_INTERFACE::hb_set_enum(atom, 12473, 1);
            CGA_INTERFACE::hb_set_enum(atom, 12471, 2);
            CGA_INTERFACE::hb_set_enum(atom, 12470, 3);
            CGA_INTERFACE::hb_set_enum(atom, 12476, 4);
            CGA_INTERFACE::hb_set_enum(atom, 4976, 5);
            CGA_INTERFACE::hb_set_enum(atom, 4978, 6);
            CGA_INTERFACE::hb_set_bool(atom, 620, true);
            CGA_INTERFACE::hb_set_int2(atom, 322, 42);
            CGA_INTERFACE::hb_set_bool(atom, 624, true);
            CGA_INTERFACE::hb_set_enum(atom, 4870, 2); // an 8G TX PCS clock it does not know
            for (int port : c.driven)
                driven(atom, port);
            ELEMENT& e = at(c.kind);
            // Starts the element empty, so each slot found set afterwards was written by the read
            // below and not by the build.
            e.invalidate_all_data();
            // The read is wrapped so that the error check and the normal path share one call. Each
            // branch names the host class that was built for the family above; the two choices
            // have to change together.
            auto read = [&] {
                if (c.family == HALVEXV)
                    l_read<HOST_HALVEXV_READERS>(model, c.reader, by_name, &e, atom);
                else if (c.family == TOLVANV)
                    l_read<HOST_READERS<VANTE_TOLVANV_HSSI_INFO>>(model, c.reader, by_name, &e,
                                                                  atom);
                else
                    l_read<HOST_READERS<VANTE_VESSIKV_HSSI_INFO>>(model, c.reader, by_name, &e,
                                                                  atom);
            };
            if (c.error != nullptr) {
                EXPECT_INTERNAL_ERROR(read(), c.error);
                EXPECT_EQ(paths[c.family], MSG_INTERNAL_ERROR::hb_last().file);
                // Rows with an error stop here. Their atom, port and data columns are placeholders
                // and are not compared.
                continue;
            }
            read();
            EXPECT_EQ(c.atom0, e.is_valid_atom_enum(l_atom0));
            if (c.atom0) {
                EXPECT_EQ(atom, e.get_atom_data(l_atom0));
            }
            // An assertion, so that the port comparison below does not ask for an input that was
            // not set.
            ASSERT_EQ(c.iterm != 0, e.is_valid_iterm_enum(l_iterm(0)));
            if (c.iterm != 0) {
                EXPECT_EQ(atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(c.iterm), 0),
                          e.get_iterm_data(l_iterm(0)));
            }
            for (const HOST_DATUM& d : c.data) {
                SCOPED_TRACE(std::string(1, d.kind) + " " + std::to_string(d.key));
                bool valid = false;
                // An unset slot keeps -1, the same mark that the table uses, and the getters run
                // only after the slot is known to be set.
                int value = -1;
                if (d.kind == 'i') {
                    valid = e.is_valid_int_enum(l_int(d.key));
                    value = valid ? e.get_int_data(l_int(d.key)) : -1;
                } else if (d.kind == 'b') {
                    valid = e.is_valid_bool_enum(l_bool(d.key));
                    value = valid ? static_cast<int>(e.get_bool_data(l_bool(d.key))) : -1;
                } else {
                    valid = e.is_valid_enum_enum(l_enum(d.key));
                    value = valid ? e.get_enum_data(l_enum(d.key)) : -1;
                }
                // The value alone would not be enough: a reader that wrongly stored -1 would look
                // like one that left the slot unset. Checking the validity as well tells the two
                // apart.
                EXPECT_EQ(d.value != -1, valid);
                EXPECT_EQ(d.value, value);
            }
        }
    }
}

} // namespace
