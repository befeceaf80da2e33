#include "platform/ui/RectTransform.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"

namespace platform {

namespace {

void LayOutBelow(GameObject& object, const ScreenPlacement& placement) {
    ForEachChild(object, [&](GameObject& child) {
        ScreenPlacement childPlacement =
            PlaceChild(placement, child, FindComponent<RectTransform>(child));
        LayOutBelow(child, childPlacement);
    });
}

// Lays out the objects below `object` after its rectangle changed from `before` to `after`. A
// child moved by code since its last layout first takes that move in under the old rectangle;
// the others simply follow the new one, which is where taking in nothing would leave them too.
// The object's own rectangle did change, so its children are laid out whatever happens.
void FollowShapeChange(GameObject& object, const RectFrame& before, const RectFrame& after) {
    ForEachChild(object, [&](GameObject& child) {
        RectFrame childBefore;
        RectFrame childAfter;
        if (RectTransform* rect = FindComponent<RectTransform>(child)) {
            childBefore = {rect->SizeIn(before), rect->GetPivot()};
            if (rect->HasMoveToTakeIn()) {
                rect->LayOut(before);
            }
            childAfter = {rect->LayOut(after), rect->GetPivot()};
        }
        // A child whose own rectangle stays as it was leaves everything below it in place (a
        // later layout takes in their moves under the same rectangle): a list's buttons keep
        // their size when the list grows.
        if (childBefore.size != childAfter.size || childBefore.pivot != childAfter.pivot) {
            FollowShapeChange(child, childBefore, childAfter);
        }
    });
}

bool IsPlacedByCanvas(const GameObject& object) {
    const Canvas* canvas = FindComponent<Canvas>(object);
    return canvas != nullptr && canvas->IsRootCanvas();
}

}  // namespace

RectTransform& EnsureRectTransform(GameObject& object) {
    if (RectTransform* existing = FindComponent<RectTransform>(object)) {
        return *existing;
    }
    return object.AddComponent<RectTransform>();
}

RectTransform::Parts RectTransform::GetParts() {
    Parts parts{graphic_.Get(), canvas_.Get(), mask_.Get()};
    // A destroyed part reads as absent; another of its kind may still be on the object.
    bool lost = (parts.graphic == nullptr && !graphic_.GetHandle().IsNull()) ||
                (parts.canvas == nullptr && !canvas_.GetHandle().IsNull()) ||
                (parts.mask == nullptr && !mask_.GetHandle().IsNull());
    if (!partsKnown_ || lost) {
        const GameObject& object = GetGameObject();
        parts = {FindComponent<Graphic>(object), FindComponent<Canvas>(object),
                 FindComponent<RectMask2D>(object)};
        graphic_ = Ref<Graphic>(parts.graphic);
        canvas_ = Ref<Canvas>(parts.canvas);
        mask_ = Ref<RectMask2D>(parts.mask);
        partsKnown_ = true;
    }
    return parts;
}

void RectTransform::Awake() {
    // Lays the object out once while it is new: a copy made by Instantiate is a scene root at
    // this moment, so it records its Transform before code re-parents and moves it.
    PlacementOf(GetGameObject());
}

glm::vec2 RectTransform::AnchorReference(const RectFrame& parent) const {
    glm::vec2 parentMin = -parent.pivot * parent.size;
    glm::vec2 lo = parentMin + anchorMin_ * parent.size;
    glm::vec2 hi = parentMin + anchorMax_ * parent.size;
    return lo + (hi - lo) * pivot_;
}

RectFrame RectTransform::ParentFrame() {
    GameObject* parent = GetGameObject().GetParent();
    return parent != nullptr ? PlacementOf(*parent).Frame() : RectFrame{};
}

void RectTransform::Synced(glm::vec2 local) {
    GameObject* parent = GetGameObject().GetParent();
    syncedLocal_ = local;
    syncedParent_ = parent != nullptr ? parent->GetHandle() : Handle{};
    laidOut_ = true;
}

glm::vec2 RectTransform::LayOut(const RectFrame& parent) {
    Transform& transform = GetTransform();
    glm::vec3 local = transform.GetLocalPosition();
    glm::vec2 position(local);
    glm::vec2 reference = AnchorReference(parent);
    GameObject* parentObject = GetGameObject().GetParent();
    Handle parentHandle = parentObject != nullptr ? parentObject->GetHandle() : Handle{};

    if (!laidOut_) {
        if (parentObject != nullptr) {
            position = reference + anchoredPosition_;
        } else {
            anchoredPosition_ = position - reference;
        }
    } else if (parentHandle != syncedParent_ || position != syncedLocal_) {
        anchoredPosition_ = position - reference;
    } else {
        position = reference + anchoredPosition_;
    }
    if (position != glm::vec2(local)) {
        transform.SetLocalPosition(glm::vec3(position, local.z));
    }
    Synced(position);
    return SizeIn(parent);
}

void RectTransform::PlaceAsScreen(glm::vec2 size, glm::vec2 screenPivot, float scale) {
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(0.0f);
    sizeDelta_ = size;
    anchoredPosition_ = screenPivot;
    Transform& transform = GetTransform();
    glm::vec3 local = transform.GetLocalPosition();
    if (glm::vec2(local) != screenPivot) {
        transform.SetLocalPosition(glm::vec3(screenPivot, local.z));
    }
    if (transform.GetLocalScale() != glm::vec3(scale)) {
        transform.SetLocalScale(glm::vec3(scale));
    }
    Synced(screenPivot);
}

glm::vec2 RectTransform::GetAnchoredPosition() {
    PlacementOf(GetGameObject());
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 anchoredPosition) {
    if (IsPlacedByCanvas(GetGameObject())) {
        return;  // a root canvas covers the screen
    }
    RectFrame parent = ParentFrame();
    LayOut(parent);  // takes in a move made by code since the last layout
    anchoredPosition_ = anchoredPosition;
    LayOut(parent);
}

Rect RectTransform::GetRect() {
    return PlacementOf(GetGameObject()).LocalRect();
}

Rect RectTransform::GetScreenRect() {
    return PlacementOf(GetGameObject()).ScreenRect();
}

void RectTransform::LayOutSubtree() {
    LayOutBelow(GetGameObject(), PlacementOf(GetGameObject()));
}

bool RectTransform::HasMoveToTakeIn() const {
    const GameObject* parent = GetGameObject().GetParent();
    const Handle parentHandle = parent != nullptr ? parent->GetHandle() : Handle{};
    return laidOut_ && (parentHandle != syncedParent_ ||
                        glm::vec2(GetTransform().GetLocalPosition()) != syncedLocal_);
}

template <typename F>
void RectTransform::ChangeShape(F&& change) {
    // Everything below first takes in any move made by code under the old shape, then follows
    // the new: one walk down the tree.
    const RectFrame before = PlacementOf(GetGameObject()).Frame();
    change();
    GetWorld().NoteSceneChange();
    const RectFrame after = PlacementOf(GetGameObject()).Frame();
    FollowShapeChange(GetGameObject(), before, after);
}

void RectTransform::SetAnchorMin(glm::vec2 anchorMin) {
    if (anchorMin != anchorMin_) {
        ChangeShape([&] { anchorMin_ = anchorMin; });
    }
}

void RectTransform::SetAnchorMax(glm::vec2 anchorMax) {
    if (anchorMax != anchorMax_) {
        ChangeShape([&] { anchorMax_ = anchorMax; });
    }
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    if (pivot != pivot_) {
        ChangeShape([&] { pivot_ = pivot; });
    }
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    if (sizeDelta != sizeDelta_) {
        ChangeShape([&] { sizeDelta_ = sizeDelta; });
    }
}

}  // namespace platform
