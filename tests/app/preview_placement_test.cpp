/*
 * Tests PlacePreview, which sets the preview window beside a dialog inside a monitor's work area.
 * It tries the right side, then the left, then below, and otherwise covers part of the dialog. Its
 * size is cut down from the preferred size as far as the minimum to fit, and it is shifted to stay
 * in the work area. A table pins exact rectangles, and a randomized test checks these rules over
 * 20000 rounds.
 */
#include "app/preview/preview_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace hatsol::app {
namespace {

constexpr ScreenRect kScreen{0, 0, 1024, 768};
constexpr ScreenSize kPreferred{600, 450};
constexpr ScreenSize kMinimum{320, 240};

// Strict comparisons: rectangles that only share an edge, such as a preview whose left is the
// dialog's right, do not overlap.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(PreviewPlacement, TakesTheFirstSideWithRoomAsLargeAsItAllows) {
    struct Case {
        const char* name;
        ScreenRect work;
        ScreenRect dialog;
        PreviewSide side;
        ScreenRect rect;
    };
    // The main dialog at its first place on a 1024 x 768 screen leaves 451 pixels on its right.
    const Case cases[] = {
        {"NarrowedOnTheRight", kScreen, {50, 50, 573, 361}, PreviewSide::Right, {573, 50, 1024, 500}},
        {"FullSizeOnTheRight", {0, 0, 1920, 1080}, {100, 100, 623, 411}, PreviewSide::Right, {623, 100, 1223, 550}},
        {"MovedUpToStayOnTheScreen", kScreen, {50, 500, 573, 760}, PreviewSide::Right, {573, 318, 1024, 768}},
        {"LeftWhenTheRightIsFull", kScreen, {480, 50, 1003, 361}, PreviewSide::Left, {0, 50, 480, 500}},
        {"BelowWhenNeitherSideHasRoom", kScreen, {200, 50, 900, 400}, PreviewSide::Below, {200, 400, 800, 768}},
        {"LeftOnMonitor2", {-1280, 0, 0, 1024}, {-600, 100, -77, 411}, PreviewSide::Left, {-1200, 100, -600, 550}},
        // No side has room: the corner below on the right covers the least of the dialog.
        {"OverWhereItCoversLeast", kScreen, {50, 50, 833, 600}, PreviewSide::OverDialog, {704, 528, 1024, 768}},
        {"WorkAreaBelowMinimum", {0, 0, 300, 200}, {0, 0, 200, 150}, PreviewSide::OverDialog, {0, 0, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewPlacement placement = PlacePreview(c.dialog, c.work, kPreferred, kMinimum);
        EXPECT_EQ(placement.side, c.side);
        EXPECT_EQ(placement.rect, c.rect);
    }
}

// Random monitors, dialogs and sizes: the preview stays in the work area at a size between the minimum and the
// preferred size, and covers the dialog only when no side has room for the minimum size.
TEST(PreviewPlacement, StaysInTheWorkAreaAndOffTheDialogWheneverASideHasRoom) {
    // The seed is printed through SCOPED_TRACE, so a failing round can be rerun with the same
    // numbers.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto between = [&random](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    for (int round = 0; round < 20000; ++round) {
        const int32_t workLeft = between(-4000, 4000);
        const int32_t workTop = between(-3000, 3000);
        const ScreenRect work{workLeft, workTop, workLeft + between(200, 4000), workTop + between(150, 3000)};
        // Dialogs may start up to 600 pixels left of and 400 above the work area and reach past
        // it, so the partly-off-screen cases are covered.
        const int32_t dialogLeft = between(work.left - 600, work.right);
        const int32_t dialogTop = between(work.top - 400, work.bottom);
        const ScreenRect dialog{dialogLeft, dialogTop, dialogLeft + between(200, 2000), dialogTop + between(150, 1200)};
        const ScreenSize minimum{between(100, 800), between(80, 600)};
        const ScreenSize preferred{minimum.width + between(0, 1500), minimum.height + between(0, 1000)};

        const PreviewPlacement placement = PlacePreview(dialog, work, preferred, minimum);
        const ScreenRect& rect = placement.rect;
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_GE(rect.left, work.left);
        ASSERT_GE(rect.top, work.top);
        ASSERT_LE(rect.right, work.right);
        ASSERT_LE(rect.bottom, work.bottom);
        ASSERT_LE(rect.Width(), preferred.width);
        ASSERT_LE(rect.Height(), preferred.height);
        // A work area smaller than the minimum caps the least size, as in the
        // "WorkAreaBelowMinimum" case.
        ASSERT_GE(rect.Width(), std::min(minimum.width, work.Width()));
        ASSERT_GE(rect.Height(), std::min(minimum.height, work.Height()));

        const int32_t leastWidth = std::min(minimum.width, work.Width());
        const int32_t leastHeight = std::min(minimum.height, work.Height());
        const bool roomRight = work.right - dialog.right >= leastWidth;
        const bool roomLeft = dialog.left - work.left >= leastWidth;
        const bool roomBelow = work.bottom - dialog.bottom >= leastHeight;
        // The expected side is worked out independently in the same order PlacePreview is held to:
        // right, left, below, then over the dialog.
        const PreviewSide expected = roomRight   ? PreviewSide::Right
                                     : roomLeft  ? PreviewSide::Left
                                     : roomBelow ? PreviewSide::Below
                                                 : PreviewSide::OverDialog;
        ASSERT_EQ(placement.side, expected);
        // Overlap with the dialog is allowed only when no side has room.
        if (expected != PreviewSide::OverDialog) {
            ASSERT_FALSE(Overlap(rect, dialog));
        }
    }
}

}  // namespace
}  // namespace hatsol::app
