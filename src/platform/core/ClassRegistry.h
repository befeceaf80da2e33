#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"

namespace platform {

// The classes content files may name, by the name their reflection declares: component classes
// in "class" entries and asset classes in asset references. Each folder registers its own
// classes in one `<Folder>Classes` file; the app calls those in order (cmake/Folders.cmake writes
// those calls).
class ClassRegistry {
public:
    template <typename T>
    void Register() {
        Register(ClassOf<T>());
    }
    // Registers the class and its bases. Two different classes with one name are a programmer
    // error and stop the program.
    void Register(const ClassInfo& cls);

    const ClassInfo* Find(std::string_view name) const;
    // Every registered class, by name.
    std::vector<const ClassInfo*> All() const;

private:
    std::map<std::string, const ClassInfo*, std::less<>> byName_;
};

}  // namespace platform
