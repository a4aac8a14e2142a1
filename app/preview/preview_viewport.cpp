#include "app/preview/preview_viewport.h"

#include <algorithm>

namespace hatsol::app {

namespace {

// Zooming stops here: far beyond any useful view, and before the scale can overflow or vanish.
constexpr double kMinScale = 1e-12;
constexpr double kMaxScale = 1e12;

}  // namespace

PreviewViewport FitViewport(const SceneBox& box, double width, double height) {
    const SceneBox fitted = box.empty ? SceneBox{false, 0.0, 0.0, 1.0, 1.0} : box;
    double dx = fitted.maxX - fitted.minX;
    double dy = fitted.maxY - fitted.minY;
    // A single point has no size to fit: show a unit square around it rather than an endless zoom.
    if (dx < kMinPreviewExtent && dy < kMinPreviewExtent) {
        dx = 1.0;
        dy = 1.0;
    }
    dx = std::max(dx, kMinPreviewExtent);
    dy = std::max(dy, kMinPreviewExtent);
    const double margin = kPreviewMarginShare * std::max(width, height);
    const double usableWidth = std::max(width - 2 * margin, 1.0);
    const double usableHeight = std::max(height - 2 * margin, 1.0);
    PreviewViewport viewport;
    viewport.scale = std::clamp(std::min(usableWidth / dx, usableHeight / dy), kMinScale, kMaxScale);
    const double centerX = fitted.minX + (fitted.maxX - fitted.minX) / 2;
    const double centerY = fitted.minY + (fitted.maxY - fitted.minY) / 2;
    viewport.left = centerX - width / 2 / viewport.scale;
    viewport.top = centerY + height / 2 / viewport.scale;
    return viewport;
}

PreviewViewport ZoomedAbout(const PreviewViewport& viewport, double pixelX, double pixelY, double factor) {
    const double x = viewport.DrawingX(pixelX);
    const double y = viewport.DrawingY(pixelY);
    PreviewViewport zoomed;
    zoomed.scale = std::clamp(viewport.scale * factor, kMinScale, kMaxScale);
    zoomed.left = x - pixelX / zoomed.scale;
    zoomed.top = y + pixelY / zoomed.scale;
    return zoomed;
}

PreviewViewport Panned(const PreviewViewport& viewport, double dx, double dy) {
    PreviewViewport panned = viewport;
    panned.left -= dx / viewport.scale;
    panned.top += dy / viewport.scale;
    return panned;
}

}  // namespace hatsol::app
