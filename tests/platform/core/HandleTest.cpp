/*
 * Checks that a reference finds its object while it lives and turns up empty from Destroy on, even
 * when the slot or the memory address is used again. What tells two references apart is the slot
 * index, the slot's generation and the world they belong to, and the tests vary these in turn.
 * Several of them first assert that the confusing coincidence really happened, since otherwise the
 * checks after it would prove nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unordered_set>

#include "Recorder.h"

using namespace platform;
using platform::testing::Recorder;

namespace {

// Another component class, to narrow and widen references between classes.
class Badge : public Component {
public:
    static void Reflect(ClassBuilder<Badge>& c) { c.Name("Badge").Base<Component>(); }
};

}  // namespace

TEST(Handles, ReferenceIsAbsentFromDestroyOnAndAfterItsSlotIsReused) {
    World world;
    GameObject& old = world.CreateObject("old");
    Ref<GameObject> ref(&old);
    // Copied now, because the step below releases the object.
    const Handle oldHandle = old.GetHandle();
    ASSERT_EQ(ref.Get(), &old);

    world.Destroy(old);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(ref);
    world.Step();  // releases the object and frees its slot
    EXPECT_EQ(ref.Get(), nullptr);

    GameObject& reborn = world.CreateObject("reborn");
    ASSERT_EQ(reborn.GetHandle().index, oldHandle.index) << "the freed slot is taken again";
    EXPECT_NE(reborn.GetHandle().generation, oldHandle.generation);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_NE(ref, Ref<GameObject>(&reborn));
    EXPECT_EQ(Ref<GameObject>(&reborn).Get(), &reborn);
}

TEST(Handles, EqualityIsIdentity) {
    World world;
    GameObject& a = world.CreateObject("twin");
    GameObject& b = world.CreateObject("twin");
    Ref<GameObject> refA(&a);

    EXPECT_EQ(refA, Ref<GameObject>(&a));
    EXPECT_NE(refA, Ref<GameObject>(&b)) << "same name, different objects";
    EXPECT_NE(refA, Ref<GameObject>());
    EXPECT_EQ(Ref<GameObject>(), Ref<GameObject>(nullptr));

    world.Destroy(a);
    // No step has run since Destroy, so the object can still be asked for its handle.
    EXPECT_EQ(refA, Ref<GameObject>::FromHandle(&world.Registry(), a.GetHandle()))
        << "two references to the same destroyed object still name the same object";
    EXPECT_TRUE(refA == nullptr);

    // The dead refA must still hash and compare as before: given twice, it counts once, and with b
    // that makes 2.
    std::unordered_set<Ref<GameObject>> set = {refA, Ref<GameObject>(&b), refA};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Handles, ObjectsOfDifferentWorldsAreNeverEqual) {
    // The first object of each world sits in the same slot with the same generation.
    World one;
    World two;
    GameObject& inOne = one.CreateObject("first");
    GameObject& inTwo = two.CreateObject("first");
    ASSERT_EQ(inOne.GetHandle(), inTwo.GetHandle());
    EXPECT_NE(Ref<GameObject>(&inOne), Ref<GameObject>(&inTwo));
}

TEST(Handles, AReferenceIntoAWorldThatIsGoneStaysAbsentInANewWorldAtTheSameAddress) {
    // Kept process-wide, as a static instance field would be.
    static Ref<GameObject> kept;
    // Raw storage, aligned for World, lets the second world be built at the same address as the
    // first. The destructors have to be called by hand, as the end of the array would not run
    // them.
    alignas(World) unsigned char storage[sizeof(World)];
    World* first = new (storage) World();
    kept = Ref<GameObject>(&first->CreateObject("first"));  // slot 0, generation 1
    ASSERT_TRUE(kept);
    first->~World();
    EXPECT_FALSE(kept);
    EXPECT_EQ(kept.GetRegistry(), nullptr);

    World* second = new (storage) World();  // the same address, the same first slot
    GameObject& stranger = second->CreateObject("second");
    ASSERT_EQ(stranger.GetHandle(), kept.GetHandle());
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_NE(kept, Ref<GameObject>(&stranger));
    EXPECT_FALSE(kept.IsOf(second->Registry()));
    EXPECT_TRUE(Ref<GameObject>(&stranger).IsOf(second->Registry()));
    second->~World();
    // The static outlives the test, so it is emptied here.
    kept = nullptr;
}

// Widening to the base needs no cast; narrowing goes through RefCast, which gives an empty
// reference for the wrong class. Destroying a component empties the references to it at once,
// whatever their type.
TEST(Handles, ReferenceToAComponent) {
    World world;
    GameObject& object = world.CreateObject("o");
    Recorder& recorder = object.AddComponent<Recorder>();
    Badge& badge = object.AddComponent<Badge>();
    Ref<Recorder> ref(&recorder);

    Ref<Component> widened = ref;
    EXPECT_EQ(widened.Get(), &recorder);
    EXPECT_EQ(RefCast<Recorder>(widened), ref);
    EXPECT_FALSE(RefCast<Badge>(widened)) << "a Recorder is not a Badge";
    EXPECT_EQ(RefCast<Badge>(Ref<Component>(&badge)).Get(), &badge);

    world.Destroy(recorder);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(widened);
    EXPECT_TRUE(Ref<Badge>(&badge)) << "the other component lives on";
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);

    Ref<Badge> badgeRef(&badge);
    world.Destroy(object);
    EXPECT_FALSE(badgeRef) << "destroying the object takes its components with it";
}
