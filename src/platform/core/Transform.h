#pragma once
// Position, rotation and scale of a scene object within its parent.
// World units for scene objects; canvas units (reference pixels) for objects under a Canvas.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // World position (world units).
    Vector3 position() const;
    void position(const Vector3& world);
    // Position relative to the parent (parent units, before the parent's rotation and scale).
    Vector3 localPosition() const { return localPosition_; }
    void localPosition(const Vector3& local);

    // World rotation about z, degrees counter-clockwise.
    float angle() const;
    void angle(float worldDegrees);
    // Rotation relative to the parent, degrees counter-clockwise.
    float localAngle() const { return localAngle_; }
    void localAngle(float degrees);
    // Euler angles as a vector, z in [0, 360) degrees; only z is used by a 2D game.
    Vector3 eulerAngles() const;
    void eulerAngles(const Vector3& e) { angle(e.z); }

    // Scale relative to the parent (factors per axis).
    Vector3 localScale() const { return localScale_; }
    void localScale(const Vector3& s);
    // Product of the scales from the root down to this transform.
    Vector3 lossyScale() const;

    // The object's local axes in world space (unit vectors).
    Vector2 up() const;
    Vector2 right() const;

    // Converts a point from this transform's local space to world space and back.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    // The parent transform, or null for a root of the scene.
    Transform* parent() const { return parent_; }
    // Re-parents (null: to the scene root); keeps the world position, angle and scale when
    // worldPositionStays. A parent in another scene moves the object into that scene.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    // Number of direct children, and the child at an index (0 .. childCount() - 1).
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
    // Finds a descendant by name or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    // Place among the siblings (the scene's roots for a root); later siblings draw on top.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True when this transform is other or lies below it.
    bool IsChildOf(const Transform* other) const;

    // The object this transform belongs to.
    GameObject* gameObject() const { return owner_; }
    // Rises on every change of this transform or of any ancestor; lets caches know they are stale.
    unsigned version() const {
        unsigned sum = 0;
        for (const Transform* t = this; t; t = t->parent_) sum += t->localVersion_;
        return sum;
    }
    // Rises on every change of any transform: a cache of many transforms that saw the same
    // count since it last agreed with them all is still up to date.
    static uint64_t changeCount() { return changeCount_; }

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    void Touch() {
        ++localVersion_;
        ++changeCount_;
    }
    static inline uint64_t changeCount_ = 0;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    float localAngle_ = 0.0f;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    unsigned localVersion_ = 0;
};
