/*
 * Owns a scene's objects and drives their components through the frame phases. New objects are
 * appended to objects_, held back while a template is built, then woken as a whole. Destroying
 * takes two steps: Destroy only marks a tree, and FlushDestroyed later runs the callbacks, stops
 * routines and tweens, and frees the memory. Phases walk objects_ by index, which is why slots are
 * emptied but not removed while one runs. Delayed destroys wait in one list shared by all scenes,
 * and the free functions at the end pick the scene to act on.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"

namespace {

// Holds a raw pointer, so Forget has to drop the entry before the object is freed.
struct DelayedDestroy {
    GameObject* object;
    double due;  // game seconds
};

// Objects waiting for a delayed Destroy. Never freed: objects outliving the engine (at
// process exit) may still ask to be forgotten after other statics are gone.
std::vector<DelayedDestroy>& Delayed() {
    static auto* list = new std::vector<DelayedDestroy>();
    return *list;
}

// Longest chain of destroys triggered by OnDestroy handlers that one flush follows.
constexpr int kMaxFlushRounds = 64;

// Calls visit on the object and everything below it, parents first.
template <class Visit>
void ForTree(GameObject* object, const Visit& visit) {
    visit(object);
    Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i) ForTree(t->GetChild(i)->gameObject(), visit);
}

}  // namespace

Scene::Scene(std::string sceneName) : name_(std::move(sceneName)) {
    objects_.reserve(256);
    roots_.reserve(64);
    dying_.reserve(64);
}

Scene::~Scene() {
    // Freed without callbacks; Unload runs them when a scene goes during play.
    objects_.clear();
}

GameObject* Scene::CreateObject(std::string objectName, Transform* parent) {
    if (parent && parent->gameObject()->scene_ != this)
        return parent->gameObject()->scene_->CreateObject(std::move(objectName), parent);
    objects_.push_back(std::make_unique<GameObject>(std::move(objectName), this));
    GameObject* object = objects_.back().get();
    if (parent) {
        // No HierarchyChanged: nobody's active state moves, and the new object's cache starts stale.
        object->transform_.parent_ = parent;
        parent->children_.push_back(&object->transform_);
    } else {
        roots_.push_back(object);
    }
    return object;
}

GameObject* Scene::BuildFromTemplate(const Template& source, Transform* parent) {
    if (!source.valid()) {
        Debug::LogError("Instantiate refused: template '" + source.name() + "' has no builder");
        return nullptr;
    }
    GameObject* root = CreateObject(source.name(), parent);
    // Raised before the builder runs and lowered by WakeObject, which both Instantiate overloads
    // call once the copy is complete.
    root->building_ = true;
    source.Build(*root);
    return root;
}

GameObject* Scene::Instantiate(const Template& source, const Vector3& position, float angle, Transform* parent) {
    GameObject* root = BuildFromTemplate(source, parent);
    if (!root) return nullptr;
    // Placed before waking, so Awake code already sees the final position and angle.
    root->transform_.position(position);
    root->transform_.angle(angle);
    // The root's own scene, which is not this one when parent belongs to another scene.
    root->scene_->WakeObject(root);
    return root;
}

GameObject* Scene::Instantiate(const Template& source, Transform* parent) {
    GameObject* root = BuildFromTemplate(source, parent);
    if (!root) return nullptr;
    root->scene_->WakeObject(root);
    return root;
}

void Scene::WakeObject(GameObject* object) {
    if (!object) return;
    // The flag is cleared on the whole tree before the first object wakes, so a callback does not
    // meet a sibling still marked as building.
    ForTree(object, [](GameObject* o) { o->building_ = false; });
    object->WakeTree();
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    if (object->scene_ != this) {
        object->scene_->Destroy(object);
        return;
    }
    // Marking the children too lets FlushDestroyed pick out only the top of each doomed tree, and
    // makes a later Destroy on such a child a no-op.
    ForTree(object, [](GameObject* o) { o->destroyRequested_ = true; });
    pendingDestroy_ = true;
}

void Scene::Adopt(GameObject* object) {
    if (!object) return;
    if (object->transform_.parent_) object->transform_.SetParent(nullptr, true);
    if (object->scene_ == this) return;
    object->transform_.DetachFromParent();
    TakeOwnership(object);
    roots_.push_back(object);
}

void Scene::TakeOwnership(GameObject* root) {
    Scene* from = root->scene_;
    if (from == this) return;
    for (auto& slot : from->objects_) {
        if (slot.get() != root) continue;
        objects_.push_back(std::move(slot));  // the slot stays null until the old scene compacts
        break;
    }
    root->scene_ = this;
    // The mark travels with the object but the flag is per scene; without this the new scene's
    // flush would pass over it.
    if (root->destroyRequested_) pendingDestroy_ = true;
    for (int i = 0; i < root->transform_.childCount(); ++i) TakeOwnership(root->transform_.GetChild(i)->gameObject());
}

GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    // For "Canvas/HUD/Score", head is "Canvas" and rest is "HUD/Score". Several roots may share
    // the name, so a root without that path below it does not end the search.
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : roots_) {
        if (root->name != head) continue;
        if (rest.empty()) return root;
        if (Transform* found = root->transform_.Find(rest)) return found->gameObject();
    }
    return nullptr;
}

size_t Scene::objectCount() const {
    return static_cast<size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

void Scene::RunStart() { RunPhase(Phase::Start); }
void Scene::RunFixedUpdate() { RunPhase(Phase::FixedUpdate); }
void Scene::RunUpdate() { RunPhase(Phase::Update); }
void Scene::RunLateUpdate() { RunPhase(Phase::LateUpdate); }

void Scene::RunPhase(Phase phase) {
    if (building_) return;
    runningPhase_ = true;
    constexpr uint8_t kIdleBits[] = {Component::kIdleStart, Component::kIdleFixedUpdate, Component::kIdleUpdate,
                                     Component::kIdleLateUpdate};  // in Phase order
    const uint8_t idleBit = kIdleBits[static_cast<int>(phase)];
    // Objects created during the phase land past the end and run from the next phase on;
    // objects moved to another scene leave a null slot behind.
    const size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* object = objects_[i].get();
        // activeSelf first: a pooled copy put away is rejected without walking its parents.
        if (!object || (object->idlePhases_ & idleBit) || !object->activeSelf_ || object->destroyRequested_ ||
            !object->activeInHierarchy())
            continue;
        // Idle once every component has shown it has nothing to do in this phase (for Start:
        // has started); the object is then skipped until a component is added.
        bool idle = true;
        for (size_t k = 0; k < object->components_.size(); ++k) {
            // An earlier component's callback may have destroyed, moved or deactivated the object.
            if (object->destroyRequested_ || object->scene_ != this || !object->activeInHierarchy()) {
                idle = false;
                break;
            }
            Component* c = object->components_[k].get();
            if (phase != Phase::Start && (c->idlePhases_ & idleBit)) continue;
            // A component not enabled now may be enabled later, so the object must not be counted
            // idle.
            if (!c->enabledCalled_) {
                idle = false;
                continue;
            }
            if (!c->started_) {
                // LateUpdate does not start components: one enabled during Update, after the pass
                // had gone by its object, gets Start in a later phase and only then its first
                // LateUpdate.
                if (phase == Phase::LateUpdate) {
                    idle = false;
                    continue;
                }
                c->started_ = true;
                c->Start();
                // Start may have disabled the component or its object, and then the phase call is
                // skipped. Outside the Start phase the object stays non-idle, so that it is looked
                // at again.
                if (phase == Phase::Start || !c->enabledCalled_ || !object->activeInHierarchy()) {
                    if (phase != Phase::Start) idle = false;
                    continue;
                }
            }
            switch (phase) {
                case Phase::Start: break;
                case Phase::FixedUpdate: c->FixedUpdate(); break;
                case Phase::Update: c->Update(); break;
                case Phase::LateUpdate: c->LateUpdate(); break;
            }
            // Read after the call, so a component whose bit gets set during it counts as idle at
            // once.
            if (phase != Phase::Start && !(c->idlePhases_ & idleBit)) idle = false;
        }
        if (idle && object->scene_ == this) object->idlePhases_ |= idleBit;
    }
    runningPhase_ = false;
}

void Scene::FlushDestroyed() {
    RunDelayedDestroys();
    for (int round = 0; pendingDestroy_ && round < kMaxFlushRounds; ++round) {
        // Lowered before the callbacks: a Destroy made in OnDestroy raises it again and gets
        // another round. Whatever is left after 64 rounds stays pending for the next flush.
        pendingDestroy_ = false;
        dying_.clear();
        for (const auto& slot : objects_) {
            GameObject* o = slot.get();
            if (!o || !o->destroyRequested_ || o->dying_) continue;
            // Only the top of a marked tree is collected, as FinishTree descends by itself: with
            // parent A and child B both marked, just A is listed.
            const Transform* parent = o->transform_.parent_;
            if (!parent || !parent->owner_->destroyRequested_) dying_.push_back(o);
        }
        for (size_t i = 0; i < dying_.size(); ++i) FinishTree(dying_[i]);
        ReleaseDying();
    }
}

void Scene::FinishTree(GameObject* object) {
    // Needed for children added after the tree was marked, which do not carry the mark yet.
    object->destroyRequested_ = true;
    if (object->dying_) return;
    object->dying_ = true;
    // The object's enabled components get OnDisable before the first OnDestroy, and its children
    // follow only after both loops.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (!c->enabledCalled_) continue;
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->awoken_) c->OnDestroy();
    }
    // After the callbacks: they may still start routines or tweens on their way out.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        Routines::StopOwner(c);
        KillTweens(c);
    }
    KillTweens(&object->transform_);
    KillTweens(object);
    for (int i = 0; i < object->transform_.childCount(); ++i) FinishTree(object->transform_.GetChild(i)->gameObject());
}

void Scene::ReleaseDying() {
    for (const auto& slot : objects_) {
        GameObject* o = slot.get();
        if (!o || !o->dying_) continue;
        Transform& t = o->transform_;
        if (!t.parent_ || !t.parent_->owner_->dying_) t.DetachFromParent();
        // A child added under a dying object after its flush began goes on its own.
        for (Transform* child : t.children_) {
            if (child->owner_->dying_) continue;
            // The child is not erased from t.children_, which is being walked here and goes away
            // with its dying object.
            child->parent_ = nullptr;
            GameObject::HierarchyChanged();
            roots_.push_back(child->owner_);
            Destroy(child->owner_);
        }
    }
    // A separate pass, because the one above still reads the dying flags of parents that may sit
    // earlier in the list.
    for (auto& slot : objects_)
        if (slot && slot->dying_) slot.reset();
    // RunPhase counts on fixed indices, so during a phase the emptied slots stay.
    if (!runningPhase_) objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

void Scene::RunDelayedDestroys() {
    auto& list = Delayed();
    for (size_t i = 0; i < list.size();) {
        if (list[i].object->scene_ == this && list[i].due <= Time::time()) {
            GameObject* object = list[i].object;
            // The last entry fills the gap and i does not move, so the entry just brought in is
            // checked next: removing A from A, B, C leaves C, B and looks at C.
            list[i] = list.back();
            list.pop_back();
            Destroy(object);
        } else {
            ++i;
        }
    }
}

void Scene::Forget(const GameObject* object) {
    auto& list = Delayed();
    list.erase(
        std::remove_if(list.begin(), list.end(), [object](const DelayedDestroy& d) { return d.object == object; }),
        list.end());
}

void Scene::Unload() {
    // OnDestroy handlers may create new roots, hence the rounds; objects still there after the
    // last one are freed below without callbacks.
    for (int round = 0; round < kMaxFlushRounds && !roots_.empty(); ++round) {
        for (size_t i = 0; i < roots_.size(); ++i) Destroy(roots_[i]);
        FlushDestroyed();
    }
    objects_.clear();
    roots_.clear();
}

// ---- shortcuts on the active scene ----

namespace {

Scene* SceneFor(Transform* parent) {
    if (parent) return parent->gameObject()->scene();
    Scene* s = ActiveScene();
    if (!s) Debug::LogError("No active scene: the engine is not running");
    return s;
}

}  // namespace

GameObject* CreateObject(std::string objectName, Transform* parent) {
    Scene* s = SceneFor(parent);
    return s ? s->CreateObject(std::move(objectName), parent) : nullptr;
}

GameObject* Instantiate(const Template& source, const Vector3& position, float angle, Transform* parent) {
    Scene* s = SceneFor(parent);
    return s ? s->Instantiate(source, position, angle, parent) : nullptr;
}

GameObject* Instantiate(const Template& source, Transform* parent) {
    Scene* s = SceneFor(parent);
    return s ? s->Instantiate(source, parent) : nullptr;
}

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay <= 0.0f) {
        object->scene()->Destroy(object);
        return;
    }
    // The object is not marked yet and runs on until due: asked at 10.0 with a delay of 2.5, it is
    // marked by its scene's first flush at 12.5 or later.
    Delayed().push_back({object, Time::time() + static_cast<double>(delay)});
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Scene* persistent = PersistentScene();
    if (!persistent) {
        Debug::LogError("DontDestroyOnLoad refused: the engine is not running");
        return;
    }
    // Climbs to the top, because Adopt would otherwise cut a child loose from its parent; this way
    // the whole tree moves.
    Transform* root = object->transform();
    while (root->parent()) root = root->parent();
    persistent->Adopt(root->gameObject());
}

GameObject* FindObject(std::string_view path) {
    if (Scene* s = ActiveScene())
        if (GameObject* found = s->Find(path)) return found;
    if (Scene* p = PersistentScene()) return p->Find(path);
    return nullptr;
}
