// The Fennick transceiver model: its dispatcher, its PMA and PCS readers and its fake channels.
// The readers follow the first generation's step by step with this family's fixed values and
// clock selections; the fake channels take the quad's blocks under the channels of (779, 1).
#include "power/vante/vante_fennick_hssi_info.h"

#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"

#include <string>

namespace {

DEV_POWER_HSSI_BOOL_DATA_ENUM l_b(int k) {
    return static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(k);
}
DEV_POWER_HSSI_INT_DATA_ENUM l_i(int k) {
    return static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ENUM_DATA_ENUM l_e(int k) {
    return static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(k);
}

CGA_INTERFACE* l_cga() {
    CGA_INTERFACE* cga = cga_current_interface();
    VANTE_INTERNAL_CHECK(cga != nullptr);
    return cga;
}

// Atom parameter reads; an unreadable parameter keeps the start value.
int l_enum(CDB_ATOM_NODE* atom, int id) {
    BXT_ENUM_TYPE value;
    l_cga()->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(id), value);
    return value.get_value();
}
bool l_bool(CDB_ATOM_NODE* atom, int id, bool start = false) {
    bool value = start;
    l_cga()->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), value);
    return value;
}
int l_int2(CDB_ATOM_NODE* atom, int id, int start = 0) {
    int value = start;
    l_cga()->get_int2_data(atom, static_cast<CGA_INT2_DATA_ENUM>(id), value);
    return value;
}

// The clock terminal of a port that must carry activity.
CDB_ATOM_ITERM* l_required_clock(CDB_ATOM_NODE* atom, int port, const char* text) {
    CDB_ATOM_ITERM* term = atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(port), 0);
    if (!::vante_is_valid_power_term(term))
        VANTE_INTERNAL_ERROR(text);
    return term;
}

// The common ending of a reader.
void l_finish(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom, CDB_ATOM_ITERM* clock) {
    e->set_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(0), clock);
    e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), atom);
    e->set_bool_data(l_b(1), true);
}

int l_channel_bonding(CDB_ATOM_NODE* atom) {
    const int value = l_enum(atom, 63);
    return value >= 0 && value <= 7 ? value : 0;
}

} // namespace

VANTE_FENNICK_HSSI_INFO::VANTE_FENNICK_HSSI_INFO() = default;
VANTE_FENNICK_HSSI_INFO::~VANTE_FENNICK_HSSI_INFO() = default;
VANTE_FENNICK_HSSI_INFO::VANTE_FENNICK_HSSI_INFO(const VANTE_FENNICK_HSSI_INFO& other) = default;
VANTE_FENNICK_HSSI_INFO& VANTE_FENNICK_HSSI_INFO::operator=(const VANTE_FENNICK_HSSI_INFO& other) {
    VANTE_GORREL_HSSI_INFO::operator=(other);
    return *this;
}

void VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                              CDB_ATOM_NODE* cdb_atom) {
    VANTE_INTERNAL_CHECK(hssi_element != NULL);
    VANTE_INTERNAL_CHECK(cdb_atom != NULL);
    VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY key;
    hssi_element->get_element_phys_impl_type(key);
    switch (static_cast<int>(key.element)) {
    case 50:
    case 194:
        fill_in_hssi_info_from_cdb_atom_hssi_pll(hssi_element, cdb_atom);
        break;
    case 163:
        fill_in_hssi_info_from_cdb_atom_io(hssi_element, cdb_atom);
        break;
    case 587:
        fill_in_hssi_info_from_cdb_atom_hssi_cmu(hssi_element, cdb_atom);
        break;
    case 589:
        fill_in_hssi_info_from_cdb_atom_hssi_calibration_block(hssi_element, cdb_atom);
        break;
    case 691:
        fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs(hssi_element, cdb_atom);
        break;
    case 692:
        fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(hssi_element, cdb_atom);
        break;
    case 693:
        fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs(hssi_element, cdb_atom);
        break;
    case 694:
        fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(hssi_element, cdb_atom);
        break;
    case 695:
        fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip(hssi_element, cdb_atom);
        break;
    default:
        VANTE_INTERNAL_ERROR(
            "Missing case when attempting to copy CDB atom data to power HSSI elements.");
    }
}

void VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(5), l_enum(atom, 68));
    e->set_enum_data(l_e(0), l_enum(atom, 73));
    e->set_enum_data(l_e(10), 48);
    e->set_enum_data(l_e(12), 45);
    e->set_enum_data(l_e(4), 1);
    e->set_enum_data(l_e(3), l_enum(atom, 96));
    e->set_bool_data(l_b(18), false);
    e->set_int_data(l_i(9), l_int2(atom, 120));
    e->set_bool_data(l_b(19), l_bool(atom, 205));
    e->set_bool_data(l_b(17), false);
    e->set_bool_data(l_b(28), l_bool(atom, 521));
    l_finish(e, atom, l_required_clock(atom, 678, "::vante_is_valid_power_term(clk_port)"));
}

void VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(5), l_enum(atom, 69));
    e->set_enum_data(l_e(0), l_enum(atom, 73));
    e->set_enum_data(l_e(10), 48);
    e->set_enum_data(l_e(12), 45);
    e->set_int_data(l_i(5), 0);
    e->set_int_data(l_i(6), l_int2(atom, 113));
    e->set_int_data(l_i(7), 0);
    e->set_int_data(l_i(8), l_int2(atom, 112));
    e->set_enum_data(l_e(4), 1);
    e->set_bool_data(l_b(20), l_bool(atom, 372, true));
    e->set_bool_data(l_b(17), false);
    e->set_int_data(l_i(9), l_int2(atom, 121));
    e->set_bool_data(l_b(29), false);
    l_finish(e, atom, l_required_clock(atom, 3012, "::vante_is_valid_power_term(clk_port)"));
}

void VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(0), l_enum(atom, 73));
    e->set_enum_data(l_e(13), l_channel_bonding(atom));
    const bool b = l_bool(atom, 327);
    e->set_bool_data(l_b(31), b);
    const int mode_8b10b = l_enum(atom, 48);
    e->set_bool_data(l_b(13), !b && (mode_8b10b == 1 || mode_8b10b == 2));
    e->set_bool_data(l_b(5), l_bool(atom, 57));
    e->set_bool_data(l_b(15), !l_bool(atom, 56, true));
    e->set_int_data(l_i(4), l_int2(atom, 38, 0));
    e->set_bool_data(l_b(16), l_bool(atom, 377));
    int port = 0;
    switch (l_enum(atom, 49)) {
    case 0:
        port = 489;
        break;
    case 2:
        port = 455;
        break;
    default:
        VANTE_INTERNAL_ERROR("No refclk clock found for HSSI TX PCS.");
    }
    CDB_ATOM_ITERM* refclk = l_required_clock(atom, port, "::vante_is_valid_power_term(refclk)");
    e->set_iterm_data(static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(0), refclk);
    e->set_bool_data(l_b(22), false);
    e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), atom);
    e->set_bool_data(l_b(1), true);
}

void VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(0), l_enum(atom, 73));
    e->set_enum_data(l_e(13), l_channel_bonding(atom));
    const bool b = l_bool(atom, 327);
    e->set_bool_data(l_b(31), b);
    std::string text;
    l_cga()->get_string_data(atom, static_cast<CGA_STRING_DATA_ENUM>(0), text);
    e->set_bool_data(l_b(10), !text.empty() && !b);
    e->set_bool_data(l_b(30), l_bool(atom, 186) && !b);
    e->set_bool_data(l_b(11), false);
    e->set_bool_data(l_b(12), l_bool(atom, 357) && !b);
    const int mode_8b10b = l_enum(atom, 53);
    e->set_bool_data(l_b(13), !b && (mode_8b10b == 1 || mode_8b10b == 2));
    e->set_bool_data(l_b(5), l_bool(atom, 57));
    e->set_bool_data(l_b(14), l_enum(atom, 98) != 0 && !b);
    e->set_bool_data(l_b(15), !l_bool(atom, 334, true));
    e->set_int_data(l_i(4), l_int2(atom, 38, 0));
    e->set_bool_data(l_b(16), l_bool(atom, 377));
    int port = 0;
    switch (l_enum(atom, 59)) {
    case 0:
        port = 27;
        break;
    case 1:
        port = 489;
        break;
    case 2:
        port = 455;
        break;
    case 4:
        port = 201;
        break;
    default:
        VANTE_INTERNAL_ERROR("No refclk clock found for HSSI RX PCS.");
    }
    l_finish(e, atom, l_required_clock(atom, port, "::vante_is_valid_power_term(refclk)"));
}

void VANTE_FENNICK_HSSI_INFO::create_fake_channel_elements(
    DEV_DEVICE* device, VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& quad_key) {
    create_fake_channel_elements_impl(device, quad_key, true);
}
