// Fuzz target of the reference host's SDC reader and --clock texts: any bytes are read as an SDC
// file and as a --clock text. Whatever the input, the read ends with true or false; a read that
// succeeds gives only clocks with a name, a period of 1 ps to 2147483647 ps and a duty cycle
// above 0 and below 1, and a failed read says why; anything else aborts.
// Built with VANTE_FUZZ_REPLAY_MAIN, a main runs the files and directories named on the command
// line (a compiler without libFuzzer still runs the corpus).
#include "vante_run/vante_run_sdc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void l_check(const TDC_CLOCK_SETTING& clock) {
    if (clock.name.empty() || clock.period_ps < 1 || !(clock.duty_cycle > 0.0) ||
        !(clock.duty_cycle < 1.0)) {
        std::fprintf(stderr, "a clock out of its range: \"%s\" %d ps duty %g\n", clock.name.c_str(),
                     clock.period_ps, clock.duty_cycle);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    VANTE_RUN_SDC sdc;
    std::string error;
    if (vante_run_read_sdc_text(text, "fuzz.sdc", &sdc, &error)) {
        for (const TDC_CLOCK_SETTING& clock : sdc.clocks)
            l_check(clock);
    } else if (error.compare(0, 9, "fuzz.sdc:") != 0) {
        std::fprintf(stderr, "a failed read without its place: \"%s\"\n", error.c_str());
        std::abort();
    }
    TDC_CLOCK_SETTING clock;
    if (vante_run_parse_clock_text(text, &clock, &error))
        l_check(clock);
    return 0;
}

#include "fuzz_replay_main.h"
