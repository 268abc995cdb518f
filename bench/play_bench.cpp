// Figures of real play: (1) a late-game volley of 1000 balls under eight full rows of blocks,
// headless, the full frame against a raw Box2D step of the same bodies and shapes, paired every
// few frames over the same world state: the headless frame as a soak or the autoplay runs it
// (no draw list), and the same frame building the draw list tests read; (2) heap allocations per frame during that volley at x1
// and x4; (3) game seconds simulated per wall second over autoplayed games; (4) start-up,
// process start to first frame presented, headless and in a window; (5) peak resident memory
// during the volley; (6) the window's frame, drawing and presenting included: 1000 balls at
// 540x960 and 1080x1920, 250 balls at x4. Without a display the window figures run under
// xvfb-run. Prints a table, then the figures as JSON.
//
// usage: play_bench [--games N] [--startup-runs N] [--json FILE] [--window-only FILE] [--volley-only]
// (--volley-only: figures (1), (2) and (5) alone, for quick comparisons while tuning the frame)

#include <SDL.h>
#include <box2d/box2d.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "FrameStats.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/BenchField.h"
#include "field/BlockBase.h"
#include "field/BlockGroup.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrPool.h"
#include "field/CtrUI.h"
#include "field/GuideLine.h"
#include "field/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/system/Input.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "services/ADManager.h"
#include "shell/AppOptions.h"

extern char** environ;

namespace {

using FrameStats::Median;
using FrameStats::Percentile;

constexpr int kBalls = 1000;
constexpr int kRows = 8;
constexpr int kBlockHealth = 900000;  // no block breaks while it is measured; each hit still counts down
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSpreadFrames = 2400;  // after the last ball is out, so the volley fills the field
// The paired ratio: each pair copies the world, then times kPairFrames raw frames and
// kPairFrames full frames from that same state; kPairs pairs make one repetition.
constexpr int kPairFrames = 4;
constexpr int kPairs = 40;
constexpr int kRepetitions = 5;
constexpr int kAllocFrames = 240;
// Window frames timed per figure.
constexpr int kWindowFrames = 600;
constexpr int kWindowSmallBalls = 250;

constexpr double kRatioGoal = 1.10;
constexpr double kSimGoal = 400.0;
constexpr double kWindowP99GoalMs = 16.7;
constexpr double kStartupGoalMs = 150.0;
constexpr double kMemoryGoalMb = 150.0;

using SteadyClock = std::chrono::steady_clock;

double Micros(SteadyClock::time_point from) {
    return std::chrono::duration<double, std::micro>(SteadyClock::now() - from).count();
}

// A scratch path of this run: two benches side by side never share a profile folder.
std::filesystem::path BenchPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("salvo-play-bench-" + std::to_string(getpid()) + "-" + name);
}

// Peak resident set of this process so far, in MiB (VmHWM).
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

bool StartEngine(const std::filesystem::path& dataDir, bool headless = true, int width = 540, int height = 960,
                 bool drawList = true) {
    std::filesystem::remove_all(dataDir);
    EngineOptions options = AppOptions();
    options.drawListEveryFrame = drawList;
    options.headless = headless;
    options.screenWidth = width;
    options.screenHeight = height;
    options.seed = 1;
    options.dataDir = dataDir;
    if (!Engine::Init(options)) return false;
    RegisterScenes();
    return true;
}

bool RunUntil(bool (*done)(), int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Engine::Frame(kFrame);
    }
    return done();
}

bool AimOpen() { return CtrGame::instance() && !CtrGame::instance()->IsLock(); }

// ---- (1), (2), (5): the late-game volley -----------------------------------------------------

struct VolleyFigures {
    bool ok = false;
    int ballsInFlight = 0;
    int blocks = 0;
    double frameMedian = 0, frameP99 = 0;
    double rawMedian = 0, rawP99 = 0;
    double ratio = 0;                      // median of the repetitions' medians of paired ratios
    double ratioLow = 0, ratioHigh = 0;    // the lowest and highest repetition median
    std::vector<double> ratioRepetitions;  // each repetition's median
    double listFrameMedian = 0;            // the frame that also builds the draw list
    double listRatio = 0, listRatioLow = 0, listRatioHigh = 0;
    std::vector<double> listRatioRepetitions;
    double allocsPerFrame = 0;
    double allocsPerFrameX4 = 0;
    double peakMb = 0;
    long blockHits = 0;
};

// Presses above the launcher, drags to the aim and releases, as a player fires a volley.
void FireVolley(float angle) {
    const Transform* pivot = Player::instance()->guideLine->transform();
    const Camera* camera = Camera::main();
    const Vector2 world = pivot->position().xy() + Mathf::UpRotated(angle) * 3.0f;
    const Vector2 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f}).xy();
    const Vector2 start = camera->WorldToScreenPoint(pivot->position() + Vector3{0.0f, 3.0f, 0.0f}).xy();
    Input::InjectPointerDown(start);
    Engine::Frame(kFrame);
    Input::InjectPointerMove(screen);
    Engine::Frame(kFrame);
    Input::InjectPointerUp(screen);
    Engine::Frame(kFrame);
}

long TotalBlockDamage() {
    long damage = 0;
    for (const BlockGroup* row : CtrBlock::instance()->blockGroups)
        for (const BlockBase* block : row->blockBases) damage += kBlockHealth - block->blockHealth;
    return damage;
}

// A bare Box2D world holding a copy of every body and fixture of the running physics world:
// same shapes, placement, velocities, materials, sensor flags and layer filtering.
class RawCopy {
public:
    RawCopy() : world_({0.0f, 0.0f}) {
        std::map<const b2Body*, b2Body*> bodies;
        std::vector<Collider2D*> colliders;
        for (GameObject* root : ActiveScene()->roots()) root->GetComponentsInChildren<Collider2D>(colliders, false);
        for (const Collider2D* collider : colliders) {
            const b2Fixture* fixture = collider->fixture();
            if (!fixture) continue;
            const b2Body* source = fixture->GetBody();
            b2Body*& copy = bodies[source];
            if (!copy) {
                b2BodyDef def;
                def.type = source->GetType();
                def.position = source->GetPosition();
                def.angle = source->GetAngle();
                def.linearVelocity = source->GetLinearVelocity();
                def.angularVelocity = source->GetAngularVelocity();
                def.linearDamping = source->GetLinearDamping();
                def.angularDamping = source->GetAngularDamping();
                def.gravityScale = source->GetGravityScale();
                def.bullet = source->IsBullet();
                def.fixedRotation = source->IsFixedRotation();
                def.awake = source->IsAwake();
                def.enabled = source->IsEnabled();
                copy = world_.CreateBody(&def);
            }
            b2FixtureDef fd;
            fd.shape = fixture->GetShape();
            fd.density = fixture->GetDensity();
            fd.friction = fixture->GetFriction();
            fd.restitution = fixture->GetRestitution();
            fd.restitutionThreshold = fixture->GetRestitutionThreshold();
            fd.isSensor = fixture->IsSensor();
            const int layer = collider->filterLayer();
            fd.filter.categoryBits = static_cast<uint16_t>(1u << (layer % 16));
            uint16_t mask = 0;
            for (int other = 0; other < 16; ++other)
                if (!Physics2D::GetIgnoreLayerCollision(layer, other)) mask |= static_cast<uint16_t>(1u << other);
            fd.filter.maskBits = mask;
            copy->CreateFixture(&fd);
        }
        for (const auto& [source, copy] : bodies) {
            b2MassData mass;
            source->GetMassData(&mass);
            if (copy->GetType() == b2_dynamicBody) copy->SetMassData(&mass);
        }
        bodies_ = static_cast<int>(bodies.size());
    }

    int bodies() const { return bodies_; }

    // Steps one frame of 1/60 s at the engine's fixed rate and iterations; microseconds.
    double Frame() {
        const float step = Time::fixedDeltaTime();
        const int steps = static_cast<int>(kFrame / step + 0.5f);
        const auto t0 = SteadyClock::now();
        for (int s = 0; s < steps; ++s)
            world_.Step(step, Physics2D::velocityIterations(), Physics2D::positionIterations());
        return Micros(t0);
    }

private:
    b2World world_;
    int bodies_ = 0;
};

// Opens the play scene, fills the rows, fires a volley of balls and lets it spread over the
// field (sped up, so a window reaches the measured state soon); null when the scene never opens.
Player* SpreadVolley(int balls, VolleyFigures& f) {
    SceneManager::LoadScene("3_Play");
    Engine::Frame(kFrame);
    if (!RunUntil(AimOpen, 600) || !CloseFloor()) {
        std::fprintf(stderr, "play_bench: the play scene did not open for aiming\n");
        return nullptr;
    }
    f.blocks = FillBenchField(kRows, kBlockHealth);
    Player* player = Player::instance();
    player->ballMaxCount = balls;
    player->ballCount = balls;
    FireVolley(35.0f);
    // One ball leaves every 0.035 s of physics time; then the volley spreads over the field.
    // Eight times the steps per frame of the same length: the same volley, in fewer frames.
    constexpr float kSpreadScale = 8.0f;
    Time::timeScale(kSpreadScale);
    for (int i = 0; i < 4 * balls && static_cast<int>(player->activeBall.size()) < balls; ++i) Engine::Frame(kFrame);
    for (int i = 0; i < static_cast<int>(kSpreadFrames / kSpreadScale); ++i) Engine::Frame(kFrame);
    player->SetVolleySpeed(1);
    f.ballsInFlight = static_cast<int>(player->activeBall.size());
    return player;
}

// Keeps this thread on the core it runs on while it lives: the paired frames then never
// migrate between their two halves. The window figures run unpinned (Mesa draws on threads).
class PinnedToOneCore {
public:
    PinnedToOneCore() {
        CPU_ZERO(&saved_);
        const int core = sched_getcpu();
        if (core < 0 || sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~PinnedToOneCore() {
        if (pinned_) sched_setaffinity(0, sizeof saved_, &saved_);
    }
    PinnedToOneCore(const PinnedToOneCore&) = delete;
    PinnedToOneCore& operator=(const PinnedToOneCore&) = delete;

private:
    cpu_set_t saved_;
    bool pinned_ = false;
};

VolleyFigures MeasureVolley() {
    const PinnedToOneCore pinned;
    VolleyFigures f;
    const auto dataDir = BenchPath("volley");
    if (!StartEngine(dataDir)) return f;
    Player* player = SpreadVolley(kBalls, f);
    if (!player) {
        Engine::Shutdown();
        return f;
    }

    // Each pair copies the running world, steps the copy and then the game from that same state
    // over a few frames, so the machine's drift falls on both halves of a pair alike. The game
    // steps twice, without and with the draw list, in turns first, so neither always follows the copy.
    std::vector<double> times;
    std::vector<double> listTimes;
    std::vector<double> rawTimes;
    std::vector<double> ratios;
    std::vector<double> listRatios;
    times.reserve(kRepetitions * kPairs * kPairFrames);
    listTimes.reserve(kRepetitions * kPairs * kPairFrames);
    rawTimes.reserve(kRepetitions * kPairs * kPairFrames);
    ratios.reserve(kPairs);
    listRatios.reserve(kPairs);
    const long damageBefore = TotalBlockDamage();
    long allocs = 0;
    // Game frames with or without the draw list; their summed microseconds.
    auto gameFrames = [&](bool drawList, std::vector<double>& out) {
        Graphics::SetHeadlessDrawList(drawList);
        const long allocBefore = AllocCounter::Now();
        AllocCounter::trap = std::getenv("SALVO_ALLOC_TRAP") != nullptr;
        double sum = 0.0;
        for (int i = 0; i < kPairFrames; ++i) {
            const auto t0 = SteadyClock::now();
            Engine::Frame(kFrame);
            const double us = Micros(t0);
            out.push_back(us);
            sum += us;
        }
        AllocCounter::trap = false;
        allocs += AllocCounter::Now() - allocBefore;
        return sum;
    };
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
        ratios.clear();
        listRatios.clear();
        for (int pair = 0; pair < kPairs; ++pair) {
            double rawSum = 0.0;
            {
                RawCopy raw;
                raw.Frame();  // its contacts are made on the first step; the game's exist already
                Engine::Frame(kFrame);
                for (int i = 0; i < kPairFrames; ++i) {
                    const double us = raw.Frame();
                    rawTimes.push_back(us);
                    rawSum += us;
                }
            }
            const bool listFirst = pair % 2 == 1;
            double listSum = listFirst ? gameFrames(true, listTimes) : 0.0;
            const double fullSum = gameFrames(false, times);
            if (!listFirst) listSum = gameFrames(true, listTimes);
            if (rawSum > 0.0) {
                ratios.push_back(fullSum / rawSum);
                listRatios.push_back(listSum / rawSum);
            }
        }
        f.ratioRepetitions.push_back(Median(ratios));
        f.listRatioRepetitions.push_back(Median(listRatios));
    }
    Graphics::SetHeadlessDrawList(true);  // the fast-forwarded frames below draw too
    f.allocsPerFrame = static_cast<double>(allocs) / static_cast<double>(times.size() + listTimes.size());
    f.blockHits = TotalBlockDamage() - damageBefore;

    // The same volley fast-forwarded: four times the steps per frame, still nothing allocated.
    player->SetVolleySpeed(4);
    for (int i = 0; i < 30; ++i) Engine::Frame(kFrame);
    const long allocX4Before = AllocCounter::Now();
    for (int i = 0; i < kAllocFrames; ++i) Engine::Frame(kFrame);
    f.allocsPerFrameX4 = static_cast<double>(AllocCounter::Now() - allocX4Before) / kAllocFrames;
    player->SetVolleySpeed(1);

    f.peakMb = PeakResidentMb();
    f.frameMedian = Median(times);
    f.frameP99 = Percentile(times, 0.99);
    f.rawMedian = Median(rawTimes);
    f.rawP99 = Percentile(rawTimes, 0.99);
    f.ratio = Median(f.ratioRepetitions);
    f.ratioLow = *std::min_element(f.ratioRepetitions.begin(), f.ratioRepetitions.end());
    f.ratioHigh = *std::max_element(f.ratioRepetitions.begin(), f.ratioRepetitions.end());
    f.listFrameMedian = Median(listTimes);
    f.listRatio = Median(f.listRatioRepetitions);
    f.listRatioLow = *std::min_element(f.listRatioRepetitions.begin(), f.listRatioRepetitions.end());
    f.listRatioHigh = *std::max_element(f.listRatioRepetitions.begin(), f.listRatioRepetitions.end());
    f.ok = f.ballsInFlight == kBalls;
    Engine::Shutdown();
    std::filesystem::remove_all(dataDir);
    return f;
}

// ---- (6): the window's frame -----------------------------------------------------------------

struct WindowFigure {
    bool ok = false;
    int width = 0, height = 0, balls = 0, speed = 1;
    double medianMs = 0, p99Ms = 0;
    int drawCalls = 0;
};

// The SDL renderer in use, and for OpenGL the driver's own name (Mesa's llvmpipe is software).
std::string RendererName() {
    SDL_Renderer* renderer = Graphics::renderer();
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "none";
    std::string name = info.name ? info.name : "?";
    if (name.rfind("opengl", 0) == 0) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        constexpr unsigned kGlVersion = 0x1F02;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            const unsigned char* gl = get(kGlRenderer);
            const unsigned char* version = get(kGlVersion);
            if (gl) name += std::string(" (") + reinterpret_cast<const char*>(gl);
            if (version) name += std::string(", ") + reinterpret_cast<const char*>(version);
            if (gl) name += ")";
        }
    }
    return name;
}

// A volley of balls drawn in a real window of width x height pixels at the given speed: the
// whole frame (input, steps, update, drawing, present) in milliseconds.
WindowFigure MeasureWindowOnce(int width, int height, int balls, int speed, std::string& renderer) {
    WindowFigure w;
    w.width = width;
    w.height = height;
    w.balls = balls;
    w.speed = speed;
    const auto dataDir = BenchPath("window");
    if (!StartEngine(dataDir, false, width, height)) return w;
    VolleyFigures f;
    Player* player = SpreadVolley(balls, f);
    if (player) {
        player->SetVolleySpeed(speed);
        for (int i = 0; i < 60; ++i) Engine::Frame(kFrame);
        std::vector<double> times;
        times.reserve(kWindowFrames);
        for (int i = 0; i < kWindowFrames; ++i) {
            const auto t0 = SteadyClock::now();
            Engine::Frame(kFrame);
            times.push_back(Micros(t0) / 1000.0);
        }
        w.medianMs = Median(times);
        w.p99Ms = Percentile(times, 0.99);
        w.drawCalls = Graphics::lastDrawCalls();
        w.ok = static_cast<int>(player->activeBall.size()) == balls;
        renderer = RendererName();
    }
    Engine::Shutdown();
    std::filesystem::remove_all(dataDir);
    return w;
}

struct WindowFigures {
    bool ok = false;
    std::string renderer;
    std::string display;
    WindowFigure small, large, fast;
};

// Runs in this process (a display is present): the three window figures, written to file.
int MeasureWindowHere(const std::string& file) {
    // The figure is the frame's own work: a vsync wait would only show the display's rate.
    setenv("SDL_RENDER_VSYNC", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string renderer;
    const WindowFigure small = MeasureWindowOnce(540, 960, kBalls, 1, renderer);
    const WindowFigure large = MeasureWindowOnce(1080, 1920, kBalls, 1, renderer);
    const WindowFigure fast = MeasureWindowOnce(540, 960, kWindowSmallBalls, 4, renderer);
    std::ofstream out(file);
    for (const WindowFigure* w : {&small, &large, &fast})
        out << (w->ok ? 1 : 0) << ' ' << w->medianMs << ' ' << w->p99Ms << ' ' << w->drawCalls << '\n';
    out << renderer << '\n';
    return small.ok && large.ok && fast.ok ? 0 : 1;
}

// The window figures: in this display when there is one, else under a virtual X server.
WindowFigures MeasureWindow() {
    WindowFigures f;
    const auto file = BenchPath("window.txt");
    std::filesystem::remove(file);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command;
    if (std::getenv("DISPLAY")) {
        f.display = std::string("X display ") + std::getenv("DISPLAY");
        command = "'" + self + "' --window-only '" + file.string() + "'";
    } else {
        f.display = "Xvfb (xvfb-run, 1200x2000x24)";
        command = "xvfb-run -a -s '-screen 0 1200x2000x24' '" + self + "' --window-only '" + file.string() + "'";
    }
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "play_bench: the window figures failed\n");
    std::ifstream in(file);
    bool all = true;
    for (WindowFigure* w : {&f.small, &f.large, &f.fast}) {
        int ok = 0;
        in >> ok >> w->medianMs >> w->p99Ms >> w->drawCalls;
        w->ok = ok == 1;
        all = all && w->ok;
    }
    in >> std::ws;
    std::getline(in, f.renderer);
    f.small.width = f.fast.width = 540;
    f.small.height = f.fast.height = 960;
    f.large.width = 1080;
    f.large.height = 1920;
    f.small.balls = f.large.balls = kBalls;
    f.fast.balls = kWindowSmallBalls;
    f.fast.speed = 4;
    f.ok = all && in.good();
    std::filesystem::remove(file);
    return f;
}

// ---- (3): simulated seconds per wall second ---------------------------------------------------

struct PlayFigures {
    bool ok = false;
    int games = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double meanTurn = 0;
};

PlayFigures MeasureAutoplay(int games) {
    PlayFigures f;
    const auto dataDir = BenchPath("autoplay");
    // As `salvo --headless --autoplay` runs: no draw list where nothing rasterises one.
    if (!StartEngine(dataDir, true, 540, 960, false)) return f;
    AutoPlayOptions options;
    options.games = games;
    options.seed = 1;
    AutoPlayer player(options);
    ADManager::Instance();
    SceneManager::LoadScene("3_Play");
    const auto t0 = SteadyClock::now();
    const double game0 = Time::time();
    while (!player.done()) {
        player.Step();
        Engine::Frame(kFrame);
    }
    f.wallSeconds = Micros(t0) / 1e6;
    f.gameSeconds = Time::time() - game0;
    f.games = static_cast<int>(player.games().size());
    for (const GameRecord& r : player.games()) f.meanTurn += r.turn;
    if (f.games > 0) f.meanTurn /= f.games;
    f.ok = !player.failed();
    if (!f.ok) std::fprintf(stderr, "play_bench: autoplay failed: %s\n", player.failure().c_str());
    Engine::Shutdown();
    std::filesystem::remove_all(dataDir);
    return f;
}

// ---- (4): start-up ---------------------------------------------------------------------------

struct StartupFigures {
    bool ok = false;
    double medianMs = 0;
    double minMs = 0;
    std::string driver;
};

std::filesystem::path GameBinary() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return self.parent_path().parent_path() / "salvo";
}

// Runs the game once with --startup-stamp; milliseconds from the spawn to the first frame, or < 0.
double StartOnce(const std::filesystem::path& binary, bool headless, const std::vector<std::string>& env) {
    const auto dataDir = BenchPath("startup");
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {binary.string(), "--startup-stamp", "--data-dir", dataDir.string()};
    if (headless) args.insert(args.begin() + 1, "--headless");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    for (const std::string& e : env) envStrings.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const auto start = SteadyClock::now();
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    const size_t at = text.find("first-frame-ns ");
    if (spawned != 0 || at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const long long stamp = std::strtoll(text.c_str() + at + 15, nullptr, 10);
    const long long begun = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return static_cast<double>(stamp - begun) / 1e6;
}

StartupFigures MeasureStartup(bool headless, int runs) {
    StartupFigures f;
    const auto binary = GameBinary();
    std::vector<std::string> env;
    if (headless) {
        f.driver = "headless";
    } else if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        f.driver = std::getenv("DISPLAY") ? "x11" : "wayland";
        env.emplace_back("SDL_AUDIODRIVER=dummy");
    } else {
        f.driver = "dummy (no display: SDL_VIDEODRIVER=dummy)";
        env.emplace_back("SDL_VIDEODRIVER=dummy");
        env.emplace_back("SDL_AUDIODRIVER=dummy");
    }
    std::vector<double> times;
    StartOnce(binary, headless, env);  // warms the file cache
    for (int i = 0; i < runs; ++i) {
        const double ms = StartOnce(binary, headless, env);
        if (ms < 0) {
            std::fprintf(stderr, "play_bench: %s did not report its first frame\n", binary.c_str());
            return f;
        }
        times.push_back(ms);
    }
    f.ok = true;
    f.medianMs = Median(times);
    f.minMs = *std::min_element(times.begin(), times.end());
    std::filesystem::remove_all(BenchPath("startup"));
    return f;
}

const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace

int main(int argc, char** argv) {
    int games = 3;
    int startupRuns = 10;
    std::string jsonPath;
    std::string windowOnly;
    bool volleyOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--games" && i + 1 < argc)
            games = std::max(1, std::atoi(argv[++i]));
        else if (a == "--startup-runs" && i + 1 < argc)
            startupRuns = std::max(1, std::atoi(argv[++i]));
        else if (a == "--json" && i + 1 < argc)
            jsonPath = argv[++i];
        else if (a == "--window-only" && i + 1 < argc)
            windowOnly = argv[++i];
        else if (a == "--volley-only")
            volleyOnly = true;
        else {
            std::fprintf(stderr,
                         "usage: play_bench [--games N] [--startup-runs N] [--json FILE] [--window-only FILE] "
                         "[--volley-only]\n");
            return 2;
        }
    }
    Debug::SetQuiet(true);
    if (!windowOnly.empty()) return MeasureWindowHere(windowOnly);

    const VolleyFigures volley = MeasureVolley();
    if (volleyOnly) {
        std::printf(
            "play_bench: %d balls in flight under %d blocks; frame median %.1f us, with the draw list %.1f us, raw "
            "%.1f us\n",
            volley.ballsInFlight, volley.blocks, volley.frameMedian, volley.listFrameMedian, volley.rawMedian);
        std::printf("  ratio %.3f (repetitions %.3f..%.3f); with the draw list %.3f (%.3f..%.3f)\n", volley.ratio,
                    volley.ratioLow, volley.ratioHigh, volley.listRatio, volley.listRatioLow, volley.listRatioHigh);
        std::printf("  allocations per frame x1 %.4f, x4 %.4f\n", volley.allocsPerFrame, volley.allocsPerFrameX4);
        return volley.ok ? 0 : 1;
    }
    const WindowFigures shown = MeasureWindow();
    const PlayFigures play = MeasureAutoplay(games);
    const StartupFigures headless = MeasureStartup(true, startupRuns);
    const StartupFigures window = MeasureStartup(false, startupRuns);

    const double simSpeed = play.wallSeconds > 0 ? play.gameSeconds / play.wallSeconds : 0.0;
    auto listed = [](const std::vector<double>& values) {
        std::string text;
        for (const double r : values) {
            char one[16];
            std::snprintf(one, sizeof one, "%s%.3f", text.empty() ? "" : " ", r);
            text += one;
        }
        return text;
    };
    const std::string repetitions = listed(volley.ratioRepetitions);
    const std::string listRepetitions = listed(volley.listRatioRepetitions);

    std::printf(
        "play_bench: %d balls in flight under %d blocks (%d full rows), fixed step %.5f s; ratio: %d repetitions of "
        "%d pairs of %d raw + %d full frames without and %d with the draw list from the same world state\n",
        volley.ballsInFlight, volley.blocks, kRows, Time::fixedDeltaTime(), kRepetitions, kPairs, kPairFrames,
        kPairFrames, kPairFrames);
    std::printf("  %-52s %14s %12s   %s\n", "figure", "value", "goal", "");
    std::printf("  %-52s %11.1f us %12s\n", "headless full frame, median", volley.frameMedian, "");
    std::printf("  %-52s %11.1f us %12s\n", "headless full frame, p99", volley.frameP99, "");
    std::printf("  %-52s %11.1f us %12s\n", "headless frame building the draw list, median", volley.listFrameMedian,
                "");
    std::printf("  %-52s %11.1f us %12s\n", "raw Box2D step of the same world, median", volley.rawMedian, "");
    std::printf("  %-52s %11.1f us %12s\n", "raw Box2D step of the same world, p99", volley.rawP99, "");
    std::printf("  %-52s %14.3f %12s   %s\n", "ratio full / raw, no draw list (median of pairs)", volley.ratio,
                "<= 1.10", Verdict(volley.ratio <= kRatioGoal));
    std::printf("  %-52s %6.3f..%-6.3f %12s   (%s)\n", "  spread over the repetitions' medians", volley.ratioLow,
                volley.ratioHigh, "", repetitions.c_str());
    std::printf("  %-52s %14.3f %12s\n", "ratio with the draw list built / raw", volley.listRatio, "(reported)");
    std::printf("  %-52s %6.3f..%-6.3f %12s   (%s)\n", "  spread over the repetitions' medians", volley.listRatioLow,
                volley.listRatioHigh, "", listRepetitions.c_str());
    std::printf("  %-52s %14.4f %12s   %s\n", "heap allocations per frame, x1", volley.allocsPerFrame, "0",
                Verdict(volley.allocsPerFrame == 0.0));
    std::printf("  %-52s %14.4f %12s   %s\n", "heap allocations per frame, x4", volley.allocsPerFrameX4, "0",
                Verdict(volley.allocsPerFrameX4 == 0.0));
    for (const WindowFigure* w : {&shown.small, &shown.large, &shown.fast}) {
        char name[96];
        std::snprintf(name, sizeof name, "window %dx%d, %d balls x%d, frame median", w->width, w->height, w->balls,
                      w->speed);
        std::printf("  %-52s %11.2f ms %12s\n", name, w->medianMs, "");
        std::snprintf(name, sizeof name, "window %dx%d, %d balls x%d, frame p99", w->width, w->height, w->balls,
                      w->speed);
        const bool goal = w != &shown.large;
        std::printf("  %-52s %11.2f ms %12s   %s\n", name, w->p99Ms, goal ? "<= 16.7 ms" : "(reported)",
                    goal ? Verdict(w->ok && w->p99Ms <= kWindowP99GoalMs) : (w->ok ? "" : "FAILED"));
    }
    std::printf("  %-52s %14.0f %12s   %s\n", "game s per wall s, autoplayed games", simSpeed, ">= 400",
                Verdict(simSpeed >= kSimGoal));
    std::printf("  %-52s %11.1f MB %12s   %s\n", "peak resident memory during the volley", volley.peakMb, "< 150 MB",
                Verdict(volley.peakMb < kMemoryGoalMb));
    std::printf("  %-52s %11.1f ms %12s   %s\n", "start-up to first frame, headless (median)", headless.medianMs,
                "< 150 ms", Verdict(headless.ok && headless.medianMs < kStartupGoalMs));
    std::printf("  %-52s %11.1f ms %12s   (%s)\n", "start-up to first frame, window (median)", window.medianMs, "",
                window.driver.c_str());
    std::printf("  window: %s, renderer %s, vsync off; draw calls per frame %d / %d / %d\n", shown.display.c_str(),
                shown.renderer.c_str(), shown.small.drawCalls, shown.large.drawCalls, shown.fast.drawCalls);
    std::printf(
        "  block hits in the measured frames: %ld; autoplay: %d games, mean turn %.1f, %.0f game s in %.1f wall s\n",
        volley.blockHits, play.games, play.meanTurn, play.gameSeconds, play.wallSeconds);

    char json[4096];
    std::snprintf(
        json, sizeof json,
        "{\"volley\": {\"balls_in_flight\": %d, \"blocks\": %d, \"frame_median_us\": %.1f, "
        "\"frame_p99_us\": %.1f, \"raw_median_us\": %.1f, \"raw_p99_us\": %.1f, \"ratio\": %.3f, \"ratio_low\": %.3f, "
        "\"ratio_high\": %.3f, \"ratio_goal\": %.2f, \"list_frame_median_us\": %.1f, \"list_ratio\": %.3f, "
        "\"list_ratio_low\": %.3f, \"list_ratio_high\": %.3f, \"allocs_per_frame\": %.2f, \"allocs_per_frame_x4\": "
        "%.2f, "
        "\"peak_rss_mb\": %.1f, \"block_hits\": %ld}, "
        "\"window\": {\"renderer\": \"%s\", \"display\": \"%s\", \"w540_1000_median_ms\": %.2f, "
        "\"w540_1000_p99_ms\": %.2f, \"w1080_1000_median_ms\": %.2f, \"w1080_1000_p99_ms\": %.2f, "
        "\"w540_250_x4_median_ms\": %.2f, \"w540_250_x4_p99_ms\": %.2f, \"p99_goal_ms\": %.1f}, "
        "\"autoplay\": {\"games\": %d, \"mean_turn\": %.1f, \"game_seconds\": %.1f, \"wall_seconds\": %.2f, "
        "\"game_seconds_per_wall_second\": %.1f}, "
        "\"startup\": {\"headless_median_ms\": %.1f, \"headless_min_ms\": %.1f, \"window_median_ms\": %.1f, "
        "\"window_min_ms\": %.1f, \"window_driver\": \"%s\", \"runs\": %d}}",
        volley.ballsInFlight, volley.blocks, volley.frameMedian, volley.frameP99, volley.rawMedian, volley.rawP99,
        volley.ratio, volley.ratioLow, volley.ratioHigh, kRatioGoal, volley.listFrameMedian, volley.listRatio,
        volley.listRatioLow, volley.listRatioHigh, volley.allocsPerFrame, volley.allocsPerFrameX4, volley.peakMb,
        volley.blockHits, shown.renderer.c_str(), shown.display.c_str(), shown.small.medianMs, shown.small.p99Ms,
        shown.large.medianMs, shown.large.p99Ms, shown.fast.medianMs, shown.fast.p99Ms, kWindowP99GoalMs, play.games,
        play.meanTurn, play.gameSeconds, play.wallSeconds, simSpeed, headless.medianMs, headless.minMs, window.medianMs,
        window.minMs, window.driver.c_str(), startupRuns);
    std::printf("%s\n", json);
    if (!jsonPath.empty()) std::ofstream(jsonPath) << json << "\n";
    const bool ok = volley.ok && shown.ok && play.ok && headless.ok && window.ok;
    if (!volley.ok)
        std::fprintf(stderr, "play_bench: only %d of %d balls were in flight\n", volley.ballsInFlight, kBalls);
    return ok ? 0 : 1;
}
