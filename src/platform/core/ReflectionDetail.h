/*
 * Builds, at compile time, a table of type-erased functions for a field type, so reflection can
 * read, write, copy and inspect a field through a void pointer. OpsOf hands out the static table
 * of OpsTable<V>, whose entries cast the pointer back to V and forward the JSON and copy work to
 * ReadJson, WriteJson and CopyValue. Those recurse into list elements and go to the
 * ReferenceContext for references. The traits at the top steer the branches, and the first match
 * wins. ClassBuilder::Method wraps member functions in a similar way, behind an invoker that takes
 * a MethodArgument.
 */
#pragma once

// Value operations for every field type the reflection knows, and the class builder's
// remaining templates. Included at the end of Reflection.h; not meant to be included alone.

#include <cmath>
#include <limits>
#include <typeinfo>

namespace platform {

template <typename T>
class Ref;

// A value type of its own (a method call, say) teaches reflection how to handle it by
// specialising ValueTraits with: static constexpr bool custom = true; static constexpr
// ValueKind kind; Read(V&, json, ReferenceContext&) -> bool; Write(const V&, ReferenceContext&)
// -> json; Copy(V&, const V&, ReferenceContext&).
template <typename V>
struct ValueTraits {
    // KindOf, ReadJson, WriteJson and CopyValue test this before their other branches, so a
    // specialisation also overrides the built-in handling of the same type.
    static constexpr bool custom = false;
};

namespace detail {

template <typename V>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};

template <typename V>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// A list of references. A trait of its own because `IsVector<V>::value && IsRef<typename
// IsVector<V>::Element>::value` names a member that non-vectors lack, even behind the `&&`.
template <typename V>
struct IsRefList : std::false_type {};
// Matches one level of nesting. A vector of vectors of Ref is not a reference list here, so
// VisitReferences and SetReferences pass it by, while ReadJson and CopyValue still recurse into
// it.
template <typename T>
struct IsRefList<std::vector<Ref<T>>> : std::true_type {};

// Value records: plain structs written as arrays of numbers.
template <typename V>
struct RecordTraits {
    // A specialisation that sets this to true must also give size and a Data function returning
    // the first of that many adjacent floats, because ReadJson and WriteJson index straight from
    // that pointer.
    static constexpr bool isRecord = false;
};
template <glm::length_t N>
struct RecordTraits<glm::vec<N, float, glm::defaultp>> {
    static constexpr bool isRecord = true;
    static constexpr int size = N;
    static float* Data(glm::vec<N, float, glm::defaultp>& v) { return &v[0]; }
};
template <>
struct RecordTraits<glm::quat> {
    static constexpr bool isRecord = true;
    static constexpr int size = 4;  // x, y, z, w
    // Relies on GLM storing w last. If GLM were configured to store w first, index 3 counted from
    // x would run past the quaternion.
    static float* Data(glm::quat& q) { return &q.x; }
};
template <>
struct RecordTraits<Color> {
    static constexpr bool isRecord = true;
    static constexpr int size = 4;
    static float* Data(Color& c) { return &c.r; }
};

// Other does not mean unreadable: bool and int64_t report it and still have JSON branches. It
// mainly keeps them out of AsNumber, which goes by this kind.
template <typename V>
constexpr ValueKind KindOf() {
    if constexpr (ValueTraits<V>::custom) {
        return ValueTraits<V>::kind;
    } else if constexpr (std::is_same_v<V, bool>) {
        return ValueKind::Other;
    } else if constexpr (std::is_enum_v<V>) {
        // An enum based on int32_t counts as Int32, so AsNumber can read it. One based on uint8_t
        // fails the size test and one based on uint32_t fails the sign test, so both report Other.
        return sizeof(V) == 4 && std::is_signed_v<std::underlying_type_t<V>> ? ValueKind::Int32
                                                                             : ValueKind::Other;
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return ValueKind::Int32;
    } else if constexpr (std::is_same_v<V, float>) {
        return ValueKind::Float;
    } else if constexpr (std::is_same_v<V, double>) {
        return ValueKind::Double;
    } else if constexpr (std::is_arithmetic_v<V>) {
        return ValueKind::Other;
    } else if constexpr (std::is_same_v<V, std::string>) {
        return ValueKind::Text;
    } else if constexpr (IsVector<V>::value) {
        return ValueKind::List;
    } else if constexpr (IsRef<V>::value) {
        return ValueKind::Reference;
    } else if constexpr (RecordTraits<V>::isRecord) {
        return ValueKind::Record;
    } else {
        return ValueKind::Other;
    }
}

// Looks one level down: a vector of float gives Float and a vector of vectors gives List. Other is
// ambiguous, since a vector of int64_t returns it just as a plain float field does.
template <typename V>
constexpr ValueKind ElementKindOf() {
    if constexpr (IsVector<V>::value) {
        return KindOf<typename IsVector<V>::Element>();
    } else {
        return ValueKind::Other;
    }
}

// Peels off vectors until a Ref appears, so Ref<T> and lists of it at any depth give T's class,
// and other types give null. The ops table stores this function's address, so ClassOf runs when
// the entry is called and not when the table is built.
template <typename V>
const ClassInfo* ReferenceClassOf() {
    if constexpr (IsRef<V>::value) {
        return &ClassOf<typename IsRef<V>::Target>();
    } else if constexpr (IsVector<V>::value) {
        return ReferenceClassOf<typename IsVector<V>::Element>();
    } else {
        return nullptr;
    }
}

template <typename V>
bool ReadJson(V& value, const nlohmann::json& json, ReferenceContext& refs);
template <typename V>
nlohmann::json WriteJson(const V& value, ReferenceContext& refs);
template <typename V>
void CopyValue(V& dst, const V& src, ReferenceContext& refs);

// False means the JSON has the wrong type, range or length, and the built-in branches then leave
// value untouched. Lists and references are more lenient: once the outer shape fits they return
// true, and bad elements are reported through refs.
template <typename V>
bool ReadJson(V& value, const nlohmann::json& json, ReferenceContext& refs) {
    if constexpr (ValueTraits<V>::custom) {
        return ValueTraits<V>::Read(value, json, refs);
    } else if constexpr (std::is_same_v<V, bool>) {
        if (!json.is_boolean()) {
            return false;
        }
        value = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<V>) {
        // Reading through the underlying integer checks the range but not the enumerators. For an
        // enum based on uint8_t, 300 is refused and 200 is accepted, whether or not an enumerator
        // has that value.
        std::underlying_type_t<V> raw{};
        if (!ReadJson(raw, json, refs)) {
            return false;
        }
        value = static_cast<V>(raw);
        return true;
    } else if constexpr (std::is_integral_v<V>) {
        // An unsigned value above the signed range would wrap in get<int64_t>().
        if (!json.is_number_integer() ||
            (json.is_number_unsigned() &&
             json.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))) {
            // A number written as 3.0 also ends here, because the JSON library keeps it as
            // floating point and not as an integer.
            return false;
        }
        auto wide = json.get<int64_t>();
        // The upper bound is compared as unsigned because the maximum of uint64_t does not fit in
        // int64_t. For a uint8_t field, -1 fails the first test (below 0), and 300 passes it but
        // fails the second (above 255).
        if (wide < int64_t(std::numeric_limits<V>::min()) ||
            (wide > 0 && uint64_t(wide) > uint64_t(std::numeric_limits<V>::max()))) {
            return false;
        }
        value = static_cast<V>(wide);
        return true;
    } else if constexpr (std::is_floating_point_v<V>) {
        // Converting a double outside a float's range is undefined behaviour.
        if (!json.is_number() || !std::isfinite(json.get<double>()) ||
            std::abs(json.get<double>()) > double(std::numeric_limits<V>::max())) {
            // For a float field 1e39 is refused, since the largest float is about 3.4e38. A JSON
            // integer such as 2 is accepted, as is_number covers both forms.
            return false;
        }
        value = static_cast<V>(json.get<double>());
        return true;
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!json.is_string()) {
            return false;
        }
        value = json.get<std::string>();
        return true;
    } else if constexpr (IsVector<V>::value) {
        if (!json.is_array()) {
            return false;
        }
        // Clearing before the resize gives every slot a fresh element, so one that fails to read
        // holds a default and not an old entry. Reading [1, "x", 3] into an int list holding 7 and
        // 8 gives 1, 0, 3 and one reported error.
        value.clear();
        value.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            if (!ReadJson(value[i], json[i], refs)) {
                refs.ReportFieldError("element " + std::to_string(i) + " has the wrong type");
            }
        }
        return true;
    } else if constexpr (IsRef<V>::value) {
        using Target = typename IsRef<V>::Target;
        if (json.is_null()) {
            value = nullptr;
            return true;
        }
        Object* object = refs.ResolveJson(json, ClassOf<Target>());
        // The dynamic_cast gives null both for a null object and for one that is not a Target, so
        // a reference to the wrong class ends up empty and not mistyped.
        value = Ref<Target>(dynamic_cast<Target*>(object));
        return true;  // an unresolved reference was reported by the context
    } else if constexpr (RecordTraits<V>::isRecord) {
        constexpr int n = RecordTraits<V>::size;
        // The length must match exactly: a three-component vector refuses both [1, 2] and [1, 2,
        // 3, 4].
        if (!json.is_array() || json.size() != size_t(n)) {
            return false;
        }
        // Read into a copy, so a bad element leaves the value as it was.
        V read = value;
        float* data = RecordTraits<V>::Data(read);
        for (int i = 0; i < n; ++i) {
            if (!ReadJson(data[i], json[i], refs)) {
                return false;
            }
        }
        value = read;
        return true;
    } else {
        // The condition depends on V so that it fails only when this branch is instantiated.
        // FromJson asks IsReadable first, so fields of unsupported types still compile there.
        static_assert(sizeof(V) == 0, "this field type cannot be read from a content file");
    }
}

template <typename V>
nlohmann::json WriteJson(const V& value, ReferenceContext& refs) {
    if constexpr (ValueTraits<V>::custom) {
        return ValueTraits<V>::Write(value, refs);
    } else if constexpr (std::is_enum_v<V>) {
        return static_cast<std::underlying_type_t<V>>(value);
    } else if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
        if constexpr (std::is_floating_point_v<V>) {
            if (!std::isfinite(value)) {
                // JSON has no form for NaN or infinity. ReadJson refuses this null for a number,
                // so on loading the field keeps the value it already had.
                return nullptr;
            }
        }
        return value;
    } else if constexpr (IsVector<V>::value) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value) {
            array.push_back(WriteJson(element, refs));
        }
        return array;
    } else if constexpr (IsRef<V>::value) {
        return refs.DescribeReference(value.Get());
    } else if constexpr (RecordTraits<V>::isRecord) {
        // Data takes a non-const reference, so the const value is copied first.
        V copy = value;
        const float* data = RecordTraits<V>::Data(copy);
        nlohmann::json array = nlohmann::json::array();
        for (int i = 0; i < RecordTraits<V>::size; ++i) {
            array.push_back(data[i]);
        }
        return array;
    } else {
        return nullptr;
    }
}

template <typename V>
void CopyValue(V& dst, const V& src, ReferenceContext& refs) {
    if constexpr (ValueTraits<V>::custom) {
        ValueTraits<V>::Copy(dst, src, refs);
    } else if constexpr (IsRef<V>::value) {
        using Target = typename IsRef<V>::Target;
        Target* original = src.Get();
        // The static_cast is unchecked, so Remap must return null or an object that really is a
        // Target. An empty source reference skips Remap and is assigned as it is.
        dst = original ? Ref<Target>(static_cast<Target*>(refs.Remap(original))) : src;
    } else if constexpr (IsVector<V>::value) {
        dst.resize(src.size());
        // Elements are copied one at a time, not by assigning the whole vector, so that references
        // inside them are remapped too.
        for (size_t i = 0; i < src.size(); ++i) {
            CopyValue(dst[i], src[i], refs);
        }
    } else {
        dst = src;
    }
}

// Keep this in step with ReadJson. A type accepted here without a branch there stops the build,
// and one with a branch there but missing here makes FromJson return false.
template <typename V>
constexpr bool IsReadable() {
    if constexpr (IsVector<V>::value) {
        return IsReadable<typename IsVector<V>::Element>();
    } else {
        return ValueTraits<V>::custom || std::is_arithmetic_v<V> || std::is_enum_v<V> ||
               std::is_same_v<V, std::string> || IsRef<V>::value || RecordTraits<V>::isRecord;
    }
}

// Each p must point to a live V, which nothing here can check. A function that does not apply to V
// returns a neutral result or does nothing, so callers can use any entry without testing the kind
// first.
template <typename V>
struct OpsTable {
    static std::optional<double> AsNumber(const void* p) {
        if constexpr (KindOf<V>() == ValueKind::Int32 || KindOf<V>() == ValueKind::Float ||
                      KindOf<V>() == ValueKind::Double) {
            return static_cast<double>(*static_cast<const V*>(p));
        } else {
            return std::nullopt;
        }
    }
    static bool IsEmptyText(const void* p) {
        if constexpr (std::is_same_v<V, std::string>) {
            return static_cast<const V*>(p)->empty();
        } else {
            return false;
        }
    }
    static size_t ListSize(const void* p) {
        if constexpr (IsVector<V>::value) {
            return static_cast<const V*>(p)->size();
        } else {
            return 0;
        }
    }
    // A list of five references of which two are no longer alive gives 2.
    static size_t ListAbsentCount(const void* p) {
        if constexpr (IsRefList<V>::value) {
            size_t n = 0;
            for (const auto& r : *static_cast<const V*>(p)) {
                n += r.IsAlive() ? 0 : 1;
            }
            return n;
        } else {
            return 0;
        }
    }
    // The result of Get is passed on unfiltered, so visit must cope with null.
    static void VisitReferences(const void* p, void (*visit)(Object*, void*), void* user) {
        if constexpr (IsRef<V>::value) {
            visit(static_cast<const V*>(p)->Get(), user);
        } else if constexpr (IsRefList<V>::value) {
            for (const auto& r : *static_cast<const V*>(p)) {
                visit(r.Get(), user);
            }
        }
    }
    // A single reference takes the first object and ignores the rest, and an empty vector clears
    // it. A list takes the length of objects, and an object of the wrong class leaves a null
    // reference in its slot, so positions still match.
    static void SetReferences(void* p, const std::vector<Object*>& objects) {
        if constexpr (IsRef<V>::value) {
            using Target = typename IsRef<V>::Target;
            *static_cast<V*>(p) = objects.empty() ? V() : V(dynamic_cast<Target*>(objects.front()));
        } else if constexpr (IsRefList<V>::value) {
            using Element = typename IsVector<V>::Element;
            using Target = typename IsRef<Element>::Target;
            V fresh(objects.size());
            for (size_t i = 0; i < objects.size(); ++i) {
                fresh[i] = Element(dynamic_cast<Target*>(objects[i]));
            }
            *static_cast<V*>(p) = std::move(fresh);
        }
    }
    static void Copy(void* dst, const void* src, ReferenceContext& refs) {
        // A type that cannot be assigned is skipped, leaving dst as it was.
        if constexpr (std::is_copy_assignable_v<V>) {
            CopyValue(*static_cast<V*>(dst), *static_cast<const V*>(src), refs);
        }
    }
    static nlohmann::json ToJson(const void* p, ReferenceContext& refs) {
        if constexpr (IsReadable<V>()) {
            return WriteJson(*static_cast<const V*>(p), refs);
        } else {
            return nullptr;
        }
    }
    static bool FromJson(void* p, const nlohmann::json& json, ReferenceContext& refs) {
        if constexpr (IsReadable<V>()) {
            return ReadJson(*static_cast<V*>(p), json, refs);
        } else {
            return false;
        }
    }

    // The entries are positional and must follow the member order of ValueOps. ListSize and
    // ListAbsentCount have the same signature, so swapping them would still compile.
    static constexpr ValueOps ops{
        KindOf<V>(), ElementKindOf<V>(), &ReferenceClassOf<V>, &AsNumber,      &IsEmptyText,
        &ListSize,   &ListAbsentCount,   &VisitReferences,     &SetReferences, &Copy,
        &ToJson,     &FromJson};
};

template <typename T>
ClassInfo& BuildClass();

// Left undefined so that other signatures fail to compile: a const method, one that returns a
// value or one with two parameters matches neither specialisation.
template <typename T>
struct MethodTraits;
template <typename C>
struct MethodTraits<void (C::*)()> {
    using Class = C;
    using Arg = void;
};
// Stripping const and the reference lets a method taking const std::string& match the std::string
// argument type.
template <typename C, typename A>
struct MethodTraits<void (C::*)(A)> {
    using Class = C;
    using Arg = std::remove_cvref_t<A>;
};

}  // namespace detail

template <typename V>
const ValueOps& OpsOf() {
    return detail::OpsTable<V>::ops;
}

template <typename T>
template <auto M>
ClassBuilder<T>& ClassBuilder<T>::Method(std::string name) {
    using Traits = detail::MethodTraits<decltype(M)>;
    using Arg = typename Traits::Arg;
    // M may be inherited from a base of T, yet declaringClass is still the class being built.
    static_assert(std::is_base_of_v<typename Traits::Class, T>);
    MethodInfo m;
    m.name = std::move(name);
    m.declaringClass = &info_;
    if constexpr (std::is_void_v<Arg>) {
        m.parameter = MethodInfo::Parameter::None;
        // The cast to T is unchecked, so the caller must pass a component that is a T. Any
        // argument is ignored.
        m.invoke = [](Component& target, const MethodArgument&) {
            (static_cast<T&>(target).*M)();
            return true;
        };
    } else {
        if constexpr (std::is_same_v<Arg, int>) {
            m.parameter = MethodInfo::Parameter::Int;
        } else if constexpr (std::is_same_v<Arg, float>) {
            m.parameter = MethodInfo::Parameter::Float;
        } else if constexpr (std::is_same_v<Arg, std::string>) {
            m.parameter = MethodInfo::Parameter::Text;
        } else if constexpr (std::is_same_v<Arg, Ref<GameObject>>) {
            m.parameter = MethodInfo::Parameter::SceneObject;
        } else if constexpr (std::is_same_v<Arg, bool>) {
            m.parameter = MethodInfo::Parameter::Bool;
        } else {
            static_assert(sizeof(Arg) == 0,
                          "methods callable by name take no argument, an int, "
                          "a float, a text, a scene object or a bool");
        }
        m.invoke = [](Component& target, const MethodArgument& argument) {
            // The held type must match exactly, with no conversion: an int given to a method that
            // takes a float returns false and the method is not called.
            const Arg* value = std::get_if<Arg>(&argument);
            if (value == nullptr) {
                return false;
            }
            (static_cast<T&>(target).*M)(*value);
            return true;
        };
    }
    info_.methods.push_back(std::move(m));
    return *this;
}

}  // namespace platform
