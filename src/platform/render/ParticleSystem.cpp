/*
 * Simulates and draws particles held in one fixed vector whose first alive_ entries are live.
 * Start and OnEnable may call Play, which resets the cycle and emits a burst; LateUpdate then
 * steps Simulate, which ages, moves and removes particles before emitting new ones. Draw turns
 * each live entry into a textured quad.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

namespace {
constexpr float kGravity = -9.81f;
}

ParticleSystem::ParticleSystem() { particles_.resize(100); }

// Keeps room for at least one particle; shrinking discards the live ones beyond the new end.
void ParticleSystem::maxParticles(int capacity) {
    particles_.resize(static_cast<size_t>(std::max(1, capacity)));
    alive_ = std::min(alive_, static_cast<int>(particles_.size()));
}

// The state must not be zero, since xorshift would then return zero for ever; SetSeed replaces a
// zero seed with 1.
float ParticleSystem::NextFloat() {
    // xorshift32: tiny, fast and plenty for sparks.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    if (!sprite) sprite = LoadSprite("soft_dot");
    // Different emitters start from different points of the sequence.
    SetSeed(0x2545F491u ^ (serial() * 0x9E3779B1u));
}

void ParticleSystem::Start() {
    started_ = true;
    // A Play called by hand before Start counts, so the effect does not burst twice.
    if (playOnAwake && !playedSinceEnable_) Play();
}

namespace {

float g_burstLifeScale = 1.0f;

}  // namespace

void ParticleSystem::BurstLifeScale(float scale) { g_burstLifeScale = std::clamp(scale, 0.1f, 1.0f); }

float ParticleSystem::BurstLifeScale() { return g_burstLifeScale; }

void ParticleSystem::OnEnable() {
    // On the first activation started_ is still false and the decision is left to Start.
    if (started_ && playOnAwake) Play();
}

void ParticleSystem::OnDisable() { playedSinceEnable_ = false; }

void ParticleSystem::Play() {
    playedSinceEnable_ = true;
    emitting_ = true;
    stopped_ = false;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    Emit(burstCount);
}

// isPlaying turns false at once, though Simulate goes on ageing the live particles.
void ParticleSystem::Stop() {
    emitting_ = false;
    stopped_ = true;
}

void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    const Vector2 origin = t ? t->position().xy() : Vector2{};
    const float baseAngle = t ? t->angle() : 0.0f;
    const int capacity = static_cast<int>(particles_.size());
    const float spread = std::clamp(spreadAngle, 0.0f, 180.0f);
    // When the buffer is full the rest of the request is dropped.
    for (int i = 0; i < count && alive_ < capacity; ++i) {
        Particle& p = particles_[static_cast<size_t>(alive_++)];
        const float angle = baseAngle + (NextFloat() * 2.0f - 1.0f) * spread;
        const Vector2 dir = Mathf::UpRotated(angle);
        const float speed = Mathf::Lerp(startSpeedMin, startSpeedMax, NextFloat());
        Vector2 offset{};
        if (emitRadius > 0.0f) {
            const float a = NextFloat() * 2.0f * Mathf::PI;
            // The square root spreads points evenly over the disc, as area grows with the radius
            // squared: a draw of 0.25 lands at half the radius.
            const float r = emitRadius * std::sqrt(NextFloat());
            offset = {std::cos(a) * r, std::sin(a) * r};
        }
        p.position = origin + offset;
        p.velocity = dir * speed;
        p.age = 0.0f;
        // The lower bound keeps the division by lifetime in Draw valid.
        p.lifetime = std::max(0.01f, loop ? startLifetime : startLifetime * g_burstLifeScale);
        p.size = Mathf::Lerp(startSizeMin, startSizeMax, NextFloat());
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Move the live particles first, so those born this step start at age zero.
    const Vector2 gravity{0.0f, kGravity * gravityModifier * seconds};
    for (int i = 0; i < alive_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that it is stepped too.
            // Draw order therefore isn't emission order.
            p = particles_[static_cast<size_t>(--alive_)];
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * seconds;
        ++i;
    }
    if (emitting_) {
        cycleTime_ += seconds;
        if (rateOverTime > 0.0f) {
            // The fraction carries over: at 10 per second and 0.016 second steps, the seventh step
            // reaches 1.12, emits one and keeps 0.12.
            rateCarry_ += rateOverTime * seconds;
            const int n = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (cycleTime_ >= duration) {
            if (loop && duration > 0.0f) {
                // Keeps the overshoot so cycles don't drift. A step across several cycles still
                // bursts once: 2.3 with duration 1 leaves 0.3.
                cycleTime_ = std::fmod(cycleTime_, duration);
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && alive_ == 0) stopped_ = true;
}

void ParticleSystem::LateUpdate() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Draw(DrawList& list, const CameraView& view) {
    if (alive_ == 0) return;
    const Sprite* s = sprite ? sprite : LoadSprite("soft_dot");
    const Rect uv = s->uv();
    DrawList::PackedVertex* vert = nullptr;
    int* idx = nullptr;
    const int base = list.Reserve(s->texture(), alive_ * 4, alive_ * 6, &vert, &idx);
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        const float life = p.age / p.lifetime;
        const Vector2 c = view.ToPixels(p.position);
        // Half the side in pixels: size 0.2 shrinking to 0.5 is 0.15 at mid-life, so 0.075 units
        // times ppu.
        const float half = p.size * Mathf::Lerp(1.0f, endSizeScale, life) * 0.5f * view.ppu;
        DrawList::PackedVertex proto{};
        DrawList::Pack(Color::Lerp(startColor, endColor, life), proto);
        DrawList::PackedVertex* q = vert + i * 4;
        const float xs[4] = {c.x - half, c.x + half, c.x + half, c.x - half};
        const float ys[4] = {c.y - half, c.y - half, c.y + half, c.y + half};
        const float us[4] = {uv.x, uv.x + uv.width, uv.x + uv.width, uv.x};
        const float vs[4] = {uv.y, uv.y, uv.y + uv.height, uv.y + uv.height};
        for (int k = 0; k < 4; ++k) {
            q[k] = proto;
            q[k].x = xs[k];
            q[k].y = ys[k];
            q[k].u = us[k];
            q[k].v = vs[k];
        }
        const int a = base + i * 4;
        // Two triangles share the diagonal from corner 0 to corner 2.
        const int tri[6] = {a, a + 1, a + 2, a, a + 2, a + 3};
        for (int k = 0; k < 6; ++k) idx[i * 6 + k] = tri[k];
    }
}
