#pragma once
// A picture the renderer can sample. Pixels are loaded from the asset folder (or built in
// memory) and uploaded to the renderer the first time a frame is rasterised, so a headless
// frame that writes no picture never touches the GPU side.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

class Texture {
public:
    // Takes ownership of pixels (RGBA); a non-empty sourcePath lets the pixels be dropped after upload.
    Texture(std::string textureName, SDL_Surface* pixels, std::string sourcePath);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    const std::string& name() const { return name_; }
    // Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    // The texture on the given renderer, uploading (or re-uploading changed pixels) first.
    SDL_Texture* Bind(SDL_Renderer* renderer) const;
    // Drops the renderer-side copy (renderer going away); pixels come back from file or memory.
    void ReleaseDeviceCopy() const;
    // Pixels kept in memory (font atlases), or null once uploaded for file-backed textures.
    SDL_Surface* pixels() const { return pixels_; }
    // Marks in-memory pixels as changed so the next Bind uploads them (a region, in pixels, or all).
    void MarkDirty() { MarkDirty(0, 0, width_, height_); }
    void MarkDirty(int x, int y, int w, int h);
    // Mean colour of a region's pixels (x, y top-left, pixels), each weighted by its alpha;
    // alpha 1. Reads the file again when the pixels were dropped after upload. White when
    // nothing in the region is opaque or the pixels cannot be read.
    Color MeanColor(const Rect& region) const;

    // Cached by name from Sprites/<name>.png; logs once and returns the white fallback when missing.
    static Texture* Load(std::string_view name);
    // A picture read from a PNG file, or null when it cannot be read or claims more than
    // kMaxSide pixels on a side (refused before decoding, with a warning naming file and size).
    static std::unique_ptr<Texture> FromFile(std::string textureName, const std::filesystem::path& path);
    // The plain white 8x8 picture used for missing art and untextured shapes.
    static Texture* White();
    // Keeps a texture made in memory (font atlas); it keeps its pixels for later changes.
    static Texture* Adopt(std::unique_ptr<Texture> texture);
    // Drops every renderer-side copy (renderer shutdown or rebuild).
    static void ReleaseAllDeviceCopies();
    // Full path of Sprites/<name>.png in the asset folder.
    static std::filesystem::path SpritePath(std::string_view name);

    // Widest and tallest picture accepted from a file, in pixels.
    static constexpr uint32_t kMaxSide = 8192;

private:
    std::string name_;
    std::string path_;  // empty for in-memory textures
    int width_ = 0;
    int height_ = 0;
    bool keepPixels_ = false;
    mutable SDL_Surface* pixels_ = nullptr;
    mutable SDL_Texture* device_ = nullptr;
    mutable SDL_Renderer* deviceOwner_ = nullptr;
    mutable bool dirty_ = true;
    mutable int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;  // region to upload
};
