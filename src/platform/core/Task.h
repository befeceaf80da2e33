#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>

namespace platform {

class TaskScheduler;
struct TaskRecord;

// A frame task: a coroutine owned by a component and resumed by the engine's frame loop.
//
//   Task Blink(float seconds) { ...; co_await WaitSeconds{seconds}; ... }
//   StartTask("Blink", Blink(0.5f));
//
// Keep every co_await a whole statement (g++ 12 miscompiles some co_await sub-expressions) and
// do not write coroutine lambdas that capture by reference.
class Task {
public:
    struct promise_type {
        TaskRecord* record = nullptr;
        std::exception_ptr error;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Task& operator=(Task&&) = delete;
    Task(const Task&) = delete;
    ~Task() {
        if (handle_) {
            handle_.destroy();  // never started
        }
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_;
};

// Names a started task; awaiting it waits until that task has ended.
class TaskRef {
public:
    TaskRef() = default;
    TaskRef(const TaskScheduler* scheduler, uint64_t id) : scheduler_(scheduler), id_(id) {}
    bool IsRunning() const;
    uint64_t Id() const { return id_; }

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Task::Handle waiting) const;
    void await_resume() const {}

private:
    const TaskScheduler* scheduler_ = nullptr;
    uint64_t id_ = 0;
};

// co_await NextFrame{};  resumes in the task phase of the next frame.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Task::Handle waiting) const;
    void await_resume() const {}
};

// co_await WaitSeconds{s};  game time, so it stands still while the time scale is 0.
struct WaitSeconds {
    double seconds;
    bool await_ready() const { return false; }
    void await_suspend(Task::Handle waiting) const;
    void await_resume() const {}
};

// co_await WaitRealSeconds{s};  real time, unaffected by the time scale.
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const { return false; }
    void await_suspend(Task::Handle waiting) const;
    void await_resume() const {}
};

}  // namespace platform
