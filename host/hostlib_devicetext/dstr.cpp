// User texts of device families: a table of overrides in front of the "FAMILY_<n>" defaults.
#include "hostlib_devicetext/dstr.h"

#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"

#include <string>

namespace {

// Answers a family's text from a table indexed by the family number. A default is built into its
// slot on the first request, so the pointer handed out refers to storage that outlasts the call; a
// host reset empties all slots.
struct FAMILY_TEXT {
    std::string text;    // the text answered
    bool is_set = false; // text holds an override or the built default
};

FAMILY_TEXT* l_texts() {
    // Allocated on first use and never freed, so static objects can reach it whatever their order
    // of initialisation.
    static FAMILY_TEXT* s_texts = new FAMILY_TEXT[DEV_FAMILY_MAX];
    return s_texts;
}

void l_reset() {
    for (int family = 0; family < DEV_FAMILY_MAX; ++family)
        l_texts()[family] = FAMILY_TEXT();
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
const RESET_REGISTRATION s_reset_registration;

FAMILY_TEXT& l_entry(DEV_FAMILY_ENUM family) {
    if (!(family > DEV_FAMILY_INVALID && family < DEV_FAMILY_MAX))
        MSG_INTERNAL_ERROR::report("family > DEV_FAMILY_INVALID && family < DEV_FAMILY_MAX", "HOST",
                                   __FILE__, __LINE__);
    return l_texts()[family];
}

} // namespace

const char* dstr_get_user_string(DEV_FAMILY_ENUM family) {
    FAMILY_TEXT& entry = l_entry(family);
    // The flag, not an empty text, marks a filled slot, so an override of "" is kept.
    if (!entry.is_set) {
        entry.text = "FAMILY_" + std::to_string(static_cast<int>(family));
        entry.is_set = true;
    }
    return entry.text.c_str();
}

void hb_dstr_set_user_string(DEV_FAMILY_ENUM family, const char* text) {
    FAMILY_TEXT& entry = l_entry(family);
    entry = FAMILY_TEXT();
    // With null the slot stays unset and the next get builds the default again.
    if (text != nullptr) {
        entry.text = text;
        entry.is_set = true;
    }
}
