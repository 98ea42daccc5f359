// The transceiver model of the first-generation families: the base model plus channel elements
// the device database does not list (fake channels under each quad), the bonded flags of strips
// and channels, one reader per block kind that copies the block's atom parameters into its
// element, the staged numbering of bonded channel groups, and the switching off of the supplies
// of idle strips in the chip database entry.
#pragma once

#include "hostlib_containers/bxt_hash.h"
#include "hostlib_device/dev_enums.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_hssi_info.h"

class VANTE_MODELS_API VANTE_ORRIN_HSSI_INFO : public VANTE_HSSI_INFO {
public:
    MEM_CLASS_OPERATORS("VANTE")

    // An empty model.
    VANTE_ORRIN_HSSI_INFO();
    ~VANTE_ORRIN_HSSI_INFO() override;
    // As the base: a copy owns elements of its own.
    VANTE_ORRIN_HSSI_INFO(const VANTE_ORRIN_HSSI_INFO& other);
    VANTE_ORRIN_HSSI_INFO& operator=(const VANTE_ORRIN_HSSI_INFO& other);

    // The base build's checks, then: loads the die's data of type 1 for the build when it is not
    // loaded (and unloads it after), creates the elements with their default links and data,
    // adds the fake channels under the quads (kinds 397 and, when typed, 698), takes the bonded
    // flags, gives the PMAs the device number (ENUM 8), propagates the strip implementation and
    // marks every element's gid as a transceiver gid.
    void build_hssi_info_from_device_database(DEV_DEVICE* device) override;

protected:
    // Runs the reader of the element's kind; internal errors for a null element or atom and for
    // a kind without a reader ("Missing case when attempting to copy CDB atom data to power HSSI
    // elements.").
    void fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                         CDB_ATOM_NODE* atom) override;
    // The shared strip step.
    void propagate_device_database_info() override;
    // Strip, quad and channel matching, the bonding numbers, the idle-strip supplies and the
    // supply rows of every element. Unreadable voltage assignments are the internal error
    // "db_found".
    void propagate_cdb_atom_netlist_info() override;
    // BOOL 0: strips and channels by their quads' / TX PMAs' gids, others by their own gid.
    void set_bonded_and_unbonded_element_info(DEV_DEVICE* device) override;
    // Switches off in the chip database entry the supplies of the strip that its design leaves
    // idle, then applies the INI overrides.
    virtual void
    propagate_voltage_info_from_cdb_atom_netlist_strip(const VOLTAGE_TABLE& voltages,
                                                       const VOLTAGE_OPTION_TABLE& voltage_options,
                                                       VANTE_HSSI_ELEMENT* strip);
    // Adds one channel element (779) per TX PMA of each quad of type quad_key and hangs the
    // quad's blocks under the channel the die graph names for them. A channel index the graph
    // gives beyond the quad's channels leaves the block unattached.
    virtual void create_fake_channel_elements(DEV_DEVICE* device,
                                              VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& quad_key);

    // The block readers.
    void fill_in_hssi_info_from_cdb_atom_hssi_pll(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_cmu(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_calibration_block(VANTE_HSSI_ELEMENT* e,
                                                                CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_clock_divider(VANTE_HSSI_ELEMENT* e,
                                                            CDB_ATOM_NODE* atom);
    void fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider(VANTE_HSSI_ELEMENT* e,
                                                             CDB_ATOM_NODE* atom);

    // The netlist propagation steps.
    void propagate_cdb_atom_netlist_info_strip();
    void propagate_cdb_atom_netlist_info_quad();
    void propagate_cdb_atom_netlist_info_channel();
    void propagate_bonding_index();
};
