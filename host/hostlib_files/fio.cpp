// File paths and file existence of the host, over std::filesystem. Every query catches the
// filesystem's errors and answers as if the path did not exist, so no call throws. Whole-file
// reads go through POSIX descriptors so that a FIFO or a device never makes them wait.
#include "hostlib_files/fio.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

MEM_STL_STRING l_to_host_string(const std::string& text) {
    return MEM_STL_STRING(text.data(), text.size());
}

std::filesystem::path l_to_fs_path(const MEM_STL_STRING& text) {
    return std::filesystem::path(std::string(text.data(), text.size()));
}

} // namespace

FIO_PATH::FIO_PATH(const char* text) : m_text(text != nullptr ? text : "") {
}

FIO_PATH::FIO_PATH(const MEM_STL_STRING& text) : m_text(text) {
}

MEM_STL_STRING FIO_PATH::fullpath() const {
    if (m_text.empty())
        return MEM_STL_STRING();
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(l_to_fs_path(m_text), error);
    if (error)
        return m_text;
    return l_to_host_string(full.lexically_normal().string());
}

MEM_STL_STRING FIO_PATH::filename() const {
    return l_to_host_string(l_to_fs_path(m_text).filename().string());
}

MEM_STL_STRING FIO_PATH::extension() const {
    std::string extension = l_to_fs_path(m_text).extension().string();
    if (extension.size() <= 1)
        return MEM_STL_STRING();
    return l_to_host_string(extension.substr(1));
}

bool FIO_FILE_SYSTEM::exists(const char* name) {
    if (name == nullptr || name[0] == '\0')
        return false;
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(name, error);
    if (error)
        return false;
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool FIO_FILE_SYSTEM::exists(const MEM_STL_STRING& name) {
    return exists(name.c_str());
}

bool FIO_FILE_SYSTEM::exists(const FIO_PATH& path) {
    return exists(path.get_string().c_str());
}

const char* fio_get_extension_string(int kind) {
    switch (kind) {
    case 47:
        return ".vcd";
    case 48:
        return ".saf";
    default:
        return "";
    }
}

namespace {

// Closes a descriptor at the end of its scope.
class L_DESCRIPTOR {
public:
    explicit L_DESCRIPTOR(int fd) : m_fd(fd) {}
    ~L_DESCRIPTOR() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    L_DESCRIPTOR(const L_DESCRIPTOR&) = delete;
    L_DESCRIPTOR& operator=(const L_DESCRIPTOR&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd; // the descriptor; negative for none
};

bool l_refuse(std::string* reason, const std::string& text) {
    if (reason != nullptr)
        *reason = text;
    return false;
}

std::string l_system_text(int error) {
    return error == ENOENT ? std::string("no such file") : std::string(std::strerror(error));
}

} // namespace

bool fio_read_whole_file(const char* name, size_t max_bytes, std::string* text,
                         std::string* reason) {
    if (text != nullptr)
        text->clear();
    if (name == nullptr || name[0] == '\0')
        return l_refuse(reason, "no such file");
    // Opening without blocking returns at once for a FIFO that has no writer yet.
    L_DESCRIPTOR file(::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return l_refuse(reason, errno == EISDIR ? std::string("it is a directory")
                                                : l_system_text(errno));
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        return l_refuse(reason, l_system_text(errno));
    if (S_ISDIR(status.st_mode))
        return l_refuse(reason, "it is a directory");
    const bool is_fifo = S_ISFIFO(status.st_mode);
    if (!is_fifo && !S_ISREG(status.st_mode))
        return l_refuse(reason, "it is not a regular file");
    // Reads wait for data again; a FIFO without writer reads as its end.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return l_refuse(reason, l_system_text(errno));
    std::string buffer;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), block, sizeof block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return l_refuse(reason, l_system_text(errno));
        }
        if (got == 0)
            break;
        if (buffer.size() + static_cast<size_t>(got) > max_bytes)
            return l_refuse(reason, "it is larger than " + std::to_string(max_bytes) + " bytes");
        buffer.append(block, static_cast<size_t>(got));
    }
    if (is_fifo && buffer.empty())
        return l_refuse(reason, "the FIFO gave no data");
    if (text != nullptr)
        text->swap(buffer);
    return true;
}

bool fio_can_write_without_waiting(const char* name, std::string* reason) {
    if (name == nullptr || name[0] == '\0')
        return true;
    struct stat status;
    if (::stat(name, &status) != 0)
        return true;
    if (S_ISDIR(status.st_mode))
        return l_refuse(reason, "it is a directory");
    if (!S_ISFIFO(status.st_mode))
        return true;
    // Opening a FIFO for writing without blocking fails at once when no process reads it.
    L_DESCRIPTOR fifo(::open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fifo.get() < 0)
        return l_refuse(reason, errno == ENXIO ? std::string("no process reads the FIFO")
                                               : l_system_text(errno));
    return true;
}
