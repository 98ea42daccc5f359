// The terminal side of the reference host: the catalogued messages that the libraries post, one
// line each on standard error ("Error (222005): VCD file x was not found"), and the progress bar
// that the libraries drive through the compiler facade. The bar shows the phase that runs from 0
// to 100 % across the terminal's width, with the phase's name (and the file being read). Messages
// are printed from the host's message sink, above the bar, so that a bar being drawn never splits a
// message line. The console also counts the errors posted: any error makes the analysis fail.
#pragma once

#include <cstddef>
#include <string>

class CMP_FACADE;

// One line of the progress bar: the phase's label, a bar of '#' and '.', and the percent of the
// phase, filling columns - 1 characters (the label is cut at its front when the line is narrow).
std::string vante_run_progress_line(const std::string& label, int percent, int columns);

class VANTE_RUN_CONSOLE {
public:
    // quiet: leave info messages out. progress_bar: draw the bar on standard error (only sensible
    // when standard error is a terminal). Turns the host's own echo of messages off and makes
    // this console the one that prints them, also just before an internal error ends the run.
    VANTE_RUN_CONSOLE(bool quiet, bool progress_bar);
    // Prints what is still unprinted, ends an open bar line and gives the echo and the internal-
    // error handler back to the host.
    ~VANTE_RUN_CONSOLE();
    VANTE_RUN_CONSOLE(const VANTE_RUN_CONSOLE&) = delete;
    VANTE_RUN_CONSOLE& operator=(const VANTE_RUN_CONSOLE&) = delete;

    // Installs the progress drawer on the facade (when the bar is on).
    void attach(CMP_FACADE* facade);
    // Prints the messages posted since the last call, above the bar when one is drawn.
    void flush_messages();
    // The number of error messages posted since the console was made.
    size_t error_count() const;
    // Ends the bar's line when a bar is drawn and not complete.
    void end_progress();

private:
    static void draw_progress(int overall_percent, void* context);
    void clear_bar_line();
    void draw_bar();

    bool m_quiet;                   // info messages are left out
    bool m_progress_bar;            // the bar is drawn
    size_t m_printed = 0;           // messages of the host's sink already printed
    size_t m_first = 0;             // messages of the sink before this console was made
    bool m_bar_open = false;        // a bar line is on the screen and not ended
    int m_last_percent = -1;        // overall percent last drawn
    int m_phase_start = 0;          // overall percent where the running phase starts
    int m_phase_percent = 0;        // percent of the running phase
    std::string m_file;             // the input file being read, from the reader's messages
    CMP_FACADE* m_facade = nullptr; // facade of the bar, not owned
};
