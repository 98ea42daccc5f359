// The transceiver model of the Gorrel family: the first-generation model with its own RX and TX
// PMA readers (a different fixed value of ENUM 12); everything else is the first generation's:
// the build, bonded flags, fake channels, netlist propagation, bonding numbers and strip
// voltages. It is the base of the Fennick model.
#pragma once

#include "power/vante/vante_export.h"
#include "power/vante/vante_orrin_hssi_info.h"

class VANTE_MODELS_API VANTE_GORREL_HSSI_INFO : public VANTE_ORRIN_HSSI_INFO {
public:
    MEM_CLASS_OPERATORS("VANTE")

    // An empty model.
    VANTE_GORREL_HSSI_INFO();
    ~VANTE_GORREL_HSSI_INFO() override;
    // As the base: a copy owns elements of its own.
    VANTE_GORREL_HSSI_INFO(const VANTE_GORREL_HSSI_INFO& other);
    VANTE_GORREL_HSSI_INFO& operator=(const VANTE_GORREL_HSSI_INFO& other);

protected:
    // As the first generation's dispatcher, with this family's PMA readers; the same errors.
    void fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                         CDB_ATOM_NODE* atom) override;
    // The first generation's PMA readers, then ENUM 12 := 45.
    void fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
};
