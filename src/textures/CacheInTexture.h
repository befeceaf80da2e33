#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace game {

// Draws `camera` once into its target texture and returns a new texture named `name` with the
// result: the picture the render-to-texture cache keeps. The camera must have a target texture.
platform::Texture& CapturePicture(platform::World& world, platform::Camera& camera,
                                  std::string name);

// What a CacheInTexture instance does.
enum class Mode : int32_t {
    cash = 0,    // captures its camera's picture into the kept texture
    uncash = 1,  // shows its own copy of the kept texture in its images
};

// Keeps one picture of what a camera sees and shows copies of it in interface images. A `cash`
// instance sits on an object whose camera draws into a render texture: Cash() (bound to a
// button) draws the camera once and keeps a copy of the result, replacing and freeing the one
// kept before. An `uncash` instance copies the kept picture on its first frame, wraps it in a
// sprite and gives that to each of its images; the copy is its own and goes with it, and a
// later Cash does not change it. The picture is drawn once and then only copied in memory.
class CacheInTexture : public platform::Component {
public:
    // The kept picture, shared by every instance; empty until the first Cash, and again once
    // its world has gone.
    static inline platform::Ref<platform::Texture> cashed;

    Mode mode = Mode::cash;
    // The images that show the picture in `uncash` mode, in this order.
    std::vector<platform::Ref<platform::Image>> images;

    // Captures the camera on this object into `cashed`. Without a camera that draws into a
    // target texture, or without a renderer to draw it, one error line and nothing changes.
    void Cash();
    // Makes this instance's copy and its sprite (centre pivot, 100 pixels a unit) from
    // `cashed`. Returns false, with one error line, when nothing has been cached yet.
    bool UnCash();

    void Start() override;
    void OnDestroy() override;

    static void Reflect(platform::ClassBuilder<CacheInTexture>& c) {
        c.Name("CacheInTexture").Base<platform::Component>();
        c.StaticField<&CacheInTexture::cashed>("cashed");
        c.Field<&CacheInTexture::mode>("mode");
        c.Field<&CacheInTexture::images>("images");
        c.Field<&CacheInTexture::generated>("generated").Private();
        c.Field<&CacheInTexture::spr>("spr").Private();
        c.Method<&CacheInTexture::Cash>("Cash");
    }

private:
    // Draws `camera` once into its target texture and returns a new texture with the result.
    platform::Texture& RTImage(platform::Camera& camera);

    platform::Ref<platform::Texture> generated;
    platform::Ref<platform::Sprite> spr;
};

}  // namespace game
