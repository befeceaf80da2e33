/*
 * Maps object handles to the source and id they were built from. Record replaces an earlier entry
 * for the same handle and points the new one at a single shared copy of the source text.
 * ForgetAbsent drops entries whose handle no longer resolves, while the shared texts stay.
 */
#include "platform/content/ContentIndex.h"

namespace platform {

const std::string* ContentIndex::Intern(const std::string& source) {
    auto it = sourceByName_.find(source);
    if (it != sourceByName_.end()) {
        return it->second;
    }
    const std::string* stored = &sources_.emplace_back(source);
    sourceByName_.emplace(source, stored);
    return stored;
}

void ContentIndex::Record(const Object& object, const std::string& source, int32_t id,
                          bool inTemplate) {
    origins_[object.GetHandle()] = Origin{Intern(source), id, inTemplate};
}

std::optional<ContentIndex::Origin> ContentIndex::Find(const Object& object) const {
    auto it = origins_.find(object.GetHandle());
    if (it == origins_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void ContentIndex::ForgetAbsent(const ObjectRegistry& registry) {
    std::erase_if(origins_,
                  [&](const auto& entry) { return registry.Resolve(entry.first) == nullptr; });
}

}  // namespace platform
