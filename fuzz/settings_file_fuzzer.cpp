// Fuzz target of the reference host's settings files: any bytes are written to a file that is
// loaded as the settings, and the activity store then takes its maximum toggle rate from them.
// Whatever the input, nothing may end the process; a refused file says why; the reference host
// warns about a maximum toggle rate exactly when the store passes over it, and the maximum stays
// a finite number above 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_design.h"
#include "fuzz_support.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "vante_run/vante_run_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hb_host_reset_all();
    hb_msg_set_echo(false);
    const std::string& path = fuzz_scratch_path("settings_file");
    fuzz_write_file(path, data, size);
    std::string error;
    std::vector<std::string> warnings;
    if (!vante_run_load_settings(path, &error, &warnings)) {
        if (error.rfind(path + ":", 0) != 0)
            fuzz_fail("a refused settings file without its name: " + error);
        return 0;
    }
    const float before = VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate;
    {
        FUZZ_DESIGN design;
        VANTE_SA_DATA store(design.d.chip_entry(), design.d.cap());
        static_cast<void>(vante_run_stop_after_percent_note());
        static_cast<void>(cfg_is_on("vante_read_vwf_file", false));
    }
    const float after = VANTE_OUTPUT_SIGNAL_DATA::s_max_toggle_rate;
    if (!(std::isfinite(after) && after > 0.0f))
        fuzz_fail("the maximum toggle rate became " + std::to_string(after));
    const std::string text = cfg_get_value("vante_max_toggle_rate");
    const bool warned = !warnings.empty();
    if (warned && after != before)
        fuzz_fail("a warned maximum toggle rate \"" + text + "\" was taken");
    if (!warned && !text.empty() && after != std::strtof(text.c_str(), nullptr))
        fuzz_fail("the maximum toggle rate \"" + text + "\" was passed over in silence");
    return 0;
}

#include "fuzz_replay_main.h"
