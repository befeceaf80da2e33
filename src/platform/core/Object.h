#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/Check.h"

namespace platform {

class World;
class ObjectRegistry;
struct ClassInfo;

// Identity of an engine object: a registry slot plus the generation the slot had when the object
// was registered. A handle to a destroyed object stays absent even after its slot is reused.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation, so a default handle is absent

    bool IsNull() const { return generation == 0; }
    friend bool operator==(Handle, Handle) = default;
};

// Anything the registry knows: scene objects, components and assets. Objects are owned by
// their scene, object or resource store; everyone else refers to them by handle (see Ref).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    Handle GetHandle() const { return handle_; }
    const ObjectRegistry* GetRegistry() const { return registry_; }
    const ClassInfo& GetClass() const { return *class_; }
    // True from Destroy on: the object is absent for everybody but the teardown.
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class ObjectRegistry;
    friend class World;
    Handle handle_;
    const ObjectRegistry* registry_ = nullptr;
    const ClassInfo* class_ = nullptr;
    bool destroyed_ = false;

    template <typename>
    friend class Ref;
};

// Slot table behind every handle; owned by one World. Each registry has a serial that no
// other registry of the process ever gets, and is listed under it in a process table while it
// lives: a reference names its world by serial, so a reference kept after its world is gone
// reads as absent, also when a new world is built at the same address. Main thread only.
class ObjectRegistry {
public:
    ObjectRegistry();
    ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    uint32_t Serial() const { return serial_; }
    // The living registry with that serial; null once it is gone (and for serial 0).
    static const ObjectRegistry* FromSerial(uint32_t serial) {
        return serial < table_.size() ? table_[serial] : nullptr;
    }

    void Add(Object& object, const ClassInfo& cls);
    // From now on the object resolves as absent; its slot stays reserved until Remove.
    void MarkDestroyed(Object& object);
    // The object's memory is going away; its slot may be given to a new object.
    void Remove(Object& object);

    Object* Resolve(Handle handle) const {
        if (handle.index >= entries_.size()) {
            return nullptr;
        }
        const Entry& e = entries_[handle.index];
        return (e.generation == handle.generation && e.alive) ? e.object : nullptr;
    }
    size_t LiveCount() const { return liveCount_; }

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 0;
        bool alive = false;
    };
    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
    size_t liveCount_ = 0;
    uint32_t serial_ = 0;

    // Indexed by serial; entry 0 stays empty so that a default reference names no world.
    static inline std::vector<const ObjectRegistry*> table_{nullptr};
};

// A weak reference to an engine object. It reads as absent (Get() == nullptr) once the target is
// destroyed. Two refs are equal when they name the same object, alive or not. Plain data: it can
// be copied into a callback and carried to the main thread.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* object) {
        if (object != nullptr) {
            world_ = object->GetRegistry()->Serial();
            handle_ = object->GetHandle();
        }
    }
    template <typename U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other)
        : world_(other.world_), handle_(other.handle_) {}

    T* Get() const {
        const ObjectRegistry* registry = ObjectRegistry::FromSerial(world_);
        return registry != nullptr ? static_cast<T*>(registry->Resolve(handle_)) : nullptr;
    }
    T* operator->() const {
        T* object = Get();
        PLATFORM_CHECK(object != nullptr, "use of an absent object reference");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    Handle GetHandle() const { return handle_; }
    // The registry of the world the reference points into; null once that world is gone.
    const ObjectRegistry* GetRegistry() const { return ObjectRegistry::FromSerial(world_); }
    // True when the reference points into the world that owns `registry`.
    bool IsOf(const ObjectRegistry& registry) const { return world_ == registry.Serial(); }

    // Handles are per world, so the world is part of the identity.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.world_ == b.world_ && a.handle_ == b.handle_;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }

    static Ref FromHandle(const ObjectRegistry* registry, Handle handle) {
        Ref r;
        r.world_ = registry != nullptr ? registry->Serial() : 0;
        r.handle_ = handle;
        return r;
    }

private:
    template <typename>
    friend class Ref;
    template <typename U, typename V>
    friend Ref<U> RefCast(const Ref<V>& ref);

    uint32_t world_ = 0;  // the serial of the world's registry
    Handle handle_;
};

// Narrows a reference to a derived class (or an interface); absent when the target is not a U.
template <typename U, typename T>
Ref<U> RefCast(const Ref<T>& ref) {
    T* object = ref.Get();
    if (object == nullptr || dynamic_cast<U*>(object) == nullptr) {
        return Ref<U>();
    }
    Ref<U> narrowed;
    narrowed.world_ = ref.world_;
    narrowed.handle_ = ref.handle_;
    return narrowed;
}

}  // namespace platform

template <typename T>
struct std::hash<platform::Ref<T>> {
    size_t operator()(const platform::Ref<T>& r) const noexcept {
        platform::Handle h = r.GetHandle();
        return std::hash<uint64_t>()((uint64_t(h.index) << 32) | h.generation);
    }
};
