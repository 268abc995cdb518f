#pragma once
// A text label: UTF-8 with <size=N> and <color=#hex> tags, laid out in the element's
// rectangle. The layout is cached and rebuilt only when the text, size, alignment, colour or
// rectangle changes.

#include <string>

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
    // without effort. Sizes asked below it are raised to it.
    static float MinimumSize();

    // Width and height the text wants, canvas units (wrapping at the rectangle for Wrap).
    float preferredWidth() const;
    float preferredHeight() const;

    void Draw(const UiDrawContext& context) override;

private:
    TextSettings Settings(float scale) const;
    bool LayoutStale(const Rect& rect, float scale) const;

    TextLayout layout_;
    // What the cached layout was built from.
    std::string builtText_;
    Vector2 builtBox_;
    TextSettings builtSettings_{.fontSize = -1.0f, .scale = -1.0f};  // never matches before the first build
};
