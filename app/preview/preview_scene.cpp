#include "app/preview/preview_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "app/run/converted_solids.h"
#include "app/run/run_pattern.h"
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

// Adds what is drawn of the entity at selection position i that stays (the converted solids are drawn from their
// targets): lines, circles, arcs and dimension lines as context, the base points of texts and dimension values,
// points and marks as context points, the solids that are written back in their own colours.
void AddContextEntity(const jww::TJGdata& JG, int32_t i, const ChordBudget& budget, Figures& figures) {
    int32_t& leftOut = figures.leftOut;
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
            // Block references are not written back by a run, and the converted solids are drawn from their targets.
            break;
    }
}

bool IsCancelled(const PreviewLimits& limits) {
    return limits.cancel != nullptr && limits.cancel->load(std::memory_order_relaxed);
}

// Reports how far the pass has come, then answers whether the build is to stop here.
bool StopsAt(const PreviewLimits& limits, BuildPass pass, int64_t done) {
    if (limits.progress) limits.progress(pass, done);
    return IsCancelled(limits);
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

// Which of an entity's figures a walk hands over.
enum class FigureParts { Context, Solids, Both };

// The one builder of a run's picture. It reads the run's targets (with the colour each solid is shown in) and
// pattern once, and has passes that hand the parts of the picture to a consumer: a walk over the selection that hands
// each entity's figures, the sweep that hands the hatch pieces, and the outlines as pieces. The window's scene
// collects the parts, the SVG draws them as they come; each asks for the passes in the order it needs.
class SceneBuilder {
public:
    SceneBuilder(const jww::TJGdata& JG, const HatchSettings& settings, const PreviewLimits& limits)
        : JG_(JG), settings_(settings), limits_(limits), pattern_(MakeHatchPattern(JG, settings)) {
        std::vector<hatch::HatchTarget> targets;
        ForEachConvertedSolid(JG, [&](int32_t entry, const ConvertedSolid& solid) {
            targets.push_back(HatchTargetOf(entry, solid, settings));
            solidRgb_.push_back(SolidRgb(JG, solid.att, solid.rgb));
        });
        targets_ = hatch::HatchTargets(std::move(targets));
    }

    bool Cancelled() const { return IsCancelled(limits_); }

    // Walks the selection, telling pass, and hands the figures of each entity (parts of them) to sink in selection
    // order: its solid outlines, then its context polylines, then its context points. leftOut becomes the entities
    // the walk left out (of every part). False when the build is cancelled on the way.
    bool Walk(const ChordBudget& budget, BuildPass pass, FigureParts parts, SceneSink& sink, int32_t& leftOut) const {
        Figures figures;
        std::size_t nextTarget = 0;
        const int32_t selected = jww::SelectionSize(JG_);
        bool walked = true;
        for (int32_t i = 0; i < selected; ++i) {
            if (StopsAt(limits_, pass, i)) {
                walked = false;
                break;
            }
            AddEntity(i, nextTarget, budget, figures);
            if (parts != FigureParts::Context) {
                for (const ScenePolyline& polyline : figures.solids) sink.Solid(polyline);
            }
            if (parts != FigureParts::Solids) {
                for (const ScenePolyline& polyline : figures.context) sink.Context(polyline);
                for (const ScenePoint& point : figures.contextPoints) sink.ContextPoint(point);
            }
            figures.solids.clear();
            figures.context.clear();
            figures.contextPoints.clear();
        }
        leftOut = figures.leftOut;
        return walked;
    }

    // Widens box by the figures of every entity, as a walk hands them over; false when cancelled on the way.
    bool WidenByFigures(const ChordBudget& budget, BuildPass pass, SceneBox& box, int32_t& leftOut) const {
        class Widening final : public SceneSink {
        public:
            explicit Widening(SceneBox& box) : box_(box) {}
            void Begin(const SceneBox&) override {}
            void Context(const ScenePolyline& polyline) override { WidenBy(box_, polyline.points); }
            void ContextPoint(const ScenePoint& point) override { Widen(box_, point.x, point.y); }
            void Solid(const ScenePolyline& polyline) override { WidenBy(box_, polyline.points); }
            void Piece(const ScenePiece&) override {}

        private:
            SceneBox& box_;
        } widening(box);
        return Walk(budget, pass, FigureParts::Both, widening, leftOut);
    }

    // Runs the sweep as the result does and hands each piece it keeps to sink; pieceBox, when given, is widened by
    // each of them, and unhatched receives the count of targets that no piece reached.
    RecordedHatch Hatch(SceneSink& sink, SceneBox* pieceBox, hatch::UnhatchedSolids* unhatched) const {
        PieceRecorder recorder(JG_, limits_, [&](const ScenePiece& piece) {
            if (pieceBox != nullptr) {
                Widen(*pieceBox, piece.x1, piece.y1);
                Widen(*pieceBox, piece.x2, piece.y2);
            }
            sink.Piece(piece);
        });
        const hatch::SweepOutcome outcome =
            hatch::Hatch(targets_, pattern_, settings_.engine, recorder, &recorder, unhatched);
        return {outcome == hatch::SweepOutcome::DoesNotFit ? SceneHatch::NotRun : recorder.Outcome(), recorder.Kept(),
                recorder.Produced(), recorder.LeftOut()};
    }

    // With the outline on, hands the boundary of every target to sink as pieces in the display colour of its hatch,
    // in the order the result writes it after the hatch. A record with a point that is not drawable is left out from
    // there on and counted in leftOut.
    void Outlines(const ChordBudget& budget, SceneSink& sink, int32_t& leftOut) const {
        if (!settings_.Outline) return;
        for (const hatch::HatchTarget& target : targets_.All()) {
            const int32_t rgb = JG_.GetColorDisp(target.colour);
            for (const hatch::BoundaryRecord& record : hatch::SolidBoundary(target.shape)) {
                const std::vector<ScenePoint> points = RecordPoints(record, budget);
                for (std::size_t k = 1; k < points.size(); ++k) {
                    const ScenePoint& p = points[k - 1];
                    const ScenePoint& q = points[k];
                    if (!Drawable(p.x, p.y) || !Drawable(q.x, q.y)) {
                        ++leftOut;
                        break;
                    }
                    sink.Piece(ScenePiece{p.x, p.y, q.x, q.y, rgb});
                }
            }
        }
    }

private:
    // Adds the entity at selection position i: the outline of its target, the next one of them (nextTarget) when it
    // came from there, or what is drawn of an entity that stays.
    void AddEntity(int32_t i, std::size_t& nextTarget, const ChordBudget& budget, Figures& figures) const {
        const std::span<const hatch::HatchTarget> targets = targets_.All();
        if (nextTarget < targets.size() && targets[nextTarget].entry == i) {
            Add(figures.solids, SolidOutline(targets[nextTarget].shape, solidRgb_[nextTarget], budget),
                figures.leftOut);
            ++nextTarget;
            return;
        }
        AddContextEntity(JG_, i, budget, figures);
    }

    const jww::TJGdata& JG_;
    const HatchSettings& settings_;
    const PreviewLimits& limits_;
    hatch::HatchTargets targets_;
    std::vector<int32_t> solidRgb_;  // the colour each target's solid is shown in
    hatch::HatchPattern pattern_;
};

// Takes the parts into a scene in memory.
class SceneCollector final : public SceneSink {
public:
    explicit SceneCollector(PreviewScene& scene) : scene_(scene) {}
    void Begin(const SceneBox&) override {}
    void Context(const ScenePolyline& polyline) override { scene_.context.push_back(polyline); }
    void ContextPoint(const ScenePoint& point) override { scene_.contextPoints.push_back(point); }
    void Solid(const ScenePolyline& polyline) override { scene_.solids.push_back(polyline); }
    void Piece(const ScenePiece& piece) override { scene_.pieces.push_back(piece); }

private:
    PreviewScene& scene_;
};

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
    const SceneBuilder builder(JG, settings, limits);
    if (builder.Cancelled()) {
        scene.hatch = SceneHatch::Cancelled;
        return scene;
    }
    // Held in memory, the scene can have its curves sampled for the size of everything it shows, the hatch included:
    // a coarse walk finds the size of the figures, the sweep adds its pieces, and then the figures are sampled for
    // that box.
    SceneBox box;
    int32_t leftOut = 0;
    if (!builder.WidenByFigures(ChordBudget::Coarse(), BuildPass::Box, box, leftOut)) {
        scene.hatch = SceneHatch::Cancelled;
        return scene;
    }
    SceneCollector collector(scene);
    hatch::UnhatchedSolids unhatched;
    const RecordedHatch recorded = builder.Hatch(collector, &box, &unhatched);
    scene.hatch = recorded.hatch;
    scene.piecesProduced = recorded.produced;
    scene.leftOut += recorded.leftOut;
    scene.unhatchedSolids = unhatched.count;
    if (scene.hatch == SceneHatch::Cancelled) return scene;

    const ChordBudget budget = ChordBudget::ForBox(box);
    // The figures join the scene only when their walk ends: a cancelled scene shows none.
    PreviewScene figures;
    SceneCollector figureCollector(figures);
    if (!builder.Walk(budget, BuildPass::Figures, FigureParts::Both, figureCollector, leftOut)) {
        scene.hatch = SceneHatch::Cancelled;
        return scene;
    }
    builder.Outlines(budget, collector, scene.leftOut);
    scene.solids = std::move(figures.solids);
    scene.context = std::move(figures.context);
    scene.contextPoints = std::move(figures.contextPoints);
    scene.leftOut += leftOut;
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
    const SceneBuilder builder(JG, settings, limits);
    if (builder.Cancelled()) return streamed;
    // Drawn as it comes, the picture needs its box first: the coarse walk finds the size that sets how finely curves
    // are sampled, the fine one the box of the picture.
    int32_t leftOut = 0;
    SceneBox coarse;
    if (!builder.WidenByFigures(ChordBudget::Coarse(), BuildPass::Box, coarse, leftOut)) return streamed;
    const ChordBudget budget = ChordBudget::ForBox(coarse);
    if (!builder.WidenByFigures(budget, BuildPass::Box, streamed.box, leftOut)) return streamed;

    sink.Begin(streamed.box);
    // A walk for each, since the context lies under every solid.
    const bool drawn = builder.Walk(budget, BuildPass::Figures, FigureParts::Context, sink, leftOut) &&
                       builder.Walk(budget, BuildPass::Figures, FigureParts::Solids, sink, leftOut);
    if (!drawn) return streamed;
    streamed.leftOut = leftOut;

    const RecordedHatch recorded = builder.Hatch(sink, nullptr, nullptr);
    streamed.hatch = recorded.hatch;
    streamed.piecesDrawn = recorded.kept;
    streamed.piecesProduced = recorded.produced;
    streamed.leftOut += recorded.leftOut;
    if (streamed.hatch == SceneHatch::Cancelled) return streamed;
    builder.Outlines(budget, sink, streamed.leftOut);
    return streamed;
}

}  // namespace hatsol::app
