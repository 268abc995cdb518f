// Desktop entry point: a window by default; --headless for offscreen runs and screenshots.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "autoplay/AutoPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Graphics.h"
#include "scenes/Scenes.h"
#include "shell/AppOptions.h"

namespace {

struct Args {
    EngineOptions engine = AppOptions();
    std::string scene;
    std::optional<float> seconds;
    std::filesystem::path screenshot;
    bool startupStamp = false;
    bool autoplay = false;
    int games = 1;
    int maxTurns = 0;
    bool help = false;
    bool bad = false;
};

void PrintUsage() {
    std::puts(
        "usage: salvo [--headless] [--scene NAME] [--seconds S] [--screenshot FILE.png]\n"
        "             [--data-dir DIR] [--seed N] [--size WxH]\n"
        "             [--autoplay [--games N] [--max-turns T]] [--startup-stamp]\n"
        "  --headless        no window and no sound device; frames are rendered offscreen\n"
        "  --scene NAME      start in this scene (default: 0_Splash)\n"
        "  --seconds S       run S seconds of game time, then stop\n"
        "  --screenshot F    write the last frame to F (PNG)\n"
        "  --data-dir DIR    keep the profile in DIR instead of the user's data folder\n"
        "  --seed N          seed of the random source\n"
        "  --size WxH        window or frame size in pixels (default 540x960)\n"
        "  --autoplay        the computer plays N games from the play scene and checks the game's\n"
        "                    invariants after every turn; prints one line per game and a summary,\n"
        "                    exits 3 when a check fails (in a window it plays at a watchable pace)\n"
        "  --games N         games to autoplay (default 1)\n"
        "  --max-turns T     from turn T on the autoplayer gives up, so every game ends soon\n"
        "  --startup-stamp   presents the first frame, prints the monotonic clock at that moment\n"
        "                    (\"first-frame-ns N\") and exits; the start-up benchmark reads it");
}

// A whole number of at least 1; anything else marks the command line bad.
int PositiveInt(const char* text, bool& bad) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 1000000) {
        std::fprintf(stderr, "not a whole number from 1 to 1000000: %s\n", text);
        bad = true;
        return 1;
    }
    return static_cast<int>(value);
}

Args Parse(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                args.bad = true;
                return "";
            }
            return argv[++i];
        };
        if (a == "--headless")
            args.engine.headless = true;
        else if (a == "--scene")
            args.scene = next();
        else if (a == "--seconds")
            args.seconds = std::strtof(next(), nullptr);
        else if (a == "--screenshot")
            args.screenshot = next();
        else if (a == "--data-dir")
            args.engine.dataDir = next();
        else if (a == "--seed")
            args.engine.seed = static_cast<uint32_t>(std::strtoul(next(), nullptr, 10));
        else if (a == "--size") {
            int w = 0, h = 0;
            if (std::sscanf(next(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                args.engine.screenWidth = w;
                args.engine.screenHeight = h;
            } else {
                args.bad = true;
            }
        } else if (a == "--autoplay")
            args.autoplay = true;
        else if (a == "--startup-stamp")
            args.startupStamp = true;
        else if (a == "--games")
            args.games = PositiveInt(next(), args.bad);
        else if (a == "--max-turns")
            args.maxTurns = PositiveInt(next(), args.bad);
        else if (a == "--help" || a == "-h")
            args.help = true;
        else {
            std::fprintf(stderr, "unknown option: %s\n", argv[i]);
            args.bad = true;
        }
    }
    // An autoplayed run is repeatable: without --seed it plays seed 1.
    if (args.autoplay && args.engine.seed == 0) args.engine.seed = 1;
    return args;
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
    const Args args = Parse(argc, argv);
    if (args.help || args.bad) {
        PrintUsage();
        return args.bad ? 2 : 0;
    }
    if (!Engine::Init(args.engine)) return 1;
    RegisterScenes();

    if (args.autoplay) {
        AutoPlayOptions play;
        play.games = args.games;
        play.seed = args.engine.seed;
        play.maxTurns = args.maxTurns;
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
