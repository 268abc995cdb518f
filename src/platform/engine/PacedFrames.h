#pragma once
// Engine frames in real time at 60 a second, for loops that drive the engine themselves (a
// watched replay, the watched autoplayer) instead of Engine::Run.

#include <chrono>

class PacedFrames {
public:
    PacedFrames();

    // Runs one engine frame of the real time since the previous one (1/60 s the first time),
    // then sleeps out what is left of 1/60 s.
    void Frame();

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_;
    float realSeconds_;
};
