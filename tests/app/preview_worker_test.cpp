#include "app/preview/preview_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace hatsol::app {
namespace {

HatchSettings WithSpacing(double spacing) {
    HatchSettings settings;
    settings.Spacing = spacing;
    return settings;
}

// Builds that the test lets end: each build notes its spacing when it starts, and the first one is held until the
// test opens the gate, so that newer requests can overtake it while it runs.
class GatedBuilds {
public:
    PreviewScene Build(const HatchSettings& settings, const std::atomic<bool>& cancel) {
        std::unique_lock lock(mutex_);
        started_.push_back(settings.Spacing);
        changed_.notify_all();
        if (started_.size() == 1) {
            changed_.wait(lock, [this] { return open_; });
            firstCancelled_ = cancel.load();
        }
        PreviewScene scene;
        scene.hatch = SceneHatch::Complete;
        return scene;
    }
    void WaitUntilStarted() {
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(60), [this] { return !started_.empty(); }));
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    std::vector<double> Started() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    bool FirstCancelled() {
        std::lock_guard lock(mutex_);
        return firstCancelled_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<double> started_;
    bool open_ = false;
    bool firstCancelled_ = false;
};

// The worker's news that a scene is finished.
class Finished {
public:
    void Notify() {
        {
            std::lock_guard lock(mutex_);
            arrived_ = true;
        }
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(60), [this] { return arrived_; }));
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
};

TEST(PreviewWorker, RequestsOvertakenBeforeTheyStartAreNeverBuilt) {
    GatedBuilds builds;
    Finished finished;
    {
        PreviewWorker worker([&builds](const HatchSettings& settings,
                                       const std::atomic<bool>& cancel) { return builds.Build(settings, cancel); },
                             [&finished] { finished.Notify(); });
        worker.Request(WithSpacing(1));
        builds.WaitUntilStarted();
        worker.Request(WithSpacing(2));
        const uint64_t latest = worker.Request(WithSpacing(3));
        builds.Open();
        finished.Wait();
        const std::optional<FinishedScene> taken = worker.TakeFinished();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->request, latest);
        EXPECT_EQ(taken->settings, WithSpacing(3));
    }
    // The worker's thread has ended, so no other build can start any more.
    EXPECT_EQ(builds.Started(), (std::vector<double>{1, 3}));
    EXPECT_TRUE(builds.FirstCancelled());
}

}  // namespace
}  // namespace hatsol::app
