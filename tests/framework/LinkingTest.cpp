#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CheckedComponent.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

using game::AutoLink;
using game::CheckedComponent;
using platform::ClassBuilder;
using platform::Component;
using platform::GameObject;
using platform::LogCapture;
using platform::Ref;
using platform::World;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Camera : public Component {
public:
    static void Reflect(ClassBuilder<Camera>& c) { c.Name("Camera").Base<Component>(); }
};
class SpecialCamera : public Camera {
public:
    static void Reflect(ClassBuilder<SpecialCamera>& c) { c.Name("SpecialCamera").Base<Camera>(); }
};
class Light : public Component {
public:
    static void Reflect(ClassBuilder<Light>& c) { c.Name("Light").Base<Component>(); }
};

// Requires cameras; its AutoLink fields of other kinds must be left alone. The fields are
// declared private, as AutoLink fields usually are; the test reads them through C++.
class CameraUser : public CheckedComponent {
public:
    Ref<Camera> camera;
    std::vector<Ref<Camera>> cameras;
    Ref<Light> light;
    Ref<SpecialCamera> special;
    int32_t notAutoLinked = 1;

    static void Reflect(ClassBuilder<CameraUser>& c) {
        c.Name("CameraUser").Base<CheckedComponent>().Requires<Camera>();
        c.Field<&CameraUser::camera>("camera").Private().Mark<AutoLink>();
        c.Field<&CameraUser::cameras>("cameras").Private().Mark<AutoLink>();
        c.Field<&CameraUser::light>("light").Private().Mark<AutoLink>();
        c.Field<&CameraUser::special>("special").Private().Mark<AutoLink>();
        c.Field<&CameraUser::notAutoLinked>("notAutoLinked");
    }
};

// Two levels: a base class requiring a camera, a derived one requiring a light.
class BaseUser : public CheckedComponent {
public:
    Ref<Camera> BaseCamera() const { return baseCamera; }
    Ref<Light> BaseLight() const { return baseLight; }
    Ref<Light> SharedLight() const { return sharedLight; }

    static void Reflect(ClassBuilder<BaseUser>& c) {
        c.Name("BaseUser").Base<CheckedComponent>().Requires<Camera>();
        c.Field<&BaseUser::baseCamera>("baseCamera").Private().Mark<AutoLink>();
        c.Field<&BaseUser::baseLight>("baseLight").Private().Mark<AutoLink>();
        c.Field<&BaseUser::sharedLight>("sharedLight").Protected().Mark<AutoLink>();
    }

protected:
    Ref<Light> sharedLight;

private:
    Ref<Camera> baseCamera;
    Ref<Light> baseLight;
};
class DerivedUser : public BaseUser {
public:
    static void Reflect(ClassBuilder<DerivedUser>& c) {
        c.Name("DerivedUser").Base<BaseUser>().Requires<Light>();
    }
};

std::string MissingLine(const std::string& kind, const std::string& location) {
    return "Component " + kind + " is required by " + location + " but the component is missing";
}

TEST(Linking, FillsAutoLinkFieldsOfExactlyTheRequiredKinds) {
    World world;
    GameObject& elsewhere = world.CreateObject("Elsewhere");
    auto& otherLight = elsewhere.AddComponent<Light>();
    GameObject& object = world.CreateDetached("Screen");
    auto& special = object.AddComponent<SpecialCamera>();
    object.AddComponent<Light>();
    auto& plain = object.AddComponent<Camera>();
    auto& user = object.AddComponent<CameraUser>();
    user.light = Ref<Light>(&otherLight);
    LogCapture log;

    world.Spawn(object);

    // A component of a derived kind serves a required kind...
    EXPECT_EQ(user.camera.Get(), &special);
    EXPECT_THAT(user.cameras, ElementsAre(Ref<Camera>(&special), Ref<Camera>(&plain)));
    // ...but a field of a kind not named in the declarations is untouched, even a kind
    // derived from a named one.
    EXPECT_EQ(user.light.Get(), &otherLight);
    EXPECT_EQ(user.special.Get(), nullptr);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST(Linking, AMissingRequiredComponentEmptiesTheFieldsAndIsReported) {
    World world;
    auto& foreign = world.CreateObject("Elsewhere").AddComponent<Camera>();
    GameObject& object = world.CreateDetached("Screen");
    auto& user = object.AddComponent<CameraUser>();
    user.camera = Ref<Camera>(&foreign);
    user.cameras = {Ref<Camera>(&foreign)};
    LogCapture log;

    world.Spawn(object);

    EXPECT_EQ(user.camera.Get(), nullptr);
    EXPECT_THAT(user.cameras, IsEmpty());
    // A line per field at each linking: the creation links, and the creation's broadcast
    // reaches the component itself, which links again.
    const std::string line = MissingLine("Camera", "CameraUser on object Screen");
    EXPECT_THAT(log.Errors(), ElementsAre(line, line, line, line));
}

TEST(Linking, RepeatsOnEveryInitialisationWhileTheChecksRunOnce) {
    World world;
    GameObject& object = world.CreateObject("Screen");
    LogCapture creation;  // the camera is missing at first
    auto& user = object.AddComponent<CameraUser>();
    user.notAutoLinked = 0;  // spoiled after creation: a repeated check would report it
    ASSERT_TRUE(user.IsInitialized());
    auto& camera = object.AddComponent<Camera>();
    LogCapture log;

    user.InitCheckedComponent();

    EXPECT_EQ(user.camera.Get(), &camera);
    EXPECT_THAT(user.cameras, ElementsAre(Ref<Camera>(&camera)));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST(Linking, EachLevelOfTheHierarchyLinksWithItsOwnDeclarations) {
    World world;
    GameObject& object = world.CreateDetached("Screen");
    auto& camera = object.AddComponent<Camera>();
    auto& light = object.AddComponent<Light>();
    auto& user = object.AddComponent<DerivedUser>();

    world.Spawn(object);

    // A private field of the base is reached at the base's own level...
    EXPECT_EQ(user.BaseCamera().Get(), &camera);
    // ...where the derived class's declaration of Light is not among the declarations.
    EXPECT_EQ(user.BaseLight().Get(), nullptr);
    // An inherited field visible to the derived class is linked with the derived declarations.
    EXPECT_EQ(user.SharedLight().Get(), &light);
}

TEST(Linking, AMissingComponentOfABaseLevelIsReportedWithTheComponentsClass) {
    World world;
    GameObject& object = world.CreateDetached("Screen");
    object.AddComponent<Light>();
    object.AddComponent<DerivedUser>();
    LogCapture log;

    world.Spawn(object);

    // Only the base level links a camera; once for the creation, once for its broadcast.
    const std::string line = MissingLine("Camera", "DerivedUser on object Screen");
    EXPECT_THAT(log.Errors(), ElementsAre(line, line));
}

TEST(Linking, RequiredComponentLookupsByClassAndByType) {
    World world;
    GameObject& object = world.CreateObject("Screen");
    auto& special = object.AddComponent<SpecialCamera>();
    auto& plain = object.AddComponent<Camera>();
    auto& user = object.AddComponent<CameraUser>();
    LogCapture log;

    EXPECT_EQ(user.GetRequiredComponent(platform::ClassOf<Camera>()), &special);
    EXPECT_EQ(user.GetRequiredComponent<Camera>(), &special);
    EXPECT_THAT(user.GetRequiredComponents<Camera>(), ElementsAre(&special, &plain));
    EXPECT_THAT(log.Errors(), IsEmpty());

    EXPECT_EQ(user.GetRequiredComponent<Light>(), nullptr);
    EXPECT_THAT(user.GetRequiredComponents<Light>(), IsEmpty());
    const std::string line = MissingLine("Light", "CameraUser on object Screen");
    EXPECT_THAT(log.Errors(), ElementsAre(line, line));
}

}  // namespace
