#include "app/hatch_settings.h"

#include <gtest/gtest.h>

#include <numbers>

namespace hatsol::app {
namespace {

HatchDialogValues Values(std::string spacing, std::string angle, std::string width) {
    HatchDialogValues values;
    values.spacingText = std::move(spacing);
    values.angleText = std::move(angle);
    values.widthText = std::move(width);
    return values;
}

TEST(MakeHatchSettings, SpacingIsClampedToItsRange) {
    struct Case {
        const char* text;
        double expected;
    };
    constexpr Case kCases[] = {{"2.5", 2.5},     {"0.01", 0.01}, {"100", 100.0}, {"0.009", 0.01},
                               {"100.5", 100.0}, {"0", 0.01},    {"abc", 0.01},  {"-3", 0.01}};
    const jww::TJGdata JG;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MakeHatchSettings(JG, Values(c.text, "0", "-1")).Spacing, c.expected);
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
    const HatchSettings settings = MakeHatchSettings(JG, values);
    EXPECT_FALSE(settings.RecolorStd);
    EXPECT_TRUE(settings.RecolorSxf);
}

// The lines per group are 1, 2 or 3 whatever was chosen; the gap is read and clamped like the spacing.
TEST(MakeHatchSettings, LinesPerGroupGapCrossAndOutline) {
    struct Case {
        int32_t lines;
        const char* gap;
        int32_t expectedLines;
        double expectedGap;
    };
    constexpr Case kCases[] = {{1, "0.5", 1, 0.5}, {2, "0.25", 2, 0.25}, {3, "100", 3, 100.0},
                               {0, "0.5", 1, 0.5}, {4, "0.5", 1, 0.5},   {-1, "0.5", 1, 0.5},
                               {2, "0", 2, 0.01},  {2, "abc", 2, 0.01},  {2, "250", 2, 100.0}};
    const jww::TJGdata JG;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.lines) + " / " + c.gap);
        HatchDialogValues values = Values("1", "0", "-1");
        values.lines = c.lines;
        values.gapText = c.gap;
        const HatchSettings settings = MakeHatchSettings(JG, values);
        EXPECT_EQ(settings.Lines, c.expectedLines);
        EXPECT_EQ(settings.Gap, c.expectedGap);
    }
    for (const bool cross : {false, true}) {
        HatchDialogValues values = Values("1", "0", "-1");
        values.cross = cross;
        values.outline = !cross;
        const HatchSettings settings = MakeHatchSettings(JG, values);
        EXPECT_EQ(settings.Cross, cross);
        EXPECT_EQ(settings.Outline, !cross);
    }
}

}  // namespace
}  // namespace hatsol::app
