// Tests of the element-type map: type numbering from the device's table 20, the "any
// implementation" pairs, the strip pass of the families that have one, rebuilds by family, the
// key hash, and the internal errors of absent keys and types. The map is process-wide: every test
// ends by emptying it again.
#include "hostlib_device/dev_device.h"
#include "hostlib_devicetext/dstr.h"
#include "hostlib_reports/msg.h"
#include "power/vante/vante_hssi_element.h"
#include "tests/models/hssi_family_test.h"
#include "testsupport/host_test.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

typedef VANTE_HSSI_ELEMENT MAP;
typedef VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY KEY;

// Takes plain ints so that cases can use the numbers of table 20 directly. The casts check
// nothing, and the hash test relies on that to build a key with element -1.
KEY l_key(int element, int phys_impl) {
    return KEY(static_cast<DEV_ELEMENT_ENUM>(element), static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl));
}

// The map's keys in type order, as (element, phys_impl) pairs.
std::vector<std::pair<int, int>> l_types() {
    // The position in this list is the type number, so comparing the whole list checks contents,
    // numbering and absence of duplicates at once.
    std::vector<std::pair<int, int>> types;
    for (const KEY& key : MAP::get_element_phys_impl_vector())
        types.emplace_back(static_cast<int>(key.element), static_cast<int>(key.phys_impl));
    return types;
}

// Each test ends with the map emptied again.
class HssiElementTypeMapTest : public HB_TYPE_MAP_TEST {};

TEST_F(HssiElementTypeMapTest, TypesFromTable20) {
    struct CASE {
        const char* name;
        std::vector<std::vector<int>> rows;
        std::vector<std::pair<int, int>> types;
    };
    // Types are numbered by first appearance, and the first row of a kind also adds its pair with
    // 570 right behind it. In the first case {194, 3} gets type 0, {194, 570} type 1, {194, 5}
    // only type 2, and {587, 3} with its 570 pair types 3 and 4.
    const CASE cases[] = {
        {"two kinds",
         {{194, 3}, {194, 5}, {587, 3}},
         {{194, 3}, {194, 570}, {194, 5}, {587, 3}, {587, 570}}},
        {"any pair in the table keeps its first type",
         {{194, 570}, {194, 3}, {194, 570}},
         {{194, 570}, {194, 3}}},
        {"short rows skipped, extra ints ignored",
         {{}, {692}, {692, 4, 99, 100}, {692, 4}},
         {{692, 4}, {692, 570}}},
        {"empty table", {}, {}},
    };
    // Each case needs a family of its own, because a second call with the same family would keep
    // the previous case's map.
    int family = 1;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        MAP::create_element_type_map(make_device(family++, c.rows));
        EXPECT_EQ(c.types, l_types());
        EXPECT_EQ(static_cast<int>(c.types.size()), MAP::get_num_element_types());
        // Checks both directions: key to type through the hash, and type back to key through the
        // vector.
        for (size_t t = 0; t < c.types.size(); ++t) {
            const KEY key = l_key(c.types[t].first, c.types[t].second);
            EXPECT_EQ(static_cast<int>(t), MAP::get_hssi_element_type(key));
            KEY out;
            MAP::get_element_phys_impl_key(out, static_cast<int>(t));
            EXPECT_TRUE(out == key);
        }
    }
}

TEST_F(HssiElementTypeMapTest, StripImplementationsOfSomeFamilies) {
    // Of these four names, only the one of 40 adds a type: 300 is already in the table, 1 is left
    // out although its name contains HSSI_STRIP, and 41 does not contain it. The text may stand
    // anywhere in the name, as X_HSSI_STRIP shows.
    hb_dstr_set_debug_string(static_cast<DEV_PHYS_IMPL_ENUM>(300), "HSSI_STRIP_A");
    hb_dstr_set_debug_string(static_cast<DEV_PHYS_IMPL_ENUM>(40), "X_HSSI_STRIP");
    hb_dstr_set_debug_string(static_cast<DEV_PHYS_IMPL_ENUM>(1), "HSSI_STRIP_NOT_WALKED");
    hb_dstr_set_debug_string(static_cast<DEV_PHYS_IMPL_ENUM>(41), "HSSI_STRAP");
    for (int family : {48, 9, 8, 17}) {
        SCOPED_TRACE(family);
        MAP::create_element_type_map(make_device(family, {{699, 300}, {194, 3}}));
        // The strip pass runs after the table rows, so {699, 40} comes last, as type 4, and the
        // table's own types keep their numbers.
        EXPECT_EQ((std::vector<std::pair<int, int>>{
                      {699, 300}, {699, 570}, {194, 3}, {194, 570}, {699, 40}}),
                  l_types());
        EXPECT_EQ(5, MAP::get_num_element_types());
    }
    // Family 7 has no strip pass: the same table and names give just the four types from the rows.
    MAP::create_element_type_map(make_device(7, {{699, 300}, {194, 3}}));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{699, 300}, {699, 570}, {194, 3}, {194, 570}}),
              l_types());
}

TEST_F(HssiElementTypeMapTest, RebuiltOnlyWhenTheFamilyChanges) {
    MAP::create_element_type_map(make_device(7, {{194, 3}}));
    EXPECT_EQ(7, MAP::s_user_family);
    // Another device of the same family changes nothing, even with another table or none.
    DEV_DEVICE* no_table = make_device(7, {});
    // With the table removed, a rebuild would raise an internal error, so the next call also shows
    // that the family is compared before the table is read.
    no_table->hb_basic_info()->hb_remove(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS);
    MAP::create_element_type_map(no_table);
    MAP::create_element_type_map(make_device(7, {{587, 1}}));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{194, 3}, {194, 570}}), l_types());
    // Another family rebuilds from scratch.
    MAP::create_element_type_map(make_device(42, {{587, 1}}));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{587, 1}, {587, 570}}), l_types());
    EXPECT_FALSE(MAP::element_phys_impl_key_exists(l_key(194, 3)));
    EXPECT_EQ(2, MAP::get_num_element_types());
}

TEST_F(HssiElementTypeMapTest, AbsentKeysTypesAndTables) {
    MAP::create_element_type_map(make_device(7, {{194, 3}}));
    EXPECT_FALSE(MAP::element_phys_impl_key_exists(l_key(194, 5)));
    EXPECT_TRUE(MAP::element_phys_impl_key_exists(l_key(194, 570)));
    EXPECT_INTERNAL_ERROR(MAP::get_hssi_element_type(l_key(194, 5)),
                          "iter != s_element_phys_impl_to_int_hash.end()");
    // The map belongs to the transceiver element and reports with the element's source.
    EXPECT_EQ("power/vante/vante_hssi_info", MSG_INTERNAL_ERROR::hb_last().file);
    struct CASE {
        int type;
        bool exists;
    };
    // One row gives two types, 0 and 1, so -1 and 2 are the nearest values outside the range.
    for (const CASE& c : {CASE{-1, false}, CASE{0, true}, CASE{1, true}, CASE{2, false}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.exists, MAP::hssi_element_type_exists(c.type));
        if (!c.exists) {
            KEY out;
            EXPECT_INTERNAL_ERROR(
                MAP::get_element_phys_impl_key(out, c.type),
                "0 <= element_type && element_type < "
                "static_cast<VANTE_HSSI_ELEMENT_TYPE>(s_int_to_element_phys_impl_vector.size())");
        }
    }

    // The family must differ from the 7 built above, otherwise the call would return before it
    // checks the table.
    DEV_DEVICE* no_table = make_device(8, {});
    no_table->hb_basic_info()->hb_remove(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS);
    EXPECT_INTERNAL_ERROR(
        MAP::create_element_type_map(no_table),
        "dev_basic_info->is_valid_2d_int_enum(DEV_BASIC_INFO_2D_INT_POWER_HSSI_ELEMENTS)");
    EXPECT_INTERNAL_ERROR(MAP::create_element_type_map(nullptr), "device != NULL");
}

TEST_F(HssiElementTypeMapTest, KeyHashAndManyTypes) {
    struct CASE {
        int element;
        int phys_impl;
        unsigned hash;
    };
    // The element is shifted both ways and combined, then the implementation is XORed in
    // unshifted. For {194, 3}: 48 | 776 = 824, and 824 ^ 3 = 827. Element -1 sets every bit.
    const CASE cases[] = {
        {194, 3, ((194u >> 2) | (194u << 2)) ^ 3u},
        {699, 570, ((699u >> 2) | (699u << 2)) ^ 570u},
        {0, 7, 7u},
        {-1, 0, 0xFFFFFFFFu},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(c.hash,
                  BXT_VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY_OPS::hash(l_key(c.element, c.phys_impl)));
    }
    // 200 implementations of one kind: types stay in order past the table's growth.
    std::vector<std::vector<int>> rows;
    for (int p = 0; p < 200; ++p)
        rows.push_back({1786, p});
    MAP::create_element_type_map(make_device(9, rows));
    // The 200 rows share one kind, so they add a single 570 pair: 201 types.
    ASSERT_EQ(201, MAP::get_num_element_types());
    EXPECT_EQ(1, MAP::get_hssi_element_type(l_key(1786, 570)));
    // Implementation 0 has type 0 and the 570 pair takes type 1, which moves each later
    // implementation p to type p + 1.
    for (int p = 1; p < 200; ++p)
        ASSERT_EQ(p + 1, MAP::get_hssi_element_type(l_key(1786, p)));
}

} // namespace
