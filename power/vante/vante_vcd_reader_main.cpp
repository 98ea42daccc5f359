// The VCD reader: the three jobs over VCD files (TBL conversion, activity scan, transient current),
// the newline count that lets a parse report progress, and the messages of each job. Each file
// goes through the same steps: count its lines, open it (a file that does not open is a file that
// cannot be parsed), make a scanner over it, parse it with the job's handler, post the job's
// messages, and free the scanner and close the stream before the next file. Missing files are
// reported through the one missing-input-file rule of the libraries.
#include "power/vante/vante_vcd_reader_main.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <streambuf>

#include <emmintrin.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hostlib_chipdb/cdb_chip_db.h"
#include "hostlib_files/fio.h"
#include "hostlib_program/cmp_facade.h"
#include "hostlib_settings/cfg.h"
#include "hostlib_widetime/big_time.h"
#include "power/vante/vante_input_file_manager.h"
#include "power/vante/vante_internal.h"
#include "power/vante/vante_library.h"
#include "power/vante/vante_models_msg.h"
#include "power/vante/vante_msg_common.h"
#include "power/vante/vante_sa_data.h"
#include "power/vante/vante_vcd_lexer.h"
#include "power/vante/vante_vcd_parser.h"
#include "power/vante/vante_vcd_parser_event_handler_stats_collector.h"
#include "power/vante/vante_vcd_parser_event_handler_tbl_creator.h"
#include "power/vante/vante_vcd_parser_event_handler_transient_current_generator.h"
#include "power/vante/vante_vwf_reader_stats_collector.h"

namespace {

// The number of newline bytes in size bytes from data, sixteen at a time: each compare gives -1
// in the bytes that hold a newline, subtracted into sixteen byte counters that are summed before
// they can wrap (255 steps).
u64 l_count_newlines(const char* data, size_t size) {
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    u64 count = 0;
    size_t i = 0;
    while (size - i >= 16) {
        const size_t steps = std::min<size_t>((size - i) / 16, 255);
        __m128i counters = zero;
        for (size_t step = 0; step < steps; ++step, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, newline));
        }
        const __m128i sums = _mm_sad_epu8(counters, zero);
        count += static_cast<u64>(_mm_cvtsi128_si32(sums)) +
                 static_cast<u64>(_mm_extract_epi16(sums, 4));
    }
    for (; i < size; ++i)
        count += data[i] == '\n' ? 1 : 0;
    return count;
}

// The texts of a record's window in the scan's messages: the start time, or "0 ns" without one;
// the end time, or "End of File" without one.
MEM_STL_STRING l_start_time_text(const VANTE_INPUT_FILE_DATA* input_file_data) {
    const BIG_TIME* start_time = input_file_data->get_start_time();
    return start_time != nullptr ? start_time->to_string(0) : MEM_STL_STRING("0 ns");
}

MEM_STL_STRING l_end_time_text(const VANTE_INPUT_FILE_DATA* input_file_data) {
    const BIG_TIME* end_time = input_file_data->get_end_time();
    return end_time != nullptr ? end_time->to_string(0) : MEM_STL_STRING("End of File");
}

// Posts 222011 for a VCD file that could not be read or parsed; when the scanner stopped on a
// fatal condition, the condition goes to the debug trace.
void l_post_failed_file(const MEM_STL_STRING& vcd_file_name,
                        const vante_vcd_lexer_yyFlexLexer* lexer) {
    if (lexer != nullptr && lexer->get_failure_text() != nullptr)
        vante_debug_print("Scanner of VCD file %s stopped: %s", vcd_file_name.c_str(),
                          lexer->get_failure_text());
    post_and_delete_message(vante_msg_failed_file_parsing(vcd_file_name.c_str()), nullptr);
}

// The stream buffer of a file read through its descriptor (a pipe, a FIFO, a device), front to
// back, once; the descriptor is owned. A read error makes the stream bad, so the scanner stops.
class VCD_DESCRIPTOR_BUF : public std::streambuf {
public:
    VCD_DESCRIPTOR_BUF() = default;
    VCD_DESCRIPTOR_BUF(const VCD_DESCRIPTOR_BUF&) = delete;
    VCD_DESCRIPTOR_BUF& operator=(const VCD_DESCRIPTOR_BUF&) = delete;
    ~VCD_DESCRIPTOR_BUF() override { close(); }

    // Opens the file without waiting for a writer and looks for its first data: true when it
    // has some, or a writer is there to give it; false (and closed) when the file gives nothing
    // now and no writer is there (a FIFO without writer, an empty device) or does not open.
    bool open(const char* name) {
        m_descriptor = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_descriptor < 0)
            return false;
        ssize_t got = 0;
        do {
            got = ::read(m_descriptor, m_block, sizeof m_block);
        } while (got < 0 && errno == EINTR);
        const bool writer_waits = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (got <= 0 && !writer_waits) {
            close();
            return false;
        }
        // From here on a read waits for the writer.
        const int flags = ::fcntl(m_descriptor, F_GETFL);
        if (flags >= 0)
            (void)::fcntl(m_descriptor, F_SETFL, flags & ~O_NONBLOCK);
        const size_t first = got > 0 ? static_cast<size_t>(got) : 0;
        m_bytes_read = first;
        setg(m_block, m_block, m_block + first);
        return true;
    }
    void close() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
    }
    bool is_open() const { return m_descriptor >= 0; }
    // The bytes read so far.
    u64 bytes_read() const { return m_bytes_read; }

protected:
    int_type underflow() override {
        if (m_descriptor < 0)
            return traits_type::eof();
        ssize_t got = 0;
        do {
            got = ::read(m_descriptor, m_block, sizeof m_block);
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            throw std::runtime_error("read failed"); // the stream turns bad
        if (got == 0)
            return traits_type::eof();
        m_bytes_read += static_cast<u64>(got);
        setg(m_block, m_block, m_block + got);
        return traits_type::to_int_type(m_block[0]);
    }

private:
    int m_descriptor = -1; // the open file, or -1
    u64 m_bytes_read = 0;  // bytes handed out so far
    char m_block[65536];   // the bytes of the last read
};

} // namespace

class VANTE_VCD_READER_MAIN::VCD_INPUT {
public:
    VCD_INPUT() : m_descriptor_stream(&m_descriptor_buf) {}
    VCD_INPUT(const VCD_INPUT&) = delete;
    VCD_INPUT& operator=(const VCD_INPUT&) = delete;

    bool open_regular(const char* name) {
        m_file.open(name, std::ios::in | std::ios::binary);
        m_regular = true;
        return m_file.is_open();
    }
    bool open_other(const char* name) {
        m_regular = false;
        return m_descriptor_buf.open(name);
    }
    std::istream* stream() {
        return m_regular ? static_cast<std::istream*>(&m_file) : &m_descriptor_stream;
    }
    // Whether a file that is not a regular file was read and gave no data at all.
    bool gave_no_data() const { return !m_regular && m_descriptor_buf.bytes_read() == 0; }
    void close() {
        if (m_regular)
            m_file.close();
        else
            m_descriptor_buf.close();
    }

private:
    bool m_regular = true;                   // a regular file, read by m_file
    std::ifstream m_file;                    // a regular file
    VCD_DESCRIPTOR_BUF m_descriptor_buf;     // any other file
    std::istream m_descriptor_stream;        // over m_descriptor_buf
};

namespace {

// Whether a parse of the activity scan or the transient-current job read a whole file: the
// definitions ended (a file cut inside its header holds no value), the file did not end inside
// a $comment, $date or $version, and a file that is not a regular one gave data. Posts 222011
// (with a debug line of the reason) when it did not.
bool l_read_whole_file(const MEM_STL_STRING& vcd_file_name,
                       const VANTE_VCD_PARSER_EVENT_HANDLER* handler,
                       const vante_vcd_lexer_yyFlexLexer* lexer, bool gave_no_data) {
    const char* reason = nullptr;
    if (gave_no_data)
        reason = "gives no data";
    else if (!handler->has_reached_end_of_definitions())
        reason = "ends before $enddefinitions";
    else if (lexer->ends_inside_text_command())
        reason = "ends inside a $comment, $date or $version";
    if (reason == nullptr)
        return true;
    vante_debug_print("VCD file %s %s", vcd_file_name.c_str(), reason);
    post_and_delete_message(vante_msg_failed_file_parsing(vcd_file_name.c_str()), nullptr);
    return false;
}

// A new scanner over an open stream. Internal error when it cannot be allocated.
vante_vcd_lexer_yyFlexLexer* l_new_lexer(std::istream* stream) {
    vante_vcd_lexer_yyFlexLexer* lexer = new (VANTE_MEM_TAG) vante_vcd_lexer_yyFlexLexer(stream);
    if (lexer == nullptr)
        VANTE_INTERNAL_ERROR("vante_vcd_yyFlexLexer != 0");
    return lexer;
}

} // namespace

// ---- Interface and factory ----------------------------------------------------------------------

VANTE_VCD_READER::VANTE_VCD_READER() = default;

VANTE_VCD_READER::~VANTE_VCD_READER() = default;

VANTE_VCD_READER* vante_create_vante_vcd_reader(CMP_FACADE* facade) {
    return new (VANTE_MEM_TAG) VANTE_VCD_READER_MAIN(facade);
}

// ---- Construction ---------------------------------------------------------------------------

VANTE_VCD_READER_MAIN::VANTE_VCD_READER_MAIN(CMP_FACADE* facade)
    : m_facade(facade), m_cap_inst(nullptr), m_netlist(nullptr),
      m_status(VANTE_VCD_READER_STATUS_OK) {
    if (m_facade == nullptr)
        VANTE_INTERNAL_ERROR("m_facade != 0");
    m_cap_inst = m_facade->get_cmp_action_pt_instance();
    if (m_cap_inst == nullptr)
        VANTE_INTERNAL_ERROR("m_cap_inst != 0");
    const CDB_DB_ENTRIES* db_entries = CDB_CMP_ENTRY::get_db_entries(m_cap_inst);
    if (db_entries == nullptr)
        VANTE_INTERNAL_ERROR("db_entries != 0");
    const CDB_CHIP_DB_ENTRY* chip_entry = db_entries->get_chip_db_entry();
    if (chip_entry == nullptr)
        VANTE_INTERNAL_ERROR("chip_entry != 0");
    m_netlist = chip_entry->get_atom_netlist();
    if (m_netlist == nullptr)
        VANTE_INTERNAL_ERROR("m_netlist != 0");
}

VANTE_VCD_READER_MAIN::~VANTE_VCD_READER_MAIN() = default;

u64 vante_vcd_count_newlines_in_file(const char* file_name) {
    const int descriptor = ::open(file_name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return 0;
    char* block = static_cast<char*>(
        mem_malloc_wrapper(VANTE_VCD_READER_COUNT_BLOCK_SIZE, VANTE_MODULE_TAG, VANTE_MEM_TAG));
    if (block == nullptr) {
        ::close(descriptor);
        VANTE_INTERNAL_ERROR("Out of memory");
    }
    u64 newlines = 0;
    for (;;) {
        const ssize_t got = ::read(descriptor, block, VANTE_VCD_READER_COUNT_BLOCK_SIZE);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        newlines += l_count_newlines(block, static_cast<size_t>(got));
    }
    mem_free_wrapper(block, VANTE_MODULE_TAG);
    ::close(descriptor);
    return newlines;
}

// ---- Small operations -----------------------------------------------------------------------

bool VANTE_VCD_READER_MAIN::ignore_file_names(const MEM_STL_STRING& /*first_name*/,
                                              const MEM_STL_STRING& /*second_name*/) {
    return true;
}

int VANTE_VCD_READER_MAIN::get_status() const {
    return m_status;
}

bool VANTE_VCD_READER_MAIN::count_lines_in_file(const MEM_STL_STRING& file_name,
                                                u64* lines_in_file) {
    if (lines_in_file == nullptr)
        VANTE_INTERNAL_ERROR("lines_in_file != 0");
    *lines_in_file = 0;
    vante_debug_print("Counting lines in file %s", file_name.c_str());
    if (!FIO_FILE_SYSTEM::exists(file_name)) {
        (void)vante_post_missing_input_file_message(
            vante_msg_file_not_found, vante_msg_file_not_found_warning, file_name.c_str());
        m_status = VANTE_VCD_READER_STATUS_FILE_NOT_FOUND;
        return false;
    }
    *lines_in_file = vante_vcd_count_newlines_in_file(file_name.c_str());
    return true;
}

VANTE_VCD_READER_MAIN::VCD_FILE_STATE_ENUM
VANTE_VCD_READER_MAIN::open_vcd_file(const MEM_STL_STRING& file_name, u64* lines_in_file,
                                     VCD_INPUT* input) {
    struct stat info;
    if (::stat(file_name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
        !S_ISDIR(info.st_mode)) {
        // A pipe, FIFO or device cannot be read twice: no line count, so no progress.
        *lines_in_file = 0;
        vante_debug_print("VCD file %s is not a regular file: it is read once, without progress, "
                          "and vante_vcd_stop_after_percent has no effect on it",
                          file_name.c_str());
        if (input->open_other(file_name.c_str()))
            return VCD_FILE_STATE_OPENED;
        vante_debug_print("VCD file %s gives no data", file_name.c_str());
        post_and_delete_message(vante_msg_failed_file_parsing(file_name.c_str()), nullptr);
        return VCD_FILE_STATE_NOT_OPENED;
    }
    if (!count_lines_in_file(file_name, lines_in_file))
        return VCD_FILE_STATE_NOT_FOUND;
    // A file that exists but does not open is no empty file: it fails as a file that cannot be
    // parsed.
    if (input->open_regular(file_name.c_str()))
        return VCD_FILE_STATE_OPENED;
    l_post_failed_file(file_name, nullptr);
    return VCD_FILE_STATE_NOT_OPENED;
}

bool VANTE_VCD_READER_MAIN::check_time_window(const BIG_TIME* start_time,
                                              const BIG_TIME* end_time) {
    if (start_time == nullptr || end_time == nullptr ||
        end_time->get_storage_number() >= start_time->get_storage_number())
        return true;
    post_and_delete_message(vante_msg_invalid_start_end_timestamp(), nullptr);
    m_status = VANTE_VCD_READER_STATUS_INVALID_TIME_WINDOW;
    return false;
}

// ---- VCD to TBL -----------------------------------------------------------------------------

bool VANTE_VCD_READER_MAIN::convert_vcd_to_tbl(const MEM_STL_STRING& vcd_file_name,
                                               const MEM_STL_STRING& tbl_file_name,
                                               BIG_TIME* start_time, BIG_TIME* end_time) {
    m_status = VANTE_VCD_READER_STATUS_OK;
    if (!check_time_window(start_time, end_time))
        return false;
    u64 lines = 0;
    VCD_INPUT input;
    if (open_vcd_file(vcd_file_name, &lines, &input) != VCD_FILE_STATE_OPENED)
        return false;
    post_and_delete_message(
        vante_msg_starting_vcd_to_tbl_conversion(vcd_file_name.c_str(), tbl_file_name.c_str()),
        nullptr);
    vante_vcd_lexer_yyFlexLexer* lexer = l_new_lexer(input.stream());
    VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR* handler = new (VANTE_MEM_TAG)
        VANTE_VCD_PARSER_EVENT_HANDLER_TBL_CREATOR(vcd_file_name.c_str(), lines, lexer,
                                                   tbl_file_name.c_str(), m_netlist, m_facade,
                                                   start_time, end_time);
    if (handler == nullptr) {
        delete lexer;
        VANTE_INTERNAL_ERROR("tbl_creator != 0");
    }
    bool ok = vante_vcd_parse(lexer, handler);
    if (!ok) {
        l_post_failed_file(vcd_file_name, lexer);
    } else if (input.gave_no_data()) {
        // A file of declarations alone converts; a pipe or device that gave nothing does not.
        vante_debug_print("VCD file %s gives no data", vcd_file_name.c_str());
        post_and_delete_message(vante_msg_failed_file_parsing(vcd_file_name.c_str()), nullptr);
        ok = false;
    }
    handler->process_end_of_dump();
    // Writing the TBL file is the job: a file that could not be written fails it.
    if (!handler->is_tbl_file_written()) {
        vante_debug_print("TBL file %s could not be written", tbl_file_name.c_str());
        ok = false;
    }
    delete handler;
    delete lexer;
    post_and_delete_message(
        vante_msg_finished_vcd_to_tbl_conversion(vcd_file_name.c_str(), tbl_file_name.c_str()),
        nullptr);
    input.close();
    return ok;
}

// ---- Activity scan --------------------------------------------------------------------------

bool VANTE_VCD_READER_MAIN::scan_vcd_files_for_activity(VANTE_SA_DATA* sa_data) {
    if (sa_data == nullptr)
        VANTE_INTERNAL_ERROR("sa_data != 0");
    VANTE_INPUT_FILE_MANAGER* input_file_manager = sa_data->get_input_file_manager();
    if (input_file_manager == nullptr)
        VANTE_INTERNAL_ERROR("input_file_manager != 0");
    const bool glitch_filtering = input_file_manager->get_glitch_filtering();
    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> files;
    input_file_manager->get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_VCD, &files);
    m_status = VANTE_VCD_READER_STATUS_OK;
    const bool read_vwf_file = cfg_is_on("vante_read_vwf_file", false);

    bool go_on = true;
    bool vwf_file_pending = false;
    MEM_STL_STRING vwf_file_name;
    VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR* handler = nullptr;
    for (VANTE_INPUT_FILE_DATA* input_file_data : files) {
        if (!go_on)
            break;
        const MEM_STL_STRING name = input_file_data->get_file_name();
        if (read_vwf_file) {
            // The first VCD input file is a vector waveform file, read through the host.
            vwf_file_pending = true;
            vwf_file_name = name;
            break;
        }
        if (!check_time_window(input_file_data->get_start_time(),
                               input_file_data->get_end_time())) {
            go_on = false;
            continue;
        }
        const MEM_STL_STRING start_text = l_start_time_text(input_file_data);
        const MEM_STL_STRING end_text = l_end_time_text(input_file_data);
        u64 lines = 0;
        VCD_INPUT input;
        const VCD_FILE_STATE_ENUM state = open_vcd_file(name, &lines, &input);
        // A file that does not open gave nothing to store; the scan goes on as after a file
        // that cannot be parsed.
        go_on = state != VCD_FILE_STATE_NOT_FOUND;
        if (state != VCD_FILE_STATE_OPENED)
            continue;
        post_and_delete_message(vante_msg_starting_vcd_stats_collection(
                                    name.c_str(), start_text.c_str(), end_text.c_str()),
                                nullptr);
        vante_vcd_lexer_yyFlexLexer* lexer = l_new_lexer(input.stream());
        if (handler == nullptr) {
            handler = new (VANTE_MEM_TAG) VANTE_VCD_PARSER_EVENT_HANDLER_STATS_COLLECTOR(
                input_file_data, name.c_str(), lines, lexer, m_facade, sa_data, glitch_filtering);
            if (handler == nullptr) {
                delete lexer;
                VANTE_INTERNAL_ERROR("stats_collector != 0");
            }
        } else {
            handler->restart_for_next_file(input_file_data, name, lines, lexer);
        }
        if (!vante_vcd_parse(lexer, handler))
            l_post_failed_file(name, lexer);
        else
            (void)l_read_whole_file(name, handler, lexer, input.gave_no_data());
        // What was read before a parse error is stored all the same.
        go_on = handler->store_signal_activity();
        handler->process_end_of_dump();
        delete lexer;
        post_and_delete_message(vante_msg_finished_vcd_stats_collection(
                                    name.c_str(), start_text.c_str(), end_text.c_str()),
                                nullptr);
        input.close();
    }

    if (vwf_file_pending) {
        VANTE_VWF_READER_STATS_COLLECTOR* vwf_stats_collector =
            new (VANTE_MEM_TAG) VANTE_VWF_READER_STATS_COLLECTOR(sa_data, glitch_filtering);
        if (vwf_stats_collector == nullptr)
            VANTE_INTERNAL_ERROR("vwf_stats_collector != 0");
        go_on = vwf_stats_collector->collect_vwf_statistics(vwf_file_name.c_str());
        delete vwf_stats_collector;
    }
    delete handler;
    return go_on || vante_lib_get_continue_and_warn_on_failure();
}

// ---- Transient current ----------------------------------------------------------------------

bool VANTE_VCD_READER_MAIN::generate_transient_current(
    VANTE_SA_DATA* sa_data, const HOST_SIGNAL_ENERGY_TABLE& signal_energies,
    const double* step_duration, const double* second_value, MEM_STL_VECTOR<double>* times,
    MEM_STL_VECTOR<double>* currents, bool write_waveform_file) {
    if (sa_data == nullptr)
        VANTE_INTERNAL_ERROR("sa_data != 0");
    VANTE_INPUT_FILE_MANAGER* input_file_manager = sa_data->get_input_file_manager();
    if (input_file_manager == nullptr)
        VANTE_INTERNAL_ERROR("input_file_manager != 0");
    const bool glitch_filtering = input_file_manager->get_glitch_filtering();
    MEM_STL_VECTOR<VANTE_INPUT_FILE_DATA*> files;
    input_file_manager->get_input_files_of_type(VANTE_INPUT_FILE_MANAGER_TYPE_VCD, &files);
    m_status = VANTE_VCD_READER_STATUS_OK;

    bool go_on = true;
    VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR* handler = nullptr;
    for (VANTE_INPUT_FILE_DATA* input_file_data : files) {
        if (!go_on)
            break;
        const MEM_STL_STRING name = input_file_data->get_file_name();
        if (!check_time_window(input_file_data->get_start_time(),
                               input_file_data->get_end_time())) {
            go_on = false;
            continue;
        }
        u64 lines = 0;
        VCD_INPUT input;
        go_on = open_vcd_file(name, &lines, &input) == VCD_FILE_STATE_OPENED;
        if (!go_on)
            continue;
        vante_vcd_lexer_yyFlexLexer* lexer = l_new_lexer(input.stream());
        if (handler == nullptr) {
            handler =
                new (VANTE_MEM_TAG) VANTE_VCD_PARSER_EVENT_HANDLER_TRANSIENT_CURRENT_GENERATOR(
                    input_file_data, name.c_str(), lines, lexer, m_facade, sa_data,
                    glitch_filtering, signal_energies, step_duration, second_value, times, currents,
                    write_waveform_file);
            if (handler == nullptr) {
                delete lexer;
                VANTE_INTERNAL_ERROR("transient_current_generator != 0");
            }
        } else {
            handler->restart_for_next_file(input_file_data, name, lines, lexer);
        }
        go_on = vante_vcd_parse(lexer, handler);
        if (!go_on)
            l_post_failed_file(name, lexer);
        else
            go_on = l_read_whole_file(name, handler, lexer, input.gave_no_data());
        handler->process_end_of_dump();
        delete lexer;
        input.close();
    }
    delete handler;
    return go_on || vante_lib_get_continue_and_warn_on_failure();
}
