// The second-generation transceiver design, held once for the Halvex V, Tolvan V and Vessik V
// models (never installed): the build with the die's type-1 data loaded, the bonded flags, the
// die-half power regions, the kind dispatcher and its readers, and the netlist propagation (strip
// matching, bonding numbers, strip voltages, supply rows). The three model classes forward their
// virtual operations here; what a family does differently from Halvex V is one row of
// VANTE_HALVEXV_FAMILY. The design works on the model it is given and keeps nothing of its own.
// Its internal errors and allocation tags carry the source path of the family that runs it.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_device/dev_enums.h"
#include "power/vante/vante_hssi_info.h"

#include <cstddef>
#include <functional>

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;
class DEV_DEVICE;
class VANTE_HSSI_ELEMENT;

// What a family does differently from Halvex V, in the order the family descriptions list it.
// The Halvex V row (vante_halvexv_family) has every difference off; a later family's row starts
// from the row it is told against and sets its differences.
struct VANTE_HALVEXV_FAMILY {
    const char* source_path; // the family's source, named by internal errors and allocations

    // Element kinds.
    bool reads_gen3_pcs_and_pma_aux; // 826, 829 and 1779 take the generic reader (else ignored)
    bool reads_att_blocks;           // 1841, 1857 to 1861 have readers (else missing cases)
    bool reads_hip_top;              // 1746 is the hard-IP top (else a missing case)

    // Readers.
    bool marks_serializer_path;      // BOOL 54 on the TX path, BOOL 53 and port 7758 on the CGB
    bool rtc_serializer_unpopulated; // an RTC-marked serializer gets BOOL 1 false, no ATOM 0
    bool buffers_set_fixed_enums;    // the RX and TX buffers set ENUM 10 and 12 to 24
    bool rx_buffer_reads_half_bw;    // RX buffer: INT 17 from 4976, BOOL 21, no INT 20
    bool pld_pcs_second_port;        // the PLD-PCS interfaces fall back to a second port
    bool ten_g_pcs_select_clock;     // the 10G PCS readers choose their clock by selection
    int hip_last_protocol_mode;      // the highest hard-IP protocol mode that sets INT 22

    // Bonding numbers.
    bool eight_g_pcs_only;                // the channel stage looks at the 8G PCS kinds only
    bool tx_pcs_pma_all_usages;           // the TX PCS-PMA interface passes 7773, 10281, 10336
    bool numbers_rtc_serializer_channels; // a TX PCS beside an RTC-marked serializer keeps its
                                          // own number, else takes 0

    // Strip voltages.
    const int* option_supplies; // the supplies of the option rule
    size_t num_option_supplies; // their number
    bool hip_supply_rule;       // supply 19 follows the strip's hard IPs
    bool switches_off_820;      // idle strips switch off supplies 48 and 24 of kind-820 blocks

    // Supply rows.
    bool rows_for_62_and_63; // supplies 62 and 63 are read as 24 and 23 are
    bool rows_use_bank;      // supply 24 (and 62) reads its INT 13 bank and sets ENUM 7
};

// The Halvex V row, for the family whose source is source_path.
VANTE_HALVEXV_FAMILY vante_halvexv_family(const char* source_path);
// The Tolvan V row (vante_tolvanv_hssi_info.cpp), from which the Vessik V row starts.
VANTE_HALVEXV_FAMILY vante_tolvanv_family(const char* source_path);

class VANTE_HALVEXV_DESIGN {
public:
    typedef VANTE_HSSI_INFO::VOLTAGE_TABLE VOLTAGE_TABLE;
    typedef VANTE_HSSI_INFO::VOLTAGE_OPTION_TABLE VOLTAGE_OPTION_TABLE;
    // The model's own (virtual) strip-voltage operation.
    typedef std::function<void(const VOLTAGE_TABLE&, const VOLTAGE_OPTION_TABLE&,
                               VANTE_HSSI_ELEMENT*)>
        STRIP_VOLTAGES;

    // The design of one family run on one model; both must outlive the design.
    VANTE_HALVEXV_DESIGN(VANTE_HSSI_INFO& model, const VANTE_HALVEXV_FAMILY& family)
        : m_model(model), m_family(family) {}

    // The model operations of the three families.
    void build_hssi_info_from_device_database(DEV_DEVICE* device);
    void fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element, CDB_ATOM_NODE* atom);
    void propagate_cdb_atom_netlist_info(const STRIP_VOLTAGES& strip_voltages);
    void set_power_region_of_elements();
    void set_bonded_and_unbonded_element_info(DEV_DEVICE* device);
    void
    propagate_voltage_info_from_cdb_atom_netlist_strip(const VOLTAGE_OPTION_TABLE& voltage_options,
                                                       VANTE_HSSI_ELEMENT* strip);

    // The steps of the netlist propagation.
    void propagate_cdb_atom_netlist_info_strip();
    void propagate_bonding_index();
    void set_bonding_index_on_fanout(CDB_ATOM_OTERM* oterm, int index);
    void propagate_bonding_index_through_element(CDB_ATOM_NODE* atom, int index);

    // The readers, one per name the model classes declare; the dispatcher calls the reader of
    // each kind by the same name, so a model's member of that name reads as the dispatcher does.
    void fill_in_hssi_info_from_cdb_atom_hssi_pll(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_pll_dpa_output(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_8g_tx_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_8g_rx_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_10g_tx_pcs(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_10g_rx_pcs(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hd_kespe2_hip_top(VANTE_HSSI_ELEMENT* e,
                                                           CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_refclk_select_mux(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_lc_refclk_select_mux(VANTE_HSSI_ELEMENT* e,
                                                                       CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_buf(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_buf(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_deser(VANTE_HSSI_ELEMENT* e,
                                                           CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_ser(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_cgb(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_int(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider(VANTE_HSSI_ELEMENT* e,
                                                             CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs_pma(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs_pma(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_rx_pld_pcs(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_tx_pld_pcs(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_att(VANTE_HSSI_ELEMENT* e,
                                                          CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_deser_att(VANTE_HSSI_ELEMENT* e,
                                                            CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_ser_att(VANTE_HSSI_ELEMENT* e,
                                                          CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_att(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);
    // The blocks read by the base's generic block reader.
    void fill_in_hssi_info_from_cdb_atom_hssi_adce(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_dfe(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_eye(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_gen3_rx_pcs(VANTE_HSSI_ELEMENT* e,
                                                          CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_gen3_tx_pcs(VANTE_HSSI_ELEMENT* e,
                                                          CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_aux(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_att(VANTE_HSSI_ELEMENT* e,
                                                         CDB_ATOM_NODE* atom);

private:
    // The two PLD-PCS interfaces: the first port, else (with a second port) the second.
    void fill_in_pld_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom, int port, int second_port);
    // The clock of a reference-clock select mux by its selection; `last` is the highest
    // selection the mux knows, `error` the text for any other.
    void fill_in_refclk_select_mux(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom, int selection_id,
                                   int last, const char* error);
    // A block read only for one clock terminal: ITERM 0 of an input port, or OTERM 0 of an
    // output port, stored when valid.
    void fill_in_clock_input(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom, int port);
    void fill_in_clock_output(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom, int port);

    // Parameter reads through the current parameter interface (start values as stated).
    template <class ENUM_TYPE> int enum_param(const CDB_ATOM_NODE* atom, int id) const;
    bool bool_param(const CDB_ATOM_NODE* atom, int id) const;
    int int_param(const CDB_ATOM_NODE* atom, int id, int start) const;
    int int2_param(const CDB_ATOM_NODE* atom, int id) const;
    // Toggle rate of a terminal in the model's activity store, widened to double.
    double rate(const CDB_ATOM_ITERM* iterm) const;
    double rate(const CDB_ATOM_OTERM* oterm) const;
    // A required input clock: the terminal must be a valid power terminal.
    CDB_ATOM_ITERM* required_clock(CDB_ATOM_NODE* atom, int port, const char* text) const;

    // The bonding walk from start terminals and atoms to pass through.
    void walk_bonding(CDB_ATOM_OTERM* start_oterm, CDB_ATOM_NODE* start_atom, int index);
    // The used, connected outputs through which a pass-through atom passes the index on.
    void pass_through_outputs(const CDB_ATOM_NODE* node, MEM_STL_VECTOR<CDB_ATOM_OTERM*>& out);
    // The channel stage of the bonding numbers for one PCS channel.
    void number_pcs_channel(VANTE_HSSI_ELEMENT* pcs);
    // Supply 19 of a strip: switched off unless a hard IP of the strip keeps it on.
    void apply_hip_supply_rule(VANTE_HSSI_ELEMENT* strip, DEV_POWER_SUPPLY_ENUM supply,
                               DEV_POWER_REGION_ENUM region);

    VANTE_HSSI_INFO& m_model;             // the model the design works on (not owned)
    const VANTE_HALVEXV_FAMILY& m_family; // the family's differences (not owned)
};

// Defines the reader READER of the model class MODEL: the design's reader of that name, run on
// the model with the family row FAMILY. One use per reader the class declares.
#define VANTE_HALVEXV_DEFINE_READER(MODEL, FAMILY, READER)                                         \
    void MODEL::READER(VANTE_HSSI_ELEMENT* element, CDB_ATOM_NODE* atom) {                         \
        VANTE_HALVEXV_DESIGN(*this, FAMILY).READER(element, atom);                                 \
    }
