#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class Canvas;
class Graphic;
class RectMask2D;

// The rectangle of an interface object, placed in its parent's rectangle.
//
// The anchors are two points of the parent's rectangle in normalised coordinates (0,0 is its
// bottom-left corner, 1,1 its top-right); the object's size is the anchors' distance plus
// sizeDelta. anchoredPosition is where the object's pivot sits relative to the anchor
// reference point (the anchors blended by the pivot).
//
// The Transform's localPosition (x, y) is kept equal to "anchor reference + anchoredPosition",
// measured from the parent's pivot in the parent's local units, so code may read and write
// either. Under a screen-space canvas, which is scaled by its scale factor and placed so that it
// covers the screen, an object's world position is therefore its pivot's screen position in
// pixels. The two are brought into agreement whenever the object is laid out (at Awake, when
// any value here is read or written, and in each frame's hit-test walk):
// - the first time, anchoredPosition decides (content files place interface objects by it);
//   an object at the scene root keeps its Transform instead;
// - afterwards a localPosition written by code, or a new parent, decides, and anchoredPosition
//   is derived from it;
// - otherwise the localPosition follows anchoredPosition as the parent's rectangle changes
//   (an object anchored to a corner stays at that corner when the screen changes shape).
// Changing anchors, pivot or size lays out the whole subtree at once, so children's
// localPositions are current right after the call.
class RectTransform : public Component {
public:
    glm::vec2 GetAnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 anchorMin);
    glm::vec2 GetAnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 anchorMax);
    glm::vec2 GetPivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);
    glm::vec2 GetSizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 sizeDelta);

    glm::vec2 GetAnchoredPosition();
    void SetAnchoredPosition(glm::vec2 anchoredPosition);
    // The value as the last layout left it, without laying out again: for code that has just
    // laid the object out (through PlacementOf or PlaceChild).
    glm::vec2 GetLaidOutAnchoredPosition() const { return anchoredPosition_; }

    // The rectangle in local units, relative to the pivot: x, y is its bottom-left corner.
    Rect GetRect();
    glm::vec2 GetSize() { return GetRect().Size(); }
    // The rectangle in screen pixels, origin bottom-left.
    Rect GetScreenRect();

    // Lays out this object and everything below it, active or not.
    void LayOutSubtree();

    // Brings anchoredPosition and localPosition into agreement (see above) for the parent's
    // rectangle and returns this rectangle's size. Used by the layout walks.
    glm::vec2 LayOut(const RectFrame& parent);
    // The size LayOut would give in that parent rectangle, without laying out.
    glm::vec2 SizeIn(const RectFrame& parent) const {
        return (anchorMax_ - anchorMin_) * parent.size + sizeDelta_;
    }
    // True when code moved the object (or gave it a new parent) since it was last laid out.
    bool HasMoveToTakeIn() const;
    // Used by a root canvas, which sizes and places itself to cover the screen.
    void PlaceAsScreen(glm::vec2 size, glm::vec2 screenPivot, float scale);

    // The object's graphic, canvas and mask, for the layout walks, which ask for them every
    // frame. Found once and kept until a component is added to the object (graphics, canvases
    // and masks call ForgetComponents when they wake) or one of them is destroyed.
    struct Parts {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        RectMask2D* mask = nullptr;
    };
    Parts GetParts();
    void ForgetComponents() { partsKnown_ = false; }

    void Awake() override;

    static void Reflect(ClassBuilder<RectTransform>& c) {
        c.Name("RectTransform").Base<Component>();
        c.Field<&RectTransform::anchorMin_>("anchorMin").SavedPrivate();
        c.Field<&RectTransform::anchorMax_>("anchorMax").SavedPrivate();
        c.Field<&RectTransform::pivot_>("pivot").SavedPrivate();
        c.Field<&RectTransform::anchoredPosition_>("anchoredPosition").SavedPrivate();
        c.Field<&RectTransform::sizeDelta_>("sizeDelta").SavedPrivate();
    }

private:
    glm::vec2 AnchorReference(const RectFrame& parent) const;
    RectFrame ParentFrame();
    void Synced(glm::vec2 local);
    template <typename F>
    void ChangeShape(F&& change);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};

    // Layout bookkeeping, never saved or copied: a copy is laid out afresh.
    bool laidOut_ = false;
    glm::vec2 syncedLocal_{0.0f};
    Handle syncedParent_;

    bool partsKnown_ = false;
    Ref<Graphic> graphic_;
    Ref<Canvas> canvas_;
    Ref<RectMask2D> mask_;
};

// The object's RectTransform, added if it has none (graphics, canvases and scroll views need
// one).
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace platform
