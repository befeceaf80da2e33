#include "platform/core/World.h"

#include <algorithm>
#include <utility>

#include "platform/base/Log.h"
#include "platform/core/TypeName.h"
#include "platform/core/WorldInternals.h"
#include "platform/settings/SettingsStore.h"

// The world's frame, its destroy flush and its scenes. Creating, copying, re-parenting and
// finding objects are in WorldObjects.cpp; activation and enabling in WorldActivation.cpp.

namespace platform {

using world_detail::ForEachInTree;

// ---- main-thread queue ----------------------------------------------------------------------

void MainThreadQueue::Post(std::function<void()> callback) {
    // May be called from any thread; the lock covers both the list and the flag, so the two cannot
    // disagree once it is released.
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(callback));
    hasPending_.store(true, std::memory_order_release);
}

void MainThreadQueue::Drain() {
    // Spares the lock in frames where nothing was posted. A callback posted just after this test
    // is picked up by the next Drain.
    if (!hasPending_.load(std::memory_order_acquire)) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short and lets callbacks run without it, so a callback may
        // itself call Post without deadlocking; what it posts runs in the next Drain. The two
        // vectors also trade their storage, so it is reused.
        running_.swap(pending_);
        // Cleared while the lock is held: done later, it could overwrite the flag of a Post that
        // came in between and leave that callback waiting.
        hasPending_.store(false, std::memory_order_release);
    }
    for (auto& callback : running_) {
        callback();
    }
    running_.clear();
}

int World::AddClockedService(ClockedService service) {
    // Ids count upwards and are not handed out again after a removal, so an old id cannot remove a
    // newer service.
    int id = nextClockedServiceId_++;
    clockedServices_.emplace_back(id, std::move(service));
    return id;
}

void World::RemoveClockedService(int id) {
    std::erase_if(clockedServices_, [id](const auto& entry) { return entry.first == id; });
}

// ---- construction and teardown --------------------------------------------------------------

World::World(std::unique_ptr<TimeSource> timeSource) : timeSource_(std::move(timeSource)) {}

World::~World() {
    // Scene objects get their OnDisable and OnDestroy; templates and unfinished trees were never
    // woken, so they are only released.
    for (auto& root : roots_) {
        // Marking leaves roots_ itself unchanged, so it can be walked here; the entries go in the
        // flush below.
        MarkDestroyed(*root);
    }
    // The scene is flushed on its own first, so its OnDisable and OnDestroy hooks still find
    // templates and assets in memory.
    FlushDestroyed();
    for (auto& t : templates_) {
        MarkDestroyed(*t);
    }
    for (auto& d : detached_) {
        MarkDestroyed(*d);
    }
    for (auto& a : assets_) {
        Destroy(*a);
    }
    FlushDestroyed();
}

// ---- destruction ----------------------------------------------------------------------------

void World::MarkDestroyed(GameObject& object) {
    if (object.IsDestroyed()) {
        return;
    }
    NoteSceneChange();
    ForEachInTree(object, [this](GameObject& o) {
        registry_.MarkDestroyed(o);
        for (auto& c : o.components_) {
            // These components are not queued one by one; TearDown of the queued object reaches
            // them through the tree.
            MarkDestroyed(*c);
        }
    });
    // Only the top of the tree is queued. Queuing its descendants too would free them twice, as
    // releasing an object releases what is below it.
    pendingObjectDestroys_.push_back(&object);
    anythingDestroyed_ = true;
}

void World::MarkDestroyed(Component& c) {
    if (c.IsDestroyed()) {
        return;
    }
    NoteSceneChange();
    registry_.MarkDestroyed(c);
    tasks_.StopAllOf(c);
    anythingDestroyed_ = true;
}

void World::Destroy(GameObject& object) {
    MarkDestroyed(object);
}

// Unlike components that go with their object, one destroyed alone is queued, because the flush
// has to remove it from an object that lives on.
void World::Destroy(Component& c) {
    if (c.IsDestroyed()) {
        return;
    }
    MarkDestroyed(c);
    pendingComponentDestroys_.push_back(&c);
}

void World::Destroy(Asset& asset) {
    if (asset.IsDestroyed()) {
        return;
    }
    registry_.MarkDestroyed(asset);
    pendingAssetDestroys_.push_back(&asset);
    anythingDestroyed_ = true;
}

std::vector<Asset*> World::Assets() const {
    std::vector<Asset*> out;
    out.reserve(assets_.size());
    for (const auto& a : assets_) {
        if (!a->IsDestroyed()) {
            out.push_back(a.get());
        }
    }
    return out;
}

// Runs OnDisable before OnDestroy, and just for components that had OnEnable or Awake. Clearing
// the flags before the calls makes a second TearDown harmless, as happens when a component and
// then its object are destroyed in the same frame.
void World::TearDown(Component& c) {
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
}

void World::TearDown(GameObject& object) {
    std::vector<GameObject*> objects;
    objects.push_back(&object);
    // The list grows while it is walked, which gathers the tree breadth-first. It is complete
    // before the first hook, and parents are torn down before their children.
    for (size_t i = 0; i < objects.size(); ++i) {
        for (auto& child : objects[i]->children_) {
            objects.push_back(child.get());
        }
    }
    for (GameObject* o : objects) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            TearDown(*o->components_[i]);
        }
    }
}

// Removes the tree's registry entries, deepest objects first. The memory goes afterwards, when the
// caller drops the root's unique_ptr.
void World::Free(GameObject& object) {
    for (auto& child : object.children_) {
        Free(*child);
    }
    for (auto& c : object.components_) {
        registry_.Remove(*c);
    }
    registry_.Remove(object);
}

void World::FlushDestroyed() {
    // This runs last in the frame so that no code that is still running can hold a pointer to
    // what is released here: hooks first (they may destroy more), then the per-hook lists, then
    // the memory.
    if (!anythingDestroyed_) {
        return;
    }
    // Repeats because hooks may destroy more. Each pass swaps the queue into a batch, so a Destroy
    // called from a hook adds to the queue and not to the vector being walked.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        componentDestroyBatch_.swap(pendingComponentDestroys_);
        for (Component* c : componentDestroyBatch_) {
            TearDown(*c);
            tornDownComponents_.push_back(c);
        }
        componentDestroyBatch_.clear();
        destroyBatch_.swap(pendingObjectDestroys_);
        for (GameObject* o : destroyBatch_) {
            TearDown(*o);
            tornDownObjects_.push_back(o);
        }
        destroyBatch_.clear();
    }
    auto destroyed = [](Component* c) { return c->IsDestroyed(); };
    // The lists are cleaned while the components still exist, since the test reads each one; a
    // pointer left behind would dangle in the next frame.
    std::erase_if(updateList_, destroyed);
    std::erase_if(lateUpdateList_, destroyed);
    std::erase_if(guiList_, destroyed);
    std::erase_if(pendingStart_, destroyed);

    for (Component* c : tornDownComponents_) {
        GameObject& owner = *c->gameObject_;
        if (owner.IsDestroyed()) {
            continue;  // released with its object below
        }
        registry_.Remove(*c);
        std::erase_if(owner.components_,
                      [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    tornDownComponents_.clear();
    // Goes in the order of destruction: a child destroyed before its parent is detached and freed
    // first, so the parent no longer holds it when its own turn comes.
    for (GameObject* o : tornDownObjects_) {
        Free(*o);
        std::unique_ptr<GameObject> owned = Detach(*o);
        owned.reset();
    }
    tornDownObjects_.clear();
    for (Asset* a : pendingAssetDestroys_) {
        registry_.Remove(*a);
    }
    if (!pendingAssetDestroys_.empty()) {
        std::erase_if(assets_, [](const std::unique_ptr<Asset>& a) { return a->IsDestroyed(); });
        pendingAssetDestroys_.clear();
    }
    anythingDestroyed_ = false;
}

// ---- settings -------------------------------------------------------------------------------

SettingsStore& World::Settings() const {
    PLATFORM_CHECK(settings_ != nullptr, "this world has no settings store");
    return *settings_;
}

// ---- scenes ---------------------------------------------------------------------------------

bool World::LoadSceneNow(std::string_view name) {
    // The flush below frees memory at once, which would pull objects from under the loops of a
    // running frame.
    PLATFORM_CHECK(!inFrame_, "LoadSceneNow is for start-up; use LoadScene inside a frame");
    for (auto& root : roots_) {
        if (!root->survivesSceneLoad_) {
            MarkDestroyed(*root);
        }
    }
    FlushDestroyed();
    if (!sceneLoader_) {
        Log::ErrorF("Cannot load scene \"{}\": no scene loader is set", name);
        return false;
    }
    // Set before the loader runs, so hooks called while the scene is being built already see the
    // new name.
    activeScene_ = std::string(name);
    return sceneLoader_(*this, name);
}

void World::DoPendingSceneLoad() {
    if (pendingScene_.empty()) {
        return;
    }
    // The request is taken out before loading, so a name stored during the load is not wiped and
    // waits for the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    // Lifted so that LoadSceneNow passes its check. The frame's loops and its flush are over by
    // now, so releasing the old scene disturbs no walk.
    inFrame_ = false;
    LoadSceneNow(name);
    inFrame_ = true;
}

// ---- the frame ------------------------------------------------------------------------------

void World::RunStarts() {
    const size_t count = pendingStart_.size();
    size_t keep = 0;
    for (size_t i = 0; i < count; ++i) {
        // Fetched by index on each pass, because a Start that adds components may reallocate the
        // vector.
        Component* c = pendingStart_[i];
        if (c->IsDestroyed()) {
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            pendingStart_[keep++] = c;  // starts when it is first enabled
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    // Components created by a Start wait for the next frame; keep them after the survivors.
    std::move(pendingStart_.begin() + count, pendingStart_.end(), pendingStart_.begin() + keep);
    pendingStart_.resize(keep + (pendingStart_.size() - count));
}

namespace {
// Asked right before each hook, so a component that was disabled, deactivated or destroyed earlier
// in the same frame is skipped at once.
inline bool ShouldRun(const Component* c) {
    return c->IsEnabled() && !c->IsDestroyed() && c->GetGameObject().IsActiveInHierarchy();
}
}  // namespace

void World::ReportMissingService(const std::type_info& service, const Component& asker) {
    // A component may ask for its service every frame; remembering the pair of asker and service
    // type limits the log to one line for each.
    const std::pair<Handle, std::type_index> key{asker.GetHandle(), std::type_index(service)};
    if (std::find(missingServicesReported_.begin(), missingServicesReported_.end(), key) !=
        missingServicesReported_.end()) {
        return;
    }
    missingServicesReported_.push_back(key);
    Log::ErrorF("{} on \"{}\" needs the {} service, which this run does not have",
                asker.GetClass().name, asker.GetGameObject().GetName(), TypeDisplayName(service));
}

void World::Step() {
    inFrame_ = true;
    // Time.
    double realDelta = timeSource_->NextFrameDelta();
    if (realDelta < 0) {
        realDelta = 0;
    }
    time_.frameCount += 1;
    time_.realDeltaTime = realDelta;
    time_.realTime += realDelta;
    time_.deltaTime = std::min(realDelta, maximumDeltaTime_) * time_.timeScale;
    time_.gameTime += time_.deltaTime;
    gameTimeForOtherThreads_.store(time_.gameTime, std::memory_order_release);

    // Input first, so that everything the frame runs sees the same touches and keys; then the
    // callbacks other threads handed over, before any game code of the frame.
    if (frameBackend_ != nullptr) {
        frameBackend_->BeginFrame();
    }
    for (auto& [id, service] : clockedServices_) {
        service(time_);
    }
    mainThreadQueue_.Drain();
    RunStarts();

    for (size_t i = 0, n = updateList_.size(); i < n; ++i) {
        Component* c = updateList_[i];
        if (c->started_ && ShouldRun(c)) {
            c->Update();
        }
    }
    tasks_.ResumeDue();
    for (size_t i = 0, n = lateUpdateList_.size(); i < n; ++i) {
        Component* c = lateUpdateList_[i];
        if (c->started_ && ShouldRun(c)) {
            c->LateUpdate();
        }
    }
    // The picture of the state Update, the tasks and LateUpdate left; OnGUI's labels come on
    // top of it in FinishFrame.
    if (frameBackend_ != nullptr) {
        frameBackend_->DrawFrame();
    }
    {
        // The immediate-mode GUI's calls have no world argument; they record into this one's.
        struct GuiPass {
            World* previous;
            explicit GuiPass(World* world) : previous(std::exchange(guiPassWorld_, world)) {}
            ~GuiPass() { guiPassWorld_ = previous; }
        } pass(this);
        for (size_t i = 0, n = guiList_.size(); i < n; ++i) {
            Component* c = guiList_[i];
            if (c->started_ && ShouldRun(c)) {
                c->OnGUI();
            }
        }
    }

    // End of frame.
    FlushDestroyed();
    DoPendingSceneLoad();
    if (settings_ != nullptr) {
        // Only hands the changed values to the store's writer; the disk is its business.
        settings_->SaveInBackground();
    }
    // Last: overlays and captures see everything the frame did, and presenting may wait for
    // the display.
    if (frameBackend_ != nullptr) {
        frameBackend_->FinishFrame();
    }
    inFrame_ = false;
}

}  // namespace platform
