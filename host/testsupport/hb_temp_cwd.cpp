// A temporary working directory for the length of a test.
#include "testsupport/hb_temp_cwd.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

HB_TEMP_CWD::HB_TEMP_CWD() {
    std::error_code error;
    m_previous = std::filesystem::current_path(error).string();
    if (error) {
        ADD_FAILURE() << "HB_TEMP_CWD: no current directory: " << error.message();
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path(error) / "vante_test_XXXXXX").string();
    if (error)
        pattern = "/tmp/vante_test_XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy of
    // the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        ADD_FAILURE() << "HB_TEMP_CWD: cannot make " << pattern;
        return;
    }
    m_path = buffer.data();
    std::filesystem::current_path(m_path, error);
    if (error) {
        // The message is written before the cleanup because remove_all overwrites error.
        ADD_FAILURE() << "HB_TEMP_CWD: cannot enter " << m_path << ": " << error.message();
        std::filesystem::remove_all(m_path, error);
        // An empty path tells the destructor that there is nothing to leave or remove.
        m_path.clear();
    }
}

HB_TEMP_CWD::~HB_TEMP_CWD() {
    if (m_path.empty())
        return;
    std::error_code error;
    // The process steps out of the directory before it is deleted. The error_code overloads report
    // failures without throwing a filesystem error from the destructor.
    std::filesystem::current_path(m_previous, error);
    std::filesystem::remove_all(m_path, error);
}

std::string HB_TEMP_CWD::read(const std::string& name) const {
    // An absolute name is used as it stands, so it can also reach a file outside the temporary
    // directory.
    const std::string full = !name.empty() && name[0] == '/' ? name : file(name);
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return std::string();
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
