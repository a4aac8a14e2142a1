/*
 * Cuts a hatch line to a triangle or quadrilateral and supplies the crossing list the circular
 * solids share. Crossings go into HatchWork's qx/qy/qn in the hatch frame, where duplicates are
 * dropped. SortCrossPoints orders them by x and turns them back to drawing coordinates. The pieces
 * whose midpoints pass the inside test are then written. The callers shown reset qn to 0 before
 * adding points, and sort before emitting.
 */
#include "hatch/clip_polygon.h"

#include <array>
#include <cmath>

#include "hatch/plane_geometry.h"

namespace hatsol::hatch {

namespace {

// The common method of triangles and quadrilaterals: crossings with the edges P1-P2, P2-P3, ..., Pn-P1 in this
// order, then the pieces whose midpoints lie inside the closed polygon P1 ... Pn P1. A polygon with a non-finite
// corner is left unhatched.
void HatchPolygon(HatchWork& work, const PieceOutput& out, const HatchLineFrame& line,
                  std::span<const Point2> corners) {
    // Resetting first means every early return below leaves an empty list, so nothing is written
    // for this line.
    work.qn = 0;
    for (const Point2& corner : corners) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return;
    }
    const std::size_t count = corners.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Point2 u = corners[i];
        // The modulo closes the outline: for a triangle (count 3) the edges run 0-1, 1-2 and then
        // 2-0.
        const Point2 v = corners[(i + 1) % count];
        const SegmentCross cross = CrossSegments(line.e2x, line.e2y, line.e1x, line.e1y, u.x, u.y, v.x, v.y);
        if (cross.kind == SegmentCrossing::Within) AddCrossPoint(work, cross.point.x, cross.point.y, line.toFrame);
    }
    if (work.qn < 2) return;
    SortCrossPoints(work, line.fromFrame);
    // The work buffers are reused as the closed test polygon of count + 1 points with the first
    // corner repeated, so a quadrilateral gives 5 entries.
    work.ax.clear();
    work.ay.clear();
    for (std::size_t i = 0; i <= count; ++i) {
        work.ax.push_back(corners[i % count].x);
        work.ay.push_back(corners[i % count].y);
    }
    EmitInsidePieces(work, out, work.ax, work.ay, static_cast<int32_t>(count + 1));
}

}  // namespace

HatchLineFrame FrameOfLine(double a, double e2x, double e2y, double e1x, double e1y) {
    return {a, e2x, e2y, e1x, e1y, TurnOf(-a), TurnOf(a), DirectionOf(e2x, e2y, e1x, e1y)};
}

void AddCrossPoint(HatchWork& work, double x, double y, double a) { AddCrossPoint(work, x, y, TurnOf(-a)); }

void AddCrossPoint(HatchWork& work, double x, double y, Turn toFrame) {
    // Turning about the origin puts every point of one line on nearly the same y, so sorting by x
    // alone orders them along the line.
    const Point2 p = RotatePoint(x, y, 0.0, 0.0, toFrame);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    for (int32_t i = 0; i < work.qn; ++i) {
        if (PointsCoincide(work.qx[i], work.qy[i], p.x, p.y)) return;
    }
    // No solid yields more points than the list holds; a full list drops the point rather than overrun.
    if (work.qn >= kCrossCapacity) return;
    work.qx[work.qn] = p.x;
    work.qy[work.qn] = p.y;
    ++work.qn;
}

void SortCrossPoints(HatchWork& work, double a) { SortCrossPoints(work, TurnOf(a)); }

void SortCrossPoints(HatchWork& work, Turn fromFrame) {
    // With qn of 0 or 1 the bound qn - 1 is at most 0, so the loop does nothing.
    for (int32_t i = 0; i < work.qn - 1; ++i) {
        double smallest = work.qx[i];
        int32_t found = -1;
        for (int32_t j = i + 1; j < work.qn; ++j) {
            if (work.qx[j] < smallest) {
                smallest = work.qx[j];
                found = j;
            }
        }
        if (found >= 0) {
            SwapReals(work.qx[i], work.qx[found]);
            SwapReals(work.qy[i], work.qy[found]);
        }
    }
    // Points go back to drawing coordinates only after sorting, since the midpoint tests and Write
    // take drawing coordinates.
    for (int32_t i = 0; i < work.qn; ++i) {
        const Point2 p = RotatePoint(work.qx[i], work.qy[i], 0.0, 0.0, fromFrame);
        work.qx[i] = p.x;
        work.qy[i] = p.y;
    }
}

void EmitInsidePieces(const HatchWork& work, const PieceOutput& out, std::span<const double> ax,
                      std::span<const double> ay, int32_t n) {
    EmitPiecesWhere(work, out,
                    [&](double mx, double my) { return PointInPolygon(n, ax, ay, mx, my) == PolygonSide::Inside; });
}

void HatchTriangle(HatchWork& work, const PieceOutput& out, const HatchLineFrame& line, const TriangleSolid& solid) {
    HatchPolygon(work, out, line, solid.corners);
}

void HatchQuad(HatchWork& work, const PieceOutput& out, const HatchLineFrame& line, const QuadrilateralSolid& solid) {
    HatchPolygon(work, out, line, solid.corners);
}

}  // namespace hatsol::hatch
