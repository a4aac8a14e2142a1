#pragma once

// Cutting one hatch line to one triangle or quadrilateral solid, and the crossing-list machinery that the
// circular solids share: collect the points where the line crosses the edges, order them along the line, and
// write each piece between neighbouring points whose midpoint lies inside.
#include <cmath>
#include <cstdint>
#include <span>

#include "hatch/hatch_work.h"
#include "hatch/plane_geometry.h"
#include "hatch/solid_shape.h"

namespace hatsol::hatch {

// One hatch line with the trigonometry that every solid on it shares: the turn into the hatch frame (by -a), the
// turn back (by a) and the direction from E2 to E1 that the circle crossings take.
struct HatchLineFrame {
    double a = 0.0;
    double e2x = 0.0;
    double e2y = 0.0;
    double e1x = 0.0;
    double e1y = 0.0;
    Turn toFrame;
    Turn fromFrame;
    LineDirection direction;
};

// The frame of the hatch line from E2 (forward end) to E1 (backward end) with direction a.
HatchLineFrame FrameOfLine(double a, double e2x, double e2y, double e1x, double e1y);

// Adds (x, y) to the crossing list, held in the hatch frame (turned by -a about the origin, so every hatch line
// runs along increasing x), unless a point already listed coincides within kCoincidenceTolerance in each coordinate. A
// line through a corner meets both edges there; this drops the second copy. A non-finite point is never listed.
void AddCrossPoint(HatchWork& work, double x, double y, double a);
// The same with the turn into the hatch frame (TurnOf(-a)) worked out before.
void AddCrossPoint(HatchWork& work, double x, double y, Turn toFrame);

// Orders the crossing list by x in the hatch frame (selection sort; the first of equal values stays first) and
// turns every point back into drawing coordinates.
void SortCrossPoints(HatchWork& work, double a);
// The same with the turn back (TurnOf(a)) worked out before.
void SortCrossPoints(HatchWork& work, Turn fromFrame);

// Writes every piece between neighbouring crossing points whose midpoint ((x1 + x2) / 2, (y1 + y2) / 2) the
// predicate accepts, in list order. A piece with a non-finite end is never written.
template <typename MidpointInside>
void EmitPiecesWhere(const HatchWork& work, const PieceOutput& out, MidpointInside inside) {
    for (int32_t i = 0; i + 1 < work.qn; ++i) {
        const double x1 = work.qx[i];
        const double y1 = work.qy[i];
        const double x2 = work.qx[i + 1];
        const double y2 = work.qy[i + 1];
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) continue;
        if (inside((x1 + x2) / 2.0, (y1 + y2) / 2.0)) out.Write(x1, y1, x2, y2);
    }
}

// Writes every piece between neighbouring crossing points whose midpoint PointInPolygon finds inside the first n
// entries of the polygon. Midpoints on the polygon or outside write nothing; so does a piece with a non-finite
// end.
void EmitInsidePieces(const HatchWork& work, const PieceOutput& out, std::span<const double> ax,
                      std::span<const double> ay, int32_t n);

// Hatches the triangle with the line. A triangle with a non-finite corner is left unhatched.
void HatchTriangle(HatchWork& work, const PieceOutput& out, const HatchLineFrame& line, const TriangleSolid& solid);

// Hatches the quadrilateral with the line (corners in record order; concave and self-crossing ones included). A
// quadrilateral with a non-finite corner is left unhatched.
void HatchQuad(HatchWork& work, const PieceOutput& out, const HatchLineFrame& line, const QuadrilateralSolid& solid);

}  // namespace hatsol::hatch
