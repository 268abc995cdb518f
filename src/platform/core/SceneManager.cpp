/*
 * Keeps one active and one persistent scene in a shared static state and swaps the active one at
 * the end of a frame. LoadScene and LoadSceneAsync only queue a request; Update later turns it
 * into a scene through Build and hands it to Activate, which unloads the old scene before the new
 * objects wake. Background loads move on only while Update keeps being called. Registered builders
 * stay in place when UnloadAll clears the scenes.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

constexpr const char* kPersistentName = "DontDestroyOnLoad";
constexpr const char* kStartName = "Untitled";
// A background load shows these steps, one a frame, before it is built and waits.
constexpr float kLoadStep = 0.3f;
constexpr float kLoadedProgress = 0.9f;

struct PendingLoad {
    std::shared_ptr<AsyncOperation> operation;
    std::string name;
    std::unique_ptr<Scene> held;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    Scene* building = nullptr;               // while a builder runs, the scene the shortcuts create in
    std::optional<std::string> pendingLoad;  // asked for by LoadScene, built on the next update
    std::vector<PendingLoad> asyncLoads;
};

SceneState& State() {
    static SceneState state;
    return state;
}

}  // namespace

Scene* ActiveScene() {
    SceneState& s = State();
    return s.building ? s.building : s.active.get();
}

Scene* PersistentScene() { return State().persistent.get(); }

void SceneManager::Init() {
    UnloadAll();
    SceneState& s = State();
    s.persistent = std::make_unique<Scene>(kPersistentName);
    s.active = std::make_unique<Scene>(kStartName);
}

void SceneManager::Register(std::string name, Builder builder) {
    State().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::Exists(std::string_view name) {
    const auto& builders = State().builders;
    return builders.find(name) != builders.end();
}

void SceneManager::LoadScene(std::string_view name) {
    if (!Exists(name)) {
        Debug::LogError("Scene not found: " + std::string(name));
        return;
    }
    SceneState& s = State();
    // A second call before the next update overwrites the first, so only the last name asked for
    // is built.
    s.pendingLoad = std::string(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!Exists(name)) {
        Debug::LogError("Scene not found: " + std::string(name));
        // A refused load returns a finished operation instead of null, so a caller waiting on
        // isDone() does not wait forever.
        operation->progress_ = 1.0f;
        operation->done_ = true;
        return operation;
    }
    State().asyncLoads.push_back({operation, std::string(name), nullptr});
    return operation;
}

const std::string& SceneManager::ActiveSceneName() {
    static const std::string none;
    const SceneState& s = State();
    return s.active ? s.active->name() : none;
}

void SceneManager::Update() {
    SceneState& s = State();
    if (s.pendingLoad) {
        // The request is taken out before the swap, so a LoadScene call made by the builder or an
        // Awake stays queued for the next update.
        const std::string name = std::move(*s.pendingLoad);
        s.pendingLoad.reset();
        Activate(Build(name));
    }
    if (s.asyncLoads.empty()) return;
    // Background loads run one after another, in the order they were asked for.
    PendingLoad& load = s.asyncLoads.front();
    AsyncOperation& op = *load.operation;
    if (!load.held) {
        ++op.framesLoading_;
        op.progress_ = std::min(kLoadedProgress, kLoadStep * static_cast<float>(op.framesLoading_));
        // Updates show 0.3, 0.6 and 0.9, so the scene is built on the third one; the small
        // tolerance absorbs float rounding of 0.3 * 3.
        if (op.progress_ >= kLoadedProgress - 1e-4f) {
            op.progress_ = kLoadedProgress;
            load.held = Build(load.name);
        }
        return;
    }
    // A load that is not allowed to activate stays at the front and holds back every load queued
    // behind it.
    if (!op.allowSceneActivation) return;
    // The scene is moved out and the entry erased before activation, because an Awake may queue
    // another load and change the vector under the reference.
    auto next = std::move(load.held);
    auto operation = load.operation;
    s.asyncLoads.erase(s.asyncLoads.begin());
    Activate(std::move(next));
    operation->progress_ = 1.0f;
    operation->done_ = true;
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
    SceneState& s = State();
    const auto it = s.builders.find(name);
    if (it == s.builders.end()) return nullptr;
    auto scene = std::make_unique<Scene>(name);
    scene->building_ = true;
    // Shortcuts such as Instantiate(...) inside the builder land in the scene being built.
    Scene* previous = s.building;
    s.building = scene.get();
    const Builder builder = it->second;  // a copy: the builder may register scenes itself
    builder(*scene);
    s.building = previous;
    return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> next) {
    if (!next) return;
    SceneState& s = State();
    if (s.active) s.active->Unload();
    // The new scene is already the active one when its objects wake, so ActiveScene() inside an
    // Awake returns it.
    s.active = std::move(next);
    Scene& scene = *s.active;
    scene.building_ = false;
    // A copy: an Awake that keeps its object across loads takes it out of the roots.
    const std::vector<GameObject*> roots = scene.roots_;
    for (GameObject* root : roots) scene.WakeObject(root);
}

void SceneManager::UnloadAll() {
    SceneState& s = State();
    for (auto& load : s.asyncLoads)
        if (load.held) load.held->Unload();
    s.asyncLoads.clear();
    s.pendingLoad.reset();
    if (s.active) s.active->Unload();
    s.active.reset();
    if (s.persistent) s.persistent->Unload();
    s.persistent.reset();
}
