/*
 * Registers the texture and sprite classes with the class registry the caller passes in.
 */
#include "platform/assets/AssetsClasses.h"

#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"

namespace platform {

void RegisterAssetsClasses(ClassRegistry& registry) {
    registry.Register<Texture>();
    registry.Register<Sprite>();
}

}  // namespace platform
