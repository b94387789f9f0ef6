// Every shipped course drawn in a real OpenGL context: a side view far enough out to see it whole, and
// views from where the run camera follows the robot (the start, the first gap or kicker, the finish).
// With TUMBLEBOT_SHOT_DIR set the pictures are saved there.
#include <gtest/gtest.h>

#include "../engine/render/UiRenderFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "ContentData.h"
#include "CourseContent.h"
#include "CourseProfile.h"
#include "ShippedCourses.h"
#include "engine/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/TestSupport.h"

using namespace Content;
using namespace Engine;
namespace fs = std::filesystem;

namespace {

using CourseTesting::Shipped;
using CourseTesting::ShippedLevels;

struct Rgb {
    int r, g, b;
};

class CourseRender : public ::testing::TestWithParam<LevelData> {
protected:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 640;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        std::string error;
        window_ = UiRenderTesting::OpenHiddenWindow(kWidth, kHeight, WindowSettings{}.multisamples, &error);
        ASSERT_TRUE(window_) << error;
        renderer_ = CreateOpenGLRenderer();
        runtime_.Scenes().RegisterScene("Course", [](Scene&) {});
        scene_ = runtime_.Scenes().LoadScene("Course");
        ApplyRenderSettings(Shipped());
        scene_->AddRootObject(BuildSun(Shipped()));
        GameObject* cam = scene_->CreateObject("Camera");
        cam->SetTag("MainCamera");
        camera_ = cam->AddComponent<Camera>();
        camera_->pixelWidth = kWidth;
        camera_->pixelHeight = kHeight;
    }
    void TearDown() override {
        renderer_.reset();  // while its context is still there
        window_.reset();
        RenderSettings::Reset();
    }

    void Shoot(const std::string& name) {
        renderer_->Render(*camera_, kWidth, kHeight);
        ASSERT_TRUE(renderer_->ReadPixels(kWidth, kHeight, pixels_));
        if (const char* dir = std::getenv("TUMBLEBOT_SHOT_DIR")) {
            std::string error;
            EXPECT_TRUE(WritePng((fs::path(dir) / name).string(), kWidth, kHeight, pixels_, &error)) << error;
        }
    }
    // y from the top, as the picture is stored.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(const Vector3& world) const {
        const Vector3 s = camera_->WorldToScreenPoint(world);
        return At(std::clamp(static_cast<int>(s.x), 0, kWidth - 1),
                  std::clamp(kHeight - 1 - static_cast<int>(s.y), 0, kHeight - 1));
    }
    std::size_t Colours() const {
        std::set<int> colours;
        for (int y = 0; y < kHeight; y += 5)
            for (int x = 0; x < kWidth; x += 5) {
                const Rgb c = At(x, y);
                colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
            }
        return colours.size();
    }
    static bool Near(Rgb a, Rgb b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    Runtime runtime_;
    Scene* scene_ = nullptr;
    Camera* camera_ = nullptr;
    std::vector<std::uint8_t> pixels_;
};

TEST_P(CourseRender, TheWholeCourseFromTheSideAndTheRunCamerasViews) {
    const LevelData& level = GetParam();
    const CourseProfile profile = LayOutCourse(level.course);
    auto course = BuildCourse(level);
    ASSERT_NE(course, nullptr);
    scene_->AddRootObject(std::move(course));

    // The side view: the whole course from the board to the end of the run-out, without the haze.
    RenderSettings::Current().fog = false;
    const float left = level.course.start.x - 6.f, right = profile.endX + 10.f;
    float top = level.course.spawnPoint.y + 4.f, bottom = top;
    for (float x = left; x <= right; x += 2.f) bottom = std::min(bottom, profile.RoadHeightAt(x) - 6.f);
    for (const GapSpan& g : profile.gaps) bottom = std::min(bottom, g.pitY - 2.f);
    camera_->fieldOfView = 20.f;
    const float halfHeight = 0.5f * (top - bottom) + 4.f;
    const float halfWidth = 0.5f * (right - left) + 2.f;
    const float tanHalf = std::tan(camera_->fieldOfView * 0.5f * 3.14159265f / 180.f);
    const float distance = std::max(halfHeight / tanHalf, halfWidth / (tanHalf * camera_->aspect()));
    camera_->farClipPlane = distance + 300.f;
    // A little from above, so the road's top and the grass in front of it show.
    const Quaternion down = Quaternion::Euler(8.f, 0.f, 0.f);
    camera_->transform()->SetRotation(down);
    camera_->transform()->SetPosition(Vector3{0.5f * (left + right), 0.5f * (top + bottom), 0.f} -
                                      down * Vector3{0.f, 0.f, distance});
    Shoot("course-" + level.name + "-side.png");
    EXPECT_GT(Colours(), 60u) << "not blank and not flat";
    // The road's front face down the course, the finish gate's banner at its height.
    const Color dirt = level.course.theme.dirt;
    const Rgb dirtBytes{int(dirt.r * 255), int(dirt.g * 255), int(dirt.b * 255)};
    int roadSeen = 0, samples = 0;
    for (const Surface& s : profile.road) {
        if (s.Vertical() || s.kind == SurfaceKind::Pit || s.b.x - s.a.x < 4.f) continue;
        const float x = 0.5f * (s.a.x + s.b.x);
        ++samples;
        roadSeen += Near(AtWorld({x, profile.RoadHeightAt(x) - 1.2f, -level.course.road.width * 0.5f}),
                         dirtBytes, 60);
    }
    EXPECT_GT(roadSeen, samples * 3 / 4) << roadSeen << " of " << samples;

    // Where the run camera follows the robot: the start, the first gap (or kicker), the finish.
    RenderSettings::Current().fog = true;
    camera_->fieldOfView = 60.f;
    camera_->farClipPlane = 1000.f;
    float feature = profile.finish.x * 0.5f;
    if (!profile.gaps.empty()) {
        feature = profile.gaps.front().x0;
    } else {
        for (const Surface& s : profile.road)
            if (s.kind == SurfaceKind::Kicker || s.kind == SurfaceKind::Wall) {
                feature = s.a.x;
                break;
            }
    }
    const struct {
        const char* name;
        float x;
    } views[] = {{"start", 8.f}, {"feature", feature}, {"finish", profile.finish.x}};
    for (const auto& v : views) {
        const Vector3 target{v.x, profile.RoadHeightAt(v.x) + 1.5f, 0.f};
        // As the run camera: a little ahead and above the robot, backed off along its view.
        const Quaternion look = Quaternion::Euler(15.f, -8.f, 0.f);
        camera_->transform()->SetRotation(look);
        camera_->transform()->SetPosition(target + Vector3{4.f, 2.f, 0.f} - look * Vector3{0.f, 0.f, 18.f});
        Shoot("course-" + level.name + "-" + v.name + ".png");
        EXPECT_GT(Colours(), 80u) << v.name;
    }
    // The finish gate's near post is in front of the road at the finish.
    const Rgb post =
        AtWorld({profile.finish.x, profile.finish.y + 3.5f, -level.course.road.width * 0.5f - 0.55f});
    const Color& c0 = level.course.markings.gatePost[0];
    const Color& c1 = level.course.markings.gatePost[1];
    EXPECT_TRUE(Near(post, {int(c0.r * 255), int(c0.g * 255), int(c0.b * 255)}, 70) ||
                Near(post, {int(c1.r * 255), int(c1.g * 255), int(c1.b * 255)}, 70))
        << post.r << "," << post.g << "," << post.b;

    // Close to the first distance marker, where the run's distance reaches 25: its sign reads "25M".
    float markerX = level.course.spawnPoint.x;
    auto runDistance = [&](float x) {
        return (Vector3{x, profile.RoadHeightAt(x) + 1.5f, 0.f} - level.course.spawnPoint).Magnitude();
    };
    while (runDistance(markerX) < level.course.scenery.markerEvery) markerX += 0.25f;
    const Vector3 sign{markerX, profile.HillsideHeightAt(markerX) + 2.95f,
                       level.course.road.width * 0.5f + 0.75f};
    camera_->transform()->SetRotation(Quaternion::Identity());
    camera_->transform()->SetPosition(sign + Vector3{0.f, 0.f, -6.f});
    Shoot("course-" + level.name + "-marker.png");
    const Color& digits = level.course.markings.digits;
    int dark = 0;
    for (int y = kHeight / 2 - 60; y < kHeight / 2 + 60; ++y)
        for (int x = kWidth / 2 - 100; x < kWidth / 2 + 100; ++x)
            dark += Near(At(x, y), {int(digits.r * 255), int(digits.g * 255), int(digits.b * 255)}, 40);
    EXPECT_GT(dark, 500) << "the number on the sign";
}

INSTANTIATE_TEST_SUITE_P(Shipped, CourseRender, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
