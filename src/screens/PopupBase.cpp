/*
 * Gives popups a common life cycle around one shared mark, PlayManager::isPopupOn. Open sets the
 * mark and starts the entrance tweens; Close clears it and destroys the object, and OnDestroy
 * clears it again for popups that go without Close.
 */
#include "screens/PopupBase.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "shell/PlayManager.h"

void PopupBase::Open() {
    if (PlayManager* manager = PlayManager::Instance()) manager->isPopupOn = true;
    if (canvasGroup) TweenFade(canvasGroup, 1.0f, 0.15f).SetEase(Ease::OutCubic);
    if (popup) TweenScale(popup->transform(), 1.0f, 0.15f).SetEase(Ease::OutCubic);
}

void PopupBase::Close() {
    if (gameObject()->destroyed()) return;  // a second close in the same frame
    if (PlayManager* manager = PlayManager::Existing()) manager->isPopupOn = false;
    Destroy(gameObject());
}

void PopupBase::UIReset() {}

void PopupBase::OnDestroy() {
    if (PlayManager* manager = PlayManager::Existing()) manager->isPopupOn = false;
}
