// Writing stored entities back as commands: each with its own attributes unless an override replaces one, and the
// whole selection in selection order, with the curves rebuilt as polylines.
#include <cstddef>
#include <cstdint>

#include "jww/entity_kinds.h"
#include "jww/held_curve_lines.h"
#include "jww/jgdata.h"
#include "util/esc_key.h"

namespace hatsol::jww {
namespace {

// Esc is polled before every this many entries of a whole-selection walk.
constexpr int32_t kEscapePollInterval = 100;

// Colour code of a solid drawn in its own RGB colour.
constexpr int32_t kSolidColor = 10;

int32_t OrKeep(int32_t override, int32_t own) { return override != kKeep ? override : own; }

// Layer groups and layers only exist as 0 ... 15; any other override keeps the entity's own.
int32_t LayerOr(int32_t override, int32_t own) { return override >= 0 && override <= 15 ? override : own; }

template <typename T>
const T& At(const BlockList<T>& list, int32_t i) {
    return list[static_cast<std::size_t>(i)];
}

void WriteLayer(TJGdata& jg, const TJwwEntAttr& att, int32_t a1, int32_t a2) {
    jg.S_LGrp(LayerOr(a1, att.LGrp));
    jg.S_Lay(LayerOr(a2, att.Lay));
}

// Colour, line type and width of a line-like entity.
void WritePen(TJGdata& jg, const TJwwEntAttr& att, int32_t a3, int32_t a4, int32_t a5) {
    jg.S_Col(OrKeep(a3, att.Col), 0);
    jg.S_Ltp(OrKeep(a4, att.Ltp), 0);
    jg.S_Wid(OrKeep(a5, att.Wid));
}

// Text kind, base point and font of a text; c overrides the colour, b the base point.
void WriteTextSettings(TJGdata& jg, const TJwwEntText& t, int32_t c, int32_t b) {
    if (c == kKeep) {
        jg.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
        // Only the free text kind carries a colour of its own, so a new colour makes the text a free-size one.
        jg.S_Mjs(0, t.mw, t.mh, t.md, c, 0);
    }
    jg.S_Mbs(OrKeep(b, t.cc));
    jg.S_Font(t.fo);
}

// A solid's colour: its own RGB value when its colour is 10, else its colour number. a3 overrides the colour; with
// a3 = 10, a4 is the RGB value.
void WriteSolidColor(TJGdata& jg, const TJwwEntAttr& att, int32_t color, int32_t a3, int32_t a4) {
    if (a3 == kKeep) {
        if (att.Col == kSolidColor) {
            jg.S_SCol(color);
        } else {
            jg.S_Col(att.Col, 0);
        }
    } else if (a3 == kSolidColor) {
        jg.S_SCol(a4);
    } else {
        jg.S_Col(a3, 0);
    }
}

// Writes an entity with the overrides of a whole-selection walk; kinds that no command writes (block references)
// are passed over.
void WriteEntry(TJGdata& jg, const TJwwEntNo& entry, const EntityOverrides& overrides) {
    const EntityKind* kind = FindEntityKind(entry.yn);
    if (kind != nullptr && kind->writeBack != nullptr) {
        kind->writeBack(jg, entry.no, overrides);
    }
}

}  // namespace

void TJGdata::S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntLine& e = At(EntLine, i);
    WriteLayer(*this, e.att, a1, a2);
    WritePen(*this, e.att, a3, a4, a5);
    S_Attr(e.att.Attr);
    S_Line(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntLine& e = At(EntLine, i);
    WriteLayer(*this, e.att, a1, a2);
    WritePen(*this, e.att, a3, a4, a5);
    if (e.CrvNo > 0 && e.CrvNo != cn) {
        S_PLineStart();
        cn = e.CrvNo;
    }
    S_Attr(e.att.Attr);
    S_Line(e.x1, e.y1, e.x2, e.y2);
    if (j + 1 >= 0 && j + 1 <= EntN - 1) {
        const TJwwEntNo& next = At(EntNo, j + 1);
        if (next.yn == kKindLine && cn > 0 && At(EntLine, next.no).CrvNo == cn) return;
    }
    if (cn > 0) S_PLineEnd();
    cn = 0;
}

void TJGdata::S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntCircle& e = At(EntCirc, i);
    WriteLayer(*this, e.att, a1, a2);
    WritePen(*this, e.att, a3, a4, a5);
    S_Attr(e.att.Attr);
    S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntArc& e = At(EntArc, i);
    WriteLayer(*this, e.att, a1, a2);
    WritePen(*this, e.att, a3, a4, a5);
    S_Attr(e.att.Attr);
    S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntText& e = At(EntText, i);
    WriteLayer(*this, e.att, a1, a2);
    WriteTextSettings(*this, e, a3, a4);
    S_Attr(e.att.Attr);
    S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
    const TJwwEntPnt& e = At(EntPnt, i);
    WriteLayer(*this, e.att, a1, a2);
    S_PCol(OrKeep(a3, e.att.Col), 0);
    S_Wid(OrKeep(a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
    const TJwwEntMark& e = At(EntMark, i);
    WriteLayer(*this, e.att, a1, a2);
    S_PCol(OrKeep(a3, e.att.Col), 0);
    S_Wid(OrKeep(a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void TJGdata::S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7) {
    const TJwwEntDim& e = At(EntDim, i);
    WriteLayer(*this, e.att, a1, a2);
    WritePen(*this, e.lin.att, a3, a4, a5);
    WriteTextSettings(*this, e.txt, a6, a7);
    S_Attr(e.att.Attr);
    S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

void TJGdata::S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntSld2& e = At(EntSld2, i);
    WriteLayer(*this, e.att, a1, a2);
    WriteSolidColor(*this, e.att, e.Color, a3, a4);
    S_Wid(OrKeep(a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntSld3& e = At(EntSld3, i);
    WriteLayer(*this, e.att, a1, a2);
    WriteSolidColor(*this, e.att, e.Color, a3, a4);
    S_Attr(e.att.Attr);
    S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntSld4& e = At(EntSld4, i);
    WriteLayer(*this, e.att, a1, a2);
    WriteSolidColor(*this, e.att, e.Color, a3, a4);
    S_Attr(e.att.Attr);
    S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntSldC& e = At(EntSldC, i);
    WriteLayer(*this, e.att, a1, a2);
    WriteSolidColor(*this, e.att, e.Color, a3, a4);
    S_Attr(e.att.Attr);
    S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntSldC& e = At(EntSldE, i);
    WriteLayer(*this, e.att, a1, a2);
    WriteSolidColor(*this, e.att, e.Color, a3, a4);
    S_Wid(OrKeep(a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntSldD& e = At(EntSldO, i);
    WriteLayer(*this, e.att, a1, a2);
    WriteSolidColor(*this, e.att, e.Color, a3, a4);
    S_Attr(e.att.Attr);
    S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    const TJwwEntSldD& e = At(EntSldG, i);
    WriteLayer(*this, e.att, a1, a2);
    WriteSolidColor(*this, e.att, e.Color, a3, a4);
    S_Attr(e.att.Attr);
    S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

bool TJGdata::EscapePressed() const { return EscapeTest ? EscapeTest() : util::IsEscapeKeyDown(); }

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
    const EntityOverrides overrides{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem("bz");
    for (int32_t k = 0; k < EntN; ++k) {
        if (k % kEscapePollInterval == 0 && EscapePressed()) {
            StopJwwGaibu();
            break;
        }
        WriteEntry(*this, At(EntNo, k), overrides);
    }
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                        int32_t a8) {
    const EntityOverrides overrides{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem("bz");
    int32_t cn = 0;
    bool stopped = false;
    HeldCurveLines curves;

    // Everything but the curves, in selection order.
    for (int32_t k = 0; k < EntN; ++k) {
        if (k % kEscapePollInterval == 0 && EscapePressed()) {
            stopped = true;
            break;
        }
        if (curves.Hold(*this, k)) continue;
        const TJwwEntNo& entry = At(EntNo, k);
        if (entry.yn == kKindLine) {
            S_EntLine(entry.no, k, cn, a1, a2, a3, a4, a5);
        } else {
            WriteEntry(*this, entry, overrides);
        }
    }

    // Then each curve as one polyline block.
    if (!stopped) stopped = !curves.Write(*this, overrides, [this] { return EscapePressed(); });

    if (stopped) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

}  // namespace hatsol::jww
