#include "app/preview/preview_placement.h"

#include <algorithm>

namespace hatsol::app {

namespace {

// The rectangle of that size moved as little as keeps it inside the area, which must be at least as large.
ScreenRect MovedInto(int32_t left, int32_t top, ScreenSize size, const ScreenRect& area) {
    const int32_t x = std::max(area.left, std::min(left, area.right - size.width));
    const int32_t y = std::max(area.top, std::min(top, area.bottom - size.height));
    return ScreenRect{x, y, x + size.width, y + size.height};
}

// The area of the dialog that the rectangle covers.
int64_t Covered(const ScreenRect& rect, const ScreenRect& dialog) {
    const int64_t width = std::min(rect.right, dialog.right) - std::max(rect.left, dialog.left);
    const int64_t height = std::min(rect.bottom, dialog.bottom) - std::max(rect.top, dialog.top);
    return width > 0 && height > 0 ? width * height : 0;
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
    // No side has room: the minimum size where it covers the least of the dialog. That place has each edge on an edge
    // of the work area or of the dialog; on a tie the earlier in this order wins, so beside the dialog comes first.
    const int32_t lefts[] = {dialog.right, dialog.left - least.width, workArea.right - least.width, workArea.left};
    const int32_t tops[] = {dialog.top, dialog.bottom, workArea.bottom - least.height, workArea.top};
    PreviewPlacement best{PreviewSide::OverDialog, MovedInto(lefts[0], tops[0], least, workArea)};
    int64_t leastCovered = Covered(best.rect, dialog);
    for (const int32_t left : lefts) {
        for (const int32_t top : tops) {
            const ScreenRect rect = MovedInto(left, top, least, workArea);
            const int64_t covered = Covered(rect, dialog);
            if (covered < leastCovered) {
                best.rect = rect;
                leastCovered = covered;
            }
        }
    }
    return best;
}

}  // namespace hatsol::app
