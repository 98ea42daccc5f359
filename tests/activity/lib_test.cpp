// Library module state: the progress bar's phases as the facade records them, its internal
// errors and its silence under continue-and-warn, the transceiver global-id table, and the
// accessors of the chip entry and the die graphs by the condition text of each failure.
#include "power/vante/vante_library.h"

#include "hostlib_alloc/mem.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <functional>
#include <string>

namespace {

// Leaves the module state as a test found it: no facade, continue-and-warn off.
class LibTest : public HostTest {
protected:
    // The module state outlives a test, but the designs whose facades it points to are locals of
    // the test body and are gone by now. Resetting it here keeps a test that leaves early from
    // handing a dangling pointer or silenced errors to the next one.
    void TearDown() override {
        vante_lib_set_cmp_facade(nullptr);
        vante_lib_set_continue_and_warn_on_failure(false);
        HostTest::TearDown();
    }
};

// The facade's progress log as text: "range(0, 10) progress(50)".
std::string l_progress_text(const CMP_FACADE* facade) {
    std::string text;
    for (const HB_PROGRESS_EVENT& e : facade->hb_progress_log()) {
        if (!text.empty())
            text += ' ';
        text += e.is_range ? "range(" + std::to_string(e.a) + ", " + std::to_string(e.b) + ")"
                           : "progress(" + std::to_string(e.a) + ")";
    }
    return text;
}

TEST_F(LibTest, ProgressBarSetsTheSliceOfThePhaseThenThePercent) {
    struct CASE {
        VANTE_PROGRESS_BAR_STATE_ENUM state;
        int percent;
        const char* log; // the facade's progress calls
        // The percent counts within the phase's slice: start + (end - start) * percent / 100.
        // Propagation at 50 gives 30 + 60 * 50 / 100 = 60, and preparation at 0 gives the start of
        // its slice, 10.
        int overall;     // the host's overall percent
    };
    const CASE cases[] = {
        {VANTE_PROGRESS_BAR_STATE_READING_INPUT_FILES, 50, "range(0, 10) progress(50)", 5},
        {VANTE_PROGRESS_BAR_STATE_PREPARING_ANALYSIS, 0, "range(10, 30) progress(0)", 10},
        {VANTE_PROGRESS_BAR_STATE_PROPAGATING_ACTIVITY, 50, "range(30, 90) progress(50)", 60},
        {VANTE_PROGRESS_BAR_STATE_WRITING_REPORTS, 100, "range(90, 100) progress(100)", 100},
    };
    HB_DESIGN d;
    vante_lib_set_cmp_facade(d.facade());
    EXPECT_EQ(d.facade(), vante_lib_get_cmp_facade());
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", percent " << c.percent);
        // One design serves the whole table, so its log grows with each call. Without the
        // clearing, the second row would compare its two entries with four.
        d.facade()->hb_clear_progress_log();
        vante_lib_update_progress_bar(c.state, c.percent);
        EXPECT_EQ(c.log, l_progress_text(d.facade()));
        EXPECT_EQ(c.overall, d.facade()->hb_overall_percent());
    }
}

TEST_F(LibTest, ProgressBarErrorsAndSilenceUnderContinueAndWarn) {
    struct CASE {
        const char* name;
        bool with_facade;
        int state;
        int percent;
        const char* condition;
    };
    // The upper bound excludes the complete state itself: 4 is refused just as 5 is, so a caller
    // may pass 0 to 3.
    const char* const state_text = "(progress_bar_state >= 0) && (progress_bar_state < "
                                   "VANTE_PROGRESS_BAR_STATE_POWER_ANALYSIS_COMPLETE)";
    const char* const percent_text = "(percent >= 0) && (percent <= 100)";
    // A row breaks one rule and keeps the other arguments legal, so no other check can fire in
    // place of the expected one. Percent 101 goes with state 0, for example, and percent -1 with
    // state 3, the last legal state.
    const CASE cases[] = {
        {"no facade", false, 0, 0, "s_vante_lib_cmp_facade != NULL"},
        {"analysis complete", true, 4, 0, state_text},
        {"negative state", true, -1, 0, state_text},
        {"state past the end", true, 5, 0, state_text},
        {"percent 101", true, 0, 101, percent_text},
        {"negative percent", true, 3, -1, percent_text},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN d;
        vante_lib_set_cmp_facade(c.with_facade ? d.facade() : nullptr);
        VANTE_PROGRESS_BAR_STATE_ENUM state = static_cast<VANTE_PROGRESS_BAR_STATE_ENUM>(c.state);
        vante_lib_set_continue_and_warn_on_failure(false);
        EXPECT_INTERNAL_ERROR(vante_lib_update_progress_bar(state, c.percent), c.condition);
        // The same bad call must now return without an error and without touching the facade. In
        // the first row the design's facade was never registered, so its log is empty in any case
        // and the return is what counts.
        vante_lib_set_continue_and_warn_on_failure(true);
        EXPECT_TRUE(vante_lib_get_continue_and_warn_on_failure());
        vante_lib_update_progress_bar(state, c.percent);
        EXPECT_EQ("", l_progress_text(d.facade()));
        // The design is destroyed at the end of this pass, so the module has to let go of its
        // facade first.
        vante_lib_set_cmp_facade(nullptr);
    }
}

TEST_F(LibTest, HssiGlobalIdTableKeepsTheLastMark) {
    HB_DESIGN d;
    CDB_ATOM_NODE* placed = d.add_lcell("c").node;
    // The atom query goes by the global id of the atom's location: marking 7001 makes this cell a
    // match and taking the mark away undoes it, with the atom itself unchanged.
    placed->hb_set_location(7001, static_cast<DEV_ELEMENT_ENUM>(163));
    CDB_ATOM_NODE* unplaced = d.add_lcell("u").node;

    // The table lives as long as the process; its marks are no leak of this test.
    size_t stl_before = MEM_MANAGER::hb_live_blocks("STL");
    EXPECT_FALSE(vante_lib_get_is_hssi_gid(7001));
    vante_lib_set_is_hssi_gid(7001, true);
    EXPECT_TRUE(vante_lib_get_is_hssi_gid(7001));
    EXPECT_TRUE(vante_lib_get_is_hssi_atom(placed));
    EXPECT_FALSE(vante_lib_get_is_hssi_gid(7002));
    vante_lib_set_is_hssi_gid(7001, false);
    EXPECT_FALSE(vante_lib_get_is_hssi_gid(7001));
    EXPECT_FALSE(vante_lib_get_is_hssi_atom(placed));
    // Another id is marked before the cell without a location is asked about, so its false answer
    // does not merely reflect a table with no marks.
    vante_lib_set_is_hssi_gid(7002, true);
    EXPECT_TRUE(vante_lib_get_is_hssi_gid(7002));
    EXPECT_FALSE(vante_lib_get_is_hssi_atom(unplaced));
    // The fixture's baseline is raised by the growth since the snapshot. The snapshot was taken
    // after the design and its cells were made, so their blocks are not excused along with the
    // table's.
    m_stl_live_at_setup += MEM_MANAGER::hb_live_blocks("STL") - stl_before;

    EXPECT_INTERNAL_ERROR(vante_lib_get_is_hssi_atom(static_cast<CDB_ATOM_NODE*>(nullptr)),
                          "atom != NULL");
    // The fixture does not reset this flag, so the test must end with it false or later tests in
    // the process would see it set.
    vante_set_has_active_hssi_blocks(true);
    EXPECT_TRUE(vante_get_has_active_hssi_blocks());
    vante_set_has_active_hssi_blocks(false);
    EXPECT_FALSE(vante_get_has_active_hssi_blocks());
}

TEST_F(LibTest, ChipEntryThroughTheFacadeAndItsErrors) {
    struct CASE {
        const char* name;
        // Runs after the design is built and before the lookup. The failing rows cut the path from
        // facade to the action point's entries to the chip entry one link further on, so a check
        // is reached with the earlier ones passing.
        std::function<void(HB_DESIGN&)> setup;
        const char* condition; // null: the design's chip entry is returned
    };
    const CASE cases[] = {
        {"complete compile", [](HB_DESIGN& d) { vante_lib_set_cmp_facade(d.facade()); }, nullptr},
        {"no facade", [](HB_DESIGN&) { vante_lib_set_cmp_facade(nullptr); }, "cmp_facade != 0"},
        {"no entries for the action point",
         [](HB_DESIGN& d) {
             vante_lib_set_cmp_facade(d.facade());
             CDB_CMP_ENTRY::hb_unregister(d.cap());
         },
         "db_entries != 0"},
        {"entries without a chip entry",
         [](HB_DESIGN& d) {
             vante_lib_set_cmp_facade(d.facade());
             d.db_entries()->hb_set_chip_db_entry(nullptr);
         },
         "chip_entry != 0"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN d;
        c.setup(d);
        if (c.condition == nullptr)
            EXPECT_EQ(d.chip_entry(), vante_lib_get_cdb_chip_db_entry());
        else
            EXPECT_INTERNAL_ERROR(vante_lib_get_cdb_chip_db_entry(), c.condition);
        vante_lib_set_cmp_facade(nullptr);
    }
}

TEST_F(LibTest, DieGraphAccessorsAndTheirErrors) {
    struct CASE {
        const char* name;
        std::function<void(DEV_DEVICE*)> damage;
        // Expected condition of each accessor; null: the device's own object is returned.
        const char* die;
        const char* place;
        const char* route;
        const char* back_bias;
    };
    // The accessors take no device and use the device manager's current one. A missing die graph
    // is reported by the place, route and back-bias accessors as a missing place or route graph,
    // not with the die accessor's condition. The back-bias accessor goes through the place graph,
    // so losing that graph breaks it, while losing the route graph does not.
    const CASE cases[] = {
        {"complete device", [](DEV_DEVICE*) {}, nullptr, nullptr, nullptr, nullptr},
        {"no current device", [](DEV_DEVICE*) { DMGR_UTILITY::hb_set_current_device(nullptr); },
         "dev_die_info != NULL", "dev_die_info != NULL", "dev_die_info != NULL",
         "dev_die_info != 0"},
        {"no die information",
         [](DEV_DEVICE* dev) { dev->hb_set_present(HB_DEVICE_DIE_INFO, false); },
         "dev_die_info != NULL", "dev_die_info != NULL", "dev_die_info != NULL",
         "dev_die_info != 0"},
        {"no die graph",
         [](DEV_DEVICE* dev) { dev->hb_die_info()->hb_set_dygr_die_info_present(false); },
         "dygr_die_info != NULL", "dygr_place_info != NULL", "dygr_route_info != NULL",
         "dygr_place_info != 0"},
        {"no place graph",
         [](DEV_DEVICE* dev) {
             dev->hb_die_info()->hb_dygr_die_info()->hb_set_place_info_present(false);
         },
         nullptr, "dygr_place_info != NULL", nullptr, "dygr_place_info != 0"},
        {"no route graph",
         [](DEV_DEVICE* dev) {
             dev->hb_die_info()->hb_dygr_die_info()->hb_set_route_info_present(false);
         },
         nullptr, nullptr, "dygr_route_info != NULL", nullptr},
        {"no back-bias regions",
         [](DEV_DEVICE* dev) {
             dev->hb_die_info()->hb_dygr_die_info()->hb_place_info()
                 ->hb_set_back_bias_region_info_present(false);
         },
         nullptr, nullptr, nullptr, "back_bias_region_info != 0"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        HB_DESIGN d;
        DEV_DEVICE* device = d.add_device();
        // Taken before the damage, so the expected object does not come through the path a row
        // breaks. With the place graph gone, the die and route accessors must still return parts
        // of this same graph.
        DYGR_DIE_INFO* graph = device->hb_die_info()->hb_dygr_die_info();
        c.damage(device);
        if (c.die == nullptr)
            EXPECT_EQ(graph, vante_lib_get_dygr_die_info());
        else
            EXPECT_INTERNAL_ERROR(vante_lib_get_dygr_die_info(), c.die);
        if (c.place == nullptr)
            EXPECT_EQ(graph->hb_place_info(), vante_lib_get_dygr_place_info());
        else
            EXPECT_INTERNAL_ERROR(vante_lib_get_dygr_place_info(), c.place);
        if (c.route == nullptr)
            EXPECT_EQ(graph->hb_route_info(), vante_lib_get_dygr_route_info());
        else
            EXPECT_INTERNAL_ERROR(vante_lib_get_dygr_route_info(), c.route);
        if (c.back_bias == nullptr) {
            const DYGR_BACK_BIAS_REGION_INFO* regions = vante_lib_get_dygr_back_bias_region_info();
            // Two null pointers would compare equal below, so a missing region object is ruled out
            // first.
            EXPECT_NE(nullptr, regions);
            EXPECT_EQ(graph->hb_place_info()->get_back_bias_region_info(), regions);
        } else {
            EXPECT_INTERNAL_ERROR(vante_lib_get_dygr_back_bias_region_info(), c.back_bias);
        }
    }
}

} // namespace
