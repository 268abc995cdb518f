/*
 * Predicts the shot from this object's position along its up direction and draws it as one leg, or
 * as two when the ray meets a boundary. Each physics step casts up to two rays, hands the points
 * to LineMode0 or LineMode1, then has MarkBlock sweep a ball-sized circle along the same legs for
 * the first block. Awake must have built the masks before the first cast.
 */
#include "field/GuideLine.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/render/Gradient.h"
#include "platform/render/LineRenderer.h"
#include "profile/Comfort.h"

namespace {

void SetCount(LineRenderer* line, int count) {
    if (line) line->positionCount(count);
}

void Show(Transform* dot, bool value) {
    if (dot && dot->gameObject()->activeSelf() != value) dot->gameObject()->SetActive(value);
}

// The ramp's alpha keys with the first two replaced; a ramp with fewer keys gets them added.
std::vector<GradientAlphaKey> WithFirstAlphas(const Gradient& ramp, float start, float end) {
    std::vector<GradientAlphaKey> keys = ramp.alphaKeys();
    if (keys.size() < 2) keys.resize(2);
    keys[0] = {start, 0.0f};
    keys[1] = {end, 1.0f};
    return keys;
}

}  // namespace

void GuideLine::Awake() {
    if (lr2) lr2->enabled(false);
    if (lr3) lr3->enabled(false);
    const int left = LayerMask::GetMask({"RayTriggerL"});
    const int right = LayerMask::GetMask({"RayTriggerR"});
    const int top = LayerMask::GetMask({"RayTriggerT"});
    // One mask for each case of the second ray: all three sides, then all but the right, all but
    // the left and all but the top.
    _mask0 = left | top | right;
    _mask1 = top | left;
    _mask2 = top | right;
    _mask3 = left | right;
    _blockMask = LayerMask::GetMask({"Block"});
    SetCount(lr0, 4);
    SetCount(lr1, 2);
    SetCount(lr2, 2);
    SetCount(lr3, 2);
}

void GuideLine::FixedUpdate() {
    if (!isOff) Predict();
}

void GuideLine::GuidelineOn() {
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
}

void GuideLine::GuidelineOff() {
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
}

void GuideLine::Predict() {
    const Vector2 o = transform()->position().xy();
    const Vector2 u = transform()->up();
    const Vector2 far = o + u * distance;

    const RaycastHit2D hit = Physics2D::Raycast(o, u, distance, _mask0);
    if (!hit) {
        LineMode0(far);
        MarkBlock(o, u, distance, false, {}, {}, 0.0f);
        return;
    }
    const Vector2 p1 = hit.point;
    const Vector2 r1 = Vector2::Reflect(p1 - o, hit.normal);
    // The bounce gets what is left of the total length: with a distance of 10 and a hit 4 away, 6
    // remains.
    const float rem = distance - Vector2::Distance(o, p1);
    const Vector2 end1 = p1 + r1.normalized() * rem;

    const GameObject* target = hit.collider->gameObject();
    // The second ray starts on the side just hit, so that side is left out of its mask, or the ray
    // could hit it again at once. A top tagged Block keeps all three sides. Otherwise the sign of
    // x tells right from left, which relies on the field being centred on x = 0.
    if (target->name == "TriggerReal T")
        _hit2Mask = target->CompareTag("Block") ? _mask0 : _mask3;
    else
        _hit2Mask = p1.x > 0.0f ? _mask1 : _mask2;

    const RaycastHit2D hit2 = Physics2D::Raycast(p1, r1, rem, _hit2Mask);
    LineMode1(p1, hit2 ? hit2.point : end1);
    MarkBlock(o, u, Vector2::Distance(o, p1), true, p1, r1, hit2 ? hit2.distance : rem);
}

bool GuideLine::MarkBlock(Vector2 o, Vector2 u, float d1, bool bent, Vector2 p1, Vector2 r1, float rem) {
    if (!blockMark) return false;
    RaycastHit2D touch;
    if (Comfort::On(ComfortSetting::AimHelp) && _blockMask != 0) {
        // Pickups share the block layer but never stop a ball: only solid colliders count.
        const bool triggers = Physics2D::queriesHitTriggers();
        // This setting is global to the physics engine, so its old value is saved first and put
        // back after the casts for other queries.
        Physics2D::queriesHitTriggers(false);
        touch = Physics2D::CircleCast(o, ballRadius, u, d1, _blockMask);
        if (!touch && bent) touch = Physics2D::CircleCast(p1, ballRadius, r1, rem, _blockMask);
        Physics2D::queriesHitTriggers(triggers);
    }
    Show(blockMark, static_cast<bool>(touch));
    // The centroid is the circle's centre at contact, so the mark sits where the ball would be and
    // keeps its own z.
    if (touch) blockMark->position(Vector3{touch.centroid.x, touch.centroid.y, blockMark->position().z});
    return static_cast<bool>(touch);
}

void GuideLine::LineMode0(const Vector3& dir) {
    // Point counts and colours change only when the mode does. The counts must be set before the
    // positions, which index into them.
    if (_modecount != 0) {
        _modecount = 0;
        if (!isLine) LineColor(0);
        SetCount(lr0, 4);
        SetCount(lr1, 2);
        SetCount(lr2, 0);
        SetCount(lr3, 0);
    }
    for (Transform* dot : dots) Show(dot, false);
    const Vector3 o = transform()->position();
    if (lr0) {
        lr0->SetPosition(0, o);
        lr0->SetPosition(1, dir);
        lr0->SetPosition(2, dir);
        lr0->SetPosition(3, dir);
    }
    if (lr1) {
        lr1->SetPosition(0, o);
        lr1->SetPosition(1, dir);
    }
}

void GuideLine::LineMode1(const Vector3& hit, const Vector3& dir) {
    if (_modecount != 1) {
        _modecount = 1;
        if (!isLine) LineColor(1);
        SetCount(lr0, 3);
        SetCount(lr1, 2);
        SetCount(lr2, 2);
        SetCount(lr3, 0);
    }
    if (!dots.empty()) Show(dots[0], true);
    if (dots.size() > 1) Show(dots[1], false);
    const Vector3 o = transform()->position();
    if (lr0) {
        lr0->SetPosition(0, o);
        lr0->SetPosition(1, hit);
        lr0->SetPosition(2, dir);
    }
    if (!dots.empty() && dots[0]) dots[0]->position(hit);
    if (lr1) {
        lr1->SetPosition(0, o);
        lr1->SetPosition(1, hit);
    }
    if (lr2) {
        lr2->SetPosition(0, hit);
        lr2->SetPosition(1, dir);
    }
}

void GuideLine::LineColor(int type) {
    if (type == _lineType || !lr1) return;
    _lineType = type;
    Gradient first = lr1->colorGradient();
    // After a bounce the first leg runs from alpha 1 to 0.8 and the second from 0.8 to 0, so they
    // join without a step. A lone leg fades from 1 to 0.
    first.SetKeys(first.colorKeys(), WithFirstAlphas(first, 1.0f, type == 0 ? 0.0f : 0.8f));
    lr1->colorGradient(first);
    if (type != 1 || !lr2) return;
    Gradient second;
    second.SetKeys(first.colorKeys(), WithFirstAlphas(first, 0.8f, 0.0f));
    lr2->colorGradient(second);
}
