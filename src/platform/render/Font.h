#pragma once
// A TrueType font with its glyphs rasterised on demand into atlas pages (2048x2048 textures,
// a new page when one is full). Fonts and glyphs live until the program ends. Glyphs are cached per (codepoint, pixel size); sizes are rounded up to
// a small ladder so tweened text scales reuse a few rasterisations instead of making new ones.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

class Texture;
struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

// One rasterised glyph: metrics in pixels of the raster size it was made at.
struct Glyph {
    const Texture* page = nullptr;  // null for glyphs without pixels (space)
    Rect uv;                        // texture coordinates on the page
    float offsetX = 0.0f;           // bitmap left edge from the pen position
    float offsetY = 0.0f;           // bitmap top edge below the line's ascent
    float width = 0.0f;             // bitmap size
    float height = 0.0f;
    float advance = 0.0f;  // pen advance
};

class Font {
public:
    // A font read from a TrueType file; an empty path gives a font that draws nothing.
    Font(std::string path, std::string familyName);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    const std::string& path() const { return path_; }
    const std::string& family() const { return family_; }
    bool valid() const { return valid_; }

    // The raster size actually used for a wanted pixel size (rounded up the ladder).
    static int RasterSize(float pixelSize);
    // The glyph of codepoint at a raster size (from RasterSize); null when the font is unusable.
    const Glyph* GetGlyph(uint32_t codepoint, int rasterSize);
    // Line metrics at a raster size, pixels.
    float Ascent(int rasterSize);
    float LineHeight(int rasterSize);

    // Atlas pages made so far.
    const std::vector<Texture*>& pages() const { return pages_; }

private:
    struct SizeFace {
        TTF_Font* face = nullptr;
        float ascent = 0.0f;
        float lineHeight = 0.0f;
    };
    SizeFace* Face(int rasterSize);
    // Rasterises the digits and the signs counters use at a raster size.
    void WarmCounters(int rasterSize);
    bool Pack(int w, int h, int& x, int& y, Texture*& page);

    std::string path_;
    std::string family_;
    bool valid_ = false;
    std::unordered_map<int, SizeFace> faces_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<Texture*> pages_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;  // shelf packer on the last page
};

namespace Fonts {
// The game's rounded sans (Quicksand, then Comfortaa, then DejaVu Sans, bold), found with
// fontconfig; any font fontconfig offers if none of those; a font that draws nothing if none at all.
Font* Default();
// Finds a font file for a fontconfig pattern ("Family:bold"); empty when nothing matches that family.
std::string FindFile(const char* pattern, bool requireFamily);
}  // namespace Fonts
