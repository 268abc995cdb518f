/*
 * Draws a text layout at its object's placement, rebuilding the layout only when something it
 * depends on has changed. The setters mark it dirty, while the public font and richText fields are
 * compared with the values last built. Draw also compares the raster size, so zooming or scaling
 * can trigger a rebuild.
 */
#include "platform/render/TextRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/Font.h"

void TextRenderer::text(std::string_view value) {
    if (value == text_) return;
    text_.assign(value.data(), value.size());
    dirty_ = true;
}

void TextRenderer::fontSize(float worldUnits) {
    if (worldUnits == fontSize_) return;
    fontSize_ = worldUnits;
    dirty_ = true;
}

void TextRenderer::alignment(TextAnchor value) {
    if (value == alignment_) return;
    alignment_ = value;
    dirty_ = true;
}

void TextRenderer::Relayout(int rasterSize) {
    TextSettings s;
    s.font = font;
    s.fontSize = fontSize_;
    // Laid out in white so that Draw can apply color as a tint, without a rebuild when it changes.
    s.color = Color::white();
    s.alignment = alignment_;
    s.richText = richText;
    s.scale = static_cast<float>(rasterSize) / (fontSize_ > 1e-6f ? fontSize_ : 1e-6f);
    // The empty box makes alignment work around the object's position.
    layout_.Build(text_, s, {0.0f, 0.0f});
    builtRaster_ = rasterSize;
    builtFont_ = font;
    builtRich_ = richText;
    dirty_ = false;
}

Vector2 TextRenderer::size() {
    // Before the first draw no raster size is known, so 100 pixels per unit is assumed: size 0.5
    // asks for 50.
    if (dirty_ || font != builtFont_ || richText != builtRich_)
        Relayout(builtRaster_ > 0 ? builtRaster_ : Font::RasterSize(fontSize_ * 100.0f));
    return layout_.textSize();
}

void TextRenderer::Draw(DrawList& list, const CameraView& view) {
    if (text_.empty() || color.a <= 0.0f || fontSize_ <= 0.0f) return;
    const Placement& p = placement();
    const Vector2 xAxis = view.ToPixelsDir(p.xAxis);
    const Vector2 yAxis = -view.ToPixelsDir(p.yAxis);  // layout y runs down
    const int raster = Font::RasterSize(fontSize_ * yAxis.magnitude());
    if (dirty_ || raster != builtRaster_ || font != builtFont_ || richText != builtRich_) Relayout(raster);
    const Vector2 origin = view.ToPixels(p.origin);
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // Eight copies around the glyphs make the rim; the text itself goes on top.
        static constexpr float kRing[8][2] = {{1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
                                              {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
        // The rim width is in layout units: 0.1 of a size of 0.5 is 0.05. The diagonal ring
        // entries are 0.7071 so that all eight copies sit equally far out.
        const float d = outlineWidth * fontSize_;
        const Color rim = outlineColor.WithAlpha(outlineColor.a * color.a);
        for (const auto& k : kRing)
            layout_.Draw(list, origin + xAxis * (k[0] * d) + yAxis * (k[1] * d), xAxis, yAxis, rim);
    }
    layout_.Draw(list, origin, xAxis, yAxis, color);
}
