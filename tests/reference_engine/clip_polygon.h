#pragma once

// Cutting one hatch line to one triangle or quadrilateral solid, and the crossing-list machinery that the
// circular solids share: collect the points where the line crosses the outline, order them along the line, and
// write each piece between neighbouring points whose midpoint lies inside.
#include <cmath>
#include <cstdint>
#include <span>

#include "tests/reference_engine/hatch_work.h"

namespace reference_engine {

// Adds (x, y) to the crossing list, held in the hatch frame (turned by -a about the origin, so every hatch line
// runs along increasing x), unless a point already listed coincides within 1e-10 in each coordinate. A line
// through a corner meets both edges there; this drops the second copy. A non-finite point is never listed.
void AddCrossPoint(HatchWork& work, double x, double y, double a);

// Orders the crossing list by x in the hatch frame (selection sort; the first of equal values stays first) and
// turns every point back into drawing coordinates.
void SortCrossPoints(HatchWork& work, double a);

// Writes every piece between neighbouring crossing points whose midpoint ((x1 + x2) / 2, (y1 + y2) / 2) the
// predicate accepts, in list order. A piece with a non-finite end is never written.
template <typename MidpointInside>
void EmitPiecesWhere(const HatchWork& work, PieceWriter& writer, int32_t colour, MidpointInside inside) {
    for (int32_t i = 0; i + 1 < work.qn; ++i) {
        const double x1 = work.qx[i];
        const double y1 = work.qy[i];
        const double x2 = work.qx[i + 1];
        const double y2 = work.qy[i + 1];
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) continue;
        if (inside((x1 + x2) / 2.0, (y1 + y2) / 2.0)) writer.WritePiece(colour, x1, y1, x2, y2);
    }
}

// Writes every piece between neighbouring crossing points whose midpoint PointInPolygon finds inside the first n
// entries of the outline. Midpoints on the outline or outside write nothing; so does a piece with a non-finite
// end.
void EmitInsidePieces(const HatchWork& work, PieceWriter& writer, int32_t colour, std::span<const double> ax,
                      std::span<const double> ay, int32_t n);

// Hatches the triangle P1 P2 P3 with the line from E2 (forward end) to E1 (backward end). A triangle with a
// non-finite corner is left unhatched.
void HatchTriangle(HatchWork& work, PieceWriter& writer, int32_t colour, double a, double e2x, double e2y, double e1x,
                   double e1y, double x1, double y1, double x2, double y2, double x3, double y3);

// Hatches the quadrilateral P1 P2 P3 P4 (corners in record order; concave and self-crossing ones included).
void HatchQuad(HatchWork& work, PieceWriter& writer, int32_t colour, double a, double e2x, double e2y, double e1x,
               double e1y, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);

}  // namespace reference_engine
