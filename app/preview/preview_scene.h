#pragma once

// What a picture of a run shows, computed from the run itself: every selected solid's outline in its display
// colour, the hatch pieces the sweep produces for the given settings (from the same calls that write the result),
// the other selected entities in grey for orientation, and the box that holds them all. No toolkit: the CLI's SVG
// and the Windows preview both draw this.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/run/hatch_settings.h"
#include "jww/jgdata.h"

namespace hatsol::app {

// The colour of the entities that are written back unchanged: light enough that solids and hatch stand out.
inline constexpr int32_t kContextRgb = 0xC0C0C0;

// The packed colour (R + 256 G + 65536 B) laid over white with the given strength (0: white, 1: the colour itself),
// each channel rounded to the nearest step.
int32_t ThinnedRgb(int32_t rgb, double strength);

// Pieces recorded at most; the sweep of a very fine spacing over a large drawing can produce tens of millions.
inline constexpr int64_t kDefaultMaxPieces = 2'000'000;

struct ScenePoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const ScenePoint&) const = default;
};

// One outline or open polyline. Closed outlines join their last point to the first, which is not repeated.
struct ScenePolyline {
    std::vector<ScenePoint> points;
    int32_t rgb = 0;  // display colour, packed R + 256 G + 65536 B
    bool closed = false;
    bool hole = false;  // cut out of the closed outline before it: the inner curve of a full ring
    bool operator==(const ScenePolyline&) const = default;
};

// One hatch piece in the colour it is drawn in.
struct ScenePiece {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    int32_t rgb = 0;
    bool operator==(const ScenePiece&) const = default;
};

struct SceneBox {
    bool empty = true;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool operator==(const SceneBox&) const = default;
};

// How far the hatch of the scene got.
enum class SceneHatch {
    Complete,   // every piece of the sweep is in the scene
    Cut,        // the sweep passed the limit and was stopped; the scene holds the first pieces
    Cancelled,  // a newer request cancelled the build; the scene is incomplete, fit only to be thrown away
    NotRun,     // the sweep cannot run with these settings (too many lines, or a number not finite)
};

// The passes of a build, in the order they run.
enum class BuildPass {
    Box,      // collects the figures coarsely, to find the size of the scene
    Hatch,    // the sweep
    Figures,  // collects the figures sampled for that size
};

struct PreviewLimits {
    int64_t maxPieces = kDefaultMaxPieces;
    // When set and true, the build stops and reports Cancelled; read, never written. It is read before every entity
    // of both figure passes and after every hatch line, so a huge drawing stops as soon as the flag is set.
    const std::atomic<bool>* cancel = nullptr;
    // When set, told on the building thread just before each of those reads: the pass and how many of its entities
    // or hatch lines are done.
    std::function<void(BuildPass pass, int64_t done)> progress = nullptr;
};

struct PreviewScene {
    // Outlines of the selected solids in selection order: triangles, quadrilaterals, circular solids (sampled from
    // their true curves) and rings, whose full form adds the inner curve as a hole; a solid that is only a segment
    // is an open polyline.
    std::vector<ScenePolyline> solids;
    // The hatch pieces in the order the result writes them.
    std::vector<ScenePiece> pieces;
    // Lines, circles, arcs and dimension lines that the result writes back, in kContextRgb.
    std::vector<ScenePolyline> context;
    // Base points of texts and dimension values, points and marks, in kContextRgb.
    std::vector<ScenePoint> contextPoints;
    SceneBox box;  // holds every point above
    SceneHatch hatch = SceneHatch::NotRun;
    int64_t piecesProduced = 0;  // pieces the sweep produced before it ended or was stopped, also beyond the limit
    // Entities and pieces left out of the picture because a number is not finite or lies too far out to draw.
    int32_t leftOut = 0;
    // Converted solids that no hatch piece lies in, which the result deletes with nothing in their place; counted only
    // for a Complete hatch.
    int32_t unhatchedSolids = 0;
    bool operator==(const PreviewScene&) const = default;
};

// Builds the scene of the run that settings describe. JG is only read (its command buffer is not touched), so a
// worker thread can build the scene while nothing writes to JG. Curves are sampled so finely that no chord strays
// by more than 1/4000 of the scene's diagonal. The cap is checked after every hatch line and stops the sweep there;
// the cancel flag stops any pass (see PreviewLimits).
PreviewScene BuildPreviewScene(const jww::TJGdata& JG, const HatchSettings& settings, const PreviewLimits& limits);

// Takes a scene part by part as StreamPreviewScene builds it, in the order a picture draws it: the box first, then
// the context, the solids and the hatch pieces. Called on the building thread.
class SceneSink {
public:
    virtual ~SceneSink() = default;
    virtual void Begin(const SceneBox& box) = 0;
    virtual void Context(const ScenePolyline& polyline) = 0;
    virtual void ContextPoint(const ScenePoint& point) = 0;
    // A hole follows the outline it is cut out of.
    virtual void Solid(const ScenePolyline& polyline) = 0;
    virtual void Piece(const ScenePiece& piece) = 0;
};

// How a streamed build ended: what a PreviewScene holds apart from its lists.
struct StreamedScene {
    SceneBox box;
    SceneHatch hatch = SceneHatch::NotRun;
    int64_t piecesDrawn = 0;  // pieces of the sweep handed to the sink, at most the limit; the outline's not counted
    int64_t piecesProduced = 0;
    int32_t leftOut = 0;
    bool operator==(const StreamedScene&) const = default;
};

// The scene of BuildPreviewScene handed to sink as it is built instead of held, so that memory stays that of the
// drawing however many pieces the sweep gives. The box must be known before the first piece, so it is the box of
// the figures alone, with curves sampled for the box of the coarse figures: the hatch lies inside the solids it is
// clipped to, and a piece reaches past a sampled curve by less than a chord strays from it (1/4000 of the diagonal).
// Two walks over the selection find the box (reported as BuildPass::Box), one hands over the context and one the
// solids (both BuildPass::Figures), then the sweep runs (BuildPass::Hatch). The cap and the cancel flag act as in
// BuildPreviewScene; nothing reaches sink when the build is cancelled before the box is known.
StreamedScene StreamPreviewScene(const jww::TJGdata& JG, const HatchSettings& settings, const PreviewLimits& limits,
                                 SceneSink& sink);

}  // namespace hatsol::app
