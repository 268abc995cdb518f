#pragma once
// The aim object at the launch point. Every physics step it predicts the first ball's path
// against the field's boundary targets (never blocks): the straight leg to the first boundary,
// a dot at the bounce, and the reflected second leg. With the aim-help setting it also marks
// where along that path the first ball would first touch a block (a query; nothing moves).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class LineRenderer;
class Texture;
class Transform;

class GuideLine : public Component {
public:
    // Not used by the game.
    Texture* lineMat = nullptr;
    // The whole predicted path.
    LineRenderer* lr0 = nullptr;
    // The first leg, fading out.
    LineRenderer* lr1 = nullptr;
    // The second leg and a spare; both switched off at creation.
    LineRenderer* lr2 = nullptr;
    LineRenderer* lr3 = nullptr;
    // Total length of the predicted path, world units.
    float distance = 10.0f;
    // Boundary masks: left|top|right, top|left, top|right, left|right.
    int _mask0 = 0;
    int _mask1 = 0;
    int _mask2 = 0;
    int _mask3 = 0;
    // Mask chosen for the second ray in the latest step.
    int _hit2Mask = 0;
    // Not used by the game.
    float _triggerPos = 0.5f;
    // dots[0] marks the bounce point; dots[1] stays hidden.
    std::vector<Transform*> dots;
    // Mode changes leave the transparency ramps alone.
    bool isLine = false;
    // The prediction is not computed.
    bool isOff = false;
    // Path mode drawn: -1 none yet, 0 straight, 1 one bounce.
    int _modecount = -1;
    // Transparency ramp applied: -1 none yet, then 0 or 1.
    int _lineType = -1;
    // The aim help's mark: a ghost ball where the first ball would meet the first block.
    Transform* blockMark = nullptr;
    // Radius of the ball the aim help sweeps along the path, world units.
    float ballRadius = 0.1f;
    // Block layer the aim help looks for.
    int _blockMask = 0;

    // Switches lr2 and lr3 off, builds the masks and sets the point counts.
    void Awake() override;
    // Recomputes the prediction.
    void FixedUpdate() override;

    // Shows the drawn line and dots (the object's first child).
    void GuidelineOn();
    // Hides them.
    void GuidelineOff();
    // Casts the two rays and draws the path.
    void Predict();
    // Draws a straight path ending at dir (world point).
    void LineMode0(const Vector3& dir);
    // Draws a path bouncing at hit and ending at dir (world points).
    void LineMode1(const Vector3& hit, const Vector3& dir);
    // Applies transparency ramp 0 (fading straight line) or 1 (two legs).
    void LineColor(int type);
    // Places the aim help's mark on the first block a ball swept from o along u for d1, then
    // (when bent is set) from p1 along r1 for rem, would touch; hides it without one or with
    // the setting off. Returns whether a block was found.
    bool MarkBlock(Vector2 o, Vector2 u, float d1, bool bent, Vector2 p1, Vector2 r1, float rem);
};
