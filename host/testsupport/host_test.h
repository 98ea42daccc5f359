// Test fixture of the host stand-in. HostTest resets every host singleton before a test, makes
// internal errors throw HOST_INTERNAL_ERROR_EXCEPTION (so EXPECT_INTERNAL_ERROR can catch them),
// silences the message echo, and after the test checks that no tracked block of the system's
// modules, the host or the containers is left live. Message and debug-line helpers read the sink.
//
// Internal errors raised inside destructors cannot be thrown (destructors are noexcept): test
// them with EXPECT_DEATH under the default aborting handler, whose text holds the condition:
//     MSG_INTERNAL_ERROR::hb_set_handler(nullptr);  // the default handler prints and aborts
//     EXPECT_DEATH(delete broken, "Internal Error: m_flag_vec != NULL");
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Resets the host in the middle of a test as SetUp does: hb_host_reset_all(), then the
    // throwing internal-error handler and no echo again. Live blocks are not touched.
    static void reset_host();

    // Identifiers of the posted (top-level) messages, in posting order.
    static std::vector<unsigned> posted_ids();
    // The first posted message with this identifier, or null.
    static const HOST_POSTED_MESSAGE* find_msg(unsigned id);
    // Texts of the recorded debug lines, in order.
    static std::vector<std::string> debug_texts();
    // Whether some recorded debug line contains the text.
    static bool has_debug_line_containing(const std::string& text);

    // Modules whose live blocks TearDown requires to be 0 (a test may add its own).
    std::vector<std::string> m_leak_checked_modules = {"VANTE", "VANTE_EXTERNAL", "HOST"};
    size_t m_stl_live_at_setup = 0; // live "STL" blocks when the test began (process-wide caches)
};

// Expects stmt to report an internal error whose condition text equals the second argument.
#define EXPECT_INTERNAL_ERROR(stmt, hb_expected_)                                                  \
    do {                                                                                           \
        bool hb_caught_ = false;                                                                   \
        std::string hb_condition_;                                                                 \
        try {                                                                                      \
            stmt;                                                                                  \
        } catch (const HOST_INTERNAL_ERROR_EXCEPTION& hb_error_) {                                 \
            hb_caught_ = true;                                                                     \
            hb_condition_ = hb_error_.info().condition;                                            \
        }                                                                                          \
        EXPECT_TRUE(hb_caught_) << "no internal error from: " #stmt;                               \
        if (hb_caught_) {                                                                          \
            EXPECT_EQ(std::string(hb_expected_), hb_condition_) << "internal error of: " #stmt;    \
        }                                                                                          \
    } while (false)

// Runs the statements in a child process that starts this test program afresh and runs the test
// up to this point again (a death test of the "threadsafe" style), so that the libraries'
// process-wide caches start unset there and whatever the statements leave in them ends with the
// child. The test fails when a check of the statements fails in the child (the child's failures
// are shown as its output) or the child does not come back through the end of the statements.
#define EXPECT_IN_FRESH_PROCESS(...)                                                               \
    do {                                                                                           \
        const std::string hb_style_ = GTEST_FLAG_GET(death_test_style);                            \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                            \
        auto hb_body_ = [&]() { __VA_ARGS__; };                                                    \
        EXPECT_EXIT(hb_run_fresh_process_body(hb_body_), ::testing::ExitedWithCode(0), "");        \
        GTEST_FLAG_SET(death_test_style, hb_style_);                                               \
    } while (false)

// The child's side of EXPECT_IN_FRESH_PROCESS: runs body, writes every failed check of it to
// standard error and ends the process with status 0 when none failed, 1 otherwise.
[[noreturn]] void hb_run_fresh_process_body(const std::function<void()>& body);

// Expects exactly these message identifiers to have been posted, in this order.
#define EXPECT_MSG_IDS(...) EXPECT_EQ(std::vector<unsigned>(__VA_ARGS__), hb_msg_posted_ids())
