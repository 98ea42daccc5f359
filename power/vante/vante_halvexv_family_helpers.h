// Parameter and element helpers shared by the transceiver builders of the Halvex V, Tolvan V and
// Vessik V families (never installed): typed keys of element data, reads of atom parameters
// through the current parameter interface, terminal lookups and the value tables the readers
// share. Internal linkage on purpose: each builder's internal errors name its own source.
#pragma once

#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomutil/cut.h"
#include "power/vante/vante_hssi_element.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"

namespace {

DEV_POWER_HSSI_INT_DATA_ENUM l_int(int k) {
    return static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(k);
}
DEV_POWER_HSSI_BOOL_DATA_ENUM l_bool(int k) {
    return static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(k);
}
DEV_POWER_HSSI_DOUBLE_DATA_ENUM l_double(int k) {
    return static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ENUM_DATA_ENUM l_enum(int k) {
    return static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(k);
}
const DEV_POWER_HSSI_ATOM_DATA_ENUM l_atom0 = static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0);
const DEV_POWER_HSSI_OTERM_DATA_ENUM l_oterm0 = static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(0);
DEV_POWER_HSSI_ITERM_DATA_ENUM l_iterm_key(int k) {
    return static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(k);
}

// Die data type held loaded while the bonded flags are taken.
const int l_die_data_type = 1;

CGA_INTERFACE* l_cga() {
    CGA_INTERFACE* cga = cga_current_interface();
    if (!(cga != nullptr))
        VANTE_INTERNAL_ERROR("cga_current_interface() != NULL");
    return cga;
}

// An enumerated parameter read into its typed value (0 when the atom lacks it).
template <class ENUM_TYPE> int l_enum_param(const CDB_ATOM_NODE* atom, int id) {
    ENUM_TYPE value;
    l_cga()->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(id), value);
    return value.get_value();
}

bool l_bool_param(const CDB_ATOM_NODE* atom, int id) {
    bool value = false;
    l_cga()->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), value);
    return value;
}

int l_int_param(const CDB_ATOM_NODE* atom, int id, int start) {
    int value = start;
    l_cga()->get_int_data(atom, static_cast<CGA_INT_DATA_ENUM>(id), value);
    return value;
}

// A second-integer parameter; 0 when the atom lacks it.
int l_int2_param(const CDB_ATOM_NODE* atom, int id) {
    int value = 0;
    l_cga()->get_int2_data(atom, static_cast<CGA_INT2_DATA_ENUM>(id), value);
    return value;
}

CDB_ATOM_ITERM* l_in(const CDB_ATOM_NODE* atom, int port) {
    return atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(port), 0);
}
CDB_ATOM_OTERM* l_out(const CDB_ATOM_NODE* atom, int port) {
    return atom->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(port), 0);
}

// ITERM key := the input terminal of the port when it is a valid power term.
void l_store_iterm_if_valid(VANTE_HSSI_ELEMENT* element, int key, const CDB_ATOM_NODE* atom,
                            int port) {
    CDB_ATOM_ITERM* iterm = l_in(atom, port);
    if (vante_is_valid_power_term(iterm))
        element->set_iterm_data(l_iterm_key(key), iterm);
}

// OTERM 0 := the output terminal of the port when it is a valid power term.
void l_store_oterm_if_valid(VANTE_HSSI_ELEMENT* element, const CDB_ATOM_NODE* atom, int port,
                            bool skip_atom_check) {
    CDB_ATOM_OTERM* oterm = l_out(atom, port);
    if (vante_is_valid_power_term(oterm, skip_atom_check))
        element->set_oterm_data(l_oterm0, oterm);
}

// The common end of every reader.
void l_populate(VANTE_HSSI_ELEMENT* element, CDB_ATOM_NODE* atom) {
    element->set_atom_data(l_atom0, atom);
    element->set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
}

// A control-plane bonding mode outside 0 to 3 counts as 0.
int l_bonding_mode(int value) {
    return value >= 0 && value <= 3 ? value : 0;
}

// PMA data width of an 8G PCS by its width selection.
int l_pma_width(int value) {
    switch (value) {
    case 1:
        return 10;
    case 2:
        return 16;
    case 3:
        return 20;
    default:
        return 8;
    }
}

// Clock port of a reference-clock select mux by selection; 0 for none.
int l_refclk_mux_port(int sel) {
    static const int ports[] = {6709, 6708, 6710, 6711, 6713, 6714, 6715, 6716, 6717,
                                6718, 6719, 6720, 6712, 6721, 6722, 6724, 6725, 6726,
                                6727, 6728, 6729, 6730, 6731, 6723, 5979, 6704};
    if (sel < 3 || sel > 28)
        return 0;
    return ports[sel - 3];
}

double l_rate(const VANTE_SA_DATA* sa_data, const CDB_ATOM_ITERM* iterm) {
    if (!(sa_data != nullptr))
        VANTE_INTERNAL_ERROR("m_sa_data != NULL");
    return static_cast<double>(sa_data->get_toggle_rate_of_term(iterm));
}

// The RTC test of a serializer atom (Tolvan V and Vessik V): its buffer exists and carries an RTC
// assignment.
[[maybe_unused]] bool l_tx_ser_has_rtc(CDB_ATOM_NODE* tx_ser) {
    if (tx_ser == nullptr)
        return false;
    CDB_ATOM_NODE* tx_buf = CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY::get_tx_buf_via_tx_ser(tx_ser);
    return tx_buf != nullptr && CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY::check_rtc_assignment(tx_buf);
}

const DEV_POWER_HSSI_BOOL_DATA_ENUM l_bool_x6_xn = static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(53);
const DEV_POWER_HSSI_BOOL_DATA_ENUM l_bool_rtc = static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(54);

} // namespace
