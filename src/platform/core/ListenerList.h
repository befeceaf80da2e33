#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

using ListenerId = uint64_t;

// Callbacks added by code, each tied to an owner: once the owner is destroyed its callbacks are
// skipped and dropped, so no listener outlives the component that added it. Listeners run in
// the order they were added; one added while the list runs waits for the next time, one
// removed while the list runs is not called.
template <typename... Args>
class ListenerList {
public:
    ListenerId Add(const Object& owner, std::function<void(Args...)> callback) {
        ListenerId id = nextId_++;
        entries_.push_back({id, Ref<Object>(const_cast<Object*>(&owner)), std::move(callback)});
        return id;
    }
    void Remove(ListenerId id) {
        for (Entry& e : entries_) {
            if (e.id == id) {
                e.removed = true;
            }
        }
        Compact();
    }
    void Invoke(Args... args) {
        ++running_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].removed || !entries_[i].owner.IsAlive()) {
                continue;
            }
            // A copy: the callback may add listeners and so move the list.
            std::function<void(Args...)> callback = entries_[i].callback;
            callback(args...);
        }
        --running_;
        Compact();
    }
    // Listeners whose owner is alive.
    size_t Count() const {
        size_t n = 0;
        for (const Entry& e : entries_) {
            n += (!e.removed && e.owner.IsAlive()) ? 1 : 0;
        }
        return n;
    }

private:
    struct Entry {
        ListenerId id = 0;
        Ref<Object> owner;
        std::function<void(Args...)> callback;
        bool removed = false;
    };
    void Compact() {
        if (running_ == 0) {
            std::erase_if(entries_, [](const Entry& e) { return e.removed || !e.owner.IsAlive(); });
        }
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    int running_ = 0;
};

}  // namespace platform
