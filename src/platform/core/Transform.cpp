/*
 * Turns local placement into world placement and back by walking up the parent chain. World
 * getters recurse until they reach a root and cache nothing, so their cost grows with depth. World
 * setters undo the parent's placement, store the local result and report the change to the world.
 * Re-parenting is passed on to World, which owns the tree.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

void Transform::NoteChange() {
    owner_.GetWorld().NoteSceneChange();
}

glm::quat Transform::EulerRotation(glm::vec3 eulerDegrees) {
    const glm::vec3 r = glm::radians(eulerDegrees);
    // The rightmost factor acts on a vector first, so swapping factors changes the result whenever
    // two or more angles are non-zero.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

void Transform::Rotate(glm::vec3 eulerDegrees) {
    // Repeated products slowly drift from unit length, so the result is normalized before it is
    // stored.
    localRotation_ = glm::normalize(localRotation_ * EulerRotation(eulerDegrees));
    NoteChange();
}

Transform* Transform::GetParent() const {
    GameObject* parent = owner_.GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Scale acts first, then rotation, then translation: with scale 2, no rotation and position
    // (1, 0, 0), the local point (1, 0, 0) lands at (3, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* parent = GetParent();
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::GetPosition() const {
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
    const Transform* parent = GetParent();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
    NoteChange();
}

glm::quat Transform::GetRotation() const {
    const Transform* parent = GetParent();
    return parent ? parent->GetRotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat world) {
    const Transform* parent = GetParent();
    // World rotation is parent * local, so the parent's inverse has to stand on the left.
    localRotation_ = parent ? glm::inverse(parent->GetRotation()) * world : world;
    NoteChange();
}

glm::vec3 Transform::GetLossyScale() const {
    const Transform* parent = GetParent();
    return parent ? parent->GetLossyScale() * localScale_ : localScale_;
}

namespace {
// Divides per axis and gives 0 where the divisor is 0: a world scale of 6 under a parent scale of
// 2 becomes 3, under a parent scale of 0 it becomes 0.
glm::vec3 SafeDivide(glm::vec3 a, glm::vec3 b) {
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        out[i] = b[i] != 0.0f ? a[i] / b[i] : 0.0f;
    }
    return out;
}
}  // namespace

void Transform::SetParentKeepingWorld(Transform* parent) {
    // World values are read before the move, because afterwards the same getters would answer
    // through the new parent.
    glm::vec3 position = GetPosition();
    glm::quat rotation = GetRotation();
    glm::vec3 scale = GetLossyScale();
    SetParentKeepingLocal(parent);
    SetPosition(position);
    SetRotation(rotation);
    // The parent is asked for again because Reparent ignores a destroyed object, so it need not be
    // the one passed in.
    Transform* newParent = GetParent();
    localScale_ = newParent ? SafeDivide(scale, newParent->GetLossyScale()) : scale;
    NoteChange();
}

void Transform::SetParentKeepingLocal(Transform* parent) {
    owner_.GetWorld().Reparent(owner_, parent ? &parent->GetGameObject() : nullptr);
}

}  // namespace platform
