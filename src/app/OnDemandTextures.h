#pragma once

#include <string>

#include "platform/assets/Texture.h"

namespace platform {
class ResourceStore;
}

namespace app {

// Textures that are decoded when first drawn: loading one reads only its picture file's size,
// from the file's header, and leaves the pixels for the first time they are needed. A scene
// that refers to hundreds of item pictures then loads quickly and holds only the pictures it
// shows. A file whose header is unreadable fails to load at once, as with eager decoding; one
// that turns out damaged when decoded is logged then and drawn transparent.
platform::Texture* LoadPngTextureOnFirstUse(platform::ResourceStore& store, const std::string& key,
                                            std::string& problem);

// Makes the store's textures (and so its sprites) load that way.
void UseTexturesDecodedOnFirstUse(platform::ResourceStore& store);

}  // namespace app
