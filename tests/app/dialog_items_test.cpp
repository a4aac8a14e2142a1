/*
 * Ties the dialog's fixed texts to the codes the program acts on. Each numbered colour or
 * line-type label must name the code that GetColorItems or GetLtypeItems returns for its index.
 * Each refusal message must state the range the OK check enforces. The help text must keep its
 * length and paragraph breaks. Each write error must have a reason of its own inside one shared
 * failure wording. NumberAfter pulls the number out of a label so the loops can compare every
 * label with its code.
 */
#include "app/dialog/dialog_items.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "jww/jgdata.h"
#include "jww/list_items.h"
#include "util/atomic_file_writer.h"

namespace hatsol::app {
namespace {

// The number that follows prefix in item, or -1 when item is not prefix followed by digits.
int NumberAfter(std::string_view item, std::string_view prefix) {
    // A label equal to the prefix alone has no digits, so it counts as unnumbered rather than as
    // 0.
    if (item.substr(0, prefix.size()) != prefix || item.size() == prefix.size()) {
        return -1;
    }
    int value = 0;
    for (const char c : item.substr(prefix.size())) {
        if (c < '0' || c > '9') {
            return -1;
        }
        // Digits accumulate left to right: "SXF-25" gives 2, then 2 × 10 + 5 = 25.
        value = value * 10 + (c - '0');
    }
    return value;
}

// Every numbered item must name the code that the exchange object makes of its index; a shifted or missing item
// would silently hatch in another colour or line type than the one the user picked.
TEST(DialogItems, NumberedColourItemsNameTheirCode) {
    const std::vector<std::string> items = ColorItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(jww::kColorItemCount));
    const jww::TJGdata JG;
    EXPECT_EQ(items[0], "現在線色");
    EXPECT_EQ(items[9], "補助線色");
    EXPECT_EQ(JG.GetColorItems(9), 9);
    EXPECT_EQ(items[10], "SXF/黒色");
    // These fixed anchors pin the named entries the loop cannot check: index 10 is code 101 and
    // index 25 is code 116.
    EXPECT_EQ(JG.GetColorItems(10), 101);
    EXPECT_EQ(items[25], "SXF/暗灰色");
    EXPECT_EQ(JG.GetColorItems(25), 116);
    int numbered = 0;
    // Item 0 carries no number, so the walk starts at 1, and unnumbered named items are passed
    // over.
    for (int32_t i = 1; i < jww::kColorItemCount; ++i) {
        SCOPED_TRACE(items[i]);
        if (const int pen = NumberAfter(items[i], "線色"); pen >= 0) {
            EXPECT_EQ(JG.GetColorItems(i), pen);
            ++numbered;
        } else if (const int sxf = NumberAfter(items[i], "SXF-"); sxf >= 0) {
            EXPECT_EQ(JG.GetColorItems(i), 100 + sxf);
            ++numbered;
        }
    }
    // The count catches labels that vanish or lose their number. Each label the loop does find may
    // still match its code, so the per-item checks alone would pass.
    EXPECT_EQ(numbered, 8 + 240);
}

TEST(DialogItems, NumberedLineTypeItemsNameTheirCode) {
    const std::vector<std::string> items = LtypeItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(jww::kLtypeItemCount));
    const jww::TJGdata JG;
    EXPECT_EQ(items[0], "現在線種");
    EXPECT_EQ(items[1], "実線");
    EXPECT_EQ(items[9], "補助線種");
    EXPECT_EQ(JG.GetLtypeItems(9), 9);
    EXPECT_EQ(items[19], "SXF/実線");
    EXPECT_EQ(JG.GetLtypeItems(19), 31);
    EXPECT_EQ(items[34], "SXF/(予約)");
    EXPECT_EQ(JG.GetLtypeItems(34), 46);
    int numbered = 0;
    for (int32_t i = 1; i < jww::kLtypeItemCount; ++i) {
        SCOPED_TRACE(items[i]);
        if (const int random = NumberAfter(items[i], "ランダム線"); random >= 0) {
            // Random line types are code 10 + n, double-length ones 15 + n and SXF-numbered ones
            // 30 + n. This agrees with index 19 being code 31 above.
            EXPECT_EQ(JG.GetLtypeItems(i), 10 + random);
            ++numbered;
        } else if (const int doubled = NumberAfter(items[i], "倍長線種"); doubled >= 0) {
            EXPECT_EQ(JG.GetLtypeItems(i), 15 + doubled);
            ++numbered;
        } else if (const int sxf = NumberAfter(items[i], "SXF-"); sxf >= 0) {
            EXPECT_EQ(JG.GetLtypeItems(i), 30 + sxf);
            ++numbered;
        }
    }
    EXPECT_EQ(numbered, 5 + 4 + 16);
}

TEST(DialogItems, RefusalMessagesNameTheRangesOkAccepts) {
    struct Case {
        ConfirmOutcome outcome;
        std::string_view message;
    };
    const Case cases[] = {
        {ConfirmOutcome::SpacingRejected, "間隔は 0.01～100 の範囲で指定して下さい"},
        {ConfirmOutcome::GapRejected, "線間隔は 0.01～100 の範囲で指定して下さい"},
        {ConfirmOutcome::GroupsOverlap, "（線数−1）×線間隔は間隔より小さく指定して下さい"},
        {ConfirmOutcome::WidthRejected, "線幅は -1～30000 の範囲で指定して下さい"},
        {ConfirmOutcome::Passed, ""},
        {ConfirmOutcome::TooManyLines, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        EXPECT_EQ(RefusalMessage(c.outcome), c.message);
    }
}

TEST(DialogItems, HelpTextHasItsBlankLinesWhereTheParagraphsBreak) {
    const std::vector<std::string> lines = HelpLines();
    // The total is fixed, so a dropped or added line fails here even when the paragraph breaks
    // still match.
    ASSERT_EQ(lines.size(), 79u);
    std::vector<size_t> blankLines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "　") {
            // A full-width space marks a blank line, and positions are stored 1-based.
            blankLines.push_back(i + 1);
        }
    }
    EXPECT_EQ(blankLines, (std::vector<size_t>{6, 14, 24, 28, 32, 53, 62, 70}));
    EXPECT_EQ(lines.front(), "選択したソリッド図形");
    EXPECT_EQ(lines[16], "（入力範囲：0.01～100）");
    EXPECT_EQ(lines.back(), "　場合があります。");
}

// Each way a write can fail gets a reason of its own between the same opening and closing, so the user can tell a
// read-only file from one that another program holds open.
TEST(DialogItems, EveryWriteErrorHasItsOwnReasonInTheFailureMessage) {
    constexpr std::string_view kOpening = "結果を書き込めませんでした（";
    constexpr std::string_view kClosing = "）。図面は変更されていません。";
    // A value outside the enum gives the fallback message, which every known error must differ
    // from.
    const std::string unknown = WriteFailureMessage(static_cast<util::WriteError>(-1));
    std::set<std::string> reasons;
    const int first = static_cast<int>(util::WriteError::NoPath);
    const int last = static_cast<int>(util::WriteError::RenameFailed);
    // The loop walks every integer from NoPath to RenameFailed, so the errors between them must be
    // numbered consecutively.
    for (int e = first; e <= last; ++e) {
        const auto error = static_cast<util::WriteError>(e);
        SCOPED_TRACE(util::WriteErrorText(error));
        const std::string message = WriteFailureMessage(error);
        ASSERT_TRUE(message.starts_with(kOpening) && message.ends_with(kClosing)) << message;
        EXPECT_NE(message, unknown);
        reasons.insert(message.substr(kOpening.size(), message.size() - kOpening.size() - kClosing.size()));
    }
    // One distinct reason per error means no two errors share a wording.
    EXPECT_EQ(reasons.size(), static_cast<size_t>(last - first + 1));
}

}  // namespace
}  // namespace hatsol::app
