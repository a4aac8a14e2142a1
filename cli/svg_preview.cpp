#include "cli/svg_preview.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "app/preview/preview_style.h"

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
// The notes of what the picture leaves out: lines of text in the top margin, which the fitted scene never covers.
constexpr double kNoteLeft = 8.0;
constexpr double kNoteFirstBaseline = 20.0;
constexpr double kNoteLineHeight = 16.0;
constexpr double kNoteFontSize = 13.0;
constexpr int32_t kNoteRgb = 0x0000C0;  // dark red, packed R + 256 G + 65536 B
// The document's text goes out in chunks of about this size.
constexpr std::size_t kWriteChunk = std::size_t{64} << 10;

SvgCanvas FitCanvas(const app::SceneBox& sceneBox) {
    const app::SceneBox box = sceneBox.empty ? app::SceneBox{false, 0.0, 0.0, 1.0, 1.0} : sceneBox;
    const double dx = std::max(box.maxX - box.minX, app::kMinPreviewExtent);
    const double dy = std::max(box.maxY - box.minY, app::kMinPreviewExtent);
    SvgCanvas canvas;
    canvas.minX = box.minX;
    canvas.maxY = box.maxY;
    canvas.margin = app::kPreviewMarginShare * std::max(kMaxCanvasWidth, kMaxCanvasHeight);
    canvas.scale = std::min((kMaxCanvasWidth - 2 * canvas.margin) / dx, (kMaxCanvasHeight - 2 * canvas.margin) / dy);
    canvas.width = dx * canvas.scale + 2 * canvas.margin;
    canvas.height = dy * canvas.scale + 2 * canvas.margin;
    return canvas;
}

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

void AppendPoint(std::string& out, const SvgCanvas& canvas, char command, app::ScenePoint p) {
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

void AppendPolyline(std::string& out, const SvgCanvas& canvas, const app::ScenePolyline& polyline) {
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

// "2,000,000": a count as people read it.
std::string GroupedCount(int64_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// What the scene left out, one sentence each.
std::vector<std::string> Notes(const app::StreamedScene& scene, int64_t resultPieces) {
    std::vector<std::string> notes;
    if (scene.hatch == app::SceneHatch::Cut) {
        notes.push_back("Hatch cut at " + GroupedCount(scene.piecesDrawn) + " of " + GroupedCount(resultPieces) +
                        " pieces: the preview shows the first ones; the result holds them all.");
    } else if (scene.hatch == app::SceneHatch::NotRun) {
        notes.push_back("The hatch could not be computed with these settings.");
    }
    if (scene.leftOut > 0) {
        notes.push_back(std::to_string(scene.leftOut) +
                        " entities or pieces with numbers too large to draw are left out.");
    }
    return notes;
}

}  // namespace

SvgPreviewWriter::SvgPreviewWriter(ByteWriter write, std::size_t heldBytes)
    : write_(std::move(write)), heldBytes_(heldBytes) {}

// The document's opening: its size and the sheet.
void SvgPreviewWriter::Begin(const app::SceneBox& box) {
    if (begun_) {
        return;
    }
    begun_ = true;
    canvas_ = FitCanvas(box);
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    AppendAttribute(out_, "width", canvas_.width);
    AppendAttribute(out_, "height", canvas_.height);
    out_ += " viewBox=\"0 0 ";
    AppendNumber(out_, canvas_.width);
    out_ += ' ';
    AppendNumber(out_, canvas_.height);
    out_ += "\">\n";
    out_ += "<rect width=\"100%\" height=\"100%\" fill=\"" + RgbText(app::kSheetRgb) + "\"/>\n";
}

// The grey entities that stay, as one path: their lines, and a cross at each point.
void SvgPreviewWriter::Context(const app::ScenePolyline& polyline) {
    EnterPart(Part::Context);
    const std::size_t before = contextLines_.size();
    AppendPolyline(contextLines_, canvas_, polyline);
    Hold(contextLines_.size() - before);
    WriteHeldWhenFull();
}

void SvgPreviewWriter::ContextPoint(const app::ScenePoint& point) {
    EnterPart(Part::Context);
    std::string& data = contextMarks_;
    const std::size_t before = data.size();
    AppendPoint(data, canvas_, 'M', point);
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
    Hold(data.size() - before);
    WriteHeldWhenFull();
}

// One path per solid inside its colour's group: a ring's hole is a second outline of the same path, and even-odd
// leaves it empty whichever way either outline runs; separate paths keep overlapping solids filled. Solids that are
// only a segment follow the groups as thick lines.
void SvgPreviewWriter::Solid(const app::ScenePolyline& polyline) {
    EnterPart(Part::Solids);
    if (polyline.hole && openSolid_) {
        const std::size_t before = openSolid_->data.size();
        AppendPolyline(openSolid_->data, canvas_, polyline);
        Hold(openSolid_->data.size() - before);
        return;
    }
    CloseOpenSolid();
    // Only here, between solids: a hole must stay in the path of its outline.
    WriteHeldWhenFull();
    if (!polyline.closed) {
        std::string& data = DataFor(segmentSolids_, polyline.rgb);
        const std::size_t before = data.size();
        AppendPolyline(data, canvas_, polyline);
        Hold(data.size() - before);
        return;
    }
    openSolid_ = ColorData{polyline.rgb, "<path d=\""};
    AppendPolyline(openSolid_->data, canvas_, polyline);
    Hold(openSolid_->data.size());
}

// The hatch pieces over everything, one path per colour.
void SvgPreviewWriter::Piece(const app::ScenePiece& piece) {
    EnterPart(Part::Hatch);
    std::string& data = DataFor(hatch_, piece.rgb);
    const std::size_t before = data.size();
    AppendPoint(data, canvas_, 'M', {piece.x1, piece.y1});
    AppendPoint(data, canvas_, 'L', {piece.x2, piece.y2});
    Hold(data.size() - before);
    WriteHeldWhenFull();
}

bool SvgPreviewWriter::Flush() {
    CloseOpenSolid();
    WriteHeld();
    WriteOut();
    return ok_;
}

bool SvgPreviewWriter::Finish(const app::StreamedScene& scene, int64_t resultPieces) {
    Begin(scene.box);
    EnterPart(Part::End);
    const std::vector<std::string> notes = Notes(scene, resultPieces);
    if (!notes.empty()) {
        std::string description;
        for (const std::string& note : notes) {
            description += (description.empty() ? "" : " ") + note;
        }
        out_ += "<desc>" + description + "</desc>\n";
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        out_ += "<text";
        AppendAttribute(out_, "x", kNoteLeft);
        AppendAttribute(out_, "y", kNoteFirstBaseline + kNoteLineHeight * static_cast<double>(i));
        out_ += " font-family=\"sans-serif\"";
        AppendAttribute(out_, "font-size", kNoteFontSize);
        out_ += " fill=\"" + RgbText(kNoteRgb) + "\">" + notes[i] + "</text>\n";
    }
    out_ += "</svg>\n";
    WriteOut();
    return ok_;
}

// Closes the parts before part, writing each one's held data and an empty group for a part that got nothing, and
// opens part.
void SvgPreviewWriter::EnterPart(Part part) {
    while (part_ < part) {
        if (part_ != Part::Head) {
            CloseOpenSolid();
            WriteHeld();
            out_ += "</g>\n";
        }
        part_ = static_cast<Part>(static_cast<int>(part_) + 1);
        switch (part_) {
            case Part::Context:
                out_ += "<g id=\"context\" fill=\"none\" stroke-linejoin=\"round\">\n";
                break;
            case Part::Solids:
                out_ += "<g id=\"solids\" fill-rule=\"evenodd\" stroke-linejoin=\"round\">\n";
                break;
            case Part::Hatch:
                out_ += "<g id=\"hatch\" fill=\"none\" stroke-linecap=\"butt\">\n";
                break;
            case Part::Head:
            case Part::End:
                break;
        }
    }
}

void SvgPreviewWriter::CloseOpenSolid() {
    if (!openSolid_) {
        return;
    }
    DataFor(fills_, openSolid_->rgb) += openSolid_->data + "\"/>";
    Hold(3);
    openSolid_.reset();
}

void SvgPreviewWriter::WriteHeld() {
    switch (part_) {
        case Part::Context:
            if (!contextLines_.empty() || !contextMarks_.empty()) {
                out_ += "<path stroke=\"" + RgbText(app::kContextRgb) + "\"";
                AppendAttribute(out_, "stroke-width", kContextStroke);
                out_ += " d=\"" + contextLines_ + contextMarks_ + "\"/>\n";
            }
            contextLines_.clear();
            contextMarks_.clear();
            break;
        case Part::Solids:
            for (const ColorData& group : fills_) {
                out_ += "<g fill=\"" + RgbText(app::ThinnedRgb(group.rgb, app::kSolidFillStrength)) + "\"";
                AppendAttribute(out_, "fill-opacity", kFillOpacity);
                out_ += " stroke=\"" + RgbText(group.rgb) + "\"";
                AppendAttribute(out_, "stroke-opacity", app::kSolidOutlineStrength);
                AppendAttribute(out_, "stroke-width", kOutlineStroke);
                out_ += ">" + group.data + "</g>\n";
            }
            for (const ColorData& path : segmentSolids_) {
                out_ += "<path fill=\"none\" stroke=\"" + RgbText(path.rgb) + "\"";
                AppendAttribute(out_, "stroke-opacity", app::kSolidOutlineStrength);
                out_ += " stroke-linecap=\"round\"";
                AppendAttribute(out_, "stroke-width", app::kSegmentSolidWidth);
                out_ += " d=\"" + path.data + "\"/>\n";
            }
            fills_.clear();
            segmentSolids_.clear();
            break;
        case Part::Hatch:
            for (const ColorData& path : hatch_) {
                out_ += "<path stroke=\"" + RgbText(path.rgb) + "\"";
                AppendAttribute(out_, "stroke-width", app::kHatchLineWidth);
                out_ += " d=\"" + path.data + "\"/>\n";
            }
            hatch_.clear();
            break;
        case Part::Head:
        case Part::End:
            break;
    }
    held_ = 0;
    if (out_.size() >= kWriteChunk) {
        WriteOut();
    }
}

std::string& SvgPreviewWriter::DataFor(std::vector<ColorData>& list, int32_t rgb) {
    for (ColorData& entry : list) {
        if (entry.rgb == rgb) {
            return entry.data;
        }
    }
    list.push_back({rgb, std::string()});
    return list.back().data;
}

void SvgPreviewWriter::Hold(std::size_t bytes) { held_ += bytes; }

void SvgPreviewWriter::WriteHeldWhenFull() {
    if (held_ >= heldBytes_) {
        WriteHeld();
    }
}

void SvgPreviewWriter::WriteOut() {
    if (ok_ && !out_.empty()) {
        ok_ = write_(out_);
    }
    out_.clear();
}

}  // namespace hatsol::cli
