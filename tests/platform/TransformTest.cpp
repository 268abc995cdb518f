/*
 * Checks how a scene's transforms behave in a hierarchy: world placement derived from local
 * values, reparenting, sibling order, change versions and activation. Each test builds a small
 * tree in the fixture's scene, sets local values, then compares what the transforms report with
 * figures worked out by hand. Table-driven tests loop over rows inside one scene, so objects from
 * earlier rows are still there when later rows run.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/core/Scene.h"
#include "support/ExpectedErrors.h"

namespace {

// Compares axis by axis with an absolute tolerance. EXPECT does not stop the test, so one call can
// report all three axes, each labelled with the failing row.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Rows fill this by position in braces, so reordering the fields would break the tables. The angle
// is in degrees.
struct Placement {
    Vector3 position;
    float angle;
    Vector3 scale;
};

// Writes local values only, so the result is relative to whatever parent the transform has.
void Place(Transform* t, const Placement& p) {
    t->localPosition(p.position);
    t->localAngle(p.angle);
    t->localScale(p.scale);
}

}  // namespace

class TransformTest : public ::testing::Test {
protected:
    Scene scene{"Transforms"};
    // With no parent the object becomes a scene root. GoogleTest builds a new fixture for each
    // test, so root order starts afresh every time.
    Transform* Make(const char* name, Transform* parent = nullptr) {
        return scene.CreateObject(name, parent)->transform();
    }
};

// Scale applies first, then rotation, then translation. In the "all three" row, (2, 1) scales to
// (1, 2), turns 180 degrees to (-1, -2), and moves by (10, -5) to (9, -7).
TEST_F(TransformTest, WorldPlacementComposesParentRotationAndScale) {
    struct Case {
        const char* what;
        Placement parent;
        Vector3 childLocal;
        Vector3 expectedWorld;
    };
    const Case cases[] = {
        {"translation only", {{1, 2, 0}, 0, {1, 1, 1}}, {3, 4, 0}, {4, 6, 0}},
        {"quarter turn ccw", {{0, 0, 0}, 90, {1, 1, 1}}, {1, 0, 0}, {0, 1, 0}},
        {"scale before rotation", {{0, 0, 0}, 90, {2, 3, 1}}, {1, 1, 0}, {-3, 2, 0}},
        {"all three", {{10, -5, 0}, 180, {0.5f, 2, 1}}, {2, 1, 0}, {9, -7, 0}},
        {"mirrored x", {{0, 0, 0}, 0, {-1, 1, 1}}, {2, 3, 0}, {-2, 3, 0}},
    };
    for (const Case& c : cases) {
        Transform* parent = Make("P");
        Place(parent, c.parent);
        Transform* child = Make("C", parent);
        child->localPosition(c.childLocal);
        ExpectNear(child->position(), c.expectedWorld, c.what);
        ExpectNear(parent->InverseTransformPoint(child->position()), c.childLocal, c.what);

        // Writing a world position back must land at the same local one.
        child->position(c.expectedWorld + Vector3{1, 1, 0});
        // The offset forces a real move; writing back the position already held would pass even if
        // the setter did nothing.
        ExpectNear(child->position(), c.expectedWorld + Vector3{1, 1, 0}, c.what);
    }
}

TEST_F(TransformTest, GrandchildAccumulatesTheWholeChain) {
    Transform* root = Make("Root");
    Place(root, {{1, 0, 0}, 90, {2, 2, 1}});
    Transform* mid = Make("Mid", root);
    Place(mid, {{1, 0, 0}, 90, {1, 1, 1}});
    Transform* leaf = Make("Leaf", mid);
    leaf->localPosition({1, 0, 0});

    // mid sits at (1, 2) facing 180; leaf is 1 unit along mid's x, scaled 2 by root.
    ExpectNear(mid->position(), {1, 2, 0}, "mid");
    ExpectNear(leaf->position(), {-1, 2, 0}, "leaf");
    EXPECT_NEAR(leaf->angle(), 180.0f, 1e-4f);
    ExpectNear(leaf->lossyScale(), {2, 2, 1}, "scale");
    EXPECT_NEAR(leaf->up().x, 0.0f, 1e-4f);
    EXPECT_NEAR(leaf->up().y, -1.0f, 1e-4f);
    EXPECT_NEAR(leaf->right().x, -1.0f, 1e-4f);

    // A world angle is stored relative to the parent chain: mid faces 180, so 45 becomes 45 - 180
    // = -135 locally.
    leaf->angle(45.0f);
    EXPECT_NEAR(leaf->localAngle(), -135.0f, 1e-4f);
    leaf->localAngle(-90.0f);
    EXPECT_NEAR(leaf->eulerAngles().z, 90.0f, 1e-4f) << "euler angles read in [0, 360)";
}

TEST_F(TransformTest, SetParentKeepsOrDropsTheWorldPlacement) {
    struct Case {
        const char* what;
        Placement from;
        Placement to;
    };
    // Rotation with uniform scale, or non-uniform scale without rotation: both have an exact local form.
    const Case cases[] = {
        {"rotated, uniform", {{1, 1, 0}, 30, {2, 2, 1}}, {{-4, 3, 0}, -75, {0.5f, 0.5f, 1}}},
        {"unrotated, stretched", {{0, 0, 0}, 0, {1, 3, 1}}, {{2, 2, 0}, 0, {4, 0.5f, 1}}},
        {"to a rotated root", {{5, 5, 0}, 0, {1, 1, 1}}, {{0, 0, 0}, 180, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        Transform* a = Make("A");
        Place(a, c.from);
        Transform* b = Make("B");
        Place(b, c.to);
        Transform* child = Make("Child", a);
        Place(child, {{1, 2, 0}, 10, {1, 1, 1}});
        const Vector3 worldPos = child->position();
        const float worldAngle = child->angle();
        const Vector3 worldScale = child->lossyScale();

        // By default the world placement is kept and the local values are recomputed. In the first
        // row the child faces 30 + 10 = 40, so under b its local angle must amount to 40 + 75 =
        // 115, and its local scale to 2 / 0.5 = 4.
        child->SetParent(b);
        EXPECT_EQ(child->parent(), b);
        ExpectNear(child->position(), worldPos, c.what);
        EXPECT_NEAR(child->angle(), worldAngle, 1e-3f) << c.what;
        ExpectNear(child->lossyScale(), worldScale, c.what);

        // Taken relative to b. Passing false must carry these same numbers over to a, letting the
        // world position change instead.
        const Vector3 local = child->localPosition();
        child->SetParent(a, false);
        ExpectNear(child->localPosition(), local, c.what);

        child->SetParent(nullptr);
        EXPECT_EQ(child->parent(), nullptr);
        EXPECT_EQ(scene.roots().back(), child->gameObject());
    }
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    ExpectLoggedError("SetParent refused");
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    Transform* c = Make("C", b);
    // Capture starts after the tree is built, so the count covers just the two refusals: one for a
    // descendant as parent, one for the transform itself.
    Debug::StartCapture();
    a->SetParent(c);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(Debug::CapturedLines().size(), 2u);
}

TEST_F(TransformTest, SiblingOrderCanBeRearranged) {
    Transform* parent = Make("Parent");
    Transform* a = Make("A", parent);
    Transform* b = Make("B", parent);
    Transform* c = Make("C", parent);
    auto order = [&] {
        std::string names;
        for (int i = 0; i < parent->childCount(); ++i) names += parent->GetChild(i)->gameObject()->name;
        return names;
    };
    EXPECT_EQ(order(), "ABC");
    a->SetAsLastSibling();
    EXPECT_EQ(order(), "BCA");
    c->SetAsFirstSibling();
    EXPECT_EQ(order(), "CBA");
    // The index counts positions after the move: taking C out of CBA leaves BA, and inserting at 1
    // gives BCA. An index past the end, like 99 below, means last.
    c->SetSiblingIndex(1);
    EXPECT_EQ(order(), "BCA");
    b->SetSiblingIndex(99);
    EXPECT_EQ(order(), "CAB");
    EXPECT_EQ(a->GetSiblingIndex(), 1);

    Transform* root2 = Make("Root2");
    EXPECT_EQ(root2->GetSiblingIndex(), 1);
    root2->SetAsFirstSibling();
    EXPECT_EQ(scene.roots().front(), root2->gameObject());
}

TEST_F(TransformTest, VersionRisesOnEveryChangeAlongTheChain) {
    Transform* root = Make("Root");
    Transform* busy = Make("Busy");
    Transform* child = Make("Child", root);
    // Each write differs from the one before, because repeating a value would not raise the
    // version. This gives Busy a longer history than Root.
    for (int i = 0; i < 10; ++i) busy->localPosition({static_cast<float>(i + 1), 0, 0});

    unsigned last = child->version();
    // Moves the baseline forward on each call, so every step is compared with the one just before
    // it.
    auto rose = [&](const char* what) {
        const unsigned now = child->version();
        EXPECT_NE(now, last) << what;
        last = now;
    };
    root->localPosition({1, 0, 0});
    rose("parent moved");
    root->localAngle(5.0f);
    rose("parent turned");
    child->localScale({2, 2, 1});
    rose("own scale");
    child->SetParent(nullptr);
    rose("left a parent with history");
    child->SetParent(busy);
    rose("joined a parent with more history");
    const unsigned before = child->version();
    child->SetParent(root);
    EXPECT_GT(child->version(), before) << "moving to a parent with less history still rises";
    last = child->version();
    child->localPosition(child->localPosition());
    EXPECT_EQ(child->version(), last) << "writing the same value is not a change";
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesTheObject) {
    std::vector<std::string> log;
    Transform* hidden = Make("Hidden");
    hidden->gameObject()->SetActive(false);
    Transform* object = Make("Object");
    object->gameObject()->AddComponent<Probe>(&log, "o");
    object->SetParent(hidden);
    object->SetParent(nullptr);
    // Awake appears once: reparenting toggles only the enabled state, following the parent's
    // activity.
    EXPECT_EQ(log, (std::vector<std::string>{"o:Awake", "o:OnEnable", "o:OnDisable", "o:OnEnable"}));
}
