#pragma once

// The screen's pixel density. Every window is designed in pixels at 96 dots per inch (100 %) and laid out for the
// density of the monitor it stands on; Scaled is the one function that turns a design length into pixels there.
//
// The functions that tell a window's own density came with later Windows versions (a monitor's density with Windows
// 8.1, the per-window functions with Windows 10 1607, the dialog functions with 1703). They are looked up when
// called, so that the program still runs where they are missing: there the next older answer is taken, down to the
// system's density.

#include <windows.h>

namespace hatsol::win32 {

// The density the layout is designed at.
constexpr int kDesignDpi = 96;

// A length of the design in pixels at dpi, rounded to the nearest pixel.
int Scaled(int designPixels, int dpi);

// A rectangle of the design at dpi. Each edge is scaled on its own, so that rectangles that meet in the design still
// meet on the screen.
RECT Scaled(const RECT& design, int dpi);

// Dots per inch of the monitor the window stands on; the system's where the system cannot say (Windows 8 and older,
// where every window has the system's density).
int WindowDpi(HWND window);

// Sizes the window so that its client area is clientWidth × clientHeight pixels, with the frame it has at dpi. The
// window keeps its place.
void SetClientAreaSize(HWND window, int clientWidth, int clientHeight, int dpi);

// A system metric (GetSystemMetrics) as it is at dpi.
int SystemMetric(int index, int dpi);

// The new density that WM_DPICHANGED brings.
inline int DpiOfChange(WPARAM wParam) { return HIWORD(wParam); }

// Turns off the dialog manager's own rescaling of a dialog and of its controls on a change of density: it would
// scale the dialog template, which holds no controls here, and fight the layout that the window object makes.
void KeepOwnLayout(HWND dialog);
void KeepOwnControlLayout(HWND control);

// Lets the system scale the title bar and frame of a top-level window where the system scales per monitor but not
// yet the frames by itself (Windows 10 1607). Called at WM_NCCREATE; does nothing on other systems.
void ScaleFrameWithMonitor(HWND window);

}  // namespace hatsol::win32
