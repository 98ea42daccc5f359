// Tests of the transceiver model base: elements from the die's places, their tree along the
// place-block hierarchy, default data, the build's checks, the netlist fill with its PLL test,
// the bonding walk (cycles included), supply rows, copies, and the tree propagation helpers.
#include "hostlib_atomutil/cut.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_hssi_info.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_power_supply_info.h"
#include "power/vante/vante_sa_data.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"
#include "tests/models/hssi_family_test.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Most tests lay places on a test die, build an OPEN_INFO model from the device and read back ids,
// links, data keys or the text of an internal error. Where a netlist is involved, its atoms are
// given the gids of places on the same die, and that is how atoms and elements meet. Whether a gid
// belongs to a transceiver is kept twice, as bool 27 of the element and as a process-wide mark, so
// several tests compare both. The helper tests at the end need no model: they link loose elements
// by hand and send values up or down that tree.
typedef VANTE_HSSI_ELEMENT ELEMENT;
typedef VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY KEY;
typedef VANTE_HSSI_INFO_HELPERS HELPERS;

// An implementation of 570 makes a key that matches a kind whatever its implementation: on the
// usual die (587, 570) finds the same three elements as (587, 3).
KEY l_key(int element, int phys_impl) {
    return KEY(static_cast<DEV_ELEMENT_ENUM>(element), static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl));
}

// The cast also lets a test form a key outside the enum's range, such as l_bool(55), which the
// upward helper has to refuse.
DEV_POWER_HSSI_BOOL_DATA_ENUM l_bool(int k) {
    return static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(k);
}
DEV_POWER_HSSI_INT_DATA_ENUM l_int(int k) {
    return static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ENUM_DATA_ENUM l_enum(int k) {
    return static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(k);
}

// The ids of a list of elements.
std::vector<int> l_ids(const ELEMENT::ELEMENT_LIST& list) {
    // The order of the list is kept, so a comparison with these ids checks the order of the
    // elements as well as which ones are there.
    std::vector<int> ids;
    for (const ELEMENT* e : list)
        ids.push_back(e->get_element_id());
    return ids;
}

// The base model with its protected steps opened, and the generic block reader as its atom step.
class OPEN_INFO : public VANTE_HSSI_INFO {
public:
    using VANTE_HSSI_INFO::create_hssi_elements;
    using VANTE_HSSI_INFO::is_hssi_pll;
    using VANTE_HSSI_INFO::propagate_strip_phys_impl_downwards;
    using VANTE_HSSI_INFO::set_bonding_index_on_fanout;
    using VANTE_HSSI_INFO::set_up_hssi_element_voltage_data;

protected:
    // Atoms of every element kind go to the same reader here, so the fill tests do not depend on
    // how a particular device family reads its atoms.
    void fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) override {
        fill_in_hssi_info_from_cdb_atom_io(e, atom);
    }
};

// The build reads the die as it stands at that moment, so a test first adds its places, links and
// pads and only then calls build_hssi_info_from_device_database. Places added later need another
// build.
class HssiInfoTest : public HB_TYPE_MAP_TEST {
protected:
    void SetUp() override {
        HB_TYPE_MAP_TEST::SetUp();
        // The transceiver-gid marks last for the process: mark the gids of these tests once, so
        // that a build only overwrites them.
        for (unsigned gid : {10u, 20u, 21u, 22u, 30u, 40u, 50u, 51u, 77u, 99u})
            vante_lib_set_is_hssi_gid(gid, false);
        // Taken after the marking loop, so that storage used by the marks is part of the baseline.
        // A new test that places a gid outside the list above should add it there, or its mark
        // would first be made after this count.
        m_stl_live_at_setup = MEM_MANAGER::hb_live_blocks("STL");
    }
    void TearDown() override {
        // Models and loose elements were made from the device, so they are destroyed first, and
        // the base class clears up its own state after them.
        m_models.clear();
        m_elements.clear();
        HB_TYPE_MAP_TEST::TearDown();
    }

    // Types: 0 (699, 3) 1 (699, any) 2 (194, 3) 3 (194, any) 4 (50, 3) 5 (50, any) 6 (587, 3)
    // 7 (587, any).
    DEV_DEVICE* device() {
        // Made at the first call and handed out again afterwards, so that everything set through
        // the helpers lands on one device. Each pair yields two types, the exact one and the one
        // for any implementation: (587, 3) gives types 6 and 7.
        if (m_device == nullptr)
            m_device = make_device(7, {{699, 3}, {194, 3}, {50, 3}, {587, 3}});
        return m_device;
    }
    DYGR_PLACE_INFO* places() {
        // The path has three levels, die, graph and place info, and BuildChecksItsInputs takes
        // them away one at a time.
        return device()->hb_die_info()->hb_dygr_die_info()->hb_place_info();
    }
    DYGR_PLACE_BLOCK_HIERARCHY_INFO* hierarchy() { return places()->hb_hierarchy_info(); }
    // A place of the kind at gid with its implementation and location.
    void place(int kind, unsigned gid, int phys_impl, int x = 1, int y = 2) {
        // The build refuses a place without coordinates, which is why x and y have defaults: a
        // test that does not care about the position still gets a valid one.
        places()->hb_add_element(static_cast<DEV_ELEMENT_ENUM>(kind), gid);
        device()->hb_die_info()->hb_set_phys_impl(gid, static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl));
        device()->hb_die_info()->hb_set_location(gid, x, y);
    }
    // The usual die: strip 10 over the PMAs 20 and 21, the PLL 30 and a block 99 that is no
    // element (parent of PMA 40); PMA 22 has an implementation of no type.
    void usual_die() {
        place(699, 10, 3);
        place(587, 20, 3, 5, 6);
        place(587, 21, 3, 7, 8);
        place(587, 22, 9);
        place(194, 30, 3);
        place(587, 40, 3);
        place(50, 50, 3);
        hierarchy()->hb_add_child(10, 20);
        // Gid 99 never gets a place of its own. The link shows that the build neither lists it
        // under the strip nor looks through it to hang PMA 40 on the strip.
        hierarchy()->hb_add_child(10, 99);
        hierarchy()->hb_add_child(10, 21);
        hierarchy()->hb_add_child(10, 30);
        hierarchy()->hb_add_child(99, 40);
        // Only gid 20 gets the enable flag and a pad value. Gid 21 is otherwise alike apart from
        // its location and serves as the counterpart that has neither.
        device()->hb_die_info()->hb_set_global_id_enabled(20, true);
        device()->hb_pad_info()->hb_pad(20)->hb_set_int(2, 5);
    }
    OPEN_INFO* model() {
        // The vector holds pointers, so a model handed out earlier keeps its address when later
        // calls make the vector grow.
        m_models.push_back(std::make_unique<OPEN_INFO>());
        return m_models.back().get();
    }
    ELEMENT* element(int id, int kind, int phys_impl) {
        // The gid is 1000 plus the id, so element 3 has gid 1003, well away from the gids placed
        // on the die. The element is entered in no model; the tree helpers need only its links and
        // data.
        KEY key = l_key(kind, phys_impl);
        m_elements.push_back(
            std::make_unique<ELEMENT>(device(), 1000u + static_cast<unsigned>(id), id, key));
        return m_elements.back().get();
    }

    DEV_DEVICE* m_device = nullptr;                     // the usual device (in m_devices)
    std::vector<std::unique_ptr<OPEN_INFO>> m_models;   // models of the test, owned
    std::vector<std::unique_ptr<ELEMENT>> m_elements;   // loose elements of the test, owned
};

TEST_F(HssiInfoTest, BuildMakesElementsTreeAndDefaults) {
    usual_die();
    OPEN_INFO* info = model();
    info->build_hssi_info_from_device_database(device());

    // Kinds in type-map order, places in their order; gid 22 pairs with no type.
    ASSERT_EQ(6, info->get_num_hssi_elements());
    // The position in this array is the expected id. The type map lists 699, 194, 50 and 587, so
    // PLL 30 gets id 1 although it was placed after the PMAs, and the PMAs 20, 21 and 40 follow as
    // 3, 4 and 5.
    const unsigned gids[] = {10, 30, 50, 20, 21, 40};
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(id, info->get_hssi_element(id).get_element_id());
        EXPECT_EQ(gids[id], info->get_hssi_element(id).get_element_gid());
        // Comparing addresses shows that the lookup by gid leads to the very object in the id
        // list, not to an equal one.
        EXPECT_EQ(&info->get_hssi_element(id), &info->get_hssi_element_by_gid(gids[id]));
        EXPECT_TRUE(vante_lib_get_is_hssi_gid(gids[id]));
        // After the build this is true for every element, the strip and the PMAs included. Only
        // the netlist fill turns it false, for PLLs that turn out not to count.
        EXPECT_TRUE(info->get_hssi_element(id).get_bool_data(l_bool(27)));
    }
    EXPECT_FALSE(info->hssi_element_gid_exists(22));
    EXPECT_FALSE(vante_lib_get_is_hssi_gid(22));
    EXPECT_EQ((std::vector<int>{3, 4, 5}), l_ids(info->get_hssi_elements_by_type(l_key(587, 3))));
    EXPECT_EQ(3, info->get_num_hssi_elements_by_type(l_key(587, 570)));
    // The index counts within the matching elements and is not an id: 20, 21 and 40 have the
    // indexes 0, 1 and 2, so index 1 is gid 21 with id 4.
    EXPECT_EQ(4, info->get_hssi_element_by_type(l_key(587, 570), 1).get_element_id());

    ELEMENT& strip = info->get_hssi_element(0);
    EXPECT_EQ(nullptr, strip.get_parent_element());
    // Children come in the order in which the hierarchy links were added, 20, 21, 30, and not by
    // id, so the ids read 3, 4, 1. The skipped gid 99 leaves no gap.
    EXPECT_EQ((std::vector<int>{3, 4, 1}), l_ids(strip.get_child_elements()));
    EXPECT_EQ((std::vector<int>{3, 4, 1}), l_ids(strip.get_associated_elements()));
    EXPECT_EQ((std::vector<int>{3, 4}), l_ids(strip.get_child_elements(l_key(587, 3))));
    EXPECT_EQ((std::vector<int>{3, 4}), l_ids(strip.get_child_elements(l_key(587, 570))));
    EXPECT_EQ((std::vector<int>{1}), l_ids(strip.get_associated_elements(l_key(194, 570))));

    ELEMENT& pma = info->get_hssi_element(3);
    EXPECT_EQ(&strip, pma.get_parent_element());
    // Association works in both directions: the strip lists its children and a child lists its
    // parent, whereas child lists only go down.
    EXPECT_EQ((std::vector<int>{0}), l_ids(pma.get_associated_elements()));
    EXPECT_EQ((std::vector<int>{0}), l_ids(pma.get_associated_elements(l_key(699, 3))));
    EXPECT_EQ((std::vector<int>{0}), l_ids(pma.get_associated_elements(l_key(699, 570))));
    EXPECT_EQ(5, pma.get_int_data(DEV_POWER_HSSI_INT_LOCATION_X));
    EXPECT_EQ(6, pma.get_int_data(DEV_POWER_HSSI_INT_LOCATION_Y));
    // This 5 is the pad value stored by hb_set_int(2, 5) and not the x coordinate, which is 5 as
    // well.
    EXPECT_EQ(5, pma.get_int_data(l_int(13)));
    EXPECT_TRUE(pma.get_bool_data(l_bool(0)));
    EXPECT_FALSE(info->get_hssi_element(4).get_bool_data(l_bool(0)));
    // Without a pad value the key stays invalid instead of taking a default, so a reader has to
    // test validity before using it.
    EXPECT_FALSE(info->get_hssi_element(4).is_valid_int_enum(l_int(13)));
    // The direct parent of PMA 40 is no element.
    EXPECT_EQ(nullptr, info->get_hssi_element(5).get_parent_element());

    // Ids run from 0 to 5, so 6 is the first one out of range. The expected text repeats the
    // failed condition, so rewording a condition in the model means changing it here too.
    EXPECT_INTERNAL_ERROR(
        info->get_hssi_element(6),
        "static_cast<VANTE_HSSI_ELEMENT_ID>(0) <= i && i < get_num_hssi_elements()");
    EXPECT_INTERNAL_ERROR(info->get_hssi_element_by_type(l_key(587, 3), 3),
                          "0 <= i && i < static_cast<int>(hssi_element_by_type.size())");
    // Gid 22 has a place on the die but no element, so the strict lookup raises an error. Callers
    // that are not sure ask hssi_element_gid_exists first.
    EXPECT_INTERNAL_ERROR(info->get_hssi_element_by_gid(22),
                          "iter != m_gid_to_hssi_element_hash.end()");

    // A second build starts over.
    info->build_hssi_info_from_device_database(device());
    EXPECT_EQ(6, info->get_num_hssi_elements());
    // The per-type lists have to start over as well: if the old entries had stayed, this count
    // would be 6.
    EXPECT_EQ(3, info->get_num_hssi_elements_by_type(l_key(587, 570)));
    info->clear_hssi_info();
    EXPECT_EQ(0, info->get_num_hssi_elements());
}

TEST_F(HssiInfoTest, EmptyDieGivesAnEmptyModel) {
    OPEN_INFO* info = model();
    info->build_hssi_info_from_device_database(device());
    EXPECT_EQ(0, info->get_num_hssi_elements());
    EXPECT_EQ(0, info->get_num_hssi_elements_by_type(l_key(587, 570)));
    HB_DESIGN design;
    // The netlist is not empty, so the fill has an atom to deal with that no element can take. It
    // must not add an element for it.
    design.add_lcell("a");
    VANTE_SA_DATA store(design.chip_entry(), design.cap());
    info->fill_in_hssi_info_from_cdb_atom_netlist(design.netlist(), &store);
    EXPECT_EQ(0, info->get_num_hssi_elements());
}

TEST_F(HssiInfoTest, BuildChecksItsInputs) {
    // A case damages one thing on a device that is otherwise complete, and error is the condition
    // expected to fail because of it.
    struct CASE {
        const char* name;
        std::function<void(DEV_DEVICE*)> spoil;
        const char* error;
    };
    const CASE cases[] = {
        {"no die", [](DEV_DEVICE* d) { d->hb_set_present(HB_DEVICE_DIE_INFO, false); },
         "die_info != NULL"},
        {"no graph", [](DEV_DEVICE* d) { d->hb_die_info()->hb_set_dygr_die_info_present(false); },
         "dygr_die_info != NULL"},
        {"no place",
         [](DEV_DEVICE* d) {
             d->hb_die_info()->hb_dygr_die_info()->hb_set_place_info_present(false);
         },
         "place_info != NULL"},
        {"not loaded",
         [](DEV_DEVICE* d) {
             d->hb_die_info()->hb_dygr_die_info()->hb_place_info()->hb_set_data_loaded(false);
         },
         "place_info->is_data_loaded()"},
        {"illegal gid",
         [](DEV_DEVICE* d) {
             d->hb_die_info()->hb_dygr_die_info()->hb_place_info()->hb_add_element(
                 static_cast<DEV_ELEMENT_ENUM>(587), DEV_ILLEGAL_GLOBAL_ID);
         },
         "element_gid != DEV_ILLEGAL_GLOBAL_ID"},
        {"no location",
         [](DEV_DEVICE* d) {
             // Kind and implementation match the type (587, 3), and only the location is left out.
             // A coordinate that was never set therefore does not pass for position 0.
             d->hb_die_info()->hb_dygr_die_info()->hb_place_info()->hb_add_element(
                 static_cast<DEV_ELEMENT_ENUM>(587), 77);
             d->hb_die_info()->hb_set_phys_impl(77, static_cast<DEV_PHYS_IMPL_ENUM>(3));
         },
         "x >= 0 && y >= 0"},
        {"no pads",
         [](DEV_DEVICE* d) {
             // The place added here has no location either, yet the pad error is the expected one:
             // the build asks for the pad info before it checks coordinates. The place is there so
             // that an element needs its pad.
             d->hb_set_present(HB_DEVICE_PAD_INFO, false);
             d->hb_die_info()->hb_dygr_die_info()->hb_place_info()->hb_add_element(
                 static_cast<DEV_ELEMENT_ENUM>(587), 77);
             d->hb_die_info()->hb_set_phys_impl(77, static_cast<DEV_PHYS_IMPL_ENUM>(3));
         },
         "pad_info != NULL"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage is permanent, so each case takes a new device. The shared one from device()
        // would carry the fault of one case into the next.
        DEV_DEVICE* d = make_device(7, {{587, 3}});
        c.spoil(d);
        EXPECT_INTERNAL_ERROR(model()->build_hssi_info_from_device_database(d), c.error);
    }
    EXPECT_INTERNAL_ERROR(model()->build_hssi_info_from_device_database(nullptr),
                          "dev_device != NULL");
}

TEST_F(HssiInfoTest, FillReadsAtomsAndTestsPlls) {
    usual_die();
    // A second PLL of kind 50, to be told apart from gid 50 by its fan-out alone. It comes before
    // the PMAs in type-map order and moves their ids up by one, gid 20 from 3 to 4, so elements
    // are looked up by gid here.
    place(50, 51, 3);
    HB_DESIGN design;
    HB_PLL driving = design.add_pll("pll_a");
    HB_PLL idle = design.add_pll("pll_b");
    HB_LCELL pma_atom = design.add_lcell("pma");
    HB_LCELL elsewhere = design.add_lcell("core");
    // The two PLLs are wired alike. The difference is in the atoms they drive: "pma" is put on PMA
    // 20 below, while "core" gets no location.
    design.connect(driving.clk[0], pma_atom.in[0]);
    design.connect(idle.clk[0], elsewhere.in[0]);
    driving.node->hb_set_location(50, static_cast<DEV_ELEMENT_ENUM>(50));
    idle.node->hb_set_location(51, static_cast<DEV_ELEMENT_ENUM>(50));
    pma_atom.node->hb_set_location(20, static_cast<DEV_ELEMENT_ENUM>(587));
    VANTE_SA_DATA store(design.chip_entry(), design.cap());

    OPEN_INFO* info = model();
    // The fill adds data to elements that exist already, so the build has to come first.
    info->build_hssi_info_from_device_database(device());
    info->fill_in_hssi_info_from_cdb_atom_netlist(design.netlist(), &store);

    ELEMENT& pma = info->get_hssi_element_by_gid(20);
    EXPECT_EQ(pma_atom.node, pma.get_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0)));
    EXPECT_TRUE(pma.get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));
    // No atom stands on gid 21, and the populated flag is then left invalid, not set to false.
    EXPECT_FALSE(info->get_hssi_element_by_gid(21).is_valid_bool_enum(
        DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED));

    struct CASE {
        unsigned gid;
        bool counted;
    };
    // 30: a transceiver PLL kind always counts; 50 drives a transceiver element; 51 drives only
    // the core.
    const CASE cases[] = {{30, true}, {50, true}, {51, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.gid);
        EXPECT_EQ(c.counted, info->get_hssi_element_by_gid(c.gid).get_bool_data(l_bool(27)));
        // The build had set both the key and the mark to true for all three gids, so the false of
        // gid 51 shows that the fill took back both.
        EXPECT_EQ(c.counted, vante_lib_get_is_hssi_gid(c.gid));
    }
    // For an element that is no PLL the question itself is an error and not answered with false,
    // so a caller has to look at the kind first.
    EXPECT_INTERNAL_ERROR(info->is_hssi_pll(&info->get_hssi_element_by_gid(20)),
                          "The element passed into is_hssi_pll() is not a PLL!");
    // One condition covers both arguments, so a missing store gives a text that names the netlist
    // too.
    EXPECT_INTERNAL_ERROR(info->fill_in_hssi_info_from_cdb_atom_netlist(design.netlist(), nullptr),
                          "atom_netlist != NULL && sa_data != NULL");
}

TEST_F(HssiInfoTest, UnpopulatedPllIsNoTransceiverPll) {
    place(50, 50, 3);
    HB_DESIGN design;
    VANTE_SA_DATA store(design.chip_entry(), design.cap());
    OPEN_INFO* info = model();
    info->build_hssi_info_from_device_database(device());
    // The build marks the gid before anything is known about the netlist, so this answer is
    // provisional. The fill then finds no atom on gid 50 and takes back the mark together with
    // bool 27.
    EXPECT_TRUE(vante_lib_get_is_hssi_gid(50));
    info->fill_in_hssi_info_from_cdb_atom_netlist(design.netlist(), &store);
    EXPECT_FALSE(info->get_hssi_element(0).get_bool_data(l_bool(27)));
    EXPECT_FALSE(vante_lib_get_is_hssi_gid(50));
}

// Two pass-through atoms that feed each other: the walk ends, and every non-PLL element on the
// way gets the index.
TEST_F(HssiInfoTest, BondingWalkPassesThroughAndEndsOnCycles) {
    usual_die();
    HB_DESIGN design;
    HB_PLL pll = design.add_pll("pll");
    CDB_ATOM_NODE* a = design.add_node(7, {HB_KIND_PASS_THROUGH_1});
    CDB_ATOM_NODE* b = design.add_node(7, {HB_KIND_PASS_THROUGH_3});
    CDB_ATOM_ITERM* a_in = design.add_iterm(a, 1, 0);
    // A second input for the way back from b, so that a is entered once from the PLL and once more
    // through the cycle.
    CDB_ATOM_ITERM* a_in2 = design.add_iterm(a, 2, 0);
    // The usage number of an output decides whether the walk goes on through it: 385 on a and 22
    // on b are followed, 7 on a is not.
    CDB_ATOM_OTERM* a_out = design.add_oterm(a, 385, 0, nullptr);
    CDB_ATOM_OTERM* a_other = design.add_oterm(a, 7, 0, nullptr); // usage not handed on
    CDB_ATOM_ITERM* b_in = design.add_iterm(b, 1, 0);
    CDB_ATOM_OTERM* b_out = design.add_oterm(b, 22, 0, nullptr);
    HB_LCELL pma0 = design.add_lcell("pma0");
    HB_LCELL pma1 = design.add_lcell("pma1");
    HB_LCELL pma2 = design.add_lcell("pma2");
    HB_PLL placed_pll = design.add_pll("placed_pll");
    // The walk goes from the PLL to a, from a_out to b and pma0, and from b_out back to a, to pma1
    // and to the reference clock of placed_pll. Only a_other leads to pma2. A walk that did not
    // remember where it had been would run round a and b without end.
    design.connect(pll.clk[0], a_in);
    design.connect(a_out, b_in);
    design.connect(a_out, pma0.in[0]);
    design.connect(a_other, pma2.in[0]);
    design.connect(b_out, a_in2); // the cycle
    design.connect(b_out, pma1.in[0]);
    design.connect(b_out, placed_pll.refclk);
    pma0.node->hb_set_location(20, static_cast<DEV_ELEMENT_ENUM>(587));
    pma1.node->hb_set_location(21, static_cast<DEV_ELEMENT_ENUM>(587));
    pma2.node->hb_set_location(40, static_cast<DEV_ELEMENT_ENUM>(587));
    placed_pll.node->hb_set_location(30, static_cast<DEV_ELEMENT_ENUM>(194));

    OPEN_INFO* info = model();
    info->build_hssi_info_from_device_database(device());
    // The walk finds elements through the locations of the atoms it meets, so no fill is needed
    // before it. The atom "pll" itself has no location, since the walk starts from its output
    // terminal.
    info->set_bonding_index_on_fanout(pll.clk[0], 7);
    EXPECT_EQ(7, info->get_hssi_element_by_gid(20).get_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX));
    EXPECT_EQ(7, info->get_hssi_element_by_gid(21).get_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX));
    // Gid 40 lies behind the output that is not followed, and gid 30 is reached but is a PLL. In
    // both the key stays invalid and does not become 0.
    EXPECT_FALSE(
        info->get_hssi_element_by_gid(40).is_valid_int_enum(DEV_POWER_HSSI_INT_BONDING_INDEX));
    EXPECT_FALSE(
        info->get_hssi_element_by_gid(30).is_valid_int_enum(DEV_POWER_HSSI_INT_BONDING_INDEX));
}

// A row pairs a supply with its voltage. The regions give 900 for supply 10 and 0 for supply 24.
// Once the element's own level is set to 11, the same call gives 1100 for supply 24 and again 900
// for supply 10, still in two rows, so a repeated set-up replaces the rows and does not append.
// Level 4 converts to no voltage and raises an internal error.
TEST_F(HssiInfoTest, SupplyRowsFromTheSupplyTables) {
    // The supply tables are a process-wide cache that outlives the device of the test: they are
    // read in a process of their own.
    EXPECT_IN_FRESH_PROCESS({
        usual_die();
        OPEN_INFO* info = model();
        info->build_hssi_info_from_device_database(device());
        VANTE_POWER_SUPPLY_INFO::cache_power_supply_data(device());
        VANTE_POWER_SUPPLY_INFO::set_gid_power_region(20, static_cast<DEV_POWER_SUPPLY_ENUM>(10),
                                                      static_cast<DEV_POWER_REGION_ENUM>(14));
        VANTE_POWER_SUPPLY_INFO::set_gid_power_region(20, static_cast<DEV_POWER_SUPPLY_ENUM>(24),
                                                      static_cast<DEV_POWER_REGION_ENUM>(2));
        CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(
            20, {static_cast<DEV_POWER_SUPPLY_ENUM>(10), static_cast<DEV_POWER_SUPPLY_ENUM>(24)});

        ELEMENT& pma = info->get_hssi_element_by_gid(20);
        info->set_up_hssi_element_voltage_data(&pma);
        EXPECT_EQ((ELEMENT::INT_TABLE{{10, 900}, {24, 0}}),
                  pma.get_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES));

        // VCCEHT from the element's own level replaces the region's voltage of supply 24.
        pma.set_enum_data(DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE, 11);
        info->set_up_hssi_element_voltage_data(&pma);
        EXPECT_EQ((ELEMENT::INT_TABLE{{10, 900}, {24, 1100}}),
                  pma.get_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES));
        pma.set_enum_data(DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE, 4);
        EXPECT_INTERNAL_ERROR(
            info->set_up_hssi_element_voltage_data(&pma),
            "CUT_VOLTAGE_UTIL::get_int_voltage_from_dev_enum( static_cast<DEV_VOLTAGE_ENUM>( "
            "hssi_element->get_enum_data( DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE ) ), &voltage )");

        // An element without supplies keeps its rows as they were.
        ELEMENT& other = info->get_hssi_element_by_gid(21);
        info->set_up_hssi_element_voltage_data(&other);
        EXPECT_FALSE(other.is_valid_2d_int_enum(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES));
    });
}

TEST_F(HssiInfoTest, CopiesOwnTheirElements) {
    usual_die();
    // Held outside model(), because the test has to destroy the original before it reads the
    // copies.
    std::unique_ptr<OPEN_INFO> original(new OPEN_INFO());
    original->build_hssi_info_from_device_database(device());
    OPEN_INFO copy(*original);
    OPEN_INFO assigned;
    assigned = *original;
    // From here on a link or index entry that still pointed into the original would dangle. The
    // checks below compare addresses for parent, child, type list and gid lookup within each copy.
    original.reset();
    for (OPEN_INFO* info : {&copy, &assigned}) {
        ASSERT_EQ(6, info->get_num_hssi_elements());
        ELEMENT& strip = info->get_hssi_element(0);
        EXPECT_EQ(&strip, info->get_hssi_element(3).get_parent_element());
        EXPECT_EQ(&info->get_hssi_element(3), strip.get_child_elements()[0]);
        EXPECT_EQ(&info->get_hssi_element(3), &info->get_hssi_element_by_type(l_key(587, 3), 0));
        EXPECT_EQ(&info->get_hssi_element(4), &info->get_hssi_element_by_gid(21));
    }
    // The two copies were made from one source and must not share elements with each other either.
    EXPECT_NE(&copy.get_hssi_element(0), &assigned.get_hssi_element(0));
}

TEST_F(HssiInfoTest, StripImplementationGoesDownItsTree) {
    usual_die();
    OPEN_INFO* info = model();
    info->build_hssi_info_from_device_database(device());
    // PMA 20 starts with a differing value, so the test also shows that the strip's value
    // overwrites what is there.
    info->get_hssi_element(3).set_enum_data(l_enum(9), 44);
    info->propagate_strip_phys_impl_downwards();
    // These are the strip and its three children. The value is the strip's own implementation, the
    // 3 from place(699, 10, 3).
    for (int id : {0, 1, 3, 4})
        EXPECT_EQ(3, info->get_hssi_element(id).get_enum_data(l_enum(9)));
    // PMA 40 hangs under gid 99, outside the strip's tree, so nothing reaches it.
    EXPECT_FALSE(info->get_hssi_element(5).is_valid_enum_enum(l_enum(9)));
}

// ---- Helpers ------------------------------------------------------------------------------------

TEST_F(HssiInfoTest, MatchUpwards) {
    struct CASE {
        const char* name;
        std::vector<int> children; // -1: invalid
        int parent;                // -1: invalid
        // True if the parent holds a valid value in the end, no matter whether it came from the
        // children or was there before.
        bool answer;
        int value; // the parent's value afterwards; -1: stays invalid
        const char* error;
    };
    // In the first case the child without a value has no say, so the two 3s agree and the parent
    // takes 3. In the fourth the parent's own 5 settles the matter and the children 3 and 4 are
    // not compared. The last has the same children but no parent value, so the 4 meets the 3 and
    // the condition fails.
    const CASE cases[] = {
        {"agreeing children", {3, -1, 3}, -1, true, 3, nullptr},
        {"no child answers", {-1, -1}, -1, false, -1, nullptr},
        {"no children", {}, -1, false, -1, nullptr},
        {"parent already valid", {3, 4}, 5, true, 5, nullptr},
        {"children disagree", {3, 4}, -1, false, -1, "kids_data == local_data"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Pass 0 tests the enum helper and pass 1 the int helper. Each pass makes new elements, so
        // a value written in the first cannot answer for the second.
        for (int kind = 0; kind < 2; ++kind) {
            ELEMENT* parent = element(0, 194, 3);
            for (size_t i = 0; i < c.children.size(); ++i) {
                ELEMENT* child = element(static_cast<int>(i) + 1, 587, 3);
                parent->add_child_element(child);
                // A negative number means that the key is not set at all. Both keys get the same
                // number, so one row serves both helpers.
                if (c.children[i] >= 0) {
                    child->set_enum_data(l_enum(3), c.children[i]);
                    child->set_int_data(l_int(4), c.children[i]);
                }
            }
            if (c.parent >= 0) {
                parent->set_enum_data(l_enum(3), c.parent);
                parent->set_int_data(l_int(4), c.parent);
            }
            // Wrapped so that one call can stand both inside the error check and in the plain
            // comparison.
            const auto run = [&]() {
                return kind == 0 ? HELPERS::propagate_and_match_enum_data_upwards(parent, l_enum(3))
                                 : HELPERS::propagate_and_match_int_data_upwards(parent, l_int(4));
            };
            if (c.error != nullptr) {
                EXPECT_INTERNAL_ERROR(run(), c.error);
                continue;
            }
            EXPECT_EQ(c.answer, run());
            const bool valid = kind == 0 ? parent->is_valid_enum_enum(l_enum(3))
                                         : parent->is_valid_int_enum(l_int(4));
            EXPECT_EQ(c.value >= 0, valid);
            if (valid) {
                EXPECT_EQ(c.value, kind == 0 ? parent->get_enum_data(l_enum(3))
                                             : parent->get_int_data(l_int(4)));
            }
        }
    }

    // BOOL: a grandchild's false comes up through an invalid child.
    ELEMENT* root = element(10, 194, 3);
    ELEMENT* mid = element(11, 587, 3);
    ELEMENT* leaf = element(12, 587, 3);
    root->add_child_element(mid);
    mid->add_child_element(leaf);
    leaf->set_bool_data(l_bool(5), false);
    // Only the leaf has a value, so the helper has to resolve mid before root. The call returns
    // true because an answer was found, although the value found is false.
    EXPECT_TRUE(HELPERS::propagate_and_match_bool_data_upwards(root, l_bool(5)));
    EXPECT_FALSE(root->get_bool_data(l_bool(5)));
    // The element in between is filled on the way and does not merely pass the value on.
    EXPECT_FALSE(mid->get_bool_data(l_bool(5)));
    EXPECT_INTERNAL_ERROR(HELPERS::propagate_and_match_bool_data_upwards(root, l_bool(55)),
                          "DEV_POWER_HSSI_BOOL_DATA_BEGIN <= key && key < "
                          "DEV_POWER_HSSI_BOOL_DATA_END");
}

TEST_F(HssiInfoTest, TrueUpwardsStopsAtTheFirstTrueChild) {
    ELEMENT* root = element(0, 194, 3);
    ELEMENT* falsy = element(1, 587, 3);
    ELEMENT* first = element(2, 587, 3);
    ELEMENT* second = element(3, 587, 3);
    ELEMENT* below_second = element(4, 587, 3);
    // The order of adding is the order of the search: falsy does not end it, first does, and
    // second is never entered.
    for (ELEMENT* child : {falsy, first, second})
        root->add_child_element(child);
    second->add_child_element(below_second);
    falsy->set_bool_data(l_bool(5), false);
    first->set_bool_data(l_bool(5), true);
    below_second->set_bool_data(l_bool(5), true);
    HELPERS::propagate_true_bool_data_upwards(root, l_bool(5));
    EXPECT_TRUE(root->get_bool_data(l_bool(5)));
    // A visit would have brought the true of below_second up into this element, so an invalid key
    // proves that the search had stopped.
    EXPECT_FALSE(second->is_valid_bool_enum(l_bool(5))); // not visited

    // A valid false stays false; no true child leaves the key invalid.
    ELEMENT* lone = element(5, 194, 3);
    lone->add_child_element(falsy);
    // Here the helper differs from the matching one, which would have copied the child's false
    // into the parent.
    HELPERS::propagate_true_bool_data_upwards(lone, l_bool(5));
    EXPECT_FALSE(lone->is_valid_bool_enum(l_bool(5)));
}

TEST_F(HssiInfoTest, DownwardsOverwritesEveryDescendant) {
    ELEMENT* root = element(0, 194, 3);
    ELEMENT* child = element(1, 587, 3);
    ELEMENT* grandchild = element(2, 587, 3);
    root->add_child_element(child);
    child->add_child_element(grandchild);
    // The child starts with a 4 and the grandchild with nothing, so one run covers both
    // overwriting and filling in.
    child->set_int_data(l_int(12), 4);
    root->set_int_data(l_int(12), 9);
    root->set_enum_data(l_enum(9), 3);
    HELPERS::propagate_int_data_downwards(root, l_int(12));
    HELPERS::propagate_enum_data_downwards(root, l_enum(9));
    for (ELEMENT* e : {child, grandchild}) {
        EXPECT_EQ(9, e->get_int_data(l_int(12)));
        EXPECT_EQ(3, e->get_enum_data(l_enum(9)));
    }
    // The starting element must hold a value to hand down. Int 11 and enum 2 were never set on
    // root, and that is an error and not a call without effect.
    EXPECT_INTERNAL_ERROR(HELPERS::propagate_int_data_downwards(root, l_int(11)),
                          "hssi_element->is_valid_int_enum(key)");
    EXPECT_INTERNAL_ERROR(HELPERS::propagate_enum_data_downwards(root, l_enum(2)),
                          "hssi_element->is_valid_enum_enum(key)");
}

} // namespace
