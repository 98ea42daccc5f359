// Fuzz target of the Signal Activity File reader: any bytes are written to a file that is read as
// the one SAF input file of a small design (pads, a bidirectional pad, two levels of hierarchy).
// Whatever the input, the read must end with true or false (an internal error aborts), post only
// catalogued messages, unlink every name, and leave no tracked block behind; a leak aborts.
// Built with VANTE_FUZZ_REPLAY_MAIN, a main runs the files and directories named on the command
// line (a compiler without libFuzzer still runs the corpus).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_reports/msg.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_saf_reader.h"
#include "testsupport/hb_design.h"

namespace {

// The file every input is written to, made once per process and removed at its end.
const std::string& l_input_path() {
    static const std::string s_path = [] {
        char pattern[] = "/tmp/vante_saf_reader_fuzz_XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0) {
            std::perror("mkstemp");
            std::abort();
        }
        close(fd);
        std::string path(pattern);
        static struct REMOVER {
            std::string m_path; // file removed at exit
            ~REMOVER() { std::remove(m_path.c_str()); }
        } s_remover{path};
        return path;
    }();
    return s_path;
}

void l_read_once(const std::string& path) {
    HB_DESIGN d;
    HB_IO in = d.add_io("in", HB_IO_INPUT);
    HB_IO bp = d.add_io("bp", HB_IO_BIDIR);
    HB_LCELL c1 = d.add_lcell("u1|c");
    HB_FF q = d.add_ff("u1|sub|q");
    HB_LCELL c2 = d.add_lcell("u2|c");
    d.connect(in.combout, c1.in[0]);
    d.connect(c1.out, q.d);
    d.connect(q.q, c2.in[0]);
    d.connect(c2.out, bp.datain);
    d.connect(bp.combout, c1.in[1]);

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
    for (const CDB_ATOM_OTERM* oterm :
         {in.padio, in.combout, bp.padio, bp.combout, c1.out, q.q, c2.out}) {
        if (oterm->get_instance_name()->get_oterm_link() != nullptr) {
            std::fprintf(stderr, "a name stayed linked after the read\n");
            std::abort();
        }
    }
    for (const HOST_POSTED_MESSAGE& message : hb_msg_posted()) {
        if (message.id < 221000 || message.id > 221027) {
            std::fprintf(stderr, "message %u is no catalogued message of the reader\n", message.id);
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts from a fresh host: no messages or debug lines pile up across runs.
    hb_host_reset_all();
    hb_msg_set_echo(false);
    static const std::size_t s_live_at_start = MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL");
    const std::string& path = l_input_path();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    l_read_once(path);
    if (MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL") != s_live_at_start) {
        std::fprintf(stderr, "tracked blocks of VANTE_EXTERNAL left live after a read\n");
        std::abort();
    }
    return 0;
}

#include "fuzz_replay_main.h"
