/*
 * Collects the names by which sounds are requested, so callers share one spelling. SoundManager
 * appends a name to its sound folder to find the clip, which makes the text of each constant part
 * of a resource path. Fixed names are compile-time views of string literals and can be held for
 * the whole run. Computed names are returned as new strings, so a caller that keeps a view of one
 * must keep the string alive too.
 */
#pragma once
// Names of every sound of the game; each fixed name equals its field name. The computed
// names pick a variant on every call.

#include <string>
#include <string_view>

class SoundList {
public:
    // The class only groups static names and is never instantiated.
    SoundList() = delete;

    // Renaming a constant does not change which clip is loaded; changing its text does. A new text
    // needs a clip of the same name in the sound folder.
    static constexpr std::string_view ball_bounce = "ball_bounce";
    // AudioBar plays this one when the pointer is released from a volume slider.
    static constexpr std::string_view sound_common_btn_in = "sound_common_btn_in";
    static constexpr std::string_view sound_common_btn_close = "sound_common_btn_close";
    static constexpr std::string_view sound_common_btn_sub = "sound_common_btn_sub";
    static constexpr std::string_view sound_home_bgm = "sound_home_bgm";
    static constexpr std::string_view sound_play_sfx_in = "sound_play_sfx_in";
    static constexpr std::string_view sound_play_sfx_ball = "sound_play_sfx_ball";
    static constexpr std::string_view sound_play_sfx_ball_launch = "sound_play_sfx_ball_launch";
    static constexpr std::string_view sound_play_sfx_addball = "sound_play_sfx_addball";
    static constexpr std::string_view sound_play_sfx_block_down = "sound_play_sfx_block_down";
    // The spelling "comback" is part of the clip name here and in the next constant. Correcting it
    // in the text alone would request a different clip.
    static constexpr std::string_view sound_play_sfx_ball_comback = "sound_play_sfx_ball_comback";
    static constexpr std::string_view sound_play_sfx_ball_comback_last = "sound_play_sfx_ball_comback_last";
    static constexpr std::string_view sound_common_sfx_swipe = "sound_common_sfx_swipe";
    static constexpr std::string_view sound_skin_btn_equip = "sound_skin_btn_equip";
    static constexpr std::string_view sound_result_sfx_levelup = "sound_result_sfx_levelup";
    static constexpr std::string_view sound_common_sfx_coin = "sound_common_sfx_coin";
    static constexpr std::string_view sound_common_sfx_gem = "sound_common_sfx_gem";
    static constexpr std::string_view sound_common_sfx_error = "sound_common_sfx_error";
    // The trailing "mp3" belongs to the name itself and is not a file extension, so it must stay
    // in the text.
    static constexpr std::string_view sound_common_sfx_get_skinmp3 = "sound_common_sfx_get_skinmp3";
    static constexpr std::string_view sound_play_sfx_lucky = "sound_play_sfx_lucky";
    // These three end in a digit like the computed names, but no variant is drawn for them: the
    // caller picks 0, 1 or 2 by choosing the constant.
    static constexpr std::string_view sound_play_sfx_allclearbonus0 = "sound_play_sfx_allclearbonus0";
    static constexpr std::string_view sound_play_sfx_allclearbonus1 = "sound_play_sfx_allclearbonus1";
    static constexpr std::string_view sound_play_sfx_allclearbonus2 = "sound_play_sfx_allclearbonus2";
    // The word order differs from the other names, with "play" before "common", and the clip
    // lookup depends on it.
    static constexpr std::string_view sound_play_common_sfx_ballcollect = "sound_play_common_sfx_ballcollect";
    static constexpr std::string_view sound_play_sfx_block_destroy_big = "sound_play_sfx_block_destroy_big";
    static constexpr std::string_view sound_home_btn_start = "sound_home_btn_start";
    static constexpr std::string_view sound_play_sfx_pause = "sound_play_sfx_pause";
    static constexpr std::string_view sound_play_sfx_resume = "sound_play_sfx_resume";
    static constexpr std::string_view sound_continue_sfx_default = "sound_continue_sfx_default";
    static constexpr std::string_view sound_gameover_sfx_newhighscore = "sound_gameover_sfx_newhighscore";
    static constexpr std::string_view sound_gameover_sfx_default = "sound_gameover_sfx_default";
    static constexpr std::string_view sound_play_sfx_revival = "sound_play_sfx_revival";
    static constexpr std::string_view sound_result_sfx_score = "sound_result_sfx_score";
    static constexpr std::string_view sound_rocket_sfx_cool = "sound_rocket_sfx_cool";
    static constexpr std::string_view sound_rocket_sfx_ready = "sound_rocket_sfx_ready";
    static constexpr std::string_view sound_rocket_sfx_launch = "sound_rocket_sfx_launch";

    // Music tracks of the play scene: "sound_play_bgm0" .. "sound_play_bgm2".
    static constexpr int bgmTrackCount = 3;

    // "sound_play_bgm" + GameData::BgmCount (a stored track out of range reads as track 0).
    static std::string sound_play_bgm();
    // Block-break sounds of the combo tiers: the name + a random variant 0..2.
    static std::string sound_play_sfx_block1_destory();
    // The digit before "destory" is the tier and the one added at the end is the variant: tier 2
    // with variant 0 gives "sound_play_sfx_block2_destory0".
    static std::string sound_play_sfx_block2_destory();
    static std::string sound_play_sfx_block3_destory();
    static std::string sound_play_sfx_block4_destory();
    // The sixth tier builds its name from the same text, so changing these clips or their number
    // of variants affects both tiers.
    static std::string sound_play_sfx_block5_destory();
    // The sixth tier plays the fifth tier's clips.
    static std::string sound_play_sfx_block6_dsstory();
    // "sound_gameover_sfx_cameraflash" + a random variant 0..4.
    static std::string sound_gameover_sfx_cameraflash();
};
