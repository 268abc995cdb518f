#pragma once
// A fresh data folder and a real salvo-server on it for each test, a client, and the recorded
// runs of tests/data/runs to submit.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Base64.h"
#include "Client.h"
#include "ServerProcess.h"
#include "server/redis/RedisProcess.h"
#include "support/TestDir.h"

// A recorded run kept with the tests and where it ends (salvo --headless --replay FILE).
struct RecordedRun {
    const char* file;
    int turn;
    int score;
};
inline constexpr RecordedRun kRuns[] = {
    {"seed11-1", 45, 3520},
    {"seed11-2", 51, 2210},
    {"seed11-3", 45, 2560},
};

inline std::string RecordBytes(const std::string& file) {
    std::ifstream in(std::filesystem::path(SALVO_RUNS_DIR) / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The body of POST /v1/runs.
inline std::string RunBody(const std::string& run, const std::string& record, int turn, int score,
                           const std::string& mode = "classic", const std::string& day = "",
                           const std::string& parent = "") {
    nlohmann::json j = {
        {"run", run}, {"mode", mode}, {"turn", turn}, {"score", score}, {"replay", server::Base64::Encode(record)}};
    if (!day.empty()) j["day"] = day;
    if (!parent.empty()) j["parent"] = parent;
    return j.dump();
}

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDir("salvo_service_");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // SALVO_TEST_STORE=redis runs every service test on a redis-server of its own instead.
        const char* store = std::getenv("SALVO_TEST_STORE");
        if (store != nullptr && std::string(store) == "redis") {
            redis_ = std::make_unique<RedisProcess>(dir_ / "redis", RedisProcess::Options::AppendAlways());
            ASSERT_TRUE(redis_->Running()) << "redis-server did not start";
        }
    }
    void TearDown() override {
        client_.reset();
        server_.reset();
        redis_.reset();
        if (!HasFailure()) std::filesystem::remove_all(dir_);
    }

    // Where the server keeps its store: the test's data folder, or its Redis.
    std::vector<std::string> StoreArgs() const {
        if (redis_) return {"--redis", redis_->Where().Text()};
        return {"--data", (dir_ / "data").string()};
    }

    // Starts the server on the test's store with extra options (and the tests' key file,
    // unless ownKey: then the key the data folder keeps).
    void Start(std::vector<std::string> extra = {}, bool ownKey = false) {
        client_.reset();
        server_.reset();
        std::vector<std::string> args = {"--listen", "127.0.0.1:0"};
        const std::vector<std::string> store = StoreArgs();
        args.insert(args.end(), store.begin(), store.end());
        args.insert(args.end(), extra.begin(), extra.end());
        server_ = std::make_unique<ServerProcess>(dir_, args, "server", ownKey);
        client_ = std::make_unique<Client>(server_->Port(), tls_);
    }

    // Submits a recorded run as who; the answer.
    Answer Submit(const Identity& who, const std::string& run, const RecordedRun& r) {
        return client_->Signed(who, "POST", "/v1/runs", RunBody(run, RecordBytes(r.file), r.turn, r.score));
    }

    // Polls the run until it is no longer pending (seconds at most); the last answer.
    Answer WaitDecided(const Identity& who, const std::string& run, double seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        Answer a;
        do {
            a = client_->Send("GET", "/v1/runs/" + run + "?player=" + who.player);
            if (a.status != 200 || a.json.value("state", "") != "pending") return a;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return a;
    }

    std::filesystem::path dir_;
    bool tls_ = false;
    std::unique_ptr<RedisProcess> redis_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<Client> client_;
};
