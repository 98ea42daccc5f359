// Tests of the Gorrel and Fennick transceiver models: the readers they replace (fixed values,
// the Fennick TX PMA clock and TX PCS reference-clock selection), their dispatchers' missing
// cases, and how Fennick's fake channels take over the quad's blocks.
#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_reports/msg.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_fennick_hssi_info.h"
#include "power/vante/vante_gorrel_hssi_info.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_orrin_hssi_info.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <memory>
#include <vector>

namespace {

typedef VANTE_HSSI_ELEMENT ELEMENT;

// The readers index their results by separate enum types for int, enum and iterm data. These three
// casts let the tests give the keys as plain numbers, so key 5 of l_int and key 5 of l_enum are
// different slots.
DEV_POWER_HSSI_INT_DATA_ENUM l_int(int k) {
    return static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ENUM_DATA_ENUM l_enum(int k) {
    return static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ITERM_DATA_ENUM l_iterm(int k) {
    return static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(k);
}

// The using declaration makes the dispatcher public here, so a test can run it for one chosen
// element and atom. The class adds no state or override, so what the test sees is the model's own
// behaviour.
class OPEN_GORREL : public VANTE_GORREL_HSSI_INFO {
public:
    using VANTE_GORREL_HSSI_INFO::fill_in_hssi_info_from_cdb_atom;
};
class OPEN_FENNICK : public VANTE_FENNICK_HSSI_INFO {
public:
    using VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom;
};
class OPEN_ORRIN : public VANTE_ORRIN_HSSI_INFO {
public:
    using VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom;
};

// The fixture owns one design with its device and the models built from it. The models refer to
// what the device supplied, so they are released before the design wherever both go.
class GorrelFennickHssiInfoTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        hb_cfg_set("power_customer_release", "off");
        // These flags live outside the fixture. The ids are the five that make_device places, plus
        // the illegal id, and clearing them keeps an earlier test's marks from being taken for
        // this test's elements.
        for (unsigned gid : {10u, 20u, 30u, 31u, 32u, DEV_ILLEGAL_GLOBAL_ID})
            vante_lib_set_is_hssi_gid(gid, false);
        // Taken before the design is created, so blocks the design allocates count above this
        // baseline.
        m_stl_live_at_setup = MEM_MANAGER::hb_live_blocks("STL");
        m_design = std::make_unique<HB_DESIGN>();
    }
    // Order matters: models first, then the static element data, then the design, and the base
    // class last, once nothing of the test is alive.
    void TearDown() override {
        m_models.clear();
        DEV_DEVICE other;
        other.hb_basic_info()->hb_set_family_enum(static_cast<DEV_FAMILY_ENUM>(58));
        other.hb_basic_info()->hb_set_2d_int(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS, {});
        // The type map is static and would outlive the test. Making it again for a local device of
        // family 58 without rows drops this test's rows, and the family is then reset so that the
        // next test starts from none.
        ELEMENT::create_element_type_map(&other);
        ELEMENT::s_user_family = DEV_FAMILY_INVALID;
        m_design.reset();
        HostTest::TearDown();
    }
    // Strip 10 over quad 20 over TX PMA 30 (implementation tx_impl), RX PMA 31 and TX PCS 32.
    DEV_DEVICE* make_device(int family, int tx_impl, std::vector<std::vector<int>> rows) {
        // The design keeps the device, so the returned pointer is good only until m_design is
        // reset or replaced.
        DEV_DEVICE* device = m_design->add_device(static_cast<DEV_FAMILY_ENUM>(family));
        // Each row is an element type and an implementation, the pair the type map is keyed by. A
        // row {694, 458} therefore matches the TX PMA only when tx_impl is 458.
        device->hb_basic_info()->hb_set_2d_int(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS,
                                               std::move(rows));
        DEV_DIE_INFO* die = device->hb_die_info();
        DYGR_PLACE_INFO* places = die->hb_dygr_die_info()->hb_place_info();
        // Columns are element type, global id and implementation. Only the TX PMA's implementation
        // varies between tests.
        const int kinds[5][3] = {
            {699, 10, 3}, {397, 20, 3}, {694, 30, tx_impl}, {692, 31, 3}, {693, 32, 3}};
        for (const auto& k : kinds) {
            const unsigned gid = static_cast<unsigned>(k[1]);
            places->hb_add_element(static_cast<DEV_ELEMENT_ENUM>(k[0]), gid);
            die->hb_set_phys_impl(gid, static_cast<DEV_PHYS_IMPL_ENUM>(k[2]));
            die->hb_set_location(gid, 2, 3);
        }
        // The three blocks start as children of the quad, not of a channel. Any other parent seen
        // after a build was given by the model.
        places->hb_hierarchy_info()->hb_add_child(10, 20);
        for (unsigned gid : {30u, 31u, 32u})
            places->hb_hierarchy_info()->hb_add_child(20, gid);
        return device;
    }
    // The raw pointer stays valid after the move, because only the owning pointer moves into
    // m_models and not the model itself. It ends with m_models.clear().
    template <class MODEL> MODEL* build(DEV_DEVICE* device) {
        auto model = std::make_unique<MODEL>();
        MODEL* raw = model.get();
        raw->build_hssi_info_from_device_database(device);
        m_models.push_back(std::move(model));
        return raw;
    }
    // An atom whose inputs of the given ports are driven.
    CDB_ATOM_NODE* atom_with_inputs(std::vector<int> ports, std::vector<CDB_ATOM_ITERM*>* terms) {
        // One PLL output drives every listed port, which makes each a connected input. Terms are
        // appended in the order of ports, so terms[i] belongs to ports[i] if the vector was empty;
        // pass null when they are not needed.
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

    std::unique_ptr<HB_DESIGN> m_design;                    // design and current device
    std::vector<std::unique_ptr<VANTE_HSSI_INFO>> m_models; // models of the test
};

TEST_F(GorrelFennickHssiInfoTest, GorrelPmaReadersChangeOnlyEnum12) {
    DEV_DEVICE* device =
        make_device(7, 458, {{699, 3}, {397, 3}, {694, 458}, {692, 3}, {693, 3}, {779, 458}});
    OPEN_GORREL* info = build<OPEN_GORREL>(device);
    std::vector<CDB_ATOM_ITERM*> terms;
    // terms[0] is port 678, which the RX PMA must pick as its clock, and terms[1] is port 480,
    // which the TX PMA must pick. Both readers see the same atom, so a mix-up of ports would show.
    CDB_ATOM_NODE* atom = atom_with_inputs({678, 480}, &terms);
    CGA_INTERFACE::hb_set_int2(atom, 228, 1);
    // This value must come back as int 5 of the TX PMA.
    CGA_INTERFACE::hb_set_int2(atom, 115, 6);
    ELEMENT& rx_pma = info->get_hssi_element_by_gid(31);
    ELEMENT& tx_pma = info->get_hssi_element_by_gid(30);
    info->fill_in_hssi_info_from_cdb_atom(&rx_pma, atom);
    info->fill_in_hssi_info_from_cdb_atom(&tx_pma, atom);
    EXPECT_EQ(45, rx_pma.get_enum_data(l_enum(12)));
    EXPECT_EQ(24, rx_pma.get_enum_data(l_enum(10)));
    EXPECT_EQ(terms[0], rx_pma.get_iterm_data(l_iterm(0)));
    EXPECT_EQ(45, tx_pma.get_enum_data(l_enum(12)));
    EXPECT_EQ(terms[1], tx_pma.get_iterm_data(l_iterm(0)));
    EXPECT_EQ(6, tx_pma.get_int_data(l_int(5)));
    // Id 20 is the quad, a type the dispatcher has no reader for, so it must raise the error and
    // not skip the element silently.
    EXPECT_INTERNAL_ERROR(
        info->fill_in_hssi_info_from_cdb_atom(&info->get_hssi_element_by_gid(20), atom),
        "Missing case when attempting to copy CDB atom data to power HSSI elements.");
}

TEST_F(GorrelFennickHssiInfoTest, FennickReadersUseTheirOwnClocks) {
    DEV_DEVICE* device =
        make_device(7, 1, {{699, 3}, {397, 3}, {694, 1}, {692, 3}, {693, 3}, {779, 1}});
    OPEN_FENNICK* info = build<OPEN_FENNICK>(device);
    ELEMENT& tx_pma = info->get_hssi_element_by_gid(30);
    ELEMENT& tx_pcs = info->get_hssi_element_by_gid(32);

    std::vector<CDB_ATOM_ITERM*> terms;
    // The order fixes the expectations below: terms[0] is port 3012 for the TX PMA, terms[1] is
    // port 489 and terms[2] is port 455 for the TX PCS.
    CDB_ATOM_NODE* atom = atom_with_inputs({3012, 489, 455}, &terms);
    CGA_INTERFACE::hb_set_int2(atom, 228, 1); // no effect in this family
    CGA_INTERFACE::hb_set_int2(atom, 115, 6);
    CGA_INTERFACE::hb_set_int2(atom, 113, 8);
    CGA_INTERFACE::hb_set_int2(atom, 114, 9);
    info->fill_in_hssi_info_from_cdb_atom(&tx_pma, atom);
    EXPECT_EQ(terms[0], tx_pma.get_iterm_data(l_iterm(0)));
    // Setting 115 is 6 and setting 114 is 9 on the atom, yet ints 5 and 7 stay 0. Only setting 113
    // is carried over, as the 8 in int 6.
    EXPECT_EQ(0, tx_pma.get_int_data(l_int(5)));
    EXPECT_EQ(8, tx_pma.get_int_data(l_int(6)));
    EXPECT_EQ(0, tx_pma.get_int_data(l_int(7)));
    EXPECT_EQ(48, tx_pma.get_enum_data(l_enum(10)));
    EXPECT_EQ(1, tx_pma.get_enum_data(l_enum(4)));

    struct CASE {
        int selection;
        CDB_ATOM_ITERM* expected; // null: the internal error
    };
    // Selection 0 takes port 489 and selection 2 takes port 455. Selection 1 has no clock although
    // both ports are driven, so the error depends on the selection and not on a missing
    // connection.
    const CASE cases[] = {{0, terms[1]}, {2, terms[2]}, {1, nullptr}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.selection);
        // The same atom and element serve all passes, so the pass for 2 also shows that a new fill
        // replaces the clock stored by the pass for 0.
        CGA_INTERFACE::hb_set_enum(atom, 49, c.selection);
        if (c.expected == nullptr) {
            EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&tx_pcs, atom),
                                  "No refclk clock found for HSSI TX PCS.");
            continue;
        }
        info->fill_in_hssi_info_from_cdb_atom(&tx_pcs, atom);
        EXPECT_EQ(c.expected, tx_pcs.get_iterm_data(l_iterm(0)));
        EXPECT_FALSE(tx_pcs.get_bool_data(static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(22)));
    }
    // The TX PMA's clock port must carry activity.
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom(&tx_pma, m_design->add_node(1, {})),
                          "::vante_is_valid_power_term(clk_port)");
}

TEST_F(GorrelFennickHssiInfoTest, FennickChannelsTakeBlocksOnlyUnderType779Any1) {
    struct CASE {
        const char* name;
        int tx_impl;         // the TX PMA's implementation, hence its channel's
        size_t channel_kids; // blocks the channel takes over
    };
    const CASE cases[] = {{"map holds (779, 1)", 1, 3}, {"map lacks (779, 1)", 458, 0}};
    // The first case runs as family 7 and the second as family 8, so the second does not meet a
    // static type map made for its own family with the other case's rows.
    int family = 7;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The old models must go before the design below is replaced, since that ends the device
        // they were built from.
        m_models.clear();
        m_design = std::make_unique<HB_DESIGN>();
        DEV_DEVICE* device = make_device(
            family++, c.tx_impl,
            {{699, 3}, {397, 3}, {694, c.tx_impl}, {692, 3}, {693, 3}, {779, c.tx_impl}});
        OPEN_FENNICK* info = build<OPEN_FENNICK>(device);
        // The channel is counted under implementation 570 in both cases, though the rows list type
        // 779 only with 1 or 458. It exists even when it takes over no blocks.
        ASSERT_EQ(1,
                  info->get_num_hssi_elements_by_type(VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY(
                      static_cast<DEV_ELEMENT_ENUM>(779), static_cast<DEV_PHYS_IMPL_ENUM>(570))));
        // Indexes 0 to 4 are the five placed elements, so the one fake channel follows at 5.
        ELEMENT& channel = info->get_hssi_element(5);
        EXPECT_EQ(c.channel_kids, channel.get_child_elements().size());
        // With 1 the channel has three children, ids 30 to 32, and is the RX PMA's parent. With
        // 458 it has none and the RX PMA stays under quad 20.
        EXPECT_EQ(c.channel_kids == 0 ? &info->get_hssi_element_by_gid(20) : &channel,
                  info->get_hssi_element_by_gid(31).get_parent_element());
    }
}

// The three families share their readers and fake channels; an internal error names the source
// of the class whose operation raises it: the dispatcher is each family's own, the fake channels
// are ORRIN's for ORRIN and Gorrel and Fennick's own for Fennick.
TEST_F(GorrelFennickHssiInfoTest, InternalErrorsNameTheFamilySource) {
    struct CASE {
        const char* dispatcher_path;
        const char* fake_channel_path;
        // Plain function pointers suffice because the lambdas capture nothing. make and fill of a
        // row must name the same class, as fill casts the base pointer down without a check.
        std::unique_ptr<VANTE_HSSI_INFO> (*make)();
        void (*fill)(VANTE_HSSI_INFO*, VANTE_HSSI_ELEMENT*, CDB_ATOM_NODE*);
    };
    const CASE cases[] = {
        {"power/vante/vante_orrin_hssi_info", "power/vante/vante_orrin_hssi_info",
         []() -> std::unique_ptr<VANTE_HSSI_INFO> { return std::make_unique<OPEN_ORRIN>(); },
         [](VANTE_HSSI_INFO* m, VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* a) {
             static_cast<OPEN_ORRIN*>(m)->fill_in_hssi_info_from_cdb_atom(e, a);
         }},
        {"power/vante/vante_gorrel_hssi_info", "power/vante/vante_orrin_hssi_info",
         []() -> std::unique_ptr<VANTE_HSSI_INFO> { return std::make_unique<OPEN_GORREL>(); },
         [](VANTE_HSSI_INFO* m, VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* a) {
             static_cast<OPEN_GORREL*>(m)->fill_in_hssi_info_from_cdb_atom(e, a);
         }},
        {"power/vante/vante_fennick_hssi_info", "power/vante/vante_fennick_hssi_info",
         []() -> std::unique_ptr<VANTE_HSSI_INFO> { return std::make_unique<OPEN_FENNICK>(); },
         [](VANTE_HSSI_INFO* m, VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* a) {
             static_cast<OPEN_FENNICK*>(m)->fill_in_hssi_info_from_cdb_atom(e, a);
         }},
    };
    // All three models share this device, so each pass must leave it as it found it.
    DEV_DEVICE* device =
        make_device(7, 1, {{699, 3}, {397, 3}, {694, 1}, {692, 3}, {693, 3}, {779, 1}});
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.dispatcher_path);
        m_models.push_back(c.make());
        VANTE_HSSI_INFO* model = m_models.back().get();
        model->build_hssi_info_from_device_database(device);
        CDB_ATOM_NODE* atom = m_design->add_node(1, {});
        EXPECT_INTERNAL_ERROR(c.fill(model, nullptr, atom), "hssi_element != NULL");
        // hb_last holds the latest error only, so the path is checked right after each error,
        // before the next one replaces it.
        EXPECT_EQ(c.dispatcher_path, MSG_INTERNAL_ERROR::hb_last().file);
        // A reader's required clock.
        EXPECT_INTERNAL_ERROR(c.fill(model, &model->get_hssi_element_by_gid(31), atom),
                              "::vante_is_valid_power_term(clk_port)");
        // Even where the reader is shared, the error carries the path of the family's own
        // dispatcher.
        EXPECT_EQ(c.dispatcher_path, MSG_INTERNAL_ERROR::hb_last().file);
        // The fake channels need the die's place data.
        device->hb_die_info()->unload_data(DEV_DIE_INFO_TYPE_PLACE);
        EXPECT_INTERNAL_ERROR(model->build_hssi_info_from_device_database(device),
                              "die_info->is_data_loaded(DEV_DIE_INFO_TYPE_PLACE)");
        // Here Gorrel differs from its dispatcher path: its fake channels report the ORRIN source,
        // while Fennick's report Fennick's own.
        EXPECT_EQ(c.fake_channel_path, MSG_INTERNAL_ERROR::hb_last().file);
        // Without the reload, the next pass would already fail in its first build on the place
        // data check.
        device->hb_die_info()->load_data(DEV_DIE_INFO_TYPE_PLACE);
    }
}

} // namespace
