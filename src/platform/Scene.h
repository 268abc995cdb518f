#pragma once
// A loaded scene: it owns its objects and runs their components in the engine's frame order.
// Free functions below mirror the engine we mimic: create, copy, destroy and find objects.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Template.h"

class Scene {
public:
    explicit Scene(std::string sceneName);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }

    // Creates an empty object (active) under parent, or at the root when parent is null.
    GameObject* CreateObject(std::string objectName, Transform* parent = nullptr);
    // Builds a copy of a template at a world position and angle (degrees).
    GameObject* Instantiate(const Template& source, const Vector3& position, float angle, Transform* parent = nullptr);
    // Builds a copy of a template keeping the template's own local placement.
    GameObject* Instantiate(const Template& source, Transform* parent = nullptr);

    // Marks the object and its children for destruction at the end of the frame.
    void Destroy(GameObject* object);
    // Moves a root object (with its children) into this scene; used for objects that outlive loads.
    void Adopt(GameObject* object);

    // Finds an object by a path of names from a root ("Canvas/HUD/Score"); inactive objects included.
    GameObject* Find(std::string_view path) const;
    // First component of a class on any object of the scene (active objects first).
    template <class T> T* FindObjectOfType(bool includeInactive = true) const;
    // Number of objects owned (for leak checks).
    size_t objectCount() const { return objects_.size(); }
    const std::vector<GameObject*>& roots() const { return roots_; }

    // Frame phases, called by the engine.
    void RunStart();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    // Runs Awake and OnEnable of everything built so far (end of a scene or template build).
    void WakeObject(GameObject* object);

private:
    friend class GameObject;
    friend class Transform;
    void Forget(GameObject* object);
    void CollectDestroy(GameObject* object);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> pendingDestroy_;
    bool runningPhase_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* inactiveHit = nullptr;
    for (const auto& object : objects_) {
        if (object->destroyed()) continue;
        if (T* t = object->GetComponent<T>()) {
            if (object->activeInHierarchy()) return t;
            if (!inactiveHit) inactiveHit = t;
        }
    }
    return includeInactive ? inactiveHit : nullptr;
}

// The scene being played (objects created during play go here) and the scene of objects
// kept across loads.
Scene* ActiveScene();
Scene* PersistentScene();

// Shortcuts on the active scene.
GameObject* CreateObject(std::string objectName, Transform* parent = nullptr);
GameObject* Instantiate(const Template& source, const Vector3& position, float angle, Transform* parent = nullptr);
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
// Destroys at the end of this frame, or after delay seconds of game time.
void Destroy(GameObject* object, float delay = 0.0f);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
// First component of a class in the active scene, then in the persistent scene.
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    if (Scene* s = ActiveScene())
        if (T* t = s->FindObjectOfType<T>(includeInactive)) return t;
    if (Scene* p = PersistentScene()) return p->FindObjectOfType<T>(includeInactive);
    return nullptr;
}
// Finds an object by path in the active scene, then in the persistent scene.
GameObject* FindObject(std::string_view path);
