// Speed of the VCD road in MB/s of one VCD file, each figure also as a multiple of the time the
// reader's newline pre-pass takes over the same file in the same run (times_newline_count):
// BM_ParseAndCollect is the whole scan job (the pre-pass, then the scan, parse and collection
// into an activity store on a design whose names match the file); BM_ParseOnly runs the scanner
// and parser alone; both run with the fast road of the value-change section (fast_road:1) and by
// the generated scanner and parser alone (fast_road:0), BM_ParseAndCollect also with the
// collector's step-by-step accounting (lean:0) beside its lean one (lean:1); BM_FastRoadScanOnly
// runs the fast road of the value-change section alone over the file in 1 MiB blocks with a sink
// that does nothing (the lines it hands over are stepped over and counted); BM_NewlineCount is
// the reader's pre-pass alone (vante_vcd_count_newlines_in_file), the floor of reading the file
// at all. The file is the one named by VANTE_BENCH_VCD (for example one written by
// bench/gen_vcd.py), or else one generated here (VANTE_BENCH_MB megabytes, 50 by default): 20,000
// scalars and 1,000 vectors of 8 to 32 bits in a three-level scope tree, base-94 codes, about 2 %
// of the signals changing per time stamp, some x and z, a $dumpoff / $dumpon / $dumpall block in
// the middle. The design has one flip-flop per scalar and vector bit of the file's declarations,
// named by its scope path. Peak RSS is reported as a counter.
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser.h"
#include "power/vante/vante_vcd_parser_event_handler.h"
#include "power/vante/vante_vcd_parser_event_handler_stats_collector.h"
#include "power/vante/vante_vcd_reader_main.h"
#include "power/vante/vante_vcd_value_change_scanner.h"
#include "testsupport/hb_design.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Base-94 identifier code of a signal index, least significant digit first.
std::string l_code(unsigned index) {
    std::string code;
    do {
        code.push_back(static_cast<char>('!' + index % 94));
        index /= 94;
    } while (index != 0);
    return code;
}

// Writes a VCD file of about megabytes MB (see the top of this file).
void l_generate_vcd(const std::string& path, double megabytes) {
    const unsigned scalars = 20000;
    const unsigned vectors = 1000;
    const unsigned blocks = 8;
    const unsigned cells = 16;
    std::mt19937_64 random(1);
    std::vector<unsigned> widths(vectors);
    for (unsigned& width : widths)
        width = 8 + static_cast<unsigned>(random() % 25);
    const unsigned signals = 1 + scalars + vectors;
    std::vector<std::string> codes(signals);
    for (unsigned i = 0; i < signals; ++i)
        codes[i] = l_code(i);

    std::ofstream out(path, std::ios::binary);
    std::string text = "$timescale 1ps $end\n$scope module top $end\n$var wire 1 ! clk0 $end\n";
    const unsigned placed = scalars + vectors;
    for (unsigned block = 0; block < blocks; ++block) {
        text += "$scope module blk" + std::to_string(block) + " $end\n";
        for (unsigned cell = 0; cell < cells; ++cell) {
            text += "$scope module cell" + std::to_string(cell) + " $end\n";
            const unsigned leaf = block * cells + cell;
            const unsigned lo = 1 + leaf * placed / (blocks * cells);
            const unsigned hi = 1 + (leaf + 1) * placed / (blocks * cells);
            for (unsigned i = lo; i < hi; ++i) {
                if (i <= scalars)
                    text += "$var wire 1 " + codes[i] + " s" + std::to_string(i - lo) + " $end\n";
                else
                    text += "$var wire " + std::to_string(widths[i - 1 - scalars]) + " " +
                            codes[i] + " v" + std::to_string(i - lo) + " [" +
                            std::to_string(widths[i - 1 - scalars] - 1) + ":0] $end\n";
            }
            text += "$upscope $end\n";
        }
        text += "$upscope $end\n";
    }
    text += "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";

    std::vector<char> bit(scalars + 1, '0');
    auto vector_value = [&](unsigned vector, bool xz) {
        std::string value = "b";
        const unsigned width = widths[vector];
        std::uint64_t bits = random();
        for (unsigned b = 0; b < width; ++b)
            value.push_back(xz && b % 7 == 0 ? "xz"[b % 2] : ((bits >> b) & 1 ? '1' : '0'));
        // Simulators leave out leading zeros.
        const std::size_t first_one = value.find_first_not_of('0', 1);
        if (first_one == std::string::npos)
            return std::string("b0");
        return "b" + value.substr(first_one);
    };
    for (unsigned i = 0; i <= scalars; ++i)
        text += std::string(1, bit[i]) + codes[i] + "\n";
    for (unsigned v = 0; v < vectors; ++v)
        text += vector_value(v, false) + " " + codes[1 + scalars + v] + "\n";
    text += "$end\n";

    const std::uint64_t limit = static_cast<std::uint64_t>(megabytes * 1e6);
    std::uint64_t written = 0;
    const unsigned changes = signals / 50; // 2 % per time stamp
    bool dump_blocks_written = false;
    for (std::uint64_t stamp = 1; written + text.size() < limit; ++stamp) {
        text += "#" + std::to_string(stamp * 1000) + "\n";
        bit[0] = bit[0] == '0' ? '1' : '0';
        text += std::string(1, bit[0]) + codes[0] + "\n";
        for (unsigned c = 0; c < changes; ++c) {
            const unsigned index = 1 + static_cast<unsigned>(random() % placed);
            const bool xz = random() % 200 == 0;
            if (index <= scalars) {
                bit[index] = xz ? (random() % 2 ? 'x' : 'z') : (bit[index] == '1' ? '0' : '1');
                text += std::string(1, bit[index]) + codes[index] + "\n";
            } else {
                text += vector_value(index - 1 - scalars, xz) + " " + codes[index] + "\n";
            }
        }
        if (!dump_blocks_written && written + text.size() > limit / 2) {
            text += "$dumpoff\nx" + codes[1] + "\n$end\n#" + std::to_string(stamp * 1000 + 500) +
                    "\n$dumpon\n" + std::string(1, bit[1]) + codes[1] + "\n$end\n$dumpall\n" +
                    std::string(1, bit[2]) + codes[2] + "\n$end\n";
            dump_blocks_written = true;
        }
        if (text.size() > (1 << 20)) {
            out << text;
            written += text.size();
            text.clear();
        }
    }
    out << text;
}

// The benchmark's VCD file: VANTE_BENCH_VCD, or a generated one kept in the temporary directory.
const std::string& l_vcd_path() {
    static const std::string path = [] {
        const char* given = std::getenv("VANTE_BENCH_VCD");
        if (given != nullptr && given[0] != '\0')
            return std::string(given);
        const char* size = std::getenv("VANTE_BENCH_MB");
        const double megabytes = size != nullptr ? std::atof(size) : 50.0;
        const std::string generated =
            (std::filesystem::temp_directory_path() /
             ("vante_vcd_road_" + std::to_string(static_cast<long>(megabytes)) + "mb.vcd"))
                .string();
        if (!std::filesystem::exists(generated))
            l_generate_vcd(generated, megabytes);
        return generated;
    }();
    return path;
}

std::uint64_t l_file_size(const std::string& path) {
    return static_cast<std::uint64_t>(std::filesystem::file_size(path));
}

// Seconds of one newline count of the file by the reader's pre-pass, the best of three: the floor
// each benchmark is set against (counter times_newline_count).
double l_newline_count_seconds() {
    static const double seconds = [] {
        double best = 0.0;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(vante_vcd_count_newlines_in_file(l_vcd_path().c_str()));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = run == 0 ? took.count() : std::min(best, took.count());
        }
        return best;
    }();
    return seconds;
}

// Sets a benchmark's bytes and its time per iteration as a multiple of the newline count's; start
// is when its loop began.
void l_report(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const std::string& path = l_vcd_path();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * l_file_size(path)));
    if (state.iterations() != 0)
        state.counters["times_newline_count"] =
            took.count() / static_cast<double>(state.iterations()) / l_newline_count_seconds();
}

// A handler that only frees what it is given and takes the fast road's entries without work: the
// scanner and the parser alone.
class NULL_HANDLER : public VANTE_VCD_PARSER_EVENT_HANDLER {
public:
    NULL_HANDLER() : VANTE_VCD_PARSER_EVENT_HANDLER("bench.vcd") {}
    bool process_timestamp(char* text) override {
        mem_free_wrapper(text, "VANTE");
        return true;
    }
    void process_command_text(char* text) override { mem_free_wrapper(text, "VANTE"); }
    void process_var(char* type_text, u32, char* identifier_code, char* reference_name,
                     char* index_text) override {
        mem_free_wrapper(type_text, "VANTE");
        mem_free_wrapper(identifier_code, "VANTE");
        mem_free_wrapper(reference_name, "VANTE");
        mem_free_wrapper(index_text, "VANTE");
    }
    bool process_port_value_change(char* identifier_code, char* value) override {
        mem_free_wrapper(identifier_code, "VANTE");
        mem_free_wrapper(value, "VANTE");
        return true;
    }
    bool process_vector_value_change(char* identifier_code, char* value) override {
        mem_free_wrapper(identifier_code, "VANTE");
        mem_free_wrapper(value, "VANTE");
        return true;
    }
    void process_real_value_change(char* identifier_code, char* value) override {
        mem_free_wrapper(identifier_code, "VANTE");
        mem_free_wrapper(value, "VANTE");
    }
    bool process_scalar_value_change(char*, char* value) override {
        mem_free_wrapper(value, "VANTE");
        return true;
    }
    // The fast road's entries take nothing to free.
    bool process_timestamp_span(const char*, std::size_t, bool*) override { return true; }
    bool process_scalar_value_change_span(char, const char*, std::size_t, bool*) override {
        return true;
    }
    bool process_vector_value_change_span(const char*, std::size_t, const char*, std::size_t,
                                          bool*) override {
        return true;
    }
    bool process_real_value_change_span(const char*, std::size_t, const char*, std::size_t,
                                        bool*) override {
        return true;
    }
};

// Builds one flip-flop per scalar and per vector bit of the file's declarations, named by the
// scope path below the top scope.
void l_build_design(HB_DESIGN& design, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> scopes;
    std::string word;
    while (in >> word) {
        if (word == "$enddefinitions")
            break;
        if (word == "$scope") {
            std::string type;
            std::string name;
            in >> type >> name;
            scopes.push_back(name);
        } else if (word == "$upscope") {
            if (!scopes.empty())
                scopes.pop_back();
        } else if (word == "$var") {
            std::string type;
            std::string size;
            std::string code;
            std::string name;
            std::string range;
            in >> type >> size >> code >> name >> range;
            std::string full;
            for (std::size_t i = 1; i < scopes.size(); ++i)
                full += scopes[i] + "|";
            full += name;
            int msb = 0;
            int lsb = 0;
            if (std::sscanf(range.c_str(), "[%d:%d]", &msb, &lsb) == 2) {
                for (int b = lsb; b <= msb; ++b)
                    design.add_ff((full + "[" + std::to_string(b) + "]").c_str());
            } else {
                design.add_ff(full.c_str());
            }
        }
    }
}

// Reads the file once into a fresh store: collector construction (name links), scan, parse,
// accounting and the result store.
bool l_read_once(HB_DESIGN& design, const std::string& path, std::uint64_t lines,
                 bool fast_road, bool lean) {
    VANTE_SA_DATA store(design.chip_entry(), design.cap());
    VANTE_INPUT_FILE_MANAGER* manager = vante_create_vante_input_file_manager(design.facade());
    MEM_STL_VECTOR<MEM_STL_STRING> names;
    names.push_back(path.c_str());
    const bool glitch_filtering = false;
    manager->set_input_files_from_command_line(true, names, &glitch_filtering);
    store.set_input_file_manager(manager);
    VANTE_INPUT_FILE_DATA* file = manager->get_input_file_data(0);
    std::ifstream stream(path, std::ios::in | std::ios::binary);
    vante_vcd_lexer_yyFlexLexer lexer(&stream);
    VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR* collector = new (__FILE__)
        VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR(file, path.c_str(), lines, &lexer,
                                                       design.facade(), &store, false);
    collector->set_fast_road(fast_road);
    collector->set_lean_accounting(lean);
    const bool parsed = vante_vcd_parse(&lexer, collector);
    const bool stored = collector->store_signal_activity();
    collector->process_end_of_dump();
    delete collector;
    return parsed && stored;
}

double l_peak_rss_mb() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_NewlineCount(benchmark::State& state) {
    const std::string& path = l_vcd_path();
    std::uint64_t lines = 0;
    for (auto _ : state) {
        lines = vante_vcd_count_newlines_in_file(path.c_str());
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * l_file_size(path)));
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_NewlineCount)->Unit(benchmark::kMillisecond);

// Takes every entry and does nothing with it.
class NULL_SINK : public VANTE_VCD_VALUE_CHANGE_SINK {
public:
    bool take_time_stamp(const char*, std::size_t) override { return true; }
    bool take_scalar_change(char, const char*, std::size_t) override { return true; }
    bool take_vector_change(const char*, std::size_t, const char*, std::size_t) override {
        return true;
    }
    bool take_real_change(const char*, std::size_t, const char*, std::size_t) override {
        return true;
    }
};

// The fast road alone: 1 MiB blocks, the unread rest of a block moved to the front of the next.
void BM_FastRoadScanOnly(benchmark::State& state) {
    const std::string& path = l_vcd_path();
    std::uint64_t handed_over = 0;
    (void)l_newline_count_seconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        handed_over = 0;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            state.SkipWithError("the VCD file cannot be opened");
            break;
        }
        std::vector<char> block(2 << 20);
        std::size_t kept = 0;
        bool at_end = false;
        NULL_SINK sink;
        vante_vcd_reset_line_number();
        while (!at_end || kept != 0) {
            const std::size_t read =
                at_end ? 0 : std::fread(block.data() + kept, 1, (1 << 20), file);
            at_end = at_end || read == 0;
            const char* begin = block.data();
            const char* end = begin + kept + read;
            for (;;) {
                const VANTE_VCD_FAST_SCAN_RESULT result =
                    vante_vcd_fast_scan_value_changes(begin, end, at_end, &sink);
                begin = result.m_stop;
                const void* feed = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
                if (result.m_why != VANTE_VCD_FAST_SCAN_HAND_OVER &&
                    !(result.m_why == VANTE_VCD_FAST_SCAN_BLOCK_END && at_end && begin != end))
                    break;
                if (feed == nullptr) {
                    begin = end;
                    break;
                }
                ++handed_over;
                begin = static_cast<const char*>(feed) + 1;
            }
            kept = static_cast<std::size_t>(end - begin);
            std::memmove(block.data(), begin, kept);
            if (at_end && kept != 0 && read == 0)
                kept = 0;
        }
        std::fclose(file);
    }
    l_report(state, start);
    state.counters["lines_handed_over"] = static_cast<double>(handed_over);
}
BENCHMARK(BM_FastRoadScanOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The scanner and the parser with a handler that does nothing: argument 1 with the fast road,
// 0 by the generated scanner and parser alone.
void BM_ParseOnly(benchmark::State& state) {
    const std::string& path = l_vcd_path();
    (void)l_newline_count_seconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::ifstream stream(path, std::ios::in | std::ios::binary);
        vante_vcd_lexer_yyFlexLexer lexer(&stream);
        NULL_HANDLER handler;
        handler.set_fast_road(state.range(0) != 0);
        if (!vante_vcd_parse(&lexer, &handler))
            state.SkipWithError("the VCD file did not parse");
    }
    l_report(state, start);
}
BENCHMARK(BM_ParseOnly)
    ->ArgName("fast_road")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_ParseAndCollect(benchmark::State& state) {
    const std::string& path = l_vcd_path();
    HB_DESIGN design;
    l_build_design(design, path);
    vante_lib_set_cmp_facade(design.facade());
    (void)l_newline_count_seconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The reader's pre-pass first, as the scan job counts the file before it reads it.
        const std::uint64_t lines = vante_vcd_count_newlines_in_file(path.c_str());
        if (!l_read_once(design, path, lines, state.range(0) != 0, state.range(1) != 0))
            state.SkipWithError("the VCD file did not read");
    }
    vante_lib_set_cmp_facade(nullptr);
    l_report(state, start);
    state.counters["file_MB"] = static_cast<double>(l_file_size(path)) / 1e6;
    state.counters["peak_RSS_MB"] = l_peak_rss_mb();
}
BENCHMARK(BM_ParseAndCollect)
    ->ArgNames({"fast_road", "lean"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
