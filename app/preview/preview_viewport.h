#pragma once

// Where the preview window shows the drawing: a scale and the drawing point at the window's top-left corner, with
// y up in the drawing as in Jw_cad and down on the screen. Fitting, zooming about a point and panning give new
// viewports; nothing here knows the window.

#include "app/preview/preview_scene.h"
#include "app/preview/preview_style.h"

namespace hatsol::app {

struct PreviewViewport {
    double scale = 1.0;  // pixels per drawing unit
    double left = 0.0;   // drawing x at the window's left edge
    double top = 0.0;    // drawing y at the window's top edge

    double PixelX(double x) const { return (x - left) * scale; }
    double PixelY(double y) const { return (top - y) * scale; }
    double DrawingX(double pixelX) const { return left + pixelX / scale; }
    double DrawingY(double pixelY) const { return top - pixelY / scale; }
    bool operator==(const PreviewViewport&) const = default;
};

// The box as large as fits into width × height pixels less the margin (kPreviewMarginShare), centred. An empty box
// counts as the unit square at the origin and a single point as the unit square around it; a box that is only a line
// fits its length.
PreviewViewport FitViewport(const SceneBox& box, double width, double height);

// Zoomed by factor (above 1 enlarges) so that the drawing point under the pixel stays under it.
PreviewViewport ZoomedAbout(const PreviewViewport& viewport, double pixelX, double pixelY, double factor);

// Moved so that the drawing follows the mouse by dx, dy pixels.
PreviewViewport Panned(const PreviewViewport& viewport, double dx, double dy);

}  // namespace hatsol::app
