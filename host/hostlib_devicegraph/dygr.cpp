// The die's place and route graphs.
#include "hostlib_devicegraph/dygr.h"

DYGR_PLACE_INFO::DYGR_PLACE_INFO() : m_back_bias(std::make_unique<DYGR_BACK_BIAS_REGION_INFO>()) {
}
DYGR_PLACE_INFO::~DYGR_PLACE_INFO() = default;

const DYGR_BACK_BIAS_REGION_INFO* DYGR_PLACE_INFO::get_back_bias_region_info() const {
    return m_back_bias_present ? m_back_bias.get() : nullptr;
}

DYGR_DIE_INFO::DYGR_DIE_INFO()
    : m_place(std::make_unique<DYGR_PLACE_INFO>()), m_route(std::make_unique<DYGR_ROUTE_INFO>()) {
}
DYGR_DIE_INFO::~DYGR_DIE_INFO() = default;

DYGR_PLACE_INFO* DYGR_DIE_INFO::get_place_info() const {
    return m_place_present ? m_place.get() : nullptr;
}

DYGR_ROUTE_INFO* DYGR_DIE_INFO::get_route_info() const {
    return m_route_present ? m_route.get() : nullptr;
}
