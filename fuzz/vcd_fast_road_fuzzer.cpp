// Fuzz target of the VCD fast road against the generated road. After the first byte, the bytes
// are (1) read by the fast road from their start and scanned by the generated scanner, which must
// give the same tokens, texts and line numbers for every line the fast road takes and, from where
// it gives the text back, the tokens a fresh scanner gives for the rest; (2) parsed with the fast
// road and without it, as they stand and as the value-change section of a file, with the same
// handler calls, texts, line numbers, result and posted messages. The first byte chooses the
// operation that fails (low half) and the time stamp that ends the reading (high half); values
// of 8 and above choose none. A difference aborts with its description. Built with
// VANTE_FUZZ_REPLAY_MAIN, a main runs the files and directories named on the command line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hostlib_alloc/mem.h"
#include "hostlib_reports/msg.h"
#include "tests/support/vcd_fast_road_check.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::size_t s_live_at_start = [] {
        hb_msg_set_echo(false);
        return MEM_MANAGER::hb_live_blocks("VANTE");
    }();
    if (size == 0)
        return 0;
    const long fail_at = (data[0] & 0x0F) < 8 ? static_cast<long>(data[0] & 0x0F) : -1;
    const long end_at = (data[0] >> 4) < 8 ? static_cast<long>(data[0] >> 4) : -1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const std::string& difference :
         {vcd_fast_road_check::check(text, fail_at),
          vcd_fast_road_check::check_parse(text, fail_at, end_at),
          vcd_fast_road_check::check_parse("$enddefinitions $end\n" + text, fail_at, end_at)}) {
        if (!difference.empty()) {
            std::fprintf(stderr, "the fast road and the generated road differ: %s\n",
                         difference.c_str());
            std::abort();
        }
    }
    hb_msg_clear();
    if (MEM_MANAGER::hb_live_blocks("VANTE") != s_live_at_start) {
        std::fprintf(stderr, "tracked blocks of VANTE left live\n");
        std::abort();
    }
    return 0;
}

#include "fuzz_replay_main.h"
