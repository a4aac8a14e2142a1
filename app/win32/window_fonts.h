#pragma once

// The fonts of one window at one screen density: the window's own font and the Japanese font of the main dialog's
// Edit buttons, at their design sizes scaled to the density. Each window object owns the set for the density it
// stands at, makes a new set when it moves to a monitor of another density and frees the old one only after its
// controls have taken the new fonts.

#include <windows.h>

#include "app/win32/control_table.h"
#include "app/win32/gdi_object.h"

namespace hatsol::win32 {

class WindowFonts {
public:
    explicit WindowFonts(int dpi);

    WindowFonts(const WindowFonts&) = delete;
    WindowFonts& operator=(const WindowFonts&) = delete;

    // The density the fonts are made for.
    int Dpi() const { return dpi_; }
    // The windows' own font: Tahoma, 13 pixels character height at 96 dots per inch.
    HFONT Window() const { return window_.get(); }
    // The font a control of the layout table asks for.
    HFONT For(ControlFont font) const;

private:
    int dpi_;
    FontHandle window_;
    // The Japanese fixed-pitch font of the main dialog's Edit buttons: "ＭＳ ゴシック", 12 pixels at 96 dots per inch.
    FontHandle editButton_;
};

}  // namespace hatsol::win32
