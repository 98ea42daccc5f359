// Build information: the version text of the project's version (VANTE_VERSION, set by the build) and the build's source-control header text, which a
// test may replace until the next reset.
#include "hostlib_buildinfo/ver.h"

#include "hostlib_common/host_reset.h"

#include <string>

#ifndef VANTE_VERSION
#error "VANTE_VERSION, the project's version, is set by the build"
#endif

namespace {

#if defined(HOST_CUSTOMER_RELEASE)
const char* const l_build_header = "$Header: //orix/rel/1.0/vante $";
#else
const char* const l_build_header = "";
#endif

bool s_header_overridden = false; // a test replaced the header
std::string& l_header_override() {
    static std::string* text = new std::string();
    return *text;
}

void l_reset() {
    s_header_overridden = false;
    l_header_override().clear();
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
} s_reset_registration;

} // namespace

const char* ver_get_full_version(bool /*with_build*/) {
    return "Version " VANTE_VERSION " (reference host)";
}

const char* ver_get_source_control_header() {
    return s_header_overridden ? l_header_override().c_str() : l_build_header;
}

void hb_ver_set_source_control_header(const char* text) {
    s_header_overridden = text != nullptr;
    l_header_override() = text != nullptr ? text : "";
}
