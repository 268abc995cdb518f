#pragma once
// A sound loaded from the asset folder. Clips are cached by resource path and live until
// the sound service shuts down; sources and callers hold plain pointers.

#include <string>
#include <string_view>

struct Mix_Chunk;

class AudioClip {
public:
    AudioClip(std::string clipName, double seconds, Mix_Chunk* chunk);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    // File name without folder or extension ("sound_common_btn_in").
    const std::string& name() const { return name_; }
    // Duration in seconds.
    float length() const { return static_cast<float>(seconds_); }
    // Samples ready for the mixer; null when no audio device is open.
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::string name_;
    double seconds_;
    Mix_Chunk* chunk_;
};

// The clip at <asset dir>/<resourcePath>.ogg (Ogg Vorbis) or else .wav
// ("Sounds/sound_common_btn_in"), cached: the same pointer every time. A missing or unreadable
// file logs "Audio clip not found: <path>" once and yields null.
AudioClip* LoadAudioClip(std::string_view resourcePath);
// Forgets the clips that were not found, so files that arrived since (the browser fetches its
// music after the first screen) load on their next use.
void ForgetMissingAudioClips();
