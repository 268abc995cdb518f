/*
 * Takes components through waking, enabling and disabling as an object is shown, hidden or given a
 * new component. Showing runs two passes over the subtree, AwakeTree then EnableTree; hiding runs
 * DisableTree alone. The awoken_ flag lets Awake run once, and enabledCalled_ pairs OnEnable with
 * OnDisable across repeated passes. WakeTree does nothing while IsBuilding holds, so it has to run
 * after the building flags are cleared.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

GameObject::GameObject(std::string objectName, Scene* owner)
    : name(std::move(objectName)), scene_(owner), transform_(this) {}

GameObject::~GameObject() { Scene::Forget(this); }

// Starts at 1 because activeEpoch_ starts at 0, so an object's first activeInHierarchy call walks
// its parents instead of trusting an unset cache.
uint64_t GameObject::hierarchyEpoch_ = 1;

bool GameObject::WalkActive() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

bool GameObject::IsBuilding() const {
    if (scene_ && scene_->building_) return true;
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject()->building_) return true;
    return false;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    // Read before the flag changes. Under a hidden parent both reads give false, so no callback
    // runs.
    const bool was = activeInHierarchy();
    activeSelf_ = value;
    // Must come before the second read, which would otherwise return the cached old state and skip
    // the callbacks.
    HierarchyChanged();
    const bool now = activeInHierarchy();
    if (was == now || IsBuilding()) return;
    if (now)
        WakeTree();
    else
        DisableTree();
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    idlePhases_ = 0;
    // The component keeps awoken_ false, so a later WakeTree still picks it up.
    if (IsBuilding() || !activeInHierarchy()) return c;
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled the component or hidden the object, so the state is tested afresh.
    if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    return c;
}

void GameObject::WakeTree() {
    if (IsBuilding() || !activeInHierarchy()) return;
    // Every Awake of the tree runs before any OnEnable, so OnEnable may rely on the
    // references other objects set up in their Awake.
    AwakeTree();
    EnableTree();
}

void GameObject::AwakeTree() {
    // Indices, not iterators: a callback may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Tested per component because an Awake may hide the object; the rest then wait for the
        // next WakeTree.
        if (!activeInHierarchy()) return;
        Component* c = components_[i].get();
        if (c->awoken_) continue;
        c->awoken_ = true;
        c->Awake();
    }
    for (int i = 0; i < transform_.childCount(); ++i) {
        GameObject* child = transform_.GetChild(i)->gameObject();
        if (child->activeSelf_) child->AwakeTree();
    }
}

void GameObject::EnableTree() {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy()) return;
        Component* c = components_[i].get();
        if (!c->awoken_ || !c->enabled_ || c->enabledCalled_) continue;
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    for (int i = 0; i < transform_.childCount(); ++i) {
        GameObject* child = transform_.GetChild(i)->gameObject();
        if (child->activeSelf_) child->EnableTree();
    }
}

void GameObject::DisableTree() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        // Outside the test above, so routines of a component that was not enabled stop too.
        Routines::StopOwner(c);
    }
    for (int i = 0; i < transform_.childCount(); ++i) {
        GameObject* child = transform_.GetChild(i)->gameObject();
        if (child->activeSelf_) child->DisableTree();
    }
}
