// Vector waveform data of the host: named channels, each a list of transitions (time in
// picoseconds, nine-level value). The stand-in reads a text format of its own:
//     VWF_HOST 1              first line that is not blank or a comment
//     CHANNEL top|u1|q        a channel, named by a short hierarchical path (the rest of the line)
//     0 0                     "<time ps> <level 0..8>", at least one per channel, kept in file
//     order 100 1 END                     end of the data; only blank and "#" comment lines may
//     follow
// Transitions are kept in file order; the library neither sorts nor checks their times.
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FIO_PATH;
class HDB_ACTION_PT_TREE;
class HDB_INSTANCE_NAME;

// The only file type and value type read_from_disk reads: vector waveform files, nine-level values.
constexpr int VDB_FILE_TYPE_VECTOR_WAVEFORM = 9;
constexpr int VDB_VALUE_TYPE_NINE_LEVEL = 1;
// Highest level number of a nine-level value.
constexpr int VDB_NINE_LEVEL_MAX = 8;

// One nine-level value: level 0 and 3 are low, 1 and 4 high, 6 high impedance, 2 unknown; 5, 7 and
// 8 are known but neither high nor low.
class HOST_API VDB_VALUE_NINE_LEVEL {
public:
    explicit VDB_VALUE_NINE_LEVEL(int level = 2) : m_level(level) {}
    // The level number, 0 to 8.
    int get_level() const { return m_level; }
    // Whether the value is logic zero (level 0 or 3).
    bool is_zero() const { return m_level == 0 || m_level == 3; }

private:
    int m_level; // level number, 0 to 8
};

// One channel: its transitions in file order; the first gives the initial value.
class HOST_API VDB_CHANNEL {
public:
    VDB_CHANNEL(std::string name, std::vector<long long> times,
                std::vector<VDB_VALUE_NINE_LEVEL> values);

    // Number of transitions (at least 1 for a channel read from a file).
    int get_num_transitions() const { return static_cast<int>(m_times.size()); }
    // Time (picoseconds) and value of transition i; i must lie in 0 to get_num_transitions() - 1,
    // else the host internal error "transition index in range".
    long long get_time(int i) const;
    const VDB_VALUE_NINE_LEVEL& get_value(int i) const;

    // Test face: the channel's name as written after CHANNEL.
    const std::string& hb_name() const { return m_name; }

private:
    std::string m_name;                         // channel name (short hierarchical path)
    std::vector<long long> m_times;             // transition times, picoseconds, file order
    std::vector<VDB_VALUE_NINE_LEVEL> m_values; // transition values, same length as m_times
};

// The channels of one waveform file. Tracked under module "HOST"; `new (tag) VDB_DATA(0)` gives
// null when the allocation fails.
class HOST_API VDB_DATA {
public:
    MEM_CLASS_OPERATORS("HOST")

    // Empty data; the project status is kept and has no other effect.
    explicit VDB_DATA(int project_status);
    ~VDB_DATA();
    VDB_DATA(const VDB_DATA&) = delete;
    VDB_DATA& operator=(const VDB_DATA&) = delete;

    // Reads the file at path (the format above) and replaces every channel with its channels.
    // False, with no channel left, when file_type is not 9 or value_type not 1, the file cannot be
    // opened, or a line breaks the format: a first line other than "VWF_HOST 1", a transition
    // outside a channel, a line that is not two fields, a time that is not a decimal i64, a level
    // that is not one digit 0 to 8, a channel without name, without transitions or named twice,
    // text after END, or no END. The tree is recorded and not otherwise used (may be null).
    bool read_from_disk(const FIO_PATH& path, int file_type, int value_type,
                        HDB_ACTION_PT_TREE* tree);

    // The channel of an instance name (its short path, "top|u1|q"); null when there is none or
    // the name is null. The channel lives as long as this data or until the next read.
    VDB_CHANNEL* find_channel(const HDB_INSTANCE_NAME* name) const;
    // The channel of a name text; null when there is none or the text is null.
    VDB_CHANNEL* find_channel(const char* name) const;
    // 1-based line of the first fault of the last failed read; 0 when the file did not open, the
    // types were refused, or the last read succeeded.
    int get_error_line() const { return m_error_line; }

    // Test face.
    int hb_project_status() const { return m_project_status; }
    size_t hb_num_channels() const { return m_channels.size(); }
    HDB_ACTION_PT_TREE* hb_tree() const { return m_tree; }

private:
    int m_project_status;                                    // as given; no effect
    std::vector<std::unique_ptr<VDB_CHANNEL>> m_channels;    // file order
    std::unordered_map<std::string, VDB_CHANNEL*> m_by_name; // channel of each name, not owned
    int m_error_line = 0;                                    // first bad line of the last read
    HDB_ACTION_PT_TREE* m_tree = nullptr;                    // tree of the last read, not owned
};
