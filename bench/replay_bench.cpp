// Figures of the run record: its size after 50, 150 and 300 turns of an autoplayed run, and how
// fast the run plays back from it (game seconds per wall second, headless, on this machine);
// then the same record played at 30 and 144 frames a second and sped up to x4, each of which
// must end in the state the run ended in. The run starts with many balls (--balls, 320 by
// default), so the autoplayer lasts 300 turns; it gives up from turn 301.
//
// usage: replay_bench [--seed N] [--balls N] [--record FILE]   (FILE keeps the long run's record)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "autoplay/AutoPlayer.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/Player.h"
#include "field/RunRecord.h"
#include "field/RunRecorder.h"
#include "field/RunReplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "profile/GameData.h"
#include "scenes/Scenes.h"
#include "services/ADManager.h"
#include "shell/AppOptions.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDefaultBalls = 320;
constexpr int kTurns[] = {50, 150, 300};

struct Played {
    bool ok = false;
    // Bytes of the stored record once each of kTurns had been played (0: not reached).
    std::vector<size_t> sizes;
    std::string record;
    uint64_t state = 0;
    int turn = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Start(const std::filesystem::path& dataDir, bool inMemory) {
    EngineOptions options = AppOptions();
    options.headless = true;
    options.drawListEveryFrame = false;
    options.seed = 1;
    options.dataDir = dataDir;
    options.profileInMemory = inMemory;
    if (!Engine::Init(options)) return false;
    RegisterScenes();
    return true;
}

Played PlayLongRun(uint32_t seed, int balls, const std::filesystem::path& dataDir) {
    Played played;
    played.sizes.assign(std::size(kTurns), 0);
    std::filesystem::remove_all(dataDir);
    if (!Start(dataDir, false)) return played;
    RunRecorder::RecordTo({}, false);
    AutoPlayOptions options;
    options.seed = seed;
    options.maxTurns = kTurns[std::size(kTurns) - 1] + 1;
    AutoPlayer player(options);
    ADManager::Instance();
    SceneManager::LoadScene("3_Play");
    const auto start = std::chrono::steady_clock::now();
    const double game0 = Time::time();
    bool armed = false;
    int lastTurn = 0;
    while (!player.done()) {
        player.Step();
        Engine::Frame(kFrame);
        CtrGame* game = CtrGame::instance();
        if (!game) continue;
        if (!armed) {
            // Before the first turn opens, so the record's start holds the balls.
            game->StartAt(1, 0, balls, 0);
            armed = true;
        }
        if (game->IsLock() || game->turnCount == lastTurn) continue;
        lastTurn = game->turnCount;
        // A turn has just opened: the stored record holds every turn before it.
        for (size_t i = 0; i < std::size(kTurns); ++i)
            if (lastTurn == kTurns[i] + 1) played.sizes[i] = GameData::Run_Record().size();
    }
    played.wallSeconds = Since(start);
    played.gameSeconds = Time::time() - game0;
    if (const auto& last = RunRecorder::LastFinished()) {
        played.record = last->bytes;
        played.state = last->state;
    }
    if (!player.games().empty()) played.turn = player.games().front().turn;
    played.ok = !player.failed() && !played.record.empty();
    if (player.failed()) std::fprintf(stderr, "replay_bench: the autoplay failed: %s\n", player.failure().c_str());
    Engine::Shutdown();
    std::filesystem::remove_all(dataDir);
    return played;
}

// The state a replay of record ends in, played in frames of frameSeconds (and sped up to x4
// whenever the speed button shows, when fast); its reason when it did not finish.
struct Paced {
    bool finished = false;
    uint64_t state = 0;
    std::string reason;
};

Paced ReplayAt(const RunRecord& record, float frameSeconds, bool fast) {
    Paced paced;
    if (!Start({}, true)) return paced;
    RunReplay* replay = RunReplay::Begin(record);
    SceneManager::LoadScene("3_Play");
    while (replay->Result().status == RunReplay::Status::Playing) {
        CtrUI* ui = CtrUI::instance();
        const Player* player = Player::instance();
        if (fast && ui && player && ui->btnSpeed && ui->btnSpeed->activeInHierarchy() &&
            ui->btnSpeed->transform()->localScale().x > 0.99f && player->volleySpeed < 4)
            ui->Click_Speed();
        Engine::Frame(frameSeconds);
    }
    paced.finished = replay->Result().status == RunReplay::Status::Finished;
    paced.state = replay->Result().state.Hash();
    paced.reason = replay->Result().reason;
    Engine::Shutdown();
    return paced;
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t seed = 1;
    int balls = kDefaultBalls;
    std::filesystem::path keep;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--seed" && i + 1 < argc) {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (option == "--balls" && i + 1 < argc) {
            balls = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--record" && i + 1 < argc) {
            keep = argv[++i];
        } else {
            std::fprintf(stderr, "usage: replay_bench [--seed N] [--balls N] [--record FILE]\n");
            return 2;
        }
    }
    Debug::SetQuiet(true);
    const auto dataDir = std::filesystem::temp_directory_path() / ("salvo-replay-bench-" + std::to_string(getpid()));
    const Played played = PlayLongRun(seed, balls, dataDir);
    if (!played.ok) return 1;
    if (!keep.empty()) std::ofstream(keep, std::ios::binary) << played.record;

    RunRecord::Read read = RunRecord::Decode(played.record);
    if (!read.record) {
        std::fprintf(stderr, "replay_bench: the run's own record is refused: %s\n", read.refusal.c_str());
        return 1;
    }
    const RunRecord record = *read.record;
    const size_t decisions = record.decisions.size();
    if (!Start({}, true)) return 1;
    const RunReplay::Outcome replay = RunReplay::Run(record, false);
    Engine::Shutdown();
    bool same = replay.status == RunReplay::Status::Finished && replay.state.Hash() == played.state;

    std::printf("run record (seed %u, %d balls from turn 1, autoplayed to turn %d, %zu decisions)\n", seed, balls,
                played.turn, decisions);
    for (size_t i = 0; i < std::size(kTurns); ++i) {
        if (played.sizes[i] > 0)
            std::printf("  record after %3d turns        %6zu bytes (%.1f a turn)\n", kTurns[i], played.sizes[i],
                        static_cast<double>(played.sizes[i]) / kTurns[i]);
        else
            std::printf("  record after %3d turns        not reached\n", kTurns[i]);
    }
    std::printf("  whole record                  %6zu bytes\n", played.record.size());
    std::printf("  played   %8.1f game s in %6.2f wall s: %6.0f game s per wall s\n", played.gameSeconds,
                played.wallSeconds, played.gameSeconds / std::max(played.wallSeconds, 1e-9));
    std::printf("  replayed %8.1f game s in %6.2f wall s: %6.0f game s per wall s, %s\n", replay.gameSeconds,
                replay.wallSeconds, replay.gameSeconds / std::max(replay.wallSeconds, 1e-9),
                same ? "same end state" : ("NOT the same end: " + replay.reason).c_str());
    struct Pace {
        const char* name;
        float frameSeconds;
        bool fast;
    };
    for (const Pace& pace :
         {Pace{"30 frames a second", 1.0f / 30.0f, false}, Pace{"144 frames a second", 1.0f / 144.0f, false},
          Pace{"60 frames a second, x4", 1.0f / 60.0f, true}}) {
        const Paced paced = ReplayAt(record, pace.frameSeconds, pace.fast);
        const bool alike = paced.finished && paced.state == played.state;
        same = same && alike;
        std::printf("  replayed at %-24s %s\n", pace.name,
                    alike ? "same end state" : ("NOT the same end: " + paced.reason).c_str());
    }
    return same ? 0 : 1;
}
