#pragma once
// Controller of "4_Result": records the finished game, counts its score up, celebrates and
// stores a new best, may show an interstitial, grants EXP (with chained level-ups) and coins,
// and then offers home and play.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "profile/Settings.h"

class GameObject;
class Image;
class PlayManager;
class Slider;
class Text;

class CtrResult : public Component {
public:
    // Home and play-again buttons; scale 0 until offered.
    GameObject* buttonHome = nullptr;
    GameObject* buttonPlay = nullptr;
    Text* textScore = nullptr;
    Text* textBestScore = nullptr;
    // "Turn {0}".
    Text* textTurn = nullptr;
    // New-best ribbon; hidden at scale 0 until a new best.
    GameObject* objRibon = nullptr;
    // This game's score and turn, copied on entry.
    int score = 0;
    // The best score before this game, counted up toward a new best.
    int bestScore = 0;
    int turn = 0;
    bool isReplay = false;
    // Leaderboard the best score is reported to.
    std::string leaderboard = std::string(Settings::kLeaderboardId);
    // Coin reward badge; scale 0 until coins are granted.
    GameObject* coinObject = nullptr;
    Text* textCoin = nullptr;
    // An EXP bar animation runs (guards GetExp).
    bool sliderAnim = false;
    // Level-up banner; transparent until the first level-up.
    Text* levelupText = nullptr;
    // EXP bar, 0..1 of the level's EXP.
    Slider* slideExpBar = nullptr;
    Text* textLv = nullptr;
    // The level badge with its caption and number; grows for a moment on a level-up.
    GameObject* levelBadge = nullptr;
    // The level-up burst: sparks hidden at the badge's centre, thrown out to levelSparkReach
    // canvas units and faded on a level-up.
    std::vector<Image*> levelSparks;
    float levelSparkReach = 0.0f;
    static constexpr int kLevelSparks = 10;
    // The EXP grant is still animating; the buttons wait for it.
    bool isExpAnimation = false;
    // The result sequence runs; the back key waits for it.
    bool isShow = false;
    // The run's state at the service ("Verified", its rank); empty offline.
    Text* textService = nullptr;
    static constexpr std::string_view kServiceQueued = "Sending the run...";
    static constexpr std::string_view kServiceOffline = "Offline: the run is sent later";
    static constexpr std::string_view kServicePending = "Checking the replay...";
    static constexpr std::string_view kServiceVerified = "Verified";
    static constexpr std::string_view kServiceRejected = "Not verified";

    // Stores the whole outcome of the game in one transaction (play count, lifetime totals,
    // saved game, best score and turn, EXP with its level-ups, coins) and fills the labels;
    // the sequence then only shows what is stored, or waits in PendingOutcomes to be.
    void Awake() override;
    // Hides the currency display, plays the game-over sound and starts the sequence.
    void Start() override;
    // The back key acts as home once the sequence is over; the run's state at the service.
    void Update() override;

    // Home button, once its entrance is over: input off, leaves for the home scene.
    void Click_Home();
    // Play button, once its entrance is over: input off, starts a new game.
    void Click_Play();
    // Replay button, once the play button's entrance is over: a finished rewarded video
    // resumes this game at its turn and score.
    void ClickReplay();
    // Starts the play scene from the stored turn and score of this game.
    void RePlay();

    // Grants EXP: stores it at once with its level-ups, then fills the bar (0.5 s per level);
    // ignored (nothing granted) while a fill runs.
    void GetExp(float addexp);
    // Shows one level up: the label's level + 1, an empty bar, the banner blinking.
    void LevelUp();
    // The level-up's moment: the badge grows and settles (0.4 s) and the sparks burst out.
    void CelebrateLevelUp();
    // Shows an interstitial with 25 chances in 100.
    void SetADs();
    // Reports the best score when signed in to the game services.
    void OnAddScoreToLeaderBorad();

    // The whole result sequence (game time).
    Routine ShowResultCo();

    // EXP and coins a finished game earns (turn, score, lucky bonuses, all clears).
    static float ExpReward(int t, int s, int l, int a);
    static int CoinReward(int t, int s, int l, int a);

private:
    // Input off, button sound, then the scene load; refused once leaving has begun.
    void Leave(std::string_view sceneName);
    void SetLevelLabel();
    // The game's outcome, all of it or nothing, now or once the profile takes it.
    void StoreOutcome(const PlayManager* manager);
    // Fills the bar for gain from the level and EXP shown; false when a fill already runs.
    bool ShowExp(double gain);
    // Pops the coin badge in with the coins granted.
    void ShowCoins(int value);
    // The body the service gets for this game's run, "" when nothing is sent.
    std::string RunBody(const PlayManager* manager) const;
    // Shows what the service made of the run so far.
    void ShowServiceState();

    bool leaving_ = false;
    // The game earned rewards (it broke a block), and what they are.
    bool rewarded_ = false;
    float expGain_ = 0.0f;
    int coinGain_ = 0;
    // Level and EXP the bar shows; they catch up with the stored ones as it fills.
    int shownLevel_ = 1;
    double shownExp_ = 0.0;
    int fillsShown_ = 0;
    // Identity of this game's run at the service, "" when it is not sent.
    std::string runId_;
    bool daily_ = false;
};
