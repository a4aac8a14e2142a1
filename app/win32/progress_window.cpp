#include "app/win32/progress_window.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

#include "app/dialog/dialog_items.h"
#include "app/win32/dialog_template.h"
#include "app/win32/dpi_scaling.h"
#include "app/win32/wide_text.h"

namespace hatsol::win32 {

namespace {

// Runs shorter than this end before a window could be read; showing one would only flicker.
constexpr DWORD kShowDelayMs = 300;
// How often the bar follows the worker.
constexpr UINT kRefreshMs = 50;
constexpr UINT_PTR kRefreshTimer = 1;
// The bar's range: fine enough for a smooth bar on any width it is given.
constexpr int kBarRange = 1000;
constexpr int kBarId = 100;

constexpr char kWorkingText[] = "ハッチ線を作成中…";
constexpr char kCancelCaption[] = "キャンセル";

// Layout in pixels at 96 dots per inch, scaled to the window's density like the dialogs' control table.
constexpr int kClientWidth = 320;
constexpr int kClientHeight = 108;
constexpr RECT kTextRect{16, 14, 304, 30};
constexpr RECT kBarRect{16, 38, 304, 56};
constexpr RECT kButtonRect{120, 70, 200, 94};

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using EventHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Takes the owner out of the way for a run: hidden and without input. However the run ends, the owner takes input
// again; it stays hidden only after a run that ended, since the dialog is then done with. After a failure it shows
// again, so that no window of the program is left hidden and disabled.
class OwnerAside {
public:
    explicit OwnerAside(HWND owner) : owner_(owner) {
        ShowWindow(owner_, SW_HIDE);
        EnableWindow(owner_, FALSE);
    }
    ~OwnerAside() {
        EnableWindow(owner_, TRUE);
        if (!runEnded_) ShowWindow(owner_, SW_SHOW);
    }
    OwnerAside(const OwnerAside&) = delete;
    OwnerAside& operator=(const OwnerAside&) = delete;

    void RunEnded() { runEnded_ = true; }

private:
    HWND owner_;
    bool runEnded_ = false;
};

// A control without place or size yet: PlaceControls gives it both.
HWND CreateChild(HINSTANCE instance, HWND parent, const wchar_t* windowClass, const char* caption, DWORD style,
                 int id) {
    const HWND child =
        CreateWindowExW(0, windowClass, Utf8ToWide(caption).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (child != nullptr) KeepOwnControlLayout(child);
    return child;
}

void Place(HWND control, const RECT& design, int dpi) {
    if (control == nullptr) return;
    const RECT rect = Scaled(design, dpi);
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

bool ProgressWindow::Tracker::Continue(int64_t linesDone, int64_t linesTotal) {
    linesDone_.store(linesDone, std::memory_order_relaxed);
    linesTotal_.store(linesTotal, std::memory_order_relaxed);
    return !stop_.load(std::memory_order_relaxed);
}

void ProgressWindow::Tracker::Reset() {
    linesDone_ = 0;
    linesTotal_ = 0;
    stop_ = false;
}

int ProgressWindow::Tracker::BarPosition() const {
    const int64_t total = linesTotal_.load(std::memory_order_relaxed);
    if (total <= 0) return 0;
    // The total is the sweep's estimate, so the share is clamped.
    const int64_t done = std::clamp<int64_t>(linesDone_.load(std::memory_order_relaxed), 0, total);
    return static_cast<int>(done * kBarRange / total);
}

ProgressWindow::ProgressWindow(HINSTANCE instance) : instance_(instance) {}

// Run destroys the window before it returns; this is for a failure on the way.
ProgressWindow::~ProgressWindow() {
    if (window_ == nullptr) return;
    SetWindowLongPtrW(window_, DWLP_USER, 0);
    DestroyWindow(window_);
}

void ProgressWindow::Run(HWND owner, const std::function<void(hatch::SweepProgress&)>& job) {
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    // The dialog is done with once OK is accepted; only the progress window may be seen from here on.
    OwnerAside ownerAside(owner);
    tracker_.Reset();

    const EventHandle finished(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!finished) {
        // No event to wait on: run on this thread, without a window.
        job(tracker_);
        ownerAside.RunEnded();
        return;
    }
    std::exception_ptr failure;
    {
        // Joined when this block ends, whatever happens in it.
        const std::jthread worker([&job, &failure, this, event = finished.get()] {
            try {
                job(tracker_);
            } catch (...) {
                failure = std::current_exception();
            }
            SetEvent(event);
        });
        if (WaitForSingleObject(finished.get(), kShowDelayMs) != WAIT_OBJECT_0) {
            try {
                Show(owner, ownerRect);
                PumpUntilSignalled(finished.get());
            } catch (...) {
                // The worker is joined on the way out: it stops at its next line rather than finish a run whose end
                // nobody waits for.
                tracker_.RequestStop();
                if (window_ != nullptr) DestroyWindow(window_);
                throw;
            }
            if (window_ != nullptr) DestroyWindow(window_);
        }
    }
    if (failure) std::rethrow_exception(failure);
    ownerAside.RunEnded();
}

void ProgressWindow::Show(HWND owner, const RECT& ownerRect) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    const DialogTemplate dialogTemplate =
        MakeTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_DLGMODALFRAME | WS_EX_TOPMOST);
    CreateDialogIndirectParamW(instance_, reinterpret_cast<LPCDLGTEMPLATEW>(&dialogTemplate), owner, DialogProc,
                               reinterpret_cast<LPARAM>(this));
    if (window_ == nullptr) return;
    CenterOver(ownerRect);
    // Moved onto the owner's monitor, the window may have taken that monitor's density and with it another size.
    CenterOver(ownerRect);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

void ProgressWindow::PumpUntilSignalled(HANDLE finished) {
    bool quit = false;
    WPARAM quitCode = 0;
    // Only waiting messages keep the loop going. A failed wait ends it as the job's end does: it would fail again at
    // once, for ever; the caller then waits for the worker without the window answering meanwhile.
    while (MsgWaitForMultipleObjects(1, &finished, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Meant for the outer loop; handed on once the run has ended.
                quit = true;
                quitCode = message.wParam;
                continue;
            }
            if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

INT_PTR CALLBACK ProgressWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(window, DWLP_USER, lParam);
            return reinterpret_cast<ProgressWindow*>(lParam)->OnInitDialog(window);
        }
        auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(window, DWLP_USER));
        if (self == nullptr) return FALSE;
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // No exception may unwind through the system's frames. Only the texts can fail (out of memory); the window
        // then lacks them, and the run goes on.
        return FALSE;
    }
}

INT_PTR ProgressWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            return OnCommand(wParam);
        case WM_TIMER:
            return OnTimer();
        case WM_DPICHANGED:
            return OnDpiChanged(DpiOfChange(wParam), *reinterpret_cast<const RECT*>(lParam));
        case WM_CLOSE:
            // The close button stops the run like Cancel; the window goes when the run has ended.
            return OnCommand(IDCANCEL);
        case WM_NCDESTROY:
            return OnDestroy();
        default:
            return FALSE;
    }
}

INT_PTR ProgressWindow::OnInitDialog(HWND window) {
    window_ = window;
    KeepOwnLayout(window_);
    dpi_ = WindowDpi(window_);
    if (!fonts_ || fonts_->Dpi() != dpi_) fonts_ = std::make_unique<WindowFonts>(dpi_);
    SetWindowTextW(window_, Utf8ToWide(app::kApplicationTitle).c_str());
    SetClientSize();
    CreateControls();
    SetTimer(window_, kRefreshTimer, kRefreshMs, nullptr);
    OnTimer();
    if (cancelButton_ != nullptr) ::SetFocus(cancelButton_);
    return FALSE;
}

INT_PTR ProgressWindow::OnCommand(WPARAM wParam) {
    if (LOWORD(wParam) != IDCANCEL) return FALSE;
    tracker_.RequestStop();
    // Shows that the click was taken; the window stays until the worker has stopped.
    if (cancelButton_ != nullptr) EnableWindow(cancelButton_, FALSE);
    return TRUE;
}

INT_PTR ProgressWindow::OnTimer() {
    if (bar_ != nullptr) SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(tracker_.BarPosition()), 0);
    return TRUE;
}

INT_PTR ProgressWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    // The old fonts stay until the controls have taken the new ones.
    const std::unique_ptr<WindowFonts> previousFonts = std::exchange(fonts_, std::make_unique<WindowFonts>(dpi_));
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientSize();
    PlaceControls();
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

INT_PTR ProgressWindow::OnDestroy() {
    KillTimer(window_, kRefreshTimer);
    window_ = nullptr;
    text_ = nullptr;
    bar_ = nullptr;
    cancelButton_ = nullptr;
    return FALSE;
}

void ProgressWindow::CreateControls() {
    text_ = CreateChild(instance_, window_, WC_STATICW, kWorkingText, SS_LEFT | SS_NOPREFIX, -1);
    bar_ = CreateChild(instance_, window_, PROGRESS_CLASSW, "", 0, kBarId);
    cancelButton_ =
        CreateChild(instance_, window_, WC_BUTTONW, kCancelCaption, WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL);
    if (bar_ != nullptr) SendMessageW(bar_, PBM_SETRANGE32, 0, kBarRange);
    PlaceControls();
}

void ProgressWindow::SetClientSize() {
    SetClientAreaSize(window_, Scaled(kClientWidth, dpi_), Scaled(kClientHeight, dpi_), dpi_);
}

void ProgressWindow::PlaceControls() {
    for (const HWND control : {text_, cancelButton_}) {
        if (control != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->Window()), FALSE);
    }
    Place(text_, kTextRect, dpi_);
    Place(bar_, kBarRect, dpi_);
    Place(cancelButton_, kButtonRect, dpi_);
}

void ProgressWindow::CenterOver(const RECT& area) {
    RECT rect{};
    GetWindowRect(window_, &rect);
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    const LONG left = area.left + (area.right - area.left - width) / 2;
    const LONG top = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(window_, HWND_TOPMOST, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace hatsol::win32
