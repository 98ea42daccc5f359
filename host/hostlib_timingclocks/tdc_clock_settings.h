// The user's clock settings of the project (the clocks of its constraints: name, period, duty
// cycle and the ports or nets they are defined on) and the timing build of the compiled design
// from them. When a build request finds no hand-built netlist, the accessories build the timing
// netlist of the atom netlist (tdb_build_timing_netlist) and declare its clocks here:
//   - each user clock on the nodes of its targets: a port is the pad-io output of the IO atom of
//     that pin; a net is the output terminal of that instance name (the connected one when the
//     pad-io and core-side outputs of a pin share it);
//   - each used clock output (port 22 or 350) of a PLL that drives something and carries no user
//     clock, as a derived clock whose period the PLL model computes from the period of the clock
//     on its reference-clock input (the pin's clock when the input is driven by a pin), or
//     without period when that clock is unknown. PLLs are taken in atom order, so a PLL fed by an
//     earlier PLL's output derives from that output's clock.
// Every declared clock's nodes are clock sources. Clock identifiers count from 0 in declaration
// order. Targets that name nothing in the design are remembered for the host program to report.
// A host reset forgets the settings and frees the built netlist.
#pragma once

#include "hostlib_common/host_export.h"

#include <string>
#include <vector>

class CDB_ATOM_NETLIST;
class TDB_NETLIST;

// Where a clock is defined.
enum TDC_CLOCK_TARGET_KIND { TDC_CLOCK_TARGET_PORT, TDC_CLOCK_TARGET_NET };

struct TDC_CLOCK_TARGET {
    TDC_CLOCK_TARGET_KIND kind = TDC_CLOCK_TARGET_PORT;
    std::string name; // port name ("din[3]") or net path below the root ("u1|q", '/' or '.' also
                      // separate levels)
};

// One clock of the settings.
struct TDC_CLOCK_SETTING {
    std::string name;                      // clock name, unique within the settings
    int period_ps = 0;                     // period in picoseconds, above 0
    double duty_cycle = 0.5;               // high fraction of the period, 0..1
    std::vector<TDC_CLOCK_TARGET> targets; // where it is defined; none for a virtual clock
};

// A target of the settings that the last build found nowhere in the design.
struct TDC_UNRESOLVED_TARGET {
    std::string clock;       // the clock's name
    TDC_CLOCK_TARGET target; // the target
};

class HOST_API TDC_CLOCK_SETTINGS {
public:
    // The clocks in the order they were set.
    const std::vector<TDC_CLOCK_SETTING>& get_clocks() const { return m_clocks; }
    // Adds the clock, or replaces the clock of the same name in its place.
    void set_clock(const TDC_CLOCK_SETTING& clock);
    // Removes every clock whose only target is this port.
    void remove_clocks_of_port(const std::string& port);
    void clear() { m_clocks.clear(); }
    // Targets the last build did not find, in settings order.
    const std::vector<TDC_UNRESOLVED_TARGET>& get_unresolved_targets() const {
        return m_unresolved;
    }

private:
    friend class TDC_CLOCK_BUILD;
    std::vector<TDC_CLOCK_SETTING> m_clocks;         // clocks in order
    std::vector<TDC_UNRESOLVED_TARGET> m_unresolved; // targets the last build did not find
};

// The process's clock settings; never null.
HOST_API TDC_CLOCK_SETTINGS* tdc_get_clock_settings();

// The timing netlist of the atom netlist with the clocks of the settings declared on the clock
// utility (see above). The netlist is kept here until tdc_release_design_timing_netlist.
HOST_API TDB_NETLIST* tdc_build_design_timing_netlist(const CDB_ATOM_NETLIST& netlist);
// Frees the netlist built here and forgets the clocks it declared; nothing when none was built.
HOST_API void tdc_release_design_timing_netlist();
