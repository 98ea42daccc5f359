// Registry of the host's reset hooks. Host libraries register their hooks from static
// initialisers, in whatever order the loader runs them, so the registry is built on first use and
// never destroyed; hb_host_reset_all() calls the hooks in registration order.
#include "hostlib_common/host_reset.h"

#include <cstddef>
#include <vector>

namespace {

std::vector<HB_RESET_HOOK>& l_hooks() {
    static std::vector<HB_RESET_HOOK>* hooks = new std::vector<HB_RESET_HOOK>();
    return *hooks;
}

} // namespace

void hb_register_reset_hook(HB_RESET_HOOK hook) {
    if (hook == nullptr)
        return;
    for (HB_RESET_HOOK known : l_hooks())
        if (known == hook)
            return;
    l_hooks().push_back(hook);
}

void hb_host_reset_all() {
    // A hook may register another one while running; index so that growth is harmless.
    std::vector<HB_RESET_HOOK>& hooks = l_hooks();
    for (std::size_t i = 0; i < hooks.size(); ++i)
        hooks[i]();
}
