// The Gorrel transceiver model: its dispatcher and its two PMA readers. The readers run the
// first generation's reader of the same block and then set this family's fixed value; every
// other step is the first generation's.
#include "power/vante/vante_gorrel_hssi_info.h"

#include "power/vante/vante_internal.h"

VANTE_GORREL_HSSI_INFO::VANTE_GORREL_HSSI_INFO() = default;
VANTE_GORREL_HSSI_INFO::~VANTE_GORREL_HSSI_INFO() = default;
VANTE_GORREL_HSSI_INFO::VANTE_GORREL_HSSI_INFO(const VANTE_GORREL_HSSI_INFO& other) = default;
VANTE_GORREL_HSSI_INFO& VANTE_GORREL_HSSI_INFO::operator=(const VANTE_GORREL_HSSI_INFO& other) {
    VANTE_ORRIN_HSSI_INFO::operator=(other);
    return *this;
}

void VANTE_GORREL_HSSI_INFO::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                             CDB_ATOM_NODE* cdb_atom) {
    VANTE_INTERNAL_CHECK(hssi_element != NULL);
    VANTE_INTERNAL_CHECK(cdb_atom != NULL);
    VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY key;
    hssi_element->get_element_phys_impl_type(key);
    switch (static_cast<int>(key.element)) {
    case 163:
        fill_in_hssi_info_from_cdb_atom_io(hssi_element, cdb_atom);
        break;
    case 194:
        fill_in_hssi_info_from_cdb_atom_hssi_pll(hssi_element, cdb_atom);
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
    case 696:
        fill_in_hssi_info_from_cdb_atom_hssi_clock_divider(hssi_element, cdb_atom);
        break;
    case 1786:
        fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider(hssi_element, cdb_atom);
        break;
    default:
        VANTE_INTERNAL_ERROR(
            "Missing case when attempting to copy CDB atom data to power HSSI elements.");
    }
}

void VANTE_GORREL_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(VANTE_HSSI_ELEMENT* e,
                                                                         CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(e, atom);
    e->set_enum_data(static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(12), 45);
}

void VANTE_GORREL_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(VANTE_HSSI_ELEMENT* e,
                                                                         CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(e, atom);
    e->set_enum_data(static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(12), 45);
}
