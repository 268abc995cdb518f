// A resizable, high-density aware window with an accelerated, vsynced renderer (software
// when no accelerated one can be made).

#include "platform/backends/sdl/WindowRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace {

// Create opens video, window and renderer in turn; BeginFrame then fits a frame of fixed shape
// into the drawable and tells Screen its size and place. A Create that fails part way leaves what
// it made in the members for the destructor.
class WindowRenderBackend final : public RenderBackend {
public:
    // Releases in reverse order of creation, as the renderer depends on the window and both on the
    // video subsystem.
    ~WindowRenderBackend() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Create(int width, int height) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Debug::LogError(std::string("Video start failed: ") + SDL_GetError());
            return false;
        }
        videoStarted_ = true;
        // SDL reads this hint when a texture is created, so it has to be set before any is made.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_ = SDL_CreateWindow("Salvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            Debug::LogError(std::string("Window creation failed: ") + SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            Debug::LogWarning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            Debug::LogError(std::string("Renderer creation failed: ") + SDL_GetError());
            return false;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // The loop leans on the present waiting for the display; say when it cannot.
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer_, &info) == 0)
            Debug::Log(std::string("Renderer ") + info.name +
                       ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", waits for vertical sync" : ", no vertical sync"));
        // Fixes the shape for the life of the window: 1080 x 1920 gives 0.5625. A size that is not
        // positive keeps the default and avoids dividing by zero.
        if (width > 0 && height > 0) frameAspect_ = static_cast<float>(width) / static_cast<float>(height);
        float ddpi = 0.0f;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
            Screen::SetDpi(ddpi);
        // Gives Screen its size before Create returns; it needs the renderer and frameAspect_ from
        // above.
        BeginFrame();
        return true;
    }

    SDL_Renderer* renderer() const override { return renderer_; }
    SDL_Window* window() const override { return window_; }
    bool presentsEveryFrame() const override { return true; }

    void BeginFrame() override {
        // The drawable size is the truth in pixels; window events report points.
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_GetWindowSize(window_, &pw, &ph);
        // A window 540 points wide with 1080 pixels across gives 2.
        if (pw > 0) Screen::SetPixelsPerPoint(static_cast<float>(w) / static_cast<float>(pw));
        // An empty drawable leaves the last viewport and Screen size in place.
        if (w <= 0 || h <= 0) return;
        // The frame keeps the shape the window was opened with; a resized window shows bars.
        const SDL_Rect frame = FitFrame(w, h);
        // From here on drawing coordinates start at the frame's corner, not the window's, and
        // drawing is clipped to the frame.
        SDL_RenderSetViewport(renderer_, &frame);
        Screen::SetFrameInWindow({static_cast<float>(frame.x), static_cast<float>(frame.y), static_cast<float>(frame.w),
                                  static_cast<float>(frame.h)});
        Screen::SetSize(frame.w, frame.h);
    }

    void Present() override { SDL_RenderPresent(renderer_); }

    bool SavePng(const std::string& path) override {
        // Reads the viewport, which is the frame without its bars.
        const int w = Screen::width(), h = Screen::height();
        // BeginFrame gave Screen the viewport's size, so the read below fills this surface
        // exactly.
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) return false;
        // SDL does not promise to keep drawn pixels across a present, so a shot has to be taken
        // before Present.
        bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
        ok = ok && IMG_SavePNG(shot, path.c_str()) == 0;
        SDL_FreeSurface(shot);
        return ok;
    }

private:
    // The largest rectangle of the frame's shape centred in a drawable of w x h pixels.
    SDL_Rect FitFrame(int w, int h) const {
        int fw = w, fh = h;
        // A drawable too wide for the shape keeps its height: at 0.5625, 1000 x 1600 gives a frame
        // of 900 x 1600. Otherwise the width is kept: 900 x 2000 also gives 900 x 1600. The floor
        // of 1 stops a very thin drawable from rounding to an empty frame.
        if (static_cast<float>(w) > static_cast<float>(h) * frameAspect_)
            fw = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * frameAspect_)));
        else
            fh = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / frameAspect_)));
        // Halves the spare pixels: 1000 - 900 puts the frame at x = 50. An odd pixel left over
        // goes to the right or bottom bar.
        return {(w - fw) / 2, (h - fh) / 2, fw, fh};
    }

    // Width over height.
    float frameAspect_ = 9.0f / 16.0f;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeWindowBackend() { return std::make_unique<WindowRenderBackend>(); }
