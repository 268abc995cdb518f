#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

// One generated sprite: its file name (without .png), size in px and how to draw it.
struct Picture {
    std::string name;
    int width;
    int height;
    std::function<void(cairo_t*)> draw;
};

using PictureList = std::vector<Picture>;

// Each group of pictures adds its members to the list.
void AddBalls(PictureList& list);
void AddBlocks(PictureList& list);
void AddCombos(PictureList& list);
void AddBanners(PictureList& list);
void AddPanels(PictureList& list);
void AddParticles(PictureList& list);
void AddLogos(PictureList& list);
void AddIcons(PictureList& list);
void AddCurrency(PictureList& list);
void AddRocket(PictureList& list);
void AddMedals(PictureList& list);
void AddBadges(PictureList& list);
void AddFlags(PictureList& list);
void AddProfiles(PictureList& list);
void AddGames(PictureList& list);
void AddAppIcon(PictureList& list);

// Two-digit zero-padded index, as used in sprite names ("block_07").
std::string TwoDigits(int i);
