// Device families of the host and their traits. A family is a number in 1 .. DEV_FAMILY_MAX - 1;
// a trait is a number in 0 .. DEV_FAMILY_TRAIT_COUNT - 1 that a family has or lacks. No family has
// a trait until the host program or a test gives it one (trait 75: the family supports glitch
// filtering of simulation input). Asking about a family or trait outside its range is the host's
// internal error.
#pragma once

#include "hostlib_common/host_export.h"
#include "hostlib_device/dev_enums.h"

// Number of trait numbers a family can have (traits 0 .. 255).
constexpr int DEV_FAMILY_TRAIT_COUNT = 256;

class HOST_API DEV_FAMILY_MANAGER {
public:
    // True when the family has the trait. The family must be valid and the trait in range.
    static bool test_trait_of(DEV_FAMILY_ENUM family, int trait);

    // Test face: gives a family a trait or takes it away (same ranges).
    static void hb_set_trait(DEV_FAMILY_ENUM family, int trait, bool has_trait);
};
