// The one implementation of the input-file manager. It keeps the records of one analysis (index =
// file id), a one-file set per record at the same index, and the larger file sets that readers
// make while they add values of several files, each found again through the extension lists of
// the sets it grew from. It fills itself from the project's power input-file assignments (which it
// first converts from the old style) or from command-line names, and it never wraps its u16
// identifiers: a record or file set beyond the last identifier is refused. Assignment reads and
// writes take the assignment manager's lock only when it is not held and give back what they took.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "hostlib_assignments/acf_enums.h"
#include "power/vante/vante_input_file_manager.h"

class ACF_MANAGER;
class CMP_FACADE;
class HDB_CMP_ACTION_PT_INSTANCE;

class VANTE_INPUT_FILE_MANAGER_MAIN : public VANTE_INPUT_FILE_MANAGER {
public:
    // Stores the facade (not owned) and takes the host's assignment manager; opens the project
    // when it is not open yet. Internal errors "facade != 0", "m_acf_manager != 0" and
    // "m_acf_manager->is_project_open()" (the project could not be opened).
    explicit VANTE_INPUT_FILE_MANAGER_MAIN(CMP_FACADE* facade);
    // Deletes every record; leaves the project open.
    ~VANTE_INPUT_FILE_MANAGER_MAIN() override;
    VANTE_INPUT_FILE_MANAGER_MAIN(const VANTE_INPUT_FILE_MANAGER_MAIN&) = delete;
    VANTE_INPUT_FILE_MANAGER_MAIN& operator=(const VANTE_INPUT_FILE_MANAGER_MAIN&) = delete;

    // Converts old-style assignments when the project has no new-style ones, removes the old
    // style, then makes one record per applied input-file section. False when 221022, 221023 or
    // 221024 was posted, or when the file identifiers ran out; records made before stay.
    bool load_input_file_assignments() override;
    // One record (on the design's root, no window) and one file set per name, in order. True
    // unless the file identifiers ran out (the names that no longer fit are left out). False,
    // with the manager as it was, once update_file_set_id has grown a file set.
    bool set_input_files_from_command_line(bool vcd_files,
                                           MEM_STL_VECTOR<MEM_STL_STRING> file_names,
                                           const bool* glitch_filtering) override;
    // The read side, as the interface says. Listing the files of a type indexes the records as
    // they are then, so that the records of each file are found without a walk over all of them.
    u16 get_number_of_files() const override;
    VANTE_INPUT_FILE_DATA* get_input_file_data(u16 file_id) const override;
    void get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_ENUM type,
                                 MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* file_list) const override;
    void get_all_instances_of_input_file(
        const VANTE_INPUT_FILE_DATA* input_file_data,
        MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* file_list) const override;
    bool get_glitch_filtering() const override;
    // As the interface says; when the set of the sum would need an identifier beyond the last,
    // the answer is 1 (keep), so a present sum always matches its set. Internal errors
    // "file_set_id != 0 && *file_set_id <= m_file_sets.size()", "file_id <
    // m_number_of_file_entries", and "Invalid entity specifications on the same node" for files
    // on unrelated entities.
    unsigned update_file_set_id(u16 file_id, u16* file_set_id) override;
    void get_file_set_contents(u16 file_set_id,
                               MEM_STL_VECTOR<u16>* file_set_contents) const override;
    u16 get_file_set_size(u16 file_set_id) const override;
    // Internal error "input_file_data != 0" for a null record.
    void check_for_possible_name_mismatches(VANTE_INPUT_FILE_DATA* input_file_data,
                                            CDB_ATOM_OTERM* oterm) override;
    // Internal errors "simulation_files_panel != 0" and "table_row != 0" when the host cannot
    // make the table or a row, "input_file_data != 0" for a missing record.
    RDB_TABLE_OBJECT* create_simulation_files_report_panel() const override;

private:
    // Assignment reads answer their default without a manager or without the read lock; writes
    // do nothing without a manager or without the write lock, and commit otherwise. A target,
    // section identifier or entity name is put into the request only when it is a non-empty text.

    // Global bool, or instance bool when target is non-empty.
    bool l_get_bool_assignment(ACF_VARIABLE_TYPE_ENUM variable, bool default_value,
                               const char* target) const;
    void l_set_bool_assignment(ACF_VARIABLE_TYPE_ENUM variable, bool value, const char* target);
    // The text as the project stores it (global), or the instance text; default_text (which may
    // be null, giving no value) when the host has none.
    std::optional<MEM_STL_STRING> l_get_stored_string_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                                                 const char* default_text,
                                                                 const char* target,
                                                                 const char* section_id,
                                                                 const char* entity_name) const;
    // The global or instance text, the request's default applied; no value when absent and
    // default_text is null.
    std::optional<MEM_STL_STRING> l_get_string_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                                          const char* default_text,
                                                          const char* target,
                                                          const char* section_id,
                                                          const char* entity_name) const;
    void l_set_string_assignment(ACF_VARIABLE_TYPE_ENUM variable, const char* value,
                                 const char* target, const char* section_id,
                                 const char* entity_name);
    int l_get_enum_assignment(ACF_VARIABLE_TYPE_ENUM variable, int default_value,
                              const char* target, const char* section_id,
                              const char* entity_name) const;
    void l_set_enum_assignment(ACF_VARIABLE_TYPE_ENUM variable, int value, const char* target,
                               const char* section_id, const char* entity_name);

    // Whether the project already states its input files in the new (multi-file) style.
    bool l_has_new_multi_file_assignments() const;
    // Writes the new-style assignments of an old-style project. Internal error "Illegal enum
    // value for POWER_USE_INPUT_FILE" for a value of 1324 other than 392, 393 and 394.
    void l_convert_old_input_file_assignments();
    // The lower-cased file-name part of file_name, or the first "<that>_<n>" (n = 0, 1, ...) that
    // names no input-file section yet.
    MEM_STL_STRING l_make_input_file_section_id(const MEM_STL_STRING& file_name) const;
    // The section (name, type, window) of one file and its instance assignment to the root; each
    // a separate committed write.
    void l_write_new_style_input_file_assignment(const MEM_STL_STRING& file_name,
                                                 const MEM_STL_STRING& start_time,
                                                 const MEM_STL_STRING& end_time, bool is_vcd);
    // Removes the old-style global assignments under one write lock and commits once.
    void l_remove_old_input_file_assignments();
    // Decides glitch filtering, then makes the records of the applied sections. Internal error
    // "top_level_entity_name_option != 0" when the project has no top-level entity name.
    bool l_build_input_files_from_assignments();
    // The name unchanged when it exists, else the name with ".vcd" (is_vcd) or ".saf" appended
    // when that exists, else the name unchanged.
    static MEM_STL_STRING l_resolve_input_file_name(const MEM_STL_STRING& file_name, bool is_vcd);
    // The glitch-filtering switch for a requested value: false, with warning 221026, when the
    // value is true and the facade's device family cannot filter glitches.
    bool l_decide_glitch_filtering(bool requested) const;
    // The key of the one read that serves a record: its type and file name, and for a VCD file
    // also its window. Records of one key are read once.
    static std::string l_read_key(const VANTE_INPUT_FILE_DATA* input_file_data);
    // Whether one read serves both records (same type and file; for VCD the same window).
    static bool l_serves_same_read(const VANTE_INPUT_FILE_DATA* a, const VANTE_INPUT_FILE_DATA* b);
    // Makes the index of reads afresh from the records as they are now.
    void l_index_reads() const;
    // A new record with the next file id, or null (with a debug line naming file_name) when no
    // file id is left. Internal errors "m_file_sets.size() == m_number_of_file_entries" once
    // values have grown file sets (records must all come first), "input_file_data != 0" when the
    // record cannot be made.
    VANTE_INPUT_FILE_DATA* l_new_input_file_data(const MEM_STL_STRING& file_name) const;
    // Appends a record made by l_new_input_file_data with its one-file set and extension list.
    void l_append_input_file_data(VANTE_INPUT_FILE_DATA* input_file_data);
    // The compile's action point of the facade. Internal error "cap != 0" when there is none.
    HDB_CMP_ACTION_PT_INSTANCE* l_cap() const;
    // The design's root instance; the root name (its name text without a leading '|').
    HDB_INSTANCE_NAME* l_root_instance() const;
    MEM_STL_STRING l_root_name() const;

    ACF_MANAGER* m_acf_manager;                                   // assignment manager, not owned
    CMP_FACADE* m_facade;                                         // facade of the tool, not owned
    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> m_input_file_data_vec; // owned records; index = id
    bool m_glitch_filtering;                                      // VCD readers filter glitches
    u16 m_number_of_file_entries;                                 // records; the next record's id
    MEM_STL_VECTOR<MEM_STL_VECTOR<u16>> m_file_sets;           // set k (from 1) at k - 1: file ids
    MEM_STL_VECTOR<MEM_STL_VECTOR<u16>> m_file_set_extensions; // per set: indexes of sets grown
                                                               // from it by one file
    std::unordered_map<u32, u16> m_extension_adding_file; // (set index << 16 | file id) ->
                                                          // index of the set grown by that file
    mutable std::unordered_map<std::string, MEM_STL_VECTOR<u16>>
        m_records_of_read;                               // read key -> record ids, in id order
    mutable std::vector<std::string> m_indexed_read_keys; // per record: its key when indexed
};
