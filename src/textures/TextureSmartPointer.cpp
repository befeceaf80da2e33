/*
 * Loads a texture by project path and holds it in two ways: texture refers to it, and the token in
 * keep_ stops the store from releasing it as unused. Get returns a handle even when the load
 * failed, so callers must look at texture to learn the outcome.
 */
#include "textures/TextureSmartPointer.h"

#include "platform/base/Log.h"
#include "textures/PathSetting.h"

namespace game {

using platform::Log;

std::unique_ptr<TextureSmartPointer> TextureSmartPointer::Get(platform::ResourceStore& store,
                                                              const std::string& path) {
    // Built with new because the constructor is private and std::make_unique could not call it.
    std::unique_ptr<TextureSmartPointer> handle(new TextureSmartPointer(store));
    handle->Load(path);
    return handle;
}

void TextureSmartPointer::Load(const std::string& path) {
    // Only a note in the log: the path is then taken as a key and the load goes on.
    if (path.find(PathSetting::resFolder) == std::string::npos) {
        Log::InfoF("Texture '{}' is not in {} folder.", path, PathSetting::resFolder);
    }
    key_ = path;
    PathSetting::MakeImageResourcePath(key_);
    Log::Info("path cutted " + key_);
    std::string problem;
    auto* loaded = static_cast<platform::Texture*>(
        store_.TryLoad(key_, platform::ClassOf<platform::Texture>(), problem));
    texture = platform::Ref<platform::Texture>(loaded);
    keep_ = loaded != nullptr ? store_.KeepLoaded(*loaded) : nullptr;
    if (loaded == nullptr) {
        Log::ErrorF("Texture was not loaded. '{}'", key_);
    }
    _used = 1;
}

void TextureSmartPointer::Unload() {
    platform::Texture* loaded = texture.Get();
    if (loaded == nullptr) {
        Log::ErrorF(
            "Texture handle \"{}\": Unload of a handle that holds no texture; nothing "
            "was freed",
            key_);
        return;
    }
    // The token is given up first, so the handle no longer holds the texture when the store frees
    // it.
    keep_ = nullptr;
    store_.Unload(*loaded);
    texture = nullptr;
}

}  // namespace game
