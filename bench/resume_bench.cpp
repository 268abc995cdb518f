// Time to resume a run interrupted at turn 150: the start panel's Resume rebuilds it from its
// stored record (played again undrawn, behind the loading overlay) until turn 150 opens for the
// player. The run is autoplayed first with many balls from turn 1 (--balls, 150 by default) so
// the autoplayer lasts; its record as it stood when turn 150 opened is what a kill then leaves.
//
// usage: resume_bench [--balls N] [--seed N] [--keep FILE] [benchmark options]   (FILE: the stopped record)

#include <benchmark/benchmark.h>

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
#include "field/RunRecord.h"
#include "field/RunRecorder.h"
#include "field/RunReplay.h"
#include "field/RunResume.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "profile/GameData.h"
#include "scenes/Scenes.h"
#include "services/ADManager.h"
#include "shell/AppOptions.h"
#include "shell/PlayManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTurn = 150;

struct Stopped {
    InterruptedRun run;
    double gameSeconds = 0.0;
    int balls = 0;
};

bool Start() {
    EngineOptions options = AppOptions();
    options.headless = true;
    options.drawListEveryFrame = false;
    options.seed = 1;
    options.profileInMemory = true;
    if (!Engine::Init(options)) return false;
    RegisterScenes();
    return true;
}

bool Aiming() {
    const RunRecorder* recorder = RunRecorder::instance();
    return recorder && recorder->Aiming() && !RunReplay::Current();
}

// Autoplays a run with balls from turn 1 until turn kTurn opens: the profile's record then.
bool PlayToTurn(uint32_t seed, int balls, Stopped& out) {
    if (!Start()) return false;
    RunRecorder::RecordTo({}, false);
    AutoPlayOptions options;
    options.seed = seed;
    AutoPlayer player(options);
    ADManager::Instance();
    SceneManager::LoadScene("3_Play");
    const double game0 = Time::time();
    bool armed = false;
    bool reached = false;
    while (!player.done() && !reached) {
        player.Step();
        Engine::Frame(kFrame);
        CtrGame* game = CtrGame::instance();
        if (!game) continue;
        if (!armed) {
            game->StartAt(1, 0, balls, 0);
            armed = true;
        }
        reached = game->turnCount == kTurn && Aiming();
    }
    if (reached) {
        out.run = RunResume::Stored().value_or(InterruptedRun{});
        out.gameSeconds = Time::time() - game0;
        out.balls = balls;
    }
    Engine::Shutdown();
    return reached && out.run.turn == kTurn;
}

Stopped& TheRun() {
    static Stopped run;
    return run;
}

void BM_ResumeAtTurn150(benchmark::State& state) {
    const Stopped& stopped = TheRun();
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!Start()) {
            state.SkipWithError("the engine did not start");
            return;
        }
        GameData::Run_Record(stopped.run.record.Encode());
        GameData::Run_Turn(stopped.run.turn);
        GameData::Run_Score(stopped.run.score);
        state.ResumeTiming();
        // What Resume does: read the stored run, rebuild it, hand it over.
        const std::optional<InterruptedRun> run = RunResume::Stored();
        if (!run || !RunResume::Begin(*run)) {
            state.SkipWithError("no interrupted run");
            return;
        }
        SceneManager::LoadScene("3_Play");
        while (!Aiming() && RunReplay::Current()) Engine::Frame(kFrame);
        state.PauseTiming();
        turn = CtrGame::instance() ? CtrGame::instance()->turnCount : 0;
        Engine::Shutdown();
        state.ResumeTiming();
    }
    if (turn != kTurn) state.SkipWithError("the resumed run did not open turn 150");
    state.counters["turn"] = turn;
    state.counters["balls_from_turn_1"] = stopped.balls;
    state.counters["game_s_rebuilt"] = stopped.gameSeconds;
    state.counters["record_bytes"] = static_cast<double>(stopped.run.record.Encode().size());
}

BENCHMARK(BM_ResumeAtTurn150)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    uint32_t seed = 1;
    int balls = 150;
    std::filesystem::path keep;
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--balls" && i + 1 < argc)
            balls = std::max(1, std::atoi(argv[++i]));
        else if (option == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (option == "--seed" && i + 1 < argc)
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else
            rest.push_back(argv[i]);
    }
    Debug::SetQuiet(true);
    if (!PlayToTurn(seed, balls, TheRun())) {
        std::fprintf(stderr, "resume_bench: the autoplayed run did not reach turn %d\n", kTurn);
        return 1;
    }
    if (!keep.empty()) std::ofstream(keep, std::ios::binary) << TheRun().run.record.Encode();
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
