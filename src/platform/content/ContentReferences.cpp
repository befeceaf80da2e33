/*
 * Turns the JSON form of a reference into a pointer to a live object or asset. ResolveJson checks
 * the shape and hands over to one of three paths: ids_ for objects of the file being read,
 * services_.templates for objects in templates, services_.resources for assets. The first two
 * check the object they found with CheckClass, while the asset path settles the class first,
 * because the load is asked for by class. Each failure makes one Report and returns nullptr, so
 * callers must accept an empty result.
 */
#include "platform/content/ContentFileReader.h"

#include <fmt/format.h>

#include "platform/content/ContentFormat.h"
#include "platform/content/ContentJson.h"

// How the reader resolves the references in field values: {"ref": id} within the file,
// {"template": key} with an optional "ref" into a template, {"asset": key} with an optional
// "class". See docs/content-format.md.
namespace platform::content {

using nlohmann::json;

// A JSON null is not accepted here: it is not an object and would be reported like a number or a
// text, so a caller has to handle null before this call.
Object* ContentFileReader::ResolveJson(const json& value, const ClassInfo& expected) {
    if (!value.is_object()) {
        Report(
            fmt::format("a reference is null, {{\"ref\": id}}, {{\"template\": key}} or "
                        "{{\"asset\": key}}, not {}; the field stays empty",
                        DescribeJsonType(value)));
        return nullptr;
    }
    // An unknown key is refused before the lookups below, which would simply not see it:
    // {"template": "Enemy", "reff": 4} would otherwise quietly give the root of Enemy instead of
    // its object 4.
    for (const auto& [key, v] : value.items()) {
        if (!IsOneOfKeys(key, {keys::kRef, keys::kTemplate, keys::kAsset, keys::kAssetClass})) {
            Report(
                fmt::format("unknown key \"{}\" in a reference; a reference has \"ref\", "
                            "\"template\", or \"asset\" and \"class\"",
                            key));
            return nullptr;
        }
    }
    const bool hasRef = value.contains(keys::kRef);
    const bool hasTemplate = value.contains(keys::kTemplate);
    const bool hasAsset = value.contains(keys::kAsset);
    if (hasAsset && (hasRef || hasTemplate)) {
        Report("a reference names either an asset or an object, not both; the field stays empty");
        return nullptr;
    }
    if (!hasAsset && value.contains(keys::kAssetClass)) {
        Report("\"class\" goes with \"asset\" only; the field stays empty");
        return nullptr;
    }
    if (hasAsset) {
        return ResolveAsset(value, expected);
    }
    // The template is tried before the plain ref, because a "ref" beside a "template" is an id
    // inside that template. {"template": "Enemy", "ref": 4} means object 4 of Enemy, while {"ref":
    // 4} alone means object 4 of this file.
    if (hasTemplate) {
        return ResolveTemplate(value, expected);
    }
    if (hasRef) {
        return ResolveLocal(value[keys::kRef], expected);
    }
    // Only an empty object gets this far: unknown keys and a "class" without an "asset" have
    // returned above.
    Report(
        "the reference names nothing; write {\"ref\": id}, {\"template\": key} or "
        "{\"asset\": key}, or null");
    return nullptr;
}

// The target must not be null. The text in how becomes the subject of the error line, so it has to
// read well before "is", as "id 7" does.
Object* ContentFileReader::CheckClass(Object* target, const ClassInfo& expected,
                                      const std::string& how) {
    if (target->GetClass().IsA(expected)) {
        return target;
    }
    std::string hint;
    // An object given where a component is wanted is not searched for a fitting component; the
    // hint tells the writer of the file to name the component's id instead.
    if (dynamic_cast<GameObject*>(target) != nullptr && expected.isComponent) {
        hint = "; to refer to a component, use the component's own id";
    }
    Report(fmt::format("{} is {}, but this field takes a {}{}; the field stays empty", how,
                       DescribeObject(*target), expected.name, hint));
    return nullptr;
}

// ids_ must already hold the file's objects and components when fields are read, or a reference to
// one that stands later in the file would be reported as missing.
Object* ContentFileReader::ResolveLocal(const json& idValue, const ClassInfo& expected) {
    std::optional<int32_t> id = AsInt32(idValue);
    if (!id) {
        Report(fmt::format("\"ref\" must be a whole-number id, not {}; the field stays empty",
                           QuoteForMessage(idValue)));
        return nullptr;
    }
    auto it = ids_.find(*id);
    if (it == ids_.end()) {
        Report(
            fmt::format("id {} is not in this file; use the id of an object or component of "
                        "this file, or null",
                        *id));
        return nullptr;
    }
    return CheckClass(it->second, expected, fmt::format("id {}", *id));
}

// With a "ref" the result is one object or component of the template, without it the template's
// root. Either call may load the template first, so another file can be read while this one is
// still in progress.
Object* ContentFileReader::ResolveTemplate(const json& value, const ClassInfo& expected) {
    const json& keyValue = value[keys::kTemplate];
    if (!keyValue.is_string()) {
        Report(
            fmt::format("\"template\" must be a template key (a text), not {}; the field "
                        "stays empty",
                        DescribeJsonType(keyValue)));
        return nullptr;
    }
    const std::string key = keyValue.get<std::string>();
    std::string problem;
    // The presence of the key decides, not its value: a "ref" that is null is reported and does
    // not fall back to the root.
    if (auto ref = value.find(keys::kRef); ref != value.end()) {
        std::optional<int32_t> id = AsInt32(*ref);
        if (!id) {
            Report(fmt::format("\"ref\" must be a whole-number id, not {}; the field stays empty",
                               QuoteForMessage(*ref)));
            return nullptr;
        }
        Object* target = services_.templates.TemplateObject(key, *id, problem);
        // The template source has to fill in problem whenever it returns null, since that text is
        // the start of the error line.
        if (target == nullptr) {
            Report(problem + "; the field stays empty");
            return nullptr;
        }
        return CheckClass(target, expected, fmt::format("id {} of template \"{}\"", *id, key));
    }
    GameObject* root = services_.templates.TemplateRoot(key, problem);
    if (root == nullptr) {
        Report(problem + "; the field stays empty");
        return nullptr;
    }
    return CheckClass(root, expected, fmt::format("the root of template \"{}\"", key));
}

// The class to load is the one named by "class" if there is one, otherwise the field's own class.
// All class checks come before TryLoad, so a reference that cannot fit loads nothing.
Object* ContentFileReader::ResolveAsset(const json& value, const ClassInfo& expected) {
    const json& keyValue = value[keys::kAsset];
    if (!keyValue.is_string()) {
        Report(
            fmt::format("\"asset\" must be a resource key (a text), not {}; the field stays "
                        "empty",
                        DescribeJsonType(keyValue)));
        return nullptr;
    }
    const std::string key = keyValue.get<std::string>();
    const ClassInfo* cls = &expected;
    if (auto named = value.find(keys::kAssetClass); named != value.end()) {
        // Find is asked only for a text, because get<std::string> throws on other JSON types; a
        // number or null thus ends in the same error line as an unregistered name.
        const ClassInfo* found =
            named->is_string() ? services_.classes.Find(named->get<std::string>()) : nullptr;
        if (found == nullptr || !found->IsA(ClassOf<Asset>())) {
            Report(
                fmt::format("\"class\" must name a registered asset class, not {}; the field "
                            "stays empty",
                            QuoteForMessage(*named)));
            return nullptr;
        }
        // The named class may narrow the field's class but not leave it: a field that takes any
        // Asset accepts "Sprite".
        if (!found->IsA(expected)) {
            Report(
                fmt::format("a {} does not fit this field, which takes a {}; the field stays "
                            "empty",
                            found->name, expected.name));
            return nullptr;
        }
        cls = found;
    } else if (!expected.IsA(ClassOf<Asset>())) {
        Report(
            fmt::format("this field takes a {}, which is not an asset; refer to it with "
                        "{{\"ref\": id}} or {{\"template\": key}}",
                        expected.name));
        return nullptr;
    } else if (!services_.resources.HasLoader(expected)) {
        Report(
            fmt::format("there is no loader for {} assets; name the asset's class with "
                        "\"class\" (such as \"Sprite\")",
                        expected.name));
        return nullptr;
    }
    std::string problem;
    Asset* asset = services_.resources.TryLoad(key, *cls, problem);
    if (asset == nullptr) {
        Report(fmt::format("cannot load {} \"{}\": {}; the field stays empty", cls->name, key,
                           problem));
    }
    // No CheckClass is needed here, since cls was matched against the field before loading. After
    // a failed load this returns the null pointer.
    return asset;
}

}  // namespace platform::content
