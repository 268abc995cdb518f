#pragma once
// Timed routines on C++20 coroutines. A routine is a function returning Routine that
// co_awaits WaitForSeconds, WaitForSecondsRealtime, NextFrame or another Routine.
// Routines are started on a component (Component::StartCoroutine) and resumed once per
// frame after Update. A wait of t seconds ends on the first later frame at which at least
// t seconds of its clock have passed.

#ifdef __EMSCRIPTEN__
#include "platform/core/Compat.h"
#else
#include <coroutine>
#endif
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

class Component;
struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
        // Frames come from a recycled block list: starting routines during play allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* block, std::size_t size) noexcept;
    };

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it to its end inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies one started routine; stale handles are safe to stop.
struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    explicit operator bool() const { return valid(); }
};

enum class WaitClock : uint8_t { None, Game, Real, Frame };

// Suspends for t seconds of game time (frozen while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends for t seconds of real time (runs on while the game is paused).
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

namespace Routines {
// Starts a routine owned by a component (Component::StartCoroutine forwards here).
RoutineHandle Start(Component* owner, Routine routine);
// Stops a routine; safe on stale handles and from inside the routine itself (which then
// runs on to its next wait, where its frames are destroyed without resuming again).
void Stop(RoutineHandle handle);
// Stops every routine a component owns.
void StopOwner(const Component* owner);
// True while the routine has neither finished nor been stopped.
bool IsRunning(RoutineHandle handle);
// Resumes every routine whose wait has ended (engine, once per frame after Update).
void Update();
// Number of routines running (tests and leak checks).
int Count();
// Coroutine frame blocks taken from the heap so far; finished frames are reused, so this
// stops rising once play has warmed up (tests and leak checks).
int FrameBlocks();
// Stops everything (engine shutdown, test teardown).
void StopAll();
}  // namespace Routines
