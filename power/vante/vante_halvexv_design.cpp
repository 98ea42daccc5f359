// The second-generation transceiver design shared by the Halvex V, Tolvan V and Vessik V models:
// build, bonded flags, die-half regions, the kind dispatcher, one reader per block kind, and the
// netlist propagation (strip matching, bonding numbers, strip voltages, supply rows). Every place
// where a family differs from Halvex V asks the family's row (m_family).
#include "power/vante/vante_halvexv_design.h"

#include "hostlib_atomaccess/cdb_param_enums_halvexv.h"
#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomtext/dbs_translator.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_containers/bxt_enum_type.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_devicetext/dstr_voltage_option.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_program/cmp_facade.h"
#include "power/vante/vante_hssi_element.h"
#include "power/vante/vante_hssi_info.h"
#include "power/vante/vante_hssi_keys.h"
#include "power/vante/vante_hssi_strip_match.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_tolvanv_hssi_info.h"

#include <algorithm>
#include <string>

// The design runs on behalf of a family: its internal errors and allocation tags name the
// family's source, not this one. Only members of VANTE_HALVEXV_DESIGN report.
#undef VANTE_SOURCE_PATH
// The macro reads m_family, so it compiles only where that member is in scope. The helpers in the
// unnamed namespace below therefore return null, 0 or false on bad input and leave the error to
// the member that called them.
#define VANTE_SOURCE_PATH (m_family.source_path)

// Typed values of the enumerated parameters that only the later families read.
BXT_DECLARE_ENUM_TYPE(CDB_PM_RX_SD_RX_SEL_HALF_BW_ENUM);
BXT_DECLARE_ENUM_TYPE(CDB_HD_KESPE2_HIP_TOP_PROT_MODE_ENUM);
// This type and the RX one below are read only when m_family.ten_g_pcs_select_clock is set. With
// the flag off, the 10G PCS readers use a fixed clock port and never fetch the selection.
BXT_DECLARE_ENUM_TYPE(CDB_HD_PCS10G_TX_CHNL_WR_CLK_SEL_ENUM);
BXT_DECLARE_ENUM_TYPE(CDB_HD_PCS10G_RX_CHNL_RD_CLK_SEL_ENUM);

namespace {

typedef VANTE_HSSI_ELEMENT::ELEMENT_LIST ELEMENT_LIST;
// The readers reach these checks only behind m_family.marks_serializer_path, so a family with that
// flag off never follows an atom to its serializer or buffer here.
typedef CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY LEGALITY;

// Slot 0 receives the atom in l_populate, and propagate_bonding_index takes a PLL's atom back out
// of the same slot to walk its outputs. The two uses must keep the same key.
const DEV_POWER_HSSI_ATOM_DATA_ENUM l_atom0 = static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0);
const DEV_POWER_HSSI_OTERM_DATA_ENUM l_oterm0 = static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(0);
// Written by the TX CGB reader alone, and only for families that mark the serializer path.
const DEV_POWER_HSSI_BOOL_DATA_ENUM l_bool_x6_xn = l_b(53);
// Written by the serializer, CGB, TX buffer and 8G TX PCS readers. number_pcs_channel reads it
// back through the literal 54, so a change of key must be made in both places.
const DEV_POWER_HSSI_BOOL_DATA_ENUM l_bool_rtc = l_b(54);

// Die data type held loaded while the bonded flags are taken.
const int l_die_data_type = 1;

// Key 1 stands for DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, as the error text in number_pcs_channel
// spells out: the flag must be both valid and true. An element that no reader has filled in
// therefore counts as unpopulated.
bool l_populated(const VANTE_HSSI_ELEMENT* e) {
    return l_true(e, 1);
}
// Having no index differs from having index 0. PLL numbers start at 1 and 0 is handed out as a
// fallback, so an element with 0 has been decided, while one without an index is still open to be
// numbered.
bool l_has_index(const VANTE_HSSI_ELEMENT* e) {
    return e->is_valid_int_enum(DEV_POWER_HSSI_INT_BONDING_INDEX);
}

// Takes the terminal at position 0 of the port. The result can be null, so callers test it or pass
// it to vante_is_valid_power_term before use.
CDB_ATOM_OTERM* l_out(const CDB_ATOM_NODE* atom, int port) {
    return atom->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(port), 0);
}

// ITERM key := the input terminal of the port when it is a valid power term.
void l_store_iterm_if_valid(VANTE_HSSI_ELEMENT* element, int key, const CDB_ATOM_NODE* atom,
                            int port) {
    // On an invalid terminal the key is left untouched rather than set to null, so later code must
    // ask whether the key is valid. Readers that cannot go on without the clock use required_clock
    // or an internal check instead.
    CDB_ATOM_ITERM* iterm = l_in(atom, port);
    if (vante_is_valid_power_term(iterm))
        element->set_iterm_data(l_it(key), iterm);
}

// OTERM 0 := the output terminal of the port when it is a valid power term.
void l_store_oterm_if_valid(VANTE_HSSI_ELEMENT* element, const CDB_ATOM_NODE* atom, int port,
                            bool skip_atom_check) {
    // skip_atom_check is handed to the validity test. The RX buffer reader passes true, and the
    // readers that go through fill_in_clock_output pass false.
    CDB_ATOM_OTERM* oterm = l_out(atom, port);
    if (vante_is_valid_power_term(oterm, skip_atom_check))
        element->set_oterm_data(l_oterm0, oterm);
}

// The common end of every reader.
void l_populate(VANTE_HSSI_ELEMENT* element, CDB_ATOM_NODE* atom) {
    // A reader that returns before this call leaves the element without an atom and not marked
    // populated. The RTC branch of the serializer reader relies on that.
    element->set_atom_data(l_atom0, atom);
    element->set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
}

// A control-plane bonding mode outside 0 to 3 counts as 0.
int l_bonding_mode(int value) {
    return value >= 0 && value <= 3 ? value : 0;
}

// PMA data width of an 8G PCS by its width selection.
int l_pma_width(int value) {
    // Selections 1, 2 and 3 give 10, 16 and 20, and 0 or an unlisted value gives 8. The 8G PCS
    // readers multiply this by their serializer factor to get the width they store in INT 4.
    switch (value) {
    case 1:
        return 10;
    case 2:
        return 16;
    case 3:
        return 20;
    default:
        return 8;
    }
}

// Clock port of a reference-clock select mux by selection; 0 for none.
int l_refclk_mux_port(int sel) {
    // Indexed by selection minus 3, so the order of the entries matters and is not numeric:
    // selection 3 gives 6709, 15 gives 6712 and 28 gives 6704. The 26 entries cover exactly the
    // selections 3 to 28.
    static const int ports[] = {6709, 6708, 6710, 6711, 6713, 6714, 6715, 6716, 6717,
                                6718, 6719, 6720, 6712, 6721, 6722, 6724, 6725, 6726,
                                6727, 6728, 6729, 6730, 6731, 6723, 5979, 6704};
    // Keeps the index inside the table: selection 3 maps to entry 0 and 28 to entry 25. The result
    // 0 is what fill_in_refclk_select_mux turns into its error.
    if (sel < 3 || sel > 28)
        return 0;
    return ports[sel - 3];
}

// The RTC test of a serializer atom: its buffer exists and carries an RTC assignment.
bool l_tx_ser_has_rtc(CDB_ATOM_NODE* tx_ser) {
    // Null counts as having no RTC assignment, so the 8G TX PCS reader can pass the result of its
    // serializer lookup straight in.
    if (tx_ser == nullptr)
        return false;
    CDB_ATOM_NODE* tx_buf = LEGALITY::get_tx_buf_via_tx_ser(tx_ser);
    return tx_buf != nullptr && LEGALITY::check_rtc_assignment(tx_buf);
}

// Usages through which the pass-through atoms pass the bonding index on.
bool l_is_kind1_usage(int u) {
    // The usage tests share the signature int to bool, so that pass_through_outputs can pick one
    // by function pointer and run a single loop over the output terminals.
    return u == 385 || u == 393 || u == 394 || u == 667 || u == 669 || u == 4617;
}
bool l_is_tx_cgb_usage(int u) {
    static const int usages[] = {1508, 1555, 1763, 1879, 2207, 2347, 2580, 2713, 3398, 3612,
                                 3791, 3860, 4192, 7755, 7756, 7757, 7758, 7764, 7765};
    for (int v : usages)
        if (u == v)
            return true;
    return false;
}
bool l_is_tx_ser_usage(int u) {
    return u == 4775 || u == 7769;
}
bool l_is_tx_pcs_pma_usage(int u) {
    return u == 7773 || u == 10281 || u == 10336;
}
// The narrower form of the test above, chosen when m_family.tx_pcs_pma_all_usages is off. The walk
// then leaves the TX PCS-PMA interface through usage 7773 and ignores 10281 and 10336.
bool l_is_tx_pcs_pma_usage_7773(int u) {
    return u == 7773;
}

bool l_passes_through(const CDB_ATOM_NODE* node) {
    // The kinds listed here must match the ones pass_through_outputs knows. A kind added here
    // alone would be queued by walk_bonding and then hit the unknown atom type error there.
    return node->is_bonding_pass_through_kind_1() || node->is_bonding_pass_through_kind_3() ||
           node->is_hssi_pma_tx_cgb() || node->is_hssi_pma_tx_ser() ||
           node->is_hssi_tx_pcs_pma_interface();
}

} // namespace

// The Halvex V row.

VANTE_HALVEXV_FAMILY vante_halvexv_family(const char* source_path) {
    // Static because the returned row keeps a bare pointer to this array. A local array would be
    // gone by the time propagate_voltage_info_from_cdb_atom_netlist_strip searches it.
    static const int option_supplies[] = {10, 20, 22, 23, 45, 51, 52, 53, 63};
    // The row starts without explicit values, so a field added to the struct needs an assignment
    // here unless the struct gives it a default of its own.
    VANTE_HALVEXV_FAMILY family;
    family.source_path = source_path;
    // With this flag off the dispatcher skips the kinds 826, 829 and 1779 silently. The next two
    // flags act differently: a kind they exclude raises the missing case error.
    family.reads_gen3_pcs_and_pma_aux = true;
    family.reads_att_blocks = true;
    family.reads_hip_top = false;
    family.marks_serializer_path = false;
    family.rtc_serializer_unpopulated = false;
    // Makes the RX and TX buffer readers store 24 in ENUM 10 and ENUM 12. The strip step of the
    // propagation later matches ENUM 12 upwards from those elements.
    family.buffers_set_fixed_enums = true;
    family.rx_buffer_reads_half_bw = false;
    family.pld_pcs_second_port = true;
    family.ten_g_pcs_select_clock = false;
    // Inclusive upper limit: modes 0, 1 and 2 are stored as 1, 2 and 3, and a mode above 2 leaves
    // INT 22 unset.
    family.hip_last_protocol_mode = 2;
    family.eight_g_pcs_only = false;
    family.tx_pcs_pma_all_usages = true;
    family.numbers_rtc_serializer_channels = false;
    family.option_supplies = option_supplies;
    // Counted from the array itself, so adding a supply to the list above needs no second edit.
    family.num_option_supplies = sizeof(option_supplies) / sizeof(option_supplies[0]);
    family.hip_supply_rule = true;
    family.switches_off_820 = true;
    family.rows_for_62_and_63 = true;
    // Lets the banked supplies pass the bank held in INT 13 to the voltage lookup, and also makes
    // the propagation write the VCCEHT voltage enum. With the flag off, bank 0 is used and that
    // enum is not set there.
    family.rows_use_bank = true;
    return family;
}

// Parameter reads.

template <class ENUM_TYPE>
int VANTE_HALVEXV_DESIGN::enum_param(const CDB_ATOM_NODE* atom, int id) const {
    // The caller must pair the enum type with the matching parameter id, since the cast accepts
    // any number. Unlike the integer readers there is no start value to pass in: value begins as
    // whatever ENUM_TYPE constructs by default.
    CGA_INTERFACE* cga = cga_current_interface();
    if (!(cga != nullptr))
        VANTE_INTERNAL_ERROR("cga_current_interface() != NULL");
    ENUM_TYPE value;
    cga->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(id), value);
    return value.get_value();
}

bool VANTE_HALVEXV_DESIGN::bool_param(const CDB_ATOM_NODE* atom, int id) const {
    CGA_INTERFACE* cga = cga_current_interface();
    if (!(cga != nullptr))
        VANTE_INTERNAL_ERROR("cga_current_interface() != NULL");
    // The outcome of get_bool_data is not looked at, so when the call stores nothing the parameter
    // reads as false.
    bool value = false;
    cga->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), value);
    return value;
}

int VANTE_HALVEXV_DESIGN::int_param(const CDB_ATOM_NODE* atom, int id, int start) const {
    CGA_INTERFACE* cga = cga_current_interface();
    if (!(cga != nullptr))
        VANTE_INTERNAL_ERROR("cga_current_interface() != NULL");
    // start is the answer when the call stores nothing. The PLL reader passes 1 for its three
    // parameters, so that a missing one reads as 1 and not 0.
    int value = start;
    cga->get_int_data(atom, static_cast<CGA_INT_DATA_ENUM>(id), value);
    return value;
}

// A second-integer parameter; 0 when the atom lacks it.
int VANTE_HALVEXV_DESIGN::int2_param(const CDB_ATOM_NODE* atom, int id) const {
    CGA_INTERFACE* cga = cga_current_interface();
    if (!(cga != nullptr))
        VANTE_INTERNAL_ERROR("cga_current_interface() != NULL");
    int value = 0;
    cga->get_int2_data(atom, static_cast<CGA_INT2_DATA_ENUM>(id), value);
    return value;
}

double VANTE_HALVEXV_DESIGN::rate(const CDB_ATOM_ITERM* iterm) const {
    // The activity data must be attached to the model before atoms are read, because the PLL and
    // PCIe HIP readers call rate while they fill in the element.
    const VANTE_SA_DATA* sa_data = m_model.get_sa_data();
    if (!(sa_data != nullptr))
        VANTE_INTERNAL_ERROR("m_sa_data != NULL");
    return static_cast<double>(sa_data->get_toggle_rate_of_term(iterm));
}

double VANTE_HALVEXV_DESIGN::rate(const CDB_ATOM_OTERM* oterm) const {
    const VANTE_SA_DATA* sa_data = m_model.get_sa_data();
    if (!(sa_data != nullptr))
        VANTE_INTERNAL_ERROR("m_sa_data != NULL");
    return static_cast<double>(sa_data->get_toggle_rate_of_term(oterm));
}

CDB_ATOM_ITERM* VANTE_HALVEXV_DESIGN::required_clock(CDB_ATOM_NODE* atom, int port,
                                                     const char* text) const {
    // Used by the reference-clock muxes and the 10G PCS readers, which need the clock they
    // selected. The caller supplies the text, so the reported condition names the variable as that
    // reader knows it.
    CDB_ATOM_ITERM* clk = l_in(atom, port);
    if (!::vante_is_valid_power_term(clk))
        VANTE_INTERNAL_ERROR(text);
    return clk;
}

// Build.

void VANTE_HALVEXV_DESIGN::build_hssi_info_from_device_database(DEV_DEVICE* dev_device) {
    DYGR_PLACE_INFO* place_info = vante_hssi_checked_place_info(dev_device, VANTE_SOURCE_PATH);
    DEV_DIE_INFO* die_info = dev_device->get_die_info();

    // Remembers whether someone else had already loaded this data. Only then is the later unload
    // skipped, so the build leaves the die as it found it.
    const bool was_loaded = die_info->is_data_loaded(l_die_data_type);
    if (!was_loaded)
        die_info->load_data(l_die_data_type);
    VANTE_HSSI_ELEMENT::create_element_type_map(dev_device);
    m_model.create_hssi_elements(dev_device);
    const DYGR_PLACE_BLOCK_HIERARCHY_INFO* hierarchy = place_info->get_hierarchy_info();
    // Links and default parameters are set on each element before the bonded flags and the
    // propagation run, since those steps work on elements that are already linked.
    for (VANTE_HSSI_ELEMENT* element : m_model.get_hssi_elements()) {
        m_model.set_up_default_hierarchical_links(hierarchy, element);
        m_model.set_up_default_element_parameters(dev_device, element);
    }
    // Has to stay between the load and the unload, because the enabled state of each global id is
    // taken from the die while its data is held.
    m_model.set_bonded_and_unbonded_element_info(dev_device);
    if (!was_loaded)
        die_info->unload_data(l_die_data_type);
    m_model.propagate_device_database_info();
    for (VANTE_HSSI_ELEMENT* element : m_model.get_hssi_elements())
        vante_lib_set_is_hssi_gid(element->get_element_gid(), true);
    // This step looks up the current device itself and does not receive dev_device, so the build
    // expects the device passed in to be the current one.
    m_model.set_power_region_of_elements();
}

void VANTE_HALVEXV_DESIGN::set_bonded_and_unbonded_element_info(DEV_DEVICE* dev_device) {
    const DEV_DIE_INFO* die_info = vante_hssi_checked_die_info(dev_device, VANTE_SOURCE_PATH);
    for (VANTE_HSSI_ELEMENT* element : m_model.get_hssi_elements()) {
        const unsigned gid = element->get_element_gid();
        // An element without a global id is an internal error here, while
        // set_power_region_of_elements simply skips it.
        VANTE_INTERNAL_CHECK(gid != DEV_ILLEGAL_GLOBAL_ID);
        // BOOL 0 is written for both outcomes. The voltage rules read it later as the bonded flag
        // that decides whether an unpopulated strip or HIP may keep its supply.
        element->set_bool_data(l_b(0), die_info->is_global_id_enabled(gid));
    }
}

void VANTE_HALVEXV_DESIGN::set_power_region_of_elements() {
    DEV_DEVICE* dev_device = DMGR_UTILITY::get_current_device();
    const DEV_DIE_INFO* die_info = vante_hssi_checked_die_info(dev_device, VANTE_SOURCE_PATH);
    const DYGR_PLACE_INFO* place_info = die_info->get_dygr_die_info()->get_place_info();
    if (!(place_info != nullptr))
        VANTE_INTERNAL_ERROR("place_info != NULL");
    // Integer division, so an odd width gives the extra column to region 2. With 101 columns half
    // is 50: x from 0 to 49 falls in region 1, and x from 50 to 100 in region 2.
    const int half = place_info->get_nx() / 2;
    for (VANTE_HSSI_ELEMENT* element : m_model.get_hssi_elements()) {
        const unsigned gid = element->get_element_gid();
        if (gid == DEV_ILLEGAL_GLOBAL_ID)
            continue;
        const DYGR_PLACE_BLOCK* place_block = place_info->get_place_block(gid);
        if (!(place_block != nullptr))
            VANTE_INTERNAL_ERROR("place_block != NULL");
        // Regions 1 and 2 are the values that the voltage rules later translate into option types
        // and option ids, so the numbering here must agree with the switches there.
        element->set_power_region_of_element(
            static_cast<DEV_POWER_REGION_ENUM>(place_block->get_x() < half ? 1 : 2));
    }
}

// The dispatcher.

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                           CDB_ATOM_NODE* atom) {
    if (!(hssi_element != nullptr))
        VANTE_INTERNAL_ERROR("hssi_element != NULL");
    if (!(atom != nullptr))
        VANTE_INTERNAL_ERROR("cdb_atom != NULL");
    // Only the element part of the key picks the reader. The physical implementation part is not
    // looked at here, but propagate_bonding_index uses it to leave some PLLs out.
    VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY key;
    hssi_element->get_element_phys_impl_type(key);
    VANTE_HSSI_ELEMENT* e = hssi_element;
    const int kind = static_cast<int>(key.element);
    // Kinds whose reader depends on the family.
    if (kind == 826 || kind == 829 || kind == 1779) {
        // Returning quietly matters here: falling through to the switch would end in its default
        // branch and report a missing case.
        if (!m_family.reads_gen3_pcs_and_pma_aux)
            return;
        if (kind == 826)
            fill_in_hssi_info_from_cdb_atom_hssi_gen3_rx_pcs(e, atom);
        else if (kind == 829)
            fill_in_hssi_info_from_cdb_atom_hssi_gen3_tx_pcs(e, atom);
        else
            fill_in_hssi_info_from_cdb_atom_hssi_pma_aux(e, atom);
        return;
    }
    // These kinds do have cases in the switch, so the family check must come first or a family
    // without them would read them as usual.
    const bool att_kind = kind == 1841 || kind == 1857 || kind == 1858 || kind == 1859 ||
                          kind == 1860 || kind == 1861;
    if ((att_kind && !m_family.reads_att_blocks) || (kind == 1746 && !m_family.reads_hip_top))
        VANTE_INTERNAL_ERROR(
            "Missing case when attempting to copy CDB atom data to power HSSI elements.");
    switch (kind) {
    // Kinds with nothing to read from an atom, which are not marked populated here. Strips (699)
    // and the channels 822 and 823 are tested for being populated later, after the strip step has
    // matched that flag upwards.
    case 699:
    case 819:
    case 820:
    case 822:
    case 823:
    case 1058:
    case 1773:
    case 1776:
    case 1777:
    case 1778:
    case 1836:
        return;
    case 163:
        m_model.fill_in_hssi_info_from_cdb_atom_io(e, atom);
        return;
    case 815:
        fill_in_hssi_info_from_cdb_atom_hssi_adce(e, atom);
        return;
    case 816:
        fill_in_hssi_info_from_cdb_atom_hssi_dfe(e, atom);
        return;
    case 817:
        fill_in_hssi_info_from_cdb_atom_hssi_eye(e, atom);
        return;
    case 1859:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_att(e, atom);
        return;
    // Both PLL kinds share one reader, which asks the element for its kind again to choose the
    // parameter and the ENUM 2 value.
    case 812:
    case 1743:
        fill_in_hssi_info_from_cdb_atom_hssi_pll(e, atom);
        return;
    case 825:
        fill_in_hssi_info_from_cdb_atom_hssi_10g_rx_pcs(e, atom);
        return;
    case 828:
        fill_in_hssi_info_from_cdb_atom_hssi_10g_tx_pcs(e, atom);
        return;
    case 1105:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_int(e, atom);
        return;
    case 1746:
        fill_in_hssi_info_from_cdb_atom_hd_kespe2_hip_top(e, atom);
        return;
    case 1774:
        fill_in_hssi_info_from_cdb_atom_hssi_8g_rx_pcs(e, atom);
        return;
    case 1775:
        fill_in_hssi_info_from_cdb_atom_hssi_8g_tx_pcs(e, atom);
        return;
    case 1780:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_refclk_select_mux(e, atom);
        return;
    case 1841:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_lc_refclk_select_mux(e, atom);
        return;
    case 1781:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_buf(e, atom);
        return;
    case 1782:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_deser(e, atom);
        return;
    case 1783:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_buf(e, atom);
        return;
    case 1784:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_cgb(e, atom);
        return;
    case 1785:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_ser(e, atom);
        return;
    case 1786:
        fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider(e, atom);
        return;
    case 1787:
        fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs_pma(e, atom);
        return;
    case 1789:
        fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs_pma(e, atom);
        return;
    case 1788:
        fill_in_hssi_info_from_cdb_atom_hssi_rx_pld_pcs(e, atom);
        return;
    case 1790:
        fill_in_hssi_info_from_cdb_atom_hssi_tx_pld_pcs(e, atom);
        return;
    case 1794:
        fill_in_hssi_info_from_cdb_atom_pll_dpa_output(e, atom);
        return;
    case 1854:
        fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip(e, atom);
        return;
    case 1857:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_att(e, atom);
        return;
    case 1858:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_deser_att(e, atom);
        return;
    case 1860:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_ser_att(e, atom);
        return;
    case 1861:
        fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_att(e, atom);
        return;
    default:
        VANTE_INTERNAL_ERROR(
            "Missing case when attempting to copy CDB atom data to power HSSI elements.");
    }
}

// Blocks read by the generic block reader.

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_adce(VANTE_HSSI_ELEMENT* e,
                                                                     CDB_ATOM_NODE* atom) {
    m_model.fill_in_hssi_info_from_cdb_atom_io(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_dfe(VANTE_HSSI_ELEMENT* e,
                                                                    CDB_ATOM_NODE* atom) {
    m_model.fill_in_hssi_info_from_cdb_atom_io(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_eye(VANTE_HSSI_ELEMENT* e,
                                                                    CDB_ATOM_NODE* atom) {
    m_model.fill_in_hssi_info_from_cdb_atom_io(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_gen3_rx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                            CDB_ATOM_NODE* atom) {
    m_model.fill_in_hssi_info_from_cdb_atom_io(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_gen3_tx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                            CDB_ATOM_NODE* atom) {
    m_model.fill_in_hssi_info_from_cdb_atom_io(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_aux(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom) {
    m_model.fill_in_hssi_info_from_cdb_atom_io(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_att(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    m_model.fill_in_hssi_info_from_cdb_atom_io(e, atom);
}

// Blocks read only for one clock terminal.

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs_pma(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    fill_in_clock_input(e, atom, 6815);
}

// The TX PCS-PMA interface reads as the RX one does.
void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs_pma(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs_pma(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_rx_pld_pcs(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    // The first port is preferred. The second is tried only when the first has no valid term and
    // m_family.pld_pcs_second_port is set.
    fill_in_pld_pcs(e, atom, 6849, 9617);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_tx_pld_pcs(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    fill_in_pld_pcs(e, atom, 6870, 9644);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_att(VANTE_HSSI_ELEMENT* e,
                                                                            CDB_ATOM_NODE* atom) {
    fill_in_clock_input(e, atom, 3154);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_deser_att(VANTE_HSSI_ELEMENT* e,
                                                                              CDB_ATOM_NODE* atom) {
    // The clock of this block is an output, so it lands in OTERM 0. The CDR, serializer and TX
    // counterparts store an input in ITERM 0.
    fill_in_clock_output(e, atom, 7747);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_ser_att(VANTE_HSSI_ELEMENT* e,
                                                                            CDB_ATOM_NODE* atom) {
    fill_in_clock_input(e, atom, 8351);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_att(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    fill_in_clock_input(e, atom, 9556);
}

// PMA readers.

void VANTE_HALVEXV_DESIGN::fill_in_clock_input(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom,
                                               int port) {
    // The element is marked populated even when the port has no valid term. Being populated
    // therefore does not promise that ITERM 0 exists.
    l_store_iterm_if_valid(e, 0, atom, port);
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_clock_output(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom,
                                                int port) {
    l_store_oterm_if_valid(e, atom, port, false);
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_deser(VANTE_HSSI_ELEMENT* e,
                                                                             CDB_ATOM_NODE* atom) {
    // Uses the same parameter ids and the same keys, INT 9 and BOOL 17, as the serializer reader,
    // so both ends of the channel can be read alike.
    e->set_int_data(l_i(9), int2_param(atom, 322));
    e->set_bool_data(l_b(17), bool_param(atom, 624));
    fill_in_clock_input(e, atom, 6766);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_ser(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    // For a family that marks the serializer path, an RTC assignment on the serializer's buffer
    // replaces the normal read: width, BOOL 17 and the clock are not stored. Without an assignment
    // the reader continues as it does for other families.
    if (m_family.marks_serializer_path && l_tx_ser_has_rtc(atom)) {
        if (m_family.rtc_serializer_unpopulated) {
            // The flag is written as false rather than left unset, and the atom is not stored.
            // number_pcs_channel recognises such a serializer by BOOL 54 and does not demand a
            // bonding index from it.
            e->set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, false);
            e->set_bool_data(l_bool_rtc, true);
            return;
        }
        e->set_bool_data(l_bool_rtc, true);
        // Here the element counts as populated but carries no clock, so users must test ITERM 0
        // before taking a rate from it.
        l_populate(e, atom);
        return;
    }
    e->set_int_data(l_i(9), int2_param(atom, 322));
    e->set_bool_data(l_b(17), bool_param(atom, 624));
    fill_in_clock_input(e, atom, DB_IPORT_HFCLK);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_cgb(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    // Without the serializer path only port 7757 is looked at, and neither BOOL 53 nor BOOL 54 is
    // written.
    if (!m_family.marks_serializer_path) {
        fill_in_clock_output(e, atom, 7757);
        return;
    }
    // Port 7757 is preferred and 7758 is the substitute. After the substitution out may again be
    // null or not valid, which is why the test is repeated before the terminal is stored.
    CDB_ATOM_OTERM* out = l_out(atom, 7757);
    if (!vante_is_valid_power_term(out, false))
        out = l_out(atom, 7758);
    if (vante_is_valid_power_term(out, false))
        e->set_oterm_data(l_oterm0, out);
    e->set_bool_data(l_bool_x6_xn,
                     VANTE_TOLVANV_HSSI_INFO::is_tx_cgb_sourced_by_x6_xn_network(atom));
    // The first serializer of the fan-out decides, whether or not it has a buffer.
    bool rtc = false;
    // Only null is ruled out here. A terminal that failed the power test is still followed, since
    // the fan-out can lead to a serializer all the same.
    if (out != nullptr) {
        for (auto it = out->begin_iterm_fanout(); it != out->end_iterm_fanout(); ++it) {
            CDB_ATOM_ITERM* iterm = *it;
            // Null entries and loads of other kinds are passed over, so the break below is reached
            // at the first real serializer and not at the first load.
            if (iterm == nullptr || !iterm->get_my_node()->is_hssi_pma_tx_ser())
                continue;
            rtc = l_tx_ser_has_rtc(iterm->get_my_node());
            break;
        }
    }
    // Written for both outcomes. An output without a serializer in its fan-out yields an explicit
    // false.
    e->set_bool_data(l_bool_rtc, rtc);
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_pld_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom, int port,
                                           int second_port) {
    CDB_ATOM_ITERM* first = l_in(atom, port);
    // Example for the RX block: if 6849 has no valid term and the family allows the second port,
    // 9617 is tried. If that fails too, ITERM 0 stays unset and the element is still populated.
    if (vante_is_valid_power_term(first))
        e->set_iterm_data(l_it(0), first);
    else if (m_family.pld_pcs_second_port)
        l_store_iterm_if_valid(e, 0, atom, second_port);
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider(
    VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    e->set_bool_data(l_b(6), bool_param(atom, 628));
    fill_in_clock_input(e, atom, 3259);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_int(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom) {
    e->set_int_data(l_i(16), enum_param<CDB_PM_INT_RX_DATA_OUT_SEL_ENUM>(atom, 12433));
    fill_in_clock_input(e, atom, 5979);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_rx_buf(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    if (m_family.buffers_set_fixed_enums) {
        e->set_enum_data(l_e(10), 24);
        e->set_enum_data(l_e(12), 24);
    }
    // Any nonzero value counts as loopback being on, so the stored flag does not keep which
    // setting was chosen.
    e->set_bool_data(l_b(19), enum_param<CDB_PM_RX_SD_SERIAL_LOOPBACK_ENUM>(atom, 12473) != 0);
    e->set_int_data(l_i(18), enum_param<CDB_PM_RX_SD_INPUT_VCM_SEL_ENUM>(atom, 12471));
    // The flag decides where INT 17 comes from: parameter 4976 when set, 12470 otherwise. It also
    // decides which extra value exists, BOOL 21 when set or INT 20 when not, so code reading those
    // two must allow for their absence.
    if (m_family.rx_buffer_reads_half_bw) {
        e->set_int_data(l_i(17), enum_param<CDB_PM_RX_SD_RX_SEL_HALF_BW_ENUM>(atom, 4976));
    } else {
        e->set_int_data(l_i(17), enum_param<CDB_PM_RX_SD_EQ_BW_SEL_ENUM>(atom, 12470));
        e->set_int_data(l_i(20), enum_param<CDB_PM_RX_SD_BYPASS_EQZ_STAGES_234_ENUM>(atom, 12476));
    }
    e->set_int_data(l_i(19), enum_param<CDB_PM_RX_SD_VCM_CURRENT_ADD_ENUM>(atom, 4978));
    if (m_family.rx_buffer_reads_half_bw)
        e->set_bool_data(l_b(21), bool_param(atom, 620));
    // The output term is accepted without the atom check, unlike in the readers that go through
    // fill_in_clock_output.
    l_store_oterm_if_valid(e, atom, DB_OPORT_DATAOUT, true);
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_tx_buf(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    if (m_family.buffers_set_fixed_enums) {
        e->set_enum_data(l_e(10), 24);
        e->set_enum_data(l_e(12), 24);
    }
    e->set_int_data(l_i(5), int2_param(atom, 558));
    e->set_int_data(l_i(6), int2_param(atom, 511));
    e->set_int_data(l_i(7), int2_param(atom, 556));
    e->set_int_data(l_i(8), int2_param(atom, 514));
    // The atom is the buffer itself, so the RTC check applies to it directly. The serializer, CGB
    // and 8G TX PCS readers first have to find the buffer through l_tx_ser_has_rtc.
    if (m_family.marks_serializer_path)
        e->set_bool_data(l_bool_rtc, LEGALITY::check_rtc_assignment(atom));
    e->set_int_data(l_i(15), enum_param<CDB_PM_TX_VCM_CURRENT_ADDL_ENUM>(atom, 4992));
    fill_in_clock_input(e, atom, 6335);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_cdr_refclk_select_mux(
    VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    // The last argument is the highest selection accepted. Here 28 allows the whole port table.
    fill_in_refclk_select_mux(e, atom, 4934, 28,
                              "No serializer clock found for HSSI_PMA_CDR_REFCLK_SELECT_MUX.");
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pma_lc_refclk_select_mux(
    VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    // The limit 26 shuts out the last two table entries. Selection 27 gives port 5979 for the CDR
    // mux but is an error for this one, and so is 28.
    fill_in_refclk_select_mux(e, atom, 12436, 26,
                              "No serializer clock found for HSSI_PMA_LC_REFCLK_SELECT_MUX.");
}

void VANTE_HALVEXV_DESIGN::fill_in_refclk_select_mux(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom,
                                                     int selection_id, int last,
                                                     const char* error) {
    const int sel = enum_param<CDB_CDR_REFCLK_SELECT_ENUM>(atom, selection_id);
    // Selections below 3 give 0 through the helper, and those above last give 0 here, so a single
    // test covers both ends of the range.
    const int port = sel <= last ? l_refclk_mux_port(sel) : 0;
    if (port == 0)
        VANTE_INTERNAL_ERROR(error);
    // A selected port without a valid clock is an error, not a missing key. A mux that passes this
    // step has its clock in ITERM 0.
    e->set_iterm_data(l_it(0), required_clock(atom, port, "::vante_is_valid_power_term(clk_port)"));
    l_populate(e, atom);
}

// PCS readers.

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_8g_tx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(0), enum_param<CDB_HD_PCS8G_DIGI_TX_PROT_MODE_ENUM>(atom, 4843));
    // Modes 0 to 3 are kept and others are stored as 0, so a reader of ENUM 13 sees nothing
    // outside that range.
    e->set_enum_data(
        l_e(13),
        l_bonding_mode(
            enum_param<CDB_HD_PCS8G_DIGI_TX_CTRL_PLANE_BONDING_CONSUMPTION_ENUM>(atom, 4865)));
    const bool enc = enum_param<CDB_HD_PCS8G_DIGI_TX_EIGHTB_TENB_ENCODER_ENUM>(atom, 4854) != 0;
    e->set_bool_data(l_b(13), enc);
    const int ser = enum_param<CDB_HD_PCS8G_DIGI_TX_BYTE_SERIALIZER_ENUM>(atom, 4851);
    e->set_bool_data(l_b(5), ser != 0);
    const int fifo = enum_param<CDB_HD_PCS8G_DIGI_TX_PHASE_COMPENSATION_FIFO_ENUM>(atom, 4847);
    // FIFO value 2 is the one that clears this flag. Value 0 keeps it set and is also needed for
    // BOOL 31 below, so the two flags can both be true.
    e->set_bool_data(l_b(15), fifo != 2);
    // True only when nothing in this PCS alters the data: FIFO value 0, no encoder and no byte
    // serializer. One active stage is enough to clear it.
    e->set_bool_data(l_b(31), fifo == 0 && !enc && ser == 0);
    const int width = l_pma_width(enum_param<CDB_HD_PCS8G_DIGI_TX_PMA_DW_ENUM>(atom, 4845));
    // Serializer value 1 doubles the width and 2 multiplies it by four; other values leave it as
    // it is. The RX reader maps its own values differently, so the two expressions are not
    // interchangeable.
    const int factor = ser == 1 ? 2 : ser == 2 ? 4 : 1;
    // With width selection 3 and serializer value 1 the plain width is 2 * 20 = 40, and with the
    // encoder 40 * 8 / 10 = 32. The multiplication has to come first: in integers 8 / 10 is 0, and
    // grouping it would make the result 0.
    e->set_int_data(l_i(4), enc ? factor * width * 8 / 10 : factor * width);
    e->set_int_data(l_i(14), factor);
    e->set_bool_data(l_b(16), enum_param<CDB_HD_PCS8G_DIGI_TX_HIP_MODE_ENUM>(atom, 4844) != 0);
    // The PCS reaches its serializer through a lookup on the atom, so the flag agrees with what
    // the serializer reader decides for the same buffer.
    if (m_family.marks_serializer_path)
        e->set_bool_data(l_bool_rtc, l_tx_ser_has_rtc(LEGALITY::get_tx_ser_via_tx_pcs(atom)));
    // Selection 0 takes port 6564 and 1 takes 3363; another value is an error.
    const int refclk_sel = enum_param<CDB_HD_PCS8G_DIGI_TX_REFCLK_B_CLK_SEL_ENUM>(atom, 4870);
    int port = 0;
    if (refclk_sel == 0)
        port = 6564;
    else if (refclk_sel == 1)
        port = 3363;
    else
        VANTE_INTERNAL_ERROR("No refclk clock found for HSSI 8G TX PCS.");
    // A selected port without a valid term leaves ITERM 0 unset and raises nothing. The RX reader
    // is stricter: it tries a second port and then checks.
    l_store_iterm_if_valid(e, 0, atom, port);
    // Set by the 8G and 10G TX PCS readers and not by the RX ones. The strip step matches this
    // flag upwards.
    e->set_bool_data(l_b(22), true);
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_8g_rx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(0), enum_param<CDB_HD_PCS8G_DIGI_RX_PROT_MODE_ENUM>(atom, 4760));
    e->set_enum_data(
        l_e(13),
        l_bonding_mode(
            enum_param<CDB_HD_PCS8G_DIGI_RX_CTRL_PLANE_BONDING_CONSUMPTION_ENUM>(atom, 4808)));
    const int wa_pd = enum_param<CDB_HD_PCS8G_DIGI_RX_WA_PD_ENUM>(atom, 4765);
    // Values 0 and 1 both mean that the stage is not active, so testing for nonzero alone would
    // give a wrong BOOL 10 and BOOL 31.
    const bool wa = wa_pd != 0 && wa_pd != 1;
    e->set_bool_data(l_b(10), wa);
    e->set_bool_data(l_b(30),
                     enum_param<CDB_HD_PCS8G_DIGI_RX_WA_BOUNDARY_LOCK_CTRL_ENUM>(atom, 4766) == 0);
    const bool deskew =
        enum_param<CDB_HD_PCS8G_DIGI_RX_DESKEW_PROG_PATTERN_ONLY_ENUM>(atom, 4774) == 1;
    e->set_bool_data(l_b(11), deskew);
    const bool rm = enum_param<CDB_HD_PCS8G_DIGI_RX_RATE_MATCH_ENUM>(atom, 4775) != 0;
    e->set_bool_data(l_b(12), rm);
    const bool dec = enum_param<CDB_HD_PCS8G_DIGI_RX_EIGHTB_TENB_DECODER_ENUM>(atom, 4776) != 0;
    e->set_bool_data(l_b(13), dec);
    const int des = enum_param<CDB_HD_PCS8G_DIGI_RX_BYTE_DESERIALIZER_ENUM>(atom, 4783);
    e->set_bool_data(l_b(5), des != 0);
    e->set_bool_data(l_b(14), enum_param<CDB_HD_PCS8G_DIGI_RX_BYTE_ORDER_ENUM>(atom, 4784) != 0);
    const int fifo = enum_param<CDB_HD_PCS8G_DIGI_RX_PHASE_COMPENSATION_FIFO_ENUM>(atom, 4786);
    e->set_bool_data(l_b(15), fifo != 2);
    // The RX form of the same rule has more stages to rule out: FIFO value 0, and alignment,
    // deskew, rate match, decoder and byte deserializer inactive together.
    e->set_bool_data(l_b(31), fifo == 0 && !wa && !deskew && !rm && !dec && des == 0);
    const int width = l_pma_width(enum_param<CDB_HD_PCS8G_DIGI_RX_PMA_DW_ENUM>(atom, 4762));
    // Values 1 and 2 both double the width and 3 multiplies it by four, while on the TX side value
    // 2 already means four.
    const int factor = des == 1 || des == 2 ? 2 : des == 3 ? 4 : 1;
    // With width selection 1, deserializer value 3 and the decoder on, the result is 4 * 10 * 8 /
    // 10 = 32. Without the decoder it is 40.
    e->set_int_data(l_i(4), dec ? factor * width * 8 / 10 : factor * width);
    e->set_int_data(l_i(14), factor);
    e->set_bool_data(l_b(16), enum_param<CDB_HD_PCS8G_DIGI_RX_HIP_MODE_ENUM>(atom, 4806) == 1);
    const int clk_sel = enum_param<CDB_HD_PCS8G_DIGI_RX_RX_CLK2_ENUM>(atom, 4797);
    int port = 0;
    if (clk_sel == 0)
        port = 6505;
    else if (clk_sel == 1)
        port = 6455;
    else if (clk_sel == 2)
        port = 6508;
    else
        VANTE_INTERNAL_ERROR("No refclk clock found for HSSI RX PCS.");
    CDB_ATOM_ITERM* refclk = l_in(atom, port);
    // Port 6505 is the fallback for each selection. For example, selection 1 with no valid term on
    // 6455 still takes 6505, and only when that fails as well does the check below report an
    // error.
    if (!vante_is_valid_power_term(refclk))
        refclk = l_in(atom, 6505);
    VANTE_INTERNAL_CHECK(::vante_is_valid_power_term(refclk));
    e->set_iterm_data(l_it(0), refclk);
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_10g_tx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(0), enum_param<CDB_HD_PCS10G_TX_CHNL_PROT_MODE_ENUM>(atom, 7677));
    e->set_enum_data(
        l_e(13),
        l_bonding_mode(enum_param<CDB_HD_PCS10G_TX_CHNL_CTRL_PLANE_BONDING_ENUM>(atom, 7637)));
    // A clock-enable flag is true for the value 1 alone. Keys 32, 33, 39 and 43 are shared with
    // the 10G RX reader; the other flags written here are specific to TX.
    e->set_bool_data(l_b(32), enum_param<CDB_HD_PCS10G_TX_CHNL_WRFIFO_CLKEN_ENUM>(atom, 7700) == 1);
    e->set_bool_data(l_b(33), enum_param<CDB_HD_PCS10G_TX_CHNL_RDFIFO_CLKEN_ENUM>(atom, 7680) == 1);
    e->set_bool_data(l_b(34), enum_param<CDB_HD_PCS10G_TX_CHNL_FRMGEN_CLKEN_ENUM>(atom, 7661) == 1);
    e->set_bool_data(l_b(35), enum_param<CDB_HD_PCS10G_TX_CHNL_CRCGEN_CLKEN_ENUM>(atom, 7633) == 1);
    e->set_bool_data(l_b(36),
                     enum_param<CDB_HD_PCS10G_TX_CHNL_ENC64B66B_TXSM_CLKEN_ENUM>(atom, 7651) == 1);
    e->set_bool_data(l_b(37), enum_param<CDB_HD_PCS10G_TX_CHNL_SCRM_CLKEN_ENUM>(atom, 7682) == 1);
    e->set_bool_data(l_b(38),
                     enum_param<CDB_HD_PCS10G_TX_CHNL_DISPGEN_CLKEN_ENUM>(atom, 7641) == 1);
    e->set_bool_data(l_b(39), enum_param<CDB_HD_PCS10G_TX_CHNL_PRBS_CLKEN_ENUM>(atom, 11809) == 1);
    e->set_bool_data(l_b(40),
                     enum_param<CDB_HD_PCS10G_TX_CHNL_SQWGEN_CLKEN_ENUM>(atom, 11810) == 1);
    e->set_bool_data(l_b(41), enum_param<CDB_HD_PCS10G_TX_CHNL_GBRED_CLKEN_ENUM>(atom, 7669) == 1);
    // The exception in this block: any nonzero FIFO mode sets the flag, not just the value 1.
    e->set_bool_data(l_b(42), enum_param<CDB_HD_PCS10G_TX_CHNL_TXFIFO_MODE_ENUM>(atom, 7698) != 0);
    e->set_bool_data(l_b(43), enum_param<CDB_HD_PCS10G_TX_CHNL_BITSLIP_EN_ENUM>(atom, 7628) == 1);
    // The port used when the family does not select a clock, and the same one that selection 1
    // gives. Selections 0 and 2 move it to 9279 and 3363.
    int port = 6455;
    if (m_family.ten_g_pcs_select_clock) {
        switch (enum_param<CDB_HD_PCS10G_TX_CHNL_WR_CLK_SEL_ENUM>(atom, 7699)) {
        case 0:
            port = 9279;
            break;
        case 1:
            port = 6455;
            break;
        case 2:
            port = 3363;
            break;
        default:
            VANTE_INTERNAL_ERROR("No refclk clock found for HSSI 10G TX PCS.");
        }
    }
    // The PCS is unusable here without its clock: an invalid term is reported rather than leaving
    // ITERM 0 unset.
    CDB_ATOM_ITERM* refclk = required_clock(atom, port, "::vante_is_valid_power_term(refclk)");
    e->set_iterm_data(l_it(0), refclk);
    e->set_bool_data(l_b(22), true);
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_10g_rx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                           CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(0), enum_param<CDB_HD_PCS10G_RX_CHNL_PROT_MODE_ENUM>(atom, 7608));
    e->set_bool_data(l_b(32), enum_param<CDB_HD_PCS10G_RX_CHNL_WRFIFO_CLKEN_ENUM>(atom, 7627) == 1);
    e->set_bool_data(l_b(33), enum_param<CDB_HD_PCS10G_RX_CHNL_RDFIFO_CLKEN_ENUM>(atom, 7611) == 1);
    e->set_bool_data(l_b(44), enum_param<CDB_HD_PCS10G_RX_CHNL_CRCCHK_CLKEN_ENUM>(atom, 7567) == 1);
    e->set_bool_data(l_b(45), enum_param<CDB_HD_PCS10G_RX_CHNL_RAND_CLKEN_ENUM>(atom, 7609) == 1);
    e->set_bool_data(l_b(46), enum_param<CDB_HD_PCS10G_RX_CHNL_BER_CLKEN_ENUM>(atom, 7554) == 1);
    e->set_bool_data(l_b(47),
                     enum_param<CDB_HD_PCS10G_RX_CHNL_DEC64B66B_CLKEN_ENUM>(atom, 7574) == 1);
    e->set_bool_data(l_b(48),
                     enum_param<CDB_HD_PCS10G_RX_CHNL_FRMSYNC_CLKEN_ENUM>(atom, 7591) == 1);
    e->set_bool_data(l_b(49), enum_param<CDB_HD_PCS10G_RX_CHNL_DESCRM_CLKEN_ENUM>(atom, 7576) == 1);
    e->set_bool_data(l_b(50), enum_param<CDB_HD_PCS10G_RX_CHNL_DISPCHK_CLKEN_ENUM>(
                                  atom, CGA_ENUM_HD_PCS10G_RX_CHNL_DISPCHK_CLKEN) == 1);
    e->set_bool_data(l_b(51), enum_param<CDB_HD_PCS10G_RX_CHNL_BLKSYNC_CLKEN_ENUM>(
                                  atom, CGA_ENUM_HD_PCS10G_RX_CHNL_BLKSYNC_CLKEN) == 1);
    e->set_bool_data(l_b(39), enum_param<CDB_HD_PCS10G_RX_CHNL_PRBS_CLKEN_ENUM>(atom, 11801) == 1);
    e->set_bool_data(l_b(52), enum_param<CDB_HD_PCS10G_RX_CHNL_GBEXP_CLKEN_ENUM>(atom, 7600) == 1);
    e->set_bool_data(l_b(43), enum_param<CDB_HD_PCS10G_RX_CHNL_BITSLIP_MODE_ENUM>(atom, 7555) == 1);
    // As on the TX side, the default equals selection 1. Selection 0 gives 9256, and 2 gives 3363,
    // which is also the TX port for that selection.
    int port = 9258;
    if (m_family.ten_g_pcs_select_clock) {
        switch (enum_param<CDB_HD_PCS10G_RX_CHNL_RD_CLK_SEL_ENUM>(atom, 7610)) {
        case 0:
            port = 9256;
            break;
        case 1:
            port = 9258;
            break;
        case 2:
            port = 3363;
            break;
        default:
            VANTE_INTERNAL_ERROR("No refclk clock found for HSSI 10G RX PCS.");
        }
    }
    CDB_ATOM_ITERM* refclk = required_clock(atom, port, "::vante_is_valid_power_term(refclk)");
    e->set_iterm_data(l_it(0), refclk);
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip(VANTE_HSSI_ELEMENT* e,
                                                                         CDB_ATOM_NODE* atom) {
    const int lane_mask = enum_param<CDB_HD_KESPE3_HIP_LANE_MASK_ENUM>(atom, 11853);
    // Turns the mask value into a lane count: 4, 5, 6 and 7 give 1, 2, 4 and 8. A value outside
    // that set gives 0.
    e->set_int_data(l_i(0), lane_mask == 4   ? 1
                            : lane_mask == 5 ? 2
                            : lane_mask == 6 ? 4
                            : lane_mask == 7 ? 8
                                             : 0);
    const int mode = enum_param<CDB_HD_KESPE3_HIP_PROT_MODE_ENUM>(atom, 11841);
    // Modes are stored one higher, so INT 22 is never 0 when valid. A mode beyond the family's
    // last one leaves the key unset instead of storing a number the family does not know.
    if (mode >= 0 && mode <= m_family.hip_last_protocol_mode)
        e->set_int_data(l_i(22), mode + 1);
    // Stored the other way round from the parameter: 1 when it reads 0, and 0 otherwise. BOOL 3
    // and BOOL 4 below keep the sense of their parameters.
    e->set_int_data(l_i(1), enum_param<CDB_TRUE_FALSE_ENUM>(atom, 11961) == 0 ? 1 : 0);
    e->set_bool_data(l_b(2),
                     enum_param<CDB_HD_KESPE3_HIP_GEN123_LANE_RATE_MODE_ENUM>(atom, 11852) == 1);
    e->set_bool_data(l_b(3), enum_param<CDB_TRUE_FALSE_ENUM>(atom, 11846) != 0);
    e->set_bool_data(l_b(4), enum_param<CDB_TRUE_FALSE_ENUM>(atom, 11851) != 0);
    const int divider = enum_param<CDB_HD_KESPE3_HIP_CORE_CLK_DIVIDER_ENUM>(atom, 11873);
    // Divider values 1, 2 and 3 give 2, 4 and 8, and any other value gives 1, so the stored number
    // can be used as a divisor.
    e->set_int_data(l_i(2), divider == 1 ? 2 : divider == 2 ? 4 : divider == 3 ? 8 : 1);

    // Value 2 selects port 5966 and the other values 5965. The terminal is kept in a local because
    // it may also serve as the core clock, and its rate is needed for the first ratio below.
    CDB_ATOM_ITERM* pclk =
        l_in(atom, enum_param<CDB_HD_KESPE3_HIP_ENABLE_CH0_PCLK_OUT_ENUM>(atom, 11876) == 2 ? 5966
                                                                                            : 5965);
    if (vante_is_valid_power_term(pclk))
        e->set_iterm_data(l_it(1), pclk);
    CDB_ATOM_ITERM* pld_clk_port = l_in(atom, 5979);
    // This clock is mandatory, while the one above is stored only when it is valid.
    VANTE_INTERNAL_CHECK(::vante_is_valid_power_term(pld_clk_port));
    e->set_iterm_data(l_it(2), pld_clk_port);

    CDB_ATOM_ITERM* core_clk_port = nullptr;
    // Source 0 tries ports 5988, 5989 and 5987 in that order, 2 takes 5918, and 3 reuses the clock
    // chosen above. An unlisted source leaves the pointer null and so meets the check after the
    // switch.
    switch (enum_param<CDB_HD_KESPE3_HIP_CORE_CLK_SOURCE_ENUM>(atom, 11874)) {
    case 0:
        core_clk_port = l_in(atom, 5988);
        if (!vante_is_valid_power_term(core_clk_port))
            core_clk_port = l_in(atom, 5989);
        if (!vante_is_valid_power_term(core_clk_port))
            core_clk_port = l_in(atom, 5987);
        break;
    case 2:
        core_clk_port = l_in(atom, 5918);
        break;
    case 3:
        core_clk_port = pclk;
        break;
    default:
        break;
    }
    VANTE_INTERNAL_CHECK(::vante_is_valid_power_term(core_clk_port));
    e->set_iterm_data(l_it(3), core_clk_port);
    // The core clock is stored twice on purpose: key 3 sits with the other HIP clocks, and key 0
    // is where the readers of single-clock blocks put theirs.
    e->set_iterm_data(l_it(0), core_clk_port);

    const double p = rate(pclk);
    const double c = rate(core_clk_port);
    const double d = rate(pld_clk_port);
    // The three values are rates relative to the core clock. With p = 250, c = 125 and d = 125
    // they become 2.0, 1.0 and 1.0. A core clock that does not toggle would mean a division by
    // zero, so then all three are 0.
    e->set_double_data(l_d(0), c > 0 ? p / c : 0.0);
    e->set_double_data(l_d(1), c > 0 ? 1.0 : 0.0);
    e->set_double_data(l_d(2), c > 0 ? d / c : 0.0);
    e->set_bool_data(l_b(23), true);
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hd_kespe2_hip_top(VANTE_HSSI_ELEMENT* e,
                                                                             CDB_ATOM_NODE* atom) {
    const int mode = enum_param<CDB_HD_KESPE2_HIP_TOP_PROT_MODE_ENUM>(atom, 3526);
    // The same key and the same shift by one as in the PCIe HIP reader, but the limit is fixed:
    // mode 0 gives 1, mode 1 gives 2, and another mode leaves INT 22 unset.
    if (mode == 0 || mode == 1)
        e->set_int_data(l_i(22), mode + 1);
    l_populate(e, atom);
}

// PLL readers.

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_hssi_pll(VANTE_HSSI_ELEMENT* e,
                                                                    CDB_ATOM_NODE* atom) {
    // The three parameters are read before the kind is known, and only one of them ends up in INT
    // 3, depending on the kind and, for 1743, on the input at port 2895.
    const int param_331 = int_param(atom, 331, 1);
    const int param_329 = int_param(atom, 329, 1);
    const int param_343 = int_param(atom, 343, 1);
    CDB_ATOM_OTERM* clk_port = nullptr;
    // The order is a preference: the first port with a valid term wins. implements is asked first,
    // so a port that the atom does not have is not looked up.
    for (int port : {6872, 6871, 4257, 10371, 10372}) {
        if (!atom->implements(static_cast<DB_OUTPUT_PORT_TYPE>(port)))
            continue;
        CDB_ATOM_OTERM* candidate = l_out(atom, port);
        if (vante_is_valid_power_term(candidate, false)) {
            clk_port = candidate;
            break;
        }
    }
    // Also catches the case in which no port qualified, since the pointer is then still null.
    if (!::vante_is_valid_power_term(clk_port, false))
        VANTE_INTERNAL_ERROR("::vante_is_valid_power_term(clk_port)");
    e->set_oterm_data(l_oterm0, clk_port);

    VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY element_type;
    e->get_element_phys_impl_type(element_type);
    const int kind = static_cast<int>(element_type.element);
    if (kind == 1743) {
        CDB_ATOM_ITERM* iterm = l_in(atom, 2895);
        // A connected input at port 2895 marks the PLL with ENUM 2 = 14, and
        // propagate_bonding_index skips such PLLs, so they get no bonding number. Otherwise the
        // value is 9 and the PLL is numbered.
        if (iterm != nullptr && iterm->is_used()) {
            e->set_enum_data(l_e(2), 14);
            e->set_int_data(l_i(3), param_329);
        } else {
            e->set_enum_data(l_e(2), 9);
            e->set_int_data(l_i(3), param_331);
        }
    } else if (kind == 812) {
        e->set_int_data(l_i(3), param_343);
        e->set_enum_data(l_e(2), 10);
    } else {
        VANTE_INTERNAL_ERROR("element_type.element == DEV_ELEMENT_CDR_PLL || element_type.element "
                             "== DEV_ELEMENT_LC_PLL");
    }
    e->set_double_data(l_d(3), rate(clk_port));
    l_populate(e, atom);
}

void VANTE_HALVEXV_DESIGN::fill_in_hssi_info_from_cdb_atom_pll_dpa_output(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    CDB_ATOM_NODE* pll_atom = nullptr;
    for (auto it = atom->begin_iterm(); it != atom->end_iterm(); ++it) {
        CDB_ATOM_ITERM* iterm = *it;
        // Looks for the first used input whose usage is 6970. The atom driving it is the PLL that
        // this output block belongs to.
        if (iterm == nullptr || !iterm->is_used() ||
            static_cast<int>(iterm->get_any_usage_as()) != 6970)
            continue;
        // An undriven input leaves the pointer null. The search still stops there, so the error
        // below reports it and no other input is tried.
        if (iterm->get_source() != nullptr)
            pll_atom = iterm->get_source()->get_my_node();
        break;
    }
    if (!(pll_atom != nullptr))
        VANTE_INTERNAL_ERROR("pll_atom != NULL");
    // The type is read from the PLL atom, while the element stores its own atom. The later walk
    // therefore starts from the outputs of this block and not from those of the PLL.
    e->set_enum_data(l_e(2), enum_param<CDB_PLL_TYPE_ENUM>(pll_atom, 35));
    l_populate(e, atom);
}

// Netlist propagation.

void VANTE_HALVEXV_DESIGN::pass_through_outputs(const CDB_ATOM_NODE* node,
                                                MEM_STL_VECTOR<CDB_ATOM_OTERM*>& out) {
    // A node that is kind 3 but not kind 1 has a single output to follow, port 22. A node that is
    // both goes on to the kind 1 usage test below.
    if (node->is_bonding_pass_through_kind_3() && !node->is_bonding_pass_through_kind_1()) {
        CDB_ATOM_OTERM* oterm = l_out(node, 22);
        if (oterm != nullptr && oterm->is_used() && cdb_is_connected(oterm))
            out.push_back(oterm);
        return;
    }
    // The first matching kind picks the usage test, so for a node of more than one kind the order
    // of these branches decides which outputs are followed.
    bool (*test)(int) = nullptr;
    if (node->is_bonding_pass_through_kind_1())
        test = &l_is_kind1_usage;
    else if (node->is_hssi_pma_tx_cgb())
        test = &l_is_tx_cgb_usage;
    else if (node->is_hssi_pma_tx_ser())
        test = &l_is_tx_ser_usage;
    else if (node->is_hssi_tx_pcs_pma_interface())
        test =
            m_family.tx_pcs_pma_all_usages ? &l_is_tx_pcs_pma_usage : &l_is_tx_pcs_pma_usage_7773;
    else
        VANTE_INTERNAL_ERROR(("Unknown atom type (" +
                              DBS_TRANSLATOR::get_debug_string_name(node->get_atom_type()) +
                              ") in propagate_bonding_index_through_element.")
                                 .c_str());
    for (auto it = node->begin_oterm(); it != node->end_oterm(); ++it) {
        CDB_ATOM_OTERM* oterm = *it;
        // Unused or unconnected outputs are dropped before their usage is tested. The rest are
        // appended in terminal order, which walk_bonding depends on.
        if (oterm != nullptr && oterm->is_used() && cdb_is_connected(oterm) &&
            test(static_cast<int>(oterm->get_any_usage_as())))
            out.push_back(oterm);
    }
}

void VANTE_HALVEXV_DESIGN::walk_bonding(CDB_ATOM_OTERM* start_oterm, CDB_ATOM_NODE* start_atom,
                                        int index) {
    MEM_STL_VECTOR<CDB_ATOM_OTERM*> pending;
    // Holds the nodes already expanded in this call, so a loop in the netlist or two paths to one
    // node cannot make the walk run on. It is local, so the next call starts afresh.
    BXT_HASH<const CDB_ATOM_NODE*, bool> passed;
    if (start_atom != nullptr) {
        // The start atom is marked at once; if the walk came back to it through a loop, its
        // outputs would otherwise be queued a second time. It must be a pass-through kind, or
        // pass_through_outputs reports an error.
        passed.insert(std::make_pair(static_cast<const CDB_ATOM_NODE*>(start_atom), true));
        pass_through_outputs(start_atom, pending);
    }
    if (start_oterm != nullptr)
        pending.push_back(start_oterm);
    while (!pending.empty()) {
        // Taking from the end makes this a depth-first walk: what lies behind one output is
        // finished before its neighbour is begun.
        CDB_ATOM_OTERM* oterm = pending.back();
        pending.pop_back();
        // Later outputs are pushed first so that the walk visits them in terminal order.
        MEM_STL_VECTOR<CDB_ATOM_NODE*> through;
        for (auto it = oterm->begin_iterm_fanout(); it != oterm->end_iterm_fanout(); ++it) {
            CDB_ATOM_ITERM* iterm = *it;
            if (iterm == nullptr)
                continue;
            CDB_ATOM_NODE* node = iterm->get_my_node();
            const unsigned gid = node->get_location_index();
            // PLLs are left out because they get their own number in propagate_bonding_index and
            // must not take over that of the PLL driving them. Nodes without an element are not
            // numbered either, but they may still pass the index on below.
            if (!node->is_pll() && m_model.hssi_element_gid_exists(gid)) {
                VANTE_HSSI_ELEMENT& element = m_model.get_hssi_element_by_gid(gid);
                // An element that already has this index is neither set nor expanded again. This
                // matters when several outputs of one PLL lead to the same place, because each
                // output is a separate call with a new passed set.
                if (l_has_index(&element) &&
                    element.get_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX) == index)
                    continue;
                // A different index from an earlier PLL is overwritten, so where two PLLs reach
                // the same element the one numbered later wins.
                element.set_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX, index);
            }
            if (l_passes_through(node) && passed.count(node) == 0) {
                passed.insert(std::make_pair(static_cast<const CDB_ATOM_NODE*>(node), true));
                through.push_back(node);
            }
        }
        MEM_STL_VECTOR<CDB_ATOM_OTERM*> next;
        for (CDB_ATOM_NODE* node : through)
            pass_through_outputs(node, next);
        // For outputs A and B in terminal order, B is pushed first and A second, so A is popped
        // next and followed to its end before B.
        for (auto it = next.rbegin(); it != next.rend(); ++it)
            pending.push_back(*it);
    }
}

void VANTE_HALVEXV_DESIGN::set_bonding_index_on_fanout(CDB_ATOM_OTERM* oterm, int index) {
    walk_bonding(oterm, nullptr, index);
}

void VANTE_HALVEXV_DESIGN::propagate_bonding_index_through_element(CDB_ATOM_NODE* atom, int index) {
    // The index goes to what the atom's outputs reach. The atom's own element is not set at the
    // start, so a caller that wants it numbered has to do that itself.
    walk_bonding(nullptr, atom, index);
}

void VANTE_HALVEXV_DESIGN::propagate_cdb_atom_netlist_info_strip() {
    // The fetches by type in the propagation come after such a test that the device knows the
    // kind. Without strips there is nothing to match.
    if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(l_any(699)))
        return;
    for (VANTE_HSSI_ELEMENT* strip : m_model.get_hssi_elements_by_type(l_any(699))) {
        VANTE_INTERNAL_CHECK(strip->get_element_gid() != DEV_ILLEGAL_GLOBAL_ID);
        // ENUM 6 is sent down only when the upward match reports success, so that no value is
        // spread below a strip that could not settle on one.
        if (VANTE_HSSI_INFO_HELPERS::propagate_and_match_enum_data_upwards(strip, l_e(6)))
            VANTE_HSSI_INFO_HELPERS::propagate_enum_data_downwards(strip, l_e(6));
        VANTE_HSSI_INFO_HELPERS::propagate_and_match_bool_data_upwards(strip, l_b(22));
        // Has to run before propagate_bonding_index, which skips PCS and PMA channels that are not
        // populated.
        vante_hssi_match_populated_upwards(strip);
        VANTE_HSSI_INFO_HELPERS::propagate_and_match_enum_data_upwards(strip, l_e(12));
    }
}

void VANTE_HALVEXV_DESIGN::propagate_bonding_index() {
    // Starts at 1 so that no PLL shares the value 0, which is given to elements for which no PLL
    // number was found.
    int index = 1;
    // The order of the kinds fixes the numbering. With two eligible PLLs of kind 1743 and one of
    // 812, they become 1 and 2, then 3.
    for (int kind : {1743, 812, 1794}) {
        if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(l_any(kind)))
            continue;
        const ELEMENT_LIST plls = m_model.get_hssi_elements_by_type(l_any(kind));
        for (VANTE_HSSI_ELEMENT* pll : plls) {
            VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY key;
            pll->get_element_phys_impl_type(key);
            const int phys_impl = static_cast<int>(key.phys_impl);
            // PLLs that are unpopulated, have no atom or use physical implementation 469 or 473
            // take no number at all, so the sequence has no gaps.
            if (!l_populated(pll) || !pll->is_valid_atom_enum(l_atom0) || phys_impl == 469 ||
                phys_impl == 473)
                continue;
            // The value 14 comes from the PLL reader, which stores it when the input at port 2895
            // is in use.
            if (pll->is_valid_enum_enum(l_e(2)) && pll->get_enum_data(l_e(2)) == 14)
                continue;
            CDB_ATOM_NODE* atom = pll->get_atom_data(l_atom0);
            if (!(atom != nullptr && vante_is_valid_power_atom(atom)))
                VANTE_INTERNAL_ERROR("atom != NULL && vante_is_valid_power_atom(atom)");
            // Set directly, since walk_bonding steps over PLL nodes. All outputs of this atom are
            // then walked with the same index, so what they drive counts as one bonded group.
            pll->set_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX, index);
            for (auto it = atom->begin_oterm(); it != atom->end_oterm(); ++it) {
                CDB_ATOM_OTERM* oterm = *it;
                if (oterm != nullptr && oterm->is_used() && cdb_is_connected(oterm))
                    set_bonding_index_on_fanout(oterm, index);
            }
            ++index;
        }
    }

    if (VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(l_any(823)))
        for (VANTE_HSSI_ELEMENT* pcs : m_model.get_hssi_elements_by_type(l_any(823)))
            if (l_populated(pcs))
                number_pcs_channel(pcs);

    if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(l_any(822)))
        return;
    for (VANTE_HSSI_ELEMENT* pma : m_model.get_hssi_elements_by_type(l_any(822))) {
        if (!l_populated(pma))
            continue;
        const ELEMENT_LIST rx_buf_vector = l_kids(pma, 1781);
        VANTE_INTERNAL_CHECK(rx_buf_vector.size() == 1);
        VANTE_HSSI_ELEMENT* rx_buf = rx_buf_vector[0];
        // An RX buffer the walk has already numbered keeps its index, and its deserializer is then
        // not looked at in this loop.
        if (!l_populated(rx_buf) || l_has_index(rx_buf))
            continue;
        const ELEMENT_LIST tx_ser_vector = l_kids(pma, 1785);
        VANTE_INTERNAL_CHECK(tx_ser_vector.size() == 1);
        // The RX side takes over the number of the channel's serializer. With no populated,
        // numbered serializer it gets 0.
        int i = 0;
        if (l_populated(tx_ser_vector[0]) && l_has_index(tx_ser_vector[0]))
            i = tx_ser_vector[0]->get_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX);
        rx_buf->set_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX, i);
        const ELEMENT_LIST rx_deser_vector = l_kids(pma, 1782);
        VANTE_INTERNAL_CHECK(rx_deser_vector.size() == 1);
        // The deserializer is filled in only where it has no index yet, so a number from the walk
        // is not replaced.
        if (l_populated(rx_deser_vector[0]) && !l_has_index(rx_deser_vector[0]))
            rx_deser_vector[0]->set_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX, i);
    }
}

void VANTE_HALVEXV_DESIGN::number_pcs_channel(VANTE_HSSI_ELEMENT* pcs) {
    // Both coordinates are needed, because the PMA channel is found by position and not by a link
    // between the two elements.
    if (!(pcs->is_valid_int_enum(DEV_POWER_HSSI_INT_LOCATION_X) &&
          pcs->is_valid_int_enum(DEV_POWER_HSSI_INT_LOCATION_Y)))
        VANTE_INTERNAL_ERROR("hssi_pcs_channel->is_valid_int_enum(DEV_POWER_HSSI_INT_"
                             "LOCATION_X) && hssi_pcs_channel->is_valid_int_enum(DEV_"
                             "POWER_HSSI_INT_LOCATION_Y)");
    VANTE_HSSI_ELEMENT* hssi_pma_channel = nullptr;
    if (VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(l_any(822))) {
        for (VANTE_HSSI_ELEMENT* pma : m_model.get_hssi_elements_by_type(l_any(822))) {
            if (!(pma->is_valid_int_enum(DEV_POWER_HSSI_INT_LOCATION_X) &&
                  pma->is_valid_int_enum(DEV_POWER_HSSI_INT_LOCATION_Y)))
                VANTE_INTERNAL_ERROR("hssi_pma_channel_temp->is_valid_int_enum(DEV_POWER_HSSI_INT_"
                                     "LOCATION_X) && hssi_pma_channel_temp->is_valid_int_enum(DEV_"
                                     "POWER_HSSI_INT_LOCATION_Y)");
            // The channels belong together when X and Y are both equal. The first match is taken,
            // and finding none is an error since the serializer could not be reached.
            if (pma->get_int_data(DEV_POWER_HSSI_INT_LOCATION_X) ==
                    pcs->get_int_data(DEV_POWER_HSSI_INT_LOCATION_X) &&
                pma->get_int_data(DEV_POWER_HSSI_INT_LOCATION_Y) ==
                    pcs->get_int_data(DEV_POWER_HSSI_INT_LOCATION_Y)) {
                hssi_pma_channel = pma;
                break;
            }
        }
    }
    VANTE_INTERNAL_CHECK(hssi_pma_channel != NULL);

    // The RX list names the counterparts of this one, and the twin lookup further down pairs them:
    // 825 with 828, 1774 with 1775, and 826 with 829.
    static const int all_tx_kinds[] = {828, 1775, 829};
    static const int all_rx_kinds[] = {825, 1774, 826};
    static const int eight_g_tx_kinds[] = {1775};
    static const int eight_g_rx_kinds[] = {1774};
    // Families with only the 8G PCS need the shorter lists, because the loops below insist on
    // exactly one child of each listed kind.
    const bool eight_g = m_family.eight_g_pcs_only;
    const int* tx_begin = eight_g ? eight_g_tx_kinds : all_tx_kinds;
    const int* tx_end = eight_g ? eight_g_tx_kinds + 1 : all_tx_kinds + 3;
    const int* rx_begin = eight_g ? eight_g_rx_kinds : all_rx_kinds;
    const int* rx_end = eight_g ? eight_g_rx_kinds + 1 : all_rx_kinds + 3;

    // The TX side is numbered before the RX side, which copies its index from here. Swapping the
    // loops would leave the RX elements at 0.
    for (const int* kind = tx_begin; kind != tx_end; ++kind) {
        const ELEMENT_LIST tx_pcs_vector = l_kids(pcs, *kind);
        VANTE_INTERNAL_CHECK(tx_pcs_vector.size() == 1);
        VANTE_HSSI_ELEMENT* tx_pcs = tx_pcs_vector[0];
        if (!l_populated(tx_pcs))
            continue;
        const ELEMENT_LIST tx_ser_vector = l_kids(hssi_pma_channel, 1785);
        // A serializer left unpopulated by its RTC assignment has no number to give: the TX
        // PCS keeps its own, else takes 0.
        if (m_family.numbers_rtc_serializer_channels && tx_ser_vector.size() == 1 &&
            l_true(tx_ser_vector[0], 54)) {
            if (!l_has_index(tx_pcs))
                tx_pcs->set_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX, 0);
            continue;
        }
        // A populated TX PCS must have a single populated and numbered serializer in its PMA
        // channel; otherwise its clock source is unknown and the error is raised.
        if (!((tx_ser_vector.size() == 1) && l_populated(tx_ser_vector[0]) &&
              l_has_index(tx_ser_vector[0])))
            VANTE_INTERNAL_ERROR(
                "(tx_ser_vector.size() == 1) && "
                "tx_ser_vector[0]->is_valid_bool_enum(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED) && "
                "tx_ser_vector[0]->get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED) && "
                "tx_ser_vector[0]->is_valid_int_enum(DEV_POWER_HSSI_INT_BONDING_INDEX)");
        const int tx_ser_bonding_index =
            tx_ser_vector[0]->get_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX);
        // An index that the walk has already given is checked and not overwritten: the PCS and its
        // serializer must be on the same PLL, so 2 against 3 is an error.
        if (!l_has_index(tx_pcs))
            tx_pcs->set_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX, tx_ser_bonding_index);
        else if (!(tx_pcs->get_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX) == tx_ser_bonding_index))
            VANTE_INTERNAL_ERROR("tx_pcs_vector[0]->get_int_data(DEV_POWER_HSSI_INT_BONDING_"
                                 "INDEX) == tx_ser_bonding_index");
    }
    for (const int* kind = rx_begin; kind != rx_end; ++kind) {
        const ELEMENT_LIST rx_pcs_vector = l_kids(pcs, *kind);
        VANTE_INTERNAL_CHECK(rx_pcs_vector.size() == 1);
        VANTE_HSSI_ELEMENT* rx_pcs = rx_pcs_vector[0];
        // An index that the walk has left on the RX PCS wins over its TX twin.
        if (!l_populated(rx_pcs) || l_has_index(rx_pcs))
            continue;
        int twin = 0;
        if (*kind == 825)
            twin = 828;
        else if (*kind == 826)
            twin = 829;
        else if (*kind == 1774)
            twin = 1775;
        else
            VANTE_INTERNAL_ERROR("Unhandled RX PCS type");
        const ELEMENT_LIST twins = l_kids(pcs, twin);
        // A missing, unpopulated or unnumbered twin gives 0, for instance when only the receive
        // half of the channel is in use.
        int i = 0;
        if (twins.size() == 1 && l_populated(twins[0]) && l_has_index(twins[0]))
            i = twins[0]->get_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX);
        rx_pcs->set_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX, i);
    }
}

void VANTE_HALVEXV_DESIGN::propagate_cdb_atom_netlist_info(const STRIP_VOLTAGES& strip_voltages) {
    // Order matters in this method: matching the strips settles the populated flags that the
    // numbering and the voltage rules test, and the supply rows are built last, after the strip
    // callback has run.
    propagate_cdb_atom_netlist_info_strip();
    propagate_bonding_index();

    CMP_FACADE* facade = vante_lib_get_cmp_facade();
    VOLTAGE_OPTION_TABLE voltage_options(61);
    VOLTAGE_TABLE voltages(61);
    CUT_VOLTAGE_UTIL::read_voltage_options_from_acf(facade, &voltage_options);
    CUT_VOLTAGE_UTIL::read_voltages_from_acf(facade, &voltages);

    if (VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(l_any(699))) {
        const ELEMENT_LIST strips = m_model.get_hssi_elements_by_type(l_any(699));
        for (VANTE_HSSI_ELEMENT* strip : strips) {
            const unsigned gid = strip->get_element_gid();
            VANTE_INTERNAL_CHECK(gid != DEV_ILLEGAL_GLOBAL_ID);
            // Each family passes its own rule in. It runs for every strip before the first supply
            // row is read.
            strip_voltages(voltages, voltage_options, strip);
        }
    }

    // Supply 24 (and, where the family reads it so, 62) is the banked VCCEHT supply, 23 (and 63)
    // the one of ENUM 6.
    const bool twins = m_family.rows_for_62_and_63;
    for (VANTE_HSSI_ELEMENT* element : m_model.get_hssi_elements()) {
        const unsigned gid = element->get_element_gid();
        if (gid == DEV_ILLEGAL_GLOBAL_ID)
            continue;
        for (DEV_POWER_SUPPLY_ENUM s : CUT_VOLTAGE_UTIL::get_power_supplies_of_element(gid)) {
            const int supply = static_cast<int>(s);
            if (supply == 12)
                continue;
            // Supply 62 is treated like 24 only for families that have the row flag. For others it
            // gets a plain row with bank 0.
            const bool vcceht = supply == 24 || (twins && supply == 62);
            const DEV_POWER_REGION_ENUM region = element->get_power_region_of_element(gid, s);
            // Bank 0 is used unless the supply is banked, the family uses banks and the element
            // has INT 13.
            unsigned bank = 0;
            if (m_family.rows_use_bank && vcceht && element->is_valid_int_enum(l_i(13)))
                bank = static_cast<unsigned>(element->get_int_data(l_i(13)));
            const int v = CUT_VOLTAGE_UTIL::get_voltage(facade, s, region, bank);
            // One row is added for each supply except 12. An element with supplies 12, 23 and 24
            // gets two rows, {23, v} and {24, v}, each with its own voltage value.
            element->append_2d_int_data(static_cast<DEV_POWER_HSSI_2D_INT_DATA_ENUM>(0),
                                        {supply, v});
            // Replaces the ENUM 6 that the strip step may have spread, now from the voltage of
            // this element's own supply. If an element has both 23 and 63, the later one in its
            // supply list remains.
            if (supply == 23 || (twins && supply == 63))
                element->set_enum_data(l_e(6),
                                       static_cast<int>(CUT_VOLTAGE_UTIL::get_voltage_enum(v)));
            if (m_family.rows_use_bank && vcceht)
                element->set_enum_data(DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE,
                                       static_cast<int>(CUT_VOLTAGE_UTIL::get_voltage_enum(v)));
        }
    }
}

void VANTE_HALVEXV_DESIGN::propagate_voltage_info_from_cdb_atom_netlist_strip(
    const VOLTAGE_OPTION_TABLE& voltage_options, VANTE_HSSI_ELEMENT* strip) {
    VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY hssi_strip_key;
    strip->get_element_phys_impl_type(hssi_strip_key);
    // Only strips may be passed in, because the rules below read the flags and child kinds of a
    // strip.
    VANTE_INTERNAL_CHECK(hssi_strip_key.element == DEV_ELEMENT_HSSI_STRIP);
    CDB_CHIP_DB_ENTRY* chip = vante_lib_get_cdb_chip_db_entry();
    if (!(chip != nullptr))
        VANTE_INTERNAL_ERROR("chip != NULL");
    const bool bonded = l_true(strip, 0);
    const bool populated = l_populated(strip);
    // Collects over the whole supply loop whether any option supply had its option set. The rule
    // for kind 820 below needs the final answer, so it must stay after the loop.
    bool option_hit = false;
    const unsigned gid = strip->get_element_gid();
    const int* option_supplies = m_family.option_supplies;
    const int* option_supplies_end = option_supplies + m_family.num_option_supplies;
    for (DEV_POWER_SUPPLY_ENUM s : CUT_VOLTAGE_UTIL::get_power_supplies_of_element(gid)) {
        const int supply = static_cast<int>(s);
        const DEV_POWER_REGION_ENUM region = strip->get_power_region_of_element(gid, s);
        if (std::find(option_supplies, option_supplies_end, supply) != option_supplies_end) {
            // Translates the region into the option to look up: region 0 reads option type 4,
            // region 1 type 0 and region 2 type 1.
            int option_type = 0;
            switch (static_cast<int>(region)) {
            case 0:
                option_type = 4;
                break;
            case 1:
                option_type = 0;
                break;
            case 2:
                option_type = 1;
                break;
            default:
                VANTE_INTERNAL_ERROR("Unknown power region.");
            }
            auto it = voltage_options.find(static_cast<DEV_VOLTAGE_OPTION_TYPE_ENUM>(option_type));
            // A missing entry counts as not set, and an entry with a value other than 1 does too.
            // The end test must come first, since the iterator cannot be read otherwise.
            const bool hit = it != voltage_options.end() && static_cast<int>(it->second) == 1;
            if (hit)
                option_hit = true;
            // The voltage is set to 0 unless the strip is used, or is bonded with the option set.
            // An unused but bonded strip with the option keeps its supply; the same strip without
            // the option, or an unbonded one with it, is set to 0.
            if (!(populated || (hit && bonded)))
                chip->set_power_region_voltage(s, region, 0, 0);
        } else if (supply == 19 && m_family.hip_supply_rule) {
            // Reached only when supply 19 is not in the family's option list, because the list is
            // tested first.
            apply_hip_supply_rule(strip, s, region);
        }
    }
    if (m_family.switches_off_820) {
        for (VANTE_HSSI_ELEMENT* child : l_kids(strip, 820)) {
            // The condition depends on the strip and not on the child, so either every child of
            // this kind is switched off or none is.
            if (populated || (option_hit && bonded))
                continue;
            // The region is looked up for supply 24 and then used for 48 as well, so both supplies
            // are set to 0 in the same region.
            const DEV_POWER_REGION_ENUM r =
                child->get_power_region_of_element(child->get_element_gid(), l_supply(24));
            chip->set_power_region_voltage(l_supply(48), r, 0, 0);
            chip->set_power_region_voltage(l_supply(24), r, 0, 0);
        }
    }
    // Called after the zeroing above, so that a voltage forced here is not overwritten by these
    // rules for this strip.
    vante_lib_force_chip_db_entry_voltage_from_ini();
}

void VANTE_HALVEXV_DESIGN::apply_hip_supply_rule(VANTE_HSSI_ELEMENT* strip,
                                                 DEV_POWER_SUPPLY_ENUM supply,
                                                 DEV_POWER_REGION_ENUM region) {
    // Only the two die halves have an option of their own. Region 0, which the option supplies
    // accept, is an error for this supply.
    int option_id = 0;
    if (static_cast<int>(region) == 1)
        option_id = 1403;
    else if (static_cast<int>(region) == 2)
        option_id = 1404;
    else
        VANTE_INTERNAL_ERROR("Unknown power region.");
    bool use_option = false;
    CMP_FACADE* facade = vante_lib_get_cmp_facade();
    // A missing facade, option set or option ends in a null pointer and not in an error, and
    // use_option then stays false.
    const HDB_OPTION_INTERFACE* options =
        facade != nullptr ? facade->get_cmp_action_pt_instance() : nullptr;
    const HDB_OPTION* option = options != nullptr
                                   ? HDB_STRING_OPTION::get_string_option(
                                         options, static_cast<ACF_VARIABLE_TYPE_ENUM>(option_id))
                                   : nullptr;
    // The text is tested for being a known voltage option before it is converted, so an unknown
    // setting counts as not set. Only the option value 1 turns the flag on.
    if (option != nullptr &&
        dstr_exists_dev_voltage_option_enum_by_string(option->get_value_str()) &&
        dstr_get_dev_voltage_option_enum_by_string(option->get_value_str()) == 1)
        use_option = true;
    const ELEMENT_LIST dpips = l_kids(strip, 821);
    for (VANTE_HSSI_ELEMENT* dpip_element : dpips) {
        if (!(dpip_element != nullptr))
            VANTE_INTERNAL_ERROR("dpip_element != NULL");
        // One HIP is enough to keep the supply for the whole strip: a populated one, or a bonded
        // one when the option is set. The early return skips the switch-off below.
        for (VANTE_HSSI_ELEMENT* hip : l_kids(dpip_element, 1854))
            if (l_populated(hip) || (use_option && l_true(hip, 0)))
                return;
    }
    // A strip without children of kind 821 has no HIP to judge by, so its voltage is left alone
    // and not set to 0.
    if (!dpips.empty())
        vante_lib_get_cdb_chip_db_entry()->set_power_region_voltage(supply, region, 0, 0);
}
