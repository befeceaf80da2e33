#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace platform::content {

// Content files as people read them in diffs: two-space indents, keys in the order given, and
// every array or object that fits in 80 characters on one line ("position": [0.0, 1.5, 0.0]).
// Ends with a newline.
std::string PrintContentJson(const nlohmann::ordered_json& value);

}  // namespace platform::content
