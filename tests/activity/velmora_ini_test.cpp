// Internal settings: each switch from its own variable, the two group variables and the rows'
// overrides, the constant-matrix dump's two forms, the override temperature (non-finite texts
// read as 0.0), the customer-release test and the process's one object.
#include "power/vante/vante_velmora_ini.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "hostlib_buildinfo/ver.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_testmode/tmode.h"
#include "testsupport/host_test.h"

namespace {

// Sets configuration variables, builds a VANTE_VELMORA_INI and compares what its getters answer
// with a table of expected results. In the switch tests l_apply first replaces the settings, then
// an object is constructed, then l_on_switches walks l_getters and returns the names that are on.
// Comparing that whole set catches a switch that comes on by mistake as well as one that stays
// off. Settings have to be in place before construction, so each case builds a new object. The
// remaining tests cover the override temperature, the customer-release decision with its debug
// line, the shared instance and a failed allocation.
class VelmoraIniTest : public HostTest {};

typedef bool (VANTE_VELMORA_INI::*GETTER)() const;

// The name is the key used in the expected sets, so its spelling has to match the tables in the
// tests exactly.
struct NAMED_GETTER {
    const char* name; // the getter's name
    GETTER get;
};

// A switch missing here is invisible to the tests, because l_on_switches can only report what this
// table lists; add new getters here as well. The names follow the getters, not the variables:
// patfam_hssi_debug, for instance, is turned on by the variable patfam_debug_hssi.
const NAMED_GETTER l_getters[] = {
    {"customer_release", &VANTE_VELMORA_INI::get_customer_release},
    {"pan_debug", &VANTE_VELMORA_INI::get_pan_debug},
    {"pan_display_logic_cell_clock_dynamic_power_separately",
     &VANTE_VELMORA_INI::get_pan_display_logic_cell_clock_dynamic_power_separately},
    {"pan_has_power_estimation_support", &VANTE_VELMORA_INI::get_pan_has_power_estimation_support},
    {"pan_skip_load_sa_data", &VANTE_VELMORA_INI::get_pan_skip_load_sa_data},
    {"pan_force_max", &VANTE_VELMORA_INI::get_pan_force_max},
    {"pan_move_all_static_current_to_dynamic",
     &VANTE_VELMORA_INI::get_pan_move_all_static_current_to_dynamic},
    {"pan_disable_max_of_sum", &VANTE_VELMORA_INI::get_pan_disable_max_of_sum},
    {"pva_debug", &VANTE_VELMORA_INI::get_pva_debug},
    {"pva_use_debug_primary_inputs", &VANTE_VELMORA_INI::get_pva_use_debug_primary_inputs},
    {"pva_use_debug_all_inputs", &VANTE_VELMORA_INI::get_pva_use_debug_all_inputs},
    {"pat_debug", &VANTE_VELMORA_INI::get_pat_debug},
    {"pat_dump_data_storage", &VANTE_VELMORA_INI::get_pat_dump_data_storage},
    {"pat_dump_power_constant_matrix", &VANTE_VELMORA_INI::get_pat_dump_power_constant_matrix},
    {"pat_dump_flat_power_constant_matrix",
     &VANTE_VELMORA_INI::get_pat_dump_flat_power_constant_matrix},
    {"pat_dump_power_net", &VANTE_VELMORA_INI::get_pat_dump_power_net},
    {"pat_dump_stats", &VANTE_VELMORA_INI::get_pat_dump_stats},
    {"pat_dump_leims", &VANTE_VELMORA_INI::get_pat_dump_leims},
    {"pat_skip_routing_calculator", &VANTE_VELMORA_INI::get_pat_skip_routing_calculator},
    {"pat_force_detailed_mux_model", &VANTE_VELMORA_INI::get_pat_force_detailed_mux_model},
    {"pat_force_detailed_leim_model", &VANTE_VELMORA_INI::get_pat_force_detailed_leim_model},
    {"patfam_debug", &VANTE_VELMORA_INI::get_patfam_debug},
    {"patfam_hssi_debug", &VANTE_VELMORA_INI::get_patfam_hssi_debug},
    {"patfam_calculate_hv_w_power", &VANTE_VELMORA_INI::get_patfam_calculate_hv_w_power},
};

// Names of the getters that answer true.
std::set<std::string> l_on_switches(const VANTE_VELMORA_INI& ini) {
    // A set makes the comparison independent of the order of l_getters.
    std::set<std::string> on;
    for (const NAMED_GETTER& getter : l_getters)
        if ((ini.*getter.get)())
            on.insert(getter.name);
    return on;
}

// Only pointers are held, so the texts must outlive the l_apply call. A vector keeps the order in
// which the settings are written.
typedef std::vector<std::pair<const char*, const char*>> SETTINGS;

void l_apply(const SETTINGS& settings) {
    // Clearing first makes the given list the complete configuration. Without it, power_debug from
    // one case would still be on in a later case that names only pat_dump_all.
    hb_cfg_clear();
    for (const auto& setting : settings)
        hb_cfg_set(setting.first, setting.second);
}

// There is one row fewer than there are getters. The getter pat_dump_power_constant_matrix has no
// row, because "on" in the variable of that name selects the flat form; the text "2d" that reaches
// it is tested with the group variables.
TEST_F(VelmoraIniTest, EachVariableTurnsOnItsOwnSwitch) {
    // Variable, getter: every switch is reachable, and by its own variable only.
    const std::pair<const char*, const char*> l_rows[] = {
        {"pan_debug", "pan_debug"},
        {"pan_display_logic_cell_clock_dynamic_power_separately",
         "pan_display_logic_cell_clock_dynamic_power_separately"},
        {"pan_has_power_estimation_support", "pan_has_power_estimation_support"},
        {"pan_skip_load_sa_data", "pan_skip_load_sa_data"},
        {"pan_force_max", "pan_force_max"},
        {"pan_move_all_static_current_to_dynamic", "pan_move_all_static_current_to_dynamic"},
        {"pan_disable_max_of_sum", "pan_disable_max_of_sum"},
        {"pva_debug", "pva_debug"},
        {"pva_use_debug_primary_inputs", "pva_use_debug_primary_inputs"},
        {"pva_use_debug_all_inputs", "pva_use_debug_all_inputs"},
        {"pat_debug", "pat_debug"},
        {"pat_dump_data_storage", "pat_dump_data_storage"},
        {"pat_dump_power_constant_matrix", "pat_dump_flat_power_constant_matrix"},
        {"pat_dump_power_net", "pat_dump_power_net"},
        {"pat_dump_stats", "pat_dump_stats"},
        {"pat_dump_leims", "pat_dump_leims"},
        {"pat_skip_routing_calculator", "pat_skip_routing_calculator"},
        {"pat_force_detailed_mux_model", "pat_force_detailed_mux_model"},
        {"pat_force_detailed_leim_model", "pat_force_detailed_leim_model"},
        {"patfam_debug", "patfam_debug"},
        {"patfam_debug_hssi", "patfam_hssi_debug"},
        {"patfam_calculate_hv_w_power", "patfam_calculate_hv_w_power"},
        {"power_customer_release", "customer_release"},
    };
    {
        // The baseline with nothing set. Customer release must be false here too, although without
        // its setting it depends on the test mode and the build header.
        l_apply({});
        VANTE_VELMORA_INI ini;
        EXPECT_TRUE(l_on_switches(ini).empty());
        EXPECT_EQ(0.0, ini.get_pan_override_max_temperature());
    }
    for (const auto& row : l_rows) {
        SCOPED_TRACE(row.first);
        l_apply({{row.first, "on"}});
        VANTE_VELMORA_INI on;
        // Comparing with a one-element set proves both halves at once: the row's switch came on,
        // and no other listed switch came on with it.
        EXPECT_EQ(std::set<std::string>{row.second}, l_on_switches(on));
        // An explicit "off" must give the same result as an unset variable. A second object is
        // needed because the first was built from the "on" setting.
        l_apply({{row.first, "off"}});
        VANTE_VELMORA_INI off;
        EXPECT_TRUE(l_on_switches(off).empty());
    }
}

// A group variable supplies the value for its rows, and a row's own variable replaces that value
// in either direction. With power_debug on and pva_debug off, four of the five debug switches
// remain; with power_debug off and pat_debug on, just pat_debug is left.
TEST_F(VelmoraIniTest, GroupVariablesAndTheirOverrides) {
    struct CASE {
        const char* name;
        SETTINGS settings;
        std::set<std::string> on;
    };
    // The five switches that power_debug turns on when no row has its own setting.
    const std::set<std::string> all_debug = {"pan_debug", "pva_debug", "pat_debug", "patfam_debug",
                                             "patfam_hssi_debug"};
    // The group turns on the flat matrix dump and not the 2D one. The other pat switches, such as
    // pat_skip_routing_calculator, are outside the group.
    const std::set<std::string> all_dumps = {
        "pat_dump_data_storage", "pat_dump_flat_power_constant_matrix", "pat_dump_power_net",
        "pat_dump_stats", "pat_dump_leims"};
    // The matrix variable takes on, off or 2d, the last in either letter case. "2D" replaces the
    // flat form with the 2D form, so the two getters are not on together. "2d " with a trailing
    // blank is no longer that word; it is read as an on/off text, counts as off, and so overrides
    // pat_dump_all and leaves both matrix getters false.
    const CASE l_cases[] = {
        {"power_debug alone", {{"power_debug", "on"}}, all_debug},
        {"power_debug with pva_debug off",
         {{"power_debug", "on"}, {"pva_debug", "off"}},
         {"pan_debug", "pat_debug", "patfam_debug", "patfam_hssi_debug"}},
        {"power_debug off with pat_debug on",
         {{"power_debug", "off"}, {"pat_debug", "on"}},
         {"pat_debug"}},
        {"a row set to a text that is not on/off is off",
         {{"power_debug", "on"}, {"patfam_debug", "maybe"}},
         {"pan_debug", "pva_debug", "pat_debug", "patfam_hssi_debug"}},
        {"pat_dump_all alone", {{"pat_dump_all", "on"}}, all_dumps},
        {"pat_dump_all with the 2D matrix",
         {{"pat_dump_all", "on"}, {"pat_dump_power_constant_matrix", "2D"}},
         {"pat_dump_data_storage", "pat_dump_power_constant_matrix", "pat_dump_power_net",
          "pat_dump_stats", "pat_dump_leims"}},
        {"2d alone",
         {{"pat_dump_power_constant_matrix", "2d"}},
         {"pat_dump_power_constant_matrix"}},
        {"2d followed by a blank is an on/off text",
         {{"pat_dump_all", "on"}, {"pat_dump_power_constant_matrix", "2d "}},
         {"pat_dump_data_storage", "pat_dump_power_net", "pat_dump_stats", "pat_dump_leims"}},
        {"pat_dump_all with the matrix off",
         {{"pat_dump_all", "on"}, {"pat_dump_power_constant_matrix", "off"}},
         {"pat_dump_data_storage", "pat_dump_power_net", "pat_dump_stats", "pat_dump_leims"}},
        {"pat_dump_all with rows off",
         {{"pat_dump_all", "on"},
          {"pat_dump_data_storage", "off"},
          {"pat_dump_stats", "off"},
          {"pat_dump_leims", "off"},
          {"pat_dump_power_net", "off"}},
         {"pat_dump_flat_power_constant_matrix"}},
        {"pat_dump_all off with a row on",
         {{"pat_dump_all", "off"}, {"pat_dump_leims", "on"}},
         {"pat_dump_leims"}},
    };
    for (const CASE& c : l_cases) {
        SCOPED_TRACE(c.name);
        l_apply(c.settings);
        VANTE_VELMORA_INI ini;
        EXPECT_EQ(c.on, l_on_switches(ini));
    }
}

// A result of 0.0 does not tell an unset variable from a rejected text, since both give the same
// value.
TEST_F(VelmoraIniTest, OverrideTemperatureIsAFiniteNumberOrZero) {
    struct CASE {
        const char* text;
        double temperature;
    };
    // A leading number is enough, so "100abc" gives 100.0, while "abc" has none and gives 0.0.
    // "1e999" is beyond the range of a double and becomes infinite, which is treated like the text
    // "inf".
    const CASE l_cases[] = {
        {"85.5", 85.5}, {"-40", -40.0}, {"100abc", 100.0}, {"abc", 0.0},
        {"nan", 0.0},   {"inf", 0.0},   {"1e999", 0.0},    {"-1e999", 0.0},
    };
    for (const CASE& c : l_cases) {
        SCOPED_TRACE(c.text);
        l_apply({{"pan_override_max_temperature", c.text}});
        VANTE_VELMORA_INI ini;
        // Exact comparison works because 85.5, -40 and 100 are represented exactly in binary.
        EXPECT_EQ(c.temperature, ini.get_pan_override_max_temperature());
        EXPECT_TRUE(l_on_switches(ini).empty());
    }
}

// The setting decides first, then regression-test mode, then the build header. "on" wins even in
// test mode, and "maybe" gives false in a release build, so a setting of whatever text stops the
// search. The debug line appears just in the cases where the header is consulted.
TEST_F(VelmoraIniTest, CustomerReleaseFromSettingTestModeOrBuildHeader) {
    // The release branch text starts at index 9, after the nine characters of "$Header: ", which
    // is the start value in the expected debug line.
    const char* release_header = "$Header: //orix/rel/1.0/vante $";
    struct CASE {
        const char* name;
        const char* setting; // power_customer_release, null when unset
        bool regression_test_mode;
        const char* header;
        bool customer_release;
        const char* debug_line; // the test's debug line, null when none is written
    };
    // A match counts only after the first character: start 9 gives yes, while start 0 gives no, as
    // does -1 for no match. The debug lines are compared in full, so the extra blank before "no"
    // matters.
    const CASE l_cases[] = {
        {"development build", nullptr, false, "", false, " cust_rel  no start -1 for "},
        {"release build", nullptr, false, release_header, true,
         " cust_rel yes start 9 for $Header: //orix/rel/1.0/vante $"},
        {"release branch at the first character", nullptr, false, "//orix/rel/1.0", false,
         " cust_rel  no start 0 for //orix/rel/1.0"},
        {"main branch", nullptr, false, "$Header: //orix/main/vante $", false,
         " cust_rel  no start -1 for $Header: //orix/main/vante $"},
        {"regression-test mode", nullptr, true, release_header, false, nullptr},
        {"setting off in a release build", "off", false, release_header, false, nullptr},
        {"setting on in a development build", "on", true, "", true, nullptr},
        {"setting of another text", "maybe", false, release_header, false, nullptr},
    };
    for (const CASE& c : l_cases) {
        SCOPED_TRACE(c.name);
        // The expectation of exactly one debug line needs the lines of earlier cases to be gone.
        reset_host();
        // Null leaves the variable unset, which differs from setting some text: only an unset
        // variable lets the test mode and the header decide.
        if (c.setting != nullptr)
            hb_cfg_set("power_customer_release", c.setting);
        hb_tmode_set(c.regression_test_mode);
        hb_ver_set_source_control_header(c.header);
        VANTE_VELMORA_INI ini;
        EXPECT_EQ(c.customer_release, ini.get_customer_release());
        std::vector<std::string> lines = debug_texts();
        if (c.debug_line == nullptr) {
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_EQ(std::vector<std::string>{c.debug_line}, lines);
            // Stops the test before element 0 is read from an empty list.
            ASSERT_FALSE(hb_debug_lines().empty());
            EXPECT_EQ("VANTE_EXTERNAL", hb_debug_lines()[0].module);
        }
    }
}

// A fresh process is needed because an earlier call of instance() would already have fixed the
// values. Settings changed after the first call have no effect: pan_force_max stays true,
// pat_debug stays false, and the read count stays at 1. The shared object also shows no live
// VANTE_EXTERNAL block, unlike an ordinary object, which accounts for one.
TEST_F(VelmoraIniTest, InstanceIsBuiltOnceAndLeavesNoTrackedBlock) {
    // The instance of the process must be made here, from the settings this test gives.
    EXPECT_IN_FRESH_PROCESS({
        hb_cfg_set("pan_force_max", "on");
        VANTE_VELMORA_INI* ini = VANTE_VELMORA_INI::instance();
        ASSERT_NE(nullptr, ini);
        EXPECT_TRUE(ini->get_pan_force_max());
        hb_cfg_set("pan_force_max", "off");
        hb_cfg_set("pat_debug", "on");
        EXPECT_EQ(ini, VANTE_VELMORA_INI::instance());
        EXPECT_TRUE(VANTE_VELMORA_INI::instance()->get_pan_force_max()) << "read once";
        EXPECT_FALSE(VANTE_VELMORA_INI::instance()->get_pat_debug());
        EXPECT_EQ(1, hb_cfg_read_count("pan_force_max"));
        EXPECT_EQ(0u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
    });
}

TEST_F(VelmoraIniTest, FailedAllocationIsAnInternalError) {
    // Makes the very next tracked allocation return null, which is the one the constructor checks
    // through m_impl.
    MEM_MANAGER::hb_fail_after(1);
    EXPECT_INTERNAL_ERROR(VANTE_VELMORA_INI ini, "m_impl != NULL");
    // Turns injection off explicitly, so the next construction cannot be hit even if the failure
    // was not used up.
    MEM_MANAGER::hb_fail_after(0);
    VANTE_VELMORA_INI ini;
    // One block in total means that the live object holds a single tracked block and the failed
    // construction left none behind.
    EXPECT_EQ(1u, MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL"));
}

} // namespace
