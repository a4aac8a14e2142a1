// A drawing read from an exchange file, written back whole and read again keeps every entity with everything its
// record carries; writing the second reading back gives the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "jww/jgdata.h"
#include "tests/temp_folder.h"
#include "util/file_ops.h"

namespace hatsol::jww {
namespace {

constexpr int32_t K = -1;

const std::string kFixture = std::string(HATSOL_SOURCE_DIR) + "/tests/fixtures/jww_every_kind.txt";

// Clears what the written records do not carry, so that the rest can be compared whole. The picking point is no
// output record; points, marks, texts and solids write no line type, texts and most solids no width; a solid's
// stored RGB value only counts (and is only written) when its colour is 10.
template <class Solid>
void ClearUncarried(BlockList<Solid>& solids, bool hasWidth) {
    for (Solid& s : solids) {
        s.att.IPNo = 0;
        s.att.Ltp = 0;
        if (!hasWidth) s.att.Wid = 0;
        if (s.att.Col != 10) s.Color = 0;
    }
}

void ClearUncarried(TJGdata& jg) {
    for (TJwwEntLine& e : jg.EntLine) e.att.IPNo = 0;
    for (TJwwEntCircle& e : jg.EntCirc) e.att.IPNo = 0;
    for (TJwwEntArc& e : jg.EntArc) e.att.IPNo = 0;
    for (TJwwEntText& e : jg.EntText) e.att = TJwwEntAttr{0, e.att.LGrp, e.att.Lay, e.att.Col, 0, 0, e.att.Attr};
    for (TJwwEntPnt& e : jg.EntPnt) e.att.IPNo = e.att.Ltp = 0;
    for (TJwwEntMark& e : jg.EntMark) e.att.IPNo = e.att.Ltp = 0;
    for (TJwwEntDim& e : jg.EntDim) {
        e.att.IPNo = 0;
        e.txt.att.Ltp = e.txt.att.Wid = 0;
    }
    ClearUncarried(jg.EntSld2, true);
    ClearUncarried(jg.EntSld3, false);
    ClearUncarried(jg.EntSld4, false);
    ClearUncarried(jg.EntSldC, false);
    ClearUncarried(jg.EntSldE, true);
    ClearUncarried(jg.EntSldO, false);
    ClearUncarried(jg.EntSldG, false);
}

class RoundTrip : public ::testing::Test {
protected:
    // Writes the whole selection of jg back, with curves, and returns the file's bytes.
    std::string WriteBack(TJGdata& jg, const std::string& name) const {
        const std::string path = folder_.File(name);
        jg.S_Init();
        jg.S_EntAllp(K, K, K, K, K, K, K, K);
        EXPECT_TRUE(jg.SaveTempFile(path));
        return util::ReadFileBytes(path).value_or("");
    }

    hatsol::testing::TempFolder folder_;
};

TEST_F(RoundTrip, EveryEntityKindSurvivesWritingBackAndReadingAgain) {
    TJGdata first;
    first.OpenTempFile(kFixture);
    // The fixture holds every kind, so nothing below passes by being empty.
    const int32_t counts[] = {first.EntLineN, first.EntCircN, first.EntArcN,  first.EntTextN, first.EntPntN,
                              first.EntMarkN, first.EntDimN,  first.EntBlkN,  first.EntSld2N, first.EntSld3N,
                              first.EntSld4N, first.EntSldCN, first.EntSldEN, first.EntSldON, first.EntSldGN};
    for (const int32_t count : counts) ASSERT_GT(count, 0);

    const std::string written = WriteBack(first, "first.txt");
    ASSERT_TRUE(
        written.starts_with("\xEF\xBB\xBF"
                            "bz\r\n"));  // UTF-8 in, UTF-8 out, and paper units kept

    TJGdata second;
    second.OpenTempFile(folder_.File("first.txt"));
    EXPECT_TRUE(second.MojiCode);
    EXPECT_TRUE(second.Zusun);

    TJGdata expected = first;
    ClearUncarried(expected);
    ClearUncarried(second);
    // Lines outside curves come first, then the curves by number.
    std::stable_sort(expected.EntLine.begin(), expected.EntLine.end(),
                     [](const TJwwEntLine& a, const TJwwEntLine& b) { return a.CrvNo < b.CrvNo; });
    EXPECT_EQ(second.EntLine, expected.EntLine);
    EXPECT_EQ(second.EntCirc, expected.EntCirc);
    EXPECT_EQ(second.EntArc, expected.EntArc);
    EXPECT_EQ(second.EntText, expected.EntText);
    EXPECT_EQ(second.EntPnt, expected.EntPnt);
    EXPECT_EQ(second.EntMark, expected.EntMark);
    EXPECT_EQ(second.EntDim, expected.EntDim);
    EXPECT_EQ(second.EntSld2, expected.EntSld2);
    EXPECT_EQ(second.EntSld3, expected.EntSld3);
    EXPECT_EQ(second.EntSld4, expected.EntSld4);
    EXPECT_EQ(second.EntSldC, expected.EntSldC);
    EXPECT_EQ(second.EntSldE, expected.EntSldE);
    EXPECT_EQ(second.EntSldO, expected.EntSldO);
    EXPECT_EQ(second.EntSldG, expected.EntSldG);
    // Block references are not written back.
    EXPECT_EQ(second.EntBlkN, 0);
    EXPECT_EQ(second.EntN, first.EntN - first.EntBlkN);

    EXPECT_EQ(WriteBack(second, "second.txt"), written);
}

TEST_F(RoundTrip, EscDuringTheWriteBackLeavesNothingToApply) {
    TJGdata jg;
    jg.OpenTempFile(kFixture);
    jg.EscapeTest = [] { return true; };
    const std::string written = WriteBack(jg, "stopped.txt");
    // Only the return to the drawing's own layer group and layer, which draws nothing.
    EXPECT_EQ(written,
              "\xEF\xBB\xBF"
              "lg0\r\nly1\r\n");
}

}  // namespace
}  // namespace hatsol::jww
