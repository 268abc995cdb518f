// The service under load on loopback: a real salvo-server pinned to two cores, on a board of
// 1,000,000 players, answering board reads (the top 100, and the rows around a player) and signed
// run submissions from client threads on other cores; then verification throughput, replaying
// the recorded runs of tests/data/runs in child processes on one core.
//
//   build/release/bench/server_bench [--players N] [--seconds S] [--clients C] [--cores 0,1]
//                                    [--redis HOST:PORT[,...]]   (the store on Redis instead)

#include <httplib.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Base64.h"
#include "RedisPopulate.h"
#include "Calendar.h"
#include "Signing.h"
#include "SqliteStore.h"
#include "Verifier.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Both sides use this same key: StartServer hands it to the server through its environment, and
// the submissions in main derive each player's secret from it. If the two differed, the signatures
// would not match.
constexpr const char* kKey = "the load benchmark's server key";

struct Options {
    int players = 1000000;
    double seconds = 5;
    int clients = 16;
    std::string cores = "0,1";
    std::string redis;
};

// The id is i + 1 as 32 hex digits padded with zeros, so i = 15 gives thirty zeros and then "10".
// Filling the store and building requests both go through here, which is how a request names a
// player that exists.
std::string PlayerId(int i) {
    char id[40];
    std::snprintf(id, sizeof id, "%032x", i + 1);
    return id;
}

// Fills the real schema with n players, each with a row on "all" and on this week's board.
void Populate(const fs::path& dir, int n, const std::string& week) {
    { server::SqliteStore schema(dir); }
    // The braces above end the store's life before this second connection opens, so the rows below
    // go in by plain SQL on tables that already exist.
    sqlite3* db = nullptr;
    sqlite3_open((dir / "salvo.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO players VALUES(?, ?, 'kr', 0, 0)", -1, &player, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO board_rows VALUES(?, ?, ?, ?, ?, 'r', ?)", -1, &row, nullptr);
    // The fixed seed gives the same scores on every run, so results for equal player counts can be
    // compared.
    std::mt19937 random(1);
    const std::string boards[] = {"all", "week-" + week};
    for (int i = 0; i < n; ++i) {
        const std::string id = PlayerId(i);
        std::string name = "P";
        name += std::to_string(i);
        sqlite3_bind_text(player, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(player, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(player);
        // A stepped statement must be reset before new values can be bound to it in the next
        // round.
        sqlite3_reset(player);
        const int score = static_cast<int>(random() % 5000000);
        for (const std::string& board : boards) {
            sqlite3_bind_text(row, 1, board.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 2, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(row, 3, score);
            // Follows from the score and is at least 1: a score of 3520 gives 45, the same pair of
            // score and turn that main submits.
            sqlite3_bind_int(row, 4, score / 80 + 1);
            sqlite3_bind_int(row, 5, i);
            // Computed by the store's own function from the very score and i bound above, so the
            // key agrees with its row.
            sqlite3_bind_int64(row, 6, server::SqliteStore::RankKey(score, i));
            sqlite3_step(row);
            sqlite3_reset(row);
        }
    }
    // Both statements have to be finalized before sqlite3_close, which refuses to close a
    // connection that still has some.
    sqlite3_finalize(player);
    sqlite3_finalize(row);
    // Counts rows per board and score range in one pass once all rows are in. The shift must be
    // the store's own constant: with 4 bits, for example, scores 32 to 47 would share bucket 2.
    const std::string buckets = "INSERT INTO board_buckets SELECT board, score >> " +
                                std::to_string(server::SqliteStore::kBucketBits) +
                                ", count(*) FROM board_rows GROUP BY 1, 2; COMMIT";
    sqlite3_exec(db, buckets.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// "0,1" gives {0, 1}. Each part has to start with a number, or std::stoi throws.
std::vector<int> ParseCores(const std::string& text) {
    std::vector<int> cores;
    std::stringstream s(text);
    std::string part;
    while (std::getline(s, part, ',')) cores.push_back(std::stoi(part));
    return cores;
}

// Pid 0 means the calling thread. Threads and child processes created afterwards inherit the mask,
// so the call has to come before they start.
void Pin(const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int c : cores) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// Starts salvo-server on dir pinned to cores; its pid and port.
std::pair<pid_t, int> StartServer(const fs::path& program, const fs::path& dir, const std::vector<int>& cores,
                                  const std::string& redis) {
    // The pipe carries the server's standard output back, which is how its port becomes known.
    int out[2];
    if (pipe(out) != 0) return {-1, 0};
    const pid_t pid = fork();
    if (pid == 0) {
        // Pinned before exec, which keeps the mask, so the server's threads all start on these
        // cores.
        Pin(cores);
        dup2(out[1], 1);
        close(out[0]);
        setenv("SALVO_SERVER_KEY", kKey, 1);
        const std::string log = (dir / "server.log").string();
        if (!freopen(log.c_str(), "w", stderr)) _exit(126);
        // Port 0 lets the system pick a free port, so a run never collides with one already in
        // use.
        execl(program.c_str(), program.c_str(), "--listen", "127.0.0.1:0", redis.empty() ? "--data" : "--redis",
              redis.empty() ? dir.c_str() : redis.c_str(), "--verifiers", "0",
              "--http-threads", "32", "--player-rate", "1000000", "--address-rate", "1000000", nullptr);
        _exit(127);
    }
    // The parent must drop its write end; otherwise, if the child died before printing a line, the
    // read below would wait forever instead of seeing the end of the pipe.
    close(out[1]);
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    // A line ending in ":40123" gives port 40123. With no colon, as when exec failed and nothing
    // was printed, the port is 0, which main takes as a failed start.
    const size_t colon = line.rfind(':');
    return {pid, colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1)};
}

struct Figures {
    long requests = 0;
    long failures = 0;
    std::vector<double> ms;
};

// C client threads doing request(i, client) for `seconds`; the latencies.
template <class Request>
Figures Load(int port, int clients, double seconds, Request request) {
    // One slot per client, all allocated before the threads start: each thread writes its own
    // without a lock, and the references stay valid.
    std::vector<Figures> each(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (int c = 0; c < clients; ++c) {
        // c is copied because the loop moves on while the thread runs; the rest can be captured by
        // reference since the threads are joined before Load returns.
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            Figures& f = each[static_cast<size_t>(c)];
            for (long i = 0; Clock::now() < end; ++i) {
                // The time covers the whole callback, so for submissions it includes building and
                // signing the body. The deadline is checked only between requests, so one already
                // under way is finished and counted.
                const auto start = Clock::now();
                const bool ok = request(c, i, http);
                f.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                ++f.requests;
                if (!ok) ++f.failures;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    Figures all;
    for (Figures& f : each) {
        all.requests += f.requests;
        all.failures += f.failures;
        all.ms.insert(all.ms.end(), f.ms.begin(), f.ms.end());
    }
    return all;
}

void Print(const char* what, const Figures& f, double seconds) {
    std::vector<double> ms = f.ms;
    std::sort(ms.begin(), ms.end());
    // Takes the sample at the rounded-down position: of 200 sorted values, p50 is index 99 and p99
    // index 197. With no samples it gives 0.
    const auto at = [&](double q) { return ms.empty() ? 0.0 : ms[static_cast<size_t>(q * (ms.size() - 1))]; };
    // The rate counts failed requests too, so read it together with the last column.
    std::printf("| %s | %.0f | %.2f ms | %.2f ms | %ld |\n", what, f.requests / seconds, at(0.5), at(0.99), f.failures);
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--players") o.players = std::atoi(argv[i + 1]);
        if (a == "--seconds") o.seconds = std::atof(argv[i + 1]);
        if (a == "--clients") o.clients = std::atoi(argv[i + 1]);
        if (a == "--cores") o.cores = argv[i + 1];
        if (a == "--redis") o.redis = argv[i + 1];
    }
    const fs::path program = SALVO_SERVER_BINARY;
    const fs::path dir = fs::temp_directory_path() / ("salvo_server_bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const auto t0 = Clock::now();
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (o.redis.empty()) {
        Populate(dir, o.players, server::Calendar::Week(now));
    } else {
        // Needed with Redis as well, because the server's log is written here.
        fs::create_directories(dir);
        if (!PopulateRedis(o.redis, o.players, server::Calendar::Week(now), PlayerId)) {
            std::fprintf(stderr, "server_bench: could not fill Redis at %s\n", o.redis.c_str());
            return 1;
        }
    }
    std::printf("%d players on the boards in %.1f s\n", o.players,
                std::chrono::duration<double>(Clock::now() - t0).count());

    const std::vector<int> cores = ParseCores(o.cores);
    const auto [pid, port] = StartServer(program, dir, cores, o.redis);
    if (port <= 0) {
        std::fprintf(stderr, "server_bench: the server did not start\n");
        return 1;
    }
    // The clients run on the other cores.
    std::vector<int> others;
    // If the server's list covers every core, nothing is left over and the clients stay unpinned.
    for (int c = 0; c < static_cast<int>(std::thread::hardware_concurrency()); ++c)
        if (std::find(cores.begin(), cores.end(), c) == cores.end()) others.push_back(c);
    if (!others.empty()) Pin(others);
    std::printf("server on cores %s, %d client threads, %.0f s each\n\n", o.cores.c_str(), o.clients, o.seconds);
    std::printf("| request | per second | p50 | p99 | failed |\n|---|---|---|---|---|\n");

    Print("GET /v1/boards/all?limit=100",
          Load(port, o.clients, o.seconds,
               [](int, long, httplib::Client& http) {
                   const auto r = http.Get("/v1/boards/all?limit=100");
                   return r && r->status == 200;
               }),
          o.seconds);
    Print("GET /v1/boards/all/around/P?n=5 (random P)",
          Load(port, o.clients, o.seconds,
               [&](int c, long i, httplib::Client& http) {
                   // Spreads the reads over the board, yet repeats exactly from run to run. With
                   // 1,000,000 players, client 1 at i = 2 asks for 7919 + 209458 = 217377. The
                   // remainder keeps the index among the players filled in.
                   const std::string path = "/v1/boards/all/around/" +
                                            PlayerId(static_cast<int>((c * 7919 + i * 104729) % o.players)) + "?n=5";
                   const auto r = http.Get(path.c_str());
                   return r && r->status == 200;
               }),
          o.seconds);
    // Read and encoded once, outside the timed requests; the threads only read it.
    const std::string record = server::Base64::Encode(ReadFile(fs::path(SALVO_RUNS_DIR) / "seed11-1"));
    Print("POST /v1/runs (signed, 262-byte record, committed)",
          Load(port, o.clients, o.seconds,
               [&](int c, long i, httplib::Client& http) {
                   // Each client submits as its own player, so the run names b0, b1 and so on
                   // never repeat for one player.
                   const std::string player = PlayerId(c);
                   std::string body = "{\"run\":\"b";
                   body += std::to_string(i);
                   body += "\",\"mode\":\"classic\",\"turn\":45,\"score\":3520,\"replay\":\"" + record + "\"}";
                   // The same string goes into the header and the signature, so the clock is read
                   // just once per request.
                   const std::string t = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                            std::chrono::system_clock::now().time_since_epoch())
                                                            .count());
                   const std::string secret = server::Signing::SecretFor(kKey, player);
                   const httplib::Headers h = {
                       {"X-Salvo-Player", player},
                       {"X-Salvo-Time", t},
                       {"X-Salvo-Signature", server::Signing::Sign(secret, "POST", "/v1/runs", t, body)}};
                   const auto r = http.Post("/v1/runs", h, body, "application/json");
                   // Only an answered refusal is printed; a request without any answer is just
                   // counted as failed.
                   if (r && r->status != 202) std::fprintf(stderr, "refused: %d %s\n", r->status, r->body.c_str());
                   return r && r->status == 202;
               }),
          o.seconds);
    // Stopped and waited for before verification, so the server no longer competes for the core
    // and nothing writes to the folder when it is removed.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);

    // Verification: each record replayed in its own child process, one at a time on one core.
    Pin({cores.front()});
    double game = 0;
    const auto v0 = Clock::now();
    int replays = 0;
    for (int round = 0; round < 5; ++round)
        for (const char* file : {"seed11-1", "seed11-2", "seed11-3"}) {
            // Five rounds of three files make 15 replays. The children inherit the single core
            // pinned above, and the wall time includes starting each process and reading its file.
            const server::ReplayOutcome out =
                server::Verifier::ReplayInChild(program, ReadFile(fs::path(SALVO_RUNS_DIR) / file), 21600, 120);
            game += out.gameSeconds;
            ++replays;
        }
    const double wall = std::chrono::duration<double>(Clock::now() - v0).count();
    std::printf("\nverification: %d replays, %.0f game s in %.2f wall s on one core: %.0f game s per wall s\n", replays,
                game, wall, game / wall);
    fs::remove_all(dir);
    return 0;
}
