/*
 * Turns the looks of the dolls into checksummed JSON text and back, without touching a disk.
 * Serialize builds one JSON object of the dolls, whose compact dump is both written out and
 * summed. Parse works from the outside in: the top-level fields, the format, the checksum and only
 * then each doll and its looks. The first failure ends it with a reason, so a caller gets the
 * whole book or nothing. Reader and writer share one strict shape, so a field added to one must be
 * added to the other.
 */
#include "looks/LooksFile.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/settings/SettingsFile.h"

namespace game::looks_file {

using nlohmann::json;

namespace {

json LookJson(const Look& look) {
    // Starting from an explicit array makes an empty look come out as [] and not as null, which
    // ReadLook would refuse.
    json items = json::array();
    for (const LookItem& item : look.items) {
        json entry = {{"key", item.key}};
        if (item.tint) {
            entry["tint"] = {item.tint->r, item.tint->g, item.tint->b, item.tint->a};
        }
        items.push_back(std::move(entry));
    }
    return {{"items", std::move(items)}};
}

// Expects non-null pointers for the dolls and their saved looks; only `last` may be null.
json DollsJson(const LookBookData& data) {
    json dolls = json::object();
    for (const auto& [key, looks] : data.dolls) {
        json doll = json::object();
        if (looks->last) {
            doll["last"] = LookJson(*looks->last);
        }
        json saved = json::array();
        for (const std::shared_ptr<const Look>& look : looks->saved) {
            saved.push_back(LookJson(*look));
        }
        // Written even when empty, since Parse requires the list: a doll without any looks becomes
        // {"saved": []}.
        doll["saved"] = std::move(saved);
        dolls[key] = std::move(doll);
    }
    return dolls;
}

// Eight lowercase hex digits, padded with zeros: a sum of 0x2b3a4d gives "002b3a4d". Parse
// compares the text, so padding and case matter.
std::string Checksum(const json& dolls) {
    return fmt::format("{:08x}", platform::settings_file::Crc32(dolls.dump()));
}

bool ReadTint(const json& value, platform::Color& tint) {
    if (!value.is_array() || value.size() != 4) {
        return false;
    }
    float parts[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        parts[i] = value[i].get<float>();
    }
    tint = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// Returns null with `reason` set at the first thing wrong; an empty items list is a valid look.
std::shared_ptr<const Look> ReadLook(const json& value, std::string& reason) {
    auto items = value.is_object() && value.size() == 1 ? value.find("items") : value.end();
    if (items == value.end() || !items->is_array()) {
        reason = "a look is not {\"items\": [...]}";
        return nullptr;
    }
    auto look = std::make_shared<Look>();
    for (const json& entry : *items) {
        LookItem item;
        auto key = entry.is_object() ? entry.find("key") : entry.end();
        if (key == entry.end() || !key->is_string() || key->get_ref<const std::string&>().empty()) {
            reason = "an item of a look has no key";
            return nullptr;
        }
        item.key = key->get<std::string>();
        // Counts the known fields found, so that any other shows as a difference in size: key,
        // tint and one more make 3 against 2.
        size_t fields = 1;
        if (auto tint = entry.find("tint"); tint != entry.end()) {
            platform::Color color;
            if (!ReadTint(*tint, color)) {
                reason = fmt::format("the tint of {} is not four numbers", item.key);
                return nullptr;
            }
            item.tint = color;
            ++fields;
        }
        if (entry.size() != fields) {
            reason = fmt::format("the item {} has fields other than key and tint", item.key);
            return nullptr;
        }
        look->items.push_back(std::move(item));
    }
    return look;
}

}  // namespace

std::string Serialize(const LookBookData& data) {
    const json dolls = DollsJson(data);
    // Written by hand so that the fields keep their order: format first, checksum last.
    return fmt::format(
        "{{\n    \"format\": {},\n    \"dolls\": {},\n    \"checksum\": \"{}\"\n}}\n",
        kFormatVersion, dolls.dump(), Checksum(dolls));
}

std::optional<LookBookData> Parse(std::string_view text, std::string& reason) {
    // With exceptions off, a syntax error comes back as a discarded value instead of being thrown.
    const json file = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (file.is_discarded() || !file.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    auto format = file.find("format");
    auto dolls = file.find("dolls");
    auto checksum = file.find("checksum");
    if (file.size() != 3 || format == file.end() || dolls == file.end() || checksum == file.end()) {
        reason = "it does not hold exactly format, dolls and checksum";
        return std::nullopt;
    }
    if (!format->is_number_integer() || format->get<int>() != kFormatVersion) {
        reason = fmt::format("format {} is not {}, the format this build reads", format->dump(),
                             kFormatVersion);
        return std::nullopt;
    }
    if (!dolls->is_object()) {
        reason = "dolls is not an object";
        return std::nullopt;
    }
    // The sum is taken over a fresh dump of the parsed object, which has its keys sorted, so
    // spacing and key order in the text don't affect it.
    if (!checksum->is_string() || checksum->get<std::string>() != Checksum(*dolls)) {
        reason = "the checksum does not match";
        return std::nullopt;
    }
    LookBookData data;
    for (const auto& [key, doll] : dolls->items()) {
        auto looks = std::make_shared<DollLooks>();
        if (!doll.is_object()) {
            reason = fmt::format("the doll {} is not an object", key);
            return std::nullopt;
        }
        size_t fields = 0;
        if (auto last = doll.find("last"); last != doll.end()) {
            looks->last = ReadLook(*last, reason);
            if (!looks->last) {
                // ReadLook has already filled in `reason`.
                return std::nullopt;
            }
            ++fields;
        }
        // `fields` is 1 if there was a `last`, else 0, and `saved` adds one: a doll with both must
        // have exactly 2 members.
        auto saved = doll.find("saved");
        if (saved == doll.end() || !saved->is_array() || saved->size() > kMaximumSavedLooks ||
            doll.size() != fields + 1) {
            reason = fmt::format(
                "the doll {} has no list of at most {} saved looks, or other "
                "fields",
                key, kMaximumSavedLooks);
            return std::nullopt;
        }
        for (const json& look : *saved) {
            std::shared_ptr<const Look> read = ReadLook(look, reason);
            if (!read) {
                return std::nullopt;
            }
            looks->saved.push_back(std::move(read));
        }
        data.dolls.emplace(key, std::move(looks));
    }
    return data;
}

}  // namespace game::looks_file
