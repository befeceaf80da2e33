#include "platform/core/World.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/base/Log.h"
#include "platform/core/TypeName.h"
#include "platform/settings/SettingsStore.h"

namespace platform {

// ---- main-thread queue ----------------------------------------------------------------------

void MainThreadQueue::Post(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(callback));
    hasPending_.store(true, std::memory_order_release);
}

void MainThreadQueue::Drain() {
    if (!hasPending_.load(std::memory_order_acquire)) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        running_.swap(pending_);
        hasPending_.store(false, std::memory_order_release);
    }
    for (auto& callback : running_) {
        callback();
    }
    running_.clear();
}

int World::AddClockedService(ClockedService service) {
    int id = nextClockedServiceId_++;
    clockedServices_.emplace_back(id, std::move(service));
    return id;
}

void World::RemoveClockedService(int id) {
    std::erase_if(clockedServices_, [id](const auto& entry) { return entry.first == id; });
}

// ---- construction ---------------------------------------------------------------------------

namespace {
// Everything below a destroyed object is released with it at the end of the frame, so an object
// put there now would be freed while the frame loop still lists its components.
void CheckCanTakeChildren(const GameObject* parent) {
    PLATFORM_CHECK(parent == nullptr || !parent->IsDestroyed(),
                   "a destroyed object takes no new children");
}
}  // namespace

World::World(std::unique_ptr<TimeSource> timeSource) : timeSource_(std::move(timeSource)) {}

World::~World() {
    // Scene objects get their OnDisable and OnDestroy; templates and unfinished trees were never
    // woken, so they are only released.
    for (auto& root : roots_) {
        MarkDestroyed(*root);
    }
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

void World::Register(Object& object, const ClassInfo& cls) {
    NoteSceneChange();
    registry_.Add(object, cls);
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    PLATFORM_CHECK(parent == nullptr || parent->inScene_, "CreateObject takes a scene parent");
    CheckCanTakeChildren(parent);
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    Register(ref, ClassOf<GameObject>());
    ref.inScene_ = true;
    ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    Attach(std::move(object), parent);
    return ref;
}

GameObject& World::CreateDetached(std::string name, GameObject* parent) {
    PLATFORM_CHECK(parent == nullptr || (!parent->inScene_ && !parent->isTemplate_),
                   "a detached object's parent must be detached too");
    CheckCanTakeChildren(parent);
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    Register(ref, ClassOf<GameObject>());
    if (parent != nullptr) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        detached_.push_back(std::move(object));
    }
    return ref;
}

namespace {
template <typename F>
void ForEachInTree(GameObject& root, F&& f) {
    f(root);
    for (GameObject* child : root.Children()) {
        ForEachInTree(*child, f);
    }
}
}  // namespace

void World::Spawn(GameObject& detachedRoot, GameObject* parent) {
    PLATFORM_CHECK(parent == nullptr || parent->inScene_, "Spawn takes a scene parent");
    CheckCanTakeChildren(parent);
    PlaceInScene(detachedRoot, parent);
    ActivateTree(detachedRoot);
}

void World::SpawnAll(const std::vector<GameObject*>& detachedRoots) {
    // Every root is in the scene before the first Awake, so that an Awake can find objects of
    // roots listed after its own.
    for (GameObject* root : detachedRoots) {
        PlaceInScene(*root, nullptr);
    }
    for (GameObject* root : detachedRoots) {
        if (!root->IsDestroyed()) {
            ActivateTree(*root);
        }
    }
}

void World::PlaceInScene(GameObject& detachedRoot, GameObject* parent) {
    PLATFORM_CHECK(
        detachedRoot.parent_ == nullptr && !detachedRoot.inScene_ && !detachedRoot.isTemplate_,
        "Spawn takes the root of a detached tree");
    std::unique_ptr<GameObject> owned = Detach(detachedRoot);
    detachedRoot.inScene_ = true;  // before Attach, which files a root by where it belongs
    Attach(std::move(owned), parent);
    ForEachInTree(detachedRoot, [this](GameObject& o) {
        o.inScene_ = true;
        o.activeInHierarchy_ =
            o.activeSelf_ && (o.parent_ == nullptr || o.parent_->activeInHierarchy_);
        for (auto& c : o.components_) {
            Track(*c);
        }
    });
}

void World::KeepAsTemplate(GameObject& detachedRoot) {
    PLATFORM_CHECK(
        detachedRoot.parent_ == nullptr && !detachedRoot.inScene_ && !detachedRoot.isTemplate_,
        "KeepAsTemplate takes the root of a detached tree");
    std::unique_ptr<GameObject> owned = Detach(detachedRoot);
    ForEachInTree(detachedRoot, [](GameObject& o) {
        o.isTemplate_ = true;
        o.activeInHierarchy_ =
            o.activeSelf_ && (o.parent_ == nullptr || o.parent_->activeInHierarchy_);
    });
    templates_.push_back(std::move(owned));
}

void World::Track(Component& c) {
    const ClassInfo& cls = c.GetClass();
    if (cls.hasUpdate) {
        updateList_.push_back(&c);
    }
    if (cls.hasLateUpdate) {
        lateUpdateList_.push_back(&c);
    }
    if (cls.hasOnGUI) {
        guiList_.push_back(&c);
    }
    pendingStart_.push_back(&c);
}

void World::WakeAndEnable(Component& c) {
    if (c.IsDestroyed() || !c.gameObject_->activeInHierarchy_) {
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.IsDestroyed() || !c.gameObject_->activeInHierarchy_) {
        return;
    }
    if (c.enabled_ && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.OnEnable();
    }
}

void World::ActivateTree(GameObject& root) {
    // A snapshot of the tree: hooks may create, move or destroy objects while we walk.
    std::vector<GameObject*> objects;
    ForEachInTree(root, [&](GameObject& o) { objects.push_back(&o); });
    for (GameObject* o : objects) {
        if (o->IsDestroyed() || !o->activeInHierarchy_) {
            continue;
        }
        for (Component* c : o->Components()) {
            WakeAndEnable(*c);
        }
    }
}

void World::SettleActiveFlags(GameObject& o) {
    const bool active = o.activeSelf_ && (o.parent_ == nullptr || o.parent_->activeInHierarchy_);
    if (active != o.activeInHierarchy_) {
        o.activeInHierarchy_ = active;
        activationChanges_.push_back(&o);
    }
    // Only flags change here, so the child list can be walked as it is.
    for (const std::unique_ptr<GameObject>& child : o.children_) {
        SettleActiveFlags(*child);
    }
}

void World::OnActiveChanged(GameObject& object) {
    // First settle the flags of the whole subtree, then run the hooks, so that a hook sees the
    // final state of every object below. The objects that changed go on a list that nested
    // calls (a hook that activates something) share, each working past the end it found and
    // leaving the list as it was: activation allocates nothing once the list has grown.
    NoteSceneChange();
    const size_t first = activationChanges_.size();
    struct Restore {
        std::vector<GameObject*>& list;
        size_t size;
        ~Restore() { list.resize(size); }
    } restore{activationChanges_, first};
    SettleActiveFlags(object);
    if (!object.inScene_) {
        return;  // templates and detached trees have no lifecycle
    }
    const size_t end = activationChanges_.size();
    for (size_t i = first; i < end; ++i) {
        GameObject* o = activationChanges_[i];
        if (o->IsDestroyed()) {
            continue;
        }
        // By index, up to the components there were: one added by a hook wakes through
        // AddComponent, and the list only shrinks in the destroy flush.
        const size_t count = o->components_.size();
        for (size_t k = 0; k < count && k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->IsDestroyed()) {
                continue;
            }
            if (o->activeInHierarchy_) {
                WakeAndEnable(*c);
            } else {
                // Deactivation ends the object's frame tasks; disabling a component does not.
                tasks_.StopAllOf(*c);
                if (c->enableNotified_ && !c->IsDestroyed()) {
                    c->enableNotified_ = false;
                    c->OnDisable();
                }
            }
        }
    }
}

void World::OnEnabledChanged(Component& c) {
    NoteSceneChange();
    GameObject& o = *c.gameObject_;
    if (!o.inScene_ || !o.activeInHierarchy_) {
        return;
    }
    if (c.enabled_) {
        WakeAndEnable(c);
    } else if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
}

Component& World::AddComponent(GameObject& object, const ClassInfo& cls) {
    PLATFORM_CHECK(cls.create != nullptr, "AddComponent needs a concrete component class");
    PLATFORM_CHECK(!object.IsDestroyed(), "AddComponent on a destroyed object");
    std::unique_ptr<Component> owned(cls.create());
    Component& c = *owned;
    Register(c, cls);
    c.gameObject_ = &object;
    c.world_ = this;
    object.components_.push_back(std::move(owned));
    if (object.inScene_) {
        Track(c);
        WakeAndEnable(c);
    }
    return c;
}

// ---- copying --------------------------------------------------------------------------------

namespace {

// Maps every object and component of the original tree to its counterpart in the copy.
class CopyContext : public ReferenceContext {
public:
    Object* Remap(Object* original) override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
    std::unordered_map<const Object*, Object*> map;
};

}  // namespace

GameObject& World::Instantiate(const GameObject& original) {
    PLATFORM_CHECK(!original.IsDestroyed(), "Instantiate of a destroyed object");
    CopyContext context;
    std::vector<std::pair<const Component*, Component*>> components;

    auto copyTree = [&](auto& self, const GameObject& from, GameObject* parent) -> GameObject& {
        GameObject& to = CreateDetached(from.name_, parent);
        to.tag_ = from.tag_;
        to.activeSelf_ = from.activeSelf_;
        to.transform_.SetLocalPosition(from.transform_.GetLocalPosition());
        to.transform_.SetLocalRotation(from.transform_.GetLocalRotation());
        to.transform_.SetLocalScale(from.transform_.GetLocalScale());
        context.map[&from] = &to;
        for (const auto& c : from.components_) {
            if (c->IsDestroyed()) {
                continue;
            }
            Component& copy = AddComponent(to, c->GetClass());
            copy.enabled_ = c->enabled_;
            context.map[c.get()] = &copy;
            components.emplace_back(c.get(), &copy);
        }
        for (const auto& child : from.children_) {
            if (!child->IsDestroyed()) {
                self(self, *child, &to);
            }
        }
        return to;
    };
    GameObject& root = copyTree(copyTree, original, nullptr);
    root.name_ = original.name_ + "(Clone)";
    // The copy goes where the original is in the world: a copied child keeps its world place.
    if (original.parent_ != nullptr) {
        const Transform& t = original.transform_;
        root.transform_.SetLocalPosition(t.GetPosition());
        root.transform_.SetLocalRotation(t.GetRotation());
        root.transform_.SetLocalScale(t.GetLossyScale());
    }

    // Every field is set before the first Awake, so a component may use its references there.
    for (auto& [from, to] : components) {
        for (const FieldInfo* f : from->GetClass().allFields) {
            if (f->IsSaved()) {
                f->ops->copy(f->AddressIn(*to), f->AddressIn(*from), context);
            }
        }
    }
    Spawn(root, nullptr);
    return root;
}

// ---- re-parenting ---------------------------------------------------------------------------

std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    auto& siblings = object.parent_       ? object.parent_->children_
                     : object.isTemplate_ ? templates_
                     : object.inScene_    ? roots_
                                          : detached_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(),
                     [&](const std::unique_ptr<GameObject>& o) { return o.get() == &object; });
    PLATFORM_CHECK(it != siblings.end(), "an object is always owned by its parent or its world");
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    object.parent_ = nullptr;
    return owned;
}

void World::Attach(std::unique_ptr<GameObject> object, GameObject* parent) {
    object->parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(object));
    } else if (object->isTemplate_) {
        templates_.push_back(std::move(object));
    } else if (object->inScene_) {
        roots_.push_back(std::move(object));
    } else {
        detached_.push_back(std::move(object));
    }
}

void World::Reparent(GameObject& object, GameObject* newParent) {
    if (object.parent_ == newParent || object.IsDestroyed()) {
        return;
    }
    PLATFORM_CHECK(newParent == nullptr || (newParent != &object && !newParent->IsChildOf(object)),
                   "an object cannot become a child of itself or of its descendants");
    CheckCanTakeChildren(newParent);
    PLATFORM_CHECK(newParent == nullptr || (newParent->inScene_ == object.inScene_ &&
                                            newParent->isTemplate_ == object.isTemplate_),
                   "re-parenting stays within the scene, a template, or a detached tree");
    std::unique_ptr<GameObject> owned = Detach(object);
    Attach(std::move(owned), newParent);
    OnActiveChanged(object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    object.GetRoot().survivesSceneLoad_ = true;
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
            MarkDestroyed(*c);
        }
    });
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

// ---- queries --------------------------------------------------------------------------------

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    VisitScene([&](GameObject& o) {
        if (found == nullptr && o.name_ == name) {
            found = &o;
        }
        return found == nullptr;
    });
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    VisitScene([&](GameObject& o) {
        if (found == nullptr && o.tag_ == tag) {
            found = &o;
        }
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    VisitScene([&](GameObject& o) {
        if (o.tag_ == tag) {
            out.push_back(&o);
        }
        return true;
    });
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_) {
        if (!r->IsDestroyed()) {
            out.push_back(r.get());
        }
    }
    return out;
}

std::vector<GameObject*> World::Templates() const {
    std::vector<GameObject*> out;
    for (const auto& t : templates_) {
        if (!t->IsDestroyed()) {
            out.push_back(t.get());
        }
    }
    return out;
}

SettingsStore& World::Settings() const {
    PLATFORM_CHECK(settings_ != nullptr, "this world has no settings store");
    return *settings_;
}

// ---- scenes ---------------------------------------------------------------------------------

bool World::LoadSceneNow(std::string_view name) {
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
    activeScene_ = std::string(name);
    return sceneLoader_(*this, name);
}

void World::DoPendingSceneLoad() {
    if (pendingScene_.empty()) {
        return;
    }
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    inFrame_ = false;
    LoadSceneNow(name);
    inFrame_ = true;
}

// ---- the frame ------------------------------------------------------------------------------

void World::RunStarts() {
    const size_t count = pendingStart_.size();
    size_t keep = 0;
    for (size_t i = 0; i < count; ++i) {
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
inline bool ShouldRun(const Component* c) {
    return c->IsEnabled() && !c->IsDestroyed() && c->GetGameObject().IsActiveInHierarchy();
}
}  // namespace

void World::ReportMissingService(const std::type_info& service, const Component& asker) {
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
