/*
 * Tests PreviewController. It checks the dialog values as the OK button would, builds a scene for
 * them on a worker, and calls the given callback when a build ends. Each test's callback bumps a
 * ReadySignal. WaitForScene waits for that news and calls TakeScene until the scene for the latest
 * values is taken. Expected builds the same scene synchronously with BuildPreviewScene, so the
 * controller's result can be compared whole. Further tests cover the status line's formatting and
 * which dialog controls count as preview inputs.
 */
#include "app/preview/preview_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>

#include "app/dialog/dialog_items.h"
#include "app/run/hatch_settings.h"
#include "exchange_fixture.h"

namespace hatsol::app {
namespace {

using testing::LoadExchangeText;
using testing::TempFolder;

// A triangle, a quadrilateral and a circular solid, and a line that stays as context.
constexpr std::string_view kSolids =
    "hp1 0 0\n"
    "lg0\nly0\nlc3\nlt1\nlw0\n"
    "sl 0 0 10 0 10 10\n"
    "sl 20 0 30 0 30 10 20 10\n"
    "sc 50 50 5 1 0 0 6.283185307179586 0\n"
    "0 20 10 20\n";

// Only the spacing, angle and width texts are set; every other field keeps its default.
HatchDialogValues Values(std::string spacing, std::string angle = "45", std::string width = "0") {
    HatchDialogValues values;
    values.spacingText = std::move(spacing);
    values.angleText = std::move(angle);
    values.widthText = std::move(width);
    return values;
}

// The worker's news, counted, so a test can wait for the next scene as the window waits for its message.
class ReadySignal {
public:
    // The count rises under the lock, so a waiter that checks it under the same lock cannot miss
    // an increment.
    void Notify() {
        {
            std::lock_guard lock(mutex_);
            ++count_;
        }
        // The wake-up is sent after the lock is released, so woken waiters do not block at once on
        // a mutex still held.
        changed_.notify_all();
    }
    // Waits for the next news after `seen` and returns the count; fails the test after a generous bound.
    int WaitBeyond(int seen) {
        std::unique_lock lock(mutex_);
        // The predicate covers spurious wake-ups and news that came before the wait began. With
        // seen = 2 and count_ already 3, the wait returns at once.
        const bool arrived = changed_.wait_for(lock, std::chrono::seconds(60), [&] { return count_ > seen; });
        EXPECT_TRUE(arrived) << "no scene arrived";
        // Returns the current count, which may be more than seen + 1 when several builds reported
        // before this wait woke.
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

class PreviewControllerTest : public ::testing::Test {
protected:
    // SetUp loads the three solids and the line from kSolids into JG, which every controller and
    // every Expected call reads.
    void SetUp() override { LoadExchangeText(JG, folder, kSolids); }

    // Waits until the controller takes a scene for its latest values (news of overtaken builds is passed over).
    void WaitForScene(PreviewController& controller) {
        // Each round consumes at least one notification. TakeScene fails for news of a build whose
        // values were replaced, so the loop waits again, up to 10 times.
        for (int attempt = 0; attempt < 10; ++attempt) {
            seen = ready.WaitBeyond(seen);
            if (controller.TakeScene()) return;
        }
        ADD_FAILURE() << "the latest values never got their scene";
    }

    // The default limit matches the controller's own default, so Expected gives the scene a
    // controller built without a limit argument.
    PreviewScene Expected(const HatchDialogValues& values, int64_t maxPieces = kDefaultMaxPieces) const {
        PreviewLimits limits;
        limits.maxPieces = maxPieces;
        return BuildPreviewScene(JG, MakeHatchSettings(JG, values), limits);
    }

    TempFolder folder;
    jww::TJGdata JG;
    ReadySignal ready;
    int seen = 0;
};

// Right after Update the build is still running, so there is no scene, and the status shows the
// computing text.
TEST_F(PreviewControllerTest, ShowsTheSceneOfTheRunWithItsCountsInTheStatusLine) {
    PreviewController controller(JG, [this] { ready.Notify(); });
    controller.Update(Values("1.5", "30"));
    EXPECT_TRUE(controller.Computing());
    EXPECT_EQ(controller.Scene(), nullptr);
    EXPECT_EQ(controller.StatusText(), "計算中…");

    WaitForScene(controller);
    EXPECT_FALSE(controller.Computing());
    ASSERT_NE(controller.Scene(), nullptr);
    const PreviewScene expected = Expected(Values("1.5", "30"));
    EXPECT_EQ(*controller.Scene(), expected);
    ASSERT_GT(expected.pieces.size(), 0u);
    // The status gives the number of solids (3 in kSolids), the piece count, the spacing and the
    // angle.
    EXPECT_EQ(controller.StatusText(),
              "ソリッド 3　ハッチ線 " + std::to_string(expected.pieces.size()) + " 本　間隔 1.5　角度 30°");
}

// Gap values are given with more than one line in each case. The cases fix the order of checks:
// spacing before width, and gap before width.
TEST_F(PreviewControllerTest, ValuesThatOkRejectsShowTheirMessageInsteadOfTheScene) {
    struct Case {
        const char* name;
        const char* spacing;
        const char* width;
        ConfirmOutcome rejected;
        int32_t lines = 1;
        const char* gap = "0.5";
    };
    const Case cases[] = {
        {"SpacingZero", "0", "0", ConfirmOutcome::SpacingRejected},
        {"SpacingNotANumber", "abc", "0", ConfirmOutcome::SpacingRejected},
        {"SpacingAboveRange", "100.5", "0", ConfirmOutcome::SpacingRejected},
        {"WidthBelowRange", "1", "-2", ConfirmOutcome::WidthRejected},
        {"WidthAboveRange", "1", "30001", ConfirmOutcome::WidthRejected},
        {"SpacingCheckedFirst", "0", "-2", ConfirmOutcome::SpacingRejected},
        {"GapNotANumber", "1", "0", ConfirmOutcome::GapRejected, 2, "abc"},
        {"GroupsOverlap", "1", "0", ConfirmOutcome::GroupsOverlap, 3, "0.5"},
        {"GapCheckedBeforeWidth", "1", "-2", ConfirmOutcome::GapRejected, 3, "0"},
    };
    PreviewController controller(JG, [this] { ready.Notify(); });
    controller.Update(Values("2"));
    WaitForScene(controller);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HatchDialogValues values = Values(c.spacing, "45", c.width);
        values.lines = c.lines;
        values.gapText = c.gap;
        controller.Update(values);
        // Rejected values clear the scene and the status, show the same refusal text OK would, and
        // start no build.
        EXPECT_EQ(controller.Message(), RefusalMessage(c.rejected));
        EXPECT_EQ(controller.Scene(), nullptr);
        EXPECT_FALSE(controller.Computing());
        EXPECT_EQ(controller.StatusText(), "");
    }
    // Back to the values on screen: the scene returns at once, without a build.
    controller.Update(Values("2.0"));
    EXPECT_EQ(controller.Message(), "");
    EXPECT_FALSE(controller.Computing());
    ASSERT_NE(controller.Scene(), nullptr);
    EXPECT_EQ(*controller.Scene(), Expected(Values("2")));
}

// "1.0" with "45.00" and " 1" with "45" read as the same settings as "1" with "45", so they start
// no new build.
TEST_F(PreviewControllerTest, ValuesThatReadAsTheSameSettingsStartNoBuild) {
    PreviewController controller(JG, [this] { ready.Notify(); });
    controller.Update(Values("1"));
    controller.Update(Values("1.0", "45.00"));
    WaitForScene(controller);
    controller.Update(Values(" 1", "45"));
    EXPECT_FALSE(controller.Computing());
    // Every other value the hatch depends on does start one.
    HatchDialogValues changed[5] = {Values("1"), Values("1"), Values("1"), Values("1"), Values("1")};
    changed[0].recolorStd = true;
    changed[1].lines = 2;
    changed[2].gapText = "0.25";
    changed[3].cross = true;
    changed[4].outline = true;
    for (const HatchDialogValues& values : changed) {
        SCOPED_TRACE(&values - changed);
        controller.Update(values);
        EXPECT_TRUE(controller.Computing());
        // Going back to the settings whose scene is on screen stops the build at once.
        controller.Update(Values("1"));  // back to the scene on screen
        EXPECT_FALSE(controller.Computing());
    }
}

// Spacing 0.01 makes a slow first build. WaitForScene passes over news from the two replaced
// builds until the one for "3" and "60" is taken.
TEST_F(PreviewControllerTest, TheNewestValuesWinOverBuildsStillRunning) {
    PreviewController controller(JG, [this] { ready.Notify(); });
    controller.Update(Values("0.01", "10"));
    controller.Update(Values("0.5", "20"));
    controller.Update(Values("3", "60"));
    WaitForScene(controller);
    ASSERT_NE(controller.Scene(), nullptr);
    EXPECT_EQ(*controller.Scene(), Expected(Values("3", "60")));
    EXPECT_NE(controller.StatusText().find("角度 60°"), std::string::npos);
}

TEST_F(PreviewControllerTest, ABuildStoppedByRejectedValuesNeverReplacesTheScene) {
    PreviewController controller(JG, [this] { ready.Notify(); });
    controller.Update(Values("4"));
    WaitForScene(controller);
    // "0.02" starts a build, and the rejected "0" that follows stops it and leaves nothing
    // computing.
    controller.Update(Values("0.02"));
    controller.Update(Values("0"));
    EXPECT_FALSE(controller.Computing());
    // Whatever the cancelled build got to, taking it changes nothing.
    EXPECT_FALSE(controller.TakeScene());
    // The settings of the scene built before return it at once, without a new build.
    controller.Update(Values("4"));
    ASSERT_NE(controller.Scene(), nullptr);
    EXPECT_EQ(*controller.Scene(), Expected(Values("4")));
}

TEST_F(PreviewControllerTest, AHatchCutAtThePieceLimitSaysSo) {
    // The third argument limits the pieces to 5, so the hatch is cut there, and the status line
    // carries the note for a cut hatch.
    PreviewController controller(
        JG, [this] { ready.Notify(); }, 5);
    controller.Update(Values("0.5"));
    WaitForScene(controller);
    ASSERT_NE(controller.Scene(), nullptr);
    EXPECT_EQ(controller.Scene()->hatch, SceneHatch::Cut);
    EXPECT_EQ(controller.Scene()->pieces.size(), 5u);
    EXPECT_NE(controller.StatusText().find("ハッチ線 5 本　間隔 0.5　角度 45°　（線が多すぎるため途中まで）"),
              std::string::npos)
        << controller.StatusText();
}

// The solid count 1250 and piece counts are grouped by thousands with commas. Notes are appended
// for a cut hatch, a hatch not run, left-out items and solids without hatch lines, and the last of
// these is dropped when the hatch is cut.
TEST(PreviewStatusText, NamesWhatTheSceneLeftOutAndGroupsLargeCounts) {
    struct Case {
        const char* name;
        size_t pieces;
        SceneHatch hatch;
        int32_t leftOut;
        int32_t unhatched;
        std::string expected;
    };
    const std::string head = "ソリッド 1,250　ハッチ線 ";
    const Case cases[] = {
        {"Complete", 999, SceneHatch::Complete, 0, 0, head + "999 本　間隔 0.25　角度 -15°"},
        {"Grouped", 1234567, SceneHatch::Complete, 0, 0, head + "1,234,567 本　間隔 0.25　角度 -15°"},
        {"Cut", 2000, SceneHatch::Cut, 0, 0, head + "2,000 本　間隔 0.25　角度 -15°　（線が多すぎるため途中まで）"},
        {"NotRun", 0, SceneHatch::NotRun, 0, 0,
         head + "0 本　間隔 0.25　角度 -15°　（この値ではハッチ線を計算できません）"},
        {"LeftOut", 7, SceneHatch::Complete, 3, 0,
         head + "7 本　間隔 0.25　角度 -15°　（値が大きすぎて描けない 3 個を省略）"},
        {"Unhatched", 7, SceneHatch::Complete, 0, 1234,
         head + "7 本　間隔 0.25　角度 -15°　ハッチ線のないソリッド 1,234"},
        {"LeftOutAndUnhatched", 7, SceneHatch::Complete, 3, 2,
         head + "7 本　間隔 0.25　角度 -15°　（値が大きすぎて描けない 3 個を省略）　ハッチ線のないソリッド 2"},
        // A hatch cut short has not shown which solids it misses.
        {"UnhatchedButCut", 2000, SceneHatch::Cut, 0, 5,
         head + "2,000 本　間隔 0.25　角度 -15°　（線が多すぎるため途中まで）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewScene scene;
        scene.pieces.resize(c.pieces);
        scene.hatch = c.hatch;
        scene.leftOut = c.leftOut;
        scene.unhatchedSolids = c.unhatched;
        // Only the fields set above vary; the solid count, spacing 0.25 and angle -15 are the same
        // for every case.
        EXPECT_EQ(PreviewStatusText(scene, 1250, 0.25, -15.0), c.expected);
    }
}

// The first list is every control expected to change the preview; the buttons, memo and labels are
// not.
TEST(PreviewInputs, AreTheControlsWhoseValuesTheHatchDependsOn) {
    for (const Control control : {Control::ComboBox1, Control::ComboBox2, Control::ComboBox3, Control::ComboBox4,
                                  Control::ComboBox5, Control::CheckBox1, Control::CheckBox2, Control::LinesList,
                                  Control::GapBox, Control::CrossBox, Control::OutlineBox}) {
        EXPECT_TRUE(IsPreviewInput(control)) << static_cast<int>(control);
    }
    for (const Control control : {Control::Button1, Control::Button2, Control::Button3, Control::Memo1, Control::LabelM,
                                  Control::LinesLabel, Control::GapLabel}) {
        EXPECT_FALSE(IsPreviewInput(control)) << static_cast<int>(control);
    }
}

}  // namespace
}  // namespace hatsol::app
