// The Gorrel transceiver model: the first generation's dispatcher and readers with this family's
// row (its PMA readers set ENUM 12 := 45); every other step is the first generation's.
#include "power/vante/vante_gorrel_hssi_info.h"

#include "power/vante/vante_internal.h"
#include "power/vante/vante_orrin_readers.h"

namespace {

// How Gorrel reads differently from ORRIN: its PMA readers set ENUM 12 := 45.
VANTE_ORRIN_FAMILY l_gorrel_family() {
    VANTE_ORRIN_FAMILY family = vante_orrin_family(VANTE_SOURCE_PATH);
    family.pma_enum_12 = 45;
    return family;
}

const VANTE_ORRIN_FAMILY l_family = l_gorrel_family();

} // namespace

VANTE_GORREL_HSSI_INFO::VANTE_GORREL_HSSI_INFO() = default;
VANTE_GORREL_HSSI_INFO::~VANTE_GORREL_HSSI_INFO() = default;
VANTE_GORREL_HSSI_INFO::VANTE_GORREL_HSSI_INFO(const VANTE_GORREL_HSSI_INFO& other) = default;
VANTE_GORREL_HSSI_INFO& VANTE_GORREL_HSSI_INFO::operator=(const VANTE_GORREL_HSSI_INFO& other) {
    VANTE_ORRIN_HSSI_INFO::operator=(other);
    return *this;
}

void VANTE_GORREL_HSSI_INFO::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                             CDB_ATOM_NODE* cdb_atom) {
    VANTE_ORRIN_READERS(*this, l_family).fill_in_hssi_info_from_cdb_atom(hssi_element, cdb_atom);
}

void VANTE_GORREL_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(VANTE_HSSI_ELEMENT* e,
                                                                         CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).rx_pma(e, atom);
}

void VANTE_GORREL_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(VANTE_HSSI_ELEMENT* e,
                                                                         CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).tx_pma(e, atom);
}
