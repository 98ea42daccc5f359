// Debug names of atom types.
#include "hostlib_atomtext/dbs_translator.h"

#include "hostlib_common/host_reset.h"

#include <map>

namespace {

// The map is created on first use and is not deleted, so it stays usable through static
// initialisation and exit.
std::map<int, std::string>& l_names() {
    static std::map<int, std::string>* s_names = new std::map<int, std::string>();
    return *s_names;
}

void l_reset_atomtext() {
    l_names().clear();
}

// The comma expression makes registration run during static initialisation; the flag's value
// carries no information.
const bool s_reset_registered = (hb_register_reset_hook(&l_reset_atomtext), true);

} // namespace

std::string DBS_TRANSLATOR::get_debug_string_name(int atom_type) {
    auto it = l_names().find(atom_type);
    if (it != l_names().end())
        return it->second;
    return "atom_type_" + std::to_string(atom_type);
}

void DBS_TRANSLATOR::hb_set_debug_string_name(int atom_type, const std::string& name) {
    l_names()[atom_type] = name;
}
