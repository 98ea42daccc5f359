// The device database: item stores, descriptions, die information and the cell-record table.
#include "hostlib_device/dev_device.h"

#include "hostlib_devicegraph/dygr.h"
#include "hostlib_reports/msg.h"

namespace {

// Implements the lookups and setters behind DEV_DEVICE, whose six parts are built in its
// constructor and live as long as it does. Setters fill maps keyed by number, while the readers
// search with find, so a miss adds no entry. A miss in an item store's get goes through l_require
// to a host internal error, whereas a missing description, voltage or record type comes back as
// null, DEV_VOLTAGE_NONE or 0. Hiding a part or the die's graphs changes a flag and keeps the
// object.
void l_require(bool valid, const char* text, int line) {
    if (!valid)
        MSG_INTERNAL_ERROR::report(text, "HOST", __FILE__, line);
}

} // namespace

// ---- DEV_ITEM_STORE ------------------------------------------------------------------------

DEV_ITEM_STORE::DEV_ITEM_STORE() = default;
DEV_ITEM_STORE::~DEV_ITEM_STORE() = default;

bool DEV_ITEM_STORE::is_valid_int_enum(int item) const {
    return m_ints.count(item) != 0;
}

int DEV_ITEM_STORE::get_int_data(int item) const {
    auto it = m_ints.find(item);
    // The check has to come before the read, because the end iterator must not be dereferenced;
    // __LINE__ is passed from here so that the report names this getter and not l_require.
    l_require(it != m_ints.end(), "get_int_data of an integer item that is not valid", __LINE__);
    return it->second;
}

bool DEV_ITEM_STORE::is_valid_bool_enum(int item) const {
    return m_bools.count(item) != 0;
}

bool DEV_ITEM_STORE::get_bool_data(int item) const {
    auto it = m_bools.find(item);
    l_require(it != m_bools.end(), "get_bool_data of a boolean item that is not valid", __LINE__);
    return it->second;
}

bool DEV_ITEM_STORE::is_valid_2d_int_enum(int item) const {
    return m_2d_ints.count(item) != 0;
}

// Returns a reference into the store, not a copy: it dangles once hb_remove erases the item, and a
// later hb_set_2d_int on the same item changes what it shows.
const std::vector<std::vector<int>>& DEV_ITEM_STORE::get_2d_int_data(int item) const {
    auto it = m_2d_ints.find(item);
    l_require(it != m_2d_ints.end(), "get_2d_int_data of a table item that is not valid", __LINE__);
    return it->second;
}

// The three maps are independent, so one number can hold an integer, a boolean and a table at
// once; erasing a number that a map lacks does nothing.
void DEV_ITEM_STORE::hb_remove(int item) {
    m_ints.erase(item);
    m_bools.erase(item);
    m_2d_ints.erase(item);
}

// ---- DEV_BASIC_INFO ------------------------------------------------------------------------

DEV_BASIC_INFO::DEV_BASIC_INFO() = default;
DEV_BASIC_INFO::~DEV_BASIC_INFO() = default;

const DEV_ELEMENT_DESC* DEV_BASIC_INFO::get_element_desc(DEV_ELEMENT_ENUM kind) const {
    auto it = m_element_descs.find(static_cast<int>(kind));
    return it != m_element_descs.end() ? it->second.get() : nullptr;
}

DEV_ELEMENT_DESC* DEV_BASIC_INFO::hb_element_desc(DEV_ELEMENT_ENUM kind) {
    // The subscript inserts a null pointer for a new kind, and binding it by reference lets the
    // next step fill that slot in place. Later calls for the kind return the same object.
    std::unique_ptr<DEV_ELEMENT_DESC>& desc = m_element_descs[static_cast<int>(kind)];
    if (desc == nullptr)
        desc = std::make_unique<DEV_ELEMENT_DESC>(kind);
    return desc.get();
}

// Destroys the description, so pointers obtained earlier for this kind dangle; a later
// hb_element_desc starts again with an empty one.
void DEV_BASIC_INFO::hb_remove_element_desc(DEV_ELEMENT_ENUM kind) {
    m_element_descs.erase(static_cast<int>(kind));
}

// ---- DEV_LOCATION, DEV_PART_INFO, DEV_PKG_INFO ---------------------------------------------

DEV_LOCATION::DEV_LOCATION() {
    for (int& item : m_items)
        item = -1;
}

int DEV_LOCATION::operator[](DEV_LOCATION_ENUM item) const {
    // The enum has a fixed int underlying type, so any int can arrive here by a cast; the check
    // keeps the array index within 0 to 15.
    l_require(item >= 0 && item < DEV_LOCATION_MAX, "location item in range", __LINE__);
    return m_items[item];
}

void DEV_LOCATION::hb_set(DEV_LOCATION_ENUM item, int value) {
    l_require(item >= 0 && item < DEV_LOCATION_MAX, "location item in range", __LINE__);
    m_items[item] = value;
}

DEV_PART_INFO::DEV_PART_INFO() = default;
DEV_PART_INFO::~DEV_PART_INFO() = default;

const DEV_POWER_SUPPLY_DESC*
DEV_PART_INFO::get_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply) const {
    auto it = m_supply_descs.find(static_cast<int>(supply));
    return it != m_supply_descs.end() ? it->second.get() : nullptr;
}

// Works like hb_element_desc: the first call for a supply creates its description and later calls
// return the same one, which the part keeps owning.
DEV_POWER_SUPPLY_DESC* DEV_PART_INFO::hb_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply) {
    std::unique_ptr<DEV_POWER_SUPPLY_DESC>& desc = m_supply_descs[static_cast<int>(supply)];
    if (desc == nullptr)
        desc = std::make_unique<DEV_POWER_SUPPLY_DESC>(supply);
    return desc.get();
}

void DEV_PART_INFO::hb_remove_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply) {
    m_supply_descs.erase(static_cast<int>(supply));
}

DEV_VOLTAGE_ENUM DEV_PKG_INFO::hb_voltage_at_io_bank(int io_bank,
                                                     DEV_POWER_SUPPLY_ENUM supply) const {
    // Bank and supply form one key, so the same supply can have a different level at each bank.
    auto it = m_voltages.find(std::make_pair(io_bank, static_cast<int>(supply)));
    return it != m_voltages.end() ? it->second : DEV_VOLTAGE_NONE;
}

// ---- DEV_DIE_INFO --------------------------------------------------------------------------

DEV_DIE_INFO::DEV_DIE_INFO() : m_dygr(std::make_unique<DYGR_DIE_INFO>()) {
}
// Defined here, where dygr.h is included, because destroying the unique_ptr needs the complete
// DYGR_DIE_INFO, which the header only forward-declares.
DEV_DIE_INFO::~DEV_DIE_INFO() = default;

DYGR_DIE_INFO* DEV_DIE_INFO::get_dygr_die_info() const {
    // The flag hides the graphs without freeing them; hb_dygr_die_info still reaches them, and
    // setting the flag again brings back the same object.
    return m_dygr_present ? m_dygr.get() : nullptr;
}

bool DEV_DIE_INFO::get_location(unsigned gid, DEV_LOCATION& location) const {
    auto it = m_locations.find(gid);
    if (it == m_locations.end())
        return false;
    location = it->second;
    return true;
}

bool DEV_DIE_INFO::is_global_id_enabled(unsigned gid) const {
    auto it = m_enabled.find(gid);
    // An id that was explicitly disabled and one that was never set give the same answer.
    return it != m_enabled.end() && it->second;
}

void DEV_DIE_INFO::hb_set_location(unsigned gid, int x, int y, int sub_position) {
    // A new id starts with its items at -1, so items 0 to 12 stay unfilled after the three calls
    // below; for a known id just x, y and the sub-position are overwritten.
    DEV_LOCATION& location = m_locations[gid];
    location.hb_set(static_cast<DEV_LOCATION_ENUM>(13), x);
    location.hb_set(static_cast<DEV_LOCATION_ENUM>(14), y);
    location.hb_set(static_cast<DEV_LOCATION_ENUM>(15), sub_position);
}

void DEV_DIE_INFO::hb_set_global_id_enabled(unsigned gid, bool enabled) {
    m_enabled[gid] = enabled;
}

const DEV_ELEMENT_DESC* DEV_DIE_INFO::get_element_desc_by_gid(unsigned gid) const {
    auto kind = m_gid_kinds.find(gid);
    if (kind == m_gid_kinds.end())
        return nullptr;
    // The at call relies on hb_set_gid_element having made a description for each kind it records;
    // without one it would throw.
    return m_gid_descs.at(kind->second).get();
}

// Descriptions are kept per kind, not per id: two ids set to kind 699 share one object. They are
// also separate from the ones DEV_BASIC_INFO holds. When an id changes kind, the old kind's
// description stays, as other ids may use it.
void DEV_DIE_INFO::hb_set_gid_element(unsigned gid, DEV_ELEMENT_ENUM kind) {
    m_gid_kinds[gid] = static_cast<int>(kind);
    std::unique_ptr<DEV_ELEMENT_DESC>& desc = m_gid_descs[static_cast<int>(kind)];
    if (desc == nullptr)
        desc = std::make_unique<DEV_ELEMENT_DESC>(kind);
}

// ---- DEV_RQ_INFO ---------------------------------------------------------------------------

int DEV_RQ_INFO::get_cell_record_type(int value) const {
    auto it = m_types.find(value);
    // A value stored with type 0 cannot be told apart here from one that is not in the table.
    return it != m_types.end() ? it->second : 0;
}

// ---- DEV_DEVICE ----------------------------------------------------------------------------

DEV_DEVICE::DEV_DEVICE()
    : m_basic(std::make_unique<DEV_BASIC_INFO>()), m_die(std::make_unique<DEV_DIE_INFO>()),
      m_rq(std::make_unique<DEV_RQ_INFO>()), m_part(std::make_unique<DEV_PART_INFO>()),
      m_pad(std::make_unique<DEV_PAD_INFO>()), m_pkg(std::make_unique<DEV_PKG_INFO>()) {
    // The flag array has no initializer in the class, so without this loop the getters would read
    // indeterminate values.
    for (bool& present : m_present)
        present = true;
}

DEV_DEVICE::~DEV_DEVICE() = default;

DEV_BASIC_INFO* DEV_DEVICE::get_basic_info() const {
    // Each getter in this group tests its own flag, so callers must handle null even though the
    // part itself exists; the hb_ accessors bypass the flag.
    return m_present[HB_DEVICE_BASIC_INFO] ? m_basic.get() : nullptr;
}

DEV_DIE_INFO* DEV_DEVICE::get_die_info() const {
    return m_present[HB_DEVICE_DIE_INFO] ? m_die.get() : nullptr;
}

DEV_RQ_INFO* DEV_DEVICE::get_rq_info() const {
    return m_present[HB_DEVICE_RQ_INFO] ? m_rq.get() : nullptr;
}

DEV_PART_INFO* DEV_DEVICE::get_part_info() const {
    return m_present[HB_DEVICE_PART_INFO] ? m_part.get() : nullptr;
}

DEV_PAD_INFO* DEV_DEVICE::get_pad_info() const {
    return m_present[HB_DEVICE_PAD_INFO] ? m_pad.get() : nullptr;
}

DEV_PKG_INFO* DEV_DEVICE::get_pkg_info() const {
    return m_present[HB_DEVICE_PKG_INFO] ? m_pkg.get() : nullptr;
}

void DEV_DEVICE::hb_set_present(HB_DEVICE_PART part, bool present) {
    // Guards the array write below; HB_DEVICE_PART_MAX is itself refused, since it is the array's
    // size and not a part.
    l_require(static_cast<int>(part) >= 0 && static_cast<int>(part) < HB_DEVICE_PART_MAX,
              "device part out of range", __LINE__);
    m_present[part] = present;
}
