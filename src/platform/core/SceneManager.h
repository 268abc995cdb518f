#pragma once
// Scenes are built by name from registered builders. A load in the background builds the
// next scene while the current one keeps running, and holds activation at progress 0.9
// until the caller allows it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Scene;

// Progress of a background load.
class AsyncOperation {
public:
    // 0 to 0.9 while loading, 0.9 while waiting for activation, 1 when the scene is active.
    float progress() const { return progress_; }
    // True once the scene is active (or the load was refused).
    bool isDone() const { return done_; }
    // While false the loaded scene waits at progress 0.9.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    int framesLoading_ = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    // Creates the persistent scene and an empty active scene (engine start).
    static void Init();
    // Registers how a scene is built; called once per scene name at start-up. Registrations
    // outlive engine restarts; registering a name again replaces its builder.
    static void Register(std::string name, Builder builder);
    // True when a builder is registered under name.
    static bool Exists(std::string_view name);
    // Replaces the active scene at the end of this frame; an unknown name is logged and ignored.
    static void LoadScene(std::string_view name);
    // Builds the scene over the next frames; swaps it in once ready and allowed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Name of the active scene.
    static const std::string& ActiveSceneName();
    // Called by the engine at the end of every frame: advances loads and swaps scenes.
    static void Update();
    // Destroys every scene, the persistent one included (engine shutdown, test teardown).
    static void UnloadAll();

private:
    // Builds a held scene: its objects exist but none wakes until it is activated.
    static std::unique_ptr<Scene> Build(const std::string& name);
    // Replaces the active scene: the old one is destroyed, then the new one wakes.
    static void Activate(std::unique_ptr<Scene> next);
};
