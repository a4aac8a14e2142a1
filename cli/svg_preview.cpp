#include "cli/svg_preview.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "app/preview_style.h"

namespace hatsol::cli {

namespace {

constexpr double kMaxCanvasWidth = 1600.0;
constexpr double kMaxCanvasHeight = 1200.0;
// A solid's fill (its colour thinned over the white sheet) keeps a little transparency so that overlapping solids show
// through each other; the tint itself is written out as a colour because not every SVG renderer honours opacity.
constexpr double kFillOpacity = 0.85;
// Strokes thinner than a pixel, which a vector picture can draw and a window cannot: they keep outlines and the grey
// context light against the hatch.
constexpr double kOutlineStroke = 0.6;
constexpr double kContextStroke = 0.8;

// Maps drawing coordinates to canvas pixels: y flipped, the bounds fitted with a margin.
class Canvas {
public:
    Canvas(double minX, double minY, double maxX, double maxY) : minX_(minX), maxY_(maxY) {
        const double dx = std::max(maxX - minX, app::kMinPreviewExtent);
        const double dy = std::max(maxY - minY, app::kMinPreviewExtent);
        margin_ = app::kPreviewMarginShare * std::max(kMaxCanvasWidth, kMaxCanvasHeight);
        scale_ = std::min((kMaxCanvasWidth - 2 * margin_) / dx, (kMaxCanvasHeight - 2 * margin_) / dy);
        width_ = dx * scale_ + 2 * margin_;
        height_ = dy * scale_ + 2 * margin_;
    }
    double X(double x) const { return (x - minX_) * scale_ + margin_; }
    double Y(double y) const { return (maxY_ - y) * scale_ + margin_; }
    double Width() const { return width_; }
    double Height() const { return height_; }

private:
    double minX_;
    double maxY_;
    double margin_ = 0.0;
    double scale_ = 1.0;
    double width_ = 0.0;
    double height_ = 0.0;
};

void AppendNumber(std::string& out, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 2);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // "12.50" -> "12.5", "3.00" -> "3": a few thousand solids make a large file otherwise.
    while (text.ends_with('0')) {
        text.remove_suffix(1);
    }
    if (text.ends_with('.')) {
        text.remove_suffix(1);
    }
    if (text == "-0") {
        text = "0";
    }
    out += text;
}

void AppendPoint(std::string& out, const Canvas& canvas, char command, app::ScenePoint p) {
    out += command;
    AppendNumber(out, canvas.X(p.x));
    out += ',';
    AppendNumber(out, canvas.Y(p.y));
}

std::string RgbText(int32_t rgb) {
    constexpr char kHex[] = "0123456789abcdef";
    const auto packed = static_cast<uint32_t>(rgb);
    const uint32_t channels[3] = {packed & 0xFFu, (packed >> 8) & 0xFFu, (packed >> 16) & 0xFFu};
    std::string text = "#";
    for (const uint32_t channel : channels) {
        text += kHex[channel >> 4];
        text += kHex[channel & 0xFu];
    }
    return text;
}

// Path data collected per colour, in the order the colours first appear, so the output is deterministic.
class PathsByColor {
public:
    std::string& For(int32_t rgb) {
        for (auto& [color, data] : paths_) {
            if (color == rgb) {
                return data;
            }
        }
        paths_.emplace_back(rgb, std::string());
        return paths_.back().second;
    }
    const std::vector<std::pair<int32_t, std::string>>& All() const { return paths_; }

private:
    std::vector<std::pair<int32_t, std::string>> paths_;
};

void AppendPolyline(std::string& out, const Canvas& canvas, const app::ScenePolyline& polyline) {
    for (std::size_t i = 0; i < polyline.points.size(); ++i) {
        AppendPoint(out, canvas, i == 0 ? 'M' : 'L', polyline.points[i]);
    }
    if (polyline.closed) {
        out += 'Z';
    }
}

void AppendAttribute(std::string& svg, const char* name, double value) {
    svg += ' ';
    svg += name;
    svg += "=\"";
    AppendNumber(svg, value);
    svg += '"';
}

std::string Description(const app::PreviewScene& scene) {
    std::string text;
    if (scene.hatch == app::SceneHatch::Cut) {
        text += "Only the first " + std::to_string(scene.pieces.size()) + " of " +
                std::to_string(scene.piecesProduced) + " hatch pieces are drawn. ";
    } else if (scene.hatch == app::SceneHatch::NotRun) {
        text += "The hatch could not be computed with these settings. ";
    }
    if (scene.leftOut > 0) {
        text += std::to_string(scene.leftOut) + " entities or pieces with numbers too large to draw are left out. ";
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

// The grey entities that stay, as one path: their lines, and a cross at each point.
void AppendContext(std::string& svg, const Canvas& canvas, const app::PreviewScene& scene) {
    std::string data;
    for (const app::ScenePolyline& polyline : scene.context) {
        AppendPolyline(data, canvas, polyline);
    }
    for (const app::ScenePoint& p : scene.contextPoints) {
        AppendPoint(data, canvas, 'M', p);
        data += 'm';
        AppendNumber(data, -app::kContextMarkHalf);
        data += ",0h";
        AppendNumber(data, 2 * app::kContextMarkHalf);
        data += 'm';
        AppendNumber(data, -app::kContextMarkHalf);
        data += ',';
        AppendNumber(data, -app::kContextMarkHalf);
        data += 'v';
        AppendNumber(data, 2 * app::kContextMarkHalf);
    }
    svg += "<g id=\"context\" fill=\"none\" stroke-linejoin=\"round\">\n";
    if (!data.empty()) {
        svg += "<path stroke=\"" + RgbText(app::kContextRgb) + "\"";
        AppendAttribute(svg, "stroke-width", kContextStroke);
        svg += " d=\"" + data + "\"/>\n";
    }
    svg += "</g>\n";
}

// The solids, one group per colour. One path per solid inside its colour's group: a ring's hole is a second outline
// of the same path, and even-odd leaves it empty whichever way either outline runs; separate paths keep overlapping
// solids filled. Solids that are only a segment follow as thick lines.
void AppendSolids(std::string& svg, const Canvas& canvas, const app::PreviewScene& scene) {
    PathsByColor fills;
    PathsByColor segmentSolids;
    for (std::size_t i = 0; i < scene.solids.size(); ++i) {
        const app::ScenePolyline& polyline = scene.solids[i];
        if (!polyline.closed) {
            AppendPolyline(segmentSolids.For(polyline.rgb), canvas, polyline);
            continue;
        }
        std::string& group = fills.For(polyline.rgb);
        group += "<path d=\"";
        AppendPolyline(group, canvas, polyline);
        while (i + 1 < scene.solids.size() && scene.solids[i + 1].hole) {
            AppendPolyline(group, canvas, scene.solids[++i]);
        }
        group += "\"/>";
    }
    svg += "<g id=\"solids\" fill-rule=\"evenodd\" stroke-linejoin=\"round\">\n";
    for (const auto& [rgb, paths] : fills.All()) {
        svg += "<g fill=\"" + RgbText(app::ThinnedRgb(rgb, app::kSolidFillStrength)) + "\"";
        AppendAttribute(svg, "fill-opacity", kFillOpacity);
        svg += " stroke=\"" + RgbText(rgb) + "\"";
        AppendAttribute(svg, "stroke-opacity", app::kSolidOutlineStrength);
        AppendAttribute(svg, "stroke-width", kOutlineStroke);
        svg += ">" + paths + "</g>\n";
    }
    for (const auto& [rgb, data] : segmentSolids.All()) {
        svg += "<path fill=\"none\" stroke=\"" + RgbText(rgb) + "\"";
        AppendAttribute(svg, "stroke-opacity", app::kSolidOutlineStrength);
        svg += " stroke-linecap=\"round\"";
        AppendAttribute(svg, "stroke-width", app::kSegmentSolidWidth);
        svg += " d=\"" + data + "\"/>\n";
    }
    svg += "</g>\n";
}

// The hatch pieces over everything, one path per colour.
void AppendHatch(std::string& svg, const Canvas& canvas, const app::PreviewScene& scene) {
    PathsByColor hatch;
    for (const app::ScenePiece& piece : scene.pieces) {
        std::string& data = hatch.For(piece.rgb);
        AppendPoint(data, canvas, 'M', {piece.x1, piece.y1});
        AppendPoint(data, canvas, 'L', {piece.x2, piece.y2});
    }
    svg += "<g id=\"hatch\" fill=\"none\" stroke-linecap=\"butt\">\n";
    for (const auto& [rgb, data] : hatch.All()) {
        svg += "<path stroke=\"" + RgbText(rgb) + "\"";
        AppendAttribute(svg, "stroke-width", app::kHatchLineWidth);
        svg += " d=\"" + data + "\"/>\n";
    }
    svg += "</g>\n";
}

// The document's opening: its size, what the scene left out, and the sheet.
void AppendHead(std::string& svg, const Canvas& canvas, const app::PreviewScene& scene) {
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    AppendAttribute(svg, "width", canvas.Width());
    AppendAttribute(svg, "height", canvas.Height());
    svg += " viewBox=\"0 0 ";
    AppendNumber(svg, canvas.Width());
    svg += ' ';
    AppendNumber(svg, canvas.Height());
    svg += "\">\n";
    const std::string description = Description(scene);
    if (!description.empty()) {
        svg += "<desc>" + description + "</desc>\n";
    }
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"" + RgbText(app::kSheetRgb) + "\"/>\n";
}

}  // namespace

std::string MakeSvgPreview(const app::PreviewScene& scene) {
    const app::SceneBox box = scene.box.empty ? app::SceneBox{false, 0.0, 0.0, 1.0, 1.0} : scene.box;
    const Canvas canvas(box.minX, box.minY, box.maxX, box.maxY);
    std::string svg;
    AppendHead(svg, canvas, scene);
    AppendContext(svg, canvas, scene);
    AppendSolids(svg, canvas, scene);
    AppendHatch(svg, canvas, scene);
    svg += "</svg>\n";
    return svg;
}

}  // namespace hatsol::cli
