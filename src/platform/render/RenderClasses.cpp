/*
 * Enters the camera, render texture and sprite renderer types into the registry it is given,
 * keeping no state itself.
 */
#include "platform/render/RenderClasses.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

void RegisterRenderClasses(platform::ClassRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<RenderTexture>();
    registry.Register<SpriteRenderer>();
}

}  // namespace platform
