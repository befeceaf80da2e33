/*
 * Runs a component method chosen by name, and carries such calls between content JSON, memory and
 * copies. Reading resolves the target and argument but keeps a call whose method is unknown, so
 * Invoke looks the name up again on every run. Invoke turns a missing target, an unknown method or
 * an unfit argument into a log line and false. Copying redirects live references through the
 * context's Remap.
 */
#include "platform/core/MethodCall.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace platform {

// With no caller value the stored argument decides alone; if that is empty too, the method's own
// invoke judges whether an empty argument fits.
bool MethodCall::Invoke() const {
    return Invoke(MethodArgument{});
}

bool MethodCall::Invoke(const MethodArgument& dynamicArgument) const {
    Component* c = target.Get();
    if (c == nullptr) {
        Log::ErrorF("Cannot call {}: its target is missing", method);
        return false;
    }
    const MethodInfo* m = c->GetClass().FindMethod(method);
    if (m == nullptr) {
        Log::ErrorF("Cannot call {} on {} of object \"{}\": there is no such method", method,
                    c->GetClass().name, c->GetGameObject().GetName());
        return false;
    }
    // The stored argument wins: with 3 in content and 0.5 from the caller, the method gets 3. The
    // copy keeps the conversion below from changing the stored call.
    MethodArgument arg =
        std::holds_alternative<std::monostate>(argument) ? dynamicArgument : argument;
    // Content writes whole numbers for float parameters as integers.
    if (m->parameter == MethodInfo::Parameter::Float) {
        if (const int* i = std::get_if<int>(&arg)) {
            arg = static_cast<float>(*i);
        }
    }
    if (!m->invoke(*c, arg)) {
        Log::ErrorF("Cannot call {} on {} of object \"{}\": the argument does not fit", method,
                    c->GetClass().name, c->GetGameObject().GetName());
        return false;
    }
    return true;
}

bool ValueTraits<MethodCall>::Read(MethodCall& call, const nlohmann::json& json,
                                   ReferenceContext& refs) {
    if (!json.is_object() || !json.contains("method") || !json["method"].is_string()) {
        return false;
    }
    call.method = json["method"].get<std::string>();
    // Cleared first, so that reading into a used call leaves no old target behind. A missing or
    // null target still reads successfully and fails only in Invoke.
    call.target = nullptr;
    if (json.contains("target") && !json["target"].is_null()) {
        Object* o = refs.ResolveJson(json["target"], ClassOf<Component>());
        call.target = Ref<Component>(dynamic_cast<Component*>(o));
    }
    // Said when the content is read (and so by the content check), not first when a player
    // presses the button and nothing happens. The call is kept as written.
    if (const Component* target = call.target.Get();
        target != nullptr && target->GetClass().FindMethod(call.method) == nullptr) {
        refs.ReportFieldError(fmt::format(
            "calls {} on {} of object \"{}\", which has no method of that name, so it would do "
            "nothing. Check the method's name",
            call.method, target->GetClass().name, target->GetGameObject().GetName()));
    }
    call.argument = std::monostate{};
    if (json.contains("argument")) {
        const nlohmann::json& a = json["argument"];
        int whole = 0;
        float real = 0.0f;
        // Integers must be tested first, because is_number is true for them as well: 3 is kept as
        // an int, 1.5 as a float.
        if (a.is_number_integer()) {
            if (!detail::ReadJson(whole, a, refs)) {
                return false;  // out of the int range
            }
            call.argument = whole;
        } else if (a.is_number()) {
            if (!detail::ReadJson(real, a, refs)) {
                return false;
            }
            call.argument = real;
        } else if (a.is_boolean()) {
            call.argument = a.get<bool>();
        } else if (a.is_string()) {
            call.argument = a.get<std::string>();
        } else if (a.is_object()) {
            // An unresolved reference still fills the argument with an absent Ref, so Invoke does
            // not fall back to the caller's value.
            Object* o = refs.ResolveJson(a, ClassOf<GameObject>());
            call.argument = Ref<GameObject>(dynamic_cast<GameObject*>(o));
        } else if (!a.is_null()) {
            return false;
        }
    }
    return true;
}

nlohmann::json ValueTraits<MethodCall>::Write(const MethodCall& call, ReferenceContext& refs) {
    nlohmann::json out = nlohmann::json::object();
    out["target"] = refs.DescribeReference(call.target.Get());
    out["method"] = call.method;
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            // An empty argument writes no key, which Read turns back into an empty argument.
            if constexpr (std::is_same_v<A, Ref<GameObject>>) {
                out["argument"] = refs.DescribeReference(a.Get());
            } else if constexpr (!std::is_same_v<A, std::monostate>) {
                out["argument"] = a;
            }
        },
        call.argument);
    return out;
}

void ValueTraits<MethodCall>::Copy(MethodCall& dst, const MethodCall& src, ReferenceContext& refs) {
    dst.method = src.method;
    Component* t = src.target.Get();
    // An absent target keeps its old handle, as there is no object to remap. The unchecked cast
    // relies on Remap returning a Component for a Component.
    dst.target = t ? Ref<Component>(static_cast<Component*>(refs.Remap(t))) : src.target;
    dst.argument = src.argument;
    if (const auto* o = std::get_if<Ref<GameObject>>(&src.argument)) {
        if (GameObject* g = o->Get()) {
            dst.argument = Ref<GameObject>(static_cast<GameObject*>(refs.Remap(g)));
        }
    }
}

}  // namespace platform
