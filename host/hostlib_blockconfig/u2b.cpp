// Block-configuration contents by node id.
#include "hostlib_blockconfig/u2b.h"

// Maps node ids to contents through raw pointers, while a separate list owns the contents made by
// hb_add.
U2B_BCM_NETLIST::U2B_BCM_NETLIST() = default;
U2B_BCM_NETLIST::~U2B_BCM_NETLIST() = default;

U2B_BCM_CONTENT* U2B_BCM_NETLIST::get_bcm(unsigned node_id) const {
    auto it = m_by_node.find(node_id);
    return it != m_by_node.end() ? it->second : nullptr;
}

U2B_BCM_CONTENT* U2B_BCM_NETLIST::hb_add(unsigned node_id) {
    m_contents.push_back(std::make_unique<U2B_BCM_CONTENT>());
    // Only the mapping is replaced; the earlier content stays owned, so ids sharing it keep valid
    // pointers.
    m_by_node[node_id] = m_contents.back().get();
    return m_contents.back().get();
}

void U2B_BCM_NETLIST::hb_share(unsigned node_id, U2B_BCM_CONTENT* content) {
    m_by_node[node_id] = content;
}
