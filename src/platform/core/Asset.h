#pragma once

#include <string>

#include "platform/core/Reflection.h"

namespace platform {

// Loaded or generated data that components refer to: textures, sprites, sound clips. Assets
// are owned by their World (see World::CreateAsset) and referred to by Ref like any object.
class Asset : public Object {
public:
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    static void Reflect(ClassBuilder<Asset>& c) { c.Name("Asset"); }

private:
    std::string name_;
};

}  // namespace platform
