// The die's place and route graphs.
#include "hostlib_devicegraph/dygr.h"

// Builds the graph's parts up front and hides an absent one behind its present flag, so the part
// keeps its state and comes back unchanged when the flag is set again. Places are stored per
// element kind, and the order they were added in is the index the lookups take.
DYGR_PLACE_INFO::DYGR_PLACE_INFO() : m_back_bias(std::make_unique<DYGR_BACK_BIAS_REGION_INFO>()) {
}
DYGR_PLACE_INFO::~DYGR_PLACE_INFO() = default;

const DYGR_BACK_BIAS_REGION_INFO* DYGR_PLACE_INFO::get_back_bias_region_info() const {
    return m_back_bias_present ? m_back_bias.get() : nullptr;
}

int DYGR_PLACE_INFO::get_num_element(DEV_ELEMENT_ENUM kind) const {
    auto it = m_elements.find(static_cast<int>(kind));
    return it != m_elements.end() ? static_cast<int>(it->second.size()) : 0;
}

unsigned DYGR_PLACE_INFO::get_global_id(DEV_ELEMENT_ENUM kind, int i) const {
    auto it = m_elements.find(static_cast<int>(kind));
    // A negative i is ruled out before the cast to size_t; with two places of a kind, 0 and 1 pass
    // and 2 answers the illegal id.
    if (it == m_elements.end() || i < 0 || static_cast<size_t>(i) >= it->second.size())
        return DEV_ILLEGAL_GLOBAL_ID;
    return it->second[static_cast<size_t>(i)];
}

DYGR_DIE_INFO::DYGR_DIE_INFO()
    : m_place(std::make_unique<DYGR_PLACE_INFO>()), m_route(std::make_unique<DYGR_ROUTE_INFO>()),
      m_route_timing(std::make_unique<DYGR_ROUTE_TIMING_INFO>()) {
}
DYGR_DIE_INFO::~DYGR_DIE_INFO() = default;

DYGR_PLACE_INFO* DYGR_DIE_INFO::get_place_info() const {
    return m_place_present ? m_place.get() : nullptr;
}

DYGR_ROUTE_INFO* DYGR_DIE_INFO::get_route_info() const {
    return m_route_present ? m_route.get() : nullptr;
}

DYGR_ROUTE_TIMING_INFO* DYGR_DIE_INFO::get_route_timing_info() const {
    return m_route_timing_present ? m_route_timing.get() : nullptr;
}
