// The first-generation transceiver model: fake channel elements under the quads, bonded flags,
// the block readers, the netlist propagation with its bonding numbers, and the switching off of
// the supplies of idle strips.
#include "power/vante/vante_orrin_hssi_info.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicetext/dstr_voltage_option.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_program/cmp_facade.h"
#include "power/vante/vante_hssi_keys.h"
#include "power/vante/vante_hssi_strip_match.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_orrin_readers.h"
#include "power/vante/vante_sa_data.h"

#include <string>
#include <vector>

namespace {

// A key pairs an element kind with a physical implementation. l_any(kind) leaves the
// implementation open, while l_key fixes both.
typedef VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY KEY;
typedef VANTE_HSSI_INFO_HELPERS HELPERS;

// The element's associated elements of a kind (any implementation); none when the family's map
// has no such type.
VANTE_HSSI_ELEMENT::ELEMENT_LIST l_associated(VANTE_HSSI_ELEMENT* e, int kind) {
    // Device families differ in the element kinds they know, so the type is looked up before it is
    // used. The empty list lets callers loop without a special case.
    if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(l_any(kind)))
        return VANTE_HSSI_ELEMENT::ELEMENT_LIST();
    return e->get_associated_elements(l_any(kind));
}

} // namespace

VANTE_ORRIN_HSSI_INFO::VANTE_ORRIN_HSSI_INFO() = default;
VANTE_ORRIN_HSSI_INFO::~VANTE_ORRIN_HSSI_INFO() = default;
VANTE_ORRIN_HSSI_INFO::VANTE_ORRIN_HSSI_INFO(const VANTE_ORRIN_HSSI_INFO& other) = default;
// Only the base part is assigned. A field added to this class has to be copied here by hand,
// although the copy constructor above would pick it up by itself.
VANTE_ORRIN_HSSI_INFO& VANTE_ORRIN_HSSI_INFO::operator=(const VANTE_ORRIN_HSSI_INFO& other) {
    VANTE_HSSI_INFO::operator=(other);
    return *this;
}

void VANTE_ORRIN_HSSI_INFO::build_hssi_info_from_device_database(DEV_DEVICE* device) {
    DYGR_PLACE_INFO* place_info = vante_hssi_checked_place_info(device, VANTE_SOURCE_PATH);
    DEV_DIE_INFO* die_info = device->get_die_info();

    // The die data is loaded only if it is not there yet, and the flag makes sure that only a load
    // made here is undone further down. Data that someone else loaded stays in place.
    const bool loaded_here = !die_info->is_data_loaded(1);
    if (loaded_here)
        die_info->load_data(1);
    // The type map comes before the elements and before the element_phys_impl_key_exists tests,
    // which ask it what the family has.
    VANTE_HSSI_ELEMENT::create_element_type_map(device);
    create_hssi_elements(device);
    const DYGR_PLACE_BLOCK_HIERARCHY_INFO* hierarchy = place_info->get_hierarchy_info();
    for (VANTE_HSSI_ELEMENT* element : get_hssi_elements()) {
        set_up_default_hierarchical_links(hierarchy, element);
        set_up_default_element_parameters(device, element);
    }
    // The key needs a named variable because create_fake_channel_elements takes it by non-const
    // reference, to which a temporary cannot bind.
    KEY quad_key = l_any(397);
    create_fake_channel_elements(device, quad_key);
    KEY ten_g_key = l_any(698);
    // Kind 698 is missing in some families, so its channels are made only where the type map knows
    // it. The quads above are handled without such a test.
    if (VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(ten_g_key))
        create_fake_channel_elements(device, ten_g_key);
    // This follows the creation of the fake channels because it walks the whole element list and
    // judges kinds 699 and 779 by their children.
    set_bonded_and_unbonded_element_info(device);
    // A device without basic info is recorded as DEV_DEVICE_INVALID instead of being dereferenced.
    const int device_enum = static_cast<int>(device->get_basic_info() != nullptr
                                                 ? device->get_basic_info()->get_device_enum()
                                                 : DEV_DEVICE_INVALID);
    // Only the two PMA kinds, 692 and 694, carry the device under enum key 8.
    for (VANTE_HSSI_ELEMENT* element : get_hssi_elements()) {
        KEY key;
        element->get_element_phys_impl_type(key);
        if (key.element == 692 || key.element == 694)
            element->set_enum_data(l_e(8), device_enum);
    }
    // Steps that read the die data belong above this line. The propagation below moves values
    // between elements only.
    if (loaded_here)
        die_info->unload_data(1);
    propagate_device_database_info();
    for (VANTE_HSSI_ELEMENT* element : get_hssi_elements())
        vante_lib_set_is_hssi_gid(element->get_element_gid(), true);
}

namespace {

// One constant for the whole file, initialised once and only read afterwards. Every forwarding
// method below hands it to its reader object.
const VANTE_ORRIN_FAMILY l_family = vante_orrin_family(VANTE_SOURCE_PATH);

} // namespace

// This method and the block readers below build a short-lived VANTE_ORRIN_READERS around this
// object and forward one call. The reader object is gone at the end of the statement, so results
// have to be stored in the elements or in this object.
void VANTE_ORRIN_HSSI_INFO::create_fake_channel_elements(
    DEV_DEVICE* device, VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& quad_key) {
    VANTE_ORRIN_READERS(*this, l_family).create_fake_channel_elements(device, quad_key);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                            CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).fill_in_hssi_info_from_cdb_atom(hssi_element, atom);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_pll(VANTE_HSSI_ELEMENT* e,
                                                                     CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).pll(e, atom);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_calibration_block(
    VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).calibration_block(e, atom);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).rx_pcs(e, atom);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).rx_pma(e, atom);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).tx_pcs(e, atom);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).tx_pma(e, atom);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).pcie_hip(e, atom);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_clock_divider(
    VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).clock_divider(e, atom);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider(
    VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    VANTE_ORRIN_READERS(*this, l_family).refclk_divider(e, atom);
}

// The one block reader that does not go through VANTE_ORRIN_READERS: a CMU atom is read by the I/O
// reader of this object.
void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_cmu(VANTE_HSSI_ELEMENT* e,
                                                                     CDB_ATOM_NODE* atom) {
    fill_in_hssi_info_from_cdb_atom_io(e, atom);
}

// Bool 0 says whether an element is bonded on this die. Most kinds are judged by their own global
// id, but strips (699) and channels (779) by their children. A strip with one enabled quad out of
// two counts as bonded.
void VANTE_ORRIN_HSSI_INFO::set_bonded_and_unbonded_element_info(DEV_DEVICE* device) {
    const DEV_DIE_INFO* die_info = vante_hssi_checked_die_info(device, VANTE_SOURCE_PATH);
    for (VANTE_HSSI_ELEMENT* element : get_hssi_elements()) {
        KEY key;
        element->get_element_phys_impl_type(key);
        bool bonded = false;
        if (key.element == 699 || key.element == 779) {
            // A strip looks at its quads (397), a channel at its transmit PMAs (694). Without such
            // children the flag stays false.
            const ELEMENT_LIST kids = l_kids(element, key.element == 699 ? 397 : 694);
            for (const VANTE_HSSI_ELEMENT* kid : kids) {
                const unsigned kid_gid = kid->get_element_gid();
                // An illegal id is an internal error and not a disabled element. Children after
                // the first enabled one are not looked at.
                VANTE_INTERNAL_CHECK(kid_gid != DEV_ILLEGAL_GLOBAL_ID);
                if (die_info->is_global_id_enabled(kid_gid)) {
                    bonded = true;
                    break;
                }
            }
        } else {
            const unsigned gid = element->get_element_gid();
            VANTE_INTERNAL_CHECK(gid != DEV_ILLEGAL_GLOBAL_ID);
            bonded = die_info->is_global_id_enabled(gid);
        }
        // The flag is written for false as well, so later validity tests on bool 0 succeed for
        // each element visited here.
        element->set_bool_data(l_b(0), bonded);
    }
}

void VANTE_ORRIN_HSSI_INFO::propagate_device_database_info() {
    propagate_strip_phys_impl_downwards();
}

// The order matters. The strip pass settles the populated flags and the quad pass settles int 13
// before the voltage step uses both. That step in turn gives int 13 to the blocks of kind 698, and
// the last loop reads it as the bank number.
void VANTE_ORRIN_HSSI_INFO::propagate_cdb_atom_netlist_info() {
    propagate_cdb_atom_netlist_info_strip();
    propagate_cdb_atom_netlist_info_quad();
    propagate_cdb_atom_netlist_info_channel();
    propagate_bonding_index();

    CMP_FACADE* facade = vante_lib_get_cmp_facade();
    VOLTAGE_OPTION_TABLE options(61);
    VOLTAGE_TABLE voltages(61);
    // Both tables must be readable. A failed read is an internal error, with no fallback to
    // default voltages.
    bool db_found = CUT_VOLTAGE_UTIL::read_voltage_options_from_acf(facade, &options);
    VANTE_INTERNAL_CHECK(db_found);
    db_found = CUT_VOLTAGE_UTIL::read_voltages_from_acf(facade, &voltages);
    VANTE_INTERNAL_CHECK(db_found);

    const ELEMENT_LIST strips = get_hssi_elements_by_type(l_any(699));
    for (VANTE_HSSI_ELEMENT* strip : strips) {
        const unsigned gid = strip->get_element_gid();
        VANTE_INTERNAL_CHECK(gid != DEV_ILLEGAL_GLOBAL_ID);
        propagate_voltage_info_from_cdb_atom_netlist_strip(voltages, options, strip);
    }

    for (VANTE_HSSI_ELEMENT* element : get_hssi_elements()) {
        const unsigned gid = element->get_element_gid();
        // Elements without a global id have no supplies to look up, so they are skipped here,
        // whereas a strip without one is an internal error above.
        if (gid == DEV_ILLEGAL_GLOBAL_ID)
            continue;
        for (DEV_POWER_SUPPLY_ENUM s : CUT_VOLTAGE_UTIL::get_power_supplies_of_element(gid)) {
            // Supply 12 is left out altogether: it gets no voltage row.
            if (s == 12)
                continue;
            const DEV_POWER_REGION_ENUM region =
                CUT_VOLTAGE_UTIL::get_power_region_of_element(gid, s);
            // Only supply 24 is asked per bank. An element whose int 13 is 3 asks for bank 3 of
            // supply 24 but for bank 0 of supply 23. Without a valid int 13, bank 0 serves for
            // supply 24 too.
            unsigned bank = 0;
            if (s == 24 && element->is_valid_int_enum(l_i(13)))
                bank = static_cast<unsigned>(element->get_int_data(l_i(13)));
            const int v = CUT_VOLTAGE_UTIL::get_voltage(facade, s, region, bank);
            // Each supply adds one row of supply and voltage, so an element on supplies 23 and 24
            // ends up with two rows from this loop.
            element->append_2d_int_data(static_cast<DEV_POWER_HSSI_2D_INT_DATA_ENUM>(0),
                                        VANTE_HSSI_ELEMENT::INT_ROW{static_cast<int>(s), v});
            // Supplies 23 and 24 are also kept as voltage enums under keys 6 and 7. For key 6 this
            // replaces whatever the strip pass spread over the elements earlier.
            if (s == 23)
                element->set_enum_data(l_e(6),
                                       static_cast<int>(CUT_VOLTAGE_UTIL::get_voltage_enum(v)));
            if (s == 24)
                element->set_enum_data(l_e(7),
                                       static_cast<int>(CUT_VOLTAGE_UTIL::get_voltage_enum(v)));
        }
    }
}

void VANTE_ORRIN_HSSI_INFO::propagate_cdb_atom_netlist_info_strip() {
    const ELEMENT_LIST strips = get_hssi_elements_by_type(l_any(699));
    for (VANTE_HSSI_ELEMENT* strip : strips) {
        const unsigned gid = strip->get_element_gid();
        VANTE_INTERNAL_CHECK(gid != DEV_ILLEGAL_GLOBAL_ID);
        // The value is first gathered from the elements below the strip and sent back down only if
        // that step reports success.
        if (HELPERS::propagate_and_match_enum_data_upwards(strip, l_e(6)))
            HELPERS::propagate_enum_data_downwards(strip, l_e(6));
        // This has to run before the voltage step, which decides by the strip's populated flag
        // whether supplies are switched off.
        vante_hssi_match_populated_upwards(strip);
        HELPERS::propagate_and_match_enum_data_upwards(strip, l_e(12));
        // Only the first populated child of kind 589 gets bool 24, and the others are left
        // untouched. The loop stops there so that one block stands for the strip.
        for (VANTE_HSSI_ELEMENT* block : l_kids(strip, 589)) {
            if (l_true(block, 1)) {
                block->set_bool_data(l_b(24), true);
                break;
            }
        }
    }
}

void VANTE_ORRIN_HSSI_INFO::propagate_cdb_atom_netlist_info_quad() {
    const ELEMENT_LIST quads = get_hssi_elements_by_type(l_any(397));
    for (VANTE_HSSI_ELEMENT* quad : quads) {
        // Int 13 is matched up to the quad and then spread to the blocks below it, so that they
        // agree on one bank. Bool 22 goes upwards only.
        if (HELPERS::propagate_and_match_int_data_upwards(quad, l_i(13)))
            HELPERS::propagate_int_data_downwards(quad, l_i(13));
        HELPERS::propagate_and_match_bool_data_upwards(quad, l_b(22));
    }
}

namespace {

// BOOL `flag` := whether every present block of the two kinds is populated, on the blocks and the
// channel; each kind numbers 0 or 1 blocks.
void l_match_pair(VANTE_HSSI_ELEMENT* channel, int rx_kind, int tx_kind, int flag,
                  const char* count_text) {
    // Starting from true means that a channel without any block of either kind gets the flag set.
    // With a populated receiver and an unpopulated transmitter, both blocks and the channel get
    // false.
    bool both = true;
    MEM_STL_VECTOR<VANTE_HSSI_ELEMENT*> present;
    for (int kind : {rx_kind, tx_kind}) {
        const VANTE_HSSI_ELEMENT::ELEMENT_LIST list = l_associated(channel, kind);
        if (list.size() > 1)
            VANTE_INTERNAL_ERROR(count_text);
        for (VANTE_HSSI_ELEMENT* e : list) {
            present.push_back(e);
            if (!l_true(e, 1))
                both = false;
        }
    }
    // The result is known only after both kinds have been looked at, so the blocks are collected
    // first and marked in a second loop.
    for (VANTE_HSSI_ELEMENT* e : present)
        e->set_bool_data(l_b(flag), both);
    channel->set_bool_data(l_b(flag), both);
}

} // namespace

void VANTE_ORRIN_HSSI_INFO::propagate_cdb_atom_netlist_info_channel() {
    const ELEMENT_LIST channels = get_hssi_elements_by_type(l_any(779));
    for (VANTE_HSSI_ELEMENT* channel : channels) {
        // The PMA pair (692, 694) is recorded in bool 25 and the PCS pair (691, 693) in bool 26,
        // so a channel can match in one and not in the other.
        l_match_pair(channel, 692, 694, 25, "num_pma == 1");
        l_match_pair(channel, 691, 693, 26, "num_pcs == 1");
    }
}

void VANTE_ORRIN_HSSI_INFO::propagate_bonding_index() {
    // Numbers start at 1 because 0 is given below to receivers that have no number of their own.
    // The counter runs on across both stages: after three numbered PLLs in the first, the second
    // begins with 4.
    int index = 1;
    const KEY stages[2] = {l_any(194), l_key(50, 558)};
    for (const KEY& stage : stages) {
        if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(stage))
            continue;
        const ELEMENT_LIST plls = get_hssi_elements_by_type(stage);
        for (VANTE_HSSI_ELEMENT* pll : plls) {
            KEY key;
            pll->get_element_phys_impl_type(key);
            const DEV_POWER_HSSI_ATOM_DATA_ENUM atom_key =
                static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0);
            // PLLs that are unpopulated or have no atom are passed over, as are those with value
            // 14 under enum 2 and those of implementations 469 and 473. A skipped PLL uses up no
            // number.
            if (!l_true(pll, 1) || !pll->is_valid_atom_enum(atom_key))
                continue;
            if (pll->is_valid_enum_enum(l_e(2)) && pll->get_enum_data(l_e(2)) == 14)
                continue;
            if (key.phys_impl == 469 || key.phys_impl == 473)
                continue;
            CDB_ATOM_NODE* atom = pll->get_atom_data(atom_key);
            VANTE_INTERNAL_CHECK(atom != NULL && vante_is_valid_power_atom(atom));
            // The PLL takes its own number first, then the same number goes to whatever its output
            // drives. With an unconnected output the number is still used up, so numbers stay
            // unique but need not all appear on a channel.
            pll->set_int_data(l_i(12), index);
            CDB_ATOM_OTERM* output =
                atom->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(22), 0);
            if (output != nullptr && cdb_is_connected(output))
                set_bonding_index_on_fanout(output, index);
            ++index;
        }
    }

    // The channels are filled in after all PLLs, because the numbers copied here come from the
    // fanout step above.
    const ELEMENT_LIST channels = get_hssi_elements_by_type(l_any(779));
    for (VANTE_HSSI_ELEMENT* channel : channels) {
        if (!l_true(channel, 1))
            continue;
        const ELEMENT_LIST hssi_tx_pma_list = l_kids(channel, 694);
        // A populated channel must have exactly one transmit PMA, while its transmit PCS may be
        // absent.
        VANTE_INTERNAL_CHECK(hssi_tx_pma_list.size() == 1);
        VANTE_HSSI_ELEMENT* hssi_tx_pma = hssi_tx_pma_list[0];
        const ELEMENT_LIST hssi_tx_pcs_list = l_kids(channel, 693);
        if (hssi_tx_pcs_list.size() > 1)
            VANTE_INTERNAL_ERROR("hssi_tx_pcs_list.size() == 1");
        if (l_true(hssi_tx_pma, 1)) {
            // A populated transmit PMA must already hold a number at this point. Its PCS then
            // copies that number unless it has one of its own.
            VANTE_INTERNAL_CHECK(hssi_tx_pma->is_valid_int_enum(DEV_POWER_HSSI_INT_BONDING_INDEX));
            for (VANTE_HSSI_ELEMENT* tx_pcs : hssi_tx_pcs_list)
                if (l_true(tx_pcs, 1) && !tx_pcs->is_valid_int_enum(l_i(12)))
                    tx_pcs->set_int_data(l_i(12), hssi_tx_pma->get_int_data(l_i(12)));
        }
        const ELEMENT_LIST hssi_rx_pcs_list = l_kids(channel, 691);
        if (hssi_rx_pcs_list.size() > 1)
            VANTE_INTERNAL_ERROR("hssi_rx_pcs_list.size() == 1");
        // The receive PCS is settled before the receive PMA because the PMA copies from it. If
        // there is no numbered PCS, a populated PMA without a number gets 0.
        VANTE_HSSI_ELEMENT* rx_pcs = hssi_rx_pcs_list.empty() ? nullptr : hssi_rx_pcs_list[0];
        if (rx_pcs != nullptr && l_true(rx_pcs, 1) && !rx_pcs->is_valid_int_enum(l_i(12)))
            rx_pcs->set_int_data(l_i(12), 0);
        const ELEMENT_LIST hssi_rx_pma_list = l_kids(channel, 692);
        VANTE_INTERNAL_CHECK(hssi_rx_pma_list.size() == 1);
        VANTE_HSSI_ELEMENT* rx_pma = hssi_rx_pma_list[0];
        if (l_true(rx_pma, 1) && !rx_pma->is_valid_int_enum(l_i(12))) {
            const bool from_pcs = rx_pcs != nullptr && rx_pcs->is_valid_int_enum(l_i(12));
            rx_pma->set_int_data(l_i(12), from_pcs ? rx_pcs->get_int_data(l_i(12)) : 0);
        }
    }
}

// Switches off, by setting the voltage to 0, the supplies that an idle strip does not need. The
// voltage table is not used. The caller has to run the strip and quad passes first, since the
// decisions rest on their flags and bank numbers.
void VANTE_ORRIN_HSSI_INFO::propagate_voltage_info_from_cdb_atom_netlist_strip(
    const VOLTAGE_TABLE&, const VOLTAGE_OPTION_TABLE& voltage_options, VANTE_HSSI_ELEMENT* strip) {
    VANTE_INTERNAL_CHECK(strip != nullptr);
    KEY hssi_strip_key;
    strip->get_element_phys_impl_type(hssi_strip_key);
    VANTE_INTERNAL_CHECK(hssi_strip_key.element == DEV_ELEMENT_HSSI_STRIP);
    CDB_CHIP_DB_ENTRY* chip = vante_lib_get_cdb_chip_db_entry();
    const bool bonded = strip->is_valid_bool_enum(l_b(0)) && strip->get_bool_data(l_b(0));
    const bool populated = l_true(strip, 1);
    bool option_hit = false;
    const unsigned gid = strip->get_element_gid();
    for (DEV_POWER_SUPPLY_ENUM s : CUT_VOLTAGE_UTIL::get_power_supplies_of_element(gid)) {
        const DEV_POWER_REGION_ENUM region = CUT_VOLTAGE_UTIL::get_power_region_of_element(gid, s);
        // Supply 19 is decided by the hard IP blocks and a string option, the supplies in the next
        // branch by the strip itself and the voltage option table.
        if (s == 19) {
            bool use_option = false;
            int option_id = 0;
            if (region == 1)
                option_id = 1403;
            else if (region == 2)
                option_id = 1404;
            else
                VANTE_INTERNAL_ERROR("Unknown power region.");
            // A missing facade, option set or option leaves use_option false, and the supply then
            // depends on populated blocks alone.
            CMP_FACADE* facade = vante_lib_get_cmp_facade();
            const HDB_OPTION_INTERFACE* options =
                facade != nullptr ? facade->get_cmp_action_pt_instance() : nullptr;
            const HDB_OPTION* option =
                options != nullptr ? HDB_STRING_OPTION::get_string_option(
                                         options, static_cast<ACF_VARIABLE_TYPE_ENUM>(option_id))
                                   : nullptr;
            // The text is checked before it is converted, so an unknown option string counts as
            // not set.
            if (option != nullptr &&
                dstr_exists_dev_voltage_option_enum_by_string(option->get_value_str()))
                use_option =
                    dstr_get_dev_voltage_option_enum_by_string(option->get_value_str()) == 1;
            bool stays_on = false;
            // One block of kind 695 is enough to keep the supply on: a populated one, or a bonded
            // one while the option is set. With the option off, a bonded but unpopulated block
            // does not count.
            for (const VANTE_HSSI_ELEMENT* hip : l_kids(strip, 695)) {
                if (l_true(hip, 1) || (use_option && l_true(hip, 0))) {
                    stays_on = true;
                    break;
                }
            }
            if (!stays_on)
                chip->set_power_region_voltage(l_supply(19), region, 0, 0);
        } else if (s == 20 || s == 21 || s == 22 || s == 23 || s == 45) {
            // Regions 0, 1 and 2 map to option types 4, 0 and 1. Any other region is an internal
            // error.
            int option_type = 0;
            if (region == 0)
                option_type = 4;
            else if (region == 1)
                option_type = 0;
            else if (region == 2)
                option_type = 1;
            else
                VANTE_INTERNAL_ERROR("Unknown power region.");
            auto it = voltage_options.find(static_cast<DEV_VOLTAGE_OPTION_TYPE_ENUM>(option_type));
            // Each supply keeps to its own region's option; the quads below follow any hit.
            const bool hit = it != voltage_options.end() && it->second == 1;
            if (hit)
                option_hit = true;
            // A populated strip keeps its supplies whatever the option says. An unpopulated one
            // keeps a supply only if it is bonded and the option of that supply's region is 1.
            if (!(populated || (hit && bonded)))
                chip->set_power_region_voltage(s, region, 0, 0);
        }
    }

    const ELEMENT_LIST quads = l_kids(strip, 397);
    if (quads.empty())
        VANTE_INTERNAL_ERROR("top_quad != NULL && bottom_quad != NULL");
    VANTE_HSSI_ELEMENT* top_quad = nullptr;
    VANTE_HSSI_ELEMENT* bottom_quad = nullptr;
    for (VANTE_HSSI_ELEMENT* quad : quads) {
        // This uses option_hit, which gathers hits over all supplies, so the quads can be handled
        // only after the supply loop is complete.
        if (!(populated || (option_hit && bonded))) {
            const DEV_POWER_REGION_ENUM r = CUT_VOLTAGE_UTIL::get_power_region_of_element(
                quad->get_element_gid(), l_supply(24));
            // Supplies 48 and 24 are switched off together, both in the region found for supply 24
            // and in the quad's own bank.
            const unsigned bank = static_cast<unsigned>(quad->get_int_data(l_i(13)));
            chip->set_power_region_voltage(l_supply(48), r, 0, bank);
            chip->set_power_region_voltage(l_supply(24), r, 0, bank);
        }
        // Int 11 serves as the vertical position. On equal values the first quad found is kept,
        // and a single quad is both top and bottom.
        if (quad->is_valid_int_enum(l_i(11))) {
            const int y = quad->get_int_data(l_i(11));
            if (top_quad == nullptr || y > top_quad->get_int_data(l_i(11)))
                top_quad = quad;
            if (bottom_quad == nullptr || y < bottom_quad->get_int_data(l_i(11)))
                bottom_quad = quad;
        }
    }
    // Reached when no quad has a position. The distances below need both ends.
    if (!(top_quad != nullptr && bottom_quad != nullptr))
        VANTE_INTERNAL_ERROR("top_quad != NULL && bottom_quad != NULL");

    const KEY ten_g_key = l_any(698);
    if (VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(ten_g_key)) {
        const int top_y = top_quad->get_int_data(l_i(11));
        const int bottom_y = bottom_quad->get_int_data(l_i(11));
        for (VANTE_HSSI_ELEMENT* block : strip->get_child_elements(ten_g_key)) {
            if (!block->is_valid_int_enum(l_i(11)))
                continue;
            const int y = block->get_int_data(l_i(11));
            // The differences are formed larger minus smaller to give plain distances. With the
            // top quad at 60, the bottom quad at 10 and a block at 40, they are 20 and 30, so the
            // block goes with the top quad. A tie goes to the bottom quad.
            const int to_top = y > top_y ? y - top_y : top_y - y;
            const int to_bottom = y > bottom_y ? y - bottom_y : bottom_y - y;
            VANTE_HSSI_ELEMENT* nearer = to_bottom <= to_top ? bottom_quad : top_quad;
            if (!nearer->is_valid_int_enum(l_i(13)))
                continue;
            // The block takes over the nearer quad's bank and passes it on to its own children, so
            // that the caller's loop asks for supply 24 in that same bank.
            block->set_int_data(l_i(13), nearer->get_int_data(l_i(13)));
            HELPERS::propagate_int_data_downwards(block, l_i(13));
        }
    }
    // Called after the last voltage this method sets, and so once for each strip. Moving it up
    // would let the zeros above be written after it.
    vante_lib_force_chip_db_entry_voltage_from_ini();
}
