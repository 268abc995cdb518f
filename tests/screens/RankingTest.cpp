/*
 * Drives the ranking panel through a running home scene and checks what its rows, labels and log
 * show. A test writes a ranking file, points the panel's streamingPath at the folder, opens the
 * panel with a click and lets scene time pass before it looks. A test that sets no path of its own
 * gets the packaged list. What the panel reads depends on the file and path at the moment of
 * opening, so both are set first, and a further reading needs Close() and Open(). Log lines pile
 * up over a test, so repeated cases compare counts taken before and after.
 */
#include "screens/PanelRanking.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/DataFile.h"
#include "platform/data/JsonRecords.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/CtrHome.h"
#include "screens/HomeFlow.h"
#include "screens/RankingList.h"
#include "shell/PlayManager.h"
#include "support/ExpectedErrors.h"

namespace {

// The home screen of a named player, with a folder of its own for ranking files.
class RankingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here ends SetUp and keeps the test body from running, so the tests
        // use home and panel without null checks of their own.
        home = EnterHomeNamed(h, 0.5f);
        ASSERT_NE(home, nullptr);
        panel = home->panelRanking;
        folder = h.dataDir() / "ranking";
        std::filesystem::create_directories(folder);
    }

    void WriteData(std::string_view text) const {
        // The stream is a temporary: it closes at the end of this statement, so the text is on
        // disk before the panel can read it. Binary mode writes the bytes as given, which the test
        // of the size bound relies on, and an older file is replaced.
        std::ofstream(folder / "SampleRankingData.json", std::ios::binary) << text;
    }
    void UseFolder() { panel->streamingPath = folder.string(); }

    // Opens the panel and waits until the spinner is gone.
    void Open() {
        home->Click_Ranking();
        h.Run(0.9f);
    }
    void Close() {
        panel->Close();
        h.Run(0.7f);
    }

    int RowsShown() const {
        int n = 0;
        // Looks at a row's own flag, so the count does not depend on whether the content above the
        // rows is showing.
        for (const RankingList* row : panel->rankingLists) n += row->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    bool SpinnerShown() const { return panel->canvasGroupLoading->gameObject()->activeSelf(); }
    // The text over the list that says it is empty, or null.
    const Text* NoEntries() const {
        const GameObject* label = h.Find("Canvas/PanelRanking/NoEntries");
        return label ? label->GetComponent<Text>() : nullptr;
    }
    // False both for a hidden label and for one that does not exist. A test that means "hidden"
    // should first make sure that NoEntries() finds it.
    bool NoEntriesShown() const { return NoEntries() && NoEntries()->gameObject()->activeSelf(); }
    // Log lines containing text.
    int Mentions(std::string_view text) const { return h.LoggedCount(text); }
    // Each fill is counted by its log line. The log is not cleared between openings, so take the
    // difference of two counts.
    int Fills() const { return Mentions("Ranking filled"); }
    static std::string FlagOf(const RankingList* row) {
        const Sprite* flag = row->imageFlag->sprite;
        return flag ? flag->name() : "";
    }
    // The place of the first active medal counted from 1, so medal[0] gives 1, or 0 when none is
    // active.
    static int MedalShown(const RankingList* row) {
        for (size_t i = 0; i < row->medal.size(); ++i)
            if (row->medal[i]->gameObject()->activeSelf()) return static_cast<int>(i) + 1;
        return 0;
    }

    Harness h;
    // Both pointers lead into the home scene that h runs; the fixture owns neither, so they are
    // good only while that scene is loaded.
    CtrHome* home = nullptr;
    PanelRanking* panel = nullptr;
    std::filesystem::path folder;
};

}  // namespace

TEST_F(RankingTest, PackagedListFillsAHundredRowsBuiltOnce) {
    ASSERT_EQ(panel->rankingLists.size(), 100u) << "built when the home scene starts";
    // Kept to compare addresses after the reopening: equal text would not show that the row object
    // is the same one.
    const RankingList* first = panel->rankingLists.front();
    Open();
    EXPECT_FALSE(SpinnerShown());
    EXPECT_TRUE(panel->content->gameObject()->activeSelf());
    // The file is parsed here a second time without the panel. Finding more than 100 records shows
    // that the panel's 100 comes from its own limit and not from the length of the file.
    std::string sample;
    ASSERT_TRUE(DataFile::ReadTextAt(panel->streamingPath + "/SampleRankingData.json", sample));
    std::vector<RankingData> all;
    std::string error;
    ASSERT_TRUE(ParseRecords(sample, all, error)) << error;
    EXPECT_GT(all.size(), 100u) << "the sample lists a hundred-odd players";
    EXPECT_EQ(panel->rankingDatas.size(), 100u) << "only the hundred shown are read";
    EXPECT_EQ(RowsShown(), 100) << "only the first hundred show";
    EXPECT_EQ(panel->content->transform()->childCount(), 100);

    // Reopened: the same rows, refilled, nothing added.
    Close();
    // A panel that built its rows at each opening would now hold 200 children.
    Open();
    EXPECT_EQ(panel->rankingLists.size(), 100u);
    EXPECT_EQ(panel->rankingLists.front(), first);
    EXPECT_EQ(panel->content->transform()->childCount(), 100);
    EXPECT_EQ(RowsShown(), 100);
}

TEST_F(RankingTest, RowsShowMedalsNumbersDashesAndFlags) {
    // Three records, one for each look of a row: rank 1 with a score gets a medal, rank 3 with
    // score 0 gets dashes even for its turn 12, and rank 4 gets its number. The country codes
    // cover upper case, lower case and one without a picture.
    WriteData(R"([
      {"rank": 1, "countryName": "KR", "userName": "Ember", "score": 98000, "turn": 310},
      {"rank": 3, "countryName": "kr", "userName": "Moss", "score": 0, "turn": 12},
      {"rank": 4, "countryName": "zz", "userName": "<color=#ff0000>Wren</color>", "score": 1234, "turn": 40}
    ])");
    UseFolder();
    Open();
    EXPECT_EQ(RowsShown(), 3) << "a file with 3 records shows 3 rows";

    const RankingList* gold = panel->rankingLists[0];
    EXPECT_EQ(MedalShown(gold), 1);
    // The medal takes the place of the number, so the rank text has to be off and not merely
    // covered.
    EXPECT_FALSE(gold->textRank->gameObject()->activeSelf());
    EXPECT_EQ(gold->textScore->text, "98,000");
    EXPECT_EQ(gold->textTurn->text, "310");
    EXPECT_EQ(FlagOf(gold), "flag_kr");

    const RankingList* noScore = panel->rankingLists[1];
    EXPECT_EQ(MedalShown(noScore), 0) << "no medal without a score, even at rank 3";
    EXPECT_EQ(noScore->textRank->text, "-");
    EXPECT_EQ(noScore->textScore->text, "-");
    EXPECT_EQ(noScore->textTurn->text, "-");
    EXPECT_EQ(noScore->imageFlag->sprite, gold->imageFlag->sprite) << "\"KR\" and \"kr\" are the same flag";

    const RankingList* fourth = panel->rankingLists[2];
    EXPECT_EQ(MedalShown(fourth), 0);
    EXPECT_EQ(fourth->textRank->text, "4");
    EXPECT_EQ(FlagOf(fourth), "flag_default") << "a code without a flag picture";
    EXPECT_EQ(fourth->textName->text, "<color=#ff0000>Wren</color>");
    EXPECT_FALSE(fourth->textName->richText) << "names from the file are shown as they are";

    // A shorter list on a later read leaves no stale rows.
    WriteData(R"([{"rank": 1, "countryName": "us", "userName": "Pip", "score": 5, "turn": 1}])");
    // The new file counts from the next opening. The list goes from 3 records to 1, so the second
    // and third rows must be switched off again.
    Close();
    Open();
    EXPECT_EQ(RowsShown(), 1);
}

TEST_F(RankingTest, OwnRowShowsTheBestTurnAndTheStoredCountry) {
    struct Case {
        int best;
        int bestTurn;
        const char* country;
        const char* rank;
        const char* score;
        const char* turn;
        const char* flag;
    };
    h.Prefs().SetInt("Save_Turn", 10);  // the saved game's turn is not what the row shows
    // A best of 0 gives dashes for rank, score and turn, while the flag still shows. The other two
    // cases expect the rank 999 for 1,234 as well as for 50, so the own rank does not follow the
    // score. "JP" must find its flag in spite of the upper case, and "xx" falls back to the
    // default flag.
    for (const Case c :
         {Case{0, 0, "kr", "-", "-", "-", "flag_kr"}, Case{1234, 77, "JP", "999", "1,234", "77", "flag_jp"},
          Case{50, 9, "xx", "999", "50", "9", "flag_default"}}) {
        SCOPED_TRACE(c.country);
        // Stored before Open(), because the row takes these values when the panel is shown; the
        // Close() at the end makes the next case a new showing.
        h.Prefs().SetInt("BestScore", c.best);
        h.Prefs().SetInt("BestTurn", c.bestTurn);
        h.Prefs().SetString("CountryCode", c.country);
        Open();
        const RankingList* mine = panel->myRankingList;
        EXPECT_TRUE(mine->gameObject()->activeSelf());
        EXPECT_EQ(mine->textName->text, "Tester");
        EXPECT_EQ(mine->textRank->text, c.rank);
        EXPECT_EQ(mine->textScore->text, c.score);
        EXPECT_EQ(mine->textTurn->text, c.turn);
        EXPECT_EQ(FlagOf(mine), c.flag);
        Close();
    }
}

TEST_F(RankingTest, MissingOrMalformedDataStopsTheSpinnerAndSaysSo) {
    struct Case {
        const char* label;
        const char* text;  // null: no file
        const char* error;
    };
    // The last case is well-formed JSON whose top level is an object. It has to be reported like
    // broken JSON and not be taken for an empty list.
    for (const Case c : {Case{"missing", nullptr, "Data file not readable"},
                         Case{"malformed", "[{\"rank\": 1,", "Ranking data malformed"},
                         Case{"not a list", "{\"rank\": 1}", "Ranking data malformed"}}) {
        SCOPED_TRACE(c.label);
        ExpectLoggedError(c.error);
        // Two cases share one message. Without this count the third case would pass on the line
        // that the second one logged.
        const int errorsBefore = Mentions(c.error);
        // Takes away what the previous case left behind. Removing a file that is not there is no
        // error, so the first case gets through as well.
        std::filesystem::remove(folder / "SampleRankingData.json");
        if (c.text) WriteData(c.text);
        UseFolder();
        Open();
        EXPECT_GT(Mentions(c.error), errorsBefore);
        EXPECT_FALSE(SpinnerShown()) << "the spinner stops";
        EXPECT_FALSE(panel->content->gameObject()->activeSelf());
        EXPECT_TRUE(panel->textUnavailable->gameObject()->activeSelf());
        EXPECT_EQ(panel->textUnavailable->text, PanelRanking::kUnavailable);
        // The own row is built from stored values and not from the file, so it stays when the list
        // cannot be read.
        EXPECT_TRUE(panel->myRankingList->gameObject()->activeSelf());
        Close();
    }
}

TEST_F(RankingTest, AFileAddressIsReadByALocalRequestOnALaterFrame) {
    WriteData(R"([{"rank": 1, "countryName": "fr", "userName": "Dune", "score": 10, "turn": 2},
                  {"rank": 2, "countryName": "de", "userName": "Gale", "score": 9, "turn": 2}])");
    panel->streamingPath = "file://" + folder.string();
    // Clicks directly, since Open() would run on for 0.9 s and past the moment when the request is
    // still pending.
    home->Click_Ranking();
    // The swap ends and the showing asks for the file; the answer comes on a later frame.
    ASSERT_TRUE(h.RunUntil([&] { return SpinnerShown(); }, 1.0f));
    ASSERT_FALSE(panel->isRankingDataLoad);
    const int before = Fills();

    // Shown again while the answer is pending: one fill follows, not two.
    panel->ShowRanking();
    // With the click this makes three showings for a single request. If each of them waited for an
    // answer of its own, the count below would be 3.
    panel->ShowRanking();
    h.Run(0.5f);
    EXPECT_EQ(Fills() - before, 1);
    EXPECT_EQ(RowsShown(), 2);
    EXPECT_FALSE(SpinnerShown());
    EXPECT_EQ(panel->rankingLists[0]->textName->text, "Dune");

    // An address that does not resolve fails like a missing file.
    ExpectLoggedError("Ranking data not read");
    Close();
    // Puts the flag back to the value it had while the first request was pending, before the new
    // address is tried.
    panel->isRankingDataLoad = false;
    panel->streamingPath = "file://" + (folder / "nowhere").string();
    Open();
    EXPECT_FALSE(SpinnerShown());
    EXPECT_TRUE(panel->textUnavailable->gameObject()->activeSelf());
}

// The largest ranking file the panel reads, in bytes.
constexpr size_t kLargestFile = 256 * 1024;

// Three records padded with spaces to exactly size bytes.
std::string RankingFileOf(size_t size) {
    // The closing bracket is left off until the padding is in place. size must be larger than this
    // text, because the subtraction below is unsigned and would wrap around to a huge count.
    std::string text = R"([{"rank": 1, "countryName": "kr", "userName": "Ember", "score": 980, "turn": 31},
                           {"rank": 2, "countryName": "us", "userName": "Moss", "score": 970, "turn": 30},
                           {"rank": 3, "countryName": "jp", "userName": "Wren", "score": 960, "turn": 29})";
    // One byte is kept for the bracket. Spaces before it are legal JSON, so the length changes
    // while the three records stay the same, and a reader that cut the file short would lose the
    // bracket.
    text.append(size - text.size() - 1, ' ');
    return text + "]";
}

TEST_F(RankingTest, AFileOverTheBoundIsRefusedUnreadAndTheListSaysNoEntries) {
    struct Case {
        const char* label;
        bool address;  // read through a file:// request rather than as a path
        size_t size;
        int rows;
    };
    // The bound itself is allowed: 262,144 bytes give three rows and 262,145 give none. Both ways
    // of reading are tried on both sides of it.
    for (const Case c :
         {Case{"at the bound", false, kLargestFile, 3}, Case{"one byte over", false, kLargestFile + 1, 0},
          Case{"over, by request", true, kLargestFile + 1, 0},
          Case{"at the bound, by request", true, kLargestFile, 3}}) {
        SCOPED_TRACE(c.label);
        WriteData(RankingFileOf(c.size));
        panel->streamingPath = c.address ? "file://" + folder.string() : folder.string();
        panel->isRankingDataLoad = false;
        const int refusals = Mentions("Ranking data refused");
        Open();
        EXPECT_FALSE(SpinnerShown());
        EXPECT_EQ(RowsShown(), c.rows);
        // A case that expects no rows is one that expects a refusal, logged exactly once; the
        // others must log none.
        EXPECT_EQ(Mentions("Ranking data refused") - refusals, c.rows == 0 ? 1 : 0);
        EXPECT_EQ(NoEntriesShown(), c.rows == 0);
        EXPECT_FALSE(panel->textUnavailable->gameObject()->activeSelf()) << "a refused file is no read failure";
        EXPECT_TRUE(panel->myRankingList->gameObject()->activeSelf());
        Close();
    }
}

TEST_F(RankingTest, OnlyTheShownRecordsAreReadAndEachKindOfBadRecordWarnsOnce) {
    std::string text = "[";
    // Builds 400 entries: 150 with a text as rank, then 50 bare strings, then 200 good ones. The
    // bad ones come first, so the panel has to pass all 200 of them before its first row, and both
    // counts in the log are complete.
    for (int i = 0; i < 400; ++i) {
        if (i > 0) text += ",\n";
        if (i < 150) {
            text += R"({"rank": "1", "userName": "text rank", "score": 5})";
        } else if (i < 200) {
            text += R"("not a record")";
        } else {
            // Entry 200 gets rank 1 and the name P200, entry 399 gets rank 200. The hundred that
            // are kept are therefore P200 to P299.
            text += R"({"rank": )" + std::to_string(i - 199) + R"(, "countryName": "kr", "userName": "P)" +
                    std::to_string(i) + R"(", "score": 100, "turn": 9})";
        }
    }
    WriteData(text + "]");
    UseFolder();
    Open();
    EXPECT_EQ(panel->rankingDatas.size(), 100u);
    EXPECT_EQ(RowsShown(), 100);
    EXPECT_EQ(panel->rankingLists[0]->textName->text, "P200");
    EXPECT_EQ(Mentions("skipped"), 2) << "one line per kind of bad record";
    EXPECT_EQ(Mentions("skipped (150): member \"rank\" has the wrong type (string)"), 1);
    EXPECT_EQ(Mentions("skipped (50): not an object (string)"), 1);
    EXPECT_FALSE(NoEntriesShown());
}

TEST_F(RankingTest, AnEmptyListSaysNoEntriesLikeThePanelsOtherTexts) {
    ASSERT_NE(NoEntries(), nullptr);
    EXPECT_EQ(NoEntries()->fontSize, panel->textUnavailable->fontSize);
    EXPECT_EQ(NoEntries()->font, panel->textUnavailable->font);
    struct Case {
        const char* label;
        const char* text;
    };
    // The second text is a proper list whose three entries are all unusable: a number, an object
    // with a text as score, and null. It must end as an empty list, not as unavailable data.
    for (const Case c : {Case{"an empty list", "[]"}, Case{"only bad records", R"([1, {"score": "x"}, null])"}}) {
        SCOPED_TRACE(c.label);
        WriteData(c.text);
        UseFolder();
        Open();
        EXPECT_FALSE(SpinnerShown());
        EXPECT_EQ(RowsShown(), 0);
        ASSERT_TRUE(NoEntriesShown());
        EXPECT_EQ(NoEntries()->text, "no entries");
        EXPECT_FALSE(panel->textUnavailable->gameObject()->activeSelf());
        EXPECT_TRUE(panel->myRankingList->gameObject()->activeSelf());
        Close();
    }
    // A list with a record hides it again.
    WriteData(R"([{"rank": 1, "countryName": "kr", "userName": "Pip", "score": 5, "turn": 1}])");
    Open();
    EXPECT_EQ(RowsShown(), 1);
    EXPECT_FALSE(NoEntriesShown());
}

TEST_F(RankingTest, TheListScrollsByDragAndByWheel) {
    Open();
    RectTransform* content = panel->content;
    const float top = content->anchoredPosition.y;
    const Vector2 middle = h.ScreenPointOf(h.Find("Canvas/PanelRanking/Scroll"));

    // Drag up: the list follows the finger toward later rows.
    h.PointerDown(middle);
    h.Frame();
    // Six steps of 60 pixels with a frame after each, so the list sees a moving finger and not one
    // jump of 360.
    for (int i = 1; i <= 6; ++i) {
        h.PointerDrag({middle.x, middle.y + 60.0f * static_cast<float>(i)});
        h.Frame();
    }
    // Released where the last step ended, so letting go adds no movement. The second that follows
    // lets the list come to rest before its place is taken as the start for the wheel.
    h.PointerUp({middle.x, middle.y + 360.0f});
    h.Run(1.0f);
    const float dragged = content->anchoredPosition.y;
    EXPECT_GT(dragged, top + 100.0f);

    // Wheel toward the user scrolls further down the list; away from the user back up.
    h.Wheel(middle, -3.0f);
    h.Run(0.5f);
    EXPECT_GT(content->anchoredPosition.y, dragged);
    const float wheeled = content->anchoredPosition.y;
    h.Wheel(middle, 2.0f);
    h.Run(0.5f);
    EXPECT_LT(content->anchoredPosition.y, wheeled);
}
