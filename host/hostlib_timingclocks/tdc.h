// Timing clocks: the process's timing accessories (build, release and query of the timing
// netlist) and clock utility (clock-node test, the clocks of the user's clock settings with their
// periods, duty cycles and target nodes). A test may hand it a netlist with
// hb_set_netlist_to_build, which the build request makes current, and declare the clocks with
// hb_add_clock; without one, the build request builds the design's timing netlist with the clocks
// of the user's clock settings (tdc_clock_settings.h), which the release frees again. A host reset
// forgets the netlists and the clocks.
#pragma once

#include <vector>

#include "hostlib_common/host_export.h"

class CDB_ATOM_NETLIST;
class CMP_FACADE;
class TDB_NETLIST;
class TDB_NODE;

// The host's integer for a value that is not set.
constexpr int TDC_INT_NOT_SET = static_cast<int>(0x80000001u);

// Option record of the build request.
struct TDC_BUILD_OPTIONS {
    int i1;  // first integer
    bool b;  // flag
    int i2;  // second integer
    int i3;  // third integer
    int i4;  // fourth integer
};

// What the last build request received (test face).
struct TDC_HB_BUILD_CALL {
    CMP_FACADE* facade = nullptr;        // facade passed
    CDB_ATOM_NETLIST* netlist = nullptr; // atom netlist passed
    TDC_BUILD_OPTIONS options{};         // copy of the option record
    int mode = 0;                        // the integer argument
    bool flag = false;                   // the bool argument
    int count = 0;                       // build requests since the last reset
};

class HOST_API TDC_ACCESSORIES {
public:
    // Builds the timing netlist of the design: makes the netlist given to hb_set_netlist_to_build
    // current. True when there is one. The option record must not be null (host internal error).
    bool build_timing_netlist(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist,
                              const TDC_BUILD_OPTIONS* options, int mode, bool flag);
    // Frees what the build created: no current netlist afterwards.
    void release_timing_netlist();
    // The current timing netlist, or null.
    TDB_NETLIST* get_timing_netlist() const { return m_current; }

    // Test face: the netlist that the next build makes current (not owned), a current netlist
    // without a build, the arguments of the last build, the number of releases, and a reset to
    // none of these.
    void hb_set_netlist_to_build(TDB_NETLIST* netlist) { m_to_build = netlist; }
    void hb_set_current(TDB_NETLIST* netlist) { m_current = netlist; }
    const TDC_HB_BUILD_CALL& hb_last_build() const { return m_last_build; }
    int hb_release_count() const { return m_release_count; }
    void hb_reset();

private:
    TDB_NETLIST* m_to_build = nullptr; // netlist the next build makes current, not owned
    TDB_NETLIST* m_current = nullptr;  // current timing netlist, not owned
    TDC_HB_BUILD_CALL m_last_build;    // arguments of the last build request
    int m_release_count = 0;           // release requests since the last reset
};

class HOST_API TDC_CLOCK_UTIL {
public:
    // Whether the node is the source of a clock (marked with hb_mark_clock_node).
    bool is_clock_node(const TDB_NODE* node, bool) const;
    // Identifiers of the clocks, in declaration order; appended to out.
    void get_clock_ids(std::vector<int>& out) const;
    // Target nodes of a clock, in declaration order; appended to out (nothing for an unknown id).
    void get_clock_targets(int clock_id, std::vector<TDB_NODE*>& out) const;
    // Period in picoseconds; TDC_INT_NOT_SET for an unknown clock or one without period.
    int get_clock_period(int clock_id) const;
    // Duty cycle (0..1 when valid); -1.0 for an unknown clock.
    double get_clock_duty_cycle(int clock_id) const;

    // Test face: declares a clock (period TDC_INT_NOT_SET for none) with its target nodes (not
    // owned), marks a node as a clock source, forgets every clock and mark.
    void hb_add_clock(int clock_id, int period_ps, double duty_cycle,
                      const std::vector<TDB_NODE*>& targets);
    void hb_mark_clock_node(const TDB_NODE* node);
    void hb_reset();

private:
    struct CLOCK {
        int id;                        // clock identifier
        int period_ps;                 // period, or TDC_INT_NOT_SET
        double duty_cycle;             // duty cycle
        std::vector<TDB_NODE*> targets; // target nodes, not owned
    };
    const CLOCK* find(int clock_id) const;
    std::vector<CLOCK> m_clocks;                 // declared clocks in order
    std::vector<const TDB_NODE*> m_clock_nodes;  // clock-source nodes, not owned
};

// The process's accessories and clock utility; never null.
HOST_API TDC_ACCESSORIES* tdc_get_accessories();
HOST_API TDC_CLOCK_UTIL* tdc_get_clock_util();
