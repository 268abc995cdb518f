#pragma once
// A component that plays clips. Play() runs the source's own clip (restarting it);
// PlayOneShot() mixes extra sounds over it on free mixer channels. Several sources may sit
// on one object. Volume changes reach the sounds already playing on the next frame, so a
// tween of `volume` is a fade.

#include "platform/core/Component.h"

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip* clip = nullptr;
    // 0..1; scales this source's clip and its one-shots.
    float volume = 1.0f;
    bool loop = false;
    // Plays the clip each time the source becomes active.
    bool playOnAwake = true;
    // Kept for scene data; the mixer plays clips at their own pitch.
    float pitch = 1.0f;

    // Starts the clip from the beginning, replacing what this source's clip channel played.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Holds the clip where it is.
    void Pause();
    // Continues a paused clip.
    void UnPause();
    // Plays a clip once over whatever sounds, at volume × volumeScale.
    void PlayOneShot(AudioClip* shot, float volumeScale = 1.0f);

    // True while the clip started by Play sounds (false while paused).
    bool isPlaying() const;
    // Playback position of the clip in seconds (0 when stopped).
    float time() const;
    // Unique number of this source, as recorded by the sound service.
    int sourceId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int id_;
};
