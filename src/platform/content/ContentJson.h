#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// JSON helpers shared by the content reader, the writer and the resource store.
namespace platform::content {

// Reads and parses a JSON file. An unreadable file or broken JSON is one error line naming
// `displayName` (and, for broken JSON, the line and column) and gives nullopt.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path,
                                           std::string_view displayName);
// The same for text already in memory.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view displayName);

struct TextPosition {
    size_t line = 1;    // from 1
    size_t column = 1;  // from 1, in bytes
};
// Line and column of the byte at `offset` (0-based); offsets past the end give the position
// just after the last byte.
TextPosition PositionOfOffset(std::string_view text, size_t offset);

// "a number", "a text", "an array"...: what a value is, for error lines.
std::string DescribeJsonType(const nlohmann::json& value);

// A value as it can be quoted in a message: plain values as written, others by their type.
std::string QuoteForMessage(const nlohmann::json& value);

// Whether `key` is one of `keys` (for spotting unknown keys).
bool IsOneOfKeys(const std::string& key, std::initializer_list<std::string_view> keys);

// The value as a 32-bit signed whole number; nullopt for anything else, including larger
// numbers.
std::optional<int32_t> AsInt32(const nlohmann::json& value);
// The value as a finite number that fits a float; nullopt otherwise.
std::optional<float> AsFloat(const nlohmann::json& value);

// A float as JSON with its shortest decimal form (0.1f is written 0.1, not
// 0.10000000149011612); null when not finite.
nlohmann::json FloatJson(float value);
// Rewrites every non-integer number below `value` as FloatJson(float(number)); for values whose
// numbers all come from floats.
void TidyFloats(nlohmann::json& value);

}  // namespace platform::content
