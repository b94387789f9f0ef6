// The shipped effects drawn in a real OpenGL context over the first course, from where the run camera
// follows the robot: each must stand out of the scene behind it at a glance. With TUMBLEBOT_SHOT_DIR set
// the pictures are saved there.
#include <gtest/gtest.h>

#include "../engine/render/UiRenderFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ContentData.h"
#include "CourseContent.h"
#include "CourseProfile.h"
#include "EffectsContent.h"
#include "Models/Fireworks.h"
#include "Models/VisualEffect.h"
#include "Services/NewRecordManager/NewRecordFlag.h"
#include "ShippedCourses.h"
#include "engine/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Content;
using namespace Engine;
namespace fs = std::filesystem;

namespace {

using CourseTesting::Shipped;

// Takes a picture of the scene before an effect starts and another while it shows, and counts the
// pixels that changed around it. SetUp builds the first starting course with its sun and a camera;
// a test then spawns its effect, runs one frame, shoots, starts the effect, runs more frames,
// shoots again and hands both pictures to Changed. No test moves the camera, so the pictures line
// up pixel for pixel. gtest makes a new fixture for each test, so nothing spawned carries over to
// the next.
class EffectsRender : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        // A skip here leaves out the test body but not TearDown, which then resets pointers that
        // are still null.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        std::string error;
        // The window brings the OpenGL context, so it has to exist before the renderer is made.
        window_ = UiRenderTesting::OpenHiddenWindow(kWidth, kHeight, WindowSettings{}.multisamples, &error);
        ASSERT_TRUE(window_) << error;
        renderer_ = CreateOpenGLRenderer();
        runtime_.Scenes().RegisterScene("Course", [](Scene&) {});
        scene_ = runtime_.Scenes().LoadScene("Course");
        ApplyRenderSettings(Shipped());
        scene_->AddRootObject(BuildSun(Shipped()));
        const LevelData& level = Shipped().startingLevels.front();
        profile_ = LayOutCourse(level.course);
        scene_->AddRootObject(BuildCourse(level));
        GameObject* cam = scene_->CreateObject("Camera");
        cam->SetTag("MainCamera");
        camera_ = cam->AddComponent<Camera>();
        camera_->pixelWidth = kWidth;
        camera_->pixelHeight = kHeight;
        camera_->fieldOfView = 60.f;
        // As the run camera follows a robot a little way down the course.
        target_ = {30.f, profile_.RoadHeightAt(30.f) + 1.5f, 0.f};
        const Quaternion look = Quaternion::Euler(20.f, -3.f, 0.f);
        camera_->transform()->SetRotation(look);
        // Steps back 26 units along the view direction from a point 3 ahead of the target and 2.5
        // above it. The camera therefore looks straight at that point whatever the angles, and
        // changing the rotation swings it around the point instead of losing the target.
        camera_->transform()->SetPosition(target_ + Vector3{3.f, 2.5f, 0.f} - look * Vector3{0.f, 0.f, 26.f});
    }
    // The renderer goes first, while the window's context is still there. The render settings are
    // shared by the whole process, so they are put back for the next test.
    void TearDown() override {
        renderer_.reset();
        window_.reset();
        RenderSettings::Reset();
    }

    // Draws the scene as it stands, without advancing time, so changes that need a frame to show
    // must be followed by Frames first. The pixels come back whether or not a picture is saved.
    std::vector<std::uint8_t> Shoot(const std::string& name) {
        std::vector<std::uint8_t> pixels;
        renderer_->Render(*camera_, kWidth, kHeight);
        EXPECT_TRUE(renderer_->ReadPixels(kWidth, kHeight, pixels));
        if (const char* dir = std::getenv("TUMBLEBOT_SHOT_DIR")) {
            std::string error;
            EXPECT_TRUE(WritePng((fs::path(dir) / name).string(), kWidth, kHeight, pixels, &error)) << error;
        }
        return pixels;
    }
    void Frames(int n) {
        // Each frame is told that a sixtieth of a second has passed, so 30 frames are half a
        // second of game time however slow the machine is.
        for (int i = 0; i < n; ++i) runtime_.Frame(1.f / 60.f);
    }
    // Pixels that differ clearly between two pictures, in a box of `radius` pixels around a world point.
    int Changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, const Vector3& at,
                int radius) const {
        const Vector3 s = camera_->WorldToScreenPoint(at);
        // Screen y counts up from the bottom and picture rows count down from the top: a screen y
        // of 100 is row 960 - 1 - 100 = 859.
        const int cx = static_cast<int>(s.x), cy = kHeight - 1 - static_cast<int>(s.y);
        int changed = 0;
        // The box is cut off at the picture's edges, and one wholly outside gives a count of zero.
        // Uncut, a radius of 120 covers 240 x 240 = 57600 pixels.
        for (int y = std::max(0, cy - radius); y < std::min(kHeight, cy + radius); ++y)
            for (int x = std::max(0, cx - radius); x < std::min(kWidth, cx + radius); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
                const int d =
                    std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
                // The sum runs from 0 to 765 and alpha is left out. A shift of 20 in all three
                // channels gives exactly 60 and doesn't count; 21 in each gives 63 and does.
                changed += d > 60;
            }
        return changed;
    }
    // Puts a copy into the scene and keeps the template until the fixture is destroyed. The result
    // is the component on the copy's root object, which the callers check for null.
    template <typename T>
    T* Spawn(std::unique_ptr<GameObject> templ) {
        GameObject* copy = Instantiate(*templ);
        templates_.push_back(std::move(templ));
        return copy->GetComponent<T>();
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    Runtime runtime_;
    Scene* scene_ = nullptr;
    Camera* camera_ = nullptr;
    CourseProfile profile_;
    Vector3 target_;
    // Declared last and so destroyed first, while the runtime is still alive.
    std::vector<std::unique_ptr<GameObject>> templates_;
};

// Each plain effect a few frames after it started where the robot met the road.
struct PlainEffectCase {
    const char* name;
    // A function rather than a reference, so the content is fetched when the test runs and not
    // when the list of cases is built.
    const ParticleData& (*data)();
    int frames;
    // Out of the 57600 pixels in the box: the explosion has to change more than 4000, about 7
    // percent, the small hit just over 400.
    int minimumChanged;
};
void PrintTo(const PlainEffectCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one from EffectsRender.
class PlainEffectRender : public EffectsRender, public ::testing::WithParamInterface<PlainEffectCase> {};

TEST_P(PlainEffectRender, StandsOutWhereItPlays) {
    const PlainEffectCase& c = GetParam();
    auto* effect = Spawn<Vorplex::VisualEffect>(BuildVisualEffectTemplate(c.name, c.data()));
    ASSERT_NE(effect, nullptr);
    Frames(1);
    const auto before = Shoot(std::string("effect-") + c.name + "-before.png");
    const Vector3 at{target_.x, profile_.RoadHeightAt(target_.x) + 1.f, 0.f};
    effect->Play(at);
    // The slam lies along the road, as the robot turns it to the contact's normal.
    effect->transform()->SetRotation(Quaternion::LookRotation(Vector3::Up()));
    Frames(c.frames);
    // The frame counts must catch the effect while it still runs; one that ends sooner fails here
    // as well as in the pixel count.
    EXPECT_TRUE(effect->IsPlaying());
    const auto after = Shoot(std::string("effect-") + c.name + ".png");
    EXPECT_GT(Changed(before, after, at, 120), c.minimumChanged) << "pixels changed around the effect";
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, PlainEffectRender,
    ::testing::Values(
        PlainEffectCase{"hit", []() -> const ParticleData& { return Shipped().effects.hit; }, 6, 400},
        PlainEffectCase{"slam", []() -> const ParticleData& { return Shipped().effects.slam; }, 8, 1500},
        PlainEffectCase{"explosion", []() -> const ParticleData& { return Shipped().effects.explosion; }, 8,
                        4000},
        PlainEffectCase{"smoke", []() -> const ParticleData& { return Shipped().effects.smoke; }, 30, 800}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsRender, FireworksBurstOverTheScreenAndAboveAPointInTheWorld) {
    auto* fireworks = Spawn<Vorplex::Fireworks>(BuildFireworksTemplate(Shipped().effects.fireworks));
    ASSERT_NE(fireworks, nullptr);
    fireworks->Initialize(camera_);
    Frames(1);
    const auto before = Shoot("fireworks-before.png");
    fireworks->StartFireworks();
    Frames(40);
    const auto screen = Shoot("fireworks-screen.png");
    // The upper half of the screen, where the rules put the first bursts.
    const Vector3 upper = camera_->ViewportToWorldPoint({0.5f, 0.72f, 28.f});
    // Changed projects the point back to the screen: 0.72 of 960 is about 691 up from the bottom,
    // or row 268, so the box spans roughly rows 8 to 528.
    EXPECT_GT(Changed(before, screen, upper, 260), 5000);

    // The second comparison uses the same empty picture, so anything left of the screen show would
    // count towards the world show.
    fireworks->StopFireworksNow();
    const Vector3 above = target_ + Vector3{0.f, 10.f, 12.f};
    fireworks->transform()->SetPosition(above);
    fireworks->StartFireworksWorld(0.f);
    Frames(30);
    const auto world = Shoot("fireworks-world.png");
    EXPECT_GT(Changed(before, world, above, 200), 3000);
}

TEST_F(EffectsRender, TheRecordFlagStandsBehindTheRoadWithItsDistance) {
    auto* flag = Spawn<Vorplex::NewRecordFlag>(BuildRecordFlagTemplate(Shipped().effects.recordFlag));
    ASSERT_NE(flag, nullptr);
    Frames(1);
    const auto before = Shoot("flag-before.png");
    const float x = target_.x + 4.f;
    flag->transform()->SetPosition({x, profile_.HillsideHeightAt(x), 0.f});
    flag->SetText("123M");
    Frames(1);
    const auto after = Shoot("flag.png");
    // Centred 3 above the place the flag reports for itself, not on its object, which was set at z
    // = 0. The frame before the picture lets the new position and text take effect.
    EXPECT_GT(Changed(before, after, flag->FlagPosition() + Vector3{0.f, 3.f, 0.f}, 90), 1500)
        << "the pole, the cloth and the text";
}

}  // namespace
