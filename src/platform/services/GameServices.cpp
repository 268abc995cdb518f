/*
 * Keeps sign-in, best scores and achievement progress locally while answering like a remote
 * service. Whether a request succeeds is decided when it is made, but the answer waits in a queue
 * until Update finds it due, applies it to the state and then calls the caller back. Scores and
 * progress are read from a JSON file on first need and written back whenever a stored value
 * improves. The leaderboard and achievements screens go to the game's own functions if set, or
 * else to a built-in overlay that lists a copy of the rows. All functions share one ServicesState,
 * which Reset returns to its starting values.
 */
#include "platform/services/GameServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Catalogue.h"
#include "platform/services/ServiceOverlay.h"
#include "platform/services/Services.h"

namespace {

constexpr const char* kFileName = "gameservices.json";
constexpr float kWindowSignInSeconds = 0.5f;
// Also the size of the label arrays, so OpenScreen cuts the row list to this before DrawScreen
// indexes them.
constexpr int kMaxRows = 12;

// A request whose outcome is already settled. Nothing in the state changes until Update passes it
// to Apply, and a failed one still waits here so that its callback is told.
struct Pending {
    GameServiceCall call = GameServiceCall::Authenticate;
    std::string id;
    double value = 0.0;
    // The score of a ReportScore as given: a double holds only 53 bits of it.
    long score = 0;
    bool success = false;
    double due = 0.0;
    std::function<void(bool)> onDone;
};

enum class Screen { None, Leaderboard, Achievements };

struct ScreenState {
    Screen shown = Screen::None;
    ServiceOverlay::Layer layer;
    ServiceOverlay::TapTracker taps;
    ServiceOverlay::Label title;
    ServiceOverlay::Label footer;
    // Filled once on opening; a score stored while the screen is up shows only after it is opened
    // again.
    std::vector<GameServiceRow> rows;
    ServiceOverlay::Label nameLabels[kMaxRows];
    ServiceOverlay::Label valueLabels[kMaxRows];
};

struct ServicesState {
    bool activated = false;
    bool authenticated = false;
    bool debugLog = false;
    // Failures still to be forced, indexed by the numeric value of GameServiceCall. A new kind of
    // call needs this array to grow.
    int failures[3] = {0, 0, 0};
    float authDelay = -1.0f;  // negative: the backend's default
    bool signInWorks = true;
    std::vector<Pending> queue;
    // Due answers are moved here before any callback runs, so a callback can add to queue while
    // this one is walked.
    std::vector<Pending> delivering;
    std::vector<GameServiceSubmission> submissions;
    bool loaded = false;
    std::filesystem::path file;  // empty: kept in memory only
    // std::less<> lets find take a string_view without building a std::string first.
    std::map<std::string, long, std::less<>> scores;
    std::map<std::string, double, std::less<>> progress;
    int leaderboardShown = 0;
    int achievementsShown = 0;
    ScreenState screen;
    // The game's own screens, when it handed them in.
    std::function<void()> leaderboardScreen;
    std::function<void()> achievementsScreen;
};

ServicesState& State() {
    static ServicesState state;
    return state;
}

void Trace(const std::string& line) {
    if (State().debugLog) Debug::Log("Game services: " + line);
}

// Uses up one forced failure. Callers test it after their other checks, so a request refused for
// another reason leaves the count alone.
bool TakeFailure(GameServiceCall call) {
    int& left = State().failures[static_cast<int>(call)];
    if (left <= 0) return false;
    --left;
    return true;
}

// Rewrites the whole file from both maps. Before Load has run the path is empty and nothing is
// written, so an unread file cannot be replaced by empty maps.
void Save() {
    ServicesState& s = State();
    if (s.file.empty()) return;
    nlohmann::json root = {{"leaderboards", nlohmann::json::object()}, {"achievements", nlohmann::json::object()}};
    for (const auto& [id, score] : s.scores) root["leaderboards"][id] = score;
    for (const auto& [id, percent] : s.progress) root["achievements"][id] = percent;
    Services::ReplaceFile(s.file, root.dump(2), "Game services");
}

// "a string", "an object": what an entry of the wrong kind is.
std::string KindOf(const nlohmann::json& value) {
    const std::string type = value.type_name();
    return (value.is_object() || value.is_array() ? "an " : "a ") + type;
}

// Why an entry of the "leaderboards" section is not a score, or empty when it is one: a whole
// number that fits a long (32 bits in the browser), as Save writes them.
std::string ScoreFault(const nlohmann::json& value) {
    // Unsigned comes first because is_number_integer is also true for unsigned values, and one
    // above the int64 range would be misread there. Where long has 32 bits, 3000000000 is refused
    // here.
    if (value.is_number_unsigned())
        return std::in_range<long>(value.get<std::uint64_t>()) ? "" : "beyond the largest score";
    if (value.is_number_integer())
        return std::in_range<long>(value.get<std::int64_t>()) ? "" : "below the smallest score";
    // Judged by how the number is written: 5.0 is parsed as a float and refused although its value
    // is whole.
    if (value.is_number_float()) return "not a whole number";
    return KindOf(value) + ", not a number";
}

// Why an entry of the "achievements" section is not a progress, or empty when it is one: a number
// of percent from 0 to 100.
std::string ProgressFault(const nlohmann::json& value) {
    if (!value.is_number()) return KindOf(value) + ", not a number";
    const double percent = value.get<double>();
    return percent >= 0.0 && percent <= 100.0 ? "" : "outside 0 to 100 percent";
}

// Reads the entries of root's section into kept, each checked on its own by fault; a bad one is
// named in a warning. Returns how many were skipped (a section that is not an object counts one).
template <class T>
int ReadSection(const nlohmann::json& root, const char* section, std::string (*fault)(const nlohmann::json&),
                const std::filesystem::path& file, std::map<std::string, T, std::less<>>& kept) {
    const auto it = root.find(section);
    // A missing section is no fault: it counts nothing as skipped and leaves the map empty.
    if (it == root.end()) return 0;
    const std::string where = " in " + file.string() + ": ";
    if (!it->is_object()) {
        Debug::LogWarning(std::string("Game services: skipped the section \"") + section + "\"" + where + KindOf(*it) +
                          ", not an object");
        return 1;
    }
    int skipped = 0;
    for (const auto& [id, value] : it->items()) {
        // Must come before get, which would cut 2.5 to 2 for a long without complaint and throw on
        // a string.
        const std::string why = fault(value);
        if (why.empty()) {
            kept[id] = value.template get<T>();
            continue;
        }
        Debug::LogWarning(std::string("Game services: skipped ") + section + " entry \"" + id + "\"" + where + why);
        ++skipped;
    }
    return skipped;
}

void Load() {
    ServicesState& s = State();
    if (s.loaded) return;
    // Set before reading, so a missing or unreadable file is not tried again on every query; only
    // Reset allows another read.
    s.loaded = true;
    s.scores.clear();
    s.progress.clear();
    // The path is stored even when no file exists yet, so the first Save can create it.
    s.file = Services::FileBesideProfile(kFileName);
    std::string text;
    if (!Services::ReadIfPresent(s.file, text)) return;
    // With exceptions turned off, broken text gives a discarded value, which is not an object, so
    // the one test below catches it along with valid JSON of another kind.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) {
        // Not a store file at all: kept aside for a look later, and the service starts empty.
        const std::filesystem::path aside = Services::SetAside(s.file);
        Debug::LogWarning("Game services: " + s.file.string() + " unreadable (" +
                          (root.is_discarded() ? std::string("not JSON") : std::string("no object")) +
                          "), starting empty; " +
                          (aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside.string()));
        return;
    }
    // One bad entry does not stop the rest. A single bad score plus an achievements section that
    // is an array gives 2, and the good scores are still kept.
    const int skipped = ReadSection(root, "leaderboards", ScoreFault, s.file, s.scores) +
                        ReadSection(root, "achievements", ProgressFault, s.file, s.progress);
    if (skipped == 0) return;
    // The file as found is kept for a look, then rewritten with what was read, so the next start
    // neither warns nor copies again. Without a copy it stays as it is.
    const std::filesystem::path copy = Services::CopyAside(s.file);
    if (copy.empty()) {
        Debug::LogWarning("Game services: could not copy " + s.file.string() + " aside; it stays as it is");
        return;
    }
    Debug::LogWarning("Game services: kept the file as found in " + copy.string() + "; " + s.file.string() +
                      " now holds only the entries that read");
    Save();
}

// Queues an answer due delay seconds from now; the entry is returned for the caller to add to.
Pending& Queue(GameServiceCall call, std::string id, double value, bool success, std::function<void(bool)> onDone,
               double delay = 0.0) {
    Pending p;
    p.call = call;
    p.id = std::move(id);
    p.value = value;
    p.success = success;
    p.due = Time::unscaledTime() + delay;
    p.onDone = std::move(onDone);
    // The reference points into the vector and holds only until the queue next changes, so it has
    // to be used at once.
    return State().queue.emplace_back(std::move(p));
}

// Shared path of score and progress reports. It settles success now, while storing waits for
// Apply; a refused report is queued as well, so its callback hears false on a later Update and
// never inside this call.
void Submit(GameServiceCall call, std::string_view id, double value, long score, std::function<void(bool)> onDone) {
    ServicesState& s = State();
    const char* what = call == GameServiceCall::ReportScore ? "score" : "achievement progress";
    bool success = false;
    if (!s.authenticated)
        Debug::LogWarning(std::string("Game services: ") + what + " not reported, the player is not signed in");
    else if (id.empty())
        Debug::LogWarning(std::string("Game services: ") + what + " refused, the id is empty");
    else if (!std::isfinite(value))
        Debug::LogWarning(std::string("Game services: ") + what + " refused, the value is not a number");
    else if (TakeFailure(call))
        Debug::LogWarning(std::string("Game services: ") + what + " report failed for " + std::string(id));
    else
        success = true;
    // Refused and failed reports are recorded too, with success false, in the order they were
    // made.
    s.submissions.push_back({call, std::string(id), value, success});
    // The exact score travels beside the double: 9007199254740993 would become 9007199254740992 in
    // value.
    Queue(call, std::string(id), value, success, std::move(onDone)).score = score;
}

// Stores value for id and saves when it beats the stored one (or none is stored yet).
template <class T>
void KeepBest(std::map<std::string, T, std::less<>>& best, const std::string& id, T value) {
    const auto it = best.find(id);
    // With 120 stored, 90 or another 120 changes nothing and leaves the file alone, while 130 is
    // saved. A first value is stored whatever it is, even a negative score.
    if (it != best.end() && !(value > it->second)) return;
    best[id] = value;
    Save();
}

// Looks only at the outcome settled earlier, so a report accepted before SignOut is still stored
// afterwards.
void Apply(const Pending& p) {
    ServicesState& s = State();
    if (!p.success) return;
    switch (p.call) {
        case GameServiceCall::Authenticate:
            s.authenticated = true;
            Trace("signed in");
            break;
        case GameServiceCall::ReportScore: {
            // Needed before comparing: otherwise the score would meet an empty map, and a later
            // Load would clear it again.
            Load();
            KeepBest(s.scores, p.id, p.score);
            Trace("score " + std::to_string(p.score) + " reported to " + p.id);
            break;
        }
        case GameServiceCall::ReportProgress: {
            Load();
            // Keeps stored progress in the range ProgressFault accepts on the next start: 140 is
            // stored as 100 and -3 as 0. Submit has already turned away values that are not
            // finite.
            KeepBest(s.progress, p.id, std::clamp(p.value, 0.0, 100.0));
            Trace("progress reported for " + p.id);
            break;
        }
    }
}

std::string Thousands(long value) {
    // Negated unsigned: the smallest long has no positive counterpart.
    const unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out.push_back('-');
    // A comma goes in wherever the digits left are a multiple of three. For 1234567 that is at i =
    // 1 with six left and i = 4 with three left, giving 1,234,567; the test on i keeps 123 from
    // starting with one.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Draws from the copied rows and never reads the score maps. Positions are fractions of the
// screen; at a height of 960 unit is 32 and a row is 57.6 high, so row 3 starts at 364.8.
void DrawScreen(DrawList& list) {
    ScreenState& sc = State().screen;
    const Vector2 size = ServiceOverlay::ScreenSize();
    const float unit = size.y / 960.0f * 32.0f;
    ServiceOverlay::Fill(list, {0, 0, size.x, size.y}, {0.06f, 0.08f, 0.12f, 0.97f});
    ServiceOverlay::Fill(list, {0, size.y * 0.16f, size.x, size.y * 0.006f}, {0.32f, 0.72f, 0.98f, 1.0f});
    sc.title.Set(sc.shown == Screen::Leaderboard ? "Leaderboard" : "Achievements",
                 {0, size.y * 0.07f, size.x, unit * 2.0f}, unit * 1.2f, Color::white());
    sc.title.Draw(list);
    const float rowHeight = unit * 1.8f;
    const Color nameColor{0.85f, 0.88f, 0.94f, 1.0f};
    const Color lockedColor{0.45f, 0.48f, 0.54f, 1.0f};
    for (size_t i = 0; i < sc.rows.size(); ++i) {
        const GameServiceRow& row = sc.rows[i];
        const float y = size.y * 0.2f + rowHeight * static_cast<float>(i);
        if (i % 2 == 0) ServiceOverlay::Fill(list, {size.x * 0.06f, y, size.x * 0.88f, rowHeight}, {1, 1, 1, 0.05f});
        sc.nameLabels[i].Set(row.name, {size.x * 0.09f, y, size.x * 0.56f, rowHeight}, unit * 0.7f,
                             row.locked ? lockedColor : nameColor, TextAnchor::MiddleLeft);
        sc.valueLabels[i].Set(row.value, {size.x * 0.6f, y, size.x * 0.31f, rowHeight}, unit * 0.8f,
                              row.locked ? lockedColor : Color::white(), TextAnchor::MiddleRight);
        sc.nameLabels[i].Draw(list);
        sc.valueLabels[i].Draw(list);
    }
    sc.footer.Set("Tap to close", {0, size.y * 0.9f, size.x, unit * 1.5f}, unit * 0.7f, {0.6f, 0.64f, 0.72f, 1.0f});
    sc.footer.Draw(list);
}

// OpenScreen and Reset call this whether or not a screen is up.
void CloseScreen() {
    ScreenState& sc = State().screen;
    sc.layer.Close();
    sc.shown = Screen::None;
}

// The shown count rises on every request, including those the game's own screen handles and those
// made without a window.
void OpenScreen(Screen which) {
    ServicesState& s = State();
    ScreenState& sc = s.screen;
    Load();
    if (which == Screen::Leaderboard)
        ++s.leaderboardShown;
    else
        ++s.achievementsShown;
    Trace(which == Screen::Leaderboard ? "leaderboard shown" : "achievements shown");
    const std::function<void()>& own = which == Screen::Leaderboard ? s.leaderboardScreen : s.achievementsScreen;
    // The game's screen takes over entirely: shown stays as it was, so isShowingUI and Back do not
    // know about it.
    if (own) {
        own();
        return;
    }
    if (!ServiceOverlay::HasWindow()) return;
    CloseScreen();
    sc.shown = which;
    sc.rows = which == Screen::Leaderboard ? GameServices::LeaderboardRows() : GameServices::AchievementRows();
    // An empty list gets one row of text in place of a blank screen.
    if (sc.rows.empty())
        sc.rows.push_back({which == Screen::Leaderboard ? "No scores yet" : "No achievements yet", "", false});
    // Leaderboard rows come in id order, so this keeps the first twelve ids, not the twelve
    // highest scores.
    if (sc.rows.size() > static_cast<size_t>(kMaxRows)) sc.rows.resize(kMaxRows);
    sc.taps.Reset();
    sc.layer.Open(DrawScreen);
}

}  // namespace

void GameServicesScript::FailNext(GameServiceCall call, int times) {
    // Calls add up: 2 and then 1 make the next three attempts fail. Zero or a negative number
    // changes nothing and cannot cancel failures already set.
    State().failures[static_cast<int>(call)] += times > 0 ? times : 0;
}

void GameServicesScript::SetSignInResult(bool success) { State().signInWorks = success; }

void GameServicesScript::SetAuthenticateDelay(float seconds) { State().authDelay = seconds; }

// Must come before Authenticate, which is refused otherwise. Reading the file here is only early,
// since the queries call Load themselves.
void GameServices::Activate() {
    ServicesState& s = State();
    if (s.activated) return;
    s.activated = true;
    Load();
    Debug::Log("Game services activated");
}

bool GameServices::isActivated() { return State().activated; }

void GameServices::SetDebugLog(bool enabled) { State().debugLog = enabled; }

void GameServices::Authenticate(std::function<void(bool success)> onDone) {
    ServicesState& s = State();
    bool success = false;
    if (!s.activated)
        Debug::LogWarning("Game services: sign-in refused, the client is not activated");
    else if (!s.signInWorks || TakeFailure(GameServiceCall::Authenticate))
        Debug::LogWarning("Game services: sign-in failed");
    else
        success = true;
    // Zero is a valid scripted delay; only a negative one selects the default. With a window, a
    // sign-in asked for at 10.0 s is answered on the first Update at or after 10.5 s.
    const float delay = s.authDelay >= 0.0f ? s.authDelay : (ServiceOverlay::HasWindow() ? kWindowSignInSeconds : 0.0f);
    // A refusal skips the delay and goes out on the next Update. IsAuthenticated turns true only
    // on delivery, so reports made before then are refused.
    Queue(GameServiceCall::Authenticate, {}, 0.0, success, std::move(onDone), success ? delay : 0.0);
}

bool GameServices::IsAuthenticated() { return State().authenticated; }

void GameServices::SignOut() { State().authenticated = false; }

void GameServices::ReportScore(long score, std::string_view leaderboardId, std::function<void(bool)> onDone) {
    Submit(GameServiceCall::ReportScore, leaderboardId, static_cast<double>(score), score, std::move(onDone));
}

void GameServices::ReportProgress(std::string_view achievementId, double percent, std::function<void(bool)> onDone) {
    Submit(GameServiceCall::ReportProgress, achievementId, percent, 0, std::move(onDone));
}

long GameServices::BestScore(std::string_view leaderboardId) {
    Load();
    const auto it = State().scores.find(leaderboardId);
    // Zero stands for no score as well as for a stored score of 0.
    return it == State().scores.end() ? 0 : it->second;
}

double GameServices::Progress(std::string_view achievementId) {
    Load();
    const auto it = State().progress.find(achievementId);
    return it == State().progress.end() ? 0.0 : it->second;
}

std::vector<GameServiceRow> GameServices::LeaderboardRows() {
    Load();
    std::vector<GameServiceRow> rows;
    for (const auto& [id, score] : State().scores) rows.push_back({Catalogue::LeaderboardName(id), Thousands(score)});
    return rows;
}

// Lists the catalogue's achievements in catalogue order, including those without progress, and
// then leftover ids in sorted order.
std::vector<GameServiceRow> GameServices::AchievementRows() {
    Load();
    const auto& progress = State().progress;
    auto row = [](const std::string& name, double percent) {
        if (percent >= 100.0) return GameServiceRow{name, "Unlocked", false};
        if (percent <= 0.0) return GameServiceRow{name, "Locked", true};
        // The cast cuts the fraction, so 99.9 reads "99%" and a row still locked cannot show 100%.
        return GameServiceRow{name, std::to_string(static_cast<int>(percent)) + "%", true};
    };
    std::vector<GameServiceRow> rows;
    const std::vector<CatalogueEntry>& listed = Catalogue::Get().achievements;
    for (const CatalogueEntry& entry : listed) {
        const auto it = progress.find(entry.id);
        rows.push_back(row(entry.name, it == progress.end() ? 0.0 : it->second));
    }
    // Progress under an id the catalogue does not name still shows, under its id.
    for (const auto& [id, percent] : progress) {
        // Some compilers refuse to capture a structured binding in a lambda, so it goes through a
        // plain reference.
        const std::string& key = id;
        const bool named =
            std::any_of(listed.begin(), listed.end(), [&](const CatalogueEntry& e) { return e.id == key; });
        if (!named) rows.push_back(row(id, percent));
    }
    return rows;
}

void GameServices::ShowLeaderboardUI() { OpenScreen(Screen::Leaderboard); }

void GameServices::ShowAchievementsUI() { OpenScreen(Screen::Achievements); }

// Passing an empty function brings the built-in screen back for that one.
void GameServices::SetScreens(std::function<void()> leaderboard, std::function<void()> achievements) {
    State().leaderboardScreen = std::move(leaderboard);
    State().achievementsScreen = std::move(achievements);
}

bool GameServices::isShowingUI() { return State().screen.shown != Screen::None; }

int GameServices::LeaderboardShownCount() { return State().leaderboardShown; }

int GameServices::AchievementsShownCount() { return State().achievementsShown; }

// Refers to the live list, which grows with each report until Reset; references to its elements
// may not outlive the next report.
const std::vector<GameServiceSubmission>& GameServices::Submissions() { return State().submissions; }

GameServicesScript& GameServices::Script() {
    static GameServicesScript script;
    return script;
}

bool GameServices::Back() {
    if (State().screen.shown == Screen::None) return false;
    CloseScreen();
    return true;
}

void GameServices::Update() {
    ServicesState& s = State();
    // Stands before the early return below, so a tap closes the screen even when no answers are
    // waiting.
    if (s.screen.shown != Screen::None && s.screen.taps.Tapped()) CloseScreen();
    if (s.queue.empty()) return;
    // Answers not yet due wait; callbacks may queue more, which go out on a later update.
    s.delivering.clear();
    const double now = Time::unscaledTime();
    // The index stays put after an erase because the next entry slides into its place. At 2.0 s,
    // entries due at 1.0, 3.0 and 1.5 give the first and third in that order and leave the second
    // waiting.
    for (size_t i = 0; i < s.queue.size();) {
        if (s.queue[i].due <= now) {
            s.delivering.push_back(std::move(s.queue[i]));
            s.queue.erase(s.queue.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    for (Pending& p : s.delivering) {
        // Applied before the callback, so the callback already sees the new sign-in state or best
        // score.
        Apply(p);
        if (p.onDone) p.onDone(p.success);
    }
    s.delivering.clear();
}

// Callbacks still in the queue are dropped without being called. The file on disk is not touched,
// and with loaded cleared the next query reads it again.
void GameServices::Reset() {
    CloseScreen();
    ServicesState& s = State();
    s.activated = false;
    s.authenticated = false;
    s.debugLog = false;
    for (int& f : s.failures) f = 0;
    s.authDelay = -1.0f;
    s.signInWorks = true;
    s.queue.clear();
    s.submissions.clear();
    s.loaded = false;
    s.file.clear();
    s.scores.clear();
    s.progress.clear();
    s.leaderboardShown = 0;
    s.achievementsShown = 0;
    s.leaderboardScreen = {};
    s.achievementsScreen = {};
}
