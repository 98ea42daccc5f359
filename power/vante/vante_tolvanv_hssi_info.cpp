// The Tolvan V transceiver model: the second-generation design (vante_halvexv_design) with the
// family's differences from Halvex V, and the x6/xN feed test of its clock-generation blocks.
#include "power/vante/vante_tolvanv_hssi_info.h"

#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_containers/bxt_enum_type.h"
#include "power/vante/vante_halvexv_design.h"
#include "power/vante/vante_internal.h"

// How Tolvan V differs from Halvex V.
VANTE_HALVEXV_FAMILY vante_tolvanv_family(const char* source_path) {
    // The array is static because the family refers to it after this function has returned: the
    // result is copied into l_family and used by later calls. With automatic storage that
    // reference would dangle. Its initializers are constants, so its contents are ready before
    // l_family is built during start-up.
    static const int option_supplies[] = {20, 21, 22, 23, 45};
    // Start from the complete Halvex V settings and then override. A field not assigned below
    // keeps its Halvex V value, so a change to that base reaches this family too unless it is
    // overridden here. This copy must come before the assignments, or it would undo them.
    VANTE_HALVEXV_FAMILY family = vante_halvexv_family(source_path);
    // Element kinds: the gen3 PCS and PMA auxiliary blocks are ignored, the ATT blocks and the LC
    // reference-clock mux have no reader, the hard-IP top has one.
    family.reads_gen3_pcs_and_pma_aux = false;
    family.reads_att_blocks = false;
    // This switch goes with the hd_kespe2_hip_top reader in the list further down, just as the
    // absence of ATT readers there goes with the switch above. Keep the switches and that list in
    // step.
    family.reads_hip_top = true;
    // Readers: the serializer path records its RTC marks and the CGB its x6/xN feed; the RX
    // buffer reads the half bandwidth and its flag; one PLD-PCS port; 10G clocks by selection;
    // hard-IP protocol modes 0 and 1 only.
    family.marks_serializer_path = true;
    family.rx_buffer_reads_half_bw = true;
    family.pld_pcs_second_port = false;
    family.ten_g_pcs_select_clock = true;
    family.hip_last_protocol_mode = 1;
    // Bonding numbers: the 8G PCS kinds only; the TX PCS-PMA interface passes usage 7773 only.
    family.eight_g_pcs_only = true;
    family.tx_pcs_pma_all_usages = false;
    // Strip voltages: supplies 20 to 23 and 45 follow the options; no hard-IP supply rule.
    family.option_supplies = option_supplies;
    // The count is derived from the array, so a supply added to the list is counted without a
    // second edit. With the present five entries and 4-byte ints this is 20 / 4 = 5.
    family.num_option_supplies = sizeof(option_supplies) / sizeof(option_supplies[0]);
    family.hip_supply_rule = false;
    // Supply rows: only supply 24 is banked and sets ENUM 7, only 23 sets ENUM 6.
    family.rows_for_62_and_63 = false;
    return family;
}

namespace {

// One constant settings object is shared by every design built in this file. It is filled by a
// function call during static initialization, whose order relative to other source files is not
// fixed, so code that runs in another file's static initializers must not depend on it.
const VANTE_HALVEXV_FAMILY l_family = vante_tolvanv_family(VANTE_SOURCE_PATH);

} // namespace

VANTE_TOLVANV_HSSI_INFO::VANTE_TOLVANV_HSSI_INFO() = default;
VANTE_TOLVANV_HSSI_INFO::~VANTE_TOLVANV_HSSI_INFO() = default;
// Copying goes member by member. A member added later that owns something through a raw pointer
// would need its own copy code here and in the assignment below.
VANTE_TOLVANV_HSSI_INFO::VANTE_TOLVANV_HSSI_INFO(const VANTE_TOLVANV_HSSI_INFO& other) = default;
VANTE_TOLVANV_HSSI_INFO&
VANTE_TOLVANV_HSSI_INFO::operator=(const VANTE_TOLVANV_HSSI_INFO& other) = default;

// The pattern for most methods below: a temporary design is built over this object and the family
// settings, does one job and is destroyed at the end of the statement. Nothing kept only inside
// the design survives to the next call, so lasting results must be reachable from this object or
// from the arguments.
void VANTE_TOLVANV_HSSI_INFO::build_hssi_info_from_device_database(DEV_DEVICE* device) {
    VANTE_HALVEXV_DESIGN(*this, l_family).build_hssi_info_from_device_database(device);
}

void VANTE_TOLVANV_HSSI_INFO::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                              CDB_ATOM_NODE* atom) {
    VANTE_HALVEXV_DESIGN(*this, l_family).fill_in_hssi_info_from_cdb_atom(hssi_element, atom);
}

// Unlike its neighbours, this step calls a member directly and builds no design, so l_family is
// not passed to it.
void VANTE_TOLVANV_HSSI_INFO::propagate_device_database_info() {
    propagate_strip_phys_impl_downwards();
}

// The design runs the propagation but hands the voltage step for a strip back to this object
// through the callback. The callback enters the strip method below, which builds a second
// temporary design while the first is still running. The captured pointer is this object, which
// must stay alive during the call.
void VANTE_TOLVANV_HSSI_INFO::propagate_cdb_atom_netlist_info() {
    VANTE_HALVEXV_DESIGN(*this, l_family)
        .propagate_cdb_atom_netlist_info([this](const VOLTAGE_TABLE& voltages,
                                                const VOLTAGE_OPTION_TABLE& voltage_options,
                                                VANTE_HSSI_ELEMENT* strip) {
            propagate_voltage_info_from_cdb_atom_netlist_strip(voltages, voltage_options, strip);
        });
}

void VANTE_TOLVANV_HSSI_INFO::set_power_region_of_elements() {
    VANTE_HALVEXV_DESIGN(*this, l_family).set_power_region_of_elements();
}

void VANTE_TOLVANV_HSSI_INFO::set_bonded_and_unbonded_element_info(DEV_DEVICE* device) {
    VANTE_HALVEXV_DESIGN(*this, l_family).set_bonded_and_unbonded_element_info(device);
}

// The first table is unnamed because only the option table is passed on. The parameter stays so
// that the call from the callback above, which supplies both tables, still matches.
void VANTE_TOLVANV_HSSI_INFO::propagate_voltage_info_from_cdb_atom_netlist_strip(
    const VOLTAGE_TABLE&, const VOLTAGE_OPTION_TABLE& voltage_options, VANTE_HSSI_ELEMENT* strip) {
    VANTE_HALVEXV_DESIGN(*this, l_family)
        .propagate_voltage_info_from_cdb_atom_netlist_strip(voltage_options, strip);
}

void VANTE_TOLVANV_HSSI_INFO::propagate_cdb_atom_netlist_info_strip() {
    VANTE_HALVEXV_DESIGN(*this, l_family).propagate_cdb_atom_netlist_info_strip();
}

void VANTE_TOLVANV_HSSI_INFO::propagate_bonding_index() {
    VANTE_HALVEXV_DESIGN(*this, l_family).propagate_bonding_index();
}

// The index is passed on as given, with no range check at this level.
void VANTE_TOLVANV_HSSI_INFO::set_bonding_index_on_fanout(CDB_ATOM_OTERM* oterm, int index) {
    VANTE_HALVEXV_DESIGN(*this, l_family).set_bonding_index_on_fanout(oterm, index);
}

void VANTE_TOLVANV_HSSI_INFO::propagate_bonding_index_through_element(CDB_ATOM_NODE* atom,
                                                                      int index) {
    VANTE_HALVEXV_DESIGN(*this, l_family).propagate_bonding_index_through_element(atom, index);
}

// Each use names this class, the shared settings and one reader. The uses end without a semicolon,
// so the macro has to supply a complete definition.
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pll)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_8g_tx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_8g_rx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_10g_tx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_10g_rx_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hd_kespe2_hip_top)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_refclk_select_mux)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_buf)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_buf)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_deser)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_ser)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_cgb)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_pma_int)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs_pma)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs_pma)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_rx_pld_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_tx_pld_pcs)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_pll_dpa_output)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_adce)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_dfe)
VANTE_HALVEXV_DEFINE_READER(VANTE_TOLVANV_HSSI_INFO, l_family,
                            fill_in_hssi_info_from_cdb_atom_hssi_eye)

BXT_DECLARE_ENUM_TYPE(CDB_HALVEXV_CGB_X1_CLOCK_SOURCE_SEL_ENUM);
BXT_DECLARE_ENUM_TYPE(CDB_XN_CLOCK_SOURCE_SEL_ENUM);

// Decides from the block's x1 clock selection, and for one value also from its xN selection. The
// atom must be non-null and a TX CGB, since its kind is tested before anything is read.
bool VANTE_TOLVANV_HSSI_INFO::is_tx_cgb_sourced_by_x6_xn_network(const CDB_ATOM_NODE* tx_cgb_atom) {
    VANTE_INTERNAL_CHECK(tx_cgb_atom->is_hssi_pma_tx_cgb());
    CGA_INTERFACE* cga = cga_current_interface();
    if (!(cga != nullptr))
        VANTE_INTERNAL_ERROR("cga_current_interface() != NULL");
    CDB_HALVEXV_CGB_X1_CLOCK_SOURCE_SEL_ENUM x1;
    if (!cga->get_enum_data(tx_cgb_atom, CGA_ENUM_X1_CLOCK_SOURCE_SEL, x1))
        VANTE_INTERNAL_ERROR("get_enum_data(tx_cgb_atom, CGA_ENUM_X1_CLOCK_SOURCE_SEL, x1)");
    const int sel = x1.get_value();
    // Value 10 alone does not settle the answer, so the xN selection is read only here. The value
    // is in neither range list below; without this branch it would end in the unknown-value error.
    if (sel == 10) {
        CDB_XN_CLOCK_SOURCE_SEL_ENUM xn;
        if (!cga->get_enum_data(tx_cgb_atom, CGA_ENUM_XN_CLOCK_SOURCE_SEL, xn))
            VANTE_INTERNAL_ERROR("get_enum_data(tx_cgb_atom, CGA_ENUM_XN_CLOCK_SOURCE_SEL, xn)");
        // Only xN value 5 means no network feed: x1 = 10 with xN = 5 gives false, while x1 = 10
        // with xN = 4 gives true.
        return xn.get_value() != 5;
    }
    // Both ends of each range are included: 27 gives false, 28 and 39 give true, 40 gives false
    // again.
    if ((sel >= 6 && sel <= 9) || (sel >= 28 && sel <= 39))
        return true;
    // The negative values are listed rather than left as the default. Together with 10 and the
    // ranges above they cover 0 to 50 without gap or overlap, so a value such as 51 or -1 reaches
    // the internal error instead of passing as false. A new selection value must be placed in one
    // of the lists.
    if ((sel >= 0 && sel <= 5) || (sel >= 11 && sel <= 27) || (sel >= 40 && sel <= 50))
        return false;
    VANTE_INTERNAL_ERROR("Unknown ENUM type when determining CGB_X1_CLOCK_SOURCE_SEL");
    // Gives the function a result on this path too, should the error report return.
    return false;
}
