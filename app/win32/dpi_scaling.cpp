#include "app/win32/dpi_scaling.h"

namespace hatsol::win32 {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForSystemFunction = UINT(WINAPI*)();
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using SetDialogDpiChangeBehaviorFunction = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS,
                                                         DIALOG_DPI_CHANGE_BEHAVIORS);
using SetDialogControlDpiChangeBehaviorFunction = BOOL(WINAPI*)(HWND, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS,
                                                                DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS);
using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
// The first argument of GetDpiForMonitor that asks for the density the user chose (MDT_EFFECTIVE_DPI).
constexpr int kEffectiveDpi = 0;
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// The user32 function of that name and type, or null on a system without it. user32 is loaded in every process with
// a window, and its functions stay where they are for the life of the process.
template <class Function>
Function UserFunction(const char* name) {
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    if (user == nullptr) return nullptr;
    // Through void*, which converts to any function pointer type without a warning about the cast.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user, name)));
}

// A density that a broken answer cannot make zero, which every division by it would need.
int Valid(UINT dpi) { return dpi > 0 ? static_cast<int>(dpi) : kDesignDpi; }

// The system's dots per inch.
int SystemDpi() {
    if (const auto getDpiForSystem = UserFunction<GetDpiForSystemFunction>("GetDpiForSystem")) {
        return Valid(getDpiForSystem());
    }
    const HDC screen = GetDC(nullptr);
    if (screen == nullptr) return kDesignDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return Valid(static_cast<UINT>(dpi));
}

// Dots per inch of the monitor; the system's where the system cannot say.
int MonitorDpi(HMONITOR monitor) {
    // shcore.dll comes with Windows 8.1 and is loaded only for this; the system folder alone is searched.
    const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (shcore == nullptr) return SystemDpi();
    const auto getDpiForMonitor =
        reinterpret_cast<GetDpiForMonitorFunction>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT dpiX = 0;
    UINT dpiY = 0;
    const bool answered = getDpiForMonitor != nullptr && monitor != nullptr &&
                          SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &dpiX, &dpiY));
    FreeLibrary(shcore);
    return answered ? Valid(dpiY) : SystemDpi();
}

}  // namespace

int Scaled(int designPixels, int dpi) { return MulDiv(designPixels, dpi, kDesignDpi); }

RECT Scaled(const RECT& design, int dpi) {
    return RECT{Scaled(design.left, dpi), Scaled(design.top, dpi), Scaled(design.right, dpi),
                Scaled(design.bottom, dpi)};
}

int WindowDpi(HWND window) {
    if (const auto getDpiForWindow = UserFunction<GetDpiForWindowFunction>("GetDpiForWindow")) {
        return Valid(getDpiForWindow(window));
    }
    return MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

void SetClientAreaSize(HWND window, int clientWidth, int clientHeight, int dpi) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    RECT rect{0, 0, clientWidth, clientHeight};
    if (const auto adjust = UserFunction<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi")) {
        adjust(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        // Without it the frames are the system's size, which is what this gives.
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    SIZE size{rect.right - rect.left, rect.bottom - rect.top};
    constexpr UINT kSizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, kSizeOnly);
    // Where the system draws a frame at another density than the window's (a dialog's title bar on Windows 10 1607),
    // the client area comes out another size: the difference is made good.
    RECT client{};
    GetClientRect(window, &client);
    if (client.right != clientWidth || client.bottom != clientHeight) {
        size.cx += clientWidth - client.right;
        size.cy += clientHeight - client.bottom;
        SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, kSizeOnly);
    }
}

int SystemMetric(int index, int dpi) {
    if (const auto forDpi = UserFunction<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi")) {
        return forDpi(index, static_cast<UINT>(dpi));
    }
    // The system's metrics are for its own density.
    return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

void KeepOwnLayout(HWND dialog) {
    if (const auto set = UserFunction<SetDialogDpiChangeBehaviorFunction>("SetDialogDpiChangeBehavior")) {
        set(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
    }
}

void KeepOwnControlLayout(HWND control) {
    if (const auto set = UserFunction<SetDialogControlDpiChangeBehaviorFunction>("SetDialogControlDpiChangeBehavior")) {
        const auto both =
            static_cast<DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS>(DCDC_DISABLE_FONT_UPDATE | DCDC_DISABLE_RELAYOUT);
        set(control, both, both);
    }
}

void ScaleFrameWithMonitor(HWND window) {
    if (const auto enable = UserFunction<EnableNonClientDpiScalingFunction>("EnableNonClientDpiScaling")) {
        enable(window);
    }
}

}  // namespace hatsol::win32
