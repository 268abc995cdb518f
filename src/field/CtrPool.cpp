/*
 * Hands the play scene's templates to PoolManager as the component wakes, and caches this object
 * for instance() until it is destroyed.
 */
#include "field/CtrPool.h"

#include "platform/core/Scene.h"
#include "services/SceneInstance.h"
#include "shell/PoolManager.h"

CtrPool* CtrPool::instance() { return SceneInstance(_instance); }

void CtrPool::Awake() {
    _instance = this;
    PoolManager::CreatePool(pBlockGroups, 10, false, 0);
    PoolManager::CreatePool(pComboEffect, 10, false, 0);
    PoolManager::CreatePool(pBlockDefault, 20, false, 0);
    PoolManager::CreatePool(pBlockAddBall, 8, false, 0);
    PoolManager::CreatePool(pFxBlockHit, 10, false, 0);
    PoolManager::CreatePool(pFxBlockBoom, 5, false, 0);
    PoolManager::CreatePool(pFxBallGet, 3, false, 0);
    // The only pool created with true and 1 at the end, in keeping with one rocket in use at most.
    PoolManager::CreatePool(pRoket, 1, true, 1);
}

void CtrPool::OnDestroy() { ForgetSceneInstance(_instance, this); }
