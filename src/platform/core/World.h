#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/FrameBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/TaskScheduler.h"
#include "platform/core/Time.h"

namespace platform {

class SettingsStore;

// Callbacks handed over from other threads, run on the main thread at a fixed point of the
// frame (after input is polled).
class MainThreadQueue {
public:
    void Post(std::function<void()> callback);
    void Drain();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
    std::atomic<bool> hasPending_{false};
};

// The engine instance: owns the objects (scene, templates and objects under construction), the
// registry behind every handle, the clocks, the frame tasks, and the frame loop in Step().
class World {
public:
    explicit World(
        std::unique_ptr<TimeSource> timeSource = std::make_unique<FixedTimeSource>(1.0 / 60.0));
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects -------------------------------------------------------------------------
    // A new, active scene object (Awake of components added later runs at AddComponent).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Loaders build trees outside the scene first, so that every field is set before the first
    // Awake, and then Spawn them or keep them as templates. `parent` must be detached too.
    GameObject& CreateDetached(std::string name, GameObject* parent = nullptr);
    // Puts a detached tree into the scene (under `parent`, keeping local values) and runs
    // Awake and OnEnable of its components, object by object, depth first.
    void Spawn(GameObject& detachedRoot, GameObject* parent = nullptr);
    // The same for the roots of a whole scene: all of them enter the scene first, then their
    // components wake root by root, so an Awake finds objects of any root.
    void SpawnAll(const std::vector<GameObject*>& detachedRoots);
    // Turns a detached tree into a template: kept, referable, never woken or updated.
    void KeepAsTemplate(GameObject& detachedRoot);

    template <typename T>
    T& AddComponent(GameObject& object) {
        return static_cast<T&>(AddComponent(object, ClassOf<T>()));
    }
    Component& AddComponent(GameObject& object, const ClassInfo& cls);

    // A deep copy of `original` (a template or a scene object) as a new scene root named
    // "<name>(Clone)". Saved fields are copied; references into the copied tree point into the
    // copy. Awake and OnEnable of the copy's components run inside this call.
    GameObject& Instantiate(const GameObject& original);

    // From this call on the object (with everything below it) or component is absent; hooks
    // and memory release follow at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // A new asset owned by this world; released by Destroy (at the end of the frame) or with
    // the world.
    template <typename T>
    T& CreateAsset(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>);
        auto owned = std::make_unique<T>();
        T& asset = *owned;
        Register(asset, ClassOf<T>());
        asset.SetName(std::move(name));
        assets_.push_back(std::move(owned));
        return asset;
    }
    void Destroy(Asset& asset);
    std::vector<Asset*> Assets() const;

    // The object's root survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // ---- queries (scene objects only; templates and destroyed objects never match) --------
    // First active object with that name, roots in order, depth first.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType() const;
    template <typename T>
    std::vector<T*> FindObjectsOfType() const;
    std::vector<GameObject*> RootObjects() const;
    std::vector<GameObject*> Templates() const;

    // ---- scenes ---------------------------------------------------------------------------
    // Builds the named scene's objects into this world (with CreateDetached and Spawn);
    // returns false when there is no such scene (it has logged why).
    using SceneLoader = std::function<bool(World&, std::string_view sceneName)>;
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // Replaces every root object that does not survive loads, at the end of this frame.
    void LoadScene(std::string name) { pendingScene_ = std::move(name); }
    // The same, at once; for start-up and tests, never from inside a frame.
    bool LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene_; }

    // ---- frame ----------------------------------------------------------------------------
    // One frame: time, input, main-thread queue, Start, Update, tasks, LateUpdate, render,
    // OnGUI, end of frame. See docs/lifecycle.md.
    void Step();
    const FrameTime& Time() const { return time_; }
    void SetTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    // The longest game step one frame may take (default 1/3 s): a long stall (a debugger, a
    // slow disk) must not turn into one giant step of game time.
    void SetMaximumDeltaTime(double seconds) { maximumDeltaTime_ = seconds; }
    double MaximumDeltaTime() const { return maximumDeltaTime_; }
    TimeSource& GetTimeSource() { return *timeSource_; }

    // The window or headless run that reads input, draws and presents each frame; not owned,
    // null for a world that steps logic only.
    void SetFrameBackend(FrameBackend* platform) { frameBackend_ = platform; }
    FrameBackend* GetFrameBackend() const { return frameBackend_; }

    MainThreadQueue& GetMainThreadQueue() { return mainThreadQueue_; }

    // A service whose own thread calls back at times of the frames' real-time clock (the
    // simulated ad network) is told each frame's clocks just before the main-thread queue
    // drains, and returns once it has delivered everything due by then. What it posts then
    // lands in a frame that depends on the clock alone, so headless runs repeat. A service must
    // not add or remove services while it is told the time. Returns an id for
    // RemoveClockedService.
    using ClockedService = std::function<void(const FrameTime&)>;
    int AddClockedService(ClockedService service);
    void RemoveClockedService(int id);
    // This frame's game time, for code on another thread (a service's callback), which must not
    // read Time().
    double GameTimeFromAnyThread() const {
        return gameTimeForOtherThreads_.load(std::memory_order_acquire);
    }
    TaskScheduler& Tasks() { return tasks_; }
    const ObjectRegistry& Registry() const { return registry_; }

    // The persistent settings store (owned by the app); flushed at the end of every frame
    // that changed it.
    void SetSettings(SettingsStore* settings) { settings_ = settings; }
    SettingsStore& Settings() const;
    bool HasSettings() const { return settings_ != nullptr; }

    Screen& GetScreen() { return screen_; }
    const Screen& GetScreen() const { return screen_; }

    // Grows whenever the scene's shape changes: an object or component made or destroyed, a
    // transform moved or re-parented, an object activated, a component enabled, an interface
    // rectangle resized. What is worked out from that shape (the hit-test layout) is kept while
    // the count stays. Plain fields that code writes directly (a colour, a sprite) are not
    // counted.
    uint64_t SceneChangeCount() const { return sceneChanges_; }
    void NoteSceneChange() { ++sceneChanges_; }

    // Services (input, audio, ad network...; docs/services.md), one of each type, not owned.
    // What builds a run attaches them through a ServiceAttachment, which detaches on its own;
    // SetService is for tests that swap one in and out by hand.
    template <typename T>
    void SetService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    // The service, or null without a word: for code that works either way on purpose (a
    // helper whose run may have no such service, a check of whether the run has one).
    // Components that need a service ask ServiceFor instead, so that its absence is logged.
    template <typename T>
    T* OptionalService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // A service the code cannot run without: a missing one is a programmer error.
    template <typename T>
    T& GetService() const {
        T* service = OptionalService<T>();
        PLATFORM_CHECK(service != nullptr, "a service this code needs was not attached");
        return *service;
    }
    // The service `asker` needs; when none is attached, one error line naming the service and
    // the component (once per component), and null.
    template <typename T>
    T* ServiceFor(const Component& asker) {
        T* service = OptionalService<T>();
        if (service == nullptr) {
            ReportMissingService(typeid(T), asker);
        }
        return service;
    }

    // Per-world state of a library (the interface's lists of event systems, for one): made on
    // first use, owned by the world and freed with it, after its objects are gone.
    template <typename T>
    T& Storage() {
        std::shared_ptr<void>& slot = storage_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }
    template <typename T>
    T* FindStorage() const {
        auto it = storage_.find(std::type_index(typeid(T)));
        return it == storage_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The world whose OnGUI pass is running; null outside one.
    static World* GuiPassWorld() { return guiPassWorld_; }

    void Quit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class ServiceAttachment;

    void ReportMissingService(const std::type_info& service, const Component& asker);

    void Reparent(GameObject& object, GameObject* newParent);
    void Register(Object& object, const ClassInfo& cls);
    void PlaceInScene(GameObject& detachedRoot, GameObject* parent);
    void ActivateTree(GameObject& root);
    void OnActiveChanged(GameObject& object);
    void SettleActiveFlags(GameObject& object);
    void OnEnabledChanged(Component& component);
    void WakeAndEnable(Component& component);
    void Track(Component& component);
    void MarkDestroyed(GameObject& object);
    void MarkDestroyed(Component& component);
    void FlushDestroyed();
    void TearDown(GameObject& object);
    void TearDown(Component& component);
    void Free(GameObject& object);
    void RunStarts();
    void DoPendingSceneLoad();
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void Attach(std::unique_ptr<GameObject> object, GameObject* parent);
    template <typename F>
    void VisitScene(F&& visit) const;

    ObjectRegistry registry_;
    // Declared early so that it is freed late: the objects' teardown may still use it.
    std::unordered_map<std::type_index, std::shared_ptr<void>> storage_;
    std::unique_ptr<TimeSource> timeSource_;
    FrameTime time_;
    TaskScheduler tasks_{time_};
    MainThreadQueue mainThreadQueue_;
    std::vector<std::pair<int, ClockedService>> clockedServices_;
    int nextClockedServiceId_ = 1;
    std::atomic<double> gameTimeForOtherThreads_{0.0};
    FrameBackend* frameBackend_ = nullptr;
    SettingsStore* settings_ = nullptr;
    Screen screen_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::pair<Handle, std::type_index>> missingServicesReported_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<std::unique_ptr<GameObject>> detached_;
    std::vector<std::unique_ptr<Asset>> assets_;
    std::vector<Asset*> pendingAssetDestroys_;

    // Per-hook lists in creation order. Entries are removed only in FlushDestroyed, so a loop
    // over a list by index stays valid while handlers create or destroy components.
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Component*> guiList_;
    std::vector<Component*> pendingStart_;

    uint64_t sceneChanges_ = 0;
    // The objects whose active state an activation changed (see OnActiveChanged).
    std::vector<GameObject*> activationChanges_;
    std::vector<GameObject*> pendingObjectDestroys_;
    std::vector<Component*> pendingComponentDestroys_;
    std::vector<GameObject*> destroyBatch_;
    std::vector<Component*> componentDestroyBatch_;
    std::vector<GameObject*> tornDownObjects_;
    std::vector<Component*> tornDownComponents_;
    bool anythingDestroyed_ = false;

    SceneLoader sceneLoader_;
    std::string pendingScene_;
    std::string activeScene_;
    bool quitRequested_ = false;
    static inline World* guiPassWorld_ = nullptr;
    double maximumDeltaTime_ = 1.0 / 3.0;
    bool inFrame_ = false;
};

// Attaches a service to a world while it lives; when destroyed it detaches the service, if it
// is still the one attached. What builds a run keeps one of these per service.
class ServiceAttachment {
public:
    template <typename T>
    ServiceAttachment(World& world, T& service)
        : world_(world), type_(typeid(T)), service_(&service) {
        world_.services_[type_] = service_;
    }
    ~ServiceAttachment() {
        auto it = world_.services_.find(type_);
        if (it != world_.services_.end() && it->second == service_) {
            it->second = nullptr;
        }
    }
    ServiceAttachment(const ServiceAttachment&) = delete;
    ServiceAttachment& operator=(const ServiceAttachment&) = delete;

private:
    World& world_;
    std::type_index type_;
    void* service_;
};

// Makes a frame backend the world's while it lives; when destroyed it lets go of it, if it is
// still the world's. A frame backend holds one of these beside its ServiceAttachments.
class FrameBackendAttachment {
public:
    FrameBackendAttachment(World& world, FrameBackend& platform)
        : world_(world), platform_(&platform) {
        world_.SetFrameBackend(platform_);
    }
    ~FrameBackendAttachment() {
        if (world_.GetFrameBackend() == platform_) {
            world_.SetFrameBackend(nullptr);
        }
    }
    FrameBackendAttachment(const FrameBackendAttachment&) = delete;
    FrameBackendAttachment& operator=(const FrameBackendAttachment&) = delete;

private:
    World& world_;
    FrameBackend* platform_;
};

template <typename F>
void World::VisitScene(F&& visit) const {
    // Active objects only; a false result from visit skips that object's subtree.
    auto walk = [&](auto& self, GameObject& object) -> void {
        if (object.IsDestroyed() || !object.IsActiveInHierarchy()) {
            return;
        }
        if (!visit(object)) {
            return;
        }
        for (const auto& child : object.children_) {
            self(self, *child);
        }
    };
    for (const auto& root : roots_) {
        walk(walk, *root);
    }
}

template <typename T>
T* World::FindObjectOfType() const {
    T* found = nullptr;
    VisitScene([&](GameObject& object) {
        if (found == nullptr) {
            found = object.GetComponent<T>();
        }
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    VisitScene([&](GameObject& object) {
        for (T* t : object.GetComponents<T>()) {
            out.push_back(t);
        }
        return true;
    });
    return out;
}

template <typename T>
T& GameObject::AddComponent() {
    return world_.AddComponent<T>(*this);
}

}  // namespace platform
