/*
 * Registers the loaders for images, render textures and audio clips with one store, by passing it
 * to each platform helper in turn.
 */
#include "app/ResourceLoaders.h"

#include "platform/audio/AudioClipLoading.h"
#include "platform/content/ImageLoaders.h"
#include "platform/content/ResourceStore.h"
#include "platform/render/RenderTextureLoader.h"

namespace app {

void RegisterResourceLoaders(platform::ResourceStore& store) {
    platform::RegisterImageLoaders(store);
    platform::RegisterRenderTextureLoader(store);
    // The lambda adapts LoadAudioClip, which takes a world and a folder, to the store's loader
    // signature.
    store.RegisterLoader<platform::AudioClip>(
        [](platform::ResourceStore& s, const std::string& key, std::string& problem) {
            return platform::LoadAudioClip(s.GetWorld(), s.Folder(), key, problem);
        });
}

}  // namespace app
