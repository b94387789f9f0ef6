/*
 * Checks the camera's mapping between world, viewport and screen space, the lookup of the main
 * camera, and the sizing of RectTransform. Viewport points run from 0 to 1 across the view and
 * screen points are in pixels, both with the depth along the view axis in z. The projection tests
 * build their expected points from the camera's own transform, so the same checks hold for each
 * pose. The lookup tests depend on a camera list that is shared between scenes, and therefore
 * control when a scene finishes loading and when it is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

struct Pose {
    Vector3 position;
    Vector3 euler;
};

// An identity pose, a pure turn, and a pose with pitch, yaw and roll so that the camera's own up matters.
const Pose kPoses[] = {
    {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
    {{1.f, 2.f, 3.f}, {0.f, 90.f, 0.f}},
    {{-4.f, 1.f, 7.f}, {25.f, -40.f, 15.f}},
};

// Each call to Place adds another camera to the same scene. That does no harm here, because the
// tests use the returned pointer and do not ask for the main camera.
class CameraTest : public ::testing::Test {
protected:
    Camera* Place(const Pose& pose) {
        GameObject* o = scene.CreateObject("Camera");
        o->transform().SetPosition(pose.position);
        o->transform().SetRotation(Quaternion::Euler(pose.euler));
        return o->AddComponent<Camera>();
    }
    Scene scene{"T"};
};

}  // namespace

TEST_F(CameraTest, PointsOnTheViewAxisAndFrustumEdgesProject) {
    // Half of a 60 degree vertical field. The test sets neither field of view nor pixel size, so
    // it also pins the defaults: 60 degrees and a 540 x 960 view.
    const float tanHalf = std::tan(30.f * 3.14159265f / 180.f);
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.euler.y);
        Camera* cam = Place(pose);
        const Transform& t = *cam->transform();
        const float d = 10.f;
        Vector3 ahead = t.position() + t.forward() * d;
        ExpectNear(cam->WorldToViewportPoint(ahead), {0.5f, 0.5f, d});
        ExpectNear(cam->WorldToViewportPoint(ahead + t.up() * (d * tanHalf)), {0.5f, 1.f, d});
        // At depth 10 the half height is 10 * tan(30) = 5.77, and the aspect of 540 / 960 = 0.5625
        // makes the half width 3.25.
        Vector3 topRight = ahead + t.up() * (d * tanHalf) + t.right() * (d * tanHalf * cam->aspect());
        ExpectNear(cam->WorldToViewportPoint(topRight), {1.f, 1.f, d});
        // The tolerance is wider than for viewport points because the same relative error is
        // multiplied by hundreds of pixels.
        ExpectNear(cam->WorldToScreenPoint(topRight), {540.f, 960.f, d}, 1e-2f);
        ExpectNear(cam->WorldToViewportPoint(ahead - t.up() * (d * tanHalf)), {0.5f, 0.f, d});
    }
}

TEST_F(CameraTest, ViewportAndScreenConversionsInvertEachOther) {
    // The last point lies outside the view on both axes; the conversions must not clamp it, or the
    // way back would give another point.
    const Vector3 viewportPoints[] = {
        {0.5f, 0.5f, 5.f}, {0.f, 0.f, 1.f}, {0.9f, 0.2f, 42.f}, {-0.3f, 1.4f, 3.f}};
    for (const Pose& pose : kPoses) {
        Camera* cam = Place(pose);
        for (const Vector3& v : viewportPoints) {
            SCOPED_TRACE(v.x);
            Vector3 world = cam->ViewportToWorldPoint(v);
            ExpectNear(cam->WorldToViewportPoint(world), v);
            // The z of a viewport point is its depth along forward, not its straight distance from
            // the camera; the two differ away from the centre.
            EXPECT_NEAR(Vector3::Dot(world - cam->transform()->position(), cam->transform()->forward()), v.z,
                        kEps);
            Vector3 screen = cam->ViewportToScreenPoint(v);
            ExpectNear(cam->ScreenToViewportPoint(screen), v);
            ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f);
        }
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    for (const Pose& pose : kPoses) {
        Camera* cam = Place(pose);
        const Transform& t = *cam->transform();
        // Pixel (270, 480) is the middle of the 540 x 960 view, so this ray has to run along the
        // view axis.
        Ray centre = cam->ScreenPointToRay({270.f, 480.f, 0.f});
        ExpectNear(centre.direction, t.forward());
        ExpectNear(centre.origin, t.position() + t.forward() * cam->nearClipPlane);

        Ray corner = cam->ScreenPointToRay({540.f, 960.f, 0.f});
        EXPECT_NEAR(corner.direction.Magnitude(), 1.f, kEps);
        Vector3 far = cam->ViewportToWorldPoint({1.f, 1.f, 20.f});
        // Projecting onto the unit direction gives the distance to the ray's closest approach to
        // the point. If the ray passes through it, GetPoint at that distance returns the point
        // itself; a direction of another length would spoil this.
        float along = Vector3::Dot(far - corner.origin, corner.direction);
        ExpectNear(corner.GetPoint(along), far, 1e-3f);
    }
}

TEST_F(CameraTest, AspectAndFieldOfViewFollowTheSettings) {
    Camera* cam = Place(kPoses[0]);
    cam->pixelWidth = 1000;
    cam->pixelHeight = 500;
    cam->fieldOfView = 90.f;
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    // tan(45) = 1: at depth 4 the view is 8 high and 16 wide.
    ExpectNear(cam->WorldToViewportPoint({8.f, 4.f, 4.f}), {1.f, 1.f, 4.f});
    // The opposite corner of that view, at half width 8 and half height 4, is pixel (0, 0).
    ExpectNear(cam->WorldToScreenPoint({-8.f, -4.f, 4.f}), {0.f, 0.f, 4.f});
}

TEST_F(CameraTest, ScreenPointsCarryTheOffsetOfItsRectangle) {
    for (const Pose& pose : kPoses) {
        Camera* cam = Place(pose);
        cam->pixelX = 656;
        cam->pixelY = 0;
        cam->pixelWidth = 608;
        cam->pixelHeight = 1080;
        const Transform& t = *cam->transform();
        const Vector3 ahead = t.position() + t.forward() * 10.f;
        // The middle of the rectangle is half its size past its offset: 656 + 608 / 2 = 960 across
        // and 1080 / 2 = 540 up.
        ExpectNear(cam->WorldToScreenPoint(ahead), {656.f + 304.f, 540.f, 10.f}, 1e-3f);
        // A ray through a window pixel, and the world point back at that pixel.
        const Vector3 pixel{700.f, 900.f, 0.f};
        Ray ray = cam->ScreenPointToRay(pixel);
        Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(25.f));
        // Only x and y are compared, since z comes back as a depth and not as the 0 that went in.
        EXPECT_NEAR(back.x, pixel.x, 1e-2f);
        EXPECT_NEAR(back.y, pixel.y, 1e-2f);
        // The offset is taken off before dividing: (656 - 656) / 608 = 0 and 1080 / 1080 = 1,
        // while the depth 3 passes through unchanged.
        ExpectNear(cam->ScreenToViewportPoint({656.f, 1080.f, 3.f}), {0.f, 1.f, 3.f});
    }
}

// In a view narrower than the shape it is framed for, the camera keeps that shape's width in view; in a
// wider one it keeps its vertical field.
TEST_F(CameraTest, FitAspectKeepsTheFramedWidthInANarrowView) {
    Camera* cam = Place(kPoses[0]);
    cam->fieldOfView = 90.f;  // tan 45 = 1
    cam->fitAspect = 9.f / 16.f;
    struct Case {
        int width, height;
        float rightEdgeAtDepth4;  // x of the framed shape's right edge, in viewport units
        float topAtDepth4;        // y of the point 4 up at depth 4
    };
    // The framed shape at depth 4 is 8 high and 4.5 wide: its right edge is at x = 2.25.
    for (const Case& c : {Case{540, 960, 1.f, 1.f}, Case{300, 2000, 1.f, 0.5f + 0.5f * (4.f / 15.f)},
                          Case{1920, 1080, 0.5f + 0.5f * (2.25f / (4.f * 16.f / 9.f)), 1.f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        cam->pixelWidth = c.width;
        cam->pixelHeight = c.height;
        // At 1920 x 1080 the height stays 8 and the width becomes 8 * 16 / 9 = 14.22, so x = 2.25
        // lands at 0.5 + 0.5 * 2.25 / 7.11 = 0.658.
        EXPECT_NEAR(cam->WorldToViewportPoint({2.25f, 0.f, 4.f}).x, c.rightEdgeAtDepth4, 1e-4f);
        // At 300 x 2000 the width stays 4.5 and the height grows to 4.5 / 0.15 = 30, so a point 4
        // up lands at 0.5 + 0.5 * 4 / 15 = 0.633.
        EXPECT_NEAR(cam->WorldToViewportPoint({0.f, 4.f, 4.f}).y, c.topAtDepth4, 1e-4f);
        // The projection the renderer draws with agrees with the point mapping.
        Vector3 clip = cam->ProjectionMatrix().MultiplyPoint({2.25f, 4.f, 4.f});
        // The same coordinates serve the matrix and the world mapping only because this camera
        // sits at the origin unrotated, where world and camera space agree.
        Vector3 viewport = cam->WorldToViewportPoint({2.25f, 4.f, 4.f});
        // Clip coordinates run from -1 to 1, so halving and adding 0.5 brings them to the
        // viewport's 0 to 1.
        EXPECT_NEAR(clip.x * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(clip.y * 0.5f + 0.5f, viewport.y, 1e-4f);
    }
}

TEST(CameraMain, IsTheFirstEnabledCameraTaggedMain) {
    {
        // The inner block destroys the scene before the final checks, which look at the shared
        // list after it is gone.
        Scene s("T");
        // Cameras are listed only once their scene has finished loading; without this call Main
        // would stay null, as the next test shows.
        s.FinishLoading();
        s.CreateObject("untagged")->AddComponent<Camera>();
        EXPECT_EQ(Camera::Main(), nullptr);

        GameObject* a = s.CreateObject("a");
        a->SetTag("MainCamera");
        Camera* first = a->AddComponent<Camera>();
        GameObject* b = s.CreateObject("b");
        b->SetTag("MainCamera");
        Camera* second = b->AddComponent<Camera>();
        EXPECT_EQ(Camera::Main(), first);
        // The list counts the untagged camera as well, although Main passes over it.
        EXPECT_EQ(Camera::AllCameras().size(), 3u);

        first->SetEnabled(false);
        EXPECT_EQ(Camera::Main(), second);
        // Deactivating the object takes its camera out of the lookup just as disabling the
        // component does.
        b->SetActive(false);
        EXPECT_EQ(Camera::Main(), nullptr);
        first->SetEnabled(true);
        EXPECT_EQ(Camera::Main(), first);
    }
    // Destroyed with their scene: nothing left dangling.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_TRUE(Camera::AllCameras().empty());
}

TEST(CameraMain, CamerasOutsideALoadedSceneAreNotListed) {
    Scene s("T");
    GameObject* o = s.CreateObject("cam");
    o->SetTag("MainCamera");
    o->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraRectTransform, RectFollowsAnchorsPivotAndParent) {
    struct Case {
        Vector2 anchorMin, anchorMax, sizeDelta, pivot;
        Rect expected;
    };
    // Parent is 1000 x 2000.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {100.f, 50.f}, {0.5f, 0.5f}, {-50.f, -25.f, 100.f, 50.f}},
        {{0.2f, 0.7f}, {0.2f, 0.7f}, {100.f, 50.f}, {0.f, 1.f}, {0.f, -50.f, 100.f, 50.f}},
        {{0.f, 0.f}, {1.f, 1.f}, {-20.f, -40.f}, {0.5f, 0.5f}, {-490.f, -980.f, 980.f, 1960.f}},
        {{0.f, 0.3f}, {0.5f, 0.3f}, {10.f, 60.f}, {1.f, 0.f}, {-510.f, 0.f, 510.f, 60.f}},
    };
    Scene s("T");
    GameObject* parent = s.CreateObject("Canvas");
    // The canvas has no rect parent of its own, so its size delta is its full size.
    parent->AddComponent<RectTransform>()->sizeDelta = {1000.f, 2000.f};
    for (const Case& c : cases) {
        auto* rt = parent->CreateChild("child")->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->sizeDelta = c.sizeDelta;
        rt->pivot = c.pivot;
        // The size is the parent's size times the anchor span plus the size delta, and the corner
        // is minus the pivot times that size. For the last case the width is 1000 * 0.5 + 10 =
        // 510, the height 2000 * 0 + 60 = 60, and pivot (1, 0) puts the corner at (-510, 0).
        Rect r = rt->rect();
        SCOPED_TRACE(c.expected.width);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

TEST(CameraRectTransform, StretchingNestsAndNeedsARectParent) {
    Scene s("T");
    GameObject* root = s.CreateObject("Root");
    auto* top = root->AddComponent<RectTransform>();
    top->anchorMin = {0.f, 0.f};
    top->anchorMax = {1.f, 1.f};
    top->sizeDelta = {300.f, 400.f};
    // No rect parent: only the size delta counts.
    EXPECT_EQ(top->rect().size(), (Vector2{300.f, 400.f}));

    auto* mid = root->CreateChild("Mid")->AddComponent<RectTransform>();
    mid->anchorMin = {0.f, 0.f};
    mid->anchorMax = {0.5f, 1.f};
    auto* leaf = mid->gameObject()->CreateChild("Leaf")->AddComponent<RectTransform>();
    leaf->anchorMin = {0.f, 0.f};
    leaf->anchorMax = {1.f, 0.5f};
    leaf->sizeDelta = {-10.f, 0.f};
    // Mid takes half of 300, so 150 x 400, with its size delta left at the default of zero. Leaf
    // then spans all of that width less 10, which is 140, and half the height, which is 200.
    EXPECT_EQ(leaf->rect().size(), (Vector2{140.f, 200.f}));
}
