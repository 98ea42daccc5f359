// The transceiver model of the Vessik V device family. It follows the Tolvan V model, except that
// its buffer readers set no fixed voltage enums, a serializer whose buffer carries an RTC
// assignment is marked unpopulated (and its channel's TX PCS is numbered without it), the supply
// rows use no bank and record no VCCEHT voltage, and idle strips switch off no kind-820 supplies.
#pragma once

#include "hostlib_containers/bxt_hash.h"
#include "hostlib_device/dev_enums.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_hssi_info.h"

class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class DEV_DEVICE;
class VANTE_HSSI_ELEMENT;

class VANTE_MODELS_API VANTE_VESSIKV_HSSI_INFO : public VANTE_HSSI_INFO {
public:
    MEM_CLASS_OPERATORS("VANTE")

    // An empty model.
    VANTE_VESSIKV_HSSI_INFO();
    ~VANTE_VESSIKV_HSSI_INFO() override;
    // Copies as the base does (elements of its own, atoms shared).
    VANTE_VESSIKV_HSSI_INFO(const VANTE_VESSIKV_HSSI_INFO& other);
    VANTE_VESSIKV_HSSI_INFO& operator=(const VANTE_VESSIKV_HSSI_INFO& other);

    // The base's checks and build, with the die's data of type 1 loaded (and unloaded again when
    // it was not loaded before) around the default links, parameters and bonded flags; then the
    // strip implementation push-down, the transceiver-gid records and the die-half regions.
    void build_hssi_info_from_device_database(DEV_DEVICE* device) override;

    // Switches off, in the chip database entry, the supplies 20 to 23 and 45 of one strip that
    // nothing in the design keeps on, then applies the INI voltage overrides. `voltages` is not
    // read. Internal errors for a strip of another kind and a supply in an unknown power region.
    virtual void
    propagate_voltage_info_from_cdb_atom_netlist_strip(const VOLTAGE_TABLE& voltages,
                                                       const VOLTAGE_OPTION_TABLE& voltage_options,
                                                       VANTE_HSSI_ELEMENT* strip);

protected:
    // Strip matching, bonding numbers, strip voltages with INI overrides, then every element's
    // supply rows in bank 0 (appended: a second fill appends again) and its ENUM 6 voltage
    // (supply 23).
    void propagate_cdb_atom_netlist_info() override;
    // Matches ENUM 6 (pushed down again when matched), BOOL 22, BOOL 1 and ENUM 12 of every strip
    // up from its subtree; blocks that disagree on BOOL 1 make the strip populated.
    void propagate_cdb_atom_netlist_info_strip();
    // INT 12 from 1 upwards: one number per populated transceiver PLL (type-14 PLLs and
    // implementations 469 and 473 excepted), walked through the clock network; then TX PCSs from
    // their serializers (8G kinds only; a TX PCS next to an RTC-marked serializer keeps its own
    // number, else takes 0), RX PCSs from their TX twins, RX buffers and deserializers from the
    // channel serializer. Internal errors for broken channel structures.
    void propagate_bonding_index();
    // INT 12 := index on every non-PLL model element in the fan-out of oterm, walking on through
    // pass-through atoms; stops at elements that already hold the index. Each atom passes the
    // walk on at most once per call, so loops of pass-through atoms end.
    void set_bonding_index_on_fanout(CDB_ATOM_OTERM* oterm, int index);
    // The same walk from the outputs through which the atom's kind passes the index on; internal
    // error "Unknown atom type (<name>) in propagate_bonding_index_through_element." for a kind
    // that passes nothing.
    void propagate_bonding_index_through_element(CDB_ATOM_NODE* atom, int index);

    // Selects the reader of the element's kind. Internal errors "hssi_element != NULL",
    // "cdb_atom != NULL", and "Missing case when attempting to copy CDB atom data to power HSSI
    // elements." for a kind without a reader that is not ignored either.
    void fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                         CDB_ATOM_NODE* atom) override;
    // The shared strip step: strip implementations pushed down the tree.
    void propagate_device_database_info() override;
    // Power region of every element with a gid: 1 left of the die's half width (the current
    // device's place grid), else 2. Internal errors for a missing current device, die, graph or
    // place information, or an element gid without a place block.
    void set_power_region_of_elements() override;
    // BOOL 0 of every element := whether the die enables its gid. Internal errors for a missing
    // device, die or graph information and "gid != DEV_ILLEGAL_GLOBAL_ID".
    void set_bonded_and_unbonded_element_info(DEV_DEVICE* device) override;
    // The block readers the dispatcher selects by element kind; each writes the element of the
    // atom it is given, as the dispatcher's call for that kind does.
    void fill_in_hssi_info_from_cdb_atom_hssi_pll(VANTE_HSSI_ELEMENT* element, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_8g_tx_pcs(VANTE_HSSI_ELEMENT* element,
                                                        CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_8g_rx_pcs(VANTE_HSSI_ELEMENT* element,
                                                        CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_10g_tx_pcs(VANTE_HSSI_ELEMENT* element,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_10g_rx_pcs(VANTE_HSSI_ELEMENT* element,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip(VANTE_HSSI_ELEMENT* element,
                                                       CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hd_kespe2_hip_top(VANTE_HSSI_ELEMENT* element,
                                                           CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_refclk_select_mux(VANTE_HSSI_ELEMENT* element,
                                                                        CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_buf(VANTE_HSSI_ELEMENT* element,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_buf(VANTE_HSSI_ELEMENT* element,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_deser(VANTE_HSSI_ELEMENT* element,
                                                           CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_ser(VANTE_HSSI_ELEMENT* element,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_cgb(VANTE_HSSI_ELEMENT* element,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pma_int(VANTE_HSSI_ELEMENT* element,
                                                      CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider(VANTE_HSSI_ELEMENT* element,
                                                             CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs_pma(VANTE_HSSI_ELEMENT* element,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs_pma(VANTE_HSSI_ELEMENT* element,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_rx_pld_pcs(VANTE_HSSI_ELEMENT* element,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_tx_pld_pcs(VANTE_HSSI_ELEMENT* element,
                                                         CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_pll_dpa_output(VANTE_HSSI_ELEMENT* element,
                                                        CDB_ATOM_NODE* atom);
    // Blocks the base's generic block reader reads (fill_in_hssi_info_from_cdb_atom_io).
    void fill_in_hssi_info_from_cdb_atom_hssi_adce(VANTE_HSSI_ELEMENT* element,
                                                   CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_dfe(VANTE_HSSI_ELEMENT* element, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_eye(VANTE_HSSI_ELEMENT* element, CDB_ATOM_NODE* atom);
};
