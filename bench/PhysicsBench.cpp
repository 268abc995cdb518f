// One physics step of a full volley: 1000 bullet balls that ignore each other, bouncing in a
// closed field among rows of blocks. The engine step is measured against the same scene built
// straight on Box2D with its own category filtering and no listener, the floor we can reach.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Two benchmarks step the same scene, one through the engine and one on a bare b2World. Statics
// and Balls describe the walls, blocks and launches as plain numbers, and each benchmark turns
// them into its own bodies, runs 60 untimed steps and then times single steps. A change to
// material, filtering or body flags on one side has to be repeated on the other, or the two
// figures stop being comparable.
constexpr float kStep = 1.0f / 120.0f;
constexpr float kHalfWidth = 3.0f;
constexpr float kHalfHeight = 5.0f;
constexpr float kBallRadius = 0.08f;
// At 120 steps a second a ball covers 20 / 120 = 0.167 a step, more than its diameter of 0.16,
// which is why both scenes mark balls as bullets.
constexpr float kBallSpeed = 20.0f;
constexpr int kBallLayer = 8;
constexpr int kBlockLayer = 9;

// Centre and full size; the raw benchmark halves w and h for Box2D.
struct Placement {
    float x, y, w, h;
};

// Four walls and a 6 x 5 grid of blocks in the upper half.
std::vector<Placement> Statics() {
    std::vector<Placement> out = {
        {-kHalfWidth - 0.25f, 0.0f, 0.5f, 2.0f * kHalfHeight + 1.0f},
        {kHalfWidth + 0.25f, 0.0f, 0.5f, 2.0f * kHalfHeight + 1.0f},
        {0.0f, kHalfHeight + 0.25f, 2.0f * kHalfWidth + 1.0f, 0.5f},
        {0.0f, -kHalfHeight - 0.25f, 2.0f * kHalfWidth + 1.0f, 0.5f},
    };
    // Blocks sit at x -2.5 to 2.5 and y 0.8 to 4.0, which leaves gaps of 0.3 both ways, wide
    // enough for a ball of diameter 0.16 to pass.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col) out.push_back({-2.5f + col * 1.0f, 0.8f + row * 0.8f, 0.7f, 0.5f});
    return out;
}

struct Launch {
    float x, y, vx, vy;
};

std::vector<Launch> Balls(int count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-kHalfWidth + 0.2f, kHalfWidth - 0.2f);
    std::uniform_real_distribution<float> y(-kHalfHeight + 0.2f, 0.0f);
    std::uniform_real_distribution<float> a(0.2f, 2.9f);
    std::vector<Launch> out;
    for (int i = 0; i < count; ++i) {
        const float angle = a(rng);
        out.push_back({x(rng), y(rng), std::cos(angle) * kBallSpeed, std::sin(angle) * kBallSpeed});
    }
    return out;
}

void BM_EngineStep(benchmark::State& state) {
    Debug::SetQuiet(true);
    const auto dir = std::filesystem::temp_directory_path() / "salvo-physics-bench";
    EngineOptions options;
    options.headless = true;
    options.dataDir = dir;
    Engine::Init(options);
    Physics2D::gravity({0.0f, 0.0f});
    // The counterpart of the category and mask bits in the raw scene: balls meet walls and blocks
    // but not each other.
    Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
    const PhysicsMaterial2D bouncy{0.0f, 1.0f};
    for (const Placement& p : Statics()) {
        GameObject* go = CreateObject("Static");
        go->layer(kBlockLayer);
        go->transform()->position(Vector3{p.x, p.y, 0.0f});
        go->AddComponent<BoxCollider2D>(Vector2{p.w, p.h})->sharedMaterial(bouncy);
    }
    for (const Launch& l : Balls(static_cast<int>(state.range(0)))) {
        GameObject* go = CreateObject("Ball");
        go->layer(kBallLayer);
        go->transform()->position(Vector3{l.x, l.y, 0.0f});
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->gravityScale(0.0f);
        rb->freezeRotation(true);
        rb->isBullet(true);
        go->AddComponent<CircleCollider2D>(kBallRadius)->sharedMaterial(bouncy);
        rb->velocity({l.vx, l.vy});
    }
    // Sixty steps are half a second, in which a ball travels 10 units, the height of the field.
    for (int i = 0; i < 60; ++i) Physics2D::Step(kStep);  // settle into steady play

    for (auto _ : state) Physics2D::Step(kStep);

    // Read before Shutdown, while the engine's world still exists. Comparing it with the raw
    // benchmark's counter shows whether both carried a similar load.
    state.counters["contacts"] = static_cast<double>(Physics2D::World()->GetContactCount());
    Engine::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void BM_RawBox2DStep(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, 0.0f));
    for (const Placement& p : Statics()) {
        b2BodyDef def;
        def.position.Set(p.x, p.y);
        b2PolygonShape box;
        // SetAsBox takes half extents: a 0.7 x 0.5 block becomes 0.35 and 0.25.
        box.SetAsBox(p.w * 0.5f, p.h * 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.0f;
        fd.restitution = 1.0f;
        // Above zero, this threshold would make slow impacts lose their bounce, and balls would
        // gradually lose speed.
        fd.restitutionThreshold = 0.0f;
        fd.filter.categoryBits = 0x1;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    for (const Launch& l : Balls(static_cast<int>(state.range(0)))) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(l.x, l.y);
        def.linearVelocity.Set(l.vx, l.vy);
        def.bullet = true;
        def.fixedRotation = true;
        def.gravityScale = 0.0f;
        b2CircleShape circle;
        circle.m_radius = kBallRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.friction = 0.0f;
        fd.restitution = 1.0f;
        fd.restitutionThreshold = 0.0f;
        fd.filter.categoryBits = 0x2;
        // Box2D needs each fixture's mask to accept the other's category. Ball against ball gives
        // 0x1 & 0x2 = 0, so no contact is made; ball against block passes, as the block keeps the
        // default mask of all bits.
        fd.filter.maskBits = 0x1;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    for (int i = 0; i < 60; ++i) world.Step(kStep, 8, 3);

    for (auto _ : state) world.Step(kStep, 8, 3);

    state.counters["contacts"] = static_cast<double>(world.GetContactCount());
}

}  // namespace

// The argument is the number of balls, with the same three counts on both sides so that the rows
// pair up.
BENCHMARK(BM_EngineStep)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DStep)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
