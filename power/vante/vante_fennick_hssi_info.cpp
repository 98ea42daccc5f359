// The Fennick transceiver model: the first generation's dispatcher, readers and fake channels with
// this family's row: the PMA and PCS readers take their own fixed values and clock selections,
// general-purpose PLLs are read, clock dividers are not, and quad blocks join the channels of
// (779, 1).
#include "power/vante/vante_fennick_hssi_info.h"

#include "power/vante/vante_internal.h"
#include "power/vante/vante_orrin_readers.h"

namespace {

// How Fennick reads differently from ORRIN.
VANTE_ORRIN_FAMILY l_fennick_family() {
    VANTE_ORRIN_FAMILY family = vante_orrin_family(VANTE_SOURCE_PATH);
    // General-purpose PLLs take the PLL reader; clock dividers have no reader.
    family.reads_general_pll = true;
    family.reads_clock_dividers = false;
    // The PMA and PCS readers take Fennick's rows (ENUM 12 := 45 among them), and quad blocks
    // join the channels of (779, 1).
    family.pma_enum_12 = 45;
    family.fennick_blocks = true;
    return family;
}

const VANTE_ORRIN_FAMILY l_family = l_fennick_family();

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
