// Desktop entry point: a window by default; --headless for offscreen runs and screenshots.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/Scenes.h"
#include "shell/AppOptions.h"
#include "shell/CommandLine.h"

namespace {

void PrintUsage() {
    std::puts(
        "usage: salvo [--headless] [--scene NAME] [--seconds S] [--screenshot FILE.png]\n"
        "             [--data-dir DIR] [--seed N] [--size WxH]\n"
        "             [--autoplay [--games N] [--max-turns T] [--speed X] [--jitter]] [--startup-stamp]\n"
        "  --headless        no window and no sound device; frames are rendered offscreen\n"
        "  --scene NAME      start in this scene (default: 0_Splash)\n"
        "  --seconds S       run S seconds of game time, then stop\n"
        "  --screenshot F    write the last frame to F (PNG)\n"
        "  --data-dir DIR    keep the profile in DIR instead of the user's data folder\n"
        "  --seed N          seed of the random source; game g of an autoplay runs on a seed\n"
        "                    made from N and g\n"
        "  --size WxH        window or frame size in pixels (default 540x960)\n"
        "  --autoplay        the computer plays N games from the play scene and checks the game's\n"
        "                    invariants after every turn; prints one line per game and a summary,\n"
        "                    exits 3 when a check fails (in a window it plays at a watchable pace)\n"
        "  --games N         games to autoplay (default 1)\n"
        "  --max-turns T     from turn T on the autoplayer gives up, so every game ends soon\n"
        "  --speed X         volley speed the autoplayer picks once the speed button shows: 1, 2 or 4\n"
        "  --jitter          headless autoplay frames last 1/120 to 1/30 s, drawn from the seed,\n"
        "                    instead of 1/60 s each (the games must play out the same)\n"
        "  --startup-stamp   presents the first frame, prints the monotonic clock at that moment\n"
        "                    (\"first-frame-ns N\") and exits; the start-up benchmark reads it\n"
        "exit codes: 0 done, 1 no window or renderer, 2 bad command line or scene, 3 an autoplay\n"
        "check failed, 4 another copy of the game is already open on the same data folder");
}

// Runs a fixed number of game seconds at 60 frames per second of real time.
void RunFor(float seconds) {
    constexpr float kFrame = 1.0f / 60.0f;
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames && !Engine::quitRequested(); ++i) {
        Engine::Frame(kFrame);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const CommandLine args = CommandLine::Parse(arguments, AppOptions());
    if (!args.error.empty()) {
        std::fprintf(stderr, "salvo: %s\n", args.error.c_str());
        PrintUsage();
        return 2;
    }
    if (args.help) {
        PrintUsage();
        return 0;
    }
    EngineOptions engine = args.engine;
    // A headless autoplay is watched by no one: a draw list is built only for a screenshot.
    if (args.autoplay && engine.headless) engine.drawListEveryFrame = false;
    // The app's name picks the default data folder and names its lock file.
    AppInfo::SetName(engine.appName);
    if (engine.dataDir.empty()) engine.dataDir = PlayerPrefs::DefaultDataDir();
    // Held until main returns, after the profile is closed.
    const DataFolderLock lock(engine.dataDir);
    if (lock.GetState() == DataFolderLock::State::Taken) {
        std::fprintf(stderr, "salvo: Salvo is already open with the data folder %s. Close it there first.\n",
                     engine.dataDir.string().c_str());
        return 4;
    }
    if (!Engine::Init(engine)) return 1;
    RegisterScenes();

    if (args.autoplay) {
        AutoPlayOptions play;
        play.games = args.games;
        play.seed = args.engine.seed;
        play.maxTurns = args.maxTurns;
        play.speed = args.speed;
        play.jitter = args.jitter;
        play.watch = !args.engine.headless;
        play.print = true;
        const int code = AutoPlayer::Run(play, args.scene.empty() ? "3_Play" : args.scene);
        Engine::Shutdown();
        return code;
    }

    // The splash is the first scene; a build without it shows the engine demo.
    std::string first = args.scene;
    if (first.empty()) first = SceneManager::Exists("0_Splash") ? "0_Splash" : "Demo";
    if (!SceneManager::Exists(first)) {
        Debug::LogError("Scene not found: " + first);
        Engine::Shutdown();
        return 2;
    }
    SceneManager::LoadScene(first);

    if (args.startupStamp) {
        Engine::Frame(0.0f);  // swaps the first scene in and presents it
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-frame-ns %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        Engine::Shutdown();
        return 0;
    }

    int code = 0;
    if (args.seconds) {
        Engine::Frame(0.0f);  // swaps the first scene in
        RunFor(*args.seconds);
        if (!args.screenshot.empty()) {
            Graphics::RequestScreenshot(args.screenshot);
            Engine::Frame(1.0f / 60.0f);
        }
    } else if (args.engine.headless) {
        Debug::LogError("--headless needs --seconds (or --autoplay)");
        code = 2;
    } else {
        if (!args.screenshot.empty()) Debug::LogWarning("--screenshot is used together with --seconds");
        code = Engine::Run();
    }
    Engine::Shutdown();
    return code;
}
