/*
 * Builds preview scenes on one background thread for the newest settings asked for. Request
 * replaces any queued job and raises the cancel flag of the build in progress, so at most one job
 * waits and the running build is told to stop early. Loop takes each job under mutex_, builds its
 * scene without the lock, then keeps the result only if no newer request or CancelAll came
 * meanwhile. The callback announces a kept scene, which TakeFinished hands out once.
 */
#include "app/preview_worker.h"

#include <utility>

namespace hatsol::app {

PreviewWorker::PreviewWorker(const jww::TJGdata& JG, int64_t maxPieces, std::function<void()> finished)
    : JG_(JG), maxPieces_(maxPieces), finished_(std::move(finished)), thread_([this] { Loop(); }) {}

PreviewWorker::~PreviewWorker() {
    {
        std::lock_guard lock(mutex_);
        // Setting stopping_ and raising the running build's flag lets Loop return at its next
        // wait, so join does not block for a whole build.
        stopping_ = true;
        queued_.reset();
        if (running_) running_->store(true);
    }
    wake_.notify_one();
    thread_.join();
}

uint64_t PreviewWorker::Request(const HatchSettings& settings) {
    uint64_t request = 0;
    {
        std::lock_guard lock(mutex_);
        // Bumping lastRequest_ makes every earlier job stale: Loop drops a result whose request no
        // longer equals it.
        request = ++lastRequest_;
        if (running_) running_->store(true);
        // Each job gets its own flag, so cancelling the old build never touches the new one.
        queued_ = Job{request, settings, std::make_shared<std::atomic<bool>>(false)};
    }
    wake_.notify_one();
    return request;
}

void PreviewWorker::CancelAll() {
    std::lock_guard lock(mutex_);
    // A build already past its last cancel check is dropped by the request comparison in Loop
    // instead.
    ++lastRequest_;
    queued_.reset();
    if (running_) running_->store(true);
    // Clearing the stored scene means TakeFinished returns nothing until a newer request finishes.
    finishedScene_.reset();
}

std::optional<FinishedScene> PreviewWorker::TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finishedScene_, std::nullopt);
}

void PreviewWorker::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || queued_.has_value(); });
            if (stopping_) return;
            job = std::move(*queued_);
            queued_.reset();
            // Publishing the flag under the lock lets Request, CancelAll and the destructor cancel
            // this build while it runs.
            running_ = job.cancel;
        }
        PreviewLimits limits;
        limits.maxPieces = maxPieces_;
        // The raw pointer stays valid because job.cancel shares ownership of the flag until the
        // build returns.
        limits.cancel = job.cancel.get();
        PreviewScene scene;
        try {
            scene = BuildPreviewScene(JG_, job.settings, limits);
        } catch (...) {
            // Nothing may leave the thread. A scene that could not be built (its memory ran out) shows as a hatch
            // that could not be computed.
            scene = PreviewScene{};
            scene.hatch = SceneHatch::NotRun;
        }
        {
            std::lock_guard lock(mutex_);
            running_.reset();
            // A build cancelled after its sweep ended still finished its scene, but a newer request wants another.
            if (scene.hatch == SceneHatch::Cancelled || job.cancel->load() || job.request != lastRequest_) continue;
            finishedScene_ = FinishedScene{job.request, job.settings, std::move(scene)};
        }
        // The callback runs after the lock is released, so it may call TakeFinished, which takes
        // mutex_ again.
        finished_();
    }
}

}  // namespace hatsol::app
