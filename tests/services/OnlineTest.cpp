// The game against the real salvo-server on loopback: autoplayed runs ranked, a run killed
// before its answer sent once at the next start, the daily run on its day board, and the
// ranking and queue with the service stopped and back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "field/CtrGame.h"
#include "field/RunRecord.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/Account.h"
#include "profile/RunQueue.h"
#include "screens/CtrHome.h"
#include "screens/CtrResult.h"
#include "screens/HomeFlow.h"
#include "screens/PanelRanking.h"
#include "screens/PlayFlow.h"
#include "services/ServiceApi.h"
#include "services/ServiceClient.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"
#include "support/ExpectedErrors.h"
#include "support/Processes.h"
#include "support/TestDir.h"

#ifdef SALVO_SERVER_BINARY

namespace fs = std::filesystem;

namespace {

// A value stored in a profile file (read with SQLite, beside the game).
std::string StoredString(const fs::path& dataDir, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2((dataDir / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
            if (const unsigned char* text = sqlite3_column_text(statement, 0))
                value = reinterpret_cast<const char*>(text);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// The scores of the game lines an autoplay printed ("game N: seed S, turn T, score X, ...").
std::vector<int> Scores(const std::string& out) {
    std::vector<int> scores;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) {
        const size_t at = line.find(", score ");
        if (line.rfind("game ", 0) == 0 && at != std::string::npos) scores.push_back(std::stoi(line.substr(at + 8)));
    }
    return scores;
}

// Polls url until its body holds text (the verifiers work in the background).
bool EventuallyHolds(const std::string& url, const std::string& text, double seconds = 30.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (HttpGet(url).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDir("salvo_online_");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        server_ = std::make_unique<ServerProcess>(dir_ / "server");
        ASSERT_GT(server_->port(), 0) << "salvo-server did not start";
    }
    void TearDown() override {
        ServiceApi::SetServer("");
        server_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The game as a player starts it: headless, on its own data folder, with the service.
    std::unique_ptr<Child> Game(std::vector<std::string> arguments, const fs::path& data) const {
        arguments.insert(arguments.begin(), {SALVO_BINARY, "--headless"});
        arguments.insert(arguments.end(), {"--data-dir", data.string(), "--server", server_->url()});
        return std::make_unique<Child>(arguments,
                                       std::vector<std::string>{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    }

    fs::path dir_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(OnlineTest, AutoplayedRunsAreVerifiedAndRankedUnderThePlayersName) {
    const fs::path data = dir_ / "game";
    auto game = Game({"--autoplay", "--games", "3", "--max-turns", "10", "--seed", "5"}, data);
    ASSERT_EQ(game->Wait(), 0) << game->output();
    const std::string out = game->output();
    EXPECT_NE(out.find(", 0 left after"), std::string::npos) << "the autoplay waits until its runs are sent\n" << out;
    const std::vector<int> scores = Scores(out);
    ASSERT_EQ(scores.size(), 3u) << out;
    const int best = *std::max_element(scores.begin(), scores.end());

    // A player's best verified run stands on the all-time board under the autoplayer's name.
    EXPECT_TRUE(EventuallyHolds(server_->url() + "/v1/boards/all", "\"score\":" + std::to_string(best) + ",\"turn\""))
        << HttpGet(server_->url() + "/v1/boards/all");
    EXPECT_NE(HttpGet(server_->url() + "/v1/boards/all").find("\"userName\":\"Autoplayer\""), std::string::npos);

    // The credential: in the profile, readable by its owner only, never in the game's output.
    const std::string secret = StoredString(data, "Service_Secret");
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(out.find(secret), std::string::npos) << "the secret must never be logged";
    const fs::perms perms = fs::status(data / "profile.db").permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(OnlineTest, AGameKilledBeforeTheAnswerSendsItsRunOnceAtTheNextStart) {
    const fs::path data = dir_ / "game";
    // The service takes connections but answers nothing: the result is stored, the run queued.
    server_->Pause();
    auto killed = Game(
        {"--autoplay", "--games", "1", "--max-turns", "8", "--seed", "5", "--record", (dir_ / "killed.run").string()},
        data);
    ASSERT_TRUE(killed->WaitFor("game 1:", 60.0)) << killed->output();
    killed->Signal(SIGKILL);
    killed->Wait();
    server_->Resume();
    const std::string run = RunRecord::Hex(RunRecord::Identity(ReadFile(dir_ / "killed.run")));

    // The next start sends the queued run, once, and then its own.
    auto next = Game({"--autoplay", "--games", "1", "--max-turns", "8", "--seed", "6"}, data);
    ASSERT_EQ(next->Wait(), 0) << next->output();
    const std::string out = next->output();
    const size_t sent = out.find("Service: run " + run + " sent");
    EXPECT_NE(sent, std::string::npos) << out;
    EXPECT_EQ(out.find("Service: run " + run + " sent", sent + 1), std::string::npos) << out;
    EXPECT_NE(out.find(", 0 left after"), std::string::npos) << out;
    const std::string player = StoredString(data, "Service_Player");
    EXPECT_TRUE(EventuallyHolds(server_->url() + "/v1/runs/" + run + "?player=" + player, "\"verified\""))
        << HttpGet(server_->url() + "/v1/runs/" + run + "?player=" + player);

    // And never again.
    auto third = Game({"--autoplay", "--games", "1", "--max-turns", "8", "--seed", "7"}, data);
    ASSERT_EQ(third->Wait(), 0) << third->output();
    EXPECT_EQ(third->output().find("Service: run " + run), std::string::npos) << third->output();
}

// The game in this process on the harness, with the service.
class OnlineHomeTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        ServiceApi::SetServer(server_->url());
        home_ = EnterHomeNamed(h, 0.6f);
        ASSERT_NE(home_, nullptr);
        ASSERT_TRUE(Await([] { return Account::Registered(); })) << "registered in the background";
    }

    // Frames (with the wall clock going on) until predicate holds; false after seconds.
    bool Await(const std::function<bool()>& predicate, double seconds = 20.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > until) return false;
            h.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Opens the ranking and waits until its spinner is gone.
    PanelRanking* ShowRanking() {
        PanelRanking* ranking = home_->panelRanking;
        if (!ranking->isOpen) {
            h.Tap("Canvas/Home/Ranking");
            h.Run(0.6f);
        } else {
            ranking->ClickRetry();
        }
        Await([&] {
            return ranking->content->gameObject()->activeSelf() || ranking->textUnavailable->gameObject()->activeSelf();
        });
        return ranking;
    }

    Harness h;
    CtrHome* home_ = nullptr;
};

TEST_F(OnlineHomeTest, TheDailyRunPlaysTheDaysSeedAndCountsOnTheDayBoard) {
    ServiceClient* client = ServiceClient::instance();
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(Await([&] { return client->Daily().has_value(); }));
    EXPECT_FALSE(home_->textDailyNote->gameObject()->activeSelf()) << "online, the button needs no note";
    const ServiceApi::Daily daily = *client->Daily();

    ASSERT_TRUE(h.Tap("Canvas/Home/Arcade"));
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("3_PlayArcade"); }, 5.0f));
    h.Run(0.5f);
    ASSERT_NE(CtrGame::instance(), nullptr);
    EXPECT_EQ(CtrGame::instance()->RunSeed(), daily.seed) << "the day's seed chooses the run's seed";
    ASSERT_TRUE(PlayFlow::LoseGame(h));
    ASSERT_TRUE(PlayFlow::ContinueOffered());
    h.Run(1.8f);
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/BtnNoThanks"));
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("4_Result"); }, 20.0f));

    const CtrResult* result = FindObjectOfType<CtrResult>();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(Await([&] { return result->textService->text.rfind(CtrResult::kServiceVerified, 0) == 0; }, 30.0))
        << result->textService->text;
    EXPECT_EQ(RunQueue::Size(), 0);
    EXPECT_NE(result->textService->text.find("rank 1"), std::string::npos) << result->textService->text;
    EXPECT_TRUE(EventuallyHolds(server_->url() + "/v1/boards/" + daily.board, "\"userName\":\"Tester\""));
    EXPECT_TRUE(EventuallyHolds(server_->url() + "/v1/boards/all", "\"userName\":\"Tester\""));
}

TEST_F(OnlineHomeTest, WithTheServiceStoppedTheRankingSaysOfflineAndTheQueueWaitsUntilItIsBack) {
    PanelRanking* ranking = ShowRanking();
    EXPECT_FALSE(ranking->IsOffline());
    EXPECT_FALSE(ranking->textOffline->gameObject()->activeSelf());
    for (GameObject* tab : ranking->tabButtons) EXPECT_TRUE(tab->activeSelf()) << "online, the boards have tabs";

    const int port = server_->port();
    server_->Stop();
    // The device's clock is off by more than the service allows: the refusal carries the
    // service's time, and the run is signed again with the corrected clock.
    Account::ClockOffset(-1000);
    // A finished run waits in the queue: one of the runs kept with the tests.
    ServiceApi::Run run;
    run.record = ReadFile(fs::path(__FILE__).parent_path().parent_path() / "data/runs/seed11-1");
    run.id = RunRecord::Hex(RunRecord::Identity(run.record));
    run.turn = 1;
    RunQueue::Push(ServiceApi::RunBody(run));

    ranking = ShowRanking();
    EXPECT_TRUE(ranking->IsOffline());
    EXPECT_TRUE(ranking->textOffline->gameObject()->activeSelf());
    EXPECT_TRUE(ranking->buttonRetry->activeSelf());
    EXPECT_TRUE(ranking->content->gameObject()->activeSelf()) << "the last board kept shows, never a spinner";
    h.Run(0.1f);
    Await([] { return false; }, 2.0);
    EXPECT_EQ(RunQueue::Size(), 1) << "the run waits for the service";
    EXPECT_TRUE(ServiceClient::instance()->Offline());

    ASSERT_TRUE(server_->Start(port));
    ranking = ShowRanking();  // the retry button also hurries the queue
    EXPECT_FALSE(ranking->IsOffline());
    EXPECT_FALSE(ranking->textOffline->gameObject()->activeSelf());
    EXPECT_TRUE(Await([] { return RunQueue::Size() == 0; }));
    EXPECT_LE(std::abs(Account::ClockOffset()), 5) << "corrected from the service's answer";
}

TEST_F(OnlineHomeTest, ANicknameTheServiceRefusesAsksForAnother) {
    // Two letters pass no rule of the service (a profile edited by hand, say).
    h.Prefs().SetString("NickName", "ab");
    ASSERT_TRUE(Await([] { return !Account::RefusedName().empty(); }));
    EXPECT_EQ(Account::RefusedName(), "ab");
    ASSERT_TRUE(Await([&] { return h.Find("Popup_InputName") != nullptr; }, 5.0)) << "the home screen asks again";
    EXPECT_EQ(PlayManager::Existing()->commonUI->textToast->text, CtrHome::kNameRefusedToast);
    EXPECT_EQ(Account::RegisteredName(), "Tester") << "the service keeps the name it took";

    // The next name goes out as a rename.
    h.Prefs().SetString("NickName", "Tessa");
    EXPECT_TRUE(Await([] { return Account::RegisteredName() == "Tessa"; }));
}

TEST_F(OnlineTest, AServiceWhoseCertificateIsNotTrustedIsRefused) {
    // A certificate nobody vouches for, made for the test.
    const fs::path key = dir_ / "key.pem";
    const fs::path cert = dir_ / "cert.pem";
    Child openssl({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-days", "1", "-keyout", key.string(), "-out",
                   cert.string()});
    ASSERT_EQ(openssl.Wait(), 0) << openssl.output();
    ServerProcess tls(dir_ / "tls", 0, {"--tls-cert", cert.string(), "--tls-key", key.string()});
    ASSERT_GT(tls.port(), 0);
    const std::string address = "https://127.0.0.1:" + std::to_string(tls.port()) + "/v1/health";
    long status = 0;
    HttpGet(address, &status);
    EXPECT_EQ(status, 0) << "the test's own client checks certificates too";

    Harness h;
    WebRequest request = WebRequest::Get(address, ServiceApi::kMaxAnswerBytes);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone() && std::chrono::steady_clock::now() < until) {
        h.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(request.result(), WebRequest::Result::Failed);
    EXPECT_EQ(request.status(), 0) << "no answer is read from it";
    EXPECT_NE(request.error().find("certificate"), std::string::npos) << request.error();
}

TEST_F(OnlineTest, TheRankingShowsThePackagedSampleOnlyWhenNothingWasEverFetched) {
    server_->Stop();
    ServiceApi::SetServer("http://127.0.0.1:1");
    Harness h;
    CtrHome* home = EnterHomeNamed(h, 0.6f);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(h.Tap("Canvas/Home/Ranking"));
    PanelRanking* ranking = home->panelRanking;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ranking->content->gameObject()->activeSelf() && std::chrono::steady_clock::now() < until) {
        h.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ranking->IsOffline());
    EXPECT_TRUE(ranking->textOffline->gameObject()->activeSelf());
    EXPECT_FALSE(ranking->rankingDatas.empty()) << "the packaged sample stands in";
}

}  // namespace

#endif
