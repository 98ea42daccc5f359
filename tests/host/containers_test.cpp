// Containers: BXT_HASH sizing, growth and its documented iteration order, the library's hash
// functions, copies and nested tables on the tracked allocator; the bool vector, the enum type
// base and the regular expression.
#include "hostlib_containers/bxt_bool_vector.h"
#include "hostlib_containers/bxt_enum_type.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_containers/bxt_regexp.h"
#include "testsupport/host_test.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The hash table gets most of the checks, because its bucket counts and iteration order are fixed
// behaviour here: a change to the growth rule, a hash function or the chain order alters the order
// in which callers see entries. Keys go through BXT_OPS to a bucket number, new entries join the
// tail of that bucket's chain, and iteration walks the buckets upwards. The remaining tests cover
// the bool vector's word edges, the enum base and the search result of the regular expression.
class ContainersTest : public HostTest {};

enum l_colour { l_red = 3, l_green = 70 };
// The macro defines a class derived from BXT_ENUM_TYPE, which EnumTypeStartsAtZero uses through
// both types.
BXT_DECLARE_ENUM_TYPE(HB_TEST_ENUM);

// Takes the table by const reference, so it walks with const iterators and cannot add entries by
// accident.
template <class TABLE> std::vector<unsigned> l_keys_in_order(const TABLE& table) {
    std::vector<unsigned> keys;
    for (typename TABLE::const_iterator it = table.begin(); it != table.end(); ++it)
        keys.push_back(it->first);
    return keys;
}

TEST_F(ContainersTest, SizingStartsAt61AndGrowsByHalf) {
    EXPECT_EQ(61u, bxt_hash_initial_size());
    // Each size is the previous one plus its half, rounded down: 61 + 30 = 91, 91 + 45 = 136, 136
    // + 68 = 204, 204 + 102 = 306.
    const unsigned sizes[] = {61, 91, 136, 204, 306};
    for (size_t i = 0; i + 1 < sizeof(sizes) / sizeof(sizes[0]); ++i)
        EXPECT_EQ(sizes[i + 1], bxt_hash_next_size(sizes[i]));
    // Half of 1 rounds down to 0, so the plain rule would stay at 1 for good; the result must
    // still grow.
    EXPECT_EQ(2u, bxt_hash_next_size(1));
}

TEST_F(ContainersTest, TableGrowsWhenItHoldsMoreEntriesThanBuckets) {
    struct CASE {
        unsigned entries;
        unsigned buckets;
    };
    // Growth comes only when entries exceed buckets: 61 entries fit in 61 buckets, and the 62nd
    // makes it 91. In the same way the 92nd gives 136 and the 137th gives 204.
    const CASE cases[] = {{0, 61}, {61, 61}, {62, 91}, {91, 91}, {92, 136}, {137, 204}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.entries);
        BXT_HASH<unsigned, unsigned> table;
        for (unsigned k = 0; k < c.entries; ++k)
            table[k * 13] = k;
        EXPECT_EQ(c.entries, table.size());
        EXPECT_EQ(c.buckets, table.bucket_count());
        // Looks up each key again, since growing moves entries to other buckets.
        for (unsigned k = 0; k < c.entries; ++k)
            ASSERT_EQ(k, table.find(k * 13)->second);
    }
}

TEST_F(ContainersTest, IterationIsByBucketThenInsertionOrderWithinAChain) {
    BXT_HASH<unsigned, int> table;
    // 127, 5 and 66 share bucket 5 of 61; 1 has bucket 1; 60 is the last bucket.
    for (unsigned key : {127u, 60u, 5u, 66u, 1u})
        table[key] = 0;
    // Bucket 1 comes first although its key was inserted last. The chain of bucket 5 keeps its
    // insertion order 127, 5, 66 and is not sorted by key.
    EXPECT_EQ((std::vector<unsigned>{1, 127, 5, 66, 60}), l_keys_in_order(table));

    table.erase(5u);
    table[5] = 1; // re-inserted: now at the tail of its chain
    EXPECT_EQ((std::vector<unsigned>{1, 127, 66, 5, 60}), l_keys_in_order(table));
}

TEST_F(ContainersTest, GrowingKeepsTheOrderOfEntriesThatShareABucket) {
    // 3, 5554 and 11105 meet in bucket 3 both of 61 and of 91 buckets (5551 = 61 * 91).
    BXT_HASH<unsigned, int> table;
    // The keys are inserted out of numeric order, so a rehash that sorted or reversed the chain
    // would show.
    for (unsigned key : {11105u, 3u, 5554u})
        table[key] = 0;
    // Filler keys are added until the 62nd entry makes the table grow. They run from 100 to 158,
    // which leaves 9 to 67 modulo 91, so none of them joins the chain of bucket 3.
    for (unsigned key = 100; table.bucket_count() == 61; ++key)
        table[key] = 0;
    EXPECT_EQ(91u, table.bucket_count());
    std::vector<unsigned> order = l_keys_in_order(table);
    std::vector<unsigned> chain;
    for (unsigned key : order)
        if (key % 91 == 3)
            chain.push_back(key);
    EXPECT_EQ((std::vector<unsigned>{11105, 3, 5554}), chain);
    // Buckets ascend.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(order[i - 1] % 91, order[i] % 91);
}

TEST_F(ContainersTest, LibraryHashFunctions) {
    int object = 0;
    int* pointer = &object;
    // Integers and enums hash to their own value, so with small keys the bucket is simply the key
    // modulo the bucket count.
    EXPECT_EQ(7u, BXT_OPS<unsigned short>::hash(7));
    EXPECT_EQ(70u, BXT_OPS<l_colour>::hash(l_green));
    EXPECT_EQ(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(pointer) >> 3),
              BXT_OPS<int*>::hash(pointer));
    // Strings start from 0 and, for each character, multiply by 31 and add its code: "ab" gives 97
    // * 31 + 98 = 3105. Both string types must agree.
    EXPECT_EQ(97u * 31u + 98u, BXT_OPS<std::string>::hash("ab"));
    EXPECT_EQ(97u * 31u + 98u, BXT_OPS<MEM_STL_STRING>::hash(MEM_STL_STRING("ab")));
    EXPECT_EQ(0u, BXT_OPS<std::string>::hash(""));
    // A pair's hash is seven times the first hash plus the second, here 4 * 7 + 9 = 37, so
    // swapping the members changes it.
    EXPECT_EQ(4u * 7u + 9u, (BXT_OPS<std::pair<unsigned, int>>::hash(std::make_pair(4u, 9))));
    EXPECT_TRUE((BXT_OPS<std::pair<unsigned, int>>::equal({4u, 9}, {4u, 9})));
    EXPECT_FALSE((BXT_OPS<std::pair<unsigned, int>>::equal({4u, 9}, {9u, 4})));
}

TEST_F(ContainersTest, InsertFindEraseAndClear) {
    BXT_HASH<MEM_STL_STRING, int> table;
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(table.insert(std::make_pair(MEM_STL_STRING("a"), 1)).second);
    std::pair<BXT_HASH<MEM_STL_STRING, int>::iterator, bool> again =
        table.insert(std::make_pair(MEM_STL_STRING("a"), 2));
    EXPECT_FALSE(again.second);
    EXPECT_EQ(1, again.first->second); // insert leaves an existing value alone
    EXPECT_EQ(0, table["b"]);          // operator[] adds a value-initialised entry
    table["b"] = 5;
    // A const table has to use find, which reports a missing key as end() and adds nothing.
    const BXT_HASH<MEM_STL_STRING, int>& view = table;
    EXPECT_EQ(5, view.find("b")->second);
    EXPECT_TRUE(view.find("c") == view.end());
    EXPECT_EQ(1u, table.erase("a"));
    EXPECT_EQ(0u, table.erase("a"));
    EXPECT_EQ(1u, table.size());

    // The number at the end makes all 100 keys distinct. With "b" the table holds 101 entries and
    // has grown to 136 buckets, so the check after clear() can tell a kept size from a return to
    // 61.
    for (unsigned k = 0; k < 100; ++k)
        table[MEM_STL_STRING(1, static_cast<char>('A' + k % 50)) + std::to_string(k).c_str()] = 1;
    unsigned buckets = table.bucket_count();
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(buckets, table.bucket_count());
    EXPECT_TRUE(table.begin() == table.end());
}

TEST_F(ContainersTest, EraseWhileIteratingReturnsTheNextEntry) {
    BXT_HASH<unsigned, int> table;
    for (unsigned k = 0; k < 200; ++k)
        table[k] = static_cast<int>(k);
    // The loop header has no increment: erase already returns the following entry, and stepping on
    // from an erased one would use a removed node. With 204 buckets each of the 200 keys has a
    // bucket to itself, so every erase must look for the next entry in a later bucket.
    for (BXT_HASH<unsigned, int>::iterator it = table.begin(); it != table.end();) {
        if (it->first % 2 == 0)
            it = table.erase(it);
        else
            ++it;
    }
    EXPECT_EQ(100u, table.size());
    for (const auto& entry : table)
        EXPECT_EQ(1u, entry.first % 2);
}

TEST_F(ContainersTest, CopiesAreDeepAndIterateInTheSameOrder) {
    typedef BXT_HASH<MEM_STL_STRING, double> ROW;
    BXT_HASH<std::pair<unsigned, unsigned>, ROW> cells;
    for (unsigned supply = 0; supply < 30; ++supply)
        for (unsigned region = 0; region < 4; ++region)
            cells[std::make_pair(supply, region)]["column"] = supply * 10.0 + region;

    // Copy construction and assignment are separate code paths, so both are compared with the
    // source.
    BXT_HASH<std::pair<unsigned, unsigned>, ROW> copy(cells);
    BXT_HASH<std::pair<unsigned, unsigned>, ROW> assigned;
    assigned = cells;
    for (const auto* other : {&copy, &assigned}) {
        EXPECT_EQ(cells.bucket_count(), other->bucket_count());
        auto a = cells.begin();
        auto b = other->begin();
        // Walks both tables in step; the check after the loop makes sure that neither ends early.
        for (; a != cells.end() && b != other->end(); ++a, ++b)
            EXPECT_EQ(a->first, b->first);
        EXPECT_TRUE(a == cells.end() && b == other->end());
    }
    // The inner table must be copied too: the source cell keeps 1 * 10 + 1 = 11 after the copy's
    // cell changes.
    copy[std::make_pair(1u, 1u)]["column"] = -1.0;
    EXPECT_EQ(11.0, cells[std::make_pair(1u, 1u)]["column"]);
}

TEST_F(ContainersTest, TablesLiveOnTheContainerAllocator) {
    size_t before = MEM_MANAGER::hb_live_blocks("STL");
    {
        BXT_HASH<int*, std::vector<int>> table;
        // Only the addresses of these elements matter, as three distinct pointer keys.
        int keys[3] = {};
        for (int& key : keys)
            table[&key].push_back(1);
        EXPECT_GE(MEM_MANAGER::hb_live_blocks("STL"), before + 4); // buckets and three nodes
    }
    // The count must return to its starting value, or the table has leaked a block.
    EXPECT_EQ(before, MEM_MANAGER::hb_live_blocks("STL"));
}

TEST_F(ContainersTest, BoolVector) {
    // 40 bits need more than 32, so bits 33 and 39 would expose a shift done in a 32-bit type.
    BXT_BOOL_VECTOR bits(40);
    EXPECT_EQ(40u, bits.size());
    for (size_t i = 0; i < bits.size(); ++i)
        EXPECT_FALSE(bits.get_bit(i));
    bits.set_bit(0, true);
    bits.set_bit(33, true);
    bits.set_bit(39);
    bits.set_bit(33, false);
    EXPECT_TRUE(bits.get_bit(0));
    EXPECT_FALSE(bits.get_bit(33));
    EXPECT_TRUE(bits.get_bit(39));
    EXPECT_EQ((uint64_t{1} << 39) | 1u, bits.get_low_bits());
    // The index equal to the size is the first one out of range, for reading and writing alike.
    EXPECT_INTERNAL_ERROR(bits.get_bit(40), "index < size()");
    EXPECT_INTERNAL_ERROR(bits.set_bit(40, true), "index < size()");

    // A wide vector: bits on both sides of 64 and of the later word edges are independent.
    BXT_BOOL_VECTOR wide(130);
    // The indexes sit on both sides of the edges at 64 and 96, plus the first and last bit.
    const size_t set[] = {0, 63, 64, 95, 96, 129};
    for (size_t i : set)
        wide.set_bit(i);
    wide.set_bit(64, false);
    // The low word holds bits 0 and 63 only: the bits from 64 on live apart.
    EXPECT_EQ((uint64_t{1} << 63) | 1u, wide.get_low_bits());
    for (size_t i = 0; i < wide.size(); ++i)
        EXPECT_EQ(i == 0 || i == 63 || i == 95 || i == 96 || i == 129, wide.get_bit(i)) << i;
    EXPECT_INTERNAL_ERROR(wide.get_bit(130), "index < size()");

    // One failure is armed: the first new yields null without running the constructor, and the
    // second succeeds.
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_EQ(nullptr, new ("VANTE_EXTERNAL", "containers_test") BXT_BOOL_VECTOR(10));
    BXT_BOOL_VECTOR* owned = new ("VANTE_EXTERNAL", "containers_test") BXT_BOOL_VECTOR(10);
    ASSERT_NE(nullptr, owned);
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    delete owned;
}

TEST_F(ContainersTest, EnumTypeStartsAtZero) {
    HB_TEST_ENUM value;
    EXPECT_EQ(0, value.get_value());
    // Writing through the base reference must show in the derived object, as there is a single
    // stored value.
    BXT_ENUM_TYPE& base = value;
    base.set_value(812);
    EXPECT_EQ(812, value.get_value());
    EXPECT_EQ(5, HB_TEST_ENUM(5).get_value());
}

TEST_F(ContainersTest, RegexpSearchGivesTheMatchStart) {
    struct CASE {
        const char* text;
        bool found;
        int start;
    };
    // "$Header: " is nine characters long, so the match starts at 9. Null text counts as no match
    // and is not an error.
    const CASE cases[] = {{"$Header: //orix/rel/1.0/vante $", true, 9},
                          {"//orix/rel/x", true, 0},
                          {"$Header: //orix/main/vante $", false, -1},
                          {"", false, -1},
                          {nullptr, false, -1}};
    BXT_REGEXP regexp("//orix/rel");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        // 99 is neither result, so a miss must actively store -1.
        int start = 99;
        EXPECT_EQ(c.found, regexp.search(c.text, &start));
        EXPECT_EQ(c.start, start);
    }
    // A malformed pattern is reported on construction, before any search.
    EXPECT_INTERNAL_ERROR(BXT_REGEXP("(unclosed"), "valid regular expression");
}

} // namespace
