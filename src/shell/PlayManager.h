#pragma once
// The app manager: scene loading, the UI input switch, the common overlay, the controller
// of the current scene, and what one game hands to the next scene (score, turn, counters).
// Lives from its first use to the end of the run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Routine.h"
#include "profile/GameData.h"
#include "services/Singleton.h"
#include "shell/SceneType.h"

class CommonUI;
class CtrBase;
class PanelBase;
class Scene;

class PlayManager : public Singleton<PlayManager> {
public:
    SceneType sceneType = SceneType::None;
    // A load runs; further LoadScene calls are dropped.
    bool isLoadScene = false;
    // Score and turn of the game in progress or just ended.
    int score = 0;
    int turn = 0;
    // The next play scene resumes the saved game.
    bool isSaveGameStart = false;
    // The seed the next play scene runs with (the autoplayer's, a replay's); none: that scene
    // picks a fresh one from the process's random source.
    // (A classic run's seed has 32 bits; the day's seed of the service up to 64.)
    std::optional<uint64_t> nextRunSeed;
    // The day ("YYYY-MM-DD") whose daily run the next play scene is, "" for a classic run; and
    // that of the run in play or just ended.
    std::string nextRunDay;
    std::string runDay;
    // Identity (16 hex digits) of the run record of the game just ended; its outcome keeps it
    // with the saved game.
    std::string runRecord;
    // The common overlay shows its opening fade.
    bool isFade = false;
    // Per-game counters, reset when a game starts and folded into the profile by GameData::SaveData.
    int countPlay = 0;
    int countBreakeBrick = 0;
    int countAllClear = 0;
    int countLuckyBonus = 0;
    int countHighestCombo = 0;
    // A popup is open.
    bool isPopupOn = false;
    // The home panel currently open, or null.
    PanelBase* panelBase = nullptr;
    // The overlay that survives scene loads (a child of this manager).
    CommonUI* commonUI = nullptr;
    // Name of the active scene as last read by GetSceneName.
    std::string scene;
    CtrBase* _ctrBase = nullptr;
    // The running camera-flash loop.
    RoutineHandle cameraCoroutine;
    bool isCameraSound = false;

    void Awake() override;

    // The per-game counters as one value, for the profile's totals.
    GameData::GameCounts Counts() const {
        return {countPlay, countBreakeBrick, countAllClear, countLuckyBonus, countHighestCombo};
    }

    // Switches to the named scene in the background; ignored while a load runs. UI input is off
    // from the request until the new scene is up. isRefresh has no effect.
    void LoadScene(std::string_view sceneName, bool isRefresh = false);
    // The seed of a play scene that starts now: the one handed over in nextRunSeed (used up),
    // or a fresh draw from the process's random source. The run's day comes with it.
    uint64_t TakeRunSeed();
    // Switches all UI input on or off; while a load runs it stays off until the load's end.
    void IsTouch(bool value);
    // Name of the active scene (also kept in `scene`).
    std::string GetSceneName();
    // Records sceneType from the active scene's name; other names leave it unchanged.
    void SceneCheck();
    // Controller of the current scene.
    CtrBase* currentBase() const { return _ctrBase; }
    void currentBase(CtrBase* value) { _ctrBase = value; }
    // Signed in: shows the leaderboard screen; signed out: signs in and shows it on success.
    void ShowLeaderboardUI();
    // One burst of five camera-flash sounds, 0.1 to 0.3 s of game time apart.
    void CameraSound();
    // Camera-flash sounds that repeat until the next scene load ends.
    void CameraSoundLoop();
    // Starts the music that belongs to the scene on screen (home or play); a track already
    // playing goes on. Also once the browser's music files have arrived.
    void PlaySceneMusic();

private:
    Routine LoadSceneCo(std::string sceneName);
    Routine CameraSoundCo();
    Routine CameraSoundLoopCo();
    // Points the overlay's canvas at the scene camera.
    void AttachCanvasCamera();
};
