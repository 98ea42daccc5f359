// The block readers and the fake-channel step of the first-generation transceiver models, shared
// by ORRIN, Gorrel and Fennick. Where a family reads differently from ORRIN, the family's row
// (m_family) decides.
#include "power/vante/vante_orrin_readers.h"

#include "hostlib_atomaccess/cga.h"
#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "power/vante/vante_hssi_element.h"
#include "power/vante/vante_hssi_keys.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"

#include <string>
#include <vector>

// The readers run on behalf of a family: their internal errors and allocation tags name the
// family's source, not this one. Only members of VANTE_ORRIN_READERS report.
#undef VANTE_SOURCE_PATH
// The path expands to a member access, so a check or a tagged allocation only compiles inside a
// member function. Free helpers such as l_finish cannot report and rely on their callers to have
// validated the arguments.
#define VANTE_SOURCE_PATH (m_family.source_path)

namespace {

typedef VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY KEY;
typedef VANTE_HSSI_ELEMENT::ELEMENT_LIST ELEMENT_LIST;

// The common ending of a reader.
void l_finish(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom, CDB_ATOM_ITERM* clock) {
    e->set_iterm_data(l_it(0), clock);
    e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), atom);
    e->set_bool_data(l_b(1), true);
}

} // namespace

// Starts from a row that refuses kind 50, accepts 696 and 1786, writes 21 as ENUM 12 of both PMAs
// and takes the non-Fennick branches. A family that differs changes the fields of the returned
// value.
VANTE_ORRIN_FAMILY vante_orrin_family(const char* source_path) {
    VANTE_ORRIN_FAMILY family;
    family.source_path = source_path;
    family.reads_general_pll = false;
    family.reads_clock_dividers = true;
    family.pma_enum_12 = 21;
    family.fennick_blocks = false;
    return family;
}

// Takes no start value, unlike the other parameter readers: if the interface leaves value
// untouched, the result is what a default-constructed BXT_ENUM_TYPE holds.
int VANTE_ORRIN_READERS::enum_param(CDB_ATOM_NODE* atom, int id) const {
    CGA_INTERFACE* cga = cga_current_interface();
    VANTE_INTERNAL_CHECK(cga != nullptr);
    BXT_ENUM_TYPE value;
    cga->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(id), value);
    return value.get_value();
}
// The getter's own result is not looked at, so start is what the caller sees whenever the getter
// writes nothing. Callers that negate the parameter pass true, so that an unwritten one ends up
// false: !bool_param(atom, 56, true) then gives false.
bool VANTE_ORRIN_READERS::bool_param(CDB_ATOM_NODE* atom, int id, bool start) const {
    CGA_INTERFACE* cga = cga_current_interface();
    VANTE_INTERNAL_CHECK(cga != nullptr);
    bool value = start;
    cga->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), value);
    return value;
}
int VANTE_ORRIN_READERS::int_param(CDB_ATOM_NODE* atom, int id, int start) const {
    CGA_INTERFACE* cga = cga_current_interface();
    VANTE_INTERNAL_CHECK(cga != nullptr);
    int value = start;
    cga->get_int_data(atom, static_cast<CGA_INT_DATA_ENUM>(id), value);
    return value;
}
// The id is a CGA_INT2_DATA_ENUM number, a separate numbering from the one int_param uses, so an
// id cannot be moved from one reader to the other.
int VANTE_ORRIN_READERS::int2_param(CDB_ATOM_NODE* atom, int id, int start) const {
    CGA_INTERFACE* cga = cga_current_interface();
    VANTE_INTERNAL_CHECK(cga != nullptr);
    int value = start;
    cga->get_int2_data(atom, static_cast<CGA_INT2_DATA_ENUM>(id), value);
    return value;
}

// For readers that cannot go on without their clock. The text is the message of the internal
// error, so callers pass the condition in terms of their own clock, which tells the failing
// reader's report apart.
CDB_ATOM_ITERM* VANTE_ORRIN_READERS::required_clock(CDB_ATOM_NODE* atom, int port,
                                                    const char* text) const {
    CDB_ATOM_ITERM* term = l_in(atom, port);
    if (!::vante_is_valid_power_term(term))
        VANTE_INTERNAL_ERROR(text);
    return term;
}

// Values 0 to 7 pass unchanged and anything else counts as 0, without an error: 5 stays 5, while 8
// and -1 become 0.
int VANTE_ORRIN_READERS::channel_bonding(CDB_ATOM_NODE* atom) const {
    const int value = enum_param(atom, 63);
    return value >= 0 && value <= 7 ? value : 0;
}

// pcie_hip and pll call this for toggle rates, so the model needs its sa_data before elements of
// those kinds are read; the other readers here do not ask for it.
VANTE_SA_DATA* VANTE_ORRIN_READERS::sa_data() const {
    VANTE_SA_DATA* sa_data = m_model.get_sa_data();
    VANTE_INTERNAL_CHECK(sa_data != nullptr);
    return sa_data;
}

// The element half of the key alone picks the reader; the physical implementation plays no part.
// Kind 779 has no case, so the channels made by create_fake_channel_elements must not be passed
// in: they would end in the default error.
void VANTE_ORRIN_READERS::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT* hssi_element,
                                                          CDB_ATOM_NODE* cdb_atom) {
    VANTE_INTERNAL_CHECK(hssi_element != NULL);
    VANTE_INTERNAL_CHECK(cdb_atom != NULL);
    KEY key;
    hssi_element->get_element_phys_impl_type(key);
    switch (static_cast<int>(key.element)) {
    // Kind 50 shares the reader of kind 194, but only for families whose row allows it; for the
    // others it is as unknown as a kind with no case.
    case 50:
        if (!m_family.reads_general_pll)
            VANTE_INTERNAL_ERROR(
                "Missing case when attempting to copy CDB atom data to power HSSI elements.");
        pll(hssi_element, cdb_atom);
        break;
    case 163:
    case 587: // the CMU takes the generic block reader
        m_model.fill_in_hssi_info_from_cdb_atom_io(hssi_element, cdb_atom);
        break;
    case 194:
        pll(hssi_element, cdb_atom);
        break;
    case 589:
        calibration_block(hssi_element, cdb_atom);
        break;
    case 691:
        rx_pcs(hssi_element, cdb_atom);
        break;
    case 692:
        rx_pma(hssi_element, cdb_atom);
        break;
    case 693:
        tx_pcs(hssi_element, cdb_atom);
        break;
    case 694:
        tx_pma(hssi_element, cdb_atom);
        break;
    case 695:
        pcie_hip(hssi_element, cdb_atom);
        break;
    // One flag admits or refuses both divider kinds together; the split between their readers
    // follows after it.
    case 696:
    case 1786:
        if (!m_family.reads_clock_dividers)
            VANTE_INTERNAL_ERROR(
                "Missing case when attempting to copy CDB atom data to power HSSI elements.");
        if (key.element == 696)
            clock_divider(hssi_element, cdb_atom);
        else
            refclk_divider(hssi_element, cdb_atom);
        break;
    default:
        VANTE_INTERNAL_ERROR(
            "Missing case when attempting to copy CDB atom data to power HSSI elements.");
    }
}

// Where a family has no parameter for a datum, a constant is written instead of skipping the
// datum, so the element ends up with the same set of data in each family.
void VANTE_ORRIN_READERS::rx_pma(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    const bool fennick = m_family.fennick_blocks;
    e->set_enum_data(l_e(5), enum_param(atom, 68));
    e->set_enum_data(l_e(0), enum_param(atom, 73));
    e->set_enum_data(l_e(10), fennick ? 48 : 24);
    e->set_enum_data(l_e(12), m_family.pma_enum_12);
    e->set_enum_data(l_e(4), fennick ? 1 : enum_param(atom, 97));
    e->set_enum_data(l_e(3), enum_param(atom, 96));
    if (fennick) {
        e->set_bool_data(l_b(18), false);
    } else {
        // Values 1 and 2 of enum 61 raise BOOL 18, any other value clears it. The Fennick branch
        // does not read the parameter.
        const int adaptive = enum_param(atom, 61);
        e->set_bool_data(l_b(18), adaptive == 1 || adaptive == 2);
    }
    e->set_int_data(l_i(9), int2_param(atom, 120));
    e->set_bool_data(l_b(19), bool_param(atom, 205));
    // BOOL 17 and BOOL 28 are opposites in their source: 371 is read only outside Fennick and 521
    // only for Fennick, with false on the other side.
    e->set_bool_data(l_b(17), fennick ? false : bool_param(atom, 371));
    e->set_bool_data(l_b(28), fennick ? bool_param(atom, 521) : false);
    l_finish(e, atom, required_clock(atom, 678, "::vante_is_valid_power_term(clk_port)"));
}

void VANTE_ORRIN_READERS::tx_pma(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    const bool fennick = m_family.fennick_blocks;
    e->set_enum_data(l_e(5), enum_param(atom, 69));
    e->set_enum_data(l_e(0), enum_param(atom, 73));
    e->set_enum_data(l_e(10), fennick ? 48 : 24);
    e->set_enum_data(l_e(12), m_family.pma_enum_12);
    if (fennick) {
        // INT 5 and INT 7 have no source here and become 0; INT 6 and INT 8 use the same
        // parameters, 113 and 112, as the other families.
        e->set_int_data(l_i(5), 0);
        e->set_int_data(l_i(6), int2_param(atom, 113));
        e->set_int_data(l_i(7), 0);
        e->set_int_data(l_i(8), int2_param(atom, 112));
    } else {
        // The position in this array decides the target: 115 goes to INT 5, 113 to INT 6, 114 to
        // INT 7 and 112 to INT 8. Sorting the numbers would exchange the values.
        const int ids[4] = {115, 113, 114, 112};
        for (int k = 0; k < 4; ++k)
            e->set_int_data(l_i(5 + k), int2_param(atom, ids[k]));
    }
    e->set_enum_data(l_e(4), fennick ? 1 : enum_param(atom, 97));
    // Fennick reads the parameter with true as the start value, so an unwritten one agrees with
    // the constant used for the other families.
    e->set_bool_data(l_b(20), fennick ? bool_param(atom, 372, true) : true);
    e->set_bool_data(l_b(17), fennick ? false : bool_param(atom, 371));
    e->set_int_data(l_i(9), int2_param(atom, 121));
    e->set_bool_data(l_b(29), fennick ? false : bool_param(atom, 422));
    // The Fennick clock sits on one fixed port, so selector 228 is not read and its error cannot
    // occur.
    if (fennick) {
        l_finish(e, atom, required_clock(atom, 3012, "::vante_is_valid_power_term(clk_port)"));
        return;
    }
    int port = 0;
    // Parameter 228 selects the input port of the serializer clock, in no numeric order: selection
    // 3 gives port 693, selection 4 gives 686. The term on the chosen port must then also pass
    // required_clock.
    switch (int2_param(atom, 228)) {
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
    l_finish(e, atom, required_clock(atom, port, "::vante_is_valid_power_term(clk_port)"));
}

void VANTE_ORRIN_READERS::tx_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(0), enum_param(atom, 73));
    e->set_enum_data(l_e(13), channel_bonding(atom));
    // When this is true, BOOL 13 is forced to false whatever the 8b10b mode says; the other data
    // of this reader do not depend on it.
    const bool b = bool_param(atom, 327);
    e->set_bool_data(l_b(31), b);
    const int mode_8b10b = enum_param(atom, 48);
    e->set_bool_data(l_b(13), !b && (mode_8b10b == 1 || mode_8b10b == 2));
    e->set_bool_data(l_b(5), bool_param(atom, 57));
    e->set_bool_data(l_b(15), !bool_param(atom, 56, true));
    e->set_int_data(l_i(4), int2_param(atom, 38, 0));
    e->set_bool_data(l_b(16), bool_param(atom, 377));
    int port = 0;
    // The reference clock: selection 0 port 489; 1 (Fennick: 2) port 455.
    const int refclk_sel = enum_param(atom, 49);
    // The second valid selection differs by family and the two are not interchangeable: 2 outside
    // Fennick, or 1 on Fennick, raises the error.
    if (refclk_sel == 0)
        port = 489;
    else if (refclk_sel == (m_family.fennick_blocks ? 2 : 1))
        port = 455;
    else
        VANTE_INTERNAL_ERROR("No refclk clock found for HSSI TX PCS.");
    CDB_ATOM_ITERM* refclk = required_clock(atom, port, "::vante_is_valid_power_term(refclk)");
    // Stores the same three items as l_finish, with the family-dependent BOOL 22 set in between. A
    // change to the common ending has to be repeated here and in pcie_hip.
    e->set_iterm_data(l_it(0), refclk);
    e->set_bool_data(l_b(22), !m_family.fennick_blocks);
    e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), atom);
    e->set_bool_data(l_b(1), true);
}

void VANTE_ORRIN_READERS::rx_pcs(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(0), enum_param(atom, 73));
    e->set_enum_data(l_e(13), channel_bonding(atom));
    // When true, this clears BOOLs 10 to 14 and 30, whatever their own parameters say. BOOLs 5, 15
    // and 16 and INT 4 are still taken from the atom.
    const bool b = bool_param(atom, 327);
    e->set_bool_data(l_b(31), b);
    std::string text;
    cga_current_interface()->get_string_data(atom, static_cast<CGA_STRING_DATA_ENUM>(0), text);
    // Only whether string 0 has content matters; the text itself is not kept.
    e->set_bool_data(l_b(10), !text.empty() && !b);
    e->set_bool_data(l_b(30), bool_param(atom, 186) && !b);
    if (m_family.fennick_blocks) {
        e->set_bool_data(l_b(11), false);
        e->set_bool_data(l_b(12), bool_param(atom, 357) && !b);
    } else {
        e->set_bool_data(l_b(11), bool_param(atom, 166) && !b);
        // Rate match values 1 to 4 count as on. Fennick takes BOOL 12 from a plain flag, parameter
        // 357, and does not read this enum.
        const int rate_match = enum_param(atom, 54);
        e->set_bool_data(l_b(12), !b && rate_match >= 1 && rate_match <= 4);
    }
    const int mode_8b10b = enum_param(atom, 53);
    e->set_bool_data(l_b(13), !b && (mode_8b10b == 1 || mode_8b10b == 2));
    e->set_bool_data(l_b(5), bool_param(atom, 57));
    e->set_bool_data(l_b(14), enum_param(atom, 98) != 0 && !b);
    e->set_bool_data(l_b(15), !bool_param(atom, 334, true));
    e->set_int_data(l_i(4), int2_param(atom, 38, 0));
    e->set_bool_data(l_b(16), bool_param(atom, 377));
    int port = 0;
    // Selection 3 has no port and raises the error like any other unlisted value. The numbering is
    // not that of the TX PCS: port 489 is selection 1 here but selection 0 there.
    switch (enum_param(atom, 59)) {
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
    l_finish(e, atom, required_clock(atom, port, "::vante_is_valid_power_term(refclk)"));
}

void VANTE_ORRIN_READERS::pcie_hip(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    std::vector<bool> bits;
    cga_current_interface()->get_bit_vector_data(atom, static_cast<CGA_BIT_VECTOR_DATA_ENUM>(2),
                                                 bits);
    // Counts the bits that are false: 1, 0, 0, 1 gives 2, and an empty vector gives 0.
    int clear_bits = 0;
    for (bool bit : bits)
        clear_bits += bit ? 0 : 1;
    e->set_int_data(l_i(0), clear_bits);
    // Two independent flags are added up, so INT 1 ranges from 0 to 2.
    e->set_int_data(l_i(1), (bool_param(atom, 299) ? 1 : 0) + (bool_param(atom, 300) ? 1 : 0));
    e->set_bool_data(l_b(2), bool_param(atom, 288));
    e->set_bool_data(l_b(3), !bool_param(atom, 283, true));
    e->set_bool_data(l_b(4), !bool_param(atom, 287, true));
    e->set_int_data(l_i(2), int2_param(atom, 255, 1));
    CDB_ATOM_ITERM* pma_clk = required_clock(atom, bool_param(atom, 339) ? 714 : 715,
                                             "::vante_is_valid_power_term(pma_clk_port)");
    e->set_iterm_data(l_it(1), pma_clk);
    // This clock is optional. Without a valid term ITERM 2 is not set and the rate counts as 0
    // further down, which makes DOUBLE 2 zero.
    CDB_ATOM_ITERM* aux = l_in(atom, 602);
    const bool aux_valid = ::vante_is_valid_power_term(aux);
    if (aux_valid)
        e->set_iterm_data(l_it(2), aux);
    CDB_ATOM_ITERM* core_clk = nullptr;
    // Selection 1 reuses the PMA clock, which has passed required_clock. Selections 0 and 2 fetch
    // a term that nobody has checked yet, hence the validity test after the switch.
    switch (enum_param(atom, 100)) {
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
    // The core clock is stored twice: ITERM 3 sits beside the PMA and auxiliary clocks, while
    // ITERM 0 is where the other readers put their one clock.
    e->set_iterm_data(l_it(0), core_clk);
    VANTE_SA_DATA* sa_data = this->sa_data();
    const double p = static_cast<double>(sa_data->get_toggle_rate_of_term(pma_clk));
    const double c = static_cast<double>(sa_data->get_toggle_rate_of_term(core_clk));
    const double a = aux_valid ? static_cast<double>(sa_data->get_toggle_rate_of_term(aux)) : 0.0;
    // The rates are stored relative to the core clock. With rates of 500 for the PMA clock, 250
    // for the core clock and 125 for the auxiliary one, the doubles become 2.0, 1.0 and 0.5. An
    // idle core clock would divide by zero, so all three become 0, including DOUBLE 1, which is
    // otherwise 1.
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

void VANTE_ORRIN_READERS::clock_divider(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(1), enum_param(atom, 92));
    int port = 0;
    switch (int2_param(atom, 163)) {
    case 0:
        port = 762;
        break;
    case 1:
        port = 763;
        break;
    default:
        VANTE_INTERNAL_ERROR("Invalid clock input selection in HSSI clock divider!");
    }
    // A selector other than 0 or 1 is an error, but a missing clock on the selected port is not:
    // the element then keeps a null ITERM 0.
    CDB_ATOM_ITERM* term = l_in(atom, port);
    l_finish(e, atom, ::vante_is_valid_power_term(term) ? term : nullptr);
}

// Works from an output term instead of an input clock, so it does not use l_finish. BOOL 1 depends
// on whether an output was found.
void VANTE_ORRIN_READERS::pll(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    e->set_enum_data(l_e(2), enum_param(atom, 35));
    const int m = int_param(atom, 314, 1);
    CDB_ATOM_OTERM* output = nullptr;
    // Pairs of port type and index, tried in this order; the first valid term wins. Port 4139
    // comes before index 4 of port 22, so that last entry is used only when all the others fail.
    const int ports[6][2] = {{22, 0}, {22, 1}, {22, 2}, {22, 3}, {4139, 0}, {22, 4}};
    for (const auto& port : ports) {
        CDB_ATOM_OTERM* term = atom->get_output_term_by_type(
            static_cast<DB_OUTPUT_PORT_TYPE>(port[0]), static_cast<u16>(port[1]));
        if (::vante_is_valid_power_term(term, false)) {
            output = term;
            break;
        }
    }
    // The toggle rate comes from the chosen output. Without one, OTERM 0, INT 3, ENUM 11 and
    // DOUBLE 3 are left as they were, so a user of the element must look at BOOL 1 first. ENUM 2
    // and the atom are stored in both cases.
    if (output != nullptr) {
        e->set_oterm_data(static_cast<DEV_POWER_HSSI_OTERM_DATA_ENUM>(0), output);
        e->set_int_data(l_i(3), m);
        e->set_enum_data(l_e(11), enum_param(atom, 20));
        e->set_double_data(l_d(3), static_cast<double>(sa_data()->get_toggle_rate_of_term(output)));
        e->set_bool_data(l_b(1), true);
    } else {
        e->set_bool_data(l_b(1), false);
    }
    e->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), atom);
}

void VANTE_ORRIN_READERS::refclk_divider(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    e->set_bool_data(l_b(6), bool_param(atom, 154));
    l_finish(e, atom, required_clock(atom, 69, "::vante_is_valid_power_term(clk_port)"));
}

void VANTE_ORRIN_READERS::calibration_block(VANTE_HSSI_ELEMENT* e, CDB_ATOM_NODE* atom) {
    e->set_bool_data(l_b(7), bool_param(atom, 178));
    e->set_bool_data(l_b(8), bool_param(atom, 83));
    e->set_bool_data(l_b(9), bool_param(atom, 82));
    l_finish(e, atom, required_clock(atom, 7, "::vante_is_valid_power_term(clk_port)"));
}

// Works in two passes per quad: the first makes one channel per TX PMA, the second hangs the
// quad's other blocks under those channels. The die's placement data must be loaded before the
// call. Nothing looks for channels from an earlier call, so a second run for the same quad type
// would add another set.
void VANTE_ORRIN_READERS::create_fake_channel_elements(DEV_DEVICE* device,
                                                       VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& quad_key) {
    DEV_DIE_INFO* die_info = vante_hssi_checked_die_info(device, VANTE_SOURCE_PATH);
    const DYGR_DIE_INFO* graph = die_info->get_dygr_die_info();
    VANTE_INTERNAL_CHECK(die_info->is_data_loaded(DEV_DIE_INFO_TYPE_PLACE));
    const KEY channel_any = l_any(779);
    // A copy: the loop appends to the model's element list.
    const ELEMENT_LIST quads = m_model.get_hssi_elements_by_type(quad_key);
    for (VANTE_HSSI_ELEMENT* quad : quads) {
        KEY q_key;
        quad->get_element_phys_impl_type(q_key);
        // Running number for the new elements, taken afresh for each quad. If the model reports 40
        // and the quad has four TX PMAs, their channels get 40 to 43.
        int n = m_model.get_num_hssi_elements();
        const ELEMENT_LIST tx_pmas = l_kids(quad, 694);
        for (VANTE_HSSI_ELEMENT* tx_pma : tx_pmas) {
            KEY key;
            tx_pma->get_element_phys_impl_type(key);
            // The channel keeps the physical implementation of its TX PMA and changes only the
            // element kind. The second pass finds it by that implementation.
            key.element = static_cast<DEV_ELEMENT_ENUM>(779);
            // A channel gets the illegal gid because the device database has no entry for it, so
            // nothing can be looked up in the die data through the channel itself.
            VANTE_HSSI_ELEMENT* channel =
                new (VANTE_MEM_TAG) VANTE_HSSI_ELEMENT(device, DEV_ILLEGAL_GLOBAL_ID, n, key);
            channel->set_bool_data(l_b(27), true);
            m_model.get_hssi_elements().push_back(channel);
            m_model.get_hssi_elements_by_type(key).push_back(channel);
            // When the implementation is already that of channel_any, the push above has gone into
            // the same list, and a second one would enter the channel twice.
            if (key.phys_impl != channel_any.phys_impl)
                m_model.get_hssi_elements_by_type(channel_any).push_back(channel);
            quad->add_child_element(channel);
            quad->add_associated_element(channel);
            channel->set_parent_element(quad);
            channel->add_associated_element(quad);
            // The links are entered again under the l_any keys, so that a lookup that does not
            // know the implementation finds the channel and the quad too.
            quad->add_child_element(channel_any, channel);
            quad->add_associated_element(channel_any, channel);
            channel->add_associated_element(l_any(q_key.element), quad);
            ++n;
        }
        // A copy, so the list being walked stays steady while links change. It already contains
        // the channels made above.
        const ELEMENT_LIST children = quad->get_child_elements();
        for (VANTE_HSSI_ELEMENT* child : children) {
            KEY x_key;
            child->get_element_phys_impl_type(x_key);
            // Channels must be skipped before the gid check, which their illegal gid would fail.
            // Blocks of kind 587 stay directly under the quad.
            if (x_key.element == 779 || x_key.element == 587)
                continue;
            const unsigned element_gid = child->get_element_gid();
            VANTE_INTERNAL_CHECK(element_gid != DEV_ILLEGAL_GLOBAL_ID);
            bool flag = false;
            // A block for which the graph has no datum 4 or 14 counts as flag false and index 0,
            // so it goes to the first channel of the implementation chosen below.
            if (!graph->get_bool_datum(element_gid, 4, flag))
                flag = false;
            int index = 0;
            if (!graph->get_int_datum(element_gid, 14, index))
                index = 0;
            // The implementation must match what the first pass took from the TX PMAs. The family
            // is tested first, then the quad kind, and the flag only matters for the remaining
            // quads: on a 698 quad it has no effect.
            KEY key = m_family.fennick_blocks ? l_key(779, 1)
                      : q_key.element == 698  ? l_key(779, 460)
                      : flag                  ? l_key(779, 459)
                                              : l_key(779, 458);
            // If the key does not exist the block simply keeps its place under the quad.
            if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(key))
                continue;
            // The index counts only the channels of this implementation. In a quad with two
            // channels of 458 and one of 459, index 0 with the flag set means the 459 channel, and
            // index 1 is out of range.
            ELEMENT_LIST& channels = quad->get_child_elements(key);
            // A channel index beyond the quad's channels leaves the block unattached.
            if (index < 0 || static_cast<size_t>(index) >= channels.size())
                continue;
            VANTE_HSSI_ELEMENT* channel = channels[static_cast<size_t>(index)];
            channel->add_child_element(child);
            channel->add_associated_element(child);
            channel->add_child_element(l_any(x_key.element), child);
            channel->add_associated_element(l_any(x_key.element), child);
            // The block's parent becomes the channel, but no call here takes it out of the quad's
            // child list, so code walking the tree must allow for meeting it from both sides.
            child->set_parent_element(channel);
            child->add_associated_element(channel);
            child->add_associated_element(channel_any, channel);
            // A channel has no location of its own, so it takes over the coordinates of its TX PMA
            // as INT 10 and INT 11. This happens only for an attached TX PMA; a channel that
            // receives none gets no coordinates here.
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
