/*
 * Runs the physics layer inside a headless engine and checks messages, queries and motion. The
 * fixture starts a new engine for each test, turns gravity off and names three layers; Ball and
 * Box then build objects that carry a Recorder. Most tests place objects, advance time with
 * Frames, and compare the Recorder logs, positions and velocities with values worked out from the
 * geometry. Query tests call Raycast, CircleCast or OverlapPoint directly, often without running a
 * frame first. Layer names, the ignore matrix and the query switches are global to Physics2D, so
 * they must be set after Engine::Init.
 */
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/ExpectedErrors.h"
#include "support/TestDir.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Layer numbers are bit positions in a query mask, so kBall stands for 1 << 8.
constexpr int kBall = 8;
constexpr int kBlock = 9;
constexpr int kWall = 10;

// Writes down every physics message its object gets, as "kind:otherName".
struct Recorder : Component {
    std::vector<std::string> log;
    // Copies of the collisions, so a test can read their fields after the frames have run.
    std::vector<Collision2D> hits;
    std::function<void(Collider2D*)> onEnter;
    std::function<void(const Collision2D&)> onHit;

    void OnCollisionEnter2D(const Collision2D& c) override {
        // The entry is written before the callback runs, so the log holds it even when the
        // callback destroys or switches off an object.
        log.push_back("hit:" + c.gameObject->name);
        hits.push_back(c);
        if (onHit) onHit(c);
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        log.push_back("enter:" + other->gameObject()->name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay2D(Collider2D* other) override { log.push_back("stay:" + other->gameObject()->name); }
    void OnTriggerExit2D(Collider2D* other) override { log.push_back("exit:" + other->gameObject()->name); }

    int Count(const std::string& entry) const {
        int n = 0;
        // The comparison yields 0 or 1, so n grows by one for each exact match of the whole entry.
        for (const auto& e : log) n += e == entry;
        return n;
    }
    // The log with runs of the same entry folded into one.
    std::vector<std::string> Folded() const {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (out.empty() || out.back() != e) out.push_back(e);
        // For example enter, stay, stay, exit becomes enter, stay, exit. Only neighbours are
        // folded, so a second enter after an exit would still show.
        return out;
    }
};

// No friction and full restitution: a hit reverses the speed along the normal and leaves the speed
// along the surface alone.
const PhysicsMaterial2D kBouncy{0.0f, 1.0f};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before Options() is called, which hands this path to the engine.
        dir_ = TestDir("salvo-physics-");
        fs::create_directories(dir_);
        ASSERT_TRUE(Engine::Init(Options()));
        // Comes after Init because a new engine starts with a gravity of -9.81 and without these
        // layer names.
        Physics2D::gravity({0.0f, 0.0f});
        Physics2D::SetLayerName(kBall, "Ball");
        Physics2D::SetLayerName(kBlock, "Block");
        Physics2D::SetLayerName(kWall, "Wall");
    }

    void TearDown() override {
        // The engine is shut down before its data directory is removed. The error_code overload
        // keeps a failed removal from throwing out of the teardown.
        Engine::Shutdown();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    EngineOptions Options() const {
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir_;
        return o;
    }

    static void Frames(int count) {
        // Passes a fixed frame time, so the distance an object covers does not depend on how fast
        // the test machine runs.
        for (int i = 0; i < count; ++i) Engine::Frame(kFrame);
    }

    // A dynamic, continuous, weightless ball, as the game shoots them.
    static GameObject* Ball(const std::string& name, Vector2 at, float radius, Vector2 velocity,
                            PhysicsMaterial2D material = {}) {
        GameObject* go = CreateObject(name);
        go->layer(kBall);
        go->transform()->position(at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->gravityScale(0.0f);
        rb->isBullet(true);
        // Without rotation a contact cannot turn part of the ball's motion into spin, which keeps
        // the expected velocities simple.
        rb->freezeRotation(true);
        auto* c = go->AddComponent<CircleCollider2D>(radius);
        c->sharedMaterial(material);
        rb->velocity(velocity);
        go->AddComponent<Recorder>();
        return go;
    }

    // A static box (no rigidbody).
    static GameObject* Box(const std::string& name, Vector2 at, Vector2 size, int layer, bool trigger = false,
                           PhysicsMaterial2D material = {}) {
        GameObject* go = CreateObject(name);
        go->layer(layer);
        go->transform()->position(at);
        auto* c = go->AddComponent<BoxCollider2D>(size);
        c->isTrigger(trigger);
        c->sharedMaterial(material);
        go->AddComponent<Recorder>();
        return go;
    }

    // Relies on the Recorder that Ball and Box add. Objects made with CreateObject alone, such as
    // the paddles below, have none.
    static Recorder* Log(GameObject* go) { return go->GetComponent<Recorder>(); }
    static Rigidbody2D* Body(GameObject* go) { return go->GetComponent<Rigidbody2D>(); }
    static Vector2 Pos(GameObject* go) { return go->transform()->position().xy(); }

    fs::path dir_;
};

using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, TriggerEntersOnceStaysWhileOverlappingAndExitsOnBothSides) {
    // Ball and sensor overlap while the centre is between x = -0.6 and 0.6: half the box plus the
    // radius. The ball ends at x = 4, well clear of it, so the exit falls within the run.
    GameObject* ball = Ball("Ball", {-2.0f, 0.0f}, 0.1f, {6.0f, 0.0f});
    GameObject* sensor = Box("Sensor", {0.0f, 0.0f}, {1.0f, 1.0f}, kBlock, true);

    Frames(60);  // 6 units: in, through and out

    EXPECT_EQ(Log(ball)->Folded(), (Strings{"enter:Sensor", "stay:Sensor", "exit:Sensor"}));
    EXPECT_EQ(Log(sensor)->Folded(), (Strings{"enter:Ball", "stay:Ball", "exit:Ball"}));
    // About 1.2 units of overlap at 0.05 units per step.
    EXPECT_GT(Log(ball)->Count("stay:Sensor"), 15);
    // Both sides must get a stay for the same steps, so the counts match exactly even though the
    // number itself is only bounded.
    EXPECT_EQ(Log(ball)->Count("stay:Sensor"), Log(sensor)->Count("stay:Ball"));
    // A trigger does not deflect.
    EXPECT_NEAR(Body(ball)->velocity().x, 6.0f, 1e-4f);
    EXPECT_NEAR(Pos(ball).y, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, ContactBeginReportsPointNormalAndBodiesFromEachSide) {
    // The floor's top face is at y = 0.5, so the ball touches when its centre is at 0.75, after
    // 1.25 units or a quarter of a second. The remaining frames would reveal a repeated begin.
    GameObject* ball = Ball("Ball", {0.0f, 2.0f}, 0.25f, {0.0f, -5.0f});
    GameObject* floor = Box("Floor", {0.0f, 0.0f}, {4.0f, 1.0f}, kWall);

    Frames(60);

    ASSERT_EQ(Log(ball)->log, Strings{"hit:Floor"});  // no bounce, no second begin while resting
    ASSERT_EQ(Log(floor)->log, Strings{"hit:Ball"});
    const Collision2D& seenByBall = Log(ball)->hits[0];
    // Each receiver sees the pair from its own side: collider and rigidbody belong to the other
    // object, otherCollider and otherRigidbody to the receiver. The floor has no body, hence the
    // null.
    EXPECT_EQ(seenByBall.collider, floor->GetComponent<BoxCollider2D>());
    EXPECT_EQ(seenByBall.otherCollider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.otherRigidbody, Body(ball));
    EXPECT_NEAR(seenByBall.point.x, 0.0f, 0.02f);
    EXPECT_NEAR(seenByBall.point.y, 0.5f, 0.03f);
    EXPECT_NEAR(seenByBall.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(seenByBall.normal.y, 1.0f, 1e-4f);
    // The velocity is the other object's minus the receiver's: 0 - (-5) = 5 for the ball, and -5 -
    // 0 = -5 for the floor. The normal points towards the receiver, so it flips as well.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 5.0f, 0.1f);

    const Collision2D& seenByFloor = Log(floor)->hits[0];
    EXPECT_EQ(seenByFloor.rigidbody, Body(ball));
    EXPECT_EQ(seenByFloor.gameObject, ball);
    EXPECT_NEAR(seenByFloor.normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, -5.0f, 0.1f);

    EXPECT_NEAR(Pos(ball).y, 0.75f, 0.03f);  // resting on the top face
}

TEST_F(PhysicsTest, SwitchedOffColliderNeitherStopsNorReports) {
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        GameObject* ball = Ball("Ball", {-2.0f, 0.0f}, 0.1f, {6.0f, 0.0f}, kBouncy);
        GameObject* wall = Box("Wall", {0.0f, 0.0f}, {0.2f, 4.0f}, kWall, trigger, kBouncy);
        // Switched off before the first frame. The ball then covers its 6 units unhindered, from x
        // = -2 to 4, straight through the place where the wall stands.
        wall->GetComponent<BoxCollider2D>()->enabled(false);

        Frames(60);

        EXPECT_TRUE(Log(ball)->log.empty());
        EXPECT_TRUE(Log(wall)->log.empty());
        EXPECT_GT(Pos(ball).x, 3.0f);
        EXPECT_NEAR(Body(ball)->velocity().x, 6.0f, 1e-4f);
        Destroy(ball);
        Destroy(wall);
        // Gives the engine a frame after the destroys, before the next pass puts a new pair in the
        // same place.
        Frames(1);
    }
}

TEST_F(PhysicsTest, ColliderSwitchedOffByAHandlerDropsTheRestOfItsMessages) {
    // Two balls reach a pickup in the same step; the pickup takes the first and switches off.
    GameObject* first = Ball("First", {-1.0f, 0.2f}, 0.1f, {4.0f, 0.0f});
    // Mirrors the first ball across y = 0 with the same speed, so both reach the pickup's left
    // face after 0.4 units, in the same step.
    GameObject* second = Ball("Second", {-1.0f, -0.2f}, 0.1f, {4.0f, 0.0f});
    GameObject* pickup = Box("Pickup", {0.0f, 0.0f}, {1.0f, 1.0f}, kBlock, true);
    auto* pickupCollider = pickup->GetComponent<BoxCollider2D>();
    Log(pickup)->onEnter = [&](Collider2D*) { pickupCollider->enabled(false); };

    Frames(60);

    EXPECT_EQ(Log(pickup)->log.size(), 1u);
    // Which ball is reported first is left open, so the test adds up both logs and expects one
    // enter in total.
    const int entered = Log(first)->Count("enter:Pickup") + Log(second)->Count("enter:Pickup");
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Log(first)->Count("stay:Pickup") + Log(second)->Count("stay:Pickup"), 0);
    EXPECT_EQ(Log(first)->Count("exit:Pickup") + Log(second)->Count("exit:Pickup"), 0);

    // Switched back on, it reports again from a fresh start.
    GameObject* third = Ball("Third", {-1.0f, 0.0f}, 0.1f, {4.0f, 0.0f});
    Log(pickup)->onEnter = nullptr;
    pickupCollider->enabled(true);
    // Half a second at speed 4 takes the third ball from x = -1 to 1, past the overlap that ends
    // at 0.6. The handler had to be cleared first, or the pickup would switch off again on this
    // enter.
    Frames(30);
    EXPECT_EQ(Log(third)->Folded(), (Strings{"enter:Pickup", "stay:Pickup", "exit:Pickup"}));
}

TEST_F(PhysicsTest, HandlersMayDestroyAndStopObjectsDuringDispatch) {
    GameObject* ball = Ball("Ball", {-2.0f, 0.0f}, 0.1f, {8.0f, 0.0f}, kBouncy);
    GameObject* block = Box("Block", {0.0f, 0.0f}, {1.0f, 1.0f}, kBlock, false, kBouncy);
    GameObject* floor = Box("Floor", {-4.0f, 0.0f}, {0.5f, 4.0f}, kWall, true);
    // The block is destroyed from within its own message, while the dispatch that called it is
    // still running. The ball must still get its one hit and bounce back to the floor trigger on
    // the left.
    Log(block)->onHit = [&](const Collision2D&) { Destroy(block); };
    Log(floor)->onEnter = [&](Collider2D* other) {
        auto* rb = other->attachedRigidbody();
        rb->velocity({0.0f, 0.0f});
        other->gameObject()->SetActive(false);
    };

    Frames(90);

    EXPECT_EQ(Log(ball)->Count("hit:Block"), 1);
    // The ball is deactivated inside the enter handler, so neither a stay nor an exit may follow.
    EXPECT_EQ(Log(floor)->log, Strings{"enter:Ball"});
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_EQ(ActiveScene()->Find("Block"), nullptr);

    // Back from the pool at the launcher: at rest where it was put, then launched again.
    ball->transform()->position(Vector3{1.0f, 1.0f, 0.0f});
    ball->SetActive(true);
    EXPECT_EQ(Body(ball)->velocity(), (Vector2{0.0f, 0.0f}));
    Body(ball)->velocity({0.0f, 3.0f});
    Frames(30);
    EXPECT_NEAR(Pos(ball).x, 1.0f, 1e-4f);
    // Half a second at speed 3 adds 1.5 to the starting height of 1. An unchanged x shows that
    // nothing of the old sideways velocity came back.
    EXPECT_NEAR(Pos(ball).y, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, RaycastHonoursLayerMaskAndReportsTheSurface) {
    Box("Near", {2.0f, 0.0f}, {1.0f, 1.0f}, kBlock);
    Box("Far", {4.0f, 0.0f}, {1.0f, 1.0f}, kWall);
    Box("Sensor", {1.0f, 0.0f}, {0.2f, 1.0f}, kWall, true);
    struct Case {
        const char* name;
        int mask;
        float distance;
        bool hitTriggers;
        const char* expected;  // null: no hit
        float hitX;
    };
    // Expected x values are left faces: Near 2 - 0.5 = 1.5, Far 4 - 0.5 = 3.5, Sensor 1 - 0.1 =
    // 0.9. The sensor lies in front of both boxes, so it must be skipped whenever triggers are
    // off. A reach of 1.4 ends just short of Near.
    const Case cases[] = {
        {"both layers", LayerMask::GetMask({"Block", "Wall"}), 10.0f, false, "Near", 1.5f},
        {"far layer only", LayerMask::GetMask({"Wall"}), 10.0f, false, "Far", 3.5f},
        {"triggers hit", LayerMask::GetMask({"Wall"}), 10.0f, true, "Sensor", 0.9f},
        {"other layer", LayerMask::GetMask({"Ball"}), 10.0f, false, nullptr, 0.0f},
        {"too short", LayerMask::GetMask({"Block", "Wall"}), 1.4f, false, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics2D::queriesHitTriggers(c.hitTriggers);
        // The direction has length 2 on purpose: distances must still come out in world units, not
        // in multiples of that vector.
        const RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {2.0f, 0.0f}, c.distance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            // A miss has no collider to look at, so the checks below are skipped.
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.point.x, c.hitX, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
        EXPECT_NEAR(hit.distance, c.hitX, 1e-4f);
        // The fraction is the part of the allowed distance that was used, for example 1.5 / 10 =
        // 0.15 for Near.
        EXPECT_NEAR(hit.fraction, c.hitX / c.distance, 1e-5f);
    }
}

TEST_F(PhysicsTest, RaycastReportsTheFaceItMeetsAtAnAngle) {
    // The underside is at y = 4.5. The diagonal ray meets it at x = 4.5, inside the half width of
    // 5, after 4.5 * sqrt(2), about 6.36 units.
    Box("Top", {0.0f, 5.0f}, {10.0f, 1.0f}, kWall);
    const RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 1.0f}, 20.0f, LayerMask::GetMask({"Wall"}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.5f * std::sqrt(2.0f), 1e-3f);
    // The reflected guide continues from there.
    const Vector2 bounced = Vector2::Reflect(Vector2{1.0f, 1.0f}.normalized(), hit.normal);
    // The unit diagonal has y = sqrt(0.5), and reflecting it off a downward normal only turns that
    // sign round.
    EXPECT_NEAR(bounced.y, -std::sqrt(0.5f), 1e-5f);
}

TEST_F(PhysicsTest, QueriesStartingInsideAColliderReportItAtTheOrigin) {
    Box("Around", {0.0f, 0.0f}, {2.0f, 2.0f}, kWall);
    const int mask = LayerMask::GetMask({"Wall"});
    const RaycastHit2D inside = Physics2D::Raycast({0.2f, 0.0f}, {1.0f, 0.0f}, 5.0f, mask);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.fraction, 0.0f);
    EXPECT_EQ(inside.point, (Vector2{0.2f, 0.0f}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.0f}, mask), inside.collider);

    Physics2D::queriesStartInColliders(false);
    // With the switch off the same ray finds nothing at all: the face it leaves through does not
    // count as a hit.
    EXPECT_FALSE(Physics2D::Raycast({0.2f, 0.0f}, {1.0f, 0.0f}, 5.0f, mask));
}

TEST_F(PhysicsTest, CircleCastStopsWhereTheCircleTouches) {
    Box("Wall", {3.0f, 0.0f}, {1.0f, 4.0f}, kWall);
    const RaycastHit2D hit =
        Physics2D::CircleCast({0.0f, 0.0f}, 0.5f, {1.0f, 0.0f}, 10.0f, LayerMask::GetMask({"Wall"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    // The wall's left face is at 2.5, so a circle of radius 0.5 stops with its centre at 2. The
    // centroid is that centre, while the point lies on the wall.
    EXPECT_NEAR(hit.centroid.x, 2.0f, 0.02f);
    EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 2.0f, 0.02f);
    // The wall ends at y = 2 and the lowest part of this circle runs at 2.5, so it passes above.
    EXPECT_FALSE(Physics2D::CircleCast({0.0f, 3.0f}, 0.5f, {1.0f, 0.0f}, 10.0f, LayerMask::GetMask({"Wall"})));
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeverTouch) {
    Physics2D::IgnoreLayerCollision(kBall, kBall);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kBall, kBall));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kBall, kWall));

    GameObject* left = Ball("Left", {-1.0f, 0.0f}, 0.2f, {3.0f, 0.0f});
    GameObject* right = Ball("Right", {1.0f, 0.0f}, 0.2f, {-3.0f, 0.0f});
    GameObject* wall = Box("Wall", {3.0f, 0.0f}, {0.2f, 4.0f}, kWall);
    // The balls would meet at x = 0 after about 16 frames. Box2D counts a contact as soon as the
    // bounding boxes overlap, so a count of zero shows that the pair is filtered out before any
    // contact exists.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_EQ(Physics2D::World()->GetContactCount(), 0) << "frame " << i;  // not even a pair
    }
    EXPECT_TRUE(Log(left)->log.empty());
    EXPECT_NEAR(Body(right)->velocity().x, -3.0f, 1e-4f);

    // The matrix is read again when it changes: a ball no longer meets the wall.
    Physics2D::IgnoreLayerCollision(kBall, kWall);
    Frames(90);
    // Left was at x = 0.5 and moves another 4.5 units to about 5, beyond the wall at 3.
    EXPECT_GT(Pos(left).x, 4.0f);
    EXPECT_TRUE(Log(wall)->log.empty());

    // An object's layer decides, not the layer it was made on.
    GameObject* late = Ball("Late", {1.0f, 1.0f}, 0.2f, {3.0f, 0.0f});
    late->layer(kBlock);
    Frames(60);
    // The ball was made on the ball layer, which now ignores walls, and is stopped only because
    // its layer was changed afterwards.
    EXPECT_EQ(Log(late)->log, Strings{"hit:Wall"});
}

TEST_F(PhysicsTest, FastSmallBallDoesNotTunnelThroughAThinWall) {
    struct Case {
        float speed;
        float angleDegrees;
    };
    // At 120 steps a second, speed 100 covers about 0.83 units per step, far more than the 0.05
    // thickness of the wall. Checking only the end positions of a step would miss it.
    for (const Case c : {Case{30.0f, 0.0f}, Case{30.0f, 37.0f}, Case{100.0f, 0.0f}, Case{100.0f, -60.0f}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " angle " + std::to_string(c.angleDegrees));
        const float a = c.angleDegrees * Mathf::Deg2Rad;
        GameObject* ball = Ball("Ball", {0.0f, 0.0f}, 0.1f, Vector2{std::cos(a), std::sin(a)} * c.speed, kBouncy);
        GameObject* wall = Box("Wall", {2.0f, 0.0f}, {0.05f, 40.0f}, kWall, false, kBouncy);

        Frames(60);

        // The wall's near face is at 1.975, so the centre can get no further than about 1.875.
        EXPECT_LT(Pos(ball).x, 1.9f);
        EXPECT_EQ(Log(ball)->Count("hit:Wall"), 1);
        Destroy(ball);
        Destroy(wall);
        Frames(1);
    }
}

TEST_F(PhysicsTest, PerfectBounceWithoutFrictionKeepsSpeed) {
    // A closed 6 x 10 field, as the game plays in.
    Box("Left", {-3.25f, 0.0f}, {0.5f, 11.0f}, kWall, false, kBouncy);
    Box("Right", {3.25f, 0.0f}, {0.5f, 11.0f}, kWall, false, kBouncy);
    Box("Top", {0.0f, 5.25f}, {7.0f, 0.5f}, kWall, false, kBouncy);
    Box("Bottom", {0.0f, -5.25f}, {7.0f, 0.5f}, kWall, false, kBouncy);
    GameObject* ball = Ball("Ball", {0.0f, 0.0f}, 0.1f, Vector2{0.31f, 0.95f}.normalized() * 30.0f, kBouncy);

    Frames(600);

    // Ten seconds at speed 30 make 300 units of travel, about 16 side hits and 29 top or bottom
    // hits. The bound of 40 leaves some room.
    EXPECT_GT(Log(ball)->hits.size(), 40u);
    EXPECT_NEAR(Body(ball)->velocity().magnitude(), 30.0f, 0.3f);
    const Vector2 p = Pos(ball);
    EXPECT_LT(std::fabs(p.x), 3.0f);
    EXPECT_LT(std::fabs(p.y), 5.0f);
}

TEST_F(PhysicsTest, SlowGrazingBallStillBouncesOffAPerfectlyBouncyWall) {
    Box("Wall", {1.0f, 0.0f}, {0.2f, 40.0f}, kWall, false, kBouncy);
    // The gap is 0.1, closed after a third of a second at 0.3 units per second. Box2D by default
    // treats such slow approaches as inelastic, which would leave the ball sliding along the wall.
    GameObject* ball = Ball("Ball", {0.7f, 0.0f}, 0.1f, {0.3f, 8.0f}, kBouncy);
    Frames(120);
    EXPECT_NEAR(Body(ball)->velocity().x, -0.3f, 1e-3f);
}

TEST_F(PhysicsTest, StaticColliderFollowsItsMovingParent) {
    GameObject* row = CreateObject("Row");
    GameObject* block = Box("Block", {0.0f, 0.0f}, {1.0f, 1.0f}, kBlock);
    block->transform()->SetParent(row->transform());
    block->transform()->localPosition({2.0f, 3.0f, 0.0f});
    const int mask = LayerMask::GetMask({"Block"});
    Frames(1);
    ASSERT_TRUE(Physics2D::Raycast({0.0f, 3.0f}, {1.0f, 0.0f}, 10.0f, mask));

    row->transform()->position(Vector3{0.0f, -1.0f, 0.0f});  // the rows march down one line
    // No frame runs between the move and this query, so the query itself has to bring the collider
    // up to date. The block now spans y = 1.5 to 2.5.
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 3.0f}, {1.0f, 0.0f}, 10.0f, mask));
    const RaycastHit2D hit = Physics2D::Raycast({0.0f, 2.0f}, {1.0f, 0.0f}, 10.0f, mask);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);

    // A ball shot at the moved block bounces off where it is now.
    GameObject* ball = Ball("Ball", {-1.0f, 2.0f}, 0.1f, {5.0f, 0.0f}, kBouncy);
    Frames(60);
    EXPECT_EQ(Log(ball)->log, Strings{"hit:Block"});

    // Scaling the parent scales the shape.
    row->transform()->localScale({2.0f, 2.0f, 1.0f});
    // Neither a frame nor a query follows the scaling, so the change is pushed by hand before the
    // bounds are read. The centre becomes 2 * (2, 3) + (0, -1) = (4, 5).
    Physics2D::SyncTransforms();
    const Rect b = block->GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.width, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center().x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.center().y, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, DynamicBodyDrivesItsTransformAndTeleportsWhenTheGameMovesIt) {
    GameObject* ball = Ball("Ball", {0.0f, 0.0f}, 0.1f, {2.0f, 1.0f});
    Frames(60);
    EXPECT_NEAR(Pos(ball).x, 2.0f, 1e-3f);
    EXPECT_NEAR(Pos(ball).y, 1.0f, 1e-3f);

    ball->transform()->position(Vector3{-3.0f, 0.0f, 0.0f});
    Frames(30);
    // Moving the transform keeps the velocity: half a second at (2, 1) takes the ball from (-3, 0)
    // to (-2, 0.5).
    EXPECT_NEAR(Pos(ball).x, -2.0f, 1e-3f);
    EXPECT_NEAR(Pos(ball).y, 0.5f, 1e-3f);
    EXPECT_NEAR(Body(ball)->position().x, Pos(ball).x, 1e-5f);
}

TEST_F(PhysicsTest, RelativeImpulseIsTurnedByTheBodyAngle) {
    struct Case {
        float angle;
        Vector2 impulse;
        float mass;
        Vector2 velocity;
    };
    const Case cases[] = {
        {0.0f, {0.0f, 2.0f}, 1.0f, {0.0f, 2.0f}},
        {90.0f, {0.0f, 2.0f}, 1.0f, {-2.0f, 0.0f}},
        {-45.0f, {0.0f, 1.0f}, 0.5f, {std::sqrt(2.0f), std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        GameObject* shooter = CreateObject("Shooter");
        shooter->transform()->angle(c.angle);
        auto* rb = shooter->AddComponent<Rigidbody2D>();
        shooter->AddComponent<CircleCollider2D>(0.3f);
        rb->gravityScale(0.0f);
        // The mass must be set before the impulse, since the velocity gained is impulse / mass. At
        // -45 degrees an impulse of 1 turns to (0.707, 0.707), and a mass of 0.5 doubles it to
        // sqrt(2) on each axis.
        rb->mass(c.mass);
        rb->AddRelativeForce(c.impulse, ForceMode2D::Impulse);
        // Read without a step in between: an impulse changes the velocity at once.
        EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-4f);
        Destroy(shooter);
        Frames(1);
    }
}

TEST_F(PhysicsTest, CollidersJoinTheBodyWhicheverComponentComesFirst) {
    for (const bool colliderFirst : {true, false}) {
        SCOPED_TRACE(colliderFirst ? "collider first" : "body first");
        GameObject* go = CreateObject("Mover");
        Rigidbody2D* rb = nullptr;
        if (colliderFirst) go->AddComponent<CircleCollider2D>(0.5f);
        rb = go->AddComponent<Rigidbody2D>();
        if (!colliderFirst) go->AddComponent<CircleCollider2D>(0.5f);
        rb->gravityScale(0.0f);
        rb->mass(2.0f);
        auto* c = go->GetComponent<CircleCollider2D>();
        EXPECT_EQ(c->attachedRigidbody(), rb);
        // The mass set by the game must hold in the Box2D body too, instead of one worked out from
        // the circle's area, in either order of adding.
        EXPECT_FLOAT_EQ(rb->body()->GetMass(), 2.0f);

        rb->velocity({1.0f, 0.0f});
        Frames(60);
        EXPECT_NEAR(c->bounds().center().x, 1.0f, 1e-3f);
        Destroy(go);
        Frames(1);
    }
}

// Queries skip their sync while nothing moved; each kind of change must still reach them.
TEST_F(PhysicsTest, QueriesSeeEveryChangeMadeSinceTheLastOne) {
    GameObject* block = Box("Block", {2.0f, 0.0f}, {1.0f, 1.0f}, kBlock);
    const int blocks = LayerMask::GetMask({"Block"});
    const int walls = LayerMask::GetMask({"Wall"});
    auto hitX = [](int mask) {
        const RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, mask);
        // The ray starts at x = 0 and runs to the right, so -1 cannot be mistaken for a hit.
        return hit ? hit.point.x : -1.0f;
    };
    EXPECT_NEAR(hitX(blocks), 1.5f, 1e-4f);
    EXPECT_NEAR(hitX(blocks), 1.5f, 1e-4f);  // nothing changed in between

    block->transform()->position(Vector3{3.0f, 0.0f, 0.0f});
    EXPECT_NEAR(hitX(blocks), 2.5f, 1e-4f);
    block->transform()->localScale({2.0f, 1.0f, 1.0f});
    // Doubling the width moves the left face from 3 - 0.5 to 3 - 1.
    EXPECT_NEAR(hitX(blocks), 2.0f, 1e-4f);
    block->layer(kWall);
    EXPECT_FLOAT_EQ(hitX(blocks), -1.0f);
    EXPECT_NEAR(hitX(walls), 2.0f, 1e-4f);

    // A move asked for after a query still happens at the next step.
    GameObject* paddle = CreateObject("Paddle");
    paddle->layer(kBlock);
    paddle->transform()->position(Vector3{0.5f, 0.0f, 0.0f});
    auto* kinematic = paddle->AddComponent<Rigidbody2D>();
    kinematic->bodyType(RigidbodyType2D::Kinematic);
    paddle->AddComponent<BoxCollider2D>(Vector2{0.2f, 0.2f});
    kinematic->MovePosition({1.0f, 0.0f});
    EXPECT_NEAR(hitX(blocks), 0.4f, 1e-4f);  // the query sees it where it stands until the step
    // One step carries out the whole move: the paddle's centre goes from 0.5 to 1 and its left
    // face from 0.4 to 0.9.
    Physics2D::Step(1.0f / 120.0f);
    EXPECT_NEAR(hitX(blocks), 0.9f, 1e-4f);

    // A body the step moved is found where the step left it.
    GameObject* ball = Ball("Ball", {0.0f, 2.0f}, 0.1f, {0.0f, -12.0f});
    ball->layer(kBlock);
    // With the paddle inactive and the block moved to the wall layer, the ball is the only object
    // left for this mask.
    paddle->SetActive(false);
    Frames(10);
    const RaycastHit2D hit = Physics2D::Raycast({-1.0f, Pos(ball).y}, {1.0f, 0.0f}, 10.0f, blocks);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), ball);
}

TEST_F(PhysicsTest, KinematicMoveSweepsAndUnsimulatedBodiesStandStill) {
    GameObject* paddle = CreateObject("Paddle");
    auto* kinematic = paddle->AddComponent<Rigidbody2D>();
    kinematic->bodyType(RigidbodyType2D::Kinematic);
    paddle->AddComponent<BoxCollider2D>(Vector2{1.0f, 0.2f});
    kinematic->MovePosition({0.5f, 0.25f});
    Physics2D::Step(1.0f / 120.0f);
    EXPECT_NEAR(Pos(paddle).x, 0.5f, 1e-4f);
    EXPECT_NEAR(Pos(paddle).y, 0.25f, 1e-4f);
    // The body covers the distance within a single step, and its velocity must be back at zero
    // afterwards, or the paddle would drift on.
    EXPECT_EQ(kinematic->velocity(), (Vector2{0.0f, 0.0f}));  // the move does not keep it going

    GameObject* ball = Ball("Ball", {-2.0f, 3.0f}, 0.1f, {5.0f, 0.0f});
    Box("Wall", {0.0f, 3.0f}, {0.2f, 2.0f}, kWall);
    Body(ball)->simulated(false);
    Frames(60);
    EXPECT_EQ(Pos(ball), (Vector2{-2.0f, 3.0f}));
    Body(ball)->simulated(true);
    Frames(60);
    // No velocity is set again after switching back on, so reaching the wall shows that the ball
    // kept its speed of 5 while it stood still.
    EXPECT_EQ(Log(ball)->log, Strings{"hit:Wall"});
}

TEST_F(PhysicsTest, LayerNamesAndMasks) {
    ExpectLoggedError("Physics2D::SetLayerName");
    EXPECT_EQ(Physics2D::NameToLayer("Ball"), kBall);
    EXPECT_EQ(Physics2D::LayerToName(kWall), "Wall");
    EXPECT_EQ(Physics2D::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::GetMask({"Ball", "Wall"}), (1 << kBall) | (1 << kWall));

    Debug::StartCapture();
    // An unknown name adds no bits, while the known names in the list still count.
    EXPECT_EQ(LayerMask::GetMask({"Ball", "Nope"}), 1 << kBall);
    EXPECT_EQ(Physics2D::NameToLayer("Nope"), -1);
    // Layers are bits of a 32-bit mask, so 31 is the last valid number and 32 must be refused
    // without storing the name.
    Physics2D::SetLayerName(32, "Overflow");
    EXPECT_EQ(Physics2D::NameToLayer("Overflow"), -1);
    EXPECT_EQ(Debug::CapturedLines().size(), 2u);
}

TEST_F(PhysicsTest, ResetForgetsLayersAndSettings) {
    Physics2D::IgnoreLayerCollision(kBall, kBall);
    Physics2D::queriesHitTriggers(false);
    // Restarts the engine within the test, reusing the same directory. TearDown then shuts down
    // this second run.
    Engine::Shutdown();
    ASSERT_TRUE(Engine::Init(Options()));
    EXPECT_EQ(Physics2D::NameToLayer("Ball"), -1);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kBall, kBall));
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
    // SetUp had set gravity to zero, so finding -9.81 here shows that the restart brought the
    // default back.
    EXPECT_FLOAT_EQ(Physics2D::gravity().y, -9.81f);
}

}  // namespace
