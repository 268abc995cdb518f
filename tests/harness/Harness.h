#pragma once
// Runs the real game on the headless backend with a fixed seed, for scene-level tests:
// load a scene, step frames, press and drag like a player, and read what the game did.
//
// Screen points are pixels with the origin at the bottom-left, y up (as Input::mousePosition).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

class GameObject;

struct SoundPlayed {
    std::string clip;     // clip name without folder ("sound_common_btn_in")
    float volume = 1.0f;  // effective volume it played at
    bool loop = false;
    double time = 0.0;  // real seconds since the harness started
};

class Harness {
public:
    struct Options {
        uint32_t seed = 1;
        std::filesystem::path dataDir;  // empty: a fresh temporary folder, removed afterwards
        int screenWidth = 1080;
        int screenHeight = 1920;
    };

    Harness();
    explicit Harness(Options options);
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;
    ~Harness();

    // Ends this run and starts a new one on the same data folder, as a player quitting and
    // starting the game again; the elapsed time, sounds and log lines start afresh.
    void Restart();
    // Loads a scene by name and runs frames until it is the active scene.
    void LoadScene(std::string_view name);
    // Runs one frame of dt real seconds.
    void Frame(float dt = 1.0f / 60.0f);
    // Runs frames of 1/60 s for the given real seconds.
    void Run(float seconds);
    // Runs frames until the predicate holds (true) or maxSeconds pass (false).
    bool RunUntil(const std::function<bool()>& predicate, float maxSeconds);

    // Pointer input, applied at the start of the next frame.
    void PointerDown(Vector2 screenPoint);
    void PointerDrag(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);
    // Presses and releases the pointer over an object (UI element or world object); false if not found.
    bool Tap(std::string_view objectPath);
    // Presses and releases the pointer over the given object; false if it is null.
    bool Tap(const GameObject* object);
    // The device's back key, applied at the start of the next frame.
    void PressBack();
    // Typed characters (UTF-8), as the window's text input delivers them to the focused field.
    void TypeText(std::string_view text);
    // The mouse wheel turned by steps notches (> 0: away from the user) over a screen point.
    void Wheel(Vector2 screenPoint, float steps);
    // Screen point at the centre of an object (UI rect or world position through the main camera).
    Vector2 ScreenPointOf(const GameObject* object) const;
    // Renders the next frame to a PNG file; true if the file is there afterwards.
    bool Screenshot(const std::filesystem::path& file);

    // Finds an object by path in the active scene, then among the objects kept across loads.
    GameObject* Find(std::string_view objectPath) const;
    // Every sound played since the harness started (or since ClearSounds).
    std::vector<SoundPlayed> SoundsPlayed() const;
    // How many times the clip (name without folder) played since the harness started (or ClearSounds).
    int PlayCount(std::string_view clip) const;
    void ClearSounds();
    // Every log line written since the harness started.
    const std::vector<std::string>& LogLines() const;
    bool Logged(std::string_view line) const;
    // How many log lines written since the harness started contain piece.
    int LoggedCount(std::string_view piece) const;

    // Scripting of the advertising provider: readiness and the next outcome.
    struct AdsControl {
        void SetReady(std::string_view placement, bool ready) const;
        // 0 failed, 1 skipped, 2 finished.
        void SetNextOutcome(int outcome) const;
        int ShownCount(std::string_view placement) const;
    };
    AdsControl Ads() const { return {}; }

    // Scripting of the game services: sign-in state and failures.
    struct GameServicesControl {
        void SetSignInResult(bool success) const;
        void FailNextScoreReport() const;
        // Scores submitted so far, oldest first.
        std::vector<long> Submissions() const;
    };
    GameServicesControl GameServices() const { return {}; }

    // Scripting of the in-app purchase provider: the next outcome, what it answered, what is
    // still unfinished (answered but not yet granted and finished by the game).
    struct PurchasesControl {
        enum class Outcome { Success, Failure, Cancel };
        void SetNextOutcome(Outcome outcome) const;
        // Product ids of the purchases answered since the harness started, with their outcome.
        std::vector<std::pair<std::string, Outcome>> Answered() const;
        // Tokens of the successful purchases not finished yet.
        std::vector<std::string> PendingTokens() const;
    };
    PurchasesControl Purchases() const { return {}; }

    // The profile store (the real SQLite store in the harness's data folder).
    struct PrefsControl {
        int GetInt(std::string_view key, int def = 0) const;
        float GetFloat(std::string_view key, float def = 0.0f) const;
        std::string GetString(std::string_view key, std::string_view def = "") const;
        void SetInt(std::string_view key, int value) const;
        void SetFloat(std::string_view key, float value) const;
        void SetString(std::string_view key, std::string_view value) const;
    };
    PrefsControl Prefs() const { return {}; }

    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Real seconds run so far.
    double elapsed() const { return elapsed_; }

private:
    void Start();

    Options options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    double elapsed_ = 0.0;
};
