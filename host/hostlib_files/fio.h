// File paths and file existence of the host. A path keeps the text it was made from; its full form
// is absolute and lexically normalised against the current working directory at the time of the
// call. Existence means "names something that exists and is not a directory", so a directory is
// never taken for an input file.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

#include <cstddef>
#include <string>

class HOST_API FIO_PATH {
public:
    // An empty path.
    FIO_PATH() = default;
    // A path made from a text, kept unchanged; null gives the empty path.
    explicit FIO_PATH(const char* text);
    explicit FIO_PATH(const MEM_STL_STRING& text);

    // The text the path was made from.
    const MEM_STL_STRING& get_string() const { return m_text; }
    // The absolute, lexically normalised form ("/work/a/../b.vcd" gives "/work/b.vcd"); "" for
    // the empty path.
    MEM_STL_STRING fullpath() const;
    // The last component with its extension ("dir/Top.VCD" gives "Top.VCD"); "" when the path
    // ends with a separator or is empty.
    MEM_STL_STRING filename() const;
    // The text after the last "." of the file name, without the dot ("a.b.saf" gives "saf");
    // "" when the file name has no dot, ends with one, or is a dot file such as ".saf".
    MEM_STL_STRING extension() const;

private:
    MEM_STL_STRING m_text; // the path as given
};

class HOST_API FIO_FILE_SYSTEM {
public:
    // True when the name (relative to the current working directory, or absolute) exists and is
    // not a directory. Never throws; an empty name or a null text does not exist.
    static bool exists(const char* name);
    static bool exists(const MEM_STL_STRING& name);
    static bool exists(const FIO_PATH& path);
};

// The host's standard extension of a file kind, with its dot: kind 47 gives ".vcd" (value change
// dump files), 48 gives ".saf" (Signal Activity Files); any other kind gives "".
HOST_API const char* fio_get_extension_string(int kind);

// Reads the whole input file at name into *text without ever waiting for a writer: a FIFO is
// opened without blocking and read to its end; one that gives no data cannot be read. A
// directory, a device or a socket is refused, and so is a file of more than max_bytes (a device
// or a growing file is never read on without end). True on success; false with *reason saying
// why in a phrase that follows "cannot read <what>: " ("no such file", "it is a directory", "it
// is not a regular file", "the FIFO gave no data", "it is larger than <n> bytes", or the system's
// text of a read error). *text is empty after a failed read.
HOST_API bool fio_read_whole_file(const char* name, size_t max_bytes, std::string* text,
                                  std::string* reason);

// Whether a file may be opened for writing without waiting: true when name does not exist, is a
// regular file or a device, or is a FIFO that a process reads; false with *reason for a
// directory ("it is a directory") or a FIFO without reader ("no process reads the FIFO").
HOST_API bool fio_can_write_without_waiting(const char* name, std::string* reason);
