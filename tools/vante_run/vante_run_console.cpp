// The console of the reference host: messages from the host's sink in the host's one-line form,
// the facade's progress drawn with the host's terminal bar, and a handler that prints pending
// messages before an internal error ends the run.
#include "vante_run/vante_run_console.h"

#include "hostlib_program/cmp_facade.h"
#include "hostlib_reports/msg.h"

#include <cstdio>
#include <string>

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

void VANTE_RUN_CONSOLE::attach(CMP_FACADE* facade) {
    if (m_progress_bar && facade != nullptr)
        facade->hb_set_progress_drawer(&VANTE_RUN_CONSOLE::draw_progress, this);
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
        if (m_quiet && posted[m_printed].kind == MSG_POST_TYPE_INFO)
            continue;
        l_print(posted[m_printed], 0);
    }
    if (m_bar_open && m_last_percent >= 0)
        hb_draw_progress_on_terminal(m_last_percent, nullptr);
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
    // The readers report about every percent of their lines; redraw only what changed.
    if (console->m_bar_open && overall_percent == console->m_last_percent &&
        console->m_printed >= hb_msg_posted().size())
        return;
    const bool was_open = console->m_bar_open;
    console->m_bar_open = false; // messages first, on lines of their own
    if (was_open)
        std::fputs("\r\033[K", stderr);
    console->flush_messages();
    console->m_last_percent = overall_percent;
    hb_draw_progress_on_terminal(overall_percent, nullptr);
    // The host's bar ends its line at 100 percent.
    console->m_bar_open = overall_percent < 100;
}
