/*
 * Keeps the process-wide list of restore callbacks and answers name lookups by climbing a class's
 * base chain. ClassBuilder::StaticField adds a callback when its class is described, so a restore
 * leaves the static fields of a class not yet described as they are.
 */
#include "platform/core/Reflection.h"

namespace platform {

namespace {
// Built on the first call, so code running during static initialization can register too.
std::vector<void (*)()>& StaticFieldRestores() {
    static std::vector<void (*)()> restores;
    return restores;
}
}  // namespace

void AddStaticStateRestore(void (*restore)()) {
    StaticFieldRestores().push_back(restore);
}

void RestoreStaticFieldsToProgramStart() {
    // A restore must not add another one: growing the vector here would invalidate the loop's
    // iterators.
    for (void (*restore)() : StaticFieldRestores()) {
        restore();
    }
}

const char* ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int32:
            return "integer";
        case ValueKind::Float:
            return "float";
        case ValueKind::Double:
            return "double";
        case ValueKind::Text:
            return "text";
        case ValueKind::List:
            return "list";
        case ValueKind::Reference:
            return "reference";
        case ValueKind::Record:
            return "record";
        case ValueKind::Other:
            return "other";
    }
    return "other";
}

const MethodInfo* ClassInfo::FindMethod(std::string_view methodName) const {
    // Starts at the most derived class, so a redeclared name hides the base's method.
    for (const ClassInfo* c = this; c != nullptr; c = c->base) {
        for (const MethodInfo& m : c->methods) {
            if (m.name == methodName) {
                return &m;
            }
        }
    }
    return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->base) {
        for (const FieldInfo& f : c->fields) {
            if (f.name == fieldName) {
                return &f;
            }
        }
    }
    return nullptr;
}

std::vector<std::vector<const ClassInfo*>> ClassInfo::AllRequiredComponents() const {
    std::vector<std::vector<const ClassInfo*>> out;
    for (const ClassInfo* c = this; c != nullptr; c = c->base) {
        // Appends whole groups, own ones first; duplicates stay.
        out.insert(out.end(), c->requiredComponents.begin(), c->requiredComponents.end());
    }
    return out;
}

}  // namespace platform
