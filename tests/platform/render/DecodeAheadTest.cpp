// Pictures decoded on first use can be decoded ahead on other threads: the pixels are the same
// whoever makes them, whenever the job runs, and graphics hand their pictures over as they
// become enabled.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/PixelDecodePool.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

// Keeps the jobs to run them when the test says.
class HeldJobs : public PixelDecodeQueue {
public:
    void Submit(std::function<void()> job) override { jobs.push_back(std::move(job)); }
    void RunAll() {
        for (auto& job : jobs) {
            job();
        }
        jobs.clear();
    }
    std::vector<std::function<void()>> jobs;
};

std::vector<uint8_t> Pixels(uint8_t value) {
    return std::vector<uint8_t>(2 * 3 * 4, value);
}

TEST(DecodeAhead, ThePixelsAreTheSameWhoeverMakesThem) {
    World world;
    std::atomic<int> decodes{0};
    auto decoder = [&] {
        ++decodes;
        return Pixels(7);
    };

    // Run by the queue before the first draw.
    HeldJobs queue;
    Texture& early = world.CreateAsset<Texture>("early");
    early.SetPixelsOnFirstUse(2, 3, decoder);
    early.DecodeAhead(queue);
    EXPECT_FALSE(early.HasPixelsInMemory());
    ASSERT_EQ(queue.jobs.size(), 1u);
    queue.RunAll();
    EXPECT_EQ(early.GetPixels(), Pixels(7));

    // Drawn before the queue got to it: made at once, and the late job does nothing.
    Texture& late = world.CreateAsset<Texture>("late");
    late.SetPixelsOnFirstUse(2, 3, decoder);
    late.DecodeAhead(queue);
    EXPECT_EQ(late.GetPixels(), Pixels(7));
    queue.RunAll();
    EXPECT_EQ(late.GetPixels(), Pixels(7));
    EXPECT_EQ(decodes, 2);

    // Given other pixels meanwhile: those stay.
    Texture& replaced = world.CreateAsset<Texture>("replaced");
    replaced.SetPixelsOnFirstUse(2, 3, decoder);
    replaced.DecodeAhead(queue);
    replaced.SetPixels(2, 3, Pixels(9));
    queue.RunAll();
    EXPECT_EQ(replaced.GetPixels(), Pixels(9));

    // On real threads, many at once.
    PixelDecodePool pool(3);
    std::vector<Texture*> many;
    for (int i = 0; i < 20; ++i) {
        Texture& t = world.CreateAsset<Texture>("many");
        t.SetPixelsOnFirstUse(2, 3, [i] { return Pixels(uint8_t(i)); });
        t.DecodeAhead(pool);
        many.push_back(&t);
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(many[size_t(i)]->GetPixels(), Pixels(uint8_t(i)));
    }
}

TEST(DecodeAhead, GraphicsHandTheirPicturesOverWhenEnabledOnActiveObjects) {
    World world;
    HeldJobs queue;
    world.SetService<PixelDecodeQueue>(&queue);
    auto pictureOnFirstUse = [&] {
        Texture& texture = world.CreateAsset<Texture>("picture");
        texture.SetPixelsOnFirstUse(2, 3, [] { return Pixels(1); });
        return Ref<Sprite>(&CreateSprite(world, "picture", texture, {0, 0, 2, 3}));
    };

    GameObject& hidden = world.CreateObject("hidden");
    hidden.SetActive(false);
    GameObject& shownLater = world.CreateObject("shownLater", &hidden);
    shownLater.AddComponent<Image>().sprite = pictureOnFirstUse();
    EXPECT_TRUE(queue.jobs.empty());  // nothing is enabled on an inactive object

    shownLater.GetComponent<Image>()->SetEnabled(false);
    hidden.SetActive(true);
    EXPECT_TRUE(queue.jobs.empty());
    shownLater.GetComponent<Image>()->SetEnabled(true);
    EXPECT_EQ(queue.jobs.size(), 1u);

    GameObject& sprite = world.CreateObject("sprite");
    sprite.SetActive(false);
    sprite.AddComponent<SpriteRenderer>().sprite = pictureOnFirstUse();
    sprite.SetActive(true);
    EXPECT_EQ(queue.jobs.size(), 2u);
    // Once on its way, enabling again sends nothing more.
    sprite.SetActive(false);
    sprite.SetActive(true);
    EXPECT_EQ(queue.jobs.size(), 2u);
    queue.RunAll();
}

}  // namespace
