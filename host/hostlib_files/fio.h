// File paths and file existence of the host. A path keeps the text it was made from; its full form
// is absolute and lexically normalised against the current working directory at the time of the
// call. Existence means "names something that exists and is not a directory", so a directory is
// never taken for an input file.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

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
