/*
 * Fades and scales a popup in and keeps the manager's isPopupOn flag in step with it; Close and
 * OnDestroy both clear the flag, so a popup destroyed without Close does not leave it set.
 */
#include "shell/PopupBase.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/UiTweens.h"
#include "shell/PlayManager.h"

void PopupBase::Open() {
    if (PlayManager* manager = PlayManager::Instance()) manager->isPopupOn = true;
    // The tween names just its end value, so the fade starts from the group's current alpha.
    if (canvasGroup) TweenFade(canvasGroup, 1.0f, 0.15f).SetEase(Ease::OutCubic);
    if (popup) TweenScale(popup->transform(), 1.0f, 0.15f).SetEase(Ease::OutCubic);
}

void PopupBase::Close() {
    if (gameObject()->destroyed()) return;  // a second close in the same frame
    if (PlayManager* manager = PlayManager::Existing()) manager->isPopupOn = false;
    Destroy(gameObject());
}

void PopupBase::OnDestroy() {
    if (PlayManager* manager = PlayManager::Existing()) manager->isPopupOn = false;
}
