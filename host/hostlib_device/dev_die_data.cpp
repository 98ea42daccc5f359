// Loading and unloading of the die's data by type.
#include "hostlib_device/dev_device.h"

// Tracks a loaded flag per die data type and counts the load and unload calls. The flag holds the
// last call's effect, while the counters rise even when a call repeats the current state.
bool DEV_DIE_INFO::is_data_loaded(int type) const {
    auto it = m_data_loaded.find(type);
    return it == m_data_loaded.end() || it->second;
}

void DEV_DIE_INFO::load_data(int type) {
    m_data_loaded[type] = true;
    ++m_load_count;
    ++m_load_counts[type];
}

void DEV_DIE_INFO::unload_data(int type) {
    m_data_loaded[type] = false;
    ++m_unload_counts[type];
}

int DEV_DIE_INFO::hb_load_count(int type) const {
    auto it = m_load_counts.find(type);
    // Searching instead of subscripting keeps this const and adds no entry for an uncounted type.
    return it == m_load_counts.end() ? 0 : it->second;
}

int DEV_DIE_INFO::hb_unload_count(int type) const {
    auto it = m_unload_counts.find(type);
    return it == m_unload_counts.end() ? 0 : it->second;
}
