#pragma once
// Debian's redis-server run for a test: one instance on a free loopback port in its own folder,
// or a cluster of them formed with redis-cli. Everything started is stopped and removed when the
// object ends.

#include "redis/Endpoint.h"
#include "redis/RedisConnection.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class RedisProcess {
public:
    struct Options {
        bool cluster = false;        // --cluster-enabled yes
        bool appendAlways = false;   // --appendonly yes --appendfsync always
        std::vector<std::string> extra;  // more arguments for redis-server

        static Options Plain() { return {}; }
        static Options ClusterNode() { return {true, false, {}}; }
        static Options AppendAlways() { return {false, true, {}}; }
    };

    // Starts redis-server in dir (created) on a free port and waits until it answers.
    RedisProcess(std::filesystem::path dir, Options options);
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    Endpoint Where() const { return {"127.0.0.1", port_}; }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0; }

    // Ends the process with SIGKILL, as a crash would, and reaps it.
    void Kill();
    // Starts it again on the same port and folder (what it wrote to disk is read back); true
    // when it answers PING within a few seconds.
    bool Restart();
    // Runs one command on a fresh connection.
    RedisResult Command(const RedisArgs& args) const;

private:
    bool Launch();

    std::filesystem::path dir_;
    Options options_;
    int port_ = 0;
    pid_t pid_ = -1;
};

class RedisClusterProcess {
public:
    // masters nodes holding every slot, each with replicas replicas; waits until every node
    // says the cluster is ok. nodeTimeoutMs is how long a master may be silent before its
    // replica takes over.
    RedisClusterProcess(std::filesystem::path dir, int masters, int replicas, int nodeTimeoutMs = 1000);
    ~RedisClusterProcess();

    // Every node's address: what --redis is given.
    std::vector<Endpoint> Seeds() const;
    // "host:port,host:port,..."
    std::string SeedList() const;
    size_t Size() const { return nodes_.size(); }
    RedisProcess& Node(size_t i) { return *nodes_[i]; }
    // The node listening at endpoint, or nullptr.
    RedisProcess* NodeAt(const Endpoint& endpoint);
    // True once every running node says cluster_state:ok, agrees on who serves slot, and lists
    // at least minReplicas synced replicas for every master.
    bool WaitUntilOk(int slot, int timeoutMs, int minReplicas = 0);

private:
    std::filesystem::path dir_;
    std::vector<std::unique_ptr<RedisProcess>> nodes_;
};

// True when both are on this machine: redis-server and redis-cli.
bool RedisAvailable();
