// Reading JWC_TEMP.TXT: settings, attribute state, indicated points and the selected entities.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jww/jgdata.h"
#include "util/code_page.h"
#include "util/file_ops.h"
#include "util/text_file_lines.h"
#include "util/text_number.h"
#include "util/text_ops.h"

namespace hatsol::jww {

namespace {

using util::TextFrom;
using util::TextToInt;
using util::TextToReal;

// A line keeps at most this many fields; anything after the last of them is dropped.
constexpr std::size_t kMaxFields = 400;

// Two solid corners closer than this in both x and y are one corner.
constexpr double kCornerTolerance = 1e-12;

// Cuts a line into fields. Blanks (space, tab) separate fields in plain mode, and runs of them make no
// empty fields, but a blank after the last value opens one more, empty field that counts. A double quote
// (dropped) or an equals sign (kept) switches to verbatim mode for the rest of the line, so quoted texts,
// font names and paths arrive whole. Non-ASCII bytes are ordinary characters, which keeps every cut on a
// character boundary of the UTF-8 text. The fields look into the line, apart from a field that a quote splits
// ("cn\"MS Gothic"): that one is put together in joined.
void CutFields(std::string_view line, std::vector<std::string_view>& fields, std::string& joined) {
    // The characters that end or cut a field, looked up at one step per character.
    static constexpr std::array<bool, 256> kCuts = [] {
        std::array<bool, 256> cuts{};
        for (const unsigned char c : {' ', '\t', '"', '='}) {
            cuts[c] = true;
        }
        return cuts;
    }();
    fields.clear();
    std::size_t start = 0;  // where the current field begins
    for (std::size_t pos = 0; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (!kCuts[static_cast<unsigned char>(c)]) {
            continue;
        }
        if (c == '"') {
            if (pos == start) {
                fields.push_back(line.substr(pos + 1));
            } else {
                joined.assign(line.substr(start, pos - start));
                joined.append(line.substr(pos + 1));
                fields.emplace_back(joined);
            }
            return;
        }
        if (c == '=') {
            fields.push_back(line.substr(start));
            return;
        }
        if (c == ' ' || c == '\t') {
            if (pos > start) {
                fields.push_back(line.substr(start, pos - start));
                if (fields.size() == kMaxFields) {
                    return;
                }
            }
            start = pos + 1;
        }
    }
    fields.push_back(line.substr(start));
}

bool BeginsWith(std::string_view field, std::string_view keyword) { return field.starts_with(keyword); }

// The byte at position 2 of field 0 read as a hexadecimal digit; anything else (also a missing byte) gives 0.
int32_t HexDigitAt2(std::string_view field) {
    if (field.size() < 3) {
        return 0;
    }
    const char c = field[2];
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0;
}

// s without its first n characters. Counted in characters, not bytes, so a path that follows a multi-byte
// prefix is never cut inside a character.
std::string DropCharacters(std::string_view s, int n) {
    std::size_t pos = 0;
    for (int dropped = 0; dropped < n && pos < s.size(); ++dropped) {
        ++pos;
        while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) {
            ++pos;
        }
    }
    return std::string(s.substr(pos));
}

// Prefix code of a text record, or -1 for a keyword that is no text prefix.
int32_t TextPrefixCode(std::string_view keyword) {
    constexpr std::string_view kPrefixes[] = {"ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};
    for (int32_t code = 0; code < 10; ++code) {
        if (keyword == kPrefixes[code]) {
            return code;
        }
    }
    return -1;
}

struct Point {
    double x;
    double y;
};

bool Coincide(Point a, Point b) {
    return std::fabs(a.x - b.x) <= kCornerTolerance && std::fabs(a.y - b.y) <= kCornerTolerance;
}

struct Segment {
    Point start;
    Point end;
};

// A triangle with two coinciding corners has no area: the segment it collapses to, or nothing for a real
// triangle. Such a solid is stored as a segment solid, so that it is written back like one instead of being
// taken for a solid to hatch, which would drop it from the drawing without a single hatch line.
std::optional<Segment> CollapsedTriangle(Point p1, Point p2, Point p3) {
    if (Coincide(p1, p2)) {
        return Segment{p1, p3};
    }
    if (Coincide(p2, p3) || Coincide(p1, p3)) {
        return Segment{p1, p2};
    }
    return std::nullopt;
}

Point PointAt(const std::vector<std::string_view>& f, std::size_t xField) {
    return Point{TextToReal(f[xField]), TextToReal(f[xField + 1])};
}

// Counters that only a file of billions of lines could push past the 32-bit range stop at its top.
void CountUp(int32_t& counter) {
    if (counter < INT32_MAX) {
        ++counter;
    }
}

}  // namespace

// Silent on every failure: without a readable file the object keeps what it holds, and the answer is false. A NUL
// character or an overlong line refuses the whole file like a failed read: Jw_cad writes neither, and reading on past
// one, or stopping there, would lose the rest of the selection without a word.
bool TJGdata::OpenTempFile(const std::string& fn, std::uint64_t memoryFloor, const std::atomic<bool>* cancel) {
    MojiCode = false;
    t_ReadError = ReadError::Unreadable;
    t_ReadErrorLine = 0;
    const std::optional<std::uint64_t> fileSize = util::FileSizeAt(fn);
    util::TextFileLines lines;
    if (!fileSize || !lines.Open(fn)) {
        return false;
    }
    MojiCode = lines.Encoding() == util::TextEncoding::Utf8;
    const std::uint64_t memoryLimit = std::max(*fileSize * 2, memoryFloor);
    ReadError error = ReadError::None;
    std::string_view line;
    LineFields cut;  // reused, so that a line costs no allocation once the longest has been seen
    while (error == ReadError::None && lines.NextLine(line)) {
        ParseLine(line, cut);
        // The count of entities must stay a valid index as well.
        if (t_EntityBytes > memoryLimit || EntN >= std::numeric_limits<int32_t>::max() - 1) {
            error = ReadError::TooLarge;
        } else if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            error = ReadError::Cancelled;
        }
    }
    switch (lines.Fault()) {
        case util::TextFault::None:
            break;
        case util::TextFault::ReadFailed:
            error = ReadError::Unreadable;
            break;
        case util::TextFault::NulCharacter:
            error = ReadError::NulCharacter;
            break;
        case util::TextFault::LineTooLong:
            error = ReadError::LineTooLong;
            break;
    }
    if (error != ReadError::None) {
        *this = TJGdata();
    }
    t_ReadError = error;
    if (error == ReadError::NulCharacter || error == ReadError::LineTooLong) {
        t_ReadErrorLine = lines.FaultLine();
    }
    return error == ReadError::None;
}

// Applies one line. The rules are tried in a fixed order and the first that fits takes the line; a line
// that fits none is skipped. Any line of exactly four fields that no keyword took is a line record.
// Every keyword rule needs field 0 to begin with the keyword's first character, so only the rules of that
// character are tried, in their order; "file=" may stand anywhere in field 0 and comes first for every line.
void TJGdata::ParseLine(std::string_view line, LineFields& cut) {
    CutFields(line, cut.fields, cut.joined);
    const Fields& f = cut.fields;
    const std::size_t a = f.size();
    const std::string_view f0 = f[0];
    if (a == 1 && f0.empty()) {
        return;
    }

    if (f0.find("file=") != std::string_view::npos) {
        ZumenFile = DropCharacters(f0, 5);
        return;
    }
    switch (f0.empty() ? '\0' : f0[0]) {
        case 'h':  // The settings of the drawing and the indicated points.
            if (f0 == "hk" && a >= 2) {
                Jikukaku = TextToReal(f[1]);
            } else if (f0 == "hs" && a >= 17) {
                for (std::size_t k = 0; k < LGrpScale.size(); ++k) {
                    LGrpScale[k] = TextToReal(f[k + 1]);
                }
            } else if (f0 == "hzs" && a >= 3) {
                ZumenXsize = TextToReal(f[1]);
                ZumenYsize = TextToReal(f[2]);
            } else if (f0 == "hcw" && a >= 11) {
                for (std::size_t k = 1; k <= 10; ++k) {
                    Mojisyu[k].mw = TextToReal(f[k]);
                }
            } else if (f0 == "hch" && a >= 11) {
                for (std::size_t k = 1; k <= 10; ++k) {
                    Mojisyu[k].mh = TextToReal(f[k]);
                }
            } else if (f0 == "hcd" && a >= 11) {
                for (std::size_t k = 1; k <= 10; ++k) {
                    Mojisyu[k].md = TextToReal(f[k]);
                }
            } else if (f0 == "hcc" && a >= 11) {
                for (std::size_t k = 1; k <= 10; ++k) {
                    Mojisyu[k].mc = TextToInt(f[k]);
                }
            } else if (f0 == "hn" && a >= 5) {
                AreaX1 = TextToReal(f[1]);
                AreaY1 = TextToReal(f[2]);
                AreaX2 = TextToReal(f[3]);
                AreaY2 = TextToReal(f[4]);
            } else if (f0 == "hrgb" && a >= 9) {
                // Values beyond the table are dropped.
                for (std::size_t k = 1; k < a && k <= RGB.size(); ++k) {
                    RGB[k - 1] = TextToInt(f[k]);
                }
            } else if (BeginsWith(f0, "hp") && a >= 3) {
                ReadIndicatedPoint(f);
            } else if (BeginsWith(f0, "hhp")) {
                ReadPickingPoint(f);
            } else {
                break;
            }
            return;
        case 'l':  // Layer groups, layers and the line attributes.
            if (BeginsWith(f0, "lgn")) {
                std::string name = TextFrom(f0, 3);
                for (std::size_t k = 1; k < a; ++k) {
                    name += ' ';
                    name += f[k];
                }
                // The attribute state may hold any value if the object was used before reading; a name for a
                // group that does not exist is dropped.
                if (w_LGrp >= 0 && w_LGrp < kLayerGroupCount) {
                    LGrpName[static_cast<std::size_t>(w_LGrp)] = std::move(name);
                }
            } else if (BeginsWith(f0, "lyn")) {
                std::string name = TextFrom(f0, 3);
                for (std::size_t k = 1; k < a; ++k) {
                    name += ' ';
                    name += f[k];
                }
                if (w_LGrp >= 0 && w_LGrp < kLayerGroupCount && w_Lay >= 0 && w_Lay < 16) {
                    LayName[static_cast<std::size_t>(w_LGrp * 16 + w_Lay)] = std::move(name);
                }
            } else if (BeginsWith(f0, "lg")) {
                ReadLayerGroup(f);
            } else if (BeginsWith(f0, "ly")) {
                ReadLayer(f);
            } else if (BeginsWith(f0, "lc")) {
                ReadColour(f);
            } else if (BeginsWith(f0, "lt")) {
                ReadLineType(f);
            } else if (BeginsWith(f0, "lw")) {
                ReadWidth(f);
            } else {
                break;
            }
            return;
        case 'c':  // Text settings, circles, arcs and texts.
            if (BeginsWith(f0, "cn$")) {
                ReadFont(f);
            } else if (BeginsWith(f0, "cn")) {
                ReadTextKind(f);
            } else if (BeginsWith(f0, "cc")) {
                ReadTextBasePoint(f);
            } else if (f0 == "ci" && a == 4) {
                TJwwEntCircle e;
                e.att = CurrentAttr();
                e.cx = TextToReal(f[1]);
                e.cy = TextToReal(f[2]);
                e.cr = TextToReal(f[3]);
                AddEntity(kKindCircle, EntCirc, EntCircN, std::move(e));
                EndEntity();
            } else if (f0 == "ci" && a >= 8) {
                TJwwEntArc e;
                e.att = CurrentAttr();
                e.cx = TextToReal(f[1]);
                e.cy = TextToReal(f[2]);
                e.cr = TextToReal(f[3]);
                e.sa = TextToReal(f[4]);
                e.ea = TextToReal(f[5]);
                e.he = TextToReal(f[6]);
                e.ka = TextToReal(f[7]);
                AddEntity(kKindArc, EntArc, EntArcN, std::move(e));
                EndEntity();
            } else if (a >= 6 && TextPrefixCode(f0) >= 0) {
                ReadTextOrDimension(f);
                EndEntity();
            } else {
                break;
            }
            return;
        case 'p':  // Point colours, curves and point entities.
            if (BeginsWith(f0, "pn")) {
                w_PtCol = TextToInt(TextFrom(f0, 2));
                w_CrvFl = false;
            } else if (f0 == "pl") {
                CountUp(w_CrvNo);
                w_CrvFl = true;
                w_DimFl = false;
            } else if (f0 == "pt" && a == 3) {
                TJwwEntPnt e;
                e.att = CurrentAttr();
                e.att.Col = w_PtCol;
                e.px = TextToReal(f[1]);
                e.py = TextToReal(f[2]);
                AddEntity(kKindPoint, EntPnt, EntPntN, std::move(e));
                EndEntity();
            } else if (f0 == "pt" && a >= 6) {
                TJwwEntMark e;
                e.att = CurrentAttr();
                e.att.Col = w_PtCol;
                e.px = TextToReal(f[1]);
                e.py = TextToReal(f[2]);
                e.bai = TextToReal(f[3]);
                e.ang = TextToReal(f[4]);
                e.cod = TextToInt(f[5]);
                AddEntity(kKindMark, EntMark, EntMarkN, std::move(e));
                EndEntity();
            } else {
                break;
            }
            return;
        case 's':  // Solids.
            if (f0 == "sl" && a == 5) {
                TJwwEntSld2 e;
                e.att = CurrentAttr();
                e.Color = w_SlCol;
                e.x1 = TextToReal(f[1]);
                e.y1 = TextToReal(f[2]);
                e.x2 = TextToReal(f[3]);
                e.y2 = TextToReal(f[4]);
                AddEntity(kKindSld2, EntSld2, EntSld2N, std::move(e));
                EndEntity();
            } else if (f0 == "sl" && a == 7) {
                ReadThreePointSolid(f);
                EndEntity();
            } else if (f0 == "sl" && a >= 9) {
                ReadFourPointSolid(f);
                EndEntity();
            } else if ((f0 == "sc" || f0 == "se") && a >= 9) {
                TJwwEntSldC e = CircularSolidFields<TJwwEntSldC>(f);
                e.fl = TextToInt(f[8]);
                if (f0 == "sc") {
                    AddEntity(kKindSldC, EntSldC, EntSldCN, std::move(e));
                } else {
                    AddEntity(kKindSldE, EntSldE, EntSldEN, std::move(e));
                }
                EndEntity();
            } else if ((f0 == "so" || f0 == "sg") && a >= 9) {
                TJwwEntSldD e = CircularSolidFields<TJwwEntSldD>(f);
                e.ri = TextToReal(f[8]);
                if (f0 == "so") {
                    AddEntity(kKindSldO, EntSldO, EntSldON, std::move(e));
                } else {
                    AddEntity(kKindSldG, EntSldG, EntSldGN, std::move(e));
                }
                EndEntity();
            } else {
                break;
            }
            return;
        case 'b':
            if (f0 == "bz") {
                Zusun = true;
                return;
            }
            break;
        case 'z':
            if (f0.size() == 2 && f0[1] >= '1' && f0[1] <= '5') {
                w_Attr |= 1 << (f0[1] - '1');
                return;
            }
            break;
        case 'm':
            if (f0 == "msg") {
                w_DimFl = true;
                w_CrvFl = false;
                return;
            }
            break;
        case '#':
            if (f0 == "#") {
                w_CrvFl = false;
                w_DimFl = false;
                return;
            }
            break;
        case 'B':
            if (f0 == "BL" && a >= 4) {
                TJwwEntBlk e;
                e.att = CurrentAttr();
                e.px = TextToReal(f[1]);
                e.py = TextToReal(f[2]);
                e.nam = f[3];
                AddEntity(kKindBlock, EntBlk, EntBlkN, std::move(e));
                EndEntity();
                return;
            }
            break;
        default:
            break;
    }
    if (a == 4) {
        ReadLineRecord(f);
    }
}

// The fields that circular and ring solids share: attributes, solid colour, centre, radius, flatness, tilt, start
// and swept angle (fields 1 to 7).
template <class Solid>
Solid TJGdata::CircularSolidFields(const Fields& f) const {
    Solid e;
    e.att = CurrentAttr();
    e.Color = w_SlCol;
    e.cx = TextToReal(f[1]);
    e.cy = TextToReal(f[2]);
    e.cr = TextToReal(f[3]);
    e.he = TextToReal(f[4]);
    e.ka = TextToReal(f[5]);
    e.sa = TextToReal(f[6]);
    e.da = TextToReal(f[7]);
    return e;
}

// "lg" and a hexadecimal digit, optionally the group's state.
void TJGdata::ReadLayerGroup(const Fields& f) {
    const int32_t g = HexDigitAt2(f[0]);
    if (w_FlgLGrp) {
        CurLGrp = g;
        w_FlgLGrp = false;
    }
    w_LGrp = g;
    if (f.size() >= 2) {
        LGrpStat[static_cast<std::size_t>(g)] = TextToInt(f[1]);
    }
    w_CrvFl = false;
}

// "ly" and a hexadecimal digit, optionally the layer's state.
void TJGdata::ReadLayer(const Fields& f) {
    const int32_t l = HexDigitAt2(f[0]);
    if (w_FlgLay) {
        CurLay = l;
        w_FlgLay = false;
    }
    w_Lay = l;
    if (f.size() >= 2 && w_LGrp >= 0 && w_LGrp < kLayerGroupCount) {
        LayStat[static_cast<std::size_t>(w_LGrp * 16 + l)] = TextToInt(f[1]);
    }
    w_CrvFl = false;
}

// "lc" and a colour code; colour 10 carries the solid's RGB value in the next field.
void TJGdata::ReadColour(const Fields& f) {
    const int32_t c = TextToInt(TextFrom(f[0], 2));
    if (w_FlgCol) {
        CurCol = c;
        w_FlgCol = false;
    }
    w_Col = c;
    if (c == 10 && f.size() >= 2) {
        w_SlCol = TextToInt(f[1]);
    }
    w_CrvFl = false;
}

void TJGdata::ReadLineType(const Fields& f) {
    const int32_t t = TextToInt(TextFrom(f[0], 2));
    if (w_FlgLtp) {
        CurLtp = t;
        w_FlgLtp = false;
    }
    w_Ltp = t;
    w_CrvFl = false;
}

void TJGdata::ReadWidth(const Fields& f) {
    const int32_t w = TextToInt(TextFrom(f[0], 2));
    if (w_FlgWid) {
        CurWid = w;
        w_FlgWid = false;
    }
    w_Wid = w;
    WidF = true;
    w_CrvFl = false;
}

// "cn$" and the font name; written with a quote after "cn" the name keeps its blanks.
void TJGdata::ReadFont(const Fields& f) {
    std::string font = TextFrom(f[0], 3);
    if (CurFont.empty()) {
        CurFont = font;
    }
    w_Font = std::move(font);
    w_CrvFl = false;
}

// "cn" and a text kind; kind 0 (free size) carries width, height, spacing and colour.
void TJGdata::ReadTextKind(const Fields& f) {
    const int32_t k = TextToInt(TextFrom(f[0], 2));
    const bool freeSize = k == 0 && f.size() >= 5;
    if (w_FlgMjs) {
        CurMjs = k;
        if (freeSize) {
            CurMjsW = TextToReal(f[1]);
            CurMjsH = TextToReal(f[2]);
            CurMjsD = TextToReal(f[3]);
            CurMjsC = TextToInt(f[4]);
        }
        w_FlgMjs = false;
    }
    w_Mjs = k;
    if (freeSize) {
        w_MjsW = TextToReal(f[1]);
        w_MjsH = TextToReal(f[2]);
        w_MjsD = TextToReal(f[3]);
        w_MjsC = TextToInt(f[4]);
    }
    w_CrvFl = false;
}

// "cc" and one decimal digit 0..8; anything else gives 0.
void TJGdata::ReadTextBasePoint(const Fields& f) {
    const std::string_view f0 = f[0];
    int32_t b = 0;
    if (f0.size() >= 3 && f0[2] >= '0' && f0[2] <= '8') {
        b = f0[2] - '0';
    }
    w_Mbs = b;
    w_CrvFl = false;
}

// "hp", the point number, an optional suffix ("-", "ln", "ci", "ch"), then x and y. Numbers outside
// 1..99 drop the record.
void TJGdata::ReadIndicatedPoint(const Fields& f) {
    const std::string_view f0 = f[0];
    std::string number = TextFrom(f0, 2);
    int32_t state = 0;
    constexpr std::string_view kSuffixes[] = {"-", "ln", "ci", "ch"};
    for (int32_t s = 0; s < 4; ++s) {
        const int32_t p = util::TextPos(kSuffixes[s], f0);
        if (p >= 0) {
            // A later suffix overrides an earlier one.
            number = util::TextMid(f0, 2, p - 2);
            state = s + 1;
        }
    }
    const int32_t n = TextToInt(number);
    if (n < 1 || n >= kIndPointCount) {
        return;
    }
    TJwwIndPoint& point = IPoints[static_cast<std::size_t>(n)];
    point.flg = true;
    point.x = TextToReal(f[1]);
    point.y = TextToReal(f[2]);
    point.sta = state;
    CountUp(IPointN);
}

// "hhp", the number of the indicated point that picks the next entity, and an optional suffix.
void TJGdata::ReadPickingPoint(const Fields& f) {
    const std::string_view f0 = f[0];
    int32_t length = util::TextLength(f0);
    constexpr std::string_view kSuffixes[] = {"ln", "ci", "ch"};
    for (std::string_view suffix : kSuffixes) {
        const int32_t p = util::TextPos(suffix, f0);
        if (p >= 3) {
            length = p - 3;
        }
    }
    w_IPNo = TextToInt(util::TextMid(f0, 3, length));
}

// A text record, or the value text that completes a dimension after "msg" and its line.
void TJGdata::ReadTextOrDimension(const Fields& f) {
    if (w_DimFl && f[0] == "cs") {
        TJwwEntDim e;
        e.att = CurrentAttr();
        e.lin = EntSunLine;
        e.lin.CrvNo = 0;
        e.txt = TextFromFields(2, f);
        AddEntity(kKindDim, EntDim, EntDimN, std::move(e));
        return;
    }
    AddEntity(kKindText, EntText, EntTextN, TextFromFields(TextPrefixCode(f[0]), f));
}

// The text record of fields 1..5 with the text settings in force. A text of kind 1..10 takes its size and
// colour from the drawing's text kind table, any other kind the free size.
TJwwEntText TJGdata::TextFromFields(int32_t no, const Fields& f) const {
    TJwwEntText t;
    FillTextSettings(t);
    t.no = no;
    t.x1 = TextToReal(f[1]);
    t.y1 = TextToReal(f[2]);
    t.x2 = TextToReal(f[3]);
    t.y2 = TextToReal(f[4]);
    t.st = f[5];
    return t;
}

// Four numbers: a line, a line of the open curve, or the pending dimension line after "msg". The curve and
// dimension flags stay, so consecutive lines after "pl" form one curve.
void TJGdata::ReadLineRecord(const Fields& f) {
    TJwwEntLine e;
    e.att = CurrentAttr();
    e.x1 = TextToReal(f[0]);
    e.y1 = TextToReal(f[1]);
    e.x2 = TextToReal(f[2]);
    e.y2 = TextToReal(f[3]);
    if (w_DimFl) {
        EntSunLine = e;
    } else {
        e.CrvNo = w_CrvFl ? w_CrvNo : 0;
        AddEntity(kKindLine, EntLine, EntLineN, std::move(e));
    }
    w_Attr = 0;
    w_IPNo = 0;
}

// Three corners: a triangle, or a segment solid when corners coincide.
void TJGdata::ReadThreePointSolid(const Fields& f) {
    const Point p1 = PointAt(f, 1);
    const Point p2 = PointAt(f, 3);
    const Point p3 = PointAt(f, 5);
    if (const std::optional<Segment> s = CollapsedTriangle(p1, p2, p3)) {
        AddEntity(kKindSld2, EntSld2, EntSld2N,
                  TJwwEntSld2{CurrentAttr(), w_SlCol, s->start.x, s->start.y, s->end.x, s->end.y});
        return;
    }
    AddEntity(kKindSld3, EntSld3, EntSld3N, TJwwEntSld3{CurrentAttr(), w_SlCol, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y});
}

// Four corners: a quadrilateral, or the triangle or segment that is left when corners coincide. The first
// test that holds decides; a triangle left with two coinciding corners is a segment.
void TJGdata::ReadFourPointSolid(const Fields& f) {
    const Point p1 = PointAt(f, 1);
    const Point p2 = PointAt(f, 3);
    const Point p3 = PointAt(f, 5);
    const Point p4 = PointAt(f, 7);
    const auto segment = [&](Point a, Point b) {
        AddEntity(kKindSld2, EntSld2, EntSld2N, TJwwEntSld2{CurrentAttr(), w_SlCol, a.x, a.y, b.x, b.y});
    };
    const auto triangle = [&](Point a, Point b, Point c) {
        if (const std::optional<Segment> s = CollapsedTriangle(a, b, c)) {
            segment(s->start, s->end);
        } else {
            AddEntity(kKindSld3, EntSld3, EntSld3N, TJwwEntSld3{CurrentAttr(), w_SlCol, a.x, a.y, b.x, b.y, c.x, c.y});
        }
    };
    if (Coincide(p1, p2) && Coincide(p1, p3)) {
        segment(p1, p4);
    } else if (Coincide(p2, p3) && Coincide(p2, p4)) {
        segment(p1, p2);
    } else if (Coincide(p1, p2) && Coincide(p3, p4)) {
        segment(p1, p3);
    } else if (Coincide(p4, p1) || Coincide(p4, p2) || Coincide(p4, p3)) {
        triangle(p1, p2, p3);
    } else if (Coincide(p3, p1) || Coincide(p3, p2)) {
        triangle(p1, p2, p4);
    } else if (Coincide(p2, p1)) {
        triangle(p1, p3, p4);
    } else {
        AddEntity(kKindSld4, EntSld4, EntSld4N,
                  TJwwEntSld4{CurrentAttr(), w_SlCol, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y});
    }
}

TJwwEntAttr TJGdata::CurrentAttr() const {
    TJwwEntAttr at;
    SetEntAttr(at);
    return at;
}

// The attribute bits and the picking point apply to one entity only; an entity also ends an open curve and
// a pending dimension.
void TJGdata::EndEntity() {
    w_Attr = 0;
    w_IPNo = 0;
    w_CrvFl = false;
    w_DimFl = false;
}

}  // namespace hatsol::jww
