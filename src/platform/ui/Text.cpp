#include "platform/ui/Text.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float kMinimumSize = 32.0f;

}  // namespace

float Text::MinimumSize() { return kMinimumSize; }

TextSettings Text::Settings(float scale) const {
    TextSettings s;
    s.font = font;
    s.fontSize = fontSize;
    s.minSize = MinimumSize();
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
    return builtText_ != text || builtBox_ != Vector2{rect.width, rect.height} || builtSettings_ != Settings(scale);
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
        layout_.Build(builtText_, builtSettings_, builtBox_);
    }
    // Layout runs right and down from the box's top-left; local canvas units run y up.
    const Vector2 origin = context.toPixels.Apply({r.x, r.y + r.height});
    const Vector2 xAxis = context.toPixels.ApplyVector({1.0f, 0.0f});
    const Vector2 yAxis = context.toPixels.ApplyVector({0.0f, -1.0f});
    const Color tint = canvasRenderer.color;
    layout_.Draw(*context.list, origin, xAxis, yAxis, Color{tint.r, tint.g, tint.b, c.a});
}
