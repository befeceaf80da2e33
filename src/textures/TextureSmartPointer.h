#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets/Texture.h"
#include "platform/content/ResourceStore.h"

namespace game {

// One texture loaded by project path, with a use count that its holders raise and lower by
// hand. The count is bookkeeping only: nothing here frees the texture when it reaches 0, and
// Unload does not look at it.
//
// While the handle lives its texture is never released as unused (the store's release of
// unreferenced assets cannot see a plain object's fields); a handle dropped without Unload
// leaves its texture to the next such release. A handle must not outlive its store.
class TextureSmartPointer {
public:
    // The texture Load found; empty before loading, after a failed load and after Unload.
    platform::Ref<platform::Texture> texture;

    // A new handle with Load(path) done; returned also when the load failed.
    static std::unique_ptr<TextureSmartPointer> Get(platform::ResourceStore& store,
                                                    const std::string& path);

    // Loads the texture of a project path ("Assets/Resources/Icons/hat 1.png") at once and sets
    // the use count to 1, whether or not it was found. Logs "path cutted <key>", and for a
    // missing texture the error line "Texture was not loaded. '<key>'".
    void Load(const std::string& path);
    void Grab() { ++used(); }
    void Release() { --used(); }
    int32_t GetUsedCount() const { return _used; }
    // Frees the texture in the store and empties `texture`; the count stays. A handle that holds
    // no texture logs one error line and changes nothing.
    void Unload();

protected:
    int32_t& used() { return _used; }
    int32_t used() const { return _used; }

private:
    explicit TextureSmartPointer(platform::ResourceStore& store) : store_(store) {}

    platform::ResourceStore& store_;
    std::string key_;
    platform::ResourceStore::KeepToken keep_;
    int32_t _used = 0;
};

}  // namespace game
