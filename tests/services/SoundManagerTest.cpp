/*
 * Plays effects, loops and music through SoundManager in a headless Harness and checks the result
 * in two places: the harness's record of started sounds, and the live audio sources the manager
 * exposes. Simulated time moves only when a test calls Frame, Run or RunUntil, so an expectation
 * placed straight after a call tests what happens at once, and one placed after Run tests what a
 * fade leaves behind. Later tests check the clip names against the real assets and follow the
 * music across scene changes.
 */
#include "services/SoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "harness/Harness.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/GameServices.h"
#include "profile/Data.h"
#include "profile/GameData.h"
#include "services/SoundList.h"
#include "shell/PlayManager.h"

namespace {

// Filters the harness's record by clip name, keeping the order of play. The record reaches back to
// the last ClearSounds, so an empty result means the clip was not started since then.
std::vector<SoundPlayed> Named(const Harness& h, std::string_view clip) {
    std::vector<SoundPlayed> out;
    for (const SoundPlayed& s : h.SoundsPlayed())
        if (s.clip == clip) out.push_back(s);
    return out;
}

// Gives each test its own Harness with the title scene loaded and an empty sound record. The
// Harness is a member, so it exists before SetUp runs and outlives the test body that uses the
// sound pointer.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The title stays up as the scene of these tests: it leaves when the sign-in answers.
        GameServices::Script().SetAuthenticateDelay(5.0f);
        // The sign-in delay has to be set before this load, or the sign-in could answer at once
        // and the title would leave during the test.
        h.LoadScene("1_Title");
        sound = SoundManager::Instance();
        ASSERT_NE(sound, nullptr);
        // One frame lets the scene's own start-up sounds happen, so that the clear after it
        // removes them and tests count only what they play themselves.
        h.Frame();
        h.ClearSounds();
    }

    Harness h;
    SoundManager* sound = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, TwoEffectsInOneFrameBothSound) {
    sound->PlayEffect(SoundList::sound_common_btn_in);
    sound->PlayEffect(SoundList::sound_common_sfx_coin);
    h.Frame();
    EXPECT_EQ(Named(h, "sound_common_btn_in").size(), 1u);
    EXPECT_EQ(Named(h, "sound_common_sfx_coin").size(), 1u);
    EXPECT_GE(Audio::ActiveChannels(), 2) << "the two overlap";
}

TEST_F(SoundManagerTest, ANewLoopReplacesTheOldAtOnce) {
    sound->PlayEffectLoop(SoundList::sound_result_sfx_score);
    h.Run(0.2f);
    // No frame runs between this call and the checks below, so the switch must happen inside
    // PlayEffectLoop and not in a later update.
    sound->PlayEffectLoop(SoundList::sound_play_sfx_lucky);
    EXPECT_EQ(sound->activeEffectLoop->clip->name(), "sound_play_sfx_lucky");
    EXPECT_TRUE(sound->activeEffectLoop->isPlaying());
    EXPECT_TRUE(sound->activeEffectLoop->loop);
    sound->StopEffectLoop();
    EXPECT_FALSE(sound->activeEffectLoop->isPlaying());
}

TEST(SoundManagerRelaunchTest, StoredEffectVolumeZeroSilencesOneShotsButNotTheScoreLoop) {
    // The process id and clock reading keep the folder apart from those of other test runs on the
    // same machine.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("salvo-volume-" + std::to_string(::getpid()) + "-" +
                      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    {
        // The inner scope ends this first run before the second one opens the same folder, so the
        // volume can reach the second only through the stored profile.
        Harness first(Harness::Options{1, dir, 1080, 1920});
        Data::VolumeEffect(0.0f);
    }
    {
        Harness relaunched(Harness::Options{1, dir, 1080, 1920});
        GameServices::Script().SetAuthenticateDelay(5.0f);
        relaunched.LoadScene("1_Title");
        // The very first call creates the manager: no frame passes before it plays.
        SoundManager::Instance()->PlayEffect(SoundList::sound_common_btn_in);
        SoundManager::Instance()->PlayEffectLoop(SoundList::sound_result_sfx_score);
        relaunched.Frame();
        const auto shots = Named(relaunched, "sound_common_btn_in");
        // This accepts a silent effect that is recorded at volume 0 as well as one that is not
        // recorded at all.
        for (const SoundPlayed& s : shots) EXPECT_FLOAT_EQ(s.volume, 0.0f);
        const auto loop = Named(relaunched, "sound_result_sfx_score");
        ASSERT_EQ(loop.size(), 1u);
        EXPECT_GT(loop[0].volume, 0.0f);
    }
    // Comes after both scopes, when no harness is using the folder any more.
    std::filesystem::remove_all(dir);
}

TEST_F(SoundManagerTest, MissingClipIsLoggedAndPlaysNothing) {
    sound->PlayEffect("sound_that_does_not_exist");
    // A real loop is started first so that the failed request after it has something to stop:
    // asking for a missing loop still ends the old one.
    sound->PlayEffectLoop(SoundList::sound_result_sfx_score);
    sound->PlayEffectLoop("loop_that_does_not_exist");
    sound->PlayBGM("music_that_does_not_exist", true);
    h.Frame();
    EXPECT_TRUE(h.Logged("Audio clip not found: Sounds/sound_that_does_not_exist"));
    EXPECT_TRUE(Named(h, "sound_that_does_not_exist").empty());
    EXPECT_FALSE(sound->activeEffectLoop->isPlaying()) << "the old loop went with the request";
    EXPECT_EQ(sound->CurrentBGM(), "");
    // With no current track, pausing, resuming and stopping must do nothing; the final channel
    // count also shows that neither the effects nor the loop left anything sounding.
    sound->PauseBGM();
    sound->ResumeBGM();
    sound->StopBGM();
    h.Frame();
    EXPECT_EQ(Audio::ActiveChannels(), 0);
}

TEST_F(SoundManagerTest, PlayingTheSameTrackDoesNotRestartIt) {
    sound->PlayBGM(SoundList::sound_home_bgm, true);
    h.Run(1.0f);
    // The position is the evidence here: a restart would put it back near zero, whereas a track
    // left alone is past this value one frame later. The 0.9 leaves some slack below the 1.0 s
    // that was run.
    const float position = sound->activeBGM->time();
    EXPECT_GT(position, 0.9f);
    h.ClearSounds();
    sound->PlayBGM(SoundList::sound_home_bgm, true);
    h.Frame();
    EXPECT_TRUE(Named(h, "sound_home_bgm").empty());
    EXPECT_GT(sound->activeBGM->time(), position);
}

TEST_F(SoundManagerTest, AnotherTrackFadesOutFirstEvenWhilePaused) {
    // Stopping game time shows that the fade does not depend on scaled time; if it did, the old
    // track would never finish fading and the new one would never start.
    Time::timeScale(0.0f);
    sound->PlayBGM(SoundList::sound_home_bgm, true);
    h.Frame();
    sound->PlayBGM("sound_play_bgm1", true);
    EXPECT_EQ(sound->CurrentBGM(), "sound_home_bgm") << "the old track fades first";
    h.Run(0.2f);
    EXPECT_EQ(sound->CurrentBGM(), "sound_play_bgm1");
    EXPECT_TRUE(sound->activeBGM->isPlaying());
    // The fade lowered this volume for the old track, so it has to be back at full for the new
    // one.
    EXPECT_FLOAT_EQ(sound->activeBGM->volume, 1.0f);
}

TEST_F(SoundManagerTest, MusicFollowsTheStoredMusicVolume) {
    Data::VolumeMusic(0.4f);
    // The setting is stored first and then applied, since SetBgmVolume takes no argument and has
    // to read the stored value.
    sound->SetBgmVolume();
    sound->PlayBGM(SoundList::sound_home_bgm, true);
    h.Frame();
    EXPECT_FLOAT_EQ(sound->activeBGM->volume, 0.4f);
    sound->PauseBGM();
    EXPECT_FALSE(sound->activeBGM->isPlaying()) << "the pause is immediate";
    h.Run(0.2f);
    // Playback stops at once but the volume reaches zero within the next 0.2 s; resuming must
    // bring it back to the stored 0.4, not to 1.
    EXPECT_FLOAT_EQ(sound->activeBGM->volume, 0.0f);
    sound->ResumeBGM();
    EXPECT_TRUE(sound->activeBGM->isPlaying());
    h.Run(0.2f);
    EXPECT_FLOAT_EQ(sound->activeBGM->volume, 0.4f);
}

TEST_F(SoundManagerTest, ReplayingAPausedTrackResumesIt) {
    sound->PlayBGM("sound_play_bgm0", true);
    h.Run(0.5f);
    sound->PauseBGM();  // game over
    h.Run(0.5f);
    // Asking for the current track normally changes nothing, but here the pause has left it
    // stopped and faded to silence, so the call must restart playback and restore the volume as
    // well.
    sound->PlayBGM("sound_play_bgm0", true);  // play again
    h.Run(0.2f);
    EXPECT_TRUE(sound->activeBGM->isPlaying());
    EXPECT_FLOAT_EQ(sound->activeBGM->volume, 1.0f);
}

TEST_F(SoundManagerTest, StopBGMDropsTheTrackAfterItsFade) {
    sound->PlayBGM(SoundList::sound_home_bgm, true);
    h.Frame();
    sound->StopBGM();
    // The name stays until the fade is over, so code that reads CurrentBGM right after StopBGM
    // still sees the old track.
    EXPECT_EQ(sound->CurrentBGM(), "sound_home_bgm");
    h.Run(0.2f);
    EXPECT_EQ(sound->CurrentBGM(), "");
    EXPECT_FALSE(sound->activeBGM->isPlaying());
}

TEST(SoundListTest, EveryNameHasAClip) {
    Harness h;
    const std::string_view fixed[] = {
        SoundList::ball_bounce,
        SoundList::sound_common_btn_in,
        SoundList::sound_common_btn_close,
        SoundList::sound_common_btn_sub,
        SoundList::sound_home_bgm,
        SoundList::sound_play_sfx_in,
        SoundList::sound_play_sfx_ball,
        SoundList::sound_play_sfx_ball_launch,
        SoundList::sound_play_sfx_addball,
        SoundList::sound_play_sfx_block_down,
        SoundList::sound_play_sfx_ball_comback,
        SoundList::sound_play_sfx_ball_comback_last,
        SoundList::sound_common_sfx_swipe,
        SoundList::sound_skin_btn_equip,
        SoundList::sound_result_sfx_levelup,
        SoundList::sound_common_sfx_coin,
        SoundList::sound_common_sfx_gem,
        SoundList::sound_common_sfx_error,
        SoundList::sound_common_sfx_get_skinmp3,
        SoundList::sound_play_sfx_lucky,
        SoundList::sound_play_sfx_allclearbonus0,
        SoundList::sound_play_sfx_allclearbonus1,
        SoundList::sound_play_sfx_allclearbonus2,
        SoundList::sound_play_common_sfx_ballcollect,
        SoundList::sound_play_sfx_block_destroy_big,
        SoundList::sound_home_btn_start,
        SoundList::sound_play_sfx_pause,
        SoundList::sound_play_sfx_resume,
        SoundList::sound_continue_sfx_default,
        SoundList::sound_gameover_sfx_newhighscore,
        SoundList::sound_gameover_sfx_default,
        SoundList::sound_play_sfx_revival,
        SoundList::sound_result_sfx_score,
        SoundList::sound_rocket_sfx_cool,
        SoundList::sound_rocket_sfx_ready,
        SoundList::sound_rocket_sfx_launch,
    };
    // The set drops duplicates, so a size of 36 also proves that no two constants share a clip
    // name.
    std::set<std::string> names(std::begin(fixed), std::end(fixed));
    EXPECT_EQ(names.size(), 36u);
    for (int track = 0; track < SoundList::bgmTrackCount; ++track)
        names.insert("sound_play_bgm" + std::to_string(track));
    // These functions can return a different variant on each call, so they are called often enough
    // to meet all of them. With five equally likely flashes, the chance of missing one in 200
    // calls is about 5 x 0.8^200, far below one in a billion.
    for (int i = 0; i < 200; ++i) {
        names.insert(SoundList::sound_play_sfx_block1_destory());
        names.insert(SoundList::sound_play_sfx_block2_destory());
        names.insert(SoundList::sound_play_sfx_block3_destory());
        names.insert(SoundList::sound_play_sfx_block4_destory());
        names.insert(SoundList::sound_play_sfx_block5_destory());
        names.insert(SoundList::sound_play_sfx_block6_dsstory());
        names.insert(SoundList::sound_gameover_sfx_cameraflash());
    }
    // 36 fixed, 3 tracks, 5 tiers x 3 variants (the sixth reuses the fifth), 5 flashes.
    EXPECT_EQ(names.size(), 36u + 3u + 15u + 5u);
    for (const std::string& name : names) EXPECT_NE(LoadAudioClip("Sounds/" + name), nullptr) << name;
}

TEST(SoundListTest, ComputedNames) {
    Harness h;
    for (int i = 0; i < 100; ++i) {
        const std::string sixth = SoundList::sound_play_sfx_block6_dsstory();
        // rfind with position 0 can match only at the start, so this is a prefix test that leaves
        // the variant ending free.
        EXPECT_EQ(sixth.rfind("sound_play_sfx_block5_destory", 0), 0u) << sixth;
    }
    GameData::BgmCount(2);
    EXPECT_EQ(SoundList::sound_play_bgm(), "sound_play_bgm2");
    // 9 and -1 lie outside the tracks 0 to 2, and both give track 0, so a bad stored number still
    // names a real clip.
    GameData::BgmCount(9);
    EXPECT_EQ(SoundList::sound_play_bgm(), "sound_play_bgm0");
    GameData::BgmCount(-1);
    EXPECT_EQ(SoundList::sound_play_bgm(), "sound_play_bgm0");
}

TEST(SoundMusicTest, EachSceneGetsItsMusicThroughTheSceneFlow) {
    Harness h;
    h.LoadScene("0_Splash");
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "2_Home"; }, 7.0f));
    h.Run(0.1f);
    // The test never calls Instance(), which would create the manager, so one found here was
    // created by the scene flow.
    ASSERT_NE(SoundManager::Existing(), nullptr);
    EXPECT_EQ(SoundManager::Existing()->CurrentBGM(), "sound_home_bgm");
    EXPECT_TRUE(SoundManager::Existing()->activeBGM->isPlaying());
}

TEST(SoundMusicTest, ThePlaySceneGetsTheChosenTrack) {
    for (int track = 0; track < SoundList::bgmTrackCount; ++track) {
        Harness h;
        // The choice is stored before the play scene loads, because that is when its music is
        // picked.
        GameData::BgmCount(track);
        h.LoadScene("2_Home");
        h.Frame();
        PlayManager* manager = PlayManager::Existing();
        ASSERT_NE(manager, nullptr);
        manager->LoadScene(Data::scene_play, false);
        // Waits for the loading flag to clear as well as for the scene name, so the checks start
        // after the whole transition.
        ASSERT_TRUE(
            h.RunUntil([&] { return SceneManager::ActiveSceneName() == "3_Play" && !manager->isLoadScene; }, 3.0f));
        h.Run(0.3f);  // the home track fades out first
        const std::string expected = "sound_play_bgm" + std::to_string(track);
        EXPECT_EQ(SoundManager::Existing()->CurrentBGM(), expected);
        EXPECT_TRUE(SoundManager::Existing()->activeBGM->isPlaying()) << expected;
        bool started = false;
        // The record still holds the home scene's sounds, so this looks for any looping start of
        // the expected track rather than at the last entry.
        for (const SoundPlayed& s : h.SoundsPlayed()) started = started || (s.clip == expected && s.loop);
        EXPECT_TRUE(started) << expected << " starts looping";
    }
}
