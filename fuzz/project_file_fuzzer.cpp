// Fuzz target of the reference host's project files: any bytes are loaded as a project of the
// small fixed design, and a project that loads is given to the input-file manager, whose records
// are then listed as the readers list them. Whatever the input, nothing may end the process; a
// refused file names its line with the file's bytes escaped, and changes no assignment; the
// manager posts only catalogued messages and leaves no tracked block behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_design.h"
#include "fuzz_support.h"
#include "hostlib_assignments/acf.h"
#include "hostlib_common/host_reset.h"
#include "hostlib_reportdb/rdb.h"
#include "hostlib_reports/msg.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "vante_run/vante_run_project.h"

namespace {

void l_load_once(const std::string& text) {
    FUZZ_DESIGN design;
    HB_DESIGN& d = design.d;
    const std::string before = ACF_MANAGER::hb_dump();
    VANTE_RUN_PROJECT project;
    std::string error;
    if (!vante_run_load_project_text(text, "fuzz.prj", "/tmp", "top", &project, &error)) {
        if (error.rfind("fuzz.prj:", 0) != 0)
            fuzz_fail("a refused project without its line: " + error);
        for (const char c : error) {
            const unsigned char byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x7f)
                fuzz_fail("the error text holds the raw byte " + std::to_string(byte));
        }
        if (ACF_MANAGER::hb_dump() != before)
            fuzz_fail("a refused project changed the assignments");
        return;
    }
    vante_lib_set_cmp_facade(d.facade());
    {
        VANTE_SA_DATA store(d.chip_entry(), d.cap());
        VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(d.facade());
        store.set_input_file_manager(manager);
        static_cast<void>(manager->load_input_file_assignments());
        for (const VANTE_INPUT_FILE_MANAGER_TYPE_ENUM type :
             {VANTE_INPUT_FILE_MANAGER_TYPE_VCD, VANTE_INPUT_FILE_MANAGER_TYPE_SAF}) {
            MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> reads;
            manager->get_input_files_of_type(type, &reads);
            size_t served = 0;
            for (const VANTE_INPUT_FILE_DATA* read : reads) {
                MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> records;
                manager->get_all_instances_of_input_file(read, &records);
                if (records.empty() || records.front() != read)
                    fuzz_fail("a read does not serve its own record first");
                served += records.size();
            }
            size_t of_type = 0;
            for (u16 id = 0; id < manager->get_number_of_files(); ++id)
                of_type += manager->get_input_file_data(id)->get_file_type() == type ? 1 : 0;
            if (served != of_type)
                fuzz_fail("the reads of a type do not serve each of its records once");
        }
        RDB_TABLE_OBJECT* panel = manager->create_simulation_files_report_panel();
        delete panel;
    }
    vante_lib_set_cmp_facade(nullptr);
    fuzz_check_only_catalogued_messages();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hb_host_reset_all();
    hb_msg_set_echo(false);
    static const std::size_t s_live_at_start = fuzz_live_library_blocks();
    l_load_once(std::string(reinterpret_cast<const char*>(data), size));
    if (fuzz_live_library_blocks() != s_live_at_start)
        fuzz_fail("tracked blocks of the libraries left live after a project");
    return 0;
}

#include "fuzz_replay_main.h"
