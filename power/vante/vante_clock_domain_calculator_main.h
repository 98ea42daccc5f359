// The one implementation of VANTE_CLOCK_DOMAIN_CALCULATOR. A calculation walks the timing netlist
// forward from every clock source and backward from every register, with flat per-node tables
// that live only during the calculation, and keeps its results in per-output-signal-id tables
// sized by the store at construction. The walks use explicit stacks (the netlist may be deep and
// cyclic); stamps ensure that each walk enters a node at most once. Not installed.
#pragma once

#include <vector>

#include "hostlib_containers/bxt_hash.h"
#include "power/vante/vante_clock_domain_calculator.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_OTERM;
class TDB_NETLIST;
class TDB_NODE;
class TDC_ACCESSORIES;
class TDC_CLOCK_UTIL;

class VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN : public VANTE_CLOCK_DOMAIN_CALCULATOR {
public:
    // Activity of one clock target while the clock settings are applied.
    struct VANTE_SIGNAL_ACTIVITY {
        float static_probability; // duty cycle of the fastest clock, or -1.0
        float toggle_rate;        // toggle rate of the fastest clock
    };

    // Stores the arguments, builds the timing netlist unless skip_timing_setup and allocates the
    // per-id tables. Internal errors "m_sa_data != 0", "m_facade != 0", "m_tdc_accessories != 0",
    // "m_tdc_clock_util != 0", "device != NULL", "dygr_route_info != NULL".
    VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN(VANTE_SA_DATA* sa_data, CMP_FACADE* facade,
                                       bool skip_timing_setup, bool use_fixed_clock_options);
    // Releases what the construction built (unless skip_timing_setup) and frees the tables.
    ~VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN() override;
    VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN(const VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN&) = delete;
    VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN&
    operator=(const VANTE_CLOCK_DOMAIN_CALCULATOR_MAIN&) = delete;

    // The operations of VANTE_CLOCK_DOMAIN_CALCULATOR, with the contracts given there.
    void set_clock_net_activity_from_clock_settings() override;
    void calculate_clock_domains(VANTE_CLOCK_DOMAIN_CALCULATION_TYPE mode) override;
    void find_clock_nets() override;
    float get_clock_domain_toggle_rate(CDB_ATOM_OTERM* oterm, bool mark_used) override;
    float get_clock_domain_toggle_rate(unsigned id) override;
    bool is_clock_net(CDB_ATOM_OTERM* oterm) override;
    void report_indeterminate_toggle_rates() override;
    void get_clock_domain_ids(std::vector<int>* out) override;
    void get_clock_net_flags(std::vector<bool>* out) override;
    void get_clock_domain_toggle_rates(std::vector<float>* out) override;

private:
    // Forward walk from one clock source with m_current_toggle_rate and m_current_domain_id.
    void propagate_clock_domain_forward(const TDB_NETLIST& netlist, TDB_NODE* node);
    // Backward walk from one register with m_current_reg_toggle_rate and m_current_domain_id.
    void propagate_register_domain_backward(const TDB_NETLIST& netlist, TDB_NODE* node);
    // 1 / LVDS width for the divided output of an LVDS atom, else 1. Internal errors
    // "tdb_node != 0", "atom != 0", "found_lvds_width".
    float get_lvds_rate_factor(const TDB_NETLIST& netlist, const TDB_NODE* node) const;
    // Gives transceiver data outputs the domain of their clock inputs.
    void copy_transceiver_clock_domains();
    // Gives the outputs of IO companion atoms the rate of the IO atom's outputs.
    void copy_io_companion_toggle_rates();
    // Toggle rates of clock targets traced back through PLLs and clock-control blocks.
    void derive_clock_toggle_rates(TDB_NETLIST* tdb_netlist);
    // Follows the terminal's clock input back to a known toggle rate (-1.0 when none).
    void trace_clock_toggle_rate(CDB_ATOM_OTERM* oterm, float* clk_td, bool* td_from_user);
    // Writes a clock value to the IO partner (pad output <-> core-side output) of the terminal.
    void copy_clock_activity_to_io_partner(CDB_ATOM_OTERM* oterm, float value,
                                           bool is_static_probability);
    // The id of a terminal that must have one (internal error "found_oterm").
    unsigned id_of(const CDB_ATOM_OTERM* oterm, const char* condition) const;
    // Sets the clock-net flag of a terminal (internal error "found_oterm" without an id).
    void mark_clock_net(const CDB_ATOM_OTERM* oterm);
    // Writes "power_clock_domain_info.dump".
    void write_clock_domain_dump();
    // Clears the report marks of IO core-side outputs that would repeat their pad output's row.
    void remove_duplicate_pad_reports();
    // Resets the per-id results (all but m_is_clk_net).
    void reset_per_id_results();
    // Frees the per-node tables and the stamp table.
    void free_per_node_tables();

    CMP_FACADE* m_facade;                        // host facade, not owned
    bool m_skip_timing_setup;                    // no timing build at construction
    bool m_route_data_was_loaded;                // routing data was loaded at construction
    bool m_route_timing_data_was_loaded;         // route-timing data was loaded at construction
    TDC_ACCESSORIES* m_tdc_accessories;          // host clock accessories, not owned
    TDC_CLOCK_UTIL* m_tdc_clock_util;            // host clock utility, not owned
    VANTE_SA_DATA* m_sa_data;                    // the activity store, not owned
    float* m_node_toggle_rate;                   // forward-walk rate per node; null outside
    unsigned* m_node_domain_id;                  // domain per node, all ones = none
    unsigned char* m_node_multiple_domains;      // reached by domains of different rates
    float m_current_toggle_rate;                 // rate carried by the forward walk
    unsigned m_current_domain_id;                // domain carried by both walks
    float* m_node_reg_toggle_rate;               // register-walk rate per node; null outside
    unsigned* m_visit_stamp;                     // visit marks (per node, or per id in a trace)
    unsigned m_current_stamp;                    // stamp of the running walk
    unsigned char* m_node_multiple_reg_domains;  // reached by registers of different rates
    float m_current_reg_toggle_rate;             // rate carried by the register walk
    float* m_clk_domain_toggle_rate;             // domain clock rate per id, -1.0 = none
    unsigned char* m_clk_domain_from_fanout_traversal; // the rate came from the forward walk
    int* m_clk_domain_id;                        // domain per id, -1 = none
    unsigned char* m_has_multiple_clk_domains;   // in several domains of different rates
    unsigned char* m_has_multiple_reg_clk_domains; // feeds registers of different rates
    unsigned char* m_is_used;                    // the host asked for this id's rate
    unsigned char* m_is_clk_net;                 // the id carries a clock
    VANTE_CLOCK_DOMAIN_CALCULATION_TYPE m_mode;  // mode of the last calculation
    BXT_HASH<unsigned, unsigned> m_node_index;   // timing-node identifier -> position
    unsigned m_num_ids;                          // size of the per-id tables
};
