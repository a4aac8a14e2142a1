#include "app/run/confirm_check.h"

#include <gtest/gtest.h>

#include "exchange_fixture.h"

namespace hatsol::app {
namespace {

using testing::LoadExchangeText;
using testing::TempFolder;

constexpr char kOneTriangle[] = "lg0\nly0\nlc1\nlt1\nsl 0 0 10 0 0 10\n";

TEST(ConvertibleSolidCount, CountsHatchedKindsOnly) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder,
                     "sl 0 0 10 0 0 10\n"        // triangle
                     "sl 0 0 10 0 10 10 0 10\n"  // quadrilateral
                     "sc 0 0 5 1 0 0 0 1\n"      // circle
                     "so 0 0 5 1 0 0 0 2\n"      // ring
                     "sg 0 0 5 1 0 0 0 2\n"      // ring of equal width
                     "sl 0 0 10 0\n"             // segment solid: written back
                     "se 0 0 5 1 0 0 0 100\n"    // written back
                     "BL 0 0 door\n"
                     "0 0 10 10\n");
    EXPECT_EQ(ConvertibleSolidCount(JG), 5);
}

TEST(CheckConfirmation, RangesOfSpacingAndWidth) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, kOneTriangle);
    struct Case {
        const char* spacing;
        const char* width;
        ConfirmOutcome expected;
    };
    constexpr Case kCases[] = {
        {"1", "-1", ConfirmOutcome::Passed},
        {"0.01", "30000", ConfirmOutcome::Passed},
        {"100", "0", ConfirmOutcome::Passed},
        {"0.009", "0", ConfirmOutcome::SpacingRejected},
        {"100.01", "0", ConfirmOutcome::SpacingRejected},
        {"abc", "0", ConfirmOutcome::SpacingRejected},
        {"", "0", ConfirmOutcome::SpacingRejected},
        {"1", "-2", ConfirmOutcome::WidthRejected},
        {"1", "30001", ConfirmOutcome::WidthRejected},
        {"1", "abc", ConfirmOutcome::Passed},             // not a number reads as width 0
        {"0", "30001", ConfirmOutcome::SpacingRejected},  // the spacing is looked at first
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.spacing) + " / " + c.width);
        EXPECT_EQ(CheckConfirmation(JG, c.spacing, c.width), c.expected);
    }
}

TEST(CheckConfirmation, NothingToConvertAfterTheRangeChecks) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, "sl 0 0 10 0\nse 0 0 5 1 0 0 0 100\n0 0 10 10\n");
    EXPECT_EQ(CheckConfirmation(JG, "1", "-1"), ConfirmOutcome::NothingToConvert);
    EXPECT_EQ(CheckConfirmation(JG, "0", "-1"), ConfirmOutcome::SpacingRejected);
}

TEST(CheckConfirmation, NoFileMeansNothingToConvert) {
    TempFolder folder;
    jww::TJGdata JG;
    JG.OpenTempFile(folder.File("missing.txt"));
    EXPECT_EQ(CheckConfirmation(JG, "1", "-1"), ConfirmOutcome::NothingToConvert);
}

// "hd" deletes the whole selection and no command writes a block back, so a run would lose the block.
TEST(CheckConfirmation, RefusesWhenABlockIsSelected) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, std::string(kOneTriangle) + "BL 5 5 door\n");
    EXPECT_EQ(CheckConfirmation(JG, "1", "-1"), ConfirmOutcome::BlocksSelected);
    EXPECT_EQ(CheckConfirmation(JG, "1", "-5"), ConfirmOutcome::WidthRejected);
}

// The gap matters only with two or three lines per group, and right after the spacing it depends on: it must lie in
// its range, and a group must end before the next one starts.
TEST(CheckTypedValues, GapOfGroupedLines) {
    struct Case {
        int32_t lines;
        const char* gap;
        const char* spacing;
        const char* width;
        ConfirmOutcome expected;
    };
    constexpr Case kCases[] = {
        {1, "abc", "1", "-1", ConfirmOutcome::Passed},  // one line: the gap box is disabled and not read
        {7, "abc", "1", "-1", ConfirmOutcome::Passed},  // a count without a list item counts as one line
        {2, "0.5", "1", "-1", ConfirmOutcome::Passed},
        {2, "0.01", "1", "-1", ConfirmOutcome::Passed},
        {3, "0.49", "1", "-1", ConfirmOutcome::Passed},
        {2, "0.009", "1", "-1", ConfirmOutcome::GapRejected},
        {2, "abc", "1", "-1", ConfirmOutcome::GapRejected},
        {2, "", "1", "-1", ConfirmOutcome::GapRejected},
        {2, "100.01", "100", "-1", ConfirmOutcome::GapRejected},
        {2, "1", "1", "-1", ConfirmOutcome::GroupsOverlap},  // the last line would lie on the next group's first
        {3, "0.5", "1", "-1", ConfirmOutcome::GroupsOverlap},
        {2, "100", "100", "-1", ConfirmOutcome::GroupsOverlap},
        {2, "abc", "0", "-1", ConfirmOutcome::SpacingRejected},  // the spacing comes first
        {3, "0.5", "1", "-2", ConfirmOutcome::GroupsOverlap},    // the gap before the width
        {2, "0.5", "1", "-2", ConfirmOutcome::WidthRejected},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.lines) + " / " + c.gap + " / " + c.spacing + " / " + c.width);
        HatchDialogValues values{c.spacing, "0", 0, 0, c.width, false, false};
        values.lines = c.lines;
        values.gapText = c.gap;
        EXPECT_EQ(CheckTypedValues(values), c.expected);
    }
}

// OK looks at the typed values before the selection: a refused gap is named even when there is nothing to convert.
TEST(CheckConfirmation, GapIsCheckedBeforeTheSelection) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, "sl 0 0 10 0\n0 0 10 10\n");
    HatchDialogValues values{"1", "0", 0, 0, "-1", false, false};
    values.lines = 2;
    values.gapText = "2";
    EXPECT_EQ(CheckConfirmation(JG, values), ConfirmOutcome::GroupsOverlap);
    values.gapText = "0.2";
    EXPECT_EQ(CheckConfirmation(JG, values), ConfirmOutcome::NothingToConvert);
}

// The dialog's values decide the sweep, so the last check runs it the way the run would and refuses a sweep that
// could not be run; every earlier refusal still comes first.
TEST(CheckConfirmation, LineCountIsCheckedLastWithTheRunsSettings) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, "hp1 0 0\nlc1\nsl 0 0 1000000 0 0 1000000\n");
    struct Case {
        const char* spacing;
        const char* width;
        ConfirmOutcome expected;
    };
    constexpr Case kCases[] = {
        {"0.01", "-1", ConfirmOutcome::TooManyLines},
        {"0.01", "-2", ConfirmOutcome::WidthRejected},
        {"0.009", "-1", ConfirmOutcome::SpacingRejected},
        {"100", "-1", ConfirmOutcome::Passed},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.spacing);
        const HatchDialogValues values{c.spacing, "30", 0, 0, c.width, false, false};
        EXPECT_EQ(CheckConfirmation(JG, values), c.expected);
    }
    jww::TJGdata withBlock;
    LoadExchangeText(withBlock, folder, "hp1 0 0\nlc1\nsl 0 0 1000000 0 0 1000000\nBL 5 5 door\n");
    EXPECT_EQ(CheckConfirmation(withBlock, HatchDialogValues{"0.01", "0", 0, 0, "-1", false, false}),
              ConfirmOutcome::BlocksSelected);
}

// A box whose size overflows: no spacing gives a sweep that can be run.
TEST(CheckConfirmation, NonFiniteBoxIsRefused) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, "hp1 0 0\nlc1\nsl -1e308 0 1e308 0 0 1e308\n");
    EXPECT_EQ(CheckConfirmation(JG, HatchDialogValues{"100", "0", 0, 0, "-1", false, false}),
              ConfirmOutcome::TooManyLines);
}

}  // namespace
}  // namespace hatsol::app
