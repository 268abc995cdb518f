/*
 * Tests requests at two levels: the address rules, which run without an engine, and whole requests
 * sent through an engine that the fixture starts. A fixture test creates a request, runs frames
 * until it has settled, then reads its result, text, error and, for HTTP, its status. The frames
 * in between are required, because a request stays in progress inside the call that created it.
 * File requests settle within Frames(), while network requests go through Await, which also lets
 * real time pass for the loopback server to answer.
 */
#include "platform/data/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/HeadlessEngineTest.h"
#include "platform/data/HttpTransfers.h"
#include "support/LoopbackHttp.h"

namespace {

class WebRequestTest : public HeadlessEngineTest {
protected:
    void SetUp() override { StartEngine("salvo_web_", EngineOptions{}); }
};

}  // namespace

TEST(WebRequestAddress, LocalPathsOfAddresses) {
    // The path counts only when ok is true. For a refused address the test asks for a reason
    // instead and does not look at the path.
    struct Case {
        const char* url;
        bool ok;
        const char* path;
    };
    for (const Case c :
         {Case{"/data/ranking.json", true, "/data/ranking.json"},
          Case{"relative/file.json", true, "relative/file.json"},
          Case{"file:///data/ranking.json", true, "/data/ranking.json"},
          Case{"FILE:///data/x.json", true, "/data/x.json"}, Case{"file://localhost/data/x.json", true, "/data/x.json"},
          Case{"file:///my%20data/x.json?v=2#top", true, "/my data/x.json"},
          Case{"file://otherhost/data/x.json", false, ""}, Case{"file://", false, ""}, Case{"file:///a%2", false, ""},
          Case{"file:///a%00b", false, ""}, Case{"https://example.com/x.json", false, ""},
          Case{"jar:file:///x!/y", false, ""}}) {
        std::string path;
        std::string why;
        EXPECT_EQ(WebRequest::LocalPathOf(c.url, path, why), c.ok) << c.url;
        EXPECT_FALSE(WebRequest::FetchedByPage(c.url)) << "only the browser build fetches: " << c.url;
        if (c.ok)
            EXPECT_EQ(path, c.path) << c.url;
        else
            EXPECT_FALSE(why.empty()) << c.url;
    }
}

TEST_F(WebRequestTest, AnswersOnALaterFrameNeverInsideGet) {
    const auto file = dataDir_ / "answer.json";
    std::ofstream(file) << "[1, 2]";
    WebRequest request = WebRequest::Get("file://" + file.string());
    EXPECT_TRUE(request.valid());
    EXPECT_FALSE(request.isDone()) << "never answered in the frame that asked";
    EXPECT_EQ(request.result(), WebRequest::Result::InProgress);
    // Nothing may settle before this call: the checks above it see InProgress, and those below it
    // see the finished answer.
    Frames();
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), WebRequest::Result::Success);
    EXPECT_EQ(request.text(), "[1, 2]");

    // Missing files, folders and other schemes fail with a reason; none throws or blocks.
    for (const std::string& url : {"file://" + (dataDir_ / "missing.json").string(), "file://" + dataDir_.string(),
                                   std::string("ftp://localhost/x.json")}) {
        WebRequest failing = WebRequest::Get(url);
        Frames();
        EXPECT_EQ(failing.result(), WebRequest::Result::Failed) << url;
        EXPECT_FALSE(failing.error().empty()) << url;
        EXPECT_TRUE(failing.text().empty());
    }
    // A request made by default construction counts as done and failed, so a loop that waits on
    // isDone ends at once.
    const WebRequest none;
    EXPECT_TRUE(none.isDone());
    EXPECT_EQ(none.result(), WebRequest::Result::Failed);
}

TEST_F(WebRequestTest, ABoundedRequestRefusesALargerAnswer) {
    const auto file = dataDir_ / "answer.json";
    std::ofstream(file) << "[1, 2, 3]";  // 9 bytes
    // The limit is inclusive. The same 9-byte file passes with a limit of 9 and is refused with a
    // limit of 8.
    WebRequest fits = WebRequest::Get("file://" + file.string(), 9);
    WebRequest over = WebRequest::Get("file://" + file.string(), 8);
    Frames();
    EXPECT_EQ(fits.result(), WebRequest::Result::Success);
    EXPECT_EQ(fits.text(), "[1, 2, 3]");
    // Exceeding the limit has its own result, separate from Failed, and leaves no partial text
    // behind.
    ASSERT_EQ(over.result(), WebRequest::Result::TooLarge);
    EXPECT_TRUE(over.isDone());
    EXPECT_TRUE(over.text().empty());
    EXPECT_NE(over.error().find("larger than 8 bytes"), std::string::npos) << over.error();
}

namespace {

// Frames until the request is answered, a few seconds at most.
void Await(WebRequest& request) {
    // 2000 rounds of 2 ms make at least 4 seconds. The sleep is needed because 1/60 is only the
    // step handed to the engine, while the transfer takes real time. Running out of rounds is not
    // reported here; the caller notices when its check of the result fails.
    for (int i = 0; i < 2000 && !request.isDone(); ++i) {
        Engine::Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

TEST(WebRequestAddress, RedirectsStayWithinTheirOrigin) {
    struct Case {
        const char* from;
        const char* to;
        bool same;
    };
    for (const Case c :
         {Case{"http://127.0.0.1:8787/v1/a", "http://127.0.0.1:8787/v1/b", true},
          Case{"HTTP://Host/a", "http://host:80/b", true}, Case{"https://host/a", "https://host:443/", true},
          Case{"http://host/a", "https://host/a", false}, Case{"http://host:1/a", "http://host:2/a", false},
          Case{"http://host/a", "http://other/a", false}, Case{"http://host/a", "http://host@other/a", false},
          Case{"http://host/a", "/relative", false}, Case{"http://[::1]:80/a", "http://[::1]/b", true}}) {
        EXPECT_EQ(HttpTransfers::SameOrigin(c.from, c.to), c.same) << c.from << " -> " << c.to;
    }
}

// The desktop's network client against a real HTTP server on loopback.
TEST_F(WebRequestTest, SendsItsMethodHeadersAndBodyAndAnswersOnALaterFrame) {
    // Declared before the server, whose handler writes to it by reference, so it outlives the
    // handler. It is read only after Await has seen the answer.
    LoopbackHttp::Request seen;
    LoopbackHttp server({{"/echo", [&](const LoopbackHttp::Request& r) {
                              seen = r;
                              return LoopbackHttp::Answer(201, "{\"ok\":true}", "Retry-After: 7\r\n");
                          }}});
    WebRequest::Ask ask;
    ask.method = "PATCH";
    ask.headers = {{"X-Salvo-Player", "p1"}, {"Content-Type", "application/json"}};
    ask.body = "{\"nickname\":\"Ann\"}";
    // The route is registered as "/echo", yet the handler must be reached with the query attached
    // and must see the full target "/echo?x=1".
    WebRequest request = WebRequest::Send(server.Url("/echo?x=1"), ask);
    EXPECT_FALSE(request.isDone()) << "never answered in the frame that asked";
    Await(request);
    ASSERT_EQ(request.result(), WebRequest::Result::Success) << request.error();
    EXPECT_EQ(request.status(), 201);
    EXPECT_EQ(request.text(), "{\"ok\":true}");
    EXPECT_EQ(request.retryAfter(), "7");
    EXPECT_EQ(seen.method, "PATCH");
    EXPECT_EQ(seen.target, "/echo?x=1");
    EXPECT_NE(seen.head.find("X-Salvo-Player: p1"), std::string::npos) << seen.head;
    EXPECT_EQ(seen.body, ask.body);
}

TEST_F(WebRequestTest, RefusesWhatAServiceMustNotSend) {
    // A second server gives the redirect from "/away" a target outside the first server's origin.
    LoopbackHttp other({{"/elsewhere", [](const LoopbackHttp::Request&) { return LoopbackHttp::Answer(200, "[]"); }}});
    // 307200 bytes, above the 262144 allowed below. The handler holds it by reference, so it has
    // to outlive the server.
    const std::string huge(300 * 1024, 'x');
    LoopbackHttp server(
        {{"/error", [](const LoopbackHttp::Request&) { return LoopbackHttp::Answer(409, "{\"error\":\"taken\"}"); }},
         {"/huge", [&](const LoopbackHttp::Request&) { return LoopbackHttp::Answer(200, huge); }},
         {"/ok", [](const LoopbackHttp::Request&) { return LoopbackHttp::Answer(200, "[1]"); }},
         {"/here", [](const LoopbackHttp::Request&) { return LoopbackHttp::Answer(302, "", "Location: /ok\r\n"); }},
         {"/away",
          [&](const LoopbackHttp::Request&) {
              return LoopbackHttp::Answer(302, "", "Location: " + other.Url("/elsewhere") + "\r\n");
          }},
         {"/silent", [](const LoopbackHttp::Request&) { return std::string(); }}});
    struct Case {
        std::string path;
        WebRequest::Result result;
        int status;
        std::string text;
        std::string error;
    };
    // An HTTP error keeps its status and body. An oversized answer or a refused redirect reports
    // status 0, although the server sent 200 or 302.
    const Case cases[] = {
        {"/error", WebRequest::Result::Failed, 409, "{\"error\":\"taken\"}", "HTTP 409"},
        {"/huge", WebRequest::Result::TooLarge, 0, "", "larger than"},
        {"/here", WebRequest::Result::Success, 200, "[1]", ""},
        {"/away", WebRequest::Result::Failed, 0, "", "another origin"},
        {"/silent", WebRequest::Result::Failed, 0, "", "failed"},
    };
    // All requests are started before the first is awaited, so they run side by side. Their order
    // matches cases, which the loop below relies on to pair them by index.
    std::vector<WebRequest> requests;
    for (const Case& c : cases) {
        WebRequest::Ask ask;
        ask.maxBytes = 256 * 1024;
        // Kept well under the 4 seconds or more that Await allows, so a request that times out
        // settles before Await gives up.
        ask.timeoutSeconds = 1.0f;
        requests.push_back(WebRequest::Send(server.Url(c.path), ask));
    }
    for (size_t i = 0; i < requests.size(); ++i) {
        const Case& c = cases[i];
        Await(requests[i]);
        EXPECT_EQ(requests[i].result(), c.result) << c.path << ": " << requests[i].error();
        EXPECT_EQ(requests[i].status(), c.status) << c.path;
        EXPECT_EQ(requests[i].text(), c.text) << c.path;
        EXPECT_NE(requests[i].error().find(c.error), std::string::npos) << c.path << ": " << requests[i].error();
    }
    // No server at all: a failure without a status.
    WebRequest refused = WebRequest::Get("http://127.0.0.1:1/x");
    Await(refused);
    EXPECT_EQ(refused.result(), WebRequest::Result::Failed);
    EXPECT_EQ(refused.status(), 0);
}
