#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// The blurred-background mode of the dress-up screen. Entering it shows the blurred layer
// inside the doll (the doll's child whose name contains "bg", and that child's child whose name
// contains "bg"), freezes every animator and particle effect of the scene except the animators
// on the objects named "BtnPortert" and "Camera", and switches off the camera of the rain
// effect (the object tagged "rain"); leaving it reverses all of that.
class BtnBlur : public platform::Component {
public:
    // The blur created last.
    static inline platform::Ref<BtnBlur> Instance;

    // The blur button's handler: toggles the mode.
    void Bluring();
    void BlurElements();
    // Leaving runs every step again even while the mode is off.
    void UnblurElements();

    bool IsBlurred() const { return blur; }

    // The last direct child of `parent` whose name contains `name` (case-sensitive), or null.
    static platform::GameObject* FindByName(const platform::GameObject& parent,
                                            std::string_view name);

    void Awake() override;

    static void Reflect(platform::ClassBuilder<BtnBlur>& c) {
        c.Name("BtnBlur").Base<platform::Component>();
        c.StaticField<&BtnBlur::Instance>("Instance");
        c.Field<&BtnBlur::blur>("blur").Private();
        c.Field<&BtnBlur::dollTr>("dollTr").Private();
        c.Method<&BtnBlur::Bluring>("Bluring");
        c.Method<&BtnBlur::BlurElements>("BlurElements");
        c.Method<&BtnBlur::UnblurElements>("UnblurElements");
    }

private:
    // Shows or hides the doll's blurred layer, when the dress-up screen has a doll.
    void SetDollBlurLayerActive(bool active);
    void StopAllAnimation();
    void PlayAllAnimation();
    void SetRainCameraEnabled(bool enabled);

    bool blur = false;
    // The doll's object as found at the last change of mode.
    platform::Ref<platform::GameObject> dollTr;
};

}  // namespace game
