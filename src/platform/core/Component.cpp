#include "platform/core/Component.h"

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
    return world_->Tasks().Start(*this, std::move(name), std::move(task));
}

void Component::StopTask(std::string_view name) {
    world_->Tasks().StopByName(*this, name);
}

void Component::StopAllTasks() {
    world_->Tasks().StopAllOf(*this);
}

}  // namespace platform
