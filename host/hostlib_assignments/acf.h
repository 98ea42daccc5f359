// The project's assignment manager of the host: one project held in memory as an ordered list of
// assignments, each a variable with a value text and an optional target (instance assignments),
// section identifier and entity. Values are typed by variable: bool values are stored "ON"/"OFF",
// enum values as decimal numbers, texts unchanged. A project is built by tests, or loaded from a
// project file (format below) by the reference host. Locks, project opening, availability of the
// manager and commits are observable and injectable for tests.
#pragma once

#include "hostlib_assignments/acf_enums.h"
#include "hostlib_common/host_export.h"

#include <string>
#include <vector>

// Variables the manager knows (any other number is a text variable of any scope, no section type):
//   bool, global:            976, 977, 979, 1325, 1333
//   enum, global:            996, 1324, 1453
//   text, global:            311, 1331, 1336, 1337, 1403, 1404; 1332 (several values)
//   enum, section type 14:   1326
//   text, section type 14:   1327, 1328, 1329
//   text, instance:          1330 (several values per target)
// A global variable takes no section identifier, a section variable needs one, an instance variable
// needs a target. Writing a variable that takes several values appends the value unless the same
// value is already assigned under the same key; any other write replaces the value under its key
// (target, section identifier, entity) in place, keeping the assignment's position.
//
// Matching of a request: the variable must be equal; the section identifier must be equal (none
// matches none); the target, when the request gives one, must be equal; the entity, when the
// request gives one, must be equal or the assignment must have none (it applies to every entity),
// an equal entity winning over none. A request without entity matches every entity. Single reads
// answer the best match, the first in project order among equals; collections list every match in
// project order.

// A request to the manager: the variable, and for a write its value, for a read its default.
class HOST_API ACF_MGR_INPUT_PARAMETERS {
public:
    ACF_MGR_INPUT_PARAMETERS() = default;

    // The variable of the request; a read or write needs a valid one (host internal error).
    void set_variable(ACF_VARIABLE_TYPE_ENUM variable) { m_variable = variable; }
    // The value of a write; null is the empty text. Without a value a write stores "".
    void set_value(const char* value) { m_value = value != nullptr ? value : ""; }
    // The value of a write as "ON" or "OFF".
    void set_bool_value(bool value) { m_value = value ? "ON" : "OFF"; }
    // The value of a write as a decimal number.
    void set_enum_value(int value) { m_value = std::to_string(value); }
    // The default a read answers when nothing matches; null removes the default.
    void set_default(const char* text);
    void set_bool_default(bool value) { set_default(value ? "ON" : "OFF"); }
    void set_enum_default(int value) { set_default(std::to_string(value).c_str()); }
    // The target instance of an instance assignment; null or "" gives none.
    void set_to(const char* target) { m_target = target != nullptr ? target : ""; }
    // The section identifier; null or "" gives none.
    void set_section_id(const char* section_id) {
        m_section_id = section_id != nullptr ? section_id : "";
    }
    // The entity; null or "" gives none.
    void set_entity(const char* entity) { m_entity = entity != nullptr ? entity : ""; }

    // What the request holds ("" for a text not given).
    ACF_VARIABLE_TYPE_ENUM get_variable() const { return m_variable; }
    const std::string& get_value() const { return m_value; }
    bool has_default() const { return m_has_default; }
    const std::string& get_default() const { return m_default; }
    const std::string& get_target() const { return m_target; }
    const std::string& get_section_id() const { return m_section_id; }
    const std::string& get_entity() const { return m_entity; }

private:
    ACF_VARIABLE_TYPE_ENUM m_variable = ACF_VARIABLE_TYPE_INVALID; // the variable asked for
    std::string m_value;                                           // value of a write
    std::string m_default;      // default of a read, when m_has_default
    bool m_has_default = false; // a default was given
    std::string m_target;       // target instance; "" = none
    std::string m_section_id;   // section identifier; "" = none
    std::string m_entity;       // entity; "" = none
};

// One assignment of the project. Owned by the manager; a pointer stays valid until the assignment
// is removed or the project is replaced or reset.
class HOST_API ACF_ASSIGNMENT {
public:
    ACF_ASSIGNMENT(bool is_instance, ACF_VARIABLE_TYPE_ENUM variable, std::string value,
                   std::string target, std::string section_id, std::string entity);

    ACF_VARIABLE_TYPE_ENUM get_variable() const { return m_variable; }
    bool is_instance() const { return m_is_instance; }
    // The target instance; "" for a global assignment.
    const char* get_target() const { return m_target.c_str(); }
    // The value text as stored (the flag is accepted for the host's interface and has no effect).
    const char* get_value(bool flag) const;
    // The section identifier, "" for none; the entity, "" for none.
    const char* get_section_id() const { return m_section_id.c_str(); }
    const char* get_entity() const { return m_entity.c_str(); }

private:
    friend struct HB_ACF_ASSIGNMENT_ACCESS; // the manager's own store, which keeps its indexes

    bool m_is_instance;                // an instance assignment (has a target)
    ACF_VARIABLE_TYPE_ENUM m_variable; // the variable
    std::string m_value;               // stored value text
    std::string m_target;              // target instance; "" for global assignments
    std::string m_section_id;          // section identifier; "" = none
    std::string m_entity;              // entity; "" = applies to every entity
};

// Assignments in project order; pointers owned by the manager.
typedef std::vector<const ACF_ASSIGNMENT*> ACF_ASSIGNMENT_COLL;

// What one open_project call passed (test face).
struct HB_ACF_OPEN_CALL {
    std::string path;     // project path text
    std::string name;     // project name
    std::string revision; // revision text
    bool flags[5];        // the five flags in order
};

// Reading, writing and removing assignments, and the project's locks. A request naming no valid
// variable (outside 1 .. ACF_VARIABLE_TYPE_MAX - 1) is the host's internal error.
class HOST_API ACF_REVISION_MANAGER {
public:
    ACF_REVISION_MANAGER(const ACF_REVISION_MANAGER&) = delete;
    ACF_REVISION_MANAGER& operator=(const ACF_REVISION_MANAGER&) = delete;

    // Takes the read lock (locks nest); a refused lock (test face) leaves it as it was.
    void read_lock();
    // Releases one level of the read lock; releasing a lock not held is the host's internal error.
    void read_unlock();
    bool is_read_locked() const;
    // The same for the write lock (the flags are accepted for the host's interface).
    void write_lock(bool flag);
    void write_unlock(bool flag);
    bool is_write_locked() const;

    // The value of the best global (or section) match, else the request's default, else null. The
    // text lives in the project (until that assignment changes) or in the request.
    const char* get_global_assignment(const ACF_MGR_INPUT_PARAMETERS& params) const;
    // The value as the project stores it, without the default: null when nothing matches.
    const char* get_global_unmodified_assignment(const ACF_MGR_INPUT_PARAMETERS& params) const;
    // The value of the best instance match, else the request's default, else null.
    const char* get_instance_assignment(const ACF_MGR_INPUT_PARAMETERS& params) const;
    // Writes a global (or, with a section identifier, section) assignment. Needs the write lock.
    // False, with the project unchanged, without the lock, for an instance variable, for a
    // section variable without section identifier or a global one with one, or for a value that
    // is not of the variable's kind (bool: ON, OFF, TRUE or FALSE in any case; enum: decimal
    // digits that fit an int).
    bool set_global_assignment(const ACF_MGR_INPUT_PARAMETERS& params);
    // Writes an instance assignment (the request needs a target). Needs the write lock. False as
    // above, or without a target, or for a variable that is global or of a section.
    bool set_instance_assignment(const ACF_MGR_INPUT_PARAMETERS& params);
    // Every global (or section) match, in project order.
    ACF_ASSIGNMENT_COLL get_global_assignment_coll(const ACF_MGR_INPUT_PARAMETERS& params) const;
    // Every instance match, in project order.
    ACF_ASSIGNMENT_COLL get_instance_assignment_coll(const ACF_MGR_INPUT_PARAMETERS& params) const;
    // Removes every global and section assignment of the variable, whatever its section and
    // entity. Needs the write lock; without it nothing is removed.
    void remove_all_global_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable);

protected:
    ACF_REVISION_MANAGER() = default;
    ~ACF_REVISION_MANAGER() = default;
};

// The one manager of the process.
class HOST_API ACF_MANAGER : public ACF_REVISION_MANAGER {
public:
    // The manager; null while it is made unavailable (test face).
    static ACF_MANAGER* get_acf_manager();

    bool is_project_open() const;
    // Opens the project (path text, project name, revision text; the flags are accepted for the
    // host's interface and recorded). The assignments held stay. 0 when the project is open
    // afterwards; 1 when opening was made to fail (test face), which leaves the project closed.
    int open_project(const char* path, const char* name, const char* revision, bool flag1,
                     bool flag2, bool flag3, bool flag4, bool flag5);
    // True when an assignment of a variable of that section type exists in the section with that
    // identifier, or in any section of the type when section_id is null or "".
    bool check_if_assignments_exist_for_section(ACF_CATEGORY_SECTION_TYPE_ENUM section_type,
                                                const char* section_id) const;
    // Counts a commit; when a commit file is set (test face), writes the project to it.
    void commit_files_to_disk(bool flag1, bool flag2);

    // Test face. These act on the one manager whether or not it is available, and reset with the
    // host: available, project open and empty, no lock held, nothing refused, no commit.
    static void hb_set_available(bool available);
    static void hb_set_project_open(bool open);
    static void hb_open_project_succeeds(bool succeeds);
    static void hb_refuse_read_lock(bool refuse);
    static void hb_refuse_write_lock(bool refuse);
    static int hb_read_lock_depth();
    static int hb_write_lock_depth();
    static int hb_commit_count();
    static const std::vector<HB_ACF_OPEN_CALL>& hb_open_log();
    // The file each commit writes the project to; null for none.
    static void hb_set_commit_file(const char* path);
    // The whole project in project-file form, in project order (what hb_acf_save_project_file
    // writes), so a test compares a project in one assertion.
    static std::string hb_dump();
    // Number of assignments of the project.
    static size_t hb_num_assignments();
    // Section identifiers in use for a section type, in order of first appearance.
    static std::vector<std::string> hb_section_ids(ACF_CATEGORY_SECTION_TYPE_ENUM section_type);

private:
    ACF_MANAGER() = default;
    ~ACF_MANAGER() = default;
};

// Decoding of typed values: a bool text (ON, OFF, TRUE, FALSE in any case) or an enum text
// (decimal digits that fit an int); any other text, or null, gives the default.
HOST_API bool acf_bool_from_text(const char* text, bool default_value);
HOST_API int acf_enum_from_text(const char* text, int default_value);

// Project files of the reference host: text, one assignment per line.
//   # a comment line (the first non-blank character is '#'); blank lines are skipped
//   global   <variable> <value> [entity <name>]
//   section  <variable> <section-id> <value> [entity <name>]
//   instance <variable> <target> <value> [section <section-id>] [entity <name>]
// Words are separated by blanks. A word holding a blank, '"', '\' or '#', or an empty word, is
// written in double quotes, inside which \" \\ \n \t \r stand for those characters. The rules of
// set_global_assignment / set_instance_assignment apply to every line. Loading replaces the whole
// project and opens it; on a bad line nothing changes, the result is false, *error_line gets the
// line number (0 when the file cannot be read) and *error_text says what is wrong.
HOST_API bool hb_acf_load_project_file(const char* path, int* error_line = nullptr,
                                       std::string* error_text = nullptr);
// The same from a text held in memory.
HOST_API bool hb_acf_load_project_text(const std::string& text, int* error_line = nullptr,
                                       std::string* error_text = nullptr);
// Writes the project in that form; false when the file cannot be written.
HOST_API bool hb_acf_save_project_file(const char* path);
// The text of a global assignment of the variable without section (the first, any entity), or
// null; for host libraries that read project options (the top-level entity name, 311). Works
// whether or not the manager is available and takes no lock.
HOST_API const char* hb_acf_get_option_text(ACF_VARIABLE_TYPE_ENUM variable);
