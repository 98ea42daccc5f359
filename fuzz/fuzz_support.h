// Support shared by the fuzz targets: a scratch file per target that each input is written to,
// the checks every target makes after an input (only catalogued messages, no tracked block left),
// and a failure that aborts with its reason, so that the fuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A scratch file named after stem, made on its first use and removed when the process ends.
const std::string& fuzz_scratch_path(const char* stem);
// Writes the bytes as the whole content of the file at path.
void fuzz_write_file(const std::string& path, const std::uint8_t* data, std::size_t size);
// The whole content of the file at path; "" when it cannot be read.
std::string fuzz_read_file(const std::string& path);

// Aborts with the reason on standard error.
[[noreturn]] void fuzz_fail(const std::string& reason);
// Aborts unless every posted message is one of the two libraries' catalogues.
void fuzz_check_only_catalogued_messages();
// The live tracked blocks of both libraries' modules, to compare before and after an input.
std::size_t fuzz_live_library_blocks();
