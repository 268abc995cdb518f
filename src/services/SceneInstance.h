#pragma once
// The class-wide accessor of a scene's single controller (CtrGame::instance() and the like):
// finds the scene's one component of the class on first use and caches it; a cached one
// whose object was destroyed with its scene is looked up again.

#include "platform/core/Scene.h"

// The cached controller, or the scene's one T (inactive ones included), or null.
template <class T>
T* SceneInstance(T*& cache) {
    if (!cache || cache->gameObject()->destroyed()) cache = FindObjectOfType<T>(true);
    return cache;
}

// Clears the cache when it still points at self (from the controller's OnDestroy).
template <class T>
void ForgetSceneInstance(T*& cache, const T* self) {
    if (cache == self) cache = nullptr;
}
