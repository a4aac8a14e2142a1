/*
 * Turns a selection entry of the drawing data into a solid's shape, and works out each shape's
 * geometry that no hatch line changes. A lookup goes from EntNo[entry] to the kind's record list
 * and builds the shape of that kind: triangle, quadrilateral, circular, or one of two ring forms.
 * HatchedSolidAt and HatchedShapeAt share WithHatchedRecord, so both give a value for exactly the
 * same entries. CircularGeometryOf and RingGeometryOf bring the start into one turn and clamp the
 * sweep before they take end points from them.
 */
#include "hatch/hatched_solid.h"

#include <cmath>
#include <cstddef>

#include "jww/entity_kinds.h"

namespace hatsol::hatch {

namespace {

// The record at index no of a kind's list; null past the end of the list or its count.
template <typename List>
const typename List::value_type* Record(const List& list, int32_t count, int32_t no) {
    // Checked against both the stored count and the list's size, so a count larger than the list
    // gives null instead of an index past its end.
    if (no < 0 || no >= count || static_cast<std::size_t>(no) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(no)];
}

// Both ring kinds share one record type; form alone tells them apart here.
RingSolid RingSolidOf(const jww::TJwwEntSldD& r, RingForm form) {
    return {form, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri};
}

// make(record, shape) for the record of the hatched solid at selection position entry; nothing when HatchedSolidAt
// gives none.
template <typename Result, typename Make>
std::optional<Result> WithHatchedRecord(const jww::TJGdata& JG, int32_t entry, Make make) {
    // Nothing also for an entry past EntN or past EntNo, or for a kind that is unknown or whose
    // fate is not Hatched.
    if (entry < 0 || entry >= JG.EntN || static_cast<std::size_t>(entry) >= JG.EntNo.size()) return std::nullopt;
    const jww::TJwwEntNo& at = JG.EntNo[static_cast<std::size_t>(entry)];
    const jww::EntityKind* kind = jww::FindEntityKind(at.yn);
    if (kind == nullptr || kind->fate != jww::KindFate::Hatched) return std::nullopt;
    // A kind marked Hatched that is not one of these five falls to default and gives nothing, as
    // does a record index that Record rejects.
    switch (at.yn) {
        case jww::kKindSld3:
            if (const jww::TJwwEntSld3* r = Record(JG.EntSld3, JG.EntSld3N, at.no)) {
                return make(*r, TriangleSolid{{{{r->x1, r->y1}, {r->x2, r->y2}, {r->x3, r->y3}}}});
            }
            break;
        case jww::kKindSld4:
            if (const jww::TJwwEntSld4* r = Record(JG.EntSld4, JG.EntSld4N, at.no)) {
                return make(*r, QuadrilateralSolid{{{{r->x1, r->y1}, {r->x2, r->y2}, {r->x3, r->y3}, {r->x4, r->y4}}}});
            }
            break;
        case jww::kKindSldC:
            if (const jww::TJwwEntSldC* r = Record(JG.EntSldC, JG.EntSldCN, at.no)) {
                return make(*r, CircularSolidOf(*r));
            }
            break;
        case jww::kKindSldO:
            if (const jww::TJwwEntSldD* r = Record(JG.EntSldO, JG.EntSldON, at.no)) {
                return make(*r, RingSolidOf(*r, RingForm::SameFlatness));
            }
            break;
        case jww::kKindSldG:
            if (const jww::TJwwEntSldD* r = Record(JG.EntSldG, JG.EntSldGN, at.no)) {
                return make(*r, RingSolidOf(*r, RingForm::EvenBand));
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

// The start parameter brought into 0..2*pi.
double NormalizedStart(double sa) { return NormalizeDeg(sa * kDegreesPerRadian) * kRadiansPerDegree; }

}  // namespace

// Every code not listed, negatives other than -1 included, is read as the whole curve.
CircularForm CircularFormOf(int32_t fl) {
    switch (fl) {
        case 0:
            return CircularForm::Sector;
        case 5:
            return CircularForm::Segment;
        case -1:
            return CircularForm::CornerRegion;
        default:
            return CircularForm::WholeCurve;
    }
}

std::optional<HatchedSolid> HatchedSolidAt(const jww::TJGdata& JG, int32_t entry) {
    // One generic lambda serves all five record types; each must carry att and Color.
    return WithHatchedRecord<HatchedSolid>(JG, entry, [](const auto& r, const SolidShape& shape) {
        return HatchedSolid{r.att, r.Color, shape};
    });
}

std::optional<SolidShape> HatchedShapeAt(const jww::TJGdata& JG, int32_t entry) {
    return WithHatchedRecord<SolidShape>(JG, entry, [](const auto&, const SolidShape& shape) { return shape; });
}

CircularSolid CircularSolidOf(const jww::TJwwEntSldC& r) {
    return {CircularFormOf(r.fl), r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da};
}

// EvenBand keeps the band as wide across the minor axis as across the major one: ri * fi = cr * he
// - (cr - ri). Example: cr = 10, he = 0.8, ri = 6 gives fi = -2 / 6 + 1 = 0.667 and an inner
// half-axis of 4, which is 8 - 4.
double RingInnerFlatness(RingForm form, double cr, double he, double ri) {
    return form == RingForm::EvenBand ? (cr * he - cr) / ri + 1.0 : he;
}

// A sweep of zero counts as a full ring too, as does one within kCoincidenceTolerance of a full
// turn in either sign.
bool IsFullRing(double da) { return NearlyEqual(std::fabs(da), 0.0) || NearlyEqual(std::fabs(da), kFullTurn); }

double SweptAngle(double da) {
    // More than a full turn covers nothing more than a full turn does.
    return std::fabs(da) > kFullTurn ? std::copysign(kFullTurn, da) : da;
}

// The end points are taken at the normalised start and at start plus the clamped sweep; the apex
// is worked out only for a corner region and is the origin otherwise.
CircularGeometry CircularGeometryOf(const CircularSolid& c) {
    const Turn tilt = TurnOf(c.ka);
    const double s = NormalizedStart(c.sa);
    const double da = SweptAngle(c.da);
    const Point2 apex =
        c.form == CircularForm::CornerRegion ? ArcTangentApex(c.cx, c.cy, c.cr, c.he, c.ka, s, da) : Point2{};
    return {c.form,
            c.cx,
            c.cy,
            c.cr,
            c.he,
            c.ka,
            tilt,
            s,
            da,
            EllipsePoint(c.cx, c.cy, c.cr, c.he, tilt, s),
            EllipsePoint(c.cx, c.cy, c.cr, c.he, tilt, s + da),
            apex};
}

RingGeometry RingGeometryOf(const RingSolid& r) {
    const Turn tilt = TurnOf(r.ka);
    // The inner flatness is derived once here, and the inner end points use it with ri.
    const double fi = RingInnerFlatness(r.form, r.cr, r.he, r.ri);
    const double swept = SweptAngle(r.da);
    const bool full = IsFullRing(swept);
    const double s = NormalizedStart(r.sa);
    // A full ring, a sweep of 0 included, gets kFullTurn, so its end points fall onto its start
    // points up to rounding.
    const double da = full ? kFullTurn : swept;
    return {r.form,
            r.cx,
            r.cy,
            r.cr,
            r.he,
            r.ka,
            tilt,
            r.ri,
            fi,
            full,
            s,
            da,
            EllipsePoint(r.cx, r.cy, r.cr, r.he, tilt, s),
            EllipsePoint(r.cx, r.cy, r.ri, fi, tilt, s),
            EllipsePoint(r.cx, r.cy, r.cr, r.he, tilt, s + da),
            EllipsePoint(r.cx, r.cy, r.ri, fi, tilt, s + da)};
}

}  // namespace hatsol::hatch
