/*
 * Runs the game's engine headless inside a test and lets the test act as the player: load scenes,
 * step frames, press, type, and look at sounds, logs, ads, scores and purchases. Constructing a
 * Harness starts the engine on a data directory, and destroying it shuts the engine down. The
 * engine, its services and its logs are reached through static calls, so that state belongs to the
 * whole process and harnesses should live one after another. Game time advances through Frame,
 * which Run, RunUntil, LoadScene, Tap and Screenshot all use. The pointer and key calls only
 * inject input, so a test runs a frame after them to see the effect.
 */
#include "harness/Harness.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>

#include <unistd.h>

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/services/Ads.h"
#include "platform/services/GameServices.h"
#include "platform/services/Purchase.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/system/Input.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "shell/AppOptions.h"

namespace {

// A constant frame length ties a test's frame count to the seconds it asks for, not to the speed
// of the machine.
constexpr float kFrame = 1.0f / 60.0f;

// The process id keeps test processes running side by side apart, and the counter keeps two calls
// within one process apart even if the clock reads the same for both.
std::filesystem::path FreshDataDir() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    auto dir = std::filesystem::temp_directory_path() / ("salvo-harness-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

// "sfx/hit" becomes "hit", and a name without a slash is returned whole.
std::string ClipName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)) {
    // A directory given by the caller is used as it is and never deleted here; only a fresh one is
    // marked as owned.
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = FreshDataDir();
        ownsDataDir_ = true;
    }
    Start();
}

void Harness::Start() {
    // Capture begins before Engine::Init, so lines logged during start-up can be checked too.
    Debug::StartCapture();
    // Starts from the app's own options and overrides only what a test must control.
    EngineOptions engine = AppOptions();
    engine.headless = true;
    engine.seed = options_.seed;
    engine.dataDir = dataDir_;
    engine.screenWidth = options_.screenWidth;
    engine.screenHeight = options_.screenHeight;
    Engine::Init(engine);
    RegisterScenes();
    // The list of played sounds is static and could still hold those of an earlier harness or of
    // the run before a Restart.
    Audio::ClearPlayed();
    elapsed_ = 0.0;
}

// Keeps dataDir_, so the new engine starts on the files the old one left, like a player opening
// the game again. Pointers to objects from before the call must not be used after it.
void Harness::Restart() {
    Engine::Shutdown();
    Start();
}

Harness::~Harness() {
    // The engine goes down first, since it works on files in the directory that is removed next.
    Engine::Shutdown();
    if (ownsDataDir_) {
        // With an error code remove_all reports failure without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

// Waits up to 5 s of game time for the scene to become active and does not report a timeout. When
// a scene of the same name is already active, the wait may end at once, so a caller reloading it
// should wait for a sign of the new one.
void Harness::LoadScene(std::string_view name) {
    SceneManager::LoadScene(name);
    const std::string wanted(name);
    RunUntil([&] { return SceneManager::ActiveSceneName() == wanted; }, 5.0f);
}

void Harness::Frame(float dt) {
    Engine::Frame(dt);
    // Sums the frame lengths passed in, so it counts game time and not real time.
    elapsed_ += dt;
}

void Harness::Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.2 s is 12 frames even if the division lands just
    // below 12. Less than half a frame runs nothing.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) Frame(kFrame);
}

// The predicate is called before each frame and once more after the last, so a time of 0 still
// tests it once. Callers use it to act as well as to check, for example to step an autoplayer once
// per frame.
bool Harness::RunUntil(const std::function<bool()>& predicate, float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (predicate()) return true;
        Frame(kFrame);
    }
    return predicate();
}

void Harness::PointerDown(Vector2 screenPoint) { Input::InjectPointerDown(screenPoint); }
void Harness::PointerDrag(Vector2 screenPoint) { Input::InjectPointerMove(screenPoint); }
void Harness::PointerUp(Vector2 screenPoint) { Input::InjectPointerUp(screenPoint); }
void Harness::PressBack() { Input::InjectBackKey(); }
void Harness::TypeText(std::string_view text) { Input::InjectText(text); }
void Harness::Wheel(Vector2 screenPoint, float steps) {
    // The pointer moves first, so that the scroll happens over the given point.
    Input::InjectPointerMove(screenPoint);
    Input::InjectScroll({0.0f, steps});
}

// A UI object gives the centre of its screen rectangle; any other is projected through the main
// camera. A null object, or a world object without a main camera, gives a default point.
Vector2 Harness::ScreenPointOf(const GameObject* object) const {
    if (!object) return {};
    if (const auto* rect = object->GetComponent<RectTransform>()) return rect->ScreenRect().center();
    if (const Camera* camera = Camera::main()) return camera->WorldToScreenPoint(object->transform()->position()).xy();
    return {};
}

bool Harness::Tap(std::string_view objectPath) {
    const GameObject* object = Find(objectPath);
    if (!object) {
        Debug::LogWarning("Harness: nothing to tap at " + std::string(objectPath));
        return false;
    }
    return Tap(object);
}

bool Harness::Tap(const GameObject* object) {
    if (!object) return false;
    // Worked out once, so the release lands where the press did even if the object moves or
    // shrinks in between.
    const Vector2 point = ScreenPointOf(object);
    PointerDown(point);
    // Press and release fall in separate frames, and the second frame lets the release take
    // effect. A tap therefore moves the game on by two frames, and true means it was sent, not
    // that anything reacted.
    Frame();
    PointerUp(point);
    Frame();
    return true;
}

bool Harness::Screenshot(const std::filesystem::path& file) {
    Graphics::RequestScreenshot(file);
    // The screenshot is only requested above; this frame has to run before the file is looked for.
    Frame();
    return std::filesystem::exists(file);
}

GameObject* Harness::Find(std::string_view objectPath) const { return FindObject(objectPath); }

std::vector<SoundPlayed> Harness::SoundsPlayed() const {
    std::vector<SoundPlayed> out;
    for (const AudioRecord& r : Audio::Played()) {
        // Keeps only the events that start a sound.
        if (r.kind != AudioEventKind::Play && r.kind != AudioEventKind::OneShot) continue;
        out.push_back({ClipName(r.clipName), r.volume, r.loop, r.time});
    }
    return out;
}

int Harness::PlayCount(std::string_view clip) const {
    int n = 0;
    // Compares with the name after the last slash, so the clip must be given without its folder.
    for (const SoundPlayed& s : SoundsPlayed()) n += s.clip == clip ? 1 : 0;
    return n;
}

void Harness::ClearSounds() { Audio::ClearPlayed(); }

const std::vector<std::string>& Harness::LogLines() const { return Debug::CapturedLines(); }

bool Harness::Logged(std::string_view line) const { return Debug::WasLogged(line); }

// Counts lines, not occurrences: a line holding the piece twice adds one.
int Harness::LoggedCount(std::string_view piece) const {
    int n = 0;
    for (const std::string& line : LogLines()) n += line.find(piece) != std::string::npos ? 1 : 0;
    return n;
}

void Harness::AdsControl::SetReady(std::string_view placement, bool ready) const {
    Ads::Script().SetReady(placement, ready);
}

void Harness::AdsControl::SetNextOutcome(int outcome) const {
    // Clamped before the cast, so 7 becomes 2 and -1 becomes 0.
    Ads::Script().SetNextOutcome(static_cast<AdResult>(std::clamp(outcome, 0, 2)));
}

int Harness::AdsControl::ShownCount(std::string_view placement) const { return Ads::ShownCount(placement); }

void Harness::GameServicesControl::SetSignInResult(bool success) const {
    GameServices::Script().SetSignInResult(success);
}

void Harness::GameServicesControl::FailNextScoreReport() const {
    GameServices::Script().FailNext(GameServiceCall::ReportScore);
}

// Only score reports that succeeded are listed, so one made to fail by FailNextScoreReport does
// not appear.
std::vector<long> Harness::GameServicesControl::Submissions() const {
    std::vector<long> out;
    for (const auto& s : GameServices::Submissions())
        if (s.call == GameServiceCall::ReportScore && s.success) out.push_back(static_cast<long>(s.value));
    return out;
}

void Harness::PurchasesControl::SetNextOutcome(Outcome outcome) const {
    // Whatever is neither Success nor Failure is scripted as a cancelled purchase; Answered maps
    // the outcomes back the same way.
    Purchase::Script().SetNextOutcome(outcome == Outcome::Success   ? PurchaseOutcome::Success
                                      : outcome == Outcome::Failure ? PurchaseOutcome::Failed
                                                                    : PurchaseOutcome::Cancelled);
}

std::vector<std::pair<std::string, Harness::PurchasesControl::Outcome>> Harness::PurchasesControl::Answered() const {
    std::vector<std::pair<std::string, Outcome>> out;
    for (const PurchaseAnswer& a : Purchase::Purchases()) {
        const Outcome o = a.outcome == PurchaseOutcome::Success  ? Outcome::Success
                          : a.outcome == PurchaseOutcome::Failed ? Outcome::Failure
                                                                 : Outcome::Cancel;
        out.emplace_back(a.productId, o);
    }
    return out;
}

// Lists the tokens of purchases not yet finished, whereas Answered gives the outcomes by product.
std::vector<std::string> Harness::PurchasesControl::PendingTokens() const {
    std::vector<std::string> out;
    for (const PurchaseAnswer& a : Purchase::Unfinished()) out.push_back(a.token);
    return out;
}

// These calls go to the same static PlayerPrefs the game uses, so a value set here before a scene
// loads is there for the game to read.
int Harness::PrefsControl::GetInt(std::string_view key, int def) const { return PlayerPrefs::GetInt(key, def); }
float Harness::PrefsControl::GetFloat(std::string_view key, float def) const { return PlayerPrefs::GetFloat(key, def); }
std::string Harness::PrefsControl::GetString(std::string_view key, std::string_view def) const {
    return PlayerPrefs::GetString(key, def);
}
void Harness::PrefsControl::SetInt(std::string_view key, int value) const { PlayerPrefs::SetInt(key, value); }
void Harness::PrefsControl::SetFloat(std::string_view key, float value) const { PlayerPrefs::SetFloat(key, value); }
void Harness::PrefsControl::SetString(std::string_view key, std::string_view value) const {
    PlayerPrefs::SetString(key, value);
}
