/*
 * Reads, writes and copies animator bindings for content files. Read reports a bad member and
 * carries on with the others, so one mistake doesn't lose the binding. AnimatedPropertyName is the
 * single source of the property names: Write stores them and Read compares against them. Read,
 * Write and Copy each go field by field, so a new field of the struct has to be added to all
 * three.
 */
#include "platform/anim/AnimatorBinding.h"

#include <array>

namespace platform {

namespace {

// The values Read tries by name; one missing here could be written but not read back.
constexpr std::array<AnimatedProperty, 5> kProperties = {
    AnimatedProperty::Scale, AnimatedProperty::Position, AnimatedProperty::Color,
    AnimatedProperty::Active, AnimatedProperty::Zoom};

// `value` changes only on success, so a bad entry leaves the default in place.
bool ReadValue(glm::vec4& value, const nlohmann::json& json) {
    if (json.is_boolean()) {
        value = glm::vec4(json.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }
    if (!json.is_array() || json.empty() || json.size() > 4) {
        return false;
    }
    // Components not given stay 1: [1.2, 1.2] reads as (1.2, 1.2, 1, 1).
    glm::vec4 read(1.0f);
    for (size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number()) {
            return false;
        }
        read[int(i)] = json[i].get<float>();
    }
    value = read;
    return true;
}

}  // namespace

const char* AnimatedPropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Scale:
            return "scale";
        case AnimatedProperty::Position:
            return "position";
        case AnimatedProperty::Color:
            return "color";
        case AnimatedProperty::Active:
            return "active";
        case AnimatedProperty::Zoom:
            return "zoom";
    }
    // For a value outside the enum; it names the same property the struct defaults to.
    return "scale";
}

bool ValueTraits<AnimatorBinding>::Read(AnimatorBinding& binding, const nlohmann::json& json,
                                        ReferenceContext& refs) {
    // The only failure of the binding as a whole; errors in its members are reported and the
    // result is still true.
    if (!json.is_object()) {
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "flag") {
            if (!value.is_string()) {
                refs.ReportFieldError("binding \"flag\" must be a text");
                continue;
            }
            binding.flag = value.get<std::string>();
        } else if (key == "property") {
            bool known = false;
            for (AnimatedProperty p : kProperties) {
                // The type is tested first because get<std::string>() throws on anything but a
                // string.
                if (value.is_string() && value.get<std::string>() == AnimatedPropertyName(p)) {
                    binding.property = p;
                    known = true;
                }
            }
            if (!known) {
                refs.ReportFieldError(
                    "binding \"property\" must be one of \"scale\", \"position\", \"color\", "
                    "\"active\", \"zoom\"");
            }
        } else if (key == "target") {
            detail::ReadJson(binding.target, value, refs);
        } else if (key == "whenTrue" || key == "whenFalse") {
            glm::vec4& slot = key == "whenTrue" ? binding.whenTrue : binding.whenFalse;
            if (!ReadValue(slot, value)) {
                refs.ReportFieldError("binding \"" + key +
                                      "\" must be one to four numbers or a boolean");
            }
        } else if (key == "duration") {
            if (!value.is_number()) {
                refs.ReportFieldError("binding \"duration\" must be a number of seconds");
                continue;
            }
            binding.duration = value.get<float>();
        } else {
            refs.ReportFieldError("binding has an unknown member \"" + key + "\"");
        }
    }
    // Also reached when the flag had the wrong type: on a fresh binding, {"flag": 3} is reported
    // twice.
    if (binding.flag.empty()) {
        refs.ReportFieldError("binding has no \"flag\"");
    }
    return true;
}

nlohmann::json ValueTraits<AnimatorBinding>::Write(const AnimatorBinding& binding,
                                                   ReferenceContext& refs) {
    // The library turns a list of pairs that each start with a string into an object.
    return nlohmann::json{
        {"flag", binding.flag},
        {"property", AnimatedPropertyName(binding.property)},
        {"target", detail::WriteJson(binding.target, refs)},
        {"whenTrue", detail::WriteJson(binding.whenTrue, refs)},
        {"whenFalse", detail::WriteJson(binding.whenFalse, refs)},
        {"duration", binding.duration},
    };
}

void ValueTraits<AnimatorBinding>::Copy(AnimatorBinding& dst, const AnimatorBinding& src,
                                        ReferenceContext& refs) {
    dst.flag = src.flag;
    dst.property = src.property;
    // Only the target refers to another object and so is copied with `refs`; the rest are plain
    // values.
    detail::CopyValue(dst.target, src.target, refs);
    dst.whenTrue = src.whenTrue;
    dst.whenFalse = src.whenFalse;
    dst.duration = src.duration;
}

}  // namespace platform
