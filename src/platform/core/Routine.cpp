/*
 * Runs coroutines as tasks kept in reusable slots. Start takes over a routine's frame, gives it a
 * slot and runs it at once up to its first wait; the wait awaiters write the clock and start time
 * into the task through the promise, and Update later resumes tasks whose wait has ended, in start
 * order. A nested routine shares its parent's task and passes control back when it finishes. Slots
 * carry a generation, so handles and order entries of a finished routine stop matching. The frames
 * themselves come from free lists sorted by size.
 */
#include "platform/core/Routine.h"

#include <deque>
#include <new>
#include <vector>

#include "platform/core/Time.h"

// One started routine: the outermost frame, the frame waiting right now and what it waits for.
struct RoutineTask {
    Routine::Handle root;
    // Differs from root while a nested routine waits: resuming goes straight to the innermost
    // frame.
    std::coroutine_handle<> current;
    const Component* owner = nullptr;
    uint32_t index = 0;
    // Goes up at each release, so a handle taken for an earlier routine in this slot no longer
    // matches.
    uint32_t generation = 0;
    bool used = false;
    bool resuming = false;  // inside resume(): destroying the frames must wait for it to suspend
    bool stopped = false;
    bool done = false;
    WaitClock clock = WaitClock::None;
    long startFrame = 0;
    double startTime = 0.0;
    float seconds = 0.0f;
};

namespace {

// ---- frame blocks -------------------------------------------------------------------------

constexpr std::size_t kBlockGranule = 64;
constexpr std::size_t kSizeClasses = 64;  // pooled frames up to 4 KiB; larger ones go to the heap

struct FreeBlock {
    FreeBlock* next;
};

// Plain data with constant initialisation: usable before and after any other static.
FreeBlock* freeBlocks[kSizeClasses] = {};
int heapBlocks = 0;

// Rounds up to whole granules: 1 to 64 bytes give class 1, 65 give 2, and 4032 give 63, the last
// pooled class.
std::size_t SizeClass(std::size_t size) { return (size + kBlockGranule - 1) / kBlockGranule; }

// ---- scheduler ----------------------------------------------------------------------------

struct OrderEntry {
    uint32_t index;
    uint32_t generation;
};

struct Scheduler {
    std::deque<RoutineTask> tasks;  // deque: tasks keep their address while others are added
    std::vector<uint32_t> freeSlots;
    std::vector<OrderEntry> order;  // start order, which is the order routines resume in
    // While set, order may grow but must not shrink, because Update walks it by index.
    bool updating = false;
};

Scheduler& S() {
    static Scheduler scheduler;
    return scheduler;
}

RoutineTask* Find(RoutineHandle handle) {
    Scheduler& s = S();
    if (!handle.valid() || handle.index >= s.tasks.size()) return nullptr;
    RoutineTask& task = s.tasks[handle.index];
    if (!task.used || task.generation != handle.generation) return nullptr;
    return &task;
}

bool Live(const RoutineTask& task) { return task.used && !task.stopped && !task.done; }

// Returns the slot to the free list, then destroys the frames (their destructors may start or
// stop routines, so the slot must already read as gone).
void Release(RoutineTask& task) {
    // Not const: the web build's coroutine handle destroys through a non-const member.
    Routine::Handle root = task.root;
    task.root = {};
    task.current = {};
    task.owner = nullptr;
    task.used = false;
    task.stopped = false;
    task.done = false;
    task.clock = WaitClock::None;
    ++task.generation;
    S().freeSlots.push_back(task.index);
    // A nested routine is held by the frame that awaits it, so destroying the root destroys the
    // whole chain.
    if (root) root.destroy();
}

void Resume(RoutineTask& task) {
    task.resuming = true;
    task.clock = WaitClock::None;
    task.current.resume();
    task.resuming = false;
    if (task.done || task.stopped) Release(task);
}

bool WaitEnded(const RoutineTask& task) {
    // Even a wait of 0 seconds begun in frame 10 does not end until frame 11.
    if (Time::frameCount() <= task.startFrame) return false;
    switch (task.clock) {
        case WaitClock::Frame: return true;
        // The small tolerance absorbs rounding: a 0.5 second wait begun at 2.0 also ends at
        // 2.4999995.
        case WaitClock::Game: return Time::time() - task.startTime >= task.seconds - 1e-6;
        case WaitClock::Real: return Time::unscaledTime() - task.startTime >= task.seconds - 1e-6;
        case WaitClock::None: return false;
    }
    return false;
}

void StopTask(RoutineTask& task) {
    if (!Live(task)) return;
    if (task.resuming) {
        task.stopped = true;  // freed by Resume once the frame suspends
        return;
    }
    Release(task);
}

void Compact() {
    Scheduler& s = S();
    std::erase_if(s.order, [&s](const OrderEntry& e) {
        const RoutineTask& task = s.tasks[e.index];
        return !task.used || task.generation != e.generation;
    });
}

void BeginWait(Routine::Handle h, WaitClock clock, double now, float seconds) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    task->current = h;
    task->clock = clock;
    task->startFrame = Time::frameCount();
    task->startTime = now;
    task->seconds = seconds;
}

}  // namespace

// ---- promise allocation -------------------------------------------------------------------

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t cls = SizeClass(size);
    if (cls >= kSizeClasses) return ::operator new(size);
    if (FreeBlock* block = freeBlocks[cls]) {
        freeBlocks[cls] = block->next;
        return block;
    }
    ++heapBlocks;
    // Takes the full class size, so a later frame of the same class fits: a 200-byte frame gets
    // 256 bytes.
    return ::operator new(cls* kBlockGranule);
}

void Routine::promise_type::operator delete(void* block, std::size_t size) noexcept {
    const std::size_t cls = SizeClass(size);
    if (cls >= kSizeClasses) {
        ::operator delete(block);
        return;
    }
    // The dead frame's own first bytes hold the list link, so the free list needs no memory of its
    // own.
    FreeBlock* free = static_cast<FreeBlock*>(block);
    free->next = freeBlocks[cls];
    freeBlocks[cls] = free;
}

// ---- Routine ------------------------------------------------------------------------------

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    // A nested routine hands control straight to its parent, within the same Resume. The outermost
    // one only marks its task done, and the no-op handle returns control to Resume, which then
    // releases the task.
    promise_type& promise = finished.promise();
    if (promise.continuation) return promise.continuation;
    if (promise.task) promise.task->done = true;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    // The child learns its task only now, so its own waits are recorded in the parent's slot.
    // Returning its handle starts it at once, without a frame's delay.
    promise_type& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    return handle_;
}

// ---- waits --------------------------------------------------------------------------------

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitClock::Game, Time::time(), seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitClock::Real, Time::unscaledTime(), seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { BeginWait(h, WaitClock::Frame, 0.0, 0.0f); }

// ---- scheduler API ------------------------------------------------------------------------

namespace Routines {

RoutineHandle Start(Component* owner, Routine routine) {
    const Routine::Handle h = routine.Release();
    if (!h) return {};
    Scheduler& s = S();
    if (!s.updating) Compact();
    uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(s.tasks.size());
        s.tasks.emplace_back().index = index;
    }
    RoutineTask& task = s.tasks[index];
    task.used = true;
    task.owner = owner;
    task.root = h;
    task.current = h;
    h.promise().task = &task;
    // Taken before Resume: a routine that ends without waiting is released there, and the slot's
    // generation has moved on by the time Start returns.
    const RoutineHandle handle{index, task.generation};
    // Listed before the first run, so routines it starts come after it in the order.
    s.order.push_back({index, task.generation});
    Resume(task);
    return handle;
}

void Stop(RoutineHandle handle) {
    if (RoutineTask* task = Find(handle)) StopTask(*task);
}

void StopOwner(const Component* owner) {
    // Null would match the routines started without an owner.
    if (!owner) return;
    Scheduler& s = S();
    // By index with the size read anew, since destroying frames may start routines and grow tasks.
    for (std::size_t i = 0; i < s.tasks.size(); ++i)
        if (s.tasks[i].owner == owner) StopTask(s.tasks[i]);
}

bool IsRunning(RoutineHandle handle) {
    const RoutineTask* task = Find(handle);
    return task && Live(*task);
}

void Update() {
    Scheduler& s = S();
    if (s.updating) return;
    s.updating = true;
    // Routines started during this pass are appended and cannot have a wait that ended yet.
    const std::size_t count = s.order.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a resumed routine may start others and make order reallocate.
        const OrderEntry entry = s.order[i];
        RoutineTask& task = s.tasks[entry.index];
        if (task.generation != entry.generation || !Live(task) || task.resuming) continue;
        if (WaitEnded(task)) Resume(task);
    }
    s.updating = false;
    Compact();
}

int Count() {
    int n = 0;
    for (const RoutineTask& task : S().tasks)
        if (Live(task)) ++n;
    return n;
}

void StopAll() {
    Scheduler& s = S();
    for (std::size_t i = 0; i < s.tasks.size(); ++i) StopTask(s.tasks[i]);
}

int FrameBlocks() { return heapBlocks; }

}  // namespace Routines
