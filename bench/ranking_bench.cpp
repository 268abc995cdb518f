// Opening the home screen's ranking panel on damaged or oversized ranking files, headless: for
// each file, the longest frame from the tap until the list (or its empty or unavailable state)
// shows, the growth of peak resident memory over that time, and the log lines written. Each file
// is measured in a process of its own, so one file's peak memory never hides another's. The log
// goes to /dev/null (it is still written, as the game writes it).
//
// usage: ranking_bench [--megabytes N]   (N: size of the large file, default 50)

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "screens/CtrHome.h"
#include "screens/PanelRanking.h"
#include "screens/RankingList.h"
#include "shell/AppOptions.h"
#include "shell/PlayManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames run after the tap: the panel's fade-in, the read and the fill all end well within them.
constexpr int kFramesAfterTap = 120;

using SteadyClock = std::chrono::steady_clock;

struct DataCase {
    const char* name;
    // Writes the ranking file into folder.
    void (*write)(const std::filesystem::path& folder, long megabytes);
};

// One record of the sample's shape, the nth of the list.
std::string Record(long n, bool wrongTypes) {
    const std::string rank = std::to_string(n + 1);
    const std::string score = std::to_string(1000000 - n % 1000000);
    if (wrongTypes)
        return "{\"rank\": \"" + rank + "\", \"countryName\": \"kr\", \"userName\": \"Player" + rank +
               "\", \"score\": \"" + score + "\", \"turn\": 120}";
    return "{\"rank\": " + rank + ", \"countryName\": \"kr\", \"userName\": \"Player" + rank +
           "\", \"score\": " + score + ", \"turn\": 120}";
}

// Records until the file holds at least bytes (or exactly count records when count is set).
void WriteRecords(const std::filesystem::path& folder, long bytes, long count, bool wrongTypes) {
    std::ofstream out(folder / "SampleRankingData.json", std::ios::binary | std::ios::trunc);
    out << "[\n";
    long written = 2;
    for (long n = 0; count > 0 ? n < count : written < bytes; ++n) {
        const std::string line = (n > 0 ? ",\n  " : "  ") + Record(n, wrongTypes);
        out << line;
        written += static_cast<long>(line.size());
    }
    out << "\n]\n";
}

void Large(const std::filesystem::path& folder, long megabytes) {
    WriteRecords(folder, megabytes * 1024 * 1024, 0, false);
}
void WrongTypes(const std::filesystem::path& folder, long) { WriteRecords(folder, 0, 100000, true); }
// Just within the panel's bound of 256 KiB: the most a read may cost.
void SmallGood(const std::filesystem::path& folder, long) { WriteRecords(folder, 250 * 1024, 0, false); }
void SmallWrongTypes(const std::filesystem::path& folder, long) { WriteRecords(folder, 250 * 1024, 0, true); }
void Empty(const std::filesystem::path& folder, long) { std::ofstream(folder / "SampleRankingData.json") << "[]"; }

const DataCase kCases[] = {
    {"large file of good records", Large},
    {"100,000 records of wrong types", WrongTypes},
    {"250 KiB of good records", SmallGood},
    {"250 KiB of records of wrong types", SmallWrongTypes},
    {"an empty list", Empty},
};

// Peak resident set of this process so far, in MiB (VmHWM).
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

CtrHome* EnterHome(const std::filesystem::path& dataDir) {
    EngineOptions options = AppOptions();
    options.headless = true;
    options.seed = 1;
    options.dataDir = dataDir;
    if (!Engine::Init(options)) return nullptr;
    RegisterScenes();
    PlayerPrefs::SetString("NickName", "Bench");
    SceneManager::LoadScene("2_Home");
    for (int i = 0; i < 120; ++i) Engine::Frame(kFrame);
    const PlayManager* manager = PlayManager::Existing();
    return manager ? dynamic_cast<CtrHome*>(manager->currentBase()) : nullptr;
}

int RowsShown(const PanelRanking& panel) {
    int n = 0;
    for (const RankingList* row : panel.rankingLists) n += row->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

// Child side: measures one case and prints its line; the exit status says whether it ran.
[[noreturn]] void Measure(const DataCase& c, long megabytes) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("salvo-ranking-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir / "ranking");
    c.write(dataDir / "ranking", megabytes);
    const auto fileBytes = std::filesystem::file_size(dataDir / "ranking" / "SampleRankingData.json");
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDERR_FILENO);

    CtrHome* home = EnterHome(dataDir);
    if (!home || !home->panelRanking) _exit(2);
    PanelRanking& panel = *home->panelRanking;
    panel.streamingPath = (dataDir / "ranking").string();
    const double peakBefore = PeakResidentMb();
    Debug::StartCapture();
    home->Click_Ranking();
    double longestMs = 0.0;
    for (int i = 0; i < kFramesAfterTap; ++i) {
        const auto start = SteadyClock::now();
        Engine::Frame(kFrame);
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
    }
    const size_t lines = Debug::CapturedLines().size();
    const bool spinning = panel.canvasGroupLoading->gameObject()->activeSelf();
    std::printf("%-32s %9.1f MiB %10.1f ms %10.1f MiB %9zu %6d %s\n", c.name,
                static_cast<double>(fileBytes) / 1048576.0, longestMs, PeakResidentMb() - peakBefore, lines,
                RowsShown(panel), spinning ? "spinning" : "settled");
    std::fflush(stdout);
    Engine::Shutdown();
    std::filesystem::remove_all(dataDir);
    _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    long megabytes = 50;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--megabytes") == 0 && i + 1 < argc) {
            megabytes = std::max(1L, std::strtol(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: ranking_bench [--megabytes N]\n");
            return 2;
        }
    }
    std::printf("%-32s %13s %13s %14s %9s %6s\n", "ranking file", "size", "longest frame", "peak memory +", "log lines",
                "rows");
    std::fflush(stdout);
    bool ok = true;
    for (const DataCase& c : kCases) {
        const pid_t child = fork();
        if (child == 0) Measure(c, megabytes);
        int status = 0;
        ok = ok && child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ok) std::fprintf(stderr, "ranking_bench: a case did not run\n");
    return ok ? 0 : 1;
}
