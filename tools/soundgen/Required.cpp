/*
 * Builds the list of sound names that a finished set has to contain. Names that stand alone are
 * written out, while the numbered block and camera flash families are appended by loops, which
 * brings the 40 literal names to 60. The strings are the same keys that the Add functions put in a
 * SoundSet, so a renamed sound needs the same edit here.
 */
#include "Required.h"

// Builds a new vector on each call, so a caller may sort or change its copy freely. The literal
// names come first and the generated ones follow, without any sorting.
std::vector<std::string> RequiredSounds() {
    std::vector<std::string> out = {"ball_bounce",
                                    "ball_hit",
                                    "sound_common_btn_in",
                                    "sound_common_btn_close",
                                    "sound_common_btn_sub",
                                    "sound_home_bgm",
                                    "sound_play_sfx_in",
                                    "sound_play_sfx_ball",
                                    "sound_play_sfx_ball_launch",
                                    "sound_play_sfx_addball",
                                    "sound_play_sfx_block_down",
                                    "sound_play_sfx_ball_comback",
                                    "sound_play_sfx_ball_comback_last",
                                    "sound_common_sfx_swipe",
                                    "sound_skin_btn_equip",
                                    "sound_result_sfx_levelup",
                                    "sound_common_sfx_coin",
                                    "sound_common_sfx_gem",
                                    "sound_common_sfx_error",
                                    "sound_common_sfx_get_skinmp3",
                                    "sound_play_sfx_lucky",
                                    "sound_play_sfx_allclearbonus0",
                                    "sound_play_sfx_allclearbonus1",
                                    "sound_play_sfx_allclearbonus2",
                                    "sound_play_common_sfx_ballcollect",
                                    "sound_play_sfx_block_destroy_big",
                                    "sound_home_btn_start",
                                    "sound_play_sfx_pause",
                                    "sound_play_sfx_resume",
                                    "sound_continue_sfx_default",
                                    "sound_gameover_sfx_newhighscore",
                                    "sound_gameover_sfx_default",
                                    "sound_play_sfx_revival",
                                    "sound_result_sfx_score",
                                    "sound_rocket_sfx_cool",
                                    "sound_rocket_sfx_ready",
                                    "sound_rocket_sfx_launch",
                                    "sound_play_bgm0",
                                    "sound_play_bgm1",
                                    "sound_play_bgm2"};
    // Tiers count from 1 but variants from 0, which gives 15 names from
    // "sound_play_sfx_block1_destory0" to "sound_play_sfx_block5_destory2". The spelling is part
    // of the key.
    for (int tier = 1; tier <= 5; ++tier)
        for (int v = 0; v < 3; ++v)
            out.push_back("sound_play_sfx_block" + std::to_string(tier) + "_destory" + std::to_string(v));
    // Adds five names, ending in 0 to 4.
    for (int v = 0; v < 5; ++v) out.push_back("sound_gameover_sfx_cameraflash" + std::to_string(v));
    return out;
}
