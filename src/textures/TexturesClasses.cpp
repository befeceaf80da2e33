/*
 * Registers the component classes of this folder; TextureSmartPointer, a plain class with no
 * Component base and no Reflect, is not among them and is made through its Get.
 */
#include "textures/TexturesClasses.h"

#include "textures/CacheInTexture.h"
#include "textures/CardSpawner.h"
#include "textures/DynamicSprite.h"
#include "textures/DynamicUnloader.h"
#include "textures/PathSetting.h"

namespace game {

void RegisterTexturesClasses(platform::ClassRegistry& registry) {
    registry.Register<PathSetting>();
    registry.Register<CacheInTexture>();
    registry.Register<DynamicSprite>();
    registry.Register<DynamicUnloader>();
    registry.Register<CardSpawner>();
}

}  // namespace game
