#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

// Fills a sprite renderer with a picture loaded by path on the object's first frame, so that
// the scene does not hold the picture while the object is not there. At teardown it empties the
// renderer again and asks the DynamicUnloader for a release of what nothing uses any more.
class DynamicSprite : public platform::Component {
public:
    // Project path of the picture: through the resource folder, with its extension
    // ("Assets/Resources/Sprites/bg_01.png").
    std::string texturePath;
    // Where set, the renderer is looked for from this object, and the object is made inactive
    // at the end of the first frame (whether or not a picture was loaded).
    platform::Ref<platform::GameObject> renderer;

    // Diagnostics, called by nothing in the game: logs the renderer's colour and hides it;
    // shows it again.
    void Test();
    void Test2();
    // A frame task nothing starts: after 1 s logs the renderer's colour, turns it black for
    // 1 s, then puts the colour back.
    platform::Task ColorAtNextFrame();

    void Start() override;
    void OnDestroy() override;

    static void Reflect(platform::ClassBuilder<DynamicSprite>& c) {
        c.Name("DynamicSprite").Base<platform::Component>();
        c.Field<&DynamicSprite::texturePath>("texturePath");
        c.Field<&DynamicSprite::renderer>("renderer");
        c.Field<&DynamicSprite::ren>("ren").Private();
        c.Method<&DynamicSprite::Test>("Test");
        c.Method<&DynamicSprite::Test2>("Test2");
    }

private:
    void LoadInto(platform::SpriteRenderer& target);

    // The renderer found on the first frame; empty if there was none.
    platform::Ref<platform::SpriteRenderer> ren;
};

}  // namespace game
