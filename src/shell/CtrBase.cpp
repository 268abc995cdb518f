/*
 * Keeps PlayManager pointing at the live scene controller. OnDestroy clears that pointer only
 * while it still names this object, so a controller registered later keeps its place.
 */
#include "shell/CtrBase.h"

#include "shell/GameManager.h"
#include "shell/PlayManager.h"

void CtrBase::Awake() {
    if (PlayManager* manager = PlayManager::Instance()) manager->currentBase(this);
}

void CtrBase::Start() {
    if (GameManager* manager = GameManager::Instance()) manager->SetSystem();
}

void CtrBase::OnDestroy() {
    PlayManager* manager = PlayManager::Existing();
    if (manager && manager->currentBase() == this) manager->currentBase(nullptr);
}
