// Speed and memory of the clock road on a generated design: the clock-domain calculator over an
// activity store builds the design's timing netlist from its atoms with two user clocks, fills
// the clock nets from the clock settings, calculates the domains, finds the clock nets, asks the
// domain rate of every terminal (marking it for the report) and reports the indeterminate ones;
// then it is deleted, which frees the timing netlist. The design (built beforehand, not timed)
// has pins clk_a and clk_b and `cells` cells: pipelines of one flip-flop and one two-input logic
// cell per stage, the first half of them clocked by clk_a and the second half by clk_b, each
// gate taking the previous stage's register and one 64 stages back, so that the second half's
// first stages mix both domains. Counters: cells, seconds per cell, and the bytes in use at the
// end of the calculation above those in use before the calculator was made, per cell (a flat
// figure across sizes means memory linear in the design).
//
// BM_VanteRunClockRoad runs the whole reference host on the same kind of design as a Yosys JSON
// netlist (written to a temporary directory beforehand, with a two-clock SDC file): loading,
// timing build, clock road with --default-toggle 12.5 and the Signal Activity File. Counters:
// seconds per cell and the host program's peak RSS per cell (the largest of the runs so far, so
// the sizes run smallest first).
#include "hostlib_reportdb/rdb.h"
#include "hostlib_reports/msg.h"
#include "hostlib_timingclocks/tdc_clock_settings.h"
#include "power/vante/vante_clock_domain_calculator.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "testsupport/hb_design.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

std::unique_ptr<HB_DESIGN> l_design(size_t cells) {
    std::unique_ptr<HB_DESIGN> design(new HB_DESIGN("top"));
    design->add_device();
    HB_IO clk[2] = {design->add_io("clk_a", HB_IO_INPUT), design->add_io("clk_b", HB_IO_INPUT)};
    const size_t stages = cells / 2;
    const size_t lag = 64;
    std::vector<HB_FF> regs;
    regs.reserve(stages);
    for (size_t s = 0; s < stages; ++s) {
        const std::string block = "b" + std::to_string(s / 1000) + "|";
        regs.push_back(design->add_ff((block + "r" + std::to_string(s % 1000)).c_str()));
        design->connect(clk[s < stages / 2 ? 0 : 1].combout, regs[s].clk);
        if (s == 0)
            continue;
        HB_LCELL gate = design->add_lcell((block + "g" + std::to_string(s % 1000)).c_str(), 2);
        design->connect(regs[s - 1].q, gate.in[0]);
        design->connect(regs[s >= lag ? s - lag : 0].q, gate.in[1]);
        design->connect(gate.out, regs[s].d);
    }
    HB_IO out = design->add_io("out", HB_IO_OUTPUT);
    design->connect(regs.back().q, out.datain);
    return design;
}

size_t l_bytes_in_use() {
    return mallinfo2().uordblks;
}

void BM_ClockRoad(benchmark::State& state) {
    const size_t cells = static_cast<size_t>(state.range(0));
    hb_msg_set_echo(false);
    std::unique_ptr<HB_DESIGN> design = l_design(cells);
    vante_lib_set_cmp_facade(design->facade());
    RDB_REPORT report;
    report.hb_add_folder("Power");
    design->facade()->hb_set_report(&report);
    TDC_CLOCK_SETTINGS* settings = tdc_get_clock_settings();
    settings->clear();
    settings->set_clock({"clk_a", 10000, 0.5, {{TDC_CLOCK_TARGET_PORT, "clk_a"}}});
    settings->set_clock({"clk_b", 4000, 0.5, {{TDC_CLOCK_TARGET_PORT, "clk_b"}}});
    std::vector<CDB_ATOM_OTERM*> oterms;
    for (auto atom = design->netlist()->begin_node_list();
         atom != design->netlist()->end_node_list(); ++atom)
        for (auto oterm = (*atom)->begin_oterm(); oterm != (*atom)->end_oterm(); ++oterm)
            oterms.push_back(*oterm);

    double bytes_per_cell = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<VANTE_SA_DATA> store(
            new VANTE_SA_DATA(design->chip_entry(), design->cap()));
        const size_t before = l_bytes_in_use();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        VANTE_CLOCK_DOMAIN_CALCULATOR* calc =
            vante_create_vante_clock_domain_calculator(store.get(), design->facade(), false, false);
        calc->set_clock_net_activity_from_clock_settings();
        calc->calculate_clock_domains(STRICT);
        calc->find_clock_nets();
        double sum = 0.0;
        for (CDB_ATOM_OTERM* oterm : oterms)
            sum += calc->get_clock_domain_toggle_rate(oterm, true);
        benchmark::DoNotOptimize(sum);
        calc->report_indeterminate_toggle_rates();
        state.PauseTiming();
        bytes_per_cell =
            static_cast<double>(l_bytes_in_use() - before) / static_cast<double>(cells);
        state.ResumeTiming();
        delete calc;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        store.reset();
        hb_msg_clear();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["ns_per_cell"] = seconds * 1e9 / static_cast<double>(cells);
    state.counters["bytes_per_cell"] = bytes_per_cell;
    design->facade()->hb_set_report(nullptr);
    vante_lib_set_cmp_facade(nullptr);
}

#ifdef VANTE_RUN_PATH
// The netlist text of the design above: nets 2 clk_a, 3 clk_b, 4..11 din; stage r's register
// output 12 + 2r and gate output 13 + 2r.
void l_write_netlist(const std::string& path, size_t cells) {
    const size_t stages = cells / 2;
    auto q = [](size_t r) { return std::to_string(12 + 2 * r); };
    auto y = [](size_t r) { return std::to_string(13 + 2 * r); };
    std::ofstream out(path);
    out << "{\"modules\": {\"bench_top\": {\"attributes\": {\"top\": \"1\"},\n\"ports\": {"
           "\"clk_a\": {\"direction\": \"input\", \"bits\": [2]}, "
           "\"clk_b\": {\"direction\": \"input\", \"bits\": [3]}, "
           "\"din\": {\"direction\": \"input\", \"bits\": [4, 5, 6, 7, 8, 9, 10, 11]}, "
           "\"dout\": {\"direction\": \"output\", \"bits\": ["
        << y(stages - 1) << "]}},\n\"cells\": {\n";
    for (size_t r = 0; r < stages; ++r) {
        out << "\"r" << r << "\": {\"hide_name\": 0, \"type\": \"$_DFF_P_\", "
            << "\"port_directions\": {\"C\": \"input\", \"D\": \"input\", \"Q\": \"output\"}, "
            << "\"connections\": {\"C\": [" << (r < stages / 2 ? 2 : 3) << "], \"D\": ["
            << (r == 0 ? std::string("4") : y(r - 1)) << "], \"Q\": [" << q(r) << "]}},\n";
        out << "\"g" << r << "\": {\"hide_name\": 0, \"type\": \"$_AND_\", "
            << "\"port_directions\": {\"A\": \"input\", \"B\": \"input\", \"Y\": \"output\"}, "
            << "\"connections\": {\"A\": [" << q(r) << "], \"B\": [" << 4 + r % 8 << "], \"Y\": ["
            << y(r) << "]}}" << (r + 1 < stages ? ",\n" : "\n");
    }
    out << "},\n\"netnames\": {}}}}\n";
}

void BM_VanteRunClockRoad(benchmark::State& state) {
    const size_t cells = static_cast<size_t>(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("clock_road_bench_" + std::to_string(cells));
    std::filesystem::create_directories(dir);
    l_write_netlist((dir / "bench.json").string(), cells);
    {
        std::ofstream sdc(dir / "bench.sdc");
        sdc << "create_clock -name clk_a -period 10 [get_ports clk_a]\n"
               "create_clock -name clk_b -period 4 [get_ports clk_b]\n";
    }
    const std::string command = std::string(VANTE_RUN_PATH) + " -q --no-progress --sdc " +
                                (dir / "bench.sdc").string() + " --default-toggle 12.5 -o " +
                                (dir / "bench.saf").string() + " " + (dir / "bench.json").string() +
                                " >/dev/null 2>&1";
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("vante_run failed");
            break;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    struct rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["ns_per_cell"] = seconds * 1e9 / static_cast<double>(cells);
    state.counters["peak_rss_bytes_per_cell"] =
        static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(cells);
    std::filesystem::remove_all(dir);
}
#endif

} // namespace

BENCHMARK(BM_ClockRoad)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

#ifdef VANTE_RUN_PATH
BENCHMARK(BM_VanteRunClockRoad)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);
#endif

BENCHMARK_MAIN();
