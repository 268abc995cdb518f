#pragma once
// Applies to an object and everything under it: alpha multiplies every graphic's alpha,
// interactable false disables the controls, blocksRaycasts false lets the pointer through.

#include "platform/core/Component.h"

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Ignores the groups above this one.
    bool ignoreParentGroups = false;

    // Product of the alphas of every enabled group on the object and its ancestors.
    static float GroupAlpha(const GameObject& object);
    // False when an enabled group on the object or an ancestor is not interactable.
    static bool GroupsAllowInteraction(const GameObject& object);
};
