#pragma once

// Builds preview scenes on a thread of its own, so that a window showing them never waits for the sweep. One build
// runs at a time; a newer request cancels it and takes its place, and requests that were overtaken before they
// started are never built.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/preview/preview_scene.h"
#include "app/run/hatch_settings.h"

namespace hatsol::app {

// A scene that a build finished, with the number of the request it answers.
struct FinishedScene {
    uint64_t request = 0;
    HatchSettings settings;
    PreviewScene scene;
};

// Builds the scene for settings on the worker's thread; cancel turns true once the scene is no longer wanted, and the
// build should then end soon.
using SceneBuilder = std::function<PreviewScene(const HatchSettings& settings, const std::atomic<bool>& cancel)>;

class PreviewWorker {
public:
    // finished runs on the worker's thread each time a build has ended without being cancelled; it must only pass
    // the news on (a window posts itself a message) and take the scene with TakeFinished on its own thread.
    PreviewWorker(SceneBuilder build, std::function<void()> finished);
    // Cancels the build in progress and waits for the thread to end.
    ~PreviewWorker();

    PreviewWorker(const PreviewWorker&) = delete;
    PreviewWorker& operator=(const PreviewWorker&) = delete;

    // Queues a build of the scene for settings and returns its request number, larger than every earlier one. The
    // build in progress is cancelled and a queued one is dropped.
    uint64_t Request(const HatchSettings& settings);
    // Cancels the build in progress and drops the queued one, without a new request.
    void CancelAll();
    // The newest finished scene not taken yet, if any.
    std::optional<FinishedScene> TakeFinished();

private:
    struct Job {
        uint64_t request = 0;
        HatchSettings settings;
        std::shared_ptr<std::atomic<bool>> cancel;
    };

    void Loop();
    // Sets the cancel flag of the build in progress, if any; called with the mutex held.
    void CancelRunning();

    const SceneBuilder build_;
    const std::function<void()> finished_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    uint64_t lastRequest_ = 0;
    std::optional<Job> queued_;
    std::shared_ptr<std::atomic<bool>> runningCancel_;  // the cancel flag of the build in progress
    std::optional<FinishedScene> finishedScene_;
    // Last: starts after every member above is ready.
    std::thread thread_;
};

}  // namespace hatsol::app
