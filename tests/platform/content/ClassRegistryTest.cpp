/*
 * Checks lookup by name in a class registry: registering a class brings in its base, and a name
 * can belong to only one class.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTestSupport.h"

using namespace platform;
using namespace platform::content_test;
using ::testing::ElementsAre;

namespace {

TEST(ClassRegistry, FindsRegisteredClassesAndTheirBasesByName) {
    ClassRegistry registry;
    registry.Register<Holder>();
    EXPECT_EQ(registry.Find("Holder"), &ClassOf<Holder>());
    EXPECT_EQ(registry.Find("Component"), &ClassOf<Component>());
    // Counter is a reflected class but was not registered here, so its name is unknown. The next
    // check shows that upper and lower case matter.
    EXPECT_EQ(registry.Find("Counter"), nullptr);
    EXPECT_EQ(registry.Find("holder"), nullptr);
}

TEST(ClassRegistry, KnowsTheCoreAndAssetClasses) {
    ClassRegistry registry;
    RegisterCoreClasses(registry);
    RegisterAssetsClasses(registry);
    std::vector<std::string> names;
    for (const ClassInfo* cls : registry.All()) {
        names.push_back(cls->name);
    }
    // ElementsAre also compares the order, so All() has to list the classes alphabetically, with
    // nothing extra.
    EXPECT_THAT(names, ElementsAre("Asset", "Component", "GameObject", "Sprite", "Texture"));
    EXPECT_EQ(registry.Find("Sprite"), &ClassOf<Sprite>());
}

namespace other {
// A second class that claims a registered name.
class Counter : public Component {
public:
    static void Reflect(ClassBuilder<Counter>& c) { c.Name("Counter").Base<Component>(); }
};
}  // namespace other

TEST(ClassRegistryDeathTest, TwoClassesWithOneNameStopTheProgram) {
    ClassRegistry registry;
    registry.Register<content_test::Counter>();
    registry.Register<content_test::Counter>();  // the same class again is fine
    // The statement runs in a child process, so the stop it causes does not end the test program.
    EXPECT_DEATH(registry.Register<other::Counter>(), "two reflected classes share one name");
}

}  // namespace
