// The hand-built timing netlist of the host stand-in.
#include "hostlib_timingnetlist/tdb.h"

#include <algorithm>

#include "hostlib_reports/msg.h"

// Builds and looks up a timing graph whose edges refer to nodes by position in the node list.
// Nodes are only ever appended, so a position and the identifier derived from it stay valid for
// the life of the netlist. Both ends of an ordinary edge must already be in this netlist, which
// position_of checks.
#define TDB_HOST_CHECK(cond)                                                                       \
    do {                                                                                           \
        if (!(cond))                                                                               \
            MSG_INTERNAL_ERROR::report(#cond, "HOST", __FILE__, __LINE__);                         \
    } while (false)

bool TDB_FANIN_EDGE_GROUP::found(const TDB_EDGE* edge) const {
    return std::find(m_edges.begin(), m_edges.end(), edge) != m_edges.end();
}

CDB_ATOM_OTERM* TDB_NODE::get_any_oterm(int) const { return m_oterm; }

// Each edge is deleted once through m_edges; the fan-in, fan-out and group lists only borrow it.
// Empty slots are null, which delete accepts.
TDB_NETLIST::~TDB_NETLIST() {
    for (TDB_NODE* node : m_nodes)
        delete node;
    for (TDB_EDGE* edge : m_edges)
        delete edge;
}

TDB_NODE* TDB_NETLIST::get_node(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_nodes.size())
        return nullptr;
    return m_nodes[static_cast<size_t>(index)];
}

// Identifier 1003 reads slot 3; an identifier outside the list or one that falls on an empty slot
// gives null.
CDB_ATOM_OTERM* TDB_NETLIST::get_oterm_of_node(unsigned node_id) const {
    // Identifiers are 1000 + position.
    if (node_id < 1000u || node_id - 1000u >= m_nodes.size())
        return nullptr;
    const TDB_NODE* node = m_nodes[node_id - 1000u];
    return node != nullptr && node->m_id == node_id ? node->m_oterm : nullptr;
}

// Identifier and position both come from the list size before the push. Empty slots count: after
// two nodes and one empty slot, the next node gets position 3 and identifier 1003.
TDB_NODE* TDB_NETLIST::hb_add_node(CDB_ATOM_OTERM* oterm, unsigned flags) {
    TDB_NODE* node = new TDB_NODE(1000u + static_cast<unsigned>(m_nodes.size()), flags, oterm);
    node->m_position = static_cast<int>(m_nodes.size());
    m_nodes.push_back(node);
    return node;
}

void TDB_NETLIST::hb_add_null_node() { m_nodes.push_back(nullptr); }

// Comparing the slot with the node itself also catches a node that belongs to another netlist.
int TDB_NETLIST::position_of(const TDB_NODE* node) const {
    TDB_HOST_CHECK(node != nullptr && node->m_position >= 0 &&
                   static_cast<size_t>(node->m_position) < m_nodes.size() &&
                   m_nodes[static_cast<size_t>(node->m_position)] == node);
    return node->m_position;
}

TDB_EDGE* TDB_NETLIST::hb_add_edge(TDB_NODE* src, TDB_NODE* dst, bool in_register_group) {
    TDB_EDGE* edge = new TDB_EDGE(position_of(src), position_of(dst));
    m_edges.push_back(edge);
    src->m_fanout.push_back(edge);
    // For a register, data and clock edges alike go to the special list; the group then tells
    // which of them carry the clock.
    if ((dst->m_flags & (TDB_NODE_FLAG_REGISTER | TDB_NODE_FLAG_SPECIAL)) != 0)
        dst->m_special_fanin.push_back(edge);
    else
        dst->m_fanin.push_back(edge);
    if (in_register_group)
        dst->m_group.hb_add(edge);
    return edge;
}

// The destination index is stored unchecked and no node's fan-in receives the edge; get_node gives
// null for an index outside the list.
TDB_EDGE* TDB_NETLIST::hb_add_dangling_edge(TDB_NODE* src, int dst_index) {
    TDB_EDGE* edge = new TDB_EDGE(position_of(src), dst_index);
    m_edges.push_back(edge);
    src->m_fanout.push_back(edge);
    return edge;
}
