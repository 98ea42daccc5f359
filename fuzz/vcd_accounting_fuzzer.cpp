// Fuzz target of the VCD collector's lean accounting against its step-by-step accounting. The
// first byte chooses the reading (bit 0 glitch filtering, bit 1 a window clipped between time
// units, bit 2 units of 100 ps, bit 3 a second file of the same file set, bit 4 the generated
// road, bit 5 the pads and their output enable declared, bit 6 every file also serving the
// entity e); the rest is the value-change section of a file of the small design's declarations
// and a 12-bit vector m of code "-" (bit 5 of which matches no terminal).
// Both accountings must leave the same text: every record's sums and state bit for bit, the
// results, the file percentages, the store's records and the posted messages. A difference
// aborts with both texts. Built with VANTE_FUZZ_REPLAY_MAIN, a main runs the files and
// directories named on the command line.
#include "fuzz_support.h"
#include "hostlib_reports/msg.h"
#include "tests/support/vcd_scan_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The small design and the terminals of m.
struct ACCOUNTING_DESIGN : vcd_scan_check::ROAD_DESIGN {
    ACCOUNTING_DESIGN() {
        for (int bit = 0; bit < 12; ++bit) {
            const std::string name = "m[" + std::to_string(bit) + "]";
            if (bit != 5)
                add(name.c_str(), design.add_ff(name.c_str()).q);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The design lives for the whole run, made before the tracked blocks are first counted.
    static ACCOUNTING_DESIGN* s_design = new ACCOUNTING_DESIGN();
    static const std::size_t s_live_at_start = [] {
        hb_msg_set_echo(false);
        return fuzz_live_library_blocks();
    }();
    if (size == 0)
        return 0;
    const unsigned choice = data[0];
    vcd_scan_check::READ_OPTIONS options;
    options.glitch_filtering = (choice & 1u) != 0;
    if ((choice & 2u) != 0) {
        options.start = "1501 ps";
        options.end = "39999 ps";
    }
    std::string declarations = vcd_scan_check::with_declarations(
        vcd_scan_check::declarations_text,
        "$scope module top $end\n$var wire 12 - m [11:0] $end\n$upscope $end\n");
    if ((choice & 32u) != 0)
        declarations =
            vcd_scan_check::with_declarations(declarations, vcd_scan_check::pad_declarations_text);
    options.entity_e = (choice & 64u) != 0;
    if ((choice & 4u) != 0)
        declarations.replace(declarations.find("1 ps"), 4, "100 ps");
    const std::string changes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> texts = {declarations + changes};
    if ((choice & 8u) != 0)
        texts.push_back(declarations + changes);
    const bool fast_road = (choice & 16u) == 0;
    const std::string lean = vcd_scan_check::scan(*s_design, texts, options, {fast_road, true});
    const std::string plain = vcd_scan_check::scan(*s_design, texts, options, {fast_road, false});
    if (lean != plain)
        fuzz_fail("the lean and the step-by-step accounting differ:\n" + lean + "\n---\n" + plain);
    hb_msg_clear();
    if (fuzz_live_library_blocks() != s_live_at_start)
        fuzz_fail("tracked blocks of the libraries left live");
    return 0;
}

#include "fuzz_replay_main.h"
