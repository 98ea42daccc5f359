// The host's vector waveform data: a line reader of the stand-in's text format. A read builds the
// channels aside and installs them only when the whole file is good, so a failed read leaves no
// channel behind. Every number is checked completely; no input makes the reader crash.
#include "hostlib_waveforms/vdb.h"

#include "hostlib_files/fio.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_reports/msg.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace {

// The blank-separated words of a line.
std::vector<std::string> l_words(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos)
            return words;
        size_t end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            return words;
        at = end;
    }
}

// A decimal i64 that fills the whole word (optional sign).
bool l_read_time(const std::string& word, long long* time) {
    // The character filter comes first because strtoll alone would skip leading white space. It
    // still lets misplaced signs through, such as "+-5" or "12-3"; the end checks below refuse
    // those.
    if (word.empty() || word.find_first_not_of("+-0123456789") != std::string::npos)
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || end == word.c_str() || *end != '\0')
        return false;
    *time = value;
    return true;
}

// A channel being read.
struct PENDING_CHANNEL {
    std::string name;                         // channel name
    std::vector<long long> times;             // transition times, picoseconds
    std::vector<VDB_VALUE_NINE_LEVEL> values; // transition values
};

} // namespace

VDB_CHANNEL::VDB_CHANNEL(std::string name, std::vector<long long> times,
                         std::vector<VDB_VALUE_NINE_LEVEL> values)
    : m_name(std::move(name)), m_times(std::move(times)), m_values(std::move(values)) {
}

long long VDB_CHANNEL::get_time(int i) const {
    // The negative half of the test matters because the cast to size_t below would turn -1 into a
    // huge index.
    if (i < 0 || i >= get_num_transitions())
        MSG_INTERNAL_ERROR::report("transition index in range", "HOST", __FILE__, __LINE__);
    return m_times[static_cast<size_t>(i)];
}

const VDB_VALUE_NINE_LEVEL& VDB_CHANNEL::get_value(int i) const {
    if (i < 0 || i >= get_num_transitions())
        MSG_INTERNAL_ERROR::report("transition index in range", "HOST", __FILE__, __LINE__);
    return m_values[static_cast<size_t>(i)];
}

VDB_DATA::VDB_DATA(int project_status) : m_project_status(project_status) {
}

VDB_DATA::~VDB_DATA() = default;

bool VDB_DATA::read_from_disk(const FIO_PATH& path, int file_type, int value_type,
                              HDB_ACTION_PT_TREE* tree) {
    // The old channels go before any check, so even a call refused for its types or an unopenable
    // file leaves the data empty. Channel pointers handed out earlier end here.
    m_channels.clear();
    m_by_name.clear();
    m_error_line = 0;
    m_tree = tree;
    if (file_type != VDB_FILE_TYPE_VECTOR_WAVEFORM || value_type != VDB_VALUE_TYPE_NINE_LEVEL)
        return false;
    std::ifstream in(path.get_string().c_str(), std::ios::binary);
    if (!in)
        return false;

    std::vector<PENDING_CHANNEL> channels;
    // Used to detect repeated names while the channels are still pending; m_by_name is filled only
    // after the whole file has passed.
    std::unordered_map<std::string, size_t> index_of;
    bool header_seen = false;
    bool end_seen = false;
    int line_number = 0;
    std::string line;
    // Marks the current line as the fault and fails the read.
    auto fail = [this, &line_number]() {
        // line_number is captured by reference, so the value stored is the line being read when
        // the fault is found, not the 0 it held when the lambda was made.
        m_error_line = line_number;
        return false;
    };
    while (std::getline(in, line)) {
        ++line_number;
        // getline removes only the line feed, and the binary stream keeps the carriage return of a
        // CRLF file, which would otherwise stick to the last word or the channel name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> words = l_words(line);
        // A '#' counts only at the start of the first word: "0 1 # x" has four words and fails as
        // a transition, while "CHANNEL a #b" names the channel "a #b".
        if (words.empty() || words[0][0] == '#')
            continue;
        if (end_seen)
            return fail();
        if (!header_seen) {
            if (words.size() != 2 || words[0] != "VWF_HOST" || words[1] != "1")
                return fail();
            header_seen = true;
        } else if (words[0] == "CHANNEL") {
            // An empty channel shows only when the next CHANNEL or END line arrives, so the error
            // line is that later line, not the one that opened the channel.
            if (!channels.empty() && channels.back().times.empty())
                return fail();
            // The name is the rest of the line after the keyword, blanks around it dropped.
            size_t begin = line.find_first_not_of(" \t", line.find("CHANNEL") + 7);
            // For "CHANNEL  top|u1|q " begin is 9 and end is 16, giving a name of 8 characters.
            // Blanks inside a name are kept.
            size_t end = line.find_last_not_of(" \t");
            if (begin == std::string::npos)
                return fail();
            std::string name = line.substr(begin, end + 1 - begin);
            if (!index_of.emplace(name, channels.size()).second)
                return fail();
            channels.push_back(PENDING_CHANNEL{name, {}, {}});
        } else if (words[0] == "END") {
            // A header followed directly by END is accepted and gives a successful read with no
            // channels.
            if (words.size() != 1 || (!channels.empty() && channels.back().times.empty()))
                return fail();
            end_seen = true;
        } else {
            long long time = 0;
            // The order of the tests matters: the channel check guards back() below, and the word
            // count guards words[1]. The level is one character from '0' to '8', so "9" and "10"
            // both fail.
            if (channels.empty() || words.size() != 2 || !l_read_time(words[0], &time) ||
                words[1].size() != 1 || words[1][0] < '0' || words[1][0] > '0' + VDB_NINE_LEVEL_MAX)
                return fail();
            channels.back().times.push_back(time);
            channels.back().values.emplace_back(words[1][0] - '0');
        }
    }
    if (!end_seen) {
        ++line_number;
        return fail();
    }
    for (PENDING_CHANNEL& pending : channels) {
        // Each channel has its own heap object, so the raw pointers in m_by_name stay valid when
        // m_channels grows and moves its elements.
        m_channels.push_back(std::make_unique<VDB_CHANNEL>(
            std::move(pending.name), std::move(pending.times), std::move(pending.values)));
        // The key is taken from the new channel because pending.name has already been moved from.
        m_by_name.emplace(m_channels.back()->hb_name(), m_channels.back().get());
    }
    return true;
}

VDB_CHANNEL* VDB_DATA::find_channel(const HDB_INSTANCE_NAME* name) const {
    if (name == nullptr)
        return nullptr;
    MEM_STL_STRING path = name->get_short_hpath(0);
    return find_channel(path.c_str());
}

VDB_CHANNEL* VDB_DATA::find_channel(const char* name) const {
    if (name == nullptr)
        return nullptr;
    // The lookup builds a std::string from name, which is why null is refused first. The match is
    // exact, including letter case.
    auto found = m_by_name.find(name);
    return found == m_by_name.end() ? nullptr : found->second;
}
