// The replay main of a fuzz target built without libFuzzer (VANTE_FUZZ_REPLAY_MAIN): it runs
// LLVMFuzzerTestOneInput once on each file named on the command line and on each regular file
// of each directory named. Included at the end of a fuzz target's source.
#pragma once

#ifdef VANTE_FUZZ_REPLAY_MAIN
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
void l_replay_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    l_replay_file(entry.path());
        } else {
            l_replay_file(path);
        }
    }
    return 0;
}
#endif
