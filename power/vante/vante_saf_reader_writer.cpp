// Signal Activity Files: the writer and the reader of the format. The reader scans each line once:
// statements outside the output-signal section in three forms (keyword; keyword and decimal;
// keyword, word and hexadecimal), name lines inside it by their indentation. Masks are 32-bit and
// decoded through a per-file table of the file's own flag definitions, which is built when the
// section begins and never changes after (one section per file, no definitions after it). Numbers
// that are not finite never reach a record; lines of any length are read whole. Bodies live on the
// tracked allocator under this file's tag; the content error of a file is kept until the file is
// closed and then posted with the text location of its line.
#include "power/vante/vante_saf_reader.h"
#include "power/vante/vante_saf_writer.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <unistd.h>

#include "hostlib_atomnetlist/cdb_atom_netlist.h"
#include "hostlib_buildinfo/ver.h"
#include "hostlib_containers/bxt_hash.h"
#include "hostlib_files/fio.h"
#include "hostlib_hierarchy/hdb.h"
#include "hostlib_reports/msg.h"
#include "hostlib_textutil/gen.h"
#include "power/vante/vante_activity_msg.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_msg_common.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_saf_numbers.h"
#include "power/vante/vante_velmora_ini.h"

namespace {

// Flag names of the file format, indexed by flag number; the last is the bound's.
const char* const l_flag_names[VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX + 1] = {
    "TOGGLE_RATE_FROM_SIMULATION",
    "STATIC_PROBABILITY_FROM_SIMULATION",
    "TOGGLE_RATE_FROM_USER",
    "STATIC_PROBABILITY_FROM_USER",
    "TOGGLE_RATE_FROM_USER_DEFAULT",
    "STATIC_PROBABILITY_FROM_USER_DEFAULT",
    "TOGGLE_RATE_FROM_VECTORLESS_ESTIMATION",
    "STATIC_PROBABILITY_FROM_VECTORLESS_ESTIMATION",
    "TOGGLE_RATE_ASSUMED_ZERO",
    "TOGGLE_RATE_CLIPPED_TO_MAX",
    "OUTPUT_SIGNAL_MAX_FLAG",
};

// Older names that DEFINE_FLAG still accepts, with the flag each stands for.
struct L_FLAG_SYNONYM {
    const char* m_name;                   // the older name
    VANTE_OUTPUT_SIGNAL_FLAG_ENUM m_flag; // the flag it names
};
const L_FLAG_SYNONYM l_flag_synonyms[] = {
    {"TOGGLE_RATE_FORCED_ZERO", TOGGLE_RATE_ASSUMED_ZERO},
    {"TOGGLE_RATE_FROM_FILE", TOGGLE_RATE_FROM_SIMULATION},
    {"STATIC_PROBABILITY_FROM_FILE", STATIC_PROBABILITY_FROM_SIMULATION},
};

constexpr unsigned l_num_flags = VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX;
// Width of a mask and of every hexadecimal number of the format.
constexpr unsigned l_mask_bits = 32;
// Entry of a mask bit that no DEFINE_FLAG of the file uses.
constexpr unsigned l_no_flag = VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX;

// Port types of the pad-io output and of the other pad output of IO atoms.
constexpr int l_padio_port_type = 7;
constexpr int l_other_pad_port_type = 116;

// Tolerances within which a second user value of one signal counts as the same value.
constexpr float l_user_toggle_rate_tolerance = 1.0f;
constexpr float l_user_static_probability_tolerance = 0.001f;

const char l_format_version_keyword[] = "FORMAT_VERSION";
const char l_define_flag_keyword[] = "DEFINE_FLAG";
const char l_toggle_percentage_keyword[] = "TOGGLE_PERCENTAGE";
const char l_unknown_percentage_keyword[] = "PERCENTAGE_OF_TIME_SIGNALS_IN_UNKNOWN_STATE";
const char l_begin_section_keyword[] = "BEGIN_OUTPUT_SIGNAL_INFO";
const char l_end_section_keyword[] = "END_OUTPUT_SIGNAL_INFO";

typedef BXT_HASH<MEM_STL_STRING, unsigned long long> DEFINED_FLAG_MAP;
typedef BXT_HASH<MEM_STL_STRING, VANTE_OUTPUT_SIGNAL_FLAG_ENUM> ACCEPTED_FLAG_MAP;

// "0x%x" of a 32-bit value into out (at least 11 characters of room); gives the end.
char* l_write_hex(char* out, unsigned value) {
    out[0] = '0';
    out[1] = 'x';
    return std::to_chars(out + 2, out + 10, value, 16).ptr;
}

MEM_STL_STRING l_hex_text(unsigned value) {
    char text[16];
    return MEM_STL_STRING(text, l_write_hex(text, value));
}

// A line number as the messages and debug texts take it.
int l_line_int(long long line_number) {
    return line_number > INT_MAX ? INT_MAX : static_cast<int>(line_number);
}

// Removes suffix from the end of text; false (text unchanged) when text does not end in it.
bool l_strip_suffix(std::string_view* text, const char* suffix) {
    const size_t length = std::char_traits<char>::length(suffix);
    if (text->size() < length || text->compare(text->size() - length, length, suffix) != 0)
        return false;
    text->remove_suffix(length);
    return true;
}

bool l_is_bidir_pad_term(const CDB_ATOM_OTERM* oterm) {
    return oterm != nullptr && oterm->get_my_node()->is_bidir_io();
}

int l_port_type(const CDB_ATOM_OTERM* oterm) {
    return static_cast<int>(oterm->get_any_usage_as());
}

// Clears the terminal link of every name below root. When no name of the hierarchy holds a link
// (the usual case: every write and read unlinks what it linked) there is nothing to walk.
void l_clear_name_links(HDB_INSTANCE_NAME* root) {
    if (root->get_linked_name_count() == 0)
        return;
    MEM_STL_VECTOR<HDB_INSTANCE_NAME*> pending(root->begin_child(), root->end_child());
    while (!pending.empty()) {
        HDB_INSTANCE_NAME* name = pending.back();
        pending.pop_back();
        name->set_oterm_link(nullptr);
        pending.insert(pending.end(), name->begin_child(), name->end_child());
    }
}

} // namespace

const char* vante_get_user_string_for_enum(VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag) {
    unsigned index = static_cast<unsigned>(flag);
    if (index > static_cast<unsigned>(VANTE_OUTPUT_SIGNAL_FLAG_ENUM_MAX))
        VANTE_INTERNAL_ERROR("Invalid flag");
    return l_flag_names[index];
}

// ================================================================================================
// Writer
// ================================================================================================

struct VANTE_SAF_WRITER_BODY {
    MEM_CLASS_OPERATORS(VANTE_MODULE_TAG)

    VANTE_SAF_WRITER_BODY(VANTE_SA_DATA* vante_sa_data, FIO_PATH* fio_path)
        : m_vante_sa_data(vante_sa_data), m_fio_path(fio_path) {}

    VANTE_SA_DATA* m_vante_sa_data; // store written, not owned
    FIO_PATH* m_fio_path;           // output path, not owned
    bool m_customer_release = true; // the call under way leaves out lines of unset signals
};

namespace {

// Characters that end a name's text (the NUL) or that no name of the format may hold.
struct L_NAME_STOPS {
    constexpr L_NAME_STOPS() : m_stop() {
        m_stop[0] = true;
        m_stop[static_cast<unsigned char>(' ')] = true;
        m_stop[static_cast<unsigned char>(';')] = true;
        m_stop[static_cast<unsigned char>('\r')] = true;
        m_stop[static_cast<unsigned char>('\n')] = true;
    }
    bool m_stop[256];
};
constexpr L_NAME_STOPS l_name_stops;

// The length of a name the format carries, or 0 when it cannot carry it: the reader takes a
// name up to the first blank or ";", skips lines whose first non-blank character is "#", and
// reads one line per line feed.
size_t l_writable_length(const char* text) {
    if (text[0] == '#')
        return 0;
    for (size_t length = 0;; ++length) {
        const unsigned char c = static_cast<unsigned char>(text[length]);
        if (l_name_stops.m_stop[c])
            return c == '\0' ? length : 0;
    }
}

void l_debug_name_left_out(const HDB_INSTANCE_NAME* name) {
    vante_debug_print("Name %s cannot be written to a Signal Activity File; it and the names "
                      "below it are left out.",
                      name->get_short_hpath(0).c_str());
}

// The text of a file being written, gathered in one buffer and handed to the stream in large
// pieces. Numbers are written the same way whatever locale the host program runs in.
class L_SAF_TEXT {
public:
    explicit L_SAF_TEXT(std::ofstream* out) : m_out(out), m_text(l_buffer_size) {}
    L_SAF_TEXT(const L_SAF_TEXT&) = delete;
    L_SAF_TEXT& operator=(const L_SAF_TEXT&) = delete;

    L_SAF_TEXT& operator<<(const char* text) { return append(text, std::strlen(text)); }
    L_SAF_TEXT& operator<<(const MEM_STL_STRING& text) {
        return append(text.data(), text.size());
    }
    L_SAF_TEXT& operator<<(char c) {
        *room(1) = c;
        ++m_used;
        return *this;
    }
    L_SAF_TEXT& operator<<(float value) {
        m_used = static_cast<size_t>(vante_saf_write_float(room(VANTE_SAF_FLOAT_TEXT_SIZE), value) -
                                     m_text.data());
        return *this;
    }
    L_SAF_TEXT& hex(unsigned value) {
        m_used = static_cast<size_t>(l_write_hex(room(16), value) - m_text.data());
        return *this;
    }
    L_SAF_TEXT& indent(size_t depth) {
        while (depth > 0) {
            const size_t length = depth < l_buffer_size / 2 ? depth : l_buffer_size / 2;
            std::memset(room(length), ' ', length);
            m_used += length;
            depth -= length;
        }
        return *this;
    }
    // Room for length more characters (at most half the buffer) to be filled in place and then
    // taken into the text by commit with the end of what was written.
    char* reserve(size_t length) { return room(length); }
    void commit(const char* end) { m_used = static_cast<size_t>(end - m_text.data()); }
    // Hands the rest to the stream.
    void flush() {
        m_out->write(m_text.data(), static_cast<std::streamsize>(m_used));
        m_used = 0;
    }

private:
    static constexpr size_t l_piece_size = 1 << 20;
    // A piece and room for the longest text appended in one step other than a long string.
    static constexpr size_t l_buffer_size = l_piece_size * 2;

    // Room for length more characters at the end of the text, after handing a full piece to
    // the stream; length is at most half the buffer.
    char* room(size_t length) {
        if (m_used + length > l_buffer_size || m_used >= l_piece_size)
            flush();
        return m_text.data() + m_used;
    }

    L_SAF_TEXT& append(const char* text, size_t length) {
        if (length > l_buffer_size / 2) {
            flush();
            m_out->write(text, static_cast<std::streamsize>(length));
            return *this;
        }
        std::memcpy(room(length), text, length);
        m_used += length;
        return *this;
    }

    std::ofstream* m_out;          // the file, not owned
    MEM_STL_VECTOR<char> m_text;   // text not yet handed to it, in its first m_used characters
    size_t m_used = 0;
};

// Indentation, name and suffix of a line up to this length are formatted in place.
constexpr size_t l_short_line_length = 4096;
// Room for the rest of a signal line: blank, "0x" and eight digits, blank, two numbers with a
// blank between, ";" and the line feed.
constexpr size_t l_line_values_size = 1 + 10 + 1 + 2 * VANTE_SAF_FLOAT_TEXT_SIZE + 1 + 2;
// Room that l_put_short may overwrite past what it puts.
constexpr size_t l_put_slack = 32;

const char l_blanks[] = "                                ";
static_assert(sizeof l_blanks - 1 == l_put_slack, "one fixed copy of blanks indents a line");

// Puts length characters of text (at most l_short_line_length) at pos with a few copies of fixed
// size, which overlap rather than loop; gives the end.
char* l_put_short(char* pos, const char* text, size_t length) {
    if (length >= 16) {
        if (length > 32)
            std::memcpy(pos, text, length);
        else {
            std::memcpy(pos, text, 16);
            std::memcpy(pos + length - 16, text + length - 16, 16);
        }
    } else if (length >= 4) {
        const size_t half = length >= 8 ? 8 : 4;
        std::memcpy(pos, text, half);
        std::memcpy(pos + length - half, text + length - half, half);
    } else if (length > 0) {
        pos[0] = text[0];
        pos[length / 2] = text[length / 2];
        pos[length - 1] = text[length - 1];
    }
    return pos + length;
}

// Puts depth blanks at pos (depth at most l_short_line_length); gives the end.
char* l_put_indent(char* pos, size_t depth) {
    if (depth <= l_put_slack)
        std::memcpy(pos, l_blanks, l_put_slack);
    else
        std::memset(pos, ' ', depth);
    return pos + depth;
}

// The line of one record: values and mask when both values are set, a commented name when
// neither is (outside a customer release), nothing otherwise.
void l_write_signal_line(VANTE_SAF_WRITER_BODY* body, L_SAF_TEXT& out, size_t depth,
                         const char* name, size_t name_length, const char* suffix,
                         size_t suffix_length, const VANTE_OUTPUT_SIGNAL_DATA* output_signal_data) {
    float toggle_rate = output_signal_data->get_toggle_rate();
    float static_probability = output_signal_data->get_static_probability();
    bool has_toggle_rate = toggle_rate != POWER_FLOAT_OPEN;
    bool has_static_probability = static_probability != POWER_FLOAT_OPEN;
    if (has_toggle_rate && has_static_probability) {
        const unsigned mask = output_signal_data->get_flag_mask();
        const size_t length = depth + name_length + suffix_length;
        if (length > l_short_line_length) {
            out.indent(depth);
            out << name << suffix << ' ';
            out.hex(mask) << ' ' << toggle_rate << ' ' << static_probability << ";\n";
            return;
        }
        // A line of usual length is formatted in place, with one check for room.
        char* pos = out.reserve(length + l_line_values_size + l_put_slack);
        pos = l_put_indent(pos, depth);
        pos = l_put_short(pos, name, name_length);
        pos = l_put_short(pos, suffix, suffix_length);
        *pos++ = ' ';
        pos = l_write_hex(pos, mask);
        *pos++ = ' ';
        pos = vante_saf_write_float(pos, toggle_rate);
        *pos++ = ' ';
        pos = vante_saf_write_float(pos, static_probability);
        *pos++ = ';';
        *pos++ = '\n';
        out.commit(pos);
    } else if (!has_toggle_rate && !has_static_probability && !body->m_customer_release) {
        out << '#';
        out.indent(depth);
        out << name << suffix << ";\n";
    }
}

// The lines of one name at depth; true when it is a hierarchy line whose children follow.
// netlist_mode: the store keeps records of terminals rather than of instance names.
bool l_write_name(VANTE_SAF_WRITER_BODY* body, L_SAF_TEXT& out, HDB_INSTANCE_NAME* name,
                  size_t depth, bool netlist_mode) {
    CDB_ATOM_OTERM* oterm = name->get_oterm_link();
    if (name->begin_child() != name->end_child() && oterm == nullptr) {
        const MEM_STL_STRING& text = name->get_name_text();
        if (l_writable_length(text.c_str()) == 0) {
            l_debug_name_left_out(name);
            return false;
        }
        if (depth + text.size() > l_short_line_length) {
            out.indent(depth);
            out << text << ";\n";
            return true;
        }
        char* pos = out.reserve(depth + text.size() + 2 + l_put_slack);
        pos = l_put_indent(pos, depth);
        pos = l_put_short(pos, text.data(), text.size());
        pos[0] = ';';
        pos[1] = '\n';
        out.commit(pos + 2);
        return true;
    }

    VANTE_SA_DATA* sa_data = body->m_vante_sa_data;
    VANTE_OUTPUT_SIGNAL_DATA* output_signal_data = nullptr;
    if (netlist_mode) {
        if (!vante_is_valid_power_term(oterm, true))
            return false;
        output_signal_data = sa_data->get_output_signal_data(oterm);
        if (output_signal_data == nullptr)
            VANTE_INTERNAL_ERROR("output_signal_data != NULL");
    } else {
        oterm = nullptr;
        unsigned iname_id = name->get_iname_id(true);
        if (iname_id >= ::hdb_get_current_name_mgr()->get_next_iname_id())
            VANTE_INTERNAL_ERROR("iname_id < ::hdb_get_current_name_mgr()->get_next_iname_id()");
        output_signal_data = sa_data->get_output_signal_data(iname_id, false);
        if (output_signal_data == nullptr)
            return false;
    }

    const char* unit_name = name->get_unit_name()->get_string();
    const size_t unit_length = l_writable_length(unit_name);
    if (unit_length == 0) {
        l_debug_name_left_out(name);
        return false;
    }
    bool bidir_pad = l_is_bidir_pad_term(oterm);
    bool pad_signal = bidir_pad && (l_port_type(oterm) == l_padio_port_type ||
                                    l_port_type(oterm) == l_other_pad_port_type);
    const char* const suffix = pad_signal ? VANTE_BIDIR_PADIO_RESULT_EXTENSION : "";
    l_write_signal_line(body, out, depth, unit_name, unit_length, suffix, std::strlen(suffix),
                        output_signal_data);
    if (bidir_pad && l_port_type(oterm) == l_padio_port_type) {
        VANTE_OUTPUT_SIGNAL_DATA* oe_high_data =
            sa_data->get_bidir_padio_output_signal_data(oterm, true);
        if (oe_high_data == nullptr)
            VANTE_INTERNAL_ERROR("output_signal_data != NULL");
        l_write_signal_line(body, out, depth, unit_name, unit_length,
                            VANTE_BIDIR_PADIO_OUTPUT_EXTENSION,
                            std::strlen(VANTE_BIDIR_PADIO_OUTPUT_EXTENSION), oe_high_data);
    }
    return false;
}

void l_write_header(L_SAF_TEXT& out, const MEM_STL_STRING& full_path, bool simulator,
                    bool glitch_filtering) {
    out << gen_get_legal_text("# ") << '\n';
    out << "# Signal Activity File Name: \"" << full_path << "\"\n";

    char created_on[128];
    created_on[0] = '\0';
    std::time_t now = std::time(nullptr);
    std::tm local_time;
    if (localtime_r(&now, &local_time) != nullptr &&
        std::strftime(created_on, sizeof created_on, "%m/%d/%Y %H:%M:%S", &local_time) == 0)
        created_on[0] = '\0';
    out << "# Created On: \"" << created_on << "\"\n";
    out << "# Created By: \"" << ver_get_full_version(true) << "\"\n";
    if (simulator) {
        out << "# This file was created by the Velmora(R) II Simulator with glitch filtering "
            << (glitch_filtering ? "enabled." : "disabled.") << '\n';
    } else {
        out << "# This file was created by the Velmora(R) II Lumetra Power Analyzer.\n";
    }
    out << '\n';
    out << l_format_version_keyword << ' ' << 1.0f << ";\n\n";
}

void l_write_flag_definitions(L_SAF_TEXT& out) {
    for (unsigned flag = 0; flag < l_num_flags; ++flag) {
        out << l_define_flag_keyword << ' '
            << vante_get_user_string_for_enum(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag))
            << ' ';
        out.hex(1u << flag) << ";\n";
    }
    out << '\n';
}

// How far down the stack of names to be written the walk fetches child lists ahead.
constexpr size_t l_lookahead = 8;

// The section: every child of the root at depth 1 and, below each hierarchy line, its children
// one level deeper, in child order. The walk keeps its own stack, so deep hierarchies cannot
// exhaust the thread's.
void l_write_section(VANTE_SAF_WRITER_BODY* body, L_SAF_TEXT& out, HDB_INSTANCE_NAME* root) {
    out << l_begin_section_keyword << ";\n\n";
    out << "# Output Signal Information Line Format Description:\n\n";
    out << "# <one or more spaces><partial output signal name><spaces>[<flags mask><spaces>"
           "<toggle rate><spaces><static probability>]<;>\n\n";

    struct PENDING_NAME {
        HDB_INSTANCE_NAME* m_name; // name to write
        size_t m_depth;            // its indentation
    };
    MEM_STL_VECTOR<PENDING_NAME> pending;
    auto push_children = [&pending](const HDB_INSTANCE_NAME* parent, size_t depth) {
        for (auto child = parent->end_child(); child != parent->begin_child();) {
            --child;
            pending.push_back(PENDING_NAME{*child, depth});
        }
    };
    const bool netlist_mode = body->m_vante_sa_data->get_atom_netlist() != nullptr;
    push_children(root, 1);
    while (!pending.empty()) {
        // The child list of a name a few places down the stack lies apart from the names: it is
        // fetched ahead, so that the walk does not wait for it when that name's turn comes.
        if (pending.size() > l_lookahead) {
            const HDB_INSTANCE_NAME* ahead = pending[pending.size() - 1 - l_lookahead].m_name;
            if (ahead->begin_child() != ahead->end_child())
                __builtin_prefetch(&*ahead->begin_child());
        }
        PENDING_NAME next = pending.back();
        pending.pop_back();
        if (l_write_name(body, out, next.m_name, next.m_depth, netlist_mode))
            push_children(next.m_name, next.m_depth + 1);
    }

    out << '\n' << l_end_section_keyword << ";\n\n";
}

void l_write_percentage(L_SAF_TEXT& out, const char* keyword, float percentage) {
    if (percentage != POWER_FLOAT_OPEN)
        out << keyword << ' ' << percentage << ";\n\n";
}

} // namespace

VANTE_SAF_WRITER::VANTE_SAF_WRITER(VANTE_SA_DATA* vante_sa_data, FIO_PATH* fio_path)
    : m_body(nullptr) {
    if (vante_sa_data == nullptr)
        VANTE_INTERNAL_ERROR("vante_sa_data != NULL");
    if (fio_path == nullptr)
        VANTE_INTERNAL_ERROR("fio_path != NULL");
    m_body = new (VANTE_MEM_TAG) VANTE_SAF_WRITER_BODY(vante_sa_data, fio_path);
    if (m_body == nullptr)
        VANTE_INTERNAL_ERROR("m_body != NULL");
}

VANTE_SAF_WRITER::~VANTE_SAF_WRITER() {
    if (m_body == nullptr)
        VANTE_INTERNAL_ERROR("m_body != NULL");
    delete m_body;
    m_body = nullptr;
}

bool VANTE_SAF_WRITER::write_out_signal_activity_file(bool simulator, bool glitch_filtering) {
    MEM_STL_STRING full_path = m_body->m_fio_path->fullpath();
    if (FIO_FILE_SYSTEM::exists(full_path))
        vante_debug_print("Output file %s already exists, will attempt to overwrite with new "
                          "version.",
                          full_path.c_str());

    std::ofstream out(full_path.c_str(), std::ios::out | std::ios::trunc);
    if (!out.good()) {
        post_and_delete_message(vante_msg_saf_could_not_be_opened_for_write(full_path.c_str()),
                                nullptr);
        return false;
    }
    L_SAF_TEXT text(&out);

    VANTE_SA_DATA* sa_data = m_body->m_vante_sa_data;
    HDB_INSTANCE_NAME* root_name = sa_data->get_action_pt_instance()->get_m_rooted_at();
    if (root_name == nullptr)
        VANTE_INTERNAL_ERROR("root_name != NULL");
    m_body->m_customer_release = VANTE_VELMORA_INI::instance()->get_customer_release();

    l_clear_name_links(root_name);
    CDB_ATOM_NETLIST* atom_netlist = sa_data->get_atom_netlist();
    // Writing changes nothing in the netlist: the links go through the list of the names linked.
    MEM_STL_VECTOR<HDB_INSTANCE_NAME*> linked_names;
    vante_lib_connect_hdb_names_to_oterms(atom_netlist, &linked_names);

    l_write_header(text, full_path, simulator, glitch_filtering);
    l_write_flag_definitions(text);
    l_write_section(m_body, text, root_name);
    l_write_percentage(text, l_toggle_percentage_keyword, sa_data->get_toggle_percentage());
    l_write_percentage(text, l_unknown_percentage_keyword,
                       sa_data->get_percentage_of_time_signals_spent_in_unknown_state());
    text.flush();

    vante_lib_disconnect_hdb_names(linked_names);
    out.close();
    // A write or the close that failed (a full disk, an I/O error) leaves an incomplete file.
    if (out.fail()) {
        post_and_delete_message(vante_msg_saf_could_not_be_opened_for_write(full_path.c_str()),
                                nullptr);
        return false;
    }
    post_and_delete_message(vante_msg_saf_written(full_path.c_str()), nullptr);
    return true;
}

// ================================================================================================
// Reader
// ================================================================================================

namespace {

// The flag definitions of the file being read, and the names DEFINE_FLAG accepts.
struct VANTE_SAF_FLAG_TABLE {
    VANTE_SAF_FLAG_TABLE() {
        for (unsigned flag = 0; flag < l_num_flags; ++flag) {
            auto value = static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag);
            m_accepted_flag_names.insert(MEM_STL_STRING(vante_get_user_string_for_enum(value)),
                                         value);
        }
        for (const L_FLAG_SYNONYM& synonym : l_flag_synonyms)
            m_accepted_flag_names.insert(MEM_STL_STRING(synonym.m_name), synonym.m_flag);
        reset();
    }

    // Forgets the definitions of the previous file.
    void reset() {
        m_defined_flags.clear();
        for (bool& defined : m_flag_is_defined)
            defined = false;
        for (unsigned& flag : m_external_index_to_internal_index)
            flag = l_no_flag;
    }

    DEFINED_FLAG_MAP m_defined_flags;        // this file's DEFINE_FLAGs: flag name to bit index
    ACCEPTED_FLAG_MAP m_accepted_flag_names; // names DEFINE_FLAG accepts, with their flag
    bool m_flag_is_defined[l_num_flags];     // some name of the flag is defined in this file
    unsigned m_external_index_to_internal_index[l_mask_bits]; // flag of each mask bit, l_no_flag
                                                              // for none; built at the section
};

// A line of the file being read, without its line feed: a view of the reader's block, valid
// until the next line is read.
typedef std::string_view L_LINE;

} // namespace

struct VANTE_SAF_READER_BODY {
    MEM_CLASS_OPERATORS(VANTE_MODULE_TAG)

    VANTE_SAF_READER_BODY(VANTE_INPUT_FILE_MANAGER* input_file_manager,
                          VANTE_SA_DATA* vante_sa_data)
        : m_input_file_manager(input_file_manager), m_vante_sa_data(vante_sa_data) {}
    ~VANTE_SAF_READER_BODY() { delete m_pending_error; }

    VANTE_INPUT_FILE_MANAGER* m_input_file_manager; // the store's manager, not owned
    VANTE_SA_DATA* m_vante_sa_data;                 // store filled, not owned
    FIO_PATH m_fio_path;                            // file being read
    MEM_STL_STRING m_full_path;                     // its full form, as messages name it
    VANTE_SAF_FLAG_TABLE m_flag_table;              // the file's flag definitions
    long long m_line_number = 0;                    // line last read; 0 before the first
    L_LINE m_line;                                  // the line last read, without its line feed
    bool m_section_read = false;                    // the file's section has begun
    MSG_POST* m_pending_error = nullptr;            // owned content error of the file, posted
                                                    // with its line when the file is closed
    char m_short_name[256];                         // a short name sought, with its NUL
    MEM_STL_STRING m_name;                          // a longer one
};

namespace {

typedef VANTE_SAF_READER_BODY BODY;
typedef MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> INSTANCE_LIST;

// ---- Lines and tokens --------------------------------------------------------------------------

enum L_LINE_STATUS { L_LINE_READ, L_LINE_END_OF_FILE, L_LINE_READ_ERROR, L_LINE_TOO_LONG };

bool l_is_blank(char c) {
    return c == ' ' || c == '\r';
}

// Characters by the role they play in a line: blank, or end of a token (a blank or ";").
struct L_CHARACTER_CLASSES {
    static constexpr unsigned char l_blank = 1;
    static constexpr unsigned char l_token_end = 2;
    constexpr L_CHARACTER_CLASSES() : m_class() {
        m_class[static_cast<unsigned char>(' ')] = l_blank | l_token_end;
        m_class[static_cast<unsigned char>('\r')] = l_blank | l_token_end;
        m_class[static_cast<unsigned char>(';')] = l_token_end;
    }
    unsigned char m_class[256];
};
constexpr L_CHARACTER_CLASSES l_character_classes;

// The first position at or after pos whose character is (or, with in_class false, is not) of the
// class; the line's size when there is none.
size_t l_scan(const L_LINE& line, size_t pos, unsigned char character_class,
              bool in_class) {
    const char* const data = line.data();
    const size_t size = line.size();
    while (pos < size &&
           ((l_character_classes.m_class[static_cast<unsigned char>(data[pos])] &
             character_class) != 0) != in_class)
        ++pos;
    return pos;
}

size_t l_skip_blanks(const L_LINE& line, size_t pos) {
    return l_scan(line, pos, L_CHARACTER_CLASSES::l_blank, false);
}

// The end of the token that starts at pos: the first blank or ";" at or after it.
size_t l_token_end(const L_LINE& line, size_t pos) {
    return l_scan(line, pos, L_CHARACTER_CLASSES::l_token_end, true);
}

// Whether the statement ends at pos: blanks, ";", then blanks and at most a "#" comment.
bool l_is_statement_end(const L_LINE& line, size_t pos) {
    pos = l_skip_blanks(line, pos);
    if (pos >= line.size() || line[pos] != ';')
        return false;
    pos = l_skip_blanks(line, pos + 1);
    return pos == line.size() || line[pos] == '#';
}

// Blank lines and comment lines are skipped wherever they stand.
bool l_is_skipped_line(const L_LINE& line) {
    size_t pos = l_skip_blanks(line, 0);
    return pos == line.size() || line[pos] == '#';
}

L_LINE l_line_of(const char* begin, const char* end) {
    return L_LINE(begin, static_cast<size_t>(end - begin));
}

// The lines of an open file, read in large blocks. A line may be as long as l_max_line_length;
// a longer one (a file of no line feeds, such as a device that gives zeros forever) is refused
// rather than held in memory.
class L_SAF_LINES {
public:
    explicit L_SAF_LINES(std::FILE* file) : m_file(file), m_buffer(l_block_size) {}

    // The next line, without its line feed, into *line, which stays valid until the next call;
    // the last line needs no line feed. A failing read is an error, never the end.
    L_LINE_STATUS next(L_LINE* line) {
        for (;;) {
            const char* data = m_buffer.data();
            const void* feed = std::memchr(data + m_scanned, '\n', m_end - m_scanned);
            if (feed != nullptr) {
                const char* stop = static_cast<const char*>(feed);
                *line = l_line_of(data + m_begin, stop);
                m_begin = m_scanned = static_cast<size_t>(stop - data) + 1;
                return L_LINE_READ;
            }
            m_scanned = m_end;
            if (m_at_end) {
                if (m_begin == m_end)
                    return L_LINE_END_OF_FILE;
                *line = l_line_of(data + m_begin, data + m_end);
                m_begin = m_end;
                return L_LINE_READ;
            }
            if (m_end - m_begin > l_max_line_length)
                return L_LINE_TOO_LONG;
            L_LINE_STATUS status = fill();
            if (status != L_LINE_READ)
                return status;
        }
    }

private:
    static constexpr size_t l_block_size = 1 << 20;
    static constexpr size_t l_max_line_length = 4 << 20;

    // Moves the line begun to the front and reads the next block behind it.
    L_LINE_STATUS fill() {
        size_t kept = m_end - m_begin;
        if (m_begin != 0)
            std::memmove(m_buffer.data(), m_buffer.data() + m_begin, kept);
        m_begin = 0;
        m_scanned = m_end = kept;
        if (m_buffer.size() - m_end < l_block_size)
            m_buffer.resize(m_end + l_block_size);
        size_t got = std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
        m_end += got;
        if (got == 0) {
            if (std::ferror(m_file))
                return L_LINE_READ_ERROR;
            m_at_end = true;
        }
        return L_LINE_READ;
    }

    std::FILE* m_file;             // the open file, not owned
    MEM_STL_VECTOR<char> m_buffer; // bytes read and not yet handed out, from m_begin to m_end
    size_t m_begin = 0;            // start of the next line
    size_t m_scanned = 0;          // bytes up to here hold no line feed of the next line
    size_t m_end = 0;              // end of the bytes read
    bool m_at_end = false;         // the file has no more bytes
};

// Reads the next line whole.
L_LINE_STATUS l_read_line(BODY* body, L_SAF_LINES& in) {
    if (body->m_line_number < LLONG_MAX)
        ++body->m_line_number;
    return in.next(&body->m_line);
}

// Reads lines up to the next one that is neither blank nor a comment.
L_LINE_STATUS l_read_significant_line(BODY* body, L_SAF_LINES& in) {
    for (;;) {
        L_LINE_STATUS status = l_read_line(body, in);
        if (status != L_LINE_READ || !l_is_skipped_line(body->m_line))
            return status;
    }
}

// A decimal number: a token that the C library's float conversion reads completely in the C
// locale. The value may be NaN or infinite; every user of a number checks its range with
// comparisons that fail for those.
bool l_parse_decimal(const L_LINE& line, size_t begin, size_t end, float* value) {
    return begin < end && vante_saf_read_float(line.data() + begin, line.data() + end, value);
}

// A decimal number token at pos: its end (the first blank or ";" at or after pos) into *end and
// whether it reads as l_parse_decimal reads it. A plain number that a token end follows is read
// in the pass that finds its end.
bool l_read_decimal_token(const L_LINE& line, size_t pos, size_t* end, float* value) {
    const char* const begin = line.data() + pos;
    const char* const line_end = line.data() + line.size();
    float plain = 0.0f;
    const char* stop = vante_saf_read_plain_float(begin, line_end, &plain);
    if (stop != nullptr &&
        (stop == line_end || (l_character_classes.m_class[static_cast<unsigned char>(*stop)] &
                              L_CHARACTER_CLASSES::l_token_end) != 0)) {
        *end = static_cast<size_t>(stop - line.data());
        *value = plain;
        return true;
    }
    *end = l_token_end(line, pos);
    return l_parse_decimal(line, pos, *end, value);
}

typedef VANTE_SAF_HEX_RESULT L_HEX_RESULT;
constexpr L_HEX_RESULT L_HEX_VALID = VANTE_SAF_HEX_VALID;
constexpr L_HEX_RESULT L_HEX_INVALID = VANTE_SAF_HEX_INVALID;

// A hexadecimal number as "%lx" reads it, whose value fits in 32 bits.
L_HEX_RESULT l_parse_hex(const L_LINE& line, size_t begin, size_t end, unsigned* value) {
    return vante_saf_read_hex(line.data() + begin, line.data() + end, value);
}

// ---- Statements --------------------------------------------------------------------------------

enum L_FORM {
    L_FORM_NONE,            // none of the three forms
    L_FORM_KEYWORD,         // the keyword alone
    L_FORM_NUMBER,          // the keyword and a decimal number
    L_FORM_WORD_AND_NUMBER, // the keyword, a word and a hexadecimal number
    L_FORM_WORD_AND_WIDE,   // as the last, but the number does not fit in 32 bits
};

struct L_STATEMENT {
    L_FORM m_form = L_FORM_NONE; // the form the line was read in
    MEM_STL_STRING m_keyword;    // text up to the first blank or ";"
    MEM_STL_STRING m_word;       // word of the word-and-number form
    float m_number = -1.0f;      // number of the number form; -1 in the other forms
    unsigned m_hex_value = 0;    // number of the word-and-number form
};

// Reads a statement line in the first of the three forms that fits it.
void l_parse_statement(const L_LINE& line, L_STATEMENT* statement) {
    *statement = L_STATEMENT();
    size_t keyword_end = l_token_end(line, 0);
    statement->m_keyword.assign(line.data(), keyword_end);
    if (l_is_statement_end(line, keyword_end)) {
        statement->m_form = L_FORM_KEYWORD;
        return;
    }
    size_t operand = l_skip_blanks(line, keyword_end);
    if (operand == keyword_end)
        return;
    size_t operand_end = l_token_end(line, operand);
    float number = 0.0f;
    if (l_parse_decimal(line, operand, operand_end, &number) &&
        l_is_statement_end(line, operand_end)) {
        statement->m_form = L_FORM_NUMBER;
        statement->m_number = number;
        return;
    }
    if (operand_end == operand)
        return;
    size_t hex = l_skip_blanks(line, operand_end);
    if (hex == operand_end)
        return;
    size_t hex_end = l_token_end(line, hex);
    if (hex_end == hex || !l_is_statement_end(line, hex_end))
        return;
    L_HEX_RESULT result = l_parse_hex(line, hex, hex_end, &statement->m_hex_value);
    if (result == L_HEX_INVALID)
        return;
    statement->m_form = result == L_HEX_VALID ? L_FORM_WORD_AND_NUMBER : L_FORM_WORD_AND_WIDE;
    statement->m_word.assign(line.data() + operand, operand_end - operand);
}

// Keeps the first content error of the file (it is posted when the file is closed) and gives
// false for the caller to return.
bool l_fail(BODY* body, MSG_POST* message) {
    if (body->m_pending_error == nullptr)
        body->m_pending_error = message;
    else
        delete message;
    return false;
}

bool l_fail_format(BODY* body) {
    return l_fail(body,
                  vante_msg_saf_illegal_format_found_on_line(l_line_int(body->m_line_number)));
}

// Posts the read error of the file; it carries no text location.
bool l_fail_read_error(BODY* body) {
    post_and_delete_message(vante_msg_saf_could_not_be_opened_for_read(body->m_full_path.c_str()),
                            nullptr);
    return false;
}

// Fails the file after a line that could not be read or was too long to be.
bool l_fail_line_status(BODY* body, L_LINE_STATUS status) {
    if (status == L_LINE_READ_ERROR)
        return l_fail_read_error(body);
    vante_debug_print("Line %d is too long.", l_line_int(body->m_line_number));
    return l_fail_format(body);
}

bool l_is_percentage(float value) {
    return value >= 0.0f && value <= 100.0f;
}

// ---- Flag definitions --------------------------------------------------------------------------

bool l_check_flag_definition(BODY* body, const MEM_STL_STRING& name, unsigned value) {
    VANTE_SAF_FLAG_TABLE& table = body->m_flag_table;
    auto accepted = table.m_accepted_flag_names.find(name);
    if (accepted == table.m_accepted_flag_names.end())
        return l_fail(body, vante_msg_saf_invalid_flag_name(name.c_str()));
    // A flag has one bit in a file: a second name of it (an older synonym) is a second definition.
    if (table.m_defined_flags.find(name) != table.m_defined_flags.end() ||
        table.m_flag_is_defined[accepted->second])
        return l_fail(body, vante_msg_saf_duplicate_definition_of_flag(name.c_str()));
    if (value == 0 || (value & (value - 1u)) != 0)
        return l_fail(body, vante_msg_saf_flag_definition_value_not_a_power_of_two(
                                l_hex_text(value).c_str(), name.c_str()));
    unsigned long long bit = 0;
    while ((value >> bit) != 1u)
        ++bit;
    table.m_defined_flags.insert(name, bit);
    table.m_flag_is_defined[accepted->second] = true;
    return true;
}

// Builds the flag of each mask bit from the file's definitions, in the table's iteration order;
// a bit that two names use fails the section with the last such name.
bool l_map_external_flag_index(BODY* body) {
    VANTE_SAF_FLAG_TABLE& table = body->m_flag_table;
    const MEM_STL_STRING* collided_name = nullptr;
    for (auto it = table.m_defined_flags.begin(); it != table.m_defined_flags.end(); ++it) {
        unsigned long long bit = it->second;
        VANTE_INTERNAL_CHECK(bit < l_mask_bits);
        unsigned& entry = table.m_external_index_to_internal_index[bit];
        if (entry != l_no_flag) {
            collided_name = &it->first;
            continue;
        }
        entry = static_cast<unsigned>(table.m_accepted_flag_names.find(it->first)->second);
    }
    if (collided_name != nullptr)
        return l_fail(body, vante_msg_saf_multiple_flags_with_same_value(collided_name->c_str()));
    return true;
}

// ---- Values of one name line -------------------------------------------------------------------

// The value group of a name line, read at most once per line.
struct L_LINE_VALUES {
    bool m_read = false;                // the group has been read on this line
    unsigned m_mask = 0;                // flag mask as the file defines it
    float m_toggle_rate = -1.0f;        // transitions per second
    float m_static_probability = -1.0f; // probability of logic 1
};

// Reads the value group that follows the name at name_end; false after its debug text and 221008.
bool l_read_value_group(BODY* body, size_t name_end, L_LINE_VALUES* values) {
    const L_LINE& line = body->m_line;
    int line_number = l_line_int(body->m_line_number);
    size_t mask = l_skip_blanks(line, name_end);
    size_t mask_end = l_token_end(line, mask);
    if (mask == name_end || mask_end >= line.size() || !l_is_blank(line[mask_end]) ||
        l_parse_hex(line, mask, mask_end, &values->m_mask) != L_HEX_VALID) {
        vante_debug_print("Invalid signal mask found on line %d.", line_number);
        return l_fail_format(body);
    }
    size_t toggle_rate = l_skip_blanks(line, mask_end);
    size_t toggle_rate_end = 0;
    const bool toggle_rate_read =
        l_read_decimal_token(line, toggle_rate, &toggle_rate_end, &values->m_toggle_rate);
    if (toggle_rate_end >= line.size() || !l_is_blank(line[toggle_rate_end]) ||
        !toggle_rate_read ||
        !VANTE_OUTPUT_SIGNAL_DATA::is_valid_toggle_rate(values->m_toggle_rate)) {
        vante_debug_print("Invalid toggle rate found on line %d.", line_number);
        return l_fail_format(body);
    }
    size_t probability = l_skip_blanks(line, toggle_rate_end);
    size_t probability_end = 0;
    if (!l_read_decimal_token(line, probability, &probability_end,
                              &values->m_static_probability) ||
        !VANTE_OUTPUT_SIGNAL_DATA::is_valid_static_probability(values->m_static_probability) ||
        !l_is_statement_end(line, probability_end)) {
        vante_debug_print("Invalid static probability or end of line found on line %d.",
                          line_number);
        return l_fail_format(body);
    }
    values->m_read = true;
    return true;
}

enum L_ACTION { L_ACTION_NONE, L_ACTION_SET, L_ACTION_COMBINE };

// One quantity of a record as the line changes it.
struct L_QUANTITY {
    L_ACTION m_action = L_ACTION_NONE; // what the line does to the value
    int m_new_source = -1;             // source flag the value has afterwards; -1 for none
};

// Stores, keeps or adds one value as the manager's file-set rule answers.
void l_store_quantity(BODY* body, const VANTE_INPUT_FILE_DATA* input_file_data,
                      VANTE_OUTPUT_SIGNAL_DATA* record, bool static_probability, L_ACTION action,
                      float value, bool from_simulation) {
    float present =
        static_probability ? record->get_static_probability() : record->get_toggle_rate();
    // A value joins the file set of the present one only when the present value is a simulation
    // value; after the store was cleared its old set ids are stale and must not be added to.
    u16 file_set_id = 0;
    if (action == L_ACTION_COMBINE && present != POWER_FLOAT_OPEN && from_simulation)
        file_set_id =
            static_probability ? record->get_sp_file_set_id() : record->get_tr_file_set_id();
    unsigned answer = body->m_input_file_manager->update_file_set_id(input_file_data->get_file_id(),
                                                                     &file_set_id);
    if (answer == 1)
        return;
    if (answer != 0 && answer != 2)
        VANTE_INTERNAL_ERROR("file_set_action <= 2");
    if (static_probability) {
        record->set_sp_file_set_id(file_set_id);
        if (answer == 0)
            record->set_static_probability(value);
        else
            record->add_static_probability(value);
    } else {
        record->set_tr_file_set_id(file_set_id);
        if (answer == 0)
            record->set_toggle_rate(value);
        else
            record->add_toggle_rate(value);
    }
}

// Applies the values of one line to a record; false after a mask or user-value error.
bool l_apply_signal_values(BODY* body, const L_LINE_VALUES& values,
                           VANTE_INPUT_FILE_DATA* input_file_data, CDB_ATOM_OTERM* oterm,
                           VANTE_OUTPUT_SIGNAL_DATA* record) {
    const VANTE_SAF_FLAG_TABLE& table = body->m_flag_table;
    unsigned undefined_bits = 0;
    unsigned flags = 0; // bit f: flag f is in the mask
    for (unsigned rest = values.m_mask; rest != 0; rest &= rest - 1u) {
        const unsigned bit = static_cast<unsigned>(__builtin_ctz(rest));
        unsigned flag = table.m_external_index_to_internal_index[bit];
        if (flag == l_no_flag)
            undefined_bits |= 1u << bit;
        else
            flags |= 1u << flag;
    }
    if (undefined_bits != 0)
        return l_fail(body,
                      vante_msg_saf_mask_uses_undefined_bits(l_hex_text(values.m_mask).c_str(),
                                                             l_hex_text(undefined_bits).c_str()));
    auto has = [flags](VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag) {
        return (flags & (1u << static_cast<unsigned>(flag))) != 0;
    };
    if ((has(TOGGLE_RATE_FROM_SIMULATION) && has(TOGGLE_RATE_FROM_USER)) ||
        (has(STATIC_PROBABILITY_FROM_SIMULATION) && has(STATIC_PROBABILITY_FROM_USER)))
        return l_fail(body,
                      vante_msg_saf_mask_uses_invalid_flag(l_hex_text(values.m_mask).c_str()));

    L_QUANTITY toggle_rate;
    if (has(TOGGLE_RATE_FROM_USER))
        toggle_rate = L_QUANTITY{L_ACTION_SET, TOGGLE_RATE_FROM_USER};
    else if (has(TOGGLE_RATE_FROM_SIMULATION))
        toggle_rate = L_QUANTITY{L_ACTION_COMBINE, TOGGLE_RATE_FROM_SIMULATION};
    L_QUANTITY static_probability;
    if (has(STATIC_PROBABILITY_FROM_USER))
        static_probability = L_QUANTITY{L_ACTION_SET, STATIC_PROBABILITY_FROM_USER};
    else if (has(STATIC_PROBABILITY_FROM_SIMULATION))
        static_probability = L_QUANTITY{L_ACTION_COMBINE, STATIC_PROBABILITY_FROM_SIMULATION};

    if (toggle_rate.m_new_source == TOGGLE_RATE_FROM_SIMULATION ||
        static_probability.m_action == L_ACTION_COMBINE)
        body->m_input_file_manager->check_for_possible_name_mismatches(input_file_data, oterm);

    // The record's flags as the line finds them; storing a static probability changes none, and
    // the toggle rate is stored last.
    const unsigned record_flags = record->get_flag_mask();
    auto record_has = [record_flags](VANTE_OUTPUT_SIGNAL_FLAG_ENUM flag) {
        return (record_flags & (1u << static_cast<unsigned>(flag))) != 0;
    };
    // A user value stays; a second user value must agree with it.
    const char* user_conflict = nullptr;
    if (record_has(TOGGLE_RATE_FROM_USER)) {
        if (has(TOGGLE_RATE_FROM_USER) &&
            std::fabs(values.m_toggle_rate - record->get_toggle_rate()) >
                l_user_toggle_rate_tolerance)
            user_conflict = "toggle rate";
        else
            toggle_rate = L_QUANTITY{L_ACTION_NONE, TOGGLE_RATE_FROM_USER};
    }
    if (record_has(STATIC_PROBABILITY_FROM_USER)) {
        if (has(STATIC_PROBABILITY_FROM_USER) &&
            std::fabs(values.m_static_probability - record->get_static_probability()) >
                l_user_static_probability_tolerance)
            user_conflict = "static probability";
        else
            static_probability = L_QUANTITY{L_ACTION_NONE, STATIC_PROBABILITY_FROM_USER};
    }
    if (user_conflict != nullptr)
        return l_fail(body, vante_msg_saf_multiple_user_assignments_error(user_conflict));

    if (static_probability.m_action != L_ACTION_NONE)
        l_store_quantity(body, input_file_data, record, true, static_probability.m_action,
                         values.m_static_probability,
                         record_has(STATIC_PROBABILITY_FROM_SIMULATION));
    if (toggle_rate.m_action != L_ACTION_NONE)
        l_store_quantity(body, input_file_data, record, false, toggle_rate.m_action,
                         values.m_toggle_rate, record_has(TOGGLE_RATE_FROM_SIMULATION));
    if (static_probability.m_action == L_ACTION_NONE && toggle_rate.m_action == L_ACTION_NONE)
        return true;

    // Each quantity has one hard source afterwards; the soft flags are left alone. The flags are
    // read again (storing a toggle rate may have marked it clipped) and only those that change
    // are written.
    const unsigned present_flags = record->get_flag_mask();
    unsigned wanted_flags = present_flags;
    auto take_source = [&wanted_flags](int source, VANTE_OUTPUT_SIGNAL_FLAG_ENUM simulation,
                                       VANTE_OUTPUT_SIGNAL_FLAG_ENUM user) {
        if (source < 0)
            return;
        wanted_flags &= ~((1u << static_cast<unsigned>(simulation)) |
                          (1u << static_cast<unsigned>(user)));
        wanted_flags |= 1u << static_cast<unsigned>(source);
    };
    take_source(static_probability.m_new_source, STATIC_PROBABILITY_FROM_SIMULATION,
                STATIC_PROBABILITY_FROM_USER);
    take_source(toggle_rate.m_new_source, TOGGLE_RATE_FROM_SIMULATION, TOGGLE_RATE_FROM_USER);
    for (unsigned changed = present_flags ^ wanted_flags; changed != 0; changed &= changed - 1u) {
        const unsigned flag = static_cast<unsigned>(__builtin_ctz(changed));
        record->set_flag_value(static_cast<VANTE_OUTPUT_SIGNAL_FLAG_ENUM>(flag),
                               (wanted_flags >> flag & 1u) != 0);
    }
    return true;
}

// ---- The output-signal section -----------------------------------------------------------------

// Where one instance of the file stands in the design while the section is read.
struct L_INSTANCE_STATE {
    HDB_INSTANCE_NAME* m_search_name; // the next name is sought among its children (after moving
                                      // up); not owned
    size_t m_depth = 0;               // depth of the instance's last matched name line
    bool m_ignore = false;            // lines below an unmatched name are ignored
    size_t m_ignore_depth = 0;        // depth of the unmatched name line
    MEM_STL_VECTOR<size_t> m_positions; // by depth: position of the name last matched there
                                        // among its parent's children; SIZE_MAX when unknown
};

// The position of found, just matched at depth among the children of parent, as far as it can be
// told cheaply: the child after the one matched last at that depth, that one again, or the first
// child; SIZE_MAX otherwise.
size_t l_note_position(L_INSTANCE_STATE* state, size_t depth, const HDB_INSTANCE_NAME* parent,
                       const HDB_INSTANCE_NAME* found) {
    if (state->m_positions.size() <= depth)
        state->m_positions.resize(depth + 1, SIZE_MAX);
    const auto first = parent->begin_child();
    const size_t count = static_cast<size_t>(parent->end_child() - first);
    const size_t last = state->m_positions[depth];
    size_t position = SIZE_MAX;
    if (last != SIZE_MAX && last + 1 < count && first[last + 1] == found)
        position = last + 1;
    else if (last < count && first[last] == found)
        position = last;
    else if (count > 0 && first[0] == found)
        position = 0;
    state->m_positions[depth] = position;
    return position;
}

// The name whose terminal a line for name most likely names: its first child, or itself when it
// has none.
const HDB_INSTANCE_NAME* l_signal_name_below(const HDB_INSTANCE_NAME* name) {
    return name->begin_child() != name->end_child() ? *name->begin_child() : name;
}

// Fetches into the cache what the lines after a name matched at position among the children of
// parent will most likely need: a file written from the hierarchy takes the following children
// in order, each with its first child (or itself, for a leaf) and that name's terminal and atom.
// Each of the next five children is one step further along that chain, so that every step reads
// only what an earlier line has fetched and a line finds all of it fetched. In any other order
// this costs the fetches only.
void l_fetch_ahead(const HDB_INSTANCE_NAME* parent, size_t position) {
    const auto first = parent->begin_child();
    const size_t count = static_cast<size_t>(parent->end_child() - first);
    if (position == SIZE_MAX || position + 1 >= count)
        return;
    if (position + 5 < count)
        __builtin_prefetch(first[position + 5]);
    if (position + 4 < count) {
        const HDB_INSTANCE_NAME* name = first[position + 4];
        if (name->begin_child() != name->end_child())
            __builtin_prefetch(&*name->begin_child());
    }
    if (position + 3 < count)
        __builtin_prefetch(l_signal_name_below(first[position + 3]));
    if (position + 2 < count)
        __builtin_prefetch(l_signal_name_below(first[position + 2])->get_oterm_link());
    const CDB_ATOM_OTERM* oterm = l_signal_name_below(first[position + 1])->get_oterm_link();
    if (oterm != nullptr)
        __builtin_prefetch(oterm->get_my_node());
}

enum L_SUFFIX_FORM { L_SUFFIX_NONE, L_SUFFIX_OUTPUT, L_SUFFIX_RESULT };

// Names with at most this many children are searched here, child by child; wider ones through
// the hierarchy's own index of their children.
constexpr size_t l_scanned_child_count = 8;

// The first child of parent whose name text is text, which holds no NUL.
HDB_INSTANCE_NAME* l_find_child_text(BODY* body, const HDB_INSTANCE_NAME* parent,
                                     std::string_view text) {
    if (parent->end_child() - parent->begin_child() <=
        static_cast<std::ptrdiff_t>(l_scanned_child_count)) {
        for (auto it = parent->begin_child(); it != parent->end_child(); ++it) {
            const MEM_STL_STRING& child_text = (*it)->get_name_text();
            if (child_text.size() == text.size() &&
                std::memcmp(child_text.data(), text.data(), text.size()) == 0)
                return *it;
        }
        return nullptr;
    }
    // The hierarchy takes the text with its NUL: a usual name is copied into the body's short
    // buffer, a longer one into its string.
    if (text.size() < sizeof body->m_short_name) {
        std::memcpy(body->m_short_name, text.data(), text.size());
        body->m_short_name[text.size()] = '\0';
        return parent->find_in_children(body->m_short_name);
    }
    body->m_name.assign(text.data(), text.size());
    return parent->find_in_children(body->m_name.c_str());
}

// Finds a name (which holds no NUL) among the children of parent as written, or without a pad
// suffix.
HDB_INSTANCE_NAME* l_find_signal_name(BODY* body, const HDB_INSTANCE_NAME* parent,
                                      std::string_view name, L_SUFFIX_FORM* form) {
    *form = L_SUFFIX_NONE;
    HDB_INSTANCE_NAME* found = l_find_child_text(body, parent, name);
    if (found != nullptr)
        return found;
    std::string_view text = name;
    if (found == nullptr && l_strip_suffix(&text, VANTE_BIDIR_PADIO_OUTPUT_EXTENSION)) {
        *form = L_SUFFIX_OUTPUT;
        found = l_find_child_text(body, parent, text);
    }
    if (found == nullptr && l_strip_suffix(&text, VANTE_BIDIR_PADIO_RESULT_EXTENSION)) {
        *form = L_SUFFIX_RESULT;
        found = l_find_child_text(body, parent, text);
    }
    return found;
}

// The terminal a matched name stands for; null when there is none.
CDB_ATOM_OTERM* l_find_signal_term(BODY* body, HDB_INSTANCE_NAME* name, L_SUFFIX_FORM* form) {
    CDB_ATOM_OTERM* oterm = name->get_oterm_link();
    if (*form != L_SUFFIX_NONE)
        return l_is_bidir_pad_term(oterm) ? oterm : nullptr;
    if (oterm != nullptr)
        return oterm;
    // A design name that itself ends in a pad suffix names the pad's signal.
    std::string_view text(name->get_name_text().data(), name->get_name_text().size());
    if (l_strip_suffix(&text, VANTE_BIDIR_PADIO_OUTPUT_EXTENSION))
        *form = L_SUFFIX_OUTPUT;
    else if (l_strip_suffix(&text, VANTE_BIDIR_PADIO_RESULT_EXTENSION))
        *form = L_SUFFIX_RESULT;
    else
        return nullptr;
    // A text holding a NUL names no child.
    if (text.find('\0') != std::string_view::npos)
        return nullptr;
    HDB_INSTANCE_NAME* pad_name = l_find_child_text(body, name->get_parent(), text);
    if (pad_name == nullptr || !l_is_bidir_pad_term(pad_name->get_oterm_link()))
        return nullptr;
    return pad_name->get_oterm_link();
}

// Handles one name line for one instance; false after an error.
bool l_read_name_line_for_instance(BODY* body, size_t spaces, std::string_view name,
                                   size_t name_end, VANTE_INPUT_FILE_DATA* input_file_data,
                                   L_INSTANCE_STATE* state, L_LINE_VALUES* values) {
    int line_number = l_line_int(body->m_line_number);
    if (state->m_ignore && spaces > state->m_ignore_depth) {
        vante_debug_print("Ignored line %d because previous name not found in HDB.", line_number);
        return true;
    }
    state->m_ignore = false;
    if (spaces > state->m_depth + 1) {
        vante_debug_print("Too many spaces found at the beginning of line %d.", line_number);
        return l_fail_format(body);
    }
    size_t up = state->m_depth + 1 - spaces;
    HDB_INSTANCE_NAME* parent = state->m_search_name;
    for (size_t i = 0; i < up; ++i) {
        parent = parent->get_parent();
        if (parent == nullptr)
            VANTE_INTERNAL_ERROR("search_names[i] != NULL");
    }
    L_SUFFIX_FORM form = L_SUFFIX_NONE;
    HDB_INSTANCE_NAME* found = l_find_signal_name(body, parent, name, &form);
    if (found == nullptr) {
        MEM_STL_STRING searched = parent->get_full_name_text();
        searched += '|';
        searched.append(name.data(), name.size());
        vante_debug_print("Name %s found on line %d was not found in HDB. Ignoring this line and "
                          "all names under its hierarchy.",
                          searched.c_str(), line_number);
        state->m_ignore = true;
        state->m_ignore_depth = spaces;
        return true;
    }
    state->m_depth = spaces;
    state->m_search_name = found;
    l_fetch_ahead(parent, l_note_position(state, spaces, parent, found));
    if (!values->m_read) {
        if (l_is_statement_end(body->m_line, name_end))
            return true;
        if (!l_read_value_group(body, name_end, values))
            return false;
    }

    CDB_ATOM_OTERM* oterm = l_find_signal_term(body, found, &form);
    if (oterm == nullptr) {
        vante_debug_print("Found signal name %s on line %d in file %s, but no corresponding "
                          "signal in the atom netlist.",
                          found->get_short_hpath(0).c_str(), line_number,
                          body->m_full_path.c_str());
        return true;
    }
    bool bidir_pad = l_is_bidir_pad_term(oterm);
    int port_type = l_port_type(oterm);
    // Pad signals carry their values only under the suffixed names.
    if (bidir_pad && form == L_SUFFIX_NONE &&
        (port_type == l_padio_port_type || port_type == l_other_pad_port_type))
        return true;

    VANTE_OUTPUT_SIGNAL_DATA* record = nullptr;
    if (form == L_SUFFIX_OUTPUT) {
        if (port_type != l_padio_port_type) {
            oterm = oterm->get_my_node()->get_output_term_by_type(
                static_cast<DB_OUTPUT_PORT_TYPE>(l_padio_port_type), 0);
            if (oterm == nullptr || !oterm->is_used())
                return true;
        }
        record = body->m_vante_sa_data->get_bidir_padio_output_signal_data(oterm, true);
    } else {
        record = body->m_vante_sa_data->get_output_signal_data(oterm);
    }
    if (record == nullptr)
        VANTE_INTERNAL_ERROR("output_signal_data != NULL");
    return l_apply_signal_values(body, *values, input_file_data, oterm, record);
}

bool l_read_output_signal_info(BODY* body, L_SAF_LINES& in, const INSTANCE_LIST& instances) {
    if (!l_map_external_flag_index(body))
        return false;

    MEM_STL_VECTOR<L_INSTANCE_STATE> states;
    states.reserve(instances.size());
    for (VANTE_INPUT_FILE_DATA* instance : instances) {
        HDB_INSTANCE_NAME* name = instance->get_entity_name();
        if (name == nullptr)
            VANTE_INTERNAL_ERROR("name");
        L_INSTANCE_STATE state;
        state.m_search_name = name;
        states.push_back(state);
    }

    for (;;) {
        L_LINE_STATUS status = l_read_significant_line(body, in);
        if (status != L_LINE_READ && status != L_LINE_END_OF_FILE)
            return l_fail_line_status(body, status);
        if (status == L_LINE_END_OF_FILE)
            return l_fail(body, vante_msg_saf_unexpected_eof(l_end_section_keyword,
                                                             l_line_int(body->m_line_number)));
        const L_LINE& line = body->m_line;
        int line_number = l_line_int(body->m_line_number);
        size_t spaces = 0;
        while (spaces < line.size() && line[spaces] == ' ')
            ++spaces;
        size_t name_end = l_token_end(line, spaces);
        if (name_end >= line.size()) {
            vante_debug_print("Invalid string format found on line %d.", line_number);
            return l_fail_format(body);
        }
        const std::string_view name(line.data() + spaces, name_end - spaces);
        // No design name holds a NUL: such a name is a damaged line, never a silent mismatch.
        if (std::memchr(name.data(), '\0', name.size()) != nullptr) {
            vante_debug_print("Name with a NUL character found on line %d.", line_number);
            return l_fail_format(body);
        }

        if (spaces == 0) {
            if (!l_is_statement_end(line, name_end))
                return l_fail_format(body);
            if (name != l_end_section_keyword)
                return l_fail(body, vante_msg_saf_unexpected_keyword_found(
                                        l_end_section_keyword,
                                        MEM_STL_STRING(name.data(), name.size()).c_str(),
                                        line_number));
            return true;
        }

        L_LINE_VALUES values;
        for (size_t k = 0; k < instances.size(); ++k) {
            if (!l_read_name_line_for_instance(body, spaces, name, name_end, instances[k],
                                               &states[k], &values))
                return false;
        }
    }
}

// ---- One file ----------------------------------------------------------------------------------

bool l_read_format_version(BODY* body, const L_STATEMENT& statement) {
    int line_number = l_line_int(body->m_line_number);
    if (statement.m_form != L_FORM_NUMBER)
        return l_fail_format(body);
    if (statement.m_keyword != l_format_version_keyword)
        return l_fail(body, vante_msg_saf_unexpected_keyword_found(l_format_version_keyword,
                                                                   statement.m_keyword.c_str(),
                                                                   line_number));
    if (statement.m_number != 1.0f)
        return l_fail(body, vante_msg_saf_illegal_file_format_version(line_number));
    return true;
}

// One statement after the version; false after an error.
bool l_read_statement(BODY* body, L_SAF_LINES& in, const INSTANCE_LIST& instances,
                      const L_STATEMENT& statement) {
    int line_number = l_line_int(body->m_line_number);
    const MEM_STL_STRING& keyword = statement.m_keyword;
    if (statement.m_form == L_FORM_NONE ||
        (statement.m_form == L_FORM_WORD_AND_WIDE && keyword != l_define_flag_keyword))
        return l_fail_format(body);
    if (keyword == l_begin_section_keyword) {
        // The flag table of a file is built once: one section per file.
        if (body->m_section_read)
            return l_fail(body, vante_msg_saf_illegal_keyword_found(keyword.c_str(), line_number));
        body->m_section_read = true;
        return l_read_output_signal_info(body, in, instances);
    }
    if (keyword == l_toggle_percentage_keyword || keyword == l_unknown_percentage_keyword) {
        if (!l_is_percentage(statement.m_number))
            return l_fail(body, vante_msg_saf_illegal_float_format_found_on_line(line_number));
        for (VANTE_INPUT_FILE_DATA* instance : instances) {
            if (keyword == l_toggle_percentage_keyword)
                instance->set_toggle_percentage(statement.m_number);
            else
                instance->set_unknown_percentage(statement.m_number);
        }
        return true;
    }
    if (keyword == l_define_flag_keyword) {
        // Definitions after the section would change masks already decoded.
        if (body->m_section_read)
            return l_fail(body, vante_msg_saf_illegal_keyword_found(keyword.c_str(), line_number));
        if (statement.m_form != L_FORM_WORD_AND_NUMBER)
            return l_fail(body, vante_msg_saf_invalid_syntax_for_flag_definition());
        return l_check_flag_definition(body, statement.m_word, statement.m_hex_value);
    }
    if (keyword == l_end_section_keyword)
        return l_fail(body, vante_msg_saf_unexpected_keyword_found(l_begin_section_keyword,
                                                                   keyword.c_str(), line_number));
    return l_fail(body, vante_msg_saf_illegal_keyword_found(keyword.c_str(), line_number));
}

// The lines of an open file: the version, then statement after statement.
bool l_read_statements(BODY* body, L_SAF_LINES& in, const INSTANCE_LIST& instances) {
    L_LINE_STATUS status = l_read_significant_line(body, in);
    if (status != L_LINE_READ && status != L_LINE_END_OF_FILE)
        return l_fail_line_status(body, status);
    if (status == L_LINE_END_OF_FILE) {
        post_and_delete_message(vante_msg_saf_expected_keyword_not_found(l_format_version_keyword),
                                nullptr);
        return false;
    }
    L_STATEMENT statement;
    l_parse_statement(body->m_line, &statement);
    if (!l_read_format_version(body, statement))
        return false;
    for (;;) {
        status = l_read_significant_line(body, in);
        if (status != L_LINE_READ && status != L_LINE_END_OF_FILE)
            return l_fail_line_status(body, status);
        if (status == L_LINE_END_OF_FILE)
            return true;
        l_parse_statement(body->m_line, &statement);
        if (!l_read_statement(body, in, instances, statement))
            return false;
    }
}

// Posts the file's content error with the text location of the line last read.
void l_post_pending_error(BODY* body) {
    MSG_POST* message = body->m_pending_error;
    body->m_pending_error = nullptr;
    if (message == nullptr)
        return;
    MSG_TEXT_LOCATION_SCHEMA location(body->m_full_path, l_line_int(body->m_line_number), 1);
    message->add_location(body->m_full_path, &location, MEM_STL_STRING(), MEM_STL_STRING());
    post_and_delete_message(message, nullptr);
}

// Opens a file for reading without ever waiting: a FIFO without writer is opened without
// blocking (and then reads as an empty file), after which reads wait for data as usual.
std::FILE* l_open_for_reading(const char* path) {
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return nullptr;
    const int flags = ::fcntl(descriptor, F_GETFL);
    std::FILE* file = nullptr;
    if (flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = ::fdopen(descriptor, "r");
    if (file == nullptr)
        ::close(descriptor);
    return file;
}

bool l_read_signal_activity_file(BODY* body, const INSTANCE_LIST& all_instances) {
    if (all_instances.empty() ||
        (*all_instances.begin())->get_file_type() != VANTE_INPUT_FILE_MANAGER_TYPE_SAF)
        VANTE_INTERNAL_ERROR(
            "(*all_instances.begin())->get_file_type() == VANTE_INPUT_FILE_MANAGER_TYPE_SAF");
    const char* full_path = body->m_full_path.c_str();
    if (!FIO_FILE_SYSTEM::exists(body->m_full_path))
        return vante_post_missing_input_file_message(vante_msg_saf_not_found,
                                                     vante_msg_saf_not_found_warning, full_path);
    post_and_delete_message(vante_msg_begin_reading_saf(full_path), nullptr);

    bool result = false;
    {
        std::FILE* file = l_open_for_reading(full_path);
        if (file == nullptr) {
            post_and_delete_message(vante_msg_saf_could_not_be_opened_for_read(full_path), nullptr);
        } else {
            body->m_line_number = 0;
            body->m_section_read = false;
            body->m_flag_table.reset();
            L_SAF_LINES in(file);
            result = l_read_statements(body, in, all_instances);
            std::fclose(file);
        }
    }
    l_post_pending_error(body);
    post_and_delete_message(vante_msg_end_reading_saf(full_path), nullptr);
    return result;
}

bool l_read_all_signal_activity_files(BODY* body) {
    vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_READING_INPUT_FILES, 0);
    VANTE_SA_DATA* sa_data = body->m_vante_sa_data;
    CDB_ATOM_NETLIST* atom_netlist = sa_data->get_atom_netlist();
    if (atom_netlist == nullptr)
        VANTE_INTERNAL_ERROR("atom_netlist != NULL");
    HDB_INSTANCE_NAME* root_name = sa_data->get_action_pt_instance()->get_m_rooted_at();
    if (root_name == nullptr)
        VANTE_INTERNAL_ERROR("root_name != NULL");
    l_clear_name_links(root_name);
    // Reading changes nothing in the netlist: the links go through the list of the names linked.
    MEM_STL_VECTOR<HDB_INSTANCE_NAME*> linked_names;
    vante_lib_connect_hdb_names_to_oterms(atom_netlist, &linked_names);

    INSTANCE_LIST files;
    body->m_input_file_manager->get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_SAF, &files);
    bool result = true;
    if (!files.empty()) {
        // At most 65535 files (16-bit identifiers), so the counts fit an int.
        int step = 100 / static_cast<int>(files.size());
        INSTANCE_LIST all_instances;
        int done = 0;
        for (auto it = files.begin(); it != files.end() && result; ++it) {
            if (*it == nullptr)
                VANTE_INTERNAL_ERROR("*it");
            body->m_fio_path = FIO_PATH((*it)->get_file_name());
            body->m_full_path = body->m_fio_path.fullpath();
            body->m_input_file_manager->get_all_instances_of_input_file(*it, &all_instances);
            result = l_read_signal_activity_file(body, all_instances);
            ++done;
            vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_READING_INPUT_FILES,
                                          done * step);
        }
    }
    vante_lib_disconnect_hdb_names(linked_names);
    vante_lib_update_progress_bar(VANTE_PROGRESS_BAR_STATE_READING_INPUT_FILES, 100);
    return result;
}

} // namespace

VANTE_SAF_READER::VANTE_SAF_READER(VANTE_SA_DATA* vante_sa_data) : m_body(nullptr) {
    if (vante_sa_data == nullptr)
        VANTE_INTERNAL_ERROR("vante_sa_data != NULL");
    VANTE_INPUT_FILE_MANAGER* input_file_manager = vante_sa_data->get_input_file_manager();
    if (input_file_manager == nullptr)
        VANTE_INTERNAL_ERROR("m_input_file_manager != NULL");
    m_body = new (VANTE_MEM_TAG) VANTE_SAF_READER_BODY(input_file_manager, vante_sa_data);
    if (m_body == nullptr)
        VANTE_INTERNAL_ERROR("m_body != NULL");
}

VANTE_SAF_READER::~VANTE_SAF_READER() {
    if (m_body == nullptr)
        VANTE_INTERNAL_ERROR("m_body != NULL");
    delete m_body;
    m_body = nullptr;
}

bool VANTE_SAF_READER::read_signal_activity_files() {
    return l_read_all_signal_activity_files(m_body);
}
