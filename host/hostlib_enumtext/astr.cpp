// Debug names of supplies and regions, built once on first use and never freed.
#include "hostlib_enumtext/astr.h"

#include "hostlib_reports/msg.h"

#include <string>
#include <vector>

namespace {

// Builds the numbered names of an enum in one go and hands out pointers into them. Each getter
// binds its own static reference on its first call, and the vector behind it is neither changed
// nor freed afterwards, which keeps the pointers valid.
const std::vector<std::string>& l_texts(const char* prefix, int count) {
    auto* texts = new std::vector<std::string>();
    for (int n = 0; n < count; ++n)
        texts->push_back(prefix + std::to_string(n));
    return *texts;
}

} // namespace

const char* astr_get_debug_string(DEV_POWER_SUPPLY_ENUM supply) {
    // Names are pushed from 0 upwards, so the enum value is itself the index: supply 24 finds
    // "SUPPLY_24".
    static const std::vector<std::string>& s_texts = l_texts("SUPPLY_", DEV_POWER_SUPPLY_MAX);
    if (!(supply >= 0 && supply < DEV_POWER_SUPPLY_MAX))
        MSG_INTERNAL_ERROR::report("supply >= 0 && supply < DEV_POWER_SUPPLY_MAX", "HOST",
                                   __FILE__, __LINE__);
    return s_texts[static_cast<size_t>(supply)].c_str();
}

const char* astr_get_debug_string(DEV_POWER_REGION_ENUM region) {
    static const std::vector<std::string>& s_texts = l_texts("REGION_", DEV_POWER_REGION_MAX);
    // Checked before indexing, because operator[] of a vector tests no bounds.
    if (!(region >= 0 && region < DEV_POWER_REGION_MAX))
        MSG_INTERNAL_ERROR::report("region >= 0 && region < DEV_POWER_REGION_MAX", "HOST",
                                   __FILE__, __LINE__);
    return s_texts[static_cast<size_t>(region)].c_str();
}
