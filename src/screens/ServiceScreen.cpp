/*
 * Opens and closes a sheet whose content the derived class supplies through SetData. isOpen
 * changes at once while the fade runs on, so a sheet can be reopened halfway through closing.
 */
#include "screens/ServiceScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"

void ServiceScreen::Open() {
    gameObject()->SetActive(true);
    SetData();
    if (isOpen) return;
    isOpen = true;
    SoundManager::Play(SoundList::sound_common_btn_in);
    if (!canvasGroup) return;
    // Stops a closing fade, whose completion would hide the reopened sheet.
    KillTweens(canvasGroup);
    canvasGroup->blocksRaycasts = true;
    TweenFade(canvasGroup, 1.0f, kFadeSeconds).SetUpdate(true);
}

void ServiceScreen::Close() {
    if (!isOpen) return;
    isOpen = false;
    SoundManager::Play(SoundList::sound_common_btn_close);
    if (!canvasGroup) {
        gameObject()->SetActive(false);
        return;
    }
    KillTweens(canvasGroup);
    // Lets touches through from the start of the fade, not only once the sheet is hidden.
    canvasGroup->blocksRaycasts = false;
    GameObject* sheet = gameObject();
    TweenFade(canvasGroup, 0.0f, kFadeSeconds).SetUpdate(true).OnComplete([sheet] { sheet->SetActive(false); });
}
