// The project's voltage options, voltage assignments and supply voltages, as a test sets them;
// forgotten at a host reset. The reads succeed for a non-null facade unless a test made the
// assignments unreadable.
#include "hostlib_atomutil/cut.h"
#include "hostlib_common/host_reset.h"

#include <map>
#include <tuple>

namespace {

// Enum keys are stored as ints: the setters cast on the way in, and the two read functions cast
// back when they fill the caller's table.
struct ACF_VOLTAGE_STATE {
    std::map<int, DEV_VOLTAGE_OPTION_ENUM> options;               // option type -> option
    std::map<int, DEV_VOLTAGE_ENUM> voltages;                     // power type name -> level
    // All three parts must match; a voltage set for one bank does not answer for another.
    std::map<std::tuple<int, int, unsigned>, int> supply_voltage; // (supply, region, bank) -> v
    bool readable = true;                                         // whether the reads succeed
};

ACF_VOLTAGE_STATE& l_state() {
    static ACF_VOLTAGE_STATE* s_state = new ACF_VOLTAGE_STATE();
    return *s_state;
}

void l_reset() {
    l_state() = ACF_VOLTAGE_STATE();
}

// The initialiser exists for its side effect, registering the hook before main runs.
const bool l_registered = (hb_register_reset_hook(&l_reset), true);

} // namespace

bool CUT_VOLTAGE_UTIL::read_voltage_options_from_acf(
    CMP_FACADE* facade, BXT_HASH<DEV_VOLTAGE_OPTION_TYPE_ENUM, DEV_VOLTAGE_OPTION_ENUM>* out) {
    // All refusals come before the first write, so a false result leaves *out as it was. An empty
    // table is not a failure: the read returns true and adds nothing.
    if (facade == nullptr || out == nullptr || !l_state().readable)
        return false;
    // Entries merge into *out: a type already there is overwritten, and other types the caller had
    // stay.
    for (const auto& entry : l_state().options)
        (*out)[static_cast<DEV_VOLTAGE_OPTION_TYPE_ENUM>(entry.first)] = entry.second;
    return true;
}

bool CUT_VOLTAGE_UTIL::read_voltages_from_acf(
    CMP_FACADE* facade, BXT_HASH<DEV_POWER_TYPE_NAME_ENUM, DEV_VOLTAGE_ENUM>* out) {
    // The readable flag is shared with read_voltage_options_from_acf, so switching it off makes
    // both reads fail.
    if (facade == nullptr || out == nullptr || !l_state().readable)
        return false;
    for (const auto& entry : l_state().voltages)
        (*out)[static_cast<DEV_POWER_TYPE_NAME_ENUM>(entry.first)] = entry.second;
    return true;
}

// Neither the facade nor the readable flag plays a part here, so a null facade gets the same
// answer. A result of 0 can mean unset or explicitly set to 0.
int CUT_VOLTAGE_UTIL::get_voltage(CMP_FACADE*, DEV_POWER_SUPPLY_ENUM supply,
                                  DEV_POWER_REGION_ENUM region, unsigned io_bank) {
    auto it = l_state().supply_voltage.find(
        std::make_tuple(static_cast<int>(supply), static_cast<int>(region), io_bank));
    return it == l_state().supply_voltage.end() ? 0 : it->second;
}

void CUT_VOLTAGE_UTIL::hb_set_voltage_option(DEV_VOLTAGE_OPTION_TYPE_ENUM type,
                                             DEV_VOLTAGE_OPTION_ENUM option) {
    l_state().options[static_cast<int>(type)] = option;
}

void CUT_VOLTAGE_UTIL::hb_set_acf_voltage(DEV_POWER_TYPE_NAME_ENUM name, DEV_VOLTAGE_ENUM level) {
    l_state().voltages[static_cast<int>(name)] = level;
}

void CUT_VOLTAGE_UTIL::hb_set_acf_readable(bool readable) {
    // Only the flag changes; the stored options and voltages are kept and can be read again once
    // it is switched back on.
    l_state().readable = readable;
}

void CUT_VOLTAGE_UTIL::hb_set_voltage(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                      unsigned io_bank, int voltage) {
    // Setting the same supply, region and bank again replaces the earlier voltage.
    l_state().supply_voltage[std::make_tuple(static_cast<int>(supply), static_cast<int>(region),
                                             io_bank)] = voltage;
}
