// Fuzz target of the reference host's netlist loader: any bytes are loaded as a Yosys JSON
// netlist. Whatever the input, the load must end with a design or with an error text, never end
// the process; an error text shows the file's bytes only escaped (printable characters, no
// control bytes), and a loaded design has its root.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "design_loader/yosys_json_loader.h"
#include "fuzz_support.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_program/host_design.h"
#include "hostlib_reports/msg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hb_host_reset_all();
    hb_msg_set_echo(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<HB_HOST_DESIGN> design;
    YOSYS_JSON_LOAD_SUMMARY summary;
    std::string error;
    if (yosys_json_load_text(text, "fuzz.json", YOSYS_JSON_LOAD_OPTIONS(), &design, &summary,
                             &error)) {
        if (design == nullptr || design->root() == nullptr)
            fuzz_fail("a loaded netlist without design or root");
        return 0;
    }
    if (error.empty())
        fuzz_fail("a failed load without an error text");
    for (const char c : error) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            fuzz_fail("the error text holds the raw byte " + std::to_string(byte) + ": " + error);
    }
    return 0;
}

#include "fuzz_replay_main.h"
