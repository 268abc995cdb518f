#pragma once
// The registry of object pools: one Pool per template. Callers take a copy of a template at a
// position and hand it back at once or after a delay. All members are class-wide; a
// PoolManager component placed in a scene empties the registry when that scene goes away.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class GameObject;
class Pool;
class Template;

class PoolManager : public Component {
public:
    // One registered pool and the template it copies.
    struct Entry {
        const Template* prefab = nullptr;
        Pool* pool = nullptr;
    };
    // Registered pools in the order they were added.
    static inline std::vector<Entry> Pools;

    // Makes a pool object "Pool <name>" for the template, registers it and preloads it.
    static void CreatePool(const Template* prefab, int preLoad, bool limit, int maxCount);
    // Registers an existing pool under its prefab.
    static void Add(Pool* pool);
    // A copy of the template at a world position and angle (degrees); creates the pool on
    // demand. Null when the pool's cap is reached (or there is no template).
    static GameObject* Spawn(const Template* prefab, const Vector3& position, float rotation = 0.0f);
    // Hands a copy back: at once when time <= 0, else after time seconds of game time.
    static void Despawn(GameObject* instance, float time = 0.0f);
    // The pool whose in-use list holds the copy, or null.
    static Pool* GetPool(const GameObject* instance);
    // The pool registered for a template, or null.
    static Pool* FindPool(const Template* prefab);
    // Returns every copy in use of the template, newest first.
    static void DeactivatePool(const Template* prefab);
    // Destroys the ready copies of every pool (all of them, or down to each pool's preLoad).
    static void DestroyAllInactive(bool limitToPreLoad = false);
    // Destroys the pool object of a template with every copy under it and unregisters it.
    static void DestroyPool(const Template* prefab);
    // DestroyPool for every registered template; the registry ends empty.
    static void DestroyAllPools();
    // Drops a pool from the registry without touching its objects (a pool being destroyed).
    static void Remove(const Pool* pool);

    // Empties the registry so the next visit to a scene builds fresh pools.
    void OnDestroy() override;
};
