// Second-integer, string and bit-vector parameters of an atom, kept on the atom as the other
// parameter kinds are (CDB_ATOM_NODE::hb_params). An absent id reads as "not present" and
// leaves the caller's value untouched.
#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_reports/msg.h"

namespace {

// The line comes in as a parameter because __LINE__ expanded here would name this helper instead
// of the accessor that was called.
void l_check_atom(const CDB_ATOM_NODE* atom, int line) {
    if (atom == nullptr)
        MSG_INTERNAL_ERROR::report("atom parameter of a null atom", "HOST", __FILE__, line);
}

// Searches with find because operator[] would insert missing ids and cannot be used on a const
// map. With the entry 7 -> 3, id 7 returns true and sets value to 3, while id 8 returns false
// before value is touched.
template <typename MAP, typename V> bool l_get(const MAP& map, int id, V& value) {
    auto it = map.find(id);
    if (it == map.end())
        return false;
    value = it->second;
    return true;
}

} // namespace

bool CGA_INTERFACE::get_int2_data(const CDB_ATOM_NODE* atom, CGA_INT2_DATA_ENUM id,
                                  int& value) const {
    l_check_atom(atom, __LINE__);
    // The atom is const, so this picks the const hb_params(), which never creates extras: reading
    // an atom without parameters searches a shared empty set.
    return l_get(atom->hb_params().int2s, static_cast<int>(id), value);
}

bool CGA_INTERFACE::get_string_data(const CDB_ATOM_NODE* atom, CGA_STRING_DATA_ENUM id,
                                    std::string& value) const {
    l_check_atom(atom, __LINE__);
    return l_get(atom->hb_params().strings, static_cast<int>(id), value);
}

bool CGA_INTERFACE::get_bit_vector_data(const CDB_ATOM_NODE* atom, CGA_BIT_VECTOR_DATA_ENUM id,
                                        std::vector<bool>& value) const {
    l_check_atom(atom, __LINE__);
    return l_get(atom->hb_params().bit_vectors, static_cast<int>(id), value);
}

void CGA_INTERFACE::hb_set_int2(CDB_ATOM_NODE* atom, int id, int value) {
    l_check_atom(atom, __LINE__);
    // The non-const hb_params() creates the atom's extras on first use. A repeated id overwrites:
    // setting 3 and then 5 leaves 5.
    atom->hb_params().int2s[id] = value;
}

void CGA_INTERFACE::hb_set_string(CDB_ATOM_NODE* atom, int id, const std::string& value) {
    l_check_atom(atom, __LINE__);
    atom->hb_params().strings[id] = value;
}

void CGA_INTERFACE::hb_set_bit_vector(CDB_ATOM_NODE* atom, int id, const std::vector<bool>& value) {
    l_check_atom(atom, __LINE__);
    atom->hb_params().bit_vectors[id] = value;
}
