#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Runs a drawing over the rows of a picture in bands, on a few worker threads and the caller
// at once. Every row belongs to exactly one band and the caller waits for all of them, so the
// result is the same as drawing the rows in one go.
class RowBands {
public:
    // `threads` counts the caller too; 0 picks from the machine's cores.
    explicit RowBands(int threads);
    ~RowBands();
    RowBands(const RowBands&) = delete;
    RowBands& operator=(const RowBands&) = delete;

    using Draw = std::function<void(int rowBegin, int rowEnd)>;
    // Calls `draw` for bands that together cover rows [0, rows), and returns when all are done.
    void Run(int rows, const Draw& draw);
    int ThreadCount() const { return int(workers_.size()) + 1; }

private:
    void Work();
    void DrawBands();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    uint64_t generation_ = 0;  // one per Run, so that each worker joins each run once
    bool stopping_ = false;
    int busyWorkers_ = 0;

    // The run in progress.
    const Draw* draw_ = nullptr;
    int rows_ = 0;
    int bandCount_ = 0;
    std::atomic<int> nextBand_{0};
};

}  // namespace platform
