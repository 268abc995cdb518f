/*
 * Builds the checklist of sprite names that the generator compares with its own picture list
 * before drawing. Names without a regular pattern are spelled out first, then numbered series and
 * prefixed groups are appended to the same vector. The result holds bare names, without folder or
 * .png, and must match the picture names character for character, including case and zero padding.
 * Nothing here draws or touches files, so a new entry also needs a picture of that name or the run
 * stops.
 */
#include "Required.h"

#include "Picture.h"

namespace {

// Appends prefix plus number for each value from first to last, both ends included; nothing is
// added when first is greater than last. With padded, 7 becomes "07" through TwoDigits, otherwise
// it stays "7". The flag has to agree with how the drawing side builds the name, since "block_7"
// and "block_07" count as different sprites.
void Numbered(std::vector<std::string>& out, const std::string& prefix, int first, int last, bool padded) {
    for (int i = first; i <= last; ++i) out.push_back(prefix + (padded ? TwoDigits(i) : std::to_string(i)));
}

}  // namespace

std::vector<std::string> RequiredSprites() {
    // The order matters only for the order in which missing sprites are reported, because the
    // check looks each name up on its own.
    std::vector<std::string> out = {"skin_Basic",
                                    "skin_Fire",
                                    "skin_Ice",
                                    "skin_Leaf",
                                    "skin_Gold",
                                    "skin_Candy",
                                    "skin_Ocean",
                                    "skin_Night",
                                    "skin_Sun",
                                    "skin_Rose",
                                    "skin_Mint",
                                    "skin_Star",
                                    "block_shadow",
                                    "addball",
                                    "banner_lucky",
                                    "banner_allclear",
                                    "banner_allclear_x2",
                                    "panel",
                                    "panel_dark",
                                    "popup_bg",
                                    "button_green",
                                    "button_blue",
                                    "button_red",
                                    "button_yellow",
                                    "button_grey",
                                    "button_round",
                                    "bar_bg",
                                    "bar_fill",
                                    "slider_knob",
                                    "toggle_on",
                                    "toggle_off",
                                    "dim",
                                    "white",
                                    "circle",
                                    "soft_dot",
                                    "spark",
                                    "ring",
                                    "guide_dot",
                                    "spinner",
                                    "ribbon_new",
                                    "arrow_down",
                                    "column_highlight",
                                    "logo_studio",
                                    "logo_title",
                                    "game_comet_garden",
                                    "game_jelly_ferry",
                                    "icon_pause",
                                    "icon_play",
                                    "icon_home",
                                    "icon_replay",
                                    "icon_return",
                                    "icon_settings",
                                    "icon_sound",
                                    "icon_music",
                                    "icon_vibrate",
                                    "icon_close",
                                    "icon_back",
                                    "icon_shop",
                                    "icon_rank",
                                    "icon_profile",
                                    "icon_video",
                                    "icon_leaderboard",
                                    "icon_achievement",
                                    "icon_star",
                                    "icon_lock",
                                    "icon_check",
                                    "icon_gift",
                                    "icon_link",
                                    "coin",
                                    "gem",
                                    "rocket",
                                    "rocket_button",
                                    "rocket_fill",
                                    "explosion",
                                    "flag_default"};
    // Blocks count from 0, so 0 to 23 gives 24 names, block_00 to block_23, and the safe series
    // repeats the same numbers.
    Numbered(out, "block_", 0, 23, true);
    Numbered(out, "block_safe_", 0, 23, true);
    out.push_back("addball_safe");
    // Combos count from 1, matching the i + 1 in AddCombos: combo_01 to combo_10, each with an
    // overlay of the same number.
    Numbered(out, "combo_", 1, 10, true);
    Numbered(out, "combo_overlay_", 1, 10, true);
    // Packs and medals are not padded: coin_pack_0 to coin_pack_2, gem_pack_0 to gem_pack_5,
    // medal_1 to medal_3.
    Numbered(out, "coin_pack_", 0, 2, false);
    Numbered(out, "gem_pack_", 0, 5, false);
    Numbered(out, "medal_", 1, 3, false);
    // The prefix keeps these apart from other groups: the entry combo_10 becomes badge_combo_10, a
    // different sprite from the combo word combo_10. The std::string is needed because two C
    // strings cannot be joined with +.
    for (const char* badge : {"first_game", "turn_50", "turn_100", "turn_200", "blocks_1000", "blocks_10000", "combo_10",
                              "all_clear"})
        out.push_back(std::string("badge_") + badge);
    Numbered(out, "profile_", 0, 11, true);
    // These come on top of flag_default, which is already in the fixed list above.
    for (const char* code :
         {"kr", "us", "jp", "cn", "de", "fr", "gb", "es", "it", "br", "ru", "in", "ca", "au", "mx", "tw"})
        out.push_back(std::string("flag_") + code);
    return out;
}
