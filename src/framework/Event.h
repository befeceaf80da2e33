#pragma once

#include <new>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace game {

// A list of subscribers that a component raises. Each subscription is a member function of an
// engine object (a component), identified by that object and that member function, so that the
// same pair given to Unsubscribe finds it again.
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
        subscriptions.push_back(MakeSubscription(subscriber, handler));
    }

    template <typename C>
    void Unsubscribe(std::type_identity_t<C>& subscriber, Handler<C> handler) {
        const Subscription wanted = MakeSubscription(subscriber, handler);
        for (size_t i = subscriptions.size(); i-- > 0;) {
            Subscription& s = subscriptions[i];
            if (!s.removed && s.Matches(wanted)) {
                s.removed = true;
                break;
            }
        }
        Compact();
    }

    // Calls every live subscriber, in subscription order.
    void Raise(Args... args) {
        ++raising;
        // By index and up to the count at the start: a handler may subscribe (and so move the
        // list) or unsubscribe while this runs.
        const size_t count = subscriptions.size();
        for (size_t i = 0; i < count; ++i) {
            if (subscriptions[i].removed) {
                continue;
            }
            const Subscription s = subscriptions[i];
            if (platform::Object* target = s.subscriber.Get()) {
                s.call(*target, s.method, args...);
            }
        }
        --raising;
        Compact();
    }

    // Subscriptions whose subscriber is alive.
    size_t SubscriberCount() const {
        size_t n = 0;
        for (const Subscription& s : subscriptions) {
            n += (!s.removed && s.subscriber.IsAlive()) ? 1 : 0;
        }
        return n;
    }
    bool HasSubscribers() const { return SubscriberCount() > 0; }

private:
    // Room for a member function pointer of any class (two words with the Itanium ABI).
    struct MethodStorage {
        alignas(void*) unsigned char bytes[2 * sizeof(void*)];
    };

    struct Subscription {
        platform::Ref<platform::Object> subscriber;
        MethodStorage method;
        // Both typed by the subscriber's class, so calls and comparisons go through the real
        // member pointer type.
        void (*call)(platform::Object& target, const MethodStorage& method, Args... args);
        bool (*sameMethod)(const MethodStorage& a, const MethodStorage& b);
        bool removed = false;

        bool Matches(const Subscription& other) const {
            return subscriber == other.subscriber && sameMethod == other.sameMethod &&
                   sameMethod(method, other.method);
        }
    };

    template <typename C>
    static const Handler<C>& MethodOf(const MethodStorage& storage) {
        return *std::launder(reinterpret_cast<const Handler<C>*>(storage.bytes));
    }

    template <typename C>
    static Subscription MakeSubscription(C& subscriber, Handler<C> handler) {
        static_assert(std::is_base_of_v<platform::Object, C>,
                      "subscribers are engine objects, so that subscriptions die with them");
        static_assert(sizeof(Handler<C>) <= sizeof(MethodStorage) &&
                      alignof(Handler<C>) <= alignof(MethodStorage));
        static_assert(std::is_trivially_copyable_v<Handler<C>>);
        Subscription s;
        s.subscriber = platform::Ref<platform::Object>(static_cast<platform::Object*>(&subscriber));
        ::new (static_cast<void*>(s.method.bytes)) Handler<C>(handler);
        s.call = [](platform::Object& target, const MethodStorage& method, Args... args) {
            (static_cast<C&>(target).*MethodOf<C>(method))(args...);
        };
        s.sameMethod = [](const MethodStorage& a, const MethodStorage& b) {
            return MethodOf<C>(a) == MethodOf<C>(b);
        };
        return s;
    }

    void Compact() {
        if (raising == 0) {
            std::erase_if(subscriptions, [](const Subscription& s) {
                return s.removed || !s.subscriber.IsAlive();
            });
        }
    }

    std::vector<Subscription> subscriptions;
    int raising = 0;  // nesting depth of Raise: the list shrinks only outside it
};

}  // namespace game
