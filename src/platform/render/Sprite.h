#pragma once
// A named region of a texture with the numbers a renderer needs to place it in the world.

#include <string>
#include <string_view>

#include "platform/core/Math.h"

class Texture;

// 9-slice borders in pixels, measured inward from each edge of the sprite.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Sprite {
public:
    // A region of texture in pixels (x, y top-left).
    Sprite(std::string spriteName, Texture* texture, Rect pixelRect);

    const std::string& name() const { return name_; }
    Texture* texture() const { return texture_; }
    // Region of the texture in pixels (x, y top-left).
    const Rect& rect() const { return rect_; }
    // Size in pixels.
    float width() const { return rect_.width; }
    float height() const { return rect_.height; }
    // Texture coordinates of the region (0..1, top-left origin).
    Rect uv() const;
    // Size in world units (pixels / pixelsPerUnit).
    Vector2 worldSize() const { return {rect_.width / pixelsPerUnit, rect_.height / pixelsPerUnit}; }
    // The picture's mean colour, its opaque pixels counting most (alpha 1): the hue an effect
    // made of it takes. Worked out on the first call, then kept.
    Color meanColor() const;

    float pixelsPerUnit = 100.0f;
    // Pivot as a fraction of the size, (0, 0) bottom-left, (0.5, 0.5) centre.
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    // True for the fallback handed out when the picture was missing.
    bool missing = false;

private:
    std::string name_;
    Texture* texture_;
    Rect rect_;
    mutable Color meanColor_;
    mutable bool hasMeanColor_ = false;
};

// The sprite of Sprites/<name>.png, cached: the same pointer every time, alive until shutdown.
// A missing picture logs "Sprite not found: <name>" once and yields a white 8x8 stand-in.
Sprite* LoadSprite(std::string_view name);
// Sets the 9-slice border of a named sprite (pixels). Panels, buttons and bars of the generated
// art come with theirs (48, 48 and 20 px).
void SetSpriteBorder(std::string_view name, const SpriteBorder& border);
