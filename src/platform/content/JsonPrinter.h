#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform::content {

// Content files as people read them in diffs: two-space indents, keys in the order given, and
// every array or object that fits in 80 characters on one line ("position": [0.0, 1.5, 0.0]).
// Ends with a newline.
std::string PrintContentJson(const nlohmann::ordered_json& value);

// `value` (whose object keys come sorted, as reflection writes them) with the keys of every
// object put in `keyOrder` first, in that order; the other keys follow, still sorted.
nlohmann::ordered_json OrderKeys(const nlohmann::json& value,
                                 std::initializer_list<std::string_view> keyOrder);

}  // namespace platform::content
