// Project files of the reference host: the power input files of an analysis, one entry a line
// (file, type, entity, time window), beside project assignments in the host's own project-file
// form. Loading replaces the host's project with the file's assignments and turns every entry into
// the project's new-style power input-file assignments: a section of type 14 with the file's name,
// type and window, and an instance assignment that applies that section to the entry's entity. The
// input-file manager then loads them like any project's. A file with a fault changes nothing.
#pragma once

#include <cstddef>
#include <string>

// What a loaded project holds.
struct VANTE_RUN_PROJECT {
    std::string top_entity; // the project's top-level entity name (option 311); "" when not given
    size_t entries = 0;     // input-file entries turned into assignments
};

// Loads the project file at path; the file names of its entries are taken relative to the file's
// directory. root_name is the design root's name: the entity of entries that name none. The
// assignments carry the top-level entity (option 311 of the file, else root_name) as their entity,
// which is the entity the input-file manager reads them for. On success returns true, the host's
// project holds the file's assignments and those of its entries, and *project (when non-null)
// says what was loaded. On a fault (unreadable file, bad line, bad entry) returns false, changes
// nothing, and puts "<path>:<line>: <reason>" (line 0 when the file cannot be read) into *error
// when non-null.
bool vante_run_load_project_file(const std::string& path, const std::string& root_name,
                                 VANTE_RUN_PROJECT* project, std::string* error);

// The same on project text held in memory: source names the text in errors, base_dir is the
// directory that relative file names of entries are taken from ("" leaves them as they are).
bool vante_run_load_project_text(const std::string& text, const std::string& source,
                                 const std::string& base_dir, const std::string& root_name,
                                 VANTE_RUN_PROJECT* project, std::string* error);
