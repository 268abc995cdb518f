#pragma once
// Frame time. Game time is scaled by timeScale; real time is not.

class Time {
public:
    // Game seconds of the running frame (0 while timeScale is 0).
    static float deltaTime() { return deltaTime_; }
    // Real seconds of the running frame.
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // Game seconds since start.
    static double time() { return time_; }
    // Real seconds since start.
    static double unscaledTime() { return unscaledTime_; }
    // Factor from real to game time; 0 freezes the game.
    static float timeScale() { return timeScale_; }
    static void timeScale(float value) { timeScale_ = value < 0.0f ? 0.0f : value; }
    // Game seconds per physics step.
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void fixedDeltaTime(float value) { fixedDeltaTime_ = value; }
    // Frames run since start.
    static long frameCount() { return frameCount_; }

    // Advances the clocks by one frame of real seconds (engine only).
    static void BeginFrame(float realSeconds);
    // Back to a fresh start (tests).
    static void Reset();

private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline float timeScale_ = 1.0f;
    static inline float fixedDeltaTime_ = 1.0f / 120.0f;
    static inline long frameCount_ = 0;
};
