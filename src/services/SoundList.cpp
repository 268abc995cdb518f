/*
 * Builds clip names as strings: the music name from the stored track number, the effect names from
 * a fixed base plus a random digit, so a repeated event need not sound the same.
 */
#include "services/SoundList.h"

#include "platform/core/EffectRandom.h"
#include "platform/core/Log.h"
#include "profile/GameData.h"

namespace {

std::string WithVariant(std::string_view name, int variants) {
    std::string out(name);
    // The drawn number becomes a single character, so it has to stay within 0 to 9: a draw of 2
    // turns "name" into "name2".
    out += static_cast<char>('0' + EffectRandom::Range(0, variants));
    return out;
}

}  // namespace

std::string SoundList::sound_play_bgm() {
    int track = GameData::BgmCount();
    // Track numbers start at 0, so a stored number equal to bgmTrackCount is already one too high.
    if (track >= bgmTrackCount) {
        Debug::LogWarning("SoundList: stored music track " + std::to_string(track) +
                          " does not exist; playing track 0");
        track = 0;
    }
    return "sound_play_bgm" + std::to_string(track);
}

std::string SoundList::sound_play_sfx_block1_destory() { return WithVariant("sound_play_sfx_block1_destory", 3); }
std::string SoundList::sound_play_sfx_block2_destory() { return WithVariant("sound_play_sfx_block2_destory", 3); }
std::string SoundList::sound_play_sfx_block3_destory() { return WithVariant("sound_play_sfx_block3_destory", 3); }
std::string SoundList::sound_play_sfx_block4_destory() { return WithVariant("sound_play_sfx_block4_destory", 3); }
std::string SoundList::sound_play_sfx_block5_destory() { return WithVariant("sound_play_sfx_block5_destory", 3); }
std::string SoundList::sound_play_sfx_block6_dsstory() { return WithVariant("sound_play_sfx_block5_destory", 3); }
std::string SoundList::sound_gameover_sfx_cameraflash() { return WithVariant("sound_gameover_sfx_cameraflash", 5); }
