// Golden-file checks of the tests: a written text is compared with the reviewed copy under
// tests/data; with VANTE_UPDATE_GOLDEN=1 in the environment the golden file is rewritten instead
// (review the diff, never hand-edit a golden file).
#pragma once

#include <string>

// The whole contents of a file, byte for byte; "" when it cannot be read.
std::string hb_read_file(const std::string& path);

// Expects text to equal the golden file at golden_path, or rewrites that file when
// VANTE_UPDATE_GOLDEN is 1.
void hb_expect_golden(const std::string& golden_path, const std::string& text);
