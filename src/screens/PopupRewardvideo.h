#pragma once
// One of the shop's video offers (free gems or free coins): shown or hidden as a whole.

#include "platform/core/Component.h"

class GameObject;

class PopupRewardvideo : public Component {
public:
    GameObject* Popuprewardvideo = nullptr;

    // Shows / hides the offer (when set).
    void OpenPanel();
    void ExitPanel();
};
