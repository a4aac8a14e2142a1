#include "cli/svg_preview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>

#include "util/crmath.h"
#include "util/text_number.h"

namespace hatsol::cli {

namespace {

constexpr double kMaxCanvasWidth = 1600.0;
constexpr double kMaxCanvasHeight = 1200.0;
constexpr double kMarginShare = 0.04;  // of the larger canvas side
// A solid is filled with its display colour thinned over the white sheet, so the hatch in the same colour stays
// visible on it; the fill keeps a little transparency so that overlapping solids show through each other. The tint
// is written out as a colour because not every SVG renderer honours opacity.
constexpr double kFillStrength = 0.3;
constexpr double kFillOpacity = 0.85;
constexpr double kHatchStroke = 1.0;
constexpr double kSegmentSolidStroke = 2.0;
constexpr double kOutlineStroke = 0.6;
// Chords per full turn when an arc is drawn: 5 degrees each, fine enough that a circle of the largest size the
// canvas shows still looks round.
constexpr int kChordsPerTurn = 72;
constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr double kFullTurnTolerance = 1e-10;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// One closed outline; a solid may have two (a full ring: outer turn and inner turn in the opposite sense, so the
// non-zero fill rule leaves the hole empty).
using Outline = std::vector<Point>;

struct Shape {
    std::vector<Outline> outlines;
    bool isSegment = false;  // a solid that degenerated to a segment: drawn as a thick line
    int32_t rgb = 0;
};

bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

Point EllipsePointAt(double cx, double cy, double r, double flat, double tilt, double t) {
    const double u = r * crmath::cos(t);
    const double v = r * flat * crmath::sin(t);
    const double c = crmath::cos(tilt);
    const double s = crmath::sin(tilt);
    return {cx + (c * u - s * v), cy + (s * u + c * v)};
}

int ChordCount(double sweep) {
    const int count = static_cast<int>(std::ceil(std::abs(sweep) / kFullTurn * kChordsPerTurn));
    return std::clamp(count, 4, kChordsPerTurn);
}

// Points of the elliptic arc from parameter start through sweep, both ends included.
void AppendArc(Outline& outline, double cx, double cy, double r, double flat, double tilt, double start, double sweep) {
    const int chords = ChordCount(sweep);
    for (int i = 0; i <= chords; ++i) {
        outline.push_back(EllipsePointAt(cx, cy, r, flat, tilt, start + sweep * i / chords));
    }
}

// Where the tangents at the ends of the arc meet; the centre when they are parallel (a half turn).
Point TangentApex(double cx, double cy, double r, double flat, double tilt, double start, double sweep) {
    const double end = start + sweep;
    const Point a{r * crmath::cos(start), r * flat * crmath::sin(start)};
    const Point b{r * crmath::cos(end), r * flat * crmath::sin(end)};
    const Point da{-r * crmath::sin(start), r * flat * crmath::cos(start)};
    const Point db{-r * crmath::sin(end), r * flat * crmath::cos(end)};
    const double det = da.x * db.y - da.y * db.x;
    if (std::abs(det) < 1e-12 * r * r) {
        return {cx, cy};
    }
    const double k = ((b.x - a.x) * db.y - (b.y - a.y) * db.x) / det;
    const double x = a.x + k * da.x;
    const double y = a.y + k * da.y;
    const double c = crmath::cos(tilt);
    const double s = crmath::sin(tilt);
    return {cx + (c * x - s * y), cy + (s * x + c * y)};
}

int32_t SolidRgb(const jww::TJGdata& JG, const jww::TJwwEntAttr& att, int32_t ownColor) {
    return att.Col == 10 ? ownColor : JG.GetColorDisp(att.Col);
}

std::optional<Shape> CircularShape(const jww::TJGdata& JG, const jww::TJwwEntSldC& e) {
    if (!AllFinite({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da}) || e.cr <= 0.0 || e.he == 0.0) {
        return std::nullopt;
    }
    Outline outline;
    if (e.fl == 0 || e.fl == 5 || e.fl == -1) {
        AppendArc(outline, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
        if (e.fl == 0) {
            outline.push_back({e.cx, e.cy});
        } else if (e.fl == -1) {
            outline.push_back(TangentApex(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da));
        }
    } else {
        AppendArc(outline, e.cx, e.cy, e.cr, e.he, e.ka, 0.0, kFullTurn);
        outline.pop_back();  // the last point repeats the first
    }
    return Shape{{std::move(outline)}, false, SolidRgb(JG, e.att, e.Color)};
}

std::optional<Shape> RingShape(const jww::TJGdata& JG, const jww::TJwwEntSldD& e, bool equalBand) {
    if (!AllFinite({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri}) || e.cr <= 0.0 || e.he == 0.0 || e.ri <= 0.0) {
        return std::nullopt;
    }
    // The "sg" form keeps the band equally wide along both axes.
    const double innerFlat = equalBand ? (e.cr * e.he - e.cr) / e.ri + 1.0 : e.he;
    if (!std::isfinite(innerFlat) || innerFlat == 0.0) {
        return std::nullopt;
    }
    const double sweep = std::abs(e.da);
    const bool full = sweep <= kFullTurnTolerance || std::abs(sweep - kFullTurn) <= kFullTurnTolerance;
    Shape shape{{}, false, SolidRgb(JG, e.att, e.Color)};
    if (full) {
        Outline outer;
        AppendArc(outer, e.cx, e.cy, e.cr, e.he, e.ka, 0.0, kFullTurn);
        Outline inner;
        AppendArc(inner, e.cx, e.cy, e.ri, innerFlat, e.ka, kFullTurn, -kFullTurn);
        shape.outlines = {std::move(outer), std::move(inner)};
    } else {
        Outline band;
        AppendArc(band, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
        AppendArc(band, e.cx, e.cy, e.ri, innerFlat, e.ka, e.sa + e.da, -e.da);
        shape.outlines = {std::move(band)};
    }
    return shape;
}

std::vector<Shape> SelectedSolids(const jww::TJGdata& JG) {
    std::vector<Shape> shapes;
    for (int32_t i = 0; i < JG.EntN; ++i) {
        const jww::TJwwEntNo entry = JG.EntNo[static_cast<std::size_t>(i)];
        const auto no = static_cast<std::size_t>(entry.no);
        std::optional<Shape> shape;
        switch (entry.yn) {
            case jww::kKindSld2: {
                const jww::TJwwEntSld2& e = JG.EntSld2[no];
                shape = Shape{{{{e.x1, e.y1}, {e.x2, e.y2}}}, true, SolidRgb(JG, e.att, e.Color)};
                break;
            }
            case jww::kKindSld3: {
                const jww::TJwwEntSld3& e = JG.EntSld3[no];
                shape = Shape{{{{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}}}, false, SolidRgb(JG, e.att, e.Color)};
                break;
            }
            case jww::kKindSld4: {
                const jww::TJwwEntSld4& e = JG.EntSld4[no];
                shape = Shape{
                    {{{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}}}, false, SolidRgb(JG, e.att, e.Color)};
                break;
            }
            case jww::kKindSldC:
                shape = CircularShape(JG, JG.EntSldC[no]);
                break;
            case jww::kKindSldE:
                shape = CircularShape(JG, JG.EntSldE[no]);
                break;
            case jww::kKindSldO:
                shape = RingShape(JG, JG.EntSldO[no], false);
                break;
            case jww::kKindSldG:
                shape = RingShape(JG, JG.EntSldG[no], true);
                break;
            default:
                break;
        }
        if (shape) {
            shapes.push_back(std::move(*shape));
        }
    }
    return shapes;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', pos);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        pos = end;
    }
    return fields;
}

bool IsNumber(std::string_view field) {
    return !field.empty() && field.find_first_not_of("0123456789+-.E") == std::string_view::npos;
}

// Maps drawing coordinates to canvas pixels: y flipped, the bounds fitted with a margin.
class Canvas {
public:
    Canvas(double minX, double minY, double maxX, double maxY) : minX_(minX), maxY_(maxY) {
        const double dx = std::max(maxX - minX, 1e-9);
        const double dy = std::max(maxY - minY, 1e-9);
        margin_ = kMarginShare * std::max(kMaxCanvasWidth, kMaxCanvasHeight);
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

void AppendPoint(std::string& out, const Canvas& canvas, char command, Point p) {
    out += command;
    AppendNumber(out, canvas.X(p.x));
    out += ',';
    AppendNumber(out, canvas.Y(p.y));
}

int32_t Tint(int32_t rgb) {
    const auto packed = static_cast<uint32_t>(rgb);
    int32_t tinted = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double channel = static_cast<double>((packed >> shift) & 0xFFu);
        const auto thinned = static_cast<int32_t>(255.0 - (255.0 - channel) * kFillStrength + 0.5);
        tinted |= thinned << shift;
    }
    return tinted;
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

}  // namespace

std::vector<PreviewLine> HatchLinesFromCommands(const jww::TJGdata& JG, int32_t first) {
    std::vector<PreviewLine> lines;
    int32_t rgb = 0;
    const std::vector<std::string_view> commands = JG.MemLines();
    for (std::size_t i = static_cast<std::size_t>(std::max(first, 0)); i < commands.size(); ++i) {
        const std::vector<std::string_view> fields = SplitFields(commands[i]);
        if (fields.empty()) {
            continue;
        }
        if (fields[0].starts_with("lc")) {
            const int32_t code = util::TextToInt(fields[0].substr(2));
            rgb = (code == 10 && fields.size() >= 2) ? util::TextToInt(fields[1]) : JG.GetColorDisp(code);
            continue;
        }
        if (fields.size() == 4 && std::all_of(fields.begin(), fields.end(), IsNumber)) {
            lines.push_back({util::TextToReal(fields[0]), util::TextToReal(fields[1]), util::TextToReal(fields[2]),
                             util::TextToReal(fields[3]), rgb});
        }
    }
    return lines;
}

std::string MakeSvgPreview(const jww::TJGdata& JG, const std::vector<PreviewLine>& hatchLines) {
    const std::vector<Shape> shapes = SelectedSolids(JG);

    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    const auto widen = [&](double x, double y) {
        if (std::isfinite(x) && std::isfinite(y)) {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    };
    for (const Shape& shape : shapes) {
        for (const Outline& outline : shape.outlines) {
            for (const Point& p : outline) {
                widen(p.x, p.y);
            }
        }
    }
    for (const PreviewLine& line : hatchLines) {
        widen(line.x1, line.y1);
        widen(line.x2, line.y2);
    }
    if (minX > maxX) {
        minX = minY = 0.0;
        maxX = maxY = 1.0;
    }
    const Canvas canvas(minX, minY, maxX, maxY);

    PathsByColor fills;
    PathsByColor segmentSolids;
    for (const Shape& shape : shapes) {
        std::string& data = shape.isSegment ? segmentSolids.For(shape.rgb) : fills.For(shape.rgb);
        for (const Outline& outline : shape.outlines) {
            for (std::size_t i = 0; i < outline.size(); ++i) {
                AppendPoint(data, canvas, i == 0 ? 'M' : 'L', outline[i]);
            }
            if (!shape.isSegment) {
                data += 'Z';
            }
        }
    }
    PathsByColor hatch;
    for (const PreviewLine& line : hatchLines) {
        std::string& data = hatch.For(line.rgb);
        AppendPoint(data, canvas, 'M', {line.x1, line.y1});
        AppendPoint(data, canvas, 'L', {line.x2, line.y2});
    }

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    AppendNumber(svg, canvas.Width());
    svg += "\" height=\"";
    AppendNumber(svg, canvas.Height());
    svg += "\" viewBox=\"0 0 ";
    AppendNumber(svg, canvas.Width());
    svg += ' ';
    AppendNumber(svg, canvas.Height());
    svg += "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<g id=\"solids\" fill-rule=\"nonzero\" stroke-linejoin=\"round\">\n";
    for (const auto& [rgb, data] : fills.All()) {
        svg += "<path fill=\"" + RgbText(Tint(rgb)) + "\" fill-opacity=\"";
        AppendNumber(svg, kFillOpacity);
        svg += "\" stroke=\"" + RgbText(rgb) + "\" stroke-opacity=\"0.6\" stroke-width=\"";
        AppendNumber(svg, kOutlineStroke);
        svg += "\" d=\"" + data + "\"/>\n";
    }
    for (const auto& [rgb, data] : segmentSolids.All()) {
        svg += "<path fill=\"none\" stroke=\"" + RgbText(rgb) +
               "\" stroke-opacity=\"0.6\" stroke-linecap=\"round\" "
               "stroke-width=\"";
        AppendNumber(svg, kSegmentSolidStroke);
        svg += "\" d=\"" + data + "\"/>\n";
    }
    svg += "</g>\n<g id=\"hatch\" fill=\"none\" stroke-linecap=\"butt\">\n";
    for (const auto& [rgb, data] : hatch.All()) {
        svg += "<path stroke=\"" + RgbText(rgb) + "\" stroke-width=\"";
        AppendNumber(svg, kHatchStroke);
        svg += "\" d=\"" + data + "\"/>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace hatsol::cli
