#pragma once
// The icon carousel of the profile page: a horizontal strip of profile icons stepped one icon
// per swipe. In info mode only the chosen icon shows, in a smaller frame; in icon mode every
// icon shows, the centred one is drawn on top, and the buttons under it choose or buy it.
//
// A swipe steps when the pointer is more than 50 px (screen) beside where it went down; one
// step runs at a time (isDragging), and a press that stepped takes no new press until it goes
// up (isAnim). Opening the page and leaving icon mode clear both, so a press cut off by the
// back key or a closing page never leaves the carousel stuck.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

class GameObject;
class PopupBuy;
class PanelMyPageScrollContent;
class RectTransform;
class Text;
class Transform;

class PanelMyPageScroll : public Component, public PointerHandler {
public:
    // A step happened during this press; a new press waits for the pointer to go up.
    bool isAnim = false;
    // A step tween runs; no further step until it completes.
    bool isDragging = false;
    // Screen point where the pointer went down (pixels).
    Vector2 firstPos;
    // The strip holding the icons, moved along its anchored x.
    RectTransform* contentTransform = nullptr;
    // Distance between two icons on the strip, canvas units.
    float contentSizeWidth = 280.0f;
    // Frame at the centre: 0.85 in info mode, 1 in icon mode.
    Transform* centerTransform = nullptr;
    // A press that has not dragged (kept by the pointer handlers only).
    bool isInteractable = false;
    // The centred icon.
    int selectNum = 0;
    // The icons in order; the index is the icon id.
    std::vector<PanelMyPageScrollContent*> contents;
    // The chosen profile icon.
    PanelMyPageScrollContent* selectIcon = nullptr;
    // Icon mode is on.
    bool isOn = false;
    GameObject* btnSelect = nullptr;
    GameObject* btnSelected = nullptr;
    GameObject* btnBuyCoin = nullptr;
    GameObject* btnBuyGem = nullptr;
    GameObject* btnBuyAds = nullptr;
    Text* textCostGem = nullptr;
    Text* textCostCoin = nullptr;
    Text* textAds = nullptr;
    // The page's info group follows icon mode: the page sets this (SetInfoGroup).
    std::function<void(bool)> setInfoGroup;
    // The page's confirmation popup, handed on to the icons.
    PopupBuy* popupBuy = nullptr;

    // Screen pixels the pointer must move beyond (strictly) for a step.
    static constexpr float kSwipePixels = 50.0f;
    // Seconds of one step of the strip.
    static constexpr float kStepSeconds = 0.25f;

    // Icon 0 owned, every icon placed, the chosen one centred and marked, the buttons set.
    void SetData();
    // Enters icon mode: every icon shown, the chosen one framed, the buttons set.
    void OnScroll();
    // Leaves icon mode: only the chosen icon shows, centred; the page's info mode comes back.
    void OffScroll();
    // Shows the choose/chosen mark of an owned centred icon, or exactly one buy button of a locked one.
    void SetButtons();
    // Places the strip so that the centred icon sits in the middle, at once.
    void SetMoveX();
    // Stores icon id as owned.
    static void UnlockIconByNum(int id);
    // Makes icon the chosen one on screen only, leaving the stored key as it is.
    void ShowChosen(PanelMyPageScrollContent* icon);
    // The choose button: the centred icon becomes the profile icon.
    void Click_Select();
    // The buy buttons: starts buying the centred icon.
    void Click_Buy();

    // The chosen icon of the profile among the carousel's icons (a bad key logs and gives 0).
    int ChosenIcon() const;
    // The centred icon, or null.
    PanelMyPageScrollContent* Centred() const;

    // The wheel's OnScroll(data) stays the handler's; OnScroll() above is icon mode.
    using PointerHandler::OnScroll;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    // Steps the centred icon by direction (+1 next, -1 previous).
    void Step(int direction);
    // Drops a running step and the press state.
    void ClearSwipe();
};
