#pragma once
// A loaded scene: it owns its objects and runs their components in the engine's frame order.
// Free functions below mirror the engine we mimic: create, copy, destroy and find objects.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"

class Scene {
public:
    explicit Scene(std::string sceneName);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Frees every object without callbacks; Unload first for a scene that was playing.
    ~Scene();

    // The name the scene was built under.
    const std::string& name() const { return name_; }

    // Creates an empty object (active) under parent, or at the root when parent is null; under a
    // parent of another scene the object belongs to that scene.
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
    template <class T>
    T* FindObjectOfType(bool includeInactive = true) const;
    // Number of objects owned (for leak checks).
    size_t objectCount() const;
    // Objects without a parent, in sibling order.
    const std::vector<GameObject*>& roots() const { return roots_; }

    // Frame phases, called by the engine.
    void RunStart();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Frees what Destroy marked (and delayed destroys that are due) after OnDisable and OnDestroy.
    void FlushDestroyed();
    // Runs Awake and OnEnable of everything built so far (end of a scene or template build).
    void WakeObject(GameObject* object);
    // Destroys every object with its callbacks (a scene being replaced or shut down).
    void Unload();

private:
    friend class GameObject;
    friend class Transform;
    friend class Template;
    friend class SceneManager;
    enum class Phase { Start, FixedUpdate, Update, LateUpdate };
    void RunPhase(Phase phase);
    GameObject* BuildFromTemplate(const Template& source, Transform* parent);
    // Moves the objects of a subtree from their scene into this one.
    void TakeOwnership(GameObject* root);
    // Calls OnDisable and OnDestroy for a marked subtree and stops what runs on it.
    void FinishTree(GameObject* object);
    // Frees every object whose OnDestroy has run.
    void ReleaseDying();
    void RunDelayedDestroys();
    // Drops a delayed destroy of an object that is being freed.
    static void Forget(const GameObject* object);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // slots may be null during a phase
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> dying_;
    bool pendingDestroy_ = false;
    bool runningPhase_ = false;
    bool building_ = false;  // held: filled by a builder, nothing wakes or runs yet
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* inactiveHit = nullptr;
    for (const auto& object : objects_) {
        if (!object || object->destroyed()) continue;
        if (T* t = object->GetComponent<T>()) {
            if (object->activeInHierarchy()) return t;
            if (!inactiveHit) inactiveHit = t;
        }
    }
    return includeInactive ? inactiveHit : nullptr;
}

// The scene being played (objects created during play go here; while a scene builder runs,
// the scene it builds), or null before the engine starts.
Scene* ActiveScene();
// The scene of objects kept across loads ("DontDestroyOnLoad"), or null before the engine starts.
Scene* PersistentScene();

// Shortcuts on the active scene (or on the parent's scene when a parent is given).
GameObject* CreateObject(std::string objectName, Transform* parent = nullptr);
GameObject* Instantiate(const Template& source, const Vector3& position, float angle, Transform* parent = nullptr);
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
// Destroys at the end of this frame, or after delay seconds of game time.
void Destroy(GameObject* object, float delay = 0.0f);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
// First component of a class in the active scene, then in the persistent scene.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    if (Scene* s = ActiveScene())
        if (T* t = s->FindObjectOfType<T>(includeInactive)) return t;
    if (Scene* p = PersistentScene()) return p->FindObjectOfType<T>(includeInactive);
    return nullptr;
}
// Finds an object by path in the active scene, then in the persistent scene.
GameObject* FindObject(std::string_view path);
