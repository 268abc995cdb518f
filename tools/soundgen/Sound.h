#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Clip.h"

// Effects are one-shots with silent edges, loops repeat seamlessly, music is a long loop.
enum class Kind { Effect, Loop, Music };

// One generated clip: its file name (without .wav) and how to make it.
struct Sound {
    std::string name;
    Kind kind;
    std::function<Clip()> make;
};

using SoundSet = std::vector<Sound>;

// Each group of sounds adds its members to the set.
void AddUiSounds(SoundSet& set);
void AddPlaySounds(SoundSet& set);
void AddBlockSounds(SoundSet& set);
void AddRewardSounds(SoundSet& set);
void AddResultSounds(SoundSet& set);
void AddRocketSounds(SoundSet& set);
void AddMusic(SoundSet& set);
