/*
 * Both lookups climb from the object to the root, skip objects without an enabled group and stop
 * after the first group that ignores its parents.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject()->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        alpha *= group->alpha;
        if (group->ignoreParentGroups) break;
    }
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject()->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        // Checked before ignoreParentGroups, so a group cut off from its parents still applies its
        // own flag.
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}
