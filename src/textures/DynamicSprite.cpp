/*
 * Finds a sprite renderer on the first frame, turns the project path into a resource key, loads
 * the sprite from the resource store and assigns it. At teardown OnDestroy empties the renderer
 * and only raises the unloader's request flag, so the release itself comes later, from a
 * DynamicUnloader's check. Test, Test2 and ColorAtNextFrame work on the renderer that Start stored
 * in ren, so they do nothing useful before it has run.
 */
#include "textures/DynamicSprite.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/World.h"
#include "textures/DynamicUnloader.h"
#include "textures/PathSetting.h"

namespace game {

using platform::Log;

namespace {

std::string ColorText(const platform::Color& c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

}  // namespace

void DynamicSprite::Start() {
    platform::GameObject* root = renderer ? renderer.Get() : &GetGameObject();
    ren = platform::Ref<platform::SpriteRenderer>(
        root->GetComponentInChildren<platform::SpriteRenderer>());
    // The search may have found nothing, and ren is then empty. An empty texturePath skips the
    // load without an error line, but the object named by renderer is still hidden below.
    if (platform::SpriteRenderer* target = ren.Get(); target != nullptr && !texturePath.empty()) {
        LoadInto(*target);
    }
    if (platform::GameObject* hidden = renderer.Get()) {
        hidden->SetActive(false);
    }
}

void DynamicSprite::LoadInto(platform::SpriteRenderer& target) {
    Log::Info("path of load " + texturePath);
    // A copy, because MakeImageResourcePath edits its argument and the error line below still
    // reports the original path. "Assets/Resources/Sprites/bg_01.png" gives the key
    // "Sprites/bg_01".
    std::string key = texturePath;
    PathSetting::MakeImageResourcePath(key);
    auto* store = GetWorld().ServiceFor<platform::ResourceStore>(*this);
    if (store == nullptr) {
        return;  // the missing store has been reported
    }
    std::string problem;
    // The store keeps one sprite per key: the first of the key's sprites is that one.
    auto* sprite = static_cast<platform::Sprite*>(
        store->TryLoad(key, platform::ClassOf<platform::Sprite>(), problem));
    if (sprite == nullptr) {
        Log::ErrorF(
            "DynamicSprite on \"{}\": no sprite under \"{}\" (texturePath \"{}\"): {}; "
            "the renderer keeps what it shows",
            GetGameObject().GetName(), key, texturePath, problem);
        return;
    }
    target.sprite = platform::Ref<platform::Sprite>(sprite);
    Log::InfoF("DynamicSprite on \"{}\" shows the sprite \"{}\"", GetGameObject().GetName(),
               sprite->GetName());
}

void DynamicSprite::OnDestroy() {
    // The object may be going with this component, and so count as absent already.
    auto* shown = GetGameObject().GetComponentInChildrenBeingTornDown<platform::SpriteRenderer>();
    if (shown == nullptr || !shown->IsEnabled()) {
        return;  // a disabled renderer keeps its sprite and asks for nothing
    }
    // Emptied so that this renderer no longer counts as a user of the sprite when the requested
    // release runs.
    shown->sprite = nullptr;
    DynamicUnloader::ConfirmNeedUnload();
}

void DynamicSprite::Test() {
    platform::SpriteRenderer* target = ren.Get();
    if (target == nullptr) {
        Log::ErrorF("DynamicSprite on \"{}\": Test has no renderer to look at",
                    GetGameObject().GetName());
        return;
    }
    Log::Info("COLOR: " + ColorText(target->color));
    target->SetEnabled(false);
}

void DynamicSprite::Test2() {
    if (platform::SpriteRenderer* target = ren.Get()) {
        target->SetEnabled(true);
    }
}

platform::Task DynamicSprite::ColorAtNextFrame() {
    co_await platform::WaitSeconds{1.0};
    // White is the fallback for a renderer that is absent at the first look but present at the
    // second; otherwise the colour read below replaces it.
    platform::Color remembered = platform::Color::White();
    if (platform::SpriteRenderer* target = ren.Get()) {
        Log::Info("COLOR: " + ColorText(target->color));
        remembered = target->color;
        target->color = platform::Color::Black();
    }
    co_await platform::WaitSeconds{1.0};
    // Looked up anew after the wait, since the renderer may have been destroyed during that second
    // and an earlier pointer would dangle.
    if (platform::SpriteRenderer* target = ren.Get()) {
        target->color = remembered;
    }
}

}  // namespace game
