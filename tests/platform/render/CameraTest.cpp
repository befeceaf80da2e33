/*
 * Pins down how a camera converts between screen pixels, world points and clip space, which camera
 * counts as the main one, and how drawing on demand and render textures behave. The parameterised
 * fixture puts one camera per view into a world of its own, and its tests check the conversions
 * against computed rectangles, each other and the clip matrix. The other tests build their worlds
 * themselves and watch rendering through a recording renderer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"

using namespace platform;

namespace {

// The default tolerance suits world units. Comparisons in pixels pass a wider one, because the
// values run to about 2000 and rounding errors grow with them.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ViewCase {
    int screenWidth;
    int screenHeight;
    float orthographicSize;
    glm::vec3 cameraPosition;
    float zoom = 1.0f;
    // In half-screens from the middle: {0, 0} is the centre and {-1, -1} the bottom-left corner,
    // which the zoom then holds still.
    glm::vec2 zoomCentre{0.0f};
};

class CameraConversion : public ::testing::TestWithParam<ViewCase> {
protected:
    // Builds the view of the test's parameter in the fixture's world. Each call adds another
    // camera, so a test calls it once.
    Camera& MakeCamera() {
        const ViewCase& v = GetParam();
        world.GetScreen().SetSize(v.screenWidth, v.screenHeight);
        GameObject& object = world.CreateObject("Main Camera");
        object.GetTransform().SetLocalPosition(v.cameraPosition);
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographicSize = v.orthographicSize;
        camera.zoom = v.zoom;
        camera.zoomCentre = v.zoomCentre;
        return camera;
    }
    World world;
};

TEST_P(CameraConversion, ScreenCornersAndCentreMapToTheViewRectangle) {
    const ViewCase& v = GetParam();
    Camera& camera = MakeCamera();
    // The zoomed view: 1/zoom of the framing, around the point that the zoom keeps in place.
    const float aspect = float(v.screenWidth) / float(v.screenHeight);
    const float halfHeight = v.orthographicSize / v.zoom;
    const float halfWidth = halfHeight * aspect;
    // The view moves by the centre point times what the zoom took off the half size. With zoom 2,
    // size 12.5 and centre y 0.6 that is 0.6 * (12.5 - 6.25) = 3.75 units up, so a camera at y
    // -0.4 looks at 3.35. A zoom below 1 makes the difference negative and moves the view the
    // other way.
    const glm::vec2 shift =
        v.zoomCentre * (glm::vec2(v.orthographicSize * aspect, v.orthographicSize) -
                        glm::vec2(halfWidth, halfHeight));
    const glm::vec3 at = v.cameraPosition + glm::vec3(shift, 0.0f);
    const float w = float(v.screenWidth);
    const float h = float(v.screenHeight);

    EXPECT_FLOAT_EQ(camera.GetAspect(), w / h);
    ExpectNear(camera.ScreenToWorldPoint({w / 2, h / 2, 0}), at);
    ExpectNear(camera.ScreenToWorldPoint({0, 0, 0}), at + glm::vec3(-halfWidth, -halfHeight, 0));
    ExpectNear(camera.ScreenToWorldPoint({w, h, 0}), at + glm::vec3(halfWidth, halfHeight, 0));
    // The screen's z is the distance in front of the camera (along +z).
    ExpectNear(camera.ScreenToWorldPoint({w, 0, 10}), at + glm::vec3(halfWidth, -halfHeight, 10));
}

TEST_P(CameraConversion, WorldToScreenUndoesScreenToWorld) {
    const ViewCase& v = GetParam();
    Camera& camera = MakeCamera();
    const glm::vec3 screenPoints[] = {
        {0, 0, 0},
        {v.screenWidth * 0.25f, v.screenHeight * 0.8f, 10},
        {float(v.screenWidth), float(v.screenHeight), 3},
        {-40, v.screenHeight + 100.0f, 1},  // off the screen too
    };
    for (glm::vec3 p : screenPoints) {
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(p)), p, 0.05f);
    }
    // The other way round, from a point 10 units in front of the camera. It may lie outside the
    // view, as y -2 does when the half height is 1.
    const glm::vec3 worldPoint = v.cameraPosition + glm::vec3(1.5f, -2.0f, 10.0f);
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(worldPoint)), worldPoint);
}

TEST_P(CameraConversion, ClipMatrixAgreesWithScreenPoints) {
    const ViewCase& v = GetParam();
    Camera& camera = MakeCamera();
    const glm::vec3 worldPoint = v.cameraPosition + glm::vec3(-0.7f, 1.25f, 10.0f);
    const glm::vec3 screen = camera.WorldToScreenPoint(worldPoint);
    const glm::vec4 clip = camera.GetWorldToClipMatrix() * glm::vec4(worldPoint, 1.0f);
    // Clip x and y run from -1 to 1 over the screen, so 0 lands in its middle. There is no
    // division by w, since an orthographic projection leaves it at 1.
    EXPECT_NEAR((clip.x + 1) / 2 * v.screenWidth, screen.x, 0.05f);
    EXPECT_NEAR((clip.y + 1) / 2 * v.screenHeight, screen.y, 0.05f);
}

// Tall, wide and square screens, then a zoom in around a point above the middle and a zoom out
// that holds the bottom-left corner.
INSTANTIATE_TEST_SUITE_P(
    Views, CameraConversion,
    ::testing::Values(ViewCase{1080, 1920, 5.0f, {0, 0, -10}},
                      ViewCase{1920, 1080, 8.0f, {3, -2, -10}},
                      ViewCase{720, 1280, 2.5f, {-1.5f, 4, -10}},
                      ViewCase{600, 600, 1.0f, {0.25f, 0.5f, 0}},
                      ViewCase{1080, 1920, 12.5f, {0, -0.4f, -10}, 2.0f, {0, 0.6f}},
                      ViewCase{1920, 1080, 4.0f, {1, 1, -10}, 0.5f, {-1, -1}}));

// A zoom magnifies the framing around its centre point, which stays where it was on the
// screen; a zoom of 0 or less is no zoom.
TEST(Camera, AZoomKeepsItsCentrePointOfTheFramingInPlace) {
    World world;
    world.GetScreen().SetSize(1080, 1920);
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.GetTransform().SetLocalPosition({0, -0.5f, -10});
    camera.orthographicSize = 12.0f;
    camera.zoomCentre = {0.0f, 0.6f};
    // Centre y 0.6 is (0.6 + 1) / 2 = 0.8 of the screen's height, hence 1920 * 0.8. Both points
    // are taken before the test sets a zoom.
    const glm::vec3 kept = camera.ScreenToWorldPoint({540, 1920 * 0.8f, 10});
    const glm::vec3 edge = camera.ScreenToWorldPoint({1080, 1920 * 0.8f, 10});
    for (float zoom : {2.0f, 3.5f}) {
        camera.zoom = zoom;
        ExpectNear(camera.WorldToScreenPoint(kept), {540, 1920 * 0.8f, 10}, 0.05f);
        // Everything else moves away from it, zoom times as far.
        const glm::vec3 moved = camera.WorldToScreenPoint(edge);
        // The edge starts 540 pixels from the centre, so zoom 2 puts it 1080 away, at x 1620 and
        // off the screen.
        EXPECT_NEAR(moved.x - 540, 540 * zoom, 0.1f);
    }
    for (float none : {0.0f, -2.0f}) {
        camera.zoom = none;
        ExpectNear(camera.WorldToScreenPoint(edge), {1080, 1920 * 0.8f, 10}, 0.05f);
    }
}

TEST(Camera, TargetTextureSetsTheAspectAndPixels) {
    World world;
    world.GetScreen().SetSize(1080, 1920);
    Camera& camera = world.CreateObject("capture").AddComponent<Camera>();
    camera.orthographicSize = 2.0f;
    RenderTexture& target = world.CreateAsset<RenderTexture>("target");
    target.width = 400;
    target.height = 200;
    camera.targetTexture = Ref<RenderTexture>(&target);

    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    EXPECT_EQ(camera.GetPixelWidth(), 400);
    // The aspect is 400 / 200 = 2, so a half height of 2 units gives a half width of 4.
    ExpectNear(camera.ScreenToWorldPoint({400, 200, 0}), {4, 2, 0});
    world.Destroy(target);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1080.0f / 1920.0f);
}

TEST(Camera, FollowsItsObjectsRotation) {
    World world;
    world.GetScreen().SetSize(200, 100);
    GameObject& object = world.CreateObject("camera");
    object.GetTransform().SetLocalPosition({1, 1, -10});
    object.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    Camera& camera = object.AddComponent<Camera>();
    // The half height is 1 unit and the screen twice as wide as high, so the right edge is 2 units
    // away: from (1, 1) to (1, 3) after the turn.
    camera.orthographicSize = 1.0f;
    // Turned a quarter to the left, the screen's right edge looks at world +y.
    ExpectNear(camera.ScreenToWorldPoint({200, 50, 0}), {1, 3, -10});
    ExpectNear(camera.WorldToScreenPoint({1, 3, -10}), {200, 50, 0});
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraElseTheFirstOnScreen) {
    World world;
    RenderTexture& target = world.CreateAsset<RenderTexture>("target");
    Camera& offscreen = world.CreateObject("offscreen").AddComponent<Camera>();
    // Created first, yet passed over as the main camera because it draws into a texture.
    offscreen.targetTexture = Ref<RenderTexture>(&target);
    Camera& disabled = world.CreateObject("disabled").AddComponent<Camera>();
    disabled.SetEnabled(false);
    Camera& first = world.CreateObject("first").AddComponent<Camera>();
    GameObject& tagged = world.CreateObject("tagged");
    tagged.SetTag("MainCamera");
    Camera& main = tagged.AddComponent<Camera>();

    EXPECT_EQ(Camera::Main(world), &main);
    tagged.SetActive(false);
    EXPECT_EQ(Camera::Main(world), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);  // only a camera drawing into a texture is left
    (void)offscreen;
}

// Stands in for a real renderer: it notes which cameras it was asked to draw and the target's size
// at that moment, and draws nothing.
class RecordingRenderer : public SceneRenderer {
public:
    void RenderCamera(Camera& camera) override {
        drawn.push_back(&camera);
        if (RenderTexture* target = camera.targetTexture.Get()) {
            sizeSeen = {target->GetWidth(), target->GetHeight()};
        }
    }
    std::vector<Camera*> drawn;
    glm::ivec2 sizeSeen{0};
};

TEST(Camera, RenderDrawsNowThroughTheAttachedRendererIntoAnAllocatedTarget) {
    World world;
    Camera& camera = world.CreateObject("capture").AddComponent<Camera>();
    RenderTexture& target = world.CreateAsset<RenderTexture>("target");
    target.width = 64;
    target.height = 32;
    camera.targetTexture = Ref<RenderTexture>(&target);

    EXPECT_FALSE(camera.Render());  // no renderer attached

    RecordingRenderer renderer;
    world.SetService<SceneRenderer>(&renderer);
    EXPECT_TRUE(camera.Render());
    EXPECT_THAT(renderer.drawn, ::testing::ElementsAre(&camera));
    // The size was read during the call, so the target had been allocated before the renderer was
    // asked to draw.
    EXPECT_EQ(renderer.sizeSeen, glm::ivec2(64, 32));
    EXPECT_EQ(target.GetPixels().size(), 64u * 32u * 4u);
}

TEST(Camera, RenderOnceRequestIsConsumedOnce) {
    World world;
    Camera& camera = world.CreateObject("capture").AddComponent<Camera>();
    EXPECT_FALSE(camera.ConsumeRenderOnceRequest());
    camera.RenderOnce();
    EXPECT_TRUE(camera.IsRenderOnceRequested());
    EXPECT_TRUE(camera.ConsumeRenderOnceRequest());
    EXPECT_FALSE(camera.IsRenderOnceRequested());
    EXPECT_FALSE(camera.ConsumeRenderOnceRequest());
}

TEST(RenderTexture, AllocateFollowsTheSizeFields) {
    World world;
    RenderTexture& target = world.CreateAsset<RenderTexture>("target");
    target.width = 3;
    target.height = 2;
    // The width and height fields are only a wish until Allocate takes them over.
    target.Allocate();
    EXPECT_EQ(target.GetWidth(), 3);
    EXPECT_EQ(target.GetHeight(), 2);
    const uint64_t version = target.GetVersion();
    target.Allocate();
    EXPECT_EQ(target.GetVersion(), version);  // same size: the picture is kept
    target.width = 5;
    target.Allocate();
    EXPECT_EQ(target.GetPixels().size(), 5u * 2u * 4u);
}

}  // namespace
