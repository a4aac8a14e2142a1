#include "app/preview_placement.h"

#include <algorithm>

namespace hatsol::app {

namespace {

// The rectangle of that size moved as little as keeps it inside the area, which must be at least as large.
ScreenRect MovedInto(int32_t left, int32_t top, ScreenSize size, const ScreenRect& area) {
    const int32_t x = std::max(area.left, std::min(left, area.right - size.width));
    const int32_t y = std::max(area.top, std::min(top, area.bottom - size.height));
    return ScreenRect{x, y, x + size.width, y + size.height};
}

}  // namespace

PreviewPlacement PlacePreview(const ScreenRect& dialog, const ScreenRect& workArea, ScreenSize preferred,
                              ScreenSize minimum) {
    // Never larger than the work area, and the minimum never above the largest size.
    const ScreenSize most{std::max(0, std::min(preferred.width, workArea.Width())),
                          std::max(0, std::min(preferred.height, workArea.Height()))};
    const ScreenSize least{std::min(minimum.width, most.width), std::min(minimum.height, most.height)};
    const int32_t roomRight = workArea.right - dialog.right;
    const int32_t roomLeft = dialog.left - workArea.left;
    const int32_t roomBelow = workArea.bottom - dialog.bottom;

    if (roomRight >= least.width) {
        const ScreenSize size{std::min(most.width, roomRight), most.height};
        return {PreviewSide::Right, MovedInto(dialog.right, dialog.top, size, workArea)};
    }
    if (roomLeft >= least.width) {
        const ScreenSize size{std::min(most.width, roomLeft), most.height};
        return {PreviewSide::Left, MovedInto(dialog.left - size.width, dialog.top, size, workArea)};
    }
    if (roomBelow >= least.height) {
        const ScreenSize size{most.width, std::min(most.height, roomBelow)};
        return {PreviewSide::Below, MovedInto(dialog.left, dialog.bottom, size, workArea)};
    }
    // No side has room: the minimum size where it reaches least deep into the dialog (right, left, below on a tie).
    const int32_t shortRight = least.width - roomRight;
    const int32_t shortLeft = least.width - roomLeft;
    const int32_t shortBelow = least.height - roomBelow;
    if (shortRight <= shortLeft && shortRight <= shortBelow) {
        return {PreviewSide::OverDialog, MovedInto(dialog.right, dialog.top, least, workArea)};
    }
    if (shortLeft <= shortBelow) {
        return {PreviewSide::OverDialog, MovedInto(dialog.left - least.width, dialog.top, least, workArea)};
    }
    return {PreviewSide::OverDialog, MovedInto(dialog.left, dialog.bottom, least, workArea)};
}

}  // namespace hatsol::app
