/*
 * Runs a fixed table of channels that tie sources to the clips they sound, over either an
 * SDL_mixer device or a clock-driven imitation of one. PlaySource and PlayOneShot both go through
 * Start, which takes a channel from AcquireChannel, fills it in and hands it to the mixer or to
 * Record. Queries, pauses and stops find a source's channels by its address and use Finished to
 * tell live sounds from ended ones. Update hands ended channels back each frame and pushes volume
 * changes. Init picks the mode that the rest follow until Shutdown.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OggLength.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/data/Resources.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSamples = 1024;
// Headless soak runs play thousands of sounds; keep the newest records only.
constexpr size_t kMaxRecords = 8192;

// One mixer slot; its place in the array is also its SDL_mixer channel number. Both pointers are
// borrowed, and the clips belong to the cache in AudioState.
struct Channel {
    const AudioSource* source = nullptr;  // null: free
    AudioClip* clip = nullptr;
    float scale = 1.0f;
    bool main = false;  // the source's own clip (Play), not a one-shot
    bool loop = false;
    bool paused = false;
    double start = 0.0;  // unscaled time at which playback position 0 was (shifted by pauses)
    // Playback position frozen by PauseSource; UnPauseSource uses it to move start forward.
    double pausedElapsed = 0.0;
    uint64_t serial = 0;  // start order, to replace the oldest when every channel is busy
    // Last value sent to Mix_Volume; -1 lies outside the mixer's scale, so it matches no computed
    // volume.
    int appliedVolume = -1;
};

struct AudioState {
    bool initialized = false;
    bool device = false;
    // Set when OpenDevice started SDL's audio subsystem itself, so Shutdown leaves alone one that
    // was already running.
    bool ownsSubsystem = false;
    bool muteOneShots = false;
    std::array<Channel, Audio::kChannelCount> channels{};
    // A null entry marks a path that failed to load. std::less<> lets a string_view be looked up
    // without building a string.
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    std::vector<AudioRecord> played;
    std::vector<AudioRecord> events;
    uint64_t serial = 0;
    // The format the device really opened with, which may differ from the one requested; LoadChunk
    // needs these three to turn bytes into seconds.
    int deviceFrequency = kFrequency;
    int deviceChannels = 2;
    int deviceSampleBytes = 2;
};

// Built on the first call, so clips can be looked up even before Init.
AudioState& State() {
    static AudioState state;
    return state;
}

// Clamped before scaling and again after: volume 2 with scale 0.5 gives 0.5, and volume 0.5 with
// scale 3 gives 1. The channel must have a source.
float EffectiveVolume(const Channel& c) { return Mathf::Clamp01(Mathf::Clamp01(c.source->volume) * c.scale); }

// The channel's volume on the mixer's 0..MIX_MAX_VOLUME scale.
int MixerVolume(const Channel& c) { return static_cast<int>(std::lround(EffectiveVolume(c) * MIX_MAX_VOLUME)); }

// Shifting start on resume leaves pauses out: started at 10 s, paused at 13 and resumed at 20,
// start becomes 17, so at 21 s the position is 4 s. For a loop the value keeps growing past the
// clip's length.
double Elapsed(const Channel& c) { return c.paused ? c.pausedElapsed : Time::unscaledTime() - c.start; }

// A free channel counts as finished; a paused or looping one does not, however long it has run.
// Otherwise the mixer is asked or, without a device, the elapsed time is held against the clip's
// length.
bool Finished(int index) {
    const Channel& c = State().channels[static_cast<size_t>(index)];
    if (!c.source) return true;
    if (c.paused || c.loop) return false;
    if (State().device) return Mix_Playing(index) == 0;
    return Elapsed(c) >= static_cast<double>(c.clip->length());
}

// Pass halt when the mixer may still be playing here; callers that know the sound has ended or
// never started pass false.
void Release(int index, bool halt) {
    Channel& c = State().channels[static_cast<size_t>(index)];
    if (halt && State().device && c.source) Mix_HaltChannel(index);
    c = Channel{};
}

void Record(AudioEventKind kind, const AudioSource& source, const AudioClip* clip, float volume, bool loop) {
    AudioState& s = State();
    // With a device open nothing is kept, so callers report events without checking the mode.
    if (s.device) return;
    AudioRecord record{
        clip ? clip->name() : std::string(), volume, loop, Time::unscaledTime(), source.sourceId(), kind};
    auto keep = [](std::vector<AudioRecord>& list, const AudioRecord& r) {
        // A full list drops its oldest half at once: 8192 records become 4096 plus the new one.
        // Dropping one at a time would shift the whole list on every further sound.
        if (list.size() >= kMaxRecords) list.erase(list.begin(), list.begin() + static_cast<long>(kMaxRecords / 2));
        list.push_back(r);
    };
    if (kind == AudioEventKind::Play || kind == AudioEventKind::OneShot) keep(s.played, record);
    keep(s.events, record);
}

// PlaySource keeps at most one main channel per source, so the first match is the right one. Its
// sound may already have ended, so callers that care also test Finished.
int MainChannel(const AudioSource& source) {
    const auto& channels = State().channels;
    for (int i = 0; i < Audio::kChannelCount; ++i)
        if (channels[static_cast<size_t>(i)].source == &source && channels[static_cast<size_t>(i)].main) return i;
    return -1;
}

// A free channel, or else the oldest one-shot (the oldest of all when everything loops).
int AcquireChannel() {
    auto& channels = State().channels;
    int oldest = -1;
    int oldestLoop = -1;
    for (int i = 0; i < Audio::kChannelCount; ++i) {
        if (Finished(i)) {
            Release(i, true);
            return i;
        }
        const Channel& c = channels[static_cast<size_t>(i)];
        // Loops compete only with loops, and a lower serial means an earlier start. Given a loop
        // with serial 1 and other sounds with 5 and 3, the one with 3 gives way. Paused sounds and
        // non-looping main clips can be chosen too.
        int& slot = c.loop ? oldestLoop : oldest;
        if (slot < 0 || c.serial < channels[static_cast<size_t>(slot)].serial) slot = i;
    }
    // No channel was finished, so each was weighed for one of the two slots and at least one slot
    // is set.
    const int victim = oldest >= 0 ? oldest : oldestLoop;
    Release(victim, true);
    return victim;
}

void Start(const AudioSource& source, AudioClip& clip, float scale, bool main, bool loop) {
    AudioState& s = State();
    const int index = AcquireChannel();
    Channel& c = s.channels[static_cast<size_t>(index)];
    c.source = &source;
    c.clip = &clip;
    c.scale = scale < 0.0f ? 0.0f : scale;
    c.main = main;
    c.loop = loop;
    c.start = Time::unscaledTime();
    c.serial = ++s.serial;
    const float volume = EffectiveVolume(c);
    if (s.device) {
        c.appliedVolume = MixerVolume(c);
        Mix_Volume(index, c.appliedVolume);
        // A loop count of -1 repeats without end and 0 plays once. A clip that is refused gives
        // its channel back.
        if (!clip.chunk() || Mix_PlayChannel(index, clip.chunk(), loop ? -1 : 0) < 0) {
            Debug::LogWarning("Audio clip could not play: " + clip.name() + " (" + Mix_GetError() + ")");
            Release(index, false);
            return;
        }
    }
    Record(main ? AudioEventKind::Play : AudioEventKind::OneShot, source, &clip, volume, loop);
}

// One second takes frequency × channels × sample bytes: 44100 Hz stereo with 2-byte samples needs
// 176400, so 352800 bytes last 2 s. A zero in the format yields 0 rather than a division by zero.
double SecondsOf(Uint32 bytes, int frequency, int channels, int sampleBytes) {
    const double perSecond = static_cast<double>(frequency) * channels * sampleBytes;
    return perSecond > 0.0 ? bytes / perSecond : 0.0;
}

// Loads the samples of a cached clip for the open device; false when the file will not load.
bool LoadChunk(const std::string& path, Mix_Chunk*& chunk, double& seconds) {
    AudioState& s = State();
    chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return false;
    // SDL_mixer converts samples to the device format while loading, so the byte count is measured
    // with the device's figures, not the file's.
    seconds = SecondsOf(chunk->alen, s.deviceFrequency, s.deviceChannels, s.deviceSampleBytes);
    return true;
}

// Reads only the length of a clip's file (recording mixer: nothing is played).
bool ReadLength(const std::string& path, double& seconds) {
    if (path.ends_with(".ogg")) {
        const std::optional<double> ogg = OggVorbisSeconds(path);
        if (ogg) seconds = *ogg;
        return ogg.has_value();
    }
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) return false;
    // These bytes are still in the file's own format, so its figures apply here.
    seconds = SecondsOf(length, wav.freq, wav.channels, SDL_AUDIO_BITSIZE(wav.format) / 8);
    SDL_FreeWAV(buffer);
    return true;
}

// The compressed file where the build made one (the browser's music and long sounds).
std::string ClipFile(std::string_view resourcePath) {
    std::filesystem::path ogg = Resources::AssetPath(std::string(resourcePath) + ".ogg");
    // With an error_code, a failed lookup counts as no .ogg instead of throwing.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(ogg, ignored)) return ogg.string();
    // Not checked for existence: a missing .wav shows up as a failed load in LoadAudioClip.
    return Resources::AssetPath(std::string(resourcePath) + ".wav").string();
}

std::string ClipName(std::string_view resourcePath) {
    const size_t slash = resourcePath.find_last_of('/');
    return std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
}

bool OpenDevice() {
    AudioState& s = State();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::LogWarning(std::string("No audio device, sound is off: ") + SDL_GetError());
            return false;
        }
        s.ownsSubsystem = true;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        Debug::LogWarning(std::string("No audio device, sound is off: ") + Mix_GetError());
        if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsSubsystem = false;
        return false;
    }
    Mix_AllocateChannels(Audio::kChannelCount);
    Uint16 format = 0;
    Mix_QuerySpec(&s.deviceFrequency, &format, &s.deviceChannels);
    s.deviceSampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
    return true;
}

}  // namespace

AudioClip* LoadAudioClip(std::string_view resourcePath) {
    AudioState& s = State();
    if (const auto it = s.clips.find(resourcePath); it != s.clips.end()) return it->second.get();

    const std::string file = ClipFile(resourcePath);
    double seconds = 0.0;
    Mix_Chunk* chunk = nullptr;
    const bool loaded = s.device ? LoadChunk(file, chunk, seconds) : ReadLength(file, seconds);
    std::unique_ptr<AudioClip> clip;
    if (loaded)
        clip = std::make_unique<AudioClip>(ClipName(resourcePath), seconds, chunk);
    else
        Debug::LogWarning("Audio clip not found: " + std::string(resourcePath));
    // Taken before the move below empties clip; the address stays good because the map owns the
    // clip through a pointer.
    AudioClip* result = clip.get();
    // A miss is kept too, so a missing clip is reported once.
    s.clips.emplace(std::string(resourcePath), std::move(clip));
    return result;
}

// Drops null entries only, so pointers already handed out stay valid.
void ForgetMissingAudioClips() { std::erase_if(State().clips, [](const auto& entry) { return !entry.second; }); }

namespace Audio {

bool Init(bool headless) {
    AudioState& s = State();
    // Starting again tears down the old device first, so none of its chunks or channels carry over
    // into the new mode.
    if (s.initialized) Shutdown();
    // Clips loaded before start-up belong to no device; load them again on demand.
    s.clips.clear();
    s.initialized = true;
    s.muteOneShots = false;
    // A device that will not open leaves the recording mixer running, which is why Init still
    // returns true.
    s.device = !headless && OpenDevice();
    if (!s.device) {
        // The record is bounded; taking its room now keeps play free of allocations.
        s.played.reserve(kMaxRecords);
        s.events.reserve(kMaxRecords);
    }
    return true;
}

void Update() {
    AudioState& s = State();
    for (int i = 0; i < kChannelCount; ++i) {
        Channel& c = s.channels[static_cast<size_t>(i)];
        if (!c.source) continue;
        if (Finished(i)) {
            Release(i, false);
            continue;
        }
        if (!s.device) continue;
        // Compared after rounding to the mixer's steps, so a change too small to move the step
        // makes no call.
        const int volume = MixerVolume(c);
        if (volume != c.appliedVolume) {
            Mix_Volume(i, volume);
            c.appliedVolume = volume;
        }
    }
}

// The order matters: playback halts and channels drop their clip pointers before the clips go, and
// the device closes before its subsystem quits. Clip pointers obtained earlier are invalid
// afterwards.
void Shutdown() {
    AudioState& s = State();
    if (s.device) Mix_HaltChannel(-1);
    for (Channel& c : s.channels) c = Channel{};
    s.clips.clear();  // frees the chunks while the device is still open
    if (s.device) Mix_CloseAudio();
    if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.ownsSubsystem = false;
    s.device = false;
    s.initialized = false;
    s.played.clear();
    s.events.clear();
}

bool recording() { return !State().device; }

const std::vector<AudioRecord>& Played() { return State().played; }

const std::vector<AudioRecord>& Events() { return State().events; }

void ClearPlayed() {
    State().played.clear();
    State().events.clear();
}

bool IsPlaying(const AudioSource& source) {
    const int index = MainChannel(source);
    return index >= 0 && !State().channels[static_cast<size_t>(index)].paused && !Finished(index);
}

// A paused clip still reports its volume, and -1 keeps "nothing playing" apart from a clip at
// volume 0.
float PlayingVolume(const AudioSource& source) {
    const int index = MainChannel(source);
    if (index < 0 || Finished(index)) return -1.0f;
    return EffectiveVolume(State().channels[static_cast<size_t>(index)]);
}

// Paused sounds count too, since Finished is false for them; ended ones drop out even before
// Update frees them.
int ActiveChannels() {
    int count = 0;
    for (int i = 0; i < kChannelCount; ++i)
        if (!Finished(i)) ++count;
    return count;
}

void PlaySource(AudioSource& source) {
    // Releasing the old main channel first keeps one per source, as MainChannel expects. This
    // replacement leaves no Stop record, and with no clip set it is all that happens.
    if (const int index = MainChannel(source); index >= 0) Release(index, true);
    if (source.clip) Start(source, *source.clip, 1.0f, true, source.loop);
}

void MuteOneShots(bool value) { State().muteOneShots = value; }

void PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale) {
    // Returning before a channel is taken means a muted shot cannot push out another sound.
    if (State().muteOneShots) return;
    Start(source, clip, volumeScale, false, false);
}

void StopSource(const AudioSource& source) {
    AudioState& s = State();
    const AudioClip* stopped = nullptr;
    bool any = false;
    for (int i = 0; i < kChannelCount; ++i) {
        const Channel& c = s.channels[static_cast<size_t>(i)];
        if (c.source != &source) continue;
        if (!Finished(i)) {
            any = true;
            // One event covers all the source's sounds and names the main clip if it was live: a
            // one-shot on channel 0 is overridden by the main clip on channel 3, and a later
            // one-shot does not override that.
            if (c.main || !stopped) stopped = c.clip;
        }
        Release(i, true);
    }
    // Sounds that had already ended cause no event. The volume is the source's own, without any
    // one-shot scale.
    if (any) Record(AudioEventKind::Stop, source, stopped, Mathf::Clamp01(source.volume), source.loop);
}

void PauseSource(const AudioSource& source) {
    AudioState& s = State();
    const AudioClip* paused = nullptr;
    bool any = false;
    for (int i = 0; i < kChannelCount; ++i) {
        Channel& c = s.channels[static_cast<size_t>(i)];
        if (c.source != &source || c.paused || Finished(i)) continue;
        // Read before paused is set; afterwards Elapsed would return the old pausedElapsed.
        c.pausedElapsed = Elapsed(c);
        c.paused = true;
        if (s.device) Mix_Pause(i);
        any = true;
        if (c.main || !paused) paused = c.clip;
    }
    if (any) Record(AudioEventKind::Pause, source, paused, Mathf::Clamp01(source.volume), source.loop);
}

void UnPauseSource(const AudioSource& source) {
    AudioState& s = State();
    const AudioClip* resumed = nullptr;
    bool any = false;
    for (int i = 0; i < kChannelCount; ++i) {
        Channel& c = s.channels[static_cast<size_t>(i)];
        if (c.source != &source || !c.paused) continue;
        c.paused = false;
        c.start = Time::unscaledTime() - c.pausedElapsed;
        if (s.device) Mix_Resume(i);
        any = true;
        if (c.main || !resumed) resumed = c.clip;
    }
    if (any) Record(AudioEventKind::UnPause, source, resumed, Mathf::Clamp01(source.volume), source.loop);
}

float SourceTime(const AudioSource& source) {
    const int index = MainChannel(source);
    if (index < 0 || Finished(index)) return 0.0f;
    const Channel& c = State().channels[static_cast<size_t>(index)];
    const double length = c.clip->length();
    const double elapsed = Elapsed(c);
    // A loop of zero length never finishes, and fmod by zero would give NaN.
    if (length <= 0.0) return 0.0f;
    // Loops wrap: 6 s into a 2.5 s clip is position 1 s. Other clips are held at their end, as the
    // clock may pass it before the mixer reports the channel finished.
    return static_cast<float>(c.loop ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

// Channels read the source through a plain pointer, so this has to run before the source is
// destroyed.
void DetachSource(const AudioSource& source) {
    for (int i = 0; i < kChannelCount; ++i)
        if (State().channels[static_cast<size_t>(i)].source == &source) Release(i, true);
}

}  // namespace Audio
