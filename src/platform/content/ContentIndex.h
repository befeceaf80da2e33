#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/Object.h"

namespace platform {

struct HandleHash {
    size_t operator()(Handle h) const noexcept {
        return std::hash<uint64_t>()((uint64_t(h.index) << 32) | h.generation);
    }
};

// Where the objects and components built from content files came from: the file (a scene name
// or a template key) and their id in it. The writer uses it to keep ids stable and to name
// template objects by key.
class ContentIndex {
public:
    struct Origin {
        const std::string* source = nullptr;  // scene name or template key
        int32_t id = 0;
        bool inTemplate = false;
    };

    void Record(const Object& object, const std::string& source, int32_t id, bool inTemplate);
    std::optional<Origin> Find(const Object& object) const;
    // Drops the entries of objects that are gone (a replaced scene).
    void ForgetAbsent(const ObjectRegistry& registry);

private:
    const std::string* Intern(const std::string& source);

    std::unordered_map<Handle, Origin, HandleHash> origins_;
    std::deque<std::string> sources_;  // a deque, so that Origin::source stays valid
    std::unordered_map<std::string, const std::string*> sourceByName_;
};

}  // namespace platform
