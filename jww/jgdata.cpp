// Life cycle and small helpers of the exchange object.
#include "jww/jgdata.h"

#include <utility>

#include "jww/list_items.h"
#include "util/text_number.h"

namespace hatsol::jww {

namespace {

// Empties a list and gives its storage back. Swapped rather than assigned: a string assigned an empty one keeps
// its storage.
template <class List>
void ReleaseList(List& list, int32_t& count) {
    List released;
    std::swap(list, released);
    count = 0;
}

struct ColorDispEntry {
    int32_t code;
    int32_t r;
    int32_t g;
    int32_t b;
};

// Screen colours of the pen colours and the named SXF colours. SXF white (108) shows as black,
// like pen colour 2, because the drawing background is white.
constexpr ColorDispEntry kColorDisp[] = {
    {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},     {5, 192, 0, 192},
    {6, 0, 0, 255},       {7, 0, 128, 128},   {8, 255, 0, 128},    {9, 255, 128, 255},   {101, 0, 0, 0},
    {102, 255, 0, 0},     {103, 0, 255, 0},   {104, 0, 0, 255},    {105, 255, 255, 0},   {106, 255, 0, 255},
    {107, 0, 255, 255},   {108, 0, 0, 0},     {109, 192, 0, 128},  {110, 192, 128, 64},  {111, 255, 128, 0},
    {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192}, {116, 128, 128, 128},
};

}  // namespace

TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

// Gives every field its initial value. RGB is left alone: a new object starts with it zeroed.
void TJGdata::DataInit() {
    // The reader starts from the same attribute state that the command writer's reset gives.
    S_Init();
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;

    MojiCode = false;
    Jikukaku = 0.0;
    ZumenFile.clear();
    LGrpScale.fill(1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    Mojisyu.fill(MojisyuEntry{3.0, 3.0, 0.0, 2});
    Zusun = false;
    AreaX1 = 0.0;
    AreaY1 = 0.0;
    AreaX2 = 0.0;
    AreaY2 = 0.0;
    CurLGrp = 0;
    CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();
    IPoints.fill(TJwwIndPoint{});
    IPointN = 0;
    WidF = false;
    LGrpStat.fill(0);
    LGrpName.fill(std::string());
    LayStat.fill(0);
    LayName.fill(std::string());

    DataFree();
    EntSunLine = TJwwEntLine{{0, 0, 0, 1, 1, 0, 0}, 0, 0.0, 0.0, 1.0, 0.0};
    aCol = 0;
    aSCol = 0;
}

// Releases the storage of every list. The fixed tables (layers, indicated points) live inside the
// object and go with it.
void TJGdata::DataFree() {
    ReleaseList(EntNo, EntN);
    ReleaseList(EntLine, EntLineN);
    ReleaseList(EntCirc, EntCircN);
    ReleaseList(EntArc, EntArcN);
    ReleaseList(EntText, EntTextN);
    ReleaseList(EntPnt, EntPntN);
    ReleaseList(EntMark, EntMarkN);
    ReleaseList(EntDim, EntDimN);
    ReleaseList(EntBlk, EntBlkN);
    ReleaseList(EntSld2, EntSld2N);
    ReleaseList(EntSld3, EntSld3N);
    ReleaseList(EntSld4, EntSld4N);
    ReleaseList(EntSldC, EntSldCN);
    ReleaseList(EntSldE, EntSldEN);
    ReleaseList(EntSldO, EntSldON);
    ReleaseList(EntSldG, EntSldGN);
    ReleaseList(t_Mem, t_MemN);
    ReleaseList(t_PLine, t_PLineN);
    t_EntityBytes = 0;
}

namespace {

// Storage of a string beyond the string object itself: none while it fits in place.
std::size_t StringHeapBytes(const std::string& s) {
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

}  // namespace

std::size_t TJGdata::HeapBytes(const TJwwEntText& text) { return StringHeapBytes(text.fo) + StringHeapBytes(text.st); }

std::size_t TJGdata::HeapBytes(const TJwwEntBlk& block) { return StringHeapBytes(block.nam); }

// A new text takes its attributes, base point, kind and font from the attribute state.
void TJGdata::FillTextSettings(TJwwEntText& t) const {
    SetEntAttr(t.att);
    t.cc = w_Mbs;
    t.cn = w_Mjs;
    if (w_Mjs >= 1 && w_Mjs <= 10) {
        // A numbered text kind takes its size and colour from the drawing's table of text kinds.
        const MojisyuEntry& kind = Mojisyu[static_cast<std::size_t>(w_Mjs)];
        t.mw = kind.mw;
        t.mh = kind.mh;
        t.md = kind.md;
        t.att.Col = kind.mc;
    } else {
        t.mw = w_MjsW;
        t.mh = w_MjsH;
        t.md = w_MjsD;
        t.att.Col = w_MjsC;
    }
    t.fo = w_Font;
}

void TJGdata::StopJwwGaibu() {
    ReleaseList(t_Mem, t_MemN);
    // What was already streamed is withdrawn too: the file starts again from nothing.
    if (t_Stream.writer) {
        const std::string target = t_Stream.writer->Target();
        t_Stream.writer.reset();
        StreamResultTo(target);
    }
}

void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) { AppendEntry(EntNo, EntN, TJwwEntNo{a_yn, a_no}); }

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
    at.IPNo = w_IPNo;
    at.LGrp = w_LGrp;
    at.Lay = w_Lay;
    at.Col = w_Col;
    at.Ltp = w_Ltp;
    at.Wid = w_Wid;
    at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) const { a1 = a2; }

int32_t TJGdata::GetColorItems(int32_t col) const { return col <= 0 ? CurCol : ColorCodeOfItem(col); }

int32_t TJGdata::GetLtypeItems(int32_t ltp) const { return ltp <= 0 ? CurLtp : LtypeCodeOfItem(ltp); }

int32_t TJGdata::GetColorDisp(int32_t col) const {
    for (const ColorDispEntry& entry : kColorDisp) {
        if (entry.code == col) {
            return util::PackRGB(entry.r, entry.g, entry.b);
        }
    }
    return 0;
}

}  // namespace hatsol::jww
