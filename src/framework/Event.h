#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/Object.h"

namespace game {

// A list of subscribers that a component raises: a `platform::ListenerList` (which keeps the
// rules below) whose entries are member functions of engine objects. Each subscription is a member
// function of an engine object (a component), identified by that object and that member function,
// so that the same pair given to Unsubscribe finds it again.
//
//   touchScreen.OnTouchDownEvent.Subscribe(*this, &GameDressUp::OnTouchDown);
//   touchScreen.OnTouchDownEvent.Unsubscribe(*this, &GameDressUp::OnTouchDown);
//
// - Subscribers are called in the order they subscribed; subscribing twice calls twice.
// - Unsubscribe removes one subscription of that pair: the one added last.
// - A subscription dies with its subscriber: once the object is destroyed it is skipped and
//   dropped, so no handler ever runs on a destroyed object.
// - While the list is being raised, a subscription added waits for the next raise, and one
//   removed is not called.
template <typename... Args>
class Event {
public:
    template <typename C>
    using Handler = void (C::*)(Args...);

    // The class is taken from the handler, so a handler declared in a base class works too.
    template <typename C>
    void Subscribe(std::type_identity_t<C>& subscriber, Handler<C> handler) {
        static_assert(std::is_base_of_v<platform::Object, C>,
                      "subscribers are engine objects, so that subscriptions die with them");
        DropDead();
        platform::Ref<C> target(&subscriber);
        const platform::ListenerId id = listeners_.Add(subscriber, [target, handler](Args... args) {
            (target.Get()->*handler)(args...);  // the list skips subscribers that are gone
        });
        subscriptions_.push_back(
            {id, platform::Ref<platform::Object>(&subscriber), MakeKey(handler), &SameHandler<C>});
    }

    template <typename C>
    void Unsubscribe(std::type_identity_t<C>& subscriber, Handler<C> handler) {
        const platform::Ref<platform::Object> who(&subscriber);
        const HandlerKey key = MakeKey(handler);
        for (size_t i = subscriptions_.size(); i-- > 0;) {
            const Subscription& s = subscriptions_[i];
            if (s.subscriber == who && s.same == &SameHandler<C> && s.same(s.key, key)) {
                listeners_.Remove(s.id);
                subscriptions_.erase(subscriptions_.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }

    // Calls every live subscriber, in subscription order.
    void Raise(Args... args) { listeners_.Invoke(args...); }

    // Subscriptions whose subscriber is alive.
    size_t SubscriberCount() const { return listeners_.Count(); }
    bool HasSubscribers() const { return SubscriberCount() > 0; }

private:
    // A member function pointer of any class, kept so that Unsubscribe can find it again (two
    // words with the Itanium ABI).
    struct HandlerKey {
        alignas(void*) unsigned char bytes[2 * sizeof(void*)];
    };
    struct Subscription {
        platform::ListenerId id;
        platform::Ref<platform::Object> subscriber;
        HandlerKey key;
        bool (*same)(const HandlerKey& a, const HandlerKey& b);  // typed by the handler's class
    };

    template <typename C>
    static HandlerKey MakeKey(Handler<C> handler) {
        static_assert(sizeof(Handler<C>) <= sizeof(HandlerKey) &&
                      alignof(Handler<C>) <= alignof(HandlerKey));
        static_assert(std::is_trivially_copyable_v<Handler<C>>);
        HandlerKey key{};
        std::memcpy(key.bytes, &handler, sizeof(handler));
        return key;
    }
    template <typename C>
    static bool SameHandler(const HandlerKey& a, const HandlerKey& b) {
        Handler<C> x;
        Handler<C> y;
        std::memcpy(&x, a.bytes, sizeof(x));
        std::memcpy(&y, b.bytes, sizeof(y));
        return x == y;
    }
    void DropDead() {
        std::erase_if(subscriptions_,
                      [](const Subscription& s) { return !s.subscriber.IsAlive(); });
    }

    platform::ListenerList<Args...> listeners_;
    std::vector<Subscription> subscriptions_;  // for Unsubscribe, in subscription order
};

}  // namespace game
