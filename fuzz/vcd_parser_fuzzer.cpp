// Fuzz target of the VCD scanner and parser: any bytes are scanned and parsed with a handler that
// only frees the texts it is given. Whatever the input, the parse must end (accepted or failed
// with a message), never end the process, and leave no tracked block behind; a leak aborts.
// Built with VANTE_FUZZ_REPLAY_MAIN, a main runs the files and directories named on the command
// line (a compiler without libFuzzer still runs the corpus).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "hostlib_alloc/mem.h"
#include "hostlib_reports/msg.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser.h"
#include "power/vante/vante_vcd_parser_event_handler.h"

namespace {

// Frees every text; answers true to every operation.
class FREEING_HANDLER : public VANTE_VCD_PARSER_EVENT_HANDLER {
public:
    FREEING_HANDLER() : VANTE_VCD_PARSER_EVENT_HANDLER("fuzz.vcd") {}
    bool process_timestamp(char* time_text) override { return release(time_text); }
    void process_command_text(char* text) override { release(text); }
    void process_var(char* type_text, u32, char* identifier_code, char* reference_name,
                     char* index_text) override {
        release(type_text);
        release(identifier_code);
        release(reference_name);
        release(index_text);
    }
    bool process_port_value_change(char* identifier_code, char* port_value) override {
        release(identifier_code);
        return release(port_value);
    }
    bool process_vector_value_change(char* identifier_code, char* value) override {
        release(identifier_code);
        return release(value);
    }
    void process_real_value_change(char* identifier_code, char* value) override {
        release(identifier_code);
        release(value);
    }
    bool process_scalar_value_change(char*, char* value) override { return release(value); }

private:
    static bool release(char* text) {
        mem_free_wrapper(text, "VANTE");
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::size_t s_live_at_start = [] {
        hb_msg_set_echo(false);
        return MEM_MANAGER::hb_live_blocks("VANTE");
    }();
    {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        vante_vcd_lexer_yyFlexLexer lexer(&in);
        FREEING_HANDLER handler;
        static_cast<void>(vante_vcd_parse(&lexer, &handler));
        handler.process_end_of_dump();
    }
    hb_msg_clear();
    if (MEM_MANAGER::hb_live_blocks("VANTE") != s_live_at_start) {
        std::fprintf(stderr, "tracked blocks of VANTE left live after a parse\n");
        std::abort();
    }
    return 0;
}

#include "fuzz_replay_main.h"
