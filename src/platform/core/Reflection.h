#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Object.h"

namespace platform {

class Component;
class GameObject;
struct ClassInfo;

// What a field holds, as the setup checks and the content files see it.
enum class ValueKind {
    Int32,      // 32-bit signed integers and enums whose values are 32-bit integers
    Float,      // single precision
    Double,     // double precision
    Text,       // std::string
    List,       // std::vector of an element kind
    Reference,  // Ref<T> to a scene object, component or asset
    Record,     // plain value records: vectors, colours, rectangles, quaternions
    Other,      // booleans and all other number widths
};
const char* ValueKindName(ValueKind kind);

enum class Visibility { Public, Protected, Private };

// A marker is an empty type attached to a field or a class; reflection only answers whether it
// is there. Declare one as `struct CanBeEmpty : Marker<CanBeEmpty> {};`.
struct MarkerInfo {
    const char* name;
};
template <typename M>
struct Marker {
    static const MarkerInfo* Info() {
        static const MarkerInfo info{typeid(M).name()};
        return &info;
    }
};

// Resolving references while a field value is read from or written to a content file, or
// copied from a template into a new copy. Implemented by the content loader and the copier.
class ReferenceContext {
public:
    virtual ~ReferenceContext() = default;
    // Copying: the object a reference to `original` should point to in the copy.
    virtual Object* Remap(Object* original) { return original; }
    // Reading: the object named by a reference value in a content file, or null (the context
    // has logged why). `expected` is the class the field declares.
    virtual Object* ResolveJson(const nlohmann::json& value, const ClassInfo& expected) {
        (void)value;
        (void)expected;
        return nullptr;
    }
    // Writing: how to name `object` in a file (id, template or asset key).
    virtual nlohmann::json DescribeReference(const Object* object) {
        (void)object;
        return nullptr;
    }
    // Reading: reports a bad value; `what` says what was wrong.
    virtual void ReportFieldError(const std::string& what) { (void)what; }
};

// Type-erased operations on one C++ value type; one static table per type.
struct ValueOps {
    ValueKind kind;
    ValueKind elementKind;                 // for lists
    const ClassInfo* (*referenceClass)();  // for references and lists of references
    std::optional<double> (*asNumber)(const void* value);
    bool (*isEmptyText)(const void* value);
    size_t (*listSize)(const void* value);
    size_t (*listAbsentCount)(const void* value);
    // Calls visit for every referenced object (lists: every element, absent ones as null).
    void (*visitReferences)(const void* value, void (*visit)(Object*, void*), void* user);
    void (*setReferences)(void* value, const std::vector<Object*>& objects);  // lists or single
    void (*copy)(void* dst, const void* src, ReferenceContext& refs);
    nlohmann::json (*toJson)(const void* value, ReferenceContext& refs);
    bool (*fromJson)(void* value, const nlohmann::json& json, ReferenceContext& refs);
};

template <typename V>
const ValueOps& OpsOf();

struct FieldInfo {
    std::string name;
    const ClassInfo* declaringClass = nullptr;
    Visibility visibility = Visibility::Public;
    bool isStatic = false;
    bool hiddenFromDesigner = false;
    bool notSaved = false;      // excluded from content files and template copies
    bool savedPrivate = false;  // a non-public field that content files still carry
    const ValueOps* ops = nullptr;
    std::vector<const MarkerInfo*> markers;
    void* (*address)(Object* owner) = nullptr;  // static fields ignore the owner

    ValueKind Kind() const { return ops->kind; }
    bool IsPublic() const { return visibility == Visibility::Public; }
    bool IsSaved() const { return !isStatic && !notSaved && (IsPublic() || savedPrivate); }
    template <typename M>
    bool Has() const {
        for (const MarkerInfo* m : markers) {
            if (m == M::Info()) {
                return true;
            }
        }
        return false;
    }
    void* AddressIn(Object& owner) const { return address(&owner); }
    const void* AddressIn(const Object& owner) const {
        return address(const_cast<Object*>(&owner));
    }
};

// Argument of a method called by name (button bindings and messages).
using MethodArgument = std::variant<std::monostate, int, float, std::string, Ref<GameObject>, bool>;

struct MethodInfo {
    std::string name;
    const ClassInfo* declaringClass = nullptr;
    enum class Parameter { None, Int, Float, Text, SceneObject, Bool } parameter = Parameter::None;
    // Returns false when the argument does not fit the parameter.
    bool (*invoke)(Component& target, const MethodArgument& argument) = nullptr;
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    bool isComponent = false;
    Component* (*create)() = nullptr;  // null for abstract classes and non-components
    std::vector<FieldInfo> fields;     // declared by this class, in declaration order
    std::vector<MethodInfo> methods;   // declared by this class
    std::vector<std::vector<const ClassInfo*>> requiredComponents;  // this class's declarations
    std::vector<const MarkerInfo*> markers;
    // Fields of the whole chain, base classes first, each class in declaration order.
    std::vector<const FieldInfo*> allFields;
    // Which lifecycle hooks the class overrides, so the frame loop visits only those.
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasOnGUI = false;

    bool IsA(const ClassInfo& other) const {
        for (const ClassInfo* c = this; c != nullptr; c = c->base) {
            if (c == &other) {
                return true;
            }
        }
        return false;
    }
    // Strictly below `other` in the class chain.
    bool IsDerivedFrom(const ClassInfo& other) const { return base != nullptr && base->IsA(other); }
    template <typename M>
    bool Has() const {
        for (const ClassInfo* c = this; c != nullptr; c = c->base) {
            for (const MarkerInfo* m : c->markers) {
                if (m == M::Info()) {
                    return true;
                }
            }
        }
        return false;
    }
    // Searches this class and then its bases.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    // This class's declarations and those of all its bases.
    std::vector<std::vector<const ClassInfo*>> AllRequiredComponents() const;
};

template <typename T>
class ClassBuilder;

namespace detail {
template <typename T>
concept Reflected = requires(ClassBuilder<T>& b) {
    T::Reflect(b);
};

template <typename T>
ClassInfo& BuildClass();
}  // namespace detail

// Process-wide values (static fields: cached instances, start-up state) live as long as the
// process, but every run, test and checked content file must start from what they held when
// the program started. Each reflected static field remembers its value from when its class was
// described (registering a class describes it, before any instance of it exists); this
// restores them all.
void RestoreStaticFieldsToProgramStart();

// Adds `restore` to what RestoreStaticFieldsToProgramStart runs: for process-wide state that is
// not a reflected static field (a handle, an atomic), so that it starts every run afresh too.
void AddStaticStateRestore(void (*restore)());

// The class description of T, built once from T::Reflect on first use. Class descriptions are
// facts about the code, not game state: they never change after they are built.
template <typename T>
const ClassInfo& ClassOf() {
    static ClassInfo& info = detail::BuildClass<T>();
    return info;
}

// The component behind a member pointer, so that `Field<&Doll::hair>` knows the value type.
template <typename M>
struct MemberTraits;
template <typename C, typename V>
struct MemberTraits<V C::*> {
    using Class = C;
    using Value = V;
};

template <typename T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    ClassBuilder& Name(std::string name) {
        info_.name = std::move(name);
        return *this;
    }
    template <typename B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = &ClassOf<B>();
        return *this;
    }
    template <typename... Kinds>
    ClassBuilder& Requires() {
        static_assert(sizeof...(Kinds) >= 1 && sizeof...(Kinds) <= 3);
        info_.requiredComponents.push_back({&ClassOf<Kinds>()...});
        return *this;
    }
    template <typename M>
    ClassBuilder& Mark() {
        info_.markers.push_back(M::Info());
        return *this;
    }

    // Options of the field declared last.
    class FieldOptions {
    public:
        FieldOptions(ClassBuilder& builder, FieldInfo& field) : builder_(builder), field_(field) {}
        FieldOptions& Private() {
            field_.visibility = Visibility::Private;
            return *this;
        }
        FieldOptions& Protected() {
            field_.visibility = Visibility::Protected;
            return *this;
        }
        FieldOptions& Hidden() {
            field_.hiddenFromDesigner = true;
            return *this;
        }
        FieldOptions& NotSaved() {
            field_.notSaved = true;
            return *this;
        }
        // A private field that content files still set (the designer's private data).
        FieldOptions& SavedPrivate() {
            field_.visibility = Visibility::Private;
            field_.savedPrivate = true;
            return *this;
        }
        template <typename M>
        FieldOptions& Mark() {
            field_.markers.push_back(M::Info());
            return *this;
        }

    private:
        ClassBuilder& builder_;
        FieldInfo& field_;
    };

    template <auto Member>
    FieldOptions Field(std::string name) {
        using Traits = MemberTraits<decltype(Member)>;
        using V = typename Traits::Value;
        static_assert(std::is_base_of_v<typename Traits::Class, T>);
        FieldInfo& f = AddField(std::move(name), OpsOf<V>());
        f.address = [](Object* owner) -> void* { return &(static_cast<T*>(owner)->*Member); };
        return FieldOptions(*this, f);
    }
    template <auto* Static>
    FieldOptions StaticField(std::string name) {
        using V = std::remove_pointer_t<decltype(Static)>;
        FieldInfo& f = AddField(std::move(name), OpsOf<V>());
        f.isStatic = true;
        f.address = [](Object*) -> void* { return Static; };
        static const V valueAtStart = *Static;
        AddStaticStateRestore([] { *Static = valueAtStart; });
        return FieldOptions(*this, f);
    }

    template <auto Method>
    ClassBuilder& Method(std::string name);

private:
    FieldInfo& AddField(std::string name, const ValueOps& ops) {
        FieldInfo f;
        f.name = std::move(name);
        f.declaringClass = &info_;
        f.ops = &ops;
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }

    ClassInfo& info_;
};

}  // namespace platform

#include "platform/core/ReflectionDetail.h"
