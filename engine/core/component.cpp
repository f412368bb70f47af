/*
 * Keeps a component's enabled flag, and hands routine calls and enable changes to the current
 * Runtime.
 */
#include "engine/core/component.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // enabled_ is already updated when the runtime hears of it; without an object or registration,
    // only the flag changes.
    if (gameObject_ && registered_) Runtime::Current().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    // The null test must precede the hierarchy query.
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Runtime::Current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Runtime::Current().StopRoutine(handle); }

void Component::StopAllRoutines() { Runtime::Current().StopRoutinesOf(this); }

}  // namespace engine
