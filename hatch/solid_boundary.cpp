/*
 * Turns a solid shape into the line, arc and circle records of its outline. Polygons are walked
 * corner by corner. Circular and ring solids take their points and angles from CircularGeometryOf
 * and RingGeometryOf, so each record matches what the clipping used. Angles are turned into
 * degrees only when a record is made.
 */
#include "hatch/solid_boundary.h"

#include "util/overloaded.h"

namespace hatsol::hatch {

namespace {

BoundaryLine Edge(Point2 from, Point2 to) { return {from.x, from.y, to.x, to.y}; }

// The arc from the parameter s over da (either way round) as a counter-clockwise arc record.
BoundaryArc ArcOver(double cx, double cy, double r, double he, double ka, double s, double da) {
    // A negative sweep is turned round: with s = 1 and da = -0.5 the record runs from 0.5 to 1
    // radian, the same points traced counter-clockwise.
    const double from = da < 0.0 ? s + da : s;
    const double to = da < 0.0 ? s : s + da;
    return {cx, cy, r, from * kDegreesPerRadian, to * kDegreesPerRadian, he, ka * kDegreesPerRadian};
}

// The whole curve: a circle record where one suffices, else an arc record all the way round.
BoundaryRecord WholeCurve(double cx, double cy, double r, double he, double ka) {
    // The comparison is exact: a flatness only near 1, or a tilt only near 0, still gives a 0 to
    // 360 arc record.
    if (he == 1.0 && ka == 0.0) return BoundaryCircle{cx, cy, r};
    return BoundaryArc{cx, cy, r, 0.0, 360.0, he, ka * kDegreesPerRadian};
}

std::vector<BoundaryRecord> CircularBoundary(const CircularSolid& solid) {
    const CircularGeometry g = CircularGeometryOf(solid);
    // A whole curve has no ends, so no sides follow it; every other form starts with its arc.
    if (g.form == CircularForm::WholeCurve) return {WholeCurve(g.cx, g.cy, g.cr, g.he, g.ka)};
    std::vector<BoundaryRecord> records{ArcOver(g.cx, g.cy, g.cr, g.he, g.ka, g.s, g.da)};
    const Point2 centre{g.cx, g.cy};
    switch (g.form) {
        case CircularForm::Sector:
            records.push_back(Edge(centre, g.a));
            records.push_back(Edge(centre, g.b));
            break;
        case CircularForm::Segment:
            records.push_back(Edge(g.a, g.b));
            break;
        case CircularForm::CornerRegion:
            records.push_back(Edge(g.apex, g.a));
            records.push_back(Edge(g.apex, g.b));
            break;
        case CircularForm::WholeCurve:
            break;
    }
    return records;
}

std::vector<BoundaryRecord> RingBoundary(const RingSolid& solid) {
    const RingGeometry g = RingGeometryOf(solid);
    // A full ring is the outer curve and then the inner one, the inner with radius ri and flatness
    // fi.
    if (g.full) return {WholeCurve(g.cx, g.cy, g.cr, g.he, g.ka), WholeCurve(g.cx, g.cy, g.ri, g.fi, g.ka)};
    // Both arcs use the same s and da, so each radial side joins matching ends of the two curves.
    return {ArcOver(g.cx, g.cy, g.cr, g.he, g.ka, g.s, g.da), ArcOver(g.cx, g.cy, g.ri, g.fi, g.ka, g.s, g.da),
            Edge(g.outerStart, g.innerStart), Edge(g.outerEnd, g.innerEnd)};
}

template <std::size_t N>
std::vector<BoundaryRecord> PolygonBoundary(const std::array<Point2, N>& corners) {
    std::vector<BoundaryRecord> records;
    // (i + 1) % N wraps the last corner back to the first, giving exactly N edges.
    for (std::size_t i = 0; i < N; ++i) records.push_back(Edge(corners[i], corners[(i + 1) % N]));
    return records;
}

}  // namespace

std::vector<BoundaryRecord> SolidBoundary(const SolidShape& shape) {
    return std::visit(util::Overloaded{
                          [](const TriangleSolid& s) { return PolygonBoundary(s.corners); },
                          [](const QuadrilateralSolid& s) { return PolygonBoundary(s.corners); },
                          [](const CircularSolid& s) { return CircularBoundary(s); },
                          [](const RingSolid& s) { return RingBoundary(s); },
                      },
                      shape);
}

}  // namespace hatsol::hatch
