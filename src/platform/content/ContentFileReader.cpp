/*
 * Turns a parsed content document into detached objects of the world, in two passes. Build checks
 * the format and creates the objects and components, noting their ids in ids_ and each component's
 * field values in pending_; SetFields, called after it, writes those values when the ids of the
 * whole file are known. Throughout, location_ tracks the object, component and field being read,
 * and Report puts it in front of each message. A bad entry is reported and skipped or left at its
 * default while the rest still loads; only a wrong outer structure or format makes Build return
 * false.
 */
#include "platform/content/ContentFileReader.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/base/Log.h"
#include "platform/content/ContentFormat.h"
#include "platform/content/ContentJson.h"
#include "platform/content/TransformJson.h"

namespace platform::content {
namespace {

using nlohmann::json;

// Deeper trees are refused: the reader builds them recursively.
constexpr size_t kMaximumObjectDepth = 256;

// Completes the "expects ..." message of SetField. Flags have no kind of their own here, so they
// end up under Other, which is why the last text mentions true and false.
std::string ExpectedValue(const FieldInfo& field) {
    switch (field.Kind()) {
        case ValueKind::Int32:
            return "a whole number";
        case ValueKind::Float:
        case ValueKind::Double:
            return "a number";
        case ValueKind::Text:
            return "a text";
        case ValueKind::List:
            return "an array";
        case ValueKind::Reference:
            return "a reference or null";
        case ValueKind::Record:
            return "a record (an array of numbers, or an object for a method call)";
        case ValueKind::Other:
            break;
    }
    return "a value of its type (true or false for a flag)";
}

// Numbers that the value readers would wrap around or overflow on, found before they read.
std::string NumberProblem(const json& value, const FieldInfo& field) {
    const ValueKind kind = field.Kind();
    const ValueKind element = field.ops->elementKind;
    // True for a field of kind k and for a list whose elements are of kind k, so the limits below
    // reach list elements too.
    auto isOrHolds = [&](ValueKind k) {
        return kind == k || (kind == ValueKind::List && element == k);
    };
    // The kind of a record does not tell whether its parts are whole numbers or floats, so both
    // limits apply to it: its integers must fit 32 bits and its fractions the range of a float.
    const bool whole32 = isOrHolds(ValueKind::Int32) || isOrHolds(ValueKind::Record);
    const bool floatSized = isOrHolds(ValueKind::Float) || isOrHolds(ValueKind::Record);
    // Numbers may sit at any depth of the value, so it is searched with a stack of pointers into
    // the document, without recursion or copies.
    std::vector<const json*> pending{&value};
    while (!pending.empty()) {
        const json* v = pending.back();
        pending.pop_back();
        if (v->is_structured()) {
            for (const json& child : *v) {
                pending.push_back(&child);
            }
        } else if (v->is_number_unsigned() &&
                   v->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
            // The JSON library counts unsigned numbers as integers too, so this test has to come
            // before the 32-bit one. It applies to fields of every kind: 9223372036854775808, one
            // above the largest int64, is refused even for a Double.
            return fmt::format("the number {} is out of range", QuoteForMessage(*v));
        } else if (v->is_number_integer() && whole32 && !AsInt32(*v)) {
            // 3000000000 is refused here for an Int32 field, but passes for a Double field, where
            // whole32 is false.
            return fmt::format("the number {} does not fit 32 bits", QuoteForMessage(*v));
        } else if (v->is_number_float()) {
            // 1e39 is above the largest float, about 3.4e38, so a Float field refuses it while a
            // Double field takes it.
            double d = v->get<double>();
            if (!std::isfinite(d) ||
                (floatSized && std::fabs(d) > double(std::numeric_limits<float>::max()))) {
                return fmt::format("the number {} is out of range", QuoteForMessage(*v));
            }
        }
    }
    // An empty text means no problem. Texts, flags and nulls pass unchecked, since whether the
    // type is right is left to the field's fromJson.
    return {};
}

}  // namespace

// Tries the specific classes first and falls back to the bare class name. ReadId uses it to say
// who already holds an id.
std::string DescribeObject(const Object& object) {
    if (const auto* o = dynamic_cast<const GameObject*>(&object)) {
        return fmt::format("object \"{}\"", o->GetName());
    }
    if (const auto* c = dynamic_cast<const Component*>(&object)) {
        return fmt::format("a {} component of object \"{}\"", c->GetClass().name,
                           c->GetGameObject().GetName());
    }
    if (const auto* a = dynamic_cast<const Asset*>(&object)) {
        return fmt::format("{} asset \"{}\"", a->GetClass().name, a->GetName());
    }
    return "an object of class " + object.GetClass().name;
}

ContentFileReader::ContentFileReader(Services services, std::string fileName)
    : services_(services), fileName_(std::move(fileName)) {}

// Builds the prefix from whatever parts of location_ are set, giving for example: rooms.json:
// object "Door" (id 4), component Hinge (id 5), field "angle": and then the problem. Callers must
// therefore keep location_ current; with an empty one, only the file name stands in front.
void ContentFileReader::Report(const std::string& problem) {
    std::string where;
    if (!location_.objectName.empty() || location_.objectId) {
        where += fmt::format("object \"{}\"", location_.objectName);
        if (location_.objectId) {
            where += fmt::format(" (id {})", *location_.objectId);
        }
    }
    if (location_.componentClass != nullptr) {
        where += fmt::format(", component {}", location_.componentClass->name);
        if (location_.componentId) {
            where += fmt::format(" (id {})", *location_.componentId);
        }
    }
    if (!location_.field.empty()) {
        where += fmt::format(", field \"{}\"", location_.field);
    }
    if (!where.empty()) {
        where += ": ";
    }
    Log::ErrorF("{}: {}{}", fileName_, where, problem);
}

// SetField passes this reader to fromJson with location_ already on the field, so a problem
// reported from there names the component and field without the value reader knowing them.
void ContentFileReader::ReportFieldError(const std::string& what) {
    Report(what);
}

// ---- first pass: objects and components -----------------------------------------------------

bool ContentFileReader::Build(const json& document, size_t maximumRoots) {
    // Problems with the file as a whole must not carry the name of an object.
    location_ = Location{};
    if (!document.is_object()) {
        Report(
            fmt::format("the file must hold one object with \"{}\" and \"{}\", not {}; "
                        "nothing is loaded",
                        keys::kFormat, keys::kObjects, DescribeJsonType(document)));
        return false;
    }
    auto format = document.find(keys::kFormat);
    if (format == document.end()) {
        Report(fmt::format("there is no \"{}\" version; add \"{}\": {} as the first key",
                           keys::kFormat, keys::kFormat, kFormatVersion));
        return false;
    }
    // AsInt32 gives an empty optional for a value it cannot read, and that differs from any
    // version, so such a value is refused here as well.
    if (AsInt32(*format) != kFormatVersion) {
        Report(
            fmt::format("format {} is not one this build reads (it reads format {}); nothing "
                        "is loaded",
                        QuoteForMessage(*format), kFormatVersion));
        return false;
    }
    auto objects = document.find(keys::kObjects);
    if (objects == document.end() || !objects->is_array()) {
        Report(
            fmt::format("\"{}\" must be an array of objects; nothing is loaded", keys::kObjects));
        return false;
    }
    // Unknown keys do not stop the load, but they are reported, since a misspelled key would
    // otherwise have no effect and leave no trace.
    for (const auto& [key, value] : document.items()) {
        if (!IsOneOfKeys(key, {keys::kFormat, keys::kObjects})) {
            Report(fmt::format("unknown key \"{}\" at the top of the file; remove it", key));
        }
    }
    for (size_t i = 0; i < objects->size(); ++i) {
        // This counts roots built, not entries read: an entry that is not an object adds no root
        // and does not use up the allowance. With a maximum of 1 and three good entries, the loop
        // stops at i = 1 and reports 3 - 1 = 2 entries left out.
        if (roots_.size() == maximumRoots) {
            // BuildObject leaves location_ on the last thing it read, which has nothing to do with
            // this message.
            location_ = Location{};
            Report(
                fmt::format("a template file holds one root object; the other {} entries of "
                            "\"{}\" are left out (put them under the root as children)",
                            objects->size() - i, keys::kObjects));
            break;
        }
        BuildObject((*objects)[i], nullptr, 0,
                    fmt::format("entry {} of \"{}\"", i, keys::kObjects));
    }
    location_ = Location{};
    return true;
}

// Reads the optional id of an object or component and registers its owner in ids_. The caller
// stores the result in location_, so later messages can show it. A missing or unreadable id does
// not stop the owner from being loaded.
std::optional<int32_t> ContentFileReader::ReadId(const json& entry, Object& owner) {
    auto it = entry.find(keys::kId);
    if (it == entry.end()) {
        return std::nullopt;  // nothing can refer to it, which is fine
    }
    std::optional<int32_t> id = AsInt32(*it);
    if (!id) {
        Report(
            fmt::format("\"{}\" must be a whole number that fits 32 bits, not {}; nothing can "
                        "refer to this one",
                        keys::kId, QuoteForMessage(*it)));
        return std::nullopt;
    }
    // emplace does not replace an existing entry, so with a duplicate the first owner keeps the id
    // in ids_. The second one still gets the number back, for its messages.
    auto [slot, added] = ids_.emplace(*id, &owner);
    if (!added) {
        Report(
            fmt::format("id {} is used twice in this file (first by {}); give every object "
                        "and component an id of its own",
                        *id, DescribeObject(*slot->second)));
    }
    return id;
}

// Creates one object with its transform and components, then its children by recursion, so a
// parent exists before anything under it. `what` describes the entry for the case where it is no
// object and has no name to report.
void ContentFileReader::BuildObject(const json& entry, GameObject* parent, size_t depth,
                                    const std::string& what) {
    location_ = Location{};
    if (!entry.is_object()) {
        Report(fmt::format("{} is {}, not an object; remove it", what, DescribeJsonType(entry)));
        return;
    }
    // Roots have depth 0, so depths 0 to 255 are built, 256 levels in all. An object at depth 256
    // is dropped along with everything under it, and reportedDepth_ keeps a wide tree from
    // repeating the message for each one.
    if (depth >= kMaximumObjectDepth) {
        if (!reportedDepth_) {
            reportedDepth_ = true;
            Report(
                fmt::format("objects are nested more than {} levels deep; the deeper ones "
                            "are left out",
                            kMaximumObjectDepth));
        }
        return;
    }
    auto nameIt = entry.find(keys::kName);
    // A missing name quietly gives the default; a name of the wrong type gives it too, but is
    // reported further down, once location_ holds the object's name and id.
    const bool nameIsText = nameIt != entry.end() && nameIt->is_string();
    std::string name = nameIsText ? nameIt->get<std::string>() : std::string(kDefaultObjectName);
    GameObject& object = services_.world.CreateDetached(name, parent);
    if (parent == nullptr) {
        roots_.push_back(&object);
    }
    // The name is set before ReadId runs, so that a problem with the id already says which object
    // it belongs to.
    location_.objectName = name;
    location_.objectId = ReadId(entry, object);
    if (nameIt != entry.end() && !nameIsText) {
        Report(fmt::format("\"{}\" must be a text, not {}; the object is called \"{}\"",
                           keys::kName, DescribeJsonType(*nameIt), kDefaultObjectName));
    }
    for (const auto& [key, value] : entry.items()) {
        if (!IsOneOfKeys(key,
                         {keys::kId, keys::kName, keys::kTag, keys::kActive, keys::kPosition,
                          keys::kRotation, keys::kScale, keys::kComponents, keys::kChildren})) {
            Report(
                fmt::format("unknown key \"{}\"; an object has id, name, tag, active, "
                            "position, rotation, scale, components and children",
                            key));
        }
    }
    if (auto tag = entry.find(keys::kTag); tag != entry.end()) {
        if (tag->is_string()) {
            object.SetTag(tag->get<std::string>());
        } else {
            Report(fmt::format("\"{}\" must be a text, not {}; the object keeps the tag \"{}\"",
                               keys::kTag, DescribeJsonType(*tag), object.GetTag()));
        }
    }
    if (auto active = entry.find(keys::kActive); active != entry.end()) {
        if (active->is_boolean()) {
            object.SetActive(active->get<bool>());
        } else {
            Report(fmt::format("\"{}\" must be true or false, not {}; the object is active",
                               keys::kActive, DescribeJsonType(*active)));
        }
    }
    ReadTransform(entry, object);

    if (auto components = entry.find(keys::kComponents); components != entry.end()) {
        if (components->is_array()) {
            for (size_t i = 0; i < components->size(); ++i) {
                BuildComponent((*components)[i], object, i);
            }
        } else {
            Report(fmt::format("\"{}\" must be an array, not {}; the object has no components",
                               keys::kComponents, DescribeJsonType(*components)));
        }
    }
    if (auto children = entry.find(keys::kChildren); children != entry.end()) {
        if (children->is_array()) {
            for (size_t i = 0; i < children->size(); ++i) {
                // Each call starts by resetting location_, so after the first child it no longer
                // names this object. That is why children are read last: a message about this
                // object after this loop would carry the wrong place.
                BuildObject((*children)[i], &object, depth + 1,
                            fmt::format("child {} of object \"{}\"", i, name));
            }
        } else {
            Report(fmt::format("\"{}\" must be an array, not {}; the object has no children",
                               keys::kChildren, DescribeJsonType(*children)));
        }
    }
}

// Reads position, rotation and scale independently, so a bad one does not affect the others. Each
// reader works on a local copy and returns an empty text on success; the transform is set only
// then, and a half-read value never reaches it.
void ContentFileReader::ReadTransform(const json& entry, GameObject& object) {
    Transform& t = object.GetTransform();
    if (auto it = entry.find(keys::kPosition); it != entry.end()) {
        glm::vec3 p = t.GetLocalPosition();
        if (std::string problem = ReadVector3(*it, 0.0f, p); problem.empty()) {
            t.SetLocalPosition(p);
        } else {
            Report(
                fmt::format("\"{}\" {}; the object stays at [0, 0, 0]", keys::kPosition, problem));
        }
    }
    if (auto it = entry.find(keys::kRotation); it != entry.end()) {
        glm::quat r = t.GetLocalRotation();
        if (std::string problem = ReadRotation(*it, r); problem.empty()) {
            t.SetLocalRotation(r);
        } else {
            Report(fmt::format("\"{}\" {}; the object is not rotated", keys::kRotation, problem));
        }
    }
    if (auto it = entry.find(keys::kScale); it != entry.end()) {
        glm::vec3 s = t.GetLocalScale();
        if (std::string problem = ReadVector3(*it, 1.0f, s); problem.empty()) {
            t.SetLocalScale(s);
        } else {
            Report(fmt::format("\"{}\" {}; the object keeps the scale [1, 1, 1]", keys::kScale,
                               problem));
        }
    }
}

void ContentFileReader::BuildComponent(const json& entry, GameObject& object, size_t index) {
    // Kept so that location_ can go back to the object at the end; otherwise messages about the
    // next component or the children key would name this component. The early returns need no
    // restoring, as they come before location_ changes.
    const Location objectLocation = location_;
    if (!entry.is_object()) {
        Report(fmt::format("component entry {} is {}, not an object; remove it", index,
                           DescribeJsonType(entry)));
        return;
    }
    auto classIt = entry.find(keys::kClass);
    if (classIt == entry.end() || !classIt->is_string()) {
        Report(fmt::format("component entry {} has no \"{}\" name; add the component's class",
                           index, keys::kClass));
        return;
    }
    const std::string className = classIt->get<std::string>();
    // The class must be known, be a component and have a create function before AddComponent is
    // called. A refused entry costs the object only this one component.
    const ClassInfo* cls = services_.classes.Find(className);
    if (cls == nullptr) {
        Report(
            fmt::format("unknown component class \"{}\"; check the name, or register the "
                        "class with the ClassRegistry",
                        className));
        return;
    }
    if (!cls->isComponent) {
        Report(
            fmt::format("{} is not a component class; a component's class derives from "
                        "Component",
                        className));
        return;
    }
    if (cls->create == nullptr) {
        Report(fmt::format("{} is abstract and cannot be added; name a class derived from it",
                           className));
        return;
    }
    Component& component = services_.world.AddComponent(object, *cls);
    // Set before ReadId, so that a problem with the component's id is not mistaken for one with
    // the object's.
    location_.componentClass = cls;
    location_.componentId = ReadId(entry, component);
    for (const auto& [key, value] : entry.items()) {
        if (!IsOneOfKeys(key, {keys::kId, keys::kClass, keys::kEnabled, keys::kFields})) {
            Report(fmt::format("unknown key \"{}\"; a component has id, class, enabled and fields",
                               key));
        }
    }
    if (auto enabled = entry.find(keys::kEnabled); enabled != entry.end()) {
        if (enabled->is_boolean()) {
            component.SetEnabled(enabled->get<bool>());
        } else {
            Report(fmt::format("\"{}\" must be true or false, not {}; the component is enabled",
                               keys::kEnabled, DescribeJsonType(*enabled)));
        }
    }
    if (auto fields = entry.find(keys::kFields); fields != entry.end()) {
        if (fields->is_object()) {
            // Field values wait for SetFields, since a reference may name something further down
            // the file that does not exist yet. The entry points into the JSON document instead of
            // copying it, so the document must stay alive and unchanged until then; the location
            // is copied because location_ moves on.
            pending_.push_back(PendingFields{&component, &*fields, location_});
        } else {
            Report(
                fmt::format("\"{}\" must be an object of field names and values, not {}; "
                            "every field keeps its default",
                            keys::kFields, DescribeJsonType(*fields)));
        }
    }
    location_ = objectLocation;
}

// ---- second pass: fields --------------------------------------------------------------------

void ContentFileReader::SetFields() {
    for (PendingFields& pending : pending_) {
        // Shared by the fields of one component, so however many bad values it has, at most one
        // spare instance is made, and none when all values are good.
        std::unique_ptr<Component> defaults;  // made when a bad value must be undone
        for (const auto& [name, value] : pending.fields->items()) {
            // Starting from the stored location brings back the object and component that the
            // first pass was at.
            location_ = pending.location;
            location_.field = name;
            SetField(pending, name, value, defaults);
        }
    }
    location_ = Location{};
}

// Checks from the outside in: the field exists, is saved, its numbers fit, and its reader accepts
// the value. Whichever step fails, the field ends up with its default and the component's other
// fields are still read.
void ContentFileReader::SetField(PendingFields& pending, const std::string& name, const json& value,
                                 std::unique_ptr<Component>& defaults) {
    const ClassInfo& cls = pending.component->GetClass();
    const FieldInfo* field = cls.FindField(name);
    if (field == nullptr) {
        Report(fmt::format("{} has no such field; remove it or check its spelling", cls.name));
        return;
    }
    if (!field->IsSaved()) {
        Report(
            fmt::format("{}.{} is not saved in content files (code sets it); remove it from "
                        "the file",
                        field->declaringClass->name, name));
        return;
    }
    // This has to come before fromJson, which writes straight into the component's memory at
    // `address`.
    if (std::string problem = NumberProblem(value, *field); !problem.empty()) {
        Report(problem + "; the field keeps its default");
        return;
    }
    void* address = field->AddressIn(*pending.component);
    if (!field->ops->fromJson(address, value, *this)) {
        Report(fmt::format("expects {}, not {}; the field keeps its default", ExpectedValue(*field),
                           DescribeJsonType(value)));
        // A reader may have stopped half-way through the value: put the default back.
        if (defaults == nullptr) {
            // create is not null here: BuildComponent refuses classes without it before anything
            // enters pending_. The spare component is not added to any object and goes away with
            // `defaults`.
            defaults.reset(cls.create());
        }
        ReferenceContext keepReferences;
        // Copies this one field only, so values already set on the component stay. For a list of
        // whole numbers given as [1, 2, "x"], a reader may have stored 1 and 2 before failing, and
        // this removes them again.
        field->ops->copy(address, field->AddressIn(*defaults), keepReferences);
    }
}

}  // namespace platform::content
