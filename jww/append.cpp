// In-memory appends: the attribute setters change the current attribute state, and each entity method adds one
// entity to its list and to the selection order with the attributes of that state, leaving out what the command
// writer would leave out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "jww/entity_geometry.h"
#include "jww/jgdata.h"
#include "util/text_number.h"

namespace hatsol::jww {
namespace {

// The largest value three 8-bit components can pack to; A_SCol turns any colour above it, or below
// 0, into 0.
constexpr int32_t kMaxRgb = 16777215;

// After an overload with an attribute record has run the plain one: the record replaces the state's attributes
// of the entity that was appended, if one was.
template <class Record>
void ReplaceAttr(BlockList<Record>& list, int32_t countBefore, int32_t countAfter, const TJwwEntAttr& at) {
    // Comparing the counts matters: when the plain overload refused the entity, back() is an
    // earlier entity of the same list, or on an empty list an index of size_-1 past the end, and
    // writing to it would change the wrong entity.
    if (countAfter > countBefore) list.back().att = at;
}

}  // namespace

// Unlike S_LGrp, setting a group here does not mark the layer for repeating; both setters only
// change the current state.
void TJGdata::A_LGrp(int32_t lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(int32_t lay) { w_Lay = lay; }

// In mode 1 col is an index of the dialog's colour list and is turned into a colour code first;
// aCol then holds the display colour of the code that was stored.
void TJGdata::A_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    w_Col = col;
    aCol = GetColorDisp(col);
}

// As with A_Col, mode 1 turns a list index into a line type before it is stored.
void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtypeItems(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) { w_Wid = NormalizedWidth(wid); }

// A kind outside 0..10 falls back to CurMjs. For example, kind 12 with CurMjs 0 takes CurMjsW,
// CurMjsH, CurMjsD and CurMjsC as well. Unlike S_Mjs, the free size and colour are stored whatever
// the kind.
void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    NormalizeTextKind(mjs, mw, mh, md, col, mode);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = GetColorDisp(col);
}

// Only 0..8 is kept, so 9 or -1 is stored as 0.
void TJGdata::A_Mbs(int32_t mbs) { w_Mbs = mbs < 0 || mbs > 8 ? 0 : mbs; }

// An empty name or "<>" stands for the drawing's current font.
void TJGdata::A_Font(const std::string& fnt) { w_Font = fnt.empty() || fnt == "<>" ? CurFont : fnt; }

// The point colour is what A_Ten and A_Mark put in place of the line colour.
void TJGdata::A_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    w_PtCol = col;
    aCol = GetColorDisp(col);
}

// Unlike S_SCol, this leaves w_Col as it is: in memory the solid colour is a field of its own, not
// line colour 10.
void TJGdata::A_SCol(int32_t col) {
    if (col < 0 || col > kMaxRgb) col = 0;
    w_SlCol = col;
    // The solid colour is an RGB value already and is its own display colour; the colour-code table would show
    // nearly every one of them as black.
    aSCol = col;
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
    // An out-of-range component becomes 0 rather than being clamped to 255, so (300, 10, 20) packs
    // as (0, 10, 20).
    const auto component = [](int32_t v) { return v < 0 || v > 255 ? 0 : v; };
    w_SlCol = util::PackRGB(component(r), component(g), component(b));
    aSCol = w_SlCol;
}

void TJGdata::A_Attr(int32_t att) {
    // Attributes 4 and 5 exclude each other; 5 wins. Higher bits mean nothing.
    const int32_t kept = att & (1 | 2 | 4 | 16);
    // Examples: att 31 keeps 1|2|4|16 = 23 and drops 8 because 16 is set; att 9 has no 16, so it
    // stays 1|8 = 9; att 32 becomes 0.
    w_Attr = (att & 16) != 0 ? kept : kept | (att & 8);
}

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    // A zero-length line is refused before anything is built, so the count stays the same and the
    // attribute overload leaves the list alone.
    if (PointsCoincide(ax1, ay1, ax2, ay2)) return;
    TJwwEntLine e;
    SetEntAttr(e.att);
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    // The overloads that take an attribute record rely on this call raising the count by one when
    // the entity is stored.
    AddEntity(kKindLine, EntLine, EntLineN, std::move(e));
}

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    // The count is taken before the call, so every check and default of the plain overload still
    // applies and only the attributes are replaced afterwards.
    const int32_t before = EntLineN;
    A_Line(ax1, ay1, ax2, ay2);
    ReplaceAttr(EntLine, before, EntLineN, at);
}

// No input is refused here, unlike lines and circles.
void TJGdata::A_Ten(double ax, double ay) {
    TJwwEntPnt e;
    SetEntAttr(e.att);
    // Points take the point colour rather than the line colour of the state.
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
    AddEntity(kKindPoint, EntPnt, EntPntN, std::move(e));
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
    const int32_t before = EntPntN;
    // The whole record replaces att, so the caller's Col overrides the point colour set by the
    // plain overload.
    A_Ten(ax, ay);
    ReplaceAttr(EntPnt, before, EntPntN, at);
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
    TJwwEntMark e;
    SetEntAttr(e.att);
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
    e.bai = MarkSize(abai);
    e.ang = aang;
    e.cod = MarkCode(acod);
    AddEntity(kKindMark, EntMark, EntMarkN, std::move(e));
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int32_t acod) {
    const int32_t before = EntMarkN;
    A_Mark(ax, ay, abai, aang, acod);
    ReplaceAttr(EntMark, before, EntMarkN, at);
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    // A zero or negative radius, or one no larger than kDegenerate, appends nothing.
    if (ar <= kDegenerate) return;
    TJwwEntCircle e;
    SetEntAttr(e.att);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    AddEntity(kKindCircle, EntCirc, EntCircN, std::move(e));
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
    const int32_t before = EntCircN;
    A_Circle(ax, ay, ar);
    ReplaceAttr(EntCirc, before, EntCircN, at);
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka) {
    if (ar <= kDegenerate) return;
    TJwwEntArc e;
    SetEntAttr(e.att);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    // A flat arc is taken as a circular one rather than refused.
    e.he = std::fabs(ah) <= kDegenerate ? 1.0 : ah;
    e.ka = aka;
    AddEntity(kKindArc, EntArc, EntArcN, std::move(e));
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    const int32_t before = EntArcN;
    A_Arc(ax, ay, ar, asa, aea, ah, aka);
    ReplaceAttr(EntArc, before, EntArcN, at);
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::string& am) {
    // A text needs a non-zero direction vector (ax2, ay2) and a string that is not blank;
    // otherwise nothing is appended.
    if (IsZeroVector(ax2, ay2) || IsBlankText(am)) return;
    TJwwEntText e;
    FillTextSettings(e);
    // A kind number outside 0..9 becomes 0, so 12 is stored as 0.
    e.no = ano < 0 || ano > 9 ? 0 : ano;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.st = am;
    AddEntity(kKindText, EntText, EntTextN, std::move(e));
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::string& am) {
    const int32_t before = EntTextN;
    A_Text(ano, ax1, ay1, ax2, ay2, am);
    ReplaceAttr(EntText, before, EntTextN, at);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
                    const std::string& m) {
    // The measured line must have length, and the text must have a non-zero direction vector.
    if (PointsCoincide(lx1, ly1, lx2, ly2) || IsZeroVector(tx2, ty2)) return;
    TJwwEntDim e;
    SetEntAttr(e.att);
    // The dimension and its line both take the state's attributes. The attribute overload later
    // replaces only the outer att, not the line's att or the text's settings.
    SetEntAttr(e.lin.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    FillTextSettings(e.txt);
    // The dimension's text always has kind number 2, whatever a plain text would take.
    e.txt.no = 2;
    e.txt.x1 = tx1;
    e.txt.y1 = ty1;
    e.txt.x2 = tx2;
    e.txt.y2 = ty2;
    // A blank string is replaced by text computed from the measured line's endpoints.
    e.txt.st = IsBlankText(m) ? DimensionLengthText(lx1, ly1, lx2, ly2) : m;
    AddEntity(kKindDim, EntDim, EntDimN, std::move(e));
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::string& m) {
    const int32_t before = EntDimN;
    A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    ReplaceAttr(EntDim, before, EntDimN, at);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (PointsCoincide(ax1, ay1, ax2, ay2)) return;
    TJwwEntSld2 e;
    SetEntAttr(e.att);
    // Solids carry the solid colour in a field of their own, next to the usual attributes.
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    AddEntity(kKindSld2, EntSld2, EntSld2N, std::move(e));
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    const int32_t before = EntSld2N;
    A_Solid2(ax1, ay1, ax2, ay2);
    ReplaceAttr(EntSld2, before, EntSld2N, at);
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    // All three pairs of corners are tested, so any two coinciding corners refuse the triangle.
    if (PointsCoincide(ax1, ay1, ax2, ay2) || PointsCoincide(ax1, ay1, ax3, ay3) ||
        PointsCoincide(ax2, ay2, ax3, ay3)) {
        return;
    }
    TJwwEntSld3 e;
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
    AddEntity(kKindSld3, EntSld3, EntSld3N, std::move(e));
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    const int32_t before = EntSld3N;
    A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    ReplaceAttr(EntSld3, before, EntSld3N, at);
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4, double ay4) {
    // A quadrilateral with a redundant corner is passed to A_Solid3. That call runs its own
    // coincidence checks and appends to the triangle list, not to the quadrilateral list.
    switch (ReduceQuadrilateral(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4)) {
        case QuadReduction::DropSecond:
            A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4);
            return;
        case QuadReduction::DropThird:
            A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4);
            return;
        case QuadReduction::DropFourth:
            A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
            return;
        case QuadReduction::Nothing:
            return;
        case QuadReduction::Keep:
            break;
    }
    TJwwEntSld4 e;
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
    e.x4 = ax4;
    e.y4 = ay4;
    AddEntity(kKindSld4, EntSld4, EntSld4N, std::move(e));
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    // Both counts are taken because the result can land in either list. At most one of them grows,
    // so only that list's last entity is given the record.
    const int32_t quadsBefore = EntSld4N;
    const int32_t trianglesBefore = EntSld3N;
    A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
    // The caller's attributes belong to whatever shape the quadrilateral became, the triangle it was reduced to
    // included.
    ReplaceAttr(EntSld4, quadsBefore, EntSld4N, at);
    ReplaceAttr(EntSld3, trianglesBefore, EntSld3N, at);
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod) {
    if (CircularDegenerate(ar, ah)) return;
    // Only the codes -1, 0, 5 and 100 are accepted for this solid; any other code appends nothing.
    if (acod != -1 && acod != 0 && acod != 5 && acod != 100) return;
    AddEntity(kKindSldC, EntSldC, EntSldCN, CircularSolid(ax, ay, ar, ah, aka, asa, ada, acod));
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    const int32_t before = EntSldCN;
    A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod);
    ReplaceAttr(EntSldC, before, EntSldCN, at);
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod) {
    if (CircularDegenerate(ar, ah)) return;
    // This solid accepts only 0 and 100. It shares its builder with A_SolidC but goes to its own
    // list under its own kind.
    if (acod != 0 && acod != 100) return;
    AddEntity(kKindSldE, EntSldE, EntSldEN, CircularSolid(ax, ay, ar, ah, aka, asa, ada, acod));
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    const int32_t before = EntSldEN;
    A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod);
    ReplaceAttr(EntSldE, before, EntSldEN, at);
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari) {
    // The two ring solids share the degeneracy test and the builder and differ only in the list
    // they go to.
    if (RingDegenerate(ar, ah, ari)) return;
    AddEntity(kKindSldO, EntSldO, EntSldON, RingSolid(ax, ay, ar, ah, aka, asa, ada, ari));
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    const int32_t before = EntSldON;
    A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari);
    ReplaceAttr(EntSldO, before, EntSldON, at);
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari) {
    if (RingDegenerate(ar, ah, ari)) return;
    AddEntity(kKindSldG, EntSldG, EntSldGN, RingSolid(ax, ay, ar, ah, aka, asa, ada, ari));
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    const int32_t before = EntSldGN;
    A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari);
    ReplaceAttr(EntSldG, before, EntSldGN, at);
}

// The callers run the degeneracy and code checks first; this builder checks nothing and stores
// acod as the flag.
TJwwEntSldC TJGdata::CircularSolid(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                                   int32_t acod) const {
    TJwwEntSldC e;
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.he = ah;
    e.ka = aka;
    e.sa = asa;
    e.da = ada;
    e.fl = acod;
    return e;
}

// This builds an entity just as CircularSolid does, but stores an inner radius where that one
// stores a code.
TJwwEntSldD TJGdata::RingSolid(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                               double ari) const {
    TJwwEntSldD e;
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.he = ah;
    e.ka = aka;
    e.sa = asa;
    e.da = ada;
    e.ri = ari;
    return e;
}

}  // namespace hatsol::jww
