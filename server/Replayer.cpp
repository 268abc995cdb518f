/*
 * Plays a recorded run through the game engine and carries the result between processes as JSON.
 * ChildMain decodes the record from stdin, hands it to Play and prints the outcome; FromJson is
 * the inverse of ToJson. Play starts the engine, steps it until the replay settles or the bound is
 * passed, and shuts it down again. Refused records and failed starts come back as an outcome with
 * a reason.
 */
#include "Replayer.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <iterator>

#include "field/RunReplay.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/Engine.h"
#include "profile/Data.h"
#include "scenes/Scenes.h"
#include "shell/AppOptions.h"

namespace server {

namespace {

// Indexed by ReplayOutcome::Status, so the order must match the enum; FromJson's loop bound of 5
// must grow with it.
constexpr const char* kStatusNames[] = {"finished", "unfinished", "diverged", "too-long", "failed"};

}  // namespace

std::string ReplayOutcome::ToJson() const {
    const nlohmann::json j = {{"status", kStatusNames[static_cast<int>(status)]},
                              {"reason", reason},
                              {"turn", turn},
                              {"score", score},
                              {"gameSeconds", gameSeconds},
                              {"state", state}};
    return j.dump();
}

ReplayOutcome ReplayOutcome::FromJson(const std::string& line) {
    ReplayOutcome o;
    // With exceptions off, text that is not JSON gives a discarded value, which the is_object test
    // below turns away.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("status") || !j["status"].is_string()) {
        o.reason = "the replay gave no outcome";
        return o;
    }
    const std::string status = j["status"];
    // A status name not in the table leaves o.status at its default, Failed.
    for (int i = 0; i < 5; ++i)
        if (status == kStatusNames[i]) o.status = static_cast<Status>(i);
    o.reason = j.value("reason", "");
    o.turn = j.value("turn", 0);
    o.score = j.value("score", 0);
    o.gameSeconds = j.value("gameSeconds", 0.0);
    o.state = j.value("state", "");
    return o;
}

ReplayOutcome Replayer::Play(RunRecord record, double maxGameSeconds) {
    ReplayOutcome o;
    EngineOptions options = AppOptions();
    options.headless = true;
    options.profileInMemory = true;
    options.drawListEveryFrame = false;
    AppInfo::SetName(options.appName);
    if (!Engine::Init(options)) {
        o.reason = "the simulation did not start";
        return o;
    }
    RegisterScenes();
    RunReplay* replay = RunReplay::Begin(std::move(record));
    if (!replay) {
        Engine::Shutdown();
        o.reason = "the simulation did not start";
        return o;
    }
    SceneManager::LoadScene(std::string(Data::scene_play));
    // The same frames as salvo --replay: the game does not depend on them, the bound does.
    constexpr float kFrame = 1.0f / 60.0f;
    // 21600 game seconds allow 1296000 frames.
    const double maxFrames = maxGameSeconds * 60.0;
    double frames = 0;
    bool tooLong = false;
    while (replay->Result().status == RunReplay::Status::Playing) {
        if (++frames > maxFrames) {
            tooLong = true;
            replay->Leave();
            break;
        }
        Engine::Frame(kFrame);
    }
    // Copied into o here, before the replay's object is destroyed and the engine goes down.
    const RunReplay::Outcome& r = replay->Result();
    o.reason = r.reason;
    o.turn = r.turn;
    o.score = r.score;
    // A replay that reports no time of its own gets the frame count: 90 frames are 1.5 seconds.
    o.gameSeconds = r.gameSeconds > 0 ? r.gameSeconds : frames / 60.0;
    o.state = RunRecord::Hex(r.state.Hash());
    switch (r.status) {
        case RunReplay::Status::Finished: o.status = ReplayOutcome::Status::Finished; break;
        case RunReplay::Status::Unfinished: o.status = ReplayOutcome::Status::Unfinished; break;
        case RunReplay::Status::Diverged: o.status = ReplayOutcome::Status::Diverged; break;
        default: o.status = ReplayOutcome::Status::Failed; break;
    }
    // Comes after the switch so that it replaces whatever status the replay was left with.
    if (tooLong) {
        o.status = ReplayOutcome::Status::TooLong;
        o.reason =
            "the run takes more than " + std::to_string(static_cast<long long>(maxGameSeconds)) + " game seconds";
    }
    Destroy(replay->gameObject());
    Engine::Shutdown();
    return o;
}

int Replayer::ChildMain(double maxGameSeconds) {
    const std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    ReplayOutcome o;
    RunRecord::Read read = RunRecord::Decode(bytes);
    if (!read.record) {
        o.reason = read.refusal;
        o.status = ReplayOutcome::Status::Failed;
    } else {
        o = Play(std::move(*read.record), maxGameSeconds);
    }
    // FromJson takes the JSON alone, so a reader must first strip the word "outcome" and the
    // space.
    std::printf("outcome %s\n", o.ToJson().c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace server
