// Tests of the host's wide times: exact parsing with rounding, overflow, text form, ownership.
#include "hostlib_widetime/big_time.h"
#include "testsupport/host_test.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Feeds fixed texts and picosecond counts through BIG_TIME and compares the validity flag, the
// stored 64-bit count and the printed form. Parsing and printing meet at that count: text becomes
// picoseconds, and printing turns them back into nanoseconds. The allocation test depends on
// order, since it counts live blocks before deleting and arms the allocation failure last.
class WidetimeTest : public HostTest {};

TEST_F(WidetimeTest, ParsesTimeTexts) {
    struct CASE {
        const char* text;
        bool valid;
        // Rejected texts expect 0 here, so a failed parse must not leave a partial number behind.
        std::int64_t ps;
    };
    // A number without a unit counts as nanoseconds, so "10" gives 10000. The range check must
    // follow rounding: 9223372036854775807.5 has a whole part that fits, but the half carries it
    // one past the maximum.
    const CASE cases[] = {
        {"10 ns", true, 10000},
        {"10ns", true, 10000},
        {"10", true, 10000},
        {"  2 ms  ", true, 2000000000},
        {"1.5 us", true, 1500000},
        {"1 s", true, 1000000000000},
        {"3 ps", true, 3},
        {"10 NS", true, 10000},
        {".5 ns", true, 500},
        {"5.", true, 5000},
        {"0", true, 0},
        {"1500 fs", true, 2}, // 1.5 ps rounds up
        {"1499 fs", true, 1},
        {"0.0005 ns", true, 1}, // half a picosecond rounds up
        {"0.000499999 ns", true, 0},
        {"0.1 fs", true, 0},
        {"9223372036854775807 ps", true, std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808 ps", false, 0},
        {"9223372036854775807.5 ps", false, 0}, // rounding would overflow
        {"9223373 s", false, 0},
        {"1000000000000000000000000000000000000000000 fs", false, 0},
        {"1e3 ns", false, 0},
        {"-5 ns", false, 0},
        {"+5 ns", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {".", false, 0},
        {"ns", false, 0},
        {"10 ns x", false, 0},
        {"10 n s", false, 0},
        {"10 hours", false, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        BIG_TIME time(c.text, true);
        EXPECT_EQ(c.valid, time.hb_is_valid());
        EXPECT_EQ(c.ps, time.get_storage_number());
        EXPECT_EQ(c.ps, time.convert_to_tsm_delay());
    }
    BIG_TIME null_text(nullptr, true);
    EXPECT_FALSE(null_text.hb_is_valid());
    EXPECT_EQ(0, null_text.get_storage_number());
}

TEST_F(WidetimeTest, PrintsNanoseconds) {
    struct CASE {
        std::int64_t ps;
        const char* text;
    };
    // Trailing zeros of the fraction are dropped, leading ones kept: 10500 gives 10.5, 1 gives
    // 0.001. The minimum is included because its magnitude does not fit a signed 64-bit integer,
    // so plain negation would overflow.
    const CASE cases[] = {
        {10000, "10 ns"},
        {10500, "10.5 ns"},
        {123456, "123.456 ns"},
        {1, "0.001 ns"},
        {0, "0 ns"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775.808 ns"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, BIG_TIME::hb_from_storage_number(c.ps).to_string(0));
    }
    EXPECT_EQ("10.5 ns", BIG_TIME("10500 ps", true).to_string(0));
    // An invalid time stores 0, so printing must look at validity first or this would read "0 ns".
    EXPECT_EQ("invalid time", BIG_TIME("soon", true).to_string(0));
}

TEST_F(WidetimeTest, CopiesAndTrackedAllocation) {
    const BIG_TIME original("20 ns", true);
    BIG_TIME copy = original;
    EXPECT_EQ(20000, copy.get_storage_number());
    // Assignment carries the invalid state over too, and the source of the earlier copy stays
    // valid.
    copy = BIG_TIME("bad", true);
    EXPECT_FALSE(copy.hb_is_valid());
    EXPECT_TRUE(original.hb_is_valid());

    BIG_TIME* owned = new ("widetime_test") BIG_TIME("1 us", true);
    ASSERT_NE(nullptr, owned);
    // The block is counted under "HOST", not under the tag given to new.
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("HOST"));
    delete owned;
    // The next tracked allocation yields null, and the new expression then skips the constructor.
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_EQ(nullptr, new ("widetime_test") BIG_TIME("1 us", true));
}

TEST_F(WidetimeTest, UnsignedDecimalText) {
    EXPECT_EQ("0", big_ulong64_to_string(0));
    EXPECT_EQ("18446744073709551615",
              big_ulong64_to_string(std::numeric_limits<std::uint64_t>::max()));
}

} // namespace
