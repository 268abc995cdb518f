// The API through real HTTP on a real salvo-server: players, runs verified by replay and ranked
// once, the boards' shape and order, every refusal with its status and reason, renames, hidden
// players, the page's files and HTTPS.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Calendar.h"
#include "ServiceFixture.h"

using nlohmann::json;

namespace {

class Service : public ServiceFixture {};

// An error answer is an object, not a list; it becomes an empty array here, so callers can treat
// the result as rows.
json Rows(const Answer& a) { return a.json.is_array() ? a.json : json::array(); }

// A connection that sends half a request and holds on.
int HalfRequest(int port) {
    // The caller owns the returned socket and must close it; -1 means that connecting or sending
    // failed.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    // The header promises 100 bytes of body and one follows, so the server is left waiting for the
    // other 99.
    const char half[] = "POST /v1/runs HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{";
    // One less than the array's size, to leave out the string's closing zero byte.
    if (write(fd, half, sizeof half - 1) < 0) return -1;
    return fd;
}

// True when the server closed the connection (within seconds).
bool ClosedByServer(int fd, double seconds) {
    // Waits until there is something to read or the time is up; 0 seconds just takes a look. A
    // closed connection also counts as readable, and read then returns 0. A real byte means the
    // server sent data, which is not a close.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
    char c;
    return read(fd, &c, 1) <= 0;
}

}  // namespace

TEST_F(Service, RunsAreRankedByScoreThenEarlierVerificationAndCountOnce) {
    // The raised sign-up rate keeps the limit on new players out of the way: all of them come from
    // one address.
    Start({"--signup-rate", "1000"});
    const Identity ann = client_->NewPlayer("Ann", "kr");
    const Identity bob = client_->NewPlayer("Bob", "DE");
    const Identity cyd = client_->NewPlayer("Cyd", "jp");

    ASSERT_EQ(Submit(ann, "a1", kRuns[0]).json, json({{"state", "pending"}}));
    // Each run is awaited before the next is sent. That fixes the order of verification, which
    // decides ties.
    EXPECT_EQ(WaitDecided(ann, "a1").json, json({{"state", "verified"}, {"rank", 1}}));
    ASSERT_EQ(Submit(bob, "b1", kRuns[1]).status, 202);
    EXPECT_EQ(WaitDecided(bob, "b1").json["rank"], 2);
    // Cyd ties Ann's score, verified later: behind her.
    ASSERT_EQ(Submit(cyd, "c1", kRuns[0]).status, 202);
    EXPECT_EQ(WaitDecided(cyd, "c1").json["rank"], 2);

    // The same run again (a retry, signed anew) answers its state and is not counted again.
    const Answer again = client_->Signed(ann, "POST", "/v1/runs",
                                         RunBody("a1", RecordBytes(kRuns[0].file), kRuns[0].turn, kRuns[0].score),
                                         server::Calendar::Now() - 100);
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json["state"], "verified");
    // The same run id with another body is a conflict and changes nothing.
    const Answer other = Submit(ann, "a1", kRuns[2]);
    EXPECT_EQ(other.status, 409) << other.body;

    // Bob was second when his run was decided and is third now that Cyd's tie stands above him.
    // Country codes come back in the case they were sent in.
    const json expected = json::array({
        {{"rank", 1}, {"countryName", "kr"}, {"userName", "Ann"}, {"score", 3520}, {"turn", 45}},
        {{"rank", 2}, {"countryName", "jp"}, {"userName", "Cyd"}, {"score", 3520}, {"turn", 45}},
        {{"rank", 3}, {"countryName", "DE"}, {"userName", "Bob"}, {"score", 2210}, {"turn", 51}},
    });
    EXPECT_EQ(Rows(client_->Send("GET", "/v1/boards/all")), expected);
    // The runs were verified moments ago, so this week's board holds the same rows as the board of
    // all time.
    EXPECT_EQ(Rows(client_->Send("GET", "/v1/boards/week-" + server::Calendar::Week(server::Calendar::Now()))),
              expected);
    EXPECT_EQ(Rows(client_->Send("GET", "/v1/boards/all?limit=1")), json::array({expected[0]}));
    // Classic runs are on no day's board.
    EXPECT_EQ(Rows(client_->Send("GET", "/v1/boards/day-" + server::Calendar::Day(server::Calendar::Now()))),
              json::array());

    // n=1 asks for one neighbour on each side. Cyd is second, so that makes all three rows, with
    // the mark on the asker's own row.
    json around = expected;
    around[1]["me"] = true;
    EXPECT_EQ(Rows(client_->Send("GET", "/v1/boards/all/around/" + cyd.player + "?n=1")), around);
    // Nobody stands above the first place, so the same request gives two rows and is not filled up
    // from below.
    json top = json::array({expected[0], expected[1]});
    top[0]["me"] = true;
    EXPECT_EQ(Rows(client_->Send("GET", "/v1/boards/all/around/" + ann.player + "?n=1")), top);
}

TEST_F(Service, RefusalsSayWhyAndStoreNothing) {
    Start({"--max-body", "4096", "--signup-rate", "1000"});
    const Identity known = client_->NewPlayer("Known");
    const int64_t now = server::Calendar::Now();
    // A complete, valid submission. The cases that use it can fail only by their signature, player
    // or time.
    const std::string good = RunBody("r1", RecordBytes(kRuns[0].file), 45, 3520);
    // One wrong part each: the stranger has a real secret under an unknown id, the forger a real
    // id with a wrong secret. The first must give 404 and the second 401.
    const Identity stranger{"0123456789abcdef0123456789abcdef", known.secret};
    const Identity forger{known.player, std::string(64, '0')};
    struct Case {
        const char* what;
        const char* method;
        std::string target;
        std::string body;
        // Signed as this player (empty: unsigned), at this time.
        Identity who;
        int64_t time;
        int status;
        // A piece of the expected error text, looked for anywhere in the answer's error field.
        const char* reason;
    };
    // Most bounds are tried just past the edge: "a-b !" filters down to 2 letters where 3 are
    // needed, the long nickname has 13 where 12 are allowed, and 301 seconds is one too many.
    const Case cases[] = {
        {"body over the bound", "POST", "/v1/players", std::string(5000, ' '), {}, 0, 413, "larger than 4096"},
        {"malformed JSON", "POST", "/v1/players", "{\"nickname\":", {}, 0, 400, "not JSON"},
        {"not an object", "POST", "/v1/players", "[1]", {}, 0, 400, "JSON object"},
        {"nickname of a wrong type", "POST", "/v1/players", R"({"nickname":7})", {}, 0, 400, "must be a string"},
        {"nickname short after filtering", "POST", "/v1/players", R"({"nickname":"a-b !"})", {}, 0, 400, "3 to 12"},
        {"nickname too long", "POST", "/v1/players", R"({"nickname":"abcdefghijklm"})", {}, 0, 400, "longer than 12"},
        {"turn of a wrong type", "POST", "/v1/runs",
         R"({"run":"r","mode":"classic","turn":"45","score":1,"replay":""})", known, now, 400,
         "turn must be a whole number"},
        {"unknown mode", "POST", "/v1/runs", R"({"run":"r","mode":"arcade","turn":4,"score":1,"replay":""})", known,
         now, 400, "mode must be"},
        {"replay not base64", "POST", "/v1/runs", R"({"run":"r","mode":"classic","turn":4,"score":1,"replay":"@@"})",
         known, now, 400, "base64"},
        {"unknown parent", "POST", "/v1/runs",
         R"({"run":"r","mode":"classic","parent":"p","turn":4,"score":1,"replay":""})", known, now, 400, "not known"},
        {"daily run of a closed day", "POST", "/v1/runs",
         R"({"run":"r","mode":"daily","day":"2020-01-01","turn":4,"score":1,"replay":""})", known, now, 400, "closed"},
        {"unsigned submission", "POST", "/v1/runs", good, {}, 0, 401, "X-Salvo-Signature"},
        {"unknown player", "POST", "/v1/runs", good, stranger, now, 404, "no such player"},
        {"wrong secret", "POST", "/v1/runs", good, forger, now, 401, "does not match"},
        {"time 301 s off", "POST", "/v1/runs", good, known, now - 301, 401, "more than 300 s"},
        {"unknown board", "GET", "/v1/boards/week-2027-W54", "", {}, 0, 404, "no such board"},
        {"limit out of range", "GET", "/v1/boards/all?limit=0", "", {}, 0, 400, "limit must be"},
        {"unknown run", "GET", "/v1/runs/r?player=" + known.player, "", {}, 0, 404, "no such run"},
        {"unknown path", "GET", "/v1/nothing", "", {}, 0, 404, "no such API"},
    };
    for (const Case& c : cases) {
        const Answer a = c.who.player.empty() ? client_->Send(c.method, c.target, c.body)
                                              : client_->Signed(c.who, c.method, c.target, c.body, c.time);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        // Has to stop the test here, since value() throws on anything but an object.
        ASSERT_TRUE(a.json.is_object()) << c.what << ": " << a.body;
        EXPECT_NE(a.json.value("error", "").find(c.reason), std::string::npos) << c.what << ": " << a.body;
        // Every 401 also carries the server's clock, the unsigned request included. The 5 seconds
        // cover the time passed since now was taken.
        if (c.status == 401) {
            EXPECT_NEAR(a.json.value("time", 0), now, 5) << c.what;
        }
    }
    // None of those stored a run.
    EXPECT_EQ(client_->Send("GET", "/v1/runs/r1?player=" + known.player).status, 404);

    // A signature is good once: the same signed request again is refused.
    const std::string rename = R"({"nickname":"Known2"})";
    EXPECT_EQ(client_->Signed(known, "PATCH", "/v1/players/" + known.player, rename, now).status, 200);
    // Same method, path, body and time give the same signature, and that alone makes the second
    // request fail.
    const Answer replayed = client_->Signed(known, "PATCH", "/v1/players/" + known.player, rename, now);
    EXPECT_EQ(replayed.status, 401);
    EXPECT_NE(replayed.body.find("used already"), std::string::npos) << replayed.body;
}

TEST_F(Service, TooManyRequestsFromOnePlayerOrAddressWaitForRetryAfter) {
    // Two sign-ups per address and two signed requests per player pass; the third of each is
    // refused.
    Start({"--signup-rate", "2", "--player-rate", "2"});
    const Identity one = client_->NewPlayer("One");
    client_->NewPlayer("Two");
    const Answer third = client_->Send("POST", "/v1/players", R"({"nickname":"Three"})");
    EXPECT_EQ(third.status, 429) << third.body;
    // atoi gives 0 for a missing or unreadable header, so this also proves that the header is
    // there.
    EXPECT_GE(std::atoi(third.retryAfter.c_str()), 1) << third.body;

    const int64_t now = server::Calendar::Now();
    const std::string target = "/v1/players/" + one.player, rename = R"({"nickname":"Uno"})";
    EXPECT_EQ(client_->Signed(one, "PATCH", target, rename, now).status, 200);
    // Another time for each request gives another signature. With equal times the second would be
    // refused as used already, before the rate was put to the test.
    EXPECT_EQ(client_->Signed(one, "PATCH", target, rename, now - 1).status, 200);
    const Answer limited = client_->Signed(one, "PATCH", target, rename, now - 2);
    EXPECT_EQ(limited.status, 429) << limited.body;
    EXPECT_GE(std::atoi(limited.retryAfter.c_str()), 1) << limited.body;
}

TEST_F(Service, RenamedPlayersShowTheirNewNameAndHiddenOnesLeaveEveryBoard) {
    Start({"--signup-rate", "1000"});
    const Identity ann = client_->NewPlayer("Ann");
    const Identity bob = client_->NewPlayer("Bob");
    ASSERT_EQ(Submit(ann, "a1", kRuns[0]).status, 202);
    ASSERT_EQ(Submit(bob, "b1", kRuns[1]).status, 202);
    ASSERT_EQ(WaitDecided(ann, "a1").json["state"], "verified");
    ASSERT_EQ(WaitDecided(bob, "b1").json["state"], "verified");

    // Bob's signature is genuine but the path names Ann: a player can rename no one else.
    EXPECT_EQ(client_->Signed(bob, "PATCH", "/v1/players/" + ann.player, R"({"nickname":"Mallory"})").status, 401);
    // The space is filtered out of the nickname, so the stored name is Ann2.
    const Answer renamed = client_->Signed(ann, "PATCH", "/v1/players/" + ann.player, R"({"nickname":"An n2"})");
    EXPECT_EQ(renamed.json["nickname"], "Ann2") << renamed.body;
    EXPECT_EQ(Rows(client_->Send("GET", "/v1/boards/all"))[0]["userName"], "Ann2");

    std::string out;
    // Runs the server program a second time as a command on the same store, while the first goes
    // on serving. The next board request must already reflect the change.
    std::vector<std::string> hide = {"--hide", ann.player};
    for (const std::string& arg : StoreArgs()) hide.push_back(arg);
    EXPECT_EQ(ServerProcess::RunToEnd(hide, out), 0) << out;
    const json rows = Rows(client_->Send("GET", "/v1/boards/all"));
    // Stops the test if the row is missing, since reading past the end of a constant array is
    // undefined.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["userName"], "Bob");
    // Bob moves up from 2 to 1: ranks are counted among the visible players, so a hidden one
    // leaves no gap.
    EXPECT_EQ(rows[0]["rank"], 1);
    EXPECT_EQ(client_->Send("GET", "/v1/boards/all/around/" + ann.player).status, 404);
    // Kept, not deleted: the run is still there, and a new one of hers enters no board.
    EXPECT_EQ(WaitDecided(ann, "a1").json["state"], "verified");
    // Her new run is accepted and verified as usual; hiding affects the boards, not the checking
    // of runs.
    ASSERT_EQ(Submit(ann, "a2", kRuns[2]).status, 202);
    EXPECT_EQ(WaitDecided(ann, "a2").json["state"], "verified");
    EXPECT_EQ(Rows(client_->Send("GET", "/v1/boards/all")).size(), 1u);
}

TEST_F(Service, SlowClientsTimeOutWithoutStallingOthers) {
    // 64 held connections against 2 threads: if a waiting connection tied up a thread, the health
    // requests below would get no answer in time.
    Start({"--io-timeout", "2", "--http-threads", "2"});
    std::vector<int> slow;
    for (int i = 0; i < 64; ++i) slow.push_back(HalfRequest(server_->Port()));
    // Far more slow clients than threads: the others are answered while they hold on.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client_->Send("GET", "/v1/health").status, 200);
    // A zero wait just looks. It has to come before the 2 seconds are over, or the close would be
    // rightful.
    EXPECT_FALSE(ClosedByServer(slow[0], 0)) << "a slow client was dropped before its time";
    for (const int fd : slow) {
        // A socket that could not be opened is -1, which poll ignores, so it counts as not closed
        // and fails here too.
        EXPECT_TRUE(ClosedByServer(fd, 5)) << "a slow client outlived the timeout";
        close(fd);
    }
}

TEST_F(Service, WithoutAKeyGivenTheFirstStartMakesOneThatLaterStartsKeep) {
    if (redis_) GTEST_SKIP() << "servers sharing a Redis are given their key";
    Start({}, true);
    const Identity ann = client_->NewPlayer("Ann");
    const std::filesystem::path key = dir_ / "data" / "server.key";
    ASSERT_TRUE(std::filesystem::exists(key));
    // Compares the whole set of permission bits, so any access for the group or others fails the
    // test, as would a missing owner right.
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(server_->Log().find(ann.secret), std::string::npos) << "a secret in the log";
    Start({}, true);
    // The secret was issued before the restart. The server accepts its signature only if it came
    // up with the same key, so a newly made key would fail here.
    EXPECT_EQ(client_->Signed(ann, "PATCH", "/v1/players/" + ann.player, R"({"nickname":"Anna"})").status, 200)
        << "the secret no longer holds after a restart";
}

TEST_F(Service, DailySeedIsDrawnOnceADayAndKept) {
    Start();
    const Answer first = client_->Send("GET", "/v1/daily");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json["board"], "day-" + server::Calendar::Day(server::Calendar::Now()));
    EXPECT_EQ(client_->Send("GET", "/v1/daily").json["seed"], first.json["seed"]);
    // A second server on the same store: the seed must come from what was saved, not from the
    // first server's memory.
    Start();
    EXPECT_EQ(client_->Send("GET", "/v1/daily").json["seed"], first.json["seed"]);
    const Answer health = client_->Send("GET", "/v1/health");
    EXPECT_EQ(health.json["ok"], true);
    // No run was submitted in this test, so nothing waits for verification.
    EXPECT_EQ(health.json["queue"], 0);
}

TEST_F(Service, ServesThePageAndTheApiOverHttps) {
    const std::filesystem::path web = dir_ / "web";
    std::filesystem::create_directories(web / "data");
    // Each of these streams is a temporary that closes at the end of its statement, so the files
    // are complete before the server starts.
    std::ofstream(web / "index.html") << "<!doctype html><title>page</title>";
    std::ofstream(web / "salvo.wasm") << "wasm";
    std::ofstream(web / "data" / "SampleRankingData.json") << "[]";
    // Lies one level above the served folder, as the target of the request with ".." below.
    std::ofstream(dir_ / "secret.txt") << "not for the page";
    const std::string cert = (dir_ / "cert.pem").string(), key = (dir_ / "key.pem").string();
    // A self-signed certificate, valid for a day. -nodes leaves the key without a passphrase,
    // which the server could not be asked for; the quotes keep paths with spaces in one piece.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout '" + key +
                             "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    tls_ = true;
    Start({"--web", web.string(), "--tls-cert", cert, "--tls-key", key});

    const Answer page = client_->Send("GET", "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<!doctype html><title>page</title>");
    EXPECT_EQ(client_->Send("GET", "/salvo.wasm").body, "wasm");
    EXPECT_EQ(client_->Send("GET", "/data/SampleRankingData.json").body, "[]");
    // The file does exist at that place, so 404 shows that a path cannot climb out of the web
    // folder.
    EXPECT_EQ(client_->Send("GET", "/../secret.txt").status, 404);
    EXPECT_EQ(client_->Send("GET", "/v1/health").json["ok"], true);
    const Identity ann = client_->NewPlayer("Ann");
    // A signed submission works over HTTPS as well, on the same port that serves the page.
    EXPECT_EQ(Submit(ann, "a1", kRuns[0]).status, 202);
    // Plain HTTP on the TLS port gets no answer.
    Client plain(server_->Port(), false);
    // Status 0 stands for no HTTP answer at all, as opposed to an error status from the server.
    EXPECT_EQ(plain.Send("GET", "/v1/health").status, 0);
}
