#include "platform/core/Component.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || IsDestroyed()) {
        return;
    }
    enabled_ = enabled;
    world_->OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && gameObject_->IsActiveInHierarchy() &&
           !gameObject_->IsTemplate();
}

TaskRef Component::StartTask(std::string name, Task task) {
    // A task ends when its object is deactivated, so one started while it is inactive would
    // run until some later deactivation: refuse it, as the task could never be stopped by the
    // rule that governs every other task.
    if (!gameObject_->IsActiveInHierarchy() || gameObject_->IsTemplate() || IsDestroyed()) {
        Log::ErrorF("Frame task \"{}\" of {} cannot start: the object \"{}\" is inactive", name,
                    GetClass().name, gameObject_->GetName());
        return TaskRef();
    }
    return world_->Tasks().Start(*this, std::move(name), std::move(task));
}

void Component::StopTask(std::string_view name) {
    world_->Tasks().StopByName(*this, name);
}

void Component::StopAllTasks() {
    world_->Tasks().StopAllOf(*this);
}

}  // namespace platform
