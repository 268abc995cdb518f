/*
 * Builds one row per skin from the template, or refreshes the rows it already has, and then moves
 * the chosen mark to the stored skin. The panel holds what the rows share: the sprites, the
 * purchase popup and the pointer to the row now marked, which the rows update themselves.
 */
#include "screens/PanelBallSkin.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "profile/GameData.h"
#include "screens/PanelBallSkinList.h"
#include "shell/Utility.h"

int PanelBallSkin::ChosenSkin(int stored, int count) { return Utility::IndexOrFirst(stored, count); }

void PanelBallSkin::SetData() {
    if (panelBallLists.empty()) {
        panelBallLists.reserve(ballDatas.size());
        for (size_t i = 0; i < ballDatas.size(); ++i) {
            // The id is the place in the table, and ownership, video progress and the stored
            // choice are all kept by it. Reordering the table would hand a player's skins to other
            // entries.
            ballDatas[i].id = static_cast<int>(i);
            GameObject* row = pListSlot ? Instantiate(*pListSlot, listTransform) : nullptr;
            PanelBallSkinList* list = row ? row->GetComponent<PanelBallSkinList>() : nullptr;
            if (!list) {
                Debug::LogError("PanelBallSkin: the row template has no PanelBallSkinList");
                return;
            }
            if (placeRow) placeRow(static_cast<int>(i), row);
            // The panel and the skin must be set before SetList, which reads both for the sprite
            // and the lock state. The row gets its own copy of the skin data, so its isUnlock does
            // not change the table.
            list->panel = this;
            list->ballSkinData = ballDatas[i];
            list->SetList();
            panelBallLists.push_back(list);
        }
    } else {
        for (PanelBallSkinList* list : panelBallLists) list->SetList();
    }
    if (panelBallLists.empty()) return;
    const int count = static_cast<int>(panelBallLists.size());
    const int stored = GameData::SelectBallNum();
    const int chosen = ChosenSkin(stored, count);
    // A stored choice that indexes nothing shows skin 0; the stored key is left as it is.
    if (chosen != stored)
        Debug::LogWarning("PanelBallSkin: stored SelectBallNum " + std::to_string(stored) + " is no skin; showing 0");
    // Select only moves the mark and writes nothing to the profile; it does nothing when this row
    // is already marked.
    panelBallLists[static_cast<size_t>(chosen)]->Select();
}

Sprite* PanelBallSkin::GetBallSprite(std::string_view name) const {
    Debug::Log(std::string(name));
    return Utility::GetItemSprite(ballSprites, name);
}
