// The Vessik V transceiver model: the Tolvan V row of the second-generation design
// (vante_halvexv_design) with its four differences: buffers without fixed enums, RTC-marked
// serializers left unpopulated (their channels numbered without them), supply rows without bank
// or VCCEHT voltage, no kind-820 supplies switched off.
#include "power/vante/vante_vessikv_hssi_info.h"

#include "power/vante/vante_halvexv_design.h"
#include "power/vante/vante_internal.h"

namespace {

// How Vessik V differs from Tolvan V.
VANTE_HALVEXV_FAMILY l_vessikv_family() {
    // The Tolvan V row is taken into a local object, so the assignments below change only this
    // model's settings. A field not assigned here keeps its Tolvan V value, which means a change
    // to that row, or a new field in it, also reaches Vessik V unless it is set again here.
    VANTE_HALVEXV_FAMILY family = vante_tolvanv_family(VANTE_SOURCE_PATH);
    // The buffers set no fixed enums.
    family.buffers_set_fixed_enums = false;
    // An RTC-marked serializer is unpopulated; its channel's TX PCS is numbered without it.
    family.rtc_serializer_unpopulated = true;
    family.numbers_rtc_serializer_channels = true;
    // The supply rows use no bank and record no VCCEHT voltage.
    family.rows_use_bank = false;
    // Idle strips switch off no kind-820 supplies.
    family.switches_off_820 = false;
    return family;
}

// Built once, when the library's static objects are initialized, and const from then on; the
// methods below pass this same row to the shared design. The order of static initialization
// between source files is not fixed, so a static object elsewhere must not call these methods from
// its constructor: the row might not be filled yet.
const VANTE_HALVEXV_FAMILY l_family = l_vessikv_family();

} // namespace

VANTE_VESSIKV_HSSI_INFO::VANTE_VESSIKV_HSSI_INFO() = default;
VANTE_VESSIKV_HSSI_INFO::~VANTE_VESSIKV_HSSI_INFO() = default;
// Copying goes base by base and member by member. The family row is not part of the object, so a
// copy works with the same l_family as its source.
VANTE_VESSIKV_HSSI_INFO::VANTE_VESSIKV_HSSI_INFO(const VANTE_VESSIKV_HSSI_INFO& other) = default;
VANTE_VESSIKV_HSSI_INFO&
VANTE_VESSIKV_HSSI_INFO::operator=(const VANTE_VESSIKV_HSSI_INFO& other) = default;

// The design object is a temporary over this object and the family row, gone at the end of the
// statement. Whatever it holds in itself is lost before the next call, so results that later steps
// need have to be kept outside it. The forwarding methods below follow the same pattern.
void VANTE_VESSIKV_HSSI_INFO::build_hssi_info_from_device_database(DEV_DEVICE* device) {
    VANTE_HALVEXV_DESIGN(*this, l_family).build_hssi_info_from_device_database(device);
}

void VANTE_VESSIKV_HSSI_INFO::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                              CDB_ATOM_NODE* atom) {
    VANTE_HALVEXV_DESIGN(*this, l_family).fill_in_hssi_info_from_cdb_atom(hssi_element, atom);
}

// Unlike its neighbours, this step creates no design object and passes no family row, so a new
// flag in l_vessikv_family does not reach it through this call.
void VANTE_VESSIKV_HSSI_INFO::propagate_device_database_info() {
    propagate_strip_phys_impl_downwards();
}

// Control goes out to the design and comes back: the design gets a callback that takes the voltage
// tables and a strip, and the callback calls this object's own strip method, which forwards to a
// second temporary design object. The callback captures the bare this pointer, so it must not be
// kept beyond the life of this object.
void VANTE_VESSIKV_HSSI_INFO::propagate_cdb_atom_netlist_info() {
    VANTE_HALVEXV_DESIGN(*this, l_family)
        .propagate_cdb_atom_netlist_info([this](const VOLTAGE_TABLE& voltages,
                                                const VOLTAGE_OPTION_TABLE& voltage_options,
                                                VANTE_HSSI_ELEMENT* strip) {
            propagate_voltage_info_from_cdb_atom_netlist_strip(voltages, voltage_options, strip);
        });
}

void VANTE_VESSIKV_HSSI_INFO::set_power_region_of_elements() {
    VANTE_HALVEXV_DESIGN(*this, l_family).set_power_region_of_elements();
}

// The device comes from the caller again, since build_hssi_info_from_device_database only passes
// its pointer on and stores nothing here itself.
void VANTE_VESSIKV_HSSI_INFO::set_bonded_and_unbonded_element_info(DEV_DEVICE* device) {
    VANTE_HALVEXV_DESIGN(*this, l_family).set_bonded_and_unbonded_element_info(device);
}

// The voltage table is left unnamed because it is not used: only the options and the strip go on
// to the design. The parameter keeps the signature in line with the call made by the callback
// above.
void VANTE_VESSIKV_HSSI_INFO::propagate_voltage_info_from_cdb_atom_netlist_strip(
    const VOLTAGE_TABLE&, const VOLTAGE_OPTION_TABLE& voltage_options, VANTE_HSSI_ELEMENT* strip) {
    VANTE_HALVEXV_DESIGN(*this, l_family)
        .propagate_voltage_info_from_cdb_atom_netlist_strip(voltage_options, strip);
}

// Takes no strip and, unlike propagate_cdb_atom_netlist_info, hands the design no callback.
void VANTE_VESSIKV_HSSI_INFO::propagate_cdb_atom_netlist_info_strip() {
    VANTE_HALVEXV_DESIGN(*this, l_family).propagate_cdb_atom_netlist_info_strip();
}

void VANTE_VESSIKV_HSSI_INFO::propagate_bonding_index() {
    VANTE_HALVEXV_DESIGN(*this, l_family).propagate_bonding_index();
}

// The index goes on exactly as given, with no range check at this level; the same holds for
// propagate_bonding_index_through_element.
void VANTE_VESSIKV_HSSI_INFO::set_bonding_index_on_fanout(CDB_ATOM_OTERM* oterm, int index) {
    VANTE_HALVEXV_DESIGN(*this, l_family).set_bonding_index_on_fanout(oterm, index);
}

void VANTE_VESSIKV_HSSI_INFO::propagate_bonding_index_through_element(CDB_ATOM_NODE* atom,
                                                                      int index) {
    VANTE_HALVEXV_DESIGN(*this, l_family).propagate_bonding_index_through_element(atom, index);
}

// Each use names the class, the family row and one reader method. No semicolon follows, so the
// macro must expand to a complete definition. The same l_family is passed as in the methods above,
// so the Vessik V settings are at hand for the readers too. A further reader needs its own line
// here and a matching declaration in the class.
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pll)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_8g_tx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_8g_rx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_10g_tx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_10g_rx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hd_kespe2_hip_top)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_refclk_select_mux)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_buf)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_buf)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_deser)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_ser)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_cgb)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_int)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs_pma)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs_pma)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_rx_pld_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_tx_pld_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_pll_dpa_output)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_adce)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_dfe)
VANTE_HALVEXV_DEFINE_READER(VANTE_VESSIKV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_eye)
