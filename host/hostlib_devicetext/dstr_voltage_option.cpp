// Voltage-option texts given by tests; forgotten at a host reset. A get of a text that names
// no option is the host's internal error (module "HOST"); callers ask the exists query first.
// The table is never freed (it lives as long as the process).
#include "hostlib_devicetext/dstr_voltage_option.h"

#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"

#include <map>
#include <string>

namespace {

std::map<std::string, DEV_VOLTAGE_OPTION_ENUM>& l_options() {
    static std::map<std::string, DEV_VOLTAGE_OPTION_ENUM>* s_options =
        new std::map<std::string, DEV_VOLTAGE_OPTION_ENUM>();
    return *s_options;
}

void l_reset() {
    l_options().clear();
}

const bool l_registered = (hb_register_reset_hook(&l_reset), true);

} // namespace

bool dstr_exists_dev_voltage_option_enum_by_string(const char* text) {
    return text != nullptr && l_options().count(text) != 0;
}

DEV_VOLTAGE_OPTION_ENUM dstr_get_dev_voltage_option_enum_by_string(const char* text) {
    if (!dstr_exists_dev_voltage_option_enum_by_string(text))
        MSG_INTERNAL_ERROR::report("text names no voltage option", "HOST", __FILE__, __LINE__);
    return l_options().at(text);
}

void hb_dstr_set_voltage_option_string(const char* text, DEV_VOLTAGE_OPTION_ENUM option) {
    if (text != nullptr)
        l_options()[text] = option;
}
