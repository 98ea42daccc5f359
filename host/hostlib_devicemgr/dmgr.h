// The current-device manager: which DEV_DEVICE the running compile uses. The device is not owned;
// a host reset forgets it.
#pragma once

#include "hostlib_common/host_export.h"

class DEV_DEVICE;

class HOST_API DMGR_UTILITY {
public:
    // The current device; null when none is set.
    static DEV_DEVICE* get_current_device();

    // Builder face: makes device current (not owned); null for none.
    static void hb_set_current_device(DEV_DEVICE* device);
};
