#pragma once
// Plays every sound of the game by name on three channels of its own object: overlapping
// one-shot effects, one looping effect, and music. Clips come from "Sounds/" + name.
// Volumes come from the stored settings (Data::VolumeEffect, Data::VolumeMusic).

#include <string>
#include <string_view>

#include "services/Singleton.h"

class AudioClip;
class AudioSource;

class SoundManager : public Singleton<SoundManager> {
public:
    AudioSource* activeEffectLoop = nullptr;
    AudioSource* activeEffect = nullptr;
    AudioSource* activeBGM = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Plays a one-shot effect over any still sounding, at the effect volume.
    void PlayEffect(std::string_view effect);
    // PlayEffect on the instance (created on first use; nothing once the app is shutting down).
    static void Play(std::string_view effect);
    // Loops a clip on the loop channel, replacing the loop that plays (full volume).
    void PlayEffectLoop(std::string_view soundName);
    // Stops the loop channel.
    void StopEffectLoop();
    // Starts a music track; the track already loaded keeps playing (a paused one resumes),
    // another one fades out over 0.1 s of real time first.
    void PlayBGM(std::string_view music, bool isLoop = true);
    // Pauses the music at once while its volume fades to 0 (0.1 s, real time).
    void PauseBGM();
    // Resumes the music and fades it back to the music volume (0.1 s, real time).
    void ResumeBGM();
    // Fades the music out (0.1 s, real time), then stops it and drops its clip.
    void StopBGM();
    // Music channel volume := Data::VolumeMusic.
    void SetBgmVolume();
    // One-shot channel volume := Data::VolumeEffect.
    void SetEffectVolume();

    // Name of the music clip loaded, or "" when none.
    std::string_view CurrentBGM() const;

private:
    // The clip of "Sounds/" + name, or null (the loader logs a missing clip once).
    AudioClip* Clip(std::string_view name);
    // Fades the music volume over 0.1 s of real time, replacing a fade that runs.
    void FadeBGM(float to, void (SoundManager::*then)());
    void StopAndDropBGM();
    void StartPendingBGM();

    std::string path_;        // reused buffer for clip paths
    std::string pendingBGM_;  // track waiting for the fade-out of the previous one
    bool pendingLoop_ = true;
    bool bgmPaused_ = false;
};
