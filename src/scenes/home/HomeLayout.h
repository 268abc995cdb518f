#pragma once
// Layout helpers and values shared by the builders of the home screen's parts.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "scenes/Build.h"

class ButtonBase;
class CanvasGroup;

namespace HomeLayout {

inline constexpr Vector2 kCentre{0.5f, 0.5f};
inline constexpr Vector2 kTop{0.5f, 1.0f};
inline constexpr Vector2 kBottom{0.5f, 0.0f};

// Popups made from templates sit between the scene canvases and the common overlay, so toasts
// still show above them.
inline constexpr int kPopupOrder = 50;

// Profile pictures ("profile_00" on) and coin packs on sale (the gem packs are the store's, profile/Products.h).
inline constexpr int kProfileIcons = 12;
inline constexpr int kCoinPacks = 3;

// Sprite name of profile picture i ("profile_03").
std::string IconSprite(int i);

// A home button (presses with the springy scale): an image with an optional label and icon.
ButtonBase* MakeHomeButton(Transform* parent, std::string name, std::string_view sprite, Vector2 anchor, Vector2 pos,
                           Vector2 size, std::string label = "", std::string_view icon = "");
// The title of a full-screen panel at height y, and the round close button beside it that calls
// onClose.
void PanelHeader(Transform* panel, std::string title, float y, std::function<void()> onClose);
// A full-screen layer with its own group, hidden or shown.
GameObject* Layer(Transform* parent, std::string name, CanvasGroup** group = nullptr);

}  // namespace HomeLayout
