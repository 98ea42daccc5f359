// Block-configuration grid: the one instance and its life, the fill from the netlist (the first
// atom with a content wins a position), the lookups by atom and by position with their bounds,
// the one-atom rule of get_bcm_atom, parameter reads, and the internal errors of a missing host
// database.
#include "power/vante/vante_bcm_manager.h"

#include "hostlib_atomaccess/cga.h"
#include "hostlib_blockconfig/u2b.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <functional>
#include <string>

namespace {

// The manager hangs on a static pointer, so one left behind by a test would make the next
// create_instance fail with the second-manager error. Destroying it in TearDown also covers tests
// that stop early at a failed ASSERT.
class BcmManagerTest : public HostTest {
protected:
    void TearDown() override {
        // The test body's BCM_DESIGN is already destructed at this point, so destroying the
        // manager has to work without the design.
        VANTE_BCM_MANAGER::destroy_instance();
        HostTest::TearDown();
    }
};

// A design on a 4 x 3 place grid with a block-configuration netlist.
struct BCM_DESIGN {
    // Member order matters: device is initialized from d, so d has to be declared before it.
    HB_DESIGN d;
    DEV_DEVICE* device = d.add_device();
    U2B_BCM_NETLIST bcm;
    unsigned next_gid = 1;

    BCM_DESIGN() {
        // Valid positions are x 0 to 3 and y 0 to 2. The tests rely on this: (3, 2) is the last
        // cell, while x = 4 and y = 3 are the first values outside.
        device->hb_die_info()->hb_dygr_die_info()->hb_place_info()->hb_set_size(4, 3);
        d.chip_entry()->hb_set_bcm_netlist(&bcm);
    }
    // bcm is declared after d and is therefore destroyed first. Without this reset the chip entry
    // would point at a dead netlist while d is torn down.
    ~BCM_DESIGN() { d.chip_entry()->hb_set_bcm_netlist(nullptr); }

    // An atom placed at (x, y, sub).
    CDB_ATOM_NODE* atom_at(int x, int y, int sub = 0) {
        // The location is set in two steps: the atom gets a global id, and the die information
        // maps that id to x, y and sub. Nothing is checked against the grid size here, which lets
        // a test place an atom outside it.
        CDB_ATOM_NODE* atom = d.add_node(70, {});
        atom->hb_set_location(next_gid, static_cast<DEV_ELEMENT_ENUM>(1));
        device->hb_die_info()->hb_set_location(next_gid, x, y, sub);
        ++next_gid;
        return atom;
    }
    // A content that lists the atom itself.
    U2B_BCM_CONTENT* content_of(CDB_ATOM_NODE* atom) {
        // The entry is keyed by the atom's id. The content is returned so that a caller can add
        // further atoms to it and so break the one-atom rule.
        U2B_BCM_CONTENT* content = bcm.hb_add(atom->get_id());
        content->hb_add_atom(atom);
        return content;
    }
};

TEST_F(BcmManagerTest, OneInstanceAtATime) {
    BCM_DESIGN b;
    EXPECT_EQ(nullptr, VANTE_BCM_MANAGER::get_instance());
    VANTE_BCM_MANAGER* manager = VANTE_BCM_MANAGER::create_instance(b.d.facade());
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, VANTE_BCM_MANAGER::get_instance());
    EXPECT_EQ(manager, VANTE_BCM_MANAGER::m_instance);
    EXPECT_INTERNAL_ERROR(VANTE_BCM_MANAGER::create_instance(b.d.facade()),
                          "Attempt to create second BCM manager");
    VANTE_BCM_MANAGER::destroy_instance();
    EXPECT_EQ(nullptr, VANTE_BCM_MANAGER::get_instance());
    VANTE_BCM_MANAGER::destroy_instance(); // nothing to destroy
    // Creation works again after a destroy, so the limit is one manager at a time and not one for
    // each process.
    EXPECT_NE(nullptr, VANTE_BCM_MANAGER::create_instance(b.d.facade()));

    // A manager that cannot be allocated.
    VANTE_BCM_MANAGER::destroy_instance();
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_INTERNAL_ERROR(VANTE_BCM_MANAGER::create_instance(b.d.facade()), "m_instance != NULL");
    // The pointer has to stay null after a failed allocation, or a later creation would be refused
    // as a second one.
    EXPECT_EQ(nullptr, VANTE_BCM_MANAGER::get_instance());
}

TEST_F(BcmManagerTest, GridHoldsTheFirstContentOfEachPosition) {
    BCM_DESIGN b;
    CDB_ATOM_NODE* without = b.atom_at(1, 1);   // no content: the next atom there is asked
    CDB_ATOM_NODE* first = b.atom_at(1, 1, 2);  // wins (1, 1)
    CDB_ATOM_NODE* second = b.atom_at(1, 1, 3); // never asked
    CDB_ATOM_NODE* corner = b.atom_at(3, 2);    // last position of the grid
    U2B_BCM_CONTENT* first_content = b.content_of(first);
    // This content is registered so that a fill in which the last atom wins would return it and
    // fail the checks on (1, 1).
    b.content_of(second);
    U2B_BCM_CONTENT* corner_content = b.content_of(corner);

    // The contents have to be in place before this call, because the grid is filled during
    // creation.
    VANTE_BCM_MANAGER* manager = VANTE_BCM_MANAGER::create_instance(b.d.facade());
    EXPECT_EQ(first_content, manager->get_bcm(1, 1));
    EXPECT_EQ(first_content, manager->get_bcm(second)); // by the atom's position
    EXPECT_EQ(first_content, manager->get_bcm(without));
    EXPECT_EQ(corner_content, manager->get_bcm(3, 2));
    // An empty cell inside the grid gives null and no error; internal errors are kept for
    // positions outside it.
    EXPECT_EQ(nullptr, manager->get_bcm(0, 0));
    EXPECT_EQ(first, manager->get_bcm_atom(1, 1));
    EXPECT_EQ(nullptr, manager->get_bcm_atom(2, 2));
    EXPECT_TRUE(has_debug_line_containing("Found BCM atom for atom " +
                                          std::to_string(first->get_id()) + " at (1,1,2)"));
    EXPECT_FALSE(has_debug_line_containing("Found BCM atom for atom " +
                                           std::to_string(second->get_id())));
}

TEST_F(BcmManagerTest, LookupsOutsideTheGridAndBrokenContents) {
    BCM_DESIGN b;
    CDB_ATOM_NODE* two = b.atom_at(0, 0);
    b.content_of(two)->hb_add_atom(b.atom_at(0, 1));
    CDB_ATOM_NODE* empty = b.atom_at(2, 0);
    // This content lists no atom at all, while the next one lists a null atom. Both end in the
    // same error.
    b.bcm.hb_add(empty->get_id());
    CDB_ATOM_NODE* null_atom = b.atom_at(3, 0);
    b.bcm.hb_add(null_atom->get_id())->hb_add_atom(nullptr);
    // Creation accepts the three broken contents; the errors come up later, when get_bcm_atom
    // looks into them.
    VANTE_BCM_MANAGER* manager = VANTE_BCM_MANAGER::create_instance(b.d.facade());

    EXPECT_INTERNAL_ERROR(manager->get_bcm_atom(0, 0), "BCM content has more than one BCM atom");
    EXPECT_INTERNAL_ERROR(manager->get_bcm_atom(2, 0), "BCM content had no BCM atoms");
    EXPECT_INTERNAL_ERROR(manager->get_bcm_atom(3, 0), "BCM content had no BCM atoms");
    struct CASE {
        int x, y;
        const char* condition;
    };
    // In each case just one coordinate is out of range and the other is 0, so the error text shows
    // which bound was hit.
    for (const CASE& c : {CASE{-1, 0, "x >= 0 && x < nx"}, CASE{4, 0, "x >= 0 && x < nx"},
                          CASE{0, -1, "y >= 0 && y < ny"}, CASE{0, 3, "y >= 0 && y < ny"}}) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_INTERNAL_ERROR(manager->get_bcm(c.x, c.y), c.condition);
        EXPECT_INTERNAL_ERROR(manager->get_bcm_atom(c.x, c.y), c.condition);
    }
    EXPECT_INTERNAL_ERROR(manager->get_bcm(static_cast<CDB_ATOM_NODE*>(nullptr)), "atom != NULL");
    // This atom is added after the manager exists, since an unplaced atom in the netlist would
    // already stop the creation.
    CDB_ATOM_NODE* unplaced = b.d.add_node(70, {});
    EXPECT_INTERNAL_ERROR(manager->get_bcm(unplaced), "gid != DEV_ILLEGAL_GLOBAL_ID");

    CGA_INTERFACE::hb_set_enum(two, 4999, 3);
    EXPECT_EQ(3, manager->get_int_data(two, CGA_ENUM_X1_CLOCK_SOURCE_SEL));
    // This parameter was not set on the atom. The failed read raises an error instead of handing
    // back a default value.
    EXPECT_INTERNAL_ERROR(manager->get_int_data(two, CGA_ENUM_XN_CLOCK_SOURCE_SEL),
                          "success == true");
}

TEST_F(BcmManagerTest, CreationNeedsEveryHostDatabase) {
    struct CASE {
        const char* name;
        std::function<void(BCM_DESIGN&)> spoil;
        const char* condition;
    };
    const CASE cases[] = {
        {"no action point",
         [](BCM_DESIGN& b) { b.d.facade()->hb_set_cmp_action_pt_instance(nullptr); },
         "cap_inst != NULL"},
        {"no entries", [](BCM_DESIGN& b) { CDB_CMP_ENTRY::hb_unregister(b.d.cap()); },
         "db_entries != NULL"},
        {"no chip entry", [](BCM_DESIGN& b) { b.d.db_entries()->hb_set_chip_db_entry(nullptr); },
         "chip_db_entry != NULL"},
        {"no netlist", [](BCM_DESIGN& b) { b.d.chip_entry()->hb_set_atom_netlist(nullptr); },
         "m_atom_netlist != NULL"},
        {"no device", [](BCM_DESIGN&) { DMGR_UTILITY::hb_set_current_device(nullptr); },
         "m_device != NULL"},
        {"no basic information",
         [](BCM_DESIGN& b) { b.device->hb_set_present(HB_DEVICE_BASIC_INFO, false); },
         "m_basic_info != NULL"},
        {"no die information",
         [](BCM_DESIGN& b) { b.device->hb_set_present(HB_DEVICE_DIE_INFO, false); },
         "m_die_info != NULL"},
        {"no parameter interface",
         [](BCM_DESIGN&) { hb_set_current_interface_available(false); },
         "m_cga_interface != NULL"},
        {"no block-configuration netlist",
         [](BCM_DESIGN& b) { b.d.chip_entry()->hb_set_bcm_netlist(nullptr); },
         "m_bcm_netlist != NULL"},
        {"null atom", [](BCM_DESIGN& b) { b.d.netlist()->hb_add_null_slot(); }, "atom != NULL"},
        {"unplaced atom", [](BCM_DESIGN& b) { b.d.add_node(70, {}); },
         "gid != DEV_ILLEGAL_GLOBAL_ID"},
        {"atom outside the grid", [](BCM_DESIGN& b) { b.atom_at(4, 0); }, "x >= 0 && x < nx"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases change host-wide state, such as the current device or the parameter
        // interface. The reset comes before the new design is built, so that each case starts from
        // a complete host.
        reset_host();
        BCM_DESIGN b;
        // One placed atom with a content makes the design valid, so the spoiled piece is its one
        // fault.
        b.content_of(b.atom_at(0, 0));
        c.spoil(b);
        EXPECT_INTERNAL_ERROR(VANTE_BCM_MANAGER::create_instance(b.d.facade()), c.condition);
        // A half-built manager left here would make the following case fail with the
        // second-manager error instead of its own condition.
        EXPECT_EQ(nullptr, VANTE_BCM_MANAGER::get_instance());
    }
}

} // namespace
