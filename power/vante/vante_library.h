// Process-wide state of the power-analyzer run under way and the questions every subsystem asks
// of the atom netlist. The host sets the compiler facade and the module flags before it runs the
// readers; the readers drive the progress bar through that facade. The power-term predicates
// decide which atoms and terminals carry activity that matters; the name links tie each instance
// name of the design hierarchy to the output terminal it names while names are being matched.
// Plain process-wide variables without locks: every call comes from the host's thread.
#pragma once

#include "power/vante/vante_export.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CDB_CHIP_DB_ENTRY;
class CMP_FACADE;
class DYGR_BACK_BIAS_REGION_INFO;
class DYGR_DIE_INFO;
class DYGR_PLACE_INFO;
class DYGR_ROUTE_INFO;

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
VANTE_ACTIVITY_API bool vante_lib_get_is_hssi_atom(const CDB_ATOM_NODE* atom);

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
VANTE_ACTIVITY_API bool vante_is_valid_power_atom(const CDB_ATOM_NODE* atom);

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
