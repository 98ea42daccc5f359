// Atom utilities answered from the atom's kinds and parameters.
#include "hostlib_atomutil/cut.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"

bool CUT_CDR_UTIL::is_hssi_differential_pin(const CDB_ATOM_NODE* atom, const DEV_DEVICE*) {
    return atom != nullptr && atom->hb_has_kind(HB_KIND_HSSI_DIFFERENTIAL_PIN);
}
