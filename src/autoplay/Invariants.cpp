/*
 * Audits a running game by comparing what the launcher, the pools, the scenes and the coin store
 * each report. A check stops at its first mismatch and returns through Fail, which keeps the text
 * and logs it, so one call reports one fault. The pool check first takes a sorted snapshot of the
 * reachable objects and tests the registry's pointers against it before following them. The growth
 * check is the only one that depends on earlier calls, because its first call sets the baseline
 * for later ones.
 */
#include "autoplay/Invariants.h"

#include <algorithm>
#include <vector>

#include "field/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "shell/Pool.h"
#include "shell/PoolManager.h"

namespace {

// Walks depth first, adding an object before its children, so the output is in hierarchy order and
// still has to be sorted before Has can search it.
void Collect(GameObject* object, std::vector<const GameObject*>& out, std::vector<const Pool*>& pools) {
    out.push_back(object);
    for (const auto& c : object->components())
        if (const auto* pool = dynamic_cast<const Pool*>(c.get())) pools.push_back(pool);
    const Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), out, pools);
}

// Every object reachable from the roots of the running scenes, and every Pool among them, sorted.
void LiveSet(std::vector<const GameObject*>& objects, std::vector<const Pool*>& pools) {
    objects.clear();
    pools.clear();
    for (Scene* scene : {ActiveScene(), PersistentScene()})
        if (scene)
            for (GameObject* root : scene->roots()) Collect(root, objects, pools);
    // Sorted by address, which is the order the binary search in Has relies on.
    std::sort(objects.begin(), objects.end());
    std::sort(pools.begin(), pools.end());
}

// Compares pointer values without following them, so it can be asked about a pointer whose object
// may be gone.
template <class T>
bool Has(const std::vector<T>& sorted, T value) {
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

}  // namespace

// Returns false so that a check can record its fault and end in a single return statement.
bool Invariants::Fail(std::string text) {
    failure_ = std::move(text);
    Debug::LogError("Invariant failed: " + failure_);
    return false;
}

bool Invariants::CheckTurnOpen() {
    const Player* player = Player::instance();
    if (!player) return Fail("a turn opened without a launcher in the scene");
    if (player->ballCount != player->ballMaxCount)
        return Fail("ballCount " + std::to_string(player->ballCount) + " differs from ballMaxCount " +
                    std::to_string(player->ballMaxCount) + " between volleys");
    if (!player->activeBall.empty())
        return Fail(std::to_string(player->activeBall.size()) + " balls still in flight when the turn opened");
    // Catches balls that left activeBall but have not been despawned; with no ball selected or no
    // pool for it there is nothing to compare and the check passes.
    if (player->selectBall)
        if (const Pool* pool = PoolManager::FindPool(player->selectBall); pool && !pool->active.empty())
            return Fail(std::to_string(pool->active.size()) + " balls out of their pool when the turn opened");
    return true;
}

bool Invariants::CheckPools() {
    std::vector<const GameObject*> live;
    std::vector<const Pool*> livePools;
    LiveSet(live, livePools);
    std::vector<const GameObject*> listed;
    for (const PoolManager::Entry& entry : PoolManager::Pools) {
        // Must come before the entry's pool is dereferenced, since a stale registry entry may
        // point to freed memory.
        if (!Has(livePools, static_cast<const Pool*>(entry.pool)))
            return Fail("the pool registry holds a pool that is no longer in the scene");
        const Pool& pool = *entry.pool;
        const std::string& name = pool.PrefabName();
        for (const std::vector<GameObject*>* list : {&pool.active, &pool.inactive}) {
            // The list is recognised by its address, so the hidden and parented rules apply to
            // inactive copies only.
            const bool ready = list == &pool.inactive;
            for (const GameObject* copy : *list) {
                // Membership is tested before the copy is touched; destroyed() and the name may
                // only be read once the pointer is known to be live.
                if (!Has(live, copy)) return Fail("pool " + name + " lists a copy that no longer exists");
                if (copy->destroyed()) return Fail("pool " + name + " lists the destroyed copy " + copy->name);
                if (ready && copy->activeSelf())
                    return Fail("ready copy " + copy->name + " of pool " + name + " is shown");
                if (ready && copy->transform()->parent() != pool.transform())
                    return Fail("ready copy " + copy->name + " of pool " + name + " is not under its pool");
                listed.push_back(copy);
            }
        }
        const Transform* home = pool.transform();
        // Looks the other way, from the pool's children to its lists, to find copies the pool has
        // lost track of. A child already marked destroyed is allowed to be unlisted.
        for (int i = 0; i < home->childCount(); ++i) {
            const GameObject* child = home->GetChild(i)->gameObject();
            const bool known = std::find(pool.active.begin(), pool.active.end(), child) != pool.active.end() ||
                               std::find(pool.inactive.begin(), pool.inactive.end(), child) != pool.inactive.end();
            if (!known && !child->destroyed())
                return Fail("copy " + child->name + " under pool " + name + " is in neither of its lists");
        }
    }
    // Sorting brings equal pointers together, so A, B, A becomes A, A, B and adjacent_find stops
    // at the first A. The list spans every pool, so this catches a copy in both lists of one pool
    // as well as one shared by two pools.
    std::sort(listed.begin(), listed.end());
    const auto twice = std::adjacent_find(listed.begin(), listed.end());
    if (twice != listed.end()) return Fail("copy " + (*twice)->name + " is listed twice by the pools");
    return true;
}

size_t Invariants::LiveObjectCount() {
    size_t count = 0;
    if (const Scene* s = ActiveScene()) count += s->objectCount();
    if (const Scene* s = PersistentScene()) count += s->objectCount();
    return count;
}

bool Invariants::CheckGameStart() {
    const size_t now = LiveObjectCount();
    // Zero means no baseline yet, so the first call records the count and passes. The baseline
    // then stays put, so slow growth adds up: from 400 objects, 424 passes and 425 fails.
    if (baseline_ == 0) {
        baseline_ = now;
        return true;
    }
    if (now > baseline_ + kObjectSlack)
        return Fail("live objects grew from " + std::to_string(baseline_) + " at the first game's start to " +
                    std::to_string(now) + " at this game's start");
    return true;
}

long Invariants::StoredCoins() { return PlayerPrefs::GetInt("Coin", 0); }

bool Invariants::CheckCoinsNotNegative() {
    const long coins = StoredCoins();
    if (coins < 0) return Fail("the stored coin total is negative: " + std::to_string(coins));
    return true;
}

bool Invariants::CheckCoins(long expected) {
    // Runs first so that a negative total is reported as such and not as a mismatch with the
    // grants.
    if (!CheckCoinsNotNegative()) return false;
    const long coins = StoredCoins();
    if (coins != expected)
        return Fail("the stored coin total is " + std::to_string(coins) + " but the games granted a total of " +
                    std::to_string(expected));
    return true;
}
