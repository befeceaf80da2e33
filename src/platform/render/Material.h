#pragma once

#include "platform/core/Color.h"
#include "platform/core/Reflection.h"

namespace platform {

// How a renderer draws beyond its own colour: a tint that multiplies it. Every renderer holds
// its own material, so changing one never spreads to other renderers. Colour factors above 1
// brighten (drawn up to 2; the drawn pixel is clamped to full intensity, the factor is not).
struct Material {
    Color color = Color::White();

    friend bool operator==(const Material&, const Material&) = default;
};

// In content files: {"color": [r, g, b, a]}.
template <>
struct ValueTraits<Material> {
    static constexpr bool custom = true;
    static constexpr ValueKind kind = ValueKind::Record;
    static bool Read(Material& material, const nlohmann::json& json, ReferenceContext& refs) {
        if (!json.is_object()) {
            return false;
        }
        if (auto it = json.find("color"); it != json.end()) {
            return detail::ReadJson(material.color, *it, refs);
        }
        return true;
    }
    static nlohmann::json Write(const Material& material, ReferenceContext& refs) {
        return nlohmann::json{{"color", detail::WriteJson(material.color, refs)}};
    }
    static void Copy(Material& dst, const Material& src, ReferenceContext&) { dst = src; }
};

}  // namespace platform
