/*
 * Assembles scene objects from a few layers of helpers. NewChild creates an object under a parent,
 * UiObject and UiFill add a RectTransform to it, and MakeImage and MakeText put a graphic on top;
 * Decor, DressButton and MakeProgressBar combine those into larger pieces. Cameras, canvases,
 * world sprites and particle bursts are set up beside them. The helpers keep no state: each one
 * returns or fills in what it was given, and the scene creates the objects.
 */
#include "scenes/Build.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Build {

namespace {

// The scene is taken from the parent, so callers pass just a transform; it must not be null and
// must already belong to a scene.
GameObject* NewChild(Transform* parent, std::string name) {
    Scene* scene = parent->gameObject()->scene();
    return scene->CreateObject(std::move(name), parent);
}

}  // namespace

Camera* MakeMainCamera(Scene& scene, Color background) {
    GameObject* object = scene.CreateObject("Main Camera");
    object->tag = "MainCamera";
    auto* camera = object->AddComponent<Camera>();
    camera->backgroundColor = background;
    return camera;
}

Canvas* MakeCanvas(Scene& scene, std::string name, int sortingOrder, float matchWidthOrHeight) {
    return AddCanvas(*scene.CreateObject(std::move(name)), sortingOrder, matchWidthOrHeight);
}

Canvas* AddCanvas(GameObject& root, int sortingOrder, float matchWidthOrHeight) {
    // The same layer that UiObject and UiFill give their objects, so a canvas and its contents
    // stay together.
    root.layer(5);
    auto* canvas = root.AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->matchWidthOrHeight = matchWidthOrHeight;
    canvas->referenceResolution = {1080.0f, 1920.0f};
    return canvas;
}

Canvas* FitWhole(Canvas* canvas) {
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    // Returns the canvas it was given, so the call can wrap MakeCanvas or AddCanvas in one
    // expression.
    return canvas;
}

GameObject* UiObject(Transform* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* object = NewChild(parent, std::move(name));
    object->layer(5);
    auto* rect = object->AddComponent<RectTransform>();
    // Both anchors sit on the same point, so the rectangle does not stretch with its parent and
    // sizeDelta is its actual size.
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->anchoredPosition = pos;
    rect->sizeDelta = size;
    return object;
}

GameObject* UiFill(Transform* parent, std::string name, float inset) {
    GameObject* object = NewChild(parent, std::move(name));
    object->layer(5);
    object->AddComponent<RectTransform>()->Stretch(inset, inset, inset, inset);
    return object;
}

Image* MakeImage(Transform* parent, std::string name, std::string_view sprite, Vector2 anchor, Vector2 pos,
                 Vector2 size, Color color) {
    GameObject* object = UiObject(parent, std::move(name), anchor, pos, size);
    auto* image = object->AddComponent<Image>();
    if (!sprite.empty()) {
        image->sprite = LoadSprite(sprite);
        if (!image->sprite->border.empty()) image->type = Image::Type::Sliced;
    }
    image->color = color;
    return image;
}

Image* Decor(Transform* parent, std::string name, std::string_view sprite, Vector2 pos, Vector2 size, Color color) {
    Image* image = MakeImage(parent, std::move(name), sprite, {0.5f, 0.5f}, pos, size, color);
    // Without this, a decoration drawn over a button would take the press meant for it.
    image->raycastTarget = false;
    return image;
}

Text* MakeText(Transform* parent, std::string name, std::string text, float fontSize, Vector2 anchor, Vector2 pos,
               Vector2 size, TextAnchor align, Color color) {
    GameObject* object = UiObject(parent, std::move(name), anchor, pos, size);
    auto* label = object->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = align;
    label->color = color;
    // Labels let the pointer through, so a press on a button's text reaches the image underneath.
    label->raycastTarget = false;
    return label;
}

void DressButton(Button* button, Image* image, Vector2 size, std::string label, std::string_view icon,
                 float labelScale) {
    button->targetGraphic = image;
    Transform* face = image->transform();
    if (!icon.empty()) {
        // The icon is a square of 0.6 times the shorter side: a 400 x 100 button gets a 60 unit
        // icon.
        const float side = std::min(size.x, size.y) * 0.6f;
        // Alone, the icon sits in the centre; beside a label it moves left, to x = -200 + 54 =
        // -146 on a 400 x 100 button. The label is tested here while it still holds its text,
        // since it is moved away below.
        Image* glyph = MakeImage(face, "Icon", icon, {0.5f, 0.5f},
                                 label.empty() ? Vector2{} : Vector2{-size.x * 0.5f + side * 0.9f, 4.0f}, {side, side});
        glyph->raycastTarget = false;
    }
    if (!label.empty()) {
        // The label takes the face right of the icon, a padding inside the button's edge, so a
        // label grown for larger text never covers the icon or leaves the button.
        constexpr float kPadding = 12.0f;
        // The icon's right edge: its centre lies 0.9 sides from the left and half a side more
        // follows, and 1.4 x 0.6 = 0.84 of the shorter side. On a 400 x 100 button that is -200 +
        // 84 = -116. Change this together with the icon's size or offset above.
        const float iconRight = -size.x * 0.5f + std::min(size.x, size.y) * 0.84f;
        const float left = icon.empty() ? -size.x * 0.5f + kPadding : iconRight + 6.0f;
        const float right = size.x * 0.5f - kPadding;
        // On that 400 x 100 button the label runs from -110 to 188, so it is 298 wide and centred
        // at 39. Without an icon it runs from -188 to 188, centred at 0.
        MakeText(face, "Label", std::move(label), size.y * labelScale, {0.5f, 0.5f}, {(left + right) * 0.5f, 6.0f},
                 {right - left, size.y - 12.0f}, TextAnchor::MiddleCenter, Palette::Snow);
    }
}

Slider* MakeProgressBar(Transform* parent, std::string name, Vector2 pos, Vector2 size, float inset) {
    GameObject* bar = UiObject(parent, std::move(name), {0.5f, 0.5f}, pos, size);
    Image* track = Decor(bar->transform(), "Track", "bar_bg", {}, size);
    // Decor anchors its image to the centre; stretching replaces that, so the track follows the
    // size of the bar.
    Rect(track->gameObject())->Stretch();
    // This area carries the inset, so a full fill covers the track less the inset on each side: a
    // 600 x 40 bar with an inset of 6 leaves 588 x 28.
    GameObject* fillArea = UiFill(bar->transform(), "FillArea", inset);
    Image* fill = Decor(fillArea->transform(), "Fill", "bar_fill", {}, {}, Palette::Mint);
    Rect(fill->gameObject())->Stretch();
    auto* slider = bar->AddComponent<Slider>();
    slider->interactable = false;
    // The slider shows its value through this rectangle, which is why the fill has a parent of its
    // own to be measured against.
    slider->fillRect = Rect(fill->gameObject());
    return slider;
}

SpriteRenderer* MakeSprite(Transform* parent, std::string name, std::string_view sprite, Vector3 pos, float scale,
                           int sortingOrder, Color color) {
    GameObject* object = NewChild(parent, std::move(name));
    // Position and scale are local, so a moved or scaled parent carries the sprite along.
    object->transform()->localPosition(pos);
    object->transform()->localScale({scale, scale, 1.0f});
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = LoadSprite(sprite);
    renderer->sortingOrder = sortingOrder;
    renderer->color = color;
    return renderer;
}

RectTransform* Rect(GameObject* object) { return object->GetComponent<RectTransform>(); }

ParticleSystem* AddBurst(GameObject* object, const Burst& b, bool playOnAwake) {
    auto* fx = object->AddComponent<ParticleSystem>();
    // The cap follows the burst size with four to spare: a burst of 10 allows 14 particles.
    fx->maxParticles(b.count + 4);
    // An empty name leaves the particle system's own sprite setting untouched.
    if (!b.sprite.empty()) fx->sprite = LoadSprite(b.sprite);
    fx->burstCount = b.count;
    // Any negative duration means the lifetime, so the default of -1 with a lifetime of 0.5 emits
    // over 0.5 s; an explicit 0 is kept as 0.
    fx->duration = b.duration < 0.0f ? b.lifetime : b.duration;
    fx->startLifetime = b.lifetime;
    fx->startSpeedMin = b.speedMin;
    fx->startSpeedMax = b.speedMax;
    fx->startSizeMin = b.sizeMin;
    fx->startSizeMax = b.sizeMax;
    fx->endSizeScale = b.endSize;
    fx->gravityModifier = b.gravity;
    fx->startColor = b.start;
    fx->endColor = b.end;
    fx->sortingOrder = b.order;
    fx->playOnAwake = playOnAwake;
    return fx;
}

}  // namespace Build
