// Fuzz target of the Signal Activity File reader: any bytes are written to a file that is read as
// the one SAF input file of a small design (pads, a bidirectional pad, two levels of hierarchy).
// Whatever the input, the read must end with true or false (an internal error aborts), post only
// catalogued messages, unlink every name, and leave no tracked block behind; a leak aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_design.h"
#include "fuzz_support.h"
#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_saf_reader.h"

namespace {

void l_read_once(const std::string& path) {
    FUZZ_DESIGN design;
    HB_DESIGN& d = design.d;
    VANTE_SA_DATA store(d.chip_entry(), d.cap());
    VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(d.facade());
    MEM_STL_VECTOR<MEM_STL_STRING> names;
    names.emplace_back(path.c_str());
    static_cast<void>(manager->set_input_files_from_command_line(false, names, nullptr));
    store.set_input_file_manager(manager);
    vante_lib_set_cmp_facade(d.facade());
    {
        VANTE_SAF_READER reader(&store);
        static_cast<void>(reader.read_signal_activity_files());
    }
    vante_lib_set_cmp_facade(nullptr);
    for (const CDB_ATOM_OTERM* oterm : design.oterms()) {
        if (oterm->get_instance_name()->get_oterm_link() != nullptr) {
            std::fprintf(stderr, "a name stayed linked after the read\n");
            std::abort();
        }
    }
    fuzz_check_only_catalogued_messages();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts from a fresh host: no messages or debug lines pile up across runs.
    hb_host_reset_all();
    hb_msg_set_echo(false);
    static const std::size_t s_live_at_start = MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL");
    const std::string& path = fuzz_scratch_path("saf_reader");
    fuzz_write_file(path, data, size);
    l_read_once(path);
    if (MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL") != s_live_at_start) {
        std::fprintf(stderr, "tracked blocks of VANTE_EXTERNAL left live after a read\n");
        std::abort();
    }
    return 0;
}

#include "fuzz_replay_main.h"
