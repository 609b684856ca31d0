#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine SwingShut() { co_await wait_seconds(2); open = false; }
//   Routine Leave() { co_await SwingShut(); gone = true; }
//
// A routine runs its first step at once when started (Component::start_routine)
// and then continues after each wait. It ends with its component or node.
// Waits: scaled seconds (resumes in the first later frame whose time has reached
// the target), unscaled seconds (go on while game time is held: what must act
// under a full-screen ad), the next frame, the end of the frame (after
// rendering), or until a condition holds (checked once per frame).
//
// Awaiting a routine runs it as part of the awaiting one, as if its body were
// written in place: its first step runs at once, its waits are the awaiting
// routine's waits, and the awaiting routine goes on in the same step in which the
// awaited one finishes. The awaited routine's frame is owned by the awaiting
// one, so stopping or destroying the outer routine ends every routine it awaits.
// A failure inside an awaited routine ends the outer one too.
//
// Handing over between the frames of a chain goes through Handle::resume(), one
// frame after the other, never one frame's resume calling the next: that would
// need tail calls (which WebAssembly has only in newer browsers) or grow the
// stack with every awaited routine that ends at once in a loop.
#include <exception>
#include <functional>
#include <utility>
#include "engine/Coroutine.hpp"

namespace engine {

enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    struct promise_type {
        // Of the outermost routine: what it waits for, which frame resumes next,
        // and whether the step goes on in it (an awaited routine began or ended).
        WaitRequest wait;
        Frame innermost;
        bool hand_over = false;
        // Of an awaited routine: the outermost routine and the one awaiting this one.
        promise_type* outermost = this;
        Frame awaiting;
        std::exception_ptr error;

        Routine get_return_object() {
            innermost = Frame::from_promise(*this);
            return Routine{innermost};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(Frame self) noexcept {
                promise_type& p = self.promise();
                if (!p.awaiting) return;
                p.outermost->innermost = p.awaiting;
                p.outermost->hand_over = true;
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Logs the failure; inside an awaited routine it is passed up instead.
        void unhandled_exception() noexcept;
    };

    // The scheduler's view of a routine: the outermost frame, resumed where its
    // innermost awaited routine waits.
    class Handle {
    public:
        Handle() = default;
        explicit operator bool() const { return static_cast<bool>(frame_); }
        promise_type& promise() const { return frame_.promise(); }
        bool done() const { return frame_.done(); }
        void resume() const {
            promise_type& p = frame_.promise();
            do {
                p.hand_over = false;
                p.innermost.resume();
            } while (p.hand_over);
        }
        void destroy() const {
            Frame f = frame_;  // the experimental handle's destroy() is not const
            f.destroy();
        }

    private:
        friend class Routine;
        explicit Handle(Frame f) : frame_(f) {}
        Frame frame_;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : frame_(std::exchange(o.frame_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            frame_ = std::exchange(o.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(frame_); }
    Handle release() { return Handle{std::exchange(frame_, {})}; }

    // co_await of a routine; an empty routine is done at once.
    struct Awaiter {
        Frame child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Frame parent) noexcept {
            promise_type& c = child.promise();
            c.awaiting = parent;
            c.outermost = parent.promise().outermost;
            c.outermost->innermost = child;
            c.outermost->hand_over = true;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() & noexcept { return {frame_}; }
    // The temporary lives in the awaiting frame until the co_await completes.
    Awaiter operator co_await() && noexcept { return {frame_}; }

private:
    explicit Routine(Frame f) : frame_(f) {}
    void reset() {
        if (frame_) frame_.destroy();
        frame_ = {};
    }
    Frame frame_;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Frame h) { h.promise().outermost->wait = std::move(request); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(float s) { return {{WaitKind::Seconds, s, {}}}; }
inline WaitAwaiter wait_unscaled_seconds(float s) { return {{WaitKind::UnscaledSeconds, s, {}}}; }
inline WaitAwaiter next_frame() { return {{WaitKind::NextFrame, 0, {}}}; }
inline WaitAwaiter end_of_frame() { return {{WaitKind::EndOfFrame, 0, {}}}; }
inline WaitAwaiter wait_until(std::function<bool()> pred) { return {{WaitKind::Until, 0, std::move(pred)}}; }

}  // namespace engine
