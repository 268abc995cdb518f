/*
 * Loads pictures into RGBA surfaces and uploads them to the renderer when they are first bound.
 * Load caches textures by name in a registry, which also owns the white fallback and the textures
 * passed to Adopt. Bind creates the device copy, uploads the whole picture or just the region
 * reported to MarkDirty, and then frees the pixels of textures that can be read again from their
 * file. Losing a device copy is therefore recoverable: the next Bind reloads and uploads.
 */
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace {

struct Registry {
    // A null entry records a name that failed to load. Textures are held by pointer, so addresses
    // already handed out stay valid as the containers grow.
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> byName;
    std::vector<std::unique_ptr<Texture>> adopted;
    std::unique_ptr<Texture> white;
};

Registry& Textures() {
    static Registry registry;
    return registry;
}

bool imageReady = false;

// Takes ownership of s: the result is either s itself or a converted copy with s freed, and null
// if the conversion fails. On little-endian machines this format is R, G, B, A in memory, the
// order the byte access below relies on.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ABGR8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

// Fully transparent texels take the colour of their visible neighbours. Linear filtering
// blends a transparent texel's colour into the edge; black there would draw a dark fringe.
void BleedEdges(SDL_Surface* s) {
    const int w = s->w, h = s->h;
    auto* px = static_cast<uint8_t*>(s->pixels);
    const int pitch = s->pitch;
    std::vector<uint8_t> copy(static_cast<size_t>(pitch) * static_cast<size_t>(h));
    std::copy(px, px + copy.size(), copy.begin());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px + y * pitch + x * 4;
            // Only fully transparent texels are rewritten, and their alpha stays 0, so the picture
            // looks the same apart from filtering at its edges.
            if (p[3] != 0) continue;
            int r = 0, g = 0, b = 0, weight = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= w) continue;
                    const uint8_t* q = copy.data() + yy * pitch + xx * 4;
                    if (q[3] == 0) continue;
                    r += q[0] * q[3];
                    g += q[1] * q[3];
                    b += q[2] * q[3];
                    weight += q[3];
                }
            }
            // No visible neighbour within one texel, so there is no colour to take and nothing to
            // divide by.
            if (weight == 0) continue;
            // Average weighted by alpha: reds of 200 at alpha 255 and 100 at alpha 85 give (51000
            // + 8500) / 340 = 175.
            p[0] = static_cast<uint8_t>(r / weight);
            p[1] = static_cast<uint8_t>(g / weight);
            p[2] = static_cast<uint8_t>(b / weight);
        }
    }
}

struct PixelSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// The width and height a PNG file's header claims, or none when the file is not a PNG; leaves
// the file at its start.
std::optional<PixelSize> PngHeaderSize(SDL_RWops* file) {
    std::array<unsigned char, 24> head{};
    const bool whole = SDL_RWread(file, head.data(), 1, head.size()) == head.size();
    SDL_RWseek(file, 0, RW_SEEK_SET);
    // Too short to hold the header. LoadPixels reads an empty result as "no size to check" and
    // still passes the file to the decoder.
    if (!whole) return std::nullopt;
    static constexpr std::array<unsigned char, 16> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
    // Reads a big-endian 32-bit number: bytes 0, 0, 2, 0 make 512.
    const auto word = [&](size_t at) {
        return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
               static_cast<uint32_t>(head[at + 2]) << 8 | static_cast<uint32_t>(head[at + 3]);
    };
    return PixelSize{word(16), word(20)};
}

// Returns a surface the caller must free, or null when the file cannot be opened, is refused or
// fails to decode.
SDL_Surface* LoadPixels(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // Decoding allocates what the header claims, so a picture claiming a huge size is refused unread.
    if (const auto size = file ? PngHeaderSize(file) : std::nullopt;
        size && (size->width > Texture::kMaxSide || size->height > Texture::kMaxSide)) {
        // The decoder never gets this file, so it has to be closed here.
        SDL_RWclose(file);
        Debug::LogWarning("Picture refused: " + path + " claims " + std::to_string(size->width) + "x" +
                          std::to_string(size->height) + " pixels, more than " + std::to_string(Texture::kMaxSide) +
                          "x" + std::to_string(Texture::kMaxSide));
        return nullptr;
    }
    if (!imageReady) {
        IMG_Init(IMG_INIT_PNG);
        imageReady = true;
    }
    if (!file) return nullptr;
    // Typed by the extension, as IMG_Load does; the decoder closes the file.
    const size_t dot = path.rfind('.');
    const char* type = dot == std::string::npos ? nullptr : path.c_str() + dot + 1;
    SDL_Surface* s = ToRgba(IMG_LoadTyped_RW(file, 1, type));
    if (!s) return nullptr;
    // SDL allows direct access to the pixels of some surfaces only while they are locked.
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    BleedEdges(s);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return s;
}

SDL_Surface* WhitePixels() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    if (s) SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    return s;
}

}  // namespace

// Takes ownership of pixels. An empty sourcePath means they cannot be read again, so they are kept
// after the upload. The size is copied because it must outlive the surface.
Texture::Texture(std::string textureName, SDL_Surface* pixels, std::string sourcePath)
    : name_(std::move(textureName)), path_(std::move(sourcePath)), keepPixels_(path_.empty()), pixels_(pixels) {
    if (pixels_) {
        width_ = pixels_->w;
        height_ = pixels_->h;
    }
}

Texture::~Texture() {
    // Device copies die with their renderer; only pixels are ours to free here.
    if (pixels_) SDL_FreeSurface(pixels_);
}

// Returns the device copy for this renderer, bringing it up to date first. Null means there is no
// renderer, no pixels or no device texture; since nothing is marked as done in those cases, the
// next call tries again.
SDL_Texture* Texture::Bind(SDL_Renderer* renderer) const {
    if (!renderer) return nullptr;
    // A device texture can only be used with the renderer that created it.
    if (device_ && deviceOwner_ != renderer) ReleaseDeviceCopy();
    if (device_ && !dirty_) return device_;
    // The pixels of a file-backed texture are freed after each upload, so another upload has to
    // decode the file again.
    if (!pixels_ && !path_.empty()) pixels_ = LoadPixels(path_);
    if (!pixels_) return nullptr;
    if (!device_) {
        device_ =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pixels_->w, pixels_->h);
        if (!device_) {
            Debug::LogError(std::string("Texture upload failed: ") + name_ + ": " + SDL_GetError());
            return nullptr;
        }
        deviceOwner_ = renderer;
        dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;  // a new copy takes every texel
        SDL_SetTextureBlendMode(device_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(device_, SDL_ScaleModeLinear);
    }
    // An empty region stands for the whole picture, which is why a new copy clears it above.
    const bool fresh = dirtyX1_ <= dirtyX0_ || dirtyY1_ <= dirtyY0_;
    if (fresh) {
        SDL_UpdateTexture(device_, nullptr, pixels_->pixels, pixels_->pitch);
    } else {
        // Only the changed region: a glyph added to a 2048x2048 atlas page is a few hundred texels.
        const SDL_Rect r{dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_, dirtyY1_ - dirtyY0_};
        // Address of the region's first texel, at 4 bytes each: x 10, y 2 with a pitch of 8192
        // starts at byte 16424. The pitch remains that of the full surface.
        const auto* first = static_cast<const uint8_t*>(pixels_->pixels) + r.y * pixels_->pitch + r.x * 4;
        SDL_UpdateTexture(device_, &r, first, pixels_->pitch);
    }
    dirty_ = false;
    dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
    if (!keepPixels_) {
        SDL_FreeSurface(pixels_);
        pixels_ = nullptr;
    }
    return device_;
}

void Texture::MarkDirty(int x, int y, int w, int h) {
    // The far edges are computed before x and y are clamped, otherwise the region would grow: x =
    // -4 with w = 10 covers 0 to 6, not 0 to 10.
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    x = std::max(0, x);
    y = std::max(0, y);
    if (x1 <= x || y1 <= y) return;
    // Several changes before the next Bind merge into one bounding box, so columns 0 to 6 and 20
    // to 30 upload as 0 to 30.
    if (!dirty_) {
        dirtyX0_ = x;
        dirtyY0_ = y;
        dirtyX1_ = x1;
        dirtyY1_ = y1;
    } else if (dirtyX1_ > dirtyX0_ && dirtyY1_ > dirtyY0_) {
        // Grow the region; an empty one while dirty already stands for every texel.
        dirtyX0_ = std::min(dirtyX0_, x);
        dirtyY0_ = std::min(dirtyY0_, y);
        dirtyX1_ = std::max(dirtyX1_, x1);
        dirtyY1_ = std::max(dirtyY1_, y1);
    }
    dirty_ = true;
}

Color Texture::MeanColor(const Rect& region) const {
    // Pixels already freed are decoded into a temporary surface, released below; pixels_ stays as
    // it was, so each such call reads the file again.
    SDL_Surface* read = pixels_ ? nullptr : (path_.empty() ? nullptr : LoadPixels(path_));
    const SDL_Surface* s = pixels_ ? pixels_ : read;
    if (!s) return Color::white();
    const int x0 = std::clamp(static_cast<int>(region.x), 0, s->w);
    const int y0 = std::clamp(static_cast<int>(region.y), 0, s->h);
    // The lower limit is x0, so a region outside the picture becomes empty and ends up white.
    const int x1 = std::clamp(static_cast<int>(region.x + region.width), x0, s->w);
    const int y1 = std::clamp(static_cast<int>(region.y + region.height), y0, s->h);
    double r = 0.0, g = 0.0, b = 0.0, weight = 0.0;
    for (int y = y0; y < y1; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = row + x * 4;  // RGBA bytes
            const double a = p[3];
            r += p[0] * a;
            g += p[1] * a;
            b += p[2] * a;
            weight += a;
        }
    }
    if (read) SDL_FreeSurface(read);
    if (weight <= 0.0) return Color::white();
    // Divides by the total alpha and by 255 at once. Red 255 at alpha 255 and red 0 at alpha 85
    // give 65025 / (255 * 340) = 0.75.
    const double k = 1.0 / (255.0 * weight);
    return {static_cast<float>(r * k), static_cast<float>(g * k), static_cast<float>(b * k), 1.0f};
}

// The renderer that owns the copy must still exist: SDL destroys a renderer's textures along with
// it, and destroying one again is invalid.
void Texture::ReleaseDeviceCopy() const {
    if (device_) SDL_DestroyTexture(device_);
    device_ = nullptr;
    deviceOwner_ = nullptr;
    dirty_ = true;
}

std::filesystem::path Texture::SpritePath(std::string_view name) {
    return Resources::AssetPath("Sprites/" + std::string(name) + ".png");
}

Texture* Texture::Load(std::string_view name) {
    Registry& r = Textures();
    // A name that failed before gets the white texture straight away, without reading the disk or
    // logging again.
    if (auto it = r.byName.find(name); it != r.byName.end()) return it->second ? it->second.get() : White();
    const std::filesystem::path path = SpritePath(name);
    std::unique_ptr<Texture> texture = FromFile(std::string(name), path);
    if (!texture) {
        std::error_code ignored;
        // The error_code form does not throw; the result only chooses between the two warnings.
        const bool present = std::filesystem::exists(path, ignored);
        Debug::LogWarning((present ? "Sprite not loaded: " : "Sprite not found: ") + std::string(name));
        r.byName.emplace(std::string(name), nullptr);
        return White();
    }
    Texture* raw = texture.get();
    r.byName.emplace(std::string(name), std::move(texture));
    return raw;
}

std::unique_ptr<Texture> Texture::FromFile(std::string textureName, const std::filesystem::path& path) {
    // The picture is decoded right away, so a failure shows here and not at the first Bind.
    SDL_Surface* pixels = LoadPixels(path.string());
    if (!pixels) return nullptr;
    // The size is known now; the pixels are reloaded only if a renderer rebuild drops the upload.
    return std::make_unique<Texture>(std::move(textureName), pixels, path.string());
}

Texture* Texture::White() {
    Registry& r = Textures();
    // Created without a path, so it keeps its pixels for later uploads.
    if (!r.white) r.white = std::make_unique<Texture>("white_fallback", WhitePixels(), std::string());
    return r.white.get();
}

// The registry owns the texture from here on, and ReleaseAllDeviceCopies reaches it. The argument
// must not be null, because that loop does not check.
Texture* Texture::Adopt(std::unique_ptr<Texture> texture) {
    Registry& r = Textures();
    r.adopted.push_back(std::move(texture));
    return r.adopted.back().get();
}

// Call before destroying the renderer. Textures and the pointers to them stay valid, and each one
// uploads again at its next Bind.
void Texture::ReleaseAllDeviceCopies() {
    Registry& r = Textures();
    for (auto& [name, t] : r.byName)
        if (t) t->ReleaseDeviceCopy();
    for (auto& t : r.adopted) t->ReleaseDeviceCopy();
    if (r.white) r.white->ReleaseDeviceCopy();
}
