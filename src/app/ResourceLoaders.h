#pragma once

namespace platform {
class ResourceStore;
}

namespace app {

// Teaches the store every kind of asset the game's content names: textures, sprites, render
// textures and sound clips. One place, so that the game and the content checker load the same way.
void RegisterResourceLoaders(platform::ResourceStore& store);

}  // namespace app
