// The transceiver element and the transceiver model. An element: typed data with validity flags,
// tree links kept per type and in full, supply voltages from its supply rows, power regions
// through the host, constant tables per supply and its text dump; copying one copies its lists
// and tables (the elements they point to belong to the model). The model: elements built from the
// die's places, linked along the place-block hierarchy and filled from the design's atoms; the
// helpers that move data along the element tree.
#include "power/vante/vante_hssi_info.h"

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_atomutil/cut.h"
#include "hostlib_device/dev_device.h"
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_devicemgr/dmgr.h"
#include "hostlib_devicetext/dstr.h"
#include "hostlib_enumtext/astr_hssi.h"
#include "power/vante/vante_hssi_element.h"
#include "power/vante/vante_hssi_keys.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_power_supply_info.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_velmora_ini.h"

#include <algorithm>
#include <new>

// Range and validity checks of one kind of datum; the texts name the kind's bounds and flags.
#define VANTE_HSSI_CHECK_KEY(KIND, key)                                                            \
    do {                                                                                           \
        if (!(DEV_POWER_HSSI_##KIND##_DATA_BEGIN <= (key) &&                                       \
              (key) < DEV_POWER_HSSI_##KIND##_DATA_END))                                           \
            VANTE_INTERNAL_ERROR("DEV_POWER_HSSI_" #KIND "_DATA_BEGIN <= key && key < "            \
                                 "DEV_POWER_HSSI_" #KIND "_DATA_END");                             \
    } while (false)

// The range test comes first in the && chain, so the flags array is never indexed with a key
// outside BEGIN up to, but not including, END. The argument key is evaluated several times, so
// pass a plain variable. The name of the flags array becomes part of the error text, so renaming a
// member changes the message.
#define VANTE_HSSI_CHECK_VALID_KEY(KIND, key, flags)                                               \
    do {                                                                                           \
        if (!(DEV_POWER_HSSI_##KIND##_DATA_BEGIN <= (key) &&                                       \
              (key) < DEV_POWER_HSSI_##KIND##_DATA_END && flags[key]))                             \
            VANTE_INTERNAL_ERROR("DEV_POWER_HSSI_" #KIND "_DATA_BEGIN <= key && key < "            \
                                 "DEV_POWER_HSSI_" #KIND "_DATA_END && " #flags "[key]");          \
    } while (false)

namespace {

// Shared by list_of_type and get_hssi_elements_by_type. Both also test the size of the list array
// they index, which this text does not mention, so the same message can mean that the array was
// sized for a smaller map.
const char* const l_type_range_text =
    "0 <= element_type && element_type < static_cast<VANTE_HSSI_ELEMENT_TYPE>(s_num_element_types)";

// The sum of first x second factor (times `scale`) over the supply's constants; 0 without any.
template <class TABLE> double l_sum_of_products(const TABLE& table, int supply, double scale) {
    // Worked example: constants (first 2.0, second 3.0) and (1.0, 4.0) with scale 0.5 give 3.0 +
    // 2.0 = 5.0.
    double sum = 0.0;
    // A find rather than operator[], because the table is const and a supply without constants
    // must not gain an empty entry just by being summed.
    auto it = table.find(static_cast<DEV_POWER_SUPPLY_ENUM>(supply));
    if (it == table.end())
        return sum;
    // The function is called with both the static power and the dynamic energy table, so the
    // entries of both must be able to bind to this one constant type.
    for (const VANTE_HSSI_POWER_CONSTANT_DATA& constant : it->second)
        sum += constant.second_factor * constant.first_factor * scale;
    return sum;
}

} // namespace

// Creates an element with its data unset, its link lists empty and its power region at -1. The key
// must be in the element-type map, otherwise get_hssi_element_type fails its check. The element
// stores the type number rather than the key, so the number has a meaning only with the map it was
// taken from.
VANTE_HSSI_ELEMENT::VANTE_HSSI_ELEMENT(DEV_DEVICE* device, unsigned gid, int id,
                                       VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key)
    : m_element_type(0), m_element_id(id), m_element_gid(gid), m_parent_element(nullptr),
      m_power_region(static_cast<DEV_POWER_REGION_ENUM>(-1)) {
    if (device == nullptr)
        VANTE_INTERNAL_ERROR("device != NULL");
    if (device->get_basic_info() == nullptr)
        VANTE_INTERNAL_ERROR("dev_basic_info != NULL");
    // A device of another family rebuilds the process-wide map and renumbers the types. This has
    // to happen before the type lookup and before the per-type arrays are sized below, as both
    // read the map.
    if (device->get_basic_info()->get_family_enum() != s_user_family)
        create_element_type_map(device);
    m_element_type = get_hssi_element_type(key);
    // One list per type of the current map, so that a type number can be used directly as an
    // index. Both arrays keep this size for the life of the element, even if the map is rebuilt
    // later.
    m_associated_elements_by_type.assign(static_cast<size_t>(s_num_element_types), ELEMENT_LIST());
    m_child_elements_by_type.assign(static_cast<size_t>(s_num_element_types), ELEMENT_LIST());
    // Plain arrays have no initial value of their own, so values and flags are written here. The
    // flags are what counts: a getter refuses a datum whose flag is false, whatever the value
    // array holds. The 2-D tables need no fill, as they start empty by themselves.
    std::fill(std::begin(m_int_data), std::end(m_int_data), 0);
    std::fill(std::begin(m_int_data_is_valid), std::end(m_int_data_is_valid), false);
    std::fill(std::begin(m_bool_data), std::end(m_bool_data), false);
    std::fill(std::begin(m_bool_data_is_valid), std::end(m_bool_data_is_valid), false);
    std::fill(std::begin(m_double_data), std::end(m_double_data), 0.0);
    std::fill(std::begin(m_double_data_is_valid), std::end(m_double_data_is_valid), false);
    std::fill(std::begin(m_enum_data), std::end(m_enum_data), 0);
    std::fill(std::begin(m_enum_data_is_valid), std::end(m_enum_data_is_valid), false);
    std::fill(std::begin(m_2d_int_data_is_valid), std::end(m_2d_int_data_is_valid), false);
    std::fill(std::begin(m_atom_data), std::end(m_atom_data), nullptr);
    std::fill(std::begin(m_atom_data_is_valid), std::end(m_atom_data_is_valid), false);
    std::fill(std::begin(m_iterm_data), std::end(m_iterm_data), nullptr);
    std::fill(std::begin(m_iterm_data_is_valid), std::end(m_iterm_data_is_valid), false);
    std::fill(std::begin(m_oterm_data), std::end(m_oterm_data), nullptr);
    std::fill(std::begin(m_oterm_data_is_valid), std::end(m_oterm_data_is_valid), false);
}

// The elements in the parent, child and associated links are not deleted here. VANTE_HSSI_INFO
// owns them and deletes them in clear_hssi_info.
VANTE_HSSI_ELEMENT::~VANTE_HSSI_ELEMENT() = default;
// A member-wise copy still points to the neighbours of the original. VANTE_HSSI_INFO::copy_from
// therefore calls relink on its copies, once they all exist.
VANTE_HSSI_ELEMENT::VANTE_HSSI_ELEMENT(const VANTE_HSSI_ELEMENT& other) = default;
VANTE_HSSI_ELEMENT& VANTE_HSSI_ELEMENT::operator=(const VANTE_HSSI_ELEMENT& other) = default;

// ---- Typed data ---------------------------------------------------------------------------------

void VANTE_HSSI_ELEMENT::set_int_data(DEV_POWER_HSSI_INT_DATA_ENUM key, int value) {
    // The setters follow one pattern for all kinds of data: check the range, store the value,
    // raise the flag. Setting a datum again replaces the value without complaint.
    VANTE_HSSI_CHECK_KEY(INT, key);
    m_int_data[key] = value;
    m_int_data_is_valid[key] = true;
}
int VANTE_HSSI_ELEMENT::get_int_data(DEV_POWER_HSSI_INT_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(INT, key);
    // Two checks in a row give two different error texts: the first fails for a key out of range,
    // the second for a key in range whose datum was never set. Callers that cannot be sure of a
    // datum ask is_valid_int_enum first, and the other kinds have matching queries.
    VANTE_HSSI_CHECK_VALID_KEY(INT, key, m_int_data_is_valid);
    return m_int_data[key];
}
bool VANTE_HSSI_ELEMENT::is_valid_int_enum(DEV_POWER_HSSI_INT_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(INT, key);
    return m_int_data_is_valid[key];
}

void VANTE_HSSI_ELEMENT::set_bool_data(DEV_POWER_HSSI_BOOL_DATA_ENUM key, bool value) {
    VANTE_HSSI_CHECK_KEY(BOOL, key);
    m_bool_data[key] = value;
    m_bool_data_is_valid[key] = true;
}
bool VANTE_HSSI_ELEMENT::get_bool_data(DEV_POWER_HSSI_BOOL_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(BOOL, key);
    VANTE_HSSI_CHECK_VALID_KEY(BOOL, key, m_bool_data_is_valid);
    return m_bool_data[key];
}
bool VANTE_HSSI_ELEMENT::is_valid_bool_enum(DEV_POWER_HSSI_BOOL_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(BOOL, key);
    return m_bool_data_is_valid[key];
}

void VANTE_HSSI_ELEMENT::set_double_data(DEV_POWER_HSSI_DOUBLE_DATA_ENUM key, double value) {
    VANTE_HSSI_CHECK_KEY(DOUBLE, key);
    m_double_data[key] = value;
    m_double_data_is_valid[key] = true;
}
double VANTE_HSSI_ELEMENT::get_double_data(DEV_POWER_HSSI_DOUBLE_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(DOUBLE, key);
    VANTE_HSSI_CHECK_VALID_KEY(DOUBLE, key, m_double_data_is_valid);
    return m_double_data[key];
}
bool VANTE_HSSI_ELEMENT::is_valid_double_enum(DEV_POWER_HSSI_DOUBLE_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(DOUBLE, key);
    return m_double_data_is_valid[key];
}

void VANTE_HSSI_ELEMENT::set_enum_data(DEV_POWER_HSSI_ENUM_DATA_ENUM key, int value) {
    VANTE_HSSI_CHECK_KEY(ENUM, key);
    m_enum_data[key] = value;
    m_enum_data_is_valid[key] = true;
}
int VANTE_HSSI_ELEMENT::get_enum_data(DEV_POWER_HSSI_ENUM_DATA_ENUM key) const {
    // The value comes back as a plain int, as it was stored, and the caller casts it to the
    // enumeration that belongs to the key. set_up_hssi_element_voltage_data does so for the VCCEHT
    // voltage.
    VANTE_HSSI_CHECK_KEY(ENUM, key);
    VANTE_HSSI_CHECK_VALID_KEY(ENUM, key, m_enum_data_is_valid);
    return m_enum_data[key];
}
bool VANTE_HSSI_ELEMENT::is_valid_enum_enum(DEV_POWER_HSSI_ENUM_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(ENUM, key);
    return m_enum_data_is_valid[key];
}

void VANTE_HSSI_ELEMENT::set_2d_int_data(DEV_POWER_HSSI_2D_INT_DATA_ENUM key,
                                         const INT_TABLE& table) {
    VANTE_HSSI_CHECK_KEY(2D_INT, key);
    m_2d_int_data[key] = table;
    m_2d_int_data_is_valid[key] = true;
}
// Adds one row and marks the table valid, so a table can be built row by row without a
// set_2d_int_data call first.
void VANTE_HSSI_ELEMENT::append_2d_int_data(DEV_POWER_HSSI_2D_INT_DATA_ENUM key,
                                            const INT_ROW& row) {
    VANTE_HSSI_CHECK_KEY(2D_INT, key);
    m_2d_int_data[key].push_back(row);
    m_2d_int_data_is_valid[key] = true;
}
// Returns a reference into the element, so a later set or append on the same key changes what the
// caller sees and may invalidate iterators into the table.
const VANTE_HSSI_ELEMENT::INT_TABLE&
VANTE_HSSI_ELEMENT::get_2d_int_data(DEV_POWER_HSSI_2D_INT_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(2D_INT, key);
    VANTE_HSSI_CHECK_VALID_KEY(2D_INT, key, m_2d_int_data_is_valid);
    return m_2d_int_data[key];
}
bool VANTE_HSSI_ELEMENT::is_valid_2d_int_enum(DEV_POWER_HSSI_2D_INT_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(2D_INT, key);
    return m_2d_int_data_is_valid[key];
}

// Stores the pointer alone, and the element never deletes the atom. A null atom also counts as
// set, so a valid flag does not prove that the pointer is non-null; is_hssi_pll tests both.
void VANTE_HSSI_ELEMENT::set_atom_data(DEV_POWER_HSSI_ATOM_DATA_ENUM key, CDB_ATOM_NODE* atom) {
    VANTE_HSSI_CHECK_KEY(ATOM, key);
    m_atom_data[key] = atom;
    m_atom_data_is_valid[key] = true;
}
CDB_ATOM_NODE* VANTE_HSSI_ELEMENT::get_atom_data(DEV_POWER_HSSI_ATOM_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(ATOM, key);
    VANTE_HSSI_CHECK_VALID_KEY(ATOM, key, m_atom_data_is_valid);
    return m_atom_data[key];
}
bool VANTE_HSSI_ELEMENT::is_valid_atom_enum(DEV_POWER_HSSI_ATOM_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(ATOM, key);
    return m_atom_data_is_valid[key];
}

void VANTE_HSSI_ELEMENT::set_iterm_data(DEV_POWER_HSSI_ITERM_DATA_ENUM key, CDB_ATOM_ITERM* iterm) {
    VANTE_HSSI_CHECK_KEY(ITERM, key);
    m_iterm_data[key] = iterm;
    m_iterm_data_is_valid[key] = true;
}
CDB_ATOM_ITERM* VANTE_HSSI_ELEMENT::get_iterm_data(DEV_POWER_HSSI_ITERM_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(ITERM, key);
    VANTE_HSSI_CHECK_VALID_KEY(ITERM, key, m_iterm_data_is_valid);
    return m_iterm_data[key];
}
bool VANTE_HSSI_ELEMENT::is_valid_iterm_enum(DEV_POWER_HSSI_ITERM_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(ITERM, key);
    return m_iterm_data_is_valid[key];
}

void VANTE_HSSI_ELEMENT::set_oterm_data(DEV_POWER_HSSI_OTERM_DATA_ENUM key, CDB_ATOM_OTERM* oterm) {
    VANTE_HSSI_CHECK_KEY(OTERM, key);
    m_oterm_data[key] = oterm;
    m_oterm_data_is_valid[key] = true;
}
CDB_ATOM_OTERM* VANTE_HSSI_ELEMENT::get_oterm_data(DEV_POWER_HSSI_OTERM_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(OTERM, key);
    VANTE_HSSI_CHECK_VALID_KEY(OTERM, key, m_oterm_data_is_valid);
    return m_oterm_data[key];
}
bool VANTE_HSSI_ELEMENT::is_valid_oterm_enum(DEV_POWER_HSSI_OTERM_DATA_ENUM key) const {
    VANTE_HSSI_CHECK_KEY(OTERM, key);
    return m_oterm_data_is_valid[key];
}

// Lowers the flags and leaves the stored values where they are; the getters refuse them until they
// are set again. The parent link, the power region and the static power and dynamic energy
// constants are not touched.
void VANTE_HSSI_ELEMENT::invalidate_all_data() {
    std::fill(std::begin(m_int_data_is_valid), std::end(m_int_data_is_valid), false);
    std::fill(std::begin(m_bool_data_is_valid), std::end(m_bool_data_is_valid), false);
    std::fill(std::begin(m_double_data_is_valid), std::end(m_double_data_is_valid), false);
    std::fill(std::begin(m_enum_data_is_valid), std::end(m_enum_data_is_valid), false);
    std::fill(std::begin(m_2d_int_data_is_valid), std::end(m_2d_int_data_is_valid), false);
    std::fill(std::begin(m_atom_data_is_valid), std::end(m_atom_data_is_valid), false);
    std::fill(std::begin(m_iterm_data_is_valid), std::end(m_iterm_data_is_valid), false);
    std::fill(std::begin(m_oterm_data_is_valid), std::end(m_oterm_data_is_valid), false);
    m_child_elements.clear();
    m_associated_elements.clear();
    // The inner lists are emptied but the outer array keeps its length, because list_of_type needs
    // one slot per element type to index into.
    for (ELEMENT_LIST& list : m_child_elements_by_type)
        list.clear();
    for (ELEMENT_LIST& list : m_associated_elements_by_type)
        list.clear();
}

// ---- Identity and tree --------------------------------------------------------------------------

VANTE_HSSI_ELEMENT_ID VANTE_HSSI_ELEMENT::get_element_id() const {
    return m_element_id;
}
unsigned VANTE_HSSI_ELEMENT::get_element_gid() const {
    return m_element_gid;
}
// Translates the stored type number back through the current map, which is the reverse of the
// lookup done in the constructor.
void VANTE_HSSI_ELEMENT::get_element_phys_impl_type(VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& out) const {
    get_element_phys_impl_key(out, m_element_type);
}
VANTE_HSSI_ELEMENT_TYPE VANTE_HSSI_ELEMENT::get_element_type() const {
    return m_element_type;
}

// Sets one direction of the link. The parent's child lists are filled separately by
// add_child_element, and set_up_default_hierarchical_links does each side while it visits the
// element concerned.
void VANTE_HSSI_ELEMENT::set_parent_element(VANTE_HSSI_ELEMENT* parent) {
    m_parent_element = parent;
}
VANTE_HSSI_ELEMENT* VANTE_HSSI_ELEMENT::get_parent_element() const {
    return m_parent_element;
}

VANTE_HSSI_ELEMENT::ELEMENT_LIST&
VANTE_HSSI_ELEMENT::list_of_type(MEM_STL_VECTOR<ELEMENT_LIST>& lists, int element_type) {
    // The element's own array counts too: an element built before the map was rebuilt for
    // another family has arrays of the old size.
    if (!(0 <= element_type &&
          element_type < static_cast<VANTE_HSSI_ELEMENT_TYPE>(s_num_element_types) &&
          static_cast<size_t>(element_type) < lists.size()))
        VANTE_INTERNAL_ERROR(l_type_range_text);
    return lists[static_cast<size_t>(element_type)];
}

// Records the child twice: in the list of its own exact type and in the full list. The full list
// is the one that the propagation helpers walk.
void VANTE_HSSI_ELEMENT::add_child_element(VANTE_HSSI_ELEMENT* child) {
    if (child == nullptr)
        VANTE_INTERNAL_ERROR("child != NULL");
    list_of_type(m_child_elements_by_type, child->m_element_type).push_back(child);
    m_child_elements.push_back(child);
}
// Files the child under the type of the given key, which need not be the child's own type, and
// leaves the full list alone. That lets a child appear under a second key without being visited
// twice by code that walks get_child_elements().
void VANTE_HSSI_ELEMENT::add_child_element(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key,
                                           VANTE_HSSI_ELEMENT* child) {
    list_of_type(m_child_elements_by_type, get_hssi_element_type(key)).push_back(child);
}
// Associated elements work like children but have lists of their own. In the default links they
// hold the parent as well as the children, so they must not be used to walk down the tree.
void VANTE_HSSI_ELEMENT::add_associated_element(VANTE_HSSI_ELEMENT* element) {
    if (element == nullptr)
        VANTE_INTERNAL_ERROR("element != NULL");
    list_of_type(m_associated_elements_by_type, element->m_element_type).push_back(element);
    m_associated_elements.push_back(element);
}
void VANTE_HSSI_ELEMENT::add_associated_element(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key,
                                                VANTE_HSSI_ELEMENT* element) {
    list_of_type(m_associated_elements_by_type, get_hssi_element_type(key)).push_back(element);
}
VANTE_HSSI_ELEMENT::ELEMENT_LIST& VANTE_HSSI_ELEMENT::get_child_elements() {
    return m_child_elements;
}
VANTE_HSSI_ELEMENT::ELEMENT_LIST& VANTE_HSSI_ELEMENT::get_associated_elements() {
    return m_associated_elements;
}
// The list is returned by reference and may be empty, while a key outside the map fails the check
// in get_hssi_element_type. Use element_phys_impl_key_exists first if the key may be unknown to
// the device's family.
VANTE_HSSI_ELEMENT::ELEMENT_LIST&
VANTE_HSSI_ELEMENT::get_child_elements(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key) {
    return list_of_type(m_child_elements_by_type, get_hssi_element_type(key));
}
VANTE_HSSI_ELEMENT::ELEMENT_LIST&
VANTE_HSSI_ELEMENT::get_associated_elements(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key) {
    return list_of_type(m_associated_elements_by_type, get_hssi_element_type(key));
}

// ---- Power --------------------------------------------------------------------------------------

void VANTE_HSSI_ELEMENT::set_power_region_of_element(DEV_POWER_REGION_ENUM region) {
    m_power_region = region;
}

// Asks the host first and takes a non-zero region as final. Region 0 is ambiguous, so it is
// accepted only if the first row of the supply's table 5 lists 0; otherwise the element's own
// region is the answer. With a first row of {0, 2} the result is 0, and with {1, 2} it is
// m_power_region.
DEV_POWER_REGION_ENUM
VANTE_HSSI_ELEMENT::get_power_region_of_element(unsigned gid, DEV_POWER_SUPPLY_ENUM supply) const {
    const DEV_POWER_REGION_ENUM region = CUT_VOLTAGE_UTIL::get_power_region_of_element(gid, supply);
    if (region != 0)
        return region;
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    VANTE_INTERNAL_CHECK(device);
    const DEV_PART_INFO* part_info_db = device->get_part_info();
    VANTE_INTERNAL_CHECK(part_info_db);
    const DEV_POWER_SUPPLY_DESC* power_supply_desc = part_info_db->get_power_supply_desc(supply);
    VANTE_INTERNAL_CHECK(power_supply_desc);
    // A supply without its region table answers the element's own region, as an empty row does.
    if (power_supply_desc->is_valid_2d_int_enum(5)) {
        const std::vector<std::vector<int>>& rows = power_supply_desc->get_2d_int_data(5);
        // The test for an empty table must come first, because rows[0] does not exist in one.
        if (!rows.empty() && std::find(rows[0].begin(), rows[0].end(), 0) != rows[0].end())
            return static_cast<DEV_POWER_REGION_ENUM>(0);
    }
    // Still -1 if set_power_region_of_element was never called, so callers can receive a value
    // that is no region number.
    return m_power_region;
}

// Looks the supply up in the rows {supply, voltage} that set_up_hssi_element_voltage_data stores.
// A missing table or supply is an internal error, except in a customer release, where the answer
// is 0.
int VANTE_HSSI_ELEMENT::get_voltage(DEV_POWER_SUPPLY_ENUM supply) const {
    const bool customer = VANTE_VELMORA_INI::instance()->get_customer_release();
    if (!customer)
        VANTE_INTERNAL_CHECK(m_2d_int_data_is_valid[DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES]);
    bool found_power_supply = false;
    int voltage = 0;
    if (m_2d_int_data_is_valid[DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES]) {
        for (const INT_ROW& row : m_2d_int_data[DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES]) {
            // Rows that do not have exactly two columns are passed over. The loop does not stop at
            // a match, so the last one wins: rows {24, 1000} and {24, 1100} give 1100 for supply
            // 24.
            if (row.size() == 2 && row[0] == static_cast<int>(supply)) {
                voltage = row[1];
                found_power_supply = true;
            }
        }
    }
    if (!found_power_supply) {
        if (customer)
            return 0;
        VANTE_INTERNAL_CHECK(found_power_supply);
    }
    return voltage;
}

// Adds one constant to the supply's list; the first append for a supply creates the list. The
// contribution is the product of the two factors, worked out when the constants are summed, and
// the label keeps the terms apart for readers of the table.
void VANTE_HSSI_ELEMENT::append_static_power(DEV_POWER_SUPPLY_ENUM supply, double first_factor,
                                             double second_factor, const MEM_STL_STRING& label) {
    VANTE_HSSI_POWER_CONSTANT_DATA constant;
    constant.first_factor = first_factor;
    constant.second_factor = second_factor;
    constant.label = label;
    m_static_power[supply].push_back(constant);
}

// The same scheme for energy. The dump prints the sum of the products as energy, and multiplied by
// a toggle rate as power.
void VANTE_HSSI_ELEMENT::append_dynamic_energy(DEV_POWER_SUPPLY_ENUM supply, double first_factor,
                                               double second_factor, const MEM_STL_STRING& label) {
    VANTE_HSSI_ENERGY_CONSTANT_DATA constant;
    constant.first_factor = first_factor;
    constant.second_factor = second_factor;
    constant.label = label;
    m_dynamic_energy[supply].push_back(constant);
}

const VANTE_HSSI_ELEMENT::STATIC_POWER_TABLE& VANTE_HSSI_ELEMENT::get_static_power() const {
    return m_static_power;
}
const VANTE_HSSI_ELEMENT::DYNAMIC_ENERGY_TABLE& VANTE_HSSI_ELEMENT::get_dynamic_energy() const {
    return m_dynamic_energy;
}

// ---- Dump ---------------------------------------------------------------------------------------

namespace {

// The element and physical-implementation texts of a type ("<element>", "<phys impl>").
void l_type_texts(int element_type, const char** element_text, const char** phys_impl_text) {
    // The names come from the current map, so a type number from before a rebuild for another
    // family would be refused or read as a different pair. The range check guards the index into
    // the vector.
    const VANTE_HSSI_ELEMENT::TYPE_TO_KEY& keys =
        VANTE_HSSI_ELEMENT::get_element_phys_impl_vector();
    if (!(0 <= element_type && element_type < static_cast<VANTE_HSSI_ELEMENT_TYPE>(keys.size())))
        VANTE_INTERNAL_ERROR("0 <= element_type && element_type < "
                             "static_cast<VANTE_HSSI_ELEMENT_TYPE>(s_int_to_element_phys_impl_"
                             "vector.size())");
    const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key = keys[static_cast<size_t>(element_type)];
    *element_text = dstr_get_debug_string(key.element);
    *phys_impl_text = dstr_get_debug_string(key.phys_impl);
}

// Prints ids rather than whole elements. The list must not hold null entries, as each pointer is
// followed.
void l_write_ids(std::ostream& out, const VANTE_HSSI_ELEMENT::ELEMENT_LIST& list) {
    for (const VANTE_HSSI_ELEMENT* element : list)
        out << " " << element->get_element_id();
}

} // namespace

// The position in the outer array is the type number. Empty types are skipped, which keeps the
// dump short, since most devices leave a number of slots unused.
void VANTE_HSSI_ELEMENT::write_lists_by_type(std::ostream& out,
                                             const MEM_STL_VECTOR<ELEMENT_LIST>& lists) const {
    for (size_t type = 0; type < lists.size(); ++type) {
        if (lists[type].empty())
            continue;
        const char* element_text = nullptr;
        const char* phys_impl_text = nullptr;
        l_type_texts(static_cast<int>(type), &element_text, &phys_impl_text);
        out << "      " << element_text << "::" << phys_impl_text << " = {";
        l_write_ids(out, lists[type]);
        out << " }\n";
    }
}

// Writes one block of text for the element and does nothing if the stream is null or not open.
// Without sa_data the toggle rate is left out and the dynamic power is printed as 0, while the
// energies and the static power do not depend on it.
void VANTE_HSSI_ELEMENT::write_debug_info(std::ofstream* stream, VANTE_SA_DATA* sa_data) const {
    if (stream == nullptr || !stream->is_open())
        return;
    std::ostream& out = *stream;

    out << "ELEMENT_ID : " << m_element_id << "\n";
    out << "{\n";
    if (m_element_gid == DEV_ILLEGAL_GLOBAL_ID)
        out << "   GID = DEV_ILLEGAL_GLOBAL_ID\n";
    else
        out << "   GID = " << m_element_gid << "\n";
    const char* element_text = nullptr;
    const char* phys_impl_text = nullptr;
    l_type_texts(m_element_type, &element_text, &phys_impl_text);
    out << "   DEV_ELEMENT_ENUM = " << element_text << "\n";
    out << "   DEV_PHYS_IMPL_ENUM = " << phys_impl_text << "\n";
    out << "\n";

    // Remains 0 when there is no statistics object or no terminal under key 0, so the
    // DYNAMIC_POWER line below then shows zeros.
    double tr = 0.0;
    const CDB_ATOM_ITERM* input_port = m_iterm_data_is_valid[0] ? m_iterm_data[0] : nullptr;
    const CDB_ATOM_OTERM* output_port = m_oterm_data_is_valid[0] ? m_oterm_data[0] : nullptr;
    if (sa_data != nullptr && (input_port != nullptr || output_port != nullptr)) {
        if (!(input_port == nullptr || ::vante_is_valid_power_term(input_port)))
            VANTE_INTERNAL_ERROR("input_port == NULL || ::vante_is_valid_power_term( input_port )");
        if (!(output_port == nullptr || ::vante_is_valid_power_term(output_port, false)))
            VANTE_INTERNAL_ERROR(
                "output_port == NULL || ::vante_is_valid_power_term( output_port )");
        // The input terminal takes precedence: if both terminals are set, the output's toggle rate
        // is neither read nor printed.
        if (input_port != nullptr) {
            tr = static_cast<double>(sa_data->get_toggle_rate_of_term(input_port));
            out << "   INPUT_TOGGLE_RATE = " << tr << "\n";
        } else {
            tr = static_cast<double>(sa_data->get_toggle_rate_of_term(output_port));
            out << "   OUTPUT_TOGGLE_RATE = " << tr << "\n";
        }
        out << "\n";
    }

    const bool has_supplies = m_2d_int_data_is_valid[DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES];
    if (has_supplies) {
        const INT_TABLE& power_supplies_info = m_2d_int_data[DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES];
        // Verifies the shape of the table before row[0] is read in the three sums below. Unlike
        // get_voltage, which passes over a row of another width, the dump treats it as an internal
        // error.
        for (const INT_ROW& power_supplies_sub_info : power_supplies_info)
            VANTE_INTERNAL_CHECK(power_supplies_sub_info.size() == 2);
        out << "   DYNAMIC_ENERGY = {";
        // One number per supply row, in the order of the rows, so the n-th number here belongs to
        // the n-th row of the supply table printed further down. A supply without constants prints
        // 0 and keeps the positions aligned.
        for (const INT_ROW& row : power_supplies_info)
            out << " " << l_sum_of_products(m_dynamic_energy, row[0], 1.0);
        out << " }\n\n";
        out << "   DYNAMIC_POWER = {";
        for (const INT_ROW& row : power_supplies_info)
            out << " " << l_sum_of_products(m_dynamic_energy, row[0], tr);
        // For example, constants with a product sum of 6.0 and a toggle rate of 0.5 print 6 under
        // DYNAMIC_ENERGY and 3 under DYNAMIC_POWER.
        out << " }\n\n";
        out << "   STATIC_POWER = {";
        for (const INT_ROW& row : power_supplies_info)
            out << " " << l_sum_of_products(m_static_power, row[0], 1.0);
        out << " }\n\n";
    }

    for (int key = DEV_POWER_HSSI_INT_DATA_BEGIN; key < DEV_POWER_HSSI_INT_DATA_END; ++key)
        if (m_int_data_is_valid[key])
            out << "   " << astr_get_debug_string(static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(key))
                << " = " << m_int_data[key] << "\n";
    out << "\n";

    if (has_supplies) {
        const INT_TABLE& rows = m_2d_int_data[DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES];
        out << "   " << astr_get_debug_string(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES) << " = {";
        for (size_t r = 0; r < rows.size(); ++r) {
            out << " {";
            for (size_t c = 0; c < rows[r].size(); ++c) {
                MEM_STL_STRING text;
                // The text function gets the row and column as well as the number, because the two
                // columns mean different things: a supply in column 0 and a voltage in column 1.
                astr_get_enum_data_debug_string(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES,
                                                static_cast<int>(r), static_cast<int>(c),
                                                rows[r][c], &text);
                out << " " << text;
            }
            out << " }";
        }
        out << " }\n";
    }
    out << "\n";

    for (int key = DEV_POWER_HSSI_DOUBLE_DATA_BEGIN; key < DEV_POWER_HSSI_DOUBLE_DATA_END; ++key)
        if (m_double_data_is_valid[key])
            out << "   " << astr_get_debug_string(static_cast<DEV_POWER_HSSI_DOUBLE_DATA_ENUM>(key))
                << " = " << m_double_data[key] << "\n";
    out << "\n";

    for (int key = DEV_POWER_HSSI_ENUM_DATA_BEGIN; key < DEV_POWER_HSSI_ENUM_DATA_END; ++key) {
        if (!m_enum_data_is_valid[key])
            continue;
        const DEV_POWER_HSSI_ENUM_DATA_ENUM enum_key =
            static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(key);
        MEM_STL_STRING text;
        astr_get_enum_data_debug_string(enum_key, m_enum_data[key], &text);
        out << "   " << astr_get_debug_string(enum_key) << " = " << text << "\n";
    }
    out << "\n";

    for (int key = DEV_POWER_HSSI_BOOL_DATA_BEGIN; key < DEV_POWER_HSSI_BOOL_DATA_END; ++key)
        if (m_bool_data_is_valid[key])
            out << "   " << astr_get_debug_string(static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(key))
                << " = " << (m_bool_data[key] ? "TRUE" : "FALSE") << "\n";
    out << "\n";

    if (m_parent_element != nullptr)
        out << "   PARENT_ELEMENT = " << m_parent_element->get_element_id() << "\n";
    else
        out << "   PARENT_ELEMENT = NULL\n";
    out << "\n";

    if (!m_child_elements.empty()) {
        out << "   CHILD_ELEMENTS = {";
        l_write_ids(out, m_child_elements);
        out << " }\n\n";
    }
    const auto non_empty = [](const ELEMENT_LIST& list) { return !list.empty(); };
    // The full list and the per-type lists are tested separately, since the overloads that take a
    // key fill a per-type list without touching the full one.
    if (std::any_of(m_child_elements_by_type.begin(), m_child_elements_by_type.end(), non_empty)) {
        out << "   CHILD_ELEMENTS_BY_TYPE\n";
        out << "   {\n";
        write_lists_by_type(out, m_child_elements_by_type);
        out << "   }\n\n";
    }
    if (!m_associated_elements.empty()) {
        out << "   ASSOCIATED_ELEMENTS = {";
        l_write_ids(out, m_associated_elements);
        out << " }\n\n";
    }
    if (std::any_of(m_associated_elements_by_type.begin(), m_associated_elements_by_type.end(),
                    non_empty)) {
        out << "   ASSOCIATED_ELEMENTS_BY_TYPE\n";
        out << "   {\n";
        write_lists_by_type(out, m_associated_elements_by_type);
        out << "   }\n";
    }
    out << "}\n\n";
}

// Replaces the links of a copied element by their counterparts in the copied model, with images
// mapping each original to its copy. It must run once per copy: after it the links already name
// copies, which are not keys of images, so a second run would turn them into null.
void VANTE_HSSI_ELEMENT::relink(const BXT_HASH<VANTE_HSSI_ELEMENT*, VANTE_HSSI_ELEMENT*>& images) {
    const auto image_of = [&images](VANTE_HSSI_ELEMENT* element) -> VANTE_HSSI_ELEMENT* {
        auto it = images.find(element);
        // An element outside images yields null instead of a pointer into the other model. Links
        // inside one model always find their image, because copy_from enters the whole element
        // list before it relinks.
        return it == images.end() ? nullptr : it->second;
    };
    m_parent_element = m_parent_element == nullptr ? nullptr : image_of(m_parent_element);
    for (ELEMENT_LIST* list : {&m_child_elements, &m_associated_elements})
        for (VANTE_HSSI_ELEMENT*& element : *list)
            element = image_of(element);
    for (MEM_STL_VECTOR<ELEMENT_LIST>* lists :
         {&m_child_elements_by_type, &m_associated_elements_by_type})
        for (ELEMENT_LIST& list : *lists)
            for (VANTE_HSSI_ELEMENT*& element : list)
                element = image_of(element);
}

// ---- The transceiver model ----------------------------------------------------------------------

namespace {

// Kinds of the PLL elements whose transceiver use is tested after the fill.
bool l_is_pll_kind(int kind) {
    // Must agree with the kinds that is_hssi_pll accepts, because that method raises an internal
    // error for any other kind.
    return kind == 50 || kind == 194 || kind == 812 || kind == 1743;
}

// Output usages through which the first two pass-through kinds hand the bonding index on.
bool l_is_bonding_usage(int usage) {
    return usage == 385 || usage == 393 || usage == 394 || usage == 667 || usage == 669 ||
           usage == 4617;
}

// Port type of a PLL's (and a pass-through atom's) clock output.
const int l_clock_output_port = 22;

// Location items of the element's x and y coordinates.
const int l_location_x = 13;
const int l_location_y = 14;

// Pad datum that holds the bank of supply 24.
const int l_pad_bank_datum = 2;

// Outer index: element type. Inner list: the elements of that type, including those filed under a
// kind's "any implementation" type.
typedef MEM_STL_VECTOR<VANTE_HSSI_ELEMENT::ELEMENT_LIST> LISTS_BY_TYPE;

// The per-type lists live on the tracked allocator, as every object of the model does.
LISTS_BY_TYPE* l_new_lists_by_type(const LISTS_BY_TYPE& lists) {
    // Raw memory plus placement new, so the object must go back through l_delete_lists_by_type. A
    // plain delete would not match this allocation.
    void* memory = mem_malloc_wrapper(sizeof(LISTS_BY_TYPE), VANTE_MODULE_TAG, VANTE_MEM_TAG);
    if (!(memory != nullptr))
        VANTE_INTERNAL_ERROR("memory != NULL");
    return new (memory) LISTS_BY_TYPE(lists);
}

void l_delete_lists_by_type(LISTS_BY_TYPE* lists) {
    // Null is normal here: clear_hssi_info also runs for a model that was never built, for
    // instance from the destructor.
    if (lists == nullptr)
        return;
    // Placement new has no matching delete, so the destructor is called by hand to release the
    // inner lists before the raw memory is returned.
    lists->~LISTS_BY_TYPE();
    mem_free_wrapper(lists, VANTE_MODULE_TAG);
}

} // namespace

// The checks run on behalf of the model being built: their internal errors name its source.
#pragma push_macro("VANTE_SOURCE_PATH")
#undef VANTE_SOURCE_PATH
// The macro now expands to the source_path parameter of the two functions below, so the error
// macros in them report the caller's source. Both functions must keep a parameter of that name,
// and the pop after them restores the file's own value.
#define VANTE_SOURCE_PATH source_path
// Checks the chain device, die info, graph die info link by link, because each call needs the
// result before it. The caller gets a non-null die info whose graph die info is also present.
DEV_DIE_INFO* vante_hssi_checked_die_info(DEV_DEVICE* dev_device, const char* source_path) {
    if (!(dev_device != nullptr))
        VANTE_INTERNAL_ERROR("dev_device != NULL");
    DEV_DIE_INFO* die_info = dev_device->get_die_info();
    if (!(die_info != nullptr))
        VANTE_INTERNAL_ERROR("die_info != NULL");
    if (!(die_info->get_dygr_die_info() != nullptr))
        VANTE_INTERNAL_ERROR("dygr_die_info != NULL");
    return die_info;
}

// Builds on the die check, then also requires the place data to be loaded. A place info that
// exists but is still empty would otherwise look like a device without transceiver places.
DYGR_PLACE_INFO* vante_hssi_checked_place_info(DEV_DEVICE* dev_device, const char* source_path) {
    const DEV_DIE_INFO* die_info = vante_hssi_checked_die_info(dev_device, source_path);
    DYGR_PLACE_INFO* place_info = die_info->get_dygr_die_info()->get_place_info();
    if (!(place_info != nullptr))
        VANTE_INTERNAL_ERROR("place_info != NULL");
    VANTE_INTERNAL_CHECK(place_info->is_data_loaded());
    return place_info;
}
#pragma pop_macro("VANTE_SOURCE_PATH")

VANTE_HSSI_INFO::VANTE_HSSI_INFO() : m_hssi_elements_by_type(nullptr), m_sa_data(nullptr) {
}

VANTE_HSSI_INFO::~VANTE_HSSI_INFO() {
    clear_hssi_info();
}

// Both pointers start as null so that copy_from fills an empty model, just as it does after the
// clear in operator=.
VANTE_HSSI_INFO::VANTE_HSSI_INFO(const VANTE_HSSI_INFO& other)
    : m_hssi_elements_by_type(nullptr), m_sa_data(nullptr) {
    copy_from(other);
}

VANTE_HSSI_INFO& VANTE_HSSI_INFO::operator=(const VANTE_HSSI_INFO& other) {
    // Self-assignment has to be caught, because the clear would delete the very elements that are
    // to be copied.
    if (this != &other) {
        clear_hssi_info();
        copy_from(other);
    }
    return *this;
}

// Deep copy in two passes: first a copy of each element and an entry in images, then the
// translation of every pointer. Links can point forward as well as back in the list, so no element
// can be relinked before the last copy exists. The target must be empty on entry.
void VANTE_HSSI_INFO::copy_from(const VANTE_HSSI_INFO& other) {
    BXT_HASH<VANTE_HSSI_ELEMENT*, VANTE_HSSI_ELEMENT*> images;
    for (VANTE_HSSI_ELEMENT* element : other.m_hssi_elements) {
        VANTE_HSSI_ELEMENT* copy = new (VANTE_MEM_TAG) VANTE_HSSI_ELEMENT(*element);
        if (!(copy != nullptr))
            VANTE_INTERNAL_ERROR("copy != NULL");
        images.insert(element, copy);
        // The copies keep the order of the original, so an element's position, and with it the
        // result of get_hssi_element(i), is the same in both models.
        m_hssi_elements.push_back(copy);
    }
    // The gid table of the original, so that elements without a gid stay out of it.
    for (const auto& entry : other.m_gid_to_hssi_element_hash)
        m_gid_to_hssi_element_hash.insert(entry.first, images.find(entry.second)->second);
    for (VANTE_HSSI_ELEMENT* copy : m_hssi_elements)
        copy->relink(images);
    if (other.m_hssi_elements_by_type != nullptr) {
        m_hssi_elements_by_type = l_new_lists_by_type(*other.m_hssi_elements_by_type);
        // The array was copied with pointers to the old elements; each one is now swapped for its
        // copy. The find result is used without a test, which relies on each listed element also
        // being in m_hssi_elements.
        for (ELEMENT_LIST& list : *m_hssi_elements_by_type)
            for (VANTE_HSSI_ELEMENT*& element : list)
                element = images.find(element)->second;
    }
    // The statistics object is shared by both models, not copied, and neither of them deletes it.
    m_sa_data = other.m_sa_data;
}

// Deletes the elements through the one list that holds each of them once; the gid table and the
// per-type lists only refer to them. Pointers and references handed out earlier are dangling
// afterwards. m_sa_data keeps its value.
void VANTE_HSSI_INFO::clear_hssi_info() {
    for (VANTE_HSSI_ELEMENT* element : m_hssi_elements)
        delete element;
    m_hssi_elements.clear();
    m_gid_to_hssi_element_hash.clear();
    l_delete_lists_by_type(m_hssi_elements_by_type);
    m_hssi_elements_by_type = nullptr;
}

// The order of the steps matters. The type map comes first because elements look up their types in
// it, and all elements must exist before linking because links are found through the gid table.
// The propagation hook then sees links, default parameters and enabled flags, and power regions
// are set last.
void VANTE_HSSI_INFO::build_hssi_info_from_device_database(DEV_DEVICE* device) {
    DYGR_PLACE_INFO* place_info = vante_hssi_checked_place_info(device, VANTE_SOURCE_PATH);
    VANTE_HSSI_ELEMENT::create_element_type_map(device);
    create_hssi_elements(device);
    const DYGR_PLACE_BLOCK_HIERARCHY_INFO* hierarchy = place_info->get_hierarchy_info();
    for (VANTE_HSSI_ELEMENT* element : m_hssi_elements) {
        set_up_default_hierarchical_links(hierarchy, element);
        set_up_default_element_parameters(device, element);
    }
    set_bonded_and_unbonded_element_info(device);
    propagate_device_database_info();
    for (VANTE_HSSI_ELEMENT* element : m_hssi_elements)
        vante_lib_set_is_hssi_gid(element->get_element_gid(), true);
    set_power_region_of_elements();
}

// This and the next three methods are empty steps that the build and fill sequences call at fixed
// points; a model for a particular family can supply the work.
void VANTE_HSSI_INFO::fill_in_hssi_info_from_cdb_atom(VANTE_HSSI_ELEMENT*, CDB_ATOM_NODE*) {
}
void VANTE_HSSI_INFO::propagate_device_database_info() {
}
void VANTE_HSSI_INFO::propagate_cdb_atom_netlist_info() {
}
void VANTE_HSSI_INFO::set_power_region_of_elements() {
}

// Stores under bool key 0 whether the die has the element's place enabled. Elements without a gid
// have no place to ask about, so the datum stays unset for them and must be queried with
// is_valid_bool_enum first.
void VANTE_HSSI_INFO::set_bonded_and_unbonded_element_info(DEV_DEVICE* dev_device) {
    const DEV_DIE_INFO* die_info = vante_hssi_checked_die_info(dev_device, VANTE_SOURCE_PATH);
    for (VANTE_HSSI_ELEMENT* element : m_hssi_elements) {
        const unsigned gid = element->get_element_gid();
        if (gid != DEV_ILLEGAL_GLOBAL_ID)
            element->set_bool_data(static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(0),
                                   die_info->is_global_id_enabled(gid));
    }
}

// Replaces the whole element list by one element per place whose pair of kind and implementation
// is in the map. Ids count up from 0 and rise only when an element is created, so an id equals the
// position in m_hssi_elements.
void VANTE_HSSI_INFO::create_hssi_elements(DEV_DEVICE* device) {
    DYGR_PLACE_INFO* place_info = vante_hssi_checked_place_info(device, VANTE_SOURCE_PATH);
    const DEV_DIE_INFO* die_info = device->get_die_info();
    clear_hssi_info();
    // Sized from the current map, after the clear has released the previous array. The map must
    // therefore have been built for this device already.
    m_hssi_elements_by_type = l_new_lists_by_type(
        LISTS_BY_TYPE(static_cast<size_t>(VANTE_HSSI_ELEMENT::get_num_element_types())));
    int id = 0;
    // A copy: the map does not change here, but the loop must not depend on that.
    const VANTE_HSSI_ELEMENT::TYPE_TO_KEY keys = VANTE_HSSI_ELEMENT::get_element_phys_impl_vector();
    for (const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& any_key : keys) {
        // The map holds one "any implementation" pair per kind, so going by these pairs visits
        // each kind once. Using all the pairs would create the elements of a kind again for each
        // further implementation.
        if (any_key.phys_impl != VANTE_HSSI_ANY_PHYS_IMPL)
            continue;
        const DEV_ELEMENT_ENUM kind = any_key.element;
        const int places = place_info->get_num_element(kind);
        for (int i = 0; i < places; ++i) {
            const unsigned element_gid = place_info->get_global_id(kind, i);
            VANTE_INTERNAL_CHECK(element_gid != DEV_ILLEGAL_GLOBAL_ID);
            // The implementation comes from the die, not from the map. If the map has (5, 12) as
            // type 0, (5, 570) as type 1 and (5, 14) as type 2, a place of kind 5 with
            // implementation 14 is filed under types 2 and 1, and one with implementation 16 is
            // skipped.
            VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY key(kind, die_info->get_phys_impl(element_gid));
            if (!VANTE_HSSI_ELEMENT::element_phys_impl_key_exists(key))
                continue;
            VANTE_HSSI_ELEMENT* element =
                new (VANTE_MEM_TAG) VANTE_HSSI_ELEMENT(device, element_gid, id, key);
            if (!(element != nullptr))
                VANTE_INTERNAL_ERROR("element != NULL");
            m_hssi_elements.push_back(element);
            m_gid_to_hssi_element_hash.insert(element_gid, element);
            (*m_hssi_elements_by_type)[static_cast<size_t>(
                                           VANTE_HSSI_ELEMENT::get_hssi_element_type(key))]
                .push_back(element);
            (*m_hssi_elements_by_type)[static_cast<size_t>(
                                           VANTE_HSSI_ELEMENT::get_hssi_element_type(any_key))]
                .push_back(element);
            ++id;
        }
    }
}

// Links one element to its parent and children in the place-block hierarchy, using its gid to ask
// and the gid table to turn the answers into elements. Relatives without an element in the model
// are left out; the search does not continue to their own parents or children.
void VANTE_HSSI_INFO::set_up_default_hierarchical_links(
    const DYGR_PLACE_BLOCK_HIERARCHY_INFO* hierarchy, VANTE_HSSI_ELEMENT* hssi_element) {
    if (!(hierarchy != nullptr && hssi_element != nullptr))
        VANTE_INTERNAL_ERROR("hierarchy != NULL && hssi_element != NULL");
    const unsigned gid = hssi_element->get_element_gid();
    VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY key;

    const unsigned parent_gid = hierarchy->get_parent(gid);
    auto parent = m_gid_to_hssi_element_hash.find(parent_gid);
    // The element also counts its parent as associated, once under the parent's own type and once
    // under the key that l_any makes from its kind. Lookups can then name either an exact
    // implementation or just the kind.
    if (parent_gid != DEV_ILLEGAL_GLOBAL_ID && parent != m_gid_to_hssi_element_hash.end()) {
        VANTE_HSSI_ELEMENT* parent_element = parent->second;
        hssi_element->set_parent_element(parent_element);
        hssi_element->add_associated_element(parent_element);
        parent_element->get_element_phys_impl_type(key);
        hssi_element->add_associated_element(l_any(key.element), parent_element);
    } else {
        hssi_element->set_parent_element(nullptr);
    }

    // Siblings form a chain that ends with the illegal gid. A child without an element is skipped
    // with continue, which still moves on to the next sibling.
    for (unsigned child_gid = hierarchy->get_first_child(gid); child_gid != DEV_ILLEGAL_GLOBAL_ID;
         child_gid = hierarchy->get_next_sibling(child_gid)) {
        auto child = m_gid_to_hssi_element_hash.find(child_gid);
        if (child == m_gid_to_hssi_element_hash.end())
            continue;
        VANTE_HSSI_ELEMENT* child_element = child->second;
        child_element->get_element_phys_impl_type(key);
        // The first two calls also fill the full lists; the two with l_any add to per-type lists
        // alone, so the child is listed once in each full list.
        hssi_element->add_child_element(child_element);
        hssi_element->add_associated_element(child_element);
        hssi_element->add_child_element(l_any(key.element), child_element);
        hssi_element->add_associated_element(l_any(key.element), child_element);
    }
}

// Sets the data known from the device alone: coordinates, the pad's bank if the place has a pad,
// and bool key 27. An element without a gid gets nothing but the last.
void VANTE_HSSI_INFO::set_up_default_element_parameters(DEV_DEVICE* device,
                                                        VANTE_HSSI_ELEMENT* hssi_element) {
    if (!(device != nullptr && hssi_element != nullptr))
        VANTE_INTERNAL_ERROR("device != NULL && hssi_element != NULL");
    const DEV_DIE_INFO* die_info = device->get_die_info();
    if (!(die_info != nullptr))
        VANTE_INTERNAL_ERROR("die_info != NULL");
    const DEV_PAD_INFO* pad_info = device->get_pad_info();
    if (!(pad_info != nullptr))
        VANTE_INTERNAL_ERROR("pad_info != NULL");
    const unsigned gid = hssi_element->get_element_gid();
    if (gid != DEV_ILLEGAL_GLOBAL_ID) {
        DEV_LOCATION location;
        die_info->get_location(gid, location);
        const int x = location[static_cast<DEV_LOCATION_ENUM>(l_location_x)];
        const int y = location[static_cast<DEV_LOCATION_ENUM>(l_location_y)];
        VANTE_INTERNAL_CHECK(x >= 0 && y >= 0);
        hssi_element->set_int_data(DEV_POWER_HSSI_INT_LOCATION_X, x);
        hssi_element->set_int_data(DEV_POWER_HSSI_INT_LOCATION_Y, y);
        const DEV_PAD* pad = pad_info->get_pad_by_global_id(gid);
        // Many places have no pad. Int key 13 then stays unset, so readers must test its validity
        // rather than expect a default.
        if (pad != nullptr)
            hssi_element->set_int_data(static_cast<DEV_POWER_HSSI_INT_DATA_ENUM>(13),
                                       pad->get_int_data(l_pad_bank_datum));
    }
    // Each element starts out as counted. fill_in_hssi_info_from_cdb_atom_netlist lowers the flag
    // for the PLLs that is_hssi_pll turns down, and is_hssi_pll itself reads the flag of the
    // elements that a PLL drives.
    hssi_element->set_bool_data(static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(27), true);
}

// Builds the supply table of one element, with a row {supply, voltage} for each supply that the
// host reports for its gid. Both get_voltage and the dump depend on this two-column shape.
void VANTE_HSSI_INFO::set_up_hssi_element_voltage_data(VANTE_HSSI_ELEMENT* hssi_element) {
    if (!(hssi_element != nullptr))
        VANTE_INTERNAL_ERROR("hssi_element != NULL");
    const unsigned gid = hssi_element->get_element_gid();
    if (gid == DEV_ILLEGAL_GLOBAL_ID)
        return;
    VANTE_HSSI_ELEMENT::INT_TABLE rows;
    for (DEV_POWER_SUPPLY_ENUM supply : CUT_VOLTAGE_UTIL::get_power_supplies_of_element(gid)) {
        const DEV_POWER_REGION_ENUM region =
            VANTE_POWER_SUPPLY_INFO::get_gid_power_region(gid, supply);
        int voltage = VANTE_POWER_SUPPLY_INFO::get_power_region_voltage(supply, region);
        // For supply 24 a voltage set on the element itself overrides that of the power region.
        // The enum datum must therefore be set before this call. If the region says 1000 and the
        // enum converts to 1100, the row becomes {24, 1100}.
        if (static_cast<int>(supply) == 24 &&
            hssi_element->is_valid_enum_enum(DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE)) {
            const DEV_VOLTAGE_ENUM vcceht = static_cast<DEV_VOLTAGE_ENUM>(
                hssi_element->get_enum_data(DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE));
            if (!CUT_VOLTAGE_UTIL::get_int_voltage_from_dev_enum(vcceht, &voltage))
                VANTE_INTERNAL_ERROR("CUT_VOLTAGE_UTIL::get_int_voltage_from_dev_enum( "
                                     "static_cast<DEV_VOLTAGE_ENUM>( hssi_element->get_enum_data( "
                                     "DEV_POWER_HSSI_ENUM_VCCEHT_VOLTAGE ) ), &voltage )");
        }
        rows.push_back(VANTE_HSSI_ELEMENT::INT_ROW{static_cast<int>(supply), voltage});
    }
    // With no supplies the table stays unset instead of becoming valid but empty, so
    // is_valid_2d_int_enum tells whether there is anything to read.
    if (!rows.empty())
        hssi_element->set_2d_int_data(DEV_POWER_HSSI_2D_INT_POWER_SUPPLIES, rows);
}

// Takes the design into a model already built from the device: stores the statistics object, hands
// each placed atom to the element at its location, runs the propagation hook, then tests the PLLs.
// The statistics object is not owned and must outlive its use by the model.
void VANTE_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_netlist(CDB_ATOM_NETLIST* atom_netlist,
                                                              VANTE_SA_DATA* sa_data) {
    if (!(atom_netlist != nullptr && sa_data != nullptr))
        VANTE_INTERNAL_ERROR("atom_netlist != NULL && sa_data != NULL");
    m_sa_data = sa_data;
    for (auto atom_iter = atom_netlist->begin_node_list();
         atom_iter != atom_netlist->end_node_list(); ++atom_iter) {
        VANTE_INTERNAL_CHECK((*atom_iter) != 0);
        // The atom's location index is looked up as a gid. Atoms placed outside the transceiver
        // places find no element and are passed over.
        auto element = m_gid_to_hssi_element_hash.find((*atom_iter)->get_location_index());
        if (element != m_gid_to_hssi_element_hash.end())
            fill_in_hssi_info_from_cdb_atom(element->second, *atom_iter);
    }
    propagate_cdb_atom_netlist_info();
    // Runs after the fill, because is_hssi_pll needs the populated flag and the atom that the fill
    // stores in an element. A PLL that fails the test loses its flag here and its mark in the
    // library, both of which the build had set.
    for (VANTE_HSSI_ELEMENT* element : m_hssi_elements) {
        VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY key;
        element->get_element_phys_impl_type(key);
        if (!l_is_pll_kind(static_cast<int>(key.element)) || is_hssi_pll(element))
            continue;
        element->set_bool_data(static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(27), false);
        vante_lib_set_is_hssi_gid(element->get_element_gid(), false);
    }
}

// Tells whether a PLL belongs to the transceivers. The kinds 194, 812 and 1743 always do. Kind 50
// does so only if it is populated and its clock output directly drives an atom, not itself at kind
// 50, whose element has bool key 27 set. Other kinds are an internal error.
bool VANTE_HSSI_INFO::is_hssi_pll(VANTE_HSSI_ELEMENT* hssi_element) {
    if (!(hssi_element != nullptr))
        VANTE_INTERNAL_ERROR("hssi_element != NULL");
    VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY key;
    hssi_element->get_element_phys_impl_type(key);
    const int kind = static_cast<int>(key.element);
    if (kind == 194 || kind == 812 || kind == 1743)
        return true;
    if (kind != 50)
        VANTE_INTERNAL_ERROR("The element passed into is_hssi_pll() is not a PLL!");

    // An unpopulated PLL is an ordinary case and answers false, so this comes before the atom
    // check below, which treats a missing atom as an internal error.
    if (!hssi_element->is_valid_bool_enum(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED) ||
        !hssi_element->get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED))
        return false;
    const DEV_POWER_HSSI_ATOM_DATA_ENUM atom_key = static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0);
    const CDB_ATOM_NODE* atom = hssi_element->is_valid_atom_enum(atom_key)
                                    ? hssi_element->get_atom_data(atom_key)
                                    : nullptr;
    if (!(atom != nullptr && vante_is_valid_power_atom(atom)))
        VANTE_INTERNAL_ERROR("atom != NULL && vante_is_valid_power_atom(atom)");
    const CDB_ATOM_OTERM* out =
        atom->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(l_clock_output_port), 0);
    if (out == nullptr || !cdb_is_connected(out))
        return false;
    for (auto it = out->begin_iterm_fanout(); it != out->end_iterm_fanout(); ++it) {
        const CDB_ATOM_NODE* node = (*it)->get_my_node();
        // Another PLL of kind 50 is no proof of transceiver use, as its own flag may still be
        // lowered by the same loop. Skipping it keeps the answer independent of the order in which
        // the PLLs are tested.
        if (static_cast<int>(node->get_location_element()) == 50)
            continue;
        auto driven = m_gid_to_hssi_element_hash.find(node->get_location_index());
        if (driven == m_gid_to_hssi_element_hash.end())
            continue;
        const DEV_POWER_HSSI_BOOL_DATA_ENUM counted =
            static_cast<DEV_POWER_HSSI_BOOL_DATA_ENUM>(27);
        if (driven->second->is_valid_bool_enum(counted) && driven->second->get_bool_data(counted))
            return true;
    }
    return false;
}

// Starts the walk from a single terminal. A null terminal has no fan-out, so the walk then ends
// without setting anything.
void VANTE_HSSI_INFO::set_bonding_index_on_fanout(CDB_ATOM_OTERM* oterm, int index) {
    walk_bonding_index(MEM_STL_VECTOR<CDB_ATOM_OTERM*>(1, oterm), index);
}

namespace {

// The outputs through which a pass-through atom hands the bonding index on (empty for any other
// atom), in terminal order.
MEM_STL_VECTOR<CDB_ATOM_OTERM*> l_pass_through_outputs(const CDB_ATOM_NODE* node) {
    MEM_STL_VECTOR<CDB_ATOM_OTERM*> outputs;
    if (node->is_bonding_pass_through_kind_1() || node->is_bonding_pass_through_kind_2()) {
        // These two kinds can have several outputs that carry the index on, so all outputs are
        // examined and the connected ones with a bonding usage are kept. The third kind has just
        // its clock output.
        for (auto it = node->begin_oterm(); it != node->end_oterm(); ++it)
            if (cdb_is_connected(*it) &&
                l_is_bonding_usage(static_cast<int>((*it)->get_any_usage_as())))
                outputs.push_back(*it);
    } else if (node->is_bonding_pass_through_kind_3()) {
        CDB_ATOM_OTERM* out =
            node->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(l_clock_output_port), 0);
        if (out != nullptr && cdb_is_connected(out))
            outputs.push_back(out);
    }
    return outputs;
}

bool l_is_pass_through(const CDB_ATOM_NODE* node) {
    return node->is_bonding_pass_through_kind_1() || node->is_bonding_pass_through_kind_2() ||
           node->is_bonding_pass_through_kind_3();
}

} // namespace

// Starts at the outputs of the atom, without setting the index on the atom's own element. For an
// atom that is no pass-through the list is empty and nothing happens. The atom is not marked as
// entered, so a cycle back to it walks its outputs once more and then ends.
void VANTE_HSSI_INFO::propagate_bonding_index_through_element(CDB_ATOM_NODE* node, int index) {
    if (!(node != nullptr))
        VANTE_INTERNAL_ERROR("node != NULL");
    walk_bonding_index(l_pass_through_outputs(node), index);
}

void VANTE_HSSI_INFO::walk_bonding_index(const MEM_STL_VECTOR<CDB_ATOM_OTERM*>& start, int index) {
    // One frame per list of terminals whose fan-outs are walked in turn: the order of a
    // depth-first walk, without recursion. Each pass-through atom is entered once per walk, so
    // cycles among them end.
    struct FRAME {
        MEM_STL_VECTOR<CDB_ATOM_OTERM*> terms; // terminals of the frame, in order
        size_t term;                           // the terminal being walked
        CDB_ATOM_ITERM* fanout;                // its next fan-out input; null when done
    };
    const auto first_fanout = [](const MEM_STL_VECTOR<CDB_ATOM_OTERM*>& terms, size_t term) {
        // Null stands for "nothing to walk" in three cases: no such terminal, a null terminal, or
        // a terminal whose fan-out list starts with null. The main loop treats them alike and goes
        // on to the next terminal.
        return term < terms.size() && terms[term] != nullptr ? *terms[term]->begin_iterm_fanout()
                                                             : nullptr;
    };
    BXT_HASH<const CDB_ATOM_NODE*, bool> entered;
    MEM_STL_VECTOR<FRAME> stack;
    stack.push_back(FRAME{start, 0, first_fanout(start, 0)});
    while (!stack.empty()) {
        FRAME& frame = stack.back();
        // The current terminal is used up: go on to the next one of this frame, or drop the frame
        // and resume its parent where that left off.
        if (frame.fanout == nullptr) {
            if (++frame.term < frame.terms.size()) {
                frame.fanout = first_fanout(frame.terms, frame.term);
            } else {
                stack.pop_back();
            }
            continue;
        }
        CDB_ATOM_ITERM* iterm = frame.fanout;
        // The frame is moved on before anything is pushed. The push may relocate the stack and
        // leave the reference frame dangling, so frame must not be used after it in this pass.
        frame.fanout = iterm->get_next_fanout();
        CDB_ATOM_NODE* node = iterm->get_my_node();
        auto element = m_gid_to_hssi_element_hash.find(node->get_location_index());
        // A PLL atom does not take the index, even if its location has an element. If several
        // walks reach the same element, the last one determines its index.
        if (element != m_gid_to_hssi_element_hash.end() && !node->is_pll())
            element->second->set_int_data(DEV_POWER_HSSI_INT_BONDING_INDEX, index);
        // The insert is both the test and the mark: it succeeds on the first visit alone. Elements
        // are still set on later visits, since that step comes before this one and is harmless to
        // repeat with the same index.
        if (l_is_pass_through(node) && entered.insert(node, true).second) {
            MEM_STL_VECTOR<CDB_ATOM_OTERM*> outputs = l_pass_through_outputs(node);
            if (!outputs.empty()) {
                // Fetched before the frame is built, because std::move leaves outputs without its
                // content and first_fanout would then find no terminal.
                CDB_ATOM_ITERM* fanout = first_fanout(outputs, 0);
                stack.push_back(FRAME{std::move(outputs), 0, fanout});
            }
        }
    }
}

// Stores the atom under atom key 0 and raises the populated flag together, which is the
// combination that is_hssi_pll expects of a populated PLL.
void VANTE_HSSI_INFO::fill_in_hssi_info_from_cdb_atom_io(VANTE_HSSI_ELEMENT* hssi_element,
                                                         CDB_ATOM_NODE* atom) {
    if (!(hssi_element != nullptr))
        VANTE_INTERNAL_ERROR("hssi_element != NULL");
    hssi_element->set_atom_data(static_cast<DEV_POWER_HSSI_ATOM_DATA_ENUM>(0), atom);
    hssi_element->set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, true);
}

// Writes the physical implementation of each strip into the strip and everything below it, so that
// an element can read its strip's implementation without climbing the tree. The links must exist
// already, and the map must hold the strip kind, or the lookup of the list fails its check.
void VANTE_HSSI_INFO::propagate_strip_phys_impl_downwards() {
    const DEV_POWER_HSSI_ENUM_DATA_ENUM strip_key = static_cast<DEV_POWER_HSSI_ENUM_DATA_ENUM>(9);
    for (VANTE_HSSI_ELEMENT* strip : get_hssi_elements_by_type(l_any(DEV_ELEMENT_HSSI_STRIP))) {
        VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY key;
        strip->get_element_phys_impl_type(key);
        strip->set_enum_data(strip_key, static_cast<int>(key.phys_impl));
        VANTE_HSSI_INFO_HELPERS::propagate_enum_data_downwards(strip, strip_key);
    }
}

VANTE_HSSI_INFO::ELEMENT_LIST& VANTE_HSSI_INFO::get_hssi_elements() {
    return m_hssi_elements;
}

int VANTE_HSSI_INFO::get_num_hssi_elements() const {
    return static_cast<int>(m_hssi_elements.size());
}

// For a model made by create_hssi_elements the index is the same number as the element's id.
VANTE_HSSI_ELEMENT& VANTE_HSSI_INFO::get_hssi_element(int i) {
    VANTE_INTERNAL_CHECK(static_cast<VANTE_HSSI_ELEMENT_ID>(0) <= i && i < get_num_hssi_elements());
    return *m_hssi_elements[static_cast<size_t>(i)];
}

// Needs a built model, since the per-type array exists only after create_hssi_elements. A key with
// the "any implementation" number returns the elements of the kind whatever their implementation.
VANTE_HSSI_INFO::ELEMENT_LIST&
VANTE_HSSI_INFO::get_hssi_elements_by_type(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key) {
    const int element_type = VANTE_HSSI_ELEMENT::get_hssi_element_type(key);
    if (!(m_hssi_elements_by_type != nullptr))
        VANTE_INTERNAL_ERROR("m_hssi_elements_by_type != NULL");
    // The map is process-wide and may have been rebuilt for another family since this model was
    // created, so the index is checked against the model's own array.
    if (!(0 <= element_type && static_cast<size_t>(element_type) < m_hssi_elements_by_type->size()))
        VANTE_INTERNAL_ERROR(l_type_range_text);
    return (*m_hssi_elements_by_type)[static_cast<size_t>(element_type)];
}

int VANTE_HSSI_INFO::get_num_hssi_elements_by_type(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key) {
    return static_cast<int>(get_hssi_elements_by_type(key).size());
}

VANTE_HSSI_ELEMENT&
VANTE_HSSI_INFO::get_hssi_element_by_type(const VANTE_HSSI_ELEMENT_PHYS_IMPL_KEY& key, int i) {
    ELEMENT_LIST& hssi_element_by_type = get_hssi_elements_by_type(key);
    VANTE_INTERNAL_CHECK(0 <= i && i < static_cast<int>(hssi_element_by_type.size()));
    return *hssi_element_by_type[static_cast<size_t>(i)];
}

// A gid without an element is an internal error; hssi_element_gid_exists answers the question
// without one.
VANTE_HSSI_ELEMENT& VANTE_HSSI_INFO::get_hssi_element_by_gid(unsigned gid) {
    auto iter = m_gid_to_hssi_element_hash.find(gid);
    VANTE_INTERNAL_CHECK(iter != m_gid_to_hssi_element_hash.end());
    return *iter->second;
}

bool VANTE_HSSI_INFO::hssi_element_gid_exists(unsigned gid) const {
    return m_gid_to_hssi_element_hash.count(gid) != 0;
}

// ---- Propagation helpers ------------------------------------------------------------------------

namespace {

// The upward match shared by the ENUM, INT and BOOL keys.
template <class KEY, class VALUE, class IS_VALID, class GET, class SET, class RECURSE>
bool l_match_upwards(VANTE_HSSI_ELEMENT* hssi_element, KEY key, VALUE* out, IS_VALID is_valid,
                     GET get, SET set, RECURSE recurse) {
    if (!(hssi_element != nullptr && out != nullptr))
        VANTE_INTERNAL_ERROR("hssi_element != NULL && out != NULL");
    // A value already present on the element ends the search there: it is returned as it is and
    // not compared with the values below it.
    if ((hssi_element->*is_valid)(key)) {
        *out = (hssi_element->*get)(key);
        return true;
    }
    bool found = false;
    VALUE local_data = VALUE();
    // The loop visits all children instead of stopping at the first value, because a later child
    // could disagree. Children answering 3, nothing and 3 store 3 in this element; children
    // answering 3 and 4 fail the check.
    for (VANTE_HSSI_ELEMENT* child : hssi_element->get_child_elements()) {
        VALUE kids_data = VALUE();
        if (!recurse(child, key, &kids_data))
            continue;
        if (found)
            VANTE_INTERNAL_CHECK(kids_data == local_data);
        local_data = kids_data;
        found = true;
    }
    *out = local_data;
    // The value is stored on the way back up, so each element on the path from the source gets it
    // too. If nothing was found the datum stays unset and the caller receives false along with a
    // default value.
    if (found)
        (hssi_element->*set)(key, local_data);
    return found;
}

} // namespace

// Returns whether the element has the datum after the search. The value itself is dropped here;
// read it from the element with get_enum_data.
bool VANTE_HSSI_INFO_HELPERS::propagate_and_match_enum_data_upwards(
    VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_ENUM_DATA_ENUM key) {
    VANTE_HSSI_CHECK_KEY(ENUM, key);
    int out = 0;
    return propagate_and_match_enum_data_upwards_recursive_helper(hssi_element, key, &out);
}

bool VANTE_HSSI_INFO_HELPERS::propagate_and_match_int_data_upwards(
    VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_INT_DATA_ENUM key) {
    VANTE_HSSI_CHECK_KEY(INT, key);
    int out = 0;
    return propagate_and_match_int_data_upwards_recursive_helper(hssi_element, key, &out);
}

bool VANTE_HSSI_INFO_HELPERS::propagate_and_match_bool_data_upwards(
    VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_BOOL_DATA_ENUM key) {
    VANTE_HSSI_CHECK_KEY(BOOL, key);
    bool out = false;
    return propagate_and_match_bool_data_upwards_recursive_helper(hssi_element, key, &out);
}

bool VANTE_HSSI_INFO_HELPERS::propagate_and_match_enum_data_upwards_recursive_helper(
    VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_ENUM_DATA_ENUM key, int* out) {
    VANTE_HSSI_CHECK_KEY(ENUM, key);
    // The shared template gets the accessors of one data kind and this function itself for the
    // recursion, so each level below passes through the key check again.
    return l_match_upwards(hssi_element, key, out, &VANTE_HSSI_ELEMENT::is_valid_enum_enum,
                           &VANTE_HSSI_ELEMENT::get_enum_data, &VANTE_HSSI_ELEMENT::set_enum_data,
                           &propagate_and_match_enum_data_upwards_recursive_helper);
}

bool VANTE_HSSI_INFO_HELPERS::propagate_and_match_int_data_upwards_recursive_helper(
    VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_INT_DATA_ENUM key, int* out) {
    VANTE_HSSI_CHECK_KEY(INT, key);
    return l_match_upwards(hssi_element, key, out, &VANTE_HSSI_ELEMENT::is_valid_int_enum,
                           &VANTE_HSSI_ELEMENT::get_int_data, &VANTE_HSSI_ELEMENT::set_int_data,
                           &propagate_and_match_int_data_upwards_recursive_helper);
}

bool VANTE_HSSI_INFO_HELPERS::propagate_and_match_bool_data_upwards_recursive_helper(
    VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_BOOL_DATA_ENUM key, bool* out) {
    VANTE_HSSI_CHECK_KEY(BOOL, key);
    return l_match_upwards(hssi_element, key, out, &VANTE_HSSI_ELEMENT::is_valid_bool_enum,
                           &VANTE_HSSI_ELEMENT::get_bool_data, &VANTE_HSSI_ELEMENT::set_bool_data,
                           &propagate_and_match_bool_data_upwards_recursive_helper);
}

// Unlike the matching variants, this one does not require the children to agree: one true below is
// enough to set the element to true.
void VANTE_HSSI_INFO_HELPERS::propagate_true_bool_data_upwards(VANTE_HSSI_ELEMENT* hssi_element,
                                                               DEV_POWER_HSSI_BOOL_DATA_ENUM key) {
    VANTE_HSSI_CHECK_KEY(BOOL, key);
    propagate_true_bool_data_upwards_recursive_helper(hssi_element, key);
}

bool VANTE_HSSI_INFO_HELPERS::propagate_true_bool_data_upwards_recursive_helper(
    VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_BOOL_DATA_ENUM key) {
    VANTE_HSSI_CHECK_KEY(BOOL, key);
    if (!(hssi_element != nullptr))
        VANTE_INTERNAL_ERROR("hssi_element != NULL");
    // A stored value decides for the whole subtree, false included, so a true further down is not
    // seen behind an element that is explicitly false.
    if (hssi_element->is_valid_bool_enum(key))
        return hssi_element->get_bool_data(key);
    for (VANTE_HSSI_ELEMENT* child : hssi_element->get_child_elements()) {
        if (propagate_true_bool_data_upwards_recursive_helper(child, key)) {
            hssi_element->set_bool_data(key, true);
            // Stops at the first true child, so the siblings after it are not visited and get no
            // value from this call. When no child is true nothing is stored, and the datum stays
            // unset rather than becoming false.
            return true;
        }
    }
    return false;
}

// Copies the element's value to everything below it. The value must be set on the starting
// element, and values already present further down are overwritten.
void VANTE_HSSI_INFO_HELPERS::propagate_enum_data_downwards(VANTE_HSSI_ELEMENT* hssi_element,
                                                            DEV_POWER_HSSI_ENUM_DATA_ENUM key) {
    VANTE_HSSI_CHECK_KEY(ENUM, key);
    if (!(hssi_element != nullptr))
        VANTE_INTERNAL_ERROR("hssi_element != NULL");
    VANTE_INTERNAL_CHECK(hssi_element->is_valid_enum_enum(key));
    propagate_enum_data_downwards_recursive_helper(hssi_element, key,
                                                   hssi_element->get_enum_data(key));
}

void VANTE_HSSI_INFO_HELPERS::propagate_int_data_downwards(VANTE_HSSI_ELEMENT* hssi_element,
                                                           DEV_POWER_HSSI_INT_DATA_ENUM key) {
    VANTE_HSSI_CHECK_KEY(INT, key);
    if (!(hssi_element != nullptr))
        VANTE_INTERNAL_ERROR("hssi_element != NULL");
    VANTE_INTERNAL_CHECK(hssi_element->is_valid_int_enum(key));
    propagate_int_data_downwards_recursive_helper(hssi_element, key,
                                                  hssi_element->get_int_data(key));
}

void VANTE_HSSI_INFO_HELPERS::propagate_enum_data_downwards_recursive_helper(
    VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_ENUM_DATA_ENUM key, int value) {
    VANTE_HSSI_CHECK_KEY(ENUM, key);
    hssi_element->set_enum_data(key, value);
    // Recurses through the full child list, so a child filed under several types is reached once.
    // The hierarchy has to be free of cycles, as nothing here marks visited elements.
    for (VANTE_HSSI_ELEMENT* child : hssi_element->get_child_elements())
        propagate_enum_data_downwards_recursive_helper(child, key, value);
}

void VANTE_HSSI_INFO_HELPERS::propagate_int_data_downwards_recursive_helper(
    VANTE_HSSI_ELEMENT* hssi_element, DEV_POWER_HSSI_INT_DATA_ENUM key, int value) {
    VANTE_HSSI_CHECK_KEY(INT, key);
    // The starting element is written as well, with the value it already has, which lets one
    // function serve the first call and the recursion.
    hssi_element->set_int_data(key, value);
    for (VANTE_HSSI_ELEMENT* child : hssi_element->get_child_elements())
        propagate_int_data_downwards_recursive_helper(child, key, value);
}

VANTE_HSSI_INFO_HELPERS::VANTE_HSSI_INFO_HELPERS() = default;
VANTE_HSSI_INFO_HELPERS::~VANTE_HSSI_INFO_HELPERS() = default;
