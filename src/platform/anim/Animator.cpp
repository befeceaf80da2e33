/*
 * Moves properties of scene objects when named flags change. SetBool stores the flag and gives
 * each of its bindings a fresh transition, and Update carries the unfinished ones on by the
 * frame's delta time. Both rely on Advance, which fixes the starting value, interpolates and says
 * when a transition is over. Transitions refer to their bindings by index, so `bindings` must not
 * be reordered while one is under way.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

namespace {

// The fields of type T named `name` of the object's components: the `color` of sprite
// renderers, UI images and anything else that declares one, the `zoom` of a camera.
template <typename T>
std::vector<T*> FieldsOf(GameObject& object, std::string_view name) {
    // Comparing the address of the ops table checks the field's type before the cast, so a `color`
    // that isn't a Color is left out. The pointers lead into the live components and are meant for
    // use at once.
    std::vector<T*> out;
    for (Component* c : object.Components()) {
        const FieldInfo* field = c->GetClass().FindField(name);
        if (field != nullptr && field->ops == &OpsOf<T>()) {
            out.push_back(static_cast<T*>(field->AddressIn(*c)));
        }
    }
    return out;
}

std::vector<Color*> ColorFieldsOf(GameObject& object) {
    return FieldsOf<Color>(object, "color");
}

glm::vec4 ReadProperty(AnimatedProperty property, GameObject& object) {
    Transform& t = object.GetTransform();
    switch (property) {
        case AnimatedProperty::Scale:
            return glm::vec4(t.GetLocalScale(), 1.0f);
        case AnimatedProperty::Position:
            return glm::vec4(t.GetLocalPosition(), 1.0f);
        case AnimatedProperty::Color: {
            // A transition has one starting value, so the first `color` found stands for them all;
            // the write then gives every one the same colour.
            std::vector<Color*> colors = ColorFieldsOf(object);
            const Color c = colors.empty() ? Color::White() : *colors.front();
            return glm::vec4(c.r, c.g, c.b, c.a);
        }
        case AnimatedProperty::Active:
            return glm::vec4(object.IsActiveSelf() ? 1.0f : 0.0f);
        case AnimatedProperty::Zoom: {
            std::vector<float*> zooms = FieldsOf<float>(object, "zoom");
            return glm::vec4(zooms.empty() ? 1.0f : *zooms.front());
        }
    }
    return glm::vec4(0.0f);
}

void WriteProperty(AnimatedProperty property, GameObject& object, glm::vec4 value) {
    Transform& t = object.GetTransform();
    switch (property) {
        case AnimatedProperty::Scale:
            t.SetLocalScale(glm::vec3(value));
            break;
        case AnimatedProperty::Position:
            t.SetLocalPosition(glm::vec3(value));
            break;
        case AnimatedProperty::Color:
            for (Color* c : ColorFieldsOf(object)) {
                *c = Color{value.r, value.g, value.b, value.a};
            }
            break;
        case AnimatedProperty::Active:
            object.SetActive(value.x != 0.0f);
            break;
        case AnimatedProperty::Zoom:
            for (float* zoom : FieldsOf<float>(object, "zoom")) {
                *zoom = value.x;
            }
            break;
    }
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
    auto flag =
        std::find_if(flags_.begin(), flags_.end(), [&](const auto& f) { return f.first == name; });
    if (flag == flags_.end()) {
        flags_.emplace_back(std::string(name), value);
    } else if (flag->second == value) {
        // Setting the value a flag already has leaves its transitions alone, so repeating it every
        // frame doesn't restart them.
        return;
    } else {
        flag->second = value;
    }
    for (size_t i = 0; i < bindings.size(); ++i) {
        if (bindings[i].flag != name) {
            continue;
        }
        // A change still under way is dropped, not reversed: the new one takes its full duration
        // from the point reached.
        std::erase_if(transitions_, [i](const Transition& t) { return t.binding == i; });
        Transition transition{.binding = i, .towardsTrue = value};
        // Starting now fixes the starting point; a binding without duration arrives at once.
        if (IsActiveAndEnabled() && Advance(transition, 0.0f)) {
            continue;
        }
        // While disabled, the transition waits here unstarted; its starting point is read by the
        // first Update that runs.
        transitions_.push_back(transition);
    }
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [flag, value] : flags_) {
        if (flag == name) {
            return value;
        }
    }
    return false;
}

void Animator::Update() {
    const float dt = float(GetWorld().Time().deltaTime);
    // Writing a property can run other components' hooks (an active flag), which may set flags
    // on this animator: walk a snapshot, and let transitions started meanwhile win.
    std::vector<Transition> walking = std::move(transitions_);
    // A moved-from vector has unspecified content, so it is emptied explicitly before the walk
    // adds to it.
    transitions_.clear();
    std::vector<Transition> kept;
    for (Transition& t : walking) {
        if (!Advance(t, dt)) {
            kept.push_back(t);
        }
    }
    for (const Transition& t : kept) {
        bool replaced = std::any_of(transitions_.begin(), transitions_.end(),
                                    [&](const Transition& n) { return n.binding == t.binding; });
        if (!replaced) {
            transitions_.push_back(t);
        }
    }
}

GameObject* Animator::TargetOf(const AnimatorBinding& binding) const {
    // No registry means no target was set, which differs from one since destroyed: testing Get()
    // alone would turn a lost target into the animator's own object.
    if (!binding.target.GetRegistry()) {
        return &GetGameObject();
    }
    return binding.target.Get();  // a destroyed target moves nothing
}

bool Animator::Advance(Transition& transition, float seconds) {
    // `bindings` is public and may have shrunk since the transition began; reporting it as arrived
    // gets it dropped.
    if (transition.binding >= bindings.size()) {
        return true;
    }
    const AnimatorBinding& binding = bindings[transition.binding];
    GameObject* target = TargetOf(binding);
    if (target == nullptr) {
        return true;
    }
    if (!transition.started) {
        transition.from = ReadProperty(binding.property, *target);
        transition.started = true;
    }
    const glm::vec4 to = transition.towardsTrue ? binding.whenTrue : binding.whenFalse;
    transition.elapsed += seconds;
    // Testing the duration first keeps zero out of the division below. Arrival writes `to` itself,
    // so there is no overshoot or rounding.
    if (binding.duration <= 0.0f || transition.elapsed >= binding.duration) {
        WriteProperty(binding.property, *target, to);
        return true;
    }
    // An active flag has no in-between: it switches when the change arrives.
    if (binding.property != AnimatedProperty::Active) {
        const float t = transition.elapsed / binding.duration;
        // Measured from the fixed start, not from the last frame: scale 1 to 1.2 over 0.25 s
        // stands at 1.08 after 0.1 s (t = 0.4), and at 0.3 s it has arrived.
        WriteProperty(binding.property, *target, transition.from + (to - transition.from) * t);
    }
    return false;
}

}  // namespace platform
