// The atom-parameter interface over the parameters kept on each atom.
#include "hostlib_atomaccess/cga.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"

namespace {

// Stores and looks up typed atom parameters by numeric id, with the values held in maps on the
// atom rather than in the interface object. Each getter checks the atom, searches the map of its
// kind and writes the output only on a hit. The setters and removers edit those same maps, so a
// change shows in the next read. The flag below is separate state: it decides whether callers can
// obtain the interface, and touches no stored parameter.
bool s_interface_available = true; // whether cga_current_interface answers the interface

CGA_INTERFACE* l_interface() {
    // Created on the first call and never deleted, so pointers already handed out stay valid when
    // availability is switched off.
    static CGA_INTERFACE* s_interface = new CGA_INTERFACE();
    return s_interface;
}

// The caller passes its own __LINE__, so a report names the accessor that got the null atom, not
// this helper.
void l_check_atom(const CDB_ATOM_NODE* atom, int line) {
    if (atom == nullptr)
        MSG_INTERNAL_ERROR::report("atom parameter of a null atom", "HOST", __FILE__, line);
}

void l_reset_atomaccess() {
    s_interface_available = true;
}

// The comma expression registers the hook during static initialization; the constant exists only
// to make that call run.
const bool s_reset_registered = (hb_register_reset_hook(&l_reset_atomaccess), true);

} // namespace

bool CGA_INTERFACE::get_int_data(const CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM id,
                                 int& value) const {
    l_check_atom(atom, __LINE__);
    const std::map<int, int>& ints = atom->hb_params().ints;
    auto it = ints.find(static_cast<int>(id));
    if (it == ints.end())
        return false;
    value = it->second;
    return true;
}

void CGA_INTERFACE::hb_set_int(CDB_ATOM_NODE* atom, int id, int value) {
    l_check_atom(atom, __LINE__);
    // Inserts or overwrites: setting id 7 to 3, then to 5, leaves one entry, 5.
    atom->hb_params().ints[id] = value;
}

void CGA_INTERFACE::hb_remove_int(CDB_ATOM_NODE* atom, int id) {
    l_check_atom(atom, __LINE__);
    // Erasing an absent id does nothing.
    atom->hb_params().ints.erase(id);
}

bool CGA_INTERFACE::get_bool_data(const CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id,
                                  bool& value) const {
    l_check_atom(atom, __LINE__);
    const std::map<int, bool>& bools = atom->hb_params().bools;
    auto it = bools.find(static_cast<int>(id));
    if (it == bools.end())
        return false;
    value = it->second;
    return true;
}

bool CGA_INTERFACE::get_enum_data(const CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id,
                                  BXT_ENUM_TYPE& value) const {
    l_check_atom(atom, __LINE__);
    const std::map<int, int>& enums = atom->hb_params().enums;
    auto it = enums.find(static_cast<int>(id));
    if (it == enums.end())
        return false;
    value.set_value(it->second);
    return true;
}

void CGA_INTERFACE::hb_set_bool(CDB_ATOM_NODE* atom, int id, bool value) {
    l_check_atom(atom, __LINE__);
    atom->hb_params().bools[id] = value;
}

void CGA_INTERFACE::hb_remove_bool(CDB_ATOM_NODE* atom, int id) {
    l_check_atom(atom, __LINE__);
    atom->hb_params().bools.erase(id);
}

void CGA_INTERFACE::hb_set_enum(CDB_ATOM_NODE* atom, int id, int value) {
    l_check_atom(atom, __LINE__);
    atom->hb_params().enums[id] = value;
}

void CGA_INTERFACE::hb_remove_enum(CDB_ATOM_NODE* atom, int id) {
    l_check_atom(atom, __LINE__);
    atom->hb_params().enums.erase(id);
}

CGA_INTERFACE* cga_current_interface() {
    return s_interface_available ? l_interface() : nullptr;
}

void hb_set_current_interface_available(bool available) {
    s_interface_available = available;
}
