/*
 * Loads assets on demand, remembers them by class and key, and releases them one by one or when
 * nothing uses them. Two tables work as a pair: loaded_ leads from class and key to the asset, and
 * keys_ leads from the asset's handle back to its key, so loading and unloading must change both.
 * A background release only queues a call to UnloadUnusedAssets on the world's main-thread queue.
 */
#include "platform/content/ResourceStore.h"

#include <unordered_set>

#include "platform/base/Log.h"
#include "platform/content/AssetUsage.h"
#include "platform/content/ContentKey.h"
#include "platform/content/ImageLoaders.h"

namespace platform {

ResourceStore::ResourceStore(World& world, std::filesystem::path resourcesFolder)
    : world_(world), folder_(std::move(resourcesFolder)) {
    RegisterImageLoaders(*this);
}

// Loaders are looked up by the exact class, so one registered for a base class does not serve its
// subclasses.
void ResourceStore::RegisterLoader(const ClassInfo& assetClass, Loader loader) {
    PLATFORM_CHECK(assetClass.IsA(ClassOf<Asset>()), "loaders are for asset classes");
    loaders_[&assetClass] = std::move(loader);
}

bool ResourceStore::HasLoader(const ClassInfo& assetClass) const {
    return loaders_.count(&assetClass) != 0;
}

Asset* ResourceStore::Load(std::string_view key, const ClassInfo& assetClass) {
    std::string problem;
    Asset* asset = TryLoad(key, assetClass, problem);
    if (asset == nullptr) {
        Log::ErrorF("Cannot load {} \"{}\": {}", assetClass.name, key, problem);
    }
    return asset;
}

Asset* ResourceStore::TryLoad(std::string_view key, const ClassInfo& assetClass,
                              std::string& problem) {
    if (std::string keyProblem = ProblemWithContentKey(key); !keyProblem.empty()) {
        problem = keyProblem + " (a resource key is a path below Resources/ without extension)";
        return nullptr;
    }
    // The class is part of the cache key, so one path can be loaded as two different classes side
    // by side.
    CacheKey cacheKey(&assetClass, std::string(key));
    auto cached = loaded_.find(cacheKey);
    if (cached != loaded_.end()) {
        if (Asset* asset = cached->second.Get()) {
            return asset;
        }
        // Destroyed by someone else since; load it again.
        keys_.erase(cached->second.GetHandle());
        // Erased last, since the handle above is read through this entry. If the entry stayed, the
        // emplace at the end would keep the dead reference instead of the new asset.
        loaded_.erase(cached);
    }
    auto loader = loaders_.find(&assetClass);
    if (loader == loaders_.end()) {
        problem = "there is no loader for " + assetClass.name + " assets";
        return nullptr;
    }
    Asset* asset = loader->second(*this, cacheKey.second, problem);
    // Nothing is remembered about a failed load, so the next call for this key tries again.
    if (asset == nullptr) {
        return nullptr;
    }
    // The typed Load casts the result with static_cast, which checks nothing, so an asset of the
    // wrong class has to stop here.
    PLATFORM_CHECK(asset->GetClass().IsA(assetClass), "a loader made an asset of another class");
    // The key text is copied here, before the next line moves cacheKey away.
    keys_[asset->GetHandle()] = cacheKey.second;
    loaded_.emplace(std::move(cacheKey), Ref<Asset>(asset));
    return asset;
}

void ResourceStore::Unload(Asset& asset) {
    // An asset that this store did not load has no entry here and is just destroyed.
    if (auto key = keys_.find(asset.GetHandle()); key != keys_.end()) {
        loaded_.erase(CacheKey(&asset.GetClass(), key->second));
        // Erased second, because the line above reads the key text out of this entry.
        keys_.erase(key);
    }
    world_.Destroy(asset);
}

size_t ResourceStore::UnloadUnusedAssets() {
    // Forgets the entries whose last token is gone or whose asset no longer exists, so kept_ does
    // not grow from one release to the next.
    std::erase_if(kept_, [](const auto& entry) { return entry.second.expired() || !entry.first; });
    std::unordered_set<const Asset*> keptAssets;
    for (const auto& [asset, token] : kept_) {
        keptAssets.insert(asset.Get());
    }
    // Assets this store did not load, and kept ones, are used, and so is what they refer to.
    auto alwaysUsed = [&](const Asset& a) { return KeyOf(a) == nullptr || keptAssets.count(&a); };
    std::unordered_set<const Asset*> used = content::FindUsedAssets(world_, alwaysUsed);
    // Collected first and unloaded afterwards, because Unload erases from loaded_ and would break
    // the loop that walks it.
    std::vector<Asset*> unused;
    for (const auto& [cacheKey, ref] : loaded_) {
        Asset* asset = ref.Get();
        if (asset != nullptr && used.count(asset) == 0) {
            unused.push_back(asset);
        }
    }
    for (Asset* asset : unused) {
        Unload(*asset);
    }
    return unused.size();
}

void ResourceStore::UnloadUnusedAssetsInBackground() {
    if (unloadPending_) {
        return;
    }
    unloadPending_ = true;
    // Posted from the main thread, the callback waits for the next frame's queue phase. The
    // weak pointer tells it whether the store is still there.
    world_.GetMainThreadQueue().Post([store = std::weak_ptr<ResourceStore*>(self_)] {
        if (std::shared_ptr<ResourceStore*> alive = store.lock()) {
            ResourceStore& self = **alive;
            // Cleared before the release runs, so a request made during the release queues a new
            // one instead of being lost.
            self.unloadPending_ = false;
            const size_t released = self.UnloadUnusedAssets();
            self.backgroundUnloaded_ += released;
            ++self.backgroundReleases_;
            Log::InfoF("Released {} assets that nothing uses", released);
        }
    });
}

ResourceStore::KeepToken ResourceStore::KeepLoaded(Asset& asset) {
    // The number in the token means nothing; only its reference count matters, and the store holds
    // it weakly. Each call adds its own entry, so an asset with two separate tokens stays until
    // both are gone.
    auto token = std::make_shared<const int>(0);
    kept_.emplace_back(Ref<Asset>(&asset), token);
    return token;
}

const std::string* ResourceStore::KeyOf(const Asset& asset) const {
    auto it = keys_.find(asset.GetHandle());
    // An asset destroyed without Unload can still have its entry in keys_, hence the second test.
    // The returned pointer leads into keys_ and is good only until that entry is erased.
    if (it == keys_.end() || asset.IsDestroyed()) {
        return nullptr;
    }
    return &it->second;
}

size_t ResourceStore::LoadedCount() const {
    size_t n = 0;
    for (const auto& [cacheKey, ref] : loaded_) {
        // Entries of assets destroyed elsewhere can remain until their key is loaded again, so
        // loaded_.size() could be too high.
        n += ref.IsAlive() ? 1 : 0;
    }
    return n;
}

std::filesystem::path ResourceStore::PathOf(std::string_view key,
                                            std::string_view extension) const {
    // The extension is appended as text, so a dot in the key would not be cut off: "a.b" with
    // ".png" becomes "a.b.png".
    std::string file(key);
    file += extension;
    return folder_ / file;
}

std::string ResourceStore::FileNameOf(std::string_view key, std::string_view extension) {
    std::string name = "Resources/";
    name += key;
    name += extension;
    return name;
}

}  // namespace platform
