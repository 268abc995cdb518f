// The slot of a key must be the one the cluster itself computes, or every command lands on the
// wrong node and costs a redirection (or, in a script, fails).

#include "redis/KeySlot.h"
#include "server/redis/RedisProcess.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KeySlot, EveryKeyLandsOnTheSlotTheClusterComputes) {
    if (!RedisAvailable()) GTEST_SKIP() << "redis-server is not installed";
    RedisProcess node(TestDir("salvo-keyslot-"), RedisProcess::Options::ClusterNode());
    ASSERT_TRUE(node.Running());

    using namespace std::string_literals;
    const std::vector<std::string> keys = {
        "",                          // empty key
        "a",
        "123456789",                 // the CRC16 check string
        "board:{all}",
        "board:{all}:rows",          // shares the tag above
        "{user1000}.following",
        "foo{}{bar}",                // empty first tag: the whole key is hashed
        "foo{{bar}}zap",             // the tag is "{bar"
        "foo{bar}{zap}",             // only the first tag counts
        "{",
        "}{",
        "{a",
        "a}b{c}",
        "run:{q7}:0123456789abcdef",
        "\x00\xff{\x80}"s,           // binary bytes inside and outside the tag
        std::string(300, 'k'),
    };
    for (const std::string& key : keys) {
        const RedisResult slot = node.Command({"CLUSTER", "KEYSLOT", key});
        ASSERT_TRUE(slot.Ok()) << slot.error;
        EXPECT_EQ(KeySlot::Of(key), slot.Value().Integer().value_or(-1)) << "key \"" << key << "\"";
    }
    EXPECT_EQ(KeySlot::Of("board:{all}"), KeySlot::Of("board:{all}:rows"));
    EXPECT_EQ(KeySlot::HashTag("foo{{bar}}zap"), "{bar");
}
