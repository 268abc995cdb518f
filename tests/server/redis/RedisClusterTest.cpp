// Routing on real servers: a single instance, a three-master cluster whose slots move under the
// client (ASK while a slot migrates, MOVED once it has), and a master killed so that its replica
// takes over.

#include "redis/KeySlot.h"
#include "redis/RedisCluster.h"
#include "server/redis/RedisProcess.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;

RedisClusterOptions Routing(std::chrono::milliseconds connect, std::chrono::milliseconds command,
                            std::chrono::milliseconds retryFor) {
    RedisClusterOptions options;
    options.timeouts = {connect, command};
    options.retryFor = retryFor;
    return options;
}

std::string NodeId(RedisProcess& node) { return std::string(node.Command({"CLUSTER", "MYID"}).Value().Text()); }

// Two keys on one slot, and that slot.
struct SlotKeys {
    std::string first = "{moving}:first";
    std::string second = "{moving}:second";
    int slot = KeySlot::Of("{moving}");
};

TEST(RedisRouting, ASingleInstanceServesEveryKeyAndDropsATimedOutConnection) {
    if (!RedisAvailable()) GTEST_SKIP() << "redis-server is not installed";
    RedisProcess redis(TestDir("salvo-route-"), RedisProcess::Options::Plain());
    ASSERT_TRUE(redis.Running());
    RedisCluster router({redis.Where()}, Routing(200ms, 200ms, 0ms));
    for (int i = 0; i < 50; ++i) {
        const std::string key = "key" + std::to_string(i);
        ASSERT_TRUE(router.Run(key, {"SET", key, std::to_string(i)}).Ok());
    }
    EXPECT_FALSE(router.IsCluster());
    EXPECT_EQ(router.Run("key7", {"GET", "key7"}).Value().Text(), "7");

    // The answer to a command that timed out arrives later on its connection: that connection
    // must be gone, or the next command would read the late answer as its own.
    const RedisResult slow = router.Run("other", {"BLPOP", "other", "0.5"});
    EXPECT_EQ(slow.failure, RedisFailure::Unreachable) << slow.error;
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(router.Run("key8", {"GET", "key8"}).Value().Text(), "8");
}

TEST(RedisRouting, ARestartedInstanceAnswersAgainThroughFreshConnections) {
    if (!RedisAvailable()) GTEST_SKIP() << "redis-server is not installed";
    RedisProcess redis(TestDir("salvo-route-"), RedisProcess::Options::AppendAlways());
    ASSERT_TRUE(redis.Running());
    RedisCluster router({redis.Where()}, Routing(200ms, 500ms, 300ms));
    // Several threads at once leave several idle connections in the pool.
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&router, t] {
            for (int i = 0; i < 20; ++i) router.Run("k", {"INCR", "count" + std::to_string(t)});
        });
    }
    for (std::thread& thread : threads) thread.join();
    const uint64_t connectsBefore = router.Stats().connects;
    EXPECT_GT(connectsBefore, 1u);

    redis.Kill();
    const RedisResult away = router.Run("k", {"GET", "count0"});
    EXPECT_EQ(away.failure, RedisFailure::Unreachable) << away.error;
    ASSERT_TRUE(redis.Restart());
    // One dead pooled connection may be tried; the rest of the pool goes with it.
    const RedisResult back = router.Run("k", {"GET", "count3"});
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.Value().Integer(), 20);  // written before the kill, read back from the append file
}

class RedisClusterRouting : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RedisAvailable()) GTEST_SKIP() << "redis-server is not installed";
        cluster_ = std::make_unique<RedisClusterProcess>(TestDir("salvo-cluster-"), 3, 0);
        ASSERT_FALSE(HasFailure());
    }
    std::unique_ptr<RedisClusterProcess> cluster_;
};

TEST_F(RedisClusterRouting, EveryKeyGoesStraightToTheMasterOfItsSlot) {
    // One seed is enough: the rest of the cluster comes from its slot map.
    RedisCluster router({cluster_->Node(1).Where()});
    std::set<int> masters;
    for (int i = 0; i < 300; ++i) {
        const std::string key = "run:" + std::to_string(i);
        const RedisResult set = router.Run(key, {"SET", key, std::to_string(i)});
        ASSERT_TRUE(set.Ok()) << key << ": " << set.error;
        // Asked directly, the master the map names holds the key (any other would say MOVED).
        const auto master = router.MasterOf(KeySlot::Of(key));
        ASSERT_TRUE(master.has_value());
        const RedisResult direct = cluster_->NodeAt(*master)->Command({"GET", key});
        ASSERT_TRUE(direct.Ok()) << direct.error;
        EXPECT_EQ(direct.Value().Text(), std::to_string(i));
        masters.insert(master->port);
    }
    EXPECT_TRUE(router.IsCluster());
    EXPECT_EQ(masters.size(), 3u);
    EXPECT_EQ(router.Stats().moved, 0u);
    EXPECT_EQ(router.Stats().refreshes, 1u);
}

TEST_F(RedisClusterRouting, FollowsAskWhileASlotMigratesAndMovedOnceItHas) {
    RedisCluster router(cluster_->Seeds());
    const SlotKeys keys;
    ASSERT_TRUE(router.Run(keys.first, {"SET", keys.first, "one"}).Ok());
    ASSERT_TRUE(router.Run(keys.second, {"SET", keys.second, "two"}).Ok());
    RedisProcess& source = *cluster_->NodeAt(*router.MasterOf(keys.slot));
    RedisProcess* target = nullptr;
    for (size_t i = 0; i < cluster_->Size() && target == nullptr; ++i) {
        if (&cluster_->Node(i) != &source) target = &cluster_->Node(i);
    }
    const std::string slot = std::to_string(keys.slot);
    ASSERT_TRUE(target->Command({"CLUSTER", "SETSLOT", slot, "IMPORTING", NodeId(source)}).Ok());
    ASSERT_TRUE(source.Command({"CLUSTER", "SETSLOT", slot, "MIGRATING", NodeId(*target)}).Ok());
    const auto migrate = [&](const std::string& key) {
        const RedisResult moved = source.Command(
            {"MIGRATE", "127.0.0.1", std::to_string(target->Port()), key, "0", "5000"});
        ASSERT_TRUE(moved.Ok()) << moved.error;
    };
    migrate(keys.first);

    // Half way: the moved key is asked for at the target, the other stays at the source, and
    // the map still names the source.
    const RedisResult first = router.Run(keys.first, {"GET", keys.first});
    ASSERT_TRUE(first.Ok()) << first.error;
    EXPECT_EQ(first.Value().Text(), "one");
    EXPECT_EQ(router.Run(keys.second, {"GET", keys.second}).Value().Text(), "two");
    EXPECT_EQ(router.Stats().asked, 1u);
    EXPECT_EQ(router.MasterOf(keys.slot), source.Where());

    migrate(keys.second);
    for (size_t i = 0; i < cluster_->Size(); ++i) {
        ASSERT_TRUE(cluster_->Node(i).Command({"CLUSTER", "SETSLOT", slot, "NODE", NodeId(*target)}).Ok());
    }
    const RedisResult second = router.Run(keys.second, {"GET", keys.second});
    ASSERT_TRUE(second.Ok()) << second.error;
    EXPECT_EQ(second.Value().Text(), "two");
    EXPECT_EQ(router.Stats().moved, 1u);
    EXPECT_EQ(router.MasterOf(keys.slot), target->Where());
    // The map learnt it: no second redirection.
    EXPECT_EQ(router.Run(keys.first, {"GET", keys.first}).Value().Text(), "one");
    EXPECT_EQ(router.Stats().moved, 1u);
}

TEST_F(RedisClusterRouting, ScriptsRunOnTheirSlotAndAreSentAgainToANodeThatForgotThem) {
    RedisCluster router(cluster_->Seeds());
    const RedisScript script("redis.call('SET', KEYS[1], ARGV[1]); return redis.call('INCR', KEYS[2])");
    const RedisArgs keys = {"run:{7}:body", "run:{7}:count"};
    EXPECT_EQ(router.Eval(script, keys, {"x"}).Value().Integer(), 1);
    ASSERT_TRUE(cluster_->NodeAt(*router.MasterOf(KeySlot::Of("{7}")))->Command({"SCRIPT", "FLUSH"}).Ok());
    const RedisResult again = router.Eval(script, keys, {"y"});
    ASSERT_TRUE(again.Ok()) << again.error;
    EXPECT_EQ(again.Value().Integer(), 2);
    // Keys of two slots in one script are refused by the cluster, not split.
    const RedisResult split = router.Eval(script, {"run:{7}:body", "run:{8}:count"}, {"z"});
    EXPECT_EQ(split.failure, RedisFailure::Server) << split.error;
}

TEST(RedisClusterFailover, CommandsFollowTheReplicaThatTakesOverAKilledMaster) {
    if (!RedisAvailable()) GTEST_SKIP() << "redis-server is not installed";
    RedisClusterProcess cluster(TestDir("salvo-failover-"), 3, 1);
    ASSERT_FALSE(HasFailure());
    RedisCluster router(cluster.Seeds(), Routing(200ms, 500ms, 15s));
    const std::string key = "board:{all}";
    ASSERT_TRUE(router.Run(key, {"SET", key, "before"}).Ok());
    const int slot = KeySlot::Of(key);
    // The replica must have the value before the master dies, or the failover loses it.
    ASSERT_EQ(router.Run(key, {"WAIT", "1", "2000"}).Value().Integer(), 1);
    // A replica is listed in the map once it has synced with its master.
    ASSERT_TRUE(router.Refresh());
    const Endpoint oldMaster = *router.MasterOf(slot);
    EXPECT_EQ(router.ReplicasOf(slot), 1);

    const auto killed = std::chrono::steady_clock::now();
    cluster.NodeAt(oldMaster)->Kill();
    const RedisResult after = router.Run(key, {"GET", key});
    const auto answered = std::chrono::steady_clock::now();
    ASSERT_TRUE(after.Ok()) << after.error;
    EXPECT_EQ(after.Value().Text(), "before");
    const auto newMaster = router.MasterOf(slot);
    ASSERT_TRUE(newMaster.has_value());
    EXPECT_NE(*newMaster, oldMaster);
    EXPECT_TRUE(router.Run(key, {"SET", key, "after"}).Ok());
    std::cout << "failover: first answer " << std::chrono::duration_cast<std::chrono::milliseconds>(answered - killed).count()
              << " ms after the master was killed (node timeout 1000 ms), " << router.Stats().refreshes
              << " slot maps read\n";
}

}  // namespace
