/*
 * Tests the preview viewport. FitViewport maps a scene box into a kWidth by kHeight pixel window,
 * centred inside a margin, with drawing y upward and pixel y downward. ZoomedAbout scales about a
 * cursor pixel and Panned shifts by pixel offsets. The checks run through PixelX/PixelY and their
 * inverses DrawingX/DrawingY.
 */
#include "app/preview/preview_viewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hatsol::app {
namespace {

constexpr double kWidth = 600.0;
constexpr double kHeight = 400.0;
// The tests hold both axes to this one pixel margin, which is taken from the width.
constexpr double kMargin = kPreviewMarginShare * kWidth;

TEST(PreviewViewport, FitsTheBoxCentredWithinTheMarginWithYUp) {
    struct Case {
        const char* name;
        SceneBox box;
    };
    const Case cases[] = {
        {"Wide", {false, -100.0, 10.0, 300.0, 60.0}},
        {"Tall", {false, 0.0, 0.0, 5.0, 90.0}},
        {"Point", {false, 7.0, 7.0, 7.0, 7.0}},
        {"Empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewViewport viewport = FitViewport(c.box, kWidth, kHeight);
        ASSERT_TRUE(std::isfinite(viewport.scale) && viewport.scale > 0.0);
        // An empty box is checked as if it were the square from 0 to 1. The zero-extent Point box
        // must still give a finite, positive scale.
        const SceneBox box = c.box.empty ? SceneBox{false, 0.0, 0.0, 1.0, 1.0} : c.box;
        const double left = viewport.PixelX(box.minX);
        const double right = viewport.PixelX(box.maxX);
        const double top = viewport.PixelY(box.maxY);
        const double bottom = viewport.PixelY(box.minY);
        EXPECT_LT(top, bottom + 1e-9);  // the drawing's top is nearer the window's top
        EXPECT_GE(left, kMargin - 1e-9);
        EXPECT_LE(right, kWidth - kMargin + 1e-9);
        EXPECT_GE(top, kMargin - 1e-9);
        EXPECT_LE(bottom, kHeight - kMargin + 1e-9);
        // Centring means the two edges sum to the window size, for example left 30 and right 570
        // in a window 600 wide.
        EXPECT_NEAR(left + right, kWidth, 1e-6);
        EXPECT_NEAR(top + bottom, kHeight, 1e-6);
    }
    // A box with extent touches the margin on its tighter side.
    const PreviewViewport wide = FitViewport({false, -100.0, 10.0, 300.0, 60.0}, kWidth, kHeight);
    // The wide box is 400 by 50. Its horizontal ratio, 400 / (600 - 2m), exceeds its vertical
    // ratio, 50 / (400 - 2m), so the width limits the scale and the left edge lands exactly on the
    // margin.
    EXPECT_NEAR(wide.PixelX(-100.0), kMargin, 1e-9);
}

TEST(PreviewViewport, ZoomKeepsThePointUnderTheCursorAndPanFollowsTheMouse) {
    const PreviewViewport fitted = FitViewport({false, 0.0, 0.0, 50.0, 20.0}, kWidth, kHeight);
    const double cursorX = 123.0;
    const double cursorY = 321.0;
    // Zooming by any factor must map this drawing point back to the cursor pixel.
    const double x = fitted.DrawingX(cursorX);
    const double y = fitted.DrawingY(cursorY);
    for (const double factor : {1.25, 0.8, 10.0}) {
        SCOPED_TRACE(factor);
        const PreviewViewport zoomed = ZoomedAbout(fitted, cursorX, cursorY, factor);
        EXPECT_DOUBLE_EQ(zoomed.scale, fitted.scale * factor);
        EXPECT_NEAR(zoomed.PixelX(x), cursorX, 1e-9);
        EXPECT_NEAR(zoomed.PixelY(y), cursorY, 1e-9);
    }
    // A pan moves every drawing point by the same pixel offsets and leaves the scale unchanged.
    const PreviewViewport panned = Panned(fitted, 15.0, -40.0);
    EXPECT_NEAR(panned.PixelX(x), cursorX + 15.0, 1e-9);
    EXPECT_NEAR(panned.PixelY(y), cursorY - 40.0, 1e-9);
    EXPECT_EQ(panned.scale, fitted.scale);
}

}  // namespace
}  // namespace hatsol::app
