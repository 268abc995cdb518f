#pragma once
// Plays the real game as a person would, by pointer events only: aims among a handful of
// candidate angles, releases, recalls a volley that runs too long, fires the rocket when it
// is ready, takes the one continue and goes from the result to the next game. After every
// turn it checks the game's invariants and stops the run at the first fault.

#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/Invariants.h"
#include "platform/core/Math.h"
#include "platform/core/Pcg32.h"

class BlockBase;
class CtrGame;
class GameObject;

// The nickname the autoplayer plays under at the service.
inline constexpr const char* kAutoplayerName = "Autoplayer";

struct AutoPlayOptions {
    int games = 1;
    uint32_t seed = 1;
    // From this turn on the player gives up (recalls every volley a quarter second in) so the
    // game ends soon; 0 plays every game to its natural end.
    int maxTurns = 0;
    // Game seconds a volley may run before the return-ball button is pressed.
    float returnBallSeconds = 40.0f;
    // Volley speed picked once the speed button shows (1, 2 or 4). A volley heading for its
    // recall drops back to 1 a couple of seconds before it, so the recall lands on the same
    // physics step at every speed and a seeded game plays out the same.
    int speed = 1;
    // Gestures paced for a person to follow (window play); otherwise as fast as the game allows.
    bool watch = false;
    // Headless frames of varied length, 1/120 to 1/30 s, drawn from a stream of the seed
    // (otherwise 1/60 s each): the games must not change with the frame rate.
    bool jitter = false;
    // Prints one line per game and the summary to stdout.
    bool print = false;
};

// One finished game.
struct GameRecord {
    int index = 0;
    uint64_t seed = 0;  // the run's seed (CtrGame::seed)
    int turn = 0;
    int score = 0;
    int balls = 0;
    int blocks = 0;
    int coins = 0;           // coins the result granted
    double wallSeconds = 0;  // from the play scene to the result
    double gameSeconds = 0;  // game time over the same span
};

class AutoPlayer {
public:
    explicit AutoPlayer(AutoPlayOptions options);

    // Looks at the game and queues this frame's pointer events; call before every engine frame.
    void Step();
    // The longest next frame (real seconds) that keeps the player's timed presses on their
    // physics step: one step while a recall draws near, otherwise no limit.
    float FrameCap() const;
    // All games played, or a check failed.
    bool done() const { return done_; }
    // A check failed or the game got stuck.
    bool failed() const { return !failure().empty(); }
    // What stopped the run early: a failed check or a stuck game ("" on success).
    const std::string& failure() const { return invariants_.failure().empty() ? stuckReason_ : invariants_.failure(); }
    // The games finished so far, oldest first.
    const std::vector<GameRecord>& games() const { return records_; }
    // Turns opened over the whole run (each one checked).
    long turnsChecked() const { return turnsChecked_; }
    // One line per game, and the summary of the run.
    static std::string Line(const GameRecord& record);
    std::string Summary(double wallSeconds) const;

    // Runs the engine (already started) from the named scene until done: headless frames of
    // 1/60 s (or jittered) as fast as they run, or paced at 60 per second in a window. 0 on success, 3 on a
    // failed check, 1 when the window was closed first.
    static int Run(const AutoPlayOptions& options, const std::string& firstScene);

    // The seed of game g (from 1) of a run seeded with seed.
    static uint32_t GameSeed(uint32_t seed, int game);

    // Coins the result grants for a game (0 when it broke no block).
    static int CoinsFor(int score, int turn, int lucky, int allClear, int blocksBroken);
    // Aim score of a straight path along angle (degrees, 0 up, positive left) from origin,
    // bounced against the field's walls and blocks: high for a path that reaches the lowest,
    // fullest row first, and for every pickup it passes (the more so the lower its row).
    static float ScoreAim(Vector2 origin, float angle);

private:
    enum class Kind { Down, Move, Up };
    struct Event {
        long frame = 0;
        Kind kind = Kind::Down;
        Vector2 point;
    };

    void StepPlay();
    void StepGameOver();
    void StepResult();
    void StepAdvertisement();
    void BeginGame();
    void EndGame();
    // The file the index-th game's record went to, its size and the state it ended with.
    static void PrintRecord(int index);
    void OnTurnOpen();
    void Aim();
    // Angles worth scoring this turn: an even spread with some jitter, and the angles straight
    // at (or off a side wall to) each pickup and each block of the two lowest rows.
    void Candidates(Vector2 origin, std::vector<float>& angles);
    // Hands the next game's seed to the play scene that comes next.
    void HandOverSeed();
    void FireRocket();
    // Taps the rocket target over the column holding the most (and lowest) numbered blocks.
    void PickRocketColumn();
    void Tap(const GameObject* object);
    // Presses the speed button towards the speed wanted for a volley flown flying seconds.
    void StepSpeed(double flying);
    void Queue(long delay, Kind kind, Vector2 point);
    bool PlayQueued();
    // Screen point that aims along angle and lands on the field's aim area; false if none does.
    bool AimPoint(float angle, Vector2& out) const;
    // Notes that the game moved on (the stuck watch restarts).
    void Progress();
    // From options_.maxTurns on the player recalls every volley as soon as it may.
    bool GivingUp(const CtrGame& game) const;
    // Physics seconds into a volley at which the player recalls it.
    double RecallSeconds(const CtrGame& game) const;
    void Stop();
    void Stuck(std::string reason);
    double Seconds(long frames) const { return static_cast<double>(frames) / 60.0; }

    AutoPlayOptions options_;
    Invariants invariants_;
    // The player's own choices (aim jitter and noise), apart from the game's draws; restarted
    // from the run's seed at each game, so a game plays out the same whatever came before it.
    Pcg32 rng_;
    uint32_t gameSeed_ = 0;
    std::vector<Event> queue_;
    std::vector<float> candidates_;
    std::vector<GameRecord> records_;
    std::string stuckReason_;

    long frame_ = 0;
    long waitUntil_ = 0;
    long lastProgress_ = 0;
    bool done_ = false;
    bool inPlay_ = false;
    bool inResult_ = false;
    bool wasLocked_ = true;
    bool firstOpen_ = true;
    bool continueTapped_ = false;
    long continueTapFrame_ = 0;
    long lastTap_ = -1000;
    long lastSpeedTap_ = -1000;
    long adSince_ = -1;
    long shotFrame_ = -1;
    bool recalled_ = false;
    int misses_ = 0;
    float lastAngle_ = 0.0f;
    int balls_ = 0;
    long turnsChecked_ = 0;
    long expectedCoins_ = 0;
    double gameWallStart_ = 0.0;
    double gameTimeStart_ = 0.0;
};
