// 1000 balls bouncing in a closed box (balls never touch balls): the full engine frame
// (fixed steps, contact dispatch, transform sync, draw-list build; no GPU) against the raw
// Box2D step of the same bodies. Prints the time ratio and heap allocations per frame.

#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "AllocCounter.h"
#include "FrameStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using FrameStats::Median;
using FrameStats::Percentile;

// The program runs a scene of bouncing balls through Engine::Frame, collecting a time per frame
// and the heap allocations of the whole measured stretch, then shuts the engine down and times a
// bare Box2D world holding the same walls and balls. StartPoint and LaunchVelocity feed both
// worlds, so ball i starts alike in each. The order in main matters: the scene must exist before
// Launch, and warm-up must be over before counting begins.
constexpr int kBalls = 1000;
constexpr float kHalfWidth = 3.15f;
constexpr float kHalfHeight = 5.0f;
constexpr float kRadius = 0.1f;
constexpr float kSpeed = 14.0f;
constexpr int kWarmupFrames = 120;
constexpr int kFrames = 600;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBallLayer = 8;
constexpr int kWallLayer = 10;

// Counts contacts, as a ball's hit handler would.
class HitCounter : public Component {
public:
    // Shared by all balls, and counting from the first contact, so the printed total includes the
    // warm-up frames.
    static inline long hits = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
};

// Spreads the balls over a fan of 97 directions: i = 0 gives -80 degrees, 48 gives 0, 96 gives 80,
// and ball 97 begins again at -80.
Vector2 LaunchVelocity(int i) {
    const float angle = -80.0f + 160.0f * static_cast<float>(i % 97) / 96.0f;
    return Mathf::UpRotated(angle) * kSpeed;
}

// Forty balls to a row. For 1000 balls x runs from -2.85 to 2.61 and y from -4.7 to 2.5, inside
// the walls. Neighbours are 0.14 apart and overlap at a diameter of 0.2, which does no harm
// because balls ignore balls.
Vector2 StartPoint(int i) {
    return {-kHalfWidth + 0.3f + static_cast<float>(i % 40) * 0.14f,
            -kHalfHeight + 0.3f + static_cast<float>(i / 40) * 0.3f};
}

void AddWalls(Scene& scene) {
    struct Wall {
        Vector2 pos;
        Vector2 size;
    };
    // Each wall is 1 thick and centred half a unit outside the field, so its inner face lies
    // exactly on the boundary. The extra 2 in length closes the corners: the side walls reach y =
    // 6, the outer face of the top wall.
    const Wall walls[] = {{{-kHalfWidth - 0.5f, 0}, {1.0f, 2 * kHalfHeight + 2}},
                          {{kHalfWidth + 0.5f, 0}, {1.0f, 2 * kHalfHeight + 2}},
                          {{0, kHalfHeight + 0.5f}, {2 * kHalfWidth + 2, 1.0f}},
                          {{0, -kHalfHeight - 0.5f}, {2 * kHalfWidth + 2, 1.0f}}};
    for (const Wall& w : walls) {
        GameObject* object = scene.CreateObject("Wall");
        object->layer(kWallLayer);
        object->transform()->position(w.pos);
        auto* box = object->AddComponent<BoxCollider2D>(w.size);
        box->sharedMaterial({0.0f, 1.0f});
    }
}

// The static is made on the first call and lives until the program ends, so the returned reference
// stays valid and all balls come from one template.
const Template& BallTemplate() {
    static const Template ball("Ball", [](GameObject& root) {
        root.layer(kBallLayer);
        root.tag = "Ball";
        auto* body = root.AddComponent<Rigidbody2D>();
        body->gravityScale(0.0f);
        body->isBullet(true);
        body->freezeRotation(true);
        root.AddComponent<CircleCollider2D>(kRadius)->sharedMaterial({0.0f, 1.0f});
        auto* sprite = root.AddComponent<SpriteRenderer>();
        sprite->sprite = LoadSprite("skin_Basic");
        root.transform()->localScale({0.32f, 0.32f, 1.0f});
        root.AddComponent<HitCounter>();
    });
    return ball;
}

void BuildBenchScene(Scene& scene) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 7.0f;
    AddWalls(scene);
    // Every ball is made once up front and reused, as the game's pools do.
    for (int i = 0; i < kBalls; ++i) scene.Instantiate(BallTemplate(), StartPoint(i), 0.0f);
}

void Launch() {
    int i = 0;
    // The index only advances on roots that have a body, so the camera and walls use up no
    // velocity. Ball i matches ball i of the raw world as long as roots() keeps creation order.
    for (GameObject* root : ActiveScene()->roots())
        if (auto* body = root->GetComponent<Rigidbody2D>()) body->velocity(LaunchVelocity(i++));
}

// The same bodies in a bare Box2D world, stepped at the engine's fixed rate.
double RawStepMedian() {
    b2World world({0.0f, 0.0f});
    // Takes half extents, so the numbers passed below are half the sizes in AddWalls: 6 here for
    // 12 there.
    auto addBox = [&](b2Vec2 pos, b2Vec2 half) {
        b2BodyDef def;
        def.position = pos;
        b2PolygonShape shape;
        shape.SetAsBox(half.x, half.y);
        b2FixtureDef fix;
        fix.shape = &shape;
        fix.friction = 0.0f;
        fix.restitution = 1.0f;
        fix.restitutionThreshold = 0.0f;
        fix.filter.categoryBits = 1u << kWallLayer;
        world.CreateBody(&def)->CreateFixture(&fix);
    };
    addBox({-kHalfWidth - 0.5f, 0}, {0.5f, kHalfHeight + 1});
    addBox({kHalfWidth + 0.5f, 0}, {0.5f, kHalfHeight + 1});
    addBox({0, kHalfHeight + 0.5f}, {kHalfWidth + 1, 0.5f});
    addBox({0, -kHalfHeight - 0.5f}, {kHalfWidth + 1, 0.5f});
    for (int i = 0; i < kBalls; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.bullet = true;
        def.fixedRotation = true;
        def.gravityScale = 0.0f;
        const Vector2 p = StartPoint(i);
        def.position = {p.x, p.y};
        const Vector2 v = LaunchVelocity(i);
        def.linearVelocity = {v.x, v.y};
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fix;
        fix.shape = &circle;
        fix.density = 1.0f;
        fix.friction = 0.0f;
        fix.restitution = 1.0f;
        fix.restitutionThreshold = 0.0f;
        fix.filter.categoryBits = 1u << kBallLayer;
        // Every bit but the ball layer's: ~(1 << 8) cut to 16 bits is 0xFEFF. Another ball's
        // category, 0x100, is masked out, while the wall's 0x400 passes.
        fix.filter.maskBits = static_cast<uint16_t>(~(1u << kBallLayer));
        world.CreateBody(&def)->CreateFixture(&fix);
    }
    // main calls this after Engine::Shutdown, so the step has to be readable without a running
    // engine.
    const float step = Time::fixedDeltaTime();
    // Adding a half rounds to the nearest whole number. With a step of 1/120 the quotient should
    // be 2, but a float result just under it would be cut to 1 and halve the raw work.
    const int stepsPerFrame = static_cast<int>(kFrame / step + 0.5f);
    for (int f = 0; f < kWarmupFrames; ++f)
        for (int s = 0; s < stepsPerFrame; ++s) world.Step(step, 8, 3);
    std::vector<double> times;
    // One sample is a whole frame's worth of steps, the same simulated time as one Engine::Frame.
    for (int f = 0; f < kFrames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int s = 0; s < stepsPerFrame; ++s) world.Step(step, 8, 3);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    return Median(times);
}

}  // namespace

int main() {
    Debug::SetQuiet(true);
    const auto dataDir = std::filesystem::temp_directory_path() / "salvo-engine-bench";
    EngineOptions options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = dataDir;
    if (!Engine::Init(options)) return 1;
    Physics2D::gravity({0.0f, 0.0f});
    Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
    SceneManager::Register("Bench", BuildBenchScene);
    SceneManager::LoadScene("Bench");
    // Runs between loading and launching because Launch finds the balls through the active scene.
    Engine::Frame(kFrame);
    Launch();

    for (int f = 0; f < kWarmupFrames; ++f) Engine::Frame(kFrame);
    std::vector<double> times;
    // Room for all samples in advance: a growing vector would allocate inside the counted stretch
    // and could set off the trap.
    times.reserve(kFrames);
    const long allocBefore = AllocCounter::Now();
    // Armed only now, after setup and warm-up, so the trap stops at an allocation made in the
    // measured frames.
    AllocCounter::trap = std::getenv("SALVO_ALLOC_TRAP") != nullptr;
    for (int f = 0; f < kFrames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        Engine::Frame(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    // Taken, and the trap disarmed, before shutdown and reporting, whose own allocations must not
    // count.
    const long allocs = AllocCounter::Now() - allocBefore;
    AllocCounter::trap = false;
    const long hits = HitCounter::hits;
    Engine::Shutdown();
    std::filesystem::remove_all(dataDir);

    const double raw = RawStepMedian();
    const double engine = Median(times);
    std::printf("engine_bench: %d balls, %d frames of 1/60 s, fixed step %.5f s\n", kBalls, kFrames,
                Time::fixedDeltaTime());
    // With 600 samples the p99 is element 594 of the sorted times, so five frames were slower or
    // equal.
    std::printf("  full engine frame   median %8.1f us   p99 %8.1f us\n", engine, Percentile(times, 0.99));
    std::printf("  raw Box2D steps     median %8.1f us\n", raw);
    std::printf("  ratio engine / raw  %.2f   (goal <= 1.5)\n", engine / raw);
    // An average over 600 frames: 600 allocations print as 1.00, but two print as 0.00. The trap
    // still catches those.
    std::printf("  heap allocations per frame in steady state: %.2f   (goal 0)\n",
                static_cast<double>(allocs) / kFrames);
    std::printf("  contacts dispatched: %ld\n", hits);
    return 0;
}
