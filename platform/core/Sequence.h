#pragma once
// Sequences: routines that run across frames, written as C++20 coroutines.
//
//   Sequence Cooldown() { canAttack = false; co_await Wait(attackCooldown); canAttack = true; }
//   cooldownCo = Start(Cooldown());
//
// Start() runs the first stretch at once, inside the call, up to the first co_await.
// Waits are game time (scaled by timeScale). A sequence belongs to the script it was started
// on: it ends when that script is removed or its entity is destroyed or deactivated, and its
// frame is freed then. Stopping through a SequenceHandle frees it too.
#include <coroutine>
#include <exception>
#include <memory>

namespace draug {

class Script;
class World;

struct SequenceState;

class Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

// Wait N seconds of game time.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Wait until the next frame's resumption point.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// What a starter keeps to stop a sequence later. Reads as not running once the sequence
// has ended for any reason; Stop() on an ended sequence does nothing.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();

private:
    std::weak_ptr<SequenceState> state_;
};

}  // namespace draug
