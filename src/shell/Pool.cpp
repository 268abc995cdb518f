/*
 * Moves copies of one template between two lists, one for copies in use and one for hidden ready
 * copies. Create registers the pool with PoolManager and fills the ready list; Spawn takes from
 * that list and makes a new copy when it is empty, and Despawn puts the copy back. A timed return
 * is a routine that looks each frame whether the copy is still out. The lists hold bare pointers,
 * so a listed copy must not be destroyed elsewhere.
 */
#include "shell/Pool.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "shell/PoolManager.h"

namespace {

bool Contains(const std::vector<GameObject*>& list, const GameObject* instance) {
    return std::find(list.begin(), list.end(), instance) != list.end();
}

}  // namespace

// PoolManager::CreatePool sets the prefab after adding the component and calls Create itself.
void Pool::Awake() {
    if (prefab) Create();
}

void Pool::OnDestroy() {
    active.clear();
    inactive.clear();
    PoolManager::Remove(this);
}

void Pool::Create() {
    if (!prefab || created_) return;
    created_ = true;
    PoolManager::Add(this);
    PreLoad();
}

const std::string& Pool::PrefabName() const {
    static const std::string none;
    return prefab ? prefab->name() : none;
}

GameObject* Pool::MakeCopy(const Vector3& position, float rotation) {
    GameObject* copy = Instantiate(*prefab, position, rotation, transform());
    if (copy) Rename(copy);
    return copy;
}

void Pool::PreLoad() {
    if (!prefab) {
        Debug::LogWarning("Prefab in pool empty! No Preload happening. Please check references.");
        return;
    }
    // Copies in use count too: with preLoad 10, 3 in use and 2 ready, 5 more are made.
    const int wanted = preLoad - totalCount();
    if (wanted > 0) inactive.reserve(inactive.size() + static_cast<size_t>(wanted));
    for (int i = totalCount(); i < preLoad; ++i) {
        GameObject* copy = MakeCopy(Vector3{}, 0.0f);
        if (!copy) return;
        copy->SetActive(false);
        inactive.push_back(copy);
    }
    active.reserve(static_cast<size_t>(std::max(preLoad, maxCount)));
}

GameObject* Pool::Spawn(const Vector3& position, float rotation) {
    if (!prefab) return nullptr;
    GameObject* copy = nullptr;
    if (!inactive.empty()) {
        copy = inactive.front();
        inactive.erase(inactive.begin());
    } else {
        if (limit && static_cast<int>(active.size()) >= maxCount) return nullptr;
        copy = MakeCopy(position, rotation);
        if (!copy) return nullptr;
    }
    Transform* t = copy->transform();
    t->position(position);
    t->angle(rotation);
    if (t->parent() != transform()) t->SetParent(transform(), true);
    // Placed and listed before it is shown, so code run by its activation finds it in position and
    // in use.
    active.push_back(copy);
    copy->SetActive(true);
    return copy;
}

void Pool::Despawn(GameObject* instance) {
    // A copy already returned is not found here, so a second return warns and cannot list it
    // twice.
    auto it = std::find(active.begin(), active.end(), instance);
    if (it == active.end()) {
        Debug::LogWarning("Can't despawn - Instance not found: " + (instance ? instance->name : std::string("null")) +
                          " in Pool " + gameObject()->name);
        return;
    }
    active.erase(it);
    if (instance->transform()->parent() != transform()) instance->transform()->SetParent(transform(), true);
    inactive.push_back(instance);
    instance->SetActive(false);
}

void Pool::Despawn(GameObject* instance, float time) { StartCoroutine(DespawnInTime(PoolTimeObject{instance, time})); }

// The argument is taken by value because the routine outlives the call that started it. Started at
// 10.0 with a time of 0.5, it returns the copy in the first frame whose clock reads 10.5 or more.
Routine Pool::DespawnInTime(PoolTimeObject poolTimeObject) {
    const double end = Time::time() + poolTimeObject.time;
    // Membership is checked before the copy is touched: a trimmed copy is gone from both lists.
    auto shown = [this, instance = poolTimeObject.instance] {
        return Contains(active, instance) && instance->activeSelf();
    };
    while (shown() && Time::time() < end) co_await NextFrame{};
    if (shown()) Despawn(poolTimeObject.instance);
}

void Pool::DestroyUnused(bool limitToPreLoad) {
    if (!limitToPreLoad) {
        for (GameObject* copy : inactive) Destroy(copy);
        inactive.clear();
        return;
    }
    // A negative preLoad counts as 0; cast to size_t it would ask resize for a huge list.
    const int keep = std::max(preLoad, 0);
    if (static_cast<int>(inactive.size()) <= keep) return;
    for (int i = static_cast<int>(inactive.size()) - 1; i >= keep; --i) Destroy(inactive[static_cast<size_t>(i)]);
    inactive.resize(static_cast<size_t>(keep));
}

void Pool::DestroyCount(int count) {
    if (count > static_cast<int>(inactive.size())) {
        Debug::LogWarning("Destroy Count value: " + std::to_string(count) +
                          " is greater than inactive Count: " + std::to_string(inactive.size()) +
                          ". Destroying all available inactive objects of type: " + PrefabName() +
                          ". Use DestroyUnused(false) instead to achieve the same.");
        DestroyUnused(false);
        return;
    }
    // Takes from the back, so the copies next in line for reuse stay; a count of zero or less does
    // nothing.
    for (int i = 0; i < count; ++i) {
        Destroy(inactive.back());
        inactive.pop_back();
    }
}

void Pool::Rename(GameObject* instance) const {
    char serial[16];
    // The copy is in neither list yet, hence the added 1. Serials can recur once ready copies have
    // been destroyed, so they do not identify a copy.
    std::snprintf(serial, sizeof serial, "%03d", totalCount() + 1);
    instance->name += serial;
}
