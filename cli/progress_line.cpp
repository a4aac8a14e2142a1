#include "cli/progress_line.h"

#include <algorithm>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace hatsol::cli {

namespace {

// Redraws at most this often: often enough to look alive, rarely enough that the sweep does not wait for the
// terminal. Also the delay before the first draw, so a short run never flashes a line.
constexpr std::chrono::milliseconds kRedrawInterval{100};

}  // namespace

bool StderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

ProgressLine::ProgressLine(std::FILE* out, bool shown, const int64_t& piecesWritten, const InterruptGuard& interrupt)
    : out_(out),
      shown_(shown),
      piecesWritten_(piecesWritten),
      interrupt_(interrupt),
      lastDraw_(std::chrono::steady_clock::now()) {}

ProgressLine::~ProgressLine() {
    if (drawn_.empty()) {
        return;
    }
    // Blanks rather than an escape sequence: a console without them would print the sequence.
    std::fputc('\r', out_);
    std::fputs(std::string(drawn_.size(), ' ').c_str(), out_);
    std::fputc('\r', out_);
    std::fflush(out_);
}

bool ProgressLine::Continue(int64_t linesDone, int64_t linesTotal) {
    if (interrupt_.Requested()) {
        return false;
    }
    if (!shown_) {
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDraw_ < kRedrawInterval) {
        return true;
    }
    lastDraw_ = now;
    // The total is the sweep's estimate, so the share is held below 100 until the end.
    const int64_t percent = linesTotal > 0 ? std::clamp<int64_t>(linesDone * 100 / linesTotal, 0, 99) : 0;
    std::string text = "hatsol-cli: ";
    text += std::to_string(percent);
    text += "% (";
    text += std::to_string(piecesWritten_);
    text += " pieces written)";
    Draw(text);
    return true;
}

void ProgressLine::Draw(const std::string& text) {
    // Both numbers only grow, so the new text covers the old one.
    std::fputc('\r', out_);
    std::fputs(text.c_str(), out_);
    std::fflush(out_);
    drawn_ = text;
}

}  // namespace hatsol::cli
