#include "app/Classes.h"

#include "app/ClickCounter.h"
#include "app/Heartbeat.h"
#include "dressup/DressUpClasses.h"
#include "framework/TouchScreen.h"
#include "locks/LocksClasses.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiClasses.h"
#include "screens/Loading.h"
#include "screens/ScreensClasses.h"
#include "textures/TexturesClasses.h"
#include "wardrobe/Doll.h"
#include "wardrobe/EquippableItem.h"
#include "wardrobe/EquippableItemGroup.h"

namespace app {

void RegisterAllClasses(platform::ClassRegistry& registry) {
    using namespace platform;
    RegisterPlatformClasses(registry);
    // Rendering, physics, animation and sound.
    registry.Register<Camera>();
    registry.Register<RenderTexture>();
    registry.Register<SpriteRenderer>();
    registry.Register<BoxCollider2D>();
    registry.Register<CircleCollider2D>();
    registry.Register<PolygonCollider2D>();
    registry.Register<Animator>();
    registry.Register<ParticleSystem>();
    registry.Register<AudioClip>();
    registry.Register<AudioSource>();
    // The interface.
    for (const ClassInfo* cls : UiClasses()) {
        registry.Register(*cls);
    }
    // The game.
    registry.Register<game::TouchScreen>();
    registry.Register<game::Doll>();
    registry.Register<game::EquippableItem>();
    registry.Register<game::EquippableItemGroup>();
    game::RegisterDressUpClasses(registry);
    game::RegisterLocksClasses(registry);
    game::RegisterScreensClasses(registry);
    game::RegisterTexturesClasses(registry);
    registry.Register<game::Loading>();
    // The sample scene's proof of life.
    registry.Register<Heartbeat>();
    registry.Register<ClickCounter>();
}

}  // namespace app
