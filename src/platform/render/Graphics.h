#pragma once
// The drawing service. Each frame it builds one draw list: every camera (by depth) clears to
// its colour and draws its renderers (by sorting order, then creation order), then the UI
// overlay drawer, then top drawers registered by services. The window presents a frame when its
// draw list differs from the last one shown, and otherwise only at a low rate (a still screen
// costs almost nothing), or every frame while DrawEveryFrame asks for it; the headless backend
// rasterises only when a screenshot is pending.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Window;

namespace Graphics {

// Starts drawing through backend on a frame of width x height pixels, building the draw list
// every frame or not (see SetHeadlessDrawList); false (logged) when the backend cannot start.
bool Init(std::unique_ptr<RenderBackend> backend, int width, int height, bool drawListEveryFrame);
// Builds this frame's draw list and rasterises/presents it as the backend requires.
void RenderFrame();
// Whether a headless frame builds the draw list for tests to read (EngineOptions::drawListEveryFrame);
// a window builds it every frame regardless.
void SetHeadlessDrawList(bool everyFrame);
// Fits the frame to the window's current size at once (window resize); false without a backend.
bool FollowWindow();
// Releases the renderer, the window and every device texture.
void Shutdown();
bool initialized();

// The list being filled during RenderFrame (and kept until the next one).
DrawList& CurrentDrawList();
// Draws the UI canvases after the world pass; one drawer, replaced by each call.
void SetOverlayDrawer(std::function<void(DrawList&)> drawer);
// Adds a drawer above the UI (higher order drawn later); returns an id for RemoveTopDrawer.
int AddTopDrawer(int order, std::function<void(DrawList&)> drawer);
void RemoveTopDrawer(int id);

// The next RenderFrame rasterises and writes a PNG to path, logging "Screenshot written: <path>".
void RequestScreenshot(const std::filesystem::path& path);
bool screenshotPending();
// Background used when no camera draws.
void ClearColor(Color color);

// Renderer and window handles for other services (null headless / before Init).
SDL_Renderer* renderer();
SDL_Window* window();
// Batches rasterised in the last rasterised frame (one SDL_RenderGeometry each).
int lastDrawCalls();

// While on, the window presents every frame, changed or not (play); off by default and after Init.
void DrawEveryFrame(bool on);
// Frames the window presented, and frames it left on screen because nothing changed, since Init.
int framesPresented();
int framesUnchanged();
// True when the last frame left the screen as it was: nothing moves, so the loop may rest.
bool lastFrameUnchanged();
// Seconds a still screen is shown again after, so a window the system lost is never blank for long.
inline constexpr double kStillRedrawSeconds = 0.5;

}  // namespace Graphics
