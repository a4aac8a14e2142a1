/*
 * Cuts one hatch line against a triangle or quadrilateral and supplies the crossing-list steps
 * that the circular solids reuse. Edge crossings go through AddCrossPoint, which stores them in
 * the hatch frame; SortCrossPoints then orders them along the line and turns them back;
 * EmitInsidePieces writes the pieces whose midpoints fall inside the outline. These calls must
 * come in that order, since qx and qy change frame inside SortCrossPoints, and each hatch call
 * resets qn before collecting.
 */
#include "tests/reference_engine/clip_polygon.h"

#include <array>
#include <cmath>

#include "tests/reference_engine/plane_geometry.h"

namespace reference_engine {

namespace {

bool AllFinite(std::span<const Point2> corners) {
    for (const Point2& p : corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    return true;
}

// The common method of triangles and quadrilaterals: crossings with the edges P1-P2, P2-P3, ..., Pn-P1 in this
// order, then the pieces whose midpoints lie inside the closed outline P1 ... Pn P1.
void HatchPolygon(HatchWork& work, PieceWriter& writer, int32_t colour, double a, double e2x, double e2y, double e1x,
                  double e1y, std::span<const Point2> corners) {
    // Reset first, so that an early return leaves an empty list rather than the crossings of the
    // previous solid.
    work.qn = 0;
    if (!AllFinite(corners)) return;
    const std::size_t count = corners.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Point2 u = corners[i];
        // The modulo closes the polygon: for a triangle the last edge is P3-P1.
        const Point2 v = corners[(i + 1) % count];
        const SegmentCross cross = CrossSegments(e2x, e2y, e1x, e1y, u.x, u.y, v.x, v.y);
        if (cross.kind == SegmentCrossing::Within) AddCrossPoint(work, cross.point.x, cross.point.y, a);
    }
    // Fewer than two crossings bound no piece, so the outline is not even built.
    if (work.qn < 2) return;
    SortCrossPoints(work, a);
    work.ax.clear();
    work.ay.clear();
    // count + 1 points with the first repeated at the end, so the outline handed to PointInPolygon
    // is closed.
    for (std::size_t i = 0; i <= count; ++i) {
        work.ax.push_back(corners[i % count].x);
        work.ay.push_back(corners[i % count].y);
    }
    EmitInsidePieces(work, writer, colour, work.ax, work.ay, static_cast<int32_t>(count + 1));
}

}  // namespace

void AddCrossPoint(HatchWork& work, double x, double y, double a) {
    const Point2 p = RotatePoint(x, y, 0.0, 0.0, -a);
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

void SortCrossPoints(HatchWork& work, double a) {
    for (int32_t i = 0; i < work.qn - 1; ++i) {
        double smallest = work.qx[i];
        // found stays -1 unless a strictly smaller x turns up, so no swap is made and equal values
        // keep their order.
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
    // Turning back by +a restores drawing coordinates, which the midpoint tests and the written
    // pieces use.
    for (int32_t i = 0; i < work.qn; ++i) {
        const Point2 p = RotatePoint(work.qx[i], work.qy[i], 0.0, 0.0, a);
        work.qx[i] = p.x;
        work.qy[i] = p.y;
    }
}

void EmitInsidePieces(const HatchWork& work, PieceWriter& writer, int32_t colour, std::span<const double> ax,
                      std::span<const double> ay, int32_t n) {
    EmitPiecesWhere(work, writer, colour,
                    [&](double mx, double my) { return PointInPolygon(n, ax, ay, mx, my) == PolygonSide::Inside; });
}

void HatchTriangle(HatchWork& work, PieceWriter& writer, int32_t colour, double a, double e2x, double e2y, double e1x,
                   double e1y, double x1, double y1, double x2, double y2, double x3, double y3) {
    const std::array<Point2, 3> corners{{{x1, y1}, {x2, y2}, {x3, y3}}};
    HatchPolygon(work, writer, colour, a, e2x, e2y, e1x, e1y, corners);
}

void HatchQuad(HatchWork& work, PieceWriter& writer, int32_t colour, double a, double e2x, double e2y, double e1x,
               double e1y, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    const std::array<Point2, 4> corners{{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}};
    HatchPolygon(work, writer, colour, a, e2x, e2y, e1x, e1y, corners);
}

}  // namespace reference_engine
