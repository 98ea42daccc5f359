// Process-wide state of the power-analyzer run under way and the questions every subsystem asks
// of the atom netlist and the device. The host sets the compiler facade and the module flags
// before it runs the readers; the readers drive the progress bar through that facade. The
// power-term predicates decide which atoms and terminals carry activity that matters; the name
// links tie each instance name to the output terminal it names while names are being matched.
// The device queries answer device class, die contents, voltages, transceiver strips and LVDS use
// of PLLs, and apply the settings' voltage overrides. Plain process-wide data without locks.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_device/dev_enums.h"
#include "power/vante/vante_export.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CDB_CHIP_DB_ENTRY;
class CMP_FACADE;
class CUT_ATOM_IO;
class DYGR_BACK_BIAS_REGION_INFO;
class DYGR_DIE_INFO;
class DYGR_PLACE_INFO;
class DYGR_ROUTE_INFO;
class HDB_INSTANCE_NAME;

// Phases of a power analysis; each owns a fixed slice of the progress bar (0-10, 10-30, 30-90,
// 90-100 percent). Only the phases before POWER_ANALYSIS_COMPLETE can be reported.
enum VANTE_PROGRESS_BAR_STATE_ENUM {
    VANTE_PROGRESS_BAR_STATE_READING_INPUT_FILES = 0,   // reading simulation and activity files
    VANTE_PROGRESS_BAR_STATE_PREPARING_ANALYSIS = 1,    // preparing the design for analysis
    VANTE_PROGRESS_BAR_STATE_PROPAGATING_ACTIVITY = 2,  // propagating activity and computing power
    VANTE_PROGRESS_BAR_STATE_WRITING_REPORTS = 3,       // writing results and reports
    VANTE_PROGRESS_BAR_STATE_POWER_ANALYSIS_COMPLETE = 4 // the analysis is done (end of the bar)
};

// ---- Module state --------------------------------------------------------------------------

// Stores the host's compiler facade (not owned); null clears it.
VANTE_ACTIVITY_API void vante_lib_set_cmp_facade(CMP_FACADE* cmp_facade);

// The facade last set; null until set.
VANTE_ACTIVITY_API CMP_FACADE* vante_lib_get_cmp_facade();

// Sets the continue-and-warn-on-failure switch (off when the library is loaded). While it is on,
// a missing input file is posted as a warning and the run goes on, and the progress bar is left
// alone.
VANTE_ACTIVITY_API void vante_lib_set_continue_and_warn_on_failure(bool continue_and_warn);

// The continue-and-warn-on-failure switch as last set; false until set.
VANTE_ACTIVITY_API bool vante_lib_get_continue_and_warn_on_failure();

// Records whether the design has active transceiver (HSSI) blocks; false until set.
VANTE_ACTIVITY_API void vante_set_has_active_hssi_blocks(bool has_active_hssi_blocks);

// Whether the design has active transceiver blocks, as last set.
VANTE_ACTIVITY_API bool vante_get_has_active_hssi_blocks();

// Marks a device global location id as a transceiver location or not; overwrites an earlier
// mark of the same id. Marks last for the life of the process.
VANTE_ACTIVITY_API void vante_lib_set_is_hssi_gid(unsigned gid, bool is_hssi);

// The mark of a global location id; false for an id never marked.
VANTE_ACTIVITY_API bool vante_lib_get_is_hssi_gid(unsigned gid);

// The mark of the atom's global location id. The atom must not be null.
VANTE_ACTIVITY_API bool vante_lib_get_is_hssi_atom(CDB_ATOM_NODE* atom);
inline bool vante_lib_get_is_hssi_atom(const CDB_ATOM_NODE* atom) {
    return vante_lib_get_is_hssi_atom(const_cast<CDB_ATOM_NODE*>(atom));
}

// ---- Progress bar --------------------------------------------------------------------------

// Moves the host's progress bar to `percent` (0 to 100) of the slice of the phase `state`. Does
// nothing at all while continue-and-warn-on-failure is on. Otherwise internal errors: no facade
// set, a state outside 0..3, a percent outside 0..100.
VANTE_ACTIVITY_API void vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_ENUM state,
                                                      int percent);

// ---- Host databases ------------------------------------------------------------------------

// The chip database entry of the compile, reached through the facade's action-point instance.
// Internal error without a facade, or when the host gives no database entries or chip entry.
VANTE_ACTIVITY_API CDB_CHIP_DB_ENTRY* vante_lib_get_cdb_chip_db_entry();

// The die graph of the current device. Internal error when the device has no die information
// or the die information holds no graph.
VANTE_ACTIVITY_API DYGR_DIE_INFO* vante_lib_get_dygr_die_info();

// The place graph of the current device's die. Internal error when missing.
VANTE_ACTIVITY_API DYGR_PLACE_INFO* vante_lib_get_dygr_place_info();

// The route graph of the current device's die. Internal error when missing.
VANTE_ACTIVITY_API DYGR_ROUTE_INFO* vante_lib_get_dygr_route_info();

// The back-bias regions of the current device's place graph. Internal error when missing.
VANTE_ACTIVITY_API const DYGR_BACK_BIAS_REGION_INFO* vante_lib_get_dygr_back_bias_region_info();

// ---- Power-term validity -------------------------------------------------------------------

// Whether the atom counts for power: false for null, for transceiver differential pins, for
// atoms of the two exclusion kinds and for atoms whose cell record (integer parameter 191 with
// bit 49 set) is of type 5 or 9; true otherwise.
VANTE_ACTIVITY_API bool vante_is_valid_power_atom(CDB_ATOM_NODE* atom);
inline bool vante_is_valid_power_atom(const CDB_ATOM_NODE* atom) {
    return vante_is_valid_power_atom(const_cast<CDB_ATOM_NODE*>(atom));
}

// Whether the input terminal carries activity that matters: its atom is a valid power atom and
// the input is connected to a source. False for null.
VANTE_ACTIVITY_API bool vante_is_valid_power_term(const CDB_ATOM_ITERM* iterm);

// Whether the output terminal carries activity that matters. Connected terminals count; of the
// unconnected ones, pad outputs of IO atoms and register outputs of atoms that keep them (bits
// 41 and 3, or any logic cell and non-IO flip-flop when vante_all_lcell_regouts_are_valid is
// on). `skip_atom_check` leaves out the power-atom test of the terminal's atom. False for null.
VANTE_ACTIVITY_API bool vante_is_valid_power_term(const CDB_ATOM_OTERM* oterm,
                                                  bool skip_atom_check);

// As vante_is_valid_power_term (oterm, false), except that an output of an atom of exclusion
// kind 1 counts exactly when connected. False for null.
VANTE_ACTIVITY_API bool vante_is_valid_routing_power_term(const CDB_ATOM_OTERM* oterm);

// Whether the flip-flop is an IO flip-flop (atom types 394 to 398 and 553). Internal error for
// null and for an atom that is no flip-flop.
VANTE_ACTIVITY_API bool vante_is_valid_io_ff_atom(const CDB_ATOM_NODE* atom);

// ---- Instance-name links -------------------------------------------------------------------

// Links the instance name of every used output terminal to a terminal it names: the one
// connected terminal, or else the last unconnected one met in node-list order. Nothing for null.
// Internal error for a used terminal without an instance name, or for two connected terminals
// of the same name.
VANTE_ACTIVITY_API void vante_lib_connect_hdb_names_to_oterms(CDB_ATOM_NETLIST* netlist);

// Clears the link of the instance name of every used output terminal. Nothing for null. Internal
// error for a used terminal without an instance name.
VANTE_ACTIVITY_API void vante_lib_disconnect_hdb_names_from_oterms(CDB_ATOM_NETLIST* netlist);

// Within the library: links as above and gives in *names every name of a used output terminal,
// in the order met (a name of two terminals twice), so that a pass that changes nothing in the
// netlist can clear the links through that list instead of walking the netlist again.
void vante_lib_connect_hdb_names_to_oterms(CDB_ATOM_NETLIST* netlist,
                                           MEM_STL_VECTOR<HDB_INSTANCE_NAME*>* names);
// Clears the link of every name of the list.
void vante_lib_disconnect_hdb_names(const MEM_STL_VECTOR<HDB_INSTANCE_NAME*>& names);

// ---- Device and netlist queries ------------------------------------------------------------

// Whether the current device is of the "qz" class: its part describes supply 51 with boolean
// item 0 set and true. Decided on the first call and kept for the life of the process. Internal
// error without a current device or part information.
VANTE_ACTIVITY_API bool vante_lib_get_is_qz_device();

// Whether the current device is of the low-power class: device number 503 or 506, or family 40.
// Decided on the first call and kept for the life of the process. Internal error without a
// current device or basic information.
VANTE_ACTIVITY_API bool vante_lib_is_device_sorel_lp();

// Whether the current device's family predates 28 nm: false for the families 8, 9, 17, 41, 43, 48
// and 57, true for every other family 1..58. Internal error without a current device or basic
// information, and for a family outside 1..58.
VANTE_ACTIVITY_API bool vante_lib_family_is_pre_28nm();

// Whether the current device is supported: true without a current device; false exactly for the
// device numbers 37, 40 and 45.
VANTE_ACTIVITY_API bool vante_is_supported_device();

// Number of elements of a kind on the die's place graph; with only_enabled, only those whose
// global id the die information reports as enabled. Internal error without die information,
// place information, or with the place data not loaded.
VANTE_ACTIVITY_API int vante_get_num_element(DEV_ELEMENT_ENUM element, bool only_enabled);

// Whether the die has a hard processor system interface (an element of kind 1752). False
// without device, die information or die graph, or with the place data not loaded; internal
// error without place information.
VANTE_ACTIVITY_API bool vante_has_hps_interface();

// Number of CPUs of the hard processor system: integer item 2 of the description of element
// kind 1129; 0 without device, basic information, that description or its item 2.
VANTE_ACTIVITY_API int vante_get_hps_cpu_count();

// Voltage (volts) of the configuration supply: level 33 of the chip entry's configuration VCCIO
// reads 1.8, any other level its real voltage. Internal error without chip entry (as
// vante_lib_get_cdb_chip_db_entry) and for a level without a real voltage.
VANTE_ACTIVITY_API double vante_get_vccpgm_voltage();

// Voltage level of a supply at an IO bank of the current device's package, as the IO utility
// answers it for the compile's action point. Internal error without device, package
// information, facade, action point or IO utility.
VANTE_ACTIVITY_API DEV_VOLTAGE_ENUM vante_lib_get_voltage_at_io_bank(const CUT_ATOM_IO* cut_atom_io,
                                                                     int io_bank,
                                                                     DEV_POWER_SUPPLY_ENUM supply);

// Number of transceiver strips in use (0, 1 or 2): the transceiver-quad atoms of the netlist in
// node-list order; the first counts one, the first later one at another place-grid x counts the
// second. Internal error for a null netlist, without place graph or die information, and for an
// x outside the place grid.
VANTE_ACTIVITY_API int vante_get_num_active_quad_strips(CDB_ATOM_NETLIST* atom_netlist);

// Whether the clock terminal drives LVDS atoms (LVDS receivers or the other LVDS kind). For each
// one the four flags are set, never cleared: drives_at_or_above / drives_below by whether the
// atom's y is at or above `split`; dpa_at_or_above / dpa_below likewise for atoms that use DPA
// (an LVDS receiver whose input 188 is connected, or else whose boolean parameter 36 is true).
// Internal error for a null terminal, without die information, for a null fan-out entry or one
// without atom.
VANTE_ACTIVITY_API bool vante_drives_lvds_dpa(CDB_ATOM_OTERM* clock_oterm, int split,
                                              bool& drives_at_or_above, bool& drives_below,
                                              bool& dpa_at_or_above, bool& dpa_below);
inline bool vante_drives_lvds_dpa(const CDB_ATOM_OTERM* clock_oterm, int split,
                                  bool& drives_at_or_above, bool& drives_below,
                                  bool& dpa_at_or_above, bool& dpa_below) {
    return vante_drives_lvds_dpa(const_cast<CDB_ATOM_OTERM*>(clock_oterm), split,
                                 drives_at_or_above, drives_below, dpa_at_or_above, dpa_below);
}

// Adds up the LVDS use of a PLL of type 1 with LVDS mode (other PLLs leave everything alone):
// for each used output clock, one to num_at_or_above / num_below when it drives LVDS atoms at
// or above / below the PLL's y, and uses_dpa_at_or_above / uses_dpa_below set when such atoms
// use DPA. The caller initialises the four. Internal error for an atom that is no PLL, without
// die information, and for a used clock without its output terminal.
VANTE_ACTIVITY_API void vante_calculate_lvds_dpa_usage(CDB_ATOM_NODE* pll, int& num_at_or_above,
                                                       int& num_below, bool& uses_dpa_at_or_above,
                                                       bool& uses_dpa_below);

// Applies the settings vante_force_power_supply_<supply>_<region> (debug names of the supply and
// region; integers, unset = -1) to the chip entry: a value of 0 or more overrides that voltage,
// for every IO bank in region 16 and for supply 24 in regions 1 and 2, else for bank 0. Reads
// all 78 x 151 settings. Internal error without chip entry, device or pad information, or
// without a valid, non-negative IO bank count.
VANTE_ACTIVITY_API void vante_lib_force_chip_db_entry_voltage_from_ini();
