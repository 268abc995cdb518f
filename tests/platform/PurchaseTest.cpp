/*
 * Runs purchases through a real Engine on a scratch folder: a Buy is started, frames are stepped,
 * and the recorded answers, unfinished tokens and token file are compared. The base fixture starts
 * headless, where outcomes can be scripted and the answer comes on the next frame. The derived one
 * opens a window and has to press the overlay's buttons or the back key. Restart goes through the
 * same virtual Start on the same folder, which is how the tests see what outlives a run.
 */
#include "platform/services/Purchase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/services/Services.h"
#include "platform/system/Input.h"
#include "platform/system/Screen.h"
#include "support/TapAt.h"
#include "support/TestDir.h"

namespace {

class PurchaseTest : public ::testing::Test {
protected:
    // The folder is emptied before the engine starts, so tokens left by an earlier run cannot be
    // restored into this test. Log capture begins after the first start; a test that expects a
    // start-up message has to call Restart.
    void SetUp() override {
        dir_ = TestDir("salvo_purchase_");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Start();
        Debug::StartCapture();
    }
    // The engine goes down before its folder is deleted. The error_code overload keeps a failed
    // removal from throwing out of the teardown.
    void TearDown() override {
        Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // Virtual so that SetUp and Restart both bring up whichever engine the derived fixture needs.
    virtual void Start() { ASSERT_TRUE(Engine::Init(Options(true))); }
    // The game is killed and started again on the same profile folder.
    void Restart() {
        Engine::Shutdown();
        Start();
    }
    // Every start gets the same seed, folder and two-product catalogue, so a difference between
    // runs comes from what is on disk or from something not seeded.
    EngineOptions Options(bool headless) const {
        EngineOptions options;
        options.headless = headless;
        options.seed = 5;
        options.dataDir = dir_;
        options.catalogue.products = {{"gems_30", "30 Gems", "$0.99"}, {"gems_80", "80 Gems", "$1.99"}};
        return options;
    }
    static void Frame(float dt = 1.0f / 60.0f) { Engine::Frame(dt); }
    // Buys and records every answer.
    bool Buy(std::string_view id) {
        return Purchase::Buy(id, [this](const PurchaseAnswer& a) { answers.push_back(a); });
    }
    std::filesystem::path TokenFile() const { return dir_ / Purchase::kFileName; }

    std::filesystem::path dir_;
    // Belongs to the fixture, not the engine, so answers from before and after a Restart collect
    // in one list. Loops that expect exactly one answer clear it first.
    std::vector<PurchaseAnswer> answers;
};

}  // namespace

TEST_F(PurchaseTest, ScriptedOutcomesAnswerOnTheNextFrameAndOnlySuccessLeavesAToken) {
    struct Case {
        const char* product;
        PurchaseOutcome scripted;
        PurchaseOutcome heard;
    };
    // The last two rows script Success for ids that are not in the catalogue and still expect
    // Failed: the script cannot make an unknown product succeed.
    const Case cases[] = {
        {"gems_30", PurchaseOutcome::Success, PurchaseOutcome::Success},
        {"gems_80", PurchaseOutcome::Failed, PurchaseOutcome::Failed},
        {"gems_30", PurchaseOutcome::Cancelled, PurchaseOutcome::Cancelled},
        {"no_such_pack", PurchaseOutcome::Success, PurchaseOutcome::Failed},
        {"", PurchaseOutcome::Success, PurchaseOutcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        answers.clear();
        // Compared as a difference because nothing here is finished: the first row takes the count
        // from 0 to 1, and it stays at 1 through the other four.
        const size_t unfinishedBefore = Purchase::Unfinished().size();
        Purchase::Script().SetNextOutcome(c.scripted);
        // Buy returns true even for an unknown or empty id. The refusal arrives later as a Failed
        // answer, while false means another purchase is still running.
        ASSERT_TRUE(Buy(c.product));
        EXPECT_TRUE(answers.empty()) << "never inside Buy";
        EXPECT_TRUE(Purchase::isBusy());
        Frame();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].outcome, c.heard);
        EXPECT_EQ(answers[0].productId, c.product);
        EXPECT_FALSE(Purchase::isBusy());
        const bool success = c.heard == PurchaseOutcome::Success;
        EXPECT_EQ(answers[0].token.empty(), !success);
        EXPECT_EQ(Purchase::Unfinished().size(), unfinishedBefore + (success ? 1u : 0u));
    }
    // The purchase record counts every accepted attempt, whatever its outcome, so five rows give
    // five entries.
    EXPECT_EQ(Purchase::Purchases().size(), std::size(cases));
}

TEST_F(PurchaseTest, SecondBuyWhileOneRunsIsIgnored) {
    ASSERT_TRUE(Buy("gems_30"));
    EXPECT_FALSE(Buy("gems_80"));
    Frame();
    // The second frame gives a wrongly queued "gems_80" time to answer; with one frame it could go
    // unnoticed.
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].productId, "gems_30");
    EXPECT_TRUE(Buy("gems_80")) << "free again once answered";
    Frame();
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(PurchaseTest, UnfinishedTokenIsOnDiskBeforeTheAnswerAndComesBackUntilFinished) {
    bool onDiskWhenHeard = false;
    // Calls Purchase::Buy directly because the file has to be read inside the callback. Reading it
    // after Frame would not show that the token was written before the answer was given.
    Purchase::Buy("gems_80", [&](const PurchaseAnswer& a) {
        answers.push_back(a);
        std::ifstream in(TokenFile());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        onDiskWhenHeard = text.find(a.token) != std::string::npos;
    });
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(onDiskWhenHeard);
    const std::string token = answers[0].token;

    // Killed before the grant: every later start offers the token again, once per run.
    for (int run = 0; run < 2; ++run) {
        Restart();
        std::vector<PurchaseAnswer> restored;
        Purchase::SetRestoreListener([&](const PurchaseAnswer& a) { restored.push_back(a); });
        EXPECT_TRUE(restored.empty()) << "never inside SetRestoreListener";
        Frame();
        Frame();
        ASSERT_EQ(restored.size(), 1u);
        EXPECT_EQ(restored[0].token, token);
        EXPECT_EQ(restored[0].productId, "gems_80");
        EXPECT_EQ(restored[0].outcome, PurchaseOutcome::Success);
    }

    EXPECT_TRUE(Purchase::Finish(token));
    EXPECT_FALSE(Purchase::Finish(token)) << "finished once";
    EXPECT_FALSE(Purchase::Finish("0123456789abcdef0123456789abcdef"));
    // Finish must also reach the disk: after this restart the list is rebuilt from the file, and
    // the token must not return.
    Restart();
    std::vector<PurchaseAnswer> restored;
    Purchase::SetRestoreListener([&](const PurchaseAnswer& a) { restored.push_back(a); });
    Frame();
    EXPECT_TRUE(restored.empty());
    EXPECT_TRUE(Purchase::Unfinished().empty());
}

// Both runs use seed 5 and buy the same product first, so a token drawn only from the seeded
// generator would repeat. The final count of 2 is the token restored from the first run plus the
// new one.
TEST_F(PurchaseTest, TokensDifferAcrossRunsWithTheSameSeed) {
    Buy("gems_30");
    Frame();
    Restart();
    Buy("gems_30");
    Frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_NE(answers[0].token, answers[1].token);
    EXPECT_EQ(Purchase::Unfinished().size(), 2u);
}

TEST_F(PurchaseTest, DamagedTokenFileIsSetAsideAndMalformedEntriesAreRefused) {
    {
        // The inner block closes the stream, so the text is on disk before Restart reads it. Of
        // the three entries only the first is kept: the second has a token made of path characters
        // and the third an empty product id.
        std::ofstream out(TokenFile());
        out << R"({"unfinished":[{"product":"gems_30","token":"0123456789abcdef0123456789abcdef"},)"
            << R"({"product":"gems_30","token":"../../etc"},{"product":"","token":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}]})";
    }
    Restart();
    ASSERT_EQ(Purchase::Unfinished().size(), 1u);
    EXPECT_EQ(Purchase::Unfinished()[0].token, "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(Debug::WasLogged("Purchase: ignoring a malformed entry in " + TokenFile().string()));

    {
        std::ofstream out(TokenFile());
        out << "{ not json";
    }
    // A file that does not parse at all must not stop the start. The list comes up empty and the
    // damaged file is kept under a ".bad" name.
    Restart();
    EXPECT_TRUE(Purchase::Unfinished().empty());
    EXPECT_TRUE(std::filesystem::exists(TokenFile().string() + ".bad"));
}

TEST_F(PurchaseTest, PurchaseThatCannotBeRecordedFails) {
    // The provider writes aside and renames; a folder in the way makes the write fail.
    std::filesystem::create_directories(TokenFile().string() + ".tmp");
    // An unscripted headless buy succeeds in the tests above, so Failed here comes from the
    // blocked write. No token may be handed out that a later start could not restore.
    Buy("gems_30");
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].outcome, PurchaseOutcome::Failed);
    EXPECT_TRUE(answers[0].token.empty());
    EXPECT_TRUE(Purchase::Unfinished().empty());
}

// ---- The confirmation overlay in a window ----

namespace {

class WindowedPurchaseTest : public PurchaseTest {
protected:
    void Start() override {
        // Has to come before Engine::Init, since SDL reads the variable when it starts video. The
        // last argument replaces any value already set in the shell.
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window, but never one on the desktop
        ASSERT_TRUE(Engine::Init(Options(false)));
        ASSERT_NE(Graphics::window(), nullptr);
    }
    // Centres of the overlay's buttons, screen points (origin bottom-left).
    static Vector2 ButtonCentre(bool buy) {
        // The x fractions mirror each other about the middle (0.7016 + 0.2984 = 1). The y fraction
        // is measured from the top and then flipped: a height of 1000 gives 1000 - 617.5 = 382.5
        // from the bottom.
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        return {w * (buy ? 0.7016f : 0.2984f), h - h * 0.6175f};
    }
};

}  // namespace

TEST_F(WindowedPurchaseTest, OverlayAnswersByItsButtonsAndTheBackKey) {
    struct Case {
        const char* how;
        PurchaseOutcome heard;
    };
    const Case cases[] = {{"buy", PurchaseOutcome::Success},
                          {"cancel", PurchaseOutcome::Cancelled},
                          {"back", PurchaseOutcome::Cancelled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        answers.clear();
        ASSERT_TRUE(Buy("gems_30"));
        Frame();
        EXPECT_TRUE(Purchase::isShowing());
        EXPECT_TRUE(Services::ScreenOpen()) << "the game's controls under it take no pointer";
        // A further frame must bring no answer; in the headless engine one frame is enough to
        // finish a purchase.
        Frame();
        EXPECT_TRUE(answers.empty()) << "waits for the player";
        EXPECT_FALSE(Buy("gems_80")) << "one purchase at a time";
        // Held as a std::string so that == compares the text and not the pointers.
        const std::string how = c.how;
        if (how == "back") {
            // The first frame delivers the key and must hide it from the game; the answer is only
            // required after the second.
            Input::InjectBackKey();
            Frame();
            EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "the overlay took the back key";
            Frame();
        } else {
            TapAt(ButtonCentre(how == "buy"));
        }
        EXPECT_FALSE(Purchase::isShowing());
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].outcome, c.heard);
        EXPECT_EQ(answers[0].productId, "gems_30");
    }
    // Three purchases ran, but only the "buy" row leaves a token.
    EXPECT_EQ(Purchase::Unfinished().size(), 1u);
}

// Counterpart to the "back" row above: with no purchase open, the same injected key must show up
// as Escape.
TEST_F(WindowedPurchaseTest, BackKeyWithoutTheOverlayReachesTheGame) {
    Input::InjectBackKey();
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}
