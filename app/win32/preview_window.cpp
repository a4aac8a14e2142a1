#include "app/win32/preview_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/dialog/dialog_items.h"
#include "app/preview/preview_placement.h"
#include "app/win32/dpi_scaling.h"
#include "app/win32/scene_painter.h"
#include "app/win32/wide_text.h"

namespace hatsol::win32 {

namespace {

constexpr const wchar_t* kClassName = L"HatsolPreview";
// Sizes in pixels at 96 dots per inch, scaled to the window's density. The window opens at the preferred size where
// the screen has room for it, smaller down to the minimum where it has less.
constexpr app::ScreenSize kPreferredSize{600, 450};
constexpr app::ScreenSize kMinimumSize{320, 240};
constexpr int kStatusHeight = 20;
constexpr int kStatusPadding = 4;
// The scene follows the dialog once the typing has paused this long.
constexpr UINT kTypingPauseMs = 150;
constexpr UINT_PTR kTypingPauseTimer = 1;
// The painter's slices follow each other through a timer, whose message comes only when no input waits.
constexpr UINT_PTR kPaintTimer = 2;
// Short enough that a key pressed during a slice is answered well within 0.2 s.
constexpr double kSliceMs = 40.0;
// Posted by the worker's thread when a scene is ready.
constexpr UINT kSceneReadyMessage = WM_APP + 1;
// One notch of the wheel.
constexpr double kZoomPerNotch = 1.25;

POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

}  // namespace

PreviewWindow::PreviewWindow(HINSTANCE instance) : instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Double-clicks fit the scene again.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance_;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    // A second registration fails harmlessly: the class is the same.
    RegisterClassExW(&windowClass);
}

PreviewWindow::~PreviewWindow() { Close(); }

void PreviewWindow::Open(HWND owner, const jww::TJGdata& JG, std::function<app::HatchDialogValues()> readValues) {
    if (window_ != nullptr) return;
    JG_ = &JG;
    readValues_ = std::move(readValues);
    fitted_ = true;
    const RECT place = PlaceBesideOwner(owner);
    const HWND window = CreateWindowExW(
        0, kClassName, Utf8ToWide(app::kPreviewTitle).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left,
        place.top, place.right - place.left, place.bottom - place.top, owner, nullptr, instance_, this);
    if (window == nullptr) return;
    // The focus stays in the dialog, where the user goes on typing values.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
}

void PreviewWindow::Close() {
    if (window_ != nullptr) DestroyWindow(window_);
}

void PreviewWindow::ValuesChanged() {
    if (window_ != nullptr) SetTimer(window_, kTypingPauseTimer, kTypingPauseMs, nullptr);
}

RECT PreviewWindow::PlaceBesideOwner(HWND owner) const {
    RECT dialog{};
    GetWindowRect(owner, &dialog);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
    // The preview opens on the dialog's monitor, so at the dialog's density.
    const int dpi = WindowDpi(owner);
    const auto scaled = [dpi](app::ScreenSize size) {
        return app::ScreenSize{Scaled(size.width, dpi), Scaled(size.height, dpi)};
    };
    const app::ScreenRect place =
        app::PlacePreview({dialog.left, dialog.top, dialog.right, dialog.bottom},
                          {work.left, work.top, work.right, work.bottom}, scaled(kPreferredSize), scaled(kMinimumSize))
            .rect;
    return RECT{place.left, place.top, place.right, place.bottom};
}

LRESULT CALLBACK PreviewWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_NCCREATE) {
            auto* self = static_cast<PreviewWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->window_ = window;
            ScaleFrameWithMonitor(window);
        }
        auto* self = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // No exception may unwind through the system's frames. The preview is only a look ahead (memory for a
        // picture may run out, say): it closes, and the dialog goes on.
        DestroyWindow(window);
        return 0;
    }
}

LRESULT PreviewWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_SIZE:
            OnSize();
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(DpiOfChange(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_ERASEBKGND:
            // The picture covers the whole area; erasing first would only flicker.
            return 1;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_TIMER:
            if (wParam == kTypingPauseTimer) OnTimer();
            if (wParam == kPaintTimer) PaintNextSlice();
            return 0;
        case kSceneReadyMessage:
            OnSceneReady();
            return 0;
        case WM_MOUSEWHEEL:
            OnMouseWheel(wParam, lParam);
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(lParam);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(lParam);
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp();
            return 0;
        case WM_CAPTURECHANGED:
            EndDrag();
            return 0;
        case WM_LBUTTONDBLCLK:
            FitScene();
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(wParam);
            return 0;
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_NCDESTROY: {
            const HWND window = window_;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_ = nullptr;
            return DefWindowProcW(window, message, wParam, lParam);
        }
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void PreviewWindow::OnCreate() {
    dpi_ = WindowDpi(window_);
    if (!fonts_ || fonts_->Dpi() != dpi_) fonts_ = std::make_unique<WindowFonts>(dpi_);
    status_ = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, 0, 0,
                              0, 0, window_, nullptr, instance_, nullptr);
    SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->Window()), FALSE);
    const HWND window = window_;
    // Runs on the worker's thread: only a posted message may cross to the window's thread.
    controller_ =
        std::make_unique<app::PreviewController>(*JG_, [window] { PostMessageW(window, kSceneReadyMessage, 0, 0); });
    controller_->Update(readValues_());
    Refresh(true);
}

void PreviewWindow::OnDestroy() {
    KillTimer(window_, kTypingPauseTimer);
    KillTimer(window_, kPaintTimer);
    // The painter reads the controller's scene: it goes first.
    painter_.reset();
    // Stops the build in progress and joins the worker; its last posted message dies with the window.
    controller_.reset();
    picture_.reset();
    nextPicture_.reset();
    pictureValid_ = false;
    dragging_ = false;
    status_ = nullptr;
}

void PreviewWindow::OnSize() {
    RECT client{};
    GetClientRect(window_, &client);
    if (status_ != nullptr) {
        const int padding = Scaled(kStatusPadding, dpi_);
        const int height = Scaled(kStatusHeight, dpi_);
        MoveWindow(status_, padding, client.bottom - height, std::max<LONG>(client.right - 2 * padding, 0), height,
                   TRUE);
    }
    if (fitted_) FitScene();
    pictureValid_ = false;
    InvalidateRect(window_, nullptr, FALSE);
}

void PreviewWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    // The old fonts stay until the status line has taken the new one.
    const std::unique_ptr<WindowFonts> previousFonts = std::exchange(fonts_, std::make_unique<WindowFonts>(dpi_));
    if (status_ != nullptr) SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->Window()), TRUE);
    // The resizable window takes the suggested rectangle as it is; the size change lays the status line out again.
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Line widths follow the density: the picture is painted anew even when the size stayed.
    OnSize();
}

RECT PreviewWindow::PictureRect() const {
    RECT client{};
    GetClientRect(window_, &client);
    client.bottom = std::max(client.top, client.bottom - Scaled(kStatusHeight, dpi_));
    return client;
}

void PreviewWindow::OnTimer() {
    KillTimer(window_, kTypingPauseTimer);
    if (!controller_) return;
    const std::string messageBefore(controller_->Message());
    const bool sceneBefore = controller_->Scene() != nullptr;
    controller_->Update(readValues_());
    Refresh(controller_->Message() != messageBefore || (controller_->Scene() != nullptr) != sceneBefore);
}

void PreviewWindow::OnSceneReady() {
    if (!controller_ || !controller_->TakeScene()) return;
    if (fitted_) FitScene();
    Refresh(true);
}

void PreviewWindow::Refresh(bool pictureChanged) {
    if (status_ != nullptr) SetWindowTextW(status_, Utf8ToWide(controller_ ? controller_->StatusText() : "").c_str());
    if (!pictureChanged) return;
    // The scene the painter reads may be gone already.
    painter_.reset();
    pictureValid_ = false;
    const RECT picture = PictureRect();
    InvalidateRect(window_, &picture, FALSE);
}

void PreviewWindow::FitScene() {
    fitted_ = true;
    const app::PreviewScene* scene = controller_ ? controller_->Scene() : nullptr;
    const RECT picture = PictureRect();
    viewport_ = app::FitViewport(scene != nullptr ? scene->box : app::SceneBox{}, picture.right - picture.left,
                                 picture.bottom - picture.top);
    pictureValid_ = false;
    InvalidateRect(window_, &picture, FALSE);
}

void PreviewWindow::SetViewport(const app::PreviewViewport& viewport) {
    fitted_ = false;
    viewport_ = viewport;
    pictureValid_ = false;
    const RECT picture = PictureRect();
    InvalidateRect(window_, &picture, FALSE);
}

void PreviewWindow::StartPicture() {
    pictureValid_ = true;
    KillTimer(window_, kPaintTimer);
    painter_.reset();
    const RECT picture = PictureRect();
    nextPictureSize_ =
        SIZE{std::max<LONG>(picture.right - picture.left, 1), std::max<LONG>(picture.bottom - picture.top, 1)};
    const HDC screen = GetDC(window_);
    nextPicture_.reset(CreateCompatibleBitmap(screen, nextPictureSize_.cx, nextPictureSize_.cy));
    ReleaseDC(window_, screen);
    const app::PreviewScene* scene = controller_ ? controller_->Scene() : nullptr;
    if (scene != nullptr) {
        painter_ = std::make_unique<ScenePainter>(*scene, viewport_, nextPictureSize_, dpi_);
        PaintNextSlice();
        return;
    }
    const HDC memory = CreateCompatibleDC(nullptr);
    const HGDIOBJ previousBitmap = SelectObject(memory, nextPicture_.get());
    const HGDIOBJ previousFont = SelectObject(memory, fonts_->Window());
    PaintMessage(memory, RECT{0, 0, nextPictureSize_.cx, nextPictureSize_.cy},
                 controller_ ? controller_->Message() : "");
    SelectObject(memory, previousFont);
    SelectObject(memory, previousBitmap);
    DeleteDC(memory);
    picture_ = std::move(nextPicture_);
    pictureSize_ = nextPictureSize_;
    pictureOffset_ = POINT{};
}

void PreviewWindow::PaintNextSlice() {
    if (!painter_) {
        KillTimer(window_, kPaintTimer);
        return;
    }
    const HDC memory = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(memory, nextPicture_.get());
    const bool complete = painter_->PaintSlice(memory, kSliceMs);
    SelectObject(memory, previous);
    DeleteDC(memory);
    if (!complete) {
        SetTimer(window_, kPaintTimer, USER_TIMER_MINIMUM, nullptr);
        return;
    }
    KillTimer(window_, kPaintTimer);
    painter_.reset();
    picture_ = std::move(nextPicture_);
    pictureSize_ = nextPictureSize_;
    pictureOffset_ = POINT{};
    const RECT picture = PictureRect();
    InvalidateRect(window_, &picture, FALSE);
}

void PreviewWindow::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window_, &paint);
    if (!pictureValid_) StartPicture();
    const RECT picture = PictureRect();
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, picture_.get());
    const int width = picture.right - picture.left;
    const int height = picture.bottom - picture.top;
    if (!picture_) {
        PatBlt(dc, picture.left, picture.top, width, height, WHITENESS);
    } else if (dragging_ || pictureOffset_.x != 0 || pictureOffset_.y != 0 || pictureSize_.cx < width ||
               pictureSize_.cy < height) {
        // While the mouse drags, the last picture moves along, and stays where it was dropped until the new one is
        // complete. A picture of a smaller window leaves the rest white meanwhile.
        const int dx = pictureOffset_.x + (dragging_ ? dragNow_.x - dragStart_.x : 0);
        const int dy = pictureOffset_.y + (dragging_ ? dragNow_.y - dragStart_.y : 0);
        PatBlt(dc, picture.left, picture.top, width, height, WHITENESS);
        BitBlt(dc, picture.left + dx, picture.top + dy, width, height, memory, 0, 0, SRCCOPY);
    } else {
        BitBlt(dc, picture.left, picture.top, width, height, memory, 0, 0, SRCCOPY);
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
    // The strip around the status line, which the status control itself does not cover.
    RECT client{};
    GetClientRect(window_, &client);
    const RECT strip{client.left, picture.bottom, client.right, client.bottom};
    FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
    EndPaint(window_, &paint);
}

void PreviewWindow::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    POINT cursor = PointOf(lParam);  // screen coordinates for this message
    ScreenToClient(window_, &cursor);
    const double notches = static_cast<double>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
    SetViewport(app::ZoomedAbout(viewport_, cursor.x, cursor.y, std::pow(kZoomPerNotch, notches)));
}

void PreviewWindow::OnButtonDown(LPARAM lParam) {
    ::SetFocus(window_);
    SetCapture(window_);
    dragging_ = true;
    dragStart_ = PointOf(lParam);
    dragNow_ = dragStart_;
}

void PreviewWindow::OnMouseMove(LPARAM lParam) {
    if (!dragging_) return;
    dragNow_ = PointOf(lParam);
    const RECT picture = PictureRect();
    InvalidateRect(window_, &picture, FALSE);
}

void PreviewWindow::OnButtonUp() {
    // Releasing the capture ends the drag through WM_CAPTURECHANGED.
    if (dragging_) ReleaseCapture();
}

void PreviewWindow::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    const int dx = dragNow_.x - dragStart_.x;
    const int dy = dragNow_.y - dragStart_.y;
    if (dx != 0 || dy != 0) {
        pictureOffset_.x += dx;
        pictureOffset_.y += dy;
        SetViewport(app::Panned(viewport_, dx, dy));
    } else {
        const RECT picture = PictureRect();
        InvalidateRect(window_, &picture, FALSE);
    }
}

void PreviewWindow::OnKeyDown(WPARAM key) {
    if (key == VK_HOME) FitScene();
    if (key == VK_ESCAPE) Close();
}

}  // namespace hatsol::win32
