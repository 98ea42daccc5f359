// The vector-waveform statistics collector: level classes and transition weights over whole
// channels, trusted values kept, design percentages, glitch filtering by fan-out delay,
// bidirectional pads with an output-enable channel, transitions whose time runs backwards, files
// the host cannot read, and the internal errors. Waveforms are hand-written files in data/vwf.
#include "hostlib_estimator/tim_estimator.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vwf_reader_stats_collector.h"
#include "testsupport/hb_design.h"
#include "testsupport/host_test.h"

#include <map>
#include <string>

namespace {

class VwfReaderStatsCollectorTest : public HostTest {};

std::string l_data(const char* name) {
    return std::string(VANTE_TEST_DATA_DIR) + "/vwf/" + name;
}

// Expected values of one record; POWER_FLOAT_OPEN for a value that is not written.
struct EXPECTED {
    double static_probability; // fraction
    double transitions_per_ps; // toggle rate / 1e12
};

const EXPECTED l_not_written = {POWER_FLOAT_OPEN, POWER_FLOAT_OPEN};

void l_expect_record(const VANTE_OUTPUT_SIGNAL_DATA* data, const EXPECTED& e) {
    ASSERT_NE(nullptr, data);
    if (e.static_probability == POWER_FLOAT_OPEN) {
        EXPECT_EQ(POWER_FLOAT_OPEN, data->get_static_probability());
    } else {
        EXPECT_FLOAT_EQ(static_cast<float>(e.static_probability), data->get_static_probability());
        EXPECT_TRUE(data->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION));
    }
    if (e.transitions_per_ps == POWER_FLOAT_OPEN) {
        EXPECT_EQ(POWER_FLOAT_OPEN, data->get_toggle_rate());
    } else {
        EXPECT_FLOAT_EQ(static_cast<float>(e.transitions_per_ps * 1e12), data->get_toggle_rate());
        EXPECT_TRUE(data->get_flag_value(TOGGLE_RATE_FROM_SIMULATION));
    }
    EXPECT_TRUE(data->check_flag_values());
}

// Logic cells named after the channels of a waveform file, plus one without a channel.
struct CELLS {
    std::map<std::string, CDB_ATOM_OTERM*> out; // output of each cell by path
    explicit CELLS(HB_DESIGN* d, std::initializer_list<const char*> paths) {
        for (const char* path : paths)
            out[path] = d->add_lcell(path).out;
        out["u2|no_channel"] = d->add_lcell("u2|no_channel").out;
    }
};

// The cells of levels.vwf.
const std::initializer_list<const char*> l_level_cells = {
    "u1|pulse", "u1|weak", "u1|late_known", "u1|high_z", "u1|all_z", "u1|other", "u1|unknown"};

TEST_F(VwfReaderStatsCollectorTest, LevelClassesAndWeightsOverWholeChannels) {
    HB_DESIGN d;
    CELLS cells(&d, l_level_cells);
    VANTE_SA_DATA store(d.chip_entry(), d.cap());
    VANTE_VWF_READER_STATS_COLLECTOR collector(&store, false);
    ASSERT_TRUE(collector.collect_vwf_statistics(l_data("levels.vwf").c_str()));

    struct CASE {
        const char* cell;
        EXPECTED expected;
    };
    const CASE cases[] = {
        // 0 until 100 ps, 1 until 300 ps, 0 at 300 ps: the last change is not counted.
        {"u1|pulse", {200.0 / 300.0, 1.0 / 300.0}},
        {"u1|weak", {200.0 / 300.0, 1.0 / 300.0}},
        // Unknown for the first 100 ps: that time counts toward neither value.
        {"u1|late_known", {200.0 / 300.0, 1.0 / 300.0}},
        // 0 to Z is half a transition; 200 ps at Z add half their time to the high time.
        {"u1|high_z", {100.0 / 300.0, 0.5 / 300.0}},
        {"u1|all_z", {0.5, 0.0}},
        // Level 5 is known but neither high nor low: no transition, no high time.
        {"u1|other", {0.0, 0.0}},
        {"u1|unknown", l_not_written},
        {"u2|no_channel", l_not_written},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.cell);
        l_expect_record(store.get_output_signal_data(cells.out[c.cell]), c.expected);
    }
    // Six signals counted (not the unknown one), four of them toggle; 100 ps of 1900 unknown.
    EXPECT_FLOAT_EQ(4.0f * 100.0f / 6.0f, store.get_toggle_percentage());
    EXPECT_FLOAT_EQ(static_cast<float>(100.0 * 100.0 / 1900.0),
                    store.get_percentage_of_time_signals_spent_in_unknown_state());
}

TEST_F(VwfReaderStatsCollectorTest, TrustedValuesAreKept) {
    HB_DESIGN d;
    CELLS cells(&d, l_level_cells);
    VANTE_SA_DATA store(d.chip_entry(), d.cap());
    VANTE_OUTPUT_SIGNAL_DATA* user_sp = store.get_output_signal_data(cells.out["u1|pulse"]);
    user_sp->set_static_probability(0.9f);
    user_sp->set_flag_value(STATIC_PROBABILITY_FROM_USER, true);
    VANTE_OUTPUT_SIGNAL_DATA* simulated_sp = store.get_output_signal_data(cells.out["u1|weak"]);
    simulated_sp->set_static_probability(0.25f);
    simulated_sp->set_flag_value(STATIC_PROBABILITY_FROM_SIMULATION, true);
    VANTE_OUTPUT_SIGNAL_DATA* user_tr = store.get_output_signal_data(cells.out["u1|high_z"]);
    user_tr->set_toggle_rate(5.0f);
    user_tr->set_flag_value(TOGGLE_RATE_FROM_USER, true);

    VANTE_VWF_READER_STATS_COLLECTOR collector(&store, false);
    ASSERT_TRUE(collector.collect_vwf_statistics(l_data("levels.vwf").c_str()));
    EXPECT_EQ(0.9f, user_sp->get_static_probability());
    EXPECT_FALSE(user_sp->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION));
    EXPECT_FLOAT_EQ(static_cast<float>(1e12 / 300.0), user_sp->get_toggle_rate());
    EXPECT_EQ(0.25f, simulated_sp->get_static_probability());
    EXPECT_FLOAT_EQ(static_cast<float>(1e12 / 300.0), simulated_sp->get_toggle_rate());
    EXPECT_EQ(5.0f, user_tr->get_toggle_rate());
    EXPECT_FALSE(user_tr->get_flag_value(TOGGLE_RATE_FROM_SIMULATION));
    EXPECT_FLOAT_EQ(static_cast<float>(100.0 / 300.0), user_tr->get_static_probability());
    EXPECT_TRUE(store.check_all_sa_data_flag_values());
    // Only signals whose toggle rate was written count: five, three of them toggling.
    EXPECT_FLOAT_EQ(3.0f * 100.0f / 5.0f, store.get_toggle_percentage());
    EXPECT_FLOAT_EQ(static_cast<float>(100.0 * 100.0 / 1600.0),
                    store.get_percentage_of_time_signals_spent_in_unknown_state());
}

TEST_F(VwfReaderStatsCollectorTest, NoSignalWrittenLeavesThePercentages) {
    HB_DESIGN d;
    CELLS cells(&d, {"u3|elsewhere"});
    VANTE_SA_DATA store(d.chip_entry(), d.cap());
    store.set_toggle_percentage(42.0f);
    VANTE_VWF_READER_STATS_COLLECTOR collector(&store, false);
    ASSERT_TRUE(collector.collect_vwf_statistics(l_data("levels.vwf").c_str()));
    EXPECT_EQ(42.0f, store.get_toggle_percentage());
    EXPECT_EQ(POWER_FLOAT_OPEN, store.get_percentage_of_time_signals_spent_in_unknown_state());
    l_expect_record(store.get_output_signal_data(cells.out["u3|elsewhere"]), l_not_written);
}

TEST_F(VwfReaderStatsCollectorTest, GlitchFilteringDropsPulsesShorterThanTheFanoutDelay) {
    // glitch.vwf: 0, 1 at 100 ps, 0 at 130 ps (a 30 ps pulse), 1 at 400 ps, 0 at 600 ps.
    const EXPECTED unfiltered = {230.0 / 600.0, 3.0 / 600.0};
    const EXPECTED filtered = {200.0 / 600.0, 1.0 / 600.0};
    struct CASE {
        const char* name;
        bool glitch_filtering;
        int delay_a_ps, delay_b_ps; // per-input delays; -1: the estimator's default rule
        int min_delay_ps;
        EXPECTED expected;
    };
    const CASE cases[] = {
        {"filtering off", false, 50, 80, 0, unfiltered},
        {"fan-out delay above the pulse", true, 80, 50, 50, filtered},
        {"fan-out delay below the pulse", true, 20, 80, 20, unfiltered},
        {"fan-out delay equal to the pulse", true, 30, 80, 30, unfiltered},
        {"default delay: base + 2 fan-outs", true, -1, -1,
         HB_ESTIMATOR_DEFAULT_BASE_DELAY_PS + 2 * HB_ESTIMATOR_DEFAULT_FANOUT_DELAY_PS, filtered},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        reset_host();
        HB_DESIGN d;
        HB_LCELL pulse = d.add_lcell("u1|pulse");
        HB_LCELL sink_a = d.add_lcell("u2|a");
        HB_FF sink_b = d.add_ff("u2|b");
        d.connect(pulse.out, sink_a.in[0]);
        d.connect(pulse.out, sink_b.d);
        if (c.delay_a_ps >= 0) {
            TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(sink_a.in[0], c.delay_a_ps);
            TIM_ADVANCED_ESTIMATOR::hb_set_delay_ps(sink_b.d, c.delay_b_ps);
        }
        VANTE_SA_DATA store(d.chip_entry(), d.cap());
        {
            VANTE_VWF_READER_STATS_COLLECTOR collector(&store, c.glitch_filtering);
            EXPECT_EQ(c.glitch_filtering ? 1u : 0u, TIM_ADVANCED_ESTIMATOR::hb_live_count());
            EXPECT_EQ(c.min_delay_ps, collector.get_min_fanout_delay(pulse.out));
            EXPECT_EQ(0, collector.get_min_fanout_delay(sink_a.out)); // drives nothing
            ASSERT_TRUE(collector.collect_vwf_statistics(l_data("glitch.vwf").c_str()));
        }
        EXPECT_EQ(0u, TIM_ADVANCED_ESTIMATOR::hb_live_count());
        l_expect_record(store.get_output_signal_data(pulse.out), c.expected);
    }
}

TEST_F(VwfReaderStatsCollectorTest, BidirectionalPadWithOutputEnableChannel) {
    HB_DESIGN d;
    HB_IO pad = d.add_io("pad", HB_IO_BIDIR);
    HB_LCELL oe = d.add_lcell("u1|oe");
    d.connect(oe.out, pad.oe);
    HB_IO pad2 = d.add_io("pad2", HB_IO_BIDIR);
    HB_LCELL oe2 = d.add_lcell("u1|oe2"); // no channel
    d.connect(oe2.out, pad2.oe);
    VANTE_SA_DATA store(d.chip_entry(), d.cap());
    // A value of the enabled-pad record's own user source stays, as on any record.
    VANTE_OUTPUT_SIGNAL_DATA* pad2_enabled =
        store.get_bidir_padio_output_signal_data(pad2.padio, true);
    VANTE_OUTPUT_SIGNAL_DATA* pad_enabled =
        store.get_bidir_padio_output_signal_data(pad.padio, true);
    pad_enabled->set_toggle_rate(7.0f);
    pad_enabled->set_flag_value(TOGGLE_RATE_FROM_USER, true);

    VANTE_VWF_READER_STATS_COLLECTOR collector(&store, false);
    ASSERT_TRUE(collector.collect_vwf_statistics(l_data("bidir.vwf").c_str()));
    // pad: read from "top|pad~result" (0, 1 at 100, 0 at 300, 1 at 500, 0 at 700 ps); the
    // enable turns 1 at 300 ps, after the interval that closes there, so only the changes at 300
    // and 500 ps are enabled transitions.
    l_expect_record(store.get_output_signal_data(pad.padio), {400.0 / 700.0, 3.0 / 700.0});
    EXPECT_FLOAT_EQ(static_cast<float>(400.0 / 700.0), pad_enabled->get_static_probability());
    EXPECT_EQ(7.0f, pad_enabled->get_toggle_rate());
    EXPECT_TRUE(pad_enabled->check_flag_values());
    VANTE_SA_DATA fresh(d.chip_entry(), d.cap());
    ASSERT_TRUE(VANTE_VWF_READER_STATS_COLLECTOR(&fresh, false)
                    .collect_vwf_statistics(l_data("bidir.vwf").c_str()));
    l_expect_record(fresh.get_bidir_padio_output_signal_data(pad.padio, true),
                    {400.0 / 700.0, 2.0 / 700.0});
    // pad2: no enable channel, so its own channel; the enabled-pad record is not written.
    l_expect_record(store.get_output_signal_data(pad2.padio), {200.0 / 300.0, 1.0 / 300.0});
    l_expect_record(pad2_enabled, l_not_written);
    l_expect_record(store.get_output_signal_data(oe.out), {0.0, 0.0});
    l_expect_record(store.get_output_signal_data(pad.combout), l_not_written);
}

TEST_F(VwfReaderStatsCollectorTest, TransitionsWhoseTimeRunsBackwardsAreSkipped) {
    HB_DESIGN d;
    CELLS cells(&d, {"u1|pulse", "u1|reversed", "u1|extreme"});
    VANTE_SA_DATA store(d.chip_entry(), d.cap());
    VANTE_VWF_READER_STATS_COLLECTOR collector(&store, false);
    ASSERT_TRUE(collector.collect_vwf_statistics(l_data("backwards.vwf").c_str()));
    // 0, 1 at 100, (0 at 50 skipped), 0 at 300 ps: as the plain 0/1/0 pulse.
    l_expect_record(store.get_output_signal_data(cells.out["u1|pulse"]),
                    {200.0 / 300.0, 1.0 / 300.0});
    // 100 ps unknown from the start, then 50 ps skipped: no known time at all.
    l_expect_record(store.get_output_signal_data(cells.out["u1|reversed"]), l_not_written);
    // A negative first time is skipped; 0 to the largest i64 is one known interval at 0.
    l_expect_record(store.get_output_signal_data(cells.out["u1|extreme"]), {0.0, 0.0});
    EXPECT_TRUE(has_debug_line_containing("Skipped 1 transitions of top|u1|pulse"));
    EXPECT_FLOAT_EQ(50.0f, store.get_toggle_percentage());
    EXPECT_EQ(0.0f, store.get_percentage_of_time_signals_spent_in_unknown_state());
}

// A file that cannot be read changes nothing and says what failed: a missing file as any missing
// input file (a warning while the run continues and warns), a bad one with the line of its
// first fault when the host names one.
TEST_F(VwfReaderStatsCollectorTest, UnreadableFileChangesNothing) {
    struct CASE {
        const char* file;
        bool continue_and_warn;
        std::vector<unsigned> ids;
        const char* first_text;
    };
    const CASE cases[] = {
        {"missing.vwf", false, {222005}, "was not found"},
        {"missing.vwf", true, {222006}, "was not found.  No VCD file will be used."},
        {"no_end_bad.vwf", false, {222007, 222011}, "near line 5"}, // four lines, no END
        {"level_nine_bad.vwf", false, {222007, 222011}, "near line 4"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.continue_and_warn ? " continue and warn" : ""));
        reset_host();
        vante_lib_set_continue_and_warn_on_failure(c.continue_and_warn);
        HB_DESIGN d;
        HB_LCELL pulse = d.add_lcell("u1|pulse");
        VANTE_SA_DATA store(d.chip_entry(), d.cap());
        VANTE_VWF_READER_STATS_COLLECTOR collector(&store, true);
        EXPECT_FALSE(collector.collect_vwf_statistics(l_data(c.file).c_str()));
        vante_lib_set_continue_and_warn_on_failure(false);
        l_expect_record(store.get_output_signal_data(pulse.out), l_not_written);
        EXPECT_EQ(POWER_FLOAT_OPEN, store.get_toggle_percentage());
        EXPECT_EQ(c.ids, posted_ids());
        ASSERT_FALSE(hb_msg_posted().empty());
        EXPECT_NE(std::string::npos, hb_msg_posted().front().text.find(l_data(c.file)));
        EXPECT_NE(std::string::npos, hb_msg_posted().front().text.find(c.first_text))
            << hb_msg_posted().front().text;
    }
}

TEST_F(VwfReaderStatsCollectorTest, InternalErrors) {
    HB_DESIGN d;
    HB_LCELL pulse = d.add_lcell("u1|pulse");
    EXPECT_INTERNAL_ERROR(VANTE_VWF_READER_STATS_COLLECTOR(nullptr, false), "m_sa_data != 0");
    EXPECT_EQ("VANTE", MSG_INTERNAL_ERROR::hb_last().module);
    EXPECT_EQ("power/vante/vante_vwf_reader_stats_collector", MSG_INTERNAL_ERROR::hb_last().file);
    VANTE_SA_DATA store(d.chip_entry(), d.cap());
    TIM_ADVANCED_ESTIMATOR::hb_fail_create_after(1);
    EXPECT_INTERNAL_ERROR(VANTE_VWF_READER_STATS_COLLECTOR(&store, true),
                          "m_advanced_estimator != 0");

    VANTE_VWF_READER_STATS_COLLECTOR collector(&store, true);
    EXPECT_INTERNAL_ERROR(collector.get_min_fanout_delay(nullptr), "oterm != 0");
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_INTERNAL_ERROR(
        static_cast<void>(collector.collect_vwf_statistics(l_data("levels.vwf").c_str())),
        "vdb_data != 0");

    VANTE_SA_DATA names_only(d.cap());
    VANTE_VWF_READER_STATS_COLLECTOR names_collector(&names_only, false);
    EXPECT_INTERNAL_ERROR(
        static_cast<void>(names_collector.collect_vwf_statistics(l_data("levels.vwf").c_str())),
        "atom_netlist != 0");
    l_expect_record(store.get_output_signal_data(pulse.out), l_not_written);
}

} // namespace
