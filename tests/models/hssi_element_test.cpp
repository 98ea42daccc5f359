// Tests of the transceiver element: typed data and their validity, key ranges, invalidation,
// tree lists per type and in full, voltages from the supply rows, power regions through the host,
// copies that own their lists, and the text dump (compared with tests/data/hssi/<case>.golden;
// run with VANTE_UPDATE_GOLDEN=1 to rewrite them). The element-type map is process-wide: every
// test ends by emptying it again.
#include "hostlib_atomutil/cut.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_hssi_element.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_velmora_ini.h"
#include "testsupport/hb_design.h"
#include "testsupport/hb_golden.h"
#include "testsupport/hb_temp_cwd.h"
#include "testsupport/host_test.h"
#include "tests/models/hssi_family_test.h"

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef VANTE_HSSI_ELEMENT ELEMENT;
typedef VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY KEY;

// A type is the pair of element and physical implementation. Element 194 with 3, 5 and 570 is
// three types, each with lists of its own.
KEY l_key(int element, int phys_impl) {
    return KEY(static_cast<DEV_ELEMENT_ENUM>(element), static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl));
}

DEV_POWER_SUPPLY_ENUM l_supply(int n) {
    return static_cast<DEV_POWER_SUPPLY_ENUM>(n);
}

void l_expect_golden(const std::string& golden_case, const std::string& text) {
    hb_expect_golden(std::string(VANTE_TEST_DATA_DIR) + "/hssi/" + golden_case + ".golden", text);
}

// Owns the elements of a test and builds its device on first use. A test that never asks for the
// device leaves the type map alone.
class HssiElementTest : public HB_TYPE_MAP_TEST {
protected:
    void TearDown() override {
        // The elements go before the base class clears up, because they were built on its devices
        // and on the type map.
        m_elements.clear();
        HB_TYPE_MAP_TEST::TearDown();
    }

    // The usual device: types 0 (194, 3), 1 (194, 570), 2 (194, 5), 3 (587, 3), 4 (587, 570).
    DEV_DEVICE* device() {
        // Three pairs lead to five types, since each distinct element also gets a type with
        // implementation 570. These extra types take their number right after the first pair of
        // their element, which is why (194, 5) is type 2 and not 1.
        if (m_device == nullptr)
            m_device = make_device(7, {{194, 3}, {194, 5}, {587, 3}});
        return m_device;
    }
    // A new element of the usual device, owned by the test.
    ELEMENT* make(int id, int element, int phys_impl, unsigned gid = 100) {
        KEY key = l_key(element, phys_impl);
        m_elements.push_back(std::make_unique<ELEMENT>(device(), gid, id, key));
        // The pointer stays good while more elements are made: the vector may move its unique_ptrs
        // as it grows, but not the elements they point to.
        return m_elements.back().get();
    }

    DEV_DEVICE* m_device = nullptr;                   // the usual device (in m_devices)
    std::vector<std::unique_ptr<ELEMENT>> m_elements; // elements of the test, owned
};

// Asks for validity and never for a value, since reading an unset key is an internal error. The
// last two data kinds have a single key each and need no loop. A new kind of data has to be added
// here, or the tests for empty elements will miss it.
bool l_any_valid(const ELEMENT& e) {
    for (int k = 0; k < DEV_POWER_HSSI_INT_DATA_END; ++k)
        if (e.is_valid_int_enum(static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(k)))
            return true;
    for (int k = 0; k < DEV_POWER_HSSI_BOOL_DATA_END; ++k)
        if (e.is_valid_bool_enum(static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(k)))
            return true;
    for (int k = 0; k < DEV_POWER_HSSI_DOUBLE_DATA_END; ++k)
        if (e.is_valid_double_enum(static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(k)))
            return true;
    for (int k = 0; k < DEV_POWER_HSSI_ENUM_DATA_END; ++k)
        if (e.is_valid_enum_enum(static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(k)))
            return true;
    for (int k = 0; k < DEV_POWER_HSSI_ATOM_DATA_END; ++k)
        if (e.is_valid_atom_enum(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(k)))
            return true;
    for (int k = 0; k < DEV_POWER_HSSI_ITERM_DATA_END; ++k)
        if (e.is_valid_iterm_enum(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(k)))
            return true;
    return e.is_valid_2d_int_enum(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES) ||
           e.is_valid_oterm_enum(static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(0));
}

TEST_F(HssiElementTest, NewElementBuildsTheMapAndStartsEmpty) {
    // Nothing in this test creates the type map. Constructing the first element does, for the
    // family of its device, and the static family and type count checked next are the result.
    ELEMENT* e = make(4, 194, 5, 77);
    EXPECT_EQ(7, static_cast<int>(ELEMENT::s_user_family));
    EXPECT_EQ(5, ELEMENT::get_num_element_types());
    EXPECT_EQ(2, e->get_element_type());
    EXPECT_EQ(4, e->get_element_id());
    EXPECT_EQ(77u, e->get_element_gid());
    KEY key;
    e->get_element_phys_impl_type(key);
    EXPECT_EQ(l_key(194, 5), key);
    EXPECT_FALSE(l_any_valid(*e));
    EXPECT_EQ(nullptr, e->get_parent_element());
    EXPECT_TRUE(e->get_child_elements().empty());
    // The pair (587, 570) is in the map, so the answer is an empty list. A pair that is not in the
    // map is an internal error instead.
    EXPECT_TRUE(e->get_associated_elements(l_key(587, 570)).empty());
    EXPECT_EQ(0u, e->get_static_power().size());
    // A new element has no defaults to fall back on. Even the populated flag has to be set, or
    // tested for validity, before it is read.
    EXPECT_INTERNAL_ERROR(e->get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED),
                          "DEV_POWER_HSSI_BOOL_DATA_BEGIN <= key && key < "
                          "DEV_POWER_HSSI_BOOL_DATA_END && m_bool_data_is_valid[key]");
    // Element 194 is known, but not with implementation 7. The constructor looks up the whole pair
    // and refuses to build an element without a type.
    KEY absent = l_key(194, 7);
    EXPECT_INTERNAL_ERROR(ELEMENT(device(), 1, 1, absent),
                          "iter != s_element_phys_impl_to_int_hash.end()");
}

TEST_F(HssiElementTest, KeysOutsideTheirRangeAreInternalErrors) {
    ELEMENT* e = make(0, 194, 3);
    // Key 22 is the last valid INT key and 23 the first one past the end, so the two calls pin the
    // upper limit from both sides.
    e->set_int_data(static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(22), 5);
    EXPECT_EQ(5, e->get_int_data(static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(22)));
    EXPECT_INTERNAL_ERROR(e->get_int_data(static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(23)),
                          "DEV_POWER_HSSI_INT_DATA_BEGIN <= key && key < "
                          "DEV_POWER_HSSI_INT_DATA_END");
    EXPECT_INTERNAL_ERROR(e->set_bool_data(static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(55), true),
                          "DEV_POWER_HSSI_BOOL_DATA_BEGIN <= key && key < "
                          "DEV_POWER_HSSI_BOOL_DATA_END");
    // This is the check of the lower limit. It also shows that asking for validity is no way to
    // probe a key: outside the range the question itself is an error.
    EXPECT_INTERNAL_ERROR(e->is_valid_double_enum(static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(-1)),
                          "DEV_POWER_HSSI_DOUBLE_DATA_BEGIN <= key && key < "
                          "DEV_POWER_HSSI_DOUBLE_DATA_END");
    EXPECT_INTERNAL_ERROR(e->set_enum_data(static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(14), 1),
                          "DEV_POWER_HSSI_ENUM_DATA_BEGIN <= key && key < "
                          "DEV_POWER_HSSI_ENUM_DATA_END");
    EXPECT_INTERNAL_ERROR(
        e->append_2d_int_data(static_cast<DEV_POWER_HSSI_2D_INT_DATA_ENUM>(1), {1, 2}),
        "DEV_POWER_HSSI_2D_INT_DATA_BEGIN <= key && key < DEV_POWER_HSSI_2D_INT_DATA_END");
    // The null pointer is not what fails here. Null is a legal value for an atom, as the next test
    // shows; key 2 is out of range.
    EXPECT_INTERNAL_ERROR(e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(2), nullptr),
                          "DEV_POWER_HSSI_ATOM_DATA_BEGIN <= key && key < "
                          "DEV_POWER_HSSI_ATOM_DATA_END");
    EXPECT_INTERNAL_ERROR(e->get_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(3)),
                          "DEV_POWER_HSSI_ITERM_DATA_BEGIN <= key && key < "
                          "DEV_POWER_HSSI_ITERM_DATA_END && m_iterm_data_is_valid[key]");
    EXPECT_INTERNAL_ERROR(
        e->set_oterm_data(static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(1), nullptr),
        "DEV_POWER_HSSI_OTERM_DATA_BEGIN <= key && key < DEV_POWER_HSSI_OTERM_DATA_END");
}

TEST_F(HssiElementTest, InvalidateKeepsValuesRowsParentAndConstants) {
    ELEMENT* parent = make(0, 587, 3);
    ELEMENT* e = make(1, 194, 3);
    ELEMENT* child = make(2, 194, 5);
    e->set_parent_element(parent);
    e->add_child_element(child);
    // The same element is parent and associated element at once. After the invalidation only the
    // parent link is left, so the two are kept apart.
    e->add_associated_element(parent);
    e->set_power_region_of_element(static_cast<DEV_POWER_REGION_ENUM>(7));
    e->append_static_power(l_supply(24), 2.0, 3.0, "leak");
    e->set_double_data(static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(3), 1.5);
    e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), nullptr);
    e->set_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES, {{24, 900}});
    // Validity records that a value was set, not that it is useful. A caller that finds the key
    // valid still has to allow for a null atom.
    EXPECT_TRUE(e->is_valid_atom_enum(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0)));
    EXPECT_EQ(nullptr, e->get_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0)));

    // This drops the validity flags and empties the child and associated lists. The parent, the
    // power constants, the element's own region and the table rows live on, so an element that is
    // filled again still starts with them.
    e->invalidate_all_data();
    EXPECT_FALSE(l_any_valid(*e));
    EXPECT_TRUE(e->get_child_elements().empty());
    EXPECT_TRUE(e->get_child_elements(l_key(194, 5)).empty());
    EXPECT_TRUE(e->get_associated_elements().empty());
    EXPECT_TRUE(e->get_associated_elements(l_key(587, 3)).empty());
    EXPECT_EQ(parent, e->get_parent_element());
    EXPECT_EQ(1u, e->get_static_power().size());
    DMGR_UTILITY::hb_set_current_device(device());
    // The element's own region is used only if the host names none and the first row of table 5
    // holds no 0. The row {3} meets the second condition, so the 7 set before the invalidation can
    // show.
    device()->hb_part_info()->hb_power_supply_desc(l_supply(24))->hb_set_2d_int(5, {{3}});
    EXPECT_EQ(7,
              static_cast<int>(e->get_power_region_of_element(e->get_element_gid(), l_supply(24))));

    // An append goes after the rows kept from before.
    e->append_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES, {23, 1100});
    ASSERT_TRUE(e->is_valid_2d_int_enum(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES));
    const ELEMENT::INT_TABLE expected = {{24, 900}, {23, 1100}};
    EXPECT_EQ(expected, e->get_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES));
    // A set again makes the old value visible again as the new one.
    e->set_double_data(static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(3), 2.5);
    EXPECT_EQ(2.5, e->get_double_data(static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(3)));
}

TEST_F(HssiElementTest, ChildAndAssociatedListsPerTypeAndInFull) {
    ELEMENT* e = make(0, 587, 3);
    ELEMENT* a = make(1, 194, 3);
    ELEMENT* b = make(2, 194, 5);

    // With one argument the child goes into two lists: the one for its own type and the full one.
    e->add_child_element(a);
    e->add_child_element(b);
    e->add_child_element(a); // duplicates are kept
    // With a key given, the child goes only into the list of that key, which need not be its own
    // type: b is a (194, 5) but is filed under (194, 570). Four calls thus leave three entries in
    // the full list.
    e->add_child_element(l_key(194, 570), b);
    const ELEMENT::ELEMENT_LIST all = {a, b, a};
    EXPECT_EQ(all, e->get_child_elements());
    EXPECT_EQ((ELEMENT::ELEMENT_LIST{a, a}), e->get_child_elements(l_key(194, 3)));
    EXPECT_EQ((ELEMENT::ELEMENT_LIST{b}), e->get_child_elements(l_key(194, 5)));
    EXPECT_EQ((ELEMENT::ELEMENT_LIST{b}), e->get_child_elements(l_key(194, 570)));

    // Associated elements follow the same rule, so the full list is still empty after this call
    // and fills only with the next one, which has no key.
    e->add_associated_element(l_key(587, 570), a);
    EXPECT_TRUE(e->get_associated_elements().empty());
    e->add_associated_element(b);
    EXPECT_EQ((ELEMENT::ELEMENT_LIST{b}), e->get_associated_elements());
    EXPECT_EQ((ELEMENT::ELEMENT_LIST{a}), e->get_associated_elements(l_key(587, 570)));

    EXPECT_INTERNAL_ERROR(e->get_child_elements(l_key(600, 3)),
                          "iter != s_element_phys_impl_to_int_hash.end()");
    EXPECT_INTERNAL_ERROR(e->add_associated_element(l_key(194, 9), a),
                          "iter != s_element_phys_impl_to_int_hash.end()");
}

// An element built before the map was rebuilt for a family with more types keeps arrays of the
// old size; a by-type call with a newer type is refused instead of reading past them.
TEST_F(HssiElementTest, ElementOfAnOldMapRefusesNewerTypes) {
    ELEMENT* old_element = make(0, 194, 3);
    // The new device adds element 900, and with it (900, 4) and (900, 570). The map is replaced
    // for the whole process, while old_element keeps the arrays it was built with.
    ELEMENT::create_element_type_map(make_device(9, {{194, 3}, {194, 5}, {587, 3}, {900, 4}}));
    ASSERT_GT(ELEMENT::get_num_element_types(), 5);
    // This pair was in the old map too, so its number fits the old arrays and the call works as
    // before.
    EXPECT_TRUE(old_element->get_child_elements(l_key(587, 570)).empty());
    // The new map knows this pair, so the lookup succeeds and the error comes from the check after
    // it. Without that second check the number would index past the end of the smaller arrays.
    EXPECT_INTERNAL_ERROR(old_element->get_child_elements(l_key(900, 570)),
                          "0 <= element_type && element_type < "
                          "static_cast<VANTE_HSSI_ELEMENT_TYPE>(s_num_element_types)");
}

TEST_F(HssiElementTest, CopiesOwnTheirListsAndTables) {
    ELEMENT* a = make(1, 194, 3);
    // The original is a copy held outside m_elements, so that the test can destroy it early.
    std::unique_ptr<ELEMENT> original(new ELEMENT(*make(0, 587, 3)));
    original->add_child_element(a);
    original->append_dynamic_energy(l_supply(24), 1.0, 2.0, "e");
    original->append_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES, {24, 900});

    ELEMENT copy(*original);
    // The target of the assignment starts as another type with id 5, so it has contents of its own
    // that the assignment must replace completely.
    ELEMENT assigned = *make(5, 194, 5);
    assigned = *original;
    // From here on, a copy that merely pointed at the lists or tables of the original would read
    // freed memory.
    original.reset();

    for (ELEMENT* e : {&copy, &assigned}) {
        EXPECT_EQ(0, e->get_element_id());
        EXPECT_EQ((ELEMENT::ELEMENT_LIST{a}), e->get_child_elements(l_key(194, 3)));
        EXPECT_EQ(1u, e->get_dynamic_energy().size());
        EXPECT_EQ(900, e->get_voltage(l_supply(24)));
    }
    // The copies must not share with each other either: the addition to one leaves the other with
    // its single child.
    copy.add_child_element(a);
    EXPECT_EQ(1u, assigned.get_child_elements().size());
}

TEST_F(HssiElementTest, VoltageFromTheSupplyRows) {
    struct CASE {
        const char* name;
        ELEMENT::INT_TABLE rows;
        int supply;
        int voltage; // -1: internal error "found_power_supply"
    };
    // The search runs through all the rows and keeps the last match, so 1000 replaces 900 in the
    // first case. Rows that do not have exactly two numbers are passed over, even when they begin
    // with the right supply: {24, 900, 1} alone counts as no voltage for 24.
    const CASE cases[] = {
        {"later row wins", {{24, 900}, {23, 1100}, {24, 1000}}, 24, 1000},
        {"only pairs count", {{24, 900, 1}, {24}, {23, 1100}}, 23, 1100},
        {"row of three is no match", {{24, 900, 1}}, 24, -1},
        {"supply without a row", {{23, 1100}}, 24, -1},
        {"empty rows", {}, 24, -1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ELEMENT* e = make(0, 194, 3);
        e->set_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES, c.rows);
        if (c.voltage < 0)
            EXPECT_INTERNAL_ERROR(e->get_voltage(l_supply(c.supply)), "found_power_supply");
        else
            EXPECT_EQ(c.voltage, e->get_voltage(l_supply(c.supply)));
    }
    // A table that was never set fails on its validity, before any search. Setting an empty table
    // makes it valid, and the failure then is that the supply was not found.
    EXPECT_INTERNAL_ERROR(make(0, 194, 3)->get_voltage(l_supply(24)),
                          "m_2d_int_data_is_valid[DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES]");
}

// A customer release reads a missing voltage as 0. The settings are read once per process, so
// the test reads them in a process of its own.
TEST_F(HssiElementTest, CustomerReleaseReadsMissingVoltagesAsZero) {
    // Both ways of missing a voltage are covered: an element with no table at all, and one whose
    // table has no row for supply 23. Either would be an internal error with the setting off, as
    // the test above shows.
    EXPECT_IN_FRESH_PROCESS({
        hb_cfg_set("power_customer_release", "on");
        ASSERT_TRUE(VANTE_VELMORA_INI::instance()->get_customer_release());
        ELEMENT* bare = make(0, 194, 3);
        EXPECT_EQ(0, bare->get_voltage(l_supply(24)));
        EXPECT_EQ(0, bare->get_voltage(l_supply(3)));
        ELEMENT* rows = make(1, 194, 3);
        rows->append_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES, {24, 900});
        EXPECT_EQ(900, rows->get_voltage(l_supply(24)));
        EXPECT_EQ(0, rows->get_voltage(l_supply(23)));
    });
}

TEST_F(HssiElementTest, PowerRegionFromTheHostOrTheElement) {
    // The region query takes the device from the device manager, not from the element, so it has
    // to be made current first.
    DMGR_UTILITY::hb_set_current_device(device());
    DEV_POWER_SUPPLY_DESC* desc = device()->hb_part_info()->hb_power_supply_desc(l_supply(24));
    struct CASE {
        const char* name;
        int host_region; // the host's answer (0 = none)
        std::vector<std::vector<int>> table5;
        bool own_set; // whether the element's own region is set to 9
        int expected;
    };
    // The sources are asked in order. An answer from the host wins, so 4 beats the element's own
    // 9. Next, a 0 anywhere in the first row of table 5 gives region 0; later rows do not count,
    // so {3, 5}, {0} still leads to 9. The element's own region comes last and is -1 until it is
    // set.
    const CASE cases[] = {
        {"host answers", 4, {{0}}, true, 4},
        {"first row holds 0", 0, {{3, 0}, {5}}, true, 0},
        {"first row without 0", 0, {{3, 5}, {0}}, true, 9},
        {"own region never set", 0, {{3, 5}}, false, -1},
        {"empty first row", 0, {{}}, true, 9},
        {"no rows", 0, {}, true, 9},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The region is written in each case, even when it is 0, because the 4 of the first case
        // would otherwise stay with the host and answer for the rest.
        CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(
            100, l_supply(24), static_cast<DEV_POWER_REGION_ENUM>(c.host_region));
        desc->hb_set_2d_int(5, c.table5);
        ELEMENT* e = make(0, 194, 3);
        if (c.own_set)
            e->set_power_region_of_element(static_cast<DEV_POWER_REGION_ENUM>(9));
        EXPECT_EQ(c.expected, static_cast<int>(e->get_power_region_of_element(100, l_supply(24))));
    }

    ELEMENT* e = make(0, 194, 3);
    EXPECT_INTERNAL_ERROR(e->get_power_region_of_element(100, l_supply(25)), "power_supply_desc");
    // The three failures go step by step towards the root: no descriptor for the supply, then no
    // part information, then no current device. The host names no region for supply 24 at this
    // point, so the query cannot return before it needs them.
    device()->hb_set_present(HB_DEVICE_PART_INFO, false);
    EXPECT_INTERNAL_ERROR(e->get_power_region_of_element(100, l_supply(24)), "part_info_db");
    DMGR_UTILITY::hb_set_current_device(nullptr);
    EXPECT_INTERNAL_ERROR(e->get_power_region_of_element(100, l_supply(24)), "device");
}

// ---- Dump ---------------------------------------------------------------------------------------

std::string l_dump(const ELEMENT& e, VANTE_SA_DATA* sa_data) {
    // The dump goes to a real file because write_debug_info takes an ofstream. The temporary
    // directory has to live until the text has been read back.
    HB_TEMP_CWD dir;
    {
        // The inner block closes the stream, so that buffered text is in the file before it is
        // read.
        std::ofstream out(dir.file("element.dump"));
        e.write_debug_info(&out, sa_data);
    }
    return dir.read("element.dump");
}

TEST_F(HssiElementTest, DumpOfABareElement) {
    ELEMENT* e = make(3, 194, 3, DEV_ILLEGAL_GLOBAL_ID);
    l_expect_golden("element_bare", l_dump(*e, nullptr));

    // A null stream or one that is not open gets nothing and nothing fails.
    e->write_debug_info(nullptr, nullptr);
    // The stream is constructed without a file name and never opened. The call must not write to
    // it or open it on its own.
    std::ofstream closed;
    e->write_debug_info(&closed, nullptr);
    EXPECT_FALSE(closed.is_open());
}

TEST_F(HssiElementTest, DumpWithDataTreeAndActivity) {
    HB_DESIGN design;
    HB_LCELL driver = design.add_lcell("drv");
    HB_LCELL sink = design.add_lcell("snk");
    HB_LCELL load = design.add_lcell("load");
    // Two cells in a row give the sink an input with a source and an output with a load, so both
    // of its terminals are usable in the dump.
    design.connect(driver.out, sink.in[0]);
    design.connect(sink.out, load.in[0]);
    VANTE_SA_DATA store(design.chip_entry(), design.cap());
    // An input has no rate of its own. The rate of the sink's input is that of the output driving
    // it, 2.0e6, against 5.0e5 on the sink's output, so the two cannot be mixed up in the text.
    store.get_output_signal_data(driver.out)->set_toggle_rate(2.0e6f);
    store.get_output_signal_data(sink.out)->set_toggle_rate(5.0e5f);

    ELEMENT* parent = make(0, 587, 3, 10);
    ELEMENT* e = make(1, 194, 3, 11);
    ELEMENT* c1 = make(2, 194, 5, 12);
    ELEMENT* c2 = make(3, 194, 3, 13);
    e->set_parent_element(parent);
    e->add_associated_element(parent);
    // Filed under a key only, this association is in the list of (587, 570) but not in the full
    // list. The children below are filed both ways, so the dump has lists whose contents differ.
    e->add_associated_element(l_key(587, 570), parent);
    for (ELEMENT* child : {c1, c2}) {
        e->add_child_element(child);
        e->add_child_element(l_key(194, 570), child);
    }
    e->set_int_data(DEV_POWER_HSSI_INT_LOCATION_X, 4);
    e->set_int_data(DEV_POWER_HSSI_INT_LOCATION_Y, 17);
    e->set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
    // A flag set to false is valid data, unlike one that was never set.
    e->set_bool_data(static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(27), false);
    // One third has no finite decimal form, so the expected text also fixes how many digits the
    // dump prints.
    e->set_double_data(static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(3), 1.0 / 3.0);
    e->set_enum_data(DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE, 12);
    // Supply 5 has a voltage but no power entry below, while 24 has two entries and 23 has one.
    // The dump thus meets supplies with none, one and several contributions.
    e->set_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES, {{24, 900}, {23, 1100}, {5, 1200}});
    e->append_dynamic_energy(l_supply(24), 2.0, 1.5e-12, "serializer");
    e->append_dynamic_energy(l_supply(24), 1.0, 1.0e-12, "clock tree");
    e->append_static_power(l_supply(23), 0.5, 0.004, "bias");
    e->set_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(0), sink.in[0]);
    e->set_oterm_data(static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(0), sink.out);
    l_expect_golden("element_full", l_dump(*e, &store));

    // Without the activity store there is no toggle-rate line and the dynamic power is 0.
    l_expect_golden("element_full_no_activity", l_dump(*e, nullptr));

    // Only an output terminal: its own toggle rate.
    ELEMENT* out_only = make(4, 194, 3, 14);
    out_only->set_oterm_data(static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(0), driver.out);
    // The search text includes the empty line after the rate, so the spacing of the block is
    // tested along with the number.
    EXPECT_NE(std::string::npos,
              l_dump(*out_only, &store).find("   OUTPUT_TOGGLE_RATE = 2e+06\n\n"));

    // An input that no source drives is no power terminal.
    ELEMENT* bad = make(5, 194, 3, 15);
    // The second input of the sink is not connected. Having no input terminal at all is fine for
    // the dump, but one that is stored must have a source, or there would be no rate to print.
    bad->set_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(0), sink.in[1]);
    EXPECT_INTERNAL_ERROR(l_dump(*bad, &store),
                          "input_port == NULL || ::vante_is_valid_power_term( input_port )");
}

TEST_F(HssiElementTest, DumpRefusesSupplyRowsThatAreNoPairs) {
    ELEMENT* e = make(0, 194, 3);
    // The voltage query skips rows of the wrong length, but the dump insists on pairs. One bad row
    // is enough to stop it, even after a good one.
    e->set_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES, {{24, 900}, {23}});
    EXPECT_INTERNAL_ERROR(l_dump(*e, nullptr), "power_supplies_sub_info.size() == 2");
}

} // namespace
