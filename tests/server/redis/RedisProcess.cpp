/*
 * Runs real redis-server processes for tests and ends them with SIGKILL. A single instance draws a
 * port, spawns the server and sends PING until it answers; a pid_ above 0 marks it as running. A
 * cluster starts several such instances, joins them with redis-cli and waits until the running
 * nodes agree on a slot's master and list enough replicas. A failed start shows as an instance
 * that is not running, or as a recorded test failure for a cluster, so a caller has to check
 * before going on.
 */
#include "server/redis/RedisProcess.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The socket is closed again at once, so the answer holds only for that moment.
bool CanBind(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}

// A port that is free, and whose cluster bus port (+10000) is free too.
int FreePort() {
    // The process id and the clock in the seed make test processes running side by side draw
    // different ports.
    static std::mt19937 draw(static_cast<unsigned>(::getpid()) ^
                             static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The upper end keeps the bus port valid: 45000 + 10000 = 55000, below the limit of 65535.
    std::uniform_int_distribution<int> range(20000, 45000);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int port = range(draw);
        if (CanBind(port) && CanBind(port + 10000)) return port;
    }
    // No pair was free in 200 draws; the constructor takes 0 as a failed attempt.
    return 0;
}

// The argv pointers borrow the strings in args, which outlive the call, and the list must end with
// a null pointer.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// A true result also reaps the child, so the caller must forget the pid: a second wait would not
// find it.
bool Exited(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

bool RedisAvailable() {
    return std::system("command -v redis-server >/dev/null && command -v redis-cli >/dev/null") == 0;
}

RedisProcess::RedisProcess(std::filesystem::path dir, Options options)
    : dir_(std::move(dir)), options_(std::move(options)) {
    // An emptied folder keeps the server from reading an append file or nodes.conf left by an
    // earlier run.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Another test may take the port between the check and the start: try another.
    for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) {
        port_ = FreePort();
        // Launch can also fail with the process alive but silent. Kill ends it and sets pid_ back
        // to -1, which lets the loop try again.
        if (port_ != 0 && !Launch()) Kill();
    }
}

RedisProcess::~RedisProcess() {
    Kill();
    std::error_code ec;
    // The error_code form reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

bool RedisProcess::Launch() {
    // Without daemonizing, the server stays our direct child, so pid_ is the process that Kill
    // signals and waits for.
    std::vector<std::string> args = {"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                     "--dir", dir_.string(), "--logfile", (dir_ / "redis.log").string(),
                                     "--save", "", "--daemonize", "no", "--protected-mode", "no"};
    if (options_.appendAlways) {
        // Each write is synced before it is answered, so an answered write survives SIGKILL and
        // Restart reads it back.
        args.insert(args.end(), {"--appendonly", "yes", "--appendfsync", "always"});
    }
    if (options_.cluster) {
        args.insert(args.end(), {"--cluster-enabled", "yes", "--cluster-config-file", (dir_ / "nodes.conf").string()});
    }
    args.insert(args.end(), options_.extra.begin(), options_.extra.end());
    pid_ = Spawn(args);
    if (pid_ < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        // Looked at before each PING: if the port was taken, our server exits, and whoever holds
        // the port might answer in its place.
        if (Exited(pid_)) {
            pid_ = -1;
            return false;
        }
        const RedisResult pong = Command({"PING"});
        // An error answer does not count, so a server still loading its append file is asked
        // again.
        if (pong.Ok()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

void RedisProcess::Kill() {
    // The guard matters: kill with -1 would signal every process this user may signal, and with 0
    // the whole process group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool RedisProcess::Restart() {
    Kill();
    return Launch();
}

RedisResult RedisProcess::Command(const RedisArgs& args) const {
    // Up to 500 ms to connect and 5 s for the answer, so a blocking command has to end within
    // that.
    RedisConnection connection = RedisConnection::Open(Where(), {std::chrono::milliseconds(500), std::chrono::milliseconds(5000)});
    return connection.Run(args);
}

RedisClusterProcess::RedisClusterProcess(std::filesystem::path dir, int masters, int replicas, int nodeTimeoutMs)
    : dir_(std::move(dir)) {
    // For example, 3 masters with 1 replica each make 3 * (1 + 1) = 6 nodes.
    const int count = masters * (1 + replicas);
    RedisProcess::Options options;
    options.cluster = true;
    // A replica syncs at once instead of after the default five seconds, and its master pings it
    // every second: the map lists a replica only once its offset has moved from 0.
    options.extra = {"--cluster-node-timeout", std::to_string(nodeTimeoutMs), "--repl-diskless-sync-delay", "0",
                     "--repl-ping-replica-period", "1"};
    for (int i = 0; i < count; ++i) {
        nodes_.push_back(std::make_unique<RedisProcess>(dir_ / ("node" + std::to_string(i)), options));
        if (!nodes_.back()->Running()) {
            ADD_FAILURE() << "redis-server did not start for the cluster";
            // The object still counts as constructed, so its destructor stops the nodes already
            // started.
            return;
        }
    }
    std::string command = "redis-cli --cluster create";
    for (const auto& node : nodes_) command.append(" ").append(node->Where().Text());
    command.append(" --cluster-replicas ").append(std::to_string(replicas));
    command.append(" --cluster-yes >").append((dir_ / "create.log").string()).append(" 2>&1");
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "redis-cli --cluster create failed; see " << (dir_ / "create.log");
        return;
    }
    if (!WaitUntilOk(0, 20000, replicas)) ADD_FAILURE() << "the cluster did not become ok";
}

RedisClusterProcess::~RedisClusterProcess() {
    // The servers must end before the folder goes, or a live one could still write into it.
    nodes_.clear();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::vector<Endpoint> RedisClusterProcess::Seeds() const {
    std::vector<Endpoint> seeds;
    for (const auto& node : nodes_) seeds.push_back(node->Where());
    return seeds;
}

std::string RedisClusterProcess::SeedList() const {
    std::string list;
    for (const auto& node : nodes_) {
        if (!list.empty()) list += ',';
        list += node->Where().Text();
    }
    return list;
}

// The nodes stay owned by the cluster. A killed node is still found, because its address does not
// change.
RedisProcess* RedisClusterProcess::NodeAt(const Endpoint& endpoint) {
    for (const auto& node : nodes_) {
        if (node->Where() == endpoint) return node.get();
    }
    return nullptr;
}

bool RedisClusterProcess::WaitUntilOk(int slot, int timeoutMs, int minReplicas) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        bool ok = true;
        std::string owner;
        for (const auto& node : nodes_) {
            // Killed nodes are passed over, so the wait also works after a master has died.
            if (!node->Running()) continue;
            const RedisResult info = node->Command({"CLUSTER", "INFO"});
            if (!info.Ok() || info.Value().Text().find("cluster_state:ok") == std::string_view::npos) {
                ok = false;
                break;
            }
            // Every node must name the same master for the slot (a node's own view lags a little).
            const RedisResult slots = node->Command({"CLUSTER", "SLOTS"});
            std::string seen;
            bool synced = slots.Ok();
            for (size_t i = 0; slots.Ok() && i < slots.Value().Size(); ++i) {
                const RedisValue range = slots.Value()[i];
                // An entry is first slot, last slot, master, then replicas: with minReplicas 1 it
                // needs at least 4 elements.
                synced = synced && range.Size() >= 3 + static_cast<size_t>(minReplicas);
                if (range[0].Integer().value_or(-1) <= slot && slot <= range[1].Integer().value_or(-1)) {
                    seen = std::string(range[2][0].Text()) + ":" + std::to_string(range[2][1].Integer().value_or(0));
                }
            }
            // The first node sets owner and the others must match it; a node that lists nobody for
            // the slot fails the round, and the next one starts afresh.
            if (!synced || seen.empty() || (!owner.empty() && seen != owner)) {
                ok = false;
                break;
            }
            owner = seen;
        }
        if (ok) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}
