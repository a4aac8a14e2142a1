#pragma once

// The logic of the preview window, without a toolkit: which dialog values it shows a scene for, the red message for
// values that OK would reject, the background builds that follow the values, and the status line. The window draws
// what this object holds and forwards the dialog's changes to Update (after a short pause in typing) and the
// worker's news to TakeScene.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/dialog/dialog_view.h"
#include "app/preview/preview_scene.h"
#include "app/preview/preview_worker.h"
#include "app/run/hatch_settings.h"
#include "jww/jgdata.h"

namespace hatsol::app {

// True for the main dialog's controls whose value changes the hatch: the spacing, angle, colour, line type and width
// boxes, both colour rules, the lines per group, the gap, cross hatch and outline.
bool IsPreviewInput(Control control);

// What the status line says about a scene: the convertible solids, the hatch pieces drawn, and the spacing and
// angle (degrees) as the run uses them; then whether the hatch was cut at the piece limit or could not be computed,
// how many entities or pieces were left out of the picture, and, for a complete hatch, how many converted solids
// get no hatch line. Numbers of pieces are grouped by thousands.
std::string PreviewStatusText(const PreviewScene& scene, int32_t solidCount, double spacing, double angleDegrees);

class PreviewController {
public:
    // JG is only read and must outlive the controller; nothing may write it meanwhile. sceneReady runs on the
    // worker's thread when a scene is ready to be taken with TakeScene on the window's thread.
    PreviewController(const jww::TJGdata& JG, std::function<void()> sceneReady, int64_t maxPieces = kDefaultMaxPieces);

    // The dialog's values as they stand. Values that OK would reject show their message and stop the build in
    // progress; other values start a build unless the scene shown or the build in progress already has them.
    void Update(const HatchDialogValues& values);
    // Takes the newest finished scene if it answers the latest values; true when the picture changed.
    bool TakeScene();

    // The scene to draw: null while a message stands or before the first scene has been built.
    const PreviewScene* Scene() const;
    // The red message that stands instead of the scene, or empty.
    std::string_view Message() const { return message_; }
    // True while a build for the latest values runs.
    bool Computing() const { return computing_; }
    // The status line: the scene's status, with a note while a newer scene is being computed.
    std::string StatusText() const;

private:
    struct Shown {
        HatchSettings settings;
        double angleDegrees = 0.0;
        PreviewScene scene;
    };

    const jww::TJGdata& JG_;
    std::string message_;
    std::optional<Shown> shown_;
    bool computing_ = false;
    uint64_t awaited_ = 0;  // request number of the build in progress
    HatchSettings awaitedSettings_;
    double awaitedAngleDegrees_ = 0.0;
    // Last: its thread must stop before the members it reports to go.
    PreviewWorker worker_;
};

}  // namespace hatsol::app
