// Private helpers of the transceiver model sources (never installed): element-type keys and the
// typed data keys by number, the children of a kind, an atom's terminal of a port, and the place
// information the model build requires. Each including file gets its own copies of the inline
// helpers.
#pragma once

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_device/dev_power_hssi_enums.h"
#include "power/vante/vante_hssi_element.h"

class DEV_DEVICE;
class DEV_DIE_INFO;
class DYGR_PLACE_INFO;

namespace {

// The element-type key (element kind, physical implementation), and a kind's any-implementation
// key.
inline VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY l_key(int element, int phys_impl) {
    return VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY(static_cast<DEV_ELEMENT_ENUM>(element),
                                            static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl));
}
inline VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY l_any(int element) {
    return l_key(element, VANTE_HSSI_ANY_PHYS_IMPL);
}

// Typed data keys and supplies by number.
inline DEV_POWER_HSSI_BOOL_DATA_ENUM l_b(int k) {
    return static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(k);
}
inline DEV_POWER_HSSI_INT_DATA_ENUM l_i(int k) {
    return static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(k);
}
inline DEV_POWER_HSSI_ENUM_DATA_ENUM l_e(int k) {
    return static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(k);
}
inline DEV_POWER_HSSI_DOUBLE_DATA_ENUM l_d(int k) {
    return static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(k);
}
inline DEV_POWER_HSSI_ITERM_DATA_ENUM l_it(int k) {
    return static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(k);
}
inline DEV_POWER_SUPPLY_ENUM l_supply(int s) {
    return static_cast<DEV_POWER_SUPPLY_ENUM>(s);
}

// Whether a BOOL datum is valid and true.
inline bool l_true(const VANTE_HSSI_ELEMENT* e, int k) {
    return e->is_valid_bool_enum(l_b(k)) && e->get_bool_data(l_b(k));
}

// The element's children of a kind (any implementation); none when the map has no such type.
inline VANTE_HSSI_ELEMENT::ELEMENT_LIST l_kids(VANTE_HSSI_ELEMENT* e, int kind) {
    if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(l_any(kind)))
        return VANTE_HSSI_ELEMENT::ELEMENT_LIST();
    return e->get_child_elements(l_any(kind));
}

// The atom's first input terminal of a port type.
inline CDB_ATOM_ITERM* l_in(const CDB_ATOM_NODE* atom, int port) {
    return atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(port), 0);
}

} // namespace

// The die information of the device, after the checks of the model steps, in this order: the
// device ("dev_device != NULL"), its die information ("die_info != NULL") and the die's graph
// information ("dygr_die_info != NULL"). Each failed check is an internal error that names
// source_path, the source of the model whose step runs.
DEV_DIE_INFO* vante_hssi_checked_die_info(DEV_DEVICE* dev_device, const char* source_path);
// The place information of the device, after the checks of a model build: those of
// vante_hssi_checked_die_info, then the place information ("place_info != NULL") and that the
// place data is loaded, with the same source_path.
DYGR_PLACE_INFO* vante_hssi_checked_place_info(DEV_DEVICE* dev_device, const char* source_path);
