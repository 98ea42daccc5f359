// Debug texts of element kinds and physical implementations: overrides in front of the
// "ELEMENT_<n>" and "PHYS_IMPL_<n>" defaults.
#include "hostlib_common/host_reset.h"
#include "hostlib_devicetext/dstr.h"
#include "hostlib_reports/msg.h"

#include <map>
#include <string>

namespace {

// Largest physical implementation with a debug text (570 stands for any implementation).
constexpr int l_phys_impl_last = 570;

// The built texts of one enumeration, by value.
typedef std::map<int, std::string> TEXTS;

// Built on first use and never destroyed, so static objects can use it in any order of
// initialisation; a reset empties the map but keeps the map object.
TEXTS& l_element_texts() {
    static TEXTS* s_texts = new TEXTS();
    return *s_texts;
}

TEXTS& l_phys_impl_texts() {
    static TEXTS* s_texts = new TEXTS();
    return *s_texts;
}

// Clearing destroys the strings, which ends the validity of the pointers handed out for both
// enumerations.
void l_reset() {
    l_element_texts().clear();
    l_phys_impl_texts().clear();
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
const RESET_REGISTRATION s_reset_registration;

void l_check_element(int element) {
    if (!(element >= 0 && element < DEV_ELEMENT_MAX))
        MSG_INTERNAL_ERROR::report("element >= 0 && element < DEV_ELEMENT_MAX", "HOST", __FILE__,
                                   __LINE__);
}

void l_check_phys_impl(int phys_impl) {
    // The upper bound is inclusive, unlike the one for element kinds: 570 passes and 571 is
    // reported. The message spells out the number, so it has to change together with
    // l_phys_impl_last.
    if (!(phys_impl >= 0 && phys_impl <= l_phys_impl_last))
        MSG_INTERNAL_ERROR::report("phys_impl >= 0 && phys_impl <= 570", "HOST", __FILE__,
                                   __LINE__);
}

const char* l_text(TEXTS& texts, int value, const char* prefix) {
    auto it = texts.find(value);
    // A missing default is stored, not just returned, so its characters outlive the call: value 12
    // with prefix "ELEMENT_" becomes "ELEMENT_12". Adding other entries to a std::map does not
    // move this one.
    if (it == texts.end())
        it = texts.emplace(value, prefix + std::to_string(value)).first;
    return it->second.c_str();
}

void l_set_text(TEXTS& texts, int value, const char* text) {
    // emplace leaves an existing entry alone, so the old text must go first. With null nothing is
    // put back, and the next get builds the default.
    texts.erase(value);
    if (text != nullptr)
        texts.emplace(value, text);
}

} // namespace

const char* dstr_get_debug_string(DEV_ELEMENT_ENUM element) {
    // The range is checked before the lookup, because l_text would store an entry for whatever
    // number it is given.
    l_check_element(static_cast<int>(element));
    return l_text(l_element_texts(), static_cast<int>(element), "ELEMENT_");
}

const char* dstr_get_debug_string(DEV_PHYS_IMPL_ENUM phys_impl) {
    l_check_phys_impl(static_cast<int>(phys_impl));
    return l_text(l_phys_impl_texts(), static_cast<int>(phys_impl), "PHYS_IMPL_");
}

void hb_dstr_set_debug_string(DEV_ELEMENT_ENUM element, const char* text) {
    l_check_element(static_cast<int>(element));
    l_set_text(l_element_texts(), static_cast<int>(element), text);
}

void hb_dstr_set_debug_string(DEV_PHYS_IMPL_ENUM phys_impl, const char* text) {
    l_check_phys_impl(static_cast<int>(phys_impl));
    l_set_text(l_phys_impl_texts(), static_cast<int>(phys_impl), text);
}
