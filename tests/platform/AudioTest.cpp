/*
 * Tests clip loading, playback and the record of played sounds on a headless engine whose asset
 * folder is a temporary directory of silent WAV files. The tests start sounds through AudioSource
 * components, move time on by handing steps to Engine::Frame instead of waiting, and then read the
 * result from the source and from the shared Audio state. There, Events lists plays, pauses and
 * stops in order, Played holds the plays alone, and ActiveChannels counts the channels in use. The
 * fixture starts and shuts down the engine around each test, so no test relies on sounds left by
 * another.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/system/Input.h"
#include "support/TestDir.h"

namespace {

// Writes a silent 16-bit mono WAV of the given length.
void WriteWav(const std::filesystem::path& path, double seconds, int rate = 22050) {
    // The cast drops a partial sample: 0.25 s at 22050 Hz is 5512.5 and becomes 5512, so a clip
    // may be up to one sample short. Length checks therefore need a tolerance.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the number's bytes as they lie in memory; WAV fields are little-endian, so this
    // relies on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header, so the 44 bytes before the samples
    // count as 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // Size of the PCM format block: the six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: one channel of 2-byte samples, so 44100 at the default rate.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    const std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Gives each test an engine of its own, three clips of known length (tick 0.25 s, chime 0.5 s,
// music 2 s) and one source to play them on.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDir("salvo_audio_");
        std::filesystem::create_directories(dir_ / "Sounds");
        WriteWav(dir_ / "Sounds" / "tick.wav", 0.25);
        WriteWav(dir_ / "Sounds" / "chime.wav", 0.5);
        WriteWav(dir_ / "Sounds" / "music.wav", 2.0);
        EngineOptions options;
        options.headless = true;
        options.seed = 3;
        options.dataDir = dir_;
        options.assetDir = dir_;
        ASSERT_TRUE(Engine::Init(options));
        Debug::StartCapture();
        source = CreateObject("Speaker")->AddComponent<AudioSource>();
        // A source plays its clip by default whenever its object shows. Left on, it would start
        // the music again in the test that hides and shows this object.
        source->playOnAwake = false;
    }
    // The engine goes down before its data and asset folder is removed; the error code keeps a
    // failed removal from throwing.
    void TearDown() override {
        Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // Steps until the given time is covered, rounding up to whole frames. The small margin stops
    // float rounding from adding one more: 0.2 s is meant to be 12 frames, even if twelve steps
    // add up to a hair less than 0.2.
    static void Run(float seconds, float step = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) Engine::Frame(step);
    }
    static std::vector<AudioEventKind> Kinds() {
        std::vector<AudioEventKind> kinds;
        for (const AudioRecord& r : Audio::Events()) kinds.push_back(r.kind);
        return kinds;
    }

    std::filesystem::path dir_;
    // Belongs to the Speaker object, so it must not be used once that object is destroyed or the
    // engine is shut down.
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipsAreCachedByPathAndKnowTheirLength) {
    AudioClip* first = LoadAudioClip("Sounds/chime");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadAudioClip("Sounds/chime"), first);
    EXPECT_EQ(first->name(), "chime");
    EXPECT_NEAR(first->length(), 0.5f, 1e-3f);
    EXPECT_NE(LoadAudioClip("Sounds/tick"), first);
}

// The browser build ships its long sounds as Ogg Vorbis beside (or instead of) the WAV files;
// headless their length comes from the Ogg pages.
TEST_F(AudioTest, AnOggClipIsPreferredAndKnowsItsLength) {
    // The test needs an encoder to make its input, so without one all of it is skipped, including
    // the check of the bad stream at the end.
    if (std::system("command -v oggenc >/dev/null 2>&1") != 0) GTEST_SKIP() << "no oggenc (vorbis-tools)";
    const std::filesystem::path sounds = dir_ / "Sounds";
    for (const double seconds : {0.75, 3.5}) {
        SCOPED_TRACE(seconds);
        WriteWav(dir_ / "source.wav", seconds, 44100);
        // Covers both layouts: chime has a WAV of the same name beside it, while song exists as
        // Ogg alone.
        const std::string name = seconds < 1.0 ? "chime" : "song";
        const std::string command = "oggenc -Q -q 3 -o '" + (sounds / (name + ".ogg")).string() + "' '" +
                                    (dir_ / "source.wav").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const AudioClip* clip = LoadAudioClip("Sounds/" + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        // chime.wav is 0.5 s long: the Ogg one is read.
        EXPECT_NEAR(clip->length(), seconds, 1e-3);
    }

    // Not an Ogg Vorbis stream: refused as a missing clip, not read as garbage.
    std::ofstream(sounds / "bad.ogg", std::ios::binary) << "OggS but nothing after it";
    // The text opens with the mark that starts every Ogg page, so a check of the first four bytes
    // alone would let it through.
    EXPECT_EQ(LoadAudioClip("Sounds/bad"), nullptr);
}

// A clip that was missing loads once its file has come and the misses are forgotten; the
// clips already loaded stay the same.
TEST_F(AudioTest, AMissingClipLoadsAfterItsFileArrives) {
    // Loaded before the misses are forgotten, so that the last check can tell whether a loaded
    // clip kept its address.
    AudioClip* tick = LoadAudioClip("Sounds/tick");
    EXPECT_EQ(LoadAudioClip("Sounds/late"), nullptr);
    WriteWav(dir_ / "Sounds" / "late.wav", 1.5);
    EXPECT_EQ(LoadAudioClip("Sounds/late"), nullptr) << "a miss is remembered";
    ForgetMissingAudioClips();
    const AudioClip* late = LoadAudioClip("Sounds/late");
    ASSERT_NE(late, nullptr);
    EXPECT_NEAR(late->length(), 1.5f, 1e-3f);
    EXPECT_EQ(LoadAudioClip("Sounds/tick"), tick);
}

TEST_F(AudioTest, MissingClipLogsOnceAndPlaysNothing) {
    EXPECT_EQ(LoadAudioClip("Sounds/absent"), nullptr);
    EXPECT_EQ(LoadAudioClip("Sounds/absent"), nullptr);
    const auto& lines = Debug::CapturedLines();
    // Two failed loads leave one line, because the second is answered from the remembered miss.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Audio clip not found: Sounds/absent"), 1);

    // From here the source is handed null clips, both as a one-shot and as its own clip; neither
    // may record a play or take a channel.
    source->PlayOneShot(LoadAudioClip("Sounds/absent"));
    source->clip = LoadAudioClip("Sounds/absent");
    source->Play();
    Engine::Frame(1.0f / 60.0f);
    EXPECT_TRUE(Audio::Played().empty());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Audio::ActiveChannels(), 0);
}

TEST_F(AudioTest, OneShotsInTheSameFrameAreAllRecordedAndOverlap) {
    source->PlayOneShot(LoadAudioClip("Sounds/tick"));
    source->PlayOneShot(LoadAudioClip("Sounds/tick"));
    source->PlayOneShot(LoadAudioClip("Sounds/chime"));
    ASSERT_EQ(Audio::Played().size(), 3u);
    EXPECT_EQ(Audio::Played()[0].clipName, "tick");
    EXPECT_EQ(Audio::Played()[1].clipName, "tick");
    EXPECT_EQ(Audio::Played()[2].clipName, "chime");
    for (const AudioRecord& r : Audio::Played()) {
        EXPECT_EQ(r.kind, AudioEventKind::OneShot);
        EXPECT_EQ(r.sourceId, source->sourceId());
        // No frame runs between the three calls, so they must carry the same time.
        EXPECT_EQ(r.time, Audio::Played()[0].time);
    }
    EXPECT_EQ(Audio::ActiveChannels(), 3);
    // A one-shot is not the source's own clip.
    EXPECT_FALSE(source->isPlaying());

    // 0.3 s is past the tick's 0.25 s but short of the chime's 0.5 s; the second run brings the
    // total to 0.6 s and ends the chime too.
    Run(0.3f);
    EXPECT_EQ(Audio::ActiveChannels(), 1);  // the ticks ended, the chime still sounds
    Run(0.3f);
    EXPECT_EQ(Audio::ActiveChannels(), 0);
}

TEST_F(AudioTest, OneShotVolumeIsSourceVolumeTimesScale) {
    struct Case {
        float sourceVolume;
        float scale;
        float expected;
    };
    // The source volume is clamped before the product and the result after it: 1.5 x 0.5 gives 0.5
    // rather than 0.75, and 0.8 x 2.0 = 1.6 gives 1.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f},  {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.25f},
        {0.0f, 1.0f, 0.0f},  {0.8f, 2.0f, 1.0f},  // louder than full is clamped
        {1.5f, 0.5f, 0.5f},                       // a source volume above 1 counts as 1
        {1.0f, -1.0f, 0.0f},                      // a negative scale is silence
    };
    AudioClip* tick = LoadAudioClip("Sounds/tick");
    for (const Case& c : cases) {
        // Keeps the record to this case's play, so index 0 below is the right one.
        Audio::ClearPlayed();
        source->volume = c.sourceVolume;
        source->PlayOneShot(tick, c.scale);
        ASSERT_EQ(Audio::Played().size(), 1u);
        EXPECT_FLOAT_EQ(Audio::Played()[0].volume, c.expected) << c.sourceVolume << " x " << c.scale;
    }
}

TEST_F(AudioTest, PlayRunsForTheClipLengthAndRestartsWhenPlayedAgain) {
    source->clip = LoadAudioClip("Sounds/chime");
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Run(0.2f);
    EXPECT_NEAR(source->time(), 0.2f, 0.02f);

    source->Play();
    EXPECT_EQ(Audio::ActiveChannels(), 1);
    EXPECT_NEAR(source->time(), 0.0f, 1e-4f);
    // Shows that the second Play really began at zero: had the position carried on from 0.2 s, it
    // would have passed the 0.5 s end here. Another 0.15 s makes 0.55 s and ends it.
    Run(0.4f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.15f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(Audio::ActiveChannels(), 0);
}

TEST_F(AudioTest, LoopingClipKeepsPlayingAndWrapsItsTime) {
    source->clip = LoadAudioClip("Sounds/tick");
    source->loop = true;
    source->Play();
    ASSERT_EQ(Audio::Played().size(), 1u);
    EXPECT_TRUE(Audio::Played()[0].loop);
    // 1.1 s is four full passes of the 0.25 s clip and 0.1 s of a fifth. Wrapping adds no events,
    // so one Play and one Stop are expected below.
    Run(1.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.25f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector{AudioEventKind::Play, AudioEventKind::Stop}));
}

TEST_F(AudioTest, PauseHoldsThePositionUntilUnPause) {
    source->clip = LoadAudioClip("Sounds/chime");
    source->Play();
    Run(0.1f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Twice the length of the clip, so a position that kept moving while paused would have ended
    // it.
    Run(1.0f);
    EXPECT_NEAR(source->time(), 0.1f, 0.02f);
    EXPECT_EQ(Audio::ActiveChannels(), 1);  // a paused channel is kept

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // The position goes on from 0.1 s: 0.4 s is still inside the clip, 0.55 s is past it. Reaching
    // the end by itself records no Stop, as the list of kinds shows.
    Run(0.3f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.15f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector{AudioEventKind::Play, AudioEventKind::Pause, AudioEventKind::UnPause}));
    // Only plays count as played.
    EXPECT_EQ(Audio::Played().size(), 1u);
}

TEST_F(AudioTest, StopEndsTheOneShotsOfThatSourceOnly) {
    AudioSource* other = CreateObject("Other")->AddComponent<AudioSource>();
    // No frame runs in this test, so a channel can only be freed by Stop, which must act at once.
    source->PlayOneShot(LoadAudioClip("Sounds/music"));
    other->PlayOneShot(LoadAudioClip("Sounds/music"));
    source->Stop();
    EXPECT_EQ(Audio::ActiveChannels(), 1);
    other->Stop();
    EXPECT_EQ(Audio::ActiveChannels(), 0);
}

TEST_F(AudioTest, PlayingVolumeFollowsTheSourceVolume) {
    source->clip = LoadAudioClip("Sounds/music");
    source->Play();
    source->volume = 0.3f;
    Engine::Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Audio::PlayingVolume(*source), 0.3f);
    source->Stop();
    // -1 means that nothing is playing; 0 could not say so, since a muted source may still be
    // playing.
    EXPECT_EQ(Audio::PlayingVolume(*source), -1.0f);
}

TEST_F(AudioTest, BurstOfOneShotsReplacesTheOldestButNotALoop) {
    AudioSource* music = CreateObject("Music")->AddComponent<AudioSource>();
    music->clip = LoadAudioClip("Sounds/tick");
    music->loop = true;
    music->Play();
    AudioClip* longShot = LoadAudioClip("Sounds/music");
    // The loop already holds one channel, so this is six shots more than there are free channels.
    // The loop is also the oldest sound, and would go first if age alone decided.
    for (int i = 0; i < Audio::kChannelCount + 5; ++i) {
        source->PlayOneShot(longShot);
        Engine::Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(Audio::ActiveChannels(), Audio::kChannelCount);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, HidingOrDestroyingTheObjectSilencesItsSource) {
    GameObject* object = source->gameObject();
    source->clip = LoadAudioClip("Sounds/music");
    source->Play();
    source->PlayOneShot(LoadAudioClip("Sounds/music"));
    object->SetActive(false);
    EXPECT_EQ(Audio::ActiveChannels(), 0);
    EXPECT_EQ(Audio::Events().back().kind, AudioEventKind::Stop);

    object->SetActive(true);
    source->PlayOneShot(LoadAudioClip("Sounds/music"));
    Destroy(object);
    // The check comes after a frame, so Destroy is not required to silence the source at once.
    Engine::Frame(1.0f / 60.0f);
    EXPECT_EQ(Audio::ActiveChannels(), 0);
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheObjectShows) {
    GameObject* object = CreateObject("Jingle");
    // Hidden before the source is added, so that it first shows with its clip already set.
    object->SetActive(false);
    auto* jingle = object->AddComponent<AudioSource>();
    jingle->clip = LoadAudioClip("Sounds/chime");
    object->SetActive(true);
    EXPECT_TRUE(jingle->isPlaying());
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(Audio::Played().size(), 2u);
}

// Plays a tick and listens for the back key every frame; ends a catch-up at its endAfter-th frame.
class CatchUpProbe : public Component {
public:
    AudioSource* source = nullptr;
    AudioClip* clip = nullptr;
    int frames = 0;
    int endAfter = 0;
    bool heardBack = false;
    void Update() override {
        // Counted before the comparison below, so endAfter is the number of the last catch-up
        // frame, starting from 1.
        ++frames;
        source->PlayOneShot(clip);
        heardBack = heardBack || Input::GetKeyDown(KeyCode::Escape);
        // Comes after the sound and the key check, so the frame that ends the catch-up is itself
        // still silent and deaf.
        if (frames == endAfter) Engine::CatchUp(false);
    }
};

// A game rebuilt from its record fast-forwards: many frames in one call, none of their sounds,
// and no back key that could pause it halfway.
TEST_F(AudioTest, CatchingUpRunsFramesBackToBackSilentAndDeafToTheBackKey) {
    auto* probe = CreateObject("Probe")->AddComponent<CatchUpProbe>();
    probe->source = source;
    probe->clip = LoadAudioClip("Sounds/tick");
    probe->endAfter = 40;
    Engine::CatchUp(true);
    Input::InjectBackKey();
    Engine::Frame(1.0f / 60.0f);
    EXPECT_EQ(probe->frames, 40) << "one call runs frames until the catch-up ends";
    EXPECT_FALSE(Engine::catchingUp());
    EXPECT_TRUE(Audio::Played().empty());
    EXPECT_FALSE(probe->heardBack);

    // The earlier key press was dropped, not kept for later, so it is sent again. With the
    // catch-up over, one call is one frame again, with its sound and its key.
    Input::InjectBackKey();
    Engine::Frame(1.0f / 60.0f);
    EXPECT_EQ(probe->frames, 41);
    EXPECT_EQ(Audio::Played().size(), 1u);
    EXPECT_TRUE(probe->heardBack);
}

}  // namespace
