// The converted solids of the selection and the targets a run makes of them: the kind table decides which entities
// they are, and each target keeps its record's shape, its selection entry and the colour of its hatch.
#include "app/run/converted_solids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/run/run_pattern.h"
#include "hatch/hatch.h"
#include "jww/entity_kinds.h"
#include "jww/jgdata.h"

namespace hatsol::app {
namespace {

using hatch::CircularForm;
using hatch::CircularSolid;
using hatch::QuadrilateralSolid;
using hatch::RingForm;
using hatch::RingSolid;
using hatch::TriangleSolid;

// One entity of every kind, each with an area a hatch could fill where the kind has one.
const std::string kEveryKind = std::string(HATSOL_SOURCE_DIR) + "/tests/fixtures/jww_every_kind.txt";

jww::TJwwEntAttr Colour(int32_t col) {
    jww::TJwwEntAttr att;
    att.Col = col;
    att.Lay = 4;
    return att;
}

TEST(ConvertedSolidAt, GivesTheRecordOfAHatchedKindAndNothingElse) {
    jww::TJGdata JG;
    JG.A_SColRGB(0xEF, 0xCD, 0xAB);
    JG.A_Solid3(Colour(2), 0, 0, 10, 0, 0, 10);
    JG.A_Line(Colour(3), 0, 0, 1, 1);
    JG.A_SColRGB(0x56, 0x34, 0x12);
    JG.A_SolidG(Colour(10), 1, 2, 3, 0.5, 0.1, 0.2, 1.0, 1.5);
    JG.SetEntNo(jww::kKindSld3, 1);  // past the end of its list
    JG.A_SCol(0);
    JG.A_SolidC(Colour(5), 4, 5, 2, 1, 0.3, 0.5, 1.0, 5);
    // A circular solid "se" is written back, not hatched.
    JG.A_SolidD(Colour(5), 4, 5, 2, 1, 0, 0, 0, 100);
    JG.A_SolidO(Colour(7), -1, -2, 3, 0.5, 0, 0, 0, 1);
    JG.A_Solid4(Colour(8), 0, 0, 4, 0, 4, 4, 0, 4);
    ASSERT_EQ(JG.EntN, 8);

    struct Case {
        const char* name;
        int32_t entry;
        std::optional<ConvertedSolid> expected;
    };
    const Case cases[] = {
        {"Triangle", 0, ConvertedSolid{Colour(2), 0xABCDEF, TriangleSolid{{{{0, 0}, {10, 0}, {0, 10}}}}}},
        {"Line", 1, std::nullopt},
        {"EvenBandRing", 2,
         ConvertedSolid{Colour(10), 0x123456, RingSolid{RingForm::EvenBand, 1, 2, 3, 0.5, 0.1, 0.2, 1.0, 1.5}}},
        {"IndexPastItsList", 3, std::nullopt},
        {"Segment", 4, ConvertedSolid{Colour(5), 0, CircularSolid{CircularForm::Segment, 4, 5, 2, 1, 0.3, 0.5, 1.0}}},
        {"WrittenBackCircularSolid", 5, std::nullopt},
        {"SameFlatnessRing", 6,
         ConvertedSolid{Colour(7), 0, RingSolid{RingForm::SameFlatness, -1, -2, 3, 0.5, 0, 0, 0, 1}}},
        {"Quadrilateral", 7, ConvertedSolid{Colour(8), 0, QuadrilateralSolid{{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}}}},
        {"BeforeTheSelection", -1, std::nullopt},
        {"AfterTheSelection", 8, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertedSolidAt(JG, c.entry), c.expected);
    }
}

// Every entity of a kind the table marks Hatched, and no other, becomes a target, in selection order and with its
// selection entry; the run's pieces lie in the targets alone, and every kind of them gets some.
TEST(BuildHatchTargets, TakesExactlyTheKindsTheTableMarksHatched) {
    jww::TJGdata JG;
    ASSERT_TRUE(JG.OpenTempFile(kEveryKind));
    HatchSettings settings;
    settings.Spacing = 0.5;
    settings.Angle = 0.3;
    const hatch::HatchTargets targets = BuildHatchTargets(JG, settings);
    std::vector<int32_t> hatchedEntries;
    std::set<int32_t> hatchedKinds;
    for (int32_t i = 0; i < JG.EntN; ++i) {
        const int32_t yn = JG.EntNo[static_cast<std::size_t>(i)].yn;
        const bool hatched = jww::FindEntityKind(yn)->fate == jww::KindFate::Hatched;
        EXPECT_EQ(ConvertedSolidAt(JG, i).has_value(), hatched) << "entry " << i << " of kind " << yn;
        if (!hatched) continue;
        hatchedEntries.push_back(i);
        hatchedKinds.insert(yn);
    }
    ASSERT_EQ(hatchedKinds.size(), 5u) << "the fixture holds every hatched kind";
    EXPECT_EQ(BoxOfConvertedSolids(JG), targets.Box());
    std::vector<int32_t> targetEntries;
    for (const hatch::HatchTarget& target : targets.All()) targetEntries.push_back(target.entry);
    EXPECT_EQ(targetEntries, hatchedEntries);

    struct PieceEntries final : hatch::PieceSink {
        void Receive(const hatch::HatchPiece& piece) override { entries.insert(piece.entry); }
        std::set<int32_t> entries;
    } reached;
    ASSERT_EQ(hatch::Hatch(targets, MakeHatchPattern(JG, settings), {}, reached), hatch::SweepOutcome::Done);
    std::set<int32_t> reachedKinds;
    for (const int32_t entry : reached.entries) {
        ASSERT_TRUE(ConvertedSolidAt(JG, entry).has_value()) << "a piece in entry " << entry;
        reachedKinds.insert(JG.EntNo[static_cast<std::size_t>(entry)].yn);
    }
    EXPECT_EQ(reachedKinds, hatchedKinds);
}

// The colour of a target's pieces follows the run's colour rules from the solid's own colour: a solid of its own
// RGB colour (10) always takes the hatch colour, a pen colour only with RecolorStd.
TEST(BuildHatchTargets, GivesEachTargetTheColourOfItsHatch) {
    jww::TJGdata JG;
    JG.A_Solid3(Colour(10), 0, 0, 10, 0, 0, 10);
    JG.A_Solid3(Colour(5), 20, 0, 30, 0, 20, 10);
    JG.A_Solid3(Colour(9), 40, 0, 50, 0, 40, 10);
    for (const bool recolorStd : {false, true}) {
        SCOPED_TRACE(recolorStd);
        HatchSettings settings;
        settings.HatchCol = 42;
        settings.RecolorStd = recolorStd;
        const hatch::HatchTargets targets = BuildHatchTargets(JG, settings);
        ASSERT_EQ(targets.Size(), 3u);
        EXPECT_EQ(targets.All()[0].colour, 42);
        EXPECT_EQ(targets.All()[1].colour, recolorStd ? 42 : 5);
        EXPECT_EQ(targets.All()[2].colour, 9);
    }
}

// Entities that are not converted take no part in the run: a far "se" solid does not widen the box the lines are
// stepped across, and a selection entry whose index points past its list is no target.
TEST(BuildHatchTargets, OnlyConvertedSolidsMakeTheBox) {
    jww::TJGdata JG;
    JG.A_Line(Colour(2), -50, -50, 50, 50);
    JG.A_Solid2(Colour(2), -50, 5, 50, 5);
    JG.A_SolidD(Colour(2), 1000, 1000, 5, 1, 0, 0, 0, 100);
    JG.A_Solid3(Colour(2), 0, 0, 10, 0, 0, 10);
    JG.SetEntNo(jww::kKindSld3, 7);
    ASSERT_EQ(JG.EntN, 5);
    const hatch::HatchTargets targets = BuildHatchTargets(JG, HatchSettings{});
    ASSERT_EQ(targets.Size(), 1u);
    EXPECT_EQ(targets.All()[0].entry, 3);
    EXPECT_EQ(targets.Box(), (hatch::SolidBox{false, 0, 0, 10, 10}));
    // The check's box, made without the targets, is theirs.
    EXPECT_EQ(BoxOfConvertedSolids(JG), targets.Box());
}

}  // namespace
}  // namespace hatsol::app
