/*
 * Hands out the slots and generations that handles resolve through. An object passes through Add,
 * then MarkDestroyed, which hides it while its slot stays taken, and then Remove, which frees the
 * slot.
 */
#include "platform/core/Object.h"

namespace platform {

ObjectRegistry::ObjectRegistry() : serial_(static_cast<uint32_t>(table_.size())) {
    PLATFORM_CHECK(table_.size() < UINT32_MAX, "too many worlds for one process");
    table_.push_back(this);
}

ObjectRegistry::~ObjectRegistry() {
    // Nulled rather than erased, so later serials keep their positions and this one is not given
    // out again.
    table_[serial_] = nullptr;
}

void ObjectRegistry::Add(Object& object, const ClassInfo& cls) {
    PLATFORM_CHECK(object.handle_.IsNull(), "an object is registered once");
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    Entry& e = entries_[index];
    // A slot reused after generation 1 gets 2, so old handles to it stop matching.
    e.generation += 1;  // generation 0 stays unused, so default handles never resolve
    e.object = &object;
    e.alive = true;
    object.handle_ = {index, e.generation};
    object.registry_ = this;
    object.class_ = &cls;
    ++liveCount_;
}

void ObjectRegistry::MarkDestroyed(Object& object) {
    Entry& e = entries_[object.handle_.index];
    // Remove marks again, so this check keeps the live count from dropping twice.
    if (e.alive) {
        e.alive = false;
        --liveCount_;
    }
    object.destroyed_ = true;
}

void ObjectRegistry::Remove(Object& object) {
    MarkDestroyed(object);
    Entry& e = entries_[object.handle_.index];
    e.object = nullptr;
    freeSlots_.push_back(object.handle_.index);
}

}  // namespace platform
