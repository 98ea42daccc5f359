// Tests of the host's file paths and file existence.
#include "hostlib_files/fio.h"
#include "testsupport/host_test.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks path splitting and normalising, existence tests, extension strings, whole-file reads and
// the write probe against real files, directories and FIFOs. SetUp makes a scratch directory and
// TearDown removes it with all it holds, so tests can reuse leaf names such as "fifo" without
// meeting each other's entries. Tests reach that directory through path_of, or through m_dir where
// the directory itself is the subject.
class FilesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the name in turn, which works because TearDown removes the directory each
        // time.
        m_dir = std::filesystem::temp_directory_path() /
                ("vante_files_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_dir);
        HostTest::TearDown();
    }
    // The string is returned by value, so a c_str() taken from it lives only to the end of the
    // full expression: pass it straight to a call, do not store it.
    std::string path_of(const char* name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir; // scratch directory of the test
};

TEST_F(FilesTest, FileNameAndExtension) {
    struct CASE {
        const char* text;
        const char* filename;
        const char* extension;
    };
    // The extension is what follows the last dot of the last component, without the dot: "a.b.saf"
    // gives "saf". A dot that starts the name (".saf") or belongs to a directory ("dir.x/file")
    // gives none.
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
    // An empty or null path stays empty; it does not turn into the working directory.
    EXPECT_EQ("", FIO_PATH("").fullpath());
    EXPECT_EQ("", FIO_PATH(static_cast<const char*>(nullptr)).fullpath());
}

TEST_F(FilesTest, ExistsNamesFilesButNotDirectories) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the checks.
    std::ofstream(path_of("a.vcd")) << "x";
    // A directory with a file-like name shows that the kind of entry decides, not the extension.
    std::filesystem::create_directories(m_dir / "trace.vcd");
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(path_of("a.vcd").c_str()));
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(MEM_STL_STRING(path_of("a.vcd").c_str())));
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(FIO_PATH(path_of("a.vcd").c_str())));
    // Holds only where the temporary directory lies on a case-sensitive file system.
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(path_of("A.vcd").c_str()));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(path_of("trace.vcd").c_str()));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(path_of("missing/a.vcd").c_str()));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(""));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(static_cast<const char*>(nullptr)));
}

TEST_F(FilesTest, StandardExtensions) {
    // These strings include the dot, which FIO_PATH::extension() leaves out. The numbers 0 and 49
    // give an empty string, not null.
    EXPECT_STREQ(".vcd", fio_get_extension_string(47));
    EXPECT_STREQ(".saf", fio_get_extension_string(48));
    EXPECT_STREQ("", fio_get_extension_string(0));
    EXPECT_STREQ("", fio_get_extension_string(49));
}

// Whole-file reads never wait and never read on without end: a FIFO without writer, a device
// and a read error are files that cannot be read, each with its reason.
TEST_F(FilesTest, WholeFileReadsRefuseWhatCannotBeRead) {
    {
        std::ofstream(path_of("two_lines.txt"), std::ios::binary) << "a=1\nb=2\n";
        std::ofstream(path_of("empty.txt"), std::ios::binary);
    }
    ASSERT_EQ(0, ::mkfifo(path_of("fifo").c_str(), 0600));
    struct CASE {
        std::string name;
        size_t max_bytes;
        bool ok;
        const char* text;   // what was read
        const char* reason; // why not; "" when read
    };
    // The limit is inclusive: two_lines.txt has 8 bytes, so 8 reads it and 7 refuses it.
    // /proc/self/mem can be opened, but a read at offset 0 meets an unmapped address and fails
    // with EIO, whose system text becomes the reason.
    const CASE cases[] = {
        {path_of("two_lines.txt"), 100, true, "a=1\nb=2\n", ""},
        {path_of("two_lines.txt"), 8, true, "a=1\nb=2\n", ""},
        {path_of("two_lines.txt"), 7, false, "", "it is larger than 7 bytes"},
        {path_of("empty.txt"), 100, true, "", ""},
        {path_of("missing.txt"), 100, false, "", "no such file"},
        {m_dir.string(), 100, false, "", "it is a directory"},
        {path_of("fifo"), 100, false, "", "the FIFO gave no data"},
        {"/dev/zero", 100, false, "", "it is not a regular file"},
        {"/proc/self/mem", 100, false, "", "Input/output error"},
        {"", 100, false, "", "no such file"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name + " at most " + std::to_string(c.max_bytes));
        // Filled beforehand so that the comparison below proves a refused read empties the text.
        std::string text = "left over";
        std::string reason;
        EXPECT_EQ(c.ok, fio_read_whole_file(c.name.c_str(), c.max_bytes, &text, &reason));
        EXPECT_EQ(c.text, text);
        if (!c.ok) {
            EXPECT_EQ(c.reason, reason);
        }
    }
}

// A FIFO that a writer fills is read to its end like a file.
TEST_F(FilesTest, WholeFileReadOfAFifoWithAWriter) {
    const std::string fifo = path_of("fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // The read end is held open first, so the writer's open does not wait for a reader.
    const int holder = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    // A non-blocking open for writing fails with ENXIO while no reader has the FIFO open, so the
    // holder must come first.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // Four bytes fit in the pipe's buffer, so the write ends before anyone reads. Closing the
    // writer afterwards is what lets the read meet an end of file.
    ASSERT_EQ(4, ::write(writer, "x=1\n", 4));
    ::close(writer);
    std::string text;
    std::string reason;
    // The data sits in the pipe held by the first reader; this open shares it.
    EXPECT_TRUE(fio_read_whole_file(fifo.c_str(), 100, &text, &reason)) << reason;
    EXPECT_EQ("x=1\n", text);
    ::close(holder);
}

TEST_F(FilesTest, WritingWithoutWaiting) {
    const std::string fifo = path_of("fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    {
        std::ofstream(path_of("out.saf"), std::ios::binary) << "x";
    }
    std::string reason;
    // A file that does not exist yet counts as writable when its directory exists.
    EXPECT_TRUE(fio_can_write_without_waiting(path_of("new.saf").c_str(), &reason));
    EXPECT_TRUE(fio_can_write_without_waiting(path_of("out.saf").c_str(), &reason));
    EXPECT_TRUE(fio_can_write_without_waiting("/dev/null", &reason));
    EXPECT_FALSE(fio_can_write_without_waiting(m_dir.string().c_str(), &reason));
    EXPECT_EQ("it is a directory", reason);
    EXPECT_FALSE(fio_can_write_without_waiting(fifo.c_str(), &reason));
    EXPECT_EQ("no process reads the FIFO", reason);
    // The FIFO refused above is accepted once a reader holds it open, so an answer describes only
    // the moment of the call.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(fio_can_write_without_waiting(fifo.c_str(), &reason));
    ::close(reader);
}

} // namespace
