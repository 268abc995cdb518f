// Crashes lose nothing that was answered: the server killed (SIGKILL) while clients submit keeps
// every run it answered 202, and a verifier killed in the middle of a replay leaves the run to
// another one, which verifies it exactly once.

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Calendar.h"
#include "ServiceFixture.h"

namespace {

class Faults : public ServiceFixture {};

}  // namespace

TEST_F(Faults, ServerKilledUnderLoadKeepsEveryAnsweredRun) {
    // With no verifiers nothing decides a run, so each stored run must still be pending after the
    // restart. The high rates keep the limits from throttling the load.
    const std::vector<std::string> limits = {"--verifiers",   "0",       "--signup-rate",  "100000",
                                             "--player-rate", "1000000", "--address-rate", "1000000"};
    Start(limits);
    constexpr int kClients = 8;
    std::vector<Identity> players;
    for (int i = 0; i < kClients; ++i) players.push_back(client_->NewPlayer("Load" + std::to_string(i)));
    const std::string record = RecordBytes(kRuns[0].file);
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> answered;
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            // Each thread has a client of its own; the threads share only players, which they just
            // read, the stop flag, and answered, which the mutex guards.
            Client mine(server_->Port());
            for (int i = 0; !stop; ++i) {
                // Names repeat between players ("0k", "1k"), so a run is identified by the
                // client's index together with its name.
                const std::string run = std::to_string(i) + "k";
                const Answer a = mine.Signed(players[c], "POST", "/v1/runs", RunBody(run, record, 45, 3520));
                // A run whose reply never came is not recorded: the server promised nothing about
                // it.
                if (a.status == 0) return;  // the server is gone
                if (a.status == 202) {
                    const std::lock_guard lock(mutex);
                    answered.emplace_back(c, run);
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The kill comes before stop is set, so it lands while clients are still submitting. They then
    // leave on status 0 or on the flag.
    server_->Stop(true);
    stop = true;
    // After the joins no thread writes answered, so it is read below without the lock.
    for (std::thread& t : clients) t.join();
    ASSERT_GT(answered.size(), 50u) << "too little load to mean anything";

    // Start reuses the same store arguments, so the new process sees what the killed one had
    // stored.
    Start(limits);
    int lost = 0;
    // An answer without a state, such as one for an unknown run, counts as lost too.
    for (const auto& [c, run] : answered)
        if (client_->Send("GET", "/v1/runs/" + run + "?player=" + players[c].player).json.value("state", "") !=
            "pending")
            ++lost;
    std::printf("[ figure ] SIGKILL under load: %zu runs answered 202 by %d clients in 1.5 s, %d lost\n",
                answered.size(), kClients, lost);
    EXPECT_EQ(lost, 0);
}

TEST_F(Faults, VerifierKilledMidReplayLeavesTheRunToAnotherThatVerifiesItOnce) {
    // This server verifies nothing, so the runs are decided only by the separate verifier
    // processes started below on the same store.
    Start({"--verifiers", "0", "--signup-rate", "1000"});
    std::vector<std::string> verifier = {"--verify-only", "--claim-timeout", "2"};
    for (const std::string& arg : StoreArgs()) verifier.push_back(arg);
    const Identity who = client_->NewPlayer("Steady");
    std::string caught;
    // The replay takes a fifth of a second: the verifier is frozen while it runs (a lost race,
    // the run decided already, tries another run).
    for (int attempt = 0; attempt < 5 && caught.empty(); ++attempt) {
        // A name for each attempt gives each verifier its own log, so WaitForLog cannot match an
        // earlier one's lines.
        ServerProcess first(dir_, verifier, "verifier-a" + std::to_string(attempt));
        const std::string run = std::to_string(attempt) + "v";
        ASSERT_EQ(Submit(who, run, kRuns[0]).status, 202);
        ASSERT_TRUE(first.WaitForLog(run + " (attempt 1)", 20)) << first.Log();
        // Freezing comes before the state check: a frozen verifier cannot decide the run between
        // the check and the kill, so a run seen pending here stays undecided.
        first.Signal(SIGSTOP);
        if (client_->Send("GET", "/v1/runs/" + run + "?player=" + who.player).json.value("state", "") == "pending")
            caught = run;
        // SIGKILL also ends a stopped process, and leaves it no chance to tidy up its claim.
        first.Stop(true);
    }
    ASSERT_FALSE(caught.empty()) << "the verifier always finished before it could be killed";

    // The time measured includes starting the second verifier as well as waiting out the claim.
    const auto killedAt = std::chrono::steady_clock::now();
    ServerProcess second(dir_, verifier, "verifier-b");
    const Answer decided = WaitDecided(who, caught);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killedAt).count();
    EXPECT_EQ(decided.json.value("state", ""), "verified") << decided.body << second.Log();
    EXPECT_NE(second.Log().find(caught + " (attempt 2)"), std::string::npos) << second.Log();
    EXPECT_EQ(second.Log().find("decided under a later claim"), std::string::npos) << second.Log();
    const nlohmann::json board = client_->Send("GET", "/v1/boards/all").json;
    EXPECT_EQ(board.size(), 1u) << board.dump();
    std::printf(
        "[ figure ] verifier killed mid-replay: run verified once, by the second verifier's claim 2, %.1f s "
        "after the kill (claim timeout 2 s)\n",
        seconds);
}
