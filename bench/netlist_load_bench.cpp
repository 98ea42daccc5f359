// Time and memory of loading a Yosys JSON netlist into the host's design, at 100,000 and
// 1,000,000 cells (the argument). The netlist is generated in memory: a clock and an 8-bit input
// bus, then rows of one flip-flop ($_DFF_P_) and one two-input gate ($_AND_) each, the gate
// reading the row's flip-flop and the previous row's gate, every second net public with a dotted
// name of two levels, one output port on the last gate. Load time is per load of the text
// (reading and building the design). BM_WidePortLoad loads a netlist of one input port of
// 200,000 or 2,000,000 bits (the argument) and nothing else. Peak RSS is the process's after the
// run, so run one size per process to see each size's own peak:
//   netlist_load_bench --benchmark_filter='BM_NetlistLoad/100000'
#include "design_loader/yosys_json_loader.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

// The netlist text of about cells cells (an even number: half flip-flops, half gates).
std::string l_generate_netlist(size_t cells) {
    const size_t rows = cells / 2;
    // Nets: 2 clock, 3..10 din, then per row r the flip-flop's output 11 + 2r and the gate's
    // output 12 + 2r.
    auto q = [](size_t r) { return std::to_string(11 + 2 * r); };
    auto y = [](size_t r) { return std::to_string(12 + 2 * r); };
    std::string text;
    text.reserve(rows * 420);
    text += "{\n  \"creator\": \"bench\",\n  \"modules\": {\n    \"bench_top\": {\n"
            "      \"attributes\": {\"top\": \"00000000000000000000000000000001\"},\n"
            "      \"ports\": {\n"
            "        \"clk\": {\"direction\": \"input\", \"bits\": [2]},\n"
            "        \"din\": {\"direction\": \"input\", \"bits\": [3, 4, 5, 6, 7, 8, 9, 10]},\n"
            "        \"dout\": {\"direction\": \"output\", \"bits\": [" +
            y(rows - 1) + "]}\n      },\n      \"cells\": {\n";
    for (size_t r = 0; r < rows; ++r) {
        const std::string d = std::to_string(3 + r % 8);
        const std::string previous = r == 0 ? std::string("3") : y(r - 1);
        text += "        \"$auto$ff$" + std::to_string(r) +
                "\": {\"hide_name\": 1, \"type\": \"$_DFF_P_\", \"parameters\": {},"
                " \"attributes\": {}, \"port_directions\": {\"C\": \"input\", \"D\": \"input\","
                " \"Q\": \"output\"}, \"connections\": {\"C\": [2], \"D\": [" +
                d + "], \"Q\": [" + q(r) + "]}},\n";
        text += "        \"$abc$and$" + std::to_string(r) +
                "\": {\"hide_name\": 1, \"type\": \"$_AND_\", \"parameters\": {},"
                " \"attributes\": {}, \"port_directions\": {\"A\": \"input\", \"B\": \"input\","
                " \"Y\": \"output\"}, \"connections\": {\"A\": [" +
                q(r) + "], \"B\": [" + previous + "], \"Y\": [" + y(r) + "]}}" +
                (r + 1 < rows ? ",\n" : "\n");
    }
    text += "      },\n      \"netnames\": {\n";
    for (size_t r = 0; r < rows; ++r) {
        text += "        \"u_blk" + std::to_string(r % 64) + ".q_" + std::to_string(r) +
                "\": {\"hide_name\": 0, \"bits\": [" + q(r) + "], \"attributes\": {}},\n";
        text += "        \"$abc$net$" + std::to_string(r) + "\": {\"hide_name\": 1, \"bits\": [" +
                y(r) + "], \"attributes\": {}}" + (r + 1 < rows ? ",\n" : "\n");
    }
    text += "      }\n    }\n  }\n}\n";
    return text;
}

double l_peak_rss_mb() {
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Loads the netlist text once per iteration of the benchmark; peak RSS after the last.
void l_load_each_iteration(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        std::unique_ptr<HB_HOST_DESIGN> design;
        std::string error;
        if (!yosys_json_load_text(text, "bench", YOSYS_JSON_LOAD_OPTIONS(), &design, nullptr,
                                  &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(design.get());
    }
    state.counters["peak_RSS_MB"] = l_peak_rss_mb();
}

void BM_NetlistLoad(benchmark::State& state) {
    const size_t cells = static_cast<size_t>(state.range(0));
    const std::string text = l_generate_netlist(cells);
    l_load_each_iteration(state, text);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["text_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_NetlistLoad)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WidePortLoad(benchmark::State& state) {
    const size_t bits = static_cast<size_t>(state.range(0));
    std::string text = "{\"modules\": {\"wide\": {\"ports\": {\"din\": {\"direction\": "
                       "\"input\", \"bits\": [";
    for (size_t i = 0; i < bits; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(2 + i);
    text += "]}}}}}";
    l_load_each_iteration(state, text);
    state.counters["bits"] = static_cast<double>(bits);
}
BENCHMARK(BM_WidePortLoad)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
