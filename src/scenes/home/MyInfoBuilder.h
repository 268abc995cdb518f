#pragma once
// The home menu's profile card as the chosen icon, nickname, level and EXP bar.

class CtrHome;
class MyInfo;
class PanelMyPage;

// Turns the card of the built home menu into the profile card; its icon pictures come from the page.
MyInfo* BuildMyInfo(CtrHome* home, PanelMyPage* page);
