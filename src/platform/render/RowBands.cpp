/*
 * Shares the rows of one drawing between the calling thread and a fixed set of workers. Run
 * publishes the job under the mutex and wakes the workers; then they and the caller claim band
 * numbers from one atomic counter until none are left. The job's fields are shared by all threads,
 * so one Run must end before another begins.
 */
#include "platform/render/RowBands.h"

#include <algorithm>

namespace platform {
namespace {
// Below this many rows a picture is drawn on the caller alone: waking threads would cost more.
constexpr int kRowsWorthSharing = 128;
// More bands than threads, so that a thread that drew an easy band takes another.
constexpr int kBandsPerThread = 4;
constexpr int kMostThreads = 8;
}  // namespace

RowBands::RowBands(int threads) {
    if (threads <= 0) {
        // An unknown core count is reported as 0 and becomes 1 thread, the caller alone; 12 cores
        // give 6 threads, so 5 workers.
        threads = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, kMostThreads);
    }
    for (int i = 1; i < threads; ++i) {
        workers_.emplace_back([this] { Work(); });
    }
}

RowBands::~RowBands() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void RowBands::DrawBands() {
    for (int band = nextBand_.fetch_add(1); band < bandCount_; band = nextBand_.fetch_add(1)) {
        // Each band ends where the next begins: 1000 rows in 16 bands give band 1 rows 62 to 125.
        // The product is 64-bit so that it cannot overflow.
        const int begin = int(int64_t(rows_) * band / bandCount_);
        const int end = int(int64_t(rows_) * (band + 1) / bandCount_);
        (*draw_)(begin, end);
    }
}

void RowBands::Run(int rows, const Draw& draw) {
    if (workers_.empty() || rows < kRowsWorthSharing) {
        draw(0, rows);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        draw_ = &draw;
        rows_ = rows;
        bandCount_ = std::min(rows, ThreadCount() * kBandsPerThread);
        nextBand_.store(0);
        // Counts every worker, even one that wakes too late to get a band, because it still reads
        // the job's fields; Run waits for them all before `draw` may go away.
        busyWorkers_ = int(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    DrawBands();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return busyWorkers_ == 0; });
    draw_ = nullptr;
}

void RowBands::Work() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) {
            return;
        }
        seen = generation_;
        lock.unlock();
        DrawBands();
        lock.lock();
        if (--busyWorkers_ == 0) {
            finished_.notify_one();
        }
    }
}

}  // namespace platform
