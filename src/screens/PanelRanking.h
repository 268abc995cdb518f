#pragma once
// The ranking panel of the home screen: up to 100 ranked players read from the packaged
// "SampleRankingData.json" and one row for the player, under a spinner while the data is read.
// The rows are built once per home scene and refilled on every showing. When the data folder is
// only reachable as an address (it contains "://") the file comes through a local web request.
// A file that is missing or malformed stops the spinner and shows "Ranking unavailable" under
// the player's own row. Only the records the rows show are read; a file larger than
// kMaxFileBytes is refused unread, and an empty list says "no entries".
//
// With the Salvo service the rows come from its boards instead, one tab each (Today, This week,
// All time), and the own row shows the service's rank and country for the player. Every board
// read is kept in the profile: when the service cannot be reached (or answers badly) the last
// list kept for the tab shows with an "Offline" mark and a retry button, and the packaged file
// only when nothing was ever kept. A request gives up after ServiceApi::kTimeoutSeconds.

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
class Image;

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

    // The service's boards, one tab each.
    enum class Tab { Today = 0, Week = 1, All = 2 };
    static constexpr int kTabs = 3;
    Tab tab = Tab::All;
    // Tab buttons (hidden without the service) and their backgrounds, in Tab order.
    std::vector<GameObject*> tabButtons;
    std::vector<Image*> tabImages;
    // "Offline", shown with the retry button when the rows are not the service's answer of now.
    Text* textOffline = nullptr;
    GameObject* buttonRetry = nullptr;
    static constexpr std::string_view kOffline = "OFFLINE";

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
    // Shows the board of tab (a tab button).
    void ClickTab(Tab value);
    // Asks the service again (the retry button).
    void ClickRetry();
    // The rows show an earlier answer or the packaged sample: the service was not reached.
    bool IsOffline() const { return offline_; }
    // The board a tab shows at Unix time now (UTC): "day-...", "week-..." or "all".
    static std::string BoardOf(Tab value, long long now);
    // The player's own row in an around-me answer (the one marked "me"); false when none.
    static bool ReadOwnRow(std::string_view text, RankingData& own);

private:
    Routine GeteDataCo();
    // The service's board of the tab, or what was kept of it, or the packaged file.
    Routine ServiceDataCo();
    // The packaged file, at once or through a request; false when it is fetched later.
    bool ReadPackaged(const std::string& path);
    // Shows the tabs (with the service) with the chosen one lit.
    void ShowTabs();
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
    WebRequest aroundRequest_;
    bool offline_ = false;
    // The own row as the service ranks it on the board shown.
    bool ownKnown_ = false;
    RankingData own_;
};
