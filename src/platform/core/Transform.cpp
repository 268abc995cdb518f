#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

Vector3 Rotate(const Vector3& v, float degrees) {
    if (degrees == 0.0f) return v;  // most objects never turn: no sine and cosine for them
    const Vector2 cs = Mathf::CosSinDeg(degrees);
    return {cs.x * v.x - cs.y * v.y, cs.y * v.x + cs.x * v.y, v.z};
}

template <class T>
int IndexOf(const std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Moves item to index while the others keep their order: in [a, b, c, d], moving a to 2 gives [b,
// c, a, d]. An index out of range is clamped, and an item not in the list changes nothing.
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    const int from = IndexOf(list, item);
    if (from < 0) return;
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < to)
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    else if (from > to)
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
}

// Division that maps a zero scale to zero instead of infinity.
float SafeDiv(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }

}  // namespace

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::position(const Vector3& world) {
    localPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::localPosition(const Vector3& local) {
    // Writing the same value leaves the version alone, so caches built on it stay valid.
    if (local == localPosition_) return;
    localPosition_ = local;
    Touch();
}

float Transform::angle() const { return parent_ ? parent_->angle() + localAngle_ : localAngle_; }

void Transform::angle(float worldDegrees) { localAngle(parent_ ? worldDegrees - parent_->angle() : worldDegrees); }

void Transform::localAngle(float degrees) {
    if (degrees == localAngle_) return;
    localAngle_ = degrees;
    Touch();
}

Vector3 Transform::eulerAngles() const {
    // fmod keeps the sign: -450 gives -90, which the next step lifts to 270.
    float z = std::fmod(angle(), 360.0f);
    if (z < 0.0f) z += 360.0f;
    return {0.0f, 0.0f, z};
}

void Transform::localScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    Touch();
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const Vector3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vector2 Transform::up() const { return Mathf::UpRotated(angle()); }

Vector2 Transform::right() const { return Mathf::CosSinDeg(angle()); }

// Scale first, then rotation, then offset, then the same in each ancestor. With scale 2, angle 90
// and position (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    const Vector3 inParent = Rotate(scaled, localAngle_) + localPosition_;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in the opposite order, starting from the root. An axis scaled to zero
// cannot be inverted and comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 v = Rotate(inParent - localPosition_, -localAngle_);
    return {SafeDiv(v.x, localScale_.x), SafeDiv(v.y, localScale_.y), SafeDiv(v.z, localScale_.z)};
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf also counts the transform itself, so this refuses self-parenting as well as a
    // cycle, which would make the upward walks endless.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent refused: '" + newParent->owner_->name + "' lies inside '" + owner_->name +
                        "' and cannot become its parent");
        return;
    }
    // World values, version and active state must be read before the detach, while the old chain
    // is still in place.
    const unsigned before = version();
    const bool wasActive = owner_->activeInHierarchy();
    const Vector3 worldPos = position();
    const float worldAngle = angle();
    const Vector3 worldScale = lossyScale();

    DetachFromParent();
    Scene* target = newParent ? newParent->owner_->scene_ : owner_->scene_;
    if (target != owner_->scene_) target->TakeOwnership(owner_);
    parent_ = newParent;
    GameObject::HierarchyChanged();
    if (parent_)
        parent_->children_.push_back(this);
    else
        owner_->scene_->roots_.push_back(owner_);

    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localAngle_ = parent_ ? worldAngle - parent_->angle() : worldAngle;
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    }
    // The new chain may sum lower than the old one; caches compare versions for equality.
    Touch();
    const unsigned after = version();
    // For example, before 10 and after 4 adds 7, giving 11, one above the old sum.
    if (after <= before) localVersion_ += before - after + 1;

    const bool nowActive = owner_->activeInHierarchy();
    if (wasActive == nowActive || owner_->IsBuilding()) return;
    if (nowActive)
        owner_->WakeTree();
    else
        owner_->DisableTree();
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
        GameObject::HierarchyChanged();
    } else {
        auto& list = owner_->scene_->roots_;
        list.erase(std::remove(list.begin(), list.end(), owner_), list.end());
    }
}

// Each name is matched against direct children only, one level per path part. An empty path gives
// null, and a trailing slash as in "a/" still finds a.
Transform* Transform::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Transform* child : children_) {
        if (child->owner_->name != head) continue;
        if (rest.empty()) return child;
        // Siblings may share a name; keep looking when one branch misses.
        if (Transform* found = child->Find(rest)) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    return parent_ ? IndexOf(parent_->children_, this) : IndexOf(owner_->scene_->roots_, owner_);
}

void Transform::SetSiblingIndex(int index) {
    if (parent_)
        MoveTo(parent_->children_, this, index);
    else
        MoveTo(owner_->scene_->roots_, owner_, index);
    // Sibling order counts as a change too, so caches see the version rise.
    Touch();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(parent_ ? parent_->childCount() - 1 : static_cast<int>(owner_->scene_->roots_.size()) - 1);
}
