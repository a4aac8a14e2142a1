#include "app/hatch_settings.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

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
