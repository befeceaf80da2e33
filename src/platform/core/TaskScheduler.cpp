/*
 * Drives coroutines frame by frame. Start registers a record and runs the task to its first
 * suspension, the awaiters note in that record what the task waits for, and ResumeDue resumes the
 * tasks whose wait is over. Resuming goes through Run, and ending a task goes through Finish,
 * which destroys the coroutine frame but keeps the record. Sweep erases finished records later,
 * outside any running task, so references and indexes held further up the call stack stay valid.
 */
#include "platform/core/TaskScheduler.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace platform {
namespace {

TaskRecord& RecordOf(Task::Handle waiting) {
    TaskRecord* record = waiting.promise().record;
    PLATFORM_CHECK(record != nullptr,
                   "a frame task must be started with StartTask before it waits");
    return *record;
}

// Only records the wait; control then returns to Run, just after resume(). The frame number lets
// IsDue hold the task back until a later frame.
void Suspend(Task::Handle waiting, TaskWait wait, double resumeAt, uint64_t awaited) {
    TaskRecord& r = RecordOf(waiting);
    r.wait = wait;
    r.suspendedInFrame = r.scheduler->Time().frameCount;
    r.resumeAt = resumeAt;
    r.awaitedTask = awaited;
}

}  // namespace

void NextFrame::await_suspend(Task::Handle waiting) const {
    Suspend(waiting, TaskWait::NextFrame, 0.0, 0);
}

void WaitSeconds::await_suspend(Task::Handle waiting) const {
    const FrameTime& t = RecordOf(waiting).scheduler->Time();
    // The target is an absolute time: at game time 10.0, waiting 0.5 seconds stores 10.5. A wait
    // of zero still lasts until the next frame, because IsDue compares frame numbers too.
    Suspend(waiting, TaskWait::GameTime, t.gameTime + seconds, 0);
}

void WaitRealSeconds::await_suspend(Task::Handle waiting) const {
    const FrameTime& t = RecordOf(waiting).scheduler->Time();
    Suspend(waiting, TaskWait::RealTime, t.realTime + seconds, 0);
}

bool TaskRef::IsRunning() const {
    // A default TaskRef counts as ended, so awaiting it does not suspend.
    return scheduler_ != nullptr && scheduler_->IsRunning(id_);
}

void TaskRef::await_suspend(Task::Handle waiting) const {
    Suspend(waiting, TaskWait::OtherTask, 0.0, id_);
}

TaskScheduler::~TaskScheduler() {
    for (auto& t : tasks_) {
        if (!t->finished) {
            t->coroutine.destroy();
        }
    }
}

TaskRef TaskScheduler::Start(Component& owner, std::string name, Task task) {
    auto record = std::make_unique<TaskRecord>();
    record->scheduler = this;
    record->coroutine = task.Release();
    record->owner = &owner;
    record->name = std::move(name);
    record->id = nextId_++;
    // Must be set before Run, since the first co_await finds the record through the promise.
    record->coroutine.promise().record = record.get();
    TaskRecord& r = *record;
    tasks_.push_back(std::move(record));
    TaskRef ref(this, r.id);
    if (owner.IsDestroyed()) {
        Stop(r);
        return ref;
    }
    // Registered first, then the first step: stopping the task or destroying its owner during
    // that step finds the record and is safe.
    Run(r);
    return ref;
}

void TaskScheduler::Run(TaskRecord& r) {
    r.running = true;
    r.wait = TaskWait::None;
    ++resumeDepth_;
    r.coroutine.resume();
    --resumeDepth_;
    r.running = false;
    if (r.coroutine.done()) {
        // An exception ends this task alone. It is logged before Finish, which destroys the
        // promise that holds it.
        if (r.coroutine.promise().error) {
            try {
                std::rethrow_exception(r.coroutine.promise().error);
            } catch (const std::exception& e) {
                Log::ErrorF("Frame task \"{}\" of {} on object \"{}\" failed: {}", r.name,
                            r.owner->GetClass().name, r.owner->GetGameObject().GetName(), e.what());
            } catch (...) {
                Log::ErrorF("Frame task \"{}\" of {} on object \"{}\" failed", r.name,
                            r.owner->GetClass().name, r.owner->GetGameObject().GetName());
            }
        }
        Finish(r);
    } else if (r.stopped) {
        Finish(r);
    }
}

void TaskScheduler::Finish(TaskRecord& r) {
    if (r.finished) {
        return;
    }
    // The flag is set and the handle cleared before destroy(), because destructors of the task's
    // locals may stop this same task again; that call then returns early and does not destroy the
    // frame twice.
    r.finished = true;
    Task::Handle h = r.coroutine;
    r.coroutine = nullptr;
    h.destroy();  // runs the destructors of the task's locals
    needsSweep_ = true;
}

void TaskScheduler::Stop(TaskRecord& r) {
    if (r.finished) {
        return;
    }
    if (r.running) {
        r.stopped = true;  // never destroy a coroutine frame from inside itself
    } else {
        Finish(r);
    }
}

void TaskScheduler::StopByName(const Component& owner, std::string_view name) {
    // Indexed, with the size read again each time, because Stop can run destructors that start
    // tasks and make the vector reallocate.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        TaskRecord& r = *tasks_[i];
        if (r.owner == &owner && r.name == name) {
            Stop(r);
        }
    }
}

void TaskScheduler::StopAllOf(const Component& owner) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        TaskRecord& r = *tasks_[i];
        if (r.owner == &owner) {
            Stop(r);
        }
    }
}

bool TaskScheduler::IsDue(const TaskRecord& r) const {
    if (r.finished || r.running || r.stopped) {
        return false;
    }
    switch (r.wait) {
        case TaskWait::None:
            return true;
        case TaskWait::NextFrame:
            // A task suspended in frame 12 resumes in frame 13 at the earliest.
            return time_.frameCount > r.suspendedInFrame;
        case TaskWait::GameTime:
            return time_.frameCount > r.suspendedInFrame && time_.gameTime >= r.resumeAt;
        case TaskWait::RealTime:
            return time_.frameCount > r.suspendedInFrame && time_.realTime >= r.resumeAt;
        case TaskWait::OtherTask:
            return !IsRunning(r.awaitedTask);
    }
    return false;
}

void TaskScheduler::ResumeDue() {
    // Tasks started during this loop are appended and wait for the next frame.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        TaskRecord& r = *tasks_[i];
        if (IsDue(r)) {
            Run(r);
        }
    }
    // A task that awaits another has usually started it, so it comes first in start order and
    // the pass above reached it before the awaited task ended. Resume such waiters in this same
    // phase, as if the awaited task's steps were their own. Each round needs a task to have
    // ended, so the rounds stop.
    for (bool resumed = true; resumed;) {
        // If A (first) awaits B (second) and B ends in the pass above, A resumes here. If that
        // ends A, a C awaiting A follows in this round or the next.
        resumed = false;
        for (size_t i = 0; i < count; ++i) {
            TaskRecord& r = *tasks_[i];
            if (r.wait == TaskWait::OtherTask && IsDue(r)) {
                Run(r);
                resumed = true;
            }
        }
    }
    if (resumeDepth_ == 0) {
        Sweep();
    }
}

void TaskScheduler::Sweep() {
    if (!needsSweep_) {
        return;
    }
    needsSweep_ = false;
    std::erase_if(tasks_, [](const std::unique_ptr<TaskRecord>& t) { return t->finished; });
}

bool TaskScheduler::IsRunning(uint64_t id) const {
    for (const auto& t : tasks_) {
        if (t->id == id) {
            return !t->finished && !t->stopped;
        }
    }
    // An id not found belongs to a task already swept, and ids are not reused, so it counts as
    // ended.
    return false;
}

size_t TaskScheduler::LiveCount() const {
    return std::count_if(tasks_.begin(), tasks_.end(),
                         [](const auto& t) { return !t->finished && !t->stopped; });
}

}  // namespace platform
