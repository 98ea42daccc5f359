// Speed of a project's input files in entries per second: BM_ProjectEntries loads a project of N
// input-file sections (each a Signal Activity File of its own, applied to the design root) into
// the input-file manager, lists the reads of the files as the reader does, finds the records of
// each read, and adds one signal's value from every file to its file set. N is the benchmark's
// argument, up to the 65,535 files one analysis takes; every step must stay linear in N.
#include "hostlib_assignments/acf.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "testsupport/hb_design.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

std::string l_project(unsigned entries) {
    std::string text = "global 1325 ON\n";
    for (unsigned i = 0; i < entries; ++i) {
        const std::string id = "s" + std::to_string(i);
        text += "section 1327 " + id + " sim/run_" + std::to_string(i) + ".saf\n";
        text += "instance 1330 top " + id + "\n";
    }
    return text;
}

void BM_ProjectEntries(benchmark::State& state) {
    const unsigned entries = static_cast<unsigned>(state.range(0));
    const std::string project = l_project(entries);
    HB_DESIGN design;
    vante_lib_set_cmp_facade(design.facade());
    for (auto _ : state) {
        if (!hb_acf_load_project_text(project)) {
            state.SkipWithError("the project does not load");
            break;
        }
        std::unique_ptr<VANTE_INPUT_FILE_MANAGER> manager(
            vante_create_vante_input_file_manager(design.facade()));
        if (!manager->load_input_file_assignments() || manager->get_number_of_files() != entries) {
            state.SkipWithError("the manager did not take every entry");
            break;
        }
        MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> reads;
        manager->get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_SAF, &reads);
        MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> records;
        u16 file_set = 0;
        for (const VANTE_INPUT_FILE_DATA* read : reads) {
            manager->get_all_instances_of_input_file(read, &records);
            for (const VANTE_INPUT_FILE_DATA* record : records)
                benchmark::DoNotOptimize(manager->update_file_set_id(record->get_file_id(),
                                                                     &file_set));
        }
        benchmark::DoNotOptimize(file_set);
    }
    vante_lib_set_cmp_facade(nullptr);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * entries);
}

} // namespace

BENCHMARK(BM_ProjectEntries)->Arg(4000)->Arg(16000)->Arg(65535)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
