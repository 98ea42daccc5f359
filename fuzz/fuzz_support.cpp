// Support shared by the fuzz targets; see fuzz_support.h.
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "hostlib_alloc/mem.h"
#include "hostlib_reports/msg.h"
#include "power/vante/vante_activity_msg.h"
#include "power/vante/vante_models_msg.h"

namespace {

// The range is half open: with first 100 and count 5, id 104 gives 4 and passes, while 105 gives 5
// and fails. Testing id >= first beforehand keeps the unsigned subtraction from wrapping.
bool l_in_catalogue(unsigned id, unsigned first, std::size_t count) {
    return id >= first && id - first < count;
}

} // namespace

// The returned reference stays valid when other stems are added, because a std::map does not move
// its elements; the scan job's round trip holds two such paths at once.
const std::string& fuzz_scratch_path(const char* stem) {
    // Each file is removed when the process ends.
    static struct SCRATCH_FILES {
        std::map<std::string, std::string> m_paths; // stem -> path
        ~SCRATCH_FILES() {
            for (const auto& entry : m_paths)
                std::remove(entry.second.c_str());
        }
    } s_files;
    // A new stem gets an empty string here, which marks its file as not yet made; later calls find
    // the stored path and skip the creation.
    std::string& path = s_files.m_paths[stem];
    if (path.empty()) {
        // Memory-backed when the system has it: the targets write a file for every input.
        const char* directory = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(directory) + "/vante_" + stem + "_fuzz_XXXXXX";
        // mkstemp creates the file and overwrites the six X's in place, so it needs the string's
        // own writable buffer.
        const int fd = mkstemp(&pattern[0]);
        if (fd < 0) {
            std::perror("mkstemp");
            std::abort();
        }
        // Only the path is kept, since writers and readers open the file by name.
        close(fd);
        path = pattern;
    }
    return path;
}

void fuzz_write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Truncation keeps the tail of a longer earlier input out of a shorter one, as the path is
    // reused.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string fuzz_read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void fuzz_fail(const std::string& reason) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    std::abort();
}

void fuzz_check_only_catalogued_messages() {
    for (const HOST_POSTED_MESSAGE& message : hb_msg_posted()) {
        if (!l_in_catalogue(message.id, VANTE_ACTIVITY_MSG_FIRST_ID, VANTE_ACTIVITY_MSG_COUNT) &&
            !l_in_catalogue(message.id, VANTE_MODELS_MSG_FIRST_ID, VANTE_MODELS_MSG_COUNT))
            fuzz_fail("message " + std::to_string(message.id) + " (" + message.text +
                      ") is in no catalogue");
    }
}

// Compare two calls only once the stores and managers made in between are destroyed.
std::size_t fuzz_live_library_blocks() {
    return MEM_MANAGER::hb_live_blocks("VANTE_EXTERNAL") + MEM_MANAGER::hb_live_blocks("VANTE");
}
