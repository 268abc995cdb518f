/*
 * Tests how packaged data files are read as raw bytes and how JSON arrays are turned into vectors
 * of records. The file tests point APP_STREAMING_DIR at a temporary folder and read back what they
 * wrote there; the record tests pass their text straight to ParseRecords. Failures come at two
 * levels: text that is broken or has the wrong shape is refused as a whole and leaves the caller's
 * rows alone, while a single bad record is skipped with a warning and the rest are kept. A record
 * type either lists its members in JsonFields or builds itself in FromJson, and both kinds are
 * covered.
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
    // These defaults differ from plain zero values, so a test can tell a member that kept its
    // default from one that was merely zeroed.
    std::string name = "?";
    int score = -1;
    float ratio = 0.5f;
    bool vip = false;

    // Ties each JSON name to the member it fills. A member absent from the JSON keeps the default
    // given above.
    static constexpr auto JsonFields() {
        return std::make_tuple(JsonField("name", &Row::name), JsonField("score", &Row::score),
                               JsonField("ratio", &Row::ratio), JsonField("vip", &Row::vip));
    }
    // Compares floats exactly, which works because the ratios expected in the tests, such as 0.25
    // and 0.5, have exact binary forms.
    bool operator==(const Row&) const = default;
};

// The same row read by hand with defaults.
struct HandRow {
    std::string name;
    int score = 0;

    // The fallback serves a missing key only: value() throws when the key is there with a type
    // that does not convert, as with a text score.
    static HandRow FromJson(const nlohmann::json& j) {
        return {j.value("name", std::string("?")), j.value("score", 0)};
    }
};

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDir("salvo_data_");
        std::filesystem::create_directories(dir_ / "folder");
        // An unset variable leaves saved_ empty, which TearDown takes as the sign to unset it
        // again. The environment is shared by the whole process, so later tests would otherwise
        // look in a removed folder.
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
    // The temporary stream closes at the end of the statement, so the file is complete when a test
    // reads it. Binary mode keeps line ends as given.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
    std::string saved_;
};

TEST_F(DataFileTest, ReadsPackagedFileByteForByte) {
    // Holds what a text-minded reader would alter: a multi-byte character, a CRLF and a zero byte.
    // The zero is added as a string of its own because a literal would end there.
    const std::string bytes = std::string("[{\"name\":\"\xEC\x9D\xB4\"}]\r\n") + std::string(1, '\0') + "end";
    Write("Ranking.json", bytes);
    std::string out;
    ASSERT_TRUE(DataFile::ReadText("Ranking.json", out));
    EXPECT_EQ(out, bytes);

    Write("Empty.json", "");
    // An empty file is a success, so the old content has to be cleared and not left as if nothing
    // had been read.
    out = "stale";
    ASSERT_TRUE(DataFile::ReadText("Empty.json", out));
    EXPECT_EQ(out, "");
}

TEST_F(DataFileTest, UnreadableFileIsLoggedAndLeavesTheOutputAlone) {
    ExpectLoggedError("Data file not readable");
    // One name does not exist and the other is a directory, which exists but cannot be read as a
    // file.
    for (const char* name : {"Missing.json", "folder"}) {
        std::string out = "kept";
        EXPECT_FALSE(DataFile::ReadText(name, out)) << name;
        EXPECT_EQ(out, "kept");
        EXPECT_TRUE(Debug::WasLogged("Data file not readable: " + Resources::DataFilePath(name).string())) << name;
    }
}

TEST(JsonRecordsTest, ValidArrayFillsRecordsWithDefaultsForMissingMembers) {
    // The third row also has a member that Row does not list, which is ignored, and the last has
    // none at all, so it equals a default Row.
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
    // The first five cases do not parse, the last two are valid JSON but not arrays. Text after a
    // complete array counts as malformed too.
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
        std::vector<Row> rows = {{"kept", 1, 1.0f, true}};
        std::string error;
        EXPECT_FALSE(ParseRecords(c.json, rows, error)) << c.json;
        // Searching at position 0 only tests the start of the message, so any detail after it may
        // vary.
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.json << " -> " << error;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, "kept");
    }
}

TEST(JsonRecordsTest, RecordsWithWrongMemberTypesAreSkippedWithAWarning) {
    // Values are not converted to fit: 3.5 is not cut to 3, 1 is not taken as true, and
    // 99999999999 is beyond a 32-bit int.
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
    // Nine records are bad, each in a different way, so each gets its own line. Even 5 and "row"
    // differ, by the type found.
    EXPECT_EQ(Debug::CapturedLines().size(), 9u);
    // Records are numbered from 0 by their place in the array, skipped ones included.
    EXPECT_TRUE(Debug::WasLogged(
        "JSON records skipped (1): member \"score\" has the wrong type (string); the first is record 1"));
    EXPECT_TRUE(Debug::WasLogged("JSON records skipped (1): member \"score\" is out of range; the first is record 3"));
}

TEST(JsonRecordsTest, RepeatedFaultsGiveOneWarningPerKindWithItsCount) {
    std::string json = "[";
    // Cycles through a text score, a good row and a bare number, 1000 of each. The 2000 bad
    // records must give two lines, which name records 0 and 2 as the first of their kind.
    for (int i = 0; i < 3000; ++i) {
        if (i > 0) json += ",";
        switch (i % 3) {
            case 0: json += R"({"name": "text score", "score": "12"})"; break;
            case 1: json += R"({"name": "good", "score": )" + std::to_string(i) + "}"; break;
            default: json += "7"; break;
        }
    }
    json += "]";
    Debug::StartCapture();
    std::vector<Row> rows;
    std::string error;
    ASSERT_TRUE(ParseRecords(json, rows, error)) << error;
    EXPECT_EQ(rows.size(), 1000u);
    EXPECT_EQ(Debug::CapturedLines(),
              (std::vector<std::string>{
                  "JSON records skipped (1000): member \"score\" has the wrong type (string); the first is record 0",
                  "JSON records skipped (1000): not an object (number); the first is record 2"}));
}

// Reading ends with the last record kept: what follows is never looked at, broken or not, and
// a bad record before the limit does not count toward it.
TEST(JsonRecordsTest, ReadingStopsAtTheLastRecordKept) {
    const std::string records = R"([{"name": "a"}, {"score": "bad"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, )";
    struct Case {
        size_t limit;
        std::vector<std::string> names;
    };
    // With a limit of 2 the bad record after "a" is passed over and "b" is still read. A limit of
    // 0 keeps nothing; it does not mean unlimited.
    for (const Case& c : {Case{1, {"a"}}, Case{2, {"a", "b"}}, Case{4, {"a", "b", "c", "d"}}, Case{0, {}}}) {
        SCOPED_TRACE(c.limit);
        std::vector<Row> rows;
        std::string error;
        ASSERT_TRUE(ParseRecords(records + "{\"name\": \"broken", rows, error, {}, c.limit)) << error;
        std::vector<std::string> names;
        for (const Row& row : rows) names.push_back(row.name);
        EXPECT_EQ(names, c.names);
    }
    // Short of the limit the broken end is reached, and the text is refused as a whole.
    std::vector<Row> rows;
    std::string error;
    // Only four records are good, so a limit of 5 drives the reader into the unclosed string. The
    // four already read are not handed over.
    EXPECT_FALSE(ParseRecords(records + "{\"name\": \"broken", rows, error, {}, 5));
    EXPECT_EQ(error.rfind("Malformed JSON", 0), 0u) << error;
    EXPECT_TRUE(rows.empty());

    // The same inside an object, with members before and after the array.
    const char* wrapped = R"({"Before": {"Items": 1}, "Items": [{"name": "x"}, {"name": "y"}], "After": [)";
    ASSERT_TRUE(ParseRecords(wrapped, rows, error, "Items", 1)) << error;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "x");
}

TEST_F(DataFileTest, ABoundedReadRefusesALargerFileUnreadAndQuietly) {
    Write("Ranking.json", std::string(100, 'x'));
    struct Case {
        std::uintmax_t bound;
        DataFile::ReadResult result;
    };
    const std::string path = (dir_ / "Ranking.json").string();
    // The bound is inclusive: 100 bytes pass at 100 and fail at 99. Zero is a real bound, and
    // kAnySize is the value that lifts it.
    for (const Case c : {Case{99, DataFile::ReadResult::TooLarge}, Case{100, DataFile::ReadResult::Ok},
                         Case{0, DataFile::ReadResult::TooLarge}, Case{DataFile::kAnySize, DataFile::ReadResult::Ok}}) {
        SCOPED_TRACE(c.bound);
        // Restarted for each case, so the check for silence sees this read alone.
        Debug::StartCapture();
        std::string out = "kept";
        EXPECT_EQ(DataFile::ReadBoundedAt(path, out, c.bound), c.result);
        EXPECT_EQ(out, c.result == DataFile::ReadResult::Ok ? std::string(100, 'x') : "kept");
        EXPECT_TRUE(Debug::CapturedLines().empty()) << "the caller says what a refusal means";
    }
    ExpectLoggedError("Data file not readable");
    std::string out;
    EXPECT_EQ(DataFile::ReadBoundedAt((dir_ / "Missing.json").string(), out, 10), DataFile::ReadResult::Missing);
}

TEST(JsonRecordsTest, FromJsonRecordsAndAnArrayInsideAnObject) {
    const char* json = R"({"Items": [{"name": "Ana", "score": 5}, {"score": "x"}, {}]})";
    Debug::StartCapture();
    std::vector<HandRow> rows;
    std::string error;
    ASSERT_TRUE(ParseRecords(json, rows, error, "Items")) << error;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Ana");
    EXPECT_EQ(rows[0].score, 5);
    EXPECT_EQ(rows[1].name, "?");
    // Only the text score is worth a warning; the empty object is a good record made of defaults.
    EXPECT_EQ(Debug::CapturedLines().size(), 1u);

    EXPECT_FALSE(ParseRecords(R"({"Other": []})", rows, error, "Items"));
    EXPECT_EQ(error, "JSON has no member \"Items\"");
    // An array at the top level is refused when a member is asked for. The two rows from the first
    // parse survive both refusals.
    EXPECT_FALSE(ParseRecords(R"([])", rows, error, "Items"));
    EXPECT_EQ(rows.size(), 2u);
}

}  // namespace
