/*
 * Forwards playback calls to the shared mixer in Audio, which tells sources apart by address, and
 * ties sounds to the component's lifetime.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"

namespace {
int nextSourceId = 1;
}

AudioSource::AudioSource() : id_(nextSourceId++) {}

AudioSource::~AudioSource() { Audio::DetachSource(*this); }

void AudioSource::Play() { Audio::PlaySource(*this); }

void AudioSource::Stop() { Audio::StopSource(*this); }

void AudioSource::Pause() { Audio::PauseSource(*this); }

void AudioSource::UnPause() { Audio::UnPauseSource(*this); }

void AudioSource::PlayOneShot(AudioClip* shot, float volumeScale) {
    // A null clip is ignored, so an unloaded sound is simply silent.
    if (shot) Audio::PlayOneShot(*this, *shot, volumeScale);
}

bool AudioSource::isPlaying() const { return Audio::IsPlaying(*this); }

float AudioSource::time() const { return Audio::SourceTime(*this); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Also ends one-shots and, unlike the destructor, can record a Stop.
void AudioSource::OnDisable() { Audio::StopSource(*this); }
