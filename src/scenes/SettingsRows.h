#pragma once
// The rows the settings panel and the pause popup share: a volume row (a pill with the speaker
// icon, its muted mark and the bar that drives the music or the effect volume), the haptic row
// and the comfort grid.

#include <string>
#include <string_view>

#include "field/AudioBar.h"
#include "platform/core/Math.h"
#include "shell/Switch.h"

class GameObject;
class Transform;

// Builds a row width canvas units wide, centred at y below anchor of parent.
AudioBar* BuildVolumeRow(Transform* parent, std::string name, std::string_view iconSprite, Vector2 anchor, float y,
                         float width, AudioBar::SliderType type);

// Builds the haptic row (icon and switch), width canvas units wide, centred at y below anchor.
Switch* BuildHapticRow(Transform* parent, Vector2 anchor, float y, float width);

// Builds the comfort grid: a caption, then one switch per comfort setting and the haptic switch,
// two a row, width canvas units wide, its caption centred at y below anchor of parent. Returns
// the haptic cell, which the caller shows only where the device can vibrate.
GameObject* BuildComfortGrid(Transform* parent, Vector2 anchor, float y, float width);
// Height of the comfort grid from its caption's centre to its last row's lower edge, canvas units.
inline constexpr float kComfortGridHeight = 345.0f;
