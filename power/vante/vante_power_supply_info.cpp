// Power-supply tables: the per-family rules that fill them and the lookups over them. The families
// 50 and 7 share one rule set; family 42 has its own; other families get empty tables. The element
// kind of a location comes from the die information of the device last cached.
#include "power/vante/vante_power_supply_info.h"

#include "hostlib_device/dev_device.h"
#include "power/vante/vante_internal.h"

#include <cstddef>

// Constructed at load in this order, destroyed at unload in the reverse order.
VANTE_POWER_SUPPLY_INFO::GID_SUPPLY_TO_INT VANTE_POWER_SUPPLY_INFO::m_gid_to_power_region;
VANTE_POWER_SUPPLY_INFO::PAIR_TO_INT VANTE_POWER_SUPPLY_INFO::m_element_to_power_region;
VANTE_POWER_SUPPLY_INFO::PAIR_TO_INT VANTE_POWER_SUPPLY_INFO::m_power_region_to_voltage;
VANTE_POWER_SUPPLY_INFO::GID_TO_SUPPLIES VANTE_POWER_SUPPLY_INFO::m_gid_to_power_type;
VANTE_POWER_SUPPLY_INFO::ELEMENT_TO_SUPPLIES VANTE_POWER_SUPPLY_INFO::m_element_to_power_type;
// Null means that no device has been cached yet; the gid queries test for it before they do
// anything else.
DEV_DIE_INFO* VANTE_POWER_SUPPLY_INFO::s_dev_die_info = nullptr;

namespace {

// One row of a family's supply-list table: an element kind and its supplies in order (-1 ends).
struct SUPPLY_ROW {
    int m_element;     // element kind
    // The longest lists hold 7 supplies, which with the closing -1 fill the array. A longer list
    // needs a larger array, or the loop that reads it finds no end. The end mark must be negative
    // because 0 is a supply number.
    int m_supplies[8]; // supplies in order, closed by -1
};

// Families 50 and 7.
const SUPPLY_ROW l_rows_50_7[] = {
    {194, {20, 22, 23, 21, -1}},
    {397, {10, 0, 20, 22, 23, 21, 24, -1}},
    {587, {10, 0, -1}},
    {589, {23, 22, -1}},
    {691, {10, 0, -1}},
    {692, {23, 22, 20, 24, 0, -1}},
    {693, {10, 0, -1}},
    {694, {21, 24, 23, 20, 0, -1}},
    {695, {19, 0, -1}},
    {696, {20, 21, -1}},
    {697, {20, 22, 23, 21, -1}},
    {698, {10, 0, 20, 22, 23, 21, 24, -1}},
    {699, {19, 10, 0, 20, 22, 23, 21, -1}},
    {779, {10, 0, 20, 22, 23, 21, 24, -1}},
    {1786, {20, 23, -1}},
};

// Family 42.
const SUPPLY_ROW l_rows_42[] = {
    {194, {45, 23, -1}},     {397, {0, 45, 23, 24, -1}},
    {587, {0, -1}},          {589, {23, 45, -1}},
    {691, {0, -1}},          {692, {23, 45, 24, 0, -1}},
    {693, {0, -1}},          {694, {45, 24, 23, 0, -1}},
    {695, {0, -1}},          {696, {45, -1}},
    {697, {45, 45, 23, -1}}, {698, {0, 45, 23, 24, -1}},
    {699, {0, 45, 23, -1}},  {779, {0, 45, 23, 24, -1}},
    {1786, {45, 23, -1}},
};

enum FAMILY_RULES { l_RULES_NONE, l_RULES_50_7, l_RULES_42 };

FAMILY_RULES l_rules_of(DEV_FAMILY_ENUM family) {
    // Both the voltage and region rules and the choice of supply table follow from this result, so
    // a new family needs a case here first.
    switch (static_cast<int>(family)) {
    case 50:
    case 7:
        return l_RULES_50_7;
    case 42:
        return l_RULES_42;
    default:
        return l_RULES_NONE;
    }
}

// Whether the rules give (supply, region) a voltage, and which.
bool l_voltage_of(FAMILY_RULES rules, int supply, int region, int* voltage) {
    // Supplies 0, 10 and 11 run at 900 in region 14 only; supplies 19 to 24 have an entry of 0 in
    // both region 1 and region 2. Since 0 is a voltage that the rules give, the return value, not
    // the number, tells whether the pair exists.
    if (rules == l_RULES_50_7) {
        if (region == 14 && (supply == 0 || supply == 10 || supply == 11)) {
            *voltage = 900;
            return true;
        }
        if ((region == 1 || region == 2) && supply >= 19 && supply <= 24) {
            *voltage = 0;
            return true;
        }
        return false;
    }
    // Here each supply has one region: 0 goes with region 14 at 900, and 23, 24 and 45 go with
    // region 0 at 0.
    if (rules == l_RULES_42) {
        if (supply == 0 && region == 14) {
            *voltage = 900;
            return true;
        }
        if (region == 0 && (supply == 23 || supply == 24 || supply == 45)) {
            *voltage = 0;
            return true;
        }
    }
    return false;
}

// Whether the rules give a supply of an element's list a region, and which.
bool l_region_of(FAMILY_RULES rules, int supply, int* region) {
    // Supplies 19 to 24 get no region from the element kind, as they have voltages in two regions.
    // For them get_gid_power_region finds an answer only by gid, after set_gid_power_region has
    // named the region.
    if (rules == l_RULES_50_7) {
        if (supply == 0 || supply == 10) {
            *region = 14;
            return true;
        }
        return false;
    }
    // Must agree with the family 42 branch of l_voltage_of: a region given here without a voltage
    // there would make get_power_region_voltage fail for that pair.
    if (rules == l_RULES_42) {
        if (supply == 0) {
            *region = 14;
            return true;
        }
        if (supply == 23 || supply == 24 || supply == 45) {
            *region = 0;
            return true;
        }
    }
    return false;
}

// The element kind of a location of the die last cached.
int l_element_of_gid(unsigned gid) {
    // The die pointer is used without a test, so callers must check s_dev_die_info first, as both
    // gid queries do.
    const DEV_ELEMENT_DESC* element_desc =
        VANTE_POWER_SUPPLY_INFO::s_dev_die_info->get_element_desc_by_gid(gid);
    if (element_desc == nullptr)
        VANTE_INTERNAL_ERROR("element_desc != NULL");
    return static_cast<int>(element_desc->get_element_enum());
}

} // namespace

// Fills the tables in a fixed order: voltages from the rules, supply lists from the family's rows,
// then regions from those lists. The region step reads m_element_to_power_type, so it has to come
// last.
void VANTE_POWER_SUPPLY_INFO::cache_power_supply_data(DEV_DEVICE* dev_device) {
    if (dev_device == nullptr)
        VANTE_INTERNAL_ERROR("dev_device != NULL");
    DEV_DIE_INFO* die_info = dev_device->get_die_info();
    if (die_info == nullptr)
        VANTE_INTERNAL_ERROR("die_info != NULL");
    // Set before the family is known, so it is kept for a family without rules as well. A gid
    // query then passes the null test and, unless an override answers it, fails on the empty
    // tables.
    s_dev_die_info = die_info;
    DEV_BASIC_INFO* basic_info = dev_device->get_basic_info();
    if (basic_info == nullptr)
        VANTE_INTERNAL_ERROR("basic_info != NULL");
    const FAMILY_RULES rules = l_rules_of(basic_info->get_family_enum());

    // The tables describe one device: start again, so that a second call does not append every
    // supply to the lists a second time and a family's entries do not outlive it.
    m_element_to_power_type.clear();
    m_element_to_power_region.clear();
    m_power_region_to_voltage.clear();
    if (rules == l_RULES_NONE)
        return;

    // Tries every pair and keeps those the rules accept. A supply or region number named in the
    // rules takes effect only if it lies below these enum limits.
    for (int supply = 0; supply < DEV_POWER_SUPPLY_MAX; ++supply) {
        for (int region = 0; region < DEV_POWER_REGION_MAX; ++region) {
            int voltage = 0;
            if (l_voltage_of(rules, supply, region, &voltage))
                m_power_region_to_voltage[std::make_pair(supply, region)] = voltage;
        }
    }

    // The array and its row count are chosen by the same test and must stay matched, or the loop
    // would run over the wrong number of rows. l_RULES_NONE has already returned, so the other
    // branch means families 50 and 7.
    const SUPPLY_ROW* rows = rules == l_RULES_42 ? l_rows_42 : l_rows_50_7;
    const size_t row_count = rules == l_RULES_42 ? sizeof(l_rows_42) / sizeof(l_rows_42[0])
                                                 : sizeof(l_rows_50_7) / sizeof(l_rows_50_7[0]);
    for (size_t r = 0; r < row_count; ++r) {
        SUPPLY_LIST& list = m_element_to_power_type[rows[r].m_element];
        // Order and repeats are kept: kind 697 of family 42 gets the list 45, 45, 23.
        for (const int* supply = rows[r].m_supplies; *supply >= 0; ++supply)
            list.push_back(*supply);
    }

    for (int element = 0; element < DEV_ELEMENT_MAX; ++element) {
        auto element_iter = m_element_to_power_type.find(element);
        if (element_iter == m_element_to_power_type.end())
            continue;
        // Only supplies in the kind's own list can get a region. For kind 692, family 42 gives 23,
        // 45 and 24 region 0 and supply 0 region 14, while families 50 and 7 give a region to
        // supply 0 alone. A repeated supply just writes the same region again.
        for (int supply : element_iter->second) {
            int region = 0;
            if (l_region_of(rules, supply, &region))
                m_element_to_power_region[std::make_pair(element, supply)] = region;
        }
    }
}

const VANTE_POWER_SUPPLY_INFO::SUPPLY_LIST&
VANTE_POWER_SUPPLY_INFO::get_gid_power_supplies(DEV_ELEMENT_ENUM element) {
    auto element_iter = m_element_to_power_type.find(static_cast<int>(element));
    VANTE_INTERNAL_CHECK(element_iter != m_element_to_power_type.end());
    // The reference is to the list inside the table, so do not hold it across
    // cache_power_supply_data, which clears that table.
    return element_iter->second;
}

const VANTE_POWER_SUPPLY_INFO::SUPPLY_LIST&
VANTE_POWER_SUPPLY_INFO::get_gid_power_supplies(unsigned gid) {
    if (s_dev_die_info == nullptr)
        VANTE_INTERNAL_ERROR("s_dev_die_info != NULL");
    auto gid_iter = m_gid_to_power_type.find(gid);
    if (gid_iter != m_gid_to_power_type.end())
        return gid_iter->second;
    auto element_iter = m_element_to_power_type.find(l_element_of_gid(gid));
    VANTE_INTERNAL_CHECK(element_iter != m_element_to_power_type.end());
    return element_iter->second;
}

DEV_POWER_REGION_ENUM VANTE_POWER_SUPPLY_INFO::get_gid_power_region(unsigned gid,
                                                                    DEV_POWER_SUPPLY_ENUM supply) {
    if (s_dev_die_info == nullptr)
        VANTE_INTERNAL_ERROR("s_dev_die_info != NULL");
    // An override is returned at once, without asking the die for the element kind or checking
    // that the kind lists this supply.
    auto gid_iter = m_gid_to_power_region.find(std::make_pair(gid, static_cast<int>(supply)));
    if (gid_iter != m_gid_to_power_region.end())
        return static_cast<DEV_POWER_REGION_ENUM>(gid_iter->second);
    // The cast to the enum selects the element overload; a plain int would convert to unsigned and
    // call this same function again.
    return get_gid_power_region(static_cast<DEV_ELEMENT_ENUM>(l_element_of_gid(gid)), supply);
}

DEV_POWER_REGION_ENUM VANTE_POWER_SUPPLY_INFO::get_gid_power_region(DEV_ELEMENT_ENUM element,
                                                                    DEV_POWER_SUPPLY_ENUM supply) {
    auto element_iter = m_element_to_power_region.find(
        std::make_pair(static_cast<int>(element), static_cast<int>(supply)));
    VANTE_INTERNAL_CHECK(element_iter != m_element_to_power_region.end());
    return static_cast<DEV_POWER_REGION_ENUM>(element_iter->second);
}

int VANTE_POWER_SUPPLY_INFO::get_power_region_voltage(DEV_POWER_SUPPLY_ENUM supply,
                                                      DEV_POWER_REGION_ENUM region) {
    auto iter = m_power_region_to_voltage.find(
        std::make_pair(static_cast<int>(supply), static_cast<int>(region)));
    VANTE_INTERNAL_CHECK(iter != m_power_region_to_voltage.end());
    return iter->second;
}

void VANTE_POWER_SUPPLY_INFO::set_power_region_voltage(DEV_POWER_SUPPLY_ENUM supply,
                                                       DEV_POWER_REGION_ENUM region, int voltage) {
    auto gid_iter = m_power_region_to_voltage.find(
        std::make_pair(static_cast<int>(supply), static_cast<int>(region)));
    VANTE_INTERNAL_CHECK(gid_iter != m_power_region_to_voltage.end());
    // The change lasts until the next cache_power_supply_data, which rebuilds the table. In family
    // 42, setting pair (0, 14) to 850 replaces 900, and caching the device again brings 900 back.
    gid_iter->second = voltage;
}

void VANTE_POWER_SUPPLY_INFO::set_gid_power_region(unsigned gid, DEV_POWER_SUPPLY_ENUM supply,
                                                   DEV_POWER_REGION_ENUM region) {
    // Needs no cached device and compares the region with no table. The entry stays through later
    // cache calls, so it also applies to the same gid of a device cached afterwards.
    m_gid_to_power_region[std::make_pair(gid, static_cast<int>(supply))] = static_cast<int>(region);
}

void VANTE_POWER_SUPPLY_INFO::free_all_objects() {
}
