// Runs are ranked only when the server's replay of their record ends where they claim; every
// other record is rejected with the reason, a child waits for its parent, and a long record is
// stopped at the game-time bound.

#include <string>

#include "Calendar.h"
#include "ServiceFixture.h"
#include "field/RunRecord.h"

using nlohmann::json;

namespace {

class Verification : public ServiceFixture {};

RunRecord Read(const std::string& file) { return *RunRecord::Decode(RecordBytes(file)).record; }

// The record with its rules version byte changed and its checksum made good again.
std::string OtherRules(std::string bytes) {
    bytes[9] = 1;
    const uint32_t crc = RunRecord::Crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
    return bytes;
}

// The record moved to start at turn (its decisions' turns with it) and score: a resumed game.
RunRecord StartingAt(RunRecord record, int turn, int score) {
    for (RunDecision& d : record.decisions) d.turn += turn - record.start.turn;
    record.start.turn = turn;
    record.start.score = score;
    return record;
}

}  // namespace

TEST_F(Verification, RecordsThatDoNotProveTheirClaimAreRejectedWithTheReason) {
    Start({"--signup-rate", "1000", "--verifiers", "2"});
    const std::string today = server::Calendar::Day(server::Calendar::Now());
    ASSERT_EQ(client_->Send("GET", "/v1/daily").status, 200);
    const std::string first = RecordBytes("seed11-1");

    RunRecord daily = Read("seed11-1");
    daily.mode = RunRecord::Mode::Daily;
    const RunRecord midGame = StartingAt(Read("seed11-1"), 10, 500);
    RunRecord childOfRejected = StartingAt(Read("seed11-2"), 22, 1760);
    childOfRejected.parent = RunRecord::Identity(first);
    RunRecord notHalved = StartingAt(Read("seed11-2"), 20, 1000);
    notHalved.parent = childOfRejected.parent;

    struct Case {
        const char* what;
        std::string record;
        int turn;
        int score;
        std::string mode, day, parent;
        // The parent submitted just before: its record, and whether it proves its claim.
        bool parentVerified;
        std::string reason;
    };
    const Case cases[] = {
        {"a score above the replay's", first, 45, 3521, "classic", "", "", false,
         "ends at turn 45 with score 3520, not turn 45 with score 3521"},
        {"a turn below the replay's", first, 44, 3520, "classic", "", "", false, "ends at turn 45"},
        {"other rules", OtherRules(first), 45, 3520, "classic", "", "", false, "rules version 1"},
        {"a cut record", first.substr(0, first.size() - 9), 45, 3520, "classic", "", "", false, "truncated"},
        {"a classic record sent as daily", first, 45, 3520, "daily", today, "", false, "is not a daily run"},
        {"a daily run on another seed", daily.Encode(), 45, 3520, "daily", today, "", false,
         "not played on the seed of " + today},
        {"a start mid-game without a parent", midGame.Encode(), 45, 3520, "classic", "", "", false,
         "starts mid-game without a parent"},
        {"a child of a rejected run", childOfRejected.Encode(), 51, 2210, "classic", "", "parent", false,
         "was rejected"},
        {"a child starting elsewhere than its parent's end halved", notHalved.Encode(), 51, 2210, "classic", "",
         "parent", true, "not its parent's end halved"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Identity who = client_->NewPlayer("Player" + std::to_string(++n));
        if (!c.parent.empty()) {
            const Answer p =
                client_->Signed(who, "POST", "/v1/runs", RunBody(c.parent, first, 45, c.parentVerified ? 3520 : 3521));
            ASSERT_EQ(p.status, 202) << c.what << ": " << p.body;
        }
        const Answer a = client_->Signed(who, "POST", "/v1/runs",
                                         RunBody("run", c.record, c.turn, c.score, c.mode, c.day, c.parent));
        ASSERT_EQ(a.status, 202) << c.what << ": " << a.body;
        const Answer decided = WaitDecided(who, "run");
        EXPECT_EQ(decided.json.value("state", ""), "rejected") << c.what << ": " << decided.body;
        EXPECT_NE(decided.json.value("reason", "").find(c.reason), std::string::npos) << c.what << ": " << decided.body;
        // The child was decided after its parent, never while it was pending.
        if (!c.parent.empty()) {
            EXPECT_EQ(WaitDecided(who, c.parent).json["state"], c.parentVerified ? "verified" : "rejected") << c.what;
        }
    }
    EXPECT_EQ(client_->Send("GET", "/v1/boards/all").json.size(), 1u) << "only the verified parent is ranked";
}

TEST_F(Verification, ReplaysArePlayedWithinTheirGameTimeBound) {
    Start({"--max-game-seconds", "60"});
    const Identity who = client_->NewPlayer("Slow");
    ASSERT_EQ(Submit(who, "long", kRuns[0]).status, 202);
    const Answer decided = WaitDecided(who, "long");
    EXPECT_EQ(decided.json.value("state", ""), "rejected") << decided.body;
    EXPECT_NE(decided.json.value("reason", "").find("more than 60 game seconds"), std::string::npos) << decided.body;
}
