#pragma once

// Where the preview window opens: beside the main dialog, where the user sees both while typing values. Screen
// rectangles are in pixels; nothing here knows a window.

#include <cstdint>

namespace hatsol::app {

// A rectangle on the screen: left and top inside, right and bottom just outside.
struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const ScreenRect&) const = default;
};

struct ScreenSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The side of the dialog the preview opens at.
enum class PreviewSide { Right, Left, Below, OverDialog };

struct PreviewPlacement {
    PreviewSide side = PreviewSide::Right;
    ScreenRect rect;
};

// The place of the preview for a dialog on a monitor with the given work area. The first side with room for the
// minimum size (right, then left, then below) takes it, as large as the room there allows up to the preferred size;
// beside the dialog its top is the dialog's, below it its left edge is, each moved as little as keeps it in the work
// area. Only when no side has room does it overlap the dialog: at the minimum size, where in the work area it covers
// the least of the dialog. A work area smaller than the minimum size gets the preview at the work area's size. The
// preview never leaves the work area.
PreviewPlacement PlacePreview(const ScreenRect& dialog, const ScreenRect& workArea, ScreenSize preferred,
                              ScreenSize minimum);

}  // namespace hatsol::app
