// The transceiver model of the Fennick family: the Gorrel model with its own PMA and PCS readers,
// a dispatcher that reads general-purpose PLL atoms and has no clock-divider readers, and fake
// channels whose blocks join the channels of type (779, 1) whatever the quad's kind.
#pragma once

#include "power/vante/vante_export.h"
#include "power/vante/vante_gorrel_hssi_info.h"

class VANTE_MODELS_API VANTE_FENNICK_HSSI_INFO : public VANTE_GORREL_HSSI_INFO {
public:
    MEM_CLASS_OPERATORS("VANTE")

    // An empty model.
    VANTE_FENNICK_HSSI_INFO();
    ~VANTE_FENNICK_HSSI_INFO() override;
    // As the base: a copy owns elements of its own.
    VANTE_FENNICK_HSSI_INFO(const VANTE_FENNICK_HSSI_INFO& other);
    VANTE_FENNICK_HSSI_INFO& operator=(const VANTE_FENNICK_HSSI_INFO& other);

protected:
    // Kinds 50 and 194 through the PLL reader, this family's PMA and PCS readers, no reader for
    // clock dividers (696, 1786); the errors of the first generation's dispatcher.
    void fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                         CDB_ATOM_NODE* atom) override;

private:
    // The first generation's readers with this family's fixed values (ENUM 10 48, ENUM 12 45,
    // ENUM 4 1), the TX PMA clocked from port 3012, TX PCS reference clocks 0 -> 489, 2 -> 455.
    void fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    // The first generation's fake channels; the quad's blocks join channels of type (779, 1),
    // and only when the family's map has that type.
    void create_fake_channel_elements(DEV_DEVICE* device,
                                      VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& quad_key) override;
};
