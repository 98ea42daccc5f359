// Block-configuration contents of a compiled netlist: U2B_BCM_NETLIST answers the content of an
// atom by its node id; a content lists the atoms it configures. The netlist owns its contents;
// several node ids may share one content. Builders (hb_) are for tests and the reference host.
#pragma once

#include "hostlib_common/host_export.h"

#include <map>
#include <memory>
#include <vector>

class CDB_ATOM_NODE;

class HOST_API U2B_BCM_CONTENT {
public:
    // The atoms of the content, in the order added (not owned).
    const std::vector<CDB_ATOM_NODE*>& get_atoms() const { return m_atoms; }

    // Builder face: appends an atom (null allowed, to model broken contents).
    void hb_add_atom(CDB_ATOM_NODE* atom) { m_atoms.push_back(atom); }

private:
    std::vector<CDB_ATOM_NODE*> m_atoms; // configured atoms, not owned
};

class HOST_API U2B_BCM_NETLIST {
public:
    U2B_BCM_NETLIST();
    ~U2B_BCM_NETLIST();
    U2B_BCM_NETLIST(const U2B_BCM_NETLIST&) = delete;
    U2B_BCM_NETLIST& operator=(const U2B_BCM_NETLIST&) = delete;

    // The content of the atom with this node id; null when it has none.
    U2B_BCM_CONTENT* get_bcm(unsigned node_id) const;

    // Builder face: a new content (owned) for a node id, replacing its earlier one; gives an
    // existing content to another node id as well.
    U2B_BCM_CONTENT* hb_add(unsigned node_id);
    void hb_share(unsigned node_id, U2B_BCM_CONTENT* content);

private:
    std::vector<std::unique_ptr<U2B_BCM_CONTENT>> m_contents; // every content, owned
    std::map<unsigned, U2B_BCM_CONTENT*> m_by_node;           // content of each node id
};
