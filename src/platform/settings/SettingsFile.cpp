/*
 * Turns a map of int settings into checksummed JSON text and back. Serialize writes the format
 * number, the values and the checksum; Parse accepts only that shape and returns all the values or
 * none, with the reason for the first check that failed. Both take the checksum over the compact
 * text of CanonicalValues rather than the file's bytes, so indentation and key order in the file
 * do not affect it.
 */
#include "platform/settings/SettingsFile.h"

#include <fmt/format.h>

#include <array>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform::settings_file {
namespace {

// Each entry is the effect of one byte on the checksum, worked out bit by bit from the lowest. For
// i = 128, seven shifts leave 1, and the eighth step gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// ordered_json keeps insertion order, so the values come out in the map's sorted order and
// "format" stays in front where a reader expects it.
nlohmann::ordered_json ValuesJson(const Values& values) {
    // Made an object explicitly, so an empty map is written as {} and not as null, which Parse
    // would refuse.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    return object;
}

std::string ChecksumText(const Values& values) {
    // Padded to eight lower-case digits: 0x1A2B becomes "00001a2b".
    return fmt::format("{:08x}", Crc32(CanonicalValues(values)));
}

std::optional<Values> Fail(std::string* reason, std::string text) {
    if (reason != nullptr) {
        *reason = std::move(text);
    }
    return std::nullopt;
}

std::optional<int> AsInt(const nlohmann::json& value) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test comes first; a huge value could otherwise wrap when read as signed.
    // 2147483648 is refused here.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(v);
        }
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            return static_cast<int>(v);
        }
    }
    // Fractions, strings and other types end here, even 3.0.
    return std::nullopt;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // Empty input gives 0, because the starting value and the final inversion cancel out.
    std::uint32_t crc = 0xFFFFFFFFU;
    for (char ch : bytes) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFU] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

std::string CanonicalValues(const Values& values) {
    // The dump throws on a key that is not valid UTF-8; IsStorableKey lets a caller find out
    // beforehand.
    return ValuesJson(values).dump();
}

std::string Serialize(const Values& values) {
    nlohmann::ordered_json doc;
    doc["format"] = kFormatVersion;
    doc["values"] = ValuesJson(values);
    doc["checksum"] = ChecksumText(values);
    std::string text = doc.dump(4);
    text += '\n';
    return text;
}

std::optional<Values> Parse(std::string_view text, std::string* reason) {
    // The last argument turns parse exceptions off; bad text yields a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        return Fail(reason, "not valid JSON");
    }
    if (!doc.is_object()) {
        return Fail(reason, "not a JSON object");
    }
    for (const auto& [field, unused] : doc.items()) {
        if (field != "format" && field != "values" && field != "checksum") {
            return Fail(reason, fmt::format("unexpected field \"{}\"", field));
        }
    }
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer()) {
        return Fail(reason, "missing format number");
    }
    if (*format != kFormatVersion) {
        return Fail(reason, fmt::format("unsupported format {}", format->dump()));
    }
    auto valuesField = doc.find("values");
    if (valuesField == doc.end() || !valuesField->is_object()) {
        return Fail(reason, "missing values object");
    }
    auto checksum = doc.find("checksum");
    if (checksum == doc.end() || !checksum->is_string()) {
        return Fail(reason, "missing checksum");
    }
    Values values;
    for (const auto& [key, value] : valuesField->items()) {
        std::optional<int> number = AsInt(value);
        if (!number) {
            return Fail(reason, fmt::format("value of \"{}\" is not an int", key));
        }
        values.emplace(key, *number);
    }
    // Compared exactly, case included: the file is only ever written by Serialize.
    if (checksum->get_ref<const std::string&>() != ChecksumText(values)) {
        // The sum is recomputed from the parsed numbers, so a value edited by hand without a new
        // checksum is refused.
        return Fail(reason, "checksum mismatch");
    }
    return values;
}

bool IsStorableKey(std::string_view key) {
    // The dump runs only for its exception: a key holding a lone 0xFF byte throws and is refused,
    // while an empty key passes.
    try {
        (void)nlohmann::json(std::string(key)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace platform::settings_file
