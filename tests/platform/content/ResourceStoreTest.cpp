/*
 * Exercises PNG decoding and the resource store against real files in a temporary folder. Most
 * store tests write files first, load them by key, and then compare the asset, the store's count
 * and the captured error lines. The last tests cover the way out: unloading one asset by hand, and
 * sweeping those that nothing refers to any more. The store counts a sprite and its texture as two
 * assets, even though both come from one key and one PNG.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ContentTestSupport.h"
#include "platform/content/PngDecoder.h"

using namespace platform;
using namespace platform::content_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so a missing fixture
// shows up as a failed decode in the caller.
std::vector<uint8_t> FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(CONTENT_TEST_DATA) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// A small asset kind of the tests' own, to show that loaders plug in per class.
class Note : public Asset {
public:
    std::string text;
    static void Reflect(ClassBuilder<Note>& c) { c.Name("Note").Base<Asset>(); }
};

// Each test gets its own rig, hence an empty store and folder. The reference must stay declared
// after the rig it is bound to.
struct Store : ::testing::Test {
    ContentRig rig;
    ResourceStore& store = rig.resources;
};

TEST(PngDecoder, DecodesFilesMadeElsewhereToRgba) {
    struct Case {
        std::string file;
        int width, height;
        std::vector<uint8_t> rgba;
    };
    // The last pixel of the first picture is white with alpha 0: colour must survive full
    // transparency. In the palette picture, the second pixel's alpha of 128 comes from the
    // transparency chunk.
    const Case cases[] = {
        {"two_by_two.png",
         2,
         2,
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0}},
        // A palette picture with a transparency chunk.
        {"palette.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 128}},
    };
    for (const Case& c : cases) {
        DecodedImage image;
        std::string problem;
        ASSERT_TRUE(DecodePng(FixtureBytes(c.file), image, problem)) << c.file << ": " << problem;
        EXPECT_EQ(image.width, c.width) << c.file;
        EXPECT_EQ(image.height, c.height) << c.file;
        EXPECT_THAT(image.rgba, ElementsAreArray(c.rgba)) << c.file;
    }
}

TEST(PngDecoder, RefusesWhatIsNotAPicture) {
    std::vector<uint8_t> good = FixtureBytes("two_by_two.png");
    // 40 bytes hold the 8-byte signature and the 25-byte header chunk, then stop 7 bytes into the
    // next chunk, so the header is intact but the picture data is missing.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 40);
    std::vector<uint8_t> damaged = good;
    // Header data starts at byte 16 with four bytes of width, so byte 20 is the first byte of the
    // height.
    damaged[20] ^= 0xff;  // inside the header chunk: its checksum no longer matches
    const std::vector<uint8_t> inputs[] = {{}, {'n', 'o', 'p', 'e'}, truncated, damaged};
    for (const auto& bytes : inputs) {
        DecodedImage image;
        std::string problem;
        EXPECT_FALSE(DecodePng(bytes, image, problem));
        EXPECT_THAT(problem, StartsWith("not a readable PNG file"));
    }
}

TEST_F(Store, LoadsATextureOnceByKey) {
    rig.content.Png("Sprites/Hair/hair_01", 3, 2);
    LogCapture log;
    Ref<Texture> texture = store.Load<Texture>("Sprites/Hair/hair_01");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetName(), "hair_01");
    EXPECT_EQ(texture->GetWidth(), 3);
    EXPECT_EQ(texture->GetHeight(), 2);
    EXPECT_EQ(texture->GetPixels(), TestPixels(3, 2));
    // The second load must return the same asset, not an equal copy; the count of 1 below confirms
    // that nothing was added.
    EXPECT_TRUE(store.Load<Texture>("Sprites/Hair/hair_01") == texture);
    EXPECT_EQ(store.LoadedCount(), 1u);
    ASSERT_NE(store.KeyOf(*texture), nullptr);
    EXPECT_EQ(*store.KeyOf(*texture), "Sprites/Hair/hair_01");
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(Store, ASpriteShowsTheWholeTextureByDefault) {
    rig.content.Png("Sprites/face", 4, 2);
    Ref<Sprite> sprite = store.Load<Sprite>("Sprites/face");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetName(), "face");
    // Loading the texture by the sprite's key gives the very texture the sprite uses, so one key
    // can name an asset of each class.
    EXPECT_TRUE(sprite->texture == store.Load<Texture>("Sprites/face"));
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 4, 2));
    EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
}

TEST_F(Store, ASidecarSetsRectanglePivotAndScale) {
    rig.content.Png("Sprites/face", 4, 2);
    // The rectangle is x, y, width, height: it spans x from 1 to 3 and y from 0 to 2, which fits
    // the 4x2 texture exactly at its lower and right limits.
    rig.content.Write("Resources/Sprites/face.sprite.json",
                      R"({"rect": [1, 0, 2, 2], "pivot": [0.5, 0], "pixelsPerUnit": 32})");
    LogCapture log;
    Ref<Sprite> sprite = store.Load<Sprite>("Sprites/face");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect, glm::vec4(1, 0, 2, 2));
    EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 32.0f);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(Store, ABadSidecarSettingIsOneLineAndKeepsItsDefault) {
    struct Case {
        std::string sidecar;
        std::string fragment;
    };
    const Case cases[] = {
        {R"({"rect": [0, 0, 5, 2]})", R"("rect" does not lie inside the 4x2 texture)"},
        {R"({"rect": [0, 0, 0, 2]})",
         R"("rect" does not lie inside the 4x2 texture (or is empty))"},
        {R"({"rect": "all"})", R"("rect" must be [x, y, width, height] in pixels)"},
        {R"({"pivot": [0.5]})", R"("pivot" must be [x, y])"},
        {R"({"pixelsPerUnit": 0})", R"("pixelsPerUnit" must be a number above 0; 100 is used)"},
        {R"({"pixelsPerUnit": 1e300})", R"("pixelsPerUnit" must be a number above 0)"},
        {R"({"pivto": [0, 0]})", R"(unknown key "pivto")"},
        {R"([1, 2])", "the file must hold one object"},
        {"{\n\"rect\": [0, 0,\n", "Resources/Sprites/face.sprite.json:3:1: broken JSON"},
    };
    for (const Case& c : cases) {
        // A new rig per case is needed because a sprite that has loaded once is returned from the
        // store, and its next sidecar would never be read.
        ContentRig fresh;
        fresh.content.Png("Sprites/face", 4, 2);
        fresh.content.Write("Resources/Sprites/face.sprite.json", c.sidecar);
        LogCapture log;
        Ref<Sprite> sprite = fresh.resources.Load<Sprite>("Sprites/face");
        ASSERT_TRUE(sprite) << c.sidecar;
        // ElementsAre with a single matcher also fails on a second error line, so one mistake may
        // not cause follow-up messages.
        EXPECT_THAT(log.Errors(),
                    ElementsAre(AllOf(StartsWith("Resources/Sprites/face.sprite.json"),
                                      HasSubstr(c.fragment))))
            << c.sidecar;
        // A bad sidecar does not fail the load: the sprite exists with the same values as one that
        // has no sidecar.
        EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 4, 2)) << c.sidecar;
        EXPECT_EQ(sprite->pivot, glm::vec2(0.5f)) << c.sidecar;
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f) << c.sidecar;
    }
}

TEST_F(Store, AMissingOrBrokenAssetIsOneLineAndAbsent) {
    rig.content.Write("Resources/Sprites/junk.png", "not a picture");
    LogCapture log;
    EXPECT_FALSE(store.Load<Texture>("Sprites/none"));
    EXPECT_FALSE(store.Load<Sprite>("Sprites/none"));
    EXPECT_FALSE(store.Load<Texture>("Sprites/junk"));
    // Note is refused for want of a loader before any file matters; no loader is registered for it
    // in this test's store.
    EXPECT_FALSE(store.Load<Note>("Notes/hello"));
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(
            R"(Cannot load Texture "Sprites/none": there is no file Resources/Sprites/none.png)",
            R"(Cannot load Sprite "Sprites/none": there is no file Resources/Sprites/none.png)",
            StartsWith(
                R"(Cannot load Texture "Sprites/junk": Resources/Sprites/junk.png is not a readable PNG file)"),
            R"(Cannot load Note "Notes/hello": there is no loader for Note assets)"));
    // Failed loads leave nothing behind in the store, not even an entry for the key.
    EXPECT_EQ(store.LoadedCount(), 0u);
}

// Keys are paths below Resources/; none may reach a file outside it, though one is there.
TEST_F(Store, KeysThatLeaveTheResourcesFolderAreRefused) {
    // This file sits in the content root, one level above Resources, so "../outside" names a
    // picture that exists. A load that followed the path would succeed and fail the test.
    rig.content.PngAt("outside.png", 1, 1);
    rig.content.Png("Sprites/in", 1, 1);
    const std::string keys[] = {"../outside",
                                "Sprites/../../outside",
                                "/etc/hostname",
                                "..",
                                "Sprites\\..\\..\\outside",
                                "",
                                "Sprites//in",
                                "./Sprites/in",
                                "Sprites/in/"};
    for (const std::string& key : keys) {
        // A capture per key lets ElementsAre demand exactly one line for each refusal.
        LogCapture log;
        EXPECT_FALSE(store.Load<Texture>(key)) << key;
        EXPECT_THAT(log.Errors(),
                    ElementsAre(AllOf(StartsWith("Cannot load Texture \"" + key + "\": the key"),
                                      HasSubstr("a resource key is a path below Resources/"))))
            << key;
    }
    EXPECT_EQ(store.LoadedCount(), 0u);
    // The plain spelling of the same path loads, which shows that "Sprites//in" and its like were
    // refused for their form and not for a missing file.
    EXPECT_TRUE(store.Load<Texture>("Sprites/in"));
}

TEST_F(Store, LoadersPlugInPerAssetClass) {
    rig.content.Write("Resources/Notes/hello.txt", "hi there");
    // A loader either returns an asset it created in the store's world, or fills in the problem
    // text and returns null; the store turns that text into its error line.
    store.RegisterLoader<Note>(
        [](ResourceStore& s, const std::string& key, std::string& problem) -> Note* {
            std::ifstream in(s.PathOf(key, ".txt"));
            if (!in) {
                problem = "there is no file " + ResourceStore::FileNameOf(key, ".txt");
                return nullptr;
            }
            Note& note = s.GetWorld().CreateAsset<Note>(key);
            note.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return &note;
        });
    Ref<Note> note = store.Load<Note>("Notes/hello");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "hi there");
    // Caching by key applies to plugged-in classes too: the second load gives the same note.
    EXPECT_TRUE(store.Load<Note>("Notes/hello") == note);
}

TEST_F(Store, UnloadReleasesOneAssetAndALaterLoadReadsItAgain) {
    rig.content.Png("Sprites/face", 2, 2);
    Ref<Sprite> sprite = store.Load<Sprite>("Sprites/face");
    Ref<Texture> texture = store.Load<Texture>("Sprites/face");
    ASSERT_TRUE(sprite && texture);
    store.Unload(*texture);
    // The reference turns false at once, before the world steps.
    EXPECT_FALSE(texture);
    EXPECT_FALSE(sprite->texture);  // the sprite stays, its texture is gone
    EXPECT_EQ(store.LoadedCount(), 1u);
    rig.world.Step();
    Ref<Texture> again = store.Load<Texture>("Sprites/face");
    ASSERT_TRUE(again);
    // The old reference does not come back to life when its key is loaded again; the reload is a
    // different asset.
    EXPECT_FALSE(again == texture);
    EXPECT_EQ(store.KeyOf(*again) ? *store.KeyOf(*again) : "", "Sprites/face");
}

// What counts as used: saved and unsaved component fields of scene objects (active or not)
// and templates, and the assets that used or foreign assets refer to.
TEST_F(Store, UnloadUnusedAssetsKeepsWhatIsReferenced) {
    // Each key stands for one way of being referenced, except "Unused", which has no holder.
    for (const char* key :
         {"InScene", "InTemplate", "Cached", "Unused", "UnderForeign", "Inactive"}) {
        rig.content.Png(key, 1, 1);
    }
    rig.content.Template("Items/item", R"({"format": 1, "objects": [{"name": "Item", "components": [
        {"class": "Holder", "fields": {"sprite": {"asset": "InTemplate"}}}]}]})");
    rig.content.Scene("Main", R"({"format": 1, "objects": [
        {"name": "A", "components": [{"class": "Holder", "fields": {
            "sprite": {"asset": "InScene"}, "target": {"template": "Items/item"}}}]},
        {"name": "Off", "active": false, "children": [{"name": "Deep", "components": [
            {"class": "Holder", "fields": {"texture": {"asset": "Inactive"}}}]}]}]})");
    ASSERT_TRUE(rig.loader.LoadScene("Main"));
    // cachedTexture is registered as not saved, so it cannot come from the scene text and is set
    // by hand here.
    rig.Root("A")->GetComponent<Holder>()->cachedTexture = store.Load<Texture>("Cached");
    ASSERT_TRUE(store.Load<Sprite>("Unused"));
    // An asset the store did not load keeps what it refers to.
    Sprite& foreign = rig.world.CreateAsset<Sprite>("generated");
    foreign.texture = store.Load<Texture>("UnderForeign");

    EXPECT_EQ(store.UnloadUnusedAssets(), 2u);  // the sprite "Unused" and its texture
    // TryLoad would load an absent asset, so a result alone proves nothing. An asset counts as
    // present only if the store's count did not grow during the call. Asking about an absent one
    // therefore loads it as a side effect.
    auto loaded = [&](const char* key, const ClassInfo& cls) {
        std::string problem;
        size_t before = store.LoadedCount();
        bool present = store.TryLoad(key, cls, problem) != nullptr && store.LoadedCount() == before;
        return present;
    };
    EXPECT_TRUE(loaded("InScene", ClassOf<Sprite>()));
    EXPECT_TRUE(loaded("InScene", ClassOf<Texture>()));
    EXPECT_TRUE(loaded("InTemplate", ClassOf<Sprite>()));
    EXPECT_TRUE(loaded("InTemplate", ClassOf<Texture>()));
    EXPECT_TRUE(loaded("Cached", ClassOf<Texture>()));
    EXPECT_TRUE(loaded("Inactive", ClassOf<Texture>()));
    EXPECT_TRUE(loaded("UnderForeign", ClassOf<Texture>()));
    // This check reads the texture back in, so it is there again, unused, for the next sweep.
    EXPECT_FALSE(loaded("Unused", ClassOf<Texture>()));

    // Once its holder is gone, an asset is unused too.
    Ref<Sprite> inScene = rig.Root("A")->GetComponent<Holder>()->sprite;
    // The local reference inScene does not keep the sprite in use; only the holder's field did.
    // The sweep follows without a world step, so a destroyed object must stop counting as a holder
    // immediately.
    rig.world.Destroy(*rig.Root("A"));
    EXPECT_GE(store.UnloadUnusedAssets(), 3u);  // InScene sprite and texture, Cached, and more
    EXPECT_FALSE(inScene);
    rig.world.Step();
}

}  // namespace
