#include "scenes/home/HomeLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ButtonBase.h"

namespace HomeLayout {

ButtonBase* MakeHomeButton(Transform* parent, std::string name, std::string_view sprite, Vector2 anchor, Vector2 pos,
                           Vector2 size, std::string label, std::string_view icon) {
    Image* image = Build::MakeImage(parent, std::move(name), sprite, anchor, pos, size);
    GameObject* object = image->gameObject();
    auto* button = object->AddComponent<ButtonBase>();
    button->targetGraphic = image;
    const float side = std::min(size.x, size.y) * 0.6f;
    if (!icon.empty()) {
        const Vector2 at = label.empty() ? Vector2{} : Vector2{-size.x * 0.5f + side * 0.9f, 4.0f};
        Build::MakeImage(object->transform(), "Icon", icon, kCentre, at, {side, side})->raycastTarget = false;
    }
    if (!label.empty()) {
        const float shift = icon.empty() ? 0.0f : side * 0.5f;
        Build::MakeText(object->transform(), "Label", std::move(label), size.y * 0.4f, kCentre, {shift, 6.0f},
                        {size.x - 24.0f, size.y}, TextAnchor::MiddleCenter, Build::Palette::Snow);
    }
    return button;
}

GameObject* Layer(Transform* parent, std::string name, CanvasGroup** group) {
    GameObject* layer = Build::UiFill(parent, std::move(name));
    if (group) *group = layer->AddComponent<CanvasGroup>();
    return layer;
}

}  // namespace HomeLayout
