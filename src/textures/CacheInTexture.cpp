/*
 * Captures what a camera renders and later shows it in interface images. Cash renders the camera
 * and keeps the picture in `cashed`; in uncash mode Start calls UnCash, which makes a copy and a
 * sprite over it, and gives that sprite to the images. A Cash must therefore have succeeded before
 * such a Start. OnDestroy removes the copy and the sprite but leaves the cached picture.
 */
#include "textures/CacheInTexture.h"

#include "framework/ProcessWide.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextureTools.h"

namespace game {

using platform::Log;

// The camera must have a target texture, which is dereferenced here without a test; Cash checks it
// beforehand. Rendering comes before the read so that the pixels are those of the current scene.
platform::Texture& CapturePicture(platform::World& world, platform::Camera& camera,
                                  std::string name) {
    // Our renderer has no "active render target" to switch: Render draws into the camera's
    // target and leaves everything else as it was.
    camera.Render();
    const platform::RenderTexture& target = *camera.targetTexture;
    const int w = target.GetWidth();
    const int h = target.GetHeight();
    auto& picture = world.CreateAsset<platform::Texture>(std::move(name));
    picture.SetPixels(w, h, platform::ReadPixels(target, {0, 0, w, h}));
    return picture;
}

platform::Texture& CacheInTexture::RTImage(platform::Camera& camera) {
    return CapturePicture(GetWorld(), camera, "Cached " + camera.GetGameObject().GetName());
}

void CacheInTexture::Cash() {
    platform::World& world = GetWorld();
    const std::string& name = GetGameObject().GetName();
    platform::Camera* camera = GetComponent<platform::Camera>();
    if (camera == nullptr || !camera->targetTexture) {
        Log::ErrorF(
            "CacheInTexture on \"{}\": Cash needs a camera that draws into a target "
            "texture on this object; nothing was captured",
            name);
        return;
    }
    if (world.OptionalService<platform::SceneRenderer>() == nullptr) {
        Log::ErrorF(
            "CacheInTexture on \"{}\": there is no renderer to draw the camera; nothing "
            "was captured",
            name);
        return;
    }
    // The picture being replaced is destroyed first; otherwise each further capture would leave
    // another texture behind in the world.
    if (platform::Texture* old = InstanceIn(cashed, world)) {
        world.Destroy(*old);
    }
    cashed = platform::Ref<platform::Texture>(&RTImage(*camera));
}

bool CacheInTexture::UnCash() {
    const platform::Texture* kept = InstanceIn(cashed, GetWorld());
    if (kept == nullptr) {
        Log::ErrorF(
            "CacheInTexture on \"{}\": there is no cached picture to show (no Cash has "
            "run); the images keep what they show",
            GetGameObject().GetName());
        return false;
    }
    platform::World& world = GetWorld();
    const int w = kept->GetWidth();
    const int h = kept->GetHeight();
    // The sprite gets its own copy because a later Cash destroys the cached picture, which would
    // take the texture from images still showing it.
    platform::Texture& copy = platform::DuplicateTexture(world, *kept, kept->GetName() + " copy");
    generated = platform::Ref<platform::Texture>(&copy);
    // The rectangle spans the whole copy: a 512 by 256 picture gives (0, 0, 512, 256).
    spr = platform::Ref<platform::Sprite>(
        &platform::CreateSprite(world, copy.GetName(), copy,
                                glm::vec4(0.0f, 0.0f, float(w), float(h)), {0.5f, 0.5f}, 100.0f));
    return true;
}

void CacheInTexture::Start() {
    if (mode != Mode::uncash) {
        return;
    }
    // Leaving before the loop is what lets the images keep their present sprites when there is no
    // picture.
    if (!UnCash()) {
        return;
    }
    for (const platform::Ref<platform::Image>& image : images) {
        if (platform::Image* shown = image.Get()) {
            shown->sprite = spr;
        }
    }
}

void CacheInTexture::OnDestroy() {
    if (platform::Sprite* sprite = spr.Get()) {
        GetWorld().Destroy(*sprite);
    }
    if (platform::Texture* copy = generated.Get()) {
        GetWorld().Destroy(*copy);
    }
}

}  // namespace game
