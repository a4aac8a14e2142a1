// Entity records: one geometric entity becomes its record line(s) in the command buffer. Degenerate geometry is
// left out silently; attributes are whatever the attribute commands last wrote.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "jww/entity_geometry.h"
#include "jww/hatch_piece_commands.h"
#include "jww/jgdata.h"
#include "util/text_number.h"

namespace hatsol::jww {
namespace {

// Blank-separated numbers in the result file's own format, written into one text sized for them all at once: a text
// per number would cost more than its digits.
std::string Numbers(std::initializer_list<double> values) {
    // The reserve allows each number its largest text plus a blank, which is one byte more than
    // needed: for {x, y} it is 2 * (kRealTextMaxSize + 1).
    std::string text;
    text.reserve(values.size() * (util::kRealTextMaxSize + 1));
    for (const double v : values) {
        // The blank goes before every number but the first, so the text has no leading or trailing
        // blank.
        if (!text.empty()) text += ' ';
        util::AppendRealText(text, v);
    }
    return text;
}

// Codes 1 to 9 each have a word of their own; any other code, including 0 and negatives, gives
// "ch".
std::string_view TextKindWord(int32_t no) {
    switch (no) {
        case 1:
            return "cv";
        case 2:
            return "cs";
        case 3:
            return "cr";
        case 4:
            return "co";
        case 5:
            return "cp";
        case 6:
            return "ct";
        case 7:
            return "ck";
        case 8:
            return "cz";
        case 9:
            return "c2";
        default:
            return "ch";
    }
}

}  // namespace

void AppendLineRecord(std::string& text, double x1, double y1, double x2, double y2) {
    // Four numbers, three blanks and CR LF.
    std::array<char, 4 * util::kRealTextMaxSize + 5> line;
    // Each WriteRealText returns the position after its last character, so the next write
    // continues there.
    char* out = util::WriteRealText(line.data(), x1);
    *out++ = ' ';
    out = util::WriteRealText(out, y1);
    *out++ = ' ';
    out = util::WriteRealText(out, x2);
    *out++ = ' ';
    out = util::WriteRealText(out, y2);
    *out++ = '\r';
    *out++ = '\n';
    // One append from the stack: line records are most of a large result, and a text of their own per record
    // would cost an allocation and a second copy each.
    text.append(line.data(), out);
}

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    // Coinciding ends write nothing and leave the line count unchanged.
    if (PointsCoincide(x1, y1, x2, y2)) return;
    AppendLineRecord(t_Mem, x1, y1, x2, y2);
    // Called only when a record was actually appended.
    MemLinesAdded(1);
}

void TJGdata::S_PLineStart() { SendMem("pl"); }

void TJGdata::S_PLineEnd() { SendMem("#"); }

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    // t_PLineN is kept equal to the size of t_PLine; S_PLine reads the segments by that count.
    t_PLine.push_back(TJwwPLine{px1, py1, px2, py2});
    ++t_PLineN;
}

void TJGdata::S_PLineReset() {
    t_PLineN = 0;
    // Both the list and its count go back to empty, so the next S_PLine writes nothing until
    // S_PLineSet adds segments.
    t_PLine = {};
}

// No segments write nothing, and a single segment becomes a loose line record without "pl" and
// "#". Each segment goes through S_Line, which drops coinciding ends, so a block may hold fewer
// records than segments, or none.
void TJGdata::S_PLine() {
    if (t_PLineN == 0) return;
    if (t_PLineN == 1) {
        const TJwwPLine& s = t_PLine[0];
        S_Line(s.x1, s.y1, s.x2, s.y2);
        return;
    }
    S_PLineStart();
    for (int32_t i = 0; i < t_PLineN; ++i) {
        const TJwwPLine& s = t_PLine[static_cast<size_t>(i)];
        S_Line(s.x1, s.y1, s.x2, s.y2);
    }
    S_PLineEnd();
}

void TJGdata::S_Ten(double x, double y) { SendMem("pt " + Numbers({x, y})); }

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
    // A mark size within kDegenerate of zero becomes 1, and a code outside -7 ... 11 becomes -3:
    // for example, 12 is written as -3.
    SendMem("pt " + Numbers({x, y, MarkSize(bai), ang}) + " " + util::IntToText(MarkCode(cod)));
}

void TJGdata::S_Circle(double x, double y, double r) {
    // A zero or negative radius writes nothing.
    if (r <= kDegenerate) return;
    SendMem("ci " + Numbers({x, y, r}));
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    if (CircularDegenerate(r, h)) return;
    // An arc shares "ci" with the circle; its record has seven numbers where a circle's has three.
    SendMem("ci " + Numbers({x, y, r, sa, ea, h, ka}));
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::string& m) {
    // There is no closing quote: everything after the opening quote, to the end of the line, is
    // the text.
    if (IsZeroVector(x2, y2) || IsBlankText(m)) return;
    // The quote makes Jw_cad take the rest of the line as the text, blanks included.
    SendMem(std::string(TextKindWord(no)) + " " + Numbers({x1, y1, x2, y2}) + " \"" + m);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
                    const std::string& m) {
    // A blank text is replaced by the measured length, so a line from (0, 0) to (3, 4) gets "5".
    if (PointsCoincide(lx1, ly1, lx2, ly2) || IsZeroVector(tx2, ty2)) return;
    const std::string text = IsBlankText(m) ? DimensionLengthText(lx1, ly1, lx2, ly2) : m;
    // A dimension is three lines in this order: "msg", the bare numbers of the dimension line,
    // then its text as a "cs" record.
    SendMem("msg");
    SendMem(Numbers({lx1, ly1, lx2, ly2}));
    SendMem("cs " + Numbers({tx1, ty1, tx2, ty2}) + " \"" + text);
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (PointsCoincide(x1, y1, x2, y2)) return;
    SendMem("sl " + Numbers({x1, y1, x2, y2}));
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    // The triangle is dropped if any two of its three corners coincide.
    if (PointsCoincide(x1, y1, x2, y2) || PointsCoincide(x1, y1, x3, y3) || PointsCoincide(x2, y2, x3, y3)) return;
    SendMem("sl " + Numbers({x1, y1, x2, y2, x3, y3}));
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    // A reduced quadrilateral goes through S_Solid3, which checks its triangle again. Corners
    // (0,0), (0,0), (1,0), (0,1) give DropSecond and the triangle (0,0), (1,0), (0,1).
    switch (ReduceQuadrilateral(x1, y1, x2, y2, x3, y3, x4, y4)) {
        case QuadReduction::DropSecond:
            S_Solid3(x1, y1, x3, y3, x4, y4);
            return;
        case QuadReduction::DropFourth:
            S_Solid3(x1, y1, x2, y2, x3, y3);
            return;
        case QuadReduction::DropThird:
            S_Solid3(x1, y1, x2, y2, x4, y4);
            return;
        case QuadReduction::Nothing:
            return;
        case QuadReduction::Keep:
            break;
    }
    SendMem("sl " + Numbers({x1, y1, x2, y2, x3, y3, x4, y4}));
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod) {
    if (CircularDegenerate(r, h)) return;
    // Only codes -1, 0, 5 and 100 are written; any other code drops the solid.
    if (cod != -1 && cod != 0 && cod != 5 && cod != 100) return;
    SendMem("sc " + Numbers({x, y, r, h, ka, sa, da}) + " " + util::IntToText(cod));
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod) {
    if (CircularDegenerate(r, h)) return;
    // Only codes 0 and 100 are written.
    if (cod != 0 && cod != 100) return;
    SendMem("se " + Numbers({x, y, r, h, ka, sa, da}) + " " + util::IntToText(cod));
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri) {
    // The inner radius must lie strictly between kDegenerate and r - kDegenerate: with r = 1, ri =
    // 1 writes nothing.
    if (RingDegenerate(r, h, ri)) return;
    SendMem("so " + Numbers({x, y, r, h, ka, sa, da, ri}));
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri) {
    if (RingDegenerate(r, h, ri)) return;
    SendMem("sg " + Numbers({x, y, r, h, ka, sa, da, ri}));
}

}  // namespace hatsol::jww
