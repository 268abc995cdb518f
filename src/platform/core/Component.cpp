/*
 * Keeps the OnEnable and OnDisable hooks in step with the enabled flag and hands routines to
 * Routines with this component as their owner. A component without an owner has no transform, is
 * not active and cannot start routines.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

void Component::enabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    // Before Awake only the flag is stored; no hook runs here.
    if (!owner_ || !awoken_) return;
    if (value && !enabledCalled_ && owner_->activeInHierarchy()) {
        // Marked before the hook runs, so an OnEnable that disables the component again still gets
        // its OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Routines of hidden objects would be stopped by the next deactivation anyway; refuse
    // them up front so the caller learns at once.
    if (!owner_ || !owner_->activeInHierarchy()) {
        Debug::LogError("StartCoroutine refused: object '" + (owner_ ? owner_->name : std::string("?")) +
                        "' is inactive");
        return {};
    }
    return Routines::Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Routines::Stop(handle); }

void Component::StopAllCoroutines() { Routines::StopOwner(this); }
