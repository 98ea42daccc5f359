// Pads by global id and physical implementations of die locations, as a test builds them.
#include "hostlib_device/dev_device.h"

const DEV_PAD* DEV_PAD_INFO::get_pad_by_global_id(unsigned gid) const {
    auto it = m_pads.find(gid);
    return it == m_pads.end() ? nullptr : it->second.get();
}

DEV_PAD* DEV_PAD_INFO::hb_pad(unsigned gid) {
    std::unique_ptr<DEV_PAD>& pad = m_pads[gid];
    if (!pad)
        pad = std::make_unique<DEV_PAD>();
    return pad.get();
}

DEV_PHYS_IMPL_ENUM DEV_DIE_INFO::get_phys_impl(unsigned gid) const {
    auto it = m_phys_impls.find(gid);
    return it == m_phys_impls.end() ? DEV_PHYS_IMPL_NONE : it->second;
}
