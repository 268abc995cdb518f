#pragma once
// A text label: UTF-8 with <size=N> and <color=#hex> tags, laid out in the element's
// rectangle. Text that would run past its rectangle is drawn smaller until it fits
// (FitFontSize). The layout is cached and rebuilt only when the text, size, alignment, colour
// or rectangle changes.

#include <string>
#include <string_view>

#include "platform/render/TextLayout.h"
#include "platform/ui/Graphic.h"

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40.0f;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Overflow;
    float lineSpacing = 1.0f;
    Font* font = nullptr;  // null: the game's default font

    // The smallest size any label or <size> tag is drawn at, canvas units (reference 1080 wide):
    // about 12 px on a 390-pixel-wide phone and 16 px at 540x960, the least a player reads
    // without effort. Sizes asked below it are raised to it; only a label its box cannot hold
    // even at this size is drawn smaller, shrunk as a whole to fit (FitFontSize).
    static float MinimumSize();

    // Width and height the text wants, canvas units (wrapping at the rectangle for Wrap).
    float preferredWidth() const;
    float preferredHeight() const;

    // Size the last drawn layout was shown at, canvas units (the larger-text step, or less than
    // fontSize where FitFontSize shrank it).
    float shownFontSize() const { return shownFontSize_; }
    // Extent of the last drawn layout, canvas units.
    Vector2 shownTextSize() const { return layout_.textSize() * builtStep_; }

    void Draw(const UiDrawContext& context) override;

    // Every label is drawn up to this many times its size, as far as its box has room and never
    // smaller than its own size (a player's larger-text setting; 1 by default and after Engine::Init).
    static void SizeStep(float step);
    static float SizeStep();

    // The size text is drawn at in a box of canvas units: settings.fontSize when the text fits,
    // else the largest of kFitSteps even steps down to kMinFitScale of it at which it does (the
    // smallest when none does). It fits when no line is wider than the box and, once it takes two lines or
    // more, the lines are no taller than the box; wrapped text wraps again at each size.
    static float FitFontSize(std::string_view text, const TextSettings& settings, Vector2 box);
    static constexpr float kMinFitScale = 0.5f;
    static constexpr int kFitSteps = 10;

private:
    TextSettings Settings(float scale) const;
    bool LayoutStale(const Rect& rect, float scale) const;
    // The step this label takes in a box of size box (canvas units) at scale pixels per unit.
    float FitStep(Vector2 box, float scale) const;

    TextLayout layout_;
    float shownFontSize_ = 0.0f;
    // What the cached layout was built from.
    std::string builtText_;
    Vector2 builtBox_;
    TextSettings builtSettings_{.fontSize = -1.0f, .scale = -1.0f};  // never matches before the first build
    float builtStepAsked_ = 1.0f;                                    // SizeStep when the layout was built
    float builtStep_ = 1.0f;                                         // the step the layout was built at
};
