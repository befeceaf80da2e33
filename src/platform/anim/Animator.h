#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorBinding.h"
#include "platform/core/Component.h"

namespace platform {

// Named boolean flags, and the simple property changes content binds to them (see
// AnimatorBinding) so that the game's flags show. Only a change of a flag moves anything: a
// flag's first value does not touch the scene. A disabled animator (or one on an inactive
// object) keeps its flags and freezes its moving properties; they go on once it is enabled.
class Animator : public Component {
public:
    std::vector<AnimatorBinding> bindings;

    // Sets the flag. When the value changes, every binding of the flag starts towards its new
    // value from where its property stands now, replacing a change still under way; bindings
    // without a duration apply within this call (on the next frame it runs while disabled).
    void SetBool(std::string_view name, bool value);
    // A flag never set reads false.
    bool GetBool(std::string_view name) const;
    // Some bound property is still on its way.
    bool IsInTransition() const { return !transitions_.empty(); }

    void Update() override;

    static void Reflect(ClassBuilder<Animator>& c) {
        c.Name("Animator").Base<Component>();
        c.Field<&Animator::bindings>("bindings");
    }

private:
    struct Transition {
        size_t binding = 0;
        bool towardsTrue = false;
        bool started = false;
        glm::vec4 from{0.0f};
        float elapsed = 0.0f;
    };

    // Moves the transition on by `seconds`; true when it has arrived (or has nothing to move).
    bool Advance(Transition& transition, float seconds);
    GameObject* TargetOf(const AnimatorBinding& binding) const;

    std::vector<std::pair<std::string, bool>> flags_;
    std::vector<Transition> transitions_;
};

}  // namespace platform
