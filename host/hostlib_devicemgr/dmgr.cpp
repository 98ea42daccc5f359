// The current device.
#include "hostlib_devicemgr/dmgr.h"

#include "hostlib_common/host_reset.h"

namespace {

// Keeps one device pointer for the whole process, replaced by the setter and cleared by a host
// reset.
DEV_DEVICE* s_current_device = nullptr; // the current device, not owned

void l_reset_devicemgr() {
    s_current_device = nullptr;
}

// The comma expression registers the hook during static initialisation.
const bool s_reset_registered = (hb_register_reset_hook(&l_reset_devicemgr), true);

} // namespace

DEV_DEVICE* DMGR_UTILITY::get_current_device() {
    return s_current_device;
}

void DMGR_UTILITY::hb_set_current_device(DEV_DEVICE* device) {
    s_current_device = device;
}
