#pragma once
// The play controller: the turn counter, the running turn's score and combo, the game-over and
// continue flags, the input lock, and the three sequences that give a game its rhythm (the
// start, the end of every turn, the game over with its single continue).

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Pcg32.h"
#include "platform/core/Routine.h"

class AudioClip;
class AudioSource;
class ButtonRocket;
class TiltCamera;

class CtrGame : public Component {
public:
    // The start sequence has finished.
    bool isStart = false;
    // The game is over and waits for a continue or for leaving the scene.
    bool isGameOver = false;
    // Points earned in the running turn, not yet added to the game score.
    int turnScore = 0;
    // Number of the running turn.
    int turnCount = 1;
    // The one continue of this game has been used.
    bool isContinue = false;
    // Blocks broken in the running turn, 0 to 10.
    int comboCount = 0;
    // The previous turn ended with the field cleared (doubles the next all-clear bonus).
    bool isAllClear = false;
    // Source and clip of the ball sound.
    AudioSource* audio = nullptr;
    AudioClip* clip = nullptr;
    // The camera shaker and the rocket button of the scene.
    TiltCamera* tiltCamera = nullptr;
    ButtonRocket* buttonRocket = nullptr;
    // Ball sounds now playing, 0 to 3.
    int shotSoundCount = 0;
    // Input lock set by the game itself.
    bool isLock = false;
    // The run's seed, taken from PlayManager::TakeRunSeed as the scene wakes. Every draw the game
    // makes comes from it: the row of turn t from (seed, t) alone, whatever else happened.
    uint64_t seed = 0;
    // This game resumes a saved one (its record continues the saved game's record).
    bool isResumed = false;

    // The scene's CtrGame (looked up on first use and cached), or null.
    static CtrGame* instance();

    // The generator the row of turn t draws from: the same for the same seed and turn.
    Pcg32 RowRandom(int turn) const;
    // Seed of this game's draws (the run's record keeps it).
    uint64_t RunSeed() const { return seed; }
    // Plays this game on seed (a replay sets its record's, before the first row).
    void RunSeed(uint64_t value) { seed = value; }
    // Starts the game at turn with score, balls and the rocket's charge points (a resumed or
    // replayed game); the field still starts with a single new row.
    void StartAt(int turn, int score, int balls, int rocketCharge);

    // Input gate: true before the start, while balls fly, after a game over, or while locked.
    bool IsLock() const;
    void IsLock(bool value);

    // Zeroes the per-game counters and restores a saved game when one was asked for.
    void Awake() override;
    // Starts the start sequence (first row after 0.01 s, aiming 0.5 s later).
    void Start() override;
    // Forgets the cached instance.
    void OnDestroy() override;

    // Closes the turn once every ball is back and starts the next one.
    void NextTurn();
    // Hands the turn's points to the HUD, waits 0.2 s and advances the field.
    Routine NextTurnCo();
    // Opens the new turn: all-clear streak, HUD reset, unlock, guide line on.
    void NextTurnMoveEnd();
    // Ends the game, or offers the continue when it has not been used.
    void GameOver();
    // Uses the one continue (after a finished rewarded video).
    void Continue();
    // Removes the four lowest rows, waits 0.1 s and resumes the launcher.
    Routine ContinueCo();
    // Plays the ball sound; at most three overlap.
    void ShotSound();
    // Releases one sound slot after time real seconds.
    Routine RemoveSoundCo(float time);

private:
    Routine StartCo();
    // The turn's milestones and the run's record so far, stored together.
    void StoreTurnEnd();
    static inline CtrGame* _instance = nullptr;
};
