// File paths and file existence of the host, over std::filesystem. Every query catches the
// filesystem's errors and answers as if the path did not exist, so no call throws.
#include "hostlib_files/fio.h"

#include <filesystem>
#include <string>
#include <system_error>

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
