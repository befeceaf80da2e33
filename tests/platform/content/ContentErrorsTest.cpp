/*
 * Writes faulty scene files through a ContentRig, loads them and checks the error lines that
 * LogCapture collects. A fault inside a content file costs one line, and the rest still loads; a
 * file that is no content file at all costs one line and gives no objects. SceneWith and
 * HolderWith wrap a piece of JSON in an otherwise good scene, so that a case holds only its fault.
 * Later tests turn to names that leave the folder, very deep nesting and files damaged at random.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "ContentTestSupport.h"

using namespace platform;
using namespace platform::content_test;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

namespace {

// A scene whose first objects are `objects`, followed by a well-formed object that shows that
// loading carried on.
std::string SceneWith(std::string_view objects) {
    // The text goes in as it stands and a comma follows it, so it must hold at least one JSON
    // value. The ids 900 and 901 are taken by the survivor; cases may refer to them but must not
    // give them to objects of their own.
    return std::string(R"({"format": 1, "objects": [)") + std::string(objects) +
           R"(, {"id": 900, "name": "Survivor", "components": [{"id": 901, "class": "Counter", "fields": {"count": 9}}]}]})";
}

// An object "A" (id 1) with a Holder (id 2) whose fields are `fields`.
std::string HolderWith(std::string_view fields) {
    // The fields can refer to object A as 1, to the Holder itself as 2, and to the survivor and
    // its Counter as 900 and 901.
    return SceneWith(
        std::string(
            R"({"id": 1, "name": "A", "components": [{"id": 2, "class": "Holder", "fields": {)") +
        std::string(fields) + "}}]}");
}

struct BadContent {
    // Also becomes part of the test's name, so it must be unique in its table and made of letters
    // and digits.
    std::string name;
    std::string text;
    // A part of the one expected error line, enough to show the place and the kind of fault.
    std::string fragment;
};

// GoogleTest finds this through the type's namespace and prints the short name when a case fails,
// instead of the raw contents of the struct.
void PrintTo(const BadContent& c, std::ostream* out) {
    *out << c.name;
}

class BadContentIsOneLine : public ::testing::TestWithParam<BadContent> {};

// Each content error is exactly one error line that names the file and the place, and the
// rest of the file still loads.
TEST_P(BadContentIsOneLine, AndLoadingCarriesOn) {
    const BadContent& c = GetParam();
    ContentRig rig;
    rig.content.Scene("Bad", c.text);
    // Starts after the scene has been written, so that the list holds what the loading itself
    // reports.
    LogCapture log;
    // Faulty content does not make the load fail; callers learn of it through the log alone.
    EXPECT_TRUE(rig.loader.LoadScene("Bad"));
    // A list with one matcher also demands that there is exactly one line, so a follow-up error
    // from the same fault fails the test.
    EXPECT_THAT(log.Errors(),
                ElementsAre(AllOf(StartsWith("Scenes/Bad.json: "), HasSubstr(c.fragment))));
    // Looked up without a Step in between: the objects are there as soon as LoadScene returns.
    GameObject* survivor = rig.Root("Survivor");
    ASSERT_NE(survivor, nullptr);
    ASSERT_NE(survivor->GetComponent<Counter>(), nullptr);
    // The survivor comes after the fault in the file, so its count shows that objects, components
    // and fields were all still read.
    EXPECT_EQ(survivor->GetComponent<Counter>()->count, 9);
}

// Several numbers are picked to catch silent conversion. 3000000000 is above the 32-bit limit of
// 2147483647; -4294967296 would turn into 0 if just its low 32 bits were kept;
// 18446744073709551615 would turn into -1 as a signed 64-bit number; and 1e39 fits a double but
// not a float. The reference cases go through an id that is absent, one of the wrong kind, and one
// of the wrong class, since each has its own message.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentIsOneLine,
    ::testing::Values(
        // Components.
        BadContent{
            "UnknownClass",
            SceneWith(R"({"id": 1, "name": "A", "components": [{"id": 2, "class": "Nope"}]})"),
            R"(object "A" (id 1): unknown component class "Nope"; check the name, or register)"},
        BadContent{"NotAComponent",
                   SceneWith(R"({"id": 1, "name": "A", "components": [{"class": "Sprite"}]})"),
                   "Sprite is not a component class"},
        BadContent{
            "Abstract",
            SceneWith(R"({"id": 1, "name": "A", "components": [{"class": "AbstractPart"}]})"),
            "AbstractPart is abstract and cannot be added"},
        BadContent{"ComponentNotObject", SceneWith(R"({"id": 1, "name": "A", "components": [[]]})"),
                   "component entry 0 is an array, not an object"},
        BadContent{"ComponentWithoutClass",
                   SceneWith(R"({"id": 1, "name": "A", "components": [{"id": 2}]})"),
                   R"(component entry 0 has no "class" name)"},
        BadContent{
            "ComponentUnknownKey",
            SceneWith(
                R"({"id": 1, "name": "A", "components": [{"class": "Counter", "feilds": {}}]})"),
            R"(component Counter: unknown key "feilds")"},
        BadContent{
            "EnabledNotFlag",
            SceneWith(
                R"({"id": 1, "name": "A", "components": [{"class": "Counter", "enabled": 1}]})"),
            R"("enabled" must be true or false)"},
        BadContent{
            "FieldsNotObject",
            SceneWith(
                R"({"id": 1, "name": "A", "components": [{"class": "Counter", "fields": []}]})"),
            R"("fields" must be an object of field names and values, not an array)"},
        // Fields.
        BadContent{
            "UnknownField", HolderWith(R"("amout": 1)"),
            R"(object "A" (id 1), component Holder (id 2), field "amout": Holder has no such field; remove it or check its spelling)"},
        BadContent{"FieldNotSaved", HolderWith(R"("secret": 1)"),
                   R"(field "secret": Holder.secret is not saved in content files)"},
        BadContent{
            "WrongTypeWhole", HolderWith(R"("amount": "many")"),
            R"(field "amount": expects a whole number, not a text; the field keeps its default)"},
        BadContent{"WrongTypeNumber", HolderWith(R"("speed": true)"),
                   R"(field "speed": expects a number, not true/false)"},
        BadContent{"WrongTypeRecord", HolderWith(R"("offset": [1, "x"])"),
                   R"(field "offset": expects a record)"},
        BadContent{"WrongTypeMethodCall", HolderWith(R"("onPress": {"method": 5})"),
                   R"(field "onPress": expects a record)"},
        BadContent{"WrongListElement", HolderWith(R"("numbers": [1, "two"])"),
                   R"(field "numbers": element 1 has the wrong type)"},
        BadContent{"WholeNumberTooBig", HolderWith(R"("amount": 3000000000)"),
                   R"(field "amount": the number 3000000000 does not fit 32 bits)"},
        BadContent{"EnumTooBig", HolderWith(R"("mood": -4294967296)"),
                   R"(field "mood": the number -4294967296 does not fit 32 bits)"},
        BadContent{"HugeUnsigned", HolderWith(R"("numbers": [18446744073709551615])"),
                   R"(field "numbers": the number 18446744073709551615 is out of range)"},
        BadContent{"FloatTooBig", HolderWith(R"("speed": 1e300)"),
                   R"(field "speed": the number 1e+300 is out of range)"},
        BadContent{"RecordNumberTooBig", HolderWith(R"("tint": [1, 1, 1e39, 1])"),
                   R"(field "tint": the number 1e+39 is out of range)"},
        BadContent{"MethodArgumentTooBig",
                   HolderWith(R"("onPress": {"method": "Add", "argument": 4000000000})"),
                   R"(field "onPress": the number 4000000000 does not fit 32 bits)"},
        // References.
        BadContent{
            "DanglingId", HolderWith(R"("target": {"ref": 99})"),
            R"(field "target": id 99 is not in this file; use the id of an object or component of this file, or null)"},
        BadContent{
            "ObjectWhereComponentIsWanted", HolderWith(R"("counter": {"ref": 1})"),
            R"(field "counter": id 1 is object "A", but this field takes a Counter; to refer to a component, use the component's own id)"},
        BadContent{
            "ComponentOfWrongClass", HolderWith(R"("counter": {"ref": 2})"),
            R"(field "counter": id 2 is a Holder component of object "A", but this field takes a Counter)"},
        BadContent{"DanglingIdInList", HolderWith(R"("targets": [{"ref": 1}, {"ref": 98}])"),
                   R"(field "targets": id 98 is not in this file)"},
        BadContent{"MethodCallTargetDangling",
                   HolderWith(R"("onPress": {"target": {"ref": 77}, "method": "Add"})"),
                   R"(field "onPress": id 77 is not in this file)"},
        BadContent{"MethodCallToAMethodTheTargetDoesNotHave",
                   HolderWith(R"("onPress": {"target": {"ref": 901}, "method": "Ad"})"),
                   R"(object "A" (id 1), component Holder (id 2), field "onPress": calls Ad on )"
                   R"(Counter of object "Survivor", which has no method of that name)"},
        BadContent{"MethodCallTargetIsObject",
                   HolderWith(R"("onPress": {"target": {"ref": 1}, "method": "Add"})"),
                   R"(id 1 is object "A", but this field takes a Component)"},
        BadContent{"ReferenceNotObject", HolderWith(R"("target": 5)"),
                   R"(field "target": a reference is null, {"ref": id})"},
        BadContent{"ReferenceUnknownKey", HolderWith(R"("target": {"id": 1})"),
                   R"(unknown key "id" in a reference)"},
        BadContent{"ReferenceNamesNothing", HolderWith(R"("target": {})"),
                   "the reference names nothing"},
        BadContent{"RefNotWhole", HolderWith(R"("target": {"ref": "1"})"),
                   R"("ref" must be a whole-number id, not "1")"},
        BadContent{"RefTooBig", HolderWith(R"("target": {"ref": 99999999999})"),
                   R"("ref" must be a whole-number id, not 99999999999)"},
        BadContent{"AssetAndObjectMixed", HolderWith(R"("target": {"asset": "a", "ref": 1})"),
                   "either an asset or an object, not both"},
        BadContent{"ClassWithoutAsset", HolderWith(R"("target": {"ref": 1, "class": "Sprite"})"),
                   R"("class" goes with "asset" only)"},
        BadContent{
            "MissingTemplate", HolderWith(R"("target": {"template": "Dolls/none"})"),
            R"(field "target": there is no template "Dolls/none" (no file Templates/Dolls/none.json); check the key)"},
        BadContent{
            "TemplateKeyEscapes", HolderWith(R"("target": {"template": "../Scenes/Bad"})"),
            R"(the template key "../Scenes/Bad" is not valid: the key steps out of its folder)"},
        BadContent{"TemplateKeyNotText", HolderWith(R"("target": {"template": 3})"),
                   R"("template" must be a template key (a text))"},
        BadContent{
            "MissingAsset", HolderWith(R"("sprite": {"asset": "Sprites/none"})"),
            R"(field "sprite": cannot load Sprite "Sprites/none": there is no file Resources/Sprites/none.png; the field stays empty)"},
        BadContent{
            "AssetKeyEscapes", HolderWith(R"("texture": {"asset": "../Scenes/Bad"})"),
            R"(field "texture": cannot load Texture "../Scenes/Bad": the key steps out of its folder)"},
        BadContent{"AssetKeyAbsolute", HolderWith(R"("texture": {"asset": "/etc/hostname"})"),
                   "the key is an absolute path"},
        BadContent{"AssetForAnObjectField", HolderWith(R"("target": {"asset": "Sprites/face"})"),
                   "this field takes a GameObject, which is not an asset"},
        BadContent{"GenericAssetWithoutClass",
                   HolderWith(R"("anyAsset": {"asset": "Sprites/face"})"),
                   R"(there is no loader for Asset assets; name the asset's class with "class")"},
        BadContent{"AssetOfWrongClass",
                   HolderWith(R"("sprite": {"asset": "Sprites/face", "class": "Texture"})"),
                   "a Texture does not fit this field, which takes a Sprite"},
        BadContent{"AssetClassUnknown",
                   HolderWith(R"("anyAsset": {"asset": "Sprites/face", "class": "Counter"})"),
                   R"("class" must name a registered asset class, not "Counter")"},
        // Objects.
        BadContent{
            "DuplicateId", SceneWith(R"({"id": 1, "name": "A"}, {"id": 1, "name": "B"})"),
            R"(object "B": id 1 is used twice in this file (first by object "A"); give every object and component an id of its own)"},
        BadContent{
            "DuplicateIdOfComponent",
            SceneWith(R"({"id": 1, "name": "A", "components": [{"id": 1, "class": "Counter"}]})"),
            R"(id 1 is used twice in this file (first by object "A"))"},
        BadContent{"IdTooBig", SceneWith(R"({"id": 2147483648, "name": "A"})"),
                   R"(object "A": "id" must be a whole number that fits 32 bits, not 2147483648)"},
        BadContent{"IdNotWhole", SceneWith(R"({"id": 1.5, "name": "A"})"),
                   R"("id" must be a whole number that fits 32 bits, not 1.5)"},
        BadContent{"EntryNotObject", SceneWith("42"),
                   R"(entry 0 of "objects" is a whole number, not an object; remove it)"},
        BadContent{"ChildNotObject", SceneWith(R"({"id": 1, "name": "A", "children": ["x"]})"),
                   R"(child 0 of object "A" is a text, not an object)"},
        BadContent{"UnknownObjectKey", SceneWith(R"({"id": 1, "name": "A", "childern": []})"),
                   R"(object "A" (id 1): unknown key "childern")"},
        BadContent{"NameNotText", SceneWith(R"({"id": 1, "name": 5})"),
                   R"("name" must be a text, not a whole number)"},
        BadContent{"TagNotText", SceneWith(R"({"id": 1, "name": "A", "tag": 5})"),
                   R"("tag" must be a text)"},
        BadContent{"ActiveNotFlag", SceneWith(R"({"id": 1, "name": "A", "active": "yes"})"),
                   R"("active" must be true or false, not a text)"},
        BadContent{"PositionNotArray", SceneWith(R"({"id": 1, "name": "A", "position": "here"})"),
                   R"("position" must be an array of 2 or 3 numbers, not a text)"},
        BadContent{"PositionTooLong",
                   SceneWith(R"({"id": 1, "name": "A", "position": [1, 2, 3, 4]})"),
                   R"("position" must be an array of 2 or 3 numbers)"},
        BadContent{"ScaleTooBig", SceneWith(R"({"id": 1, "name": "A", "scale": [1, 1e39]})"),
                   "numbers that fit a float"},
        BadContent{"RotationZeroQuaternion",
                   SceneWith(R"({"id": 1, "name": "A", "rotation": [0, 0, 0, 0]})"),
                   "is a quaternion of length 0"},
        BadContent{
            "RotationNotNumber", SceneWith(R"({"id": 1, "name": "A", "rotation": "left"})"),
            R"("rotation" must be degrees about z (one number) or a quaternion [x, y, z, w])"},
        BadContent{"ComponentsNotArray", SceneWith(R"({"id": 1, "name": "A", "components": {}})"),
                   R"("components" must be an array)"},
        BadContent{"ChildrenNotArray", SceneWith(R"({"id": 1, "name": "A", "children": 3})"),
                   R"("children" must be an array)"},
        BadContent{
            "UnknownTopLevelKey",
            R"({"format": 1, "extra": true, "objects": [{"id": 900, "name": "Survivor", "components": [{"class": "Counter", "fields": {"count": 9}}]}]})",
            R"(unknown key "extra" at the top of the file)"}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return info.param.name; });

// A bad value leaves the field as the class made it, also when the reader stopped half-way.
TEST(BadContent, AFieldWithABadValueKeepsItsDefault) {
    ContentRig rig;
    // Two of the values go wrong late: the offset has a good first number, and the method call a
    // good method name before its bad argument.
    rig.content.Scene("Bad", HolderWith(R"("offset": [1, "x"], "amount": "many",
        "onPress": {"method": "Add", "argument": [1]}, "text": "kept")"));
    LogCapture log;
    ASSERT_TRUE(rig.loader.LoadScene("Bad"));
    // One line for each bad field; the good text field adds none.
    EXPECT_THAT(log.Errors(), SizeIs(3));
    const Holder* h = rig.Root("A")->GetComponent<Holder>();
    // Not (1, 0): the number read before the fault must not stay behind in the field.
    EXPECT_EQ(h->offset, glm::vec2(0.0f));
    // The value that Holder itself starts with.
    EXPECT_EQ(h->amount, 7);
    // The name Add was valid, but a call with a bad argument is dropped as a whole.
    EXPECT_EQ(h->onPress.method, "");
    EXPECT_EQ(h->text, "kept");
}

struct BrokenFile {
    std::string name;
    std::string text;
    // The beginning of the error line and not just some part of it, so that file, line and column
    // are checked in their places.
    std::string expected;
};

void PrintTo(const BrokenFile& c, std::ostream* out) {
    *out << c.name;
}

// Separate from the suite above because the outcome is the opposite: the load returns false and
// nothing is created.
class FileThatDoesNotLoad : public ::testing::TestWithParam<BrokenFile> {};

// A file that is not a content file at all stops its load with one line; for broken JSON it
// names the line and column where the parser stopped.
TEST_P(FileThatDoesNotLoad, GivesOneLineAndNoObjects) {
    ContentRig rig;
    rig.content.Scene("Broken", GetParam().text);
    LogCapture log;
    EXPECT_FALSE(rig.loader.LoadScene("Broken"));
    EXPECT_THAT(log.Errors(), ElementsAre(StartsWith(GetParam().expected)));
    // Runs a frame before looking, so that anything the failed load had put off until then would
    // show up.
    rig.world.Step();
    EXPECT_THAT(rig.world.RootObjects(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileThatDoesNotLoad,
    ::testing::Values(
        BrokenFile{"TrailingComma",
                   "{\n  \"format\": 1,\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n",
                   "Scenes/Broken.json:4:18: broken JSON: syntax error while parsing object key"},
        BrokenFile{"MissingBracket", "{\"format\": 1,\n\"objects\": [\n{\"name\": \"A\"}\n}",
                   "Scenes/Broken.json:4:1: broken JSON"},
        BrokenFile{"Truncated", "{\"format\": 1,\n\"objects\": [",
                   "Scenes/Broken.json:2:13: broken JSON"},
        BrokenFile{"Empty", "", "Scenes/Broken.json:1:1: broken JSON"},
        BrokenFile{"NumberOverflow", "{\"format\": 1,\n \"objects\": [1e400]}",
                   "Scenes/Broken.json:2:18: broken JSON: number overflow parsing '1e400'"},
        BrokenFile{"BadUtf8", "{\"format\": 1, \"objects\": [{\"name\": \"\xff\"}]}",
                   "Scenes/Broken.json:1:37: broken JSON: syntax error while parsing value - "
                   "invalid string: ill-formed UTF-8 byte"},
        BrokenFile{
            "NotAnObject", "[]",
            R"(Scenes/Broken.json: the file must hold one object with "format" and "objects", not an array)"},
        BrokenFile{"NoFormat", R"({"objects": []})",
                   R"(Scenes/Broken.json: there is no "format" version; add "format": 1)"},
        BrokenFile{"OtherFormat", R"({"format": 2, "objects": []})",
                   "Scenes/Broken.json: format 2 is not one this build reads (it reads format 1)"},
        BrokenFile{"NoObjects", R"({"format": 1})",
                   R"(Scenes/Broken.json: "objects" must be an array of objects)"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

TEST(BadContent, SceneNamesThatLeaveTheFolderAreRefused) {
    ContentRig rig;
    // A well-formed scene is placed where the name leads, so the load can fail only because the
    // name is refused, not because of a missing or broken file.
    rig.content.Write("secret.json", R"({"format": 1, "objects": [{"name": "Secret"}]})");
    LogCapture log;
    EXPECT_FALSE(rig.loader.LoadScene("../secret"));
    // A plain string has to match the whole line, unlike the partial matches used above.
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(R"(Cannot load scene "../secret": the key steps out of its folder with "..")"));
    EXPECT_THAT(rig.world.RootObjects(), IsEmpty());
}

TEST(BadContent, AFolderWhereASceneFileShouldBeIsOneLine) {
    ContentRig rig;
    // The path exists, so a check for existence alone would let it through to the reader.
    std::filesystem::create_directories(rig.content.Path() / "Scenes" / "Odd.json");
    LogCapture log;
    EXPECT_FALSE(rig.loader.LoadScene("Odd"));
    EXPECT_THAT(log.Errors(), ElementsAre("Cannot read Scenes/Odd.json: it is not a file"));
}

// Deep input must not exhaust the stack: the tree is cut at a documented depth, and deep
// values are only looked at iteratively.
TEST(BadContent, DeepNestingIsCutWithOneLine) {
    // Far beyond the limit of 256, and deep enough that code calling itself once per level would
    // be likely to run out of stack.
    constexpr int kDepth = 100000;
    std::string tree;
    // All the opening parts are written first and then as many closing ones, so the JSON is well
    // formed and its depth is the only fault. With a depth of 2 the result is one object n holding
    // one child n with an empty list.
    for (int i = 0; i < kDepth; ++i) {
        tree += R"({"name": "n", "children": [)";
    }
    for (int i = 0; i < kDepth; ++i) {
        tree += "]}";
    }
    // The outermost list has one element, which is itself a list and not a number. The reader can
    // refuse it there without going down the other levels.
    std::string deepValue = R"("numbers": )" + std::string(kDepth, '[') + std::string(kDepth, ']');
    ContentRig rig;
    rig.content.Scene(
        "Deep",
        SceneWith(
            tree + ", " +
            R"({"id": 1, "name": "A", "components": [{"id": 2, "class": "Holder", "fields": {)" +
            deepValue + "}}]}"));
    LogCapture log;
    ASSERT_TRUE(rig.loader.LoadScene("Deep"));
    // The lines come in the order of the file, the tree before the field. The whole cut costs one
    // line, not one for each of the objects left out.
    EXPECT_THAT(log.Errors(),
                ElementsAre(HasSubstr("objects are nested more than 256 levels deep"),
                            HasSubstr(R"(field "numbers": element 0 has the wrong type)")));
    size_t depth = 0;
    // Follows the first child from the root down and relies on GetChild(0) giving null for an
    // object without children.
    for (GameObject* o = rig.Root("n"); o != nullptr; o = o->GetChild(0)) {
        ++depth;
    }
    // The root counts as the first level, so 256 objects remain of the 100000.
    EXPECT_EQ(depth, 256u);
    EXPECT_NE(rig.Root("Survivor"), nullptr);
}

// Damaged copies of a good scene (bytes replaced at random, with a fixed seed) never crash the
// loader, and whatever goes wrong is reported against the file.
TEST(BadContent, DamagedFilesAreReportedAgainstTheFile) {
    // All references in here resolve: 900 and 901 belong to the survivor, 1 is the object itself,
    // and the picture is written in each round. Any error is therefore due to the damage.
    const std::string good =
        HolderWith(R"("amount": 1, "target": {"ref": 900}, "counter": {"ref": 901},
        "targets": [{"ref": 1}], "offset": [1, 2], "onPress": {"target": {"ref": 901}, "method": "Add", "argument": 2},
        "texture": {"asset": "Sprites/face"})");
    // Mostly the marks of JSON, digits and letters of its keywords, so that many damaged texts
    // still parse and get as far as the loader's own checks.
    const std::string noise = "{}[]\",:0123456789-.e \\ntruefalsnul";
    // The standard fixes the sequence of this generator for a given seed. The remainders below
    // keep it that way, whereas the library's distributions may differ between platforms.
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        std::string text = good;
        // One to four edits. They may hit the same place twice or put back the same character, so
        // a round can leave the text undamaged.
        for (int edits = 1 + int(random() % 4); edits > 0; --edits) {
            text[random() % text.size()] = noise[random() % noise.size()];
        }
        // A new rig for each round, so that no objects or loaded assets carry over from the damage
        // before.
        ContentRig rig;
        rig.content.Png("Sprites/face", 1, 1);
        rig.content.Scene("Damaged", text);
        LogCapture log;
        // The result is ignored, because the damage decides whether the file still loads.
        rig.loader.LoadScene("Damaged");
        // A frame is run as well, so that damage which loaded without complaint also goes through
        // an update.
        rig.world.Step();
        for (const std::string& line : log.Errors()) {
            // The prefix stops before the colon, because a message for broken JSON goes on with
            // line and column and the others with a space. The damaged text is printed on failure,
            // so that the round can be repeated by hand.
            EXPECT_THAT(line, StartsWith("Scenes/Damaged.json")) << text;
        }
    }
}

}  // namespace
