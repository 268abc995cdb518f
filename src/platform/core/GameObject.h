#pragma once
// A node of the scene: a transform, a name, a tag, a layer and a list of components.
// Objects are owned by their scene; everything else holds plain pointers.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class Scene;

class GameObject {
public:
    GameObject(std::string objectName, Scene* owner);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    // Physics and camera layer, 0..31.
    int layer() const { return layer_; }
    void layer(int value) {
        if (value == layer_) return;
        layer_ = value;
        ++layerEpoch_;
    }
    // Rises whenever any object's layer changes.
    static uint64_t layerEpoch() { return layerEpoch_; }

    // The object's transform (every object has one) and the scene that owns it.
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }

    // The object's own active flag, whatever its ancestors say.
    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active (cached until an object is shown, hidden or moved).
    bool activeInHierarchy() const;
    // Shows or hides the object; hiding stops the routines of its components.
    void SetActive(bool value);
    // True when the object carries this tag.
    bool CompareTag(std::string_view other) const { return tag == other; }
    // True once Destroy has been asked for; the object goes at the end of the frame.
    bool destroyed() const { return destroyRequested_; }

    // Adds a component built from args; it wakes at once unless the object is still being built.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // First component of a class on this object, or null.
    template <class T>
    T* GetComponent() const;
    // First component of a class on this object or below it (depth first), or null.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Appends every component of a class on this object and below it.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Every component of the object in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    Component* Attach(std::unique_ptr<Component> component);
    // True while this object, an ancestor or its scene is still being built.
    bool IsBuilding() const;
    // Awake, then OnEnable, for the active part of the subtree.
    void WakeTree();
    void AwakeTree();
    void EnableTree();
    // OnDisable and routine stop for the subtree that was active.
    void DisableTree();
    // Walks up the parents: active itself and every ancestor active.
    bool WalkActive() const;
    // Called on every change of an active flag or a parent: every cached activeInHierarchy is stale.
    static void HierarchyChanged() { ++hierarchyEpoch_; }
    static uint64_t hierarchyEpoch_;
    static inline uint64_t layerEpoch_ = 1;

    Scene* scene_;
    int layer_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool dying_ = false;     // OnDestroy has run; freed by the scene's flush
    bool building_ = false;  // under construction by a template or scene builder: wake later
    // Phases (Component's idle bits) in which no component of this object has anything to do,
    // Start meaning every component has started; a new component clears them.
    uint8_t idlePhases_ = 0;
    mutable bool activeCached_ = false;
    mutable uint64_t activeEpoch_ = 0;  // hierarchy epoch activeCached_ was read at (0: never)
};

inline bool GameObject::activeInHierarchy() const {
    if (activeEpoch_ != hierarchyEpoch_) {
        activeCached_ = WalkActive();
        activeEpoch_ = hierarchyEpoch_;
    }
    return activeCached_;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < transform_.childCount(); ++i)
        if (T* found = transform_.GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (int i = 0; i < transform_.childCount(); ++i)
        transform_.GetChild(i)->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
