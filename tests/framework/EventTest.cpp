/*
 * Checks an event that calls member functions of components in subscription order, and how its
 * list behaves when subscribers leave, are destroyed or change the list during a raise. The
 * listeners append to one shared log, so comparing that log shows both who was called and in which
 * order. Subscribers belong to a World, and destroying them there, without unsubscribing, has to
 * be enough for the event to pass them over.
 */
#include "framework/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace {

using game::Event;
using platform::ClassBuilder;
using platform::Component;
using platform::World;
using ::testing::ElementsAre;

// Everything the listeners hear, from every listener, in order.
std::vector<std::string> heard;

// A subscriber with plain handlers and with handlers that alter the list or the world while a
// raise is under way. The latter write their log line before they act and dereference other, which
// a test must set before raising.
class Listener : public Component {
public:
    std::string label;
    Event<int>* event = nullptr;  // for the handlers that change the list they are called by
    Listener* other = nullptr;

    void Hear(int value) { heard.push_back(label + " " + std::to_string(value)); }
    void HearToo(int value) { heard.push_back(label + " too " + std::to_string(value)); }
    void UnsubscribeOther(int value) {
        heard.push_back(label + " removes " + other->label);
        event->Unsubscribe(*other, &Listener::Hear);
        (void)value;
    }
    void SubscribeOther(int value) {
        heard.push_back(label + " adds " + other->label);
        event->Subscribe(*other, &Listener::Hear);
        (void)value;
    }
    void DestroyOther(int value) {
        heard.push_back(label + " destroys " + other->label);
        // Leaves the subscription in place on purpose: the event itself has to notice that its
        // subscriber is gone.
        GetWorld().Destroy(other->GetGameObject());
        (void)value;
    }

    static void Reflect(ClassBuilder<Listener>& c) { c.Name("Listener").Base<Component>(); }
};

// A listener whose handler is declared by its base class.
class LoudListener : public Listener {
public:
    static void Reflect(ClassBuilder<LoudListener>& c) { c.Name("LoudListener").Base<Listener>(); }
};

class EventTest : public ::testing::Test {
protected:
    // The log is a global shared by the tests, so it is emptied before each one.
    EventTest() { heard.clear(); }

    Listener& Make(const std::string& label) {
        Listener& l = world.CreateObject(label).AddComponent<Listener>();
        l.label = label;
        l.event = &event;
        return l;
    }

    // Declared before the event, so the event is destroyed first, while the world still exists.
    World world;
    Event<int> event;
};

TEST_F(EventTest, CallsSubscribersInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    // b subscribes first although a was created first, so the expected order can only come from
    // the subscriptions.
    event.Subscribe(b, &Listener::Hear);
    event.Subscribe(a, &Listener::Hear);
    event.Subscribe(b, &Listener::Hear);
    event.Raise(1);
    EXPECT_THAT(heard, ElementsAre("b 1", "a 1", "b 1"));
    EXPECT_EQ(event.SubscriberCount(), 3u);
}

TEST_F(EventTest, UnsubscribeRemovesTheSubscriptionOfThatObjectAndMethodAddedLast) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Subscribe(a, &Listener::Hear);
    event.Subscribe(b, &Listener::Hear);
    event.Subscribe(a, &Listener::HearToo);
    event.Subscribe(a, &Listener::Hear);
    // The list is a.Hear, b.Hear, a.HearToo, a.Hear. Dropping the last entry leaves "a 2", "b 2",
    // "a too 2"; dropping the first match instead would move "a 2" to the end.
    event.Unsubscribe(a, &Listener::Hear);
    event.Raise(2);
    EXPECT_THAT(heard, ElementsAre("a 2", "b 2", "a too 2"));

    // Neither another object with the same method nor another method of the same object is
    // the same handler; a handler that is not subscribed changes nothing.
    heard.clear();
    Listener& c = Make("c");
    event.Unsubscribe(c, &Listener::Hear);
    event.Unsubscribe(b, &Listener::HearToo);
    event.Raise(3);
    EXPECT_THAT(heard, ElementsAre("a 3", "b 3", "a too 3"));
}

TEST_F(EventTest, AHandlerDeclaredByABaseClassIsFoundAgainByUnsubscribe) {
    LoudListener& loud = world.CreateObject("loud").AddComponent<LoudListener>();
    loud.label = "loud";
    event.Subscribe(loud, &LoudListener::Hear);  // &Listener::Hear: the base's member
    event.Raise(4);
    // Both spellings name a member of type void (Listener::*)(int), so the handler must compare
    // equal although it was subscribed through the derived class.
    event.Unsubscribe(loud, &Listener::Hear);
    event.Raise(5);
    EXPECT_THAT(heard, ElementsAre("loud 4"));
}

TEST_F(EventTest, ADestroyedSubscriberIsSkippedAndDropped) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Subscribe(a, &Listener::Hear);
    event.Subscribe(b, &Listener::Hear);
    world.Destroy(a.GetGameObject());  // absent at once, freed at the end of the frame
    // The count already leaves out the destroyed subscriber, before the frame ends and its memory
    // is released. The raise after Step() then shows that the freed object is not touched.
    EXPECT_EQ(event.SubscriberCount(), 1u);
    event.Raise(6);
    world.Step();
    event.Raise(7);
    EXPECT_THAT(heard, ElementsAre("b 6", "b 7"));

    // Destroys just the component this time, while its object stays alive.
    world.Destroy(b);
    EXPECT_FALSE(event.HasSubscribers());
    event.Raise(8);
    EXPECT_THAT(heard, ElementsAre("b 6", "b 7"));
}

TEST_F(EventTest, ChangesMadeWhileRaisingApplyFromTheNextSubscriberOnAndAddsFromTheNextRaise) {
    Listener& first = Make("first");
    Listener& second = Make("second");
    Listener& third = Make("third");
    Listener& late = Make("late");
    first.other = &second;
    third.other = &late;
    event.Subscribe(first, &Listener::UnsubscribeOther);
    event.Subscribe(second, &Listener::Hear);
    event.Subscribe(third, &Listener::SubscribeOther);
    // The first handler removes "second" before its turn, so it stays silent in this same raise.
    // The third adds "late", which is not called until the next raise.
    event.Raise(1);
    EXPECT_THAT(heard, ElementsAre("first removes second", "third adds late"));

    heard.clear();
    // With both list-changing handlers gone, the second raise shows what the first one left
    // behind: "late" alone.
    event.Unsubscribe(first, &Listener::UnsubscribeOther);
    event.Unsubscribe(third, &Listener::SubscribeOther);
    event.Raise(2);
    EXPECT_THAT(heard, ElementsAre("late 2"));
}

TEST_F(EventTest, ASubscriberDestroyedByAnEarlierOneIsNotCalled) {
    Listener& killer = Make("killer");
    Listener& victim = Make("victim");
    killer.other = &victim;
    event.Subscribe(killer, &Listener::DestroyOther);
    event.Subscribe(victim, &Listener::Hear);
    event.Raise(9);
    EXPECT_THAT(heard, ElementsAre("killer destroys victim"));
    world.Step();
}

class Counter : public Component {
public:
    int calls = 0;
    void Count() { ++calls; }
    static void Reflect(ClassBuilder<Counter>& c) { c.Name("Counter").Base<Component>(); }
};

TEST(EventWithoutArgumentsTest, RaisesToItsSubscribers) {
    World world;
    Counter& counter = world.CreateObject("counter").AddComponent<Counter>();
    Event<> event;
    // A raise is not stored for later subscribers, so this one does not count towards the two
    // calls expected below.
    event.Raise();  // nobody listens: nothing happens
    event.Subscribe(counter, &Counter::Count);
    event.Raise();
    event.Raise();
    EXPECT_EQ(counter.calls, 2);
}

}  // namespace
