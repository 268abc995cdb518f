/*
 * Keeps the registry of live renderers that a frame walks, decides which may be drawn and caches
 * their world placement. Construction and destruction maintain the registry, with each object
 * storing its own index so that removal needs no search.
 */
#include "platform/render/Renderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace {

std::vector<Renderer*>& Renderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

unsigned nextSerial = 0;

}  // namespace

Renderer::Renderer() : serial_(nextSerial++) {
    auto& all = Renderers();
    registryIndex_ = static_cast<int>(all.size());
    all.push_back(this);
}

Renderer::~Renderer() {
    // Swap-remove: draw order comes from the serial, not from this list.
    auto& all = Renderers();
    const size_t i = static_cast<size_t>(registryIndex_);
    // Removing B from A, B, C moves C to index 1 and updates its stored index. For the last entry
    // this is a harmless self-assignment.
    all[i] = all.back();
    all[i]->registryIndex_ = registryIndex_;
    all.pop_back();
}

const std::vector<Renderer*>& Renderer::all() { return Renderers(); }

bool Renderer::visible() const {
    const GameObject* object = gameObject();
    if (!enabled() || !object || object->destroyed() || !object->activeInHierarchy()) return false;
    const Scene* s = object->scene();
    return s && (s == ActiveScene() || s == PersistentScene());
}

const Renderer::Placement& Renderer::placement() {
    const Transform* t = transform();
    if (!t) return placement_;
    const unsigned version = t->version();
    // Both are compared because a different transform could carry the same version number.
    if (version == placementVersion_ && placementTransform_ == t) return placement_;
    placementVersion_ = version;
    placementTransform_ = t;
    const Vector3 p = t->position();
    const Vector3 s = t->lossyScale();
    const float a = t->angle() * Mathf::Deg2Rad;
    const float c = std::cos(a), n = std::sin(a);
    placement_.origin = p.xy();
    // Axes carry rotation and scale together: 90 degrees with x scale 2 gives about (0, 2).
    placement_.xAxis = Vector2{c, n} * s.x;
    placement_.yAxis = Vector2{-n, c} * s.y;
    return placement_;
}
