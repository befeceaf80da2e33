/*
 * Converts vectors and rotations between glm and the JSON of content files. The readers check the
 * shape first and then each number, and assign `out` only when everything fits, so a refused value
 * leaves it unchanged. Their messages start with a verb, so that a caller can put the name of the
 * value in front. The writers produce forms that the readers accept.
 */
#include "platform/content/TransformJson.h"

#include <cmath>
#include <numbers>

#include "platform/content/ContentJson.h"

namespace platform::content {

std::string ReadVector3(const nlohmann::json& value, float missingZ, glm::vec3& out) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) {
        return "must be an array of 2 or 3 numbers, not " + DescribeJsonType(value);
    }
    // With missingZ 1, [2, 3] becomes (2, 3, 1); a third number in the array overwrites the z set
    // here.
    glm::vec3 v(0.0f, 0.0f, missingZ);
    for (size_t i = 0; i < value.size(); ++i) {
        std::optional<float> f = AsFloat(value[i]);
        if (!f) {
            return "must be an array of 2 or 3 numbers that fit a float";
        }
        v[int(i)] = *f;
    }
    out = v;
    return {};
}

std::string ReadRotation(const nlohmann::json& value, glm::quat& out) {
    if (value.is_number()) {
        std::optional<float> degrees = AsFloat(value);
        if (!degrees) {
            return "must be a number of degrees that fits a float";
        }
        out = glm::angleAxis(glm::radians(*degrees), glm::vec3(0.0f, 0.0f, 1.0f));
        return {};
    }
    if (!value.is_array() || value.size() != 4) {
        return "must be degrees about z (one number) or a quaternion [x, y, z, w], not " +
               DescribeJsonType(value);
    }
    float q[4];
    for (size_t i = 0; i < 4; ++i) {
        std::optional<float> f = AsFloat(value[i]);
        if (!f) {
            return "must be a quaternion of four numbers that fit a float";
        }
        q[i] = *f;
    }
    // The constructor takes w first while the file has it last, so [0, 0, 0, 1] becomes w = 1, no
    // rotation.
    glm::quat rotation(q[3], q[0], q[1], q[2]);
    float length = glm::length(rotation);
    // Written as a negated comparison so that a NaN length is refused too. isfinite catches a
    // length that overflowed, as components around 1e30 do when squared.
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        return "is a quaternion of length 0; write [0, 0, 0, 1] for no rotation";
    }
    out = rotation / length;
    return {};
}

nlohmann::json Vector3Json(glm::vec3 value) {
    return nlohmann::json::array({FloatJson(value.x), FloatJson(value.y), FloatJson(value.z)});
}

nlohmann::json RotationJson(glm::quat value) {
    constexpr float kTolerance = 1e-6f;
    // Without x and y the turn is about z alone, where z is the sine and w the cosine of half the
    // angle. For z = w = 0.7071, atan2 gives 45 degrees, doubled to 90.
    if (std::fabs(value.x) < kTolerance && std::fabs(value.y) < kTolerance) {
        double degrees =
            2.0 * std::atan2(double(value.z), double(value.w)) * 180.0 / std::numbers::pi;
        // A ten-thousandth of a degree is below what anyone sets by hand, and rounding to it
        // keeps a file that is read and written again unchanged (90, not 89.99999).
        degrees = std::round(degrees * 1e4) / 1e4;
        // Keep the written angle in (-180, 180] so that a turn reads the same way every time.
        if (degrees > 180.0) {
            // The doubled angle lies within -360 to 360, so one correction is enough: z = 0.7071
            // with w = -0.7071 gives 270, written as -90.
            degrees -= 360.0;
        } else if (degrees <= -180.0) {
            // -180 itself comes here and is written as 180.
            degrees += 360.0;
        }
        return FloatJson(float(degrees));
    }
    return nlohmann::json::array(
        {FloatJson(value.x), FloatJson(value.y), FloatJson(value.z), FloatJson(value.w)});
}

}  // namespace platform::content
