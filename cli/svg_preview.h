#pragma once

// A picture of a run for the user to look at before applying it: the selected solids, lightly transparent in their
// display colours, the hatch lines drawn over them, and the entities that stay in grey beneath.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/preview/preview_scene.h"

namespace hatsol::cli {

// Where the document's bytes go, a chunk at a time; false when they could not be written.
using ByteWriter = std::function<bool(std::string_view bytes)>;

// Path data held before it is written out: enough that a drawing of thousands of solids still gets few groups,
// little enough that the picture of millions of hatch pieces never sits in memory.
inline constexpr std::size_t kSvgHeldBytes = std::size_t{4} << 20;

// Maps drawing coordinates to the picture's pixels: y flipped, the scene's box fitted with a margin.
struct SvgCanvas {
    double minX = 0.0;
    double maxY = 0.0;
    double scale = 1.0;
    double margin = 0.0;
    double width = 0.0;
    double height = 0.0;
    double X(double x) const { return (x - minX) * scale + margin; }
    double Y(double y) const { return (maxY - y) * scale + margin; }
};

// Writes the SVG document of a scene as app::StreamPreviewScene hands it over: y points up, the view is fitted to
// the scene's box with a margin, rings show their holes, and solids and lines of one colour share one group so that
// drawings with thousands of solids stay light. Path data is held up to heldBytes and then written out, so a picture
// larger than that gets its groups once for each such share, drawn in turn; it looks the same. Nothing throws; a
// write that fails stops all later ones.
class SvgPreviewWriter final : public app::SceneSink {
public:
    explicit SvgPreviewWriter(ByteWriter write, std::size_t heldBytes = kSvgHeldBytes);

    void Begin(const app::SceneBox& box) override;
    void Context(const app::ScenePolyline& polyline) override;
    void ContextPoint(const app::ScenePoint& point) override;
    void Solid(const app::ScenePolyline& polyline) override;
    void Piece(const app::ScenePiece& piece) override;

    // Writes out what is held, so that the document waits complete but for its end; false when a write failed.
    bool Flush();
    // Ends the document. When the scene left something out, the picture says so in its top corner as well as in a
    // description: a cut hatch with the number of pieces the result holds, resultPieces. False when a write failed.
    bool Finish(const app::StreamedScene& scene, int64_t resultPieces);

private:
    // The parts of the document in their order.
    enum class Part { Head, Context, Solids, Hatch, End };
    // Path data of one part, per colour in the order the colours first appear, so the output is deterministic.
    struct ColorData {
        int32_t rgb = 0;
        std::string data;
    };

    static std::string& DataFor(std::vector<ColorData>& list, int32_t rgb);
    void EnterPart(Part part);
    // Moves the open solid's path into its colour's group.
    void CloseOpenSolid();
    // Writes the held path data of the current part as its groups, and lets it go.
    void WriteHeld();
    void Hold(std::size_t bytes);
    void WriteHeldWhenFull();
    // Hands the document text made so far to write_.
    void WriteOut();

    ByteWriter write_;
    std::size_t heldBytes_;
    bool ok_ = true;
    Part part_ = Part::Head;
    bool begun_ = false;
    SvgCanvas canvas_;
    std::string out_;  // document text not yet written
    std::size_t held_ = 0;
    std::string contextLines_;
    std::string contextMarks_;
    std::vector<ColorData> fills_;
    std::vector<ColorData> segmentSolids_;
    std::vector<ColorData> hatch_;
    // The last closed solid's path, kept open for the holes that may follow it.
    std::optional<ColorData> openSolid_;
};

}  // namespace hatsol::cli
