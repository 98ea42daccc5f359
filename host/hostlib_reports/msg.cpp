// Messages of the host. fill_args substitutes %n!s! / %n!d! placeholders itself in one pass, so
// neither the catalogued text nor any argument is ever read as a printf format, and an argument
// that looks like a placeholder comes out verbatim. Posted messages go to a sink that tests read;
// host misuse (bad catalogued text, kind mismatch, bad free) is an internal error of module "HOST".
// All state is built on first use and never destroyed, so load-time statics may use it.
#include "hostlib_reports/msg.h"

#include "hostlib_common/host_reset.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

// Message objects collect text, locations and sub-messages, and post() copies the whole tree as
// plain records into one shared MSG_STATE that the hb_ functions read. fill_args has to run before
// post, since the record is a snapshot and later changes to the message do not reach it. Misuse
// goes through l_host_error to MSG_INTERNAL_ERROR::report, which records the error, calls the
// installed handler and ends in an abort or in the handler's exception. Debug lines take their own
// path through msg_local_vdebug into a list of limited length.
void l_default_handler(const HOST_INTERNAL_ERROR_INFO& info) {
    std::fprintf(stderr, "Internal Error: %s (module %s, %s:%d)\n", info.condition.c_str(),
                 info.module.c_str(), info.file.c_str(), info.line);
    std::fflush(stderr);
    std::abort();
}

// An entry exists only while m_count is above zero; the last registrar to go removes it, after
// which the identifier may be registered with another kind.
struct REGISTRATION {
    MSG_POST_TYPE m_kind; // kind the identifier was registered with
    int m_count;          // live registrars that registered it
};

struct MSG_STATE {
    std::vector<HOST_POSTED_MESSAGE> m_posted;     // posted messages, in order
    std::vector<HOST_DEBUG_LINE> m_debug_lines;    // recorded debug lines, in order (the latest)
    size_t m_debug_dropped = 0;                    // older lines no longer kept
    bool m_echo = true;                            // print posted messages
    bool m_debug_echo = false;                     // print debug lines
    std::set<unsigned> m_suppressed;               // suppressed identifiers
    std::map<unsigned, REGISTRATION> m_registered; // identifier -> kind
    std::map<const MSG_ID_REGISTRAR*, std::vector<unsigned>> m_registrars; // ids per registrar
    MSG_INTERNAL_ERROR::HANDLER m_handler = &l_default_handler;            // internal-error handler
    size_t m_internal_errors = 0;                   // internal errors reported
    HOST_INTERNAL_ERROR_INFO m_last_internal_error; // the last one reported
};

// The object is deliberately left allocated: a registrar with static lifetime still comes here
// from its destructor at program exit.
MSG_STATE& l_state() {
    static MSG_STATE* state = new MSG_STATE();
    return *state;
}

// The two registration maps are left alone because they follow the lifetime of the registrar
// objects; clearing them would make identifiers of living registrars unknown.
void l_reset() {
    MSG_STATE& state = l_state();
    state.m_posted.clear();
    state.m_debug_lines.clear();
    state.m_debug_dropped = 0;
    state.m_echo = true;
    state.m_debug_echo = false;
    state.m_suppressed.clear();
    // This brings back the aborting handler, so a test that wants exceptions has to install its
    // handler again after each reset.
    state.m_handler = &l_default_handler;
    state.m_internal_errors = 0;
    state.m_last_internal_error = HOST_INTERNAL_ERROR_INFO();
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
} s_reset_registration;

const char* l_kind_word(MSG_POST_TYPE kind) {
    switch (kind) {
    case MSG_POST_TYPE_ERROR:
        return "Error";
    case MSG_POST_TYPE_WARNING:
        return "Warning";
    case MSG_POST_TYPE_INFO:
        return "Info";
    }
    return "Message";
}

// fill_args compares this letter with the first letter of the identifier name at the end of the
// catalogued text.
char l_kind_letter(MSG_POST_TYPE kind) {
    switch (kind) {
    case MSG_POST_TYPE_ERROR:
        return 'E';
    case MSG_POST_TYPE_WARNING:
        return 'W';
    case MSG_POST_TYPE_INFO:
        return 'I';
    }
    return '?';
}

// The line comes from the caller, since __LINE__ used here would name this helper instead of the
// failed check.
[[noreturn]] void l_host_error(const char* condition, int line) {
    MSG_INTERNAL_ERROR::report(condition, "HOST", __FILE__, line);
}

// A placeholder %n!s! or %n!d! at text[i], n = 1..9: its number, else 0.
int l_placeholder_at(const char* text, size_t i, char* letter) {
    // The tests run left to right and stop at the first mismatch, so a terminating zero ends them
    // before anything behind it is read. "%2!d!" gives 2 and 'd'; "%0!s!" and "%12!s!" give 0.
    if (text[i] != '%' || text[i + 1] < '1' || text[i + 1] > '9' || text[i + 2] != '!')
        return 0;
    char c = text[i + 3];
    if ((c != 's' && c != 'd') || text[i + 4] != '!')
        return 0;
    *letter = c;
    return text[i + 1] - '0';
}

// Prints a message before its sub-messages, each level indented by two more blanks, for example "
// Warning (12): text [a.v:3]" at depth 1. The column of a location is recorded but not printed.
void l_print(const HOST_POSTED_MESSAGE& message, int depth) {
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += l_kind_word(message.kind);
    line += " (" + std::to_string(message.id) + "): " + message.text;
    for (const HOST_POSTED_MESSAGE::LOCATION& location : message.locations)
        line += " [" + location.file + ":" + std::to_string(location.line) + "]";
    std::fprintf(stderr, "%s\n", line.c_str());
    for (const HOST_POSTED_MESSAGE& sub : message.sub_messages)
        l_print(sub, depth + 1);
}

} // namespace

MSG_LOCATION_SCHEMA::~MSG_LOCATION_SCHEMA() = default;

MSG_TEXT_LOCATION_SCHEMA::MSG_TEXT_LOCATION_SCHEMA(const MEM_STL_STRING& file, int line, int column)
    : m_file(file), m_line(line), m_column(column) {
}

MSG_BASE::MSG_BASE(MSG_POST_TYPE kind, bool is_null) : m_kind(kind), m_null(is_null) {
}

MSG_BASE::~MSG_BASE() = default;

// Checks the text, reads the arguments, then builds the result. For an error, "Cannot read %1!s!
// at %2!d!/E_READ" with "a.v" and 7 gives the text "Cannot read a.v at 7" and the identifier name
// "E_READ".
void MSG_BASE::fill_args(const char* text, ...) {
    // A suppressed message has no text and shows nothing; its arguments are not read.
    if (m_null)
        return;
    if (text == nullptr)
        l_host_error("text != NULL", __LINE__);
    // The last slash separates the name, so slashes inside the message body remain ordinary text.
    const char* slash = std::strrchr(text, '/');
    if (slash == nullptr || slash[1] == '\0')
        l_host_error("text ends in \"/<identifier name>\"", __LINE__);
    if (slash[1] != l_kind_letter(m_kind))
        l_host_error("identifier name's kind letter matches the message kind", __LINE__);
    size_t body_length = static_cast<size_t>(slash - text);

    // The highest placeholder number fixes how many arguments are read; each of 1..highest must
    // appear with one letter, since a va_list cannot tell an argument's type.
    char letters[10] = {};
    int highest = 0;
    for (size_t i = 0; i < body_length; ++i) {
        char letter = 0;
        // The bound keeps all five characters of a placeholder inside the body, so none can reach
        // into the identifier name.
        int n = i + 4 < body_length ? l_placeholder_at(text, i, &letter) : 0;
        if (n == 0)
            continue;
        size_t index = static_cast<size_t>(n);
        if (letters[index] != 0 && letters[index] != letter)
            l_host_error("placeholder used with one type", __LINE__);
        // A number may occur several times with the same letter; its argument is read once and
        // inserted at each place.
        letters[index] = letter;
        if (n > highest)
            highest = n;
        // Skips four characters; the loop's own increment takes the fifth.
        i += 4;
    }
    for (int n = 1; n <= highest; ++n)
        if (letters[n] == 0)
            l_host_error("placeholders numbered from 1 without gaps", __LINE__);

    std::string args[10];
    va_list list;
    va_start(list, text);
    // Arguments are read in the order of their numbers, not of their places in the text: "%2!d! of
    // %1!s!" takes the string first, then the int. A 'd' argument must be passed as an int, and
    // arguments beyond the highest number are not read.
    for (int n = 1; n <= highest; ++n) {
        if (letters[n] == 's') {
            const char* arg = va_arg(list, const char*);
            args[n] = arg != nullptr ? arg : "(null)";
        } else {
            args[n] = std::to_string(va_arg(list, int));
        }
    }
    va_end(list);

    std::string filled;
    filled.reserve(body_length + 32);
    for (size_t i = 0; i < body_length; ++i) {
        char letter = 0;
        int n = i + 4 < body_length ? l_placeholder_at(text, i, &letter) : 0;
        if (n == 0) {
            filled += text[i];
            continue;
        }
        filled += args[n];
        i += 4;
    }
    // Stored only after every check has passed, so when the error handler throws, the message
    // keeps its former text.
    m_text = filled;
    m_id_name = slash + 1;
}

void MSG_BASE::set_id(unsigned id) {
    m_id = id;
}

// The report itself is not kept; the record only tells that one was set.
void MSG_BASE::set_report(MSG_REPORT* /*report*/) {
    m_report_set = true;
}

// Because this form is noexcept, a null result makes the new expression yield null without running
// the constructor, so callers must test the pointer.
void* MSG_BASE::operator new(std::size_t size, const char* module, const char* tag) noexcept {
    return mem_malloc_wrapper(size, module, tag);
}

void* MSG_BASE::operator new(std::size_t size) {
    void* p = mem_malloc_wrapper(size, "HOST", __FILE__);
    // This form may not return null, as the constructor would then run on a null address; hence
    // the exception.
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void MSG_BASE::operator delete(void* p) noexcept {
    mem_free_wrapper(p, nullptr);
}

// The counterpart of the new with module and tag: the language calls it when a constructor throws
// after that allocation, which would otherwise leak.
void MSG_BASE::operator delete(void* p, const char* /*module*/, const char* /*tag*/) noexcept {
    mem_free_wrapper(p, nullptr);
}

MSG_POST::~MSG_POST() {
    for (MSG_POST* sub : m_subs)
        delete sub;
}

// Makes a deep copy, so the record outlives the message and its sub-messages. A null sub-message
// is left out together with everything below it.
HOST_POSTED_MESSAGE MSG_POST::record() const {
    HOST_POSTED_MESSAGE message;
    message.id = m_id;
    message.kind = m_kind;
    message.text = m_text;
    message.id_name = m_id_name;
    message.report_was_set = m_report_set;
    message.locations = m_locations;
    for (const MSG_POST* sub : m_subs)
        if (!sub->is_null())
            message.sub_messages.push_back(sub->record());
    return message;
}

bool MSG_POST::post() {
    // A suppressed message also reports success, so the result does not tell a caller whether
    // anything was recorded.
    if (m_null)
        return true;
    MSG_STATE& state = l_state();
    state.m_posted.push_back(record());
    if (state.m_echo)
        l_print(state.m_posted.back(), 0);
    return true;
}

// On true the message owns sub and deletes it in its destructor; on false ownership stays with the
// caller. Adding a message to itself would make record() and the destructor recurse without end.
bool MSG_POST::add_msg(MSG_POST* sub) {
    if (sub == nullptr || sub == this)
        return false;
    m_subs.push_back(sub);
    return true;
}

bool MSG_POST::add_location(const MEM_STL_STRING& file, MSG_LOCATION_SCHEMA* schema,
                            const MEM_STL_STRING& /*a*/, const MEM_STL_STRING& /*b*/) {
    HOST_POSTED_MESSAGE::LOCATION location;
    location.file.assign(file.data(), file.size());
    location.line = 0;
    location.column = 0;
    const MSG_TEXT_LOCATION_SCHEMA* text_schema = dynamic_cast<MSG_TEXT_LOCATION_SCHEMA*>(schema);
    if (text_schema != nullptr) {
        if (!text_schema->get_file().empty())
            location.file.assign(text_schema->get_file().data(), text_schema->get_file().size());
        location.line = text_schema->get_line();
        location.column = text_schema->get_column();
    }
    m_locations.push_back(location);
    return true;
}

MSG_E::MSG_E(MSG_REPORT* /*report*/) : MSG_POST(MSG_POST_TYPE_ERROR, false) {
}
MSG_W::MSG_W(MSG_REPORT* /*report*/) : MSG_POST(MSG_POST_TYPE_WARNING, false) {
}
MSG_I::MSG_I(MSG_REPORT* /*report*/) : MSG_POST(MSG_POST_TYPE_INFO, false) {
}
// The null flag makes fill_args and post return at once, while the object can still be used like
// any other message.
MSG_W_NULL::MSG_W_NULL() : MSG_POST(MSG_POST_TYPE_WARNING, true) {
}
MSG_I_NULL::MSG_I_NULL() : MSG_POST(MSG_POST_TYPE_INFO, true) {
}

MSG_INDEX* MSG_INDEX::get_default_index() {
    static MSG_INDEX* index = new MSG_INDEX();
    return index;
}

// The set is shared by all index objects. post() does not consult it; there, only the null flag
// silences a message.
bool MSG_INDEX::is_suppressed(unsigned id) const {
    return l_state().m_suppressed.count(id) != 0;
}

void MSG_INDEX::hb_suppress(unsigned id, bool suppressed) {
    if (suppressed)
        l_state().m_suppressed.insert(id);
    else
        l_state().m_suppressed.erase(id);
}

MSG_ID_REGISTRAR::MSG_ID_REGISTRAR(const unsigned* ids, const MSG_POST_TYPE* types, size_t count) {
    MSG_STATE& state = l_state();
    // Check everything first, so that a refused registrar leaves no registration behind.
    for (size_t i = 0; i < count; ++i) {
        auto found = state.m_registered.find(ids[i]);
        if (found != state.m_registered.end() && found->second.m_kind != types[i])
            l_host_error("an identifier is registered with one kind", __LINE__);
        // Identifiers of this registrar are not in the map yet, so a conflict within its own list
        // needs this separate comparison.
        for (size_t j = 0; j < i; ++j)
            if (ids[j] == ids[i] && types[j] != types[i])
                l_host_error("an identifier is registered with one kind", __LINE__);
    }
    std::vector<unsigned>& mine = state.m_registrars[this];
    for (size_t i = 0; i < count; ++i) {
        auto found = state.m_registered.find(ids[i]);
        if (found == state.m_registered.end())
            state.m_registered[ids[i]] = REGISTRATION{types[i], 1};
        else
            ++found->second.m_count;
        // Repeats are kept so that the destructor undoes each count: the list 7, 7 raises the
        // count by two and later lowers it by two.
        mine.push_back(ids[i]);
    }
}

MSG_ID_REGISTRAR::~MSG_ID_REGISTRAR() {
    MSG_STATE& state = l_state();
    auto mine = state.m_registrars.find(this);
    if (mine == state.m_registrars.end())
        return;
    for (unsigned id : mine->second) {
        auto found = state.m_registered.find(id);
        // The count is lowered only when the entry was found, and the entry goes when no registrar
        // holds the identifier any more.
        if (found != state.m_registered.end() && --found->second.m_count == 0)
            state.m_registered.erase(found);
    }
    state.m_registrars.erase(mine);
}

// For an unknown identifier kind is left unchanged; a null kind turns the call into a plain test
// for registration.
bool MSG_ID_REGISTRAR::hb_lookup(unsigned id, MSG_POST_TYPE* kind) {
    const MSG_STATE& state = l_state();
    auto found = state.m_registered.find(id);
    if (found == state.m_registered.end())
        return false;
    if (kind != nullptr)
        *kind = found->second.m_kind;
    return true;
}

void MSG_INTERNAL_ERROR::report(const char* condition, const char* module, const char* file,
                                int line) {
    MSG_STATE& state = l_state();
    HOST_INTERNAL_ERROR_INFO info;
    info.condition = condition != nullptr ? condition : "";
    info.module = module != nullptr ? module : "";
    info.file = file != nullptr ? file : "";
    info.line = line;
    // Counting and storing come before the handler, so hb_count and hb_last are right even when it
    // throws. The handler gets the local copy, which stays valid if it resets the state.
    ++state.m_internal_errors;
    state.m_last_internal_error = info;
    HANDLER handler = state.m_handler != nullptr ? state.m_handler : &l_default_handler;
    handler(info);
    // A handler that returns cannot continue the caller: report never returns.
    std::abort();
}

// Returns the handler replaced, so that a caller can put it back later; null installs the aborting
// default.
MSG_INTERNAL_ERROR::HANDLER MSG_INTERNAL_ERROR::hb_set_handler(HANDLER handler) {
    MSG_STATE& state = l_state();
    HANDLER previous = state.m_handler;
    state.m_handler = handler != nullptr ? handler : &l_default_handler;
    return previous;
}

// The exception leaves report before its abort is reached, which lets a test catch the error and
// go on.
void MSG_INTERNAL_ERROR::hb_throwing_handler(const HOST_INTERNAL_ERROR_INFO& info) {
    throw HOST_INTERNAL_ERROR_EXCEPTION(info);
}

size_t MSG_INTERNAL_ERROR::hb_count() {
    return l_state().m_internal_errors;
}

const HOST_INTERNAL_ERROR_INFO& MSG_INTERNAL_ERROR::hb_last() {
    return l_state().m_last_internal_error;
}

bool msg_local_vdebug(const char* module, MSG_D_LEVEL level, const char* format, va_list args) {
    if (format == nullptr)
        return false;
    char buffer[512];
    // The first formatting uses up the list it is given, so it works on a copy and args stays
    // fresh for a second call.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (length < 0)
        return false;
    std::string text;
    // The returned length excludes the terminating zero: 511 characters still fit, while 512 need
    // the second formatting, which makes room for the zero and then cuts it off.
    if (static_cast<size_t>(length) < sizeof(buffer)) {
        text.assign(buffer, static_cast<size_t>(length));
    } else {
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    // Trailing line ends are dropped because the echo adds its own; "done\n" is stored as "done".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    MSG_STATE& state = l_state();
    HOST_DEBUG_LINE line;
    line.module = module != nullptr ? module : "";
    line.level = level;
    line.text = text;
    // With K lines kept, the list grows to 2K, and the next line first removes K, leaving K + 1.
    // Removing them in blocks avoids shifting the whole list for each new line.
    if (state.m_debug_lines.size() >= 2 * HB_DEBUG_LINES_KEPT) {
        // A long run writes debug lines without end: the oldest half goes.
        state.m_debug_lines.erase(state.m_debug_lines.begin(),
                                  state.m_debug_lines.begin() + HB_DEBUG_LINES_KEPT);
        state.m_debug_dropped += HB_DEBUG_LINES_KEPT;
    }
    state.m_debug_lines.push_back(std::move(line));
    if (state.m_debug_echo) {
        // The text is taken from the stored line, since the local one has been moved from.
        const HOST_DEBUG_LINE& kept = state.m_debug_lines.back();
        std::fprintf(stderr, "%s: %s\n", kept.module.c_str(), kept.text.c_str());
    }
    return true;
}

const std::vector<HOST_POSTED_MESSAGE>& hb_msg_posted() {
    return l_state().m_posted;
}

std::vector<unsigned> hb_msg_posted_ids() {
    std::vector<unsigned> ids;
    for (const HOST_POSTED_MESSAGE& message : l_state().m_posted)
        ids.push_back(message.id);
    return ids;
}

// Returns the first posted message with this identifier and does not look into sub-messages. The
// pointer holds only until the next post, clear or reset, which may move or destroy the records.
const HOST_POSTED_MESSAGE* hb_find_msg(unsigned id) {
    for (const HOST_POSTED_MESSAGE& message : l_state().m_posted)
        if (message.id == id)
            return &message;
    return nullptr;
}

void hb_msg_clear() {
    l_state().m_posted.clear();
}

void hb_msg_set_echo(bool echo) {
    l_state().m_echo = echo;
}

const std::vector<HOST_DEBUG_LINE>& hb_debug_lines() {
    return l_state().m_debug_lines;
}

// Added to the size of hb_debug_lines(), this gives the number of lines recorded since the last
// reset.
size_t hb_debug_lines_dropped() {
    return l_state().m_debug_dropped;
}

void hb_debug_set_echo(bool echo) {
    l_state().m_debug_echo = echo;
}
