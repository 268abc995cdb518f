// One connection to a real redis-server: answers keep their kinds and bytes, and every way a
// command can fail lands in the class the service acts on (503 for a node away, 500 for a
// refused command).

#include "redis/RedisConnection.h"
#include "server/redis/RedisProcess.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// Both limits, connect then command, are 200 ms, so the one-second BLPOP further down runs out of
// time before the server would answer it.
constexpr RedisTimeouts kQuick{200ms, 200ms};

// A TCP listener on loopback that answers whatever it is sent with a line that is no Redis
// reply, as a web server on the wrong port would.
class WrongService {
public:
    // The socket listens before the thread starts, so a client can connect as soon as the
    // constructor returns; the backlog holds it until accept runs. The port is left at 0 for the
    // system to choose, which is why getsockname has to read it back.
    WrongService() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        ::listen(fd_, 4);
        // One accept, one answer, then the thread ends: each object serves a single connection.
        thread_ = std::thread([this] {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            char buffer[256];
            const char answer[] = "HTTP/1.1 400 Bad Request\r\n\r\n";
            if (::read(client, buffer, sizeof buffer) > 0) {
                // The size less 1 leaves out the string's closing zero byte.
                if (::write(client, answer, sizeof answer - 1) < 0) ADD_FAILURE() << "the answer was not sent";
            }
            ::close(client);
        });
    }
    // The shutdown wakes a thread still blocked in accept when no client ever came; without it the
    // join could wait for good.
    ~WrongService() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

class RedisConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so redis_ is not used while it is
        // null.
        if (!RedisAvailable()) GTEST_SKIP() << "redis-server is not installed";
        redis_ = std::make_unique<RedisProcess>(TestDir("salvo-redisconn-"), RedisProcess::Options::Plain());
        ASSERT_TRUE(redis_->Running());
    }
    std::unique_ptr<RedisProcess> redis_;
};

TEST_F(RedisConnectionTest, AnswersKeepTheirKindsAndBytesInOrder) {
    RedisConnection connection = RedisConnection::Open(redis_->Where(), kQuick);
    ASSERT_TRUE(connection.Usable()) << connection.Reason();
    // The s suffix keeps the zero byte, giving six bytes. The \r\n inside is also the protocol's
    // line ending, so a reader that stopped at line ends would cut the value short.
    const std::string binary = "a\0b\r\nc"s;
    const std::vector<RedisResult> answers = connection.Pipeline({
        {"SET", "k", binary},
        {"GET", "k"},
        {"GET", "missing"},
        {"INCRBY", "n", "41"},
        {"RPUSH", "list", "x", "y"},
        {"LRANGE", "list", "0", "-1"},
        {"GET", "n"},
    });
    ASSERT_EQ(answers.size(), 7u);
    // Checked before the values are read, since an index here is the index of the command in the
    // pipeline.
    for (const RedisResult& answer : answers) ASSERT_TRUE(answer.Ok()) << answer.error;
    EXPECT_EQ(answers[0].Value().Text(), "OK");
    EXPECT_EQ(answers[1].Value().Text(), binary);
    EXPECT_TRUE(answers[2].Value().IsNil());
    EXPECT_EQ(answers[3].Value().Integer(), 41);
    EXPECT_EQ(answers[4].Value().Integer(), 2);
    ASSERT_EQ(answers[5].Value().Size(), 2u);
    EXPECT_EQ(answers[5].Value()[1].Text(), "y");
    // Index 2 is one past the end of a two-element list and must read as nil.
    EXPECT_TRUE(answers[5].Value()[2].IsNil());
    EXPECT_EQ(answers[6].Value().Integer(), 41);  // a number sent back as a string still reads as one
}

TEST_F(RedisConnectionTest, FailuresAreClassified) {
    WrongService wrong;
    // A cluster-mode node that joined no cluster serves no slots: it answers the PING of its start
    // but refuses GET.
    RedisProcess clusterNode(TestDir("salvo-redisconn-", "-cluster"), RedisProcess::Options::ClusterNode());
    ASSERT_TRUE(clusterNode.Running());
    struct Case {
        const char* what;
        int port;  // on 127.0.0.1
        RedisArgs command;
        RedisFailure expected;
        bool usableAfter;
    };
    redis_->Command({"SET", "text", "x"});
    // The last column follows one rule: an error answer read whole leaves the connection usable,
    // while a missing or unreadable answer ends it.
    const std::vector<Case> cases = {
        {"nobody listening", 1, {"PING"}, RedisFailure::Unreachable, false},
        {"not a Redis", wrong.Port(), {"PING"}, RedisFailure::Protocol, false},
        {"wrong type", redis_->Port(), {"INCR", "text"}, RedisFailure::Server, true},
        {"unknown command", redis_->Port(), {"NOSUCHCOMMAND"}, RedisFailure::Server, true},
        {"slot not served", clusterNode.Port(), {"GET", "k"}, RedisFailure::Unavailable, true},
        {"answer too slow", redis_->Port(), {"BLPOP", "nothing", "1"}, RedisFailure::Unreachable, false},
    };
    for (const Case& c : cases) {
        // Open is not checked here, so with nobody listening it is Run that has to report the
        // failure.
        RedisConnection connection = RedisConnection::Open({"127.0.0.1", c.port}, kQuick);
        const RedisResult result = connection.Run(c.command);
        EXPECT_EQ(RedisFailureName(result.failure), RedisFailureName(c.expected)) << c.what << ": " << result.error;
        EXPECT_FALSE(result.error.empty()) << c.what;
        EXPECT_EQ(connection.Usable(), c.usableAfter) << c.what;
    }
}

TEST_F(RedisConnectionTest, ABrokenConnectionFailsEveryCommandLeftInItsPipeline) {
    RedisConnection connection = RedisConnection::Open(redis_->Where(), kQuick);
    ASSERT_TRUE(connection.Usable());
    // This success shows that the connection worked before the cut. The kill below selects by
    // type, not by this name, and SKIPME spares the connection that sends it.
    ASSERT_TRUE(connection.Run({"CLIENT", "SETNAME", "doomed"}).Ok());
    // Another client cuts this one off between two commands, as a restarting server would.
    ASSERT_TRUE(redis_->Command({"CLIENT", "KILL", "SKIPME", "yes", "TYPE", "normal"}).Ok());
    const std::vector<RedisResult> answers = connection.Pipeline({{"PING"}, {"PING"}});
    // A broken pipeline still gives one result per command, so a caller can match them by index.
    ASSERT_EQ(answers.size(), 2u);
    for (const RedisResult& answer : answers) EXPECT_EQ(answer.failure, RedisFailure::Unreachable) << answer.error;
    EXPECT_FALSE(connection.Usable());
}

}  // namespace
