#pragma once

// The fonts of the program's windows, made once at start-up and shared by every window: the dialogs, the list
// editor, the progress window and the preview. The object must outlive every window that uses them, since their
// controls hold the handles; wWinMain makes it before the main window and frees it after.

#include <windows.h>

#include "app/win32/control_table.h"
#include "app/win32/gdi_object.h"

namespace hatsol::win32 {

class WindowFonts {
public:
    WindowFonts();

    WindowFonts(const WindowFonts&) = delete;
    WindowFonts& operator=(const WindowFonts&) = delete;

    // The windows' own font: Tahoma, 13 pixels character height.
    HFONT Window() const { return window_.get(); }
    // The font a control of the layout table asks for.
    HFONT For(ControlFont font) const;

private:
    FontHandle window_;
    // The Japanese fixed-pitch font of the main dialog's Edit buttons: "ＭＳ ゴシック", 12 pixels.
    FontHandle editButton_;
};

}  // namespace hatsol::win32
