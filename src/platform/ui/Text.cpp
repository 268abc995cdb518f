#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

float g_sizeStep = 1.0f;
// A line's height is its font's ascent, descent and gap; the glyphs themselves fill about this much of it.
constexpr float kEmOfLine = 0.8f;

}  // namespace

void Text::SizeStep(float step) { g_sizeStep = std::clamp(step, 1.0f, 2.0f); }

float Text::SizeStep() { return g_sizeStep; }

TextSettings Text::Settings(float scale) const {
    TextSettings s;
    s.font = font;
    s.fontSize = fontSize;
    // Alpha travels in the draw tint so fades never rebuild the layout.
    s.color = color.WithAlpha(1.0f);
    s.alignment = alignment;
    s.richText = richText;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.lineSpacing = lineSpacing;
    s.scale = scale;
    return s;
}

bool Text::LayoutStale(const Rect& rect, float scale) const {
    return builtText_ != text || builtBox_ != Vector2{rect.width, rect.height} || builtSettings_ != Settings(scale) ||
           builtStepAsked_ != g_sizeStep;
}

float Text::FitStep(Vector2 box, float scale) const {
    const float asked = g_sizeStep;
    if (asked <= 1.0f || text.empty()) return 1.0f;
    const TextSettings s = Settings(scale);
    if (horizontalOverflow != HorizontalWrapMode::Wrap) {
        // Without wrapping the size grows in proportion: the step the box allows, or none.
        // Upright, the glyphs' em box must stay inside: about four fifths of a line's height.
        const Vector2 need = TextLayout::Measure(text, s);
        if (need.x <= 0.0f || need.y <= 0.0f) return 1.0f;
        return std::clamp(std::min({asked, box.x / need.x, box.y / (need.y * kEmOfLine)}), 1.0f, asked);
    }
    // Wrapped text breaks differently at each size: the largest of three tries that fits.
    for (const float step : {asked, (asked + 1.0f) * 0.5f}) {
        const Vector2 need = TextLayout::Measure(text, s, box.x / step);
        if (need.y * step <= box.y) return step;
    }
    return 1.0f;
}

float Text::preferredWidth() const {
    const Canvas* c = canvas();
    return TextLayout::Measure(text, Settings(c ? c->scaleFactor() : 1.0f)).x;
}

float Text::preferredHeight() const {
    const Canvas* c = canvas();
    float wrapWidth = 0.0f;
    if (horizontalOverflow == HorizontalWrapMode::Wrap)
        if (const RectTransform* rt = rectTransform()) wrapWidth = rt->rect().width;
    return TextLayout::Measure(text, Settings(c ? c->scaleFactor() : 1.0f), wrapWidth).y;
}

void Text::Draw(const UiDrawContext& context) {
    const Color c = DrawColor(context.alpha);
    if (c.a <= 0.0f || text.empty()) return;
    const Rect& r = context.rect;
    // Glyphs are rasterised at the canvas scale; a scale tween on the element only stretches
    // the quads, so it never rebuilds the layout.
    const float scale = context.canvasScale;
    if (LayoutStale(r, scale)) {
        builtText_ = text;
        builtBox_ = {r.width, r.height};
        builtSettings_ = Settings(scale);
        builtStepAsked_ = g_sizeStep;
        // A larger step lays the text out in a box that much smaller, with glyphs rasterised that
        // much finer, and draws it that much larger: tags grow with it and it fills the same box.
        builtStep_ = FitStep(builtBox_, scale);
        TextSettings stepped = builtSettings_;
        stepped.scale = scale * builtStep_;
        layout_.Build(builtText_, stepped, builtBox_ * (1.0f / builtStep_));
    }
    // Layout runs right and down from the box's top-left; local canvas units run y up.
    const Vector2 origin = context.toPixels.Apply({r.x, r.y + r.height});
    const Vector2 xAxis = context.toPixels.ApplyVector({builtStep_, 0.0f});
    const Vector2 yAxis = context.toPixels.ApplyVector({0.0f, -builtStep_});
    const Color tint = canvasRenderer.color;
    layout_.Draw(*context.list, origin, xAxis, yAxis, Color{tint.r, tint.g, tint.b, c.a});
}
