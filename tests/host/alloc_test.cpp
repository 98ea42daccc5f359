// Tracked allocation: live counts per module, size classes, failure injection, misuse checks and
// what a reset keeps.
#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_reset.h"
#include "testsupport/host_test.h"

#include <cstdint>
#include <cstring>

namespace {

// Drives the allocation wrappers, the class operators and the tracked containers, and checks them
// through the counters and hooks of MEM_MANAGER. Live counts, the allocation count and the armed
// failure are shared by the whole process, not kept per test. A reset keeps live blocks, so tests
// have to free what they allocate, or the exact counts in later tests would be off. Injection is
// armed with hb_fail_after just before the allocation that should fail.
class AllocTest : public HostTest {};

// The constructor increments a counter owned by the caller, so a test can tell whether it ran even
// when new yields null and there is no object to inspect.
struct TRACKED_OBJECT {
    MEM_CLASS_OPERATORS("VANTE")
    explicit TRACKED_OBJECT(int* constructed) { ++*constructed; }
    int m_payload[6] = {}; // some bytes to allocate
};

TEST_F(AllocTest, LiveCountsFollowAllocationAndFreeForEverySizeClass) {
    struct CASE {
        const char* name;
        size_t size;
    };
    // The sizes sit on both sides of the limits: 16 and 17 fall into different classes, and 256
    // and 257 separate small blocks from large ones.
    const CASE cases[] = {{"empty", 0},       {"one byte", 1},        {"one class", 16},
                          {"next class", 17}, {"largest small", 256}, {"first large", 257},
                          {"large", 4096}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        void* a = mem_malloc_wrapper(c.size, "VANTE", "alloc_test");
        void* b = mem_malloc_wrapper(c.size, "VANTE", "alloc_test");
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, b);
        // Holds for size 0 too: empty requests still get distinct, non-null blocks that count as
        // live.
        EXPECT_NE(a, b);
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(a) % 16);
        std::memset(a, 0xab, c.size); // the whole payload is usable
        EXPECT_EQ(2u, MEM_MANAGER::hb_live_blocks("VANTE"));
        // Bytes are counted as requested, not rounded up to the class: two requests of 17 bytes
        // give 34.
        EXPECT_EQ(2 * c.size, MEM_MANAGER::hb_live_bytes("VANTE"));
        EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
        mem_free_wrapper(a, "VANTE");
        mem_free_wrapper(b, nullptr); // null module: any module's block
        EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("VANTE"));
        EXPECT_EQ(0u, MEM_MANAGER::hb_live_bytes("VANTE"));
    }
    mem_free_wrapper(nullptr, "VANTE"); // ignored
}

TEST_F(AllocTest, ModulesAreMatchedByTextNotByAddress) {
    char module[] = "VANTE_EXTERNAL"; // same text, another address than the literal
    void* p = mem_malloc_wrapper(40, module, "alloc_test");
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    mem_free_wrapper(p, "VANTE_EXTERNAL");
    EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    // A module name that was never used reads as zero and is not an error.
    EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("NEVER_USED"));
}

TEST_F(AllocTest, FreedSmallBlocksAreReusedByTheirClass) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds take every block from malloc";
#endif
    // Sizes 24 and 30 both lie above 16 and within 32, so the second request can take the block
    // the first one gave back.
    void* first = mem_malloc_wrapper(24, "VANTE", "alloc_test");
    mem_free_wrapper(first, "VANTE");
    void* again = mem_malloc_wrapper(30, "VANTE", "alloc_test"); // same 32-byte class
    EXPECT_EQ(first, again);
    mem_free_wrapper(again, "VANTE");
}

TEST_F(AllocTest, InjectedFailureHitsTheNthAllocationOnce) {
    struct CASE {
        const char* name;
        long fail_after;
        int failing; // index (1-based) of the failing allocation among five, 0 = none
    };
    // With 3, allocations 1 and 2 succeed, the third returns null, and 4 and 5 succeed again,
    // because a failure fires once.
    const CASE cases[] = {{"very next", 1, 1}, {"third", 3, 3}, {"off", 0, 0}, {"beyond", 9, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        MEM_MANAGER::hb_fail_after(c.fail_after);
        for (int i = 1; i <= 5; ++i) {
            void* p = mem_malloc_wrapper(8, "VANTE", "alloc_test");
            EXPECT_EQ(i == c.failing, p == nullptr) << "allocation " << i;
            mem_free_wrapper(p, "VANTE");
        }
        // The "beyond" case uses up five of its nine allocations, so its failure would otherwise
        // stay armed.
        MEM_MANAGER::hb_fail_after(0);
    }
}

TEST_F(AllocTest, ContainersAreNeitherFailedNorCounted) {
    unsigned long long before = MEM_MANAGER::hb_allocation_count();
    MEM_MANAGER::hb_fail_after(1);
    {
        // Must be longer than the string's internal buffer, or no block would be taken and the
        // count below would fall short.
        MEM_STL_STRING text("a text long enough to need a block of its own");
        MEM_STL_VECTOR<int> numbers(100, 7);
        EXPECT_GE(MEM_MANAGER::hb_live_blocks("STL"), 2u);
        EXPECT_EQ(before, MEM_MANAGER::hb_allocation_count());
    }
    // The injection is still armed for the next tracked allocation.
    EXPECT_EQ(nullptr, mem_malloc_wrapper(8, "VANTE", "alloc_test"));
    // The failed attempt is counted as an allocation too.
    EXPECT_EQ(before + 1, MEM_MANAGER::hb_allocation_count());
}

TEST_F(AllocTest, ClassOperatorsYieldNullWithoutConstructingWhenAllocationFails) {
    int constructed = 0;
    MEM_MANAGER::hb_fail_after(1);
    // When a non-throwing operator new returns null, the language skips the constructor, so the
    // counter stays at 0.
    TRACKED_OBJECT* failed = new ("alloc_test") TRACKED_OBJECT(&constructed);
    EXPECT_EQ(nullptr, failed);
    EXPECT_EQ(0, constructed);

    // No disarming is needed, since the injected failure was spent on the first new.
    TRACKED_OBJECT* object = new ("alloc_test") TRACKED_OBJECT(&constructed);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(1, constructed);
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("VANTE"));
    delete object;
    EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("VANTE"));
}

TEST_F(AllocTest, FreeingUnderAnotherModuleOrTwiceIsAHostInternalError) {
    void* p = mem_malloc_wrapper(16, "VANTE", "alloc_test");
    EXPECT_INTERNAL_ERROR(mem_free_wrapper(p, "VANTE_EXTERNAL"),
                          "header->m_module == l_slot_of(module)");
    // The error is reported under the host's own module, not under either module named in the
    // calls.
    EXPECT_EQ("HOST", MSG_INTERNAL_ERROR::hb_last().module);
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("VANTE")); // the block was not freed
    mem_free_wrapper(p, "VANTE");
#if !defined(__SANITIZE_ADDRESS__) // the sanitizer reports the double free itself
    EXPECT_INTERNAL_ERROR(mem_free_wrapper(p, "VANTE"), "header->m_magic == l_magic_live");
#endif
}

TEST_F(AllocTest, ResetStopsInjectionAndCountingButKeepsLiveBlocksAndRegistrations) {
    MEM_INITIALIZER registration("ALLOC_TEST_MODULE");
    void* p = mem_malloc_wrapper(100, "VANTE", "alloc_test");
    MEM_MANAGER::hb_fail_after(1);
    // Shows the count is above zero beforehand, so that the zero after the reset means something.
    EXPECT_GT(MEM_MANAGER::hb_allocation_count(), 0u);

    reset_host();

    EXPECT_EQ(0u, MEM_MANAGER::hb_allocation_count());
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("VANTE"));
    EXPECT_TRUE(MEM_INITIALIZER::hb_is_registered("ALLOC_TEST_MODULE"));
    // This would return null if the failure armed before the reset were still pending.
    void* q = mem_malloc_wrapper(8, "VANTE", "alloc_test");
    EXPECT_NE(nullptr, q);
    mem_free_wrapper(q, "VANTE");
    mem_free_wrapper(p, "VANTE");
}

TEST_F(AllocTest, RegistrationEndsWithTheInitializer) {
    EXPECT_FALSE(MEM_INITIALIZER::hb_is_registered("ALLOC_TEST_SCOPED"));
    {
        MEM_INITIALIZER registration("ALLOC_TEST_SCOPED");
        EXPECT_TRUE(MEM_INITIALIZER::hb_is_registered("ALLOC_TEST_SCOPED"));
    }
    EXPECT_FALSE(MEM_INITIALIZER::hb_is_registered("ALLOC_TEST_SCOPED"));
    EXPECT_NE(nullptr, MEM_MANAGER::get_default_segment());
}

TEST_F(AllocTest, StringHelpers) {
    char* copy = mem_strdup_wrapper("Some Text", "VANTE", "alloc_test");
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("Some Text", copy);
    // Nine characters plus the terminating zero make 10 bytes.
    EXPECT_EQ(10u, MEM_MANAGER::hb_live_bytes("VANTE"));
    mem_free_wrapper(copy, "VANTE");
    EXPECT_EQ(nullptr, mem_strdup_wrapper(nullptr, "VANTE", "alloc_test"));

    // Only letters change; the bar, underscore and dot pass through as they are.
    EXPECT_EQ(MEM_STL_STRING("top|a_b.vcd"), stl_tolower(MEM_STL_STRING("TOP|A_b.VCD")));
}

} // namespace
