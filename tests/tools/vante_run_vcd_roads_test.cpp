// The inputs of the transient-current road: unit energies from the settings and the time unit
// of a VCD file.
#include "hostlib_settings/cfg.h"
#include "testsupport/hb_temp_cwd.h"
#include "testsupport/host_test.h"
#include "vante_run/vante_run_vcd_roads.h"

#include <cstdio>
#include <string>

namespace {

// Checks how the transient-current inputs are read: unit energies go from defaults through
// overrides to refused texts, and the VCD time unit is read from a small file rewritten for each
// case in a temporary directory.
class VanteRunVcdRoadsTest : public HostTest {};

TEST_F(VanteRunVcdRoadsTest, UnitEnergiesTakeTheirSettings) {
    VANTE_RUN_UNIT_ENERGIES energies;
    std::string error;
    ASSERT_TRUE(vante_run_read_unit_energies(&energies, &error));
    EXPECT_EQ(energies.io, 2.0e-12);
    EXPECT_EQ(energies.ff, 1.0e-13);
    EXPECT_EQ(energies.lcell, 2.0e-13);
    EXPECT_EQ(energies.other, 5.0e-13);

    // Only two settings change, so lcell still at 2.0e-13 below shows that an override leaves the
    // others alone; "0" is the lowest value accepted.
    hb_cfg_set("vante_run_unit_energy_ff", "3e-12");
    hb_cfg_set("vante_run_unit_energy_other", "0");
    ASSERT_TRUE(vante_run_read_unit_energies(&energies, &error));
    EXPECT_EQ(energies.ff, 3.0e-12);
    EXPECT_EQ(energies.other, 0.0);
    EXPECT_EQ(energies.lcell, 2.0e-13);

    // One text per reason to refuse: negative, not a number, trailing characters, not finite.
    for (const char* bad : {"-1e-12", "lots", "1e-12J", "inf"}) {
        SCOPED_TRACE(bad);
        hb_cfg_set("vante_run_unit_energy_lcell", bad);
        EXPECT_FALSE(vante_run_read_unit_energies(&energies, &error));
        EXPECT_EQ(error, std::string("setting vante_run_unit_energy_lcell=") + bad +
                             ": an energy in joules of 0 or more");
    }
}

TEST_F(VanteRunVcdRoadsTest, TimeUnitOfAVcdFile) {
    struct CASE {
        const char* header;
        double ns_per_unit; // -1: refused
    };
    // Expected values are count times unit in ns: 100us is 100 * 1e3 = 1e5, 10fs is 10 * 1e-6 =
    // 1e-5. A count of 7 is refused because VCD allows 1, 10 or 100.
    const CASE cases[] = {
        {"$timescale 1ps $end", 1e-3},
        {"$timescale\n\t10 ns\n$end", 10.0},
        {"$version x $end $timescale 100us $end", 1e5},
        {"$timescale 1 s $end", 1e9},
        {"$timescale 10fs $end", 1e-5},
        {"$var wire 1 ! a $end", 1.0}, // none: 1 ns
        {"$timescale 7ns $end", -1.0},
        {"$timescale 1 furlong $end", -1.0},
    };
    HB_TEMP_CWD cwd;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.header);
        std::FILE* file = std::fopen("t.vcd", "w");
        ASSERT_NE(file, nullptr);
        // The second $timescale stands after the header and must not count: if it did, the case
        // without one would give 1e-3, not 1.0.
        std::fprintf(file, "%s\n$enddefinitions $end\n#0\n$timescale 1ps $end\n", c.header);
        std::fclose(file);
        double ns_per_unit = 0.0;
        const bool read = vante_run_vcd_timescale_ns("t.vcd", &ns_per_unit);
        EXPECT_EQ(read, c.ns_per_unit >= 0.0);
        if (read) {
            EXPECT_DOUBLE_EQ(ns_per_unit, c.ns_per_unit);
        }
    }
    double ns_per_unit = 0.0;
    EXPECT_FALSE(vante_run_vcd_timescale_ns("missing.vcd", &ns_per_unit));
    // On Linux a directory can be opened for reading and fails only at the read, unlike the
    // missing file.
    EXPECT_FALSE(vante_run_vcd_timescale_ns(".", &ns_per_unit));
}

} // namespace
