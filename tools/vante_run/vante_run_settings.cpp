// Settings files of the reference host. The maximum toggle rate is checked by the same rule the
// activity store applies (the whole text one finite number above 0), so that a value the store
// passes over is said once, with the maximum that stays in force.
#include "vante_run/vante_run_settings.h"

#include "hostlib_settings/cfg.h"
#include "power/vante/vante_output_signal_data.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Whether the activity store takes the text as its maximum toggle rate.
bool l_is_usable_max_toggle_rate(const char* text) {
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    return *end == '\0' && std::isfinite(value) && value > 0.0f;
}

} // namespace

bool vante_run_load_settings(const std::string& path, std::string* error,
                             std::vector<std::string>* warnings) {
    int bad_line = 0;
    std::string reason;
    if (!hb_cfg_load_file(path.c_str(), &bad_line, &reason)) {
        if (error != nullptr)
            *error = bad_line == 0 ? path + ": cannot read the settings file: " + reason
                                   : path + ":" + std::to_string(bad_line) + ": " + reason;
        return false;
    }
    const std::string max_toggle_rate = cfg_get_value("vante_max_toggle_rate");
    if (warnings != nullptr && !max_toggle_rate.empty() &&
        !l_is_usable_max_toggle_rate(max_toggle_rate.c_str())) {
        char kept[32];
        std::snprintf(kept, sizeof kept, "%g",
                      static_cast<double>(VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate));
        warnings->push_back(path + ": vante_max_toggle_rate \"" + max_toggle_rate +
                            "\" is not a finite number above 0; the maximum toggle rate stays " +
                            kept + " per second");
    }
    return true;
}

std::string vante_run_stop_after_percent_note() {
    const int percent = cfg_get_int_value("vante_vcd_stop_after_percent", -1);
    if (percent < 0)
        return "";
    return "reading of each VCD file stopped at " + std::to_string(percent) +
           " percent of its lines (vante_vcd_stop_after_percent)";
}
