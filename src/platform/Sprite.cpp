/*
 * Creates sprites on first request, each covering its whole texture, and caches them by name for
 * the rest of the run, so callers share one object per name.
 */
#include "platform/Sprite.h"

#include <map>
#include <memory>

#include "platform/Texture.h"

namespace {

std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Sprites() {
    static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    return sprites;
}

}  // namespace

Sprite::Sprite(std::string spriteName, Texture* texture, Rect pixelRect)
    : name_(std::move(spriteName)), texture_(texture), rect_(pixelRect) {}

Rect Sprite::uv() const {
    // Without a texture, or with a zero size, the divisor is 1 to avoid dividing by zero. For a 64
    // pixel wide texture, x 16 and width 32 become 0.25 and 0.5.
    const float w = texture_ && texture_->width() > 0 ? static_cast<float>(texture_->width()) : 1.0f;
    const float h = texture_ && texture_->height() > 0 ? static_cast<float>(texture_->height()) : 1.0f;
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Sprite* LoadSprite(std::string_view name) {
    auto& sprites = Sprites();
    if (auto it = sprites.find(name); it != sprites.end()) return it->second.get();
    Texture* texture = Texture::Load(name);
    const bool missing = texture == Texture::White() && name != "white";
    auto sprite = std::make_unique<Sprite>(
        std::string(name), texture,
        Rect{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
    sprite->missing = missing;
    Sprite* raw = sprite.get();
    sprites.emplace(std::string(name), std::move(sprite));
    return raw;
}

void SetSpriteBorder(std::string_view name, const SpriteBorder& border) {
    // Loads the sprite if needed; the border stays on the cached object.
    LoadSprite(name)->border = border;
}
