// The Fennick transceiver model: the first generation's dispatcher, readers and fake channels with
// this family's row: the PMA and PCS readers take their own fixed values and clock selections,
// general-purpose PLLs are read, clock dividers are not, and quad blocks join the channels of
// (779, 1).
#include "power/vante/vante_fennick_hssi_info.h"

#include "power/vante/vante_internal.h"
#include "power/vante/vante_orrin_readers.h"

namespace {

// How Fennick reads differently from ORRIN.
const VANTE_ORRIN_FAMILY l_family = {VANTE_SOURCE_PATH, true, false, 45, true};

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
    VANTE_ORRIN_READERS(*this, l_family).fill_in_hssi_info_from_cdb_atom(hssi_element, cdb_atom);
}

void VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).rx_pma(e, atom);
}

void VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).tx_pma(e, atom);
}

void VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).rx_pcs(e, atom);
}

void VANTE_FENNICK_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).tx_pcs(e, atom);
}

void VANTE_FENNICK_HSSI_INFO::create_fake_channel_elements(
    DEV_DEVICE* device, VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& quad_key) {
    VANTE_ORRIN_READERS(*this, l_family).create_fake_channel_elements(device, quad_key);
}
