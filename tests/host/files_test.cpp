// Tests of the host's file paths and file existence.
#include "hostlib_files/fio.h"
#include "testsupport/host_test.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

class FilesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        m_dir = std::filesystem::temp_directory_path() /
                ("vante_files_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_dir);
        HostTest::TearDown();
    }
    std::string path_of(const char* name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir; // scratch directory of the test
};

TEST_F(FilesTest, FileNameAndExtension) {
    struct CASE {
        const char* text;
        const char* filename;
        const char* extension;
    };
    const CASE cases[] = {
        {"sim/Top.VCD", "Top.VCD", "VCD"},
        {"results.saf", "results.saf", "saf"},
        {"a.b.saf", "a.b.saf", "saf"},
        {"trace", "trace", ""},
        {".saf", ".saf", ""},
        {"a.", "a.", ""},
        {"dir.x/file", "file", ""},
        {"dir/", "", ""},
        {"", "", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        FIO_PATH path(c.text);
        EXPECT_EQ(c.text, path.get_string());
        EXPECT_EQ(c.filename, path.filename());
        EXPECT_EQ(c.extension, path.extension());
    }
}

TEST_F(FilesTest, FullPathIsAbsoluteAndNormalised) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ((cwd + "/y.vcd").c_str(), FIO_PATH("x/../y.vcd").fullpath());
    EXPECT_EQ("/a/c.saf", FIO_PATH("/a/./b/../c.saf").fullpath());
    EXPECT_EQ("", FIO_PATH("").fullpath());
    EXPECT_EQ("", FIO_PATH(static_cast<const char*>(nullptr)).fullpath());
}

TEST_F(FilesTest, ExistsNamesFilesButNotDirectories) {
    std::ofstream(path_of("a.vcd")) << "x";
    std::filesystem::create_directories(m_dir / "trace.vcd");
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(path_of("a.vcd").c_str()));
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(MEM_STL_STRING(path_of("a.vcd").c_str())));
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(FIO_PATH(path_of("a.vcd").c_str())));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(path_of("A.vcd").c_str()));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(path_of("trace.vcd").c_str()));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(path_of("missing/a.vcd").c_str()));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(""));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(static_cast<const char*>(nullptr)));
}

TEST_F(FilesTest, StandardExtensions) {
    EXPECT_STREQ(".vcd", fio_get_extension_string(47));
    EXPECT_STREQ(".saf", fio_get_extension_string(48));
    EXPECT_STREQ("", fio_get_extension_string(0));
    EXPECT_STREQ("", fio_get_extension_string(49));
}

} // namespace
