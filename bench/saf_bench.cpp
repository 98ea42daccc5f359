// Speed of Signal Activity Files in signals per second: BM_SafWrite writes the activity of a
// design of N flip-flops (names "b<i>|c<j>|q", a thousand cells per block) and BM_SafRead reads
// that file into a fresh store of the same design, whose values it then compares with the written
// ones (the run stops with an error on any difference). Each read's time includes making the
// fresh store and freeing the one before; BM_SafStore gives that part alone (an analysis makes
// its store once, whatever files then fill it). N is the benchmark's argument: 1 M and 2 M
// signals. Peak RSS is reported as a counter.
#include "hostlib_files/fio.h"
#include "hostlib_settings/cfg.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_output_signal_data.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_saf_reader.h"
#include "power/vante/vante_saf_writer.h"
#include "testsupport/hb_design.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// A design of signals flip-flops whose records hold varied values with simulation flags.
struct SAF_BENCH_DESIGN {
    explicit SAF_BENCH_DESIGN(unsigned signals) {
        VANTE_OUTPUT_SIGNAL_DATA::set_max_toggle_rate(1.0e12f);
        outputs.reserve(signals);
        char name[64];
        std::vector<HB_FF> flip_flops;
        flip_flops.reserve(signals);
        for (unsigned i = 0; i < signals; ++i) {
            std::snprintf(name, sizeof name, "b%u|c%u|q", i / 1000, i % 1000);
            flip_flops.push_back(design.add_ff(name));
            outputs.push_back(flip_flops.back().q);
        }
        // A ring, so that every output drives an input and counts as a power terminal.
        for (unsigned i = 0; i < signals; ++i)
            design.connect(flip_flops[i].q, flip_flops[(i + 1) % signals].d);
        vante_lib_set_cmp_facade(design.facade());
        store = std::make_unique<VANTE_SA_DATA>(design.chip_entry(), design.cap());
        for (unsigned i = 0; i < signals; ++i) {
            VANTE_OUTPUT_SIGNAL_DATA* record = store->get_output_signal_data(outputs[i]);
            record->set_toggle_rate(static_cast<float>(i % 977) * 12345.678f);
            record->set_static_probability(static_cast<float>(i % 1009) / 1009.0f);
            record->set_flag_value(TOGGLE_RATE_FROM_SIMULATION, true);
            record->set_flag_value(STATIC_PROBABILITY_FROM_SIMULATION, true);
        }
        // The process id keeps two runs at the same time apart.
        path = (std::filesystem::temp_directory_path() /
                ("vante_saf_bench_" + std::to_string(::getpid()) + "_" +
                 std::to_string(signals) + ".saf"))
                   .string();
    }
    ~SAF_BENCH_DESIGN() {
        store.reset();
        vante_lib_set_cmp_facade(nullptr);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    bool write() {
        FIO_PATH fio_path(path.c_str());
        VANTE_SAF_WRITER writer(store.get(), &fio_path);
        return writer.write_out_signal_activity_file(false, false);
    }
    // Reads the file into a fresh store, kept in *read_store.
    bool read(std::unique_ptr<VANTE_SA_DATA>* read_store) {
        read_store->reset(store->clone_empty());
        VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(design.facade());
        MEM_STL_VECTOR<MEM_STL_STRING> names;
        names.emplace_back(path.c_str());
        if (!manager->set_input_files_from_command_line(false, names, nullptr))
            return false;
        (*read_store)->set_input_file_manager(manager);
        VANTE_SAF_READER reader(read_store->get());
        return reader.read_signal_activity_files();
    }
    // Whether every record of read_store holds the written values.
    bool same_values(const VANTE_SA_DATA& read_store) const {
        for (const CDB_ATOM_OTERM* oterm : outputs) {
            const VANTE_OUTPUT_SIGNAL_DATA* written = store->get_output_signal_data(oterm);
            const VANTE_OUTPUT_SIGNAL_DATA* read = read_store.get_output_signal_data(oterm);
            // Six significant digits: the text keeps a value to a relative 5e-6.
            const float tolerance = written->get_toggle_rate() * 5e-6f;
            if (read == nullptr || read->get_toggle_rate() < written->get_toggle_rate() - tolerance ||
                read->get_toggle_rate() > written->get_toggle_rate() + tolerance ||
                read->get_static_probability() < written->get_static_probability() - 5e-6f ||
                read->get_static_probability() > written->get_static_probability() + 5e-6f ||
                !read->get_flag_value(TOGGLE_RATE_FROM_SIMULATION) ||
                !read->get_flag_value(STATIC_PROBABILITY_FROM_SIMULATION))
                return false;
        }
        return true;
    }

    HB_DESIGN design;
    std::vector<CDB_ATOM_OTERM*> outputs;  // the flip-flops' outputs, by signal number
    std::unique_ptr<VANTE_SA_DATA> store;  // the written values
    std::string path;                      // the file
};

double l_peak_rss_mb() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void l_report(benchmark::State& state, const SAF_BENCH_DESIGN& bench) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(bench.path)) / 1e6;
    state.counters["peak_RSS_MB"] = l_peak_rss_mb();
}

void BM_SafWrite(benchmark::State& state) {
    hb_cfg_set("power_customer_release", "off");
    SAF_BENCH_DESIGN bench(static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        if (!bench.write())
            state.SkipWithError("the file was not written");
    }
    l_report(state, bench);
}
BENCHMARK(BM_SafWrite)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SafRead(benchmark::State& state) {
    hb_cfg_set("power_customer_release", "off");
    SAF_BENCH_DESIGN bench(static_cast<unsigned>(state.range(0)));
    if (!bench.write()) {
        state.SkipWithError("the file was not written");
        return;
    }
    std::unique_ptr<VANTE_SA_DATA> read_store;
    for (auto _ : state) {
        if (!bench.read(&read_store))
            state.SkipWithError("the file did not read");
    }
    if (read_store == nullptr || !bench.same_values(*read_store))
        state.SkipWithError("the values read differ from the values written");
    read_store.reset();
    l_report(state, bench);
}
BENCHMARK(BM_SafRead)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SafStore(benchmark::State& state) {
    hb_cfg_set("power_customer_release", "off");
    SAF_BENCH_DESIGN bench(static_cast<unsigned>(state.range(0)));
    std::unique_ptr<VANTE_SA_DATA> fresh;
    for (auto _ : state)
        fresh.reset(bench.store->clone_empty());
    fresh.reset();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["peak_RSS_MB"] = l_peak_rss_mb();
}
BENCHMARK(BM_SafStore)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
