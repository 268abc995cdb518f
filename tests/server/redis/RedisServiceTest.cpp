// The service on Redis when Redis fails, and spread over processes: Redis killed and restarted
// under load (503 with Retry-After while it is away, then 202 again by itself, nothing answered
// lost), a cluster master killed and its replica promoted (the server follows the new slot map,
// nothing answered lost), and two servers and two verifiers on one cluster (a run submitted to
// one is on the board read from the other, verified once).

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServiceFixture.h"
#include "server/redis/RedisProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Far above what the tests send, so that refusals for rate do not mix with the 202 and 503 answers
// they count.
const std::vector<std::string> kOpenLimits = {"--signup-rate", "100000", "--player-rate", "1000000",
                                              "--address-rate", "1000000"};

// The id of player i's run.
std::string RunId(int i) {
    std::string id = "r";
    id += std::to_string(i);
    return id;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Clients that submit runs one after another until stopped, keeping every answer.
class SubmitLoad {
public:
    struct Reply {
        int client;
        std::string run;
        int status;
        bool retryAfter;
        Clock::time_point at;
    };

    // One thread per player starts at once. The port and players are const, so the threads read
    // them without the lock.
    SubmitLoad(int port, std::vector<Identity> players) : port_(port), players_(std::move(players)) {
        const std::string record = RecordBytes(kRuns[0].file);
        for (size_t c = 0; c < players_.size(); ++c) {
            threads_.emplace_back([this, c, record] {
                // Each thread has its own client, so one slow request does not hold up the others.
                Client mine(port_);
                for (int i = 0; !stop_; ++i) {
                    // Clients use the same names, 0L, 1L and so on; the player tells their runs
                    // apart, which is why Lost asks with both.
                    const std::string run = std::to_string(i) + "L";
                    const Answer a =
                        mine.Signed(players_[c], "POST", "/v1/runs", RunBody(run, record, kRuns[0].turn, kRuns[0].score));
                    // Taken after the request returned, so the lock covers only the bookkeeping
                    // and the requests still overlap.
                    const std::lock_guard lock(mutex_);
                    replies_.push_back({static_cast<int>(c), run, a.status, !a.retryAfter.empty(), Clock::now()});
                    if (a.status != 202 && a.status != 503) odd_ = std::to_string(a.status) + " " + a.body;
                }
            });
        }
    }
    ~SubmitLoad() { Stop(); }

    // A thread finishes the request it is in before it sees the flag. Clearing the list lets the
    // destructor call this again after a test has, since a joined thread cannot be joined twice.
    void Stop() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }
    // Handed out without the lock, so read it only after Stop.
    const std::vector<Reply>& Replies() const { return replies_; }
    // An answer other than 202 or 503, if any came.
    const std::string& Odd() const { return odd_; }

    // Runs answered 202 that the service no longer knows.
    int Lost(Client& client) const {
        int lost = 0;
        for (const Reply& r : replies_) {
            if (r.status != 202) continue;
            const int now = client.Send("GET", "/v1/runs/" + r.run + "?player=" + players_[r.client].player).status;
            // Both 202 and 200 mean the run is known. Any other status counts as lost, even a 503,
            // so ask only once the service is back.
            if (now != 202 && now != 200) ++lost;
        }
        return lost;
    }

private:
    const int port_;
    const std::vector<Identity> players_;
    std::vector<std::thread> threads_;
    // Atomic because the threads read it outside the mutex.
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Reply> replies_;
    std::string odd_;
};

// The numbers are added to the prefix: a count of 8 with "Load" gives Load0 to Load7.
std::vector<Identity> Players(Client& client, int count, const std::string& prefix) {
    std::vector<Identity> players;
    for (int i = 0; i < count; ++i) players.push_back(client.NewPlayer(prefix + std::to_string(i)));
    return players;
}

// What a load saw around an outage that began at `away`: how many answers of each kind, and
// when the service answered 202 again.
struct Outage {
    // Counts every 202 of the load, those before the outage included.
    size_t answered = 0;
    size_t answeredAfter = 0;
    size_t unavailable = 0;
    size_t withoutRetryAfter = 0;
    double firstAnswerAfter = -1;  // seconds from `away` to the first 202 after the last 503

    // Two passes are needed, as the last 503 must be known before a 202 can be placed after it.
    // With 202 at -0.2 s, 503 at 0.3 s and 1.7 s, then 202 at 1.9 s and 2.0 s, answered is 3,
    // answeredAfter 2, unavailable 2 and firstAnswerAfter 1.9.
    Outage(const std::vector<SubmitLoad::Reply>& replies, Clock::time_point away) {
        // Starting from the kill means that with no 503 at all, each 202 after it counts as after
        // the outage.
        Clock::time_point last503 = away;
        for (const auto& r : replies) {
            if (r.status == 503) {
                ++unavailable;
                if (!r.retryAfter) ++withoutRetryAfter;
                last503 = std::max(last503, r.at);
            }
        }
        for (const auto& r : replies) {
            if (r.status != 202) continue;
            ++answered;
            if (r.at > last503) {
                ++answeredAfter;
                const double s = Seconds(r.at - away);
                // A negative value means that no 202 has been taken yet.
                if (firstAnswerAfter < 0 || s < firstAnswerAfter) firstAnswerAfter = s;
            }
        }
    }
};

class RedisService : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RedisAvailable()) GTEST_SKIP() << "redis-server is not installed";
        dir_ = TestDir("salvo_redis_service_");
        // Clears what an earlier failed run kept, since TearDown removes the folder only after a
        // pass.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir_);
    }
    std::vector<std::string> Server(const std::string& redis, std::vector<std::string> extra = {}) const {
        // Port 0 leaves the choice to the system; the tests read the real one from the server
        // object. The redis text may be one address or a comma-separated list.
        std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--redis", redis};
        args.insert(args.end(), kOpenLimits.begin(), kOpenLimits.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::filesystem::path dir_;
};

TEST_F(RedisService, RedisRestartedUnderLoadAnswers503ThenRecoversAndLosesNothingAnswered) {
    // Syncing every write is what makes the zero-loss check fair: a run answered 202 must be on
    // disk before the kill.
    RedisProcess redis(dir_ / "redis", RedisProcess::Options::AppendAlways());
    ASSERT_TRUE(redis.Running());
    ServerProcess server(dir_, Server(redis.Where().Text(), {"--verifiers", "0"}));
    Client client(server.Port());
    // The players sign up before any load thread starts, so the outage does not touch the
    // sign-ups.
    SubmitLoad load(server.Port(), Players(client, 8, "Load"));

    // Gives the load time to collect 202 answers that the kill could lose.
    std::this_thread::sleep_for(1s);
    const auto away = Clock::now();
    redis.Kill();
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(redis.Restart());
    // Covers the 1.5 s pause and the restart up to its first good PING.
    const double downFor = Seconds(Clock::now() - away);
    std::this_thread::sleep_for(1500ms);
    // Ends the threads before their replies are read without a lock.
    load.Stop();

    const Outage outage(load.Replies(), away);
    EXPECT_EQ(load.Odd(), "");
    EXPECT_GT(outage.unavailable, 0u) << "no request came while Redis was away";
    EXPECT_EQ(outage.withoutRetryAfter, 0u);
    EXPECT_GT(outage.answeredAfter, 0u) << "the server did not answer again once Redis was back";
    const int lost = load.Lost(client);
    EXPECT_EQ(lost, 0);
    std::printf("[ figure ] Redis killed and restarted under load (away %.1f s): %zu runs answered 202, %zu answered "
                "503 with Retry-After, 202 again %.2f s after the kill, %d lost\n",
                downFor, outage.answered, outage.unavailable, outage.firstAnswerAfter, lost);
}

TEST_F(RedisService, AClusterMasterKilledUnderLoadIsFollowedToItsReplicaAndLosesNothingAnswered) {
    // Each master needs its one replica here, or nobody could take over the slots of the killed
    // node.
    RedisClusterProcess cluster(dir_ / "cluster", 3, 1);
    ASSERT_FALSE(HasFailure());
    ServerProcess server(dir_, Server(cluster.SeedList(), {"--verifiers", "0"}));
    Client client(server.Port());
    SubmitLoad load(server.Port(), Players(client, 8, "Fail"));

    std::this_thread::sleep_for(1s);
    const auto away = Clock::now();
    RedisProcess& master = cluster.Node(0);  // the first three nodes are the masters
    const Endpoint killed = master.Where();
    master.Kill();
    // The node timeout is 1 s, so this leaves room for the failover and for answers after it.
    std::this_thread::sleep_for(5s);
    load.Stop();

    const Outage outage(load.Replies(), away);
    EXPECT_EQ(load.Odd(), "");
    // Unlike the restart test, this one does not demand a 503: without any, a 202 after the kill
    // is enough.
    EXPECT_GT(outage.answeredAfter, 0u) << "the server did not follow the promoted replica";
    const int lost = load.Lost(client);
    EXPECT_EQ(lost, 0);
    // The replica of the killed master serves its slots now.
    const RedisResult slots = cluster.Node(1).Command({"CLUSTER", "SLOTS"});
    ASSERT_TRUE(slots.Ok()) << slots.error;
    // Element 2 of an entry is the slot range's master, as host and port. Node 1 is asked because
    // node 0 is dead, and no range may still name the killed address.
    for (size_t i = 0; i < slots.Value().Size(); ++i) {
        const RedisValue master = slots.Value()[i][2];
        EXPECT_NE(Endpoint({std::string(master[0].Text()), static_cast<int>(master[1].Integer().value_or(0))}), killed);
    }
    std::printf("[ figure ] cluster master killed under load (node timeout 1 s): %zu runs answered 202, %zu answered "
                "503 with Retry-After, 202 on every shard again %.2f s after the kill, %d lost\n",
                outage.answered, outage.unavailable, outage.firstAnswerAfter, lost);
}

TEST_F(RedisService, TwoServersAndTwoVerifiersOnOneClusterShareBoardsAndVerifyEachRunOnce) {
    RedisClusterProcess cluster(dir_ / "cluster", 3, 0);
    ASSERT_FALSE(HasFailure());
    ServerProcess first(dir_, Server(cluster.SeedList(), {"--verifiers", "0"}), "server-a");
    ServerProcess second(dir_, Server(cluster.SeedList(), {"--verifiers", "0"}), "server-b");
    // The verifiers get the same seed list as the servers, so all four processes meet only through
    // the cluster.
    const std::vector<std::string> verify = {"--verify-only", "--redis", cluster.SeedList()};
    ServerProcess verifierA(dir_, verify, "verifier-a");
    ServerProcess verifierB(dir_, verify, "verifier-b");
    Client a(first.Port());
    Client b(second.Port());

    // Players join on either server and submit to the other.
    constexpr int kPlayers = 6;
    std::vector<Identity> players;
    // Player 0 joins on the second server, submits to the first and is read back from the second;
    // player 1 goes the other way round. Each step thus depends on data the other server wrote.
    for (int i = 0; i < kPlayers; ++i) players.push_back((i % 2 ? a : b).NewPlayer("Share" + std::to_string(i)));
    const auto submitted = Clock::now();
    for (int i = 0; i < kPlayers; ++i) {
        // Six players share three recordings, so each recording is submitted by two players.
        const RecordedRun& r = kRuns[i % 3];
        const Answer sent = (i % 2 ? b : a).Signed(players[i], "POST", "/v1/runs",
                                                   RunBody(RunId(i), RecordBytes(r.file), r.turn, r.score));
        ASSERT_EQ(sent.status, 202) << sent.body;
    }
    // Each run is read back from the server it was not sent to.
    for (int i = 0; i < kPlayers; ++i) {
        Client& other = i % 2 ? a : b;
        Answer state;
        // 1500 polls 20 ms apart allow at least 30 s. An answer with no state ends the polling too
        // and then fails the check below.
        for (int poll = 0; poll < 1500; ++poll) {
            state = other.Send("GET", "/v1/runs/" + RunId(i) + "?player=" + players[i].player);
            if (state.json.value("state", "") != "pending") break;
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(state.json.value("state", ""), "verified") << state.body;
    }
    const double seconds = Seconds(Clock::now() - submitted);
    const nlohmann::json boardA = a.Send("GET", "/v1/boards/all").json;
    const nlohmann::json boardB = b.Send("GET", "/v1/boards/all").json;
    EXPECT_EQ(boardA.size(), static_cast<size_t>(kPlayers)) << boardA.dump();
    // The comparison covers the order of the entries as well as their content.
    EXPECT_EQ(boardA, boardB);

    // Verified once: each run's verdict is in exactly one verifier's log, taken at its first claim.
    const std::string logs[] = {verifierA.Log(), verifierB.Log()};
    // Filled only for the printed figure: how the runs split between the verifiers is not checked.
    int taken[2] = {0, 0};
    for (int i = 0; i < kPlayers; ++i) {
        const std::string name = players[i].player + "/" + RunId(i);
        int verdicts = 0;
        for (int v = 0; v < 2; ++v) {
            size_t at = 0;
            while ((at = logs[v].find(name + " verified", at)) != std::string::npos) {
                ++verdicts;
                ++taken[v];
                // Steps past the start of this match, or find would return the same place for
                // ever.
                ++at;
            }
            // A second attempt would mean that the run was handed out again after its first claim.
            EXPECT_EQ(logs[v].find(name + " (attempt 2)"), std::string::npos) << logs[v];
        }
        // Summed over both logs: 0 would be a verdict that was not logged, 2 a run verified twice.
        EXPECT_EQ(verdicts, 1) << name << "\n" << logs[0] << "\n" << logs[1];
    }
    std::printf("[ figure ] two servers, two verifiers, one cluster: %d runs each verified once (%d by one verifier, "
                "%d by the other), all on both servers' boards %.1f s after the submissions\n",
                kPlayers, taken[0], taken[1], seconds);
}

}  // namespace
