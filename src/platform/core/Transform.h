#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class GameObject;

// Placement of a scene object relative to its parent. World values are derived on demand from
// the parent chain, so they are never stale.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return owner_; }
    Transform* GetParent() const;

    glm::vec3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        NoteChange();
    }
    glm::quat GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat r) {
        localRotation_ = r;
        NoteChange();
    }
    glm::vec3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        NoteChange();
    }

    glm::vec3 GetPosition() const;
    void SetPosition(glm::vec3 world);
    glm::quat GetRotation() const;
    void SetRotation(glm::quat world);
    // Turns the object by Euler angles in degrees about its own axes: z first, then x, then y,
    // after its current rotation (so a turn about y is about the object's own, turned y axis).
    void Rotate(glm::vec3 eulerDegrees);
    // The rotation of those Euler angles (degrees; z, then x, then y).
    static glm::quat EulerRotation(glm::vec3 eulerDegrees);

    // World scale as the product of the chain's scales (exact without rotated, skewed parents).
    glm::vec3 GetLossyScale() const;

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // Re-parenting; `parent` null makes the object a scene root. The object becomes the last
    // child. The first form keeps where the object is in the world, the second keeps its local
    // values (so it moves with its new parent).
    void SetParentKeepingWorld(Transform* parent);
    void SetParentKeepingLocal(Transform* parent);

private:
    // Tells the world that the scene's shape changed (World::SceneChangeCount).
    void NoteChange();

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace platform
