// The timing netlist: nodes (one per timing point, most standing for an atom output terminal),
// edges between them by node position, a register mark in the flag word and, for registers, the
// group of fan-in edges that carry their clock. A test builds one by hand (hb_ builders) and hands
// it to TDC_ACCESSORIES::hb_set_netlist_to_build. The netlist owns its nodes and edges; node
// positions are their indexes in the node list, node identifiers are distinct from positions.
#pragma once

#include <vector>

#include "hostlib_common/host_export.h"

class CDB_ATOM_OTERM;
class TDB_NETLIST;

constexpr unsigned TDB_NODE_FLAG_REGISTER = 0x8000u;  // bit 15: the node is a register
constexpr unsigned TDB_NODE_FLAG_SPECIAL = 0x10000u;  // bit 16: fan-in kept in the special list

class HOST_API TDB_EDGE {
public:
    TDB_EDGE(int src_index, int dst_index) : m_src(src_index), m_dst(dst_index) {}
    // Positions of the source and destination nodes; -1 = unset (a position may also lie
    // outside the node list).
    int get_src_index() const { return m_src; }
    int get_dst_index() const { return m_dst; }

private:
    int m_src; // source node position, -1 = unset
    int m_dst; // destination node position, -1 = unset
};

typedef std::vector<TDB_EDGE*>::const_iterator TDB_EDGE_ITER;

// The fan-in edges of a register that belong to its clock group.
class HOST_API TDB_FANIN_EDGE_GROUP {
public:
    // Whether the edge belongs to the group.
    bool found(const TDB_EDGE* edge) const;

    void hb_add(const TDB_EDGE* edge) { m_edges.push_back(edge); }

private:
    std::vector<const TDB_EDGE*> m_edges; // edges of the group, not owned
};

class HOST_API TDB_NODE {
public:
    TDB_NODE(unsigned id, unsigned flags, CDB_ATOM_OTERM* oterm) : m_id(id), m_flags(flags),
                                                                    m_oterm(oterm) {}
    unsigned get_id() const { return m_id; }
    // Flag word: TDB_NODE_FLAG_REGISTER (0x8000) marks a register.
    unsigned get_flags() const { return m_flags; }
    // Fan-in edges of ordinary nodes; fan-in of nodes with bit 15 or 16 set is in the special list.
    const std::vector<TDB_EDGE*>& get_fanin_edges() const { return m_fanin; }
    const std::vector<TDB_EDGE*>& get_special_fanin_edges() const { return m_special_fanin; }
    const std::vector<TDB_EDGE*>& get_fanout_edges() const { return m_fanout; }
    // The atom output terminal of the node, or null; the argument selects the kind of lookup
    // (the system passes 2; every kind gives the same answer here).
    CDB_ATOM_OTERM* get_any_oterm(int kind) const;
    // The clock group of a register's fan-in edges (empty for other nodes); never null.
    const TDB_FANIN_EDGE_GROUP* get_fanin_edge_group() const { return &m_group; }

private:
    friend class TDB_NETLIST;
    unsigned m_id;                        // node identifier
    int m_position = -1;                  // position in the node list of its netlist
    unsigned m_flags;                     // flag word
    CDB_ATOM_OTERM* m_oterm;              // terminal the node stands for, or null; not owned
    std::vector<TDB_EDGE*> m_fanin;       // ordinary fan-in, edges owned by the netlist
    std::vector<TDB_EDGE*> m_special_fanin; // fan-in of flagged (bit 15/16) nodes
    std::vector<TDB_EDGE*> m_fanout;      // fan-out edges
    TDB_FANIN_EDGE_GROUP m_group;         // register clock group
};

class HOST_API TDB_NETLIST {
public:
    TDB_NETLIST() = default;
    ~TDB_NETLIST(); // deletes every node and edge
    TDB_NETLIST(const TDB_NETLIST&) = delete;
    TDB_NETLIST& operator=(const TDB_NETLIST&) = delete;

    // Node list by position; entries may be null.
    const std::vector<TDB_NODE*>& get_nodes() const { return m_nodes; }
    const std::vector<TDB_EDGE*>& get_edges() const { return m_edges; }
    // The node at a position; null when the position is outside the list or its slot is empty.
    TDB_NODE* get_node(int index) const;
    // The atom output terminal that the node with this identifier stands for, or null.
    CDB_ATOM_OTERM* get_oterm_of_node(unsigned node_id) const;

    // Builder face. Adds a node at the next position (identifier 1000 + position).
    TDB_NODE* hb_add_node(CDB_ATOM_OTERM* oterm, unsigned flags = 0);
    // Adds an empty slot at the next position.
    void hb_add_null_node();
    // Adds an edge src -> dst: to the source's fan-out and the destination's fan-in (its special
    // list when the destination has bit 15 or 16), and to its clock group when in_register_group.
    TDB_EDGE* hb_add_edge(TDB_NODE* src, TDB_NODE* dst, bool in_register_group = false);
    // Adds a fan-out edge of src whose destination position is dst_index (unset or outside).
    TDB_EDGE* hb_add_dangling_edge(TDB_NODE* src, int dst_index);

private:
    int position_of(const TDB_NODE* node) const;
    std::vector<TDB_NODE*> m_nodes; // node list, owned, null for empty slots
    std::vector<TDB_EDGE*> m_edges; // every edge, owned
};
