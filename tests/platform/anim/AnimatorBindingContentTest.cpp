/*
 * Reads and writes an Animator's list of bindings as JSON through the field's reflection entry,
 * the way scene content reaches it. Each test takes the "bindings" field, finds its address in an
 * animator and calls the field's fromJson or toJson with a fake context. That context turns ids
 * into objects and back and collects the errors, so the tests can check the values read and also
 * the exact complaints. Bad members are reported and leave their defaults in place, while the rest
 * of the list is still read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

using namespace platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Resolves {"id": N} to the N-th object it was given and records reported errors.
class FakeContext : public ReferenceContext {
public:
    // The objects are not owned; they belong to the test's World, which is declared first and so
    // outlives the context.
    explicit FakeContext(std::vector<Object*> objects) : objects_(std::move(objects)) {}
    // The id is the index in the list given. An index past the end resolves to null, while a value
    // without "id" throws.
    Object* ResolveJson(const nlohmann::json& value, const ClassInfo&) override {
        size_t id = value.at("id").get<size_t>();
        return id < objects_.size() ? objects_[id] : nullptr;
    }
    // The reverse of ResolveJson, found by address: the first object becomes {"id": 0}, and null
    // or an object not in the list becomes JSON null.
    nlohmann::json DescribeReference(const Object* object) override {
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (objects_[i] == object) {
                return {{"id", i}};
            }
        }
        return nullptr;
    }
    void ReportFieldError(const std::string& what) override { errors.push_back(what); }
    std::vector<std::string> errors;

private:
    std::vector<Object*> objects_;
};

const FieldInfo& BindingsField() {
    const FieldInfo* field = ClassOf<Animator>().FindField("bindings");
    EXPECT_NE(field, nullptr);
    return *field;
}

TEST(AnimatorBindingContent, ReadsEveryMember) {
    World world;
    GameObject& target = world.CreateObject("glow");
    auto& animator = world.CreateObject("card").AddComponent<Animator>();
    FakeContext refs({&target});
    const auto json = nlohmann::json::parse(R"([
        {"flag": "Opened", "property": "position", "target": {"id": 0},
         "whenTrue": [1, 2, 3], "whenFalse": [0, 0, 0, 0], "duration": 0.25},
        {"flag": "portret", "property": "active", "whenTrue": true, "whenFalse": false},
        {"flag": "camSize", "property": "zoom", "whenTrue": [2], "whenFalse": [1]}
    ])");
    ASSERT_TRUE(BindingsField().ops->fromJson(BindingsField().AddressIn(animator), json, refs));
    EXPECT_THAT(refs.errors, ::testing::IsEmpty());
    ASSERT_EQ(animator.bindings.size(), 3u);
    const AnimatorBinding& a = animator.bindings[0];
    EXPECT_EQ(a.flag, "Opened");
    EXPECT_EQ(a.property, AnimatedProperty::Position);
    EXPECT_EQ(a.target.Get(), &target);
    EXPECT_EQ(a.whenTrue, glm::vec4(1, 2, 3, 1));  // missing components are 1
    EXPECT_EQ(a.whenFalse, glm::vec4(0));
    EXPECT_FLOAT_EQ(a.duration, 0.25f);
    const AnimatorBinding& b = animator.bindings[1];
    EXPECT_EQ(b.property, AnimatedProperty::Active);
    EXPECT_EQ(b.target.Get(), nullptr);
    // A flag is kept in the same vector as the other values, in x: true is 1 and false is 0.
    EXPECT_EQ(b.whenTrue.x, 1.0f);
    EXPECT_EQ(b.whenFalse.x, 0.0f);
    // This binding names neither a target nor a duration, so the reference stays null and the
    // duration 0.
    EXPECT_EQ(b.duration, 0.0f);
    EXPECT_EQ(animator.bindings[2].property, AnimatedProperty::Zoom);
    EXPECT_EQ(animator.bindings[2].whenTrue.x, 2.0f);
}

TEST(AnimatorBindingContent, WritesWhatItReads) {
    World world;
    GameObject& target = world.CreateObject("glow");
    auto& animator = world.CreateObject("card").AddComponent<Animator>();
    animator.bindings.push_back({"Opened",
                                 AnimatedProperty::Color,
                                 Ref<GameObject>(&target),
                                 {0, 0, 1, 0.5f},
                                 {1, 1, 1, 1},
                                 0.5f});
    FakeContext refs({&target});
    const nlohmann::json written =
        BindingsField().ops->toJson(BindingsField().AddressIn(animator), refs);
    EXPECT_EQ(written[0]["property"], "color");
    EXPECT_EQ(written[0]["target"], nlohmann::json({{"id", 0}}));

    // Reading into a second animator with the same context lets id 0 lead back to the same object,
    // so the references can be compared directly.
    auto& reread = world.CreateObject("copy").AddComponent<Animator>();
    ASSERT_TRUE(BindingsField().ops->fromJson(BindingsField().AddressIn(reread), written, refs));
    ASSERT_EQ(reread.bindings.size(), 1u);
    EXPECT_EQ(reread.bindings[0].target, animator.bindings[0].target);
    EXPECT_EQ(reread.bindings[0].whenTrue, animator.bindings[0].whenTrue);
    EXPECT_EQ(reread.bindings[0].property, AnimatedProperty::Color);
}

TEST(AnimatorBindingContent, ReportsBadMembersAndKeepsDefaults) {
    World world;
    auto& animator = world.CreateObject("card").AddComponent<Animator>();
    FakeContext refs({});
    const auto json = nlohmann::json::parse(R"([
        {"flag": "Opened", "property": "rotation", "whenTrue": "big", "speed": 2,
         "duration": "long"},
        {"property": "scale"}
    ])");
    // Reading succeeds although members are wrong: the problems are reported one by one and both
    // elements are kept.
    ASSERT_TRUE(BindingsField().ops->fromJson(BindingsField().AddressIn(animator), json, refs));
    // Errors come in the order of the member names, because nlohmann::json keeps object keys
    // sorted, not as written in the text. The missing flag belongs to the second element and so
    // comes last.
    EXPECT_THAT(refs.errors,
                ElementsAre(HasSubstr("\"duration\""), HasSubstr("\"property\" must be one of"),
                            HasSubstr("unknown member \"speed\""), HasSubstr("\"whenTrue\""),
                            HasSubstr("no \"flag\"")));
    ASSERT_EQ(animator.bindings.size(), 2u);
    // "rotation" is no known property, so the binding keeps its default, Scale; in the same way
    // "big" leaves whenTrue at all ones.
    EXPECT_EQ(animator.bindings[0].property, AnimatedProperty::Scale);
    EXPECT_EQ(animator.bindings[0].whenTrue, glm::vec4(1));
    // Clears the five errors from above so that the next check sees only its own.
    refs.errors.clear();
    // A number in place of an object is reported with its index in the list.
    BindingsField().ops->fromJson(BindingsField().AddressIn(animator), nlohmann::json::parse("[3]"),
                                  refs);
    EXPECT_THAT(refs.errors, ElementsAre(HasSubstr("element 0")));
}

}  // namespace
