/*
 * Holds a clip's name, length and mixer samples, freeing the samples on destruction.
 */
#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

AudioClip::AudioClip(std::string clipName, double seconds, Mix_Chunk* chunk)
    : name_(std::move(clipName)), seconds_(seconds), chunk_(chunk) {}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}
