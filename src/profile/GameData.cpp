/*
 * Maps profile properties to keys in PlayerPrefs and holds the arithmetic for levels, currency and
 * lifetime totals. Totals, level and EXP pass through checking readers, which return a usable
 * number but leave the stored one alone. Coin and gem writes also go through Announce to a single
 * registered listener, which gets only the kind of currency and has to read the total itself.
 * AddCoin and AddGem open a transaction themselves; SaveData and StoreExp do not, and
 * GameOutcome::Store calls them inside its own.
 */
#include "profile/GameData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"
#include "profile/BoolStore.h"

namespace {

// A stored value below floor is a damaged profile: the game reads floor and says so.
int ReadAtLeast(std::string_view key, int def, int floor) {
    // def answers for a missing key and floor for a bad value, so they can differ: BallAds passes
    // 3 and 0, giving 3 when nothing is stored and 0 when -2 is.
    const int stored = PlayerPrefs::GetInt(key, def);
    if (stored >= floor) return stored;
    Debug::LogWarning("GameData: stored " + std::string(key) + " " + std::to_string(stored) +
                      " is out of range; using " + std::to_string(floor));
    return floor;
}

int ReadCount(std::string_view key) { return ReadAtLeast(key, 0, 0); }

struct Listening {
    // Compared as an identity only, never dereferenced, so it can be any address unique to the
    // caller.
    const void* owner = nullptr;
    GameData::CurrencyListener listener;
};

Listening& CurrencyListening() {
    static Listening listening;
    return listening;
}

void Announce(ItemGetType currency) {
    if (const auto& listener = CurrencyListening().listener) listener(currency);
}

void AddToTotal(std::string_view key, int amount) {
    PlayerPrefs::SetInt(key, GameData::SaturatingAdd(ReadCount(key), amount));
}

// The stored EXP, checked against the need of level (the stored level).
float ReadExp(int level) {
    // The bound below is rounded to float like the stored value, so EXP capped exactly at the need
    // of the top level still passes.
    const float stored = PlayerPrefs::GetFloat("PlayerExp", 0.0f);
    // Every grant leaves less than the level's need (all of it at the top level), so more can
    // only come from an edited profile; taken as it is, it would run the level-up chain for ever.
    if (std::isfinite(stored) && stored >= 0.0f && stored <= static_cast<float>(GameData::ExpNeed(level)))
        return stored;
    Debug::LogWarning("GameData: stored PlayerExp " + std::to_string(stored) + " is out of range; using 0");
    return 0.0f;
}

}  // namespace

int GameData::BestScore() { return ReadCount("BestScore"); }
void GameData::BestScore(int value) { PlayerPrefs::SetInt("BestScore", value); }
int GameData::BestTurn() { return ReadCount("BestTurn"); }
void GameData::BestTurn(int value) { PlayerPrefs::SetInt("BestTurn", value); }

// Needs the level first, since the same EXP can be valid at one level and damaged at another: 4000
// passes at level 2 (need 5002) but reads as 0 at level 1 (need 1).
float GameData::PlayerExp() { return ReadExp(PlayerLevel()); }
void GameData::PlayerExp(float value) { PlayerPrefs::SetFloat("PlayerExp", value); }

float GameData::PlayerMaxExp() { return static_cast<float>(ExpNeed(PlayerLevel())); }

float GameData::ExpFraction(int level) { return ReadExp(level) / static_cast<float>(ExpNeed(level)); }

// Levels out of range are clamped, not refused, so the need is at least 1 and can be divided by.
// Level 1 needs 1, level 2 needs 2 + 1000 * 5 = 5002, and level 927 needs 2,146,005,927, just
// under INT_MAX.
double GameData::ExpNeed(int level) {
    const double l = std::clamp(level, 1, kMaxLevel);
    return l + 500.0 * l * (5.0 * l - 5.0);
}

// From level 1 with 0 EXP, a gain of 6000 pays 1 and then 5002, and ends at level 3 with 997 left
// and levelUps 2, since 997 is below the 15003 needed there. Meeting a need exactly also levels
// up, leaving 0. Nothing is stored here; StoreExp does that.
GameData::ExpChain GameData::LevelChain(int level, double exp, double gain) {
    ExpChain chain{std::clamp(level, 1, kMaxLevel), exp + gain, 0};
    // A double holds every need exactly and every total a game can earn to far better than a
    // unit, so each step takes its need off; the level bound ends the chain in any case.
    while (chain.level < kMaxLevel && chain.exp >= ExpNeed(chain.level)) {
        chain.exp -= ExpNeed(chain.level);
        ++chain.level;
        ++chain.levelUps;
    }
    // Takes effect only at kMaxLevel: below it the loop has already left less than the need.
    chain.exp = std::min(chain.exp, ExpNeed(chain.level));
    return chain;
}

// Writes level and EXP separately, so it relies on the caller's transaction to land both or
// neither. The EXP is worked out in double and narrowed to float only when stored.
void GameData::StoreExp(int level, double exp, double gain) {
    const ExpChain chain = LevelChain(level, exp, gain);
    PlayerLevel(chain.level);
    PlayerExp(static_cast<float>(chain.exp));
}

int GameData::PlayerLevel() {
    const int level = ReadAtLeast("PlayerLevel", 1, 1);
    if (level <= kMaxLevel) return level;
    Debug::LogWarning("GameData: stored PlayerLevel " + std::to_string(level) + " is beyond the top level; using " +
                      std::to_string(kMaxLevel));
    return kMaxLevel;
}
void GameData::PlayerLevel(int value) { PlayerPrefs::SetInt("PlayerLevel", value); }
int GameData::ReviewCount() { return PlayerPrefs::GetInt("ReviewCount", 0); }
void GameData::ReviewCount(int value) { PlayerPrefs::SetInt("ReviewCount", value); }
bool GameData::ReviewSuccess() { return BoolStore::GetBool("ReviewSuccess"); }
void GameData::ReviewSuccess(bool value) { BoolStore::SetBool("ReviewSuccess", value); }

int GameData::Save_Turn() { return ReadCount("Save_Turn"); }
void GameData::Save_Turn(int value) { PlayerPrefs::SetInt("Save_Turn", value); }
int GameData::Save_Score() { return ReadCount("Save_Score"); }
void GameData::Save_Score(int value) { PlayerPrefs::SetInt("Save_Score", value); }
int GameData::Turn() { return Save_Turn(); }
void GameData::Turn(int value) { Save_Turn(value); }
int GameData::Score() { return Save_Score(); }
void GameData::Score(int value) { Save_Score(value); }
std::string GameData::Save_Record() { return PlayerPrefs::GetString("Save_Record", ""); }
void GameData::Save_Record(std::string_view identity) { PlayerPrefs::SetString("Save_Record", identity); }
std::string GameData::Run_Record() { return PlayerPrefs::GetString("Run_Record", ""); }
void GameData::Run_Record(std::string_view bytes) { PlayerPrefs::SetString("Run_Record", bytes); }
int GameData::Run_Turn() { return PlayerPrefs::GetInt("Run_Turn", 0); }
void GameData::Run_Turn(int value) { PlayerPrefs::SetInt("Run_Turn", value); }
int GameData::Run_Score() { return PlayerPrefs::GetInt("Run_Score", 0); }
void GameData::Run_Score(int value) { PlayerPrefs::SetInt("Run_Score", value); }
std::string GameData::Run_Day() { return PlayerPrefs::GetString("Run_Day"); }
void GameData::Run_Day(std::string_view day) { PlayerPrefs::SetString("Run_Day", day); }

int GameData::Select_Icon() { return ReadCount("Select_Icon"); }
void GameData::Select_Icon(int value) { PlayerPrefs::SetInt("Select_Icon", value); }

int GameData::CountPlay() { return ReadCount("CountPlay"); }
void GameData::CountPlay(int value) { PlayerPrefs::SetInt("CountPlay", value); }
int GameData::CountBreakBricks() { return ReadCount("CountBreakBricks"); }
void GameData::CountBreakBricks(int value) { PlayerPrefs::SetInt("CountBreakBricks", value); }
int GameData::CountAllClear() { return ReadCount("CountAllClear"); }
void GameData::CountAllClear(int value) { PlayerPrefs::SetInt("CountAllClear", value); }
int GameData::CountLuckyBonus() { return ReadCount("CountLuckyBonus"); }
void GameData::CountLuckyBonus(int value) { PlayerPrefs::SetInt("CountLuckyBonus", value); }
int GameData::CountHighestCombo() { return ReadCount("CountHighestCombo"); }
void GameData::CountHighestCombo(int value) { PlayerPrefs::SetInt("CountHighestCombo", value); }

int GameData::BgmCount() { return ReadCount("BgmCount"); }
void GameData::BgmCount(int value) { PlayerPrefs::SetInt("BgmCount", value); }
bool GameData::RandomADs() { return BoolStore::GetBool("RandomADs"); }
void GameData::RandomADs(bool value) { BoolStore::SetBool("RandomADs", value); }
std::string GameData::CountryCode() { return PlayerPrefs::GetString("CountryCode", "us"); }
void GameData::CountryCode(std::string_view value) { PlayerPrefs::SetString("CountryCode", value); }
std::string GameData::NickName() { return PlayerPrefs::GetString("NickName", ""); }
void GameData::NickName(std::string_view value) { PlayerPrefs::SetString("NickName", value); }
bool GameData::HapticOff() { return BoolStore::GetBool("HapticOff"); }
void GameData::HapticOff(bool value) { BoolStore::SetBool("HapticOff", value); }
bool GameData::AutoLogin() { return BoolStore::GetBool("AutoLogin"); }
void GameData::AutoLogin(bool value) { BoolStore::SetBool("AutoLogin", value); }

int GameData::Coin() { return ReadCount("Coin"); }
// Stores before announcing, so a listener that reads Coin() during the call gets the new total.
void GameData::Coin(int value) {
    PlayerPrefs::SetInt("Coin", value);
    Announce(ItemGetType::Coin);
}
int GameData::Gem() { return ReadCount("Gem"); }
void GameData::Gem(int value) {
    PlayerPrefs::SetInt("Gem", value);
    Announce(ItemGetType::Gem);
}
int GameData::SelectBallNum() { return ReadCount("SelectBallNum"); }
void GameData::SelectBallNum(int value) { PlayerPrefs::SetInt("SelectBallNum", value); }

// The read and the write share one transaction, which holds the profile's write lock from its
// start: another copy's change can never fall between them and be written over.
void GameData::AddCoin(int amount) {
    PrefsTransaction transaction;
    Coin(SaturatingAdd(Coin(), amount));
    // The setter announced the new total before the outcome of the commit was known; when it
    // fails, a second announcement lets the listener read the total again.
    if (!transaction.Commit()) RefreshCounters();
}
void GameData::AddGem(int amount) {
    PrefsTransaction transaction;
    Gem(SaturatingAdd(Gem(), amount));
    if (!transaction.Commit()) RefreshCounters();
}

// Subtracts from the maximum because total + amount could overflow; the first test keeps a
// negative amount out of that subtraction, where it would overflow too. With total 2147483600, 47
// fits and 48 does not.
bool GameData::CanHold(int total, int amount) {
    return amount <= 0 || total <= std::numeric_limits<int>::max() - amount;
}

void GameData::RefreshCounters() {
    Announce(ItemGetType::Coin);
    Announce(ItemGetType::Gem);
}

void GameData::ListenCurrency(const void* owner, CurrencyListener listener) {
    CurrencyListening() = {owner, std::move(listener)};
}

// If B registered after A, a late call by A finds B as owner and leaves that listener in place.
void GameData::StopListeningCurrency(const void* owner) {
    if (CurrencyListening().owner == owner) CurrencyListening() = {};
}

// Widened to long long before adding, so the sum itself can't overflow: 2147483600 + 100 gives
// 2147483647. At the other end 30 + -50 gives 0, so a spend beyond the total is cut short, not
// refused.
int GameData::SaturatingAdd(int total, int amount) {
    const long long sum = static_cast<long long>(total) + amount;
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

// Each counter is its own read and write, so the caller's transaction is what keeps a game from
// being half counted. A repeated call adds the game again; GameOutcome::Store guards against that
// with its outcome number.
void GameData::SaveData(const GameCounts& game) {
    AddToTotal("CountPlay", game.play);
    AddToTotal("CountBreakBricks", game.breakBricks);
    AddToTotal("CountAllClear", game.allClear);
    AddToTotal("CountLuckyBonus", game.luckyBonus);
    // The best combo of all games, not a sum: a sum of highest combos means nothing to a player.
    CountHighestCombo(std::max(CountHighestCombo(), game.highestCombo));
}

// These strings are the keys of stored data, so changing one, even its spacing, makes items
// already stored read as their defaults. Item 7 uses "ball 7", "ball ads 7" and "Icon_Unlock7".
std::string GameData::KeyBall(int id) { return "ball " + std::to_string(id); }
std::string GameData::KeyBallAds(int id) { return "ball ads " + std::to_string(id); }
std::string GameData::KeyIconUnlock(int id) { return "Icon_Unlock" + std::to_string(id); }

int GameData::Ball(int id) { return PlayerPrefs::GetInt(KeyBall(id), 0); }
void GameData::Ball(int id, int value) { PlayerPrefs::SetInt(KeyBall(id), value); }
int GameData::BallAds(int id) { return ReadAtLeast(KeyBallAds(id), 3, 0); }
void GameData::BallAds(int id, int value) { PlayerPrefs::SetInt(KeyBallAds(id), value); }
int GameData::IconUnlock(int id) { return PlayerPrefs::GetInt(KeyIconUnlock(id), 0); }
void GameData::IconUnlock(int id, int value) { PlayerPrefs::SetInt(KeyIconUnlock(id), value); }
