#pragma once
// Lays out UTF-8 rich text into glyph quads. Tags: <size=N> (N in the units of the base size),
// <color=#RRGGBB> / <color=#RRGGBBAA>, and their closing tags </size>, </color>; anything else
// that looks like a tag is drawn as written. '\n' breaks lines; optional word wrap.
//
// Layout units are whatever the caller measures in (canvas units for UI, world units for
// world text); `scale` turns them into pixels so glyphs are rasterised at the size shown.
// Positions inside the layout run right and DOWN from the top-left of the box.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

class Font;
class Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A piece of text with one size and colour: bytes [begin, end) of the source string.
struct TextRun {
    int begin = 0;
    int end = 0;
    float size = 0.0f;
    Color color;
};

struct TextSettings {
    Font* font = nullptr;    // null: Fonts::Default()
    float fontSize = 32.0f;  // layout units
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = false;         // wrap words at the box width
    float lineSpacing = 1.0f;  // multiple of the line height
    float scale = 1.0f;        // pixels per layout unit
    float minSize = 0.0f;      // no run is laid out smaller than this (layout units), whatever its tags ask

    // Field-by-field equality: equal settings lay out a text the same way.
    bool operator==(const TextSettings&) const = default;
};

class TextLayout {
public:
    // Splits text into runs by its tags; out is cleared first. Unknown or unbalanced tags stay literal.
    static void ParseRichText(std::string_view text, float baseSize, Color baseColor, std::vector<TextRun>& out);
    // Decodes one UTF-8 codepoint at i and advances i (invalid bytes yield U+FFFD).
    static uint32_t NextCodepoint(std::string_view text, int& i);

    // Lays text out in a box (layout units). Keeps the text so Draw can run every frame cheaply.
    void Build(std::string_view text, const TextSettings& settings, Vector2 boxSize);
    // Size the text wants (layout units); wrapWidth > 0 wraps at that width.
    static Vector2 Measure(std::string_view text, const TextSettings& settings, float wrapWidth = 0.0f);

    // Appends the glyphs; a layout point p maps to origin + xAxis * p.x + yAxis * p.y pixels,
    // origin being the box's top-left in pixels. Tint multiplies every glyph colour.
    void Draw(DrawList& list, Vector2 origin, Vector2 xAxis, Vector2 yAxis, Color tint = Color::white()) const;
    // Axis-aligned shortcut: one layout unit = `scale` pixels along x and y.
    void Draw(DrawList& list, Vector2 topLeftPixels, float scale, Color tint = Color::white()) const;

    // Extent of the laid-out text (layout units) and where it starts in the box.
    Vector2 textSize() const { return textSize_; }
    Rect textRect() const { return textRect_; }
    int lineCount() const { return lineCount_; }
    bool empty() const { return quads_.empty(); }

    struct GlyphQuad {
        const Texture* page;
        Rect box;  // layout units, x/y top-left
        Rect uv;
        Color color;
    };
    const std::vector<GlyphQuad>& quads() const { return quads_; }

private:
    void Run(std::string_view text, const TextSettings& settings, Vector2 boxSize, bool emit);

    std::vector<GlyphQuad> quads_;
    std::vector<TextRun> runs_;  // scratch, reused
    struct Line {
        int firstQuad;
        float width;
        float ascent;
        float height;
    };
    std::vector<Line> lines_;  // scratch, reused
    Vector2 textSize_;
    Rect textRect_;
    int lineCount_ = 0;
};
