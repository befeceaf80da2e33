#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace platform {

// A call of a component's method by name, set up in content: what a button press or a slider
// change runs. The argument is optional and must fit the method's parameter.
struct MethodCall {
    Ref<Component> target;
    std::string method;
    MethodArgument argument;

    // Returns false (and logs why) when the target is gone, has no such method, or the
    // argument does not fit.
    bool Invoke() const;
    // The same with an argument supplied by the caller (a slider's value), used when the
    // content gives none.
    bool Invoke(const MethodArgument& dynamicArgument) const;
};

template <>
struct ValueTraits<MethodCall> {
    static constexpr bool custom = true;
    static constexpr ValueKind kind = ValueKind::Record;
    // {"target": <reference>, "method": "Name", "argument": 3 | 1.5 | "text" | true | <reference>}
    static bool Read(MethodCall& call, const nlohmann::json& json, ReferenceContext& refs);
    static nlohmann::json Write(const MethodCall& call, ReferenceContext& refs);
    static void Copy(MethodCall& dst, const MethodCall& src, ReferenceContext& refs);
};

}  // namespace platform
