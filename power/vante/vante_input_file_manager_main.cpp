// The input-file manager: records and file sets, the project's power input-file assignments (old
// style converted into sections of type 14, then one record per section applied to an entity),
// command-line files, the once-per-process name-mismatch warning and the simulation-files panel.
// Assignment variables are the host's numbers. Locks are held by scope guards, so every way out
// of a read or write gives back exactly the locks it took. Identifiers and cell texts are built
// as strings; user texts only ever reach a format as "%s" arguments.
#include "power/vante/vante_input_file_manager_main.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "hostlib_assignments/acf.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_device/dev_family.h"
#include "hostlib_devicetext/dstr.h"
#include "hostlib_files/fio.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_reportdb/rdb.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_activity_msg.h"
#include "power/vante/vante_internal.h"

namespace {

// Assignment variables of the power input files.
constexpr ACF_VARIABLE_TYPE_ENUM l_var_top_level_entity = static_cast<ACF_VARIABLE_TYPE_ENUM>(311);
// Read in one place, by the conversion of old-style assignments, and removed afterwards; an unset
// value reads as 392, no input file.
constexpr ACF_VARIABLE_TYPE_ENUM l_var_power_use_input_file =
    static_cast<ACF_VARIABLE_TYPE_ENUM>(1324);
// The switch of the new style: l_build_input_files_from_assignments creates no record while it is
// false, so the conversion sets it to true before it writes any section.
constexpr ACF_VARIABLE_TYPE_ENUM l_var_use_input_files = static_cast<ACF_VARIABLE_TYPE_ENUM>(1325);
constexpr ACF_VARIABLE_TYPE_ENUM l_var_file_type = static_cast<ACF_VARIABLE_TYPE_ENUM>(1326);
constexpr ACF_VARIABLE_TYPE_ENUM l_var_file_name = static_cast<ACF_VARIABLE_TYPE_ENUM>(1327);
constexpr ACF_VARIABLE_TYPE_ENUM l_var_start_time = static_cast<ACF_VARIABLE_TYPE_ENUM>(1328);
constexpr ACF_VARIABLE_TYPE_ENUM l_var_end_time = static_cast<ACF_VARIABLE_TYPE_ENUM>(1329);
// Ties a section to an entity: the target is the instance and the value is the section identifier.
// One section may be applied to several entities, which gives one record for each application.
constexpr ACF_VARIABLE_TYPE_ENUM l_var_apply_section = static_cast<ACF_VARIABLE_TYPE_ENUM>(1330);
constexpr ACF_VARIABLE_TYPE_ENUM l_var_old_saf_name = static_cast<ACF_VARIABLE_TYPE_ENUM>(1331);
// Unlike the old SAF name, this one is read as a collection, since a project may hold several of
// them.
constexpr ACF_VARIABLE_TYPE_ENUM l_var_old_vcd_name = static_cast<ACF_VARIABLE_TYPE_ENUM>(1332);
constexpr ACF_VARIABLE_TYPE_ENUM l_var_glitch_filtering = static_cast<ACF_VARIABLE_TYPE_ENUM>(1333);
// This old window is one pair of bounds shared by all the project's old VCD files. The
// command-line path reads it too, just to decide whether to post a message.
constexpr ACF_VARIABLE_TYPE_ENUM l_var_old_start_time = static_cast<ACF_VARIABLE_TYPE_ENUM>(1336);
constexpr ACF_VARIABLE_TYPE_ENUM l_var_old_end_time = static_cast<ACF_VARIABLE_TYPE_ENUM>(1337);
constexpr ACF_VARIABLE_TYPE_ENUM l_var_name_mismatch_check =
    static_cast<ACF_VARIABLE_TYPE_ENUM>(1453);

// Section type of the input-file sections.
constexpr ACF_CATEGORY_SECTION_TYPE_ENUM l_input_file_section_type =
    static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(14);

// Values of 1324 (old style), of 1326 (file type) and of 1453.
constexpr int l_use_no_input_file = 392;
constexpr int l_use_saf_input_file = 393;
constexpr int l_use_vcd_input_files = 394;
constexpr int l_file_type_from_extension = 0;
constexpr int l_file_type_vcd = 363;
constexpr int l_file_type_saf = 395;
constexpr int l_warn_possible_name_mismatches = 3;

// Host extension kinds of VCD files and of Signal Activity Files.
constexpr int l_vcd_extension_kind = 47;
constexpr int l_saf_extension_kind = 48;

// Family trait of glitch filtering; instance flag an input-file entity must carry.
constexpr int l_glitch_filtering_trait = 75;
// Tested together with is_macrofunction() when a section's target is looked up; an instance
// without it makes the load fail.
constexpr unsigned l_entity_instance_flag = 256;

// The largest u16: records get ids 0 to l_max_identifiers - 1, file sets ids 1 to
// l_max_identifiers, so neither ever wraps.
constexpr size_t l_max_identifiers = std::numeric_limits<u16>::max();

// Set once the possible-name-mismatch question has been answered for this process.
bool s_possible_name_mismatch_settled = false;

// Holds the assignment manager's read lock for a scope: takes it only when it is not held and
// releases only what it took. held() tells whether reads may go ahead.
class VANTE_ACF_READ_LOCK {
public:
    explicit VANTE_ACF_READ_LOCK(ACF_MANAGER* acf_manager)
        : m_acf_manager(acf_manager), m_taken(false) {
        // When an outer scope already holds the lock, m_taken stays false and the destructor does
        // nothing, so guards can be nested without the inner one ending the outer one's hold.
        if (m_acf_manager != nullptr && !m_acf_manager->is_read_locked()) {
            m_acf_manager->read_lock();
            // The manager is asked again instead of assuming success: if the lock was not
            // obtained, nothing must be given back and held() answers false.
            m_taken = m_acf_manager->is_read_locked();
        }
    }
    ~VANTE_ACF_READ_LOCK() {
        if (m_taken)
            m_acf_manager->read_unlock();
    }
    VANTE_ACF_READ_LOCK(const VANTE_ACF_READ_LOCK&) = delete;
    VANTE_ACF_READ_LOCK& operator=(const VANTE_ACF_READ_LOCK&) = delete;

    // Asks the manager and not m_taken, so it is also true when the lock belongs to an outer
    // holder. Readers test it first and fall back to their default when it is false.
    bool held() const { return m_acf_manager != nullptr && m_acf_manager->is_read_locked(); }

private:
    ACF_MANAGER* m_acf_manager; // manager, not owned; may be null
    bool m_taken;               // this guard took the lock and gives it back
};

// The same for the write lock.
class VANTE_ACF_WRITE_LOCK {
public:
    explicit VANTE_ACF_WRITE_LOCK(ACF_MANAGER* acf_manager)
        : m_acf_manager(acf_manager), m_taken(false) {
        // A write lock held further out is reused, which leaves the unlock to the guard that
        // really took it.
        if (m_acf_manager != nullptr && !m_acf_manager->is_write_locked()) {
            m_acf_manager->write_lock(false);
            m_taken = m_acf_manager->is_write_locked();
        }
    }
    ~VANTE_ACF_WRITE_LOCK() {
        if (m_taken)
            m_acf_manager->write_unlock(true);
    }
    VANTE_ACF_WRITE_LOCK(const VANTE_ACF_WRITE_LOCK&) = delete;
    VANTE_ACF_WRITE_LOCK& operator=(const VANTE_ACF_WRITE_LOCK&) = delete;

    bool held() const { return m_acf_manager != nullptr && m_acf_manager->is_write_locked(); }

private:
    ACF_MANAGER* m_acf_manager; // manager, not owned; may be null
    bool m_taken;               // this guard took the lock and gives it back
};

bool l_has_text(const char* text) {
    return text != nullptr && text[0] != '\0';
}

// A request for a variable with the target, section identifier and entity that are non-empty.
ACF_MGR_INPUT_PARAMETERS l_request(ACF_VARIABLE_TYPE_ENUM variable, const char* target,
                                   const char* section_id, const char* entity_name) {
    // Null and empty texts are treated alike: the field is left unset in the request. A design
    // without a root, whose name comes out empty, therefore gives a request without an entity.
    ACF_MGR_INPUT_PARAMETERS params;
    params.set_variable(variable);
    if (l_has_text(target))
        params.set_to(target);
    if (l_has_text(section_id))
        params.set_section_id(section_id);
    if (l_has_text(entity_name))
        params.set_entity(entity_name);
    return params;
}

// Writes a request as an instance assignment of its target, or as a global (or section)
// assignment without one, and commits it; the caller holds the write lock.
void l_store_and_commit(ACF_MANAGER* acf_manager, const ACF_MGR_INPUT_PARAMETERS& params,
                        const char* target) {
    // The getters choose between instance and global reads by the same test on the target, so a
    // value written here is found again by a read with the same arguments. The two sides must be
    // kept in step.
    if (l_has_text(target))
        acf_manager->set_instance_assignment(params);
    else
        acf_manager->set_global_assignment(params);
    // Each stored assignment is committed by itself. Converting one old file therefore commits
    // three to five times: name, type, up to two bounds and the application.
    acf_manager->commit_files_to_disk(true, false);
}

// The text with its first character removed when that is '|'.
MEM_STL_STRING l_without_leading_bar(const MEM_STL_STRING& text) {
    // One bar at most is removed: "|top" becomes "top", and "|top|sub" becomes "top|sub". An empty
    // text is returned as it is, without touching its first character.
    if (!text.empty() && text[0] == '|')
        return text.substr(1);
    return text;
}

MEM_STL_STRING l_decimal(unsigned long value) {
    return MEM_STL_STRING(std::to_string(value).c_str());
}

// A percentage cell: one decimal and a percent sign ("37.5%").
MEM_STL_STRING l_percentage_text(float percentage) {
    const double value = static_cast<double>(percentage);
    // The first call writes nothing and returns the length without the terminator, so the buffer
    // fits any value. For 37.5 it returns 5, for "37.5%".
    const int length = std::snprintf(nullptr, 0, "%.1f%%", value);
    if (length <= 0)
        return MEM_STL_STRING();
    // One extra character makes room for the terminator that snprintf writes; the resize below
    // drops it again, so the cell does not end in a null character.
    MEM_STL_STRING text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.1f%%", value);
    text.resize(static_cast<size_t>(length));
    return text;
}

// A window bound's cell: the time's text, or the not-applicable text.
MEM_STL_STRING l_time_text(const BIG_TIME* time) {
    return time != nullptr ? time->to_string(0) : MEM_STL_STRING(RDB_PAN_SIMULATION_FILE_NA);
}

// Two window bounds are equal when both are absent, or both present with one delay.
bool l_same_time(const BIG_TIME* a, const BIG_TIME* b) {
    // With at least one pointer null, a == b holds just when both are null. This also keeps the
    // comparison below from dereferencing an absent bound.
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->convert_to_tsm_delay() == b->convert_to_tsm_delay();
}

bool l_same_window(const VANTE_INPUT_FILE_DATA* a, const VANTE_INPUT_FILE_DATA* b) {
    return l_same_time(a->get_start_time(), b->get_start_time()) &&
           l_same_time(a->get_end_time(), b->get_end_time());
}

// The key of the file set grown from set index set_index by the file file_id.
u32 l_extension_key(size_t set_index, u16 file_id) {
    // Set indexes stay below 65535, so they fit the upper 16 bits and no two pairs share a key:
    // set index 2 and file 5 give 2 * 65536 + 5 = 131077. The cast comes before the shift so that
    // it is done in 32 bits.
    return static_cast<u32>(set_index) << 16 | file_id;
}

// A window bound parsed from its assignment text, owned by the caller.
BIG_TIME* l_new_time(const MEM_STL_STRING& text, const char* failure_text) {
    // The text must be non-empty: the callers leave out a missing bound and keep the record's
    // pointer unset in that case.
    BIG_TIME* time = new (VANTE_MEM_TAG) BIG_TIME(text.c_str(), true);
    if (time == nullptr)
        VANTE_INTERNAL_ERROR(failure_text);
    return time;
}

} // namespace

VANTE_INPUT_FILE_MANAGER* vante_create_vante_input_file_manager(CMP_FACADE* facade) {
    // The caller owns the returned manager, and with it the records it hands out.
    return new (VANTE_MEM_TAG) VANTE_INPUT_FILE_MANAGER_MAIN(facade);
}

// ---- Construction and the read side ----------------------------------------------------------

VANTE_INPUT_FILE_MANAGER_MAIN::VANTE_INPUT_FILE_MANAGER_MAIN(CMP_FACADE* facade)
    : m_acf_manager(nullptr), m_facade(facade), m_input_file_data_vec(), m_glitch_filtering(false),
      m_number_of_file_entries(0), m_file_sets(), m_file_set_extensions() {
    // Checked before anything else because opening the project below, and later l_cap(), go
    // through the facade without testing it.
    if (facade == nullptr)
        VANTE_INTERNAL_ERROR("facade != 0");
    m_acf_manager = ACF_MANAGER::get_acf_manager();
    if (m_acf_manager == nullptr)
        VANTE_INTERNAL_ERROR("m_acf_manager != 0");
    // A project that is already open is used as it stands; opening is attempted just when there is
    // none.
    if (m_acf_manager->is_project_open())
        return;
    // The status is not examined: whether the project is open afterwards is what counts.
    static_cast<void>(m_acf_manager->open_project(
        m_facade->get_project_path().get_string().c_str(), m_facade->get_project_name().c_str(),
        l_cap()->get_revision_name(), false, false, true, true, true));
    if (!m_acf_manager->is_project_open())
        VANTE_INTERNAL_ERROR("m_acf_manager->is_project_open()");
}

VANTE_INPUT_FILE_MANAGER_MAIN::~VANTE_INPUT_FILE_MANAGER_MAIN() {
    // The records belong to the manager. The pointers in the lists filled by
    // get_input_files_of_type and get_all_instances_of_input_file are borrowed and dangle once the
    // manager is gone.
    for (VANTE_INPUT_FILE_DATA* input_file_data : m_input_file_data_vec)
        delete input_file_data;
}

u16 VANTE_INPUT_FILE_MANAGER_MAIN::get_number_of_files() const {
    return m_number_of_file_entries;
}

VANTE_INPUT_FILE_DATA* VANTE_INPUT_FILE_MANAGER_MAIN::get_input_file_data(u16 file_id) const {
    // Ids run from 0 to the count minus 1 and equal the position in the vector. An id past the end
    // gives null here, while update_file_set_id treats it as an internal error.
    if (file_id >= m_number_of_file_entries)
        return nullptr;
    return m_input_file_data_vec[file_id];
}

bool VANTE_INPUT_FILE_MANAGER_MAIN::get_glitch_filtering() const {
    // False until a load or a command-line call has decided it; it is true just when filtering was
    // asked for and the device family has the trait.
    return m_glitch_filtering;
}

void VANTE_INPUT_FILE_MANAGER_MAIN::get_input_files_of_type(
    VANTE_INPUT_FILE_MANAGER_TYPE_ENUM type,
    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* file_list) const {
    if (file_list == nullptr)
        VANTE_INTERNAL_ERROR("file_list != 0");
    // The list is replaced and not extended, so it can be reused between calls.
    file_list->clear();
    // The readers ask for the files of a type before the records of each file, so the index of
    // reads is made afresh here, once for both.
    l_index_reads();
    // Each entry stands for one read and holds the ids of all records that share it. With records
    // 0 and 2 naming one VCD file with one window and record 1 naming another, the list for VCD
    // becomes records 0 and 1.
    for (const std::pair<const std::string, MEM_STL_VECTOR<u16>>& read : m_records_of_read) {
        // An entry is created together with its first id, so front() exists, and since indexing
        // walks the records in order it is the lowest id of that read.
        VANTE_INPUT_FILE_DATA* first = m_input_file_data_vec[read.second.front()];
        // The type is part of the key, so the first record answers for the whole entry.
        if (first->get_file_type() == type)
            file_list->push_back(first);
    }
    // One read per file and window, in the order of the lowest id of each.
    std::sort(file_list->begin(), file_list->end(),
              [](const VANTE_INPUT_FILE_DATA* a, const VANTE_INPUT_FILE_DATA* b) {
                  return a->get_file_id() < b->get_file_id();
              });
}

void VANTE_INPUT_FILE_MANAGER_MAIN::get_all_instances_of_input_file(
    const VANTE_INPUT_FILE_DATA* input_file_data,
    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*>* file_list) const {
    if (input_file_data == nullptr)
        VANTE_INTERNAL_ERROR("input_file_data != 0");
    if (file_list == nullptr)
        VANTE_INTERNAL_ERROR("file_list != 0");
    file_list->clear();
    // The key is computed from the record as it is now, so that a name, type or window changed
    // since the last indexing shows up as a difference from the stored key.
    const std::string key = l_read_key(input_file_data);
    const u16 file_id = input_file_data->get_file_id();
    // The index answers for a record of this manager that is still as it was indexed; any other
    // record is looked for among all of them.
    if (file_id < m_indexed_read_keys.size() && m_input_file_data_vec[file_id] == input_file_data &&
        m_indexed_read_keys[file_id] == key) {
        // The key was stored by l_index_reads in both containers at once, so at() finds it. The
        // result includes the record that was passed in.
        for (const u16 member : m_records_of_read.at(key)) {
            VANTE_INPUT_FILE_DATA* candidate = m_input_file_data_vec[member];
            // The members are compared again because another record of the entry may have been
            // changed after it was indexed.
            if (l_serves_same_read(candidate, input_file_data))
                file_list->push_back(candidate);
        }
        return;
    }
    // Without a usable index the answer comes from a walk over all records in id order, which
    // takes longer but does not depend on get_input_files_of_type having been called.
    for (VANTE_INPUT_FILE_DATA* candidate : m_input_file_data_vec) {
        if (l_serves_same_read(candidate, input_file_data))
            file_list->push_back(candidate);
    }
}

std::string VANTE_INPUT_FILE_MANAGER_MAIN::l_read_key(const VANTE_INPUT_FILE_DATA* input_file_data) {
    // Builds a text that is equal for two records exactly when l_serves_same_read would accept
    // them. A change to one of the two functions must be made in the other as well.
    const VANTE_INPUT_FILE_MANAGER_TYPE_ENUM type = input_file_data->get_file_type();
    const MEM_STL_STRING file_name = input_file_data->get_file_name();
    // The leading character keeps a VCD read and a SAF read of one file name apart.
    std::string key(1, static_cast<char>('0' + static_cast<int>(type)));
    key.append(file_name.data(), file_name.size());
    // The window does not count for a SAF file, so its key ends with the name.
    if (type != VANTE_INPUT_FILE_MANAGER_TYPE_VCD)
        return key;
    // The name may hold any byte, so the window follows a separator that a length makes unique.
    key += '\0' + std::to_string(file_name.size());
    for (const BIG_TIME* time : {input_file_data->get_start_time(), input_file_data->get_end_time()})
        key += time == nullptr ? std::string(" -") : " " + std::to_string(time->convert_to_tsm_delay());
    return key;
}

bool VANTE_INPUT_FILE_MANAGER_MAIN::l_serves_same_read(const VANTE_INPUT_FILE_DATA* a,
                                                       const VANTE_INPUT_FILE_DATA* b) {
    // The entity is left out of the comparison on purpose of the grouping: one file applied to two
    // entities is two records but a single read of the file.
    const VANTE_INPUT_FILE_MANAGER_TYPE_ENUM type = a->get_file_type();
    return type == b->get_file_type() && a->get_file_name() == b->get_file_name() &&
           (type != VANTE_INPUT_FILE_MANAGER_TYPE_VCD || l_same_window(a, b));
}

void VANTE_INPUT_FILE_MANAGER_MAIN::l_index_reads() const {
    // Both containers are rebuilt from nothing, so records appended or changed since the last call
    // are taken in. They are filled from a const method, as the index is derived data and not part
    // of the manager's visible state.
    m_records_of_read.clear();
    m_indexed_read_keys.clear();
    m_indexed_read_keys.reserve(m_input_file_data_vec.size());
    for (const VANTE_INPUT_FILE_DATA* input_file_data : m_input_file_data_vec) {
        // Record k puts its key at position k, which lets get_all_instances_of_input_file check by
        // file id whether the index still fits a record.
        m_indexed_read_keys.push_back(l_read_key(input_file_data));
        m_records_of_read[m_indexed_read_keys.back()].push_back(input_file_data->get_file_id());
    }
}

void VANTE_INPUT_FILE_MANAGER_MAIN::get_file_set_contents(
    u16 file_set_id, MEM_STL_VECTOR<u16>* file_set_contents) const {
    if (file_set_contents == nullptr)
        VANTE_INTERNAL_ERROR("file_set_contents != 0");
    // Set 0 means that no value has been read yet and has no contents, so ids start at 1 and set n
    // is stored at index n - 1.
    if (file_set_id == 0 || file_set_id > m_file_sets.size())
        VANTE_INTERNAL_ERROR("file_set_id > 0 && file_set_id <= m_file_sets.size()");
    *file_set_contents = m_file_sets[file_set_id - 1u];
}

u16 VANTE_INPUT_FILE_MANAGER_MAIN::get_file_set_size(u16 file_set_id) const {
    // The same range as for the contents; subtracting 1 from 0 would index far past the end.
    if (file_set_id == 0 || file_set_id > m_file_sets.size())
        VANTE_INTERNAL_ERROR("file_set_id > 0 && file_set_id <= m_file_sets.size()");
    // A set of n files grew from n - 1 sets made before it, so n never exceeds the set count.
    return static_cast<u16>(m_file_sets[file_set_id - 1u].size());
}

// ---- File sets of values read -----------------------------------------------------------------

unsigned VANTE_INPUT_FILE_MANAGER_MAIN::update_file_set_id(u16 file_id, u16* file_set_id) {
    // Decides how a newly read value combines with the present one. It returns 0 when the id
    // becomes the file's own one-file set, 1 when the id is left unchanged, and 2 when it becomes
    // the set that holds the present files together with the new one.
    if (file_set_id == nullptr || *file_set_id > m_file_sets.size())
        VANTE_INTERNAL_ERROR("file_set_id != 0 && *file_set_id <= m_file_sets.size()");
    if (file_id >= m_number_of_file_entries)
        VANTE_INTERNAL_ERROR("file_id < m_number_of_file_entries");

    // File set k + 1 is the one-file set of record k.
    const u16 own_file_set_id = static_cast<u16>(file_id + 1u);
    // The first value of a node: no comparison of entities is needed. File 0 gives set 1, file 1
    // gives set 2.
    if (*file_set_id == 0) {
        *file_set_id = own_file_set_id;
        return 0;
    }

    // With records 0, 1 and 2 the sets 1, 2 and 3 are {0}, {1} and {2}. If the present id is 1 and
    // file 1 of the same entity follows, set 4 = {0, 1} is made and 2 is returned.
    const size_t present = *file_set_id - 1u;
    // A set grows just by files whose entity equals that of its first member, so the first
    // member's entity speaks for the whole set.
    const HDB_INSTANCE_NAME* present_entity =
        m_input_file_data_vec[m_file_sets[present].front()]->get_entity_name();
    const HDB_INSTANCE_NAME* new_entity = m_input_file_data_vec[file_id]->get_entity_name();

    // The entities are compared by pointer, not by name text.
    if (present_entity == new_entity) {
        // Sets are shared: when another node has already grown this set by this file, its id is
        // reused, so the number of sets follows the distinct combinations and not the number of
        // nodes.
        const auto known = m_extension_adding_file.find(l_extension_key(present, file_id));
        if (known != m_extension_adding_file.end()) {
            *file_set_id = static_cast<u16>(known->second + 1u);
            return 2;
        }
        for (const u16 extension : m_file_set_extensions[present]) {
            for (const u16 member : m_file_sets[extension]) {
                if (member == file_id) {
                    *file_set_id = static_cast<u16>(extension + 1u);
                    return 2;
                }
            }
        }
        // The highest index is therefore 65534 and the highest id 65535, which still fits the u16
        // the caller keeps.
        if (m_file_sets.size() >= l_max_identifiers) {
            // Keeping the present sum leaves it consistent with its set; only this value is lost.
            vante_debug_print("No file set is left to add the value of file %u to file set %u; "
                              "the present value is kept",
                              static_cast<unsigned>(file_id), static_cast<unsigned>(*file_set_id));
            return 1;
        }
        // A copy, not a reference: the push_back into m_file_sets further down may move the stored
        // sets, and the present set itself must stay as it is because other nodes may still refer
        // to it.
        MEM_STL_VECTOR<u16> grown = m_file_sets[present];
        // Has to be determined before the file is appended, since afterwards it would be found
        // every time.
        const bool adds_a_member = std::find(grown.begin(), grown.end(), file_id) == grown.end();
        // Read now because grown is moved into m_file_sets before the pair is registered under its
        // second file.
        const u16 first_member = grown.front();
        grown.push_back(file_id);
        // The size before the append is the index the new set is about to get.
        const u16 grown_index = static_cast<u16>(m_file_sets.size());
        const bool is_pair = grown.size() == 2;
        // The set is found again in one step from what it grew from; a file already in the
        // present set is left to the walk above, which answers it as it always has.
        if (adds_a_member) {
            // For a pair the second key uses the file id as a set index, which works because the
            // one-file set of record k is at index k. Growing {0} by file 1 into index 3 stores
            // (0, 1) and (1, 0), both leading to 3, so the reading order does not matter.
            m_extension_adding_file.emplace(l_extension_key(present, file_id), grown_index);
            if (is_pair)
                m_extension_adding_file.emplace(l_extension_key(file_id, first_member),
                                                grown_index);
        }
        m_file_sets.push_back(std::move(grown));
        // There is one list of extensions for each set, at the same index, so the new set gets an
        // empty one at once; a later growth of it indexes this list without a check.
        m_file_set_extensions.emplace_back();
        m_file_set_extensions[present].push_back(grown_index);
        // A pair is found again from either of its files, whichever came first.
        if (is_pair)
            m_file_set_extensions[file_id].push_back(grown_index);
        *file_set_id = static_cast<u16>(grown_index + 1u);
        return 2;
    }

    // Between nested entities the value of the deeper entity wins.
    if (new_entity->find_in_descendants(present_entity->get_name_text().c_str(), true) != nullptr)
        return 1;
    // The new file's entity lies inside the present one, so everything gathered so far is dropped,
    // even if it came from several files. A value from "top" is replaced by one from an instance
    // below it.
    if (present_entity->find_in_descendants(new_entity->get_name_text().c_str(), true) != nullptr) {
        *file_set_id = own_file_set_id;
        return 0;
    }
    // Reached when neither entity contains the other. Two unrelated entities cannot both supply a
    // value for one node, so there is no sensible result to return.
    VANTE_INTERNAL_ERROR("Invalid entity specifications on the same node");
}

// ---- Loading from the project's assignments ----------------------------------------------------

bool VANTE_INPUT_FILE_MANAGER_MAIN::load_input_file_assignments() {
    // The steps depend on their order: the conversion reads the old assignments, so it must run
    // before they are removed, and the records are built last from the new-style sections alone.
    if (!l_has_new_multi_file_assignments())
        l_convert_old_input_file_assignments();
    // Also a project that already had new-style assignments loses its old-style ones.
    l_remove_old_input_file_assignments();
    // False means that a section was refused or the record limit was reached. Records appended
    // before that point stay in the manager.
    return l_build_input_files_from_assignments();
}

bool VANTE_INPUT_FILE_MANAGER_MAIN::l_has_new_multi_file_assignments() const {
    bool has_new_style = false;
    if (m_acf_manager != nullptr) {
        // Three signs are tried in turn and one is enough: the switch being true, a section of
        // type 14, and a section applied to the root. A switch stored as false does not settle the
        // matter, so the other two are still looked at.
        has_new_style = l_get_bool_assignment(l_var_use_input_files, false, nullptr);
        if (!has_new_style) {
            // One read lock over the section check and the collection read.
            VANTE_ACF_READ_LOCK lock(m_acf_manager);
            if (lock.held()) {
                has_new_style = m_acf_manager->check_if_assignments_exist_for_section(
                    l_input_file_section_type, nullptr);
                if (!has_new_style) {
                    // The root name is taken without its leading bar, the same form the conversion
                    // uses as entity and target when it writes an application.
                    const MEM_STL_STRING root_name = l_root_name();
                    const ACF_MGR_INPUT_PARAMETERS params =
                        l_request(l_var_apply_section, nullptr, nullptr, root_name.c_str());
                    has_new_style = !m_acf_manager->get_instance_assignment_coll(params).empty();
                }
            }
        }
    }
    vante_debug_print(has_new_style ? "Project has new power multi file assignments"
                                    : "Project does not have new power multi file assignments");
    return has_new_style;
}

void VANTE_INPUT_FILE_MANAGER_MAIN::l_convert_old_input_file_assignments() {
    if (m_acf_manager == nullptr)
        return;
    // An unset variable reads as no input file, so a project that never used the old style passes
    // through without a write.
    const int use_input_file = l_get_enum_assignment(
        l_var_power_use_input_file, l_use_no_input_file, nullptr, nullptr, nullptr);
    if (use_input_file == l_use_no_input_file) {
        vante_debug_print("Found no input simulation files in old assignments");
    } else if (use_input_file == l_use_saf_input_file) {
        vante_debug_print("Found signal activity file assignment in old assignments");
        // Set before the section is written; without it the build step would return with no
        // records although the section exists.
        l_set_bool_assignment(l_var_use_input_files, true, nullptr);
        // The project name with the SAF extension stands in when the project chose a SAF file but
        // stored no name for it.
        const MEM_STL_STRING default_name =
            m_facade->get_project_name() + fio_get_extension_string(l_saf_extension_kind);
        const MEM_STL_STRING file_name =
            l_get_stored_string_assignment(l_var_old_saf_name, default_name.c_str(), nullptr,
                                           nullptr, nullptr)
                .value_or(default_name);
        // No window is handed on, because the build step refuses a SAF section that has a start or
        // an end time.
        l_write_new_style_input_file_assignment(file_name, MEM_STL_STRING(), MEM_STL_STRING(),
                                                false);
    } else if (use_input_file == l_use_vcd_input_files) {
        vante_debug_print("Found vcd file assignment in old assignments");
        l_set_bool_assignment(l_var_use_input_files, true, nullptr);
        // Read once and given to each of the VCD files below. An unset bound becomes an empty
        // text, which the section writer leaves out.
        const MEM_STL_STRING start_time =
            l_get_string_assignment(l_var_old_start_time, nullptr, nullptr, nullptr, nullptr)
                .value_or(MEM_STL_STRING());
        const MEM_STL_STRING end_time =
            l_get_string_assignment(l_var_old_end_time, nullptr, nullptr, nullptr, nullptr)
                .value_or(MEM_STL_STRING());
        MEM_STL_VECTOR<MEM_STL_STRING> file_names;
        {
            // The names are copied out and the read lock is given back at the end of this block,
            // before the loop below starts writing under write locks.
            VANTE_ACF_READ_LOCK lock(m_acf_manager);
            if (lock.held()) {
                const ACF_MGR_INPUT_PARAMETERS params =
                    l_request(l_var_old_vcd_name, nullptr, nullptr, nullptr);
                for (const ACF_ASSIGNMENT* assignment :
                     m_acf_manager->get_global_assignment_coll(params))
                    file_names.emplace_back(assignment->get_value(false));
            }
        }
        // The counterpart of the SAF default: VCD files were chosen but none was named, so one
        // file called after the project is assumed.
        if (file_names.empty())
            file_names.push_back(m_facade->get_project_name() +
                                 fio_get_extension_string(l_vcd_extension_kind));
        for (const MEM_STL_STRING& file_name : file_names)
            l_write_new_style_input_file_assignment(file_name, start_time, end_time, true);
    } else {
        // Any value other than 392, 393 and 394 ends here instead of being taken for one of the
        // known choices.
        VANTE_INTERNAL_ERROR("Illegal enum value for POWER_USE_INPUT_FILE");
    }
}

MEM_STL_STRING
VANTE_INPUT_FILE_MANAGER_MAIN::l_make_input_file_section_id(const MEM_STL_STRING& file_name) const {
    // The directory is dropped and the case is folded, so files with different paths can arrive at
    // one base. The search below is what keeps their sections apart.
    const MEM_STL_STRING base = stl_tolower(FIO_PATH(file_name).filename());
    // One lock covers the whole search, so the answers for the base and for the numbered names
    // belong to one state. If it is not held, the base is returned unchecked.
    VANTE_ACF_READ_LOCK lock(m_acf_manager);
    if (!lock.held() || !m_acf_manager->check_if_assignments_exist_for_section(
                            l_input_file_section_type, base.c_str()))
        return base;
    // The sections of a project are finite, so a free "<base>_<n>" is always found.
    for (unsigned long n = 0;; ++n) {
        // With base "run" taken, "run_0" is tried, then "run_1", and so on. A section written for
        // an earlier file of the same conversion is already committed and therefore counts as
        // taken.
        MEM_STL_STRING candidate = base;
        candidate += '_';
        candidate += l_decimal(n);
        if (!m_acf_manager->check_if_assignments_exist_for_section(l_input_file_section_type,
                                                                   candidate.c_str()))
            return candidate;
    }
}

void VANTE_INPUT_FILE_MANAGER_MAIN::l_write_new_style_input_file_assignment(
    const MEM_STL_STRING& file_name, const MEM_STL_STRING& start_time,
    const MEM_STL_STRING& end_time, bool is_vcd) {
    // The identifier must be chosen before the first write below, as that write makes the section
    // exist.
    const MEM_STL_STRING section_id = l_make_input_file_section_id(file_name);
    vante_debug_print("Creating new style input file assignment for filename: %s with section "
                      "id: %s",
                      file_name.c_str(), section_id.c_str());
    const MEM_STL_STRING root_name = l_root_name();
    // These pointers refer to section_id and root_name, which both live until the end of the
    // method.
    const char* section = section_id.c_str();
    const char* root = root_name.c_str();
    // Name, type and window have no target and so are stored through the global path, under the
    // section and the root entity. The build step reads them with the same combination of
    // arguments.
    l_set_string_assignment(l_var_file_name, file_name.c_str(), nullptr, section, root);
    l_set_enum_assignment(l_var_file_type, is_vcd ? l_file_type_vcd : l_file_type_saf, nullptr,
                          section, root);
    // A bound that was not set is not stored as an empty text; the reader sees it as missing and
    // leaves the record's bound unset.
    if (!start_time.empty())
        l_set_string_assignment(l_var_start_time, start_time.c_str(), nullptr, section, root);
    if (!end_time.empty())
        l_set_string_assignment(l_var_end_time, end_time.c_str(), nullptr, section, root);
    // The roles change here: the section identifier is now the value and the root is the target,
    // which makes this an instance assignment. It is written last, when the section it names
    // already has its contents.
    l_set_string_assignment(l_var_apply_section, section, root, nullptr, root);
}

void VANTE_INPUT_FILE_MANAGER_MAIN::l_remove_old_input_file_assignments() {
    // A single lock and a single commit cover all five removals. If the lock is not obtained, the
    // old assignments stay in the project.
    VANTE_ACF_WRITE_LOCK lock(m_acf_manager);
    if (!lock.held())
        return;
    // The glitch filtering variable is not in this list, since the new style still reads it from
    // the same place.
    m_acf_manager->remove_all_global_assignments_of_type(l_var_power_use_input_file);
    m_acf_manager->remove_all_global_assignments_of_type(l_var_old_saf_name);
    m_acf_manager->remove_all_global_assignments_of_type(l_var_old_vcd_name);
    m_acf_manager->remove_all_global_assignments_of_type(l_var_old_start_time);
    m_acf_manager->remove_all_global_assignments_of_type(l_var_old_end_time);
    m_acf_manager->commit_files_to_disk(true, false);
}

bool VANTE_INPUT_FILE_MANAGER_MAIN::l_build_input_files_from_assignments() {
    // Decided ahead of the early return, so the setting and a possible message about the device
    // family do not depend on whether input files are in use.
    m_glitch_filtering =
        l_decide_glitch_filtering(l_get_bool_assignment(l_var_glitch_filtering, false, nullptr));
    // A project that does not use input files is a success with no records, not a failure.
    if (m_acf_manager == nullptr || !l_get_bool_assignment(l_var_use_input_files, false, nullptr))
        return true;

    HDB_CMP_ACTION_PT_INSTANCE* cap = l_cap();
    const HDB_OPTION* top_level_entity_name_option =
        HDB_STRING_OPTION::get_string_option(cap, l_var_top_level_entity);
    if (top_level_entity_name_option == nullptr)
        VANTE_INTERNAL_ERROR("top_level_entity_name_option != 0");
    // The option may carry a leading bar, but the entity in the requests is written without one,
    // so "|top" is looked up as "top".
    const MEM_STL_STRING top_level_entity =
        l_without_leading_bar(MEM_STL_STRING(top_level_entity_name_option->get_value_str()));
    const char* entity = top_level_entity.c_str();

    // Targets and section identifiers of the applied sections, taken out under one read lock.
    MEM_STL_VECTOR<std::pair<MEM_STL_STRING, MEM_STL_STRING>> applications;
    {
        // The texts are copied so that nothing points into the manager once the lock is gone; the
        // loop over them takes a new lock for each read.
        VANTE_ACF_READ_LOCK lock(m_acf_manager);
        if (lock.held()) {
            const ACF_MGR_INPUT_PARAMETERS params =
                l_request(l_var_apply_section, nullptr, nullptr, entity);
            for (const ACF_ASSIGNMENT* assignment :
                 m_acf_manager->get_instance_assignment_coll(params))
                applications.emplace_back(MEM_STL_STRING(assignment->get_target()),
                                          MEM_STL_STRING(assignment->get_value(false)));
        }
    }

    // The first invalid section stops the load. Two applications of one section to different
    // entities produce two records with equal name and window, which the read side later joins
    // into one read.
    for (const std::pair<MEM_STL_STRING, MEM_STL_STRING>& application : applications) {
        MEM_STL_STRING target = application.first;
        // Brings both spellings to one form before the lookup: "a|b" becomes "|a|b", and "|a|b" is
        // left alone.
        if (target.find('|') != 0)
            target.insert(0, "|");
        MEM_STL_STRING found_text; // not used: the instance itself is what counts
        HDB_INSTANCE_NAME* entity_name =
            cap->get_instance_name(target.c_str(), true, true, &found_text);
        if (entity_name == nullptr) {
            // The second attempt uses the name without the bar and a different lookup mode.
            // Position 0 is known to be the bar here, as the step above put it there when it was
            // missing.
            target.erase(0, 1);
            entity_name = cap->get_instance_name(target.c_str(), false, true, &found_text);
        }
        // The order matters, since the later tests dereference the instance. It must exist, be a
        // macrofunction and carry the flag.
        if (entity_name == nullptr || !entity_name->is_macrofunction() ||
            !entity_name->check_flag(l_entity_instance_flag)) {
            post_and_delete_message(vante_msg_invalid_power_input_file_entity_name(target.c_str()),
                                    nullptr);
            return false;
        }

        const char* section = application.second.c_str();
        int file_type = l_get_enum_assignment(l_var_file_type, l_file_type_from_extension, nullptr,
                                              section, entity);
        // Read through the stored variant, which for a request without a target asks the manager
        // for the unmodified text, unlike the times below.
        const MEM_STL_STRING file_name =
            l_get_stored_string_assignment(l_var_file_name, nullptr, nullptr, section, entity)
                .value_or(MEM_STL_STRING());
        if (file_name.empty()) {
            post_and_delete_message(vante_msg_power_input_file_name_missing(), nullptr);
            return false;
        }
        // The comparison ignores case, and everything that is not "saf" counts as VCD, including a
        // name with no extension. A plain "run" is therefore a VCD file, and "run.vcd" is tried
        // for it later.
        if (file_type == l_file_type_from_extension)
            file_type = stl_tolower(FIO_PATH(file_name).extension()) == "saf" ? l_file_type_saf
                                                                              : l_file_type_vcd;
        const MEM_STL_STRING start_time =
            l_get_string_assignment(l_var_start_time, nullptr, nullptr, section, entity)
                .value_or(MEM_STL_STRING());
        const MEM_STL_STRING end_time =
            l_get_string_assignment(l_var_end_time, nullptr, nullptr, section, entity)
                .value_or(MEM_STL_STRING());
        // This comes after the type has been settled, so a SAF file recognized by its extension is
        // refused in the same way as one with an explicit type. A single bound is enough.
        if (file_type == l_file_type_saf && (!start_time.empty() || !end_time.empty())) {
            post_and_delete_message(
                vante_msg_saf_file_setting_not_compatible_with_vcd_time_settings(file_name.c_str()),
                nullptr);
            return false;
        }

        // Owned here until it is appended, so an internal error on the way frees it.
        std::unique_ptr<VANTE_INPUT_FILE_DATA> input_file_data(l_new_input_file_data(file_name));
        // Null means that the record limit is reached; nothing has been appended for this section.
        if (input_file_data == nullptr)
            return false;
        input_file_data->set_entity_name(entity_name);
        if (file_type == l_file_type_vcd) {
            input_file_data->set_file_name(l_resolve_input_file_name(file_name, true));
            input_file_data->set_file_type(VANTE_INPUT_FILE_MANAGER_TYPE_VCD);
            // A bound left unset stays distinct from a time of 0, both when reads are compared and
            // in the report panel, where it appears as not applicable.
            if (!start_time.empty())
                input_file_data->set_start_time(l_new_time(start_time, "start_time != 0"));
            if (!end_time.empty())
                input_file_data->set_end_time(l_new_time(end_time, "end_time != 0"));
        } else {
            input_file_data->set_file_name(l_resolve_input_file_name(file_name, false));
            input_file_data->set_file_type(VANTE_INPUT_FILE_MANAGER_TYPE_SAF);
        }
        // The record joins the manager after all its settings are in place, so an exit further up
        // leaves no half-filled record and does not use up its id.
        l_append_input_file_data(input_file_data.release());
    }
    return true;
}

MEM_STL_STRING
VANTE_INPUT_FILE_MANAGER_MAIN::l_resolve_input_file_name(const MEM_STL_STRING& file_name,
                                                         bool is_vcd) {
    // A name that exists as given wins over the one with the extension added. If "run" does not
    // exist but "run.vcd" does, the latter is used; if neither exists, "run" is returned unchanged
    // and no error is raised here.
    if (FIO_FILE_SYSTEM::exists(file_name))
        return file_name;
    const MEM_STL_STRING candidate = file_name + (is_vcd ? ".vcd" : ".saf");
    return FIO_FILE_SYSTEM::exists(candidate) ? candidate : file_name;
}

bool VANTE_INPUT_FILE_MANAGER_MAIN::l_decide_glitch_filtering(bool requested) const {
    // Returning early keeps the message about an unsupported family away from projects that did
    // not ask for filtering.
    if (!requested)
        return false;
    const DEV_FAMILY_ENUM family = m_facade->get_device_family();
    if (DEV_FAMILY_MANAGER::test_trait_of(family, l_glitch_filtering_trait))
        return true;
    // An unsupported request is turned off with a message and loading continues; it does not make
    // the load fail.
    post_and_delete_message(
        vante_msg_family_does_not_support_glitch_filtering(dstr_get_user_string(family)), nullptr);
    return false;
}

VANTE_INPUT_FILE_DATA*
VANTE_INPUT_FILE_MANAGER_MAIN::l_new_input_file_data(const MEM_STL_STRING& file_name) const {
    // Record k's one-file set must be set k + 1, so no larger set may exist yet.
    VANTE_INTERNAL_CHECK(m_file_sets.size() == m_number_of_file_entries);
    // The last accepted record gets id 65534 and the one-file set id 65535. One more would make
    // the set id wrap to 0, which stands for no value.
    if (m_number_of_file_entries >= l_max_identifiers) {
        vante_debug_print("At most %u power input files are supported; %s is left out",
                          static_cast<unsigned>(l_max_identifiers), file_name.c_str());
        return nullptr;
    }
    // The id is the current count, and the count moves on just in l_append_input_file_data. Each
    // new record must therefore be appended or freed before the next one is created, or two would
    // share an id.
    VANTE_INPUT_FILE_DATA* input_file_data =
        new (VANTE_MEM_TAG) VANTE_INPUT_FILE_DATA(m_number_of_file_entries);
    if (input_file_data == nullptr)
        VANTE_INTERNAL_ERROR("input_file_data != 0");
    return input_file_data;
}

void VANTE_INPUT_FILE_MANAGER_MAIN::l_append_input_file_data(
    VANTE_INPUT_FILE_DATA* input_file_data) {
    // Takes over the record. The vectors of records, sets and extensions and the count advance
    // together, which keeps index k the same record in all of them: record 4 is stored at index 4
    // and its set {4} has id 5.
    const u16 file_id = input_file_data->get_file_id();
    m_input_file_data_vec.push_back(input_file_data);
    // Builds a set of one element with the value file_id.
    m_file_sets.emplace_back(1, file_id);
    m_file_set_extensions.emplace_back();
    ++m_number_of_file_entries;
}

// ---- Assignment reads and writes ---------------------------------------------------------------

bool VANTE_INPUT_FILE_MANAGER_MAIN::l_get_bool_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                                          bool default_value,
                                                          const char* target) const {
    VANTE_ACF_READ_LOCK lock(m_acf_manager);
    if (!lock.held())
        return default_value;
    ACF_MGR_INPUT_PARAMETERS params = l_request(variable, target, nullptr, nullptr);
    params.set_bool_default(default_value);
    // The text is converted while the request and the lock still exist; both are destroyed after
    // the return value has been computed.
    const char* text = l_has_text(target) ? m_acf_manager->get_instance_assignment(params)
                                          : m_acf_manager->get_global_assignment(params);
    return acf_bool_from_text(text, default_value);
}

void VANTE_INPUT_FILE_MANAGER_MAIN::l_set_bool_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                                          bool value, const char* target) {
    VANTE_ACF_WRITE_LOCK lock(m_acf_manager);
    // Without the lock the write is skipped and the caller is not told.
    if (!lock.held())
        return;
    ACF_MGR_INPUT_PARAMETERS params = l_request(variable, target, nullptr, nullptr);
    params.set_bool_value(value);
    l_store_and_commit(m_acf_manager, params, target);
}

std::optional<MEM_STL_STRING> VANTE_INPUT_FILE_MANAGER_MAIN::l_get_stored_string_assignment(
    ACF_VARIABLE_TYPE_ENUM variable, const char* default_text, const char* target,
    const char* section_id, const char* entity_name) const {
    // Differs from l_get_string_assignment in two ways: a read without a target returns the
    // unmodified text, and the default is not placed in the request but applied here when the
    // manager returns null.
    std::optional<MEM_STL_STRING> value;
    if (default_text != nullptr)
        value = MEM_STL_STRING(default_text);
    VANTE_ACF_READ_LOCK lock(m_acf_manager);
    if (!lock.held())
        return value;
    const ACF_MGR_INPUT_PARAMETERS params = l_request(variable, target, section_id, entity_name);
    // With a target there is just the one instance read, so the two string getters differ in
    // nothing but the default in that case.
    const char* text = l_has_text(target) ? m_acf_manager->get_instance_assignment(params)
                                          : m_acf_manager->get_global_unmodified_assignment(params);
    if (text != nullptr)
        value = MEM_STL_STRING(text);
    return value;
}

std::optional<MEM_STL_STRING> VANTE_INPUT_FILE_MANAGER_MAIN::l_get_string_assignment(
    ACF_VARIABLE_TYPE_ENUM variable, const char* default_text, const char* target,
    const char* section_id, const char* entity_name) const {
    // Stays empty when there is neither a stored value nor a default, so callers can tell an unset
    // variable from one set to an empty text. The command-line path relies on this to see whether
    // the project has an old window.
    std::optional<MEM_STL_STRING> value;
    if (default_text != nullptr)
        value = MEM_STL_STRING(default_text);
    VANTE_ACF_READ_LOCK lock(m_acf_manager);
    if (!lock.held())
        return value;
    ACF_MGR_INPUT_PARAMETERS params = l_request(variable, target, section_id, entity_name);
    // Set only when given, so a call without a default can still report that nothing is stored.
    if (default_text != nullptr)
        params.set_default(default_text);
    // The answer may live in the request, so it is copied before the request goes.
    const char* text = l_has_text(target) ? m_acf_manager->get_instance_assignment(params)
                                          : m_acf_manager->get_global_assignment(params);
    if (text != nullptr)
        value = MEM_STL_STRING(text);
    return value;
}

void VANTE_INPUT_FILE_MANAGER_MAIN::l_set_string_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                                            const char* value, const char* target,
                                                            const char* section_id,
                                                            const char* entity_name) {
    VANTE_ACF_WRITE_LOCK lock(m_acf_manager);
    if (!lock.held())
        return;
    // Target, section and entity must match those of the later read, or the value will not be
    // found again.
    ACF_MGR_INPUT_PARAMETERS params = l_request(variable, target, section_id, entity_name);
    params.set_value(value);
    l_store_and_commit(m_acf_manager, params, target);
}

int VANTE_INPUT_FILE_MANAGER_MAIN::l_get_enum_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                                         int default_value, const char* target,
                                                         const char* section_id,
                                                         const char* entity_name) const {
    VANTE_ACF_READ_LOCK lock(m_acf_manager);
    if (!lock.held())
        return default_value;
    ACF_MGR_INPUT_PARAMETERS params = l_request(variable, target, section_id, entity_name);
    // The default goes into the request and is also passed to the conversion of the text, so both
    // steps agree on one fallback value.
    params.set_enum_default(default_value);
    const char* text = l_has_text(target) ? m_acf_manager->get_instance_assignment(params)
                                          : m_acf_manager->get_global_assignment(params);
    return acf_enum_from_text(text, default_value);
}

void VANTE_INPUT_FILE_MANAGER_MAIN::l_set_enum_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                                          int value, const char* target,
                                                          const char* section_id,
                                                          const char* entity_name) {
    VANTE_ACF_WRITE_LOCK lock(m_acf_manager);
    if (!lock.held())
        return;
    ACF_MGR_INPUT_PARAMETERS params = l_request(variable, target, section_id, entity_name);
    // The value is handed over as a number; l_get_enum_assignment turns the manager's text back
    // into one.
    params.set_enum_value(value);
    l_store_and_commit(m_acf_manager, params, target);
}

// ---- Facade and design root --------------------------------------------------------------------

HDB_CMP_ACTION_PT_INSTANCE* VANTE_INPUT_FILE_MANAGER_MAIN::l_cap() const {
    // A missing action point is an internal error, so callers can use the result without testing
    // it.
    HDB_CMP_ACTION_PT_INSTANCE* cap = m_facade->get_cmp_action_pt_instance();
    if (cap == nullptr)
        VANTE_INTERNAL_ERROR("cap != 0");
    return cap;
}

HDB_INSTANCE_NAME* VANTE_INPUT_FILE_MANAGER_MAIN::l_root_instance() const {
    // May be null, unlike the result of l_cap(); l_root_name answers with an empty name in that
    // case.
    return l_cap()->get_m_rooted_at();
}

MEM_STL_STRING VANTE_INPUT_FILE_MANAGER_MAIN::l_root_name() const {
    const HDB_INSTANCE_NAME* root = l_root_instance();
    return root != nullptr ? l_without_leading_bar(root->get_name_text()) : MEM_STL_STRING();
}

// ---- Command line, name-mismatch check and report panel ----------------------------------------

bool VANTE_INPUT_FILE_MANAGER_MAIN::set_input_files_from_command_line(
    bool vcd_files, MEM_STL_VECTOR<MEM_STL_STRING> file_names, const bool* glitch_filtering) {
    vante_debug_print("Power Analysis Simulation Files Set From Command Line");
    // Once values have grown file sets, a new record's one-file set can no longer take the id
    // after the last record's: the call is refused before anything changes.
    if (m_file_sets.size() != m_number_of_file_entries) {
        vante_debug_print("Simulation files cannot be added once values have been read");
        return false;
    }
    // A null pointer means that the command line said nothing about filtering, and the project's
    // setting decides. An explicit false overrides a project that has it turned on.
    const bool requested = glitch_filtering != nullptr
                               ? *glitch_filtering
                               : l_get_bool_assignment(l_var_glitch_filtering, false, nullptr);
    m_glitch_filtering = l_decide_glitch_filtering(requested);

    // The old-style window is not applied to command-line files; say so when the project has one.
    if (vcd_files && m_acf_manager != nullptr &&
        (l_get_string_assignment(l_var_old_start_time, nullptr, nullptr, nullptr, nullptr) ||
         l_get_string_assignment(l_var_old_end_time, nullptr, nullptr, nullptr, nullptr)))
        post_and_delete_message(
            vante_msg_command_line_flow_ignores_signal_activity_start_and_end_time(), nullptr);

    // All command-line files apply to the whole design, so there is no target to look up and no
    // section is read or written.
    HDB_INSTANCE_NAME* root = l_root_instance();
    for (const MEM_STL_STRING& file_name : file_names) {
        VANTE_INPUT_FILE_DATA* input_file_data = l_new_input_file_data(file_name);
        // The files accepted before the limit was reached remain in the manager although the
        // result is false.
        if (input_file_data == nullptr)
            return false;
        // The type comes from the caller's flag and not from the extension, so all files of one
        // call have one type, and that type decides which extension is tried.
        input_file_data->set_file_name(l_resolve_input_file_name(file_name, vcd_files));
        input_file_data->set_entity_name(root);
        input_file_data->set_file_type(vcd_files ? VANTE_INPUT_FILE_MANAGER_TYPE_VCD
                                                 : VANTE_INPUT_FILE_MANAGER_TYPE_SAF);
        l_append_input_file_data(input_file_data);
    }
    return true;
}

void VANTE_INPUT_FILE_MANAGER_MAIN::check_for_possible_name_mismatches(
    VANTE_INPUT_FILE_DATA* input_file_data, CDB_ATOM_OTERM* oterm) {
    if (input_file_data == nullptr)
        VANTE_INTERNAL_ERROR("input_file_data != 0");
    // Shared by all managers of the process. Once it is set, the call costs no more than this
    // test, which matters as it can be made for many terminals.
    if (s_possible_name_mismatch_settled)
        return;
    // Only a terminal whose name depends on how a sub-entity was compiled settles the question.
    if (input_file_data->get_entity_name() == l_root_instance() || oterm == nullptr ||
        oterm->get_my_node()->is_io() || oterm->is_registered())
        return;
    // The default equals the value that warns, so a project without this setting gets the message.
    if (l_get_enum_assignment(l_var_name_mismatch_check, l_warn_possible_name_mismatches, nullptr,
                              nullptr, nullptr) == l_warn_possible_name_mismatches)
        post_and_delete_message(vante_msg_possible_name_mismatches(), nullptr);
    // Also set when the project has switched the warning off, so the assignment is looked up once
    // and not for each further terminal.
    s_possible_name_mismatch_settled = true;
}

RDB_TABLE_OBJECT* VANTE_INPUT_FILE_MANAGER_MAIN::create_simulation_files_report_panel() const {
    const u16 number_of_files = get_number_of_files();
    // No records means no panel at all instead of a table with headings alone, so callers must
    // expect null.
    if (number_of_files == 0)
        return nullptr;
    // Owned here until returned, so an internal error on the way frees it.
    std::unique_ptr<RDB_TABLE_OBJECT> simulation_files_panel(
        rdb_create_table(RDB_PAN_POWER_SIMULATION_FILES));
    if (simulation_files_panel == nullptr)
        VANTE_INTERNAL_ERROR("simulation_files_panel != 0");

    // The same vector serves the heading row and all file rows. The cells below are pushed in the
    // order of these eight headings, and a new column has to be added in both places.
    MEM_STL_VECTOR<MEM_STL_STRING> cells;
    for (const char* heading :
         {RDB_PAN_SIMULATION_FILE_ID, RDB_PAN_SIMULATION_FILE_NAME, RDB_PAN_SIMULATION_FILE_TYPE,
          RDB_PAN_SIMULATION_FILE_ENTITY, RDB_PAN_SIMULATION_FILE_START_TIME,
          RDB_PAN_SIMULATION_FILE_END_TIME, RDB_PAN_SIMULATION_FILE_UNKNOWN_PERC,
          RDB_PAN_SIMULATION_FILE_TOGGLE_PERC})
        cells.emplace_back(heading);
    RDB_ROW_OBJECT* table_row = rdb_create_row(cells);
    if (table_row == nullptr)
        VANTE_INTERNAL_ERROR("table_row != 0");
    simulation_files_panel->add_row(table_row);

    // The count is at most 65535, so the u16 counter reaches it and stops without wrapping.
    for (u16 file_id = 0; file_id < number_of_files; ++file_id) {
        const VANTE_INPUT_FILE_DATA* input_file_data = get_input_file_data(file_id);
        if (input_file_data == nullptr)
            VANTE_INTERNAL_ERROR("input_file_data != 0");
        cells.clear();
        // The shown number is the id plus 1, the same as the id of the record's one-file set:
        // record 0 appears as "f1". Adding 1ul does the sum in unsigned long.
        cells.push_back("f" + l_decimal(file_id + 1ul));
        cells.push_back(input_file_data->get_file_name());
        switch (input_file_data->get_file_type()) {
        case VANTE_INPUT_FILE_MANAGER_TYPE_VCD:
            cells.emplace_back(RDB_PAN_SIMULATION_FILE_VCD_TYPE);
            break;
        case VANTE_INPUT_FILE_MANAGER_TYPE_SAF:
            cells.emplace_back(RDB_PAN_SIMULATION_FILE_SAF_TYPE);
            break;
        // An unexpected type still gets a cell; without one, the following cells of the row would
        // move one column to the left.
        default:
            cells.emplace_back(RDB_PAN_SIMULATION_FILE_UNKNOWN_TYPE);
            break;
        }
        const HDB_INSTANCE_NAME* entity_name = input_file_data->get_entity_name();
        // A record can lack an entity, for example a command-line file in a design without a root,
        // and its cell is then empty.
        cells.push_back(entity_name != nullptr ? entity_name->get_name_text() : MEM_STL_STRING());
        cells.push_back(l_time_text(input_file_data->get_start_time()));
        cells.push_back(l_time_text(input_file_data->get_end_time()));
        const float unknown_percentage = input_file_data->get_unknown_percentage();
        const float toggle_percentage = input_file_data->get_toggle_percentage();
        // POWER_FLOAT_OPEN marks a percentage that has no value. It is compared exactly, being a
        // marker and not a computed result, and must not reach the formatting.
        cells.push_back(unknown_percentage == POWER_FLOAT_OPEN
                            ? MEM_STL_STRING(RDB_PAN_SIMULATION_FILE_NA)
                            : l_percentage_text(unknown_percentage));
        cells.push_back(toggle_percentage == POWER_FLOAT_OPEN
                            ? MEM_STL_STRING(RDB_PAN_SIMULATION_FILE_NA)
                            : l_percentage_text(toggle_percentage));
        table_row = rdb_create_row(cells);
        if (table_row == nullptr)
            VANTE_INTERNAL_ERROR("table_row != 0");
        simulation_files_panel->add_row(table_row);
    }
    // Ownership passes to the caller here, after the last step that could fail.
    return simulation_files_panel.release();
}
