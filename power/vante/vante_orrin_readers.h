// The block readers and the fake-channel step of the first-generation transceiver models, held
// once for ORRIN, Gorrel and Fennick (never installed). The model classes forward their readers,
// dispatchers and fake-channel steps here; what a family reads differently from ORRIN is one row
// of VANTE_ORRIN_FAMILY. Internal errors and allocation tags carry the source path of the family
// whose operation runs.
#pragma once

#include "power/vante/vante_hssi_info.h"

class CDB_ATOM_NODE;
class DEV_DEVICE;
class VANTE_HSSI_ELEMENT;

// What a family reads differently from ORRIN.
struct VANTE_ORRIN_FAMILY {
    const char* source_path; // the family's source, named by internal errors and allocations

    bool reads_general_pll;    // kind 50 takes the PLL reader (else a missing case)
    bool reads_clock_dividers; // kinds 696 and 1786 have readers (else missing cases)
    int pma_enum_12;           // ENUM 12 of the RX and TX PMA
    bool fennick_blocks;       // the PMA and PCS readers take Fennick's rows, and quad blocks
                               // join the channels of (779, 1)
};

// The ORRIN row, for the family whose source is source_path.
VANTE_ORRIN_FAMILY vante_orrin_family(const char* source_path);

class VANTE_ORRIN_READERS {
public:
    // The readers of one family run on one model; both must outlive the readers.
    VANTE_ORRIN_READERS(VANTE_HSSI_INFO& model, const VANTE_ORRIN_FAMILY& family)
        : m_model(model), m_family(family) {}

    // The dispatcher: the reader of the element's kind.
    void fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element, CDB_ATOM_NODE* atom);

    // The block readers, by block (the model classes' reader of the same block forwards here).
    void pll(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void calibration_block(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void rx_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void rx_pma(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void tx_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void tx_pma(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void pcie_hip(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void clock_divider(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void refclk_divider(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);

    // One channel element (779) per TX PMA of each quad of type quad_key, with the quad's blocks
    // hung under the channel the die graph names for them.
    void create_fake_channel_elements(DEV_DEVICE* device,
                                      VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& quad_key);

private:
    // Parameter reads through the current parameter interface; an unreadable parameter keeps
    // the start value.
    int enum_param(CDB_ATOM_NODE* atom, int id) const;
    bool bool_param(CDB_ATOM_NODE* atom, int id, bool start = false) const;
    int int_param(CDB_ATOM_NODE* atom, int id, int start) const;
    int int2_param(CDB_ATOM_NODE* atom, int id, int start = 0) const;
    // A required clock: the input terminal of the port must be a valid power terminal.
    CDB_ATOM_ITERM* required_clock(CDB_ATOM_NODE* atom, int port, const char* text) const;
    // The PCS channel-bonding mode; a value outside 0 to 7 counts as 0.
    int channel_bonding(CDB_ATOM_NODE* atom) const;
    // The model's activity store; internal error when the fill has none.
    VANTE_SA_DATA* sa_data() const;

    VANTE_HSSI_INFO& m_model;           // the model the readers fill (not owned)
    const VANTE_ORRIN_FAMILY& m_family; // the family's differences (not owned)
};
