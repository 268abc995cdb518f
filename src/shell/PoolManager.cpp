/*
 * Routes requests for copies to the pool registered for their template. Spawn looks a pool up by
 * template address and makes one when there is none; Despawn goes the other way and finds the pool
 * by searching the in-use lists. Registration runs in a circle: CreatePool fills in a Pool and
 * calls its Create, which calls back into Add. Pools leave the registry through DestroyPool,
 * through Remove when the pool component itself is destroyed, or with the scene in OnDestroy.
 */
#include "shell/PoolManager.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "shell/Pool.h"

namespace {

std::string NameOf(const GameObject* instance) { return instance ? instance->name : std::string("null"); }

}  // namespace

Pool* PoolManager::FindPool(const Template* prefab) {
    for (const Entry& entry : Pools)
        if (entry.prefab == prefab) return entry.pool;
    return nullptr;
}

void PoolManager::CreatePool(const Template* prefab, int preLoad, bool limit, int maxCount) {
    if (!prefab) {
        Debug::LogError("Pool Manager can't create a pool without a prefab.");
        return;
    }
    if (FindPool(prefab)) {
        Debug::LogError("Pool Manager already contains Pool for prefab: " + prefab->name());
        return;
    }
    GameObject* object = CreateObject("Pool " + prefab->name());
    if (!object) {
        Debug::LogError("Pool Manager can't create a pool with no scene running: " + prefab->name());
        return;
    }
    Pool* pool = object->AddComponent<Pool>();
    // These fields must be set before Create, which does nothing without a prefab and preloads by
    // preLoad.
    pool->prefab = prefab;
    pool->preLoad = preLoad;
    pool->limit = limit;
    pool->maxCount = maxCount;
    pool->Create();
}

void PoolManager::Add(Pool* pool) {
    if (!pool) return;
    if (!pool->prefab) {
        Debug::LogError("Prefab of pool: " + pool->gameObject()->name +
                        " is empty! Can't add pool to Pools Dictionary.");
        return;
    }
    // One pool per template, so FindPool has a single answer.
    if (FindPool(pool->prefab)) {
        Debug::LogError("Pool with prefab " + pool->prefab->name() + " has already been added to Pools Dictionary.");
        return;
    }
    Pools.push_back({pool->prefab, pool});
}

GameObject* PoolManager::Spawn(const Template* prefab, const Vector3& position, float rotation) {
    if (!prefab) {
        Debug::LogError("PoolManager can't spawn a copy of an empty prefab.");
        return nullptr;
    }
    Pool* pool = FindPool(prefab);
    if (!pool) {
        Debug::Log("Prefab not found in existing pool: " + prefab->name() + " New Pool has been created.");
        // A pool made on demand preloads nothing and has no cap, so its first copy is made by the
        // Spawn below.
        CreatePool(prefab, 0, false, 0);
        pool = FindPool(prefab);
        if (!pool) return nullptr;
    }
    return pool->Spawn(position, rotation);
}

void PoolManager::Despawn(GameObject* instance, float time) {
    // Searches copies in use, so returning a copy that is already back ends in the error.
    Pool* pool = GetPool(instance);
    if (!pool) {
        Debug::LogError("PoolManager couldn't find Pool for instance: " + NameOf(instance));
        return;
    }
    if (time > 0.0f)
        pool->Despawn(instance, time);
    else
        pool->Despawn(instance);
}

Pool* PoolManager::GetPool(const GameObject* instance) {
    if (!instance) return nullptr;
    for (const Entry& entry : Pools) {
        const auto& active = entry.pool->active;
        if (std::find(active.begin(), active.end(), instance) != active.end()) return entry.pool;
    }
    return nullptr;
}

void PoolManager::DeactivatePool(const Template* prefab) {
    Pool* pool = FindPool(prefab);
    if (!pool) {
        Debug::LogError("PoolManager couldn't find Pool for prefab to deactivate: " +
                        (prefab ? prefab->name() : std::string("null")));
        return;
    }
    // Backward, because each Despawn erases its entry. Hiding a copy can run code that returns
    // others too, so the index is checked again against the shorter list.
    for (int i = static_cast<int>(pool->active.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(pool->active.size())) continue;
        pool->Despawn(pool->active[static_cast<size_t>(i)]);
    }
}

void PoolManager::DestroyAllInactive(bool limitToPreLoad) {
    for (const Entry& entry : Pools) entry.pool->DestroyUnused(limitToPreLoad);
}

void PoolManager::DestroyPool(const Template* prefab) {
    auto it = std::find_if(Pools.begin(), Pools.end(), [prefab](const Entry& e) { return e.prefab == prefab; });
    if (it == Pools.end()) {
        Debug::LogError("PoolManager couldn't find Pool for prefab to destroy: " +
                        (prefab ? prefab->name() : std::string("null")));
        return;
    }
    Pool* pool = it->pool;
    // Unregistered first, so the template can get a new pool at once. Destroying the pool's object
    // takes the copies under it along, so the lists are just emptied.
    Pools.erase(it);
    pool->active.clear();
    pool->inactive.clear();
    Destroy(pool->gameObject());
}

void PoolManager::DestroyAllPools() {
    while (!Pools.empty()) DestroyPool(Pools.front().prefab);
}

// Matches the pool and not its template, so a pool that Add turned down as a duplicate does not
// take the registered one out with it.
void PoolManager::Remove(const Pool* pool) {
    std::erase_if(Pools, [pool](const Entry& e) { return e.pool == pool; });
}

void PoolManager::OnDestroy() {
    // Pools of objects kept across loads stay registered; the scene's own pools go with it.
    const Scene* mine = gameObject()->scene();
    std::erase_if(Pools, [mine](const Entry& e) { return e.pool->gameObject()->scene() == mine; });
}
