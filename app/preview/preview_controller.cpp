/*
 * Turns the dialog's values into background preview builds and a status line. Update vets the
 * typed values with the same check as OK and converts passing ones into HatchSettings. It asks the
 * worker for a build only when neither the shown scene nor the build in flight already has those
 * settings. TakeScene accepts a finished build only when its request number is the awaited one.
 * Together, message_, shown_ and computing_ decide what Scene and StatusText report, and a
 * standing message hides both the scene and the status.
 */
#include "app/preview/preview_controller.h"

#include <utility>

#include "app/dialog/dialog_items.h"
#include "app/run/confirm_check.h"
#include "util/text_number.h"

namespace hatsol::app {

namespace {

// Placed before every part of the status line after the first.
constexpr std::string_view kGap = "　";
constexpr std::string_view kComputingNote = "計算中…";

// "2000000" -> "2,000,000".
std::string GroupedCount(int64_t count) {
    // Takes the digits of the magnitude and puts the sign back in front. A comma goes before each
    // digit whose remaining count is a multiple of three, so 1234567 gives 1,234,567 and 999 gets
    // none.
    const std::string digits = std::to_string(count < 0 ? -count : count);
    std::string text = count < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace

bool IsPreviewInput(Control control) {
    switch (control) {
        case Control::ComboBox1:
        case Control::ComboBox2:
        case Control::ComboBox3:
        case Control::ComboBox4:
        case Control::ComboBox5:
        case Control::CheckBox1:
        case Control::CheckBox2:
        case Control::LinesList:
        case Control::GapBox:
        case Control::CrossBox:
        case Control::OutlineBox:
            return true;
        default:
            return false;
    }
}

std::string PreviewStatusText(const PreviewScene& scene, int32_t solidCount, double spacing, double angleDegrees) {
    std::string text = "ソリッド " + GroupedCount(solidCount);
    text += kGap;
    text += "ハッチ線 " + GroupedCount(static_cast<int64_t>(scene.pieces.size())) + " 本";
    text += kGap;
    text += "間隔 " + util::RealToText(spacing);
    text += kGap;
    text += "角度 " + util::RealToText(angleDegrees) + "°";
    // Cut and NotRun each add one note; a Complete hatch adds none here.
    if (scene.hatch == SceneHatch::Cut) {
        text += kGap;
        text += "（線が多すぎるため途中まで）";
    } else if (scene.hatch == SceneHatch::NotRun) {
        text += kGap;
        text += "（この値ではハッチ線を計算できません）";
    }
    if (scene.leftOut > 0) {
        text += kGap;
        text += "（値が大きすぎて描けない " + GroupedCount(scene.leftOut) + " 個を省略）";
    }
    // Only a whole sweep knows which solids it missed; the result deletes them without a line in their place.
    if (scene.hatch == SceneHatch::Complete && scene.unhatchedSolids > 0) {
        text += kGap;
        text += "ハッチ線のないソリッド " + GroupedCount(scene.unhatchedSolids);
    }
    return text;
}

// The build lambda holds JG by reference, which is why JG must outlive the controller. Each build
// is handed the piece limit and the worker's cancel flag.
PreviewController::PreviewController(const jww::TJGdata& JG, std::function<void()> sceneReady, int64_t maxPieces)
    : JG_(JG),
      worker_(
          [&JG, maxPieces](const HatchSettings& settings, const std::atomic<bool>& cancel) {
              PreviewLimits limits;
              limits.maxPieces = maxPieces;
              limits.cancel = &cancel;
              return BuildPreviewScene(JG, settings, limits);
          },
          std::move(sceneReady)) {}

void PreviewController::Update(const HatchDialogValues& values) {
    // The same checks as OK, so that the preview never shows a hatch that OK would refuse to draw. Outcomes that
    // concern the selection rather than the values still have a picture worth showing.
    const ConfirmOutcome outcome = CheckTypedValues(values);
    if (outcome != ConfirmOutcome::Passed) {
        message_ = RefusalMessage(outcome);
        // Only a build in flight is cancelled. shown_ keeps the last scene, which Scene hides
        // while message_ stands and shows again once the values pass.
        if (computing_) {
            worker_.CancelAll();
            computing_ = false;
        }
        return;
    }
    message_.clear();
    const HatchSettings settings = MakeHatchSettings(JG_, values);
    // The degrees are kept as typed for the status line, while the settings carry the angle in
    // radians.
    const double angleDegrees = util::TextToReal(values.angleText);
    // A repeat of the values already being built is ignored, so a change that leaves the settings
    // equal does not restart the build.
    if (computing_ && settings == awaitedSettings_) return;
    if (shown_ && shown_->settings == settings) {
        // Back to the values on screen: the build for the values in between is no longer wanted.
        if (computing_) {
            worker_.CancelAll();
            computing_ = false;
        }
        return;
    }
    // Each request gets a new number and awaited_ keeps only the latest, so TakeScene drops a
    // scene finished for an earlier request.
    awaited_ = worker_.Request(settings);
    awaitedSettings_ = settings;
    awaitedAngleDegrees_ = angleDegrees;
    computing_ = true;
}

bool PreviewController::TakeScene() {
    std::optional<FinishedScene> finished = worker_.TakeFinished();
    // A finished scene is refused when none is awaited, as after a cancel or a return to the shown
    // values, or when it answers an older request. With awaited_ at 5, a scene for request 4 is
    // discarded and the old picture stays.
    if (!finished || !computing_ || finished->request != awaited_) return false;
    computing_ = false;
    // The angle comes from the awaited request, which matches because the request number was
    // checked above.
    shown_ = Shown{finished->settings, awaitedAngleDegrees_, std::move(finished->scene)};
    return true;
}

const PreviewScene* PreviewController::Scene() const { return message_.empty() && shown_ ? &shown_->scene : nullptr; }

std::string PreviewController::StatusText() const {
    if (!message_.empty()) return {};
    // Before any scene exists, the status is only the computing note, or empty when nothing is
    // being built.
    if (!shown_) return computing_ ? std::string(kComputingNote) : std::string();
    std::string text =
        PreviewStatusText(shown_->scene, ConvertibleSolidCount(JG_), shown_->settings.Spacing, shown_->angleDegrees);
    if (computing_) {
        text += kGap;
        text += kComputingNote;
    }
    return text;
}

}  // namespace hatsol::app
