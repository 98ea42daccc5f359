// Debug names of atom types, for messages and dumps. A type without a registered name reads as
// "atom_type_<number>".
#pragma once

#include "hostlib_common/host_export.h"

#include <string>

class HOST_API DBS_TRANSLATOR {
public:
    // The debug name of an atom type.
    static std::string get_debug_string_name(int atom_type);
    // Test face: registers the name of a type (forgotten at a host reset).
    static void hb_set_debug_string_name(int atom_type, const std::string& name);
};
