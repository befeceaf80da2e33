#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <string>

// How an object's local position, rotation and scale are written in content files.
namespace platform::content {

// Two or three numbers; a missing z takes `missingZ` (0 for positions, 1 for scales).
// Returns an empty text, or what is wrong with the value.
std::string ReadVector3(const nlohmann::json& value, float missingZ, glm::vec3& out);

// A rotation is either one number, degrees about the z axis (what 2D content needs), or four
// numbers, a quaternion x, y, z, w (normalised on reading). Returns an empty text, or what is
// wrong with the value.
std::string ReadRotation(const nlohmann::json& value, glm::quat& out);

nlohmann::json Vector3Json(glm::vec3 value);
// Degrees about z when the rotation is one, the quaternion otherwise.
nlohmann::json RotationJson(glm::quat value);

}  // namespace platform::content
