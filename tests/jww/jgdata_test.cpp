/*
 * Unit tests for TJGdata other than file reading: the state of a fresh object, what DataInit
 * resets, growth of the entity lists, the selection-order list, the command buffer, attribute
 * copying, and the lookups between dialog entries, codes and screen colours. State is built by
 * feeding record lines through the peer's ParseLine. The peer also reads the private attribute
 * fields.
 */
#include "jww/jgdata.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/jww/jgdata_peer.h"

namespace hatsol::jww {
namespace {

using Peer = TJGdataPeer;

TEST(TJGdata, FreshObjectHoldsTheInitialDrawing) {
    const TJGdata jg;
    EXPECT_EQ(jg.ZumenXsize, 1189.0);  // A0 sheet
    EXPECT_EQ(jg.ZumenYsize, 841.0);
    for (double scale : jg.LGrpScale) {
        EXPECT_EQ(scale, 1.0);
    }
    for (int kind = 1; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        // Kinds 1 to 10 all start from the same entry; index 0 is not checked here.
        EXPECT_EQ(jg.Mojisyu[kind], (MojisyuEntry{3.0, 3.0, 0.0, 2}));
    }
    EXPECT_EQ(jg.CurCol, 1);
    EXPECT_EQ(jg.CurLtp, 1);
    EXPECT_EQ(jg.CurMjs, 1);
    EXPECT_EQ(jg.CurMjsW, 2.0);
    EXPECT_EQ(jg.CurMjsC, 1);
    EXPECT_TRUE(jg.CurFont.empty());
    EXPECT_FALSE(jg.MojiCode);
    EXPECT_FALSE(jg.Zusun);
    EXPECT_FALSE(jg.WidF);
    EXPECT_EQ(jg.IPointN, 0);
    for (const TJwwIndPoint& point : jg.IPoints) {
        EXPECT_EQ(point, TJwwIndPoint{});
    }
    EXPECT_EQ(jg.EntSunLine, (TJwwEntLine{{0, 0, 0, 1, 1, 0, 0}, 0, 0.0, 0.0, 1.0, 0.0}));
    EXPECT_EQ(jg.EntN, 0);
    EXPECT_EQ(jg.t_MemN, 0);

    // Only these four flags are expected set; the others are left unchecked.
    EXPECT_TRUE(Peer::w_FlgLGrp(jg) && Peer::w_FlgCol(jg) && Peer::w_FlgMjs(jg) && Peer::w_FlgSCol(jg));
    EXPECT_EQ(Peer::w_Col(jg), 1);
    EXPECT_EQ(Peer::w_Ltp(jg), 1);
    EXPECT_EQ(Peer::w_Mjs(jg), 1);
    EXPECT_EQ(Peer::w_MjsW(jg), 2.0);
    EXPECT_EQ(Peer::w_PtCol(jg), 1);
    EXPECT_EQ(Peer::w_Font(jg), "<ＭＳ ゴシック>");
}

TEST(TJGdata, DataInitResetsEverythingButTheRgbTable) {
    TJGdata jg;
    // Eight RGB values go in before the reset, so the later checks can show that DataInit leaves
    // the table alone.
    Peer::ParseLine(jg, "hrgb 1 2 3 4 5 6 7 8");
    Peer::ParseLine(jg, "hzs 420 297");
    Peer::ParseLine(jg, "lc5");
    Peer::ParseLine(jg, "hp1 10 20");
    Peer::ParseLine(jg, "ci 0 0 5");
    Peer::ParseLine(jg, "pl");
    // Ensures a circle really was stored, or the emptiness checks after DataInit would prove
    // nothing.
    ASSERT_EQ(jg.EntCircN, 1);

    jg.DataInit();
    EXPECT_EQ(jg.ZumenXsize, 1189.0);
    EXPECT_EQ(jg.CurCol, 1);
    EXPECT_EQ(Peer::w_Col(jg), 1);
    EXPECT_TRUE(Peer::w_FlgCol(jg));
    EXPECT_EQ(Peer::w_CrvNo(jg), 0);
    EXPECT_FALSE(Peer::w_CrvFl(jg));
    EXPECT_FALSE(jg.IPoints[1].flg);
    EXPECT_EQ(jg.IPointN, 0);
    EXPECT_EQ(jg.EntCircN, 0);
    EXPECT_TRUE(jg.EntCirc.empty());
    EXPECT_EQ(jg.EntN, 0);
    EXPECT_EQ(jg.RGB[0], 1);
    EXPECT_EQ(jg.RGB[7], 8);
}

// Storage grows in blocks of 1000: the 1000th entry still fits, the 1001st adds a block. The selection
// order has its own count and grows by the same rule.
TEST(TJGdata, ListsGrowInBlocksOfAThousand) {
    TJGdata jg;
    for (int i = 0; i < 1000; ++i) {
        Peer::ParseLine(jg, "ci 0 0 5");
    }
    EXPECT_EQ(jg.EntCircN, 1000);
    EXPECT_EQ(jg.EntCirc.size(), 1000u);
    // Capacity exactly 1000 after 1000 entries shows whole blocks are reserved rather than the
    // vector's own doubling.
    EXPECT_EQ(jg.EntCirc.capacity(), 1000u);
    EXPECT_EQ(jg.EntNo.capacity(), 1000u);

    Peer::ParseLine(jg, "pt 1 2");
    EXPECT_EQ(jg.EntCirc.capacity(), 1000u);
    // The first point reserves a full block for its list, independent of the circles.
    EXPECT_EQ(jg.EntPnt.capacity(), 1000u);
    EXPECT_EQ(jg.EntN, 1001);
    // The point is the 1001st selection entry, so the selection order alone grows to a second
    // block.
    EXPECT_EQ(jg.EntNo.capacity(), 2000u);
    EXPECT_EQ(jg.EntNo[1000], (TJwwEntNo{kKindPoint, 0}));

    Peer::ParseLine(jg, "ci 0 0 5");
    EXPECT_EQ(jg.EntCircN, 1001);
    EXPECT_EQ(jg.EntCirc.capacity(), 2000u);
    // no is the index within EntCirc (1000), not the selection position (1001).
    EXPECT_EQ(jg.EntNo[1001], (TJwwEntNo{kKindCircle, 1000}));
}

TEST(TJGdata, SetEntNoAppendsInOrder) {
    TJGdata jg;
    // The kind and index are taken as given; 11 and 7 point at no stored entity, only the order of
    // appending is checked.
    jg.SetEntNo(11, 0);
    jg.SetEntNo(1, 7);
    ASSERT_EQ(jg.EntN, 2);
    EXPECT_EQ(jg.EntNo[0], (TJwwEntNo{11, 0}));
    EXPECT_EQ(jg.EntNo[1], (TJwwEntNo{1, 7}));
}

TEST(TJGdata, StopJwwGaibuEmptiesTheCommandBuffer) {
    TJGdata jg;
    // 1001 lines is one past a block, so the capacity check afterwards shows the storage released,
    // not just emptied.
    for (int i = 0; i < 1001; ++i) {
        jg.SendMem("lc1");
    }
    jg.StopJwwGaibu();
    EXPECT_EQ(jg.t_MemN, 0);
    EXPECT_TRUE(jg.MemLines().empty());
    // An empty string's capacity is the smallest a string can have, so anything larger would mean
    // the buffer was kept.
    EXPECT_EQ(jg.t_Mem.capacity(), std::string().capacity());  // the storage is given back
    jg.SendMem("hd");
    EXPECT_EQ(jg.t_MemN, 1);
    EXPECT_EQ(jg.MemLines(), std::vector<std::string_view>{"hd"});
}

TEST(TJGdata, SetEntAttrAndCopyEntAttrCarryAllSevenFields) {
    TJGdata jg;
    // Traced through the expectations, each "zN" adds bit 1 << (N-1): "z2" gives 2, "z4" gives 8,
    // so Attr is 10.
    for (const char* line : {"hhp7", "lg2", "ly3", "lc4", "lt5", "lw6", "z2", "z4"}) {
        Peer::ParseLine(jg, line);
    }
    TJwwEntAttr at;
    jg.SetEntAttr(at);
    // Field order as the later expectations use it: picking point, group, layer, colour, line
    // type, width, Attr.
    EXPECT_EQ(at, (TJwwEntAttr{7, 2, 3, 4, 5, 6, 10}));

    // Every field starts at 1, so a field CopyEntAttr failed to copy would still show as 1.
    TJwwEntAttr copy{1, 1, 1, 1, 1, 1, 1};
    jg.CopyEntAttr(copy, at);
    EXPECT_EQ(copy, at);
}

TEST(TJGdata, GetColorItemsMapsDialogEntriesToColourCodes) {
    TJGdata jg;
    // Entries of 0 or below return this current colour, 7.
    Peer::ParseLine(jg, "lc7");  // the drawing's current colour
    struct Case {
        int32_t entry;
        int32_t code;
    };
    // Entries 1 to 9 map to themselves; from 10 on, code = entry + 91, so 10 gives 101 and 265
    // gives 356. Entries past the table come back unchanged, so INT32_MAX does not overflow.
    constexpr Case kCases[] = {{INT32_MIN, 7}, {-1, 7},   {0, 7},     {1, 1},
                               {9, 9},         {10, 101}, {265, 356}, {INT32_MAX, INT32_MAX}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(jg.GetColorItems(c.entry), c.code);
    }
}

TEST(TJGdata, GetLtypeItemsSkipsTheUnusedCodes) {
    TJGdata jg;
    Peer::ParseLine(jg, "lt3");
    struct Case {
        int32_t entry;
        int32_t code;
    };
    // At 0 or below, the current line type 3 is returned. Entries 1 to 9 are unchanged, 10 to 18
    // add 1, and from 19 on add 12 (19 gives 31, 50 gives 62), skipping the codes in between.
    // INT32_MAX comes back unchanged.
    constexpr Case kCases[] = {
        {-5, 3}, {0, 3}, {1, 1}, {9, 9}, {10, 11}, {18, 19}, {19, 31}, {50, 62}, {INT32_MAX, INT32_MAX}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(jg.GetLtypeItems(c.entry), c.code);
    }
}

TEST(TJGdata, GetColorDispGivesTheScreenColour) {
    const TJGdata jg;
    struct Case {
        int32_t code;
        int32_t rgb;  // R + 256 G + 65536 B
    };
    // Pen codes 1 to 9 and codes 101 to 116 have table colours; 0, 10, 100, 117 and beyond, and
    // negatives give 0.
    constexpr Case kCases[] = {
        {1, 192 * 256 + 192 * 65536},        // pen 1: cyan-ish
        {2, 0},                              // pen 2 is black
        {8, 255 + 128 * 65536},              // 255, 0, 128
        {9, 255 + 128 * 256 + 255 * 65536},  // auxiliary colour
        {101, 0},
        {102, 255},
        {104, 255 * 65536},
        {108, 0},  // SXF white shows as black
        {110, 192 + 128 * 256 + 64 * 65536},
        {116, 128 + 128 * 256 + 128 * 65536},
        {0, 0},
        {10, 0},
        {-1, 0},
        {100, 0},
        {117, 0},
        {200, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(jg.GetColorDisp(c.code), c.rgb);
    }
}

}  // namespace
}  // namespace hatsol::jww
