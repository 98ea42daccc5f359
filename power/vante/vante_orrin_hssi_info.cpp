// The first-generation transceiver model: fake channel elements under the quads, bonded flags,
// the block readers, the netlist propagation with its bonding numbers, and the switching off of
// the supplies of idle strips.
#include "power/vante/vante_orrin_hssi_info.h"

#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicetext/dstr_voltage_option.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_program/cmp_facade.h"
#include "power/vante/vante_hssi_strip_match.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"

#include <string>
#include <vector>

namespace {

typedef VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY KEY;
typedef VANTE_HSSI_INFO_HELPERS HELPERS;

KEY l_key(int element, int phys_impl) {
    return KEY(static_cast<DEV_ELEMENT_ENUM>(element), static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl));
}
KEY l_any(int element) {
    return l_key(element, VANTE_HSSI_ANY_PHYS_IMPL);
}
DEV_POWER_HSSI_BOOL_DATA_ENUM l_b(int k) {
    return static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(k);
}
DEV_POWER_HSSI_INT_DATA_ENUM l_i(int k) {
    return static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ENUM_DATA_ENUM l_e(int k) {
    return static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(k);
}
DEV_POWER_HSSI_DOUBLE_DATA_ENUM l_d(int k) {
    return static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(k);
}
DEV_POWER_HSSI_ITERM_DATA_ENUM l_it(int k) {
    return static_cast<DEV_POWER_HSSI_ITERM_DATA_ENUM>(k);
}
DEV_POWER_SUPPLY_ENUM l_supply(int s) {
    return static_cast<DEV_POWER_SUPPLY_ENUM>(s);
}

// Whether a datum is valid and true.
bool l_true(const VANTE_HSSI_ELEMENT* e, int k) {
    return e->is_valid_bool_enum(l_b(k)) && e->get_bool_data(l_b(k));
}

// The element's children / associated elements of a kind (any implementation); none when the
// family's map has no such type.
VANTE_HSSI_ELEMENT::ELEMENT_LIST l_kids(VANTE_HSSI_ELEMENT* e, int kind) {
    if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(l_any(kind)))
        return VANTE_HSSI_ELEMENT::ELEMENT_LIST();
    return e->get_child_elements(l_any(kind));
}
VANTE_HSSI_ELEMENT::ELEMENT_LIST l_associated(VANTE_HSSI_ELEMENT* e, int kind) {
    if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(l_any(kind)))
        return VANTE_HSSI_ELEMENT::ELEMENT_LIST();
    return e->get_associated_elements(l_any(kind));
}

CGA_INTERFACE* l_cga() {
    CGA_INTERFACE* cga = cga_current_interface();
    VANTE_INTERNAL_CHECK(cga != nullptr);
    return cga;
}

// Atom parameter reads; an unreadable parameter keeps the start value.
int l_enum(CDB_ATOM_NODE* atom, int id) {
    BXT_ENUM_TYPE value;
    l_cga()->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(id), value);
    return value.get_value();
}
bool l_bool(CDB_ATOM_NODE* atom, int id, bool start = false) {
    bool value = start;
    l_cga()->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), value);
    return value;
}
int l_int(CDB_ATOM_NODE* atom, int id, int start) {
    int value = start;
    l_cga()->get_int_data(atom, static_cast<CGA_INT_DATA_ENUM>(id), value);
    return value;
}
int l_int2(CDB_ATOM_NODE* atom, int id, int start = 0) {
    int value = start;
    l_cga()->get_int2_data(atom, static_cast<CGA_INT2_DATA_ENUM>(id), value);
    return value;
}

CDB_ATOM_ITERM* l_in(CDB_ATOM_NODE* atom, int port) {
    return atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(port), 0);
}

// The clock terminal of a port that must carry activity.
CDB_ATOM_ITERM* l_required_clock(CDB_ATOM_NODE* atom, int port, const char* text) {
    CDB_ATOM_ITERM* term = l_in(atom, port);
    if (!::vante_is_valid_power_term(term))
        VANTE_INTERNAL_ERROR(text);
    return term;
}

// The common ending of a reader.
void l_finish(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom, CDB_ATOM_ITERM* clock) {
    e->set_iterm_data(l_it(0), clock);
    e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), atom);
    e->set_bool_data(l_b(1), true);
}

int l_channel_bonding(CDB_ATOM_NODE* atom) {
    const int value = l_enum(atom, 63);
    return value >= 0 && value <= 7 ? value : 0;
}

DEV_DIE_INFO* l_checked_die(DEV_DEVICE* device) {
    if (!(device != nullptr))
        VANTE_INTERNAL_ERROR("dev_device != NULL");
    DEV_DIE_INFO* die_info = device->get_die_info();
    if (!(die_info != nullptr))
        VANTE_INTERNAL_ERROR("die_info != NULL");
    if (!(die_info->get_dygr_die_info() != nullptr))
        VANTE_INTERNAL_ERROR("dygr_die_info != NULL");
    return die_info;
}

} // namespace

VANTE_ORRIN_HSSI_INFO::VANTE_ORRIN_HSSI_INFO() = default;
VANTE_ORRIN_HSSI_INFO::~VANTE_ORRIN_HSSI_INFO() = default;
VANTE_ORRIN_HSSI_INFO::VANTE_ORRIN_HSSI_INFO(const VANTE_ORRIN_HSSI_INFO& other) = default;
VANTE_ORRIN_HSSI_INFO& VANTE_ORRIN_HSSI_INFO::operator=(const VANTE_ORRIN_HSSI_INFO& other) {
    VANTE_HSSI_INFO::operator=(other);
    return *this;
}

void VANTE_ORRIN_HSSI_INFO::build_hssi_info_from_device_database(DEV_DEVICE* device) {
    DEV_DIE_INFO* die_info = l_checked_die(device);
    DYGR_PLACE_INFO* place_info = die_info->get_dygr_die_info()->get_place_info();
    if (!(place_info != nullptr))
        VANTE_INTERNAL_ERROR("place_info != NULL");
    VANTE_INTERNAL_CHECK(place_info->is_data_loaded());

    const bool loaded_here = !die_info->is_data_loaded(1);
    if (loaded_here)
        die_info->load_data(1);
    VANTE_HSSI_ELEMENT::create_element_type_map(device);
    create_hssi_elements(device);
    const DYGR_PLACE_BLOCK_HIERARCHY_INFO* hierarchy = place_info->get_hierarchy_info();
    for (VANTE_HSSI_ELEMENT* element : get_hssi_elements()) {
        set_up_default_hierarchical_links(hierarchy, element);
        set_up_default_element_parameters(device, element);
    }
    KEY quad_key = l_any(397);
    create_fake_channel_elements(device, quad_key);
    KEY ten_g_key = l_any(698);
    if (VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(ten_g_key))
        create_fake_channel_elements(device, ten_g_key);
    set_bonded_and_unbonded_element_info(device);
    const int device_enum = static_cast<int>(device->get_basic_info() != nullptr
                                                 ? device->get_basic_info()->get_device_enum()
                                                 : DEV_DEVICE_INVALID);
    for (VANTE_HSSI_ELEMENT* element : get_hssi_elements()) {
        KEY key;
        element->get_element_phys_impl_type(key);
        if (key.element == 692 || key.element == 694)
            element->set_enum_data(l_e(8), device_enum);
    }
    if (loaded_here)
        die_info->unload_data(1);
    propagate_device_database_info();
    for (VANTE_HSSI_ELEMENT* element : get_hssi_elements())
        vante_lib_set_is_hssi_gid(element->get_element_gid(), true);
}

void VANTE_ORRIN_HSSI_INFO::create_fake_channel_elements(
    DEV_DEVICE* device, VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& quad_key) {
    create_fake_channel_elements_impl(device, quad_key, false);
}

void VANTE_ORRIN_HSSI_INFO::create_fake_channel_elements_impl(
    DEV_DEVICE* device, VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& quad_key, bool fennick_key) {
    DEV_DIE_INFO* die_info = l_checked_die(device);
    const DYGR_DIE_INFO* graph = die_info->get_dygr_die_info();
    VANTE_INTERNAL_CHECK(die_info->is_data_loaded(DEV_DIE_INFO_TYPE_PLACE));
    const KEY channel_any = l_any(779);
    // A copy: the loop appends to the model's element list.
    const ELEMENT_LIST quads = get_hssi_elements_by_type(quad_key);
    for (VANTE_HSSI_ELEMENT* quad : quads) {
        KEY q_key;
        quad->get_element_phys_impl_type(q_key);
        int n = get_num_hssi_elements();
        const ELEMENT_LIST tx_pmas = l_kids(quad, 694);
        for (VANTE_HSSI_ELEMENT* tx_pma : tx_pmas) {
            KEY key;
            tx_pma->get_element_phys_impl_type(key);
            key.element = static_cast<DEV_ELEMENT_ENUM>(779);
            VANTE_HSSI_ELEMENT* channel =
                new (VANTE_MEM_TAG) VANTE_HSSI_ELEMENT(device, DEV_ILLEGAL_GLOBAL_ID, n, key);
            channel->set_bool_data(l_b(27), true);
            get_hssi_elements().push_back(channel);
            get_hssi_elements_by_type(key).push_back(channel);
            if (key.phys_impl != channel_any.phys_impl)
                get_hssi_elements_by_type(channel_any).push_back(channel);
            quad->add_child_element(channel);
            quad->add_associated_element(channel);
            channel->set_parent_element(quad);
            channel->add_associated_element(quad);
            quad->add_child_element(channel_any, channel);
            quad->add_associated_element(channel_any, channel);
            channel->add_associated_element(l_any(q_key.element), quad);
            ++n;
        }
        const ELEMENT_LIST children = quad->get_child_elements();
        for (VANTE_HSSI_ELEMENT* child : children) {
            KEY x_key;
            child->get_element_phys_impl_type(x_key);
            if (x_key.element == 779 || x_key.element == 587)
                continue;
            const unsigned element_gid = child->get_element_gid();
            VANTE_INTERNAL_CHECK(element_gid != DEV_ILLEGAL_GLOBAL_ID);
            bool flag = false;
            if (!graph->get_bool_datum(element_gid, 4, flag))
                flag = false;
            int index = 0;
            if (!graph->get_int_datum(element_gid, 14, index))
                index = 0;
            KEY key = fennick_key            ? l_key(779, 1)
                      : q_key.element == 698 ? l_key(779, 460)
                      : flag                 ? l_key(779, 459)
                                             : l_key(779, 458);
            if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(key))
                continue;
            ELEMENT_LIST& channels = quad->get_child_elements(key);
            // A channel index beyond the quad's channels leaves the block unattached.
            if (index < 0 || static_cast<size_t>(index) >= channels.size())
                continue;
            VANTE_HSSI_ELEMENT* channel = channels[static_cast<size_t>(index)];
            channel->add_child_element(child);
            channel->add_associated_element(child);
            channel->add_child_element(l_any(x_key.element), child);
            channel->add_associated_element(l_any(x_key.element), child);
            child->set_parent_element(channel);
            child->add_associated_element(channel);
            child->add_associated_element(channel_any, channel);
            if (x_key.element == 694) {
                DEV_LOCATION location;
                die_info->get_location(element_gid, location);
                const int x = location[static_cast<DEV_LOCATION_ENUM>(13)];
                const int y = location[static_cast<DEV_LOCATION_ENUM>(14)];
                VANTE_INTERNAL_CHECK(x >= 0 && y >= 0);
                channel->set_int_data(l_i(10), x);
                channel->set_int_data(l_i(11), y);
            }
        }
    }
}

void VANTE_ORRIN_HSSI_INFO::set_bonded_and_unbonded_element_info(DEV_DEVICE* device) {
    const DEV_DIE_INFO* die_info = l_checked_die(device);
    for (VANTE_HSSI_ELEMENT* element : get_hssi_elements()) {
        KEY key;
        element->get_element_phys_impl_type(key);
        bool bonded = false;
        if (key.element == 699 || key.element == 779) {
            const ELEMENT_LIST kids = l_kids(element, key.element == 699 ? 397 : 694);
            for (const VANTE_HSSI_ELEMENT* kid : kids) {
                const unsigned kid_gid = kid->get_element_gid();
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
        element->set_bool_data(l_b(0), bonded);
    }
}

void VANTE_ORRIN_HSSI_INFO::propagate_device_database_info() {
    propagate_strip_phys_impl_downwards();
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                            CDB_ATOM_NODE* cdb_atom) {
    VANTE_INTERNAL_CHECK(hssi_element != NULL);
    VANTE_INTERNAL_CHECK(cdb_atom != NULL);
    KEY key;
    hssi_element->get_element_phys_impl_type(key);
    switch (static_cast<int>(key.element)) {
    case 163:
        fill_in_hssi_info_from_cdb_atom_io(hssi_element, cdb_atom);
        break;
    case 194:
        fill_in_hssi_info_from_cdb_atom_hssi_pll(hssi_element, cdb_atom);
        break;
    case 587:
        fill_in_hssi_info_from_cdb_atom_hssi_cmu(hssi_element, cdb_atom);
        break;
    case 589:
        fill_in_hssi_info_from_cdb_atom_hssi_calibration_block(hssi_element, cdb_atom);
        break;
    case 691:
        fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs(hssi_element, cdb_atom);
        break;
    case 692:
        fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(hssi_element, cdb_atom);
        break;
    case 693:
        fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs(hssi_element, cdb_atom);
        break;
    case 694:
        fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(hssi_element, cdb_atom);
        break;
    case 695:
        fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip(hssi_element, cdb_atom);
        break;
    case 696:
        fill_in_hssi_info_from_cdb_atom_hssi_clock_divider(hssi_element, cdb_atom);
        break;
    case 1786:
        fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider(hssi_element, cdb_atom);
        break;
    default:
        VANTE_INTERNAL_ERROR(
            "Missing case when attempting to copy CDB atom data to power HSSI elements.");
    }
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pma(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(5), l_enum(atom, 68));
    e->set_enum_data(l_e(0), l_enum(atom, 73));
    e->set_enum_data(l_e(10), 24);
    e->set_enum_data(l_e(12), 21);
    e->set_enum_data(l_e(4), l_enum(atom, 97));
    e->set_enum_data(l_e(3), l_enum(atom, 96));
    const int adaptive = l_enum(atom, 61);
    e->set_bool_data(l_b(18), adaptive == 1 || adaptive == 2);
    e->set_int_data(l_i(9), l_int2(atom, 120));
    e->set_bool_data(l_b(19), l_bool(atom, 205));
    e->set_bool_data(l_b(17), l_bool(atom, 371));
    e->set_bool_data(l_b(28), false);
    l_finish(e, atom, l_required_clock(atom, 678, "::vante_is_valid_power_term(clk_port)"));
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pma(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(5), l_enum(atom, 69));
    e->set_enum_data(l_e(0), l_enum(atom, 73));
    e->set_enum_data(l_e(10), 24);
    e->set_enum_data(l_e(12), 21);
    const int ids[4] = {115, 113, 114, 112};
    for (int k = 0; k < 4; ++k)
        e->set_int_data(l_i(5 + k), l_int2(atom, ids[k]));
    e->set_enum_data(l_e(4), l_enum(atom, 97));
    e->set_bool_data(l_b(20), true);
    e->set_bool_data(l_b(17), l_bool(atom, 371));
    e->set_int_data(l_i(9), l_int2(atom, 121));
    e->set_bool_data(l_b(29), l_bool(atom, 422));
    int port = 0;
    switch (l_int2(atom, 228)) {
    case 0:
        port = 689;
        break;
    case 1:
        port = 480;
        break;
    case 2:
        port = 691;
        break;
    case 3:
        port = 693;
        break;
    case 4:
        port = 686;
        break;
    default:
        VANTE_INTERNAL_ERROR("No serializer clock found for HSSI TX PMA.");
    }
    l_finish(e, atom, l_required_clock(atom, port, "::vante_is_valid_power_term(clk_port)"));
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_tx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(0), l_enum(atom, 73));
    e->set_enum_data(l_e(13), l_channel_bonding(atom));
    const bool b = l_bool(atom, 327);
    e->set_bool_data(l_b(31), b);
    const int mode_8b10b = l_enum(atom, 48);
    e->set_bool_data(l_b(13), !b && (mode_8b10b == 1 || mode_8b10b == 2));
    e->set_bool_data(l_b(5), l_bool(atom, 57));
    e->set_bool_data(l_b(15), !l_bool(atom, 56, true));
    e->set_int_data(l_i(4), l_int2(atom, 38, 0));
    e->set_bool_data(l_b(16), l_bool(atom, 377));
    int port = 0;
    switch (l_enum(atom, 49)) {
    case 0:
        port = 489;
        break;
    case 1:
        port = 455;
        break;
    default:
        VANTE_INTERNAL_ERROR("No refclk clock found for HSSI TX PCS.");
    }
    CDB_ATOM_ITERM* refclk = l_required_clock(atom, port, "::vante_is_valid_power_term(refclk)");
    e->set_iterm_data(l_it(0), refclk);
    e->set_bool_data(l_b(22), true);
    e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), atom);
    e->set_bool_data(l_b(1), true);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_rx_pcs(VANTE_HSSI_ELEMENT* e,
                                                                        CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(0), l_enum(atom, 73));
    e->set_enum_data(l_e(13), l_channel_bonding(atom));
    const bool b = l_bool(atom, 327);
    e->set_bool_data(l_b(31), b);
    std::string text;
    l_cga()->get_string_data(atom, static_cast<CGA_STRING_DATA_ENUM>(0), text);
    e->set_bool_data(l_b(10), !text.empty() && !b);
    e->set_bool_data(l_b(30), l_bool(atom, 186) && !b);
    e->set_bool_data(l_b(11), l_bool(atom, 166) && !b);
    const int rate_match = l_enum(atom, 54);
    e->set_bool_data(l_b(12), !b && rate_match >= 1 && rate_match <= 4);
    const int mode_8b10b = l_enum(atom, 53);
    e->set_bool_data(l_b(13), !b && (mode_8b10b == 1 || mode_8b10b == 2));
    e->set_bool_data(l_b(5), l_bool(atom, 57));
    e->set_bool_data(l_b(14), l_enum(atom, 98) != 0 && !b);
    e->set_bool_data(l_b(15), !l_bool(atom, 334, true));
    e->set_int_data(l_i(4), l_int2(atom, 38, 0));
    e->set_bool_data(l_b(16), l_bool(atom, 377));
    int port = 0;
    switch (l_enum(atom, 59)) {
    case 0:
        port = 27;
        break;
    case 1:
        port = 489;
        break;
    case 2:
        port = 455;
        break;
    case 4:
        port = 201;
        break;
    default:
        VANTE_INTERNAL_ERROR("No refclk clock found for HSSI RX PCS.");
    }
    l_finish(e, atom, l_required_clock(atom, port, "::vante_is_valid_power_term(refclk)"));
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_pcie_hip(VANTE_HSSI_ELEMENT* e,
                                                                          CDB_ATOM_NODE* atom) {
    std::vector<bool> bits;
    l_cga()->get_bit_vector_data(atom, static_cast<CGA_BIT_VECTOR_DATA_ENUM>(2), bits);
    int clear_bits = 0;
    for (bool bit : bits)
        clear_bits += bit ? 0 : 1;
    e->set_int_data(l_i(0), clear_bits);
    e->set_int_data(l_i(1), (l_bool(atom, 299) ? 1 : 0) + (l_bool(atom, 300) ? 1 : 0));
    e->set_bool_data(l_b(2), l_bool(atom, 288));
    e->set_bool_data(l_b(3), !l_bool(atom, 283, true));
    e->set_bool_data(l_b(4), !l_bool(atom, 287, true));
    e->set_int_data(l_i(2), l_int2(atom, 255, 1));
    CDB_ATOM_ITERM* pma_clk = l_required_clock(atom, l_bool(atom, 339) ? 714 : 715,
                                               "::vante_is_valid_power_term(pma_clk_port)");
    e->set_iterm_data(l_it(1), pma_clk);
    CDB_ATOM_ITERM* aux = l_in(atom, 602);
    const bool aux_valid = ::vante_is_valid_power_term(aux);
    if (aux_valid)
        e->set_iterm_data(l_it(2), aux);
    CDB_ATOM_ITERM* core_clk = nullptr;
    switch (l_enum(atom, 100)) {
    case 0:
        core_clk = l_in(atom, 716);
        break;
    case 1:
        core_clk = pma_clk;
        break;
    case 2:
        core_clk = l_in(atom, 717);
        break;
    default:
        VANTE_INTERNAL_ERROR("Invalid clock input selection in HSSI HIP!");
    }
    if (!::vante_is_valid_power_term(core_clk))
        VANTE_INTERNAL_ERROR("::vante_is_valid_power_term(core_clk_port)");
    e->set_iterm_data(l_it(3), core_clk);
    e->set_iterm_data(l_it(0), core_clk);
    VANTE_SA_DATA* sa_data = get_sa_data();
    VANTE_INTERNAL_CHECK(sa_data != nullptr);
    const double p = static_cast<double>(sa_data->get_toggle_rate_of_term(pma_clk));
    const double c = static_cast<double>(sa_data->get_toggle_rate_of_term(core_clk));
    const double a = aux_valid ? static_cast<double>(sa_data->get_toggle_rate_of_term(aux)) : 0.0;
    if (c > 0) {
        e->set_double_data(l_d(0), p / c);
        e->set_double_data(l_d(1), 1.0);
        e->set_double_data(l_d(2), a / c);
    } else {
        e->set_double_data(l_d(0), 0.0);
        e->set_double_data(l_d(1), 0.0);
        e->set_double_data(l_d(2), 0.0);
    }
    e->set_bool_data(l_b(23), true);
    e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), atom);
    e->set_bool_data(l_b(1), true);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_clock_divider(
    VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(1), l_enum(atom, 92));
    int port = 0;
    switch (l_int2(atom, 163)) {
    case 0:
        port = 762;
        break;
    case 1:
        port = 763;
        break;
    default:
        VANTE_INTERNAL_ERROR("Invalid clock input selection in HSSI clock divider!");
    }
    CDB_ATOM_ITERM* term = l_in(atom, port);
    l_finish(e, atom, ::vante_is_valid_power_term(term) ? term : nullptr);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_pll(VANTE_HSSI_ELEMENT* e,
                                                                     CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(2), l_enum(atom, 35));
    const int m = l_int(atom, 314, 1);
    CDB_ATOM_OTERM* output = nullptr;
    const int ports[6][2] = {{22, 0}, {22, 1}, {22, 2}, {22, 3}, {4139, 0}, {22, 4}};
    for (const auto& port : ports) {
        CDB_ATOM_OTERM* term = atom->get_output_term_by_type(
            static_cast<DB_OUTPUT_PORT_TYPE>(port[0]), static_cast<u16>(port[1]));
        if (::vante_is_valid_power_term(term, false)) {
            output = term;
            break;
        }
    }
    if (output != nullptr) {
        e->set_oterm_data(static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(0), output);
        e->set_int_data(l_i(3), m);
        e->set_enum_data(l_e(11), l_enum(atom, 20));
        VANTE_SA_DATA* sa_data = get_sa_data();
        VANTE_INTERNAL_CHECK(sa_data != nullptr);
        e->set_double_data(l_d(3), static_cast<double>(sa_data->get_toggle_rate_of_term(output)));
        e->set_bool_data(l_b(1), true);
    } else {
        e->set_bool_data(l_b(1), false);
    }
    e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), atom);
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_refclk_divider(
    VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    e->set_bool_data(l_b(6), l_bool(atom, 154));
    l_finish(e, atom, l_required_clock(atom, 69, "::vante_is_valid_power_term(clk_port)"));
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_calibration_block(
    VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    e->set_bool_data(l_b(7), l_bool(atom, 178));
    e->set_bool_data(l_b(8), l_bool(atom, 83));
    e->set_bool_data(l_b(9), l_bool(atom, 82));
    l_finish(e, atom, l_required_clock(atom, 7, "::vante_is_valid_power_term(clk_port)"));
}

void VANTE_ORRIN_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_hssi_cmu(VANTE_HSSI_ELEMENT* e,
                                                                     CDB_ATOM_NODE* atom) {
    fill_in_hssi_info_from_cdb_atom_io(e, atom);
}

void VANTE_ORRIN_HSSI_INFO::propagate_cdb_atom_netlist_info() {
    propagate_cdb_atom_netlist_info_strip();
    propagate_cdb_atom_netlist_info_quad();
    propagate_cdb_atom_netlist_info_channel();
    propagate_bonding_index();

    CMP_FACADE* facade = vante_lib_get_cmp_facade();
    VOLTAGE_OPTION_TABLE options(61);
    VOLTAGE_TABLE voltages(61);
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
        if (gid == DEV_ILLEGAL_GLOBAL_ID)
            continue;
        for (DEV_POWER_SUPPLY_ENUM s : CUT_VOLTAGE_UTIL::get_power_supplies_of_element(gid)) {
            if (s == 12)
                continue;
            const DEV_POWER_REGION_ENUM region =
                CUT_VOLTAGE_UTIL::get_power_region_of_element(gid, s);
            unsigned bank = 0;
            if (s == 24 && element->is_valid_int_enum(l_i(13)))
                bank = static_cast<unsigned>(element->get_int_data(l_i(13)));
            const int v = CUT_VOLTAGE_UTIL::get_voltage(facade, s, region, bank);
            element->append_2d_int_data(static_cast<DEV_POWER_HSSI_2D_INT_DATA_ENUM>(0),
                                        VANTE_HSSI_ELEMENT::INT_ROW{static_cast<int>(s), v});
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
        if (HELPERS::propagate_and_match_enum_data_upwards(strip, l_e(6)))
            HELPERS::propagate_enum_data_downwards(strip, l_e(6));
        vante_hssi_match_populated_upwards(strip);
        HELPERS::propagate_and_match_enum_data_upwards(strip, l_e(12));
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
    for (VANTE_HSSI_ELEMENT* e : present)
        e->set_bool_data(l_b(flag), both);
    channel->set_bool_data(l_b(flag), both);
}

} // namespace

void VANTE_ORRIN_HSSI_INFO::propagate_cdb_atom_netlist_info_channel() {
    const ELEMENT_LIST channels = get_hssi_elements_by_type(l_any(779));
    for (VANTE_HSSI_ELEMENT* channel : channels) {
        l_match_pair(channel, 692, 694, 25, "num_pma == 1");
        l_match_pair(channel, 691, 693, 26, "num_pcs == 1");
    }
}

void VANTE_ORRIN_HSSI_INFO::propagate_bonding_index() {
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
            if (!l_true(pll, 1) || !pll->is_valid_atom_enum(atom_key))
                continue;
            if (pll->is_valid_enum_enum(l_e(2)) && pll->get_enum_data(l_e(2)) == 14)
                continue;
            if (key.phys_impl == 469 || key.phys_impl == 473)
                continue;
            CDB_ATOM_NODE* atom = pll->get_atom_data(atom_key);
            VANTE_INTERNAL_CHECK(atom != NULL && vante_is_valid_power_atom(atom));
            pll->set_int_data(l_i(12), index);
            CDB_ATOM_OTERM* output =
                atom->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(22), 0);
            if (output != nullptr && cdb_is_connected(output))
                set_bonding_index_on_fanout(output, index);
            ++index;
        }
    }

    const ELEMENT_LIST channels = get_hssi_elements_by_type(l_any(779));
    for (VANTE_HSSI_ELEMENT* channel : channels) {
        if (!l_true(channel, 1))
            continue;
        const ELEMENT_LIST hssi_tx_pma_list = l_kids(channel, 694);
        VANTE_INTERNAL_CHECK(hssi_tx_pma_list.size() == 1);
        VANTE_HSSI_ELEMENT* hssi_tx_pma = hssi_tx_pma_list[0];
        const ELEMENT_LIST hssi_tx_pcs_list = l_kids(channel, 693);
        if (hssi_tx_pcs_list.size() > 1)
            VANTE_INTERNAL_ERROR("hssi_tx_pcs_list.size() == 1");
        if (l_true(hssi_tx_pma, 1)) {
            VANTE_INTERNAL_CHECK(hssi_tx_pma->is_valid_int_enum(DEV_POWER_HSSI_INT_BONDING_INDEX));
            for (VANTE_HSSI_ELEMENT* tx_pcs : hssi_tx_pcs_list)
                if (l_true(tx_pcs, 1) && !tx_pcs->is_valid_int_enum(l_i(12)))
                    tx_pcs->set_int_data(l_i(12), hssi_tx_pma->get_int_data(l_i(12)));
        }
        const ELEMENT_LIST hssi_rx_pcs_list = l_kids(channel, 691);
        if (hssi_rx_pcs_list.size() > 1)
            VANTE_INTERNAL_ERROR("hssi_rx_pcs_list.size() == 1");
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
        if (s == 19) {
            bool use_option = false;
            int option_id = 0;
            if (region == 1)
                option_id = 1403;
            else if (region == 2)
                option_id = 1404;
            else
                VANTE_INTERNAL_ERROR("Unknown power region.");
            CMP_FACADE* facade = vante_lib_get_cmp_facade();
            const HDB_OPTION_INTERFACE* options =
                facade != nullptr ? facade->get_cmp_action_pt_instance() : nullptr;
            const HDB_OPTION* option =
                options != nullptr ? HDB_STRING_OPTION::get_string_option(
                                         options, static_cast<ACF_VARIABLE_TYPE_ENUM>(option_id))
                                   : nullptr;
            if (option != nullptr &&
                dstr_exists_dev_voltage_option_enum_by_string(option->get_value_str()))
                use_option =
                    dstr_get_dev_voltage_option_enum_by_string(option->get_value_str()) == 1;
            bool stays_on = false;
            for (const VANTE_HSSI_ELEMENT* hip : l_kids(strip, 695)) {
                if (l_true(hip, 1) || (use_option && l_true(hip, 0))) {
                    stays_on = true;
                    break;
                }
            }
            if (!stays_on)
                chip->set_power_region_voltage(l_supply(19), region, 0, 0);
        } else if (s == 20 || s == 21 || s == 22 || s == 23 || s == 45) {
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
        if (!(populated || (option_hit && bonded))) {
            const DEV_POWER_REGION_ENUM r = CUT_VOLTAGE_UTIL::get_power_region_of_element(
                quad->get_element_gid(), l_supply(24));
            const unsigned bank = static_cast<unsigned>(quad->get_int_data(l_i(13)));
            chip->set_power_region_voltage(l_supply(48), r, 0, bank);
            chip->set_power_region_voltage(l_supply(24), r, 0, bank);
        }
        if (quad->is_valid_int_enum(l_i(11))) {
            const int y = quad->get_int_data(l_i(11));
            if (top_quad == nullptr || y > top_quad->get_int_data(l_i(11)))
                top_quad = quad;
            if (bottom_quad == nullptr || y < bottom_quad->get_int_data(l_i(11)))
                bottom_quad = quad;
        }
    }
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
            const int to_top = y > top_y ? y - top_y : top_y - y;
            const int to_bottom = y > bottom_y ? y - bottom_y : bottom_y - y;
            VANTE_HSSI_ELEMENT* nearer = to_bottom <= to_top ? bottom_quad : top_quad;
            if (!nearer->is_valid_int_enum(l_i(13)))
                continue;
            block->set_int_data(l_i(13), nearer->get_int_data(l_i(13)));
            HELPERS::propagate_int_data_downwards(block, l_i(13));
        }
    }
    vante_lib_force_chip_db_entry_voltage_from_ini();
}
