// Checks that the progress window hands its owner back however a run ends: a job that ends, one that throws before
// the window shows and one that throws while the window stands. Afterwards the owner takes input again, stays hidden
// only after a job that ended, no progress window is left, and the job's exception reaches the caller. Prints one
// line per case and "N passed, M failed"; exits non-zero on any failure.
#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/win32/progress_window.h"
#include "check_tally.h"

namespace {

using hatsol::win32::ProgressWindow;
using hatsol::wine_checks::CheckTally;

enum class Job { Ends, ThrowsAtOnce, ThrowsWhileShown };

// The visible window that owner owns: the progress window while it stands.
HWND OwnedWindow(HWND owner) {
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (GetWindow(window, GW_OWNER) != s->owner || !IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void RunJob(Job job, HWND owner) {
    if (job == Job::ThrowsAtOnce) throw std::runtime_error("at once");
    if (job == Job::ThrowsWhileShown) {
        // The window shows after a delay; the bound only keeps a broken build from hanging the suite.
        for (int waited = 0; OwnedWindow(owner) == nullptr && waited < 10000; waited += 10) Sleep(10);
        throw std::runtime_error("while shown");
    }
}

void Check(CheckTally& tally, ProgressWindow& progress, HWND owner, const char* name, Job job) {
    ShowWindow(owner, SW_SHOW);
    bool threw = false;
    try {
        progress.Run(owner, [job, owner](hatsol::hatch::SweepProgress&) { RunJob(job, owner); });
    } catch (const std::runtime_error&) {
        threw = true;
    }
    const bool ended = job == Job::Ends;
    std::string problem;
    if (threw == ended) {
        problem = ended ? "the run threw" : "the job's exception did not reach the caller";
    } else if (!IsWindowEnabled(owner)) {
        problem = "the owner takes no input";
    } else if ((IsWindowVisible(owner) != FALSE) == ended) {
        problem = ended ? "the owner shows again after a run that ended" : "the owner stays hidden";
    } else if (OwnedWindow(owner) != nullptr) {
        problem = "a progress window is left";
    }
    tally.Report(name, problem);
}

}  // namespace

int main() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND owner =
        CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, instance, nullptr);
    if (owner == nullptr) {
        std::printf("FAIL no owner window\n0 passed, 1 failed\n");
        return 1;
    }
    ProgressWindow progress(instance);
    CheckTally tally;
    Check(tally, progress, owner, "job that ends leaves the owner hidden and enabled", Job::Ends);
    Check(tally, progress, owner, "job that throws at once gives the owner back", Job::ThrowsAtOnce);
    Check(tally, progress, owner, "job that throws while the window stands gives the owner back",
          Job::ThrowsWhileShown);
    DestroyWindow(owner);
    return tally.Finish();
}
