// No window: a software renderer drawing into an offscreen picture of the screen's size.
// It needs no video device, so tests run it with the dummy video driver.

#include "platform/backends/headless/HeadlessRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

namespace {

class HeadlessRenderBackend final : public RenderBackend {
public:
    ~HeadlessRenderBackend() override { Destroy(); }

    bool Create(int width, int height) override { return Build(width, height); }

    SDL_Renderer* renderer() const override { return renderer_; }
    bool presentsEveryFrame() const override { return false; }

    void BeginFrame() override {
        if (surface_ && (surface_->w != Screen::width() || surface_->h != Screen::height())) {
            // The software renderer is tied to its surface: a new size needs a new pair.
            Texture::ReleaseAllDeviceCopies();
            Destroy();
            Build(Screen::width(), Screen::height());
        }
    }

    void Present() override {
        if (renderer_) SDL_RenderFlush(renderer_);
    }

    bool SavePng(const std::string& path) override {
        if (!renderer_ || !surface_) return false;
        SDL_RenderFlush(renderer_);
        return IMG_SavePNG(surface_, path.c_str()) == 0;
    }

private:
    bool Build(int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            Debug::LogError(std::string("Offscreen frame creation failed: ") + SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            Debug::LogError(std::string("Software renderer creation failed: ") + SDL_GetError());
            return false;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }

    void Destroy() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessRenderBackend>(); }
