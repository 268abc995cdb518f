#pragma once
// The player profile. Every property reads and writes the profile store directly: there is
// no copy in memory, so a value written anywhere is seen by the next read everywhere.
// Setters store what they are given; getters refuse damaged values (a negative total, a
// level below 1) with a logged warning and a safe value.

#include <functional>
#include <string>
#include <string_view>

#include "profile/ItemGetType.h"

class GameData {
public:
    GameData() = delete;

    static int BestScore();
    static void BestScore(int value);
    static int BestTurn();
    static void BestTurn(int value);
    // The highest level: the next one's EXP need would leave the 32-bit range.
    static constexpr int kMaxLevel = 927;

    // EXP gathered toward the next level; a stored value that is not a number, negative or
    // beyond the level's need reads as 0 with a warning.
    static float PlayerExp();
    static void PlayerExp(float value);
    // EXP the current level needs: L + 500 * L * (5L - 5), L = PlayerLevel.
    static float PlayerMaxExp();
    // PlayerExp / PlayerMaxExp (0..1) for level, the PlayerLevel the caller read: one read of the level.
    static float ExpFraction(int level);
    // EXP level L needs (L within 1..kMaxLevel), exact in a double.
    static double ExpNeed(int level);
    // Where a grant of EXP leaves a player: the level, the EXP toward the next one and the
    // level-ups on the way.
    struct ExpChain {
        int level = 1;
        double exp = 0.0;
        int levelUps = 0;
    };
    // Adds gain to exp at level, levelling up while a level's need is met, never past
    // kMaxLevel (where the EXP stops at the need); at most one step per level.
    static ExpChain LevelChain(int level, double exp, double gain);
    // Stores where gain takes a player from level and exp: the new level and EXP.
    static void StoreExp(int level, double exp, double gain);
    // Level 1..kMaxLevel; a stored value outside reads as the nearest with a warning.
    static int PlayerLevel();
    static void PlayerLevel(int value);
    static int ReviewCount();
    static void ReviewCount(int value);
    static bool ReviewSuccess();
    static void ReviewSuccess(bool value);
    // The saved game; Turn and Score are second names of the same two keys.
    static int Save_Turn();
    static void Save_Turn(int value);
    static int Save_Score();
    static void Save_Score(int value);
    static int Turn();
    static void Turn(int value);
    static int Score();
    static void Score(int value);
    // Identity (16 hex digits) of the run record of the game Save_Turn and Save_Score come
    // from, "" when none: a game resumed from them continues that record.
    static std::string Save_Record();
    static void Save_Record(std::string_view identity);
    // The record of the running (or last) game so far, as the run record writes it; "" when none.
    static std::string Run_Record();
    static void Run_Record(std::string_view bytes);
    // The turn and score at the start of the turn Run_Record stops in (stored with it).
    static int Run_Turn();
    static void Run_Turn(int value);
    static int Run_Score();
    static void Run_Score(int value);
    // The day ("YYYY-MM-DD") of Run_Record when it is a daily run, "" otherwise (stored with it).
    static std::string Run_Day();
    static void Run_Day(std::string_view day);
    static int Select_Icon();
    static void Select_Icon(int value);
    // Lifetime totals.
    static int CountPlay();
    static void CountPlay(int value);
    static int CountBreakBricks();
    static void CountBreakBricks(int value);
    static int CountAllClear();
    static void CountAllClear(int value);
    static int CountLuckyBonus();
    static void CountLuckyBonus(int value);
    static int CountHighestCombo();
    static void CountHighestCombo(int value);
    // Music track of the play scene.
    static int BgmCount();
    static void BgmCount(int value);
    static bool RandomADs();
    static void RandomADs(bool value);
    static std::string CountryCode();
    static void CountryCode(std::string_view value);
    static std::string NickName();
    static void NickName(std::string_view value);
    static bool HapticOff();
    static void HapticOff(bool value);
    static bool AutoLogin();
    static void AutoLogin(bool value);
    // Coins; setting them also tells the currency listener (the display's coin label).
    static int Coin();
    static void Coin(int value);
    // Gems; setting them also tells the currency listener (the display's gem label).
    static int Gem();
    static void Gem(int value);
    static int SelectBallNum();
    static void SelectBallNum(int value);

    // Adds amount (negative spends) to the coins, held within 0..INT_MAX, in one transaction of
    // its own or of the enclosing one; refreshes the coin label.
    static void AddCoin(int amount);
    // Adds amount (negative spends) to the gems, as AddCoin does; refreshes the gem label.
    static void AddGem(int amount);
    // total + amount held within 0..INT_MAX: a stored total saturates, never wraps.
    static int SaturatingAdd(int total, int amount);
    // True when amount more fits whole on total (a paid amount must never be cut by saturation).
    static bool CanHold(int total, int amount);
    // Tells the currency listener both totals changed (after a change was rolled back).
    static void RefreshCounters();
    // Hears every stored change of coins or gems; one listener at a time, the last one set.
    using CurrencyListener = std::function<void(ItemGetType)>;
    static void ListenCurrency(const void* owner, CurrencyListener listener);
    // Drops the listener when owner set it.
    static void StopListeningCurrency(const void* owner);

    // The per-game counters of one finished game.
    struct GameCounts {
        int play = 0;
        int breakBricks = 0;
        int allClear = 0;
        int luckyBonus = 0;
        int highestCombo = 0;
    };
    // Adds a finished game's counters (the app manager's, PlayManager::Counts) to the lifetime
    // totals; the highest combo keeps the larger of the stored one and the game's.
    static void SaveData(const GameCounts& game);

    // Per-item keys: "ball {id}", "ball ads {id}", "Icon_Unlock{id}".
    static std::string KeyBall(int id);
    static std::string KeyBallAds(int id);
    static std::string KeyIconUnlock(int id);
    // Stored state of a ball skin (1 = owned; default 0).
    static int Ball(int id);
    static void Ball(int id, int value);
    // Rewarded videos still to watch before an ad-priced skin unlocks (default 3).
    static int BallAds(int id);
    static void BallAds(int id, int value);
    // Stored state of a profile icon (1 = owned; default 0).
    static int IconUnlock(int id);
    static void IconUnlock(int id, int value);
};
