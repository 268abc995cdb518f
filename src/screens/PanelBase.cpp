#include "screens/PanelBase.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/system/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/HomeUI.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"

void PanelBase::UIReset() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 0.0f;
    canvasGroup->transform()->localScale({0.95f, 0.95f, 1.0f});
}

void PanelBase::SetData() {}

void PanelBase::Open() {
    if (isOpen) return;
    PlayManager* manager = PlayManager::Instance();
    if (manager && manager->panelBase && manager->panelBase != this) return;
    isOpen = true;
    if (manager) manager->panelBase = this;
    SoundManager::Play(SoundList::sound_common_btn_in);
    if (HomeUI* home = HomeUI::Current()) home->SetHomeUI(false, canvasGroup, kSwapSeconds);
}

void PanelBase::Back() {}

void PanelBase::Close() {
    if (!isOpen) return;
    isOpen = false;
    PlayManager* manager = PlayManager::Existing();
    if (manager && manager->panelBase == this) manager->panelBase = nullptr;
    SoundManager::Play(SoundList::sound_common_btn_close);
    if (HomeUI* home = HomeUI::Current()) home->SetHomeUI(true, canvasGroup, kSwapSeconds);
}

void PanelBase::Update() {
    if (!isOpen || !Input::GetKeyDown(KeyCode::Escape)) return;
    // The key is this panel's: nothing under it (the home screen's exit popup) sees it this frame.
    Input::UseKey(KeyCode::Escape);
    Debug::Log("CloseBackey");
    Back();
    Close();
}

PanelBase::~PanelBase() {
    // Not OnDestroy: a panel opens while its object is still hidden (it shows once the menu
    // has faded out), and one whose scene goes before that never woke, so gets no OnDestroy.
    PlayManager* manager = PlayManager::Known();
    if (manager && manager->panelBase == this) manager->panelBase = nullptr;
}
