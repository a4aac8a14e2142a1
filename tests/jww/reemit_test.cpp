// Writing stored entities back: attribute commands before each record, overrides, and the order of the
// whole-selection walks with their curves and their Esc stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jww/entity_kinds.h"
#include "jww/jgdata.h"
#include "tests/jww/sent_lines.h"
#include "tests/jww/stored_entities.h"

namespace hatsol::jww {
namespace {

using Lines = std::vector<std::string>;

// Passing K in any override slot makes the writer use the entity's own value, as the "all kept"
// case below shows.
constexpr int32_t K = kKeep;  // short, for the argument lists below

// Only the size number, the two-value field cn and the string vary. Colour size 4, the sizes 2.5,
// 3 and 0.5, the position 1 2 1 0 and the font are fixed, so expected lines can spell them out as
// "cc4", "cn\"$Arial" and "1 2 1 0".
TJwwEntText Text(const TJwwEntAttr& att, int32_t no, int32_t cn, const std::string& st) {
    TJwwEntText t;
    t.att = att;
    t.no = no;
    t.cc = 4;
    t.cn = cn;
    t.mw = 2.5;
    t.mh = 3;
    t.md = 0.5;
    t.x1 = 1;
    t.y1 = 2;
    t.x2 = 1;
    t.y2 = 0;
    t.fo = "Arial";
    t.st = st;
    return t;
}

class Reemit : public ::testing::Test {
protected:
    // Every test starts from a writer reset by S_Init, so the first entity written always sends
    // its group and layer lines.
    void SetUp() override { jg.S_Init(); }
    TJGdata jg;
};

// A lone line writes group, layer, colour and line type before its coordinates. It writes a width
// line only when WidF is on.
TEST_F(Reemit, LineWithItsOwnAttributes) {
    AddLine(jg, Attr(0, 3, 2), 0, 0, 0, 10, 0);
    jg.S_EntLine(0, K, K, K, K, K);
    EXPECT_EQ(SentLines(jg), (Lines{"lg0", "ly3", "lc2", "lt1", "0 0 10 0"}));

    // This drawing sets WidF before its own S_Init. The same line then also gets "lw0" after the
    // type.
    TJGdata withWidths;
    withWidths.WidF = true;
    withWidths.S_Init();
    AddLine(withWidths, Attr(0, 3, 2), 0, 0, 0, 10, 0);
    withWidths.S_EntLine(0, K, K, K, K, K);
    EXPECT_EQ(SentLines(withWidths), (Lines{"lg0", "ly3", "lc2", "lt1", "lw0", "0 0 10 0"}));
}

// Group, layer, colour and type match the previous line, so none is written again. Only the "z"
// lines from the last Attr value come before the second record.
TEST_F(Reemit, SecondLineWithTheSameAttributesWritesOnlyItsRecordAndAttributeLines) {
    AddLine(jg, Attr(1, 2, 3), 0, 0, 0, 1, 0);
    AddLine(jg, Attr(1, 2, 3, 1, 0, 9), 0, 0, 1, 1, 1);
    jg.S_EntLine(0, K, K, K, K, K);
    jg.S_EntLine(1, K, K, K, K, K);
    EXPECT_EQ(SentLines(jg), (Lines{"lg1", "ly2", "lc3", "lt1", "0 0 1 0", "z1", "z4", "0 1 1 1"}));
}

TEST_F(Reemit, OverridesOfALine) {
    jg.WidF = true;
    AddLine(jg, Attr(5, 6, 7, 2, 3), 0, 0, 0, 1, 0);
    struct Case {
        const char* name;
        int32_t a[5];
        Lines expected;
    };
    // Group 16 and layer -2 are not used, so the entity keeps its own values. Width 40000 comes
    // out as "lw0". Group and layer 15 are written as "F", while colour 10 stays decimal.
    const Case cases[] = {
        {"all kept", {K, K, K, K, K}, {"lg5", "ly6", "lc7", "lt2", "lw3", "0 0 1 0"}},
        {"group 16 and layer -2 keep their own", {16, -2, K, K, K}, {"lg5", "ly6", "lc7", "lt2", "lw3", "0 0 1 0"}},
        {"group and layer 0", {0, 0, K, K, K}, {"lg0", "ly0", "lc7", "lt2", "lw3", "0 0 1 0"}},
        {"colour, type and width; width normalised",
         {K, K, 101, 31, 40000},
         {"lg5", "ly6", "lc101", "lt31", "lw0", "0 0 1 0"}},
        {"colour 10 passes unchanged", {15, 15, 10, K, K}, {"lgF", "lyF", "lc10", "lt2", "lw3", "0 0 1 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset writer and an empty buffer, so nothing remembered from the
        // previous case suppresses a line. Only this case's lines are compared.
        jg.S_Init();
        jg.t_Mem.clear();
        jg.t_MemN = 0;
        jg.S_EntLine(0, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4]);
        EXPECT_EQ(SentLines(jg), c.expected);
    }
}

TEST_F(Reemit, SolidColour) {
    Add(jg, jg.EntSld3, jg.EntSld3N, kKindSld3, TJwwEntSld3{Attr(0, 0, 10), 255, 0, 0, 1, 0, 0, 1});
    Add(jg, jg.EntSld3, jg.EntSld3N, kKindSld3, TJwwEntSld3{Attr(0, 0, 3), 255, 0, 0, 1, 0, 0, 1});
    struct Case {
        const char* name;
        int32_t solid, a3, a4;
        const char* colour;
    };
    // Colour 10 carries an RGB value after it. With override colour 10, a4 is that value: 255 *
    // 256 gives "lc10 65280". With any other override colour, a4 is ignored. The stored RGB of the
    // solid with colour 3 is never written.
    const Case cases[] = {
        {"own RGB colour", 0, K, K, "lc10 255"},
        {"override with an RGB value", 0, 10, 255 * 256, "lc10 65280"},
        {"override with a colour number", 0, 4, 77, "lc4"},
        {"own colour number, stored RGB unused", 1, K, 77, "lc3"},
        {"colour number overridden to RGB", 1, 10, 77, "lc10 77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jg.S_Init();
        jg.t_Mem.clear();
        jg.t_MemN = 0;
        // The first argument picks which stored solid to write, 0 or 1.
        jg.S_EntSolid3(c.solid, K, K, c.a3, c.a4);
        EXPECT_EQ(SentLines(jg), (Lines{"lg0", "ly0", c.colour, "sl 0 0 1 0 0 1"}));
    }
}

TEST_F(Reemit, EverySolidKindWithItsCommands) {
    jg.WidF = true;
    const TJwwEntAttr att = Attr(0, 0, 10, 5, 4, 2);
    Add(jg, jg.EntSld2, jg.EntSld2N, kKindSld2, TJwwEntSld2{att, 1, 0, 0, 1, 1});
    Add(jg, jg.EntSld4, jg.EntSld4N, kKindSld4, TJwwEntSld4{att, 1, 0, 0, 1, 0, 1, 1, 0, 1});
    Add(jg, jg.EntSldC, jg.EntSldCN, kKindSldC, TJwwEntSldC{att, 1, 0, 0, 2, 1, 0, 0, 1, 0});
    Add(jg, jg.EntSldE, jg.EntSldEN, kKindSldE, TJwwEntSldC{att, 1, 0, 0, 2, 1, 0, 0, 1, 100});
    Add(jg, jg.EntSldO, jg.EntSldON, kKindSldO, TJwwEntSldD{att, 1, 0, 0, 2, 1, 0, 0, 1, 1});
    Add(jg, jg.EntSldG, jg.EntSldGN, kKindSldG, TJwwEntSldD{att, 1, 0, 0, 2, 1, 0, 0, 1, 1});
    // Only the first solid writes group, layer, colour and width, since the rest share att. Each
    // record is preceded by "z2" from att's last value. "lc10 1" pairs colour 10 with the stored
    // RGB 1. The 9 passed to S_EntSolidD becomes "lw9" before the "se" record.
    jg.S_EntSolid2(0, K, K, K, K, K);
    jg.S_EntSolid4(0, K, K, K, K);
    jg.S_EntSolidC(0, K, K, K, K);
    jg.S_EntSolidD(0, K, K, K, K, 9);
    jg.S_EntSolidO(0, K, K, K, K);
    jg.S_EntSolidG(0, K, K, K, K);
    // Solids write no line type; only the segment solid and "se" write a width.
    EXPECT_EQ(SentLines(jg), (Lines{"lg0", "ly0", "lc10 1", "lw4", "z2", "sl 0 0 1 1",  //
                                    "z2", "sl 0 0 1 0 1 1 0 1",                         //
                                    "z2", "sc 0 0 2 1 0 0 1 0",                         //
                                    "lw9", "z2", "se 0 0 2 1 0 0 1 100",                //
                                    "z2", "so 0 0 2 1 0 0 1 1", "z2", "sg 0 0 2 1 0 0 1 1"}));
}

TEST_F(Reemit, TextSettingsComeFromTheText) {
    Add(jg, jg.EntText, jg.EntTextN, kKindText, Text(Attr(0, 1, 2), 3, 3, "abc"));
    Add(jg, jg.EntText, jg.EntTextN, kKindText, Text(Attr(0, 1, 6), 0, 0, "free"));
    // The second text changes only colour and size, so it writes a single free-size line. It then
    // uses "ch", where the first text used "cr".
    jg.S_EntText(0, K, K, K, K);
    jg.S_EntText(1, K, K, K, K);
    // No line colour, type or width: a text has none.
    EXPECT_EQ(SentLines(jg), (Lines{"lg0", "ly1", "cn3", "cc4", "cn\"$Arial", "cr 1 2 1 0 \"abc",  //
                                    "cn0 2.5 3 0.5 6", "ch 1 2 1 0 \"free"}));
}

TEST_F(Reemit, TextColourOverrideMakesAFreeSizeText) {
    Add(jg, jg.EntText, jg.EntTextN, kKindText, Text(Attr(0, 0, 2), 1, 3, "abc"));
    // Override colour 5 ends up in the free-size line, and "cc0" follows. The record command
    // becomes "cv".
    jg.S_EntText(0, K, K, 5, 9);
    EXPECT_EQ(SentLines(jg), (Lines{"lg0", "ly0", "cn0 2.5 3 0.5 5", "cc0", "cn\"$Arial", "cv 1 2 1 0 \"abc"}));
}

TEST_F(Reemit, DimensionTakesPenFromItsLineAndTextSettingsFromItsText) {
    jg.WidF = true;
    TJwwEntDim dim;
    dim.att = Attr(2, 3, 4, 5, 6, 1);
    dim.lin = TJwwEntLine{Attr(9, 9, 7, 8, 9), 0, 0, 0, 30, 40};
    dim.txt = Text(Attr(9, 9, 2), 2, 0, " ");
    Add(jg, jg.EntDim, jg.EntDimN, kKindDim, dim);
    // Group and layer come from dim.att. Colour, type and width come from dim.lin. The free-size
    // line comes from dim.txt. The written text "50" is the length from 0,0 to 30,40: sqrt(900 +
    // 1600).
    jg.S_EntDim(0, K, K, K, K, K, K, K);
    EXPECT_EQ(SentLines(jg), (Lines{"lg2", "ly3", "lc7", "lt8", "lw9", "cn0 2.5 3 0.5 2", "cc4", "cn\"$Arial", "z1",
                                    "msg", "0 0 30 40", "cs 1 2 1 0 \"50"}));
    jg.S_Init();
    jg.t_Mem.clear();
    jg.t_MemN = 0;
    // The seven overrides replace, in order, group, layer, colour, type, width, the free-size
    // colour and "cc".
    jg.S_EntDim(0, 1, 1, 3, 2, 1, 6, 7);
    EXPECT_EQ(SentLines(jg), (Lines{"lg1", "ly1", "lc3", "lt2", "lw1", "cn0 2.5 3 0.5 6", "cc7", "cn\"$Arial", "z1",
                                    "msg", "0 0 30 40", "cs 1 2 1 0 \"50"}));
}

TEST_F(Reemit, PointsAndMarksUseThePointColour) {
    jg.WidF = true;
    Add(jg, jg.EntPnt, jg.EntPntN, kKindPoint, TJwwEntPnt{Attr(0, 0, 5, 7, 2), 1, 2});
    Add(jg, jg.EntMark, jg.EntMarkN, kKindMark, TJwwEntMark{Attr(0, 0, 5, 7, 2), 1, 2, 0.5, 90, 3});
    // Points and marks write their colour as "pn" and skip the line type 7. The mark's overrides 6
    // and 3 replace colour and width.
    jg.S_EntTen(0, K, K, K, K);
    jg.S_EntMark(0, K, K, 6, 3);
    EXPECT_EQ(SentLines(jg), (Lines{"lg0", "ly0", "pn5", "lw2", "pt 1 2", "pn6", "lw3", "pt 1 2 0.5 90 3"}));
}

TEST_F(Reemit, WholeSelectionInSelectionOrderThenBackToTheCurrentLayer) {
    // Zusun makes the walk start with "bz". CurLGrp and CurLay are written back as "lg1" and "ly2"
    // after the last entity.
    jg.Zusun = true;
    jg.CurLGrp = 1;
    jg.CurLay = 2;
    AddCircle(jg, Attr(0, 0, 1), 5);
    Add(jg, jg.EntBlk, jg.EntBlkN, kKindBlock, TJwwEntBlk{Attr(0, 0, 1), 0, 0, "block"});
    AddLine(jg, Attr(0, 0, 1), 1, 0, 0, 1, 0);  // a curve line, written plainly by S_EntAll
    Add(jg, jg.EntText, jg.EntTextN, kKindText, Text(Attr(0, 0, 2), 0, 1, "t"));
    // The block reference writes nothing, and the curve line is written as an ordinary line.
    jg.S_EntAll(K, K, K, K, K, K, K, K);
    EXPECT_EQ(SentLines(jg), (Lines{"bz", "lg0", "ly0", "lc1", "lt1", "ci 0 0 5", "0 0 1 0", "cn1", "cc4", "cn\"$Arial",
                                    "ch 1 2 1 0 \"t", "lg1", "ly2"}));
}

TEST_F(Reemit, WholeSelectionPassesItsArgumentsByKind) {
    jg.WidF = true;
    AddCircle(jg, Attr(0, 0, 1), 5);
    Add(jg, jg.EntText, jg.EntTextN, kKindText, Text(Attr(0, 0, 2), 0, 1, "t"));
    Add(jg, jg.EntSld3, jg.EntSld3N, kKindSld3, TJwwEntSld3{Attr(0, 0, 1), 0, 0, 0, 1, 0, 0, 1});
    Add(jg, jg.EntSldE, jg.EntSldEN, kKindSldE, TJwwEntSldC{Attr(0, 0, 1), 0, 0, 0, 2, 1, 0, 0, 1, 0});
    // The first five arguments go to lines and circles. 8 and 2 go to the text's size colour and
    // "cc". 10 and 99 go to solids as colour and RGB. The "se" solid needs no new width line,
    // since "lw7" already stands.
    jg.S_EntAll(3, 4, 10, 6, 7, 8, 2, 99);
    EXPECT_EQ(SentLines(jg), (Lines{"lg3", "ly4", "lc10", "lt6", "lw7", "ci 0 0 5",            //
                                    "cn0 2.5 3 0.5 8", "cc2", "cn\"$Arial", "ch 1 2 1 0 \"t",  //
                                    "lc10 99", "sl 0 0 1 0 0 1", "se 0 0 2 1 0 0 1 0", "lg0", "ly0"}));
}

TEST_F(Reemit, CurvesAfterEverythingElseOneBlockEachByCurveNumber) {
    const TJwwEntAttr att = Attr(0, 0, 1);
    AddLine(jg, att, 2, 0, 0, 1, 0);
    AddCircle(jg, att, 1);
    AddLine(jg, att, 1, 5, 5, 6, 5);
    AddLine(jg, att, 0, 9, 9, 8, 8);
    AddCircle(jg, att, 2);
    AddLine(jg, att, 2, 1, 0, 1, 1);
    AddLine(jg, att, 4, 7, 7, 7, 8);  // curve 3 has no line: nothing for it
    jg.Zusun = true;
    // Circles and lines of curve 0 come first. Then each used curve number opens a "pl" block,
    // holding its lines in stored order, closed by "#". The order is 1, 2, 4.
    jg.S_EntAllp(K, K, K, K, K, K, K, K);
    EXPECT_EQ(SentLines(jg), (Lines{"bz", "lg0", "ly0", "lc1", "lt1", "ci 0 0 1", "9 9 8 8", "ci 0 0 2",  //
                                    "pl", "5 5 6 5", "#",                                                 //
                                    "pl", "0 0 1 0", "1 0 1 1", "#",                                      //
                                    "pl", "7 7 7 8", "#"}));
}

TEST_F(Reemit, AttributeChangesInsideACurveStayInsideItsBlock) {
    jg.WidF = true;
    AddLine(jg, Attr(0, 0, 1, 1, 0), 1, 0, 0, 1, 0);
    AddLine(jg, Attr(0, 0, 1, 1, 5, 1), 1, 1, 0, 1, 1);
    // The second line's width and "z1" are written between the block's records, before "#".
    jg.S_EntAllp(K, K, K, K, K, K, K, K);
    EXPECT_EQ(SentLines(jg), (Lines{"lg0", "ly0", "lc1", "lt1", "lw0", "pl", "0 0 1 0", "lw5", "z1", "1 0 1 1", "#"}));
}

TEST_F(Reemit, CurveFormClosesWhenTheNextEntryIsNoLineOfTheCurve) {
    const TJwwEntAttr att = Attr(0, 0, 1);
    AddLine(jg, att, 3, 0, 0, 1, 0);
    AddLine(jg, att, 3, 1, 0, 2, 0);
    AddCircle(jg, att, 1);
    // cn carries the open curve number between calls; 0 means no block is open.
    int32_t cn = 0;
    jg.S_EntLine(0, 0, cn, K, K, K, K, K);
    EXPECT_EQ(cn, 3);
    // The next entry is the circle, so the block for curve 3 is closed and cn returns to 0.
    jg.S_EntLine(1, 1, cn, K, K, K, K, K);
    EXPECT_EQ(cn, 0);
    jg.S_EntLine(1, 5, cn, K, K, K, K, K);  // beyond the selection: a curve of one line
    EXPECT_EQ(SentLines(jg),
              (Lines{"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0", "1 0 2 0", "#", "pl", "1 0 2 0", "#"}));
}

// Esc, pressed on the given poll (1 = the first), and the number of polls made.
struct EscapeAt {
    // pressOn is the poll on which Esc first reads as pressed. Every later poll also reads
    // pressed.
    int pressOn;
    int* polls;
    // Each call counts one poll through the shared counter, so the test can read the total
    // afterwards.
    bool operator()() const { return ++*polls >= pressOn; }
};

TEST_F(Reemit, EscPolledEveryHundredEntries) {
    for (int i = 0; i < 250; ++i) Add(jg, jg.EntPnt, jg.EntPntN, kKindPoint, TJwwEntPnt{Attr(0, 0, 1), 1, 2});
    int polls = 0;
    // 1000 is never reached, so the walk runs to its end.
    jg.EscapeTest = EscapeAt{1000, &polls};
    jg.S_EntAll(K, K, K, K, K, K, K, K);
    EXPECT_EQ(polls, 3);  // before entries 0, 100 and 200
    // 253 buffered lines: the 250 point records and three more.
    EXPECT_EQ(jg.t_MemN, 3 + 250);
}

TEST_F(Reemit, EscEmptiesTheBufferLeavingOnlyTheLayerReturn) {
    for (int i = 0; i < 250; ++i) Add(jg, jg.EntPnt, jg.EntPntN, kKindPoint, TJwwEntPnt{Attr(0, 0, 1), 1, 2});
    jg.CurLay = 4;
    int polls = 0;
    // The third poll comes before entry 200. Everything buffered until then is dropped.
    jg.EscapeTest = EscapeAt{3, &polls};
    jg.S_EntAll(K, K, K, K, K, K, K, K);
    EXPECT_EQ(SentLines(jg), Lines{"ly4"});  // group 0 and its layer were written before the stop

    // Press 1 stops the first pass, and press 2 stops just before the curve's block. In both cases
    // even "bz" is gone, and only the return to the fresh writer's group and layer is left.
    for (const int pressOn : {1, 2}) {  // in the first pass, and before the first curve
        SCOPED_TRACE(pressOn);
        TJGdata curves;
        curves.S_Init();
        AddLine(curves, Attr(0, 0, 1), 1, 0, 0, 1, 0);
        curves.Zusun = true;
        polls = 0;
        curves.EscapeTest = EscapeAt{pressOn, &polls};
        curves.S_EntAllp(K, K, K, K, K, K, K, K);
        EXPECT_EQ(SentLines(curves), (Lines{"lg0", "ly0"}));
    }
}

}  // namespace
}  // namespace hatsol::jww
