#pragma once
// The sound service: a fixed set of mixer channels shared by every AudioSource. With a
// device it plays through SDL_mixer; headless (or when no device opens) it is a silent
// mixer that records what would have played and simulates playback from clip lengths.
// Init, Update and Shutdown are called by the engine.

#include <string>
#include <vector>

class AudioSource;
class AudioClip;

enum class AudioEventKind { Play, OneShot, Stop, Pause, UnPause };

// One thing the mixer was asked to do.
struct AudioRecord {
    std::string clipName;
    float volume = 0.0f;  // effective 0..1: source volume × one-shot scale
    bool loop = false;
    double time = 0.0;  // Time::unscaledTime() when it happened
    int sourceId = 0;
    AudioEventKind kind = AudioEventKind::Play;
};

namespace Audio {

// Opens the device (or the recording mixer when headless or when no device opens).
bool Init(bool headless);
// Per frame: frees finished channels and applies source volumes.
void Update();
// Stops every sound and frees every clip.
void Shutdown();

// While muted, one-shots neither sound nor are recorded (a game catching up); loops still start.
void MuteOneShots(bool value);

// Mixer channels, so at most this many sounds overlap; the oldest is replaced beyond that.
inline constexpr int kChannelCount = 32;

// True when the recording mixer runs (headless, or no audio device).
bool recording();
// Plays and one-shots since the last ClearPlayed, oldest first (recording mixer only).
const std::vector<AudioRecord>& Played();
// Every play, one-shot, stop, pause and unpause since the last ClearPlayed.
const std::vector<AudioRecord>& Events();
// Forgets the records.
void ClearPlayed();
// True while the clip the source started with Play sounds.
bool IsPlaying(const AudioSource& source);
// Effective volume (0..1) of the source's playing clip, or -1 when it plays nothing.
float PlayingVolume(const AudioSource& source);
// Channels currently sounding (clips and one-shots of every source).
int ActiveChannels();

// Source side of the mixer (AudioSource calls these).
void PlaySource(AudioSource& source);
void PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale);
void StopSource(const AudioSource& source);
void PauseSource(const AudioSource& source);
void UnPauseSource(const AudioSource& source);
float SourceTime(const AudioSource& source);
// Stops the source's sounds without recording it (source going away).
void DetachSource(const AudioSource& source);

}  // namespace Audio
