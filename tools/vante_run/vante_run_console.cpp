// The console of the reference host: messages from the host's sink in the host's one-line form,
// the facade's progress drawn with the host's terminal bar, and a handler that prints pending
// messages before an internal error ends the run.
#include "vante_run/vante_run_console.h"

#include "hostlib_program/cmp_facade.h"
#include "hostlib_reports/msg.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

VANTE_RUN_CONSOLE* s_console = nullptr;                   // the console of the run, or null
MSG_INTERNAL_ERROR::HANDLER s_previous_handler = nullptr; // the host's handler before ours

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

// Columns of the terminal on standard error; COLUMNS, else 80, when it does not say.
int l_terminal_columns() {
    struct winsize size = {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    const char* columns = std::getenv("COLUMNS");
    const int value = columns != nullptr ? std::atoi(columns) : 0;
    return value > 0 ? value : 80;
}

// The name of a phase of the analysis by where it starts on the library's overall bar.
std::string l_phase_label(int start, const std::string& file) {
    if (start < 10)
        return file.empty() ? "Reading input files" : "Reading " + file;
    if (start < 30)
        return "Preparing the analysis";
    if (start < 90)
        return "Propagating activity";
    return "Writing reports";
}

void l_internal_error_handler(const HOST_INTERNAL_ERROR_INFO& info) {
    if (s_console != nullptr)
        s_console->flush_messages();
    s_console = nullptr;
    if (s_previous_handler != nullptr)
        s_previous_handler(info);
}

} // namespace

VANTE_RUN_CONSOLE::VANTE_RUN_CONSOLE(bool quiet, bool progress_bar)
    : m_quiet(quiet), m_progress_bar(progress_bar) {
    m_first = hb_msg_posted().size();
    m_printed = m_first;
    hb_msg_set_echo(false);
    s_console = this;
    s_previous_handler = MSG_INTERNAL_ERROR::hb_set_handler(&l_internal_error_handler);
}

VANTE_RUN_CONSOLE::~VANTE_RUN_CONSOLE() {
    flush_messages();
    end_progress();
    MSG_INTERNAL_ERROR::hb_set_handler(s_previous_handler);
    s_console = nullptr;
    hb_msg_set_echo(true);
}

std::string vante_run_progress_line(const std::string& label, int percent, int columns) {
    const int shown = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    char tail[16];
    std::snprintf(tail, sizeof tail, "] %3d%%", shown);
    const int usable = columns - 1;
    // The bar takes what the label leaves, but never fewer than 10 columns.
    int bar =
        usable - static_cast<int>(label.size()) - 2 - static_cast<int>(std::string(tail).size());
    std::string text = label;
    if (bar < 10) {
        bar = 10;
        const int room = usable - bar - 2 - static_cast<int>(std::string(tail).size());
        if (room <= 3)
            text.clear();
        else if (static_cast<int>(text.size()) > room)
            text = "..." + text.substr(text.size() - static_cast<size_t>(room - 3));
    }
    const int filled = shown * bar / 100;
    std::string line = text + (text.empty() ? "[" : " [");
    line.append(static_cast<size_t>(filled), '#');
    line.append(static_cast<size_t>(bar - filled), '.');
    return line + tail;
}

void VANTE_RUN_CONSOLE::attach(CMP_FACADE* facade) {
    if (m_progress_bar && facade != nullptr) {
        m_facade = facade;
        facade->hb_set_progress_drawer(&VANTE_RUN_CONSOLE::draw_progress, this);
    }
}

void VANTE_RUN_CONSOLE::draw_bar() {
    const std::string line = vante_run_progress_line(l_phase_label(m_phase_start, m_file),
                                                     m_phase_percent, l_terminal_columns());
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
}

void VANTE_RUN_CONSOLE::clear_bar_line() {
    if (m_bar_open) {
        // Carriage return and erase to the end of the line: the bar is redrawn below.
        std::fputs("\r\033[K", stderr);
    }
}

void VANTE_RUN_CONSOLE::flush_messages() {
    const std::vector<HOST_POSTED_MESSAGE>& posted = hb_msg_posted();
    if (m_printed >= posted.size())
        return;
    clear_bar_line();
    for (; m_printed < posted.size(); ++m_printed) {
        const HOST_POSTED_MESSAGE& message = posted[m_printed];
        // The reader says which file it starts: the bar names it.
        static const std::string starting = "Starting scan of VCD file ";
        if (message.text.compare(0, starting.size(), starting) == 0) {
            const size_t end = message.text.find(" (", starting.size());
            m_file = message.text.substr(starting.size(), end == std::string::npos
                                                              ? std::string::npos
                                                              : end - starting.size());
        }
        if (m_quiet && message.kind == MSG_POST_TYPE_INFO)
            continue;
        l_print(message, 0);
    }
    if (m_bar_open && m_last_percent >= 0)
        draw_bar();
    std::fflush(stderr);
}

size_t VANTE_RUN_CONSOLE::error_count() const {
    const std::vector<HOST_POSTED_MESSAGE>& posted = hb_msg_posted();
    size_t errors = 0;
    for (size_t i = m_first; i < posted.size(); ++i)
        errors += posted[i].kind == MSG_POST_TYPE_ERROR ? 1 : 0;
    return errors;
}

void VANTE_RUN_CONSOLE::end_progress() {
    if (m_bar_open) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    m_bar_open = false;
}

void VANTE_RUN_CONSOLE::draw_progress(int overall_percent, void* context) {
    VANTE_RUN_CONSOLE* console = static_cast<VANTE_RUN_CONSOLE*>(context);
    // The phase that runs: the facade's last range, and the percent within it.
    int start = console->m_phase_start;
    int percent = console->m_phase_percent;
    if (console->m_facade != nullptr) {
        const std::vector<HB_PROGRESS_EVENT>& log = console->m_facade->hb_progress_log();
        bool have_percent = false;
        for (size_t i = log.size(); i-- > 0;) {
            if (!log[i].is_range && !have_percent) {
                percent = log[i].a;
                have_percent = true;
            } else if (log[i].is_range) {
                start = log[i].a;
                break;
            }
        }
    }
    // The readers report about every percent of their lines; redraw only what changed.
    if (console->m_bar_open && overall_percent == console->m_last_percent &&
        start == console->m_phase_start && percent == console->m_phase_percent &&
        console->m_printed >= hb_msg_posted().size())
        return;
    const bool was_open = console->m_bar_open;
    console->m_bar_open = false; // messages first, on lines of their own
    if (was_open)
        std::fputs("\r\033[K", stderr);
    if (start != console->m_phase_start && start >= 10)
        console->m_file.clear();
    console->m_phase_start = start;
    console->m_phase_percent = percent;
    console->flush_messages();
    console->m_last_percent = overall_percent;
    console->draw_bar();
    console->m_bar_open = true; // ended by end_progress
}
