#include "platform/engine/Engine.h"

#include "platform/core/AppInfo.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/audio/Audio.h"
#include "platform/backends/headless/HeadlessRenderBackend.h"
#include "platform/backends/sdl/WindowRenderBackend.h"
#include "platform/core/EffectRandom.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/data/Resources.h"
#include "platform/data/WebRequest.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Graphics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Catalogue.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace {

// A long stall (debugger, window drag) must not replay as a burst of game time.
constexpr float kMaxFrameSeconds = 0.1f;
// Fixed steps run per frame at most at a time scale of 1; beyond that the game slows down
// instead of spiralling. A faster time scale raises the cap in proportion (see MaxFixedSteps).
constexpr int kMaxFixedSteps = 8;
[[maybe_unused]] constexpr double kTargetFrameSeconds = 1.0 / 60.0;
// Catching up: frames of this length back to back, for up to the budget of wall time before
// one is drawn, so a window stays responsive while the game fast-forwards behind an overlay.
constexpr float kCatchUpFrameSeconds = 1.0f / 60.0f;
constexpr double kCatchUpBudgetSeconds = 0.05;
// While the screen stands still the loop wakes this often (or at once on input) to look again.
[[maybe_unused]] constexpr double kStillFrameSeconds = 1.0 / 20.0;

struct EngineState {
    EngineOptions options;
    bool running = false;
    bool catchUp = false;
    float fixedAccumulator = 0.0f;  // game seconds not yet stepped
    double lastFrameMs = 0.0;       // the browser's loop: when the last frame began
};

EngineState& State() {
    static EngineState state;
    return state;
}

uint32_t ClockSeed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto seed = static_cast<uint32_t>(ticks ^ (ticks >> 32));
    return seed ? seed : 1u;
}

// Both live scenes, persistent first, as every phase visits them.
template <class F>
void ForScenes(F phase) {
    Scene* persistent = PersistentScene();
    if (persistent) phase(*persistent);
    Scene* active = ActiveScene();
    if (active && active != persistent) phase(*active);
}

// A game sped up by its time scale runs as many more steps per frame, never longer ones, so
// the cap grows with the scale: a long frame then drops no more game time than it does at 1.
int MaxFixedSteps() {
    const float scale = std::clamp(Time::timeScale(), 1.0f, 64.0f);
    return static_cast<int>(std::ceil(static_cast<float>(kMaxFixedSteps) * scale));
}

}  // namespace

bool Engine::Init(const EngineOptions& options) {
    if (State().running) Shutdown();
    EngineState& s = State();
    s.options = options;
    Application::ClearQuit();
    s.fixedAccumulator = 0.0f;
    s.catchUp = false;
    AppInfo::SetName(options.appName);
    Debug::SetName(AppInfo::Name());
    Resources::SetAssetDir(options.assetDir);
    // A profile kept in memory keeps the local services' files nowhere either.
    Services::SetDataFolder(options.profileInMemory ? std::filesystem::path() : options.dataDir);
    Catalogue::Set(options.catalogue);
    Time::Reset();
    WebRequest::Reset();
    const uint32_t seed = options.seed ? options.seed : ClockSeed();
    Random::InitState(seed);
    EffectRandom::InitState(seed);
    if (options.profileInMemory)
        PlayerPrefs::OpenInMemory();
    else
        PlayerPrefs::Open(options.dataDir.empty() ? PlayerPrefs::DefaultDataDir() : options.dataDir);
    auto backend = options.headless ? MakeHeadlessBackend() : MakeWindowBackend();
    if (!Graphics::Init(std::move(backend), options.screenWidth, options.screenHeight, options.drawListEveryFrame)) {
        Debug::LogError("Engine start failed: no window or renderer");
        PlayerPrefs::Close();
        return false;
    }
    Audio::Init(options.headless);
    Input::Init(options.headless);
    Graphics::SetOverlayDrawer([](DrawList& list) { Canvas::DrawAll(list); });
    Physics2D::Reset();
    Text::SizeStep(1.0f);
    Vibration::SimulateDevice(false);
    ParticleSystem::BurstLifeScale(1.0f);
    Tween::Reserve(options.reservedTweens);
    SceneManager::Init();
    s.running = true;
    return true;
}

void Engine::Frame(float realSeconds) {
    EngineState& s = State();
    if (!s.running) return;
    if (!s.catchUp) {
        RunFrame(realSeconds);
        Graphics::RenderFrame();
        Audio::Update();
        Services::Update();
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Audio::MuteOneShots(true);
    do {
        RunFrame(kCatchUpFrameSeconds);
        Audio::Update();
        Services::Update();
    } while (s.catchUp && s.running &&
             std::chrono::duration<double>(Clock::now() - start).count() < kCatchUpBudgetSeconds);
    Audio::MuteOneShots(false);
    Graphics::RenderFrame();
}

void Engine::CatchUp(bool value) { State().catchUp = value; }

bool Engine::catchingUp() { return State().catchUp; }

void Engine::RunFrame(float realSeconds) {
    EngineState& s = State();
    Input::PollEvents();
    // Nothing may pause a game that is catching up: it would never catch up.
    if (s.catchUp) Input::UseKey(KeyCode::Escape);
    Services::TakeBackKey();
    // A full-screen service screen (test advertisement, leaderboard) takes the pointer itself.
    EventSystemHooks::ProcessFrame(Services::ScreenOpen());
    Time::BeginFrame(std::clamp(realSeconds, 0.0f, kMaxFrameSeconds));

    ForScenes([](Scene& scene) { scene.RunStart(); });

    const float step = Time::fixedDeltaTime();
    if (step > 0.0f) {
        s.fixedAccumulator += Time::deltaTime();
        const int maxSteps = MaxFixedSteps();
        int steps = 0;
        while (s.fixedAccumulator >= step && steps < maxSteps) {
            ForScenes([](Scene& scene) { scene.RunFixedUpdate(); });
            Tween::UpdatePhysics(step);
            Physics2D::Step(step);
            s.fixedAccumulator -= step;
            ++steps;
        }
        if (steps == maxSteps && s.fixedAccumulator >= step) s.fixedAccumulator = 0.0f;
    }

    ForScenes([](Scene& scene) { scene.RunUpdate(); });
    Routines::Update();
    Tween::UpdateAll(Time::deltaTime(), Time::unscaledDeltaTime());
    ForScenes([](Scene& scene) { scene.RunLateUpdate(); });
    ForScenes([](Scene& scene) { scene.FlushDestroyed(); });
    SceneManager::Update();
}

int Engine::Run() {
    if (!State().running) {
        Debug::LogError("Engine::Run refused: the engine is not started");
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // The browser calls each frame at its animation-frame rate; this call never returns.
    RestartFrameClock();
    emscripten_set_main_loop(
        [] {
            double& last = State().lastFrameMs;
            const double now = emscripten_get_now();
            Frame(static_cast<float>((now - last) / 1000.0));
            last = now;
            if (!Application::quitRequested()) return;
            // Headless (under Node) the run ends; a page cannot close itself, and a stopped
            // loop would leave it frozen, so there the request is dropped.
            if (headless()) {
                emscripten_cancel_main_loop();
                return;
            }
            Debug::LogWarning("A page cannot close itself: quit ignored");
            Application::ClearQuit();
        },
        0, 1);
    return 0;
#else
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    float realSeconds = static_cast<float>(kTargetFrameSeconds);
    while (!Application::quitRequested()) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        Frame(realSeconds);
        const int rate = Application::targetFrameRate();
        const bool still = Graphics::lastFrameUnchanged();
        const double target = still ? kStillFrameSeconds : rate > 0 ? 1.0 / rate : kTargetFrameSeconds;
        // Vsync may already have waited inside the present; sleep only what is left. A still
        // screen rests longer, but any input ends the rest at once.
        const double busy = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        const auto rest = static_cast<int>((target - busy) * 1000.0);
        if (rest > 0) {
            if (still)
                SDL_WaitEventTimeout(nullptr, rest);
            else
                SDL_Delay(static_cast<uint32_t>(rest));
        }
        const uint64_t now = SDL_GetPerformanceCounter();
        realSeconds = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
    }
    return 0;
#endif
}

void Engine::Shutdown() {
    EngineState& s = State();
    if (!s.running) return;
    SceneManager::UnloadAll();
    Routines::StopAll();
    Tween::KillAll();
    Template::FreePrototypes();
    Physics2D::Reset();
    Input::Shutdown();
    Audio::Shutdown();
    // Listeners and callbacks of the local services point into scenes that are gone now.
    Services::Reset();
    WebRequest::Reset();
    Graphics::Shutdown();
    PlayerPrefs::Close();
    Time::Reset();
    s.running = false;
    Application::ClearQuit();
    s.fixedAccumulator = 0.0f;
}

void Engine::RestartFrameClock() {
#ifdef __EMSCRIPTEN__
    State().lastFrameMs = emscripten_get_now();
#endif
}

bool Engine::headless() { return State().options.headless; }

const EngineOptions& Engine::options() { return State().options; }

void Engine::Quit() { Application::Quit(); }

bool Engine::quitRequested() { return Application::quitRequested(); }
