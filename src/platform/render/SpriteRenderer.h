#pragma once
// Draws a sprite at its object's transform: tint with alpha, horizontal flip, and a sliced
// mode that stretches the centre of a 9-slice sprite to a size in world units.

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

class Sprite;

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
public:
    Sprite* sprite = nullptr;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Size in world units used by the sliced mode.
    Vector2 size{1.0f, 1.0f};

    void Draw(DrawList& list, const CameraView& view) override;
};
