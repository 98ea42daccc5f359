// The compiler database entries and the registry that finds them by action point.
#include "hostlib_chipdb/cdb_chip_db.h"

#include "hostlib_common/host_reset.h"

#include <map>

namespace {

// Registered entries by action point; made on first use and never destroyed.
std::map<const HDB_CMP_ACTION_PT_INSTANCE*, CDB_DB_ENTRIES*>& l_registry() {
    static auto* s_registry = new std::map<const HDB_CMP_ACTION_PT_INSTANCE*, CDB_DB_ENTRIES*>();
    return *s_registry;
}

// Drops only the registrations; the entries themselves are not deleted, since the registry does
// not own them.
void l_reset_chipdb() {
    l_registry().clear();
}

const bool s_reset_registered = (hb_register_reset_hook(&l_reset_chipdb), true);

} // namespace

CDB_CHIP_DB_ENTRY::CDB_CHIP_DB_ENTRY() = default;
CDB_CHIP_DB_ENTRY::~CDB_CHIP_DB_ENTRY() = default;

void CDB_CHIP_DB_ENTRY::set_power_region_voltage(DEV_POWER_SUPPLY_ENUM supply,
                                                 DEV_POWER_REGION_ENUM region, int voltage,
                                                 unsigned io_bank) {
    // The bank is part of the key and lookups have no fallback: a voltage set for bank 3 is not
    // found when asking for bank 0.
    m_voltages[std::make_tuple(static_cast<int>(supply), static_cast<int>(region), io_bank)] =
        voltage;
    // Setting 900 and then 0 under one key leaves a single override of 0 but two log records.
    m_voltage_log.push_back(HB_VOLTAGE_SET{supply, region, voltage, io_bank});
}

int CDB_CHIP_DB_ENTRY::get_power_region_voltage(DEV_POWER_SUPPLY_ENUM supply,
                                                DEV_POWER_REGION_ENUM region, unsigned io_bank,
                                                bool* found) const {
    auto it = m_voltages.find(
        std::make_tuple(static_cast<int>(supply), static_cast<int>(region), io_bank));
    if (found != nullptr)
        *found = it != m_voltages.end();
    // An override of 0 and a missing one both return 0, so a caller that must tell them apart has
    // to pass found.
    return it != m_voltages.end() ? it->second : 0;
}

void CDB_CHIP_DB_ENTRY::hb_clear_voltages() {
    m_voltages.clear();
    m_voltage_log.clear();
}

CDB_DB_ENTRIES* CDB_CMP_ENTRY::get_db_entries(const HDB_CMP_ACTION_PT_INSTANCE* cap) {
    if (cap == nullptr)
        return nullptr;
    auto it = l_registry().find(cap);
    return it != l_registry().end() ? it->second : nullptr;
}

void CDB_CMP_ENTRY::hb_register(const HDB_CMP_ACTION_PT_INSTANCE* cap, CDB_DB_ENTRIES* entries) {
    // Null entries mean removal, so the map never stores a null value and a successful lookup
    // yields a non-null pointer.
    if (entries == nullptr)
        l_registry().erase(cap);
    else
        l_registry()[cap] = entries;
}

void CDB_CMP_ENTRY::hb_unregister(const HDB_CMP_ACTION_PT_INSTANCE* cap) {
    l_registry().erase(cap);
}
