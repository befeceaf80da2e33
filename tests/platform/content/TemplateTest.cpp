/*
 * Checks how templates are loaded, shared, linked to each other and reported when something is
 * wrong, using real files in a temporary folder. A typical test writes JSON files through the rig,
 * starts a log capture, loads a scene or template, then compares both the resulting objects and
 * the exact list of logged errors. References are followed through the Holder component's fields.
 * The last test needs no world and checks only how a content folder lists its files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ContentTestSupport.h"

using namespace platform;
using namespace platform::content_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

namespace {

// Objects and components draw their ids from one set of numbers: 1 is the root, 2 its Counter and
// 3 the child Brim. Other tests refer to these ids, so changing them here breaks those references.
constexpr std::string_view kHat = R"({"format": 1, "objects": [
  {"id": 1, "name": "Hat", "components": [{"id": 2, "class": "Counter", "fields": {"count": 5}}],
   "children": [{"id": 3, "name": "Brim"}]}]})";

// A scene or template file whose one object `name` has a Holder referring to `reference`.
std::string FileWithHolder(std::string_view name, std::string_view reference) {
    // The name lands inside a JSON string and must need no escaping. The reference is pasted in as
    // raw JSON, so it has to be a complete value such as {"template": "B"}.
    return std::string(R"({"format": 1, "objects": [{"id": 1, "name": ")") + std::string(name) +
           R"(", "components": [{"id": 2, "class": "Holder", "fields": {"target": )" +
           std::string(reference) + "}}]}]}";
}

// A null object gives null, so a failed lookup shows up as a failed expectation. Any other object
// passed in must have a Holder.
GameObject* TargetOf(const GameObject* object) {
    return object ? object->GetComponent<Holder>()->target.Get() : nullptr;
}

TEST(Templates, AreLoadedOnceAndShared) {
    ContentRig rig;
    rig.content.Template("Items/hat", kHat);
    rig.content.Scene("First", FileWithHolder("One", R"({"template": "Items/hat"})"));
    rig.content.Scene("Second", FileWithHolder("Two", R"({"template": "Items/hat"})"));
    LogCapture log;
    ASSERT_TRUE(rig.loader.LoadScene("First"));
    // The file is not read again: a broken copy on disk changes nothing from now on.
    rig.content.Template("Items/hat", "{ broken");
    ASSERT_TRUE(rig.loader.LoadScene("Second"));
    EXPECT_THAT(log.Errors(), IsEmpty());

    // Asserted rather than expected, because front() on the next line needs a non-empty list.
    ASSERT_THAT(rig.world.Templates(), SizeIs(1));
    GameObject* hat = rig.world.Templates().front();
    EXPECT_EQ(hat->GetName(), "Hat");
    EXPECT_EQ(TargetOf(rig.Root("One")), hat);
    EXPECT_EQ(TargetOf(rig.Root("Two")), hat);
    EXPECT_EQ(rig.loader.LoadTemplate("Items/hat").Get(), hat);

    // A template is kept out of the scene, and copies carry its saved fields.
    EXPECT_EQ(rig.world.Find("Hat"), nullptr);
    // The count of 5 comes from the file, while a new Counter starts at 0, so this shows that
    // field values are copied too.
    GameObject& copy = rig.world.Instantiate(*hat);
    EXPECT_EQ(copy.GetName(), "Hat(Clone)");
    EXPECT_EQ(copy.GetComponent<Counter>()->count, 5);
}

// A points to B and B back to A, so loading A alone has to bring in both, and the way back must
// end at the same A instead of a second one. B is never requested directly, yet the final count of
// 3 includes it beside A and Self.
TEST(Templates, ReferToEachOtherAndToThemselves) {
    ContentRig rig;
    rig.content.Template("A", FileWithHolder("RootA", R"({"template": "B"})"));
    rig.content.Template("B", FileWithHolder("RootB", R"({"template": "A"})"));
    rig.content.Template("Self", FileWithHolder("RootSelf", R"({"template": "Self"})"));
    LogCapture log;
    GameObject* a = rig.loader.LoadTemplate("A").Get();
    GameObject* self = rig.loader.LoadTemplate("Self").Get();
    EXPECT_THAT(log.Errors(), IsEmpty());
    ASSERT_NE(a, nullptr);
    GameObject* b = TargetOf(a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetName(), "RootB");
    EXPECT_TRUE(b->IsTemplate());
    EXPECT_EQ(TargetOf(b), a);
    EXPECT_EQ(TargetOf(self), self);
    EXPECT_THAT(rig.world.Templates(), SizeIs(3));
    // A copy's reference to its own root points at the copy.
    GameObject& copy = rig.world.Instantiate(*self);
    EXPECT_EQ(TargetOf(&copy), &copy);
}

// A "ref" picks something inside the template by id: 3 is the child, 1 the root and 2 the Counter
// component. Id 99 does not exist, which costs one error and leaves only that field empty; the
// other references in the same component still resolve.
TEST(Templates, ObjectsInsideAreFoundById) {
    ContentRig rig;
    rig.content.Template("Items/hat", kHat);
    rig.content.Scene("Main", R"({"format": 1, "objects": [{"id": 1, "name": "A", "components": [
        {"id": 2, "class": "Holder", "fields": {
           "targets": [{"template": "Items/hat", "ref": 3}, {"template": "Items/hat", "ref": 1}],
           "counter": {"template": "Items/hat", "ref": 2},
           "target": {"template": "Items/hat", "ref": 99}}}]}]})");
    LogCapture log;
    ASSERT_TRUE(rig.loader.LoadScene("Main"));
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(
            R"(Scenes/Main.json: object "A" (id 1), component Holder (id 2), field "target": template "Items/hat" has no id 99; the field stays empty)"));
    GameObject* hat = rig.loader.LoadTemplate("Items/hat").Get();
    const Holder* h = rig.Root("A")->GetComponent<Holder>();
    ASSERT_THAT(h->targets, SizeIs(2));
    EXPECT_EQ(h->targets[0].Get(), hat->GetChild(0));
    EXPECT_EQ(h->targets[1].Get(), hat);
    EXPECT_EQ(h->counter.Get(), hat->GetComponent<Counter>());
}

TEST(Templates, ABrokenTemplateIsReportedOnceAndEachReferenceOnce) {
    ContentRig rig;
    // The stray brace is the 14th character of the second line, counting the leading space, which
    // is where the expected position 2:14 comes from.
    rig.content.Template("Broken", "{\"format\": 1,\n \"objects\": [}");
    rig.content.Scene("Main", R"({"format": 1, "objects": [
        {"id": 1, "name": "A", "components": [{"class": "Holder", "fields": {"target": {"template": "Broken"}}}]},
        {"id": 2, "name": "B", "components": [{"class": "Holder", "fields": {"target": {"template": "Broken"}}}]}]})");
    LogCapture log;
    ASSERT_TRUE(rig.loader.LoadScene("Main"));
    // ElementsAre fixes both number and order: one error for the file itself, then one for each
    // object that refers to it. The scene still loads, and both objects exist afterwards.
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(
            StartsWith("Templates/Broken.json:2:14: broken JSON"),
            HasSubstr(
                R"(object "A" (id 1), component Holder, field "target": template "Broken" could not be read)"),
            HasSubstr(
                R"(object "B" (id 2), component Holder, field "target": template "Broken" could not be read)")));
    EXPECT_NE(rig.Root("A"), nullptr);
    EXPECT_NE(rig.Root("B"), nullptr);
}

// Extra roots are tolerated: the first of the three is kept and the other 2 are reported. An empty
// list makes the load fail with two errors, one about the file and one about the request, and adds
// no template to the world.
TEST(Templates, HoldOneRootObject) {
    ContentRig rig;
    rig.content.Template(
        "Two",
        R"({"format": 1, "objects": [{"name": "First"}, {"name": "Second"}, {"name": "Third"}]})");
    rig.content.Template("None", R"({"format": 1, "objects": []})");
    LogCapture log;
    GameObject* two = rig.loader.LoadTemplate("Two").Get();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetName(), "First");
    EXPECT_FALSE(rig.loader.LoadTemplate("None"));
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(
            HasSubstr(
                "Templates/Two.json: a template file holds one root object; the other 2 entries"),
            "Templates/None.json: the template has no object; add its root object to \"objects\"",
            R"(Cannot load template "None": template "None" is empty)"));
    EXPECT_THAT(rig.world.Templates(), SizeIs(1));
}

// The files T0 to T39 each refer to the next, and doubled braces in the format string produce
// single ones. The chain is cut at the limit of 32 levels, well before T39 with its reference to
// the unwritten T40, so the depth error is the only one expected.
TEST(Templates, AnEndlessChainIsCut) {
    ContentRig rig;
    for (int i = 0; i < 40; ++i) {
        rig.content.Template(
            fmt::format("T{}", i),
            FileWithHolder(fmt::format("R{}", i), fmt::format(R"({{"template": "T{}"}})", i + 1)));
    }
    LogCapture log;
    ASSERT_TRUE(rig.loader.LoadTemplate("T0"));
    EXPECT_THAT(log.Errors(),
                ElementsAre(HasSubstr("templates refer to templates more than 32 levels deep")));
}

TEST(Templates, ADestroyedTemplateIsReadAgainWhenNeeded) {
    ContentRig rig;
    rig.content.Template("Items/hat", kHat);
    Ref<GameObject> first = rig.loader.LoadTemplate("Items/hat");
    ASSERT_TRUE(first);
    rig.world.Destroy(*first);
    // The world is stepped between the destruction and the second load. The later count of 1 shows
    // that the destroyed template is no longer listed beside its replacement.
    rig.world.Step();
    Ref<GameObject> second = rig.loader.LoadTemplate("Items/hat");
    ASSERT_TRUE(second);
    EXPECT_FALSE(first == second);
    EXPECT_THAT(rig.world.Templates(), SizeIs(1));
}

// Each failed load gives an empty reference and exactly one error, whether the file is absent or
// the key itself is not acceptable.
TEST(Templates, MissingOnesAreOneLine) {
    ContentRig rig;
    LogCapture log;
    EXPECT_FALSE(rig.loader.LoadTemplate("Dolls/none"));
    EXPECT_FALSE(rig.loader.LoadTemplate("/abs"));
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(
            R"(Cannot load template "Dolls/none": there is no template "Dolls/none" (no file Templates/Dolls/none.json); check the key)",
            HasSubstr("the key is an absolute path")));
}

// Names keep their subfolders but lose the top folder and the extension. Main is written first yet
// listed after Levels/Two, and the .txt file is left out.
TEST(ContentFolder, ListsScenesAndTemplates) {
    TempContent content;
    content.Scene("Main", "{}");
    content.Scene("Levels/Two", "{}");
    content.Template("Items/Hair/hair_01", "{}");
    content.Template("Dolls/doll", "{}");
    content.Write("Templates/readme.txt", "");
    ContentFolder folder(content.Path());
    EXPECT_THAT(folder.SceneNames(), ElementsAre("Levels/Two", "Main"));
    EXPECT_THAT(folder.TemplateKeys(), ElementsAre("Dolls/doll", "Items/Hair/hair_01"));
}

}  // namespace
