#pragma once

// Draws a preview scene with GDI the way the CLI's SVG draws it (app/preview_style.h): white sheet, grey context, each
// solid filled with a light tint of its colour and outlined in it (a ring's hole left empty), solids that are only a
// segment as thick lines, and the hatch pieces over everything in their own colours. Line widths and marks are the
// style's sizes at 96 dots per inch, scaled to the window's density.
//
// A picture of two million pieces takes GDI seconds, which the window's thread cannot spend at once: it would not
// answer the keyboard meanwhile. So the painter works in slices of a given time, and the window answers its input
// between them. Pieces outside the picture are skipped, and a piece that lands on exactly the pixels of one already
// drawn in its colour is drawn once: at a fitted view of a fine hatch, dozens of pieces share each pixel row.

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/preview/preview_scene.h"
#include "app/preview/preview_style.h"
#include "app/preview/preview_viewport.h"

namespace hatsol::win32 {

class ScenePainter {
public:
    // The scene must stay unchanged until the picture is complete or the painter goes. size: the picture in pixels;
    // the viewport's pixel 0,0 is its top-left corner. dpi: the density of the window that shows the picture.
    ScenePainter(const app::PreviewScene& scene, const app::PreviewViewport& viewport, SIZE size, int dpi);

    // Paints on into dc (which holds the picture's bitmap, the same one every call) for about budgetMs
    // milliseconds; true when the picture is complete.
    bool PaintSlice(HDC dc, double budgetMs);

private:
    enum class Stage { Sheet, Context, Solids, SegmentSolids, Pieces, Done };

    // Segments of one colour, in the order their colours first appear, with the pixel keys drawn so far.
    struct ColorBatch {
        int32_t rgb = 0;
        std::vector<POINT> points;
        std::unordered_set<uint64_t> drawn;
    };

    bool PaintContext(HDC dc, double deadline);
    bool PaintSolids(HDC dc, double deadline);
    void PaintSegmentSolids(HDC dc);
    bool PaintPieces(HDC dc, double deadline);
    static ColorBatch& BatchFor(std::vector<ColorBatch>& batches, int32_t rgb);

    const app::PreviewScene& scene_;
    app::PreviewViewport viewport_;
    SIZE size_;
    // The style's widths and the half size of a context mark, in pixels of the picture.
    int thinLineWidth_;
    int hatchLineWidth_;
    int segmentSolidWidth_;
    LONG contextMarkHalf_;
    Stage stage_ = Stage::Sheet;
    size_t next_ = 0;  // the next item of the current stage
    std::vector<ColorBatch> segmentSolids_;
    std::vector<ColorBatch> pieces_;
};

// Paints the whole area white with the message centred in red, in the font selected into dc.
void PaintMessage(HDC dc, const RECT& area, std::string_view message);

}  // namespace hatsol::win32
