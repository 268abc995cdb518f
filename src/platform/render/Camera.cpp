/*
 * Keeps the list of live cameras and converts between world units and screen pixels. Both
 * conversions build a fresh CameraView from the transform and the current screen size, so moving
 * the camera or resizing needs no refresh call. The view's pixels run y down, so each conversion
 * flips y against the screen height.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"

namespace {

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
    auto& cams = Cameras();
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

const std::vector<Camera*>& Camera::all() { return Cameras(); }

bool Camera::isDrawing() const {
    const Scene* s = isActiveAndEnabled() ? gameObject()->scene() : nullptr;
    return s && (s == ActiveScene() || s == PersistentScene());
}

// With several matches the earliest created wins; depth plays no part.
Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->isDrawing() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::pixelsPerUnit() const {
    // The floor keeps the division finite for a zero or negative size. Size 5 on a 960 pixel high
    // screen gives 960 / 10 = 96 pixels per unit.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return static_cast<float>(Screen::height()) / (2.0f * size);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPixels) const {
    const CameraView v = CameraView::Of(*this);
    const float H = static_cast<float>(Screen::height());
    // From bottom-left screen pixels to the view's frame, then turn by the camera's angle.
    const float vx = (screenPixels.x - v.screenCentre.x) / v.ppu;
    const float vy = (screenPixels.y - (H - v.screenCentre.y)) / v.ppu;
    // Undoes the rotation in CameraView::ToPixels, so the signs here and there must change
    // together.
    const float wx = v.centre.x + vx * v.cosA - vy * v.sinA;
    const float wy = v.centre.y + vx * v.sinA + vy * v.cosA;
    const float z = transform() ? transform()->position().z : 0.0f;
    return {wx, wy, z + screenPixels.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const CameraView v = CameraView::Of(*this);
    const Vector2 p = v.ToPixels(world.xy());
    const float z = transform() ? transform()->position().z : 0.0f;
    // Subtracting the camera's z mirrors the addition in ScreenToWorldPoint, so a round trip keeps
    // z.
    return {p.x, static_cast<float>(Screen::height()) - p.y, world.z - z};
}

CameraView CameraView::Of(const Camera& camera) {
    CameraView v;
    if (const Transform* t = camera.transform()) {
        v.centre = t->position().xy();
        const float a = t->angle() * Mathf::Deg2Rad;
        v.cosA = std::cos(a);
        v.sinA = std::sin(a);
    }
    v.ppu = camera.pixelsPerUnit();
    v.screenCentre = {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
    v.cullingMask = camera.cullingMask;
    return v;
}
