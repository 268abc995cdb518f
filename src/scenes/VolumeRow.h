#pragma once
// The volume row of the settings panel and the pause popup: a pill with the speaker icon, its
// muted mark and the bar that drives the music or the effect volume.

#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "shell/AudioBar.h"

class Transform;

// Builds a row width canvas units wide, centred at y below anchor of parent.
AudioBar* BuildVolumeRow(Transform* parent, std::string name, std::string_view iconSprite, Vector2 anchor, float y,
                         float width, AudioBar::SliderType type);
