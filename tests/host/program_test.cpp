// Tests of the compiler facade: progress calls, their log and the overall percent.
#include "hostlib_program/cmp_facade.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Drives the progress calls of a design's compiler facade and checks the three places where they
// show: the overall percent, the values passed to a registered drawer, and the event log. The
// drawer appends to a vector handed over as its untyped context, so the test can compare the whole
// sequence at the end.
class CmpFacadeTest : public HostTest {};

void l_record(int overall_percent, void* context) {
    static_cast<std::vector<int>*>(context)->push_back(overall_percent);
}

TEST_F(CmpFacadeTest, ProgressIsPlacedWithinTheRange) {
    HB_DESIGN d;
    CMP_FACADE* facade = d.facade();
    EXPECT_EQ(d.cap(), facade->get_cmp_action_pt_instance());
    EXPECT_STREQ("top", facade->get_project_name().c_str());
    EXPECT_EQ(-1, facade->hb_overall_percent());

    std::vector<int> drawn;
    facade->hb_set_progress_drawer(&l_record, &drawn);
    struct CASE {
        int start, end, percent, overall;
    };
    // Overall is start + (end - start) * percent / 100: 30..90 at 25 gives 30 + 60 * 25 / 100 =
    // 45.
    const CASE cases[] = {{0, 10, 50, 5}, {90, 100, 100, 100}, {10, 30, 0, 10}, {30, 90, 25, 45}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " at " << c.percent);
        facade->set_progress_range(c.start, c.end);
        facade->set_progress(c.percent);
        EXPECT_EQ(c.overall, facade->hb_overall_percent());
    }
    // Four values for eight calls: setting a range draws nothing.
    EXPECT_EQ((std::vector<int>{5, 100, 10, 45}), drawn);

    const std::vector<HB_PROGRESS_EVENT>& log = facade->hb_progress_log();
    // Each case logs two events, the range first and then the percent in a.
    ASSERT_EQ(8u, log.size());
    EXPECT_TRUE(log[0].is_range);
    EXPECT_EQ(0, log[0].a);
    EXPECT_EQ(10, log[0].b);
    EXPECT_FALSE(log[1].is_range);
    EXPECT_EQ(50, log[1].a);
    facade->hb_clear_progress_log();
    EXPECT_TRUE(facade->hb_progress_log().empty());
}

} // namespace
