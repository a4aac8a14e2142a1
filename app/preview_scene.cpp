#include "app/preview_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "app/converted_solids.h"
#include "app/run_pattern.h"
#include "hatch/hatch.h"
#include "hatch/plane_geometry.h"
#include "hatch/solid_boundary.h"
#include "jww/entity_geometry.h"
#include "jww/selection.h"
#include "util/overloaded.h"

namespace hatsol::app {

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;
// No chord of a drawn curve strays from it by more than this share of the scene's diagonal: below a pixel even
// when the scene fills a large screen.
constexpr double kChordErrorShare = 1.0 / 4000.0;
// The first pass, which only finds the box, strays by at most this share of each curve's own size.
constexpr double kCoarseChordError = 1e-3;
// Even a curve that is tiny in the scene keeps this many chords per turn, so it still reads as round when zoomed.
constexpr double kMinChordsPerTurn = 16.0;
constexpr double kMaxChordsPerCurve = 8192.0;
// Points further out than this are not drawn. No drawing comes near it, and below it the box's extent, its
// diagonal and a canvas scale stay finite whatever else the scene holds.
constexpr double kMaxDrawnCoordinate = 1e100;

bool Drawable(double x, double y) { return std::fabs(x) <= kMaxDrawnCoordinate && std::fabs(y) <= kMaxDrawnCoordinate; }

bool Drawable(const std::vector<ScenePolyline>& polylines) {
    return std::all_of(polylines.begin(), polylines.end(), [](const ScenePolyline& polyline) {
        return !polyline.points.empty() && std::all_of(polyline.points.begin(), polyline.points.end(),
                                                       [](const ScenePoint& p) { return Drawable(p.x, p.y); });
    });
}

void Widen(SceneBox& box, double x, double y) {
    if (box.empty) {
        box = {false, x, y, x, y};
        return;
    }
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
}

// How many chords an arc gets: enough that none strays from the curve by more than the tolerance.
class ChordBudget {
public:
    static ChordBudget Coarse() { return ChordBudget(0.0, kCoarseChordError); }
    static ChordBudget ForBox(const SceneBox& box) {
        return ChordBudget(std::hypot(box.maxX - box.minX, box.maxY - box.minY) * kChordErrorShare, 0.0);
    }

    // Chords for the arc of an ellipse whose larger semi-axis is reach, over the parameter range sweep.
    int32_t Chords(double reach, double sweep) const {
        const double tolerance = absolute_ + relative_ * reach;
        // Sampled evenly in the parameter, a chord over the step h strays by at most reach * h * h / 8.
        const double step = std::sqrt(8.0 * tolerance / reach);
        double count = std::ceil(std::fabs(sweep) / step);
        const double least = std::ceil(std::fabs(sweep) / kTurn * kMinChordsPerTurn);
        if (!(count >= least)) count = least;  // also when the tolerance or the reach is 0
        if (!(count >= 1.0)) return 1;
        if (!(count <= kMaxChordsPerCurve)) return static_cast<int32_t>(kMaxChordsPerCurve);
        return static_cast<int32_t>(count);
    }

private:
    ChordBudget(double absolute, double relative) : absolute_(absolute), relative_(relative) {}
    double absolute_;
    double relative_;
};

struct Ellipse {
    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
    double flat = 1.0;
    hatch::Turn tilt;
    double Reach() const { return std::max(std::fabs(r), std::fabs(r * flat)); }
    ScenePoint At(double t) const {
        const hatch::Point2 p = hatch::EllipsePoint(cx, cy, r, flat, tilt, t);
        return {p.x, p.y};
    }
};

// Points of the arc from parameter start through sweep, both ends included. A sweep beyond a full turn only
// retraces the curve.
void AppendArc(std::vector<ScenePoint>& points, const Ellipse& e, double start, double sweep,
               const ChordBudget& budget) {
    sweep = std::clamp(sweep, -kTurn, kTurn);
    const int32_t chords = budget.Chords(e.Reach(), sweep);
    for (int32_t i = 0; i < chords; ++i) {
        points.push_back(e.At(start + sweep * i / chords));
    }
    points.push_back(e.At(start + sweep));
}

// The whole curve as a closed outline.
ScenePolyline WholeCurve(const Ellipse& e, int32_t rgb, const ChordBudget& budget) {
    ScenePolyline outline{{}, rgb, true, false};
    AppendArc(outline.points, e, 0.0, kTurn, budget);
    outline.points.pop_back();  // falls on the first
    return outline;
}

ScenePolyline Polygon(std::vector<ScenePoint> corners, int32_t rgb) { return {std::move(corners), rgb, true, false}; }

// A circular solid by its form: sector, segment, corner region between the arc and its end tangents, or the whole
// curve.
std::vector<ScenePolyline> CircularOutline(const hatch::CircularGeometry& g, int32_t rgb, const ChordBudget& budget) {
    const Ellipse curve{g.cx, g.cy, g.cr, g.he, g.tilt};
    if (g.form == hatch::CircularForm::WholeCurve) return {WholeCurve(curve, rgb, budget)};
    ScenePolyline outline{{}, rgb, true, false};
    AppendArc(outline.points, curve, g.s, g.da, budget);
    if (g.form == hatch::CircularForm::Sector) {
        outline.points.push_back({g.cx, g.cy});
    } else if (g.form == hatch::CircularForm::CornerRegion) {
        outline.points.push_back({g.apex.x, g.apex.y});
    }
    return {std::move(outline)};
}

// A ring solid: a full ring is the outer curve with the inner one as a hole; a ring sector runs out along the outer
// arc and back along the inner one.
std::vector<ScenePolyline> RingOutline(const hatch::RingGeometry& g, int32_t rgb, const ChordBudget& budget) {
    const Ellipse outer{g.cx, g.cy, g.cr, g.he, g.tilt};
    const Ellipse inner{g.cx, g.cy, g.ri, g.fi, g.tilt};
    if (g.full) {
        ScenePolyline hole = WholeCurve(inner, rgb, budget);
        hole.hole = true;
        return {WholeCurve(outer, rgb, budget), std::move(hole)};
    }
    ScenePolyline band{{}, rgb, true, false};
    AppendArc(band.points, outer, g.s, g.da, budget);
    AppendArc(band.points, inner, g.s + g.da, -g.da, budget);
    return {std::move(band)};
}

// The outline of a hatched solid.
std::vector<ScenePolyline> SolidOutline(const hatch::SolidShape& shape, int32_t rgb, const ChordBudget& budget) {
    const auto polygon = [rgb](const auto& corners) {
        std::vector<ScenePoint> points;
        for (const hatch::Point2& p : corners) points.push_back({p.x, p.y});
        return std::vector<ScenePolyline>{Polygon(std::move(points), rgb)};
    };
    return std::visit(
        util::Overloaded{
            [&](const hatch::TriangleSolid& s) { return polygon(s.corners); },
            [&](const hatch::QuadrilateralSolid& s) { return polygon(s.corners); },
            [&](const hatch::CircularSolid& s) { return CircularOutline(hatch::CircularGeometryOf(s), rgb, budget); },
            [&](const hatch::RingSolid& s) { return RingOutline(hatch::RingGeometryOf(s), rgb, budget); },
        },
        shape);
}

// A solid shown in its own colour: the RGB value it carries for colour 10, else the display colour of its code.
int32_t SolidRgb(const jww::TJGdata& JG, const jww::TJwwEntAttr& att, int32_t ownColor) {
    return att.Col == 10 ? ownColor : JG.GetColorDisp(att.Col);
}

// An arc record in degrees, from its start angle counter-clockwise to its end angle; equal angles make the whole
// curve.
ScenePolyline ArcLine(const jww::TJwwEntArc& e, const ChordBudget& budget) {
    const Ellipse curve{e.cx, e.cy, e.cr, e.he, hatch::TurnOf(e.ka * hatch::kRadiansPerDegree)};
    double sweep = hatch::NormalizeDeg(e.ea - e.sa);
    if (sweep == 0.0) sweep = 360.0;
    ScenePolyline line{{}, kContextRgb, false, false};
    AppendArc(line.points, curve, e.sa * hatch::kRadiansPerDegree, sweep * hatch::kRadiansPerDegree, budget);
    return line;
}

ScenePolyline Segment(double x1, double y1, double x2, double y2, int32_t rgb) {
    return {{{x1, y1}, {x2, y2}}, rgb, false, false};
}

// Everything drawn apart from the hatch, sampled with one chord budget.
struct Figures {
    std::vector<ScenePolyline> solids;
    std::vector<ScenePolyline> context;
    std::vector<ScenePoint> contextPoints;
    int32_t leftOut = 0;
};

// Adds one entity's polylines, or counts it as left out when a point is not drawable.
void Add(std::vector<ScenePolyline>& target, std::vector<ScenePolyline> polylines, int32_t& leftOut) {
    if (!Drawable(polylines)) {
        ++leftOut;
        return;
    }
    for (ScenePolyline& polyline : polylines) target.push_back(std::move(polyline));
}

void AddPoints(std::vector<ScenePoint>& target, std::initializer_list<ScenePoint> points, int32_t& leftOut) {
    for (const ScenePoint& p : points) {
        if (!Drawable(p.x, p.y)) {
            ++leftOut;
            return;
        }
    }
    target.insert(target.end(), points);
}

// Adds the entity at selection position i: a hatched solid's outline, or what is drawn of an entity that stays.
void AddEntity(const jww::TJGdata& JG, int32_t i, const ChordBudget& budget, Figures& figures) {
    int32_t& leftOut = figures.leftOut;
    if (const std::optional<ConvertedSolid> solid = ConvertedSolidAt(JG, i)) {
        Add(figures.solids, SolidOutline(solid->shape, SolidRgb(JG, solid->att, solid->rgb), budget), leftOut);
        return;
    }
    const jww::TJwwEntNo& entry = JG.EntNo[static_cast<std::size_t>(i)];
    const int32_t no = entry.no;
    switch (entry.yn) {
        case jww::kKindLine:
            if (const auto* e = jww::RecordAt(JG.EntLine, JG.EntLineN, no)) {
                Add(figures.context, {Segment(e->x1, e->y1, e->x2, e->y2, kContextRgb)}, leftOut);
            }
            break;
        case jww::kKindCircle:
            if (const auto* e = jww::RecordAt(JG.EntCirc, JG.EntCircN, no)) {
                ScenePolyline circle = WholeCurve({e->cx, e->cy, e->cr, 1.0, hatch::TurnOf(0.0)}, kContextRgb, budget);
                Add(figures.context, {std::move(circle)}, leftOut);
            }
            break;
        case jww::kKindArc:
            if (const auto* e = jww::RecordAt(JG.EntArc, JG.EntArcN, no))
                Add(figures.context, {ArcLine(*e, budget)}, leftOut);
            break;
        case jww::kKindText:
            if (const auto* e = jww::RecordAt(JG.EntText, JG.EntTextN, no)) {
                AddPoints(figures.contextPoints, {{e->x1, e->y1}}, leftOut);
            }
            break;
        case jww::kKindPoint:
            if (const auto* e = jww::RecordAt(JG.EntPnt, JG.EntPntN, no)) {
                AddPoints(figures.contextPoints, {{e->px, e->py}}, leftOut);
            }
            break;
        case jww::kKindMark:
            if (const auto* e = jww::RecordAt(JG.EntMark, JG.EntMarkN, no)) {
                AddPoints(figures.contextPoints, {{e->px, e->py}}, leftOut);
            }
            break;
        case jww::kKindDim:
            if (const auto* e = jww::RecordAt(JG.EntDim, JG.EntDimN, no)) {
                const jww::TJwwEntLine& line = e->lin;
                const ScenePolyline dimension = Segment(line.x1, line.y1, line.x2, line.y2, kContextRgb);
                if (Drawable({dimension}) && Drawable(e->txt.x1, e->txt.y1)) {
                    figures.context.push_back(dimension);
                    figures.contextPoints.push_back({e->txt.x1, e->txt.y1});
                } else {
                    ++leftOut;
                }
            }
            break;
        case jww::kKindSld2:
            if (const auto* e = jww::RecordAt(JG.EntSld2, JG.EntSld2N, no)) {
                Add(figures.solids, {Segment(e->x1, e->y1, e->x2, e->y2, SolidRgb(JG, e->att, e->Color))}, leftOut);
            }
            break;
        case jww::kKindSldE:
            if (const auto* e = jww::RecordAt(JG.EntSldE, JG.EntSldEN, no)) {
                Add(figures.solids,
                    CircularOutline(hatch::CircularGeometryOf(CircularSolidOf(*e)), SolidRgb(JG, e->att, e->Color),
                                    budget),
                    leftOut);
            }
            break;
        default:
            // Block references are not written back by a run; the hatched solids are drawn above.
            break;
    }
}

bool Cancelled(const PreviewLimits& limits) {
    return limits.cancel != nullptr && limits.cancel->load(std::memory_order_relaxed);
}

// Reports how far the pass has come, then answers whether the build is to stop here.
bool StopsAt(const PreviewLimits& limits, BuildPass pass, int64_t done) {
    if (limits.progress) limits.progress(pass, done);
    return Cancelled(limits);
}

// Adds the figures of each selected entity in turn to figures and calls take(figures) after each; false when the
// build is cancelled on the way.
template <typename Take>
bool WalkFigures(const jww::TJGdata& JG, const ChordBudget& budget, const PreviewLimits& limits, BuildPass pass,
                 Figures& figures, Take take) {
    for (int32_t i = 0; i < jww::SelectionSize(JG); ++i) {
        if (StopsAt(limits, pass, i)) return false;
        AddEntity(JG, i, budget, figures);
        take(figures);
    }
    return true;
}

// The figures of every selected entity, or none when the build is cancelled on the way.
std::optional<Figures> CollectFigures(const jww::TJGdata& JG, const ChordBudget& budget, const PreviewLimits& limits,
                                      BuildPass pass) {
    Figures figures;
    if (!WalkFigures(JG, budget, limits, pass, figures, [](const Figures&) {})) return std::nullopt;
    return figures;
}

void WidenBy(SceneBox& box, const std::vector<ScenePolyline>& polylines) {
    for (const ScenePolyline& polyline : polylines) {
        for (const ScenePoint& p : polyline.points) Widen(box, p.x, p.y);
    }
}

void WidenBy(SceneBox& box, const std::vector<ScenePoint>& points) {
    for (const ScenePoint& p : points) Widen(box, p.x, p.y);
}

void WidenBy(SceneBox& box, const std::vector<ScenePiece>& pieces) {
    for (const ScenePiece& piece : pieces) {
        Widen(box, piece.x1, piece.y1);
        Widen(box, piece.x2, piece.y2);
    }
}

// Hands the sweep's pieces with the display colour of their colour code to keep, up to the limit, and stops the
// sweep when the limit is reached or the build is cancelled.
class PieceRecorder final : public hatch::PieceSink, public hatch::SweepProgress {
public:
    PieceRecorder(const jww::TJGdata& JG, const PreviewLimits& limits, std::function<void(const ScenePiece&)> keep)
        : JG_(JG), limits_(limits), keep_(std::move(keep)) {}

    void Receive(const hatch::HatchPiece& piece) override {
        ++produced_;
        // The sweep stops only after the line in progress; its pieces beyond the limit are counted, not kept.
        if (kept_ >= limits_.maxPieces) return;
        if (!Drawable(piece.x1, piece.y1) || !Drawable(piece.x2, piece.y2)) {
            ++leftOut_;
            return;
        }
        if (piece.colour != lastColour_ || !haveColour_) {
            lastRgb_ = JG_.GetColorDisp(piece.colour);
            lastColour_ = piece.colour;
            haveColour_ = true;
        }
        ++kept_;
        keep_({piece.x1, piece.y1, piece.x2, piece.y2, lastRgb_});
    }

    bool Continue(int64_t linesDone, int64_t /*linesTotal*/) override {
        if (StopsAt(limits_, BuildPass::Hatch, linesDone)) {
            outcome_ = SceneHatch::Cancelled;
            return false;
        }
        if (produced_ > limits_.maxPieces) {
            outcome_ = SceneHatch::Cut;
            return false;
        }
        return true;
    }

    // Complete, or why the sweep was stopped.
    SceneHatch Outcome() const { return outcome_; }
    // Pieces the sweep produced, also beyond the limit.
    int64_t Produced() const { return produced_; }
    int64_t Kept() const { return kept_; }
    // Pieces not kept because a number is not drawable.
    int32_t LeftOut() const { return leftOut_; }

private:
    const jww::TJGdata& JG_;
    const PreviewLimits& limits_;
    std::function<void(const ScenePiece&)> keep_;
    SceneHatch outcome_ = SceneHatch::Complete;
    int64_t produced_ = 0;
    int64_t kept_ = 0;
    int32_t leftOut_ = 0;
    bool haveColour_ = false;
    int32_t lastColour_ = 0;
    int32_t lastRgb_ = 0;
};

// What a sweep recorded for a picture gave.
struct RecordedHatch {
    SceneHatch hatch = SceneHatch::NotRun;
    int64_t kept = 0;
    int64_t produced = 0;
    int32_t leftOut = 0;
};

// Runs the sweep as the result does and hands each piece it keeps to keep; unhatched, when set, receives the count of
// converted solids that no piece reached.
RecordedHatch RecordHatch(const jww::TJGdata& JG, const HatchSettings& settings, const PreviewLimits& limits,
                          std::function<void(const ScenePiece&)> keep, hatch::UnhatchedSolids* unhatched = nullptr) {
    PieceRecorder recorder(JG, limits, std::move(keep));
    const hatch::SweepOutcome outcome = hatch::Hatch(BuildHatchTargets(JG, settings), MakeHatchPattern(JG, settings),
                                                     settings.engine, recorder, &recorder, unhatched);
    return {outcome == hatch::SweepOutcome::DoesNotFit ? SceneHatch::NotRun : recorder.Outcome(), recorder.Kept(),
            recorder.Produced(), recorder.LeftOut()};
}

// The sweep into the scene.
void RecordHatch(const jww::TJGdata& JG, const HatchSettings& settings, const PreviewLimits& limits,
                 PreviewScene& scene) {
    hatch::UnhatchedSolids unhatched;
    const RecordedHatch recorded = RecordHatch(
        JG, settings, limits, [&scene](const ScenePiece& piece) { scene.pieces.push_back(piece); }, &unhatched);
    scene.hatch = recorded.hatch;
    scene.piecesProduced = recorded.produced;
    scene.leftOut += recorded.leftOut;
    scene.unhatchedSolids = unhatched.count;
}

// The points of one outline record as the result file's reader takes it back; nothing for a record the writer
// leaves out.
std::vector<ScenePoint> RecordPoints(const hatch::BoundaryRecord& record, const ChordBudget& budget) {
    return std::visit(
        util::Overloaded{
            [](const hatch::BoundaryLine& l) -> std::vector<ScenePoint> {
                if (jww::PointsCoincide(l.x1, l.y1, l.x2, l.y2)) return {};
                return {{l.x1, l.y1}, {l.x2, l.y2}};
            },
            [&](const hatch::BoundaryArc& a) -> std::vector<ScenePoint> {
                if (jww::CircularDegenerate(a.r, a.he)) return {};
                return ArcLine(jww::TJwwEntArc{{}, a.cx, a.cy, a.r, a.startDeg, a.endDeg, a.he, a.tiltDeg}, budget)
                    .points;
            },
            [&](const hatch::BoundaryCircle& c) -> std::vector<ScenePoint> {
                if (jww::CircularDegenerate(c.r, 1.0)) return {};
                return ArcLine(jww::TJwwEntArc{{}, c.cx, c.cy, c.r, 0.0, 360.0, 1.0, 0.0}, budget).points;
            },
        },
        record);
}

// With the outline on, hands the boundary of every hatched solid as pieces in the display colour of its hatch to
// keep, in the order the result writes it after the hatch. A record with a point that is not drawable is left out
// from there on and counted in leftOut.
template <typename Keep>
void ForEachOutlinePiece(const jww::TJGdata& JG, const HatchSettings& settings, const ChordBudget& budget,
                         int32_t& leftOut, Keep keep) {
    if (!settings.Outline) return;
    const hatch::HatchTargets targets = BuildHatchTargets(JG, settings);
    for (const hatch::HatchTarget& target : targets.All()) {
        const int32_t rgb = JG.GetColorDisp(target.colour);
        for (const hatch::BoundaryRecord& record : hatch::SolidBoundary(target.shape)) {
            const std::vector<ScenePoint> points = RecordPoints(record, budget);
            for (std::size_t k = 1; k < points.size(); ++k) {
                const ScenePoint& p = points[k - 1];
                const ScenePoint& q = points[k];
                if (!Drawable(p.x, p.y) || !Drawable(q.x, q.y)) {
                    ++leftOut;
                    break;
                }
                keep(ScenePiece{p.x, p.y, q.x, q.y, rgb});
            }
        }
    }
}

void AddOutlinePieces(const jww::TJGdata& JG, const HatchSettings& settings, const ChordBudget& budget,
                      PreviewScene& scene) {
    ForEachOutlinePiece(JG, settings, budget, scene.leftOut,
                        [&scene](const ScenePiece& piece) { scene.pieces.push_back(piece); });
}

// Walks the figures as WalkFigures does, but hands them to take one entity at a time and lets them go, so that a
// walk holds one entity's figures. leftOut becomes the entities the walk left out.
template <typename Take>
bool StreamFigures(const jww::TJGdata& JG, const ChordBudget& budget, const PreviewLimits& limits, BuildPass pass,
                   int32_t& leftOut, Take take) {
    Figures figures;
    const bool walked = WalkFigures(JG, budget, limits, pass, figures, [&take](Figures& one) {
        take(std::as_const(one));
        one.solids.clear();
        one.context.clear();
        one.contextPoints.clear();
    });
    leftOut = figures.leftOut;
    return walked;
}

}  // namespace

int32_t ThinnedRgb(int32_t rgb, double strength) {
    const auto packed = static_cast<uint32_t>(rgb);
    uint32_t thinned = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double channel = static_cast<double>((packed >> shift) & 0xFFu);
        thinned |= static_cast<uint32_t>(255.0 - (255.0 - channel) * strength + 0.5) << shift;
    }
    return static_cast<int32_t>(thinned);
}

PreviewScene BuildPreviewScene(const jww::TJGdata& JG, const HatchSettings& settings, const PreviewLimits& limits) {
    PreviewScene scene;
    if (Cancelled(limits)) {
        scene.hatch = SceneHatch::Cancelled;
        return scene;
    }
    // How finely curves are sampled depends on the size of the whole scene, so a coarse first pass finds it.
    SceneBox box;
    {
        const std::optional<Figures> coarse = CollectFigures(JG, ChordBudget::Coarse(), limits, BuildPass::Box);
        if (!coarse) {
            scene.hatch = SceneHatch::Cancelled;
            return scene;
        }
        WidenBy(box, coarse->solids);
        WidenBy(box, coarse->context);
        WidenBy(box, coarse->contextPoints);
    }
    RecordHatch(JG, settings, limits, scene);
    if (scene.hatch == SceneHatch::Cancelled) return scene;
    WidenBy(box, scene.pieces);

    std::optional<Figures> sampled = CollectFigures(JG, ChordBudget::ForBox(box), limits, BuildPass::Figures);
    if (!sampled) {
        scene.hatch = SceneHatch::Cancelled;
        return scene;
    }
    Figures& figures = *sampled;
    AddOutlinePieces(JG, settings, ChordBudget::ForBox(box), scene);
    scene.solids = std::move(figures.solids);
    scene.context = std::move(figures.context);
    scene.contextPoints = std::move(figures.contextPoints);
    scene.leftOut += figures.leftOut;
    WidenBy(scene.box, scene.solids);
    WidenBy(scene.box, scene.context);
    WidenBy(scene.box, scene.contextPoints);
    WidenBy(scene.box, scene.pieces);
    return scene;
}

StreamedScene StreamPreviewScene(const jww::TJGdata& JG, const HatchSettings& settings, const PreviewLimits& limits,
                                 SceneSink& sink) {
    StreamedScene streamed;
    streamed.hatch = SceneHatch::Cancelled;
    if (Cancelled(limits)) return streamed;
    const auto widen = [](SceneBox& box) {
        return [&box](const Figures& figures) {
            WidenBy(box, figures.solids);
            WidenBy(box, figures.context);
            WidenBy(box, figures.contextPoints);
        };
    };
    // The coarse walk finds the size that sets how finely curves are sampled, the fine one the box of the picture.
    int32_t leftOut = 0;
    SceneBox coarse;
    if (!StreamFigures(JG, ChordBudget::Coarse(), limits, BuildPass::Box, leftOut, widen(coarse))) return streamed;
    const ChordBudget budget = ChordBudget::ForBox(coarse);
    if (!StreamFigures(JG, budget, limits, BuildPass::Box, leftOut, widen(streamed.box))) return streamed;

    sink.Begin(streamed.box);
    const auto drawContext = [&sink](const Figures& figures) {
        for (const ScenePolyline& polyline : figures.context) sink.Context(polyline);
        for (const ScenePoint& point : figures.contextPoints) sink.ContextPoint(point);
    };
    const auto drawSolids = [&sink](const Figures& figures) {
        for (const ScenePolyline& polyline : figures.solids) sink.Solid(polyline);
    };
    // A walk for each, since the context lies under every solid.
    const bool drawn = StreamFigures(JG, budget, limits, BuildPass::Figures, leftOut, drawContext) &&
                       StreamFigures(JG, budget, limits, BuildPass::Figures, leftOut, drawSolids);
    if (!drawn) return streamed;
    streamed.leftOut = leftOut;

    const auto draw = [&sink](const ScenePiece& piece) { sink.Piece(piece); };
    const RecordedHatch recorded = RecordHatch(JG, settings, limits, draw);
    streamed.hatch = recorded.hatch;
    streamed.piecesDrawn = recorded.kept;
    streamed.piecesProduced = recorded.produced;
    streamed.leftOut += recorded.leftOut;
    if (streamed.hatch == SceneHatch::Cancelled) return streamed;
    ForEachOutlinePiece(JG, settings, budget, streamed.leftOut, draw);
    return streamed;
}

}  // namespace hatsol::app
