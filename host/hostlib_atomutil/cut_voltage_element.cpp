// Supplies and power regions of device elements by global id, as a test sets them; forgotten at a
// host reset.
#include "hostlib_atomutil/cut.h"
#include "hostlib_common/host_reset.h"

#include <map>
#include <utility>

namespace {

// Keeps two independent tables for device elements: regions by element and supply, and supply
// lists by element. A setter replaces what is stored under its key and the matching getter reads
// the same table, so setting a region does not add its supply to the element's list. The reset
// hook empties both.
struct ELEMENT_VOLTAGE_STATE {
    std::map<std::pair<unsigned, int>, DEV_POWER_REGION_ENUM> regions; // (gid, supply) -> region
    std::map<unsigned, std::vector<DEV_POWER_SUPPLY_ENUM>> supplies;   // gid -> supplies
};

ELEMENT_VOLTAGE_STATE& l_state() {
    static ELEMENT_VOLTAGE_STATE* s_state = new ELEMENT_VOLTAGE_STATE();
    return *s_state;
}

void l_reset() {
    l_state().regions.clear();
    l_state().supplies.clear();
}

// The comma expression runs the registration during static initialisation; the stored true is only
// a carrier for that call.
const bool l_registered = (hb_register_reset_hook(&l_reset), true);

} // namespace

DEV_POWER_REGION_ENUM CUT_VOLTAGE_UTIL::get_power_region_of_element(unsigned gid,
                                                                    DEV_POWER_SUPPLY_ENUM supply) {
    auto it = l_state().regions.find(std::make_pair(gid, static_cast<int>(supply)));
    // A pair that was never set reads as enum value 0, just like one set to 0.
    return it == l_state().regions.end() ? static_cast<DEV_POWER_REGION_ENUM>(0) : it->second;
}

std::vector<DEV_POWER_SUPPLY_ENUM> CUT_VOLTAGE_UTIL::get_power_supplies_of_element(unsigned gid) {
    auto it = l_state().supplies.find(gid);
    return it == l_state().supplies.end() ? std::vector<DEV_POWER_SUPPLY_ENUM>() : it->second;
}

void CUT_VOLTAGE_UTIL::hb_set_power_region_of_element(unsigned gid, DEV_POWER_SUPPLY_ENUM supply,
                                                      DEV_POWER_REGION_ENUM region) {
    l_state().regions[std::make_pair(gid, static_cast<int>(supply))] = region;
}

void CUT_VOLTAGE_UTIL::hb_set_power_supplies_of_element(
    unsigned gid, std::vector<DEV_POWER_SUPPLY_ENUM> supplies) {
    l_state().supplies[gid] = std::move(supplies);
}
