// The place-block hierarchy of the die, as a test builds it.
#include "hostlib_devicegraph/dygr.h"
#include "hostlib_reports/msg.h"

// Keeps the place-block tree in two maps that mirror each other, one from child to parent and one
// from parent to its children in the order added. Finding a sibling goes through both, so
// hb_add_child has to write both.
unsigned DYGR_PLACE_BLOCK_HIERARCHY_INFO::get_parent(unsigned gid) const {
    auto it = m_parents.find(gid);
    return it == m_parents.end() ? DEV_ILLEGAL_GLOBAL_ID : it->second;
}

unsigned DYGR_PLACE_BLOCK_HIERARCHY_INFO::get_first_child(unsigned gid) const {
    auto it = m_children.find(gid);
    return it == m_children.end() || it->second.empty() ? DEV_ILLEGAL_GLOBAL_ID
                                                        : it->second.front();
}

unsigned DYGR_PLACE_BLOCK_HIERARCHY_INFO::get_next_sibling(unsigned gid) const {
    const unsigned parent = get_parent(gid);
    auto it = m_children.find(parent);
    if (it == m_children.end())
        return DEV_ILLEGAL_GLOBAL_ID;
    const std::vector<unsigned>& siblings = it->second;
    // Stopping at i + 1 leaves out the last child, which has no next sibling: with children 5, 7,
    // 9, block 7 answers 9 and block 9 falls through to the illegal id.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i] == gid)
            return siblings[i + 1];
    return DEV_ILLEGAL_GLOBAL_ID;
}

void DYGR_PLACE_BLOCK_HIERARCHY_INFO::hb_add_child(unsigned parent, unsigned child) {
    if (m_parents.count(child) != 0)
        MSG_INTERNAL_ERROR::report("m_parents.count(child) == 0", "HOST", __FILE__, __LINE__);
    m_parents[child] = parent;
    m_children[parent].push_back(child);
}
