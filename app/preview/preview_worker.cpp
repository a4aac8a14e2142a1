#include "app/preview/preview_worker.h"

#include <utility>

namespace hatsol::app {

PreviewWorker::PreviewWorker(SceneBuilder build, std::function<void()> finished)
    : build_(std::move(build)), finished_(std::move(finished)), thread_([this] { Loop(); }) {}

PreviewWorker::~PreviewWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queued_.reset();
        CancelRunning();
    }
    wake_.notify_one();
    thread_.join();
}

uint64_t PreviewWorker::Request(const HatchSettings& settings) {
    uint64_t request = 0;
    {
        std::lock_guard lock(mutex_);
        request = ++lastRequest_;
        CancelRunning();
        queued_ = Job{request, settings, std::make_shared<std::atomic<bool>>(false)};
    }
    wake_.notify_one();
    return request;
}

void PreviewWorker::CancelAll() {
    std::lock_guard lock(mutex_);
    ++lastRequest_;
    queued_.reset();
    CancelRunning();
    finishedScene_.reset();
}

std::optional<FinishedScene> PreviewWorker::TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finishedScene_, std::nullopt);
}

void PreviewWorker::CancelRunning() {
    if (runningCancel_) runningCancel_->store(true);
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
            runningCancel_ = job.cancel;
        }
        PreviewScene scene;
        try {
            scene = build_(job.settings, *job.cancel);
        } catch (...) {
            // Nothing may leave the thread. A scene that could not be built (its memory ran out) shows as a hatch
            // that could not be computed.
            scene = PreviewScene{};
            scene.hatch = SceneHatch::NotRun;
        }
        {
            std::lock_guard lock(mutex_);
            runningCancel_.reset();
            // A build cancelled after its sweep ended still finished its scene, but a newer request wants another.
            if (scene.hatch == SceneHatch::Cancelled || job.cancel->load() || job.request != lastRequest_) continue;
            finishedScene_ = FinishedScene{job.request, job.settings, std::move(scene)};
        }
        finished_();
    }
}

}  // namespace hatsol::app
