// The host's advanced timing estimator: the delay rule (per-input delays, else base plus
// per-fan-out increment), creation with injected failures, and the live count.
#include "hostlib_estimator/tim_estimator.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

namespace {

// One estimator is asked for the delay between a source and an input that the design builder has
// connected. A delay set on the input wins; otherwise the result is the base plus the increment
// times the fan-out of the source. These settings are static and shared by all estimators, so a
// reset changes the answers of one that already exists. Creation can be made to fail in two ways,
// and the counters tell attempts from live objects.
class EstimatorTest : public HostTest {};

TEST_F(EstimatorTest, DelayOfASetInputElseBasePlusFanout) {
    HB_DESIGN d;
    HB_LCELL source = d.add_lcell("u1|s");
    HB_LCELL a = d.add_lcell("u2|a");
    HB_LCELL b = d.add_lcell("u2|b");
    d.connect(source.out, a.in[0]);
    // The second connection gives the source a fan-out of 2, which the delays below depend on.
    d.connect(source.out, b.in[1]);
    TIM_ADVANCED_ESTIMATOR* estimator = TIM_ADVANCED_ESTIMATOR::create_advanced_estimator(
        MEM_MANAGER::get_default_segment(), false);
    ASSERT_NE(nullptr, estimator);
    EXPECT_EQ(120, estimator->estimate_delay(source.out, a.in[0]));
    TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(a.in[0], 7);
    EXPECT_EQ(7, estimator->estimate_delay(source.out, a.in[0]));
    EXPECT_EQ(120, estimator->estimate_delay(source.out, b.in[1]));
    TIM_ADVANCED_ESTIMATOR::hb_set_default_delay_ps(5, 1);
    EXPECT_EQ(7, estimator->estimate_delay(source.out, a.in[0]));
    // No delay is set on this input, so the rule applies: 5 + 2 * 1 = 7. It happens to equal the
    // delay set on the other input.
    EXPECT_EQ(7, estimator->estimate_delay(source.out, b.in[1]));
    TIM_ADVANCED_ESTIMATOR::hb_clear_delay_ps(a.in[0]);
    EXPECT_EQ(7, estimator->estimate_delay(source.out, a.in[0]));
    EXPECT_INTERNAL_ERROR(estimator->estimate_delay(nullptr, a.in[0]),
                          "estimate_delay of null terminals");
    reset_host();
    // The estimator outlives the reset and goes back to the default delays.
    EXPECT_EQ(120, estimator->estimate_delay(source.out, a.in[0]));
    TIM_ADVANCED_ESTIMATOR::destroy_advanced_estimator(estimator);
}

TEST_F(EstimatorTest, CreationFailuresAndLiveCount) {
    // The second creation from here fails; the third fails below because its allocation does.
    TIM_ADVANCED_ESTIMATOR::hb_fail_create_after(2);
    TIM_ADVANCED_ESTIMATOR* first =
        TIM_ADVANCED_ESTIMATOR::create_advanced_estimator(nullptr, true);
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(nullptr, TIM_ADVANCED_ESTIMATOR::create_advanced_estimator(nullptr, true));
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_EQ(nullptr, TIM_ADVANCED_ESTIMATOR::create_advanced_estimator(nullptr, true));
    // Failed attempts are counted too: three calls, one live estimator.
    EXPECT_EQ(3u, TIM_ADVANCED_ESTIMATOR::hb_create_count());
    EXPECT_EQ(1u, TIM_ADVANCED_ESTIMATOR::hb_live_count());
    TIM_ADVANCED_ESTIMATOR::destroy_advanced_estimator(first);
    TIM_ADVANCED_ESTIMATOR::destroy_advanced_estimator(nullptr);
    EXPECT_EQ(0u, TIM_ADVANCED_ESTIMATOR::hb_live_count());
    // The estimator is already gone, so destroying it a second time is reported as an internal
    // error, while null is accepted.
    EXPECT_INTERNAL_ERROR(TIM_ADVANCED_ESTIMATOR::destroy_advanced_estimator(first),
                          "estimator made by create_advanced_estimator");
}

} // namespace
