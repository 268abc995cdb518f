#pragma once
// The store in one SQLite file, <data>/salvo.db: WAL with full sync, so every change is on disk
// when the call returns, and several processes (servers, --verify-only verifiers) can share the
// folder. Each thread takes a connection of its own from a small pool. Changes made at the same
// time share one commit (and one sync of the disk), each in a savepoint of its own, and every
// caller returns only once that commit is done. Board order is one index
// key, so the top of a board and the rows around a player are short index walks.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Store.h"

namespace server {

class SqliteStore final : public Store {
public:
    // Opens or creates <dir>/salvo.db (and dir); throws StoreError when it cannot.
    explicit SqliteStore(const std::filesystem::path& dir);
    ~SqliteStore() override;

    bool AddPlayer(const Player& player) override;
    std::optional<Player> FindPlayer(const std::string& id) override;
    bool RenamePlayer(const std::string& id, const std::string& nickname, const std::string& country) override;
    bool HidePlayer(const std::string& id) override;

    SubmitResult SubmitRun(const Run& run) override;
    std::optional<Run> FindRun(const RunKey& key) override;

    std::optional<Claim> ClaimRun(int64_t now, int timeoutSeconds) override;
    bool DeferRun(const Claim& claim, int64_t until) override;
    bool DecideRun(const Claim& claim, const Verdict& verdict, int64_t now) override;
    QueueStats Queue() override;

    std::vector<BoardRow> Range(const std::string& board, int64_t offset, int count) override;
    std::optional<BoardRow> Entry(const std::string& board, const std::string& player) override;
    std::vector<BoardRow> Around(const std::string& board, const std::string& player, int k) override;
    int64_t BoardSize(const std::string& board) override;

    uint64_t DaySeed(const std::string& day, uint64_t candidate) override;
    std::optional<uint64_t> FindDaySeed(const std::string& day) override;

    bool UseSignature(const std::string& signature, int64_t expires, int64_t now) override;

    class Connection;

    // Rows are counted in buckets of 2^kBucketBits scores, so a rank is a sum over the buckets
    // above and a count inside its own, never a walk over every better row.
    static constexpr int kBucketBits = 8;
    // The board order in one number, largest first: the score, then the earlier verification.
    static int64_t RankKey(int64_t score, int64_t verified);
    // The bucket of a score.
    static int64_t Bucket(int64_t score);

private:
    // A connection of the pool, given back when the lease ends.
    class Lease {
    public:
        Lease(SqliteStore& store, std::unique_ptr<Connection> connection);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

    private:
        SqliteStore& store_;
        std::unique_ptr<Connection> connection_;
    };
    Lease Take();
    // Runs work in the next commit and returns when it is durable; rethrows what work threw, or
    // StoreError when the commit failed (then nothing of it is stored).
    void Write(const std::function<void(Connection&)>& work);
    struct Job;
    void Commit(const std::vector<Job*>& batch);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    // Changes waiting for the next commit; one caller at a time commits them all.
    std::mutex queueMutex_;
    std::condition_variable committed_;
    std::vector<Job*> queue_;
    bool writing_ = false;
    int64_t lastPrune_ = 0;
};

}  // namespace server
