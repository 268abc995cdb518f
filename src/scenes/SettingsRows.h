#pragma once
// The rows the settings panel and the pause popup share: a volume row (a pill with the speaker
// icon, its muted mark and the bar that drives the music or the effect volume) and the haptic row.

#include <string>
#include <string_view>

#include "field/AudioBar.h"
#include "platform/core/Math.h"
#include "shell/Switch.h"

class Transform;

// Builds a row width canvas units wide, centred at y below anchor of parent.
AudioBar* BuildVolumeRow(Transform* parent, std::string name, std::string_view iconSprite, Vector2 anchor, float y,
                         float width, AudioBar::SliderType type);

// Builds the haptic row (icon and switch), width canvas units wide, centred at y below anchor.
Switch* BuildHapticRow(Transform* parent, Vector2 anchor, float y, float width);
