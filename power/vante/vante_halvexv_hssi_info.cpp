// The Halvex V transceiver model: the second-generation design (vante_halvexv_design) as it
// stands, the row against which the Tolvan V and Vessik V models tell their differences.
#include "power/vante/vante_halvexv_hssi_info.h"

#include "power/vante/vante_halvexv_design.h"
#include "power/vante/vante_internal.h"

namespace {

// Gives the transceiver model its behaviour by handing nearly all the work to a design object made
// for one call from this model and the family row held here. A build from the device comes first,
// then atoms are read into elements, and later passes spread strip, voltage and bonding data. The
// row is constant and common to all models of this class, so nothing particular to one device may
// be kept in it. The exception to the hand-over is the device propagation, which the model does
// itself.
const VANTE_HALVEXV_FAMILY l_family = vante_halvexv_family(VANTE_SOURCE_PATH);

} // namespace

// Defaulted outside the class, it counts as user-provided: even value-initialisation does not zero
// the members first, so a new member of built-in type needs its own initialiser in the class.
VANTE_HALVEXV_HSSI_INFO::VANTE_HALVEXV_HSSI_INFO() = default;
VANTE_HALVEXV_HSSI_INFO::~VANTE_HALVEXV_HSSI_INFO() = default;
// Copies base and members one by one, running each one's own copy operation. A raw pointer member
// added to this class would be copied as the same address, leaving both models with one object.
VANTE_HALVEXV_HSSI_INFO::VANTE_HALVEXV_HSSI_INFO(const VANTE_HALVEXV_HSSI_INFO& other) = default;
// Follows the same memberwise rule as the copy constructor, so a member needing special care has
// to be handled in both.
VANTE_HALVEXV_HSSI_INFO&
VANTE_HALVEXV_HSSI_INFO::operator=(const VANTE_HALVEXV_HSSI_INFO& other) = default;

void VANTE_HALVEXV_HSSI_INFO::build_hssi_info_from_device_database(DEV_DEVICE* device) {
    // The design is a temporary that ends with this statement. Whatever a later step needs must
    // therefore be left outside it, in the model or its elements, since the next call starts with
    // a fresh design.
    VANTE_HALVEXV_DESIGN(*this, l_family).build_hssi_info_from_device_database(device);
}

// Handles one element and one atom for each call; both pointers go on as received, so their
// preconditions are those of the design.
void VANTE_HALVEXV_HSSI_INFO::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                              CDB_ATOM_NODE* atom) {
    VANTE_HALVEXV_DESIGN(*this, l_family).fill_in_hssi_info_from_cdb_atom(hssi_element, atom);
}

// Receives no device, so it works from what the model already holds and belongs after the build.
void VANTE_HALVEXV_HSSI_INFO::propagate_device_database_info() {
    propagate_strip_phys_impl_downwards();
}

void VANTE_HALVEXV_HSSI_INFO::propagate_cdb_atom_netlist_info() {
    // The design drives this pass and calls back into the model for the voltage step, so that step
    // runs as a member of the model and not directly inside the design. The callback captures the
    // bare model pointer, which is valid only while this object lives and must not be kept by
    // anything that outlives it.
    VANTE_HALVEXV_DESIGN(*this, l_family)
        .propagate_cdb_atom_netlist_info([this](const VOLTAGE_TABLE& voltages,
                                                const VOLTAGE_OPTION_TABLE& voltage_options,
                                                VANTE_HSSI_ELEMENT* strip) {
            // Both tables are passed on although this class uses just the options; the strip
            // function decides what it needs.
            propagate_voltage_info_from_cdb_atom_netlist_strip(voltages, voltage_options, strip);
        });
}

// An element's region is -1 until set, and its region lookup can return that -1 when the host
// answers 0 and the first row of table 5 holds no 0. Run this before regions are read.
void VANTE_HALVEXV_HSSI_INFO::set_power_region_of_elements() {
    VANTE_HALVEXV_DESIGN(*this, l_family).set_power_region_of_elements();
}

// Needs the device again after the build, so the caller must keep it available until this step is
// done.
void VANTE_HALVEXV_HSSI_INFO::set_bonded_and_unbonded_element_info(DEV_DEVICE* device) {
    VANTE_HALVEXV_DESIGN(*this, l_family).set_bonded_and_unbonded_element_info(device);
}

// The voltage table is unnamed and goes no further: two calls with different voltages but equal
// options and the same strip hand the design identical arguments. The parameter keeps the
// signature in line with the callback above, which supplies both tables.
void VANTE_HALVEXV_HSSI_INFO::propagate_voltage_info_from_cdb_atom_netlist_strip(
    const VOLTAGE_TABLE&, const VOLTAGE_OPTION_TABLE& voltage_options, VANTE_HSSI_ELEMENT* strip) {
    VANTE_HALVEXV_DESIGN(*this, l_family)
        .propagate_voltage_info_from_cdb_atom_netlist_strip(voltage_options, strip);
}

void VANTE_HALVEXV_HSSI_INFO::propagate_cdb_atom_netlist_info_strip() {
    VANTE_HALVEXV_DESIGN(*this, l_family).propagate_cdb_atom_netlist_info_strip();
}

void VANTE_HALVEXV_HSSI_INFO::propagate_bonding_index() {
    VANTE_HALVEXV_DESIGN(*this, l_family).propagate_bonding_index();
}

// Starts from an output terminal, where its companion below starts from an atom. The index travels
// by value, so a change made further along does not come back to the caller.
void VANTE_HALVEXV_HSSI_INFO::set_bonding_index_on_fanout(CDB_ATOM_OTERM* oterm, int index) {
    VANTE_HALVEXV_DESIGN(*this, l_family).set_bonding_index_on_fanout(oterm, index);
}

void VANTE_HALVEXV_HSSI_INFO::propagate_bonding_index_through_element(CDB_ATOM_NODE* atom,
                                                                      int index) {
    VANTE_HALVEXV_DESIGN(*this, l_family).propagate_bonding_index_through_element(atom, index);
}

// Each use names the class, the family row and one reader method, so supporting another atom kind
// means another use here. By the shared helper l_populate, a reader ends by storing the atom under
// key 0 and setting the populated flag; before that, getting the atom from a new element is an
// internal error, because its data start invalid.
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pll)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_10g_rx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_10g_tx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_int)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_8g_rx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_8g_tx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_refclk_select_mux)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_buf)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_deser)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_buf)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_cgb)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_ser)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs_pma)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs_pma)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_rx_pld_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_tx_pld_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_pll_dpa_output)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_lc_refclk_select_mux)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_att)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_deser_att)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_ser_att)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_att)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_adce)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_dfe)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_eye)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_gen3_rx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_gen3_tx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_aux)
VANTE_HALVEXV_DEFINE_READER(VANTE_HALVEXV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_att)
