// Tests of the activity store on small designs: the id layout, name-only stores, terminal values,
// averaging over file sets, copy, clone and clear, the maximum toggle rate taken from the
// settings, internal errors by their texts, and the input-file record the store's manager holds.
#include "power/vante/vante_sa_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_output_signal_data.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

namespace {

constexpr float l_default_max_toggle_rate = 3.0e10f;

// A manager whose file set k (from 1) has l_sizes[k - 1] files; the rest answers nothing. It
// counts its destructions so tests can see who deleted it.
class TEST_INPUT_FILE_MANAGER : public VANTE_INPUT_FILE_MANAGER {
public:
    // The sizes are taken by value and moved in. The counter stays with the caller and has to
    // outlive the manager, because the destructor writes to it.
    TEST_INPUT_FILE_MANAGER(std::vector<u16> sizes, int* deleted)
        : m_sizes(std::move(sizes)), m_deleted(deleted) {}
    ~TEST_INPUT_FILE_MANAGER() override {
        if (m_deleted != nullptr)
            ++*m_deleted;
    }
    // Both loading calls report success without recording anything, so a store holding this
    // manager sees no files.
    bool load_input_file_assignments() override { return true; }
    bool set_input_files_from_command_line(bool, MEM_STL_VECTOR<MEM_STL_STRING>,
                                           const bool*) override {
        return true;
    }
    // The count stays 0 even when file sets have sizes. Averaging gives the expected results with
    // this manager, so its divisors cannot come from here.
    u16 get_number_of_files() const override { return 0; }
    VANTE_INPUT_FILE_DATA* get_input_file_data(u16) const override { return nullptr; }
    void get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_ENUM,
                                 MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* file_list) const override {
        // The list belongs to the caller and may hold old entries, so an empty answer means
        // clearing it. The other list queries here do the same.
        file_list->clear();
    }
    void get_all_instances_of_input_file(
        const VANTE_INPUT_FILE_DATA*,
        MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* file_list) const override {
        file_list->clear();
    }
    bool get_glitch_filtering() const override { return false; }
    unsigned update_file_set_id(u16, u16*) override { return 0; }
    void get_file_set_contents(u16, MEM_STL_VECTOR<u16>* contents) const override {
        contents->clear();
    }
    // Set ids start at 1, so set 2 reads element 1. Id 0 would wrap to a huge unsigned index and
    // make at() throw std::out_of_range, so averaging has to leave records of set 0 alone before
    // it asks for a size.
    u16 get_file_set_size(u16 file_set_id) const override { return m_sizes.at(file_set_id - 1u); }
    void check_for_possible_name_mismatches(VANTE_INPUT_FILE_DATA*, CDB_ATOM_OTERM*) override {}
    RDB_TABLE_OBJECT* create_simulation_files_report_panel() const override { return nullptr; }

private:
    std::vector<u16> m_sizes; // size of each file set, set 1 first
    int* m_deleted;           // destruction counter, not owned; may be null
};

// Test fixture: a netlist-mode design, the debug build's self-checks (not a customer release),
// and the default maximum toggle rate, with the process's own restored after each test.
class SaDataTest : public HostTest {
protected:
    // The order matters: the base set-up comes first, then the setting, and the design last. The
    // shared maximum is saved before it is overwritten, since it is static and would otherwise
    // leak from this test into the next.
    void SetUp() override {
        HostTest::SetUp();
        hb_cfg_set("power_customer_release", "off");
        m_saved_max_toggle_rate = VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate;
        VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate = l_default_max_toggle_rate;
        m_design_owner = std::make_unique<HB_DESIGN>();
    }
    // Undoes SetUp in reverse. The design goes while the host environment it was built in is still
    // up.
    void TearDown() override {
        m_design_owner.reset();
        VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate = m_saved_max_toggle_rate;
        HostTest::TearDown();
    }

    // Builds a new store over the fixture's design as it stands now. Terminals, used marks and
    // settings must be in place before the call, because ids are given out and the maximum toggle
    // rate is read during construction. Two calls on an unchanged design give two independent
    // stores with matching ids.
    std::unique_ptr<VANTE_SA_DATA> make_store() {
        return std::make_unique<VANTE_SA_DATA>(design().chip_entry(), design().cap());
    }
    HB_DESIGN& design() { return *m_design_owner; }
    // Looks up an id that must exist. The start value is far beyond the ids of these small
    // designs, so a failed lookup that writes nothing also shows up in the caller's comparison.
    // The failure is recorded but does not stop the test.
    unsigned id_of(const VANTE_SA_DATA& store, const CDB_ATOM_OTERM* oterm) {
        unsigned id = 0xFFFFFFFFu;
        EXPECT_TRUE(store.get_unique_id_for_output_signal(oterm, &id));
        return id;
    }

    std::unique_ptr<HB_DESIGN> m_design_owner; // the design under test, built after the reset
    float m_saved_max_toggle_rate = 0.0f;      // maximum toggle rate when the test began
};

// A record with the given values and source flags.
void l_fill(VANTE_OUTPUT_SIGNAL_DATA* record, float toggle_rate, float static_probability,
            std::vector<VANTE_OUTPUT_SIGNAL_FLAG_ENUM> flags) {
    // The rate goes through the normal setter, so a value above the shared maximum would be
    // clipped here. The loop only turns flags on; a record with other sources set is not reset by
    // this helper.
    record->set_toggle_rate(toggle_rate);
    record->set_static_probability(static_probability);
    for (VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag : flags)
        record->set_flag_value(flag, true);
}

// Creation order differs from id order on purpose of the layout: bidirectional pads come first (id
// 0), then the other pads in node order (1 and 2), then the remaining terminals in node order (3
// to 6). The cell is created first yet gets id 3, and the output pad is created before the
// bidirectional one yet follows it.
TEST_F(SaDataTest, IdsFollowPadRangesThenNodeOrder) {
    HB_LCELL cell = design().add_lcell("c1");
    HB_IO out = design().add_io("o1", HB_IO_OUTPUT);
    // An empty slot in the middle of the netlist. The walk over the atoms has to step over it, and
    // no id is lost: the terminals on either side still get consecutive numbers.
    design().netlist()->hb_add_null_slot();
    HB_IO bidir = design().add_io("b1", HB_IO_BIDIR);
    HB_IO in = design().add_io("i1", HB_IO_INPUT);
    // Port type 7 on an atom that is no IO atom is an ordinary terminal.
    CDB_ATOM_NODE* other = design().add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_LCELL});
    CDB_ATOM_OTERM* other_7 = design().add_oterm(other, HB_OPORT_PADIO, 0, design().name("x"));
    CDB_ATOM_OTERM* unused = design().add_oterm(other, HB_OPORT_COMBOUT, 0, design().name("y"));
    // The mark is set before the store is built, so this terminal is left out of the numbering and
    // the array ends at 7 entries, not 8.
    unused->hb_set_used(false);

    std::unique_ptr<VANTE_SA_DATA> store = make_store();
    const struct {
        const char* name;
        const CDB_ATOM_OTERM* oterm;
        unsigned id;
    } l_cases[] = {{"bidir pad", bidir.padio, 0},
                   {"output pad", out.padio, 1},
                   {"input pad", in.padio, 2},
                   {"logic cell", cell.out, 3},
                   {"bidir core side", bidir.combout, 4},
                   {"input core side", in.combout, 5},
                   {"port 7 of a logic cell", other_7, 6}};
    for (const auto& c : l_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.id, id_of(*store, c.oterm));
        // Both lookups must return the same object and not just equal values, since callers write
        // through either one.
        EXPECT_EQ(store->get_output_signal_data(c.id, false),
                  store->get_output_signal_data(c.oterm));
    }
    EXPECT_EQ(1u, store->get_num_bidir_padio_output_signals());
    EXPECT_EQ(3u, store->get_num_io_padio_output_signals());
    EXPECT_EQ(7u, store->get_output_signal_id_array_size());
    // The atom added last has the highest atom id. This is a number of atoms' ids, separate from
    // the signal ids checked above.
    EXPECT_EQ(other->get_id(), store->get_max_atom_id());
    EXPECT_EQ(design().netlist(), store->get_atom_netlist());
    EXPECT_FALSE(store->get_family_has_split_io_atom());

    // An unused terminal has no id and no record.
    unsigned id = 99;
    EXPECT_FALSE(store->get_unique_id_for_output_signal(unused, &id));
    EXPECT_EQ(nullptr, store->get_output_signal_data(unused));
    EXPECT_EQ(nullptr, store->get_bidir_padio_output_signal_data(unused, true));
    // Ids run from 0 to 6, so 7 is the first one past the end. In a store with a netlist, passing
    // true does not create a record for it.
    EXPECT_EQ(nullptr, store->get_output_signal_data(7u, true));

    // The bidirectional pad has a second record; other terminals have none.
    VANTE_OUTPUT_SIGNAL_DATA* oe_high =
        store->get_bidir_padio_output_signal_data(bidir.padio, true);
    ASSERT_NE(nullptr, oe_high);
    EXPECT_NE(oe_high, store->get_output_signal_data(bidir.padio));
    EXPECT_EQ(store->get_output_signal_data(bidir.padio),
              store->get_bidir_padio_output_signal_data(bidir.padio, false));
    EXPECT_EQ(oe_high, store->get_bidir_padio_output_signal_data(0u, true));
    EXPECT_EQ(nullptr, store->get_bidir_padio_output_signal_data(1u, true));
    // The two forms of the lookup differ for signals that are not bidirectional pads. By number,
    // id 1 gives null; by terminal, the logic cell's id 3 fails the bound check and raises an
    // internal error. An unused terminal gives null because it has no id to check.
    EXPECT_INTERNAL_ERROR(
        store->get_bidir_padio_output_signal_data(cell.out, true),
        "output_signal_id < m_impl->m_bidir_padio_signal_with_oe_high_vec.size()");
    EXPECT_TRUE(store->check_all_sa_data_flag_values());
}

TEST_F(SaDataTest, CrowdedAndEmptyAtomsKeepEveryTerminalsOwnId) {
    // Atoms with up to eight used outputs (more than the table keeps per atom, so their
    // terminals spill over their neighbours') between runs of atoms without any: ids still follow
    // node and terminal order, and every terminal finds its own.
    std::vector<CDB_ATOM_OTERM*> in_order;
    for (int k = 0; k < 30; ++k) {
        CDB_ATOM_NODE* atom = design().add_node(HB_ATOM_TYPE_LCELL, {HB_KIND_LCELL});
        // The first five atoms of each ten get no outputs and the next five get k % 9. Atom 17
        // gives 17 % 9 = 8 and atom 18 gives 0, so full and empty atoms sit side by side.
        const int outputs = k % 10 < 5 ? 0 : k % 9;
        for (int j = 0; j < outputs; ++j)
            in_order.push_back(design().add_oterm(
                atom, HB_OPORT_COMBOUT + j % 3, static_cast<u16>(j / 3),
                design().name(("n" + std::to_string(k) + "_" + std::to_string(j)).c_str())));
    }
    std::unique_ptr<VANTE_SA_DATA> store = make_store();
    // Atoms 5-9, 15-19 and 25-29 carry 5, 6, 7, 8, 0; 6, 7, 8, 0, 1; 7, 8, 0, 1, 2 outputs.
    ASSERT_EQ(66u, in_order.size());
    EXPECT_EQ(66u, store->get_output_signal_id_array_size());
    for (unsigned id = 0; id < in_order.size(); ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(id, id_of(*store, in_order[id]));
        EXPECT_EQ(store->get_output_signal_data(id, false),
                  store->get_output_signal_data(in_order[id]));
    }
    // A terminal of another netlist has no id here.
    HB_DESIGN other;
    // This terminal comes from a separate design with its own numbering, so an atom number that
    // also occurs in the fixture's design must not be enough for a match.
    HB_LCELL stranger = other.add_lcell("s");
    unsigned id = 99;
    EXPECT_FALSE(store->get_unique_id_for_output_signal(stranger.out, &id));
}

TEST_F(SaDataTest, SplitIoAtomComesFromElementKind602) {
    const struct {
        const char* name;
        bool device;
        bool item_set;
        int item;
        bool expected;
    } l_cases[] = {{"no device", false, false, 0, false},
                   {"no item", true, false, 0, false},
                   {"item 0", true, true, 0, false},
                   {"item 2", true, true, 2, true}};
    for (const auto& c : l_cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh host, so debug lines of an earlier case cannot satisfy the
        // check below. The setting made in SetUp has to be made again afterwards.
        reset_host();
        hb_cfg_set("power_customer_release", "off");
        // This local design hides the fixture's method of the same name for the rest of the loop
        // body. It is built after the reset, and its device must be complete before the store is
        // constructed from it.
        HB_DESIGN design;
        if (c.device) {
            DEV_DEVICE* device = design.add_device();
            DEV_ELEMENT_DESC* desc =
                device->hb_basic_info()->hb_element_desc(static_cast<DEV_ELEMENT_ENUM>(602));
            if (c.item_set)
                desc->hb_set_int(2, c.item);
        }
        VANTE_SA_DATA store(design.chip_entry(), design.cap());
        EXPECT_EQ(c.expected, store.get_family_has_split_io_atom());
        // The debug line has to appear exactly when the answer is true, so its absence is tested
        // in the first three cases.
        EXPECT_EQ(c.expected, has_debug_line_containing("Family has split IO atom"));
    }
}

TEST_F(SaDataTest, ConstructionErrorsLeaveNothingBehind) {
    // A default entry stands for a chip without a netlist. It passes the check on the entry itself
    // and fails only at the netlist check that follows.
    CDB_CHIP_DB_ENTRY no_netlist;
    EXPECT_INTERNAL_ERROR(VANTE_SA_DATA(nullptr, design().cap()), "chip_entry != NULL");
    EXPECT_INTERNAL_ERROR(VANTE_SA_DATA(design().chip_entry(), nullptr),
                          "hdb_action_pt_inst != NULL");
    EXPECT_INTERNAL_ERROR(VANTE_SA_DATA(&no_netlist, design().cap()), "m_atom_netlist != NULL");
    EXPECT_INTERNAL_ERROR(VANTE_SA_DATA(static_cast<HDB_ACTION_PT_INSTANCE*>(nullptr)),
                          "hdb_action_pt_inst != NULL");

    // A failed allocation at any point of the build is an internal error and frees the rest.
    design().add_lcell("c1");
    design().add_io("b1", HB_IO_BIDIR);
    // A trial build measures how many allocations one construction makes, and the store is dropped
    // at once. With a count of 10, the loop below would run for k = 2 to 10, failing a different
    // allocation each time.
    const unsigned long long before = MEM_MANAGER::hb_allocation_count();
    make_store().reset();
    const long allocations = static_cast<long>(MEM_MANAGER::hb_allocation_count() - before);
    // Guards the loop: with too few allocations counted, it would test almost nothing and still
    // pass.
    ASSERT_GT(allocations, 3);
    for (long k = 2; k <= allocations; ++k) { // allocation 1 is the store object itself
        SCOPED_TRACE(k);
        // Arms the failure of the k-th allocation from now, so nothing else may allocate through
        // this manager between this line and the build.
        MEM_MANAGER::hb_fail_after(k);
        bool caught = false;
        try {
            // If construction throws, the store's own destructor does not run. Whatever was built
            // so far must be released by the members or by the constructor, which the live-block
            // check below measures.
            make_store();
        } catch (const HOST_INTERNAL_ERROR_EXCEPTION&) {
            caught = true;
        }
        // Switched off before the checks, so that neither they nor the next round hit the failure.
        MEM_MANAGER::hb_fail_after(0);
        EXPECT_TRUE(caught);
        EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    }
}

// With no netlist the ids are those of names, not of terminals. A lookup with false only looks,
// one with true creates the record on first use and returns the same one afterwards.
TEST_F(SaDataTest, NameOnlyStoreMakesRecordsOnDemand) {
    HB_LCELL cell = design().add_lcell("c1");
    const unsigned id = design().find_name("c1")->get_iname_id(true);
    VANTE_SA_DATA store(design().cap());

    EXPECT_EQ(0u, store.get_output_signal_id_array_size());
    EXPECT_EQ(nullptr, store.get_chip_db_entry());
    EXPECT_EQ(nullptr, store.get_atom_netlist());
    unsigned found = 0;
    // This store never builds the map from terminals to ids, so asking by terminal is a misuse and
    // raises an internal error instead of returning false.
    EXPECT_INTERNAL_ERROR(store.get_unique_id_for_output_signal(cell.out, &found),
                          "m_impl->m_output_signal_to_int_map != NULL");
    EXPECT_EQ(nullptr, store.get_output_signal_data(id, false));
    VANTE_OUTPUT_SIGNAL_DATA* record = store.get_output_signal_data(id, true);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(record, store.get_output_signal_data(id, true));
    EXPECT_EQ(record, store.get_output_signal_data(id, false));
    // The next id has not been given to a name yet. Even with true the store refuses it, so
    // records exist only for known names.
    const unsigned next_id = design().name_mgr()->get_next_iname_id();
    EXPECT_EQ(nullptr, store.get_output_signal_data(next_id, true));
    EXPECT_TRUE(store.check_all_sa_data_flag_values());

    // A name made after the store still gets its record.
    HDB_INSTANCE_NAME* late = design().name("late|q");
    // This id was handed out after construction, so the store must be able to grow. The checks
    // that follow also require that growing leaves the earlier record at its old address, since
    // callers hold pointers to it.
    const unsigned late_id = late->get_iname_id(true);
    EXPECT_EQ(nullptr, store.get_output_signal_data(late_id, false));
    VANTE_OUTPUT_SIGNAL_DATA* late_record = store.get_output_signal_data(late_id, true);
    ASSERT_NE(nullptr, late_record);
    EXPECT_EQ(late_record, store.get_output_signal_data(late_id, false));
    EXPECT_EQ(record, store.get_output_signal_data(id, false));

    // The empty clone is name-only, with every slot empty.
    l_fill(record, 5.0f, 0.5f, {TOGGLE_RATE_FROM_USER, STATIC_PROBABILITY_FROM_USER});
    // The call returns a raw pointer that the caller owns, so it goes straight into a unique_ptr.
    // The original's record is filled first, to show that its values are neither copied nor
    // cleared.
    std::unique_ptr<VANTE_SA_DATA> clone(store.clone_empty());
    EXPECT_EQ(nullptr, clone->get_chip_db_entry());
    EXPECT_EQ(design().cap(), clone->get_action_pt_instance());
    EXPECT_EQ(nullptr, clone->get_output_signal_data(id, false));
    EXPECT_EQ(5.0f, record->get_toggle_rate());
}

TEST_F(SaDataTest, TermValuesFollowDriverInversionAndConstants) {
    // The second argument sets the number of inputs, so the driver has none, the user cell has
    // four and the idle cell one.
    HB_LCELL driver = design().add_lcell("d", 0);
    HB_LCELL user = design().add_lcell("u", 4);
    HB_LCELL idle = design().add_lcell("idle", 1); // output and input unconnected
    design().connect(driver.out, user.in[0]);
    design().connect(driver.out, user.in[1]);
    // Inversion and active level are separate steps on this input. The driver's 0.25 becomes 1 -
    // 0.25 = 0.75 at the inverted terminal; the port is active low, so the chance of being active
    // is 1 - 0.75 = 0.25. The toggle rate stays 5, as inversion does not change how often a signal
    // switches.
    user.in[1]->hb_set_inverted(true);
    design().tie_vcc(user.in[2]);
    design().tie_gnd(user.in[3]);
    user.node->hb_set_active_low(HB_IPORT_DATAB);
    // The output needs a load to count as a valid power terminal. Without it the checks on
    // never-set values below would stop at the validity check, as they do for the idle cell.
    design().connect(user.out, design().add_ff("r").d);

    std::unique_ptr<VANTE_SA_DATA> store = make_store();
    // Only the driver's record gets values. The inputs have no records here; their results are
    // worked out from the terminal that drives them or from the constant they are tied to.
    l_fill(store->get_output_signal_data(driver.out), 5.0f, 0.25f,
           {TOGGLE_RATE_FROM_SIMULATION, STATIC_PROBABILITY_FROM_SIMULATION});

    const struct {
        const char* name;
        const CDB_ATOM_ITERM* iterm;
        float static_probability;
        float active;
        float toggle_rate;
    } l_cases[] = {{"driven", user.in[0], 0.25f, 0.25f, 5.0f},
                   {"inverted, active low", user.in[1], 0.75f, 0.25f, 5.0f},
                   {"tied to logic 1", user.in[2], 1.0f, 1.0f, 0.0f},
                   {"tied to logic 0", user.in[3], 0.0f, 0.0f, 0.0f}};
    for (const auto& c : l_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.static_probability, store->get_static_prob_of_term(c.iterm));
        EXPECT_FLOAT_EQ(c.active, store->get_static_prob_term_is_active(c.iterm));
        EXPECT_FLOAT_EQ(c.toggle_rate, store->get_toggle_rate_of_term(c.iterm));
    }
    EXPECT_FLOAT_EQ(5.0f, store->get_toggle_rate_of_term(driver.out));
    EXPECT_FLOAT_EQ(0.25f, store->get_static_prob_of_term(driver.out));
    // The two quantities treat unconnected terminals differently: the toggle rate is simply 0,
    // while the static probability is an internal error, as checked below.
    EXPECT_FLOAT_EQ(0.0f, store->get_toggle_rate_of_term(idle.out));
    EXPECT_FLOAT_EQ(0.0f, store->get_toggle_rate_of_term(idle.in[0]));

    // Invalid terminals and values that were never set end the run outside a customer release.
    EXPECT_INTERNAL_ERROR(store->get_static_prob_of_term(idle.out),
                          "::vante_is_valid_power_term(oterm)");
    EXPECT_INTERNAL_ERROR(store->get_static_prob_of_term(idle.in[0]), "::cdb_is_connected(iterm)");
    EXPECT_INTERNAL_ERROR(
        store->get_static_prob_of_term(static_cast<const CDB_ATOM_ITERM*>(nullptr)),
        "::cdb_is_connected(iterm)");
    EXPECT_INTERNAL_ERROR(
        store->get_static_prob_term_is_active(static_cast<CDB_ATOM_ITERM*>(nullptr)),
        "iterm != 0LL");
    EXPECT_INTERNAL_ERROR(store->get_static_prob_of_term(user.out), "result >=0 && result <= 1");
    EXPECT_INTERNAL_ERROR(store->get_toggle_rate_of_term(user.out), "result >= 0");
    EXPECT_INTERNAL_ERROR(
        store->get_output_signal_data(static_cast<const CDB_ATOM_OTERM*>(nullptr)),
        "oterm != NULL");
    unsigned id = 0;
    EXPECT_INTERNAL_ERROR(store->get_unique_id_for_output_signal(driver.out, nullptr),
                          "output_signal_id_ptr != NULL");
    EXPECT_INTERNAL_ERROR(
        store->get_unique_id_for_input_signal(static_cast<CDB_ATOM_ITERM*>(nullptr), &id),
        "iterm != NULL");
    EXPECT_INTERNAL_ERROR(store->get_unique_id_for_input_signal(user.in[0], nullptr),
                          "input_signal_id_ptr != NULL");
}

// Input ids exist only between loading and freeing the map. A tied input counts as connected and
// an open one is skipped without leaving a gap, so in[0] gets 0 and in[2] gets 1.
TEST_F(SaDataTest, InputIdsCoverConnectedInputsInOrder) {
    HB_LCELL driver = design().add_lcell("d", 0);
    HB_LCELL user = design().add_lcell("u", 3);
    design().connect(driver.out, user.in[2]);
    design().tie_vcc(user.in[0]); // user.in[1] stays unconnected

    std::unique_ptr<VANTE_SA_DATA> store = make_store();
    unsigned id = 99;
    // Before the map is loaded the lookup returns false for an input that does qualify, so false
    // alone does not mean that the input is unconnected.
    EXPECT_FALSE(store->get_unique_id_for_input_signal(user.in[0], &id));
    store->alloc_and_load_input_signal_to_int_map();
    store->alloc_and_load_input_signal_to_int_map(); // a second call changes nothing
    EXPECT_EQ(2u, store->get_input_signal_id_array_size());
    EXPECT_TRUE(store->get_unique_id_for_input_signal(user.in[0], &id));
    EXPECT_EQ(0u, id);
    EXPECT_TRUE(store->get_unique_id_for_input_signal(user.in[2], &id));
    EXPECT_EQ(1u, id);
    EXPECT_FALSE(store->get_unique_id_for_input_signal(user.in[1], &id));
    // Freeing puts the store back to the state before loading: size 0 and no ids.
    store->free_input_signal_to_int_map();
    EXPECT_EQ(0u, store->get_input_signal_id_array_size());
    EXPECT_FALSE(store->get_unique_id_for_input_signal(user.in[0], &id));

    VANTE_SA_DATA name_only(design().cap());
    // Loading walks the netlist, which a name-only store does not have.
    EXPECT_INTERNAL_ERROR(name_only.alloc_and_load_input_signal_to_int_map(),
                          "m_impl->m_atom_netlist != NULL");
}

TEST_F(SaDataTest, AveragingDividesSimulationSumsOverFileSets) {
    // Each case is one record holding sums, averaged by the size of its file set. For two files
    // 8.0 / 2 = 4.0 and 1.4 / 2 = 0.7; for three, 9.0 / 3 = 3.0 and 1.5 / 3 = 0.5. Values from the
    // user stay as they are even with a file set of two, because only simulation sources are
    // divided.
    struct CASE {
        const char* name;
        u16 file_set_id; // of both quantities
        std::vector<VANTE_OUTPUT_SIGNAL_FLAG_ENUM> flags;
        // A summed probability may lie above 1 until it is averaged, as the 1.4 of two files does.
        float toggle_rate; // summed values
        float static_probability;
        float expected_toggle_rate;
        float expected_static_probability;
        // True when the average itself exceeds the maximum: 9.0e10 / 2 = 4.5e10 is cut to 3.0e10
        // and flagged.
        bool clipped;
    };
    // File sets 1, 2 and 3 hold 1, 2 and 3 files.
    const std::vector<CASE> l_cases = {
        {"two files",
         2,
         {TOGGLE_RATE_FROM_SIMULATION, STATIC_PROBABILITY_FROM_SIMULATION},
         8.0f,
         1.4f,
         4.0f,
         0.7f,
         false},
        {"three files",
         3,
         {TOGGLE_RATE_FROM_SIMULATION, STATIC_PROBABILITY_FROM_SIMULATION},
         9.0f,
         1.5f,
         3.0f,
         0.5f,
         false},
        {"user values stay",
         2,
         {TOGGLE_RATE_FROM_USER, STATIC_PROBABILITY_FROM_USER},
         8.0f,
         1.4f,
         8.0f,
         1.4f,
         false},
        {"one file",
         1,
         {TOGGLE_RATE_FROM_SIMULATION, STATIC_PROBABILITY_FROM_SIMULATION},
         8.0f,
         0.6f,
         8.0f,
         0.6f,
         false},
        {"no file set",
         0,
         {TOGGLE_RATE_FROM_SIMULATION, STATIC_PROBABILITY_FROM_SIMULATION},
         8.0f,
         0.6f,
         8.0f,
         0.6f,
         false},
        {"still above the maximum",
         2,
         {TOGGLE_RATE_FROM_SIMULATION},
         9.0e10f,
         POWER_FLOAT_OPEN,
         l_default_max_toggle_rate,
         POWER_FLOAT_OPEN,
         true},
    };
    std::vector<HB_LCELL> cells;
    // The cells are made before the store, one for each case, so that case i and cell i share an
    // index in the loops below.
    for (size_t i = 0; i < l_cases.size(); ++i)
        cells.push_back(design().add_lcell(("c" + std::to_string(i)).c_str()));
    HB_IO bidir = design().add_io("b", HB_IO_BIDIR);

    std::unique_ptr<VANTE_SA_DATA> store = make_store();
    EXPECT_INTERNAL_ERROR(store->average_all_simulation_file_signal_activities(),
                          "m_impl->m_input_file_manager != 0");
    // The store takes over the manager, so the test does not delete it. The null counter means
    // nobody counts the deletion.
    store->set_input_file_manager(new TEST_INPUT_FILE_MANAGER({1, 2, 3}, nullptr));

    // Sums are built as the readers build them: set the first file's value, add the others.
    auto load = [](VANTE_OUTPUT_SIGNAL_DATA* record, const CASE& c) {
        record->set_toggle_rate(0.0f);
        // Adding must not clip, while plain setting does. If the sum of 9.0e10 were cut to 3.0e10
        // here, halving it would give 1.5e10 and the last case would miss its expected 3.0e10.
        record->add_toggle_rate(c.toggle_rate);
        // An open probability means no value, so it is left unset. Averaging must then keep it
        // open and not divide the marker.
        if (c.static_probability != POWER_FLOAT_OPEN) {
            record->set_static_probability(0.0f);
            record->add_static_probability(c.static_probability);
        }
        // The two quantities carry separate file set ids, each of which selects the divisor for
        // its own sum.
        record->set_tr_file_set_id(c.file_set_id);
        record->set_sp_file_set_id(c.file_set_id);
        for (VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag : c.flags)
            record->set_flag_value(flag, true);
    };
    for (size_t i = 0; i < l_cases.size(); ++i)
        load(store->get_output_signal_data(cells[i].out), l_cases[i]);
    // The second record of the bidirectional pad is stored apart from the others, so averaging has
    // to visit it as well.
    load(store->get_bidir_padio_output_signal_data(bidir.padio, true), l_cases[0]);

    store->average_all_simulation_file_signal_activities();
    for (size_t i = 0; i < l_cases.size(); ++i) {
        const CASE& c = l_cases[i];
        SCOPED_TRACE(c.name);
        const VANTE_OUTPUT_SIGNAL_DATA* record = store->get_output_signal_data(cells[i].out);
        EXPECT_FLOAT_EQ(c.expected_toggle_rate, record->get_toggle_rate());
        EXPECT_FLOAT_EQ(c.expected_static_probability, record->get_static_probability());
        EXPECT_EQ(c.clipped, record->get_flag_value(TOGGLE_RATE_CLIPPED_TO_MAX));
        // Averaging keeps the file set id, so a record still tells which files its value came
        // from.
        EXPECT_EQ(c.file_set_id, record->get_tr_file_set_id());
    }
    const VANTE_OUTPUT_SIGNAL_DATA* oe_high =
        store->get_bidir_padio_output_signal_data(bidir.padio, true);
    EXPECT_FLOAT_EQ(0.7f, oe_high->get_static_probability());
    EXPECT_FLOAT_EQ(4.0f, oe_high->get_toggle_rate());
}

TEST_F(SaDataTest, AttachedManagersBelongToTheStore) {
    int deleted = 0;
    {
        std::unique_ptr<VANTE_SA_DATA> store = make_store();
        TEST_INPUT_FILE_MANAGER* first = new TEST_INPUT_FILE_MANAGER({}, &deleted);
        store->set_input_file_manager(first);
        // Replacing deletes the old manager, so the same pointer must be recognised first.
        // Otherwise the store would keep a pointer to a deleted object and the counter would
        // already be 1.
        store->set_input_file_manager(first); // the same manager again is kept
        EXPECT_EQ(0, deleted);
        // The new manager is allocated before the call deletes the first one, so the two have
        // different addresses and the comparison below is meaningful.
        store->set_input_file_manager(new TEST_INPUT_FILE_MANAGER({}, &deleted));
        EXPECT_EQ(1, deleted);
        EXPECT_NE(first, store->get_input_file_manager());
    }
    // Leaving the block destroyed the store, which deleted the second manager: one deletion from
    // the replacement and one from the destructor.
    EXPECT_EQ(2, deleted);
}

TEST_F(SaDataTest, CopyCloneAndClear) {
    HB_LCELL a = design().add_lcell("a");
    HB_LCELL b = design().add_lcell("b");
    HB_IO pad = design().add_io("p", HB_IO_BIDIR);
    std::unique_ptr<VANTE_SA_DATA> src = make_store();
    // Both stores come from the same unchanged design, so an id names the same terminal in each.
    // Copying relies on that.
    std::unique_ptr<VANTE_SA_DATA> dst = make_store();
    l_fill(src->get_output_signal_data(a.out), 2.0f, 0.5f,
           {TOGGLE_RATE_FROM_SIMULATION, STATIC_PROBABILITY_FROM_USER});
    src->get_output_signal_data(a.out)->set_tr_file_set_id(3);
    l_fill(src->get_bidir_padio_output_signal_data(pad.padio, true), 7.0f, 0.1f,
           {TOGGLE_RATE_FROM_USER_DEFAULT, STATIC_PROBABILITY_FROM_USER_DEFAULT});
    src->set_toggle_percentage(12.5f);
    // The target starts with a value on a terminal that is empty in the source. Copying must
    // overwrite it with the empty state, not merge the two.
    l_fill(dst->get_output_signal_data(b.out), 9.0f, 0.9f,
           {TOGGLE_RATE_FROM_USER, STATIC_PROBABILITY_FROM_USER});

    dst->copy(src.get());
    const VANTE_OUTPUT_SIGNAL_DATA* copied = dst->get_output_signal_data(a.out);
    EXPECT_EQ(2.0f, copied->get_toggle_rate());
    EXPECT_EQ(0.5f, copied->get_static_probability());
    EXPECT_EQ(TOGGLE_RATE_FROM_SIMULATION, copied->get_toggle_rate_data_source());
    EXPECT_EQ(STATIC_PROBABILITY_FROM_USER, copied->get_static_probability_data_source());
    // The file set id does not travel with the value: the source has 3, the copy 0.
    EXPECT_EQ(0u, copied->get_tr_file_set_id());
    const VANTE_OUTPUT_SIGNAL_DATA* b_copied = dst->get_output_signal_data(b.out);
    EXPECT_EQ(POWER_FLOAT_OPEN, b_copied->get_toggle_rate());
    EXPECT_EQ(VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX, b_copied->get_toggle_rate_data_source());
    EXPECT_EQ(7.0f, dst->get_bidir_padio_output_signal_data(pad.padio, true)->get_toggle_rate());
    // Percentages belong to the store and not to its records, so copying leaves the target's own
    // open value in place.
    EXPECT_EQ(POWER_FLOAT_OPEN, dst->get_toggle_percentage());
    EXPECT_INTERNAL_ERROR(dst->copy(static_cast<VANTE_SA_DATA*>(nullptr)),
                          "src_signal_data != NULL");

    // The clone has the same ids, every record cleared, and leaves the original alone.
    std::unique_ptr<VANTE_SA_DATA> clone(src->clone_empty());
    EXPECT_EQ(src->get_chip_db_entry(), clone->get_chip_db_entry());
    EXPECT_EQ(src->get_output_signal_id_array_size(), clone->get_output_signal_id_array_size());
    EXPECT_EQ(1u, clone->get_num_bidir_padio_output_signals());
    EXPECT_EQ(POWER_FLOAT_OPEN, clone->get_output_signal_data(a.out)->get_toggle_rate());
    EXPECT_TRUE(clone->check_all_sa_data_flag_values());
    EXPECT_EQ(2.0f, src->get_output_signal_data(a.out)->get_toggle_rate());

    // Clearing keeps file-set ids and percentages.
    src->clear();
    const VANTE_OUTPUT_SIGNAL_DATA* cleared = src->get_output_signal_data(a.out);
    EXPECT_EQ(POWER_FLOAT_OPEN, cleared->get_toggle_rate());
    EXPECT_EQ(POWER_FLOAT_OPEN, cleared->get_static_probability());
    EXPECT_EQ(VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX, cleared->get_toggle_rate_data_source());
    EXPECT_EQ(3u, cleared->get_tr_file_set_id());
    EXPECT_EQ(POWER_FLOAT_OPEN,
              src->get_bidir_padio_output_signal_data(pad.padio, true)->get_toggle_rate());
    EXPECT_EQ(12.5f, src->get_toggle_percentage());
    EXPECT_TRUE(src->check_all_sa_data_flag_values());
}

// The target has ids 0 and 1, the source only id 0. Copying goes through the ids in order, so the
// error comes after id 0 is already written: a failed copy leaves the target partly changed.
TEST_F(SaDataTest, CopyFromASmallerStoreIsAnInternalError) {
    HB_LCELL a = design().add_lcell("a");
    design().add_lcell("b");
    std::unique_ptr<VANTE_SA_DATA> dst = make_store();
    HB_DESIGN small("small");
    HB_LCELL only = small.add_lcell("only");
    VANTE_SA_DATA src(small.chip_entry(), small.cap());
    l_fill(src.get_output_signal_data(only.out), 1.0f, 0.5f,
           {TOGGLE_RATE_FROM_USER, STATIC_PROBABILITY_FROM_USER});
    EXPECT_INTERNAL_ERROR(dst->copy(&src), "src_output_signal_data != NULL");
    EXPECT_EQ(1.0f, dst->get_output_signal_data(a.out)->get_toggle_rate());
}

// A value without a source flag breaks the consistency check, on the second record of a
// bidirectional pad as well. Soft clearing removes values from vectorless estimation and keeps
// those from simulation.
TEST_F(SaDataTest, FlagChecksAndSoftClearing) {
    HB_LCELL a = design().add_lcell("a");
    HB_IO pad = design().add_io("p", HB_IO_BIDIR);
    std::unique_ptr<VANTE_SA_DATA> store = make_store();
    EXPECT_TRUE(store->check_all_sa_data_flag_values());

    VANTE_OUTPUT_SIGNAL_DATA* oe_high = store->get_bidir_padio_output_signal_data(pad.padio, true);
    oe_high->set_toggle_rate(2.0f); // a value without a source
    EXPECT_FALSE(store->check_all_sa_data_flag_values());
    oe_high->set_flag_value(TOGGLE_RATE_FROM_VECTORLESS_ESTIMATION, true);
    EXPECT_TRUE(store->check_all_sa_data_flag_values());

    VANTE_OUTPUT_SIGNAL_DATA* record = store->get_output_signal_data(a.out);
    // One record mixes a soft rate with a hard probability. The two quantities are judged
    // separately, so clearing opens the rate and keeps the 0.3.
    l_fill(record, 4.0f, 0.3f,
           {TOGGLE_RATE_FROM_VECTORLESS_ESTIMATION, STATIC_PROBABILITY_FROM_SIMULATION});
    store->clear_soft_signal_activity_data();
    EXPECT_EQ(POWER_FLOAT_OPEN, record->get_toggle_rate());
    EXPECT_EQ(0.3f, record->get_static_probability());
    EXPECT_EQ(POWER_FLOAT_OPEN, oe_high->get_toggle_rate());
    EXPECT_TRUE(store->check_all_sa_data_flag_values());
}

TEST_F(SaDataTest, PercentagesTakeOpenOrZeroToHundred) {
    std::unique_ptr<VANTE_SA_DATA> store = make_store();
    // NaN fails every comparison, both the one with the open marker and the two range limits, so
    // it is rejected without a special test.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float value;
        bool valid;
    } l_cases[] = {{"open", POWER_FLOAT_OPEN, true}, {"zero", 0.0f, true},
                   {"hundred", 100.0f, true},        {"above", 100.5f, false},
                   {"negative", -0.5f, false},       {"nan", nan, false}};
    for (const auto& c : l_cases) {
        SCOPED_TRACE(c.name);
        if (c.valid) {
            store->set_toggle_percentage(c.value);
            store->set_percentage_of_time_signals_spent_in_unknown_state(c.value);
            // An exact comparison is right here, as the value is stored and returned without
            // arithmetic.
            EXPECT_EQ(c.value, store->get_toggle_percentage());
            EXPECT_EQ(c.value, store->get_percentage_of_time_signals_spent_in_unknown_state());
            continue;
        }
        EXPECT_INTERNAL_ERROR(store->set_toggle_percentage(c.value),
                              "(toggle_percentage == POWER_FLOAT_OPEN) || ((toggle_percentage >= "
                              "0.0) && (toggle_percentage <= 100.0))");
        EXPECT_INTERNAL_ERROR(
            store->set_percentage_of_time_signals_spent_in_unknown_state(c.value),
            "(percentage == POWER_FLOAT_OPEN) || ((percentage >= 0.0) && (percentage <= 100.0))");
    }
}

// A setting is used only if the whole text, apart from surrounding blanks, is one finite number
// above zero. The value 1e39 is rejected because it does not fit a float, whose limit is about
// 3.4e38.
TEST_F(SaDataTest, MaxToggleRateTakesOnlyFiniteValuesAboveZero) {
    HB_LCELL a = design().add_lcell("a");
    const struct {
        const char* name;
        const char* text;
        float expected;
    } l_cases[] = {{"unset", nullptr, l_default_max_toggle_rate},
                   {"number", "1e9", 1.0e9f},
                   {"blanks around", " 2.5e9 ", 2.5e9f},
                   {"junk", "fast", l_default_max_toggle_rate},
                   {"trailing junk", "1e9abc", l_default_max_toggle_rate},
                   {"two numbers", "1e9 2e9", l_default_max_toggle_rate},
                   {"nan", "nan", l_default_max_toggle_rate},
                   {"inf", "inf", l_default_max_toggle_rate},
                   {"too large", "1e39", l_default_max_toggle_rate},
                   {"zero", "0", l_default_max_toggle_rate},
                   {"negative", "-5", l_default_max_toggle_rate}};
    for (const auto& c : l_cases) {
        SCOPED_TRACE(c.name);
        // The bound is static and a rejected setting does not restore it. Without this line the
        // 2.5e9 of one case would still hold in the next, where the default is expected.
        VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate = l_default_max_toggle_rate;
        if (c.text != nullptr)
            hb_cfg_set("vante_max_toggle_rate", c.text);
        else
            hb_cfg_unset("vante_max_toggle_rate");
        std::unique_ptr<VANTE_SA_DATA> store = make_store();
        EXPECT_EQ(c.expected, VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate);
        // A rejected value leaves small rates alone and clipping at the old bound.
        VANTE_OUTPUT_SIGNAL_DATA* record = store->get_output_signal_data(a.out);
        record->set_toggle_rate(1.0f);
        EXPECT_EQ(1.0f, record->get_toggle_rate());
        // This rate lies above every bound in the table, so reading it back shows the bound that
        // is really in force: 1.0e9 for the second case, 3.0e10 for a rejected text.
        record->set_toggle_rate(4.0e10f);
        EXPECT_EQ(c.expected, record->get_toggle_rate());
    }

    // The name-only store reads the setting too, and the bound holds for every store.
    VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate = l_default_max_toggle_rate;
    // The setting still holds the last case's \"-5\", which is rejected, so this store is built
    // under the default bound.
    std::unique_ptr<VANTE_SA_DATA> first = make_store();
    hb_cfg_set("vante_max_toggle_rate", "1e9");
    VANTE_SA_DATA name_only(design().cap());
    EXPECT_EQ(1.0e9f, VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate);
    VANTE_OUTPUT_SIGNAL_DATA* record = first->get_output_signal_data(a.out);
    // The record belongs to the store built earlier, yet 2.0e9 is cut to 1.0e9, because building
    // the second store changed the bound they share.
    record->set_toggle_rate(2.0e9f);
    EXPECT_EQ(1.0e9f, record->get_toggle_rate());
}

TEST_F(SaDataTest, BidirSuffixes) {
    EXPECT_STREQ("~output", VANTE_BIDIR_PADIO_OUTPUT_EXTENSION);
    EXPECT_STREQ("~result", VANTE_BIDIR_PADIO_RESULT_EXTENSION);
}

// Input-file records stand alone, so these tests need the host set-up but no design and no store.
class InputFileDataTest : public HostTest {};

TEST_F(InputFileDataTest, RecordDefaultsRangesAndDeepCopies) {
    VANTE_INPUT_FILE_DATA record(4);
    EXPECT_EQ(4u, record.get_file_id());
    EXPECT_EQ("", record.get_file_name());
    EXPECT_EQ(VANTE_INPUT_FILE_MANAGER_TYPE_UNKNOWN, record.get_file_type());
    EXPECT_EQ(nullptr, record.get_start_time());
    EXPECT_EQ(nullptr, record.get_end_time());
    EXPECT_EQ(nullptr, record.get_entity_name());
    EXPECT_EQ(POWER_FLOAT_OPEN, record.get_toggle_percentage());
    EXPECT_EQ(POWER_FLOAT_OPEN, record.get_unknown_percentage());

    record.set_toggle_percentage(100.0f);
    record.set_unknown_percentage(POWER_FLOAT_OPEN);
    EXPECT_INTERNAL_ERROR(record.set_toggle_percentage(100.5f),
                          "toggle_percentage == POWER_FLOAT_OPEN || (toggle_percentage >= 0.0f && "
                          "toggle_percentage <= 100.0f)");
    EXPECT_INTERNAL_ERROR(record.set_unknown_percentage(-0.5f),
                          "unknown_percentage == POWER_FLOAT_OPEN || (unknown_percentage >= 0.0f "
                          "&& unknown_percentage <= 100.0f)");
    // NaN has to fail here too, although it is neither below 0 nor above 100.
    EXPECT_INTERNAL_ERROR(record.set_unknown_percentage(std::nanf("")),
                          "unknown_percentage == POWER_FLOAT_OPEN || (unknown_percentage >= 0.0f "
                          "&& unknown_percentage <= 100.0f)");
    // A rejected value leaves the earlier one in place.
    EXPECT_EQ(100.0f, record.get_toggle_percentage());

    // Each copy owns time objects of its own; replacing a time frees the old one.
    record.set_file_name("a.vcd");
    record.set_file_type(VANTE_INPUT_FILE_MANAGER_TYPE_VCD);
    // The record takes ownership of the time passed in, so the test keeps no pointer to it. The
    // second call for the start time has to free the first object.
    record.set_start_time(new (__FILE__) BIG_TIME("10 ns", true));
    record.set_start_time(new (__FILE__) BIG_TIME("12 ns", true));
    record.set_end_time(new (__FILE__) BIG_TIME("20 ns", true));
    VANTE_INPUT_FILE_DATA copy(record);
    VANTE_INPUT_FILE_DATA assigned(9);
    // The target gets a time of its own before the assignment, so assigning has to free that one
    // as well as copy the new ones. Its file id 9 is replaced by 4.
    assigned.set_start_time(new (__FILE__) BIG_TIME("1 ns", true));
    assigned = record;
    for (const VANTE_INPUT_FILE_DATA* other : {&copy, &assigned}) {
        EXPECT_EQ(4u, other->get_file_id());
        EXPECT_EQ("a.vcd", other->get_file_name());
        ASSERT_NE(nullptr, other->get_start_time());
        // The addresses must differ, or two records would free the same time object.
        EXPECT_NE(record.get_start_time(), other->get_start_time());
        // Times are stored at 1000 units per nanosecond, so 12 ns reads as 12000 and 20 ns as
        // 20000. The 12 also shows that the replacement was copied and not the first 10 ns.
        EXPECT_EQ(12000, other->get_start_time()->get_storage_number());
        EXPECT_EQ(20000, other->get_end_time()->get_storage_number());
        EXPECT_EQ(100.0f, other->get_toggle_percentage());
    }
    const VANTE_INPUT_FILE_DATA& alias = assigned;
    // Both sides are the same object. An assignment that freed its times before copying them would
    // read freed memory here, so the start time must come through unchanged.
    assigned = alias;
    EXPECT_EQ(12000, assigned.get_start_time()->get_storage_number());
}

} // namespace
