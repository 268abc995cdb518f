#pragma once
// Base of every behaviour attached to a scene object. The engine calls the virtual
// hooks in its frame order; a component that does not override one costs one empty call.

#include <string_view>

#include "platform/core/Routine.h"

#include <cstdint>

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // The object this component is attached to, and its transform.
    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    // Disabled components get no Update calls; their routines keep running as the engine we mimic does.
    bool enabled() const { return enabled_; }
    void enabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Another component on the same object, or null.
    template <class T>
    T* GetComponent() const;

    // Runs the routine until its first wait, then once per frame after Update until it ends.
    // Refused (logged, invalid handle) while the object is inactive.
    RoutineHandle StartCoroutine(Routine routine);
    // Stops one routine of this component; a stopped or finished handle is ignored.
    void StopCoroutine(RoutineHandle handle);
    // Stops every routine this component started.
    void StopAllCoroutines();

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // The engine's own versions do nothing and note so: the frame then skips this component in
    // that phase (and an object whose every component has nothing to do there).
    virtual void Start() {}
    virtual void FixedUpdate() { idlePhases_ |= kIdleFixedUpdate; }
    virtual void Update() { idlePhases_ |= kIdleUpdate; }
    virtual void LateUpdate() { idlePhases_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics messages, dispatched after the physics step (never inside it).
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    // Phases whose engine version ran: the class has nothing to do there.
    static constexpr uint8_t kIdleStart = 1, kIdleFixedUpdate = 2, kIdleUpdate = 4, kIdleLateUpdate = 8;
    uint8_t idlePhases_ = 0;
};
