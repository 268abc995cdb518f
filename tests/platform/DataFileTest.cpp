/*
 * Tests reading packaged data files as raw bytes and turning JSON arrays into records. The file
 * tests point the APP_STREAMING_DIR variable at a temporary folder, write files there and read
 * them back by name. The record tests need no files: they parse literal text into one type
 * described by a field list and another with its own FromJson. Errors in the text as a whole make
 * the parse fail and leave the rows alone, while a bad record is skipped with a logged warning.
 */
#include "platform/data/DataFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/JsonRecords.h"
#include "platform/data/Resources.h"
#include "support/ExpectedErrors.h"
#include "support/TestDir.h"

namespace {

// A ranking row read through a field list.
struct Row {
    // The defaults differ from what a zeroed field would hold, so a test can tell a missing member
    // from a cleared one.
    std::string name = "?";
    int score = -1;
    float ratio = 0.5f;
    bool vip = false;

    static constexpr auto JsonFields() {
        // Pairs each JSON member name with the field it fills; a field left out here would keep
        // its default whatever the text says.
        return std::make_tuple(JsonField("name", &Row::name), JsonField("score", &Row::score),
                               JsonField("ratio", &Row::ratio), JsonField("vip", &Row::vip));
    }
    // Compares all four fields, which lets the tests compare whole vectors of rows.
    bool operator==(const Row&) const = default;
};

// The same row read by hand with defaults.
struct HandRow {
    std::string name;
    int score = 0;

    static HandRow FromJson(const nlohmann::json& j) {
        // value() gives the default when a member is absent but throws when its type does not fit.
        // That is how a record with a text score comes to be skipped.
        return {j.value("name", std::string("?")), j.value("score", 0)};
    }
};

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDir("salvo_data_");
        std::filesystem::create_directories(dir_ / "folder");
        // Copied into a string before setenv runs, because the pointer from getenv may no longer
        // hold the old value afterwards.
        if (const char* old = std::getenv("APP_STREAMING_DIR")) saved_ = old;
        setenv("APP_STREAMING_DIR", dir_.c_str(), 1);
        Debug::StartCapture();
    }
    void TearDown() override {
        if (saved_.empty())
            unsetenv("APP_STREAMING_DIR");
        else
            setenv("APP_STREAMING_DIR", saved_.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before a test reads the file. Binary mode keeps line ends as given.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
    std::string saved_;
};

TEST_F(DataFileTest, ReadsPackagedFileByteForByte) {
    // Holds non-ASCII bytes, a CRLF and a zero byte, which text handling could alter or stop at.
    // The zero is added as a string of length 1, since a literal would end there.
    const std::string bytes = std::string("[{\"name\":\"\xEC\x9D\xB4\"}]\r\n") + std::string(1, '\0') + "end";
    Write("Ranking.json", bytes);
    std::string out;
    ASSERT_TRUE(DataFile::ReadText("Ranking.json", out));
    EXPECT_EQ(out, bytes);

    Write("Empty.json", "");
    // An empty file is a success, so the old content must be replaced by nothing. Failure, in the
    // next test, leaves the output untouched.
    out = "stale";
    ASSERT_TRUE(DataFile::ReadText("Empty.json", out));
    EXPECT_EQ(out, "");
}

TEST_F(DataFileTest, UnreadableFileIsLoggedAndLeavesTheOutputAlone) {
    ExpectLoggedError("Data file not readable");
    // The folder is a case of its own: on Linux a directory may open like a file and fail only
    // when it is read.
    for (const char* name : {"Missing.json", "folder"}) {
        std::string out = "kept";
        EXPECT_FALSE(DataFile::ReadText(name, out)) << name;
        EXPECT_EQ(out, "kept");
        EXPECT_TRUE(Debug::WasLogged("Data file not readable: " + Resources::DataFilePath(name).string())) << name;
    }
}

TEST(JsonRecordsTest, ValidArrayFillsRecordsWithDefaultsForMissingMembers) {
    const char* json = R"([
        {"name": "Ana", "score": 1200, "ratio": 0.25, "vip": true},
        {"name": "Bo"},
        {"score": 7, "ratio": 3, "extra": [1, 2]},
        {}
    ])";
    std::vector<Row> rows;
    std::string error;
    ASSERT_TRUE(ParseRecords(json, rows, error)) << error;
    EXPECT_TRUE(error.empty());
    // The empty object yields a row of pure defaults, and the unknown member "extra" is ignored
    // without losing its record.
    const std::vector<Row> expected = {
        {"Ana", 1200, 0.25f, true},
        {"Bo", -1, 0.5f, false},
        {"?", 7, 3.0f, false},  // a whole number is a fine float
        {},
    };
    EXPECT_EQ(rows, expected);
}

TEST(JsonRecordsTest, MalformedOrMisshapenTextIsRefusedAndLosesNothing) {
    struct Case {
        const char* json;
        const char* errorStart;
    };
    const Case cases[] = {
        {"", "Malformed JSON"},
        {"[{\"name\": \"Ana\"", "Malformed JSON"},
        {"[1, 2,]", "Malformed JSON"},
        {"not json", "Malformed JSON"},
        {"[] trailing", "Malformed JSON"},
        {"{\"name\": \"Ana\"}", "Expected a JSON array"},
        {"42", "Expected a JSON array"},
    };
    for (const Case& c : cases) {
        // Starts with one row, to show that a refused text neither clears nor adds to the output.
        std::vector<Row> rows = {{"kept", 1, 1.0f, true}};
        std::string error;
        EXPECT_FALSE(ParseRecords(c.json, rows, error)) << c.json;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.json << " -> " << error;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, "kept");
    }
}

TEST(JsonRecordsTest, RecordsWithWrongMemberTypesAreSkippedWithAWarning) {
    // Types must fit without loss: 3.5 is not cut to 3, 99999999999 does not fit an int, and 1 is
    // not taken for true. Null counts as a wrong type, not as a missing member.
    const char* json = R"([
        {"name": "good", "score": 3},
        {"name": "text score", "score": "12"},
        {"name": "fraction", "score": 3.5},
        {"name": "too big", "score": 99999999999},
        {"name": "null", "score": null},
        {"name": 7},
        {"name": "flag", "vip": 1},
        {"name": "ratio", "ratio": "0.5"},
        5,
        "row",
        {"name": "also good", "vip": false}
    ])";
    Debug::StartCapture();
    std::vector<Row> rows;
    std::string error;
    ASSERT_TRUE(ParseRecords(json, rows, error)) << error;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "good");
    EXPECT_EQ(rows[1].name, "also good");
    // Eleven elements less the two good ones leave nine skipped, with one warning each. The number
    // in the message counts from 0, so record 1 is the second element.
    EXPECT_EQ(Debug::CapturedLines().size(), 9u);
    EXPECT_TRUE(Debug::WasLogged("JSON record 1 skipped: member \"score\" has the wrong type (string)"));
}

TEST(JsonRecordsTest, FromJsonRecordsAndAnArrayInsideAnObject) {
    const char* json = R"({"Items": [{"name": "Ana", "score": 5}, {"score": "x"}, {}]})";
    Debug::StartCapture();
    std::vector<HandRow> rows;
    std::string error;
    ASSERT_TRUE(ParseRecords(json, rows, error, "Items")) << error;
    // The record with the text score is dropped, while the empty object stays and takes the
    // defaults from FromJson.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Ana");
    EXPECT_EQ(rows[0].score, 5);
    EXPECT_EQ(rows[1].name, "?");
    EXPECT_EQ(Debug::CapturedLines().size(), 1u);

    EXPECT_FALSE(ParseRecords(R"({"Other": []})", rows, error, "Items"));
    EXPECT_EQ(error, "JSON has no member \"Items\"");
    // Once a member name is given, a bare array at the top is refused as well. Neither failure
    // touches the two rows already read.
    EXPECT_FALSE(ParseRecords(R"([])", rows, error, "Items"));
    EXPECT_EQ(rows.size(), 2u);
}

}  // namespace
