#pragma once
// Small builders shared by every scene and template: UI elements on a 1080x1920 canvas and
// world sprites. Sizes and positions are canvas units for UI and world units for sprites.

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class Camera;
class Canvas;
class ParticleSystem;
class RectTransform;
class Scene;
class Slider;
class SpriteRenderer;
class Text;
class Transform;

namespace Build {

// The game's palette.
namespace Palette {
inline constexpr Color Night{0.078f, 0.102f, 0.200f, 1.0f};  // #141a33 background
inline constexpr Color Navy{0.118f, 0.149f, 0.278f, 1.0f};   // #1e2647 panels
inline constexpr Color Ink{0.055f, 0.071f, 0.141f, 1.0f};    // text on light
inline constexpr Color Snow{0.965f, 0.973f, 1.0f, 1.0f};     // text on dark
inline constexpr Color Mist{0.639f, 0.690f, 0.839f, 1.0f};   // secondary text
inline constexpr Color Gold{1.0f, 0.812f, 0.290f, 1.0f};
inline constexpr Color Mint{0.365f, 0.898f, 0.706f, 1.0f};
inline constexpr Color Coral{1.0f, 0.416f, 0.435f, 1.0f};
inline constexpr Color Sky{0.361f, 0.698f, 1.0f, 1.0f};
inline constexpr Color Dim{0.0f, 0.0f, 0.0f, 0.6f};
}  // namespace Palette

// The scene's "Main Camera" (tagged MainCamera) clearing to background.
Camera* MakeMainCamera(Scene& scene, Color background);
// A screen-space canvas on its own root object (reference 1080x1920).
Canvas* MakeCanvas(Scene& scene, std::string name, int sortingOrder, float matchWidthOrHeight = 0.5f);
// The same canvas set up on an existing root (a template's root object).
Canvas* AddCanvas(GameObject& root, int sortingOrder, float matchWidthOrHeight = 0.5f);
// Makes canvas a menu canvas: the whole 1080x1920 reference stays on screen at every window
// shape, so a menu laid out inside it with a margin never touches the window's edges.
Canvas* FitWhole(Canvas* canvas);
// An empty UI object with a RectTransform: centre anchored at anchor (0..1 of the parent),
// offset pos, size in canvas units.
GameObject* UiObject(Transform* parent, std::string name, Vector2 anchor = {0.5f, 0.5f}, Vector2 pos = {},
                     Vector2 size = {100.0f, 100.0f});
// A UI object stretched over its parent (optionally inset).
GameObject* UiFill(Transform* parent, std::string name, float inset = 0.0f);
// An image with a named sprite ("" for a plain colour rectangle); 9-sliced when the sprite has a border.
Image* MakeImage(Transform* parent, std::string name, std::string_view sprite, Vector2 anchor, Vector2 pos,
                 Vector2 size, Color color = Color::white());
// A centre-anchored image that lets the pointer through (backgrounds, icons, panels).
Image* Decor(Transform* parent, std::string name, std::string_view sprite, Vector2 pos, Vector2 size,
             Color color = Color::white());
// A text label.
Text* MakeText(Transform* parent, std::string name, std::string text, float fontSize, Vector2 anchor, Vector2 pos,
               Vector2 size, TextAnchor align = TextAnchor::MiddleCenter, Color color = Palette::Snow);
// The face of a button of size on image: an optional icon sprite, and an optional label of
// labelScale times the height; image becomes the button's target graphic.
void DressButton(Button* button, Image* image, Vector2 size, std::string label, std::string_view icon,
                 float labelScale);
// A button of class B: an image that presses, with an optional label and an optional icon sprite.
template <class B = Button>
B* MakeButton(Transform* parent, std::string name, std::string_view sprite, Vector2 anchor, Vector2 pos, Vector2 size,
              std::string label = "", std::string_view icon = "", float labelScale = 0.42f) {
    Image* image = MakeImage(parent, std::move(name), sprite, anchor, pos, size);
    auto* button = image->gameObject()->AddComponent<B>();
    DressButton(button, image, size, std::move(label), icon, labelScale);
    return button;
}
// A bar that shows a fraction and takes no input: a track of size centred at pos, and a fill
// inset canvas units inside it.
Slider* MakeProgressBar(Transform* parent, std::string name, Vector2 pos, Vector2 size, float inset);
// A world sprite at a local position, world-unit scale and sorting order.
SpriteRenderer* MakeSprite(Transform* parent, std::string name, std::string_view sprite, Vector3 pos,
                           float scale = 1.0f, int sortingOrder = 0, Color color = Color::white());
// A particle burst's look: count, life in seconds, speeds in world units per second, sizes in
// world units, colours over life, sorting order.
struct Burst {
    std::string_view sprite = "soft_dot";
    int count = 10;
    float lifetime = 0.5f;
    float duration = -1.0f;  // emission length; below 0: the lifetime
    float speedMin = 1.0f;
    float speedMax = 3.0f;
    float sizeMin = 0.1f;
    float sizeMax = 0.2f;
    float endSize = 1.0f;
    float gravity = 0.0f;
    Color start = Color::white();
    Color end = Color::white().WithAlpha(0.0f);
    int order = 20;
};
// Adds a particle system with that look to object; playOnAwake plays it when shown.
ParticleSystem* AddBurst(GameObject* object, const Burst& burst, bool playOnAwake);

// The object's RectTransform (every UI object built here has one).
RectTransform* Rect(GameObject* object);

}  // namespace Build
