#pragma once
// Where frames are rasterised: a window (sdl) or an offscreen picture (headless). The drawing
// code is shared; a backend only owns the SDL renderer and its target. The backends live in
// platform/backends and the engine hands one to Graphics::Init.

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Creates the renderer for a frame of width x height pixels; false (logged) on failure.
    virtual bool Create(int width, int height) = 0;
    virtual SDL_Renderer* renderer() const = 0;
    virtual SDL_Window* window() const { return nullptr; }
    // True when every frame is rasterised and shown; false when only screenshots are rasterised.
    virtual bool presentsEveryFrame() const = 0;
    // Follows the screen size before a frame is built (may rebuild the renderer).
    virtual void BeginFrame() = 0;
    // Shows the rasterised frame.
    virtual void Present() = 0;
    // Writes the rasterised frame (before Present) to a PNG file.
    virtual bool SavePng(const std::string& path) = 0;
};
