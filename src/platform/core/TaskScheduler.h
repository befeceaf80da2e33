#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"

namespace platform {

class Component;

enum class TaskWait { None, NextFrame, GameTime, RealTime, OtherTask };

// The scheduler's record of one started task. Owned by the scheduler; the coroutine's promise
// points back at it while the task lives.
struct TaskRecord {
    TaskScheduler* scheduler = nullptr;
    Task::Handle coroutine;
    Component* owner = nullptr;  // valid while the task lives: owners stop their tasks first
    std::string name;
    uint64_t id = 0;
    TaskWait wait = TaskWait::None;
    uint64_t suspendedInFrame = 0;
    double resumeAt = 0.0;
    uint64_t awaitedTask = 0;
    bool running = false;   // inside resume() right now
    bool stopped = false;   // asked to stop while running: destroyed at its next suspension
    bool finished = false;  // coroutine frame destroyed; the record is dropped at the next sweep
};

// Runs frame tasks in start order, once per frame, after Update.
class TaskScheduler {
public:
    explicit TaskScheduler(const FrameTime& time) : time_(time) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Registers the task and runs its first step before returning.
    TaskRef Start(Component& owner, std::string name, Task task);
    void StopByName(const Component& owner, std::string_view name);
    void StopAllOf(const Component& owner);
    // Resumes every task whose wait is over; tasks started meanwhile wait for the next frame.
    void ResumeDue();

    bool IsRunning(uint64_t id) const;
    size_t LiveCount() const;
    const FrameTime& Time() const { return time_; }

private:
    void Run(TaskRecord& record);
    void Stop(TaskRecord& record);
    void Finish(TaskRecord& record);
    bool IsDue(const TaskRecord& record) const;
    void Sweep();

    const FrameTime& time_;
    std::vector<std::unique_ptr<TaskRecord>> tasks_;
    uint64_t nextId_ = 1;
    int resumeDepth_ = 0;  // sweeping only outside any running task
    bool needsSweep_ = false;
};

}  // namespace platform
