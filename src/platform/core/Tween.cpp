#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Log.h"

namespace {

constexpr double kTimeEpsilon = 1e-6;
constexpr uint32_t kNoSlot = UINT32_MAX;

struct FloatAccess {
    std::function<float()> get;
    std::function<void(float)> set;
};
struct VectorAccess {
    std::function<Vector3()> get;
    std::function<void(const Vector3&)> set;
};
struct ColourAccess {
    std::function<Color()> get;
    std::function<void(const Color&)> set;
};
struct ValuesAccess {
    Tween::Getter get;
    Tween::Setter set;
};
// The caller's own functions are kept as given, so no wrapper is allocated per tween.
using Access = std::variant<std::monostate, FloatAccess, VectorAccess, ColourAccess, ValuesAccess>;

struct TweenSlot {
    Access access;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    TweenValue start;
    TweenValue end;
    TweenValue change;
    double elapsed = 0.0;       // seconds into the current loop
    double delayElapsed = 0.0;  // seconds waited of the delay
    float duration = 0.0f;
    float delay = 0.0f;
    float amplitude = -1.0f;
    float period = 0.0f;
    int count = 0;  // floats in the value (0 for a delayed call)
    int loops = 1;  // -1: endless
    int loopsDone = 0;
    uint32_t generation = 0;
    uint32_t index = 0;   // place in Tweens::slots
    uint64_t serial = 0;  // creation order: passes skip tweens created while they run
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    bool physics = false;  // advanced by UpdatePhysics, not by UpdateAll
    bool stepped = false;  // has had its first step
    bool started = false;  // delay over, start value captured
    bool live = false;     // neither completed nor killed
    bool used = false;     // slot taken (a dead slot keeps its functions until it is swept)
};

struct Tweens {
    std::deque<TweenSlot> slots;  // deque: a slot keeps its address while callbacks add tweens
    std::vector<uint32_t> freeSlots;
    // Target of each live slot (null otherwise), packed so a kill by target scans a few cache lines.
    std::vector<const void*> liveTargets;
    std::vector<uint32_t> dead;  // slots stopped since the last sweep
    // Live targeted slots of each target, lowest index first: a kill by target visits only its own.
    std::vector<uint32_t> nextOfTarget;  // per slot: the next slot of the same target, or kNoSlot
    std::vector<uint32_t> prevOfTarget;  // per slot: the previous one, or kNoSlot
    // Open-addressed table (linear probing, power-of-two size, at most half full) of the first
    // slot of each target; it grows only when slots are added.
    std::vector<const void*> tableTargets;
    std::vector<uint32_t> tableFirst;
    // (slot, serial) of every tween in the order it was made; the finished leave after each pass.
    std::vector<std::pair<uint32_t, uint64_t>> order;
    uint32_t reach = 0;   // one past the highest slot ever taken: passes stop there
    uint64_t serial = 0;  // serial of the newest tween
    int depth = 0;        // kill calls in progress; callbacks may be running
    bool updating = false;
    bool deadPending = false;
};

Tweens& T() {
    static Tweens tweens;
    return tweens;
}

std::size_t Home(const void* target, std::size_t mask) {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// The table position of a target, or of the empty place where it would go.
std::size_t Place(const Tweens& w, const void* target) {
    const std::size_t mask = w.tableTargets.size() - 1;
    std::size_t i = Home(target, mask);
    while (w.tableTargets[i] && w.tableTargets[i] != target) i = (i + 1) & mask;
    return i;
}

uint32_t FirstOfTarget(const Tweens& w, const void* target) {
    if (w.tableTargets.empty()) return kNoSlot;
    const std::size_t i = Place(w, target);
    return w.tableTargets[i] ? w.tableFirst[i] : kNoSlot;
}

void SetFirst(Tweens& w, const void* target, uint32_t first) {
    std::size_t i = Place(w, target);
    if (first != kNoSlot) {
        w.tableTargets[i] = target;
        w.tableFirst[i] = first;
        return;
    }
    // Removal: entries after the hole that probed past it move back into it.
    const std::size_t mask = w.tableTargets.size() - 1;
    w.tableTargets[i] = nullptr;
    for (std::size_t j = (i + 1) & mask; w.tableTargets[j]; j = (j + 1) & mask) {
        const std::size_t home = Home(w.tableTargets[j], mask);
        if (((j - home) & mask) < ((j - i) & mask)) continue;
        w.tableTargets[i] = w.tableTargets[j];
        w.tableFirst[i] = w.tableFirst[j];
        w.tableTargets[j] = nullptr;
        i = j;
    }
}

// Keeps the table at most half full for slotCount slots (a new table is filled again).
void GrowTable(Tweens& w, std::size_t slotCount) {
    if (w.tableTargets.size() >= 2 * slotCount && !w.tableTargets.empty()) return;
    std::size_t size = 64;
    while (size < 2 * slotCount) size *= 2;
    std::vector<const void*> oldTargets(size, nullptr);
    std::vector<uint32_t> oldFirst(size, kNoSlot);
    oldTargets.swap(w.tableTargets);
    oldFirst.swap(w.tableFirst);
    for (std::size_t i = 0; i < oldTargets.size(); ++i)
        if (oldTargets[i]) SetFirst(w, oldTargets[i], oldFirst[i]);
}

// Adds a slot to its target's list, in index order.
void Link(Tweens& w, uint32_t index, const void* target) {
    uint32_t prev = kNoSlot;
    uint32_t next = FirstOfTarget(w, target);
    while (next != kNoSlot && next < index) {
        prev = next;
        next = w.nextOfTarget[next];
    }
    w.prevOfTarget[index] = prev;
    w.nextOfTarget[index] = next;
    if (next != kNoSlot) w.prevOfTarget[next] = index;
    if (prev != kNoSlot)
        w.nextOfTarget[prev] = index;
    else
        SetFirst(w, target, index);
}

void Unlink(Tweens& w, uint32_t index, const void* target) {
    const uint32_t prev = w.prevOfTarget[index];
    const uint32_t next = w.nextOfTarget[index];
    if (next != kNoSlot) w.prevOfTarget[next] = prev;
    if (prev != kNoSlot)
        w.nextOfTarget[prev] = next;
    else
        SetFirst(w, target, next);
    w.prevOfTarget[index] = w.nextOfTarget[index] = kNoSlot;
}

// Gives a live slot a target (null: none), keeping the index by target.
void Retarget(uint32_t index, const void* target) {
    Tweens& w = T();
    const void* old = w.liveTargets[index];
    if (old == target) return;
    if (old) Unlink(w, index, old);
    w.liveTargets[index] = target;
    if (target) Link(w, index, target);
}

// Room for slotCount slots in the per-slot lists, the table and the sweep's lists.
void GrowIndex(Tweens& w, std::size_t slotCount) {
    if (w.liveTargets.size() < slotCount) w.liveTargets.resize(slotCount, nullptr);
    if (w.nextOfTarget.size() < slotCount) w.nextOfTarget.resize(slotCount, kNoSlot);
    if (w.prevOfTarget.size() < slotCount) w.prevOfTarget.resize(slotCount, kNoSlot);
    GrowTable(w, slotCount);
    // Every slot may stop in one frame: the sweep's lists grow here, with the slots, and
    // never inside a later frame's sweep.
    const std::size_t room = std::max(slotCount, w.liveTargets.capacity());
    if (w.freeSlots.capacity() < slotCount) w.freeSlots.reserve(room);
    if (w.dead.capacity() < slotCount) w.dead.reserve(room);
}

// Dead slots give their functions back only when no callback can be running, so a callback
// that kills its own tween never destroys itself mid-call.
void Sweep() {
    Tweens& w = T();
    if (!w.deadPending || w.updating || w.depth > 0) return;
    w.deadPending = false;
    for (const uint32_t i : w.dead) {
        TweenSlot& s = w.slots[i];
        if (!s.used || s.live) continue;
        s.access = std::monostate{};
        s.onComplete = nullptr;
        s.onUpdate = nullptr;
        s.used = false;
        ++s.generation;
        w.freeSlots.push_back(i);
    }
    w.dead.clear();
}

// Stops a live slot; its functions go at the next sweep.
void Stop(TweenSlot& s) {
    Tweens& w = T();
    s.live = false;
    Retarget(s.index, nullptr);
    w.dead.push_back(s.index);
    w.deadPending = true;
}

struct KillScope {
    KillScope() { ++T().depth; }
    ~KillScope() {
        --T().depth;
        Sweep();
    }
    KillScope(const KillScope&) = delete;
    KillScope& operator=(const KillScope&) = delete;
};

TweenSlot* Lookup(uint32_t index, uint32_t generation) {
    Tweens& w = T();
    if (index >= w.slots.size()) return nullptr;
    TweenSlot& s = w.slots[index];
    return s.used && s.generation == generation ? &s : nullptr;
}

TweenSlot* LookupLive(uint32_t index, uint32_t generation) {
    TweenSlot* s = Lookup(index, generation);
    return s && s->live ? s : nullptr;
}

TweenValue ToValue(float f) { return {{f, 0, 0, 0}}; }
TweenValue ToValue(const Vector3& v) { return {{v.x, v.y, v.z, 0}}; }
TweenValue ToValue(const Color& c) { return {{c.r, c.g, c.b, c.a}}; }

TweenValue Read(const TweenSlot& s) {
    struct Reader {
        TweenValue operator()(std::monostate) const { return {}; }
        TweenValue operator()(const FloatAccess& a) const { return ToValue(a.get()); }
        TweenValue operator()(const VectorAccess& a) const { return ToValue(a.get()); }
        TweenValue operator()(const ColourAccess& a) const { return ToValue(a.get()); }
        TweenValue operator()(const ValuesAccess& a) const { return a.get(); }
    };
    return std::visit(Reader{}, s.access);
}

void Write(const TweenSlot& s, const TweenValue& value) {
    struct Writer {
        const TweenValue& value;
        void operator()(std::monostate) const {}
        void operator()(const FloatAccess& a) const { a.set(value.v[0]); }
        void operator()(const VectorAccess& a) const { a.set({value.v[0], value.v[1], value.v[2]}); }
        void operator()(const ColourAccess& a) const { a.set({value.v[0], value.v[1], value.v[2], value.v[3]}); }
        void operator()(const ValuesAccess& a) const { a.set(value); }
    };
    std::visit(Writer{value}, s.access);
}

// Captures the start value; a relative end becomes start + offset.
void Begin(TweenSlot& s) {
    s.started = true;
    if (s.count == 0) return;
    s.start = Read(s);
    for (int i = 0; i < s.count; ++i) {
        if (s.relative) s.end.v[i] += s.start.v[i];
        s.change.v[i] = s.end.v[i] - s.start.v[i];
    }
}

// Sets the value at t (0..1) of the current loop; yoyo loops of odd index play backwards.
void Apply(TweenSlot& s, float t) {
    if (s.count > 0) {
        const bool backwards = s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1;
        const float p = EaseValue(s.ease, backwards ? 1.0f - t : t, s.amplitude, s.period);
        TweenValue value;
        for (int i = 0; i < s.count; ++i) value.v[i] = s.start.v[i] + s.change.v[i] * p;
        Write(s, value);
    }
    if (s.onUpdate) s.onUpdate();
}

// Jumps to the end of the last loop, stops the tween and calls back.
void Finish(TweenSlot& s) {
    if (s.loops > 0 && s.loopsDone < s.loops - 1) {
        const int skipped = s.loops - 1 - s.loopsDone;
        if (s.loopType == LoopType::Incremental) {
            for (int i = 0; i < s.count; ++i) s.start.v[i] += s.change.v[i] * static_cast<float>(skipped);
        }
        s.loopsDone = s.loops - 1;
    }
    s.elapsed = s.duration;
    Apply(s, 1.0f);
    if (!s.live) return;  // killed by its own update callback
    Stop(s);
    if (s.onComplete) s.onComplete();
}

void Step(TweenSlot& s, double dt) {
    if (!s.stepped) {
        s.stepped = true;
        dt = 0.0;
    }
    if (!s.started) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay - kTimeEpsilon) return;
        dt = std::max(0.0, s.delayElapsed - s.delay);
        Begin(s);
        if (!s.live) return;  // a getter killed it
    }
    if (s.duration <= 0.0f) {
        Finish(s);
        return;
    }
    s.elapsed += dt;
    while (s.elapsed >= s.duration - kTimeEpsilon) {
        if (s.loops >= 0 && s.loopsDone + 1 >= s.loops) {
            Finish(s);
            return;
        }
        s.elapsed = std::max(0.0, s.elapsed - s.duration);
        ++s.loopsDone;
        if (s.loopType == LoopType::Incremental) {
            for (int i = 0; i < s.count; ++i) s.start.v[i] += s.change.v[i];
        }
    }
    Apply(s, static_cast<float>(s.elapsed / s.duration));
}

// Stops a live slot where it is, or (complete) jumps it to its end and calls back first.
void KillSlot(TweenSlot& s, bool complete) {
    if (!complete) {
        Stop(s);
        return;
    }
    if (!s.started) Begin(s);
    if (s.live) Finish(s);
}

float CheckedSeconds(float seconds, const char* what) {
    if (seconds >= 0.0f && std::isfinite(seconds)) return seconds;
    Debug::LogWarning(std::string(what) + ": duration must be a finite number of seconds >= 0; using 0");
    return 0.0f;
}

}  // namespace

// ---- handle -------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (TweenSlot* s = LookupLive(index_, generation_)) {
        s->ease = ease;
        s->amplitude = amplitude;
        s->period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenSlot* s = LookupLive(index_, generation_))
        s->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenSlot* s = LookupLive(index_, generation_)) {
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenSlot* s = LookupLive(index_, generation_);
    if (s && !s->started) s->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (TweenSlot* s = LookupLive(index_, generation_)) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetPhysics() {
    if (TweenSlot* s = LookupLive(index_, generation_)) {
        s->physics = true;
        // Made between two steps, it is a whole step along at the next one.
        s->stepped = true;
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (LookupLive(index_, generation_)) Retarget(index_, target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSlot* s = LookupLive(index_, generation_)) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenSlot* s = LookupLive(index_, generation_)) s->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenSlot* s = LookupLive(index_, generation_);
    if (!s) return;
    const KillScope scope;
    KillSlot(*s, complete);
}

bool Tween::IsActive() const { return LookupLive(index_, generation_) != nullptr; }

// ---- builders -----------------------------------------------------------------------------

namespace {

template <class A>
uint32_t NewSlot(A access, int count, const TweenValue& end, float seconds) {
    Tweens& w = T();
    uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(w.slots.size());
        w.slots.emplace_back();
        GrowIndex(w, w.slots.size());
    }
    TweenSlot& s = w.slots[index];
    const uint32_t generation = s.generation;
    s = TweenSlot{};
    s.generation = generation;
    s.index = index;
    w.reach = std::max(w.reach, index + 1);
    s.access = std::move(access);
    s.count = count;
    s.end = end;
    s.duration = seconds;
    s.serial = ++w.serial;
    s.used = true;
    s.live = true;
    w.order.emplace_back(index, s.serial);
    return index;
}

}  // namespace

Tween Tween::Values(int count, Getter get, Setter set, TweenValue end, float seconds) {
    if (count < 1 || count > 4 || !get || !set) {
        Debug::LogError("Tween::Values refused: needs 1 to 4 values, a getter and a setter");
        return {};
    }
    const uint32_t index =
        NewSlot(ValuesAccess{std::move(get), std::move(set)}, count, end, CheckedSeconds(seconds, "Tween::Values"));
    return Tween(index, T().slots[index].generation);
}

Tween Tween::Float(std::function<float()> get, std::function<void(float)> set, float end, float seconds) {
    if (!get || !set) {
        Debug::LogError("Tween::Float refused: needs a getter and a setter");
        return {};
    }
    const uint32_t index =
        NewSlot(FloatAccess{std::move(get), std::move(set)}, 1, ToValue(end), CheckedSeconds(seconds, "Tween::Float"));
    return Tween(index, T().slots[index].generation);
}

Tween Tween::Vector(std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 end, float seconds) {
    if (!get || !set) {
        Debug::LogError("Tween::Vector refused: needs a getter and a setter");
        return {};
    }
    const uint32_t index = NewSlot(VectorAccess{std::move(get), std::move(set)}, 3, ToValue(end),
                                   CheckedSeconds(seconds, "Tween::Vector"));
    return Tween(index, T().slots[index].generation);
}

Tween Tween::Colour(std::function<Color()> get, std::function<void(const Color&)> set, Color end, float seconds) {
    if (!get || !set) {
        Debug::LogError("Tween::Colour refused: needs a getter and a setter");
        return {};
    }
    const uint32_t index = NewSlot(ColourAccess{std::move(get), std::move(set)}, 4, ToValue(end),
                                   CheckedSeconds(seconds, "Tween::Colour"));
    return Tween(index, T().slots[index].generation);
}

Tween Tween::DelayedCall(float seconds, std::function<void()> callback) {
    const uint32_t index = NewSlot(std::monostate{}, 0, {}, CheckedSeconds(seconds, "Tween::DelayedCall"));
    TweenSlot& s = T().slots[index];
    s.onComplete = std::move(callback);
    return Tween(index, s.generation);
}

// ---- the whole set ------------------------------------------------------------------------

namespace {

// Steps the live tweens of one clock (the physics steps' or the frames') in the order they were
// made, not by slot (slots are reused): tweens that end in the same pass then call back in the
// order they began, as they would in passes of their own.
void StepInOrder(bool physics, float scaledSeconds, float unscaledSeconds) {
    Tweens& w = T();
    if (w.updating) return;
    w.updating = true;
    const uint64_t newest = w.serial;
    const std::size_t count = w.order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto [index, serial] = w.order[i];
        TweenSlot& s = w.slots[index];
        if (!s.live || s.serial != serial || serial > newest || s.physics != physics) continue;
        Step(s, s.unscaled ? unscaledSeconds : scaledSeconds);
    }
    // Once a frame is enough to drop the finished from the order.
    if (!physics) {
        std::erase_if(w.order, [&w](const std::pair<uint32_t, uint64_t>& entry) {
            const TweenSlot& s = w.slots[entry.first];
            return !s.live || s.serial != entry.second;
        });
    }
    w.updating = false;
    Sweep();
}

}  // namespace

void Tween::UpdateAll(float scaledSeconds, float unscaledSeconds) {
    StepInOrder(false, scaledSeconds, unscaledSeconds);
}

void Tween::UpdatePhysics(float stepSeconds) { StepInOrder(true, stepSeconds, stepSeconds); }

int Tween::ActiveCount() {
    int n = 0;
    const Tweens& w = T();
    for (uint32_t i = 0; i < w.reach; ++i)
        if (w.slots[i].live) ++n;
    return n;
}

void Tween::KillAll() {
    const KillScope scope;
    Tweens& w = T();
    for (uint32_t i = 0; i < w.reach; ++i)
        if (w.slots[i].live) Stop(w.slots[i]);
}

void Tween::Reserve(int count) {
    Tweens& w = T();
    const auto first = static_cast<uint32_t>(w.slots.size());
    if (count <= static_cast<int>(first)) return;
    const auto last = static_cast<uint32_t>(count);
    w.slots.resize(last);
    w.order.reserve(last);
    GrowIndex(w, last);
    // Handed out lowest index first, like slots made on demand.
    for (uint32_t i = last; i-- > first;) w.freeSlots.push_back(i);
}

int KillTweens(const void* target, bool complete) {
    if (!target) return 0;
    const KillScope scope;
    Tweens& w = T();
    int killed = 0;
    // Callbacks may start tweens on the same target; those are not the ones asked to stop.
    const uint64_t newest = w.serial;
    const uint32_t count = w.reach;
    // In index order; the list is read again after each kill, as its callbacks may change it.
    for (uint32_t i = FirstOfTarget(w, target); i != kNoSlot && i < count;) {
        TweenSlot& s = w.slots[i];
        if (!s.live || s.serial > newest) {
            i = w.nextOfTarget[i];
            continue;
        }
        ++killed;
        KillSlot(s, complete);
        const uint32_t done = i;
        for (i = FirstOfTarget(w, target); i != kNoSlot && i <= done;) i = w.nextOfTarget[i];
    }
    return killed;
}

bool IsTweening(const void* target) {
    if (!target) return false;
    return FirstOfTarget(T(), target) != kNoSlot;
}
