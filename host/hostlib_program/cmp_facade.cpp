// The compiler facade of the host program and the terminal progress drawer of the reference host.
#include "hostlib_program/cmp_facade.h"

#include <cstdio>

// Maps a tool's percent into the slice of the overall bar set beforehand, logs each call in order
// and hands the result to the installed drawer, if there is one.
CMP_FACADE::CMP_FACADE() = default;
CMP_FACADE::~CMP_FACADE() = default;

void CMP_FACADE::set_progress_range(int start, int end) {
    m_range_start = start;
    m_range_end = end;
    m_progress_log.push_back(HB_PROGRESS_EVENT{true, start, end});
}

void CMP_FACADE::set_progress(int percent) {
    m_progress_log.push_back(HB_PROGRESS_EVENT{false, percent, 0});
    // Widened so the product is not computed in int. With range 20 to 60, percent 50 gives 20 + 40
    // * 50 / 100 = 40.
    const long long span = static_cast<long long>(m_range_end) - m_range_start;
    m_overall_percent = static_cast<int>(m_range_start + span * percent / 100);
    if (m_drawer != nullptr)
        m_drawer(m_overall_percent, m_drawer_context);
}

void CMP_FACADE::hb_set_progress_drawer(HB_PROGRESS_DRAWER drawer, void* context) {
    m_drawer = drawer;
    m_drawer_context = context;
}

void hb_draw_progress_on_terminal(int overall_percent, void*) {
    const int shown = overall_percent < 0 ? 0 : (overall_percent > 100 ? 100 : overall_percent);
    const int width = 40;
    // Rounds down, so 99 fills 39 of 40 cells and only 100 fills the bar.
    const int filled = shown * width / 100;
    char bar[width + 1];
    for (int i = 0; i < width; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[width] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, shown);
    if (shown == 100)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}
