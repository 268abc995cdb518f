/*
 * Drives the purchase service through the whole engine on a scratch folder: a test buys, runs
 * frames until the answer comes, then looks at the token file, the unfinished list and the log.
 * Restart plays a killed game on the same folder, which shows what was kept on disk and what is
 * offered again. The fixture's list of answers outlives a Restart, so its indexes count over all
 * runs of a test. The windowed variant swaps the start-up step and presses the buttons of the
 * confirmation overlay instead of scripting an outcome.
 */
#include "platform/services/Purchase.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "platform/services/Services.h"
#include "platform/system/Input.h"
#include "support/OrdinaryUser.h"
#include "support/TapAt.h"
#include "support/TestDir.h"

namespace {

class PurchaseTest : public ::testing::Test {
protected:
    // The folder is emptied first because a run that crashed may have left token files behind.
    // Capture begins after the first start, so Logged sees what a later Restart writes but not the
    // lines of this first one.
    void SetUp() override {
        dir_ = TestDir("salvo_purchase_");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Start();
        Debug::StartCapture();
    }
    // The engine goes down before its folder is deleted. The error_code overload keeps a failed
    // delete from throwing out of the teardown.
    void TearDown() override {
        Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // Virtual so that SetUp and Restart both bring up the kind of engine the derived fixture
    // wants. A failed ASSERT here returns from Start alone; the caller carries on.
    virtual void Start() { ASSERT_TRUE(Engine::Init(Options(true))); }
    // The game is killed and started again on the same profile folder.
    void Restart() {
        Engine::Shutdown();
        Start();
    }
    EngineOptions Options(bool headless) const {
        EngineOptions options;
        options.headless = headless;
        // The same seed on each start. The test that compares tokens across runs depends on it:
        // tokens drawn from the seed alone would repeat.
        options.seed = 5;
        options.dataDir = dir_;
        // Just these two ids are on sale; a purchase of any other id is expected to be answered
        // with Failed.
        options.catalogue.products = {{"gems_30", "30 Gems", "$0.99"}, {"gems_80", "80 Gems", "$1.99"}};
        return options;
    }
    static void Frame(float dt = 1.0f / 60.0f) { Engine::Frame(dt); }
    // Buys and records every answer.
    bool Buy(std::string_view id) {
        // Returns what the service returned: false means the request was ignored and its callback
        // will not be called. The callback writes into the fixture, so it must not run after the
        // fixture is gone; TearDown shuts the engine down before that.
        return Purchase::Buy(id, [this](const PurchaseAnswer& a) { answers.push_back(a); });
    }
    std::filesystem::path TokenFile() const { return dir_ / Purchase::kFileName; }
    // The n-th copy of a bad token file set aside (1 = the first).
    std::filesystem::path AsideName(int n) const {
        // The first copy has no number: n = 1 gives ".bad", n = 2 gives ".bad-2".
        std::string name = TokenFile().string() + ".bad";
        if (n > 1) name.append("-").append(std::to_string(n));
        return name;
    }
    void WriteTokenFile(const std::string& text) const { WriteText(TokenFile(), text); }
    static void WriteText(const std::filesystem::path& file, const std::string& text) {
        // The unnamed stream is closed at the end of the statement, so the text is in the file
        // before the next line runs. Binary mode keeps the bytes exactly as given, which the
        // entries with broken UTF-8 need.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string ReadText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A well-formed token, different for each n.
    static std::string Token(int n) {
        // 32 hex digits and the closing zero. Token(1) is 0x1001 padded on the left: 28 zeros,
        // then 1001.
        char text[33];
        std::snprintf(text, sizeof text, "%032x", n + 0x1000);
        return text;
    }

    // True when a captured log line contains piece.
    static bool Logged(std::string_view piece) {
        const auto& lines = Debug::CapturedLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(piece) != std::string::npos; });
    }

    std::filesystem::path dir_;
    std::vector<PurchaseAnswer> answers;
};

}  // namespace

TEST_F(PurchaseTest, ScriptedOutcomesAnswerOnTheNextFrameAndOnlySuccessLeavesAToken) {
    // The scripted and the heard outcome differ where the product is not in the catalogue: a
    // scripted Success must not turn an unknown or empty id into a sale.
    struct Case {
        const char* product;
        PurchaseOutcome scripted;
        PurchaseOutcome heard;
    };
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
        // The cases share one store, so the token of the first case is still there in the later
        // ones. Each case therefore compares with the count before it: 0 to 1 for the first, then
        // 1 to 1.
        const size_t unfinishedBefore = Purchase::Unfinished().size();
        Purchase::Script().SetNextOutcome(c.scripted);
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
    // Requests that failed, were cancelled or named an unknown product are listed too, so all five
    // cases count.
    EXPECT_EQ(Purchase::Purchases().size(), std::size(cases));
}

TEST_F(PurchaseTest, SecondBuyWhileOneRunsIsIgnored) {
    ASSERT_TRUE(Buy("gems_30"));
    EXPECT_FALSE(Buy("gems_80"));
    Frame();
    // A second frame, so that an answer wrongly queued for the ignored request would have time to
    // arrive.
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].productId, "gems_30");
    EXPECT_TRUE(Buy("gems_80")) << "free again once answered";
    Frame();
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(PurchaseTest, UnfinishedTokenIsOnDiskBeforeTheAnswerAndComesBackUntilFinished) {
    bool onDiskWhenHeard = false;
    // Calls the service directly instead of through the helper because the file has to be read
    // inside the callback. If the token were written only after the answer, a kill between the two
    // would lose a paid purchase.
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
        // Nothing finishes the token in this loop, so the second pass shows that being offered
        // does not use it up. A new listener is set on each pass, as the old one refers to a
        // vector of the pass before.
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
    // Has the shape of a real token but was not issued here, so there is nothing to finish.
    EXPECT_FALSE(Purchase::Finish("0123456789abcdef0123456789abcdef"));
    Restart();
    std::vector<PurchaseAnswer> restored;
    Purchase::SetRestoreListener([&](const PurchaseAnswer& a) { restored.push_back(a); });
    Frame();
    EXPECT_TRUE(restored.empty());
    EXPECT_TRUE(Purchase::Unfinished().empty());
}

TEST_F(PurchaseTest, TokensDifferAcrossRunsWithTheSameSeed) {
    Buy("gems_30");
    Frame();
    Restart();
    Buy("gems_30");
    Frame();
    // The first answer comes from before the Restart and the second from after it. Both tokens
    // stay unfinished, hence the two entries below.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_NE(answers[0].token, answers[1].token);
    EXPECT_EQ(Purchase::Unfinished().size(), 2u);
}

TEST_F(PurchaseTest, BadEntriesAreSkippedOneByOneAndEveryBadFileIsKeptUnderItsOwnName) {
    const std::string good = Token(1);
    // The entry is raw JSON text, placed as it stands between two good entries of the file.
    struct Case {
        const char* what;
        std::string entry;
    };
    // Each entry is wrong in one way. In the second UTF-8 case two bad bytes replace the first two
    // digits of Token(5), so the length is still 32 and the bytes alone are at fault.
    const Case cases[] = {
        {"token not hex", R"({"product":"gems_30","token":"../../etc"})"},
        {"empty product", R"({"product":"","token":")" + Token(2) + R"("})"},
        {"product a number", R"({"product":30,"token":")" + Token(3) + R"("})"},
        {"product not UTF-8", "{\"product\":\"gems\xff\xfe\",\"token\":\"" + Token(4) + "\"}"},
        {"token not UTF-8", R"({"product":"gems_30","token":")" + std::string("\xc0\xaf").append(Token(5), 2) + "\"}"},
        {"not an object", "[1,2]"},
        {"no token", R"({"product":"gems_80"})"},
    };
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is replaced while the engine runs and read by the start inside Restart. That
        // works only as long as shutting down does not write the old list over it.
        WriteTokenFile(R"({"unfinished":[{"product":"gems_30","token":")" + good + R"("},)" + c.entry +
                       R"(,{"product":"gems_80","token":")" + Token(9) + R"("}]})");
        Restart();
        const std::vector<PurchaseAnswer> kept = Purchase::Unfinished();
        ASSERT_EQ(kept.size(), 2u) << "only the bad entry is skipped";
        EXPECT_EQ(kept[0].token, good);
        EXPECT_EQ(kept[1].token, Token(9));
        // Entries are counted from 0, so the bad one in the middle is entry 1.
        EXPECT_TRUE(Logged("Purchase: ignoring entry 1 of " + TokenFile().string()));
        // The file as found is kept for a look, never over an earlier copy.
        ++copies;
        EXPECT_TRUE(std::filesystem::exists(AsideName(copies)));
    }
    // Seven cases leave seven copies, ".bad" to ".bad-7". Had a later copy taken the first name,
    // this text from the first case would be gone.
    EXPECT_NE(ReadText(AsideName(1)).find("../../etc"), std::string::npos) << "the first copy is still the first file";

    // A file that is not a token file at all is moved aside, again under a name of its own.
    WriteTokenFile("{ not json");
    Restart();
    EXPECT_TRUE(Purchase::Unfinished().empty());
    // The next free number after the seven copies, so this text is expected in ".bad-8".
    EXPECT_EQ(ReadText(AsideName(copies + 1)), "{ not json");
    EXPECT_FALSE(std::filesystem::exists(TokenFile()));
}

TEST_F(PurchaseTest, ATokenTheStoreNeverIssuedGrantsNothing) {
    // A token file from before the store kept its record: what it holds is taken as issued, once.
    WriteTokenFile(R"({"unfinished":[{"product":"gems_30","token":")" + Token(1) + R"("}]})");
    Restart();
    ASSERT_EQ(Purchase::Unfinished().size(), 1u);
    Buy("gems_80");
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    const std::string bought = answers[0].token;

    // A hand-written entry added to the file later is dropped; the real ones stay.
    std::string text = ReadText(TokenFile());
    // The 15 characters replaced are the quoted key, the colon, one space and the bracket. The
    // space comes from the way the store writes its file; with another layout find would return
    // npos and replace would throw.
    text.replace(text.find("\"unfinished\": ["), 15,
                 "\"unfinished\": [{\"product\":\"gems_80\",\"token\":\"" + Token(7) + "\"},");
    WriteTokenFile(text);
    Restart();
    std::vector<std::string> heard;
    Purchase::SetRestoreListener([&](const PurchaseAnswer& a) { heard.push_back(a.token); });
    Frame();
    // The forged entry stood first in the file, yet the two real tokens are heard in their old
    // order.
    EXPECT_EQ(heard, (std::vector<std::string>{Token(1), bought}));
    EXPECT_TRUE(Logged("that this store has no record of (gems_80)"));

    // A finished token left in the file by a stop before the rewrite is not offered again either.
    EXPECT_TRUE(Purchase::Finish(bought));
    // The saved text goes back over the file after a Restart, so that the start after that loads
    // this text and not what the store has written since.
    const std::string beforeRewrite = ReadText(TokenFile());
    Restart();
    WriteTokenFile(beforeRewrite);
    Restart();
    ASSERT_EQ(Purchase::Unfinished().size(), 1u);
    EXPECT_EQ(Purchase::Unfinished()[0].token, Token(1));
}

TEST_F(PurchaseTest, ALongListOfRestoresIsHandedOverAFewAFrameAndFinishedOnce) {
    constexpr int kTokens = 200;
    std::string text = R"({"unfinished":[)";
    for (int i = 0; i < kTokens; ++i) {
        if (i > 0) text += ',';
        text += R"({"product":"gems_30","token":")" + Token(i) + "\"}";
    }
    WriteTokenFile(text + "]}");
    Restart();
    std::vector<std::string> heard;
    // Finishing inside the listener shrinks the list while it is being handed over. The hand-over
    // must neither skip nor repeat a token because of that.
    Purchase::SetRestoreListener([&](const PurchaseAnswer& a) {
        heard.push_back(a.token);
        EXPECT_TRUE(Purchase::Finish(a.token));
    });
    Frame();
    EXPECT_GT(heard.size(), 0u);
    EXPECT_LT(heard.size(), 20u) << "one frame does not take the whole list";
    // At one token a frame, 200 frames are enough, so the bound stops the loop only if the
    // hand-over stalls. The extra frame after it would bring out a token offered twice.
    for (int frame = 0; frame < 200 && heard.size() < kTokens; ++frame) Frame();
    Frame();
    ASSERT_EQ(heard.size(), static_cast<size_t>(kTokens));
    std::sort(heard.begin(), heard.end());
    // unique finds only neighbours that are equal, which is why the list is sorted first.
    EXPECT_EQ(std::unique(heard.begin(), heard.end()), heard.end()) << "each heard once";
    EXPECT_TRUE(Purchase::Unfinished().empty());
    EXPECT_EQ(ReadText(TokenFile()).find("gems_30"), std::string::npos) << "the file follows";
}

TEST_F(PurchaseTest, TheTemporaryFileIsNeverWrittenThroughALink) {
    const std::filesystem::path victim = dir_ / "passwd-copy";
    WriteText(victim, "root:x:0:0:root:/root:/bin/bash\n");
    // The store writes to this name before renaming it over the token file. Opening the link for
    // writing would empty the file it points to.
    std::filesystem::create_symlink(victim, TokenFile().string() + ".tmp");
    Buy("gems_30");
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].outcome, PurchaseOutcome::Success);
    EXPECT_EQ(ReadText(victim), "root:x:0:0:root:/root:/bin/bash\n");
    // symlink_status looks at the entry itself. Plain status would follow a link, and a link
    // renamed into place would then pass as a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(TokenFile())));
    EXPECT_NE(ReadText(TokenFile()).find(answers[0].token), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(TokenFile().string() + ".tmp")));
}

TEST_F(PurchaseTest, AnUnreadableTokenFileIsKeptAndPurchasesWaitUntilItReads) {
    WriteTokenFile(R"({"unfinished":[{"product":"gems_80","token":")" + Token(1) + R"("}]})");
    const std::string before = ReadText(TokenFile());
    Engine::Shutdown();
    GiveToOrdinaryUser(dir_);
    ::chmod(TokenFile().c_str(), 0);
    // Bits of the child's exit code: each one a check that failed.
    const int failed = RunAsOrdinaryUser([this] {
        if (!Engine::Init(Options(true))) return 1;
        int bad = 0;
        std::vector<PurchaseAnswer> heard;
        Purchase::SetRestoreListener([&](const PurchaseAnswer& a) { heard.push_back(a); });
        if (Purchase::Ready()) bad |= 2;
        // Starts as Success so that a callback that never came fails the check below as well.
        PurchaseOutcome outcome = PurchaseOutcome::Success;
        Purchase::Buy("gems_30", [&](const PurchaseAnswer& a) { outcome = a.outcome; });
        Frame();
        Frame();
        if (outcome != PurchaseOutcome::Failed || !heard.empty()) bad |= 4;
        // Readable again within the run: the waiting token is restored and purchases go on.
        ::chmod(TokenFile().c_str(), 0600);
        // Asked right after the mode is changed, with no frame between: the call itself has to
        // notice that the file can be read.
        if (!Purchase::Ready()) bad |= 8;
        Frame();
        if (heard.size() != 1 || heard[0].token != Token(1)) bad |= 16;
        Engine::Shutdown();
        return bad;
    });
    ASSERT_NE(failed, -1) << "the child did not run";
    EXPECT_EQ(failed, 0);
    Start();
    EXPECT_EQ(Purchase::Unfinished().size(), 1u);
    // Byte for byte the same, though the child started the engine, was refused a purchase and had
    // the token restored.
    EXPECT_EQ(ReadText(TokenFile()), before) << "never written over";
}

TEST_F(PurchaseTest, PurchaseThatCannotBeRecordedFails) {
    // The provider writes aside and renames; a folder in the way makes the write fail.
    std::filesystem::create_directories(TokenFile().string() + ".tmp");
    Buy("gems_30");
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    // No outcome is scripted, so the failure comes from the write. A Success without a token on
    // disk could not be offered again after a kill.
    EXPECT_EQ(answers[0].outcome, PurchaseOutcome::Failed);
    EXPECT_TRUE(answers[0].token.empty());
    EXPECT_TRUE(Purchase::Unfinished().empty());
}

// ---- The confirmation overlay in a window ----

namespace {

class WindowedPurchaseTest : public PurchaseTest {
protected:
    void Start() override {
        // Set before Init because SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window, but never one on the desktop
        ASSERT_TRUE(Engine::Init(Options(false)));
        ASSERT_NE(Graphics::window(), nullptr);
    }
    // Centres of the overlay's buttons, screen points (origin bottom-left).
    static Vector2 ButtonCentre(bool buy) {
        // These fractions repeat the overlay's layout and must change with it. The height is
        // measured from the top and then turned over: in a window of 1000 by 2000 the buy button
        // is at 701.6, 765 and the cancel button at 298.4, 765.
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
        Frame();
        EXPECT_TRUE(answers.empty()) << "waits for the player";
        EXPECT_FALSE(Buy("gems_80")) << "one purchase at a time";
        const std::string how = c.how;
        if (how == "back") {
            // The first frame takes the key and hides it from the game; the second leaves time for
            // the answer to be delivered.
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
    // One token from three rounds, since the two cancelled ones leave none.
    EXPECT_EQ(Purchase::Unfinished().size(), 1u);
}

TEST_F(WindowedPurchaseTest, BackKeyWithoutTheOverlayReachesTheGame) {
    // The counterpart of the back case above: an overlay that swallowed the key even while hidden
    // would break the game's own back handling.
    Input::InjectBackKey();
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}
