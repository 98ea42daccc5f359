// The host test fixture: reset before, leak check after.
#include "testsupport/host_test.h"

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_reset.h"

#include <gtest/gtest-spi.h>

#include <cstdio>
#include <cstdlib>

// Brackets each test with a reset of the host and a check for leaked blocks. The STL block count
// taken in set-up, after the reset, is the baseline that tear-down compares against, while the
// listed modules must end at zero. The static helpers read the host's recorded messages and debug
// lines. The free function at the end runs a body with its check failures captured and turns them
// into an exit status.
void HostTest::SetUp() {
    reset_host();
    m_stl_live_at_setup = MEM_MANAGER::hb_live_blocks("STL");
}

void HostTest::TearDown() {
    for (const std::string& module : m_leak_checked_modules) {
        size_t live = MEM_MANAGER::hb_live_blocks(module.c_str());
        EXPECT_EQ(0u, live) << "tracked blocks of module " << module
                            << " left live after the test ("
                            << MEM_MANAGER::hb_live_bytes(module.c_str()) << " bytes)";
    }
    size_t stl_live = MEM_MANAGER::hb_live_blocks("STL");
    // Not an equality, since blocks counted at set-up may be freed during the test: from 5, a
    // count of 3 passes and 6 fails.
    EXPECT_LE(stl_live, m_stl_live_at_setup)
        << "container blocks (module STL) left live after the test: " << stl_live << " now, "
        << m_stl_live_at_setup << " when it began";
}

void HostTest::reset_host() {
    hb_host_reset_all();
    // Set after the reset, so that these two settings hold whatever the reset did to them.
    MSG_INTERNAL_ERROR::hb_set_handler(&MSG_INTERNAL_ERROR::hb_throwing_handler);
    hb_msg_set_echo(false);
}

std::vector<unsigned> HostTest::posted_ids() {
    return hb_msg_posted_ids();
}

const HOST_POSTED_MESSAGE* HostTest::find_msg(unsigned id) {
    return hb_find_msg(id);
}

std::vector<std::string> HostTest::debug_texts() {
    std::vector<std::string> texts;
    for (const HOST_DEBUG_LINE& line : hb_debug_lines())
        texts.push_back(line.text);
    return texts;
}

bool HostTest::has_debug_line_containing(const std::string& text) {
    for (const HOST_DEBUG_LINE& line : hb_debug_lines())
        if (line.text.find(text) != std::string::npos)
            return true;
    return false;
}

void hb_run_fresh_process_body(const std::function<void()>& body) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // The inner scope ends the capture before the results are read.
        body();
    }
    bool failed = false;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& result = results.GetTestPartResult(i);
        if (!result.failed())
            continue;
        failed = true;
        std::fprintf(stderr, "%s:%d: Failure\n%s\n",
                     result.file_name() != nullptr ? result.file_name() : "?",
                     result.line_number(), result.message());
    }
    std::fflush(stderr);
    std::exit(failed ? 1 : 0);
}
