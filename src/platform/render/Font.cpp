/*
 * Finds a font file, opens it once per raster size, and turns glyphs into white bitmaps packed on
 * shared atlas pages. GetGlyph is the centre: it answers from the cache, otherwise gets the size's
 * face from Face, renders the glyph, trims it to its visible box, and has Pack choose a place for
 * it. Opening a new size also renders the counter glyphs, which calls back into GetGlyph.
 * Fonts::Default runs the file lookup once and keeps the resulting font for later calls.
 */
#include "platform/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace {

constexpr int kPageSize = 2048;
constexpr int kPadding = 1;  // empty texels between glyphs so linear filtering never picks up a neighbour
// Must stay in ascending order: RasterSize takes the first entry that is large enough and treats
// the last as the maximum.
constexpr int kLadder[] = {8,  10, 12, 14, 16, 18, 20,  24,  28,  32,  36,  40,
                           48, 56, 64, 72, 80, 96, 112, 128, 160, 192, 224, 256};
constexpr char kCounterGlyphs[] = "0123456789.,:/+-x% ?";

// Compares without regard to case, byte by byte. The cast to unsigned char matters because
// std::tolower is undefined for negative values other than EOF.
[[maybe_unused]] bool SameFamily(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Bounding box of the visible texels of a 32-bit surface; false when it is empty.
bool VisibleBox(const SDL_Surface* s, SDL_Rect& box) {
    // The box starts inside out, so the first visible texel sets all four edges; x1 still at -1
    // after the scan means nothing was visible.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    const auto* base = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may exceed the width times 4, so rows are stepped on the byte
        // pointer before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(base + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & s->format->Amask) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return false;
    box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Debug::LogError(std::string("Font engine failed to start: ") + TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

Font::Font(std::string path, std::string familyName) : path_(std::move(path)), family_(std::move(familyName)) {
    // An empty path leaves the font invalid without starting the font engine.
    valid_ = !path_.empty() && EnsureTtf();
    faces_.reserve(32);
    glyphs_.reserve(1024);
}

Font::~Font() {
    // Faces belong to the font engine, which may already be gone at exit; only close while it runs.
    if (!TTF_WasInit()) return;
    for (auto& [size, face] : faces_)
        if (face.face) TTF_CloseFont(face.face);
}

// Rounds up the ladder with a 0.01 tolerance, so 24.005 stays at 24 while 25 goes to 28. Anything
// above the ladder gets 256, and the caller has to scale up from there.
int Font::RasterSize(float pixelSize) {
    for (int s : kLadder)
        if (static_cast<float>(s) >= pixelSize - 0.01f) return s;
    return kLadder[std::size(kLadder) - 1];
}

// Returns the cached face for a size or opens it. One failed open marks the whole font invalid, so
// later calls for any size return null at once and the error is logged a single time.
Font::SizeFace* Font::Face(int rasterSize) {
    if (!valid_) return nullptr;
    auto it = faces_.find(rasterSize);
    if (it != faces_.end()) return it->second.face ? &it->second : nullptr;
    SizeFace face;
    face.face = TTF_OpenFont(path_.c_str(), rasterSize);
    if (!face.face) {
        Debug::LogError("Font not readable: " + path_ + ": " + TTF_GetError());
        valid_ = false;
        return nullptr;
    }
    TTF_SetFontHinting(face.face, TTF_HINTING_LIGHT);
    face.ascent = static_cast<float>(TTF_FontAscent(face.face));
    face.lineHeight = static_cast<float>(TTF_FontLineSkip(face.face));
    // The face must be in the map before WarmCounters runs, because GetGlyph calls Face for the
    // same size and would otherwise open it again without end. The pointer returned below stays
    // good, as an unordered_map doesn't move its elements when it grows.
    auto [slot, added] = faces_.emplace(rasterSize, face);
    WarmCounters(rasterSize);
    return &slot->second;
}

void Font::WarmCounters(int rasterSize) {
    // Numbers change while a round plays (counts, scores, multipliers); their glyphs are made
    // with the size so no frame rasterises one for the first time.
    for (const char c : std::string_view(kCounterGlyphs)) GetGlyph(static_cast<unsigned char>(c), rasterSize);
}

// Without a usable face, the estimate of 0.8 of the size here, and 1.2 in LineHeight, still lets
// text be measured.
float Font::Ascent(int rasterSize) {
    const SizeFace* f = Face(rasterSize);
    return f ? f->ascent : static_cast<float>(rasterSize) * 0.8f;
}

float Font::LineHeight(int rasterSize) {
    const SizeFace* f = Face(rasterSize);
    return f ? f->lineHeight : static_cast<float>(rasterSize) * 1.2f;
}

// Fills the page in rows from left to right, each row as tall as its tallest glyph. On a new page
// a 10x12 glyph lands at (1, 1) and moves the pen to x = 12; when the row is full, the next one
// starts at y = 1 + 12 + 1 = 14. Returns false for a glyph larger than a page or when no page can
// be made.
bool Font::Pack(int w, int h, int& x, int& y, Texture*& page) {
    if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) return false;
    if (!pages_.empty() && penX_ + w + kPadding > kPageSize) {
        penX_ = kPadding;
        penY_ += rowHeight_ + kPadding;
        rowHeight_ = 0;
    }
    // Checked after the row wrap, since moving down a row may be what runs off the page. Once a
    // new page starts, the earlier ones take no more glyphs.
    if (pages_.empty() || penY_ + h + kPadding > kPageSize) {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, kPageSize, kPageSize, 32, SDL_PIXELFORMAT_ABGR8888);
        if (!pixels) return false;
        // Transparent white, so filtering at glyph edges blends towards the glyph's own colour.
        SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 255, 255, 255, 0));
        pages_.push_back(Texture::Adopt(
            std::make_unique<Texture>(family_ + " glyphs " + std::to_string(pages_.size()), pixels, std::string())));
        penX_ = kPadding;
        penY_ = kPadding;
        rowHeight_ = 0;
    }
    x = penX_;
    y = penY_;
    penX_ += w + kPadding;
    rowHeight_ = std::max(rowHeight_, h);
    page = pages_.back();
    return true;
}

const Glyph* Font::GetGlyph(uint32_t codepoint, int rasterSize) {
    // The codepoint sits above the low 16 bits that hold the size, so pairs can't collide while
    // sizes fit 16 bits: 'A' (65) at 24 gives 65 * 65536 + 24 = 4259864.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(rasterSize & 0xFFFF);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    SizeFace* face = Face(rasterSize);
    if (!face) return nullptr;

    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!TTF_GlyphIsProvided32(face->face, codepoint) ||
        TTF_GlyphMetrics32(face->face, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        // A missing character borrows the '?' glyph. If '?' or U+FFFD is itself missing, a blank
        // half the raster size wide is cached instead, which also ends the recursion.
        if (codepoint != 0xFFFD && codepoint != '?') return GetGlyph('?', rasterSize);
        g.advance = static_cast<float>(rasterSize) * 0.5f;
        return &glyphs_.emplace(key, g).first->second;
    }
    g.advance = static_cast<float>(advance);

    SDL_Surface* bitmap = TTF_RenderGlyph32_Blended(face->face, codepoint, SDL_Color{255, 255, 255, 255});
    SDL_Rect box{};
    // A glyph with no visible texels, or one that couldn't be rendered or packed, keeps a null
    // page but is still cached with its advance, so it isn't tried again.
    if (bitmap && VisibleBox(bitmap, box)) {
        int x = 0, y = 0;
        Texture* page = nullptr;
        if (Pack(box.w, box.h, x, y, page)) {
            // Copies the texels with their alpha as they are; blending onto the transparent page
            // would alter them.
            SDL_SetSurfaceBlendMode(bitmap, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, y, box.w, box.h};
            SDL_BlitSurface(bitmap, &box, page->pixels(), &dst);
            page->MarkDirty(x, y, box.w, box.h);
            const float ps = static_cast<float>(kPageSize);
            g.page = page;
            // Covers the trimmed box without its padding: a box 64 texels wide at x = 512 gives u
            // = 0.25 and width 0.03125.
            g.uv = {static_cast<float>(x) / ps, static_cast<float>(y) / ps, static_cast<float>(box.w) / ps,
                    static_cast<float>(box.h) / ps};
            // The glyph bitmap starts at the pen (or left of it for overhanging glyphs) and at the line top.
            g.offsetX = static_cast<float>(std::min(0, minx) + box.x);
            g.offsetY = static_cast<float>(box.y);
            g.width = static_cast<float>(box.w);
            g.height = static_cast<float>(box.h);
        }
    }
    if (bitmap) SDL_FreeSurface(bitmap);
    return &glyphs_.emplace(key, g).first->second;
}

#ifdef __EMSCRIPTEN__
// A browser has no font configuration: the page packages the game's font itself.
std::string Fonts::FindFile(const char*, bool) { return "/fonts/game.ttf"; }
#else
// Fontconfig offers its closest font even when the family isn't installed, so requireFamily
// compares the family it found with the pattern's part before the colon ("Quicksand" in
// "Quicksand:bold").
std::string Fonts::FindFile(const char* pattern, bool requireFamily) {
    if (!FcInit()) return {};
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        FcChar8* family = nullptr;
        const std::string_view wanted = std::string_view(pattern).substr(0, std::string_view(pattern).find(':'));
        const bool familyOk = !requireFamily || (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                                                 SameFamily(reinterpret_cast<const char*>(family), wanted));
        // The path belongs to the match, so it is copied into the string before the match is
        // destroyed.
        if (familyOk && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}
#endif

Font* Fonts::Default() {
    static std::unique_ptr<Font> font;
    if (font) return font.get();
    std::string path;
    std::string family;
    for (const char* pattern : {"Quicksand:bold", "Comfortaa:bold", "DejaVu Sans:bold"}) {
        path = FindFile(pattern, true);
        if (!path.empty()) {
            family = std::string(pattern).substr(0, std::string(pattern).find(':'));
            break;
        }
    }
    if (path.empty()) {
        Debug::LogError("Font not found: Quicksand, Comfortaa or DejaVu Sans; using the system's default");
        path = FindFile("sans-serif:bold", false);
        family = "fallback";
        if (path.empty()) Debug::LogError("No font available: text will not be drawn");
    }
#ifndef __EMSCRIPTEN__
    // The lookup is done once; give fontconfig's caches back.
    FcFini();
#endif
    // Built even when the path is empty, so callers get a non-null font and the search isn't
    // repeated.
    font = std::make_unique<Font>(path, family);
    return font.get();
}
