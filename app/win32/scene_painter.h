#pragma once

// Draws a preview scene with GDI the way the CLI's SVG draws it: white sheet, grey context, each solid filled with a
// light tint of its colour and outlined in it (a ring's hole left empty), solids that are only a segment as thick
// lines, and the hatch pieces over everything in their own colours. Only what falls into the area is drawn, so a
// zoomed view of two million pieces stays quick.

#include <windows.h>

#include <string_view>

#include "app/preview_scene.h"
#include "app/preview_viewport.h"

namespace hatsol::win32 {

// Paints the whole area: the sheet, then the scene through the viewport, whose pixel 0,0 is the area's top-left.
void PaintScene(HDC dc, const RECT& area, const app::PreviewScene& scene, const app::PreviewViewport& viewport);

// Paints the whole area white with the message centred in red, in the font selected into dc.
void PaintMessage(HDC dc, const RECT& area, std::string_view message);

}  // namespace hatsol::win32
