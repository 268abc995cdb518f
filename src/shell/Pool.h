#pragma once
// Ready copies of one template. Ready copies are hidden children of the pool's object;
// spawning takes the copy that has been ready longest, returning puts it at the back.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "shell/PoolTimeObject.h"

class GameObject;
class Template;

class Pool : public Component {
public:
    const Template* prefab = nullptr;
    // Copies made ready when the pool is created.
    int preLoad = 0;
    // When set, at most maxCount copies are in use at once.
    bool limit = false;
    int maxCount = 0;
    // Copies in use, in the order they were handed out.
    std::vector<GameObject*> active;
    // Ready (hidden) copies; the front is reused first.
    std::vector<GameObject*> inactive;

    // Copies in use plus ready copies.
    int totalCount() const { return static_cast<int>(active.size() + inactive.size()); }

    // Registers and preloads the pool when its prefab is already set (a pool placed in a scene).
    void Awake() override;
    // Forgets the copies in use and leaves the registry.
    void OnDestroy() override;

    // Registers the pool and tops it up to preLoad copies; runs once per pool.
    void Create();
    // Makes hidden copies until the pool holds preLoad copies in all.
    void PreLoad();
    // Shows a copy at a world position and angle (degrees); null when the cap is reached.
    GameObject* Spawn(const Vector3& position, float rotation);
    // Hides a copy in use and makes it ready again.
    void Despawn(GameObject* instance);
    // Hides a copy in use after time seconds of game time, unless it was hidden before.
    void Despawn(GameObject* instance, float time);
    // The timed return started by Despawn(instance, time).
    Routine DespawnInTime(PoolTimeObject poolTimeObject);
    // Destroys ready copies: all of them, or those beyond the first preLoad.
    void DestroyUnused(bool limitToPreLoad);
    // Destroys the last count ready copies (all of them, with a warning, when count is larger).
    void DestroyCount(int count);
    // Appends the copy's serial in this pool ("001", "002", ...) to its name.
    void Rename(GameObject* instance) const;

    // The name of the template ("" when unset).
    const std::string& PrefabName() const;

private:
    GameObject* MakeCopy(const Vector3& position, float rotation);
    bool created_ = false;
};
