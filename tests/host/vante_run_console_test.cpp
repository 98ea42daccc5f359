// Tests of the reference host's progress line: the bar fills the terminal's width less one
// column, the label is cut at its front when the line is narrow, the percent is held in 0..100.
#include "vante_run/vante_run_console.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(VanteRunConsoleTest, ProgressLineFillsTheWidthAndCutsTheLabelAtItsFront) {
    struct CASE {
        const char* label;
        int percent;
        int columns;
        const char* expected;
    };
    const CASE cases[] = {
        // 40 usable columns: 13 of label, " [" and "]  50%" leave 19 for the bar, 9 filled.
        {"Reading a.vcd", 50, 41, "Reading a.vcd [#########..........]  50%"},
        // 29 usable: the bar keeps its 10 columns, the label its last 8 characters after "...".
        {"Reading examples/sample/sample.vcd", 100, 30, "...mple.vcd [##########] 100%"},
        // Percents outside 0..100 are held at the ends.
        {"Writing reports", -5, 36, "Writing reports [............]   0%"},
        {"Writing reports", 150, 36, "Writing reports [############] 100%"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string line = vante_run_progress_line(c.label, c.percent, c.columns);
        EXPECT_EQ(c.expected, line);
        EXPECT_EQ(static_cast<size_t>(c.columns - 1), line.size());
    }
}

} // namespace
