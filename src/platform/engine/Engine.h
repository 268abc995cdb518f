#pragma once
// The engine: owns the frame loop and starts and stops every service, handing each the part
// of the options it needs; nothing below this folder reads the options.
//
// Frame order: input events -> fixed steps (FixedUpdate, tweens on the physics clock, physics
// step, then contact and trigger callbacks) -> Update -> routines -> tweens -> LateUpdate -> end-of-frame
// destruction -> scene loads -> render -> audio -> local services.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/services/Catalogue.h"

struct EngineOptions {
    bool headless = false;          // no window, silent recording mixer, offscreen frames
    uint32_t seed = 0;              // random seed; 0 picks one from the clock
    std::filesystem::path dataDir;  // profile folder; empty: the user's data folder
    bool profileInMemory = false;   // an empty profile in memory that keeps nothing (a replay); dataDir unused
    int screenWidth = 540;          // window or offscreen frame size in pixels
    int screenHeight = 960;
    std::filesystem::path assetDir;  // generated art and sound; empty: the build's folder
    std::string appName = "app";     // names the log, the data folder and the environment overrides
    int reservedTweens = 256;        // tween slots taken at start, so a busy frame never allocates
    ServiceCatalogue catalogue;      // products, leaderboards and achievements the local providers show
    // Headless only: build every frame's draw list (tests read it); false builds one only for a
    // screenshot, as a soak or benchmark that nobody watches needs.
    bool drawListEveryFrame = true;
};

class Engine {
public:
    // Starts every service; false (with an error logged) when the window or renderer fails.
    static bool Init(const EngineOptions& options);
    // Runs one frame of realSeconds in the order above. While catching up it runs frames of
    // 1/60 s back to back instead, undrawn and with one-shot sounds silent, for up to 50 ms of
    // wall time (fewer when the catch-up ends), and then draws once.
    static void Frame(float realSeconds);
    // Starts or ends catching up: the game fast-forwards (a run rebuilt from its record)
    // behind whatever overlay it shows, and the back key goes unheard meanwhile.
    static void CatchUp(bool value);
    // True while catching up.
    static bool catchingUp();
    // Window loop: frames at the target frame rate until quit is asked for.
    static int Run();
    // The next frame of Run counts its time from now: a page whose loop stood still (a phone
    // held sideways) goes on where it was instead of skipping ahead.
    static void RestartFrameClock();
    // Stops every service and destroys every scene.
    static void Shutdown();

    // True when started without a window.
    static bool headless();
    // The options of the last Init.
    static const EngineOptions& options();
    // Asks the window loop to end after this frame (also the back key on the last screen).
    static void Quit();
    // True once Quit was asked for (cleared by the next Init).
    static bool quitRequested();

private:
    // One frame without drawing: input, steps, updates, routines, tweens, destruction, loads.
    static void RunFrame(float realSeconds);
};
