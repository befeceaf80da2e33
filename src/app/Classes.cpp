/*
 * Fills one class registry by handing it to the registration function of each platform and game
 * folder in turn. The registry belongs to the caller and nothing is kept here, so the only effect
 * is what those functions add to it.
 */
#include "app/Classes.h"

#include "ads/AdsClasses.h"
#include "dressup/DressUpClasses.h"
#include "effects/EffectsClasses.h"
#include "framework/FrameworkClasses.h"
#include "gallery/GalleryClasses.h"
#include "locks/LocksClasses.h"
#include "looks/LooksClasses.h"
#include "platform/anim/AnimClasses.h"
#include "platform/assets/AssetsClasses.h"
#include "platform/audio/AudioClasses.h"
#include "platform/physics2d/Physics2DClasses.h"
#include "platform/render/RenderClasses.h"
#include "platform/services/ServicesClasses.h"
#include "platform/ui/UiClasses.h"
#include "samples/SamplesClasses.h"
#include "screens/ScreensClasses.h"
#include "textures/TexturesClasses.h"
#include "wardrobe/WardrobeClasses.h"

namespace app {

// Each folder registers its own classes; this is only the list of folders, in layer order.
void RegisterAllClasses(platform::ClassRegistry& registry) {
    // The platform's folders come before the game's, starting with core.
    platform::RegisterCoreClasses(registry);
    platform::RegisterAssetsClasses(registry);
    platform::RegisterUiClasses(registry);
    platform::RegisterPhysics2DClasses(registry);
    platform::RegisterAudioClasses(registry);
    platform::RegisterAnimClasses(registry);
    platform::RegisterRenderClasses(registry);
    platform::RegisterServicesClasses(registry);
    // A new game folder needs its call in this list as well as its header above; including the
    // header alone registers nothing.
    game::RegisterFrameworkClasses(registry);
    game::RegisterWardrobeClasses(registry);
    game::RegisterEffectsClasses(registry);
    game::RegisterAdsClasses(registry);
    game::RegisterLocksClasses(registry);
    game::RegisterGalleryClasses(registry);
    game::RegisterTexturesClasses(registry);
    game::RegisterLooksClasses(registry);
    game::RegisterDressUpClasses(registry);
    game::RegisterScreensClasses(registry);
    game::RegisterSamplesClasses(registry);
}

}  // namespace app
