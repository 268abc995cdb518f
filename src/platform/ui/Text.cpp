#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float kMinimumSize = 32.0f;
float g_sizeStep = 1.0f;
// A line's height is its font's ascent, descent and gap; the glyphs themselves fill about this much of it.
constexpr float kEmOfLine = 0.8f;

}  // namespace

float Text::MinimumSize() { return kMinimumSize; }

void Text::SizeStep(float step) { g_sizeStep = std::clamp(step, 1.0f, 2.0f); }

float Text::SizeStep() { return g_sizeStep; }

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

namespace {

// Rounding of glyph advances at the raster scale may put a text that fits a hair over.
constexpr float kFitSlack = 0.5f;

// The fit rule on a measured text: no line wider than the box and, for two lines or more, no
// taller than it. One line may stand taller than a tight box (the font's leading).
bool FitsBox(Vector2 need, bool manyLines, Vector2 box) {
    return need.x <= box.x + kFitSlack && (!manyLines || need.y <= box.y + kFitSlack);
}

// The settings at another base size. The legible floor shrinks with the label: one its box cannot
// hold even at the floor gets smaller as a whole, tags and all.
TextSettings AtSize(const TextSettings& settings, float size) {
    TextSettings s = settings;
    if (settings.fontSize > 0.0f) s.minSize = settings.minSize * size / settings.fontSize;
    s.fontSize = size;
    return s;
}

bool Fits(std::string_view text, const TextSettings& settings, float size, Vector2 box) {
    const TextSettings s = AtSize(settings, size);
    const Vector2 need = TextLayout::Measure(text, s, s.wrap ? box.x : 0.0f);
    if (need.x > box.x + kFitSlack) return false;
    if (need.y <= box.y + kFitSlack) return true;
    return FitsBox(need, need.y > TextLayout::Measure("A", s).y * 1.5f, box);
}

}  // namespace

float Text::FitFontSize(std::string_view text, const TextSettings& settings, Vector2 box) {
    const float full = settings.fontSize;
    if (text.empty() || box.x <= 0.0f) return full;
    // Steps of a twentieth of the size: a label takes few distinct sizes, so a counter that
    // counts up adds few glyph sizes to the atlas.
    for (int step = 0; step < kFitSteps; ++step) {
        const float size = full * (1.0f - (1.0f - kMinFitScale) * static_cast<float>(step) / kFitSteps);
        if (Fits(text, settings, size, box)) return size;
    }
    return full * kMinFitScale;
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
        const Vector2 box = builtBox_ * (1.0f / builtStep_);
        layout_.Build(builtText_, stepped, box);
        shownFontSize_ = std::max(builtSettings_.fontSize, builtSettings_.minSize) * builtStep_;
        // A step above 1 is taken only where the text fits; at its own size a label that runs
        // past its box is measured again and drawn smaller.
        if (builtStep_ <= 1.0f && !FitsBox(layout_.textSize(), layout_.lineCount() > 1, box)) {
            stepped = AtSize(stepped, FitFontSize(builtText_, builtSettings_, builtBox_));
            shownFontSize_ = std::max(stepped.fontSize, stepped.minSize);
            layout_.Build(builtText_, stepped, box);
        }
    }
    // Layout runs right and down from the box's top-left; local canvas units run y up.
    const Vector2 origin = context.toPixels.Apply({r.x, r.y + r.height});
    const Vector2 xAxis = context.toPixels.ApplyVector({builtStep_, 0.0f});
    const Vector2 yAxis = context.toPixels.ApplyVector({0.0f, -builtStep_});
    const Color tint = canvasRenderer.color;
    layout_.Draw(*context.list, origin, xAxis, yAxis, Color{tint.r, tint.g, tint.b, c.a});
}
