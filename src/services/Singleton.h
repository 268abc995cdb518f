#pragma once
// Single instance of an app-wide manager: found in the loaded scenes or created on first use
// on its own object "(Singleton) <type>" that survives scene loads. Once the instance has
// been destroyed (the app shutting down) no new one is made for the rest of the run.

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace Singletons {
// Starts a new engine run: forgets the instances and quitting flags of the previous run
// (the engine can be restarted inside one process, as the tests do).
void BeginRun();
// Called by each Singleton<T> the first time it is used, so BeginRun can reset it.
void Track(void (*reset)());
// The class name of T, as the compiler spells it ("PlayManager").
template <class T>
constexpr std::string_view TypeName() {
    constexpr std::string_view pretty = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr size_t start = pretty.find(marker) + marker.size();
    constexpr size_t end = pretty.find_first_of(";]", start);
    return pretty.substr(start, end - start);
}
}  // namespace Singletons

template <class T>
class Singleton : public Component {
public:
    // The single instance, found or created; null once it was destroyed or with no scene running.
    static T* Instance();
    // The instance if one exists already (never creates one).
    static T* Existing();
    // The instance already found or made, or null: never searches the scenes, so it may be
    // asked while a scene's objects are being freed.
    static T* Known();

    // Set once an instance of T has been destroyed; false at start.
    static inline bool applicationIsQuitting = false;

    void OnDestroy() override;

protected:
    static inline T* _instance = nullptr;
    static inline std::mutex _lock;

private:
    static void Reset();
    static void TrackOnce();
    // Live components of T in the active and persistent scenes, inactive ones included.
    static int CountLive(T*& first);
};

template <class T>
void Singleton<T>::Reset() {
    _instance = nullptr;
    applicationIsQuitting = false;
}

template <class T>
void Singleton<T>::TrackOnce() {
    static const bool tracked = (Singletons::Track(&Singleton<T>::Reset), true);
    (void)tracked;
}

template <class T>
int Singleton<T>::CountLive(T*& first) {
    int count = 0;
    first = nullptr;
    std::vector<T*> found;
    for (Scene* scene : {ActiveScene(), PersistentScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->roots()) {
            found.clear();
            root->GetComponentsInChildren<T>(found, true);
            for (T* t : found) {
                if (t->gameObject()->destroyed()) continue;
                if (!first) first = t;
                ++count;
            }
        }
    }
    return count;
}

template <class T>
T* Singleton<T>::Instance() {
    TrackOnce();
    const std::string_view typeName = Singletons::TypeName<T>();
    if (applicationIsQuitting) {
        std::string line("[Singleton] Instance '");
        line.append(typeName).append("' already destroyed on application quit. Won't create again - returning null.");
        Debug::LogWarning(line);
        return nullptr;
    }
    GameObject* created = nullptr;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) {
            T* first = nullptr;
            const int live = CountLive(first);
            _instance = first;
            if (live > 1) {
                Debug::LogError(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it.");
                return _instance;
            }
        }
        if (!_instance) {
            if (!ActiveScene()) {
                std::string line("[Singleton] No scene is running: cannot create '");
                line.append(typeName).append("'");
                Debug::LogError(line);
                return nullptr;
            }
            // Built inactive so its Awake runs after the lock is released: an Awake that asks
            // for the instance again (through other objects) gets this one instead of a deadlock.
            std::string objectName("(Singleton) ");
            objectName.append(typeName);
            created = CreateObject(std::move(objectName));
            created->SetActive(false);
            _instance = created->AddComponent<T>();
            DontDestroyOnLoad(created);
        }
    }
    if (created) created->SetActive(true);
    return _instance;
}

template <class T>
T* Singleton<T>::Existing() {
    if (applicationIsQuitting) return nullptr;
    std::lock_guard<std::mutex> guard(_lock);
    if (!_instance) {
        T* first = nullptr;
        CountLive(first);
        _instance = first;
    }
    return _instance;
}

template <class T>
T* Singleton<T>::Known() {
    if (applicationIsQuitting) return nullptr;
    std::lock_guard<std::mutex> guard(_lock);
    return _instance;
}

template <class T>
void Singleton<T>::OnDestroy() {
    if (_instance == this) _instance = nullptr;
    applicationIsQuitting = true;
}
