// The power input files of one analysis: the record of one input-file assignment (one file applied
// to one entity of the design and, for a VCD file, to one time window of it) and the abstract
// manager through which every reader reaches the records and the file sets. File ids are the
// records' 0-based indexes in their manager; file sets are 1-based (0 = none), and sets 1 to N are
// the one-file sets of the N records. A record owns its time objects; a manager owns its records.
// The order of the manager's virtual operations is binding: the models library calls through it.
#pragma once

#include <utility>

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_output_signal_data.h"

class BIG_TIME;
class CDB_ATOM_OTERM;
class CMP_FACADE;
class HDB_INSTANCE_NAME;
class RDB_TABLE_OBJECT;

// Kind of an input file.
enum VANTE_INPUT_FILE_MANAGER_TYPE_ENUM {
    VANTE_INPUT_FILE_MANAGER_TYPE_VCD = 0,    // value change dump file
    VANTE_INPUT_FILE_MANAGER_TYPE_SAF = 1,    // Signal Activity File
    VANTE_INPUT_FILE_MANAGER_TYPE_UNKNOWN = 2 // not classified; the type of a new record
};

class VANTE_ACTIVITY_API VANTE_INPUT_FILE_DATA {
public:
    // Records live on the tracked allocator; `new (tag) VANTE_INPUT_FILE_DATA(id)` gives null when
    // the allocation fails.
    MEM_CLASS_OPERATORS("VANTE_EXTERNAL")

    // A record with this id, an empty name, type VANTE_INPUT_FILE_MANAGER_TYPE_UNKNOWN, no window,
    // no entity and both percentages POWER_FLOAT_OPEN.
    explicit VANTE_INPUT_FILE_DATA(u16 file_id);
    // Deletes the start and end time objects that are present.
    ~VANTE_INPUT_FILE_DATA();
    // Copies every field; the copy gets time objects of its own, so each time object keeps one
    // owner. Internal error "m_start_time != NULL" / "m_end_time != NULL" when a copy of a time
    // cannot be made.
    VANTE_INPUT_FILE_DATA(const VANTE_INPUT_FILE_DATA& other);
    VANTE_INPUT_FILE_DATA& operator=(const VANTE_INPUT_FILE_DATA& other);

    // The record's id: its index in the manager's record list.
    u16 get_file_id() const { return m_file_id; }
    // A copy of the file's path, as the file system is given it.
    MEM_STL_STRING get_file_name() const { return m_file_name; }
    void set_file_name(MEM_STL_STRING file_name) { m_file_name = std::move(file_name); }
    VANTE_INPUT_FILE_MANAGER_TYPE_ENUM get_file_type() const { return m_file_type; }
    void set_file_type(VANTE_INPUT_FILE_MANAGER_TYPE_ENUM file_type) { m_file_type = file_type; }
    // The start of the window; null when the window starts at the beginning of the file.
    BIG_TIME* get_start_time() const { return m_start_time; }
    // Takes ownership of start_time (null for none); a different time held before is deleted.
    void set_start_time(BIG_TIME* start_time);
    // The end of the window; null when the window ends at the end of the file.
    BIG_TIME* get_end_time() const { return m_end_time; }
    // Takes ownership of end_time (null for none); a different time held before is deleted.
    void set_end_time(BIG_TIME* end_time);
    // The instance whose signals the file describes; not owned.
    HDB_INSTANCE_NAME* get_entity_name() const { return m_entity_name; }
    void set_entity_name(HDB_INSTANCE_NAME* entity_name) { m_entity_name = entity_name; }
    // Percentage of time the file's signals spent in the unknown state; POWER_FLOAT_OPEN when not
    // set. The setter takes POWER_FLOAT_OPEN or 0 to 100, else internal error "unknown_percentage
    // == POWER_FLOAT_OPEN || (unknown_percentage >= 0.0f && unknown_percentage <= 100.0f)".
    float get_unknown_percentage() const { return m_unknown_percentage; }
    void set_unknown_percentage(float unknown_percentage);
    // Toggle percentage of the file; POWER_FLOAT_OPEN when not set. The setter takes
    // POWER_FLOAT_OPEN or 0 to 100, else internal error "toggle_percentage == POWER_FLOAT_OPEN ||
    // (toggle_percentage >= 0.0f && toggle_percentage <= 100.0f)".
    float get_toggle_percentage() const { return m_toggle_percentage; }
    void set_toggle_percentage(float toggle_percentage);

private:
    u16 m_file_id;                                  // index in the manager's record list
    MEM_STL_STRING m_file_name;                     // the file's path, unchanged
    VANTE_INPUT_FILE_MANAGER_TYPE_ENUM m_file_type; // kind of file
    BIG_TIME* m_start_time;                         // owned; null = from the beginning
    BIG_TIME* m_end_time;                           // owned; null = to the end
    HDB_INSTANCE_NAME* m_entity_name;               // entity the file describes, not owned
    float m_unknown_percentage;                     // 0 to 100, or POWER_FLOAT_OPEN
    float m_toggle_percentage;                      // 0 to 100, or POWER_FLOAT_OPEN
};

// The input files of one analysis. Created by the host (through the library's factory), filled,
// then usually handed to a VANTE_SA_DATA, which owns it from then on and deletes it through the
// virtual destructor. Implementations live on the tracked allocator (module "VANTE_EXTERNAL").
class VANTE_ACTIVITY_API VANTE_INPUT_FILE_MANAGER {
public:
    MEM_CLASS_OPERATORS("VANTE_EXTERNAL")

    // The implementation deletes its records.
    virtual ~VANTE_INPUT_FILE_MANAGER();
    // Builds records and file sets from the project's power input-file assignments (converting
    // and removing old-style assignments first). False when an error message was posted.
    virtual bool load_input_file_assignments() = 0;
    // Makes one record and one file set per named file: VCD files when vcd_files is true, else
    // Signal Activity Files; glitch_filtering, when not null, sets the glitch-filtering switch.
    // True, unless no file id was left for a name (ids never wrap; the rest are left out).
    virtual bool set_input_files_from_command_line(bool vcd_files,
                                                   MEM_STL_VECTOR<MEM_STL_STRING> file_names,
                                                   const bool* glitch_filtering) = 0;
    // The number of records.
    virtual u16 get_number_of_files() const = 0;
    // The record with this id; null when file_id is not below the number of records.
    virtual VANTE_INPUT_FILE_DATA* get_input_file_data(u16 file_id) const = 0;
    // Empties file_list, then lists one record per file of this type to read (for VCD, one per
    // distinct file and window): the lowest id of each. Internal error "file_list != 0" for null.
    virtual void
    get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_ENUM type,
                            MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* file_list) const = 0;
    // Empties file_list, then lists in id order every record that one read of the file of
    // input_file_data serves (same type and file; for VCD also the same window), input_file_data
    // among them. Internal errors "input_file_data != 0", then "file_list != 0".
    virtual void
    get_all_instances_of_input_file(const VANTE_INPUT_FILE_DATA* input_file_data,
                                    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* file_list) const = 0;
    // Whether VCD readers filter glitches; false until a fill operation sets it.
    virtual bool get_glitch_filtering() const = 0;
    // Whether a value read from file_id replaces (0), leaves (1) or adds to (2) a signal's present
    // value, whose file set is *file_set_id (0 = none); *file_set_id becomes the result's set.
    virtual unsigned update_file_set_id(u16 file_id, u16* file_set_id) = 0;
    // Empties file_set_contents, then appends the file ids of the set in its own order. Internal
    // errors "file_set_contents != 0", then "file_set_id > 0 && file_set_id <=
    // m_file_sets.size()".
    virtual void get_file_set_contents(u16 file_set_id,
                                       MEM_STL_VECTOR<u16>* file_set_contents) const = 0;
    // The number of files in the set. Internal error "file_set_id > 0 && file_set_id <=
    // m_file_sets.size()" for an id that names no set.
    virtual u16 get_file_set_size(u16 file_set_id) const = 0;
    // Posts the possible-name-mismatch warning, once per process.
    virtual void check_for_possible_name_mismatches(VANTE_INPUT_FILE_DATA* input_file_data,
                                                    CDB_ATOM_OTERM* oterm) = 0;
    // A new report table of the input files (the caller owns it); null when there are none.
    virtual RDB_TABLE_OBJECT* create_simulation_files_report_panel() const = 0;

protected:
    VANTE_INPUT_FILE_MANAGER() = default;
    VANTE_INPUT_FILE_MANAGER(const VANTE_INPUT_FILE_MANAGER&) = default;
    VANTE_INPUT_FILE_MANAGER& operator=(const VANTE_INPUT_FILE_MANAGER&) = default;
};

// A new, empty input-file manager over the facade's project (opened when it is not open yet), on
// the tracked allocator; null when the allocation fails. The caller owns it until it hands it to
// a VANTE_SA_DATA. Internal errors "facade != 0", "m_acf_manager != 0" (no assignment manager)
// and "m_acf_manager->is_project_open()" (the project cannot be opened).
VANTE_ACTIVITY_API VANTE_INPUT_FILE_MANAGER*
vante_create_vante_input_file_manager(CMP_FACADE* facade);
