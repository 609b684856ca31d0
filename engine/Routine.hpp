#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine SwingShut() { co_await wait_seconds(2); open = false; }
//
// A routine runs its first step at once when started (Component::start_routine)
// and then continues after each wait. It ends with its component or node.
// Waits: scaled seconds (resumes in the first later frame whose time has reached
// the target), the next frame, the end of the frame (after rendering), or until a
// condition holds (checked once per frame).
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(float s) { return {{WaitKind::Seconds, s, {}}}; }
inline WaitAwaiter next_frame() { return {{WaitKind::NextFrame, 0, {}}}; }
inline WaitAwaiter end_of_frame() { return {{WaitKind::EndOfFrame, 0, {}}}; }
inline WaitAwaiter wait_until(std::function<bool()> pred) { return {{WaitKind::Until, 0, std::move(pred)}}; }

}  // namespace engine
