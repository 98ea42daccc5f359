// The place blocks of the place information, by global id.
#include "hostlib_devicegraph/dygr.h"

const DYGR_PLACE_BLOCK* DYGR_PLACE_INFO::get_place_block(unsigned gid) const {
    auto it = m_place_blocks.find(gid);
    return it == m_place_blocks.end() ? nullptr : &it->second;
}

void DYGR_PLACE_INFO::hb_set_place_block_x(unsigned gid, int x) {
    m_place_blocks[gid] = DYGR_PLACE_BLOCK(x);
}
