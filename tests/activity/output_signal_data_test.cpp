// Activity record: clipping to the process-wide maximum and its guard, the setters' range rules
// (NaN included), source precedence, the consistency test, soft clearing and deep copies. Each
// record's flag vector is a tracked block of vante_activity, so the fixture's leak check covers it.
#include "power/vante/vante_output_signal_data.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "hostlib_alloc/mem.h"
#include "testsupport/host_test.h"

namespace {

// The maximum toggle rate is process-wide: every test leaves it as it found it.
class OutputSignalDataTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        m_saved_max_toggle_rate = VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate;
    }
    // The value goes straight to the static, past the guard of set_max_toggle_rate. Doing this
    // here rather than in the tests restores the maximum for a test that leaves early too.
    void TearDown() override {
        VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate = m_saved_max_toggle_rate;
        HostTest::TearDown();
    }

    float m_saved_max_toggle_rate = 0.0f; // the process's maximum when the test began
};

// NaN fails every ordered comparison, so a range rule written as value >= 0 rejects it, yet it
// passes a != test. Infinity passes >= 0 and so meets the upper bound, which clips a toggle rate
// but is an error for a static probability.
constexpr float l_nan = std::numeric_limits<float>::quiet_NaN();
constexpr float l_inf = std::numeric_limits<float>::infinity();

// The ten flags as a mask (bit n = flag n).
unsigned l_mask(const VANTE_OUTPUT_SIGNAL_DATA& data) {
    // Reads flag by flag through get_flag_value, so it does not rest on get_flag_mask, which has a
    // test of its own. Flags 1 and 9 give 0x2 | 0x200 = 0x202.
    unsigned mask = 0;
    for (int flag = 0; flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX; ++flag)
        if (data.get_flag_value(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag)))
            mask |= 1u << flag;
    return mask;
}

// Replaces the whole set: a flag whose bit is 0 is cleared, even a clipped marker that an earlier
// set_toggle_rate left. A test that needs given flags therefore sets the values first and the mask
// last.
void l_set_mask(VANTE_OUTPUT_SIGNAL_DATA& data, unsigned mask) {
    for (int flag = 0; flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX; ++flag)
        data.set_flag_value(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag),
                            (mask & (1u << flag)) != 0);
}

TEST_F(OutputSignalDataTest, FreshRecordIsUnsetAndConsistent) {
    VANTE_OUTPUT_SIGNAL_DATA data;
    EXPECT_EQ(POWER_FLOAT_OPEN, data.get_toggle_rate());
    EXPECT_EQ(POWER_FLOAT_OPEN, data.get_static_probability());
    EXPECT_EQ(0u, data.get_sp_file_set_id());
    EXPECT_EQ(0u, data.get_tr_file_set_id());
    EXPECT_EQ(0u, l_mask(data));
    EXPECT_TRUE(data.check_flag_values());
    EXPECT_EQ(VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX, data.get_toggle_rate_data_source());
    EXPECT_EQ(VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX, data.get_static_probability_data_source());
    // The flag vector is a block of this library's own.
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    // The maximum a process starts with.
    EXPECT_IN_FRESH_PROCESS(
        { EXPECT_EQ(30000001024.0f, VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate); });
}

TEST_F(OutputSignalDataTest, ToggleRatesAboveTheMaximumAreClippedAndFlagged) {
    struct CASE {
        const char* name;
        float rate;
        // 30000001024 and 3.0e10f are the same float. Floats of this size lie 2048 apart, and
        // 3.0e10 falls midway between 29999998976 and 30000001024; the tie goes to the even
        // significand, here the upper one.
        float stored;
        bool clipped; // flag 9 after the call
    };
    // One record through the sequence: flag 9 is set by clipping and never cleared by a setter.
    const CASE l_cases[] = {
        {"exactly the maximum", 3.0e10f, 3.0e10f, false},
        {"above the maximum", 4.0e10f, 30000001024.0f, true},
        {"small rate keeps the flag", 5.0f, 5.0f, true},
        {"not set keeps the flag", POWER_FLOAT_OPEN, -1.0f, true},
        {"zero", 0.0f, 0.0f, true},
        {"infinity is clipped", l_inf, 3.0e10f, true},
    };
    VANTE_OUTPUT_SIGNAL_DATA data;
    // The order of the rows is part of the test: the bound itself must come first, while flag 9 is
    // still clear. Once a row has clipped, the marker no longer tells which call raised it.
    for (const CASE& c : l_cases) {
        SCOPED_TRACE(c.name);
        data.set_toggle_rate(c.rate);
        EXPECT_EQ(c.stored, data.get_toggle_rate());
        EXPECT_EQ(c.clipped, data.get_flag_value(TOGGLE_RATE_CLIPPED_TO_MAX));
        EXPECT_EQ(c.clipped ? 0x200u : 0u, l_mask(data)) << "no other flag changes";
    }
}

TEST_F(OutputSignalDataTest, RuleBreaksAreInternalErrors) {
    VANTE_OUTPUT_SIGNAL_DATA unset;
    VANTE_OUTPUT_SIGNAL_DATA set;
    set.set_toggle_rate(1.0f);
    set.set_static_probability(0.5f);
    const char* tr_range = "(toggle_rate == POWER_FLOAT_OPEN) || (toggle_rate >= 0.0)";
    const char* sp_range = "(static_probability == POWER_FLOAT_OPEN) || ((static_probability >= "
                           "0.0) && (static_probability <= 1.0))";
    // Both operands of a sum must be set, because the marker for not set is -1: adding it to a
    // rate of 1.0 would give 0.0, which reads as a real rate.
    const char* tr_sum = "toggle_rate != POWER_FLOAT_OPEN && m_toggle_rate != POWER_FLOAT_OPEN";
    const char* sp_sum = "static_probability != POWER_FLOAT_OPEN && m_static_probability != "
                         "POWER_FLOAT_OPEN";
    const char* flag_range = "(flag >= 0) && (flag < VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX)";
    const auto ten = static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(10);
    const auto minus_one = static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(-1);

    EXPECT_INTERNAL_ERROR(set.set_toggle_rate(-0.5f), tr_range);
    EXPECT_INTERNAL_ERROR(set.set_toggle_rate(l_nan), tr_range);
    EXPECT_INTERNAL_ERROR(set.set_toggle_rate(-l_inf), tr_range);
    EXPECT_INTERNAL_ERROR(set.set_static_probability(1.0001f), sp_range);
    EXPECT_INTERNAL_ERROR(set.set_static_probability(-0.25f), sp_range);
    EXPECT_INTERNAL_ERROR(set.set_static_probability(l_nan), sp_range);
    EXPECT_INTERNAL_ERROR(set.set_static_probability(l_inf), sp_range);
    EXPECT_INTERNAL_ERROR(unset.add_toggle_rate(1.0f), tr_sum);
    EXPECT_INTERNAL_ERROR(set.add_toggle_rate(POWER_FLOAT_OPEN), tr_sum);
    // NaN compares unequal to everything, so it gets past the two != tests of the sum's first rule
    // and needs a check of its own. In the setters the range rule already stops it.
    EXPECT_INTERNAL_ERROR(set.add_toggle_rate(l_nan), "!std::isnan(toggle_rate)");
    EXPECT_INTERNAL_ERROR(unset.add_static_probability(0.5f), sp_sum);
    EXPECT_INTERNAL_ERROR(set.add_static_probability(POWER_FLOAT_OPEN), sp_sum);
    EXPECT_INTERNAL_ERROR(set.add_static_probability(l_nan), "!std::isnan(static_probability)");
    EXPECT_INTERNAL_ERROR(set.get_flag_value(ten), flag_range);
    EXPECT_INTERNAL_ERROR(set.get_flag_value(minus_one), flag_range);
    EXPECT_INTERNAL_ERROR(set.set_flag_value(ten, true), flag_range);
    EXPECT_INTERNAL_ERROR(set.set_flag_value(minus_one, true), flag_range);
    VANTE_OUTPUT_SIGNAL_DATA* const no_record = nullptr;
    EXPECT_INTERNAL_ERROR(set.copy_toggle_rate_flag_values(no_record),
                          "output_signal_data != NULL");
    EXPECT_INTERNAL_ERROR(set.copy_static_probability_flag_values(no_record),
                          "output_signal_data != NULL");
    // The host's logs see the record as part of the activity store's source.
    try {
        // The module and file names are read from the exception itself, so this call is caught by
        // hand; a return without a throw has to be turned into a failure explicitly.
        set.set_toggle_rate(-0.5f);
        ADD_FAILURE() << "no internal error";
    } catch (const HOST_INTERNAL_ERROR_EXCEPTION& error) {
        EXPECT_EQ("VANTE_EXTERNAL", error.info().module);
        EXPECT_EQ("power/vante/vante_sa_data", error.info().file);
    }

    // A rejected value is never stored.
    EXPECT_EQ(1.0f, set.get_toggle_rate());
    EXPECT_EQ(0.5f, set.get_static_probability());
    EXPECT_EQ(0u, l_mask(set));
}

TEST_F(OutputSignalDataTest, StaticProbabilityBoundsAndUnclippedSums) {
    VANTE_OUTPUT_SIGNAL_DATA data;
    data.set_static_probability(0.0f);
    EXPECT_EQ(0.0f, data.get_static_probability());
    data.set_static_probability(1.0f);
    EXPECT_EQ(1.0f, data.get_static_probability());
    // Two legal parts, 0.6 and 0.7, make 1.3, which add_static_probability stores without a range
    // check. set_static_probability would refuse that sum, so a caller must average it before
    // handing it back to the setter.
    data.set_static_probability(0.6f);
    data.add_static_probability(0.7f);
    EXPECT_FLOAT_EQ(1.3f, data.get_static_probability()) << "a sum may exceed 1 until averaged";

    // 2.5e10 is below the maximum of 3.0e10, so the setter does not clip. The sum of 5.0e10 is
    // above it and still raises no marker: clipping happens in set_toggle_rate, not in the sum.
    data.set_toggle_rate(2.5e10f);
    data.add_toggle_rate(2.5e10f);
    EXPECT_FLOAT_EQ(5.0e10f, data.get_toggle_rate()) << "sums are not clipped";
    EXPECT_FALSE(data.get_flag_value(TOGGLE_RATE_CLIPPED_TO_MAX));
    EXPECT_EQ(0u, l_mask(data));
}

TEST_F(OutputSignalDataTest, DataSourcesFollowPrecedence) {
    struct CASE {
        const char* name;
        // Bits 0, 2, 4, 6 and 8 name sources of the toggle rate, bits 1, 3, 5 and 7 those of the
        // static probability. Bit 9, the clipped marker, belongs to the toggle rate but names no
        // source.
        unsigned mask;
        VANTE_OUTPUT_SIGNAL_FLAG_ENUM toggle_rate_source;
        VANTE_OUTPUT_SIGNAL_FLAG_ENUM static_probability_source;
        bool trusted_toggle_rate;
        bool trusted_static_probability;
    };
    const VANTE_OUTPUT_SIGNAL_FLAG_ENUM none = VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX;
    // Where several sources are flagged, the strongest is reported: 0x1 | 0x4 | 0x100 gives
    // simulation, ahead of user and assumed zero, and 0x20 with 0x80 gives the user default for
    // the static probability. Trust follows the reported source: simulation and user are trusted,
    // the softer sources in these rows are not.
    const CASE l_cases[] = {
        {"user over user default", 0x4 | 0x10, TOGGLE_RATE_FROM_USER, none, true, false},
        {"only the clipped marker", 0x200, none, none, false, false},
        {"simulation first", 0x1 | 0x4 | 0x100, TOGGLE_RATE_FROM_SIMULATION, none, true, false},
        {"assumed zero is a soft source", 0x100, TOGGLE_RATE_ASSUMED_ZERO, none, false, false},
        {"vectorless before user default", 0x80 | 0x20 | 0x40,
         TOGGLE_RATE_FROM_VECTORLESS_ESTIMATION, STATIC_PROBABILITY_FROM_USER_DEFAULT, false,
         false},
        {"static probability from user", 0x8 | 0x20, none, STATIC_PROBABILITY_FROM_USER, false,
         true},
        {"static probability from simulation", 0x2 | 0x8, none, STATIC_PROBABILITY_FROM_SIMULATION,
         false, true},
    };
    for (const CASE& c : l_cases) {
        SCOPED_TRACE(c.name);
        VANTE_OUTPUT_SIGNAL_DATA data;
        // No value is set here: the source and trust queries go by the flags and answer even for a
        // record whose rate and probability are unset.
        l_set_mask(data, c.mask);
        EXPECT_EQ(c.toggle_rate_source, data.get_toggle_rate_data_source());
        EXPECT_EQ(c.static_probability_source, data.get_static_probability_data_source());
        EXPECT_EQ(c.trusted_toggle_rate, data.is_trusted_transition_density());
        EXPECT_EQ(c.trusted_static_probability, data.is_trusted_static_probability());
    }
}

TEST_F(OutputSignalDataTest, ConsistencyNeedsExactlyOneSourcePerSetValue) {
    struct CASE {
        const char* name;
        float toggle_rate;
        float static_probability;
        unsigned mask;
        bool consistent;
    };
    // A set value needs one source flag and an unset one needs none; the two quantities are judged
    // separately and both must pass. 0x4 | 0x200 counts as one source because bit 9 is left out,
    // and 0x200 alone counts as none. With both values set, 0x1 alone fails on the probability.
    const CASE l_cases[] = {
        {"toggle rate without a source", 2.0f, POWER_FLOAT_OPEN, 0x0, false},
        {"toggle rate with one source", 2.0f, POWER_FLOAT_OPEN, 0x1, true},
        {"toggle rate with two sources", 2.0f, POWER_FLOAT_OPEN, 0x1 | 0x40, false},
        {"clipped marker is not a source", 2.0f, POWER_FLOAT_OPEN, 0x200, false},
        {"one source and the marker", 2.0f, POWER_FLOAT_OPEN, 0x4 | 0x200, true},
        {"source flag on an unset toggle rate", POWER_FLOAT_OPEN, POWER_FLOAT_OPEN, 0x100, false},
        {"both values from simulation", 2.0f, 0.5f, 0x1 | 0x2, true},
        {"static probability without a source", 2.0f, 0.5f, 0x1, false},
        {"static probability with two sources", POWER_FLOAT_OPEN, 0.5f, 0x2 | 0x80, false},
        {"source flag on an unset static probability", POWER_FLOAT_OPEN, POWER_FLOAT_OPEN, 0x8,
         false},
    };
    for (const CASE& c : l_cases) {
        SCOPED_TRACE(c.name);
        VANTE_OUTPUT_SIGNAL_DATA data;
        data.set_toggle_rate(c.toggle_rate);
        data.set_static_probability(c.static_probability);
        l_set_mask(data, c.mask);
        EXPECT_EQ(c.consistent, data.check_flag_values());
    }
}

TEST_F(OutputSignalDataTest, ClearingSoftDataKeepsHardValues) {
    struct CASE {
        const char* name;
        unsigned mask;
        float toggle_rate_after;
        float static_probability_after;
        unsigned mask_after;
    };
    // A quantity is hard when simulation or user is among its flags. Its value then stays and its
    // soft flags go: 0x1 | 0x10 | 0x8 | 0x80 becomes 0x1 | 0x8. A soft quantity loses its value
    // and its flags, the clipped marker too: 0x40 | 0x200 | 0x2 becomes 0x2 and the rate is unset.
    // Next to a hard rate the marker stays, as it still describes the kept value.
    const CASE l_cases[] = {
        {"vectorless toggle rate, simulated probability", 0x40 | 0x200 | 0x2, POWER_FLOAT_OPEN,
         0.5f, 0x2},
        {"user toggle rate keeps the clipped marker", 0x4 | 0x200 | 0x20, 3.0f, POWER_FLOAT_OPEN,
         0x4 | 0x200},
        {"assumed zero and user default", 0x100 | 0x20, POWER_FLOAT_OPEN, POWER_FLOAT_OPEN, 0x0},
        {"hard values with stray soft flags", 0x1 | 0x10 | 0x8 | 0x80, 3.0f, 0.5f, 0x1 | 0x8},
    };
    for (const CASE& c : l_cases) {
        SCOPED_TRACE(c.name);
        VANTE_OUTPUT_SIGNAL_DATA data;
        data.set_toggle_rate(3.0f);
        data.set_static_probability(0.5f);
        // The two ids differ so that a mix-up would show. They survive the clearing even in the
        // row where both values are reset.
        data.set_tr_file_set_id(4);
        data.set_sp_file_set_id(7);
        l_set_mask(data, c.mask);
        data.clear_soft_signal_activity_data();
        EXPECT_EQ(c.toggle_rate_after, data.get_toggle_rate());
        EXPECT_EQ(c.static_probability_after, data.get_static_probability());
        EXPECT_EQ(c.mask_after, l_mask(data));
        EXPECT_EQ(4u, data.get_tr_file_set_id());
        EXPECT_EQ(7u, data.get_sp_file_set_id());
    }
}

TEST_F(OutputSignalDataTest, FlagGroupsClearAndCopyByQuantity) {
    // The two groups are disjoint and together make 0x3ff, so clearing one group of a full mask
    // must leave exactly the other. The clipped marker goes with the toggle rate.
    const unsigned toggle_rate_flags = 0x1 | 0x4 | 0x10 | 0x40 | 0x100 | 0x200;
    const unsigned static_probability_flags = 0x2 | 0x8 | 0x20 | 0x80;

    VANTE_OUTPUT_SIGNAL_DATA data;
    l_set_mask(data, 0x3ff);
    data.clear_static_probability_flag_values();
    EXPECT_EQ(toggle_rate_flags, l_mask(data));
    l_set_mask(data, 0x3ff);
    data.clear_transition_density_flag_values();
    EXPECT_EQ(static_probability_flags, l_mask(data));
    data.clear_flag_values();
    EXPECT_EQ(0u, l_mask(data));

    // Copying one quantity's flags sets and clears them, leaves the other quantity and all values.
    VANTE_OUTPUT_SIGNAL_DATA source;
    source.set_toggle_rate(9.0f);
    l_set_mask(source, 0x4 | 0x200 | 0x8);
    VANTE_OUTPUT_SIGNAL_DATA target;
    // The target starts with flags the source lacks in both groups. The first copy drops 0x1 and
    // brings 0x4 | 0x200, leaving 0x2 | 0x80 alone; the second trades 0x2 | 0x80 for 0x8.
    l_set_mask(target, 0x1 | 0x2 | 0x80);
    target.copy_toggle_rate_flag_values(&source);
    EXPECT_EQ(0x4u | 0x200u | 0x2u | 0x80u, l_mask(target));
    target.copy_static_probability_flag_values(&source);
    EXPECT_EQ(0x4u | 0x200u | 0x8u, l_mask(target));
    // The flags now name the user as source while the rate is still unset, a state
    // check_flag_values rejects. A caller that copies flags must set the value as well.
    EXPECT_EQ(POWER_FLOAT_OPEN, target.get_toggle_rate());
}

TEST_F(OutputSignalDataTest, FlagMaskHoldsEachSetFlagAtItsBit) {
    struct CASE {
        std::initializer_list<VANTE_OUTPUT_SIGNAL_FLAG_ENUM> m_set; // flags set one by one
        unsigned m_mask;                                           // the mask they make
    };
    // The expected masks are written out as numbers against the flags' names, which ties a name to
    // its bit: STATIC_PROBABILITY_FROM_USER is bit 3 and TOGGLE_RATE_ASSUMED_ZERO bit 8, so 0x8 |
    // 0x100 = 0x108. Reordering the enumeration would break these rows, and with them the raw
    // masks used in the other tests.
    const CASE cases[] = {
        {{}, 0x0u},
        {{TOGGLE_RATE_FROM_SIMULATION}, 0x1u},
        {{STATIC_PROBABILITY_FROM_SIMULATION, TOGGLE_RATE_CLIPPED_TO_MAX}, 0x202u},
        {{STATIC_PROBABILITY_FROM_USER, TOGGLE_RATE_ASSUMED_ZERO}, 0x108u},
        {{TOGGLE_RATE_FROM_USER_DEFAULT, STATIC_PROBABILITY_FROM_VECTORLESS_ESTIMATION}, 0x90u},
        {{TOGGLE_RATE_FROM_SIMULATION, STATIC_PROBABILITY_FROM_SIMULATION, TOGGLE_RATE_FROM_USER,
          STATIC_PROBABILITY_FROM_USER, TOGGLE_RATE_FROM_USER_DEFAULT,
          STATIC_PROBABILITY_FROM_USER_DEFAULT, TOGGLE_RATE_FROM_VECTORLESS_ESTIMATION,
          STATIC_PROBABILITY_FROM_VECTORLESS_ESTIMATION, TOGGLE_RATE_ASSUMED_ZERO,
          TOGGLE_RATE_CLIPPED_TO_MAX},
         0x3ffu},
    };
    for (const CASE& c : cases) {
        VANTE_OUTPUT_SIGNAL_DATA data;
        for (VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag : c.m_set)
            data.set_flag_value(flag, true);
        EXPECT_EQ(c.m_mask, data.get_flag_mask());
    }
    // A flag set and cleared again leaves no bit.
    VANTE_OUTPUT_SIGNAL_DATA data;
    data.set_flag_value(TOGGLE_RATE_FROM_USER, true);
    data.set_flag_value(STATIC_PROBABILITY_FROM_USER_DEFAULT, true);
    data.set_flag_value(TOGGLE_RATE_FROM_USER, false);
    EXPECT_EQ(0x20u, data.get_flag_mask());
}

TEST_F(OutputSignalDataTest, CopiesOwnTheirFlagVectors) {
    VANTE_OUTPUT_SIGNAL_DATA* original = new (__FILE__) VANTE_OUTPUT_SIGNAL_DATA();
    ASSERT_NE(nullptr, original);
    // Above the maximum, so the setter stores 3.0e10 and raises the clipped marker; the 0x200 in
    // the masks expected below comes from here.
    original->set_toggle_rate(4.0e10f);
    original->set_static_probability(0.25f);
    original->set_flag_value(TOGGLE_RATE_FROM_USER, true);
    original->set_flag_value(STATIC_PROBABILITY_FROM_SIMULATION, true);
    original->set_tr_file_set_id(3);
    original->set_sp_file_set_id(65535);

    VANTE_OUTPUT_SIGNAL_DATA assigned;
    // A flag that the assigned record lacks: assignment must replace the target's flags, not merge
    // them, so 0x100 has to be gone afterwards.
    assigned.set_flag_value(TOGGLE_RATE_ASSUMED_ZERO, true);
    assigned = *original;
    VANTE_OUTPUT_SIGNAL_DATA constructed(*original);
    for (const VANTE_OUTPUT_SIGNAL_DATA* copy : {&assigned, &constructed}) {
        EXPECT_EQ(3.0e10f, copy->get_toggle_rate());
        EXPECT_EQ(0.25f, copy->get_static_probability());
        EXPECT_EQ(0x4u | 0x200u | 0x2u, l_mask(*copy));
        EXPECT_EQ(3u, copy->get_tr_file_set_id());
        EXPECT_EQ(65535u, copy->get_sp_file_set_id());
    }

    // Changing a flag of one leaves the others alone, and every record frees its own vector.
    original->set_flag_value(TOGGLE_RATE_FROM_USER, false);
    assigned.set_flag_value(TOGGLE_RATE_FROM_SIMULATION, true);
    EXPECT_EQ(0x200u | 0x2u, l_mask(*original));
    EXPECT_EQ(0x1u | 0x4u | 0x200u | 0x2u, l_mask(assigned));
    EXPECT_EQ(0x4u | 0x200u | 0x2u, l_mask(constructed));
    // Assigns a record to itself through a reference. An operator that freed its own vector before
    // copying from its argument would read freed memory here, so the flags must come through
    // unchanged.
    const VANTE_OUTPUT_SIGNAL_DATA& alias = assigned;
    assigned = alias;
    EXPECT_EQ(0x1u | 0x4u | 0x200u | 0x2u, l_mask(assigned));
    // Leaves two local records with one vector apiece, hence the two live blocks; the alias is a
    // reference and adds none.
    delete original;
    EXPECT_EQ(2u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
}

TEST_F(OutputSignalDataTest, FailedAllocationsAreReported) {
    // The record's own allocation fails: the tagged new gives null.
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_EQ(nullptr, new (__FILE__) VANTE_OUTPUT_SIGNAL_DATA());
    // The flag vector's allocation fails: an internal error, and nothing is left behind.
    MEM_MANAGER::hb_fail_after(1);
    // A local record needs no block for itself, so the first allocation, the one that fails, is
    // the flag vector's.
    EXPECT_INTERNAL_ERROR(VANTE_OUTPUT_SIGNAL_DATA data, "m_flag_vec != NULL");
    // The record's block is now the first allocation and succeeds; the vector's is the second and
    // fails. The constructor throws out of the new expression, so the record's block has to be
    // released again or the fixture's leak check would find it.
    MEM_MANAGER::hb_fail_after(2);
    EXPECT_INTERNAL_ERROR(new (__FILE__) VANTE_OUTPUT_SIGNAL_DATA(), "m_flag_vec != NULL");
    MEM_MANAGER::hb_fail_after(0);
}

TEST_F(OutputSignalDataTest, MaximumChangesOnlyToFiniteValuesAboveZero) {
    struct CASE {
        const char* name;
        float max_toggle_rate;
        bool accepted;
    };
    const CASE l_cases[] = {
        {"negative", -5.0f, false},
        {"zero", 0.0f, false},
        {"not a number", l_nan, false},
        {"infinity", l_inf, false},
        {"not set", POWER_FLOAT_OPEN, false},
        {"one billion", 1.0e9f, true},
        {"tiny", 1.0e-3f, true},
    };
    for (const CASE& c : l_cases) {
        SCOPED_TRACE(c.name);
        // An accepted bound stays in force, so without this reset the row after an accepted one
        // would start from the wrong maximum. The plain assignment also bypasses the guard under
        // test.
        VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate = 3.0e10f;
        EXPECT_EQ(c.accepted, VANTE_OUTPUT_SIGNAL_DATA::set_max_toggle_rate(c.max_toggle_rate));
        float expected_max = c.accepted ? c.max_toggle_rate : 3.0e10f;
        EXPECT_EQ(expected_max, VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate);
        // A rejected bound keeps every rate legal: 1.0 is stored as it is.
        VANTE_OUTPUT_SIGNAL_DATA data;
        data.set_toggle_rate(1.0f);
        // The rate is cut by the bound in force: with 1.0e-3 it is stored as 1.0e-3, in the other
        // rows as 1.0. Had -5 been taken as a bound, 1.0 would have been clipped to a negative
        // rate, and with -1 to the not-set marker.
        EXPECT_EQ(std::fmin(1.0f, expected_max), data.get_toggle_rate());
        EXPECT_TRUE(data.get_toggle_rate() >= 0.0f);
    }
    VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate = 3.0e10f;
    ASSERT_TRUE(VANTE_OUTPUT_SIGNAL_DATA::set_max_toggle_rate(1.0e9f));
    VANTE_OUTPUT_SIGNAL_DATA data;
    data.set_toggle_rate(2.0e9f);
    EXPECT_EQ(1.0e9f, data.get_toggle_rate());
    EXPECT_TRUE(data.get_flag_value(TOGGLE_RATE_CLIPPED_TO_MAX));
}

TEST_F(OutputSignalDataTest, UserValuesAreValidOnlyWhenFiniteAndInRange) {
    struct CASE {
        const char* name;
        float value;
        bool toggle_rate;
        bool static_probability;
    };
    // These checks answer with a bool instead of raising an error and refuse two inputs that
    // set_toggle_rate takes: the not-set marker and infinity. 1.0e30 is valid as a rate though far
    // above the maximum; storing it would clip it.
    const CASE l_cases[] = {
        {"zero", 0.0f, true, true},
        {"one", 1.0f, true, true},
        {"a half", 0.5f, true, true},
        {"above one", 1.5f, true, false},
        {"huge", 1.0e30f, true, false},
        {"negative", -0.5f, false, false},
        {"not set", POWER_FLOAT_OPEN, false, false},
        {"not a number", l_nan, false, false},
        {"infinity", l_inf, false, false},
        {"minus infinity", -l_inf, false, false},
    };
    for (const CASE& c : l_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.toggle_rate, VANTE_OUTPUT_SIGNAL_DATA::is_valid_toggle_rate(c.value));
        EXPECT_EQ(c.static_probability,
                  VANTE_OUTPUT_SIGNAL_DATA::is_valid_static_probability(c.value));
    }
}

} // namespace
