// The activity store of one compiled design. In netlist mode every used output terminal of the
// atom netlist has an output-signal id and a record from construction on: ids 0 to B-1 are the
// pad-io outputs of bidirectional pads, B to P-1 those of the other IO atoms, P to N-1 every other
// used output terminal, each range in node-list and terminal order; each bidirectional pad output
// also has a second record for its activity while its output enable is high. In name-only mode ids
// are the hierarchy's instance-name ids and records are made on demand. The store owns its records
// and the input-file manager attached to it. Broken invariants are internal errors.
#pragma once

#include "hostlib_alloc/mem.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_output_signal_data.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NETLIST;
class CDB_ATOM_OTERM;
class CDB_CHIP_DB_ENTRY;
class HDB_ACTION_PT_INSTANCE;
class VANTE_INPUT_FILE_MANAGER;
struct VANTE_SA_DATA_IMPL;

// Name suffixes of the two signals of a bidirectional pad: "~output" and "~result" (the pad's
// activity while its output enable is high).
extern VANTE_ACTIVITY_API const char VANTE_BIDIR_PADIO_OUTPUT_EXTENSION[];
extern VANTE_ACTIVITY_API const char VANTE_BIDIR_PADIO_RESULT_EXTENSION[];

class VANTE_ACTIVITY_API VANTE_SA_DATA {
public:
    // Stores live on the tracked allocator; `new (tag) VANTE_SA_DATA(...)` gives null when the
    // allocation fails.
    MEM_CLASS_OPERATORS("VANTE_EXTERNAL")

    // Netlist mode: ids for every used output terminal of the chip entry's netlist and a record in
    // its initial state for each id and each bidirectional pad output. Reads the setting
    // vante_max_toggle_rate (a finite number above 0 becomes the maximum toggle rate of the
    // process). Internal errors "chip_entry != NULL", "hdb_action_pt_inst != NULL", "m_impl !=
    // NULL" and "m_atom_netlist != NULL" (the entry has no netlist).
    VANTE_SA_DATA(CDB_CHIP_DB_ENTRY* chip_entry, HDB_ACTION_PT_INSTANCE* hdb_action_pt_inst);
    // Name-only mode: one empty slot per instance name of the current name manager; no ids of
    // terminals. Reads vante_max_toggle_rate as above. Internal errors "hdb_action_pt_inst !=
    // NULL", "m_impl != NULL" and "hdb_name_mgr != NULL".
    explicit VANTE_SA_DATA(HDB_ACTION_PT_INSTANCE* hdb_action_pt_inst);
    // Deletes every record, both maps and the attached input-file manager.
    ~VANTE_SA_DATA();
    // Values pass between stores with copy; a store itself is never copied.
    VANTE_SA_DATA(const VANTE_SA_DATA&) = delete;
    VANTE_SA_DATA& operator=(const VANTE_SA_DATA&) = delete;

    // A new store (the caller owns it) over the same chip entry and action point, in the same
    // mode, with every record cleared. Internal error "sa_data != NULL" when it cannot be made.
    VANTE_SA_DATA* clone_empty() const;
    // Copies values and source flags (not file-set ids or percentages) of every record of this
    // store, then of every bidirectional record, from the record with the same index in src.
    // Internal errors "src_signal_data != NULL" for a null src, "src_output_signal_data != NULL"
    // when src has no record at an index (or fewer slots), "dst_output_signal_data != NULL" when
    // this store has none.
    void copy(VANTE_SA_DATA* src);
    void copy(const VANTE_SA_DATA* src) { copy(const_cast<VANTE_SA_DATA*>(src)); }
    // Returns every record present to its initial values and flags; file-set ids and the two
    // percentages stay.
    void clear();

    // Whether the current device's family splits IO atoms (netlist mode; false otherwise).
    bool get_family_has_split_io_atom() const;
    // The chip entry and its netlist; null in name-only mode. Not owned.
    CDB_CHIP_DB_ENTRY* get_chip_db_entry() const;
    CDB_ATOM_NETLIST* get_atom_netlist() const;
    // The action point given to the constructor; not owned.
    HDB_ACTION_PT_INSTANCE* get_action_pt_instance() const;
    // The largest node id met while ids were given; 0 in name-only mode.
    unsigned get_max_atom_id() const;
    // N: output-signal ids run from 0 to N-1; 0 in name-only mode.
    unsigned get_output_signal_id_array_size() const;
    // B: the number of bidirectional pad outputs (ids 0 to B-1).
    unsigned get_num_bidir_padio_output_signals() const;
    // P: the number of pad-io outputs of all IO atoms (ids 0 to P-1).
    unsigned get_num_io_padio_output_signals() const;
    // The number of input-signal ids; 0 while the input map is absent.
    unsigned get_input_signal_id_array_size() const;

    // The attached input-file manager; null until one is set.
    VANTE_INPUT_FILE_MANAGER* get_input_file_manager() const;
    // Attaches a manager, which the store owns from now on; a different manager attached before
    // is deleted. Null detaches (and deletes) the present one.
    void set_input_file_manager(VANTE_INPUT_FILE_MANAGER* input_file_manager);

    // The whole design's toggle percentage: POWER_FLOAT_OPEN or 0 to 100, else internal error
    // "(toggle_percentage == POWER_FLOAT_OPEN) || ((toggle_percentage >= 0.0) &&
    // (toggle_percentage <= 100.0))".
    float get_toggle_percentage() const;
    void set_toggle_percentage(float toggle_percentage);
    // Percentage of time signals spent in the unknown state: POWER_FLOAT_OPEN or 0 to 100, else
    // internal error "(percentage == POWER_FLOAT_OPEN) || ((percentage >= 0.0) && (percentage <=
    // 100.0))".
    float get_percentage_of_time_signals_spent_in_unknown_state() const;
    void set_percentage_of_time_signals_spent_in_unknown_state(float percentage);

    // True and the terminal's id when it has one, false otherwise. Internal errors "oterm !=
    // NULL", "output_signal_id_ptr != NULL" and, in name-only mode,
    // "m_impl->m_output_signal_to_int_map != NULL".
    bool get_unique_id_for_output_signal(CDB_ATOM_OTERM* oterm,
                                         unsigned* output_signal_id_ptr) const;
    bool get_unique_id_for_output_signal(const CDB_ATOM_OTERM* oterm,
                                         unsigned* output_signal_id_ptr) const {
        return get_unique_id_for_output_signal(const_cast<CDB_ATOM_OTERM*>(oterm),
                                               output_signal_id_ptr);
    }
    // The record of the terminal's id; null when it has none. Internal errors "oterm != NULL" and,
    // in name-only mode, "m_impl->m_output_signal_to_int_map != NULL".
    VANTE_OUTPUT_SIGNAL_DATA* get_output_signal_data(CDB_ATOM_OTERM* oterm) const;
    VANTE_OUTPUT_SIGNAL_DATA* get_output_signal_data(const CDB_ATOM_OTERM* oterm) const {
        return get_output_signal_data(const_cast<CDB_ATOM_OTERM*>(oterm));
    }
    // The record of an id; null when the id has no slot, or its slot is empty and create is false.
    // With create, an empty slot gets a new record. A name-only store grows to take an instance
    // name made after it, when create is true.
    VANTE_OUTPUT_SIGNAL_DATA* get_output_signal_data(unsigned output_signal_id, bool create);
    // The record of a bidirectional pad output: with oe_high, its record for output enable high
    // (internal error "output_signal_id <
    // m_impl->m_bidir_padio_signal_with_oe_high_vec.size()" when the terminal is no such output),
    // else its ordinary record. Null when the terminal has no id; lookup errors as above.
    VANTE_OUTPUT_SIGNAL_DATA* get_bidir_padio_output_signal_data(CDB_ATOM_OTERM* oterm,
                                                                 bool oe_high) const;
    VANTE_OUTPUT_SIGNAL_DATA* get_bidir_padio_output_signal_data(const CDB_ATOM_OTERM* oterm,
                                                                 bool oe_high) const {
        return get_bidir_padio_output_signal_data(const_cast<CDB_ATOM_OTERM*>(oterm), oe_high);
    }
    // The slot of an id in the chosen vector; null when the id is not below its size.
    VANTE_OUTPUT_SIGNAL_DATA* get_bidir_padio_output_signal_data(unsigned output_signal_id,
                                                                 bool oe_high) const;

    // Gives every connected used input terminal, in node-list and terminal order, the next
    // input-signal id; nothing when the map exists. Internal error "m_impl->m_atom_netlist !=
    // NULL" in name-only mode.
    void alloc_and_load_input_signal_to_int_map();
    // Deletes the input map, if any.
    void free_input_signal_to_int_map();
    // True and the input's id when the map holds one; false otherwise. Internal errors "iterm !=
    // NULL" and "input_signal_id_ptr != NULL".
    bool get_unique_id_for_input_signal(CDB_ATOM_ITERM* iterm,
                                        unsigned* input_signal_id_ptr) const;
    bool get_unique_id_for_input_signal(const CDB_ATOM_ITERM* iterm,
                                        unsigned* input_signal_id_ptr) const {
        return get_unique_id_for_input_signal(const_cast<CDB_ATOM_ITERM*>(iterm),
                                              input_signal_id_ptr);
    }

    // Toggle rate of an output terminal: 0.0 for a terminal that is no valid power term, else its
    // record's rate, which must be set (internal error "result >= 0").
    float get_toggle_rate_of_term(CDB_ATOM_OTERM* oterm) const;
    float get_toggle_rate_of_term(const CDB_ATOM_OTERM* oterm) const {
        return get_toggle_rate_of_term(const_cast<CDB_ATOM_OTERM*>(oterm));
    }
    // Toggle rate of an input terminal: 0.0 for an input that is no valid power term, else the
    // rate of its driver (internal errors "::cdb_is_connected(oterm)", "result >= 0").
    float get_toggle_rate_of_term(CDB_ATOM_ITERM* iterm) const;
    float get_toggle_rate_of_term(const CDB_ATOM_ITERM* iterm) const {
        return get_toggle_rate_of_term(const_cast<CDB_ATOM_ITERM*>(iterm));
    }
    // Static probability of an output terminal. Internal error "::vante_is_valid_power_term(oterm)"
    // for a terminal that is no valid power term (a customer release answers 1.0), and "result
    // >=0 && result <= 1" when its record holds no probability.
    float get_static_prob_of_term(CDB_ATOM_OTERM* oterm) const;
    float get_static_prob_of_term(const CDB_ATOM_OTERM* oterm) const {
        return get_static_prob_of_term(const_cast<CDB_ATOM_OTERM*>(oterm));
    }
    // Static probability of an input terminal: a constant gives 1.0 (0.0 when inverted), a driven
    // input its driver's probability (one minus it when inverted). Internal errors
    // "::cdb_is_connected(iterm)" for a null or unconnected input (a customer release answers
    // 1.0), "::cdb_is_connected(oterm)" for an unconnected driver, "result >=0 && result <= 1".
    float get_static_prob_of_term(CDB_ATOM_ITERM* iterm) const;
    float get_static_prob_of_term(const CDB_ATOM_ITERM* iterm) const {
        return get_static_prob_of_term(const_cast<CDB_ATOM_ITERM*>(iterm));
    }
    // Probability that the input is active: its static probability, or one minus it when its port
    // type is active low. Internal errors "iterm != 0LL" (a customer release answers 1.0) and
    // "rval >=0 && rval <= 1".
    float get_static_prob_term_is_active(CDB_ATOM_ITERM* iterm) const;
    float get_static_prob_term_is_active(const CDB_ATOM_ITERM* iterm) const {
        return get_static_prob_term_is_active(const_cast<CDB_ATOM_ITERM*>(iterm));
    }

    // Divides every simulation value summed over a file set of n >= 2 files by n (toggle rates are
    // clipped to the maximum). File-set ids stay, so a second call divides again. Internal error
    // "m_impl->m_input_file_manager != 0" without a manager.
    void average_all_simulation_file_signal_activities();
    // True when every record of ids 0 to N-1 and every bidirectional record has consistent source
    // flags; stops at the first that does not. Internal error "output_signal_data != NULL".
    bool check_all_sa_data_flag_values() const;
    // Drops the soft values of every record of ids 0 to N-1 and every bidirectional record.
    // Internal error "output_signal_data != NULL".
    void clear_soft_signal_activity_data();

    // The queries above for a store held without const, as the store's declared interface gives
    // them; each answers as its const form.
    VANTE_SA_DATA* clone_empty();
    bool get_family_has_split_io_atom();
    CDB_CHIP_DB_ENTRY* get_chip_db_entry();
    CDB_ATOM_NETLIST* get_atom_netlist();
    HDB_ACTION_PT_INSTANCE* get_action_pt_instance();
    unsigned get_max_atom_id();
    unsigned get_output_signal_id_array_size();
    unsigned get_num_bidir_padio_output_signals();
    unsigned get_num_io_padio_output_signals();
    unsigned get_input_signal_id_array_size();
    VANTE_INPUT_FILE_MANAGER* get_input_file_manager();
    float get_toggle_percentage();
    float get_percentage_of_time_signals_spent_in_unknown_state();
    bool get_unique_id_for_output_signal(CDB_ATOM_OTERM* oterm, unsigned* output_signal_id_ptr);
    VANTE_OUTPUT_SIGNAL_DATA* get_output_signal_data(CDB_ATOM_OTERM* oterm);
    VANTE_OUTPUT_SIGNAL_DATA* get_bidir_padio_output_signal_data(CDB_ATOM_OTERM* oterm, bool oe_high);
    VANTE_OUTPUT_SIGNAL_DATA* get_bidir_padio_output_signal_data(unsigned output_signal_id, bool oe_high);
    bool get_unique_id_for_input_signal(CDB_ATOM_ITERM* iterm, unsigned* input_signal_id_ptr);
    float get_toggle_rate_of_term(CDB_ATOM_OTERM* oterm);
    float get_toggle_rate_of_term(CDB_ATOM_ITERM* iterm);
    float get_static_prob_of_term(CDB_ATOM_OTERM* oterm);
    float get_static_prob_of_term(CDB_ATOM_ITERM* iterm);
    float get_static_prob_term_is_active(CDB_ATOM_ITERM* iterm);
    bool check_all_sa_data_flag_values();

private:
    VANTE_SA_DATA_IMPL* m_impl; // owned implementation record
};
