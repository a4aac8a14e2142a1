#pragma once

// The window that shows a long run after OK: "ハッチ線を作成中…", a progress bar of the hatch lines done and a
// Cancel button (Esc does the same). The run itself goes on a worker thread, so the window stays responsive and the
// user can stop it; the window appears only when the run takes long enough to be noticed, and goes away by itself.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/win32/window_fonts.h"
#include "hatch/sweep_progress.h"

namespace hatsol::win32 {

class ProgressWindow {
public:
    explicit ProgressWindow(HINSTANCE instance);
    ~ProgressWindow();

    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Hides the owner, runs job on a worker thread and returns when the job has ended. From kShowDelay on, the window
    // stands centred over where the owner was, topmost, and the owner takes no input. An exception from the job is
    // thrown again here, on the calling thread. However the call ends, the owner takes input again afterwards; it
    // stays hidden only when the job has ended without an exception.
    void Run(HWND owner, const std::function<void(hatch::SweepProgress&)>& job);

private:
    // The bridge between the worker, which reports after every hatch line, and the window, which reads the figures
    // on a timer and sets the stop flag.
    class Tracker final : public hatch::SweepProgress {
    public:
        bool Continue(int64_t linesDone, int64_t linesTotal) override;
        void Reset();
        void RequestStop() { stop_ = true; }
        // Share of the lines done, 0 .. kBarRange.
        int BarPosition() const;

    private:
        std::atomic<int64_t> linesDone_{0};
        std::atomic<int64_t> linesTotal_{0};
        std::atomic<bool> stop_{false};
    };

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    INT_PTR OnInitDialog(HWND window);
    INT_PTR OnCommand(WPARAM wParam);
    INT_PTR OnTimer();
    INT_PTR OnDpiChanged(int dpi, const RECT& suggested);
    INT_PTR OnDestroy();

    void Show(HWND owner, const RECT& ownerRect);
    void PumpUntilSignalled(HANDLE finished);
    void CreateControls();
    void SetClientSize();
    void PlaceControls();
    void CenterOver(const RECT& area);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND text_ = nullptr;
    HWND bar_ = nullptr;
    HWND cancelButton_ = nullptr;
    int dpi_ = 0;
    // The fonts for dpi_; they go after the controls.
    std::unique_ptr<WindowFonts> fonts_;
    Tracker tracker_;
};

}  // namespace hatsol::win32
