#pragma once

#include <exception>
#include <utility>

#include "engine/scene/coroutine_support.h"

namespace engine {

// A resumable routine: a C++20 coroutine that waits for frames or seconds of
// game time. Write it as a member function returning Routine and start it with
// Component::StartRoutine; the scene resumes it once per frame, after Update.
//
//     Routine Fade() {
//         co_await WaitSeconds{0.2f};
//         ...
//         co_await NextFrame{};
//     }
class Routine {
public:
    enum class WaitKind { None, Frame, Seconds };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0.0f;
        std::exception_ptr error;

        Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Suspended at birth: the scheduler decides when it first runs.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // The scene logs it and ends the routine; the game goes on.
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::Frame;
        h.promise().seconds = 0.0f;
    }
    void await_resume() const noexcept {}
};

// Waits until at least `seconds` of game time have passed; resumes in the
// first frame at or after that moment.
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
