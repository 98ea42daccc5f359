// Family traits: one bit per (family, trait), all clear at load and after a host reset.
#include "hostlib_device/dev_family.h"

#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"

#include <bitset>

namespace {

// Keeps one bitset of traits per family in a table that the static functions of DEV_FAMILY_MANAGER
// share. Both functions pass l_check before they index it, and a reset hook registered during
// static initialization clears it.
typedef std::bitset<DEV_FAMILY_TRAIT_COUNT> TRAIT_SET;

TRAIT_SET* l_traits() {
    // Allocated on first use and never deleted, so it is usable during static initialization and
    // destruction in other files. Entry 0 stays unused because l_check refuses family 0.
    static TRAIT_SET* s_traits = new TRAIT_SET[DEV_FAMILY_MAX];
    return s_traits;
}

void l_reset() {
    for (int family = 0; family < DEV_FAMILY_MAX; ++family)
        l_traits()[family].reset();
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
// Its constructor registers the hook at load, without a call from elsewhere.
const RESET_REGISTRATION s_reset_registration;

void l_check(DEV_FAMILY_ENUM family, int trait) {
    if (!(family > DEV_FAMILY_INVALID && family < DEV_FAMILY_MAX))
        MSG_INTERNAL_ERROR::report("family > DEV_FAMILY_INVALID && family < DEV_FAMILY_MAX", "HOST",
                                   __FILE__, __LINE__);
    if (!(trait >= 0 && trait < DEV_FAMILY_TRAIT_COUNT))
        MSG_INTERNAL_ERROR::report("trait >= 0 && trait < DEV_FAMILY_TRAIT_COUNT", "HOST", __FILE__,
                                   __LINE__);
}

} // namespace

bool DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_ENUM family, int trait) {
    l_check(family, trait);
    return l_traits()[family].test(static_cast<size_t>(trait));
}

void DEV_FAMILY_MANAGER::hb_set_trait(DEV_FAMILY_ENUM family, int trait, bool has_trait) {
    l_check(family, trait);
    l_traits()[family].set(static_cast<size_t>(trait), has_trait);
}
