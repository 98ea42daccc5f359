// Golden-file checks of the tests.
#include "testsupport/hb_golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

std::string hb_read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void hb_expect_golden(const std::string& golden_path, const std::string& text) {
    const char* update = std::getenv("VANTE_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the file, and that path checks nothing.
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(golden_path, std::ios::binary) << text;
        return;
    }
    // A golden file that cannot be read compares as "", so it fails unless text is empty too.
    EXPECT_EQ(hb_read_file(golden_path), text) << "differs from " << golden_path;
}
