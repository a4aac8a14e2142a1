/*
 * Draws a preview scene into a device context a slice at a time, so that a caller can spread the
 * work over several calls, each bounded by a time budget. PaintSlice walks the stages in order
 * (sheet, context, solids, segment solids, pieces), and next_ holds the position within the
 * current stage so the next call resumes exactly where the last one stopped. The solids stage also
 * collects open solids into colour batches, which the segment-solids stage draws afterwards. Hatch
 * pieces are clipped to the picture, merged per colour with duplicate pixel segments dropped, and
 * drawn in batches. PaintMessage paints a red message on the sheet colour in place of a scene.
 */
#include "app/win32/scene_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/win32/dpi_scaling.h"
#include "app/win32/gdi_object.h"
#include "app/win32/wide_text.h"

namespace hatsol::win32 {

namespace {

// The look of the CLI's SVG (app/preview_style.h), in whole pixels at 96 dots per inch: GDI draws no line thinner
// than one.
constexpr int kThinnestLine = 1;
constexpr int kHatchLineWidth = static_cast<int>(app::kHatchLineWidth);
constexpr int kSegmentSolidWidth = static_cast<int>(app::kSegmentSolidWidth);
constexpr int kContextMarkHalf = static_cast<int>(app::kContextMarkHalf);
// Pixels beyond the area that still count as inside, so that lines ending at its edge are not cut short.
constexpr double kClipSlack = 2.0;
// Far enough out that a clamped vertex bends no edge visibly, near enough for GDI's coordinate range.
constexpr double kMaxPixel = 1e7;
// Pieces handed to GDI in one call.
constexpr size_t kPiecesPerCall = 16384;
constexpr COLORREF kMessageRed = RGB(255, 0, 0);

// Scene colours are packed R + 256 G + 65536 B, which is a COLORREF as it stands.
COLORREF ColorOf(int32_t rgb) { return static_cast<COLORREF>(rgb) & 0xFFFFFFu; }
constexpr COLORREF kSheet = static_cast<COLORREF>(app::kSheetRgb);

// The colour laid over white with the given strength.
COLORREF Thinned(int32_t rgb, double strength) { return ColorOf(app::ThinnedRgb(rgb, strength)); }

// Selects a GDI object into a DC for as long as it lives.
class Selection {
public:
    // Saves what SelectObject replaced and restores it on destruction. Declared after the pen or
    // brush it selects, a Selection dies first, so the object is no longer selected when its
    // handle deletes it.
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, previous_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

PenHandle MakePen(COLORREF color, int width) { return PenHandle(CreatePen(PS_SOLID, width, color)); }

// A width of the style at dpi, rounded down and at least one pixel: at 150 % a hatch line of two pixels would fill the
// gaps between the lines that the preview is there to show.
int LineWidth(int designWidth, int dpi) { return std::max(1, designWidth * dpi / kDesignDpi); }

// Clamping before rounding keeps far-off or infinite coordinates from overflowing LONG.
LONG Pixel(double value) { return static_cast<LONG>(std::lround(std::clamp(value, -kMaxPixel, kMaxPixel))); }

POINT ToPixel(const app::PreviewViewport& viewport, app::ScenePoint p) {
    return POINT{Pixel(viewport.PixelX(p.x)), Pixel(viewport.PixelY(p.y))};
}

// The part of the segment inside the box (Liang-Barsky), or false when none is.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double minX, double minY, double maxX, double maxY) {
    // Works in the segment's parameter t, from 0 at the first end to 1 at the second: edges it
    // enters raise enter, edges it leaves lower leave. Example: (-10,5) to (10,5) in the box 0..20
    // gives enter 0.5 and keeps leave at 1, so the result is (0,5) to (10,5).
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double enter = 0.0;
    double leave = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - minX, maxX - x1, y1 - minY, maxY - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: wholly outside if it starts beyond it, otherwise this edge cannot
        // cut it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        if (enter > leave) return false;
    }
    // The start goes into temporaries first, because x2 and y2 are still computed from the
    // unclipped x1 and y1.
    const double startX = x1 + enter * dx;
    const double startY = y1 + enter * dy;
    x2 = x1 + leave * dx;
    y2 = y1 + leave * dy;
    x1 = startX;
    y1 = startY;
    return true;
}

// Draws every two points as one line.
void DrawSegments(HDC dc, const std::vector<POINT>& points, COLORREF color, int width) {
    if (points.empty()) return;
    const PenHandle pen = MakePen(color, width);
    const Selection selected(dc, pen.get());
    // Every piece has two points. Integer halving ignores an odd trailing point, and each call
    // takes at most kPiecesPerCall pieces.
    const std::vector<DWORD> counts(std::min(points.size() / 2, kPiecesPerCall), 2);
    for (size_t first = 0; first < points.size() / 2; first += kPiecesPerCall) {
        const size_t count = std::min(kPiecesPerCall, points.size() / 2 - first);
        PolyPolyline(dc, points.data() + 2 * first, counts.data(), static_cast<DWORD>(count));
    }
}

// Both ends of a segment within the picture's slack, packed into one key.
uint64_t PixelKey(POINT a, POINT b) {
    // Each coordinate keeps only its low 16 bits. After clipping, coordinates lie within the slack
    // of the picture, so keys stay distinct while the picture is narrower than the int16 range.
    const auto field = [](LONG v) { return static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(v))); };
    return field(a.x) | field(a.y) << 16 | field(b.x) << 32 | field(b.y) << 48;
}

double NowMs() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    // Absolute milliseconds since an arbitrary start; only differences and comparisons against a
    // deadline matter.
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void PaintSheet(HDC dc, const RECT& area) {
    const BrushHandle sheet(CreateSolidBrush(kSheet));
    FillRect(dc, &area, sheet.get());
}

}  // namespace

ScenePainter::ScenePainter(const app::PreviewScene& scene, const app::PreviewViewport& viewport, SIZE size, int dpi)
    : scene_(scene),
      viewport_(viewport),
      size_(size),
      thinLineWidth_(LineWidth(kThinnestLine, dpi)),
      hatchLineWidth_(LineWidth(kHatchLineWidth, dpi)),
      segmentSolidWidth_(LineWidth(kSegmentSolidWidth, dpi)),
      contextMarkHalf_(Scaled(kContextMarkHalf, dpi)) {}

bool ScenePainter::PaintSlice(HDC dc, double budgetMs) {
    const double deadline = NowMs() + budgetMs;
    // The clip rectangle and fill mode set during the slice are undone by RestoreDC, so the
    // caller's DC is left as it was.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, size_.cx, size_.cy);
    // Runs stages until one reports unfinished or the deadline passes. Stages check the clock only
    // every 64 to 4096 items, so a slice can overrun its budget by that much work.
    for (bool more = true; more && stage_ != Stage::Done;) {
        bool finished = true;
        switch (stage_) {
            case Stage::Sheet:
                PaintSheet(dc, RECT{0, 0, size_.cx, size_.cy});
                break;
            case Stage::Context:
                finished = PaintContext(dc, deadline);
                break;
            case Stage::Solids:
                finished = PaintSolids(dc, deadline);
                break;
            case Stage::SegmentSolids:
                PaintSegmentSolids(dc);
                break;
            case Stage::Pieces:
                finished = PaintPieces(dc, deadline);
                break;
            case Stage::Done:
                break;
        }
        if (finished) {
            // Each stage counts its own items from zero.
            stage_ = static_cast<Stage>(static_cast<int>(stage_) + 1);
            next_ = 0;
        }
        more = finished && NowMs() < deadline;
    }
    RestoreDC(dc, saved);
    // Callers repeat with the same target until this returns true.
    return stage_ == Stage::Done;
}

bool ScenePainter::PaintContext(HDC dc, double deadline) {
    const PenHandle pen = MakePen(ColorOf(app::kContextRgb), thinLineWidth_);
    const Selection selected(dc, pen.get());
    std::vector<POINT> points;
    const size_t polylines = scene_.context.size();
    // One index runs over the polylines and then the points: with 3 polylines, next_ of 5 is
    // contextPoints[2].
    for (; next_ < polylines + scene_.contextPoints.size(); ++next_) {
        // Returning here leaves next_ on the first unpainted item, so the next slice resumes
        // there.
        if (next_ % 256 == 255 && NowMs() >= deadline) return false;
        if (next_ < polylines) {
            const app::ScenePolyline& polyline = scene_.context[next_];
            points.clear();
            for (const app::ScenePoint& p : polyline.points) points.push_back(ToPixel(viewport_, p));
            if (polyline.closed && !points.empty()) points.push_back(points.front());
            if (points.size() >= 2) Polyline(dc, points.data(), static_cast<int>(points.size()));
            continue;
        }
        const POINT center = ToPixel(viewport_, scene_.contextPoints[next_ - polylines]);
        // GDI leaves out a line's last pixel, so the +1 makes each arm cover center±half
        // inclusively.
        const POINT cross[4] = {{center.x - contextMarkHalf_, center.y},
                                {center.x + contextMarkHalf_ + 1, center.y},
                                {center.x, center.y - contextMarkHalf_},
                                {center.x, center.y + contextMarkHalf_ + 1}};
        const DWORD counts[2] = {2, 2};
        PolyPolyline(dc, cross, counts, 2);
    }
    return true;
}

bool ScenePainter::PaintSolids(HDC dc, double deadline) {
    // Even-odd filling leaves a ring's hole empty whichever way either outline runs.
    SetPolyFillMode(dc, ALTERNATE);
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (; next_ < scene_.solids.size(); ++next_) {
        if (next_ % 64 == 63 && NowMs() >= deadline) return false;
        const app::ScenePolyline& solid = scene_.solids[next_];
        // Open solids are not filled: their edges wait in segmentSolids_, which outlives the
        // slice, and are drawn as thick lines in the next stage.
        if (!solid.closed) {
            ColorBatch& batch = BatchFor(segmentSolids_, solid.rgb);
            for (size_t k = 1; k < solid.points.size(); ++k) {
                batch.points.push_back(ToPixel(viewport_, solid.points[k - 1]));
                batch.points.push_back(ToPixel(viewport_, solid.points[k]));
            }
            continue;
        }
        points.clear();
        counts.clear();
        const auto addOutline = [&](const app::ScenePolyline& outline) {
            for (const app::ScenePoint& p : outline.points) points.push_back(ToPixel(viewport_, p));
            counts.push_back(static_cast<INT>(outline.points.size()));
        };
        addOutline(solid);
        while (next_ + 1 < scene_.solids.size() && scene_.solids[next_ + 1].hole) addOutline(scene_.solids[++next_]);
        // One point draws nothing, so no brush or pen is made for it.
        if (points.size() < 2) continue;
        const BrushHandle brush(CreateSolidBrush(Thinned(solid.rgb, app::kSolidFillStrength)));
        const PenHandle pen = MakePen(Thinned(solid.rgb, app::kSolidOutlineStrength), thinLineWidth_);
        const Selection brushSelected(dc, brush.get());
        const Selection penSelected(dc, pen.get());
        PolyPolygon(dc, points.data(), counts.data(), static_cast<int>(counts.size()));
    }
    return true;
}

void ScenePainter::PaintSegmentSolids(HDC dc) {
    for (const ColorBatch& batch : segmentSolids_) {
        DrawSegments(dc, batch.points, Thinned(batch.rgb, app::kSolidOutlineStrength), segmentSolidWidth_);
    }
    // Cleared so that a later slice cannot draw these batches again.
    segmentSolids_.clear();
}

bool ScenePainter::PaintPieces(HDC dc, double deadline) {
    const double minX = -kClipSlack;
    const double minY = -kClipSlack;
    const double maxX = static_cast<double>(size_.cx) + kClipSlack;
    const double maxY = static_cast<double>(size_.cy) + kClipSlack;
    bool finished = true;
    for (; next_ < scene_.pieces.size(); ++next_) {
        // On a timeout, the pieces gathered so far are still drawn below, so partial progress
        // shows in this slice. The drawn sets survive, so later slices still skip duplicates.
        if (next_ % 4096 == 4095 && NowMs() >= deadline) {
            finished = false;
            break;
        }
        const app::ScenePiece& piece = scene_.pieces[next_];
        double x1 = viewport_.PixelX(piece.x1);
        double y1 = viewport_.PixelY(piece.y1);
        double x2 = viewport_.PixelX(piece.x2);
        double y2 = viewport_.PixelY(piece.y2);
        if (!ClipSegment(x1, y1, x2, y2, minX, minY, maxX, maxY)) continue;
        const POINT a{Pixel(x1), Pixel(y1)};
        const POINT b{Pixel(x2), Pixel(y2)};
        ColorBatch& batch = BatchFor(pieces_, piece.rgb);
        // Pieces that land on the same pixels in the same colour are drawn once: at small zoom
        // many distinct pieces collapse onto one pixel segment.
        if (!batch.drawn.insert(PixelKey(a, b)).second) continue;
        batch.points.push_back(a);
        batch.points.push_back(b);
    }
    for (ColorBatch& batch : pieces_) {
        DrawSegments(dc, batch.points, ColorOf(batch.rgb), hatchLineWidth_);
        batch.points.clear();
    }
    return finished;
}

// The returned reference is used before the next push_back into the same vector, which could move
// the batches.
ScenePainter::ColorBatch& ScenePainter::BatchFor(std::vector<ColorBatch>& batches, int32_t rgb) {
    // Pieces of one solid share a colour, so the last batch is nearly always the one.
    if (!batches.empty() && batches.back().rgb == rgb) return batches.back();
    for (ColorBatch& batch : batches) {
        if (batch.rgb == rgb) return batch;
    }
    batches.push_back(ColorBatch{rgb, {}, {}});
    return batches.back();
}

// Used in place of a scene: the whole area is repainted, and the previous text colour is restored
// afterwards.
void PaintMessage(HDC dc, const RECT& area, std::string_view message) {
    PaintSheet(dc, area);
    const std::wstring text = Utf8ToWide(message);
    RECT box = area;
    SetBkMode(dc, TRANSPARENT);
    const COLORREF previous = SetTextColor(dc, kMessageRed);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, previous);
}

}  // namespace hatsol::win32
