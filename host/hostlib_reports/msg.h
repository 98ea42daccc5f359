// Messages of the host: catalogued messages built by the libraries, posted to a sink that records
// every posted message for tests and prints it as one readable line on standard error; the message
// index with its suppression set; message-identifier registration; internal errors; debug lines.
// Arguments are always substituted into the text, never used as a format.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

enum MSG_POST_TYPE { MSG_POST_TYPE_ERROR = 0, MSG_POST_TYPE_INFO = 1, MSG_POST_TYPE_WARNING = 2 };
typedef int MSG_D_LEVEL;

class MSG_REPORT; // opaque; the system only ever passes null

class HOST_API MSG_LOCATION_SCHEMA {
public:
    virtual ~MSG_LOCATION_SCHEMA();
};

// A file-and-line location.
class HOST_API MSG_TEXT_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
public:
    MSG_TEXT_LOCATION_SCHEMA(const MEM_STL_STRING& file, int line, int column);
    const MEM_STL_STRING& get_file() const { return m_file; }
    int get_line() const { return m_line; }
    int get_column() const { return m_column; }

private:
    MEM_STL_STRING m_file; // file the location points into
    int m_line;            // 1-based line
    int m_column;          // 1-based column
};

// What the sink keeps of one posted message (test face).
struct HOST_POSTED_MESSAGE {
    struct LOCATION {
        std::string file;
        int line;
        int column;
    };
    unsigned id = 0;
    MSG_POST_TYPE kind = MSG_POST_TYPE_ERROR;
    std::string text;    // the filled text without the identifier name
    std::string id_name; // the identifier name after the last "/" of the catalogued text
    bool report_was_set = false;
    std::vector<LOCATION> locations;
    std::vector<HOST_POSTED_MESSAGE> sub_messages;
};

class HOST_API MSG_BASE {
public:
    virtual ~MSG_BASE();
    MSG_BASE(const MSG_BASE&) = delete;
    MSG_BASE& operator=(const MSG_BASE&) = delete;

    // text is "<message text>/<identifier name>"; %n!s! takes the n-th further argument as a
    // NUL-terminated text, %n!d! as an int (n counts from 1).
    void fill_args(const char* text, ...);
    void set_id(unsigned id);
    void set_report(MSG_REPORT* report);

    unsigned get_id() const { return m_id; }
    MSG_POST_TYPE get_kind() const { return m_kind; }
    bool is_null() const { return m_null; }
    const std::string& get_text() const { return m_text; }
    const std::string& get_id_name() const { return m_id_name; }

    // Messages live on the tracked allocator of the module that builds them.
    static void* operator new(std::size_t size, const char* module, const char* tag) noexcept;
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const char* module, const char* tag) noexcept;

protected:
    MSG_BASE(MSG_POST_TYPE kind, bool is_null);

    MSG_POST_TYPE m_kind;     // error, info or warning
    bool m_null;              // a suppressed message: posts nothing
    std::string m_text;       // filled text
    std::string m_id_name;    // identifier name of the catalogued text
    unsigned m_id = 0;        // numeric identifier
    bool m_report_set = false; // set_report was called
};

class HOST_API MSG_POST : public MSG_BASE {
public:
    ~MSG_POST() override;
    // Shows the message; a null message shows nothing. Returns true when shown (or null).
    bool post();
    // Attaches a sub-message, which this message then owns.
    bool add_msg(MSG_POST* sub);
    // Attaches a location; the schema's contents are copied, the caller keeps the schema.
    bool add_location(const MEM_STL_STRING& file, MSG_LOCATION_SCHEMA* schema,
                      const MEM_STL_STRING& a, const MEM_STL_STRING& b);

protected:
    MSG_POST(MSG_POST_TYPE kind, bool is_null) : MSG_BASE(kind, is_null) {}

private:
    HOST_POSTED_MESSAGE record() const;

    std::vector<MSG_POST*> m_subs;                        // owned sub-messages
    std::vector<HOST_POSTED_MESSAGE::LOCATION> m_locations; // attached locations
};

class HOST_API MSG_E : public MSG_POST {
public:
    explicit MSG_E(MSG_REPORT* report);
};
class HOST_API MSG_W : public MSG_POST {
public:
    explicit MSG_W(MSG_REPORT* report);
};
class HOST_API MSG_I : public MSG_POST {
public:
    explicit MSG_I(MSG_REPORT* report);
};
class HOST_API MSG_W_NULL : public MSG_POST {
public:
    MSG_W_NULL();
};
class HOST_API MSG_I_NULL : public MSG_POST {
public:
    MSG_I_NULL();
};

class HOST_API MSG_INDEX {
public:
    static MSG_INDEX* get_default_index();
    // True when the message with this identifier is suppressed.
    bool is_suppressed(unsigned id) const;
    // Test face.
    void hb_suppress(unsigned id, bool suppressed);
};

// Registers message identifiers with their kinds for the lifetime of the object.
class HOST_API MSG_ID_REGISTRAR {
public:
    MSG_ID_REGISTRAR(const unsigned* ids, const MSG_POST_TYPE* types, size_t count);
    ~MSG_ID_REGISTRAR();
    MSG_ID_REGISTRAR(const MSG_ID_REGISTRAR&) = delete;
    MSG_ID_REGISTRAR& operator=(const MSG_ID_REGISTRAR&) = delete;

    // Test face: the registered kind of an identifier; false when not registered.
    static bool hb_lookup(unsigned id, MSG_POST_TYPE* kind);
};

struct HOST_INTERNAL_ERROR_INFO {
    std::string condition;
    std::string module;
    std::string file;
    int line = 0;
};

class HOST_API HOST_INTERNAL_ERROR_EXCEPTION : public std::exception {
public:
    explicit HOST_INTERNAL_ERROR_EXCEPTION(HOST_INTERNAL_ERROR_INFO info)
        : m_info(std::move(info)) {}
    const char* what() const noexcept override { return m_info.condition.c_str(); }
    const HOST_INTERNAL_ERROR_INFO& info() const { return m_info; }

private:
    HOST_INTERNAL_ERROR_INFO m_info; // what was reported
};

class HOST_API MSG_INTERNAL_ERROR {
public:
    // Reports a broken invariant and ends the run: the handler is called, and if it returns the
    // process aborts. Never returns.
    [[noreturn]] static void report(const char* condition, const char* module, const char* file,
                                    int line);

    typedef void (*HANDLER)(const HOST_INTERNAL_ERROR_INFO&);
    // Test face: replaces the handler (default prints to standard error and aborts); returns the
    // previous one. hb_throwing_handler throws HOST_INTERNAL_ERROR_EXCEPTION.
    static HANDLER hb_set_handler(HANDLER handler);
    static void hb_throwing_handler(const HOST_INTERNAL_ERROR_INFO& info);
    static size_t hb_count();
    static const HOST_INTERNAL_ERROR_INFO& hb_last();
};

// A printf-style debug line of a module. Recorded; printed to standard error only when enabled.
HOST_API bool msg_local_vdebug(const char* module, MSG_D_LEVEL level, const char* format,
                               va_list args);

// Test face of the sink.
HOST_API const std::vector<HOST_POSTED_MESSAGE>& hb_msg_posted();
HOST_API std::vector<unsigned> hb_msg_posted_ids();
// The first posted (top-level) message with this id, or null; sub-messages are in their parent.
HOST_API const HOST_POSTED_MESSAGE* hb_find_msg(unsigned id);
HOST_API void hb_msg_clear();
// Whether posted messages are printed to standard error (default true).
HOST_API void hb_msg_set_echo(bool echo);
struct HOST_DEBUG_LINE {
    std::string module;
    int level;
    std::string text;
};
// The debug lines recorded since the last reset, oldest first. The sink keeps the latest ones
// only: when 2 * HB_DEBUG_LINES_KEPT lines are held, the oldest HB_DEBUG_LINES_KEPT go, so a run
// that writes debug lines without end holds a bounded number of them.
constexpr size_t HB_DEBUG_LINES_KEPT = 100000;
HOST_API const std::vector<HOST_DEBUG_LINE>& hb_debug_lines();
// How many of the oldest debug lines were let go since the last reset.
HOST_API size_t hb_debug_lines_dropped();
// Whether debug lines are printed to standard error as well (default false).
HOST_API void hb_debug_set_echo(bool echo);
