// What the Redis store checks and keeps that the API tests cannot see: whether each master syncs
// its append file on every write, and the board members whose order ranks equal scores.

#include "redis/RedisStore.h"
#include "server/redis/RedisProcess.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

namespace {

using server::RedisStore;

TEST(RedisStore, NamesEveryMasterThatWouldLoseAnsweredChangesInACrash) {
    if (!RedisAvailable()) GTEST_SKIP() << "redis-server is not installed";
    struct Case {
        const char* what;
        std::vector<std::string> settings;
        const char* problem;  // a part of the one line expected, or "" for none
    };
    const std::vector<Case> cases = {
        {"fsync on every write", {"--appendonly", "yes", "--appendfsync", "always"}, ""},
        {"fsync every second", {"--appendonly", "yes", "--appendfsync", "everysec"}, "appendfsync everysec"},
        {"no append file", {"--appendonly", "no"}, "appendonly no"},
    };
    for (const Case& c : cases) {
        RedisProcess::Options options;
        options.extra = c.settings;
        RedisProcess redis(TestDir("salvo-durable-"), options);
        ASSERT_TRUE(redis.Running());
        RedisStore store({redis.Where()}, {}, "test");
        const std::vector<std::string> problems = store.DurabilityProblems();
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << c.what << ": " << problems.front();
        }
    }
}

TEST(RedisStore, EqualScoresListTheEarlierVerifiedRowFirst) {
    if (!RedisAvailable()) GTEST_SKIP() << "redis-server is not installed";
    RedisProcess redis(TestDir("salvo-members-"), RedisProcess::Options::Plain());
    ASSERT_TRUE(redis.Running());
    // Sorted sets order equal scores by member, backwards for ZREVRANGE: verification 9 must
    // come before 10 and 100, whatever the players' ids and names say.
    const std::string key = RedisStore::BoardKey("all");
    for (const int order : {100, 9, 10}) {
        // Player ids that sort against the order, so only the order can put 9 first.
        const std::string player = std::string(32, static_cast<char>('0' + order % 10));
        const std::string run = "run" + std::to_string(order);
        ASSERT_TRUE(redis.Command({"ZADD", key, "500", RedisStore::Member(order, player, 3, run, "kr", "Zed")}).Ok());
    }
    RedisStore store({redis.Where()}, {}, "test");
    const std::vector<server::BoardRow> rows = store.Range("all", 0, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].run, "run9");
    EXPECT_EQ(rows[1].run, "run10");
    EXPECT_EQ(rows[2].run, "run100");
    EXPECT_EQ(rows[2].rank, 3);
}

}  // namespace
