#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/content/ContentIndex.h"
#include "platform/core/Asset.h"
#include "platform/core/World.h"

namespace platform {

// The assets packed with the game, loaded on demand by resource key: the path below the
// content's Resources/ folder without extension ("Sprites/Hair/hair_01"). One asset per key
// and class stays loaded until it is unloaded; a load of a loaded key returns the same asset.
//
// Loaders are registered per asset class (textures and sprites come built in), so that new
// kinds of assets, such as sound clips, plug in without changing the store. Attach the store to
// its world with a ServiceAttachment(world, store) so that components can reach it.
class ResourceStore {
public:
    // Builds the asset for `key` with store.GetWorld().CreateAsset, or returns null and says why
    // in `problem` (without logging it).
    using Loader =
        std::function<Asset*(ResourceStore& store, const std::string& key, std::string& problem)>;

    ResourceStore(World& world, std::filesystem::path resourcesFolder);
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // Replaces any loader registered for that class.
    void RegisterLoader(const ClassInfo& assetClass, Loader loader);
    template <typename T>
    void RegisterLoader(std::function<T*(ResourceStore&, const std::string&, std::string&)> load) {
        RegisterLoader(ClassOf<T>(),
                       [load = std::move(load)](ResourceStore& store, const std::string& key,
                                                std::string& problem) -> Asset* {
                           return load(store, key, problem);
                       });
    }
    bool HasLoader(const ClassInfo& assetClass) const;

    // The asset of that class under `key`, loaded now if it is not loaded yet. A missing or
    // unreadable asset, or a key that leaves the Resources/ folder, is one error line and an
    // absent reference.
    template <typename T>
    Ref<T> Load(std::string_view key) {
        return Ref<T>(static_cast<T*>(Load(key, ClassOf<T>())));
    }
    Asset* Load(std::string_view key, const ClassInfo& assetClass);
    // The same without the error line: the reason is put in `problem`, for callers that report
    // it with their own context.
    Asset* TryLoad(std::string_view key, const ClassInfo& assetClass, std::string& problem);

    // Releases the asset now (it reads as absent at once; its memory goes at the end of the
    // frame). Anything may be unloaded, also assets the store did not load.
    void Unload(Asset& asset);
    // Unloads every asset this store loaded that nothing uses any more: no field of a component
    // of a scene object or template (saved or not, declared in its reflection), no field of an
    // asset that stays, and no KeepLoaded token. Returns how many were unloaded.
    size_t UnloadUnusedAssets();
    // The same without making the caller wait: the release runs at the start of the next frame
    // (in the world's main-thread queue, before any component's Start or Update), so the frame
    // that asks carries none of it. Requests made before it runs are served by that one release.
    void UnloadUnusedAssetsInBackground();
    // A background release has been asked for and has not run yet.
    bool IsUnloadPending() const { return unloadPending_; }
    // Background releases run so far, and the assets they unloaded.
    size_t BackgroundReleaseCount() const { return backgroundReleases_; }
    size_t BackgroundUnloadedCount() const { return backgroundUnloaded_; }

    // Keeps `asset` from being released as unused for as long as the token (or a copy of it)
    // lives: for holders that keep an asset where reflection does not look (a plain object).
    // Unload still releases it. The token may outlive the store.
    using KeepToken = std::shared_ptr<const void>;
    KeepToken KeepLoaded(Asset& asset);

    // The key an asset was loaded under, or null when this store did not load it.
    const std::string* KeyOf(const Asset& asset) const;
    size_t LoadedCount() const;

    // For loaders: where the file for `key` with `extension` (".png") is, and how to name it in
    // messages ("Resources/Sprites/a.png").
    std::filesystem::path PathOf(std::string_view key, std::string_view extension) const;
    static std::string FileNameOf(std::string_view key, std::string_view extension);

    World& GetWorld() const { return world_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    using CacheKey = std::pair<const ClassInfo*, std::string>;

    World& world_;
    std::filesystem::path folder_;
    std::unordered_map<const ClassInfo*, Loader> loaders_;
    std::map<CacheKey, Ref<Asset>> loaded_;
    std::unordered_map<Handle, std::string, HandleHash> keys_;
    // Kept assets, with the tokens that keep them; expired tokens are dropped as releases run.
    std::vector<std::pair<Ref<Asset>, std::weak_ptr<const void>>> kept_;
    bool unloadPending_ = false;
    size_t backgroundReleases_ = 0;
    size_t backgroundUnloaded_ = 0;
    // Read by a queued release, so that one that runs after the store is gone does nothing.
    std::shared_ptr<ResourceStore*> self_ = std::make_shared<ResourceStore*>(this);
};

}  // namespace platform
