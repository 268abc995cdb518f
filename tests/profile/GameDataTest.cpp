/*
 * Checks the profile's typed accessors against the key-value store beneath them. Most tests put a
 * value in on one side and read it on the other, using h.Prefs() for the raw store and GameData,
 * Data or BoolStore for the typed view. Together they fix a contract: getters supply defaults and
 * bound bad values without rewriting them, plain setters store what they are given, and the add
 * functions saturate. The remaining tests follow the profile into loaded scenes and across the
 * sudden death of a process. A Harness has to exist before the accessors are used, so each test
 * builds its own.
 */
#include "profile/GameData.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/system/Application.h"
#include "platform/ui/Text.h"
#include "profile/BoolStore.h"
#include "profile/Data.h"
#include "shell/CoinGem.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"

namespace {

using Value = std::variant<int, float, bool, std::string>;

// The read is a function so that it runs when the loop reaches it, not while the table is built.
// The type of the expected value matters too: two variants are equal only if they hold the same
// alternative, so an int 0 does not match a float 0.0f.
struct DefaultCase {
    const char* name;
    std::function<Value()> read;
    Value expected;
};

// Makes a value printable for failure messages. Strings are handled apart because std::to_string
// does not take them, and they are quoted so that their ends show. A bool prints as 0 or 1.
std::string Show(const Value& v) {
    return std::visit(
        [](const auto& x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                return "\"" + x + "\"";
            else
                return std::to_string(x);
        },
        v);
}

// The process id and a clock reading in the name keep parallel runs and repeated calls apart. The
// caller removes the directory.
std::filesystem::path TempDir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("salvo-" + tag + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(GameDataTest, FreshProfileReadsEveryDefault) {
    Harness h;
    // Most defaults are zero, but a few are not: level 1, full volume, country "us" and 3 for
    // "ball ads". PlayerMaxExp follows from the level, so a fresh profile at level 1 reads 1.
    const std::vector<DefaultCase> cases = {
        {"BestScore", [] { return Value(GameData::BestScore()); }, 0},
        {"BestTurn", [] { return Value(GameData::BestTurn()); }, 0},
        {"PlayerExp", [] { return Value(GameData::PlayerExp()); }, 0.0f},
        {"PlayerMaxExp", [] { return Value(GameData::PlayerMaxExp()); }, 1.0f},
        {"PlayerLevel", [] { return Value(GameData::PlayerLevel()); }, 1},
        {"ReviewCount", [] { return Value(GameData::ReviewCount()); }, 0},
        {"ReviewSuccess", [] { return Value(GameData::ReviewSuccess()); }, false},
        {"Save_Turn", [] { return Value(GameData::Save_Turn()); }, 0},
        {"Save_Score", [] { return Value(GameData::Save_Score()); }, 0},
        {"Turn", [] { return Value(GameData::Turn()); }, 0},
        {"Score", [] { return Value(GameData::Score()); }, 0},
        {"Select_Icon", [] { return Value(GameData::Select_Icon()); }, 0},
        {"CountPlay", [] { return Value(GameData::CountPlay()); }, 0},
        {"CountBreakBricks", [] { return Value(GameData::CountBreakBricks()); }, 0},
        {"CountAllClear", [] { return Value(GameData::CountAllClear()); }, 0},
        {"CountLuckyBonus", [] { return Value(GameData::CountLuckyBonus()); }, 0},
        {"CountHighestCombo", [] { return Value(GameData::CountHighestCombo()); }, 0},
        {"BgmCount", [] { return Value(GameData::BgmCount()); }, 0},
        {"RandomADs", [] { return Value(GameData::RandomADs()); }, false},
        {"CountryCode", [] { return Value(GameData::CountryCode()); }, std::string("us")},
        {"NickName", [] { return Value(GameData::NickName()); }, std::string("")},
        {"HapticOff", [] { return Value(GameData::HapticOff()); }, false},
        {"AutoLogin", [] { return Value(GameData::AutoLogin()); }, false},
        {"Coin", [] { return Value(GameData::Coin()); }, 0},
        {"Gem", [] { return Value(GameData::Gem()); }, 0},
        {"SelectBallNum", [] { return Value(GameData::SelectBallNum()); }, 0},
        {"VolumeMusic", [] { return Value(Data::VolumeMusic()); }, 1.0f},
        {"VolumeEffect", [] { return Value(Data::VolumeEffect()); }, 1.0f},
        {"ball 4", [] { return Value(GameData::Ball(4)); }, 0},
        {"ball ads 4", [] { return Value(GameData::BallAds(4)); }, 3},
        {"Icon_Unlock3", [] { return Value(GameData::IconUnlock(3)); }, 0},
    };
    for (const DefaultCase& c : cases) EXPECT_EQ(c.read(), c.expected) << c.name << " read " << Show(c.read());
    // Reading defaults writes nothing.
    for (const char* key : {"BestScore", "PlayerLevel", "Coin", "VolumeMusic", "ball ads 4"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST(GameDataTest, PerItemKeysFollowTheirPatterns) {
    Harness h;
    // These strings are the names under which saved values are found again, so a changed space or
    // underscore would cut existing profiles off from their data.
    EXPECT_EQ(GameData::KeyBall(7), "ball 7");
    EXPECT_EQ(GameData::KeyBallAds(12), "ball ads 12");
    EXPECT_EQ(GameData::KeyIconUnlock(3), "Icon_Unlock3");
    GameData::Ball(7, 1);
    GameData::BallAds(12, 1);
    GameData::IconUnlock(3, 1);
    EXPECT_EQ(h.Prefs().GetInt("ball 7"), 1);
    // The fallback of 3 differs from the expected 1, so a missing key cannot pass for the stored
    // value.
    EXPECT_EQ(h.Prefs().GetInt("ball ads 12", 3), 1);
    EXPECT_EQ(h.Prefs().GetInt("Icon_Unlock3"), 1);
}

TEST(GameDataTest, TurnAndScoreShareTheSavedGameKeys) {
    Harness h;
    // Score and Save_Score are two names for one stored number, as are Turn and Save_Turn. Writing
    // through either name must show through the other, and no second key may appear that could
    // drift apart from the first.
    GameData::Score(1234);
    EXPECT_EQ(GameData::Save_Score(), 1234);
    GameData::Save_Turn(7);
    EXPECT_EQ(GameData::Turn(), 7);
    GameData::Save_Score(55);
    EXPECT_EQ(GameData::Score(), 55);
    EXPECT_EQ(h.Prefs().GetInt("Save_Score"), 55);
    EXPECT_EQ(h.Prefs().GetInt("Save_Turn"), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("Score"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Turn"));
}

TEST(GameDataTest, BooleansAreTrueOnlyForOne) {
    Harness h;
    // Flags are stored as integers and only exactly 1 is true. Unlike a C++ conversion to bool, 2
    // and -1 read as false.
    const struct {
        int stored;
        bool expected;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        h.Prefs().SetInt("HapticOff", c.stored);
        EXPECT_EQ(GameData::HapticOff(), c.expected) << c.stored;
        EXPECT_EQ(BoolStore::GetBool("HapticOff"), c.expected) << c.stored;
    }
    BoolStore::SetBool("AutoLogin", true);
    // The fallback of -1 tells a missing key from a stored 0, which matters for the false case
    // below.
    EXPECT_EQ(h.Prefs().GetInt("AutoLogin", -1), 1);
    BoolStore::SetBool("AutoLogin", false);
    EXPECT_EQ(h.Prefs().GetInt("AutoLogin", -1), 0);
}

TEST(GameDataTest, PlayerMaxExpByLevel) {
    Harness h;
    // The rows fit 2500 * level * (level - 1) + level: level 3 gives 15000 + 3, and level 927
    // gives 2146005000 + 927. Level 928 would give 2150640928, past the int maximum of 2147483647,
    // hence the cap at 927.
    const struct {
        int level;
        float expected;
    } cases[] = {{1, 1.0f},
                 {2, 5002.0f},
                 {3, 15003.0f},
                 {10, 225010.0f},
                 {100, 24750100.0f},
                 {927, 2146005927.0f},
                 // From 928 the need leaves the 32-bit range: only an edited profile holds such a
                 // level, and it reads as the top level 927.
                 {928, 2146005927.0f},
                 {5000, 2146005927.0f}};
    for (const auto& c : cases) {
        GameData::PlayerLevel(c.level);
        // Floats near 2.1 billion lie 128 apart, so the largest rows are compared only to within a
        // few such steps, not to the last digit.
        EXPECT_FLOAT_EQ(GameData::PlayerMaxExp(), c.expected) << "level " << c.level;
    }
}

TEST(GameDataTest, SaveDataAddsTheGameEachTimeItIsCalledAndKeepsTheHighestCombo) {
    Harness h;
    h.LoadScene("2_Home");
    PlayManager* manager = PlayManager::Instance();
    ASSERT_NE(manager, nullptr);
    GameData::CountPlay(10);
    GameData::CountBreakBricks(100);
    manager->countPlay = 1;
    manager->countBreakeBrick = 40;
    manager->countAllClear = 2;
    manager->countLuckyBonus = 3;
    manager->countHighestCombo = 4;
    // Each call adds the whole game again, so a caller must save a finished game once. Here two
    // calls take CountPlay from 10 to 12 and CountBreakBricks from 100 to 180, while the highest
    // combo stays at 4.
    GameData::SaveData(manager->Counts());
    GameData::SaveData(manager->Counts());
    EXPECT_EQ(GameData::CountPlay(), 12);
    EXPECT_EQ(GameData::CountBreakBricks(), 180);
    EXPECT_EQ(GameData::CountAllClear(), 4);
    EXPECT_EQ(GameData::CountLuckyBonus(), 6);
    EXPECT_EQ(GameData::CountHighestCombo(), 4) << "the highest combo is kept, not added";
    // The per-game counters are left for the next game's start to reset.
    EXPECT_EQ(manager->countBreakeBrick, 40);
}

TEST(GameDataTest, DamagedStoredValuesReadSafeAndAreReported) {
    Harness h;
    // One float column serves both kinds of key, and integer rows are cast back before storing;
    // 1e9f converts exactly. Values are mostly pulled to the nearest bound, so a volume of 7.5
    // reads 1 and a level of 928 reads 927. An experience of 1e30 is the exception and reads 0.
    // The row storing level -3 reads PlayerMaxExp, showing that the derived value also uses the
    // corrected level.
    const struct {
        const char* key;
        bool isFloat;
        float stored;
        std::function<float()> read;
        float expected;
    } cases[] = {
        {"Coin", false, -5, [] { return float(GameData::Coin()); }, 0},
        {"Gem", false, -1, [] { return float(GameData::Gem()); }, 0},
        {"BestScore", false, -10, [] { return float(GameData::BestScore()); }, 0},
        {"PlayerLevel", false, 0, [] { return float(GameData::PlayerLevel()); }, 1},
        {"PlayerLevel", false, -3, [] { return float(GameData::PlayerMaxExp()); }, 1},
        {"Save_Score", false, -2, [] { return float(GameData::Score()); }, 0},
        {"SelectBallNum", false, -1, [] { return float(GameData::SelectBallNum()); }, 0},
        {"ball ads 2", false, -4, [] { return float(GameData::BallAds(2)); }, 0},
        {"PlayerExp", true, -3.5f, [] { return GameData::PlayerExp(); }, 0},
        {"PlayerExp", true, 1e30f, [] { return GameData::PlayerExp(); }, 0},
        {"PlayerLevel", false, 928, [] { return float(GameData::PlayerLevel()); }, 927},
        {"PlayerLevel", false, 1e9f, [] { return float(GameData::PlayerLevel()); }, 927},
        {"VolumeEffect", true, 7.5f, [] { return Data::VolumeEffect(); }, 1},
        {"VolumeMusic", true, -2, [] { return Data::VolumeMusic(); }, 0},
    };
    for (const auto& c : cases) {
        if (c.isFloat)
            h.Prefs().SetFloat(c.key, c.stored);
        else
            h.Prefs().SetInt(c.key, static_cast<int>(c.stored));
        // Capture has to begin before the read, since it is the read that logs the warning.
        Debug::StartCapture();
        EXPECT_FLOAT_EQ(c.read(), c.expected) << c.key;
        // The search is for the key, so a warning counts only if it names the damaged entry.
        EXPECT_GT(h.LoggedCount(c.key), 0) << "no warning for " << c.key;
        // Reading repairs nothing behind the player's back: the stored value stays.
        if (c.isFloat)
            EXPECT_FLOAT_EQ(h.Prefs().GetFloat(c.key), c.stored) << c.key;
        else
            EXPECT_EQ(h.Prefs().GetInt(c.key), static_cast<int>(c.stored)) << c.key;
    }
    // Setters store what they are given.
    GameData::Coin(-7);
    // Checked in the raw store because the getter would hide the value: a negative coin count
    // reads as 0.
    EXPECT_EQ(h.Prefs().GetInt("Coin"), -7);
}

TEST(GameDataTest, CoinRefreshesTheDisplayOnlyWhenItExists) {
    Harness h;
    GameData::Coin(50);
    EXPECT_EQ(GameData::Coin(), 50);
    // Has to be checked before the scene is loaded, since a manager exists from then on.
    EXPECT_EQ(PlayManager::Existing(), nullptr) << "storing coins must not build the app manager";

    h.LoadScene("2_Home");
    h.Frame();
    PlayManager* manager = PlayManager::Instance();
    ASSERT_TRUE(manager && manager->commonUI && manager->commonUI->_CoinGem);
    // No frame runs between this call and the check, so the setter itself must update the label,
    // thousands separator included.
    GameData::Coin(1219);
    EXPECT_EQ(manager->commonUI->_CoinGem->textCoin->text, "1,219");
}

TEST(GameDataTest, SystemLanguageLetters) {
    Harness h;
    // Most codes pass through, but some change, such as "be" to "by", "ja" to "jp", "ko" to "kr"
    // and "he" to "iw". Plain "zh" is kept, while "zh-Hans", "zh-Hant" and the unlisted "sw" fall
    // back to "US" in capitals. That capital form belongs to this function; start-up stores it in
    // lower case, as the next test shows.
    const struct {
        const char* language;
        const char* letter;
    } cases[] = {
        {"af", "af"},      {"ar", "ar"}, {"eu", "eu"}, {"be", "by"}, {"bg", "bg"}, {"ca", "ca"}, {"zh", "zh"},
        {"cs", "cs"},      {"da", "da"}, {"nl", "nl"}, {"en", "us"}, {"et", "et"}, {"fo", "fo"}, {"fi", "fi"},
        {"fr", "fr"},      {"de", "de"}, {"el", "el"}, {"he", "iw"}, {"hu", "hu"}, {"is", "is"}, {"id", "in"},
        {"it", "it"},      {"ja", "jp"}, {"ko", "kr"}, {"lv", "lv"}, {"lt", "lt"}, {"no", "no"}, {"nb", "no"},
        {"pl", "pl"},      {"pt", "pt"}, {"ro", "ro"}, {"ru", "ru"}, {"sh", "sh"}, {"sk", "sk"}, {"sl", "sl"},
        {"es", "es"},      {"sv", "sv"}, {"th", "th"}, {"tr", "tr"}, {"uk", "uk"}, {"vi", "vi"}, {"zh-Hans", "US"},
        {"zh-Hant", "US"}, {"sw", "US"}, {"", "un"},
    };
    for (const auto& c : cases) {
        Application::OverrideSystemLanguage(c.language);
        // An empty override gives the real system language back, so "not determined" goes direct.
        const std::string letter = *c.language ? Data::GetSystemLanguageLetter() : Data::LanguageLetter(c.language);
        EXPECT_EQ(letter, c.letter) << "language '" << c.language << "'";
    }
    Application::OverrideSystemLanguage("");
}

TEST(GameDataTest, StartUpStoresTheLowerCaseCountryCode) {
    const struct {
        const char* language;
        const char* stored;
    } cases[] = {{"zh-Hans", "us"}, {"zh-Hant", "us"}, {"ko", "kr"}, {"en", "us"}};
    for (const auto& c : cases) {
        // A new Harness for each row, so that a code stored by the row before cannot answer for
        // this one. The language is overridden before the splash scene loads, because start-up is
        // when the code gets stored.
        Harness h;
        Application::OverrideSystemLanguage(c.language);
        h.LoadScene("0_Splash");
        h.Frame();
        EXPECT_EQ(GameData::CountryCode(), c.stored) << c.language;
    }
    // The last row set "en", so the real system language is put back for whatever runs next in
    // this process.
    Application::OverrideSystemLanguage("");
}

// The profile must hold every committed write even when the process dies without warning.
TEST(GameDataTest, CoinsSurviveTheGameBeingKilled) {
    const auto dir = TempDir("kill");
    // The pipe is created before the fork so that both processes hold it. The child uses it to say
    // that enough writes are done.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The parent has no Harness yet at this point, so the child builds its own engine and the
    // parent opens the directory only after the child is dead.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        Harness game(Harness::Options{1, dir, 1080, 1920});
        game.LoadScene("2_Home");
        game.Frame();
        // Keeps writing, the way pickups do, until the parent kills it mid-stream.
        for (int total = 1;; ++total) {
            GameData::Coin(GameData::Coin() + 1);
            // The signal goes out before the frame that follows the 200th write, so what the
            // parent relies on is that 200 setter calls have returned.
            if (total == 200) {
                const char byte = 1;
                if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
            }
            if (total % 50 == 0) game.Frame();
        }
    }
    ::close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 20000), 1) << "the child never reached 200 writes";
    char byte = 0;
    // poll also returns 1 when the child dies early and its end of the pipe closes. read then
    // returns 0 and the test stops here. This works only because the parent has closed its own
    // write end.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::usleep(20000);
    // SIGKILL cannot be caught, so no destructor or exit handler in the child gets a chance to
    // save anything late.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the child was still running when it was killed and had not ended by itself,
    // for example through _exit(3).
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ::close(ready[0]);
    {
        Harness after(Harness::Options{1, dir, 1080, 1920});
        // A lower bound, because the child keeps adding coins during the short sleep before the
        // kill and the exact total varies.
        EXPECT_GE(GameData::Coin(), 200);
        // The store is whole: it still takes and returns writes.
        GameData::Gem(9);
        EXPECT_EQ(GameData::Gem(), 9);
    }
    // Runs after the block above has closed, so the Harness using this directory is already gone.
    std::filesystem::remove_all(dir);
}

TEST(GameDataTest, CoinAndGemAdditionsSaturateInsteadOfWrapping) {
    Harness h;
    // Results stay between 0 and the int maximum. 2147483600 + 100 would be 2147483700 and is held
    // at 2147483647, while 10 - 11 would be -1 and is held at 0. The lowest int is written as
    // -2147483647 - 1 because 2147483648 alone does not fit in an int.
    const struct {
        int stored;
        int amount;
        int expected;
    } cases[] = {
        {2147483647, 85, 2147483647},
        {2147483600, 100, 2147483647},
        {2147483647, 2147483647, 2147483647},
        {10, -3, 7},
        {10, -11, 0},
        {0, -2147483647 - 1, 0},
        {5, 0, 5},
    };
    for (const auto& c : cases) {
        // Both balances are set through the raw store for each row, so no row depends on the sum
        // left by the one before.
        h.Prefs().SetInt("Coin", c.stored);
        h.Prefs().SetInt("Gem", c.stored);
        GameData::AddCoin(c.amount);
        GameData::AddGem(c.amount);
        EXPECT_EQ(h.Prefs().GetInt("Coin"), c.expected) << c.stored << " + " << c.amount;
        EXPECT_EQ(h.Prefs().GetInt("Gem"), c.expected) << c.stored << " + " << c.amount;
    }
}
