/*
 * Maps class names to descriptions it does not own; Register fills the map, Find and All read it.
 */
#include "platform/core/ClassRegistry.h"

namespace platform {

void ClassRegistry::Register(const ClassInfo& cls) {
    for (const ClassInfo* c = &cls; c != nullptr; c = c->base) {
        // An existing entry is left alone, so registering the same class again passes the check
        // below.
        auto [it, added] = byName_.emplace(c->name, c);
        PLATFORM_CHECK(added || it->second == c, "two reflected classes share one name");
        if (!added) {
            return;  // its bases are registered already
        }
    }
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    // The map's transparent comparator takes the string_view without building a string.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All() const {
    std::vector<const ClassInfo*> out;
    out.reserve(byName_.size());
    for (const auto& [name, cls] : byName_) {
        out.push_back(cls);
    }
    return out;
}

}  // namespace platform
