#include "app/run/hatch_settings.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/run.h"
#include "exchange_fixture.h"

namespace hatsol::app {
namespace {

HatchDialogValues Values(std::string spacing, std::string angle, std::string width) {
    HatchDialogValues values;
    values.spacingText = std::move(spacing);
    values.angleText = std::move(angle);
    values.widthText = std::move(width);
    return values;
}

// The gap is read like the spacing, into the same range.
TEST(MakeHatchSettings, SpacingAndGapAreClampedToTheirRange) {
    struct Case {
        const char* text;
        double expected;
    };
    constexpr Case kCases[] = {{"2.5", 2.5},     {"0.01", 0.01}, {"100", 100.0}, {"0.009", 0.01},
                               {"100.5", 100.0}, {"0", 0.01},    {"abc", 0.01},  {"-3", 0.01}};
    const jww::TJGdata JG;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        HatchDialogValues values = Values(c.text, "0", "-1");
        values.lines = 2;
        values.gapText = c.text;
        const HatchSettings settings = MakeHatchSettings(JG, values);
        EXPECT_EQ(settings.Spacing, c.expected);
        EXPECT_EQ(settings.Gap, c.expected);
    }
}

TEST(MakeHatchSettings, AngleIsDegreesInRadiansWithFullPrecisionPi) {
    const jww::TJGdata JG;
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "180", "-1")).Angle, std::numbers::pi);
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "90", "-1")).Angle, std::numbers::pi / 2);
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "-45", "-1")).Angle, -std::numbers::pi / 4);
    // No range check: a full turn and a half stays as it is.
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "540", "-1")).Angle, 3 * std::numbers::pi);
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "12deg", "-1")).Angle, 0.0);
}

// The cross direction is the typed angle plus 90 degrees, converted as the angle is.
TEST(MakeHatchSettings, CrossAngleIsTheAnglePlusARightAngle) {
    const jww::TJGdata JG;
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "0", "-1")).CrossAngle, std::numbers::pi / 2);
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "90", "-1")).CrossAngle, std::numbers::pi);
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "12deg", "-1")).CrossAngle, std::numbers::pi / 2);
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "1e300", "-1")).CrossAngle, HatchAngleRadians(1e300 + 90.0));
}

// The hatch lines that a run draws on a small triangle at spacing 1 with the angle typed as angleText.
std::vector<std::string> TriangleHatchLines(std::string_view angleText) {
    testing::TempFolder folder;
    jww::TJGdata JG;
    testing::LoadExchangeText(JG, folder, "hq\nsl 0 0 10 0 10 10\n");
    const std::optional<int32_t> firstSweepLine =
        BuildResultCommands(JG, MakeHatchSettings(JG, Values("1", std::string(angleText), "-1")));
    if (!firstSweepLine) return {};
    const std::vector<std::string_view> lines = JG.MemLines();
    return {lines.begin() + *firstSweepLine, lines.end()};
}

// An angle of a million degrees or more is reduced to one turn before it becomes radians, so it hatches exactly as
// its reduction does; unreduced, 1e18 degrees drew no line at all. Just below the threshold the angle is converted
// as it always was, which is not the radians of its reduction.
TEST(MakeHatchSettings, HugeAngleHatchesAsItsReductionToOneTurn) {
    struct Case {
        const char* angle;
        const char* reduction;  // the remainder of the angle over 360, worked out by hand
        bool reduced;
    };
    constexpr Case kCases[] = {
        {"1e6", "280", true},    // 2777 turns and 280 degrees
        {"1e18", "280", true},   // 10^18 is 0 modulo 8 and 10 modulo 45
        {"-1e300", "-0", true},  // 1e300 as a double is a multiple of 360
        {"1e300", "0", true},   {"999999.9", "279.9000000000233", false},
    };
    const jww::TJGdata JG;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.angle);
        const std::vector<std::string> lines = TriangleHatchLines(c.angle);
        EXPECT_GT(lines.size(), 10u);
        const double angle = MakeHatchSettings(JG, Values("1", c.angle, "-1")).Angle;
        const double reduction = MakeHatchSettings(JG, Values("1", c.reduction, "-1")).Angle;
        if (c.reduced) {
            EXPECT_EQ(angle, reduction);
            EXPECT_EQ(lines, TriangleHatchLines(c.reduction));
        } else {
            EXPECT_NE(angle, reduction);
        }
    }
}

TEST(MakeHatchSettings, ListIndexesBecomeCodesAndNoSelectionMeansCurrent) {
    jww::TJGdata JG;
    JG.CurCol = 6;
    JG.CurLtp = 3;
    struct Case {
        int32_t colorIndex;
        int32_t ltypeIndex;
        int32_t col;
        int32_t ltp;
    };
    constexpr Case kCases[] = {{-1, -1, 6, 3},     {0, 0, 6, 3},      {9, 9, 9, 9},  {10, 10, 101, 11},
                               {265, 18, 356, 19}, {25, 19, 116, 31}, {4, 50, 4, 62}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.colorIndex);
        HatchDialogValues values = Values("1", "0", "-1");
        values.colorIndex = c.colorIndex;
        values.ltypeIndex = c.ltypeIndex;
        const HatchSettings settings = MakeHatchSettings(JG, values);
        EXPECT_EQ(settings.HatchCol, c.col);
        EXPECT_EQ(settings.HatchLtp, c.ltp);
    }
}

TEST(MakeHatchSettings, WidthIsReadButNotClampedAndFlagsPassThrough) {
    const jww::TJGdata JG;
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "0", "-1")).HatchWid, -1);
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "0", "abc")).HatchWid, 0);
    EXPECT_EQ(MakeHatchSettings(JG, Values("1", "0", "40000")).HatchWid, 40000);

    HatchDialogValues values = Values("1", "0", "-1");
    values.recolorSxf = true;
    values.outline = true;
    const HatchSettings settings = MakeHatchSettings(JG, values);
    EXPECT_FALSE(settings.RecolorStd);
    EXPECT_TRUE(settings.RecolorSxf);
    EXPECT_FALSE(settings.Cross);
    EXPECT_TRUE(settings.Outline);
    values.cross = true;
    EXPECT_TRUE(MakeHatchSettings(JG, values).Cross);
}

TEST(MakeHatchSettings, LinesPerGroupOutsideOneToThreeCountAsOne) {
    const jww::TJGdata JG;
    HatchDialogValues values = Values("1", "0", "-1");
    std::vector<int32_t> taken;
    for (const int32_t lines : {-1, 0, 1, 2, 3, 4}) {
        values.lines = lines;
        taken.push_back(MakeHatchSettings(JG, values).Lines);
    }
    EXPECT_EQ(taken, (std::vector<int32_t>{1, 1, 1, 2, 3, 1}));
}

}  // namespace
}  // namespace hatsol::app
