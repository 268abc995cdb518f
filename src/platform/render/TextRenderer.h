#pragma once
// Text in the world (block counts, floating labels): a layout anchored at the object's
// position, scaled and turned with its transform. The layout is rebuilt only when the text,
// size, alignment or raster size changes, so drawing it each frame costs a few quads.

#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

class Font;

class TextRenderer : public Renderer {
public:
    const std::string& text() const { return text_; }
    void text(std::string_view value);
    // Height of the base size in world units.
    float fontSize() const { return fontSize_; }
    void fontSize(float worldUnits);
    TextAnchor alignment() const { return alignment_; }
    void alignment(TextAnchor value);
    Font* font = nullptr;  // null: Fonts::Default()
    // Tint; tags inside the text colour their runs and this multiplies them.
    Color color = Color::white();
    bool richText = true;
    // A rim drawn around every glyph, outlineWidth times the size wide (0: none), so the text
    // reads on any colour under it. Its alpha follows color's.
    Color outlineColor = Color::black();
    float outlineWidth = 0.0f;

    // Extent of the text in world units at scale 1 (rebuilds the layout if needed).
    Vector2 size();

    void Draw(DrawList& list, const CameraView& view) override;

private:
    void Relayout(int rasterSize);

    std::string text_;
    float fontSize_ = 0.5f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    TextLayout layout_;
    bool dirty_ = true;
    int builtRaster_ = -1;
    const Font* builtFont_ = nullptr;
    bool builtRich_ = true;
};
