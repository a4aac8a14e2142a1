#pragma once

// The preview window: a resizable window beside the main dialog that shows the hatch the dialog's values would
// give. It only draws and forwards: what it shows, and when a new scene is computed, is PreviewController's.
// The wheel zooms about the cursor, dragging pans, a double-click or Home fits the scene again, Esc closes it. Its
// status line, fonts and line widths follow the density of the monitor it stands on.

#include <windows.h>

#include <functional>
#include <memory>

#include "app/preview/preview_controller.h"
#include "app/preview/preview_viewport.h"
#include "app/run/hatch_settings.h"
#include "app/win32/gdi_object.h"
#include "app/win32/scene_painter.h"
#include "app/win32/window_fonts.h"
#include "jww/jgdata.h"

namespace hatsol::win32 {

class PreviewWindow {
public:
    explicit PreviewWindow(HINSTANCE instance);
    ~PreviewWindow();

    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // Opens the window beside owner where its monitor has room (app::PlacePreview), without taking the focus from it,
    // and shows the scene of the values readValues gives. JG is only read and must stay unchanged until Close.
    void Open(HWND owner, const jww::TJGdata& JG, std::function<app::HatchDialogValues()> readValues);
    // Closes the window and waits for a build in progress to stop. Does nothing when it is not open.
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // A value of the dialog changed: the scene follows once the typing pauses.
    void ValuesChanged();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    void OnSize();
    void OnDpiChanged(int dpi, const RECT& suggested);
    void OnPaint();
    void OnTimer();
    void OnSceneReady();
    void OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnButtonDown(LPARAM lParam);
    void OnMouseMove(LPARAM lParam);
    void OnButtonUp();
    void OnKeyDown(WPARAM key);
    void OnDestroy();

    void Refresh(bool pictureChanged);
    void EndDrag();
    void FitScene();
    void SetViewport(const app::PreviewViewport& viewport);
    RECT PictureRect() const;
    void StartPicture();
    void PaintNextSlice();
    RECT PlaceBesideOwner(HWND owner) const;

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND status_ = nullptr;
    int dpi_ = 0;
    // The fonts for dpi_; they go after the status line.
    std::unique_ptr<WindowFonts> fonts_;
    const jww::TJGdata* JG_ = nullptr;
    std::function<app::HatchDialogValues()> readValues_;
    std::unique_ptr<app::PreviewController> controller_;

    app::PreviewViewport viewport_;
    bool fitted_ = true;  // the view follows the window's size until the user zooms or pans
    // The picture on screen, copied to it on every paint, and the next one while the painter works on it in
    // slices; the next one takes the screen's place when it is complete.
    BitmapHandle picture_;
    SIZE pictureSize_{};
    POINT pictureOffset_{};  // where the picture on screen stands while a panned one is painted
    BitmapHandle nextPicture_;
    SIZE nextPictureSize_{};
    std::unique_ptr<ScenePainter> painter_;
    bool pictureValid_ = false;  // false: a new picture is due at the next paint
    bool dragging_ = false;
    POINT dragStart_{};
    POINT dragNow_{};
};

}  // namespace hatsol::win32
