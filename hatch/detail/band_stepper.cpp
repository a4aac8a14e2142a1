#include "hatch/detail/band_stepper.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "hatch/detail/line_source.h"
#include "hatch/detail/shape_release.h"
#include "hatch/detail/sweep_work.h"
#include "hatch/engine_options.h"

namespace hatsol::hatch::detail {

namespace {

// One run of the sweep on worker threads. The lines are cut, in output order, into bands of kBandLines lines; each
// worker takes the next band, hatches its lines with a work state of its own and collects the pieces in bands of the
// sink (which may format them there), and the calling thread hands them to the sink in output order. A band is the
// same whoever hatches it (a shape made again is the same to the bit), so the result is the same byte for byte
// whatever the number of threads.
//
// Memory stays bounded however long the sweep and however many pieces a line gives. At most kBandsPerThread bands
// per thread are under way or waiting. A worker hands its pieces over in parts of about partBytes_, and once the
// parts waiting for the sink take more than the budget (the options' pendingBytes), it waits before it goes on;
// the worker of the band the sink takes next (the head) waits only until the sink has taken its parts, so the head
// always moves on and the sweep never stalls, and a line across a million solids streams to the sink part by part.
// Progress is told on the calling thread as lines complete; a stop reaches each worker before its next line, and
// wakes a waiting one.

class BandStepper {
public:
    // A hand-over takes a lock or two, a line of a large drawing thousands of solids: 16 lines make the hand-overs
    // cheap and still keep every thread busy until the last few lines.
    static constexpr int32_t kBandLines = 16;
    static constexpr int32_t kBandsPerThread = 4;
    // A part is at most this large, and a quarter of a thread's share of the budget at most: large enough that
    // hand-overs stay rare, small enough that the head's text flows on while the others wait.
    static constexpr std::size_t kMaxPartBytes = std::size_t{256} << 10;
    static constexpr int64_t kPartsPerThread = 4;
    // More than the largest piece takes (a formatted piece: a colour line, "z1" and four numbers of 15 digits).
    static constexpr std::size_t kPieceRoom = 256;

    BandStepper(const SweepPlan& plan, PieceSink& sink, SweepProgress* progress, int32_t threads, int64_t pendingBytes)
        : plan_(plan),
          sink_(sink),
          progress_(progress),
          threads_(threads),
          budget_(static_cast<std::size_t>(pendingBytes > 0 ? pendingBytes : kPendingBytesPerThread * threads)),
          partBytes_(
              std::clamp<std::size_t>(budget_ / static_cast<std::size_t>(kPartsPerThread * threads), 1, kMaxPartBytes)),
          source_(plan.box, plan.start, plan.directions, plan.spacing) {
        slots_.resize(static_cast<std::size_t>(threads) * kBandsPerThread);
    }

    SweepOutcome Run() {
        {
            std::vector<std::jthread> workers;
            workers.reserve(static_cast<std::size_t>(threads_));
            for (int32_t i = 0; i < threads_; ++i) workers.emplace_back([this] { Work(); });
            Write();
            {
                const std::lock_guard lock(mutex_);
                stop_ = true;
            }
            changed_.notify_all();
        }
        return cancelled_ ? SweepOutcome::Cancelled : SweepOutcome::Done;
    }

private:
    using Part = std::unique_ptr<PieceBand>;

    // A band of lines under way or waiting for the sink: the parts it has handed over, in output order.
    struct Slot {
        std::vector<Part> parts;
        int64_t seq = -1;
        bool finished = false;  // every line hatched: parts holds the rest of the band
    };

    // What one worker works with: its work state, the band it hatches and the part its pieces go to.
    struct Worker {
        SweepWork work;
        int64_t seq = 0;
        Part part;
    };

    // Hands each piece of a worker's lines to its part, and the part to its band once the part is full.
    class WorkerTarget final : public PieceSink {
    public:
        WorkerTarget(BandStepper& stepper, Worker& worker) : stepper_(stepper), worker_(worker) {}
        void Receive(const HatchPiece& piece) override {
            worker_.part->Receive(piece);
            if (worker_.part->Bytes() >= stepper_.partBytes_) stepper_.HandOver(worker_);
        }

    private:
        BandStepper& stepper_;
        Worker& worker_;
    };

    Slot& SlotOf(int64_t seq) { return slots_[static_cast<std::size_t>(seq % static_cast<int64_t>(slots_.size()))]; }

    int64_t Capacity() const { return static_cast<int64_t>(slots_.size()); }

    // An empty part: one the sink has done with, or a new one. Called with the lock held.
    Part SparePart() {
        if (spare_.empty()) {
            Part part = sink_.NewBand();
            // Room for a full part and the piece that fills it.
            part->Reserve(partBytes_ + kPieceRoom);
            return part;
        }
        Part part = std::move(spare_.back());
        spare_.pop_back();
        return part;
    }

    // Puts the worker's part, when it holds pieces, into its band's slot. Called with the lock held.
    void AddPart(Worker& worker, Slot& slot) {
        if (worker.part->Bytes() == 0) return;
        pendingBytes_ += worker.part->Bytes();
        slot.parts.push_back(std::move(worker.part));
        worker.part = SparePart();
    }

    // The worker's part is full: it joins the parts waiting for the sink, and the worker goes on once the budget or
    // its place at the head allows. After a stop the result is not written, and the pieces are dropped instead.
    void HandOver(Worker& worker) {
        std::unique_lock lock(mutex_);
        if (stop_) {
            worker.part->Clear();
            return;
        }
        Slot& slot = SlotOf(worker.seq);
        AddPart(worker, slot);
        changed_.notify_all();
        changed_.wait(
            lock, [&] { return stop_ || pendingBytes_ <= budget_ || (worker.seq == written_ && slot.parts.empty()); });
    }

    // A worker: takes bands until the lines run out or the sweep stops.
    void Work() {
        Worker worker;
        worker.work.shapes.Reset(plan_.targets.size());
        ShapeRelease release(worker.work.shapes, plan_.Round());
        WorkerTarget target(*this, worker);
        std::vector<LinePlace> places;
        places.reserve(kBandLines);
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || sourceDone_ || nextBand_ < written_ + Capacity(); });
                if (stop_ || sourceDone_) return;
                places.clear();
                LinePlace place;
                while (places.size() < kBandLines && source_.Next(place)) places.push_back(place);
                if (places.size() < kBandLines) {
                    sourceDone_ = true;
                    bandCount_ = nextBand_ + (places.empty() ? 0 : 1);
                }
                if (places.empty()) {
                    changed_.notify_all();
                    return;
                }
                worker.seq = nextBand_++;
                Slot& slot = SlotOf(worker.seq);
                slot.seq = worker.seq;
                slot.finished = false;
                if (!worker.part) worker.part = SparePart();
            }
            for (const LinePlace& place : places) {
                if (stop_) break;
                plan_.Hatch(worker.work, target, place);
                if (!place.start) release.Passed(plan_.frame.Offset(place.px, place.py), place.forward);
                // Only progress waits for single lines; without it the count needs no lock.
                if (progress_ == nullptr) {
                    linesDone_.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
                {
                    const std::lock_guard lock(mutex_);
                    linesDone_.fetch_add(1, std::memory_order_relaxed);
                }
                changed_.notify_all();
            }
            {
                const std::lock_guard lock(mutex_);
                Slot& slot = SlotOf(worker.seq);
                AddPart(worker, slot);
                slot.finished = true;
            }
            changed_.notify_all();
        }
    }

    // The calling thread: hands the parts of the head band to the sink in output order, moves on to the next band
    // once the head is finished and taken, and tells progress every count of lines done, one by one. The last count
    // waits until every band is with the sink, so that progress, told the whole sweep, sees the whole result.
    void Write() {
        std::unique_lock lock(mutex_);
        int64_t linesTold = 0;
        const auto tell = [&](int64_t upTo) {
            while (linesTold < upTo) {
                ++linesTold;
                lock.unlock();
                const bool goOn = progress_->Continue(linesTold, plan_.lines.count);
                lock.lock();
                if (!goOn) {
                    cancelled_ = true;
                    return false;
                }
            }
            return true;
        };
        std::vector<Part> taken;
        for (;;) {
            changed_.wait(lock, [&] {
                const Slot& head = SlotOf(written_);
                return (head.seq == written_ && (!head.parts.empty() || head.finished)) ||
                       (sourceDone_ && written_ >= bandCount_) || (progress_ != nullptr && linesDone_ - 1 > linesTold);
            });
            Slot& head = SlotOf(written_);
            if (head.seq == written_ && !head.parts.empty()) {
                taken.swap(head.parts);
                // The head's worker waits for exactly this, and goes on formatting while the sink takes the parts.
                changed_.notify_all();
                lock.unlock();
                std::size_t bytes = 0;
                for (const Part& part : taken) {
                    bytes += part->Bytes();
                    sink_.TakeBand(*part);
                    part->Clear();
                }
                lock.lock();
                pendingBytes_ -= bytes;
                for (Part& part : taken) {
                    if (static_cast<int64_t>(spare_.size()) < Capacity()) spare_.push_back(std::move(part));
                }
                taken.clear();
                changed_.notify_all();
                continue;
            }
            if (head.seq == written_ && head.finished) {
                head.seq = -1;
                head.finished = false;
                ++written_;
                changed_.notify_all();
                continue;
            }
            const bool finished = sourceDone_ && written_ >= bandCount_;
            const int64_t done = linesDone_.load();
            if (progress_ != nullptr && !tell(finished ? done : done - 1)) return;
            if (finished) return;
        }
    }

    const SweepPlan& plan_;
    PieceSink& sink_;
    SweepProgress* progress_;
    const int32_t threads_;
    const std::size_t budget_;
    const std::size_t partBytes_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_ (stop_ is also read, without it, between a worker's lines).
    LineSource source_;
    std::vector<Part> spare_;
    std::size_t pendingBytes_ = 0;  // bytes of the parts in the slots and with the sink
    int64_t nextBand_ = 0;
    int64_t written_ = 0;
    int64_t bandCount_ = 0;
    std::atomic<int64_t> linesDone_ = 0;
    bool sourceDone_ = false;
    std::atomic<bool> stop_ = false;
    bool cancelled_ = false;
};

}  // namespace

SweepOutcome RunBandStepper(const SweepPlan& plan, PieceSink& sink, SweepProgress* progress, int32_t threads,
                            int64_t pendingBytes) {
    return BandStepper(plan, sink, progress, threads, pendingBytes).Run();
}

}  // namespace hatsol::hatch::detail
