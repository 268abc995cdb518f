/*
 * Runs a table of texts through Endpoint::Parse, checking the host and port of those accepted and
 * that the others give no value. ParseList is then checked on comma-separated lists, where one bad
 * entry refuses the whole list.
 */
#include "redis/Endpoint.h"

#include <gtest/gtest.h>

TEST(Endpoint, ReadsHostAndPortListsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"127.0.0.1:6379", true, "127.0.0.1", 6379},
        {"redis.internal:7000", true, "redis.internal", 7000},
        {"[::1]:6380", true, "::1", 6380},
        {"::1:6380", false, "", 0},        // an IPv6 address needs brackets
        {"127.0.0.1", false, "", 0},
        {":6379", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:63x", false, "", 0},
        {"host:", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto endpoint = Endpoint::Parse(c.text);
        EXPECT_EQ(endpoint.has_value(), c.ok) << c.text;
        if (endpoint && c.ok) {
            EXPECT_EQ(endpoint->host, c.host) << c.text;
            EXPECT_EQ(endpoint->port, c.port) << c.text;
            // Text must give back something Parse accepts, so an IPv6 host has to regain its
            // brackets.
            EXPECT_EQ(Endpoint::Parse(endpoint->Text()), endpoint) << c.text;
        }
    }
    const auto list = Endpoint::ParseList("127.0.0.1:7000,127.0.0.1:7001,[::1]:7002");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->size(), 3u);
    // The trailing comma leaves an empty last entry, which is refused rather than skipped.
    EXPECT_FALSE(Endpoint::ParseList("127.0.0.1:7000,").has_value());
    EXPECT_FALSE(Endpoint::ParseList("").has_value());
}
