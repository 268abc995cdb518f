/*
 * Hands out named sprites from a process-wide cache. The first request for a name loads its
 * texture, makes one sprite covering all of it and applies a default border. Later requests return
 * the same object, so a change to its border or pivot reaches everyone holding it.
 */
#include "platform/render/Sprite.h"

#include <map>
#include <memory>

#include "platform/render/Texture.h"

namespace {

std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Sprites() {
    static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    return sprites;
}

// 9-slice borders the generated art is drawn for (pixels on every side).
float DefaultBorder(std::string_view name) {
    struct Entry {
        std::string_view name;
        float border;
    };
    static constexpr Entry kBorders[] = {
        {"panel", 48},         {"panel_dark", 48},  {"button_green", 48}, {"button_blue", 48}, {"button_red", 48},
        {"button_yellow", 48}, {"button_grey", 48}, {"bar_bg", 20},       {"bar_fill", 20},
    };
    for (const Entry& e : kBorders)
        if (e.name == name) return e.border;
    return 0.0f;
}

}  // namespace

Sprite::Sprite(std::string spriteName, Texture* texture, Rect pixelRect)
    : name_(std::move(spriteName)), texture_(texture), rect_(pixelRect) {}

Color Sprite::meanColor() const {
    if (!hasMeanColor_) {
        // Kept because MeanColor walks every texel of the region and may have to decode the file
        // again.
        meanColor_ = texture_ ? texture_->MeanColor(rect_) : Color::white();
        hasMeanColor_ = true;
    }
    return meanColor_;
}

Rect Sprite::uv() const {
    const float w = texture_ && texture_->width() > 0 ? static_cast<float>(texture_->width()) : 1.0f;
    const float h = texture_ && texture_->height() > 0 ? static_cast<float>(texture_->height()) : 1.0f;
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Sprite* LoadSprite(std::string_view name) {
    auto& sprites = Sprites();
    if (auto it = sprites.find(name); it != sprites.end()) return it->second.get();
    Texture* texture = Texture::Load(name);
    // Texture::Load answers a failed load with the shared white texture, so identity tells failure
    // apart; the name "white" is exempt.
    const bool missing = texture == Texture::White() && name != "white";
    auto sprite = std::make_unique<Sprite>(
        std::string(name), texture,
        Rect{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
    sprite->missing = missing;
    // The fallback gets no border: 48 px a side would not fit in its 8x8 picture.
    if (const float b = DefaultBorder(name); b > 0.0f && !missing) sprite->border = {b, b, b, b};
    Sprite* raw = sprite.get();
    sprites.emplace(std::string(name), std::move(sprite));
    return raw;
}

void SetSpriteBorder(std::string_view name, const SpriteBorder& border) { LoadSprite(name)->border = border; }
