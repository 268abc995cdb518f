#pragma once
// The ranking panel of the home screen: up to 100 ranked players read from the packaged
// "SampleRankingData.json" and one row for the player, under a spinner while the data is read.
// The rows are built once per home scene and refilled on every showing. When the data folder is
// only reachable as an address (it contains "://") the file comes through a local web request.
// A file that is missing or malformed stops the spinner and shows "Ranking unavailable" under
// the player's own row. Only the records the rows show are read; a file larger than
// kMaxFileBytes is refused unread, and an empty list says "no entries".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/data/WebRequest.h"
#include "screens/PanelBase.h"
#include "screens/RankingData.h"

class CanvasGroup;
class GameObject;
class RankingList;
class RectTransform;
class Sprite;
class Template;
class Text;

class PanelRanking : public PanelBase {
public:
    RankingList* myRankingList = nullptr;
    // Holds the scrolled rows.
    RectTransform* content = nullptr;
    // Template of one row (carries a RankingList).
    const Template* pRankingList = nullptr;
    // The row instances, top to bottom.
    std::vector<RankingList*> rankingLists;
    // The records last read.
    std::vector<RankingData> rankingDatas;
    CanvasGroup* canvasGroupLoading = nullptr;
    RectTransform* loading = nullptr;
    // Flags named "flag_<code>" by lower-case country code, and "flag_default".
    std::vector<Sprite*> flagSprites;
    // Records have been read at least once.
    bool isRankingDataLoad = false;
    // The packaged data folder (a path, or an address with "://").
    std::string streamingPath;
    // Height of one row in the scrolled list, canvas units (layout).
    float rowHeight = 120.0f;
    // "Ranking unavailable", shown when the data could not be read.
    Text* textUnavailable = nullptr;
    // "no entries", shown when the data holds no record to list.
    Text* textEmpty = nullptr;

    static constexpr int kRowCount = 100;
    static constexpr int kOwnRank = 999;
    static constexpr std::string_view kDataFile = "SampleRankingData.json";
    static constexpr std::string_view kUnavailable = "Ranking unavailable";
    static constexpr std::string_view kNoEntries = "no entries";
    // Largest ranking file read, bytes. A record of the packaged sample takes about 90 bytes, so
    // 100 rows need some 9 KB; 256 KiB leaves room for names of a kilobyte each or a list of a
    // few thousand players, while the worst file this size (every record bad, so all of it
    // parsed) costs the frame that reads it about 2 ms (bench/ranking_bench).
    static constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

    // Takes the packaged data folder.
    void Awake() override;
    // Closed look; builds the 100 hidden rows once.
    void UIReset() override;
    // Shows the spinner and fills the list once the records are in.
    void ShowRanking();
    // Starts a read of the records (a read already under way is not started again).
    void GetData();
    // The flag of a country code in any case ("KR", "kr"), or null.
    Sprite* GetLangFlag(std::string_view code) const;

private:
    Routine GeteDataCo();
    Routine LoadRankingScoreCo();
    // Parses a read text into rankingDatas; logs and marks the failure otherwise.
    void Accept(const std::string& text, const std::string& source);
    // A file over kMaxFileBytes: logged, and the list is empty.
    void Refuse(const std::string& source);
    void Fill();

    WebRequest request_;
    RoutineHandle readRoutine_;
    RoutineHandle fillRoutine_;
    // The read has ended without records (missing or malformed data).
    bool readFailed_ = false;
};
