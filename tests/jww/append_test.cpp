// In-memory appends: attribute setters, the entities they add, and agreement with what the writer leaves out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "jww/jgdata.h"
#include "tests/jww/jgdata_peer.h"

namespace hatsol::jww {
namespace {

using Peer = TJGdataPeer;

// The colour setters store a raw code and keep aCol as the display colour of that code; the point
// colour set later replaces aCol too, so aCol always follows the last colour setter called.
TEST(Append, ColourSettersKeepTheDisplayColour) {
    TJGdata jg;
    jg.A_Col(12, 1);
    EXPECT_EQ(Peer::w_Col(jg), 103);
    EXPECT_EQ(jg.aCol, jg.GetColorDisp(103));
    EXPECT_EQ(jg.aCol, 255 * 256);  // SXF green
    jg.A_PCol(2, 0);
    EXPECT_EQ(Peer::w_PtCol(jg), 2);
    EXPECT_EQ(jg.aCol, 0);
    jg.A_Ltp(19, 1);
    EXPECT_EQ(Peer::w_Ltp(jg), 31);
}

// Solid colours are RGB values used directly as the display colour; 1, 2, 3 pack as 1 + 2*256 +
// 3*65536 = 197121.
TEST(Append, SolidColourIsItsOwnDisplayColour) {
    TJGdata jg;
    jg.A_SCol(255);
    EXPECT_EQ(Peer::w_SlCol(jg), 255);
    EXPECT_EQ(jg.aSCol, 255);
    // A value one past the 24-bit range is stored as 0.
    jg.A_SCol(16777216);
    EXPECT_EQ(Peer::w_SlCol(jg), 0);
    jg.A_SColRGB(1, 2, 3);
    EXPECT_EQ(Peer::w_SlCol(jg), 197121);
    EXPECT_EQ(jg.aSCol, 197121);
    // Out-of-range components count as 0, so only the blue 3 survives.
    jg.A_SColRGB(-1, 256, 3);
    EXPECT_EQ(Peer::w_SlCol(jg), 3 * 65536);
}

// S_Init runs first so that the current width and font are in place; each case then changes one
// field of the same object, in order.
TEST(Append, SettersNormaliseWithoutForcingAnything) {
    TJGdata jg;
    jg.CurWid = 6;
    jg.CurFont = "Arial";
    jg.S_Init();
    struct Case {
        const char* name;
        std::function<void(TJGdata&)> set;
        std::function<int32_t(const TJGdata&)> get;
        int32_t expected;
    };
    const Case cases[] = {
        {"width -1 is the current width", [](TJGdata& j) { j.A_Wid(-1); }, [](auto& j) { return Peer::w_Wid(j); }, 6},
        {"width out of range", [](TJGdata& j) { j.A_Wid(30001); }, [](auto& j) { return Peer::w_Wid(j); }, 0},
        {"width without width records", [](TJGdata& j) { j.A_Wid(30000); }, [](auto& j) { return Peer::w_Wid(j); },
         30000},
        {"base point out of range", [](TJGdata& j) { j.A_Mbs(9); }, [](auto& j) { return Peer::w_Mbs(j); }, 0},
        {"attributes 8 and 16 give 16", [](TJGdata& j) { j.A_Attr(24); }, [](auto& j) { return Peer::w_Attr(j); }, 16},
        {"attributes 1 and 8", [](TJGdata& j) { j.A_Attr(9); }, [](auto& j) { return Peer::w_Attr(j); }, 9},
        {"higher bits dropped", [](TJGdata& j) { j.A_Attr(32 | 31); }, [](auto& j) { return Peer::w_Attr(j); }, 23},
        {"layer group", [](TJGdata& j) { j.A_LGrp(20); }, [](auto& j) { return Peer::w_LGrp(j); }, 20},
    };
    // Every case works on the same jg, so a case that fails to write leaves the previous case's
    // value behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(jg);
        EXPECT_EQ(c.get(jg), c.expected);
    }
    // A font name of "<>" is rejected and the earlier "Arial" stays.
    jg.A_Font("<>");
    EXPECT_EQ(Peer::w_Font(jg), "Arial");
    // The four change flags read true after the setters above, and none of the setters adds
    // anything to the command buffer.
    EXPECT_TRUE(Peer::w_FlgCol(jg) && Peer::w_FlgWid(jg) && Peer::w_FlgFont(jg) && Peer::w_FlgSCol(jg));
    EXPECT_EQ(jg.t_MemN, 0);
}

// Each appended entity copies the attribute state at the time of its call into its own record, and
// is listed in EntNo by kind and index within that kind.
TEST(Append, EntitiesTakeTheCurrentAttributeState) {
    TJGdata jg;
    jg.A_LGrp(2);
    jg.A_Lay(3);
    jg.A_Col(4, 0);
    jg.A_Ltp(5, 0);
    jg.A_Attr(2);
    jg.A_PCol(7, 0);
    jg.A_SCol(99);
    jg.A_Line(0, 0, 1, 0);
    jg.A_Ten(1, 2);
    jg.A_Mark(1, 2, 0, 45, 20);
    jg.A_Solid3(0, 0, 1, 0, 0, 1);
    ASSERT_EQ(jg.EntN, 4);
    EXPECT_EQ(jg.EntNo, (std::vector<TJwwEntNo>{{kKindLine, 0}, {kKindPoint, 0}, {kKindMark, 0}, {kKindSld3, 0}}));
    const TJwwEntAttr state{0, 2, 3, 4, 5, 0, 2};
    EXPECT_EQ(jg.EntLine[0], (TJwwEntLine{state, 0, 0, 0, 1, 0}));
    // Point and mark entities take the point colour 7 in place of the line colour 4.
    TJwwEntAttr pointState = state;
    pointState.Col = 7;
    EXPECT_EQ(jg.EntPnt[0], (TJwwEntPnt{pointState, 1, 2}));
    EXPECT_EQ(jg.EntMark[0], (TJwwEntMark{pointState, 1, 2, 1.0, 45, -3}));
    // A triangle solid also carries the solid colour 99 beside the shared state.
    EXPECT_EQ(jg.EntSld3[0], (TJwwEntSld3{state, 99, 0, 0, 1, 0, 0, 1}));
}

// When the text kind has an entry in Mojisyu, its width, height, spacing and colour win over the
// sizes passed to A_Mjs; kind 0 uses the passed sizes.
TEST(Append, TextTakesItsSizeFromTheTextKind) {
    TJGdata jg;
    jg.Mojisyu[3] = MojisyuEntry{4, 5, 0.5, 6};
    jg.A_Mbs(2);
    jg.A_Font("Arial");
    jg.A_Mjs(3, 9, 9, 9, 9, 0);
    jg.A_Text(12, 0, 0, 1, 0, " a ");
    jg.A_Mjs(0, 2.5, 3, 0.25, 8, 0);
    jg.A_Text(7, 0, 0, 0, 1, "b");
    // These last two texts add nothing, so only two texts are listed.
    jg.A_Text(1, 0, 0, 1, 0, "　 ");
    jg.A_Text(1, 0, 0, 0, 0, "c");
    ASSERT_EQ(jg.EntTextN, 2);
    const TJwwEntText& numbered = jg.EntText[0];
    EXPECT_EQ(numbered.no, 0);
    EXPECT_EQ(numbered.cn, 3);
    EXPECT_EQ(numbered.cc, 2);
    EXPECT_EQ(numbered.fo, "Arial");
    EXPECT_EQ(numbered.st, " a ");
    EXPECT_EQ(std::vector<double>({numbered.mw, numbered.mh, numbered.md}), std::vector<double>({4, 5, 0.5}));
    EXPECT_EQ(numbered.att.Col, 6);
    const TJwwEntText& free = jg.EntText[1];
    EXPECT_EQ(free.no, 7);
    EXPECT_EQ(free.cn, 0);
    EXPECT_EQ(std::vector<double>({free.mw, free.mh, free.md}), std::vector<double>({2.5, 3, 0.25}));
    EXPECT_EQ(free.att.Col, 8);
}

// An empty text is replaced by the length of the dimension line, here from (0,0) to (3,4), giving
// "5"; the zero-length dimension that follows is not appended at all.
TEST(Append, DimensionWithoutTextGetsItsLength) {
    TJGdata jg;
    jg.A_Lay(4);
    jg.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, "");
    jg.A_Dim(0, 0, 0, 0, 1, 1, 1, 0, "x");
    ASSERT_EQ(jg.EntDimN, 1);
    EXPECT_EQ(jg.EntNo, (std::vector<TJwwEntNo>{{kKindDim, 0}}));
    const TJwwEntDim& dim = jg.EntDim[0];
    EXPECT_EQ(dim.att.Lay, 4);
    EXPECT_EQ(dim.lin, (TJwwEntLine{dim.att, 0, 0, 0, 3, 4}));
    EXPECT_EQ(dim.txt.no, 2);
    EXPECT_EQ(dim.txt.st, "5");
    EXPECT_EQ(dim.txt.att.Lay, 4);
}

// A flatness of 0 is stored as 1.0, a circular arc.
TEST(Append, ArcWithoutFlatnessIsCircular) {
    TJGdata jg;
    jg.A_Arc(0, 0, 5, 0, 1, 0, 0.5);
    ASSERT_EQ(jg.EntArcN, 1);
    EXPECT_EQ(jg.EntArc[0].he, 1.0);
    EXPECT_EQ(jg.EntArc[0].ka, 0.5);
}

// A quadrilateral with a repeated corner becomes a triangle, the second call adds nothing, and
// only the third stays a quadrilateral, matching the writer.
TEST(Append, QuadrilateralReducedLikeTheWriterDoes) {
    TJGdata jg;
    jg.A_Solid4(0, 0, 0, 0, 4, 3, 0, 3);
    jg.A_Solid4(0, 0, 4, 0, 0, 0, 0, 3);
    jg.A_Solid4(0, 0, 4, 0, 4, 3, 0, 3);
    EXPECT_EQ(jg.EntNo, (std::vector<TJwwEntNo>{{kKindSld3, 0}, {kKindSld4, 0}}));
    EXPECT_EQ(jg.EntSld3[0], (TJwwEntSld3{{0, 0, 0, 1, 1, 0, 0}, 0, 0, 0, 4, 3, 0, 3}));
}

// An explicit attribute record applies only to the entity being appended; the state from A_Lay(2)
// comes back for the next call without one.
TEST(Append, AttributeRecordReplacesTheStateForTheAppendedEntity) {
    TJGdata jg;
    jg.A_Lay(2);
    const TJwwEntAttr given{5, 1, 7, 3, 4, 6, 1};
    jg.A_Line(given, 0, 0, 1, 1);
    // A zero-length line adds nothing, so two lines remain.
    jg.A_Line(given, 0, 0, 0, 0);
    jg.A_Line(0, 0, 2, 2);
    jg.A_Text(given, 0, 0, 0, 1, 0, "t");
    jg.A_Solid4(given, 0, 0, 4, 0, 4, 3, 0, 0);  // reduced to a triangle, which carries the record too
    ASSERT_EQ(jg.EntLineN, 2);
    EXPECT_EQ(jg.EntLine[0].att, given);
    EXPECT_EQ(jg.EntLine[1].att.Lay, 2);
    EXPECT_EQ(jg.EntText[0].att, given);
    ASSERT_EQ(jg.EntSld3N, 1);
    EXPECT_EQ(jg.EntSld3[0].att, given);
}

// What the writer leaves out is never appended, and what it writes is: both sides test the same geometry.
TEST(Append, AppendsExactlyWhatTheWriterWrites) {
    // Each case holds a writer call and an appender call built from one lambda, so both receive
    // identical arguments.
    struct Case {
        const char* name;
        std::function<void(TJGdata&)> write;
        std::function<void(TJGdata&)> append;
    };
    std::vector<Case> cases;
    const auto both = [&](const char* name, auto call) {
        cases.push_back({name, [=](TJGdata& j) { call(j, true); }, [=](TJGdata& j) { call(j, false); }});
    };
    // The offsets step up in small amounts so that some cases lie on each side of the size below
    // which the writer drops an entity.
    for (const double dy : {0.0, 5e-11, 1e-10, 2e-10}) {
        both("line", [dy](TJGdata& j, bool w) { w ? j.S_Line(1, 1, 1, 1 + dy) : j.A_Line(1, 1, 1, 1 + dy); });
        both("segment solid",
             [dy](TJGdata& j, bool w) { w ? j.S_Solid2(1, 1, 1 + dy, 1) : j.A_Solid2(1, 1, 1 + dy, 1); });
        both("triangle",
             [dy](TJGdata& j, bool w) { w ? j.S_Solid3(0, 0, 1, 1, 1, 1 + dy) : j.A_Solid3(0, 0, 1, 1, 1, 1 + dy); });
        both("circle", [dy](TJGdata& j, bool w) { w ? j.S_Circle(0, 0, dy) : j.A_Circle(0, 0, dy); });
        both("text", [dy](TJGdata& j, bool w) { w ? j.S_Text(0, 0, 0, 0, -dy, "a") : j.A_Text(0, 0, 0, 0, -dy, "a"); });
        both("dimension", [dy](TJGdata& j, bool w) {
            w ? j.S_Dim(0, 0, dy, 0, 0, 0, 1, 0, "") : j.A_Dim(0, 0, dy, 0, 0, 0, 1, 0, "");
        });
        both("ring", [dy](TJGdata& j, bool w) {
            w ? j.S_SolidO(0, 0, 1, 1, 0, 0, 1, 1 - dy) : j.A_SolidO(0, 0, 1, 1, 0, 0, 1, 1 - dy);
        });
        both("ring of equal width", [dy](TJGdata& j, bool w) {
            w ? j.S_SolidG(0, 0, 1, dy, 0, 0, 1, 0.5) : j.A_SolidG(0, 0, 1, dy, 0, 0, 1, 0.5);
        });
    }
    // The last argument of the circular solids is tried with negative, zero, small and large
    // values.
    for (const int32_t cod : {-2, -1, 0, 1, 5, 100}) {
        both("circular solid", [cod](TJGdata& j, bool w) {
            w ? j.S_SolidC(0, 0, 1, 1, 0, 0, 1, cod) : j.A_SolidC(0, 0, 1, 1, 0, 0, 1, cod);
        });
        both("se", [cod](TJGdata& j, bool w) {
            w ? j.S_SolidD(0, 0, 1, 1, 0, 0, 1, cod) : j.A_SolidD(0, 0, 1, 1, 0, 0, 1, cod);
        });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata writer;
        c.write(writer);
        TJGdata appender;
        c.append(appender);
        // A writer that wrote bytes must correspond to exactly one appended entity, and an empty
        // write to none.
        EXPECT_EQ(writer.t_MemN > 0, appender.EntN == 1);
    }
}

// Capacity is reserved a thousand entries at a time: the first 1000 points fit, and point 1001
// raises capacity to 2000.
TEST(Append, ListsGrowInBlocksOfAThousand) {
    TJGdata jg;
    for (int i = 0; i < 1000; ++i) jg.A_Ten(i, 0);
    EXPECT_EQ(jg.EntPnt.capacity(), 1000u);
    jg.A_Ten(0, 0);
    EXPECT_EQ(jg.EntPnt.capacity(), 2000u);
    EXPECT_EQ(jg.EntPntN, 1001);
    EXPECT_EQ(jg.EntN, 1001);
}

}  // namespace
}  // namespace hatsol::jww
