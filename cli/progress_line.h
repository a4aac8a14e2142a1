#pragma once

// The command line's progress display: one line on stderr, redrawn in place while the sweep runs and cleared at its
// end, so that a long run on a terminal does not look hung.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/interrupt.h"
#include "hatch/sweep_progress.h"

namespace hatsol::cli {

// True when stderr is a terminal, where a line redrawn with carriage returns reads as intended; in a file or a pipe
// it would be clutter.
bool StderrIsTerminal();

// The sweep's progress hook for hatsol-cli: shows the share of hatch lines done and the pieces written (when shown
// is true) and stops the sweep once an interrupt is requested.
class ProgressLine final : public hatch::SweepProgress {
public:
    // piecesWritten is read at each redraw; it and interrupt must outlive the object.
    ProgressLine(std::FILE* out, bool shown, const int64_t& piecesWritten, const InterruptGuard& interrupt);
    // Clears the line.
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool Continue(int64_t linesDone, int64_t linesTotal) override;

private:
    void Draw(const std::string& text);

    std::FILE* out_;
    bool shown_;
    const int64_t& piecesWritten_;
    const InterruptGuard& interrupt_;
    std::chrono::steady_clock::time_point lastDraw_;
    std::string drawn_;  // the text on the line now, empty when nothing is drawn
};

}  // namespace hatsol::cli
