#include "platform/data/WebRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness/HeadlessEngineTest.h"

namespace {

class WebRequestTest : public HeadlessEngineTest {
protected:
    void SetUp() override { StartEngine("salvo_web_", EngineOptions{}); }
};

}  // namespace

TEST(WebRequestAddress, LocalPathsOfAddresses) {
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
    Frames();
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), WebRequest::Result::Success);
    EXPECT_EQ(request.text(), "[1, 2]");

    // Missing files, folders and other schemes fail with a reason; none throws or blocks.
    for (const std::string& url : {"file://" + (dataDir_ / "missing.json").string(), "file://" + dataDir_.string(),
                                   std::string("http://localhost/x.json")}) {
        WebRequest failing = WebRequest::Get(url);
        Frames();
        EXPECT_EQ(failing.result(), WebRequest::Result::Failed) << url;
        EXPECT_FALSE(failing.error().empty()) << url;
        EXPECT_TRUE(failing.text().empty());
    }
    const WebRequest none;
    EXPECT_TRUE(none.isDone());
    EXPECT_EQ(none.result(), WebRequest::Result::Failed);
}

TEST_F(WebRequestTest, ABoundedRequestRefusesALargerAnswer) {
    const auto file = dataDir_ / "answer.json";
    std::ofstream(file) << "[1, 2, 3]";  // 9 bytes
    WebRequest fits = WebRequest::Get("file://" + file.string(), 9);
    WebRequest over = WebRequest::Get("file://" + file.string(), 8);
    Frames();
    EXPECT_EQ(fits.result(), WebRequest::Result::Success);
    EXPECT_EQ(fits.text(), "[1, 2, 3]");
    ASSERT_EQ(over.result(), WebRequest::Result::TooLarge);
    EXPECT_TRUE(over.isDone());
    EXPECT_TRUE(over.text().empty());
    EXPECT_NE(over.error().find("larger than 8 bytes"), std::string::npos) << over.error();
}
