#pragma once
// The ball-skin panel of the home screen: one row per skin of the skin table. Tapping an
// owned skin makes it the launcher's ball; a locked one is bought with coins or gems through
// the confirmation popup, or unlocked after three rewarded videos.

#include <functional>
#include <string_view>
#include <vector>

#include "profile/BallSkinData.h"
#include "screens/PanelBase.h"

class GameObject;
class PanelBallSkinList;
class PopupBuy;
class Sprite;
class Template;
class Transform;

class PanelBallSkin : public PanelBase {
public:
    // The skin table, in display order.
    std::vector<BallSkinData> ballDatas;
    // One row (a PanelBallSkinList).
    const Template* pListSlot = nullptr;
    Transform* listTransform = nullptr;
    // The row marked as chosen.
    PanelBallSkinList* selectSkinList = nullptr;
    std::vector<PanelBallSkinList*> panelBallLists;
    std::vector<Sprite*> ballSprites;
    // The home screen's confirmation popup.
    PopupBuy* popupBuy = nullptr;
    // Places a new row by its index (the layout's grid).
    std::function<void(int index, GameObject* row)> placeRow;

    // Builds the rows on the first call, refreshes them afterwards, and marks the chosen skin.
    void SetData() override;
    // The sprite named name (logged), or null.
    Sprite* GetBallSprite(std::string_view name) const;
    // The skin a stored SelectBallNum picks among count skins: itself, or 0 when it indexes none.
    static int ChosenSkin(int stored, int count);
};
