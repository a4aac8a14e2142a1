#include "bench/drawing_generator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "util/text_number.h"

namespace hatsol::bench {

namespace {

std::string Num(double value) { return util::RealToText(value); }

// Settings and indicated point 1 at the origin, in paper millimetres.
constexpr char kDrawingHeader[] = "hq\r\nbz\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\nlw0\r\nhp1 0 0\r\n";

// The colour record of a scattered solid: mostly a pen colour, one in ten the solid's own RGB colour.
std::string ColourRecord(Random& random) {
    const int32_t colour = 1 + random.Below(8);
    return random.Below(10) == 0 ? "lc10 " + util::IntToText(random.Below(16777216)) : "lc" + util::IntToText(colour);
}

// Where a scattered solid goes: a point of the sheet and a size of a few millimetres.
struct Placement {
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
};

// Places solid i and writes its layer (the sixteen in turn) and colour records. The numbers are drawn one by one,
// in this order: the operands of + have no fixed order of evaluation.
Placement PlaceSolid(Random& random, const DrawingParams& params, int32_t i, std::string& text) {
    Placement place;
    place.x = random.Uniform(0.0, params.width);
    place.y = random.Uniform(0.0, params.height);
    place.r = random.Uniform(1.0, 6.0);
    text += "ly";
    text += "0123456789ABCDEF"[i % 16];
    text += "\r\n" + ColourRecord(random) + "\r\n";
    return place;
}

// The mixed drawing: header, then per solid its layer and colour records and the solid; one line or text per ten
// solids. Sizes are a few millimetres, so that a spacing of 1 gives each solid a handful of hatch pieces.
std::string GenerateMixedDrawing(const DrawingParams& params) {
    Random random(params.seed);
    std::string text = kDrawingHeader;
    const auto line = [&text](const std::string& record) { text += record + "\r\n"; };
    constexpr double kPi = std::numbers::pi;
    for (int32_t i = 0; i < params.solids; ++i) {
        const auto [x, y, r] = PlaceSolid(random, params, i, text);
        const double sa = random.Uniform(0.0, 2.0 * kPi);
        const double da = random.Uniform(0.3, 1.9 * kPi);
        switch (i % 9) {
            case 0:
            case 1:
                line("sl " + Num(x) + " " + Num(y) + " " + Num(x + r) + " " + Num(y + random.Uniform(-r, r)) + " " +
                     Num(x + random.Uniform(-r, r)) + " " + Num(y + r));
                break;
            case 2:
            case 3:
                line("sl " + Num(x) + " " + Num(y) + " " + Num(x + r) + " " + Num(y) + " " + Num(x + r) + " " +
                     Num(y + r * 0.7) + " " + Num(x + random.Uniform(0.0, r)) + " " + Num(y + r));
                break;
            case 4:
                line("sc " + Num(x) + " " + Num(y) + " " + Num(r) + " 1 0 0 0 1");
                break;
            case 5:
                line("sc " + Num(x) + " " + Num(y) + " " + Num(r) + " " + Num(random.Uniform(0.4, 0.9)) + " " +
                     Num(sa) + " 0 0 1");
                break;
            case 6: {
                const char* forms[] = {"0", "5", "-1"};
                const int32_t form = random.Below(3);
                // The tangents of a corner region meet far away as the arc nears a half turn; drawings keep them
                // small.
                const double sweep = form == 2 ? random.Uniform(0.3, 0.7 * kPi) : da;
                line("sc " + Num(x) + " " + Num(y) + " " + Num(r) + " 1 0 " + Num(sa) + " " + Num(sweep) + " " +
                     forms[form]);
                break;
            }
            case 7:
                line("so " + Num(x) + " " + Num(y) + " " + Num(r) + " 1 0 " + Num(sa) + " " +
                     (random.Below(2) == 0 ? std::string("0") : Num(da)) + " " + Num(r * 0.5));
                break;
            default:
                line("sg " + Num(x) + " " + Num(y) + " " + Num(r) + " 0.8 " + Num(sa) + " " + Num(sa) + " " + Num(da) +
                     " " + Num(r * 0.6));
                break;
        }
        if (i % 10 == 0) {
            line(Num(x) + " " + Num(y) + " " + Num(x + 2 * r) + " " + Num(y));
            line("ch " + Num(x) + " " + Num(y - 2) + " 1 0 \"S" + util::IntToText(i));
        }
    }
    return text;
}

// The circular drawing: per solid its layer and colour records and one circular solid, the nine kinds in turn.
// Radii as in the mixed drawing; rings keep an inner radius between 0.3 and 0.8 of the outer one.
std::string GenerateCircularDrawing(const DrawingParams& params) {
    Random random(params.seed);
    std::string text = kDrawingHeader;
    const auto line = [&text](const std::string& record) { text += record + "\r\n"; };
    constexpr double kPi = std::numbers::pi;
    for (int32_t i = 0; i < params.solids; ++i) {
        const auto [x, y, r] = PlaceSolid(random, params, i, text);
        const std::string flatness = Num(random.Uniform(0.4, 0.9));
        const std::string tilt = Num(random.Uniform(0.0, kPi));
        const std::string start = Num(random.Uniform(0.0, 2.0 * kPi));
        const std::string sweep = Num(random.Uniform(0.3, 1.9 * kPi));
        const std::string inner = Num(r * random.Uniform(0.3, 0.8));
        const std::string head = Num(x) + " " + Num(y) + " " + Num(r) + " ";
        switch (i % 9) {
            case 0:
                line("sc " + head + "1 0 0 0 1");
                break;
            case 1:
                line("sc " + head + flatness + " " + tilt + " 0 0 1");
                break;
            case 2:
                line("sc " + head + flatness + " " + tilt + " " + start + " " + sweep + " 0");
                break;
            case 3:
                line("sc " + head + flatness + " " + tilt + " " + start + " " + sweep + " 5");
                break;
            case 4:
                // Kept well short of a half turn, where the end tangents would meet far away.
                line("sc " + head + "1 0 " + start + " " + Num(random.Uniform(0.3, 0.7 * kPi)) + " -1");
                break;
            case 5:
                line("so " + head + "1 0 " + start + " 0 " + inner);
                break;
            case 6:
                line("so " + head + flatness + " " + tilt + " " + start + " " + sweep + " " + inner);
                break;
            case 7:
                line("sg " + head + flatness + " " + tilt + " " + start + " 0 " + inner);
                break;
            default:
                line("sg " + head + flatness + " " + tilt + " " + start + " " + sweep + " " + inner);
                break;
        }
    }
    return text;
}

// The triangle mesh: a grid of nearly square cells over the sheet, each cut along a random diagonal into two
// triangles, until params.solids triangles are written (the last row may stay incomplete). Inner grid vertices move
// by up to 0.3 of a cell; the border stays straight. The colour changes in patches of 16 by 16 cells, as areas of
// one fill do in a converted drawing, and only a change writes a colour record.
std::string GenerateTriangleDrawing(const DrawingParams& params) {
    Random random(params.seed);
    std::string text = kDrawingHeader;
    const auto line = [&text](const std::string& record) { text += record + "\r\n"; };
    const int32_t cells = std::max(1, (params.solids + 1) / 2);
    const int32_t columns =
        std::max(1, static_cast<int32_t>(std::lround(std::sqrt(cells * params.width / params.height))));
    const int32_t rows = (cells + columns - 1) / columns;
    const double cellWidth = params.width / columns;
    const double cellHeight = params.height / rows;
    const auto vertex = [columns](int32_t column, int32_t row) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns + 1) + static_cast<std::size_t>(column);
    };
    std::vector<std::string> xs(vertex(columns, rows) + 1);
    std::vector<std::string> ys(xs.size());
    for (int32_t row = 0; row <= rows; ++row) {
        for (int32_t column = 0; column <= columns; ++column) {
            const bool inner = column > 0 && column < columns && row > 0 && row < rows;
            const double dx = inner ? random.Uniform(-0.3, 0.3) * cellWidth : 0.0;
            const double dy = inner ? random.Uniform(-0.3, 0.3) * cellHeight : 0.0;
            xs[vertex(column, row)] = Num(column * cellWidth + dx);
            ys[vertex(column, row)] = Num(row * cellHeight + dy);
        }
    }
    const auto point = [&](int32_t column, int32_t row) {
        return " " + xs[vertex(column, row)] + " " + ys[vertex(column, row)];
    };
    std::vector<std::string> patchColours;
    const int32_t patchColumns = (columns + 15) / 16;
    for (int32_t p = 0; p < patchColumns * ((rows + 15) / 16); ++p) {
        patchColours.push_back(ColourRecord(random));
    }
    std::string colour;
    int32_t written = 0;
    for (int32_t row = 0; row < rows && written < params.solids; ++row) {
        for (int32_t column = 0; column < columns && written < params.solids; ++column) {
            const std::string& patch = patchColours[static_cast<std::size_t>((row / 16) * patchColumns + column / 16)];
            if (patch != colour) {
                colour = patch;
                line(colour);
            }
            const std::string a = point(column, row);
            const std::string b = point(column + 1, row);
            const std::string c = point(column + 1, row + 1);
            const std::string d = point(column, row + 1);
            const bool rising = random.Below(2) == 0;  // the diagonal a-c, else b-d
            line("sl" + (rising ? a + b + c : a + b + d));
            if (++written < params.solids) {
                line("sl" + (rising ? a + c + d : b + c + d));
                ++written;
            }
        }
    }
    return text;
}

}  // namespace

std::optional<DrawingKind> DrawingKindFromName(std::string_view name) {
    if (name == "mixed") return DrawingKind::Mixed;
    if (name == "circular") return DrawingKind::Circular;
    if (name == "triangles") return DrawingKind::Triangles;
    return std::nullopt;
}

std::string GenerateDrawing(const DrawingParams& params) {
    switch (params.kind) {
        case DrawingKind::Circular:
            return GenerateCircularDrawing(params);
        case DrawingKind::Triangles:
            return GenerateTriangleDrawing(params);
        case DrawingKind::Mixed:
            break;
    }
    return GenerateMixedDrawing(params);
}

}  // namespace hatsol::bench
