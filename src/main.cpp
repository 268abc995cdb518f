// Desktop entry point: a window by default; --headless for offscreen runs and screenshots.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "field/RunRecord.h"
#include "field/RunRecorder.h"
#include "field/RunReplay.h"
#include "field/RunResume.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/PlayerPrefs.h"
#include "profile/Data.h"
#include "profile/GameData.h"
#include "profile/RunQueue.h"
#include "scenes/Scenes.h"
#include "services/ADManager.h"
#include "services/ServiceApi.h"
#include "services/ServiceClient.h"
#include "shell/AppOptions.h"
#include "shell/CommandLine.h"

namespace {

// The text goes to stdout, so after a bad command line the short error on stderr stays apart from
// it. The literals join into one string and puts adds the final newline, which is why the last one
// has none. Exit codes listed here have to match the returns in main, Replay and ResumeWith.
void PrintUsage() {
    std::puts(
        "usage: salvo [--headless] [--scene NAME] [--seconds S] [--screenshot FILE.png]\n"
        "             [--data-dir DIR] [--seed N] [--size WxH]\n"
        "             [--autoplay [--games N] [--max-turns T] [--speed X] [--jitter]] [--record FILE]\n"
        "             [--server URL] [--startup-stamp]\n"
        "       salvo --replay FILE [--headless] [--size WxH]\n"
        "       salvo --resume-with FILE [--headless] [--data-dir DIR] [--record FILE]\n"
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
        "  --record FILE     writes the record of each game played or autoplayed to FILE (with\n"
        "                    --games N above 1: FILE-1 ... FILE-N; later games of a played session\n"
        "                    FILE-2, FILE-3 ...), kept up to the last finished turn\n"
        "  --replay FILE     plays the record in FILE back (in the window for watching; headless\n"
        "                    as fast as it runs), then prints the game's line and the hash of the\n"
        "                    state it ends with; stores nothing and reports nothing\n"
        "  --server URL      the Salvo service (http:// or https://; else $SALVO_SERVER; none: offline):\n"
        "                    shared rankings, the daily run, every finished run sent; an autoplay\n"
        "                    registers, sends its games and waits up to 60 s for them to go out\n"
        "  --resume-with F   resumes the profile's interrupted run (as the start panel's Resume) and\n"
        "                    plays it on with the rest of the record F of the same run; its turns and\n"
        "                    result are stored; prints the game line and the end state's hash\n"
        "  --startup-stamp   presents the first frame, prints the monotonic clock at that moment\n"
        "                    (\"first-frame-ns N\") and exits; the start-up benchmark reads it\n"
        "exit codes: 0 done, 1 no window or renderer, 2 bad command line or scene, or a refused\n"
        "record, 3 an autoplay check failed or a replay left its record, 4 another copy of the game is\n"
        "already open on the same data folder");
}

// Runs a fixed number of game seconds at 60 frames per second of real time.
void RunFor(float seconds) {
    constexpr float kFrame = 1.0f / 60.0f;
    // Adding a half rounds to the nearest whole frame, so a division that lands just under a whole
    // number does not lose one: 2 s gives 120 frames, and 0.01 s gives 0.6 + 0.5, cut to 1. Zero
    // seconds runs no frame.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames && !Engine::quitRequested(); ++i) {
        Engine::Frame(kFrame);
    }
}

// Longest an online autoplay waits for its runs to go out, wall seconds.
constexpr double kQueueWaitSeconds = 60.0;

// Runs frames until the service has taken every queued run, or the wait is over; prints the count.
void WaitForRuns() {
    const auto start = std::chrono::steady_clock::now();
    // Read before the first frame, since the frames below let the queue drain and the closing line
    // reports both the count before and the count after.
    const int queued = RunQueue::Size();
    const auto waited = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    for (;;) {
        // Fetched again on each pass because a frame runs in between. With no client, or one that
        // is not busy, the loop ends before it runs a frame.
        const ServiceClient* client = ServiceClient::instance();
        if (!client || !client->Busy() || waited() > kQueueWaitSeconds) break;
        Engine::Frame(1.0f / 60.0f);
        // Without the pause the loop would keep a processor core busy while it waits for the
        // network. Game time still moves on by 1/60 s a pass, however long the pass took, so the
        // limit above is measured on the wall clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("service: %d runs still to send after the games, %d left after %.1f s\n", queued, RunQueue::Size(),
                waited());
    std::fflush(stdout);
}

// The bytes of file, or false with why.
bool ReadRecordFile(const std::filesystem::path& file, std::string& bytes, std::string& why) {
    // The filesystem calls below take this error code so that a bad path comes back as a reason in
    // why and not as an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        // The system's own message is used when there is one; otherwise a path that exists but is
        // something else, such as a folder, is told apart from one that is not there.
        why = error ? error.message() : (std::filesystem::exists(file, error) ? "not a file" : "no such file");
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        why = error.message();
        return false;
    }
    // Checked before the file is opened, so a huge file picked by mistake is not loaded into
    // memory. A file of exactly kMaxBytes still passes.
    if (size > RunRecord::kMaxBytes) {
        why = std::to_string(size) + " bytes, far more than any record";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream, not text: copying an empty file sets the fail bit on text alone. An
    // empty file therefore counts as read, and judging its empty bytes is left to
    // RunRecord::Decode.
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    bytes = std::move(text).str();
    return true;
}

// The game line of a replayed record, as the autoplayer prints its games.
GameRecord ReplayedGame(const RunReplay::Outcome& outcome, uint64_t seed, double wallSeconds) {
    // Seed and wall time come in as arguments because the two callers differ: Replay passes the
    // outcome's own wall time, while ResumeWith measures one that includes the result scene. The
    // index is fixed at 1, as both play a single game.
    GameRecord game;
    game.index = 1;
    game.seed = seed;
    game.turn = outcome.turn;
    game.score = outcome.score;
    game.balls = outcome.balls;
    game.blocks = outcome.blocks;
    // Coins are worked out by the autoplayer's own function, so a replayed game and an autoplayed
    // one with the same outcome print the same amount.
    game.coins = AutoPlayer::CoinsFor(outcome.score, outcome.turn, outcome.lucky, outcome.allClear, outcome.blocks);
    game.gameSeconds = outcome.gameSeconds;
    game.wallSeconds = wallSeconds;
    return game;
}

// --replay FILE: plays the record back on a profile in memory, with no lock on any data folder.
int Replay(const CommandLine& args) {
    std::string bytes;
    std::string why;
    if (!ReadRecordFile(args.replay, bytes, why)) {
        std::fprintf(stderr, "salvo: cannot read the record %s: %s\n", args.replay.string().c_str(), why.c_str());
        return 2;
    }
    RunRecord::Read read = RunRecord::Decode(bytes);
    if (!read.record) {
        std::fprintf(stderr, "salvo: refused the record %s: %s\n", args.replay.string().c_str(), read.refusal.c_str());
        return 2;
    }
    EngineOptions engine = args.engine;
    // Both settings have to be in place before Engine::Init. They keep the replay away from the
    // player's stored profile, even if a data folder was given on the command line.
    engine.profileInMemory = true;
    engine.dataDir.clear();
    if (engine.headless) engine.drawListEveryFrame = false;
    AppInfo::SetName(engine.appName);
    if (!Engine::Init(engine)) return 1;
    RegisterScenes();
    // Copied first, because the next line moves the record into the replay and the game line still
    // needs the seed.
    const uint64_t seed = read.record->seed;
    const RunReplay::Outcome outcome = RunReplay::Run(std::move(*read.record), !engine.headless);
    // The outcome is held by value, so it can be printed after the engine is gone.
    Engine::Shutdown();
    // A replay with this status has no game line and no hash to show, and it is not counted as a
    // failure.
    if (outcome.status == RunReplay::Status::Left) return 0;
    std::printf("%s\n", AutoPlayer::Line(ReplayedGame(outcome, seed, outcome.wallSeconds)).c_str());
    std::printf("state %s\n", RunRecord::Hex(outcome.state.Hash()).c_str());
    if (outcome.status == RunReplay::Status::Unfinished) std::printf("unfinished: %s\n", outcome.reason.c_str());
    std::fflush(stdout);
    // Comes after the game line and hash have been printed and flushed, so a diverged replay still
    // shows the state it reached. An unfinished one prints its reason above and exits with 0.
    if (outcome.status == RunReplay::Status::Diverged) {
        std::fprintf(stderr, "salvo: the replay left its record: %s\n", outcome.reason.c_str());
        return 3;
    }
    return 0;
}

// --resume-with FILE: resumes the profile's interrupted run as the start panel's Resume does and
// plays it on with the rest of FILE, a record of the same run that goes further; the run stores
// its turns and its result like any game. Prints the game line and the end state's hash.
int ResumeWith(const CommandLine& args, const EngineOptions& engine) {
    std::string bytes;
    std::string why;
    if (!ReadRecordFile(args.resumeWith, bytes, why)) {
        std::fprintf(stderr, "salvo: cannot read the record %s: %s\n", args.resumeWith.string().c_str(), why.c_str());
        return 2;
    }
    RunRecord::Read read = RunRecord::Decode(bytes);
    if (!read.record) {
        std::fprintf(stderr, "salvo: refused the record %s: %s\n", args.resumeWith.string().c_str(),
                     read.refusal.c_str());
        return 2;
    }
    const std::optional<InterruptedRun> run = RunResume::Stored();
    // Also reached when the profile holds a record that has ended or that was refused, since
    // Stored returns nothing for those either.
    if (!run) {
        std::fprintf(stderr, "salvo: no interrupted run in %s\n", engine.dataDir.string().c_str());
        return 2;
    }
    // Continues accepts a record of equal length, so the stricter size test is made here: with 40
    // stored decisions, a file of 40 has nothing left to play and is turned down, while one of 41
    // passes if its first 40 agree.
    if (read.record->decisions.size() <= run->record.decisions.size() ||
        !RunResume::Continues(*read.record, run->record)) {
        std::fprintf(stderr, "salvo: %s does not go on from the interrupted run (turn %d)\n",
                     args.resumeWith.string().c_str(), run->turn);
        return 2;
    }
    ADManager::Instance();
    const uint64_t seed = read.record->seed;
    // Must come before LoadScene, because it is the next play scene that rebuilds the run. The
    // file's record is passed by address and read.record stays alive until this function returns.
    RunReplay* replay = RunResume::Begin(*run, &*read.record);
    if (!replay) return 2;
    std::printf("resuming turn %d, score %d\n", run->turn, run->score);
    SceneManager::LoadScene(std::string(Data::scene_play));
    constexpr float kFrame = 1.0f / 60.0f;
    const auto start = std::chrono::steady_clock::now();
    while (replay->Result().status == RunReplay::Status::Playing && !Engine::quitRequested()) Engine::Frame(kFrame);
    // Copied before more frames run, and the driver is not asked again after this. If a quit
    // request ended the loop, the status here can still be Playing.
    const RunReplay::Outcome outcome = replay->Result();
    // The result stores the run's outcome as it opens.
    for (int frames = 0; frames < 600 && SceneManager::ActiveSceneName() != Data::scene_result; ++frames)
        Engine::Frame(kFrame);
    // The loop above waits for the result scene for at most 600 frames, 10 s of game time; this
    // gives that scene one more second to run before the engine is shut down.
    RunFor(1.0f);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s\n", AutoPlayer::Line(ReplayedGame(outcome, seed, wallSeconds)).c_str());
    std::printf("state %s\n", RunRecord::Hex(outcome.state.Hash()).c_str());
    std::fflush(stdout);
    // Stricter than Replay: whatever is not Finished exits with 3, including a run cut short by a
    // quit request.
    if (outcome.status != RunReplay::Status::Finished) {
        std::fprintf(stderr, "salvo: the resumed run left its record: %s\n", outcome.reason.c_str());
        return 3;
    }
    return 0;
}

// Says where the pictures and sounds come from; a folder that is not there is an error the
// player's log should show before the first missing sprite.
void ReportAssetFolder() {
    const std::filesystem::path folder = Resources::AssetDir();
    // With an error code the check does not throw; a folder that cannot be examined is reported as
    // missing, and start-up goes on either way.
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        Debug::Log("Resources: art and sound from " + folder.string());
    else
        Debug::LogError("Resources: the art and sound folder " + folder.string() + " is missing");
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program name. The views point into argv, which lasts as long as main does, so
    // nothing is copied.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const CommandLine args = CommandLine::Parse(arguments, AppOptions());
    // Tested before help, so a command line that has both an error and a help request prints the
    // error and exits with 2.
    if (!args.error.empty()) {
        std::fprintf(stderr, "salvo: %s\n", args.error.c_str());
        PrintUsage();
        return 2;
    }
    if (args.help) {
        PrintUsage();
        return 0;
    }
    // Branches off before the server address is worked out and before the data folder is locked,
    // so a replay can run while the game is open and has no service set here.
    if (!args.replay.empty()) return Replay(args);
    {
        std::string server;
        std::string why;
        // Gets both the command line's address and the environment's, the latter null when the
        // variable is unset. A refused address stops the start before a window opens or a folder
        // is locked.
        if (!CommandLine::ServerAddress(args.server, std::getenv("SALVO_SERVER"), server, why)) {
            std::fprintf(stderr, "salvo: %s\n", why.c_str());
            return 2;
        }
        ServiceApi::SetServer(server);
    }
    // The flag asks for numbered files and is true only for an autoplay of more than one game; a
    // game count without autoplay leaves it false.
    if (!args.record.empty()) RunRecorder::RecordTo(args.record, args.autoplay && args.games > 1);
    // A copy, as the lines below adjust it. args.engine keeps what the command line asked for, and
    // the autoplay branch reads its seed and headless flag from there.
    EngineOptions engine = args.engine;
    // A headless autoplay is watched by no one: a draw list is built only for a screenshot.
    if ((args.autoplay || !args.resumeWith.empty()) && engine.headless) engine.drawListEveryFrame = false;
    // The app's name picks the default data folder and names its lock file.
    AppInfo::SetName(engine.appName);
    // Settled here and not left to the engine, because the lock on the next lines needs the real
    // path before Engine::Init opens the profile in it.
    if (engine.dataDir.empty()) engine.dataDir = PlayerPrefs::DefaultDataDir();
    // Held until main returns, after the profile is closed.
    const DataFolderLock lock(engine.dataDir);
    // Only a folder held by another copy stops the start; other lock states go on.
    if (lock.GetState() == DataFolderLock::State::Taken) {
        std::fprintf(stderr, "salvo: Salvo is already open with the data folder %s. Close it there first.\n",
                     engine.dataDir.string().c_str());
        return 4;
    }
    if (!Engine::Init(engine)) return 1;
    ReportAssetFolder();
    RegisterScenes();

    if (!args.resumeWith.empty()) {
        // The code is kept in a variable so that Shutdown can run before the return. The same goes
        // for the exits below: once Init has succeeded, the engine is shut down first, while the
        // folder lock is still held.
        const int code = ResumeWith(args, engine);
        Engine::Shutdown();
        return code;
    }

    if (args.autoplay) {
        AutoPlayOptions play;
        play.games = args.games;
        play.seed = args.engine.seed;
        play.maxTurns = args.maxTurns;
        play.speed = args.speed;
        play.jitter = args.jitter;
        play.watch = !args.engine.headless;
        play.print = true;
        // Online, the autoplayer is a player like any other, under its own nickname.
        if (ServiceApi::Online() && GameData::NickName().empty()) GameData::NickName(kAutoplayerName);
        // Without a scene name an autoplay starts straight in the play scene, not at the splash.
        const int code = AutoPlayer::Run(play, args.scene.empty() ? "3_Play" : args.scene);
        // Has to run before Shutdown, since sending the queued runs depends on frames being run.
        // It does not change the exit code, so runs left in the queue do not make an autoplay
        // fail.
        if (ServiceApi::Online()) WaitForRuns();
        Engine::Shutdown();
        return code;
    }

    // The splash is the first scene; a build without it shows the engine demo.
    std::string first = args.scene;
    if (first.empty()) first = SceneManager::Exists("0_Splash") ? "0_Splash" : "Demo";
    // Catches a mistyped scene name before it is loaded. The autoplay and resume branches have
    // returned by now and do not pass this check.
    if (!SceneManager::Exists(first)) {
        Debug::LogError("Scene not found: " + first);
        Engine::Shutdown();
        return 2;
    }
    SceneManager::LoadScene(first);

    if (args.startupStamp) {
        Engine::Frame(0.0f);  // swaps the first scene in and presents it
        // Read directly after the frame returns, so that printing and shutdown are not part of the
        // measured start-up.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-frame-ns %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        Engine::Shutdown();
        return 0;
    }

    int code = 0;
    // Asks whether the option was given, not whether it is above zero: with 0 seconds the
    // zero-length frame still runs and a screenshot can still be taken.
    if (args.seconds) {
        Engine::Frame(0.0f);  // swaps the first scene in
        RunFor(*args.seconds);
        if (!args.screenshot.empty()) {
            // The request is served by a frame that follows it, hence the extra one. The picture
            // thus shows the game one frame past the time asked for: after 2 s, that is frame 121
            // and not 120.
            Graphics::RequestScreenshot(args.screenshot);
            Engine::Frame(1.0f / 60.0f);
        }
    } else if (args.engine.headless) {
        Debug::LogError("--headless needs --seconds (or --autoplay)");
        // Sets the code without returning, so the engine that is already running is shut down
        // below.
        code = 2;
    } else {
        if (!args.screenshot.empty()) Debug::LogWarning("--screenshot is used together with --seconds");
        // In a window the engine runs its own loop until it ends, and its result becomes the exit
        // code.
        code = Engine::Run();
    }
    Engine::Shutdown();
    return code;
}
