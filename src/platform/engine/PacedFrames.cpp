/*
 * Passes each engine frame the measured length of the previous pass, sleep included, so game time
 * follows the wall clock even when a frame overruns.
 */
#include "platform/engine/PacedFrames.h"

#include <thread>

#include "platform/engine/Engine.h"

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
}

PacedFrames::PacedFrames() : last_(Clock::now()), realSeconds_(kFrameSeconds) {}

void PacedFrames::Frame() {
    const Clock::time_point frameStart = Clock::now();
    Engine::Frame(realSeconds_);
    const auto target = std::chrono::duration<double>(kFrameSeconds);
    const auto busy = Clock::now() - frameStart;
    if (busy < target) std::this_thread::sleep_for(target - busy);
    // Read after the sleep, so oversleeping counts too.
    const Clock::time_point now = Clock::now();
    realSeconds_ = std::chrono::duration<float>(now - last_).count();
    last_ = now;
}
