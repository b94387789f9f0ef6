/*
 * Draws small scenes and checks the outcome: pixels read back from a hidden window, PNG files, and
 * the static lists that enabled renderers and lights join. The tests on the OpenGL fixture follow
 * one path: a scene function is registered and loaded, Camera::Main() gives the camera, Shoot
 * renders and reads the frame into pixels_, and Pixel looks at chosen places in it. World points
 * reach a pixel through WorldToScreenPoint, whose y counts from the bottom while the buffer counts
 * from the top, so y is flipped on the way. Render settings are global, so the fixture resets them
 * before a test starts.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

// Works on one local copy of the list, so begin and end belong to the same container. The pointer
// is compared and not followed.
bool Listed(const MeshRenderer* r) {
    auto all = MeshRenderer::All();
    return std::find(all.begin(), all.end(), r) != all.end();
}

// With nothing to read, ReadPixels must return false and leave the caller's vector empty, so a
// caller can tell by the result alone.
TEST(RenderNull, DrawsNothingAndHasNothingToRead) {
    Scene scene{"T"};
    Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    auto renderer = CreateNullRenderer();
    renderer->Render(*camera, 540, 960);
    std::vector<std::uint8_t> rgba;
    EXPECT_FALSE(renderer->ReadPixels(540, 960, rgba));
    EXPECT_TRUE(rgba.empty());
}

TEST(RenderPng, WritesRgbaTopRowFirstAndReportsBadInput) {
    TestSupport::TempDir dir;
    // Two rows of three pixels, 3 * 2 * 4 = 24 bytes. The rows differ, so a picture written upside
    // down is noticed, and the last pixel keeps its colour 70, 80, 90 under an alpha of 0, so a
    // writer that drops or multiplies colour by alpha is noticed too.
    const std::vector<std::uint8_t> rgba = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 128,
                                            10,  20, 30, 255, 40, 50,  60, 255, 70, 80, 90,  0};
    const std::string path = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(path, 3, 2, rgba, &error)) << error;
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file holds, so the bytes can be
    // compared one to one. The buffer belongs to stb and goes back through stbi_image_free.
    stbi_uc* read = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), read));
    stbi_image_free(read);

    // A 3 by 3 picture needs 36 bytes and the buffer has 24. The refusal has to come before the
    // file is opened, as no short.png may be left behind.
    EXPECT_FALSE(WritePng((dir / "short.png").string(), 3, 3, rgba, &error));
    EXPECT_NE(error.find("RGBA"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "short.png"));
    // Here the size is right and the directory is missing, so the failure comes from the file; the
    // message must replace the one from the call before.
    EXPECT_FALSE(WritePng((dir / "no-such-dir" / "x.png").string(), 3, 2, rgba, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

// Follows list membership through the ways it can change: switching the component, switching its
// object, copying a template and destroying an object.
TEST(RenderLists, RenderersJoinWhenEnabledAndLeaveWhenDisabledOrDestroyed) {
    Runtime runtime;
    runtime.Scenes().RegisterScene("T", [](Scene&) {});
    Scene* scene = runtime.Scenes().LoadScene("T");
    auto mesh = Meshes::Box();
    MeshRenderer* r[3];
    // The loop variable is a reference to the pointer, so the new components land in the array
    // itself. A null material is enough here, as nothing is drawn.
    for (auto*& each : r) each = scene->CreateObject("Box")->AddComponent<MeshRenderer>(mesh, nullptr);
    for (auto* each : r) EXPECT_TRUE(Listed(each));

    // Two different ways out of the list, the component's own switch and its object's. Both
    // entries stand before r[2], which must still be found after the removals.
    r[0]->SetEnabled(false);
    EXPECT_FALSE(Listed(r[0]));
    r[1]->gameObject()->SetActive(false);
    EXPECT_FALSE(Listed(r[1]));
    EXPECT_TRUE(Listed(r[2])) << "moved into a freed place, still found";
    r[0]->SetEnabled(true);
    EXPECT_TRUE(Listed(r[0]));

    // A template copy is listed only once it is awake in a scene, and independently of its original.
    auto original = GameObject::Create("Template");
    // The template starts red and its own material is turned green, so the later check can tell
    // whether writing to the copy reached it.
    original->AddComponent<MeshRenderer>(mesh, Material::Create({1.f, 0.f, 0.f}))->OwnMaterial().color = {
        0, 1, 0};
    // Instantiate puts the copy into the loaded scene, where it wakes and joins the list. The
    // template is in no scene and stays out, though its renderer is enabled.
    GameObject* copy = Instantiate(*original);
    MeshRenderer* copied = copy->GetComponent<MeshRenderer>();
    EXPECT_TRUE(Listed(copied));
    EXPECT_FALSE(Listed(original->GetComponent<MeshRenderer>()));
    // OwnMaterial on the copy must give it a material apart from the template's: the copy turns
    // blue and the template has to stay green.
    copied->OwnMaterial().color = {0, 0, 1};
    EXPECT_EQ(original->GetComponent<MeshRenderer>()->material->color, (Color{0, 1, 0}));

    // The count is taken after a frame, by which time the destruction must have gone through.
    // Three boxes and the copy make four; r[1] is still inactive and r[2] is gone, which leaves
    // two.
    Destroy(r[2]->gameObject());
    runtime.Frame(1.f / 60.f);
    EXPECT_EQ(MeshRenderer::All().size(), 2u);
    EXPECT_TRUE(Listed(r[0]));
    EXPECT_TRUE(Listed(copied));
}

// The order that counts is the order of enabling, not of creation. When A is switched off B
// becomes the sun, and A, switched on again, queues behind B and does not take the place back.
TEST(RenderLists, TheFirstEnabledLightIsTheSun) {
    Scene scene{"T"};
    Light* a = scene.CreateObject("A")->AddComponent<Light>();
    Light* b = scene.CreateObject("B")->AddComponent<Light>();
    EXPECT_EQ(Light::Main(), nullptr) << "not awake before the scene is loaded";
    scene.FinishLoading();
    EXPECT_EQ(Light::Main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Light::Main(), b);
    a->SetEnabled(true);
    EXPECT_EQ(Light::Main(), b);
}

// A hidden window with an OpenGL 3.3 core context, as the window front-end makes one.

struct Rgb {
    // Channels run from 0 to 1, so they compare directly with Color values. Alpha is left out.
    float r, g, b;
};

// Gives a test its own window and renderer. When SetUp skips for want of a display, GoogleTest
// leaves out the test body but still runs TearDown, which then resets empty pointers and does
// nothing.
class RenderOpenGL : public ::testing::Test {
protected:
    // The window, the render calls and the readback share this size. Pixel relies on it too, as
    // kWidth is the row length of the buffer.
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        Engine::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.hidden = true;
        std::string error;
        window_ = Engine::Window::Open(settings, &error);
        ASSERT_TRUE(window_) << error;
        renderer_ = CreateOpenGLRenderer();
        // The settings outlive a test, and the still-scene test changes the sky in them. Without
        // the reset, the sky colours seen here would depend on which tests ran before.
        RenderSettings::Reset();
    }
    void TearDown() override {
        renderer_.reset();  // while its context is still there
        window_.reset();
    }

    // Needs a successful Shoot first, and x in 0 to 539 and y in 0 to 959, as nothing is checked
    // here. The pixel at (270, 480) starts at byte (480 * 540 + 270) * 4 = 1037880.
    Rgb Pixel(int x, int y) const {  // y from the top
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f};
    }
    // Returns void because the ASSERT macros leave the function they stand in with a plain return.
    // A full frame is 540 * 960 * 4 = 2073600 bytes; pixels_ keeps it until the next read.
    void Shoot(Camera& camera) {
        renderer_->Render(camera, kWidth, kHeight);
        ASSERT_TRUE(renderer_->ReadPixels(kWidth, kHeight, pixels_));
        ASSERT_EQ(pixels_.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    }

    // Members are destroyed in reverse order, so with the window declared first the renderer goes
    // before its context does, even without TearDown.
    std::unique_ptr<Engine::Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::uint8_t> pixels_;
};

// Red, green and blue fall clearly in that order, so a test can tell swapped channels as well as a
// wrong brightness.
const Color kBoxColor{0.98f, 0.55f, 0.36f};
// Full magenta appears nowhere in the course, so a pixel of this colour can come from the stray
// scene alone.
const Color kStrayColor{1.f, 0.f, 1.f};

// A small course: a ground, a rounded box straight ahead, toys around it, confetti and a trail.
void BuildScene(Scene& s) {
    GameObject* cam = s.CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.f, 4.5f, -7.5f});
    cam->transform().LookAt({0.f, 0.6f, 2.5f});
    // The camera looks down by about 21 degrees (3.9 units over 10). Half of the 55 degree field
    // is 27.5, so the top of the picture lies about 6 degrees above the horizon and shows sky,
    // which the test of the top row needs.
    cam->AddComponent<Camera>()->fieldOfView = 55.f;

    GameObject* sun = s.CreateObject("Sun");
    sun->transform().SetEulerAngles({50.f, 30.f, 0.f});
    sun->AddComponent<Light>();

    GameObject* ground = s.CreateObject("Ground");
    ground->AddComponent<MeshRenderer>(Meshes::Plane({120.f, 400.f}, 4, 4),
                                       Material::Create({0.56f, 0.86f, 0.55f}));
    GameObject* track = s.CreateObject("Track");
    // The track is 100 long around z = 40, so it runs from -10 to 90 and passes under both camera
    // and box. Its top is at 0.05 + 0.15 = 0.2.
    track->transform().SetPosition({0.f, 0.05f, 40.f});
    track->AddComponent<MeshRenderer>(Meshes::RoundedBox({4.f, 0.3f, 100.f}, 0.12f, 3),
                                      Material::Create({1.f, 0.93f, 0.78f}));

    GameObject* box = s.CreateObject("Box");
    // With a height of 1.4 the box reaches from 0.2 to 1.6 and stands on the track. Its front face
    // is at z = -0.7, where the test picks its colour.
    box->transform().SetPosition({0.f, 0.9f, 0.f});
    box->transform().SetEulerAngles({0.f, 0.f, 0.f});
    box->AddComponent<MeshRenderer>(Meshes::RoundedBox({1.4f, 1.4f, 1.4f}, 0.25f, 4),
                                    Material::Create(kBoxColor));

    struct Toy {
        std::shared_ptr<Mesh> mesh;
        Vector3 position;
        Color color;
    };
    // Six toys, one for each of six mesh makers, so the frame covers smooth, pointed and flat
    // shapes.
    const Toy toys[] = {
        {Meshes::Sphere(0.6f), {-2.2f, 0.6f, 1.5f}, {0.45f, 0.70f, 1.f}},
        {Meshes::Cylinder(0.5f, 1.2f), {2.3f, 0.6f, 1.2f}, {1.f, 0.85f, 0.35f}},
        {Meshes::Capsule(0.35f, 1.4f), {-1.1f, 0.9f, 4.f}, {0.8f, 0.55f, 1.f}},
        {Meshes::Cone(0.6f, 1.2f), {1.4f, 0.8f, 5.f}, {1.f, 0.5f, 0.7f}},
        {Meshes::IcoSphere(0.5f, 1), {3.5f, 0.5f, 9.f}, {0.4f, 0.9f, 0.85f}},
        {Meshes::Box({1.f, 2.f, 1.f}), {-4.f, 1.f, 14.f}, {1.f, 0.95f, 0.85f}},
    };
    for (const Toy& t : toys) {
        GameObject* o = s.CreateObject("Toy");
        o->transform().SetPosition(t.position);
        o->transform().SetEulerAngles({0.f, 25.f, 0.f});
        o->AddComponent<MeshRenderer>(t.mesh, Material::Create(t.color));
    }
    // Far markers along the course so the fog shows.
    for (int i = 0; i < 8; ++i) {
        GameObject* o = s.CreateObject("Marker");
        // Even markers stand on the left and odd ones on the right, from z = 20 to 20 + 18 * 7 =
        // 146.
        o->transform().SetPosition({i % 2 ? 5.f : -5.f, 1.f, 20.f + 18.f * i});
        o->AddComponent<MeshRenderer>(Meshes::RoundedBox({1.5f, 2.f, 1.5f}, 0.3f, 3),
                                      Material::Create({1.f, 0.72f, 0.4f}));
    }

    GameObject* confetti = s.CreateObject("Confetti");
    confetti->transform().SetPosition({0.f, 1.8f, 0.5f});
    confetti->transform().SetEulerAngles({-90.f, 0.f, 0.f});
    auto* ps = confetti->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0.f;
    // With a rate of 0, these 60 particles at time 0 are the whole supply. They live 3 seconds,
    // longer than the 40 frames (0.67 seconds) that run before the first test takes its picture.
    ps->bursts = {{0.f, 60}};
    ps->startSpeed = {2.f, 4.f};
    ps->startSize = {0.12f, 0.22f};
    ps->startLifetime = 3.f;
    ps->coneAngle = 40.f;
    ps->gravityModifier = 0.5f;
    ps->startColorA = {1.f, 0.95f, 0.4f};
    ps->startColorB = {1.f, 0.5f, 0.8f};
    ps->alphaOverLifetime = {1.f, 0.f, 3.f};
    ps->simulationSpace = SimulationSpace::World;
    // Comes after the fields, so the burst at time 0 starts with the values set above.
    ps->Restart();

    GameObject* flyer = s.CreateObject("Flyer");
    flyer->transform().SetPosition({-1.6f, 2.6f, 1.f});
    auto* trail = flyer->AddComponent<TrailRenderer>();
    // One second is longer than the 0.67 seconds the flyer moves in the first test, so the start
    // of its path is still within the trail's time when the picture is taken.
    trail->time = 1.f;
    trail->startWidth = 0.25f;
    trail->startColor = {1.f, 1.f, 1.f, 0.9f};
    trail->endColor = {0.6f, 0.85f, 1.f, 0.f};

    GameObject* badge = s.CreateObject("Badge");
    badge->transform().SetPosition({1.9f, 2.6f, 0.5f});
    // Takes the camera's rotation so the flat sprite faces it squarely. The camera must therefore
    // be placed and turned before this line.
    badge->transform().SetRotation(cam->transform().rotation());
    auto* sprite = badge->AddComponent<SpriteRenderer>();
    sprite->size = {0.6f, 0.6f};
    sprite->color = {1.f, 0.85f, 0.2f, 0.9f};
}

// Renders the whole course once and checks it in parts: variety of colour, sky at the top, the lit
// box in the middle, and no trace of a scene that the manager does not hold.
TEST_F(RenderOpenGL, DrawsSkyFogAndLitObjectsFromTheOpenScenesOnly) {
    Runtime runtime;
    runtime.Scenes().RegisterScene("Course", BuildScene);
    runtime.Scenes().LoadScene("Course");
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    std::vector<std::uint8_t> none;
    EXPECT_FALSE(renderer_->ReadPixels(kWidth, kHeight, none)) << "nothing rendered yet";

    // A loaded scene the scene manager does not hold: its renderers must not be drawn, though they are
    // enabled and right in front of the camera.
    Scene stray{"Stray"};
    // The line of sight from the camera to the point tested on the box passes z = -4 at a height
    // of about 2.6. The blocker reaches from -1 to 3 there, so if it were drawn it would spoil the
    // box's colour as well as add magenta.
    GameObject* blocker = stray.CreateObject("Blocker");
    blocker->transform().SetPosition({0.f, 1.f, -4.f});
    blocker->AddComponent<MeshRenderer>(Meshes::Box({4.f, 4.f, 0.2f}), Material::Create(kStrayColor));
    stray.FinishLoading();

    GameObject* flyer = runtime.Scenes().GetActiveScene()->Find("Flyer");
    // The flyer goes from x = -1.6 to 1.6 in steps of 0.08 with a slight wave. Moving it before
    // each frame gives the trail a new place to record and lets the confetti spread meanwhile.
    for (int i = 0; i < 40; ++i) {
        flyer->transform().Translate({0.08f, std::sin(i * 0.25f) * 0.03f, 0.02f});
        runtime.Frame(1.f / 60.f);
    }
    Shoot(*camera);
    std::string error;
    ASSERT_TRUE(WritePng("/tmp/tumblebot-render-test.png", kWidth, kHeight, pixels_, &error)) << error;

    // Not flat: many colours.
    std::set<std::uint32_t> colours;
    // Looks at one pixel in seven. As 7 does not divide the width of 540, the columns looked at
    // shift from row to row. About 74000 samples are packed into 24-bit keys, and the set keeps
    // the distinct ones.
    for (std::size_t i = 0; i < pixels_.size(); i += 4 * 7)
        colours.insert(pixels_[i] << 16 | pixels_[i + 1] << 8 | pixels_[i + 2]);
    EXPECT_GT(colours.size(), 500u);

    // The top of the screen is the sky's top colour.
    const Color top = RenderSettings::Current().skyTop;
    // Both corners and the middle must agree, so the top row has one colour across its width. The
    // tolerance is three steps of an 8-bit channel.
    for (int x : {0, kWidth / 2, kWidth - 1}) {
        Rgb p = Pixel(x, 0);
        EXPECT_NEAR(p.r, top.r, 3.f / 255.f);
        EXPECT_NEAR(p.g, top.g, 3.f / 255.f);
        EXPECT_NEAR(p.b, top.b, 3.f / 255.f);
    }

    // The box's face in the middle of the screen: its own colour, lit, not washed out or darkened.
    Vector3 onScreen = camera->WorldToScreenPoint({0.f, 0.8f, -0.7f});
    // The screen point counts y from the bottom, so 0 becomes row 959 and 959 becomes row 0. The -
    // 1 keeps the lowest point inside the buffer.
    Rgb face = Pixel(static_cast<int>(onScreen.x), kHeight - 1 - static_cast<int>(onScreen.y));
    EXPECT_NEAR(face.r, kBoxColor.r, 0.12f);
    EXPECT_NEAR(face.g, kBoxColor.g, 0.12f);
    EXPECT_NEAR(face.b, kBoxColor.b, 0.12f);
    // The tolerance above allows a tint; the order of the channels must hold all the same.
    EXPECT_GT(face.r, face.g);
    EXPECT_GT(face.g, face.b);

    // Nothing of the stray scene anywhere.
    int stray_pixels = 0;
    // The limits allow for rounding and a slight blend, and still leave out the pink confetti,
    // whose green of 0.5 is about 127. Each match adds 1, as the comparison yields a bool.
    for (std::size_t i = 0; i < pixels_.size(); i += 4)
        stray_pixels += pixels_[i] > 240 && pixels_[i + 1] < 30 && pixels_[i + 2] > 240;
    EXPECT_EQ(stray_pixels, 0);
}

}  // namespace

namespace {

// The scene's main camera, on the axis at `z` and looking along it.
void AddMainCamera(Scene& s, float z) {
    GameObject* cam = s.CreateObject("Camera");
    cam->SetTag("MainCamera");
    // No rotation is set, so the camera looks toward +z. From z = -5 with the default field of
    // view, the top of the view at z = 0 is 5 * tan(30 degrees) = 2.89, a number the tests below
    // build on.
    cam->transform().SetPosition({0.f, 0.f, z});
    cam->AddComponent<Camera>();
}

// A switched-off part is shown in the grey of its colours: same shading, no hue.
TEST_F(RenderOpenGL, ZeroSaturationDrawsTheGreyOfTheColours) {
    Runtime runtime;
    runtime.Scenes().RegisterScene("Grey", [](Scene& s) {
        AddMainCamera(s, -5.f);
        // A component's transform() gives a pointer where an object's gives a reference, hence the
        // arrow.
        s.CreateObject("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({30.f, 20.f, 0.f});
        auto material = Material::Create({1.f, 0.2f, 0.1f});
        material->saturation = 0.f;
        s.CreateObject("Box")->AddComponent<MeshRenderer>(Meshes::Box({3.f, 3.f, 0.2f}), material);
    });
    runtime.Scenes().LoadScene("Grey");
    Shoot(*Camera::Main());
    // The box reaches 1.5 to each side of the axis, so the middle of the frame lies well inside
    // its front face.
    const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
    // The light and the sky's rim tint the grey a little; the colour itself (red over blue by 0.9) is gone.
    EXPECT_NEAR(centre.r, centre.g, 0.05f);
    EXPECT_NEAR(centre.r, centre.b, 0.05f);
    EXPECT_GT(centre.r, 0.1f) << "lit, not black";
}

}  // namespace

namespace {

// A part mirrored to face the other way (negative scale) shows its outside, lit as its twin is.
// Effects out of sight are left out of the frame; one whose own position (the object, the emitter that
// moved on, the trail's object) is out of sight while a part of it reaches into the view must still be
// drawn.
enum class EdgeEffect { Sprite, Particles, Trail };
// The name doubles as the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
struct EdgeCase {
    EdgeEffect effect;
    const char* name;
};
// GoogleTest finds this by the argument's namespace and prints the name in messages; without it
// the raw bytes of the struct would be shown.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}
// Joins the fixture with WithParamInterface and not with TestWithParam, which would bring in
// ::testing::Test as a second base.
class RenderEffectReachingIn : public RenderOpenGL, public ::testing::WithParamInterface<EdgeCase> {};

// Puts a magenta effect partly in view with its object above the view, then checks one pixel. A
// renderer that judged visibility by the object's position would leave the effect out.
TEST_P(RenderEffectReachingIn, IsDrawnThoughItsObjectIsOutOfSight) {
    Runtime runtime;
    runtime.Scenes().RegisterScene("Edge", [](Scene& s) { AddMainCamera(s, -5.f); });
    runtime.Scenes().LoadScene("Edge");
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Color magenta{1.f, 0.f, 1.f, 1.f};
    GameObject* o = runtime.Scenes().GetActiveScene()->CreateObject("Effect");
    // Where the effect shows: near the top edge for the sprite, the middle for the others.
    int x = kWidth / 2, y = kHeight / 2;
    switch (GetParam().effect) {
        case EdgeEffect::Sprite: {
            // 8 units tall around y = 6: its lower edge at y = 2, under the view's top (2.89 at z = 0).
            o->transform().SetPosition({0.f, 6.f, 0.f});
            auto* sprite = o->AddComponent<SpriteRenderer>();
            sprite->size = {8.f, 8.f};
            sprite->color = magenta;
            // Row 8 looks at a height of about 2.84 at z = 0. The sprite covers the view from its
            // lower edge at 2 upward, which is down to about row 147.
            y = 8;
            break;
        }
        case EdgeEffect::Particles: {
            auto* ps = o->AddComponent<ParticleSystem>();
            // World space leaves the particles at the origin when the emitter moves up later; in
            // local space they would go with it.
            ps->simulationSpace = SimulationSpace::World;
            ps->rateOverTime = 0.f;
            // Without speed the 20 particles stay piled up at the origin, each 2 units wide. Their
            // overlap makes the middle pixel solidly magenta even if one of them is soft or faint.
            ps->startSpeed = {0.f};
            ps->startSize = {2.f};
            ps->startLifetime = {10.f};
            ps->startColorA = ps->startColorB = magenta;
            ps->Emit(20);
            break;
        }
        case EdgeEffect::Trail: {
            auto* trail = o->AddComponent<TrailRenderer>();
            trail->time = 10.f;
            trail->startWidth = trail->endWidth = 1.5f;
            trail->startColor = trail->endColor = magenta;
            // The trail consists of the two points added below, a strip from -1 to 1 through the
            // middle. If it recorded points itself, moving the object to 40 would add one there
            // and stretch the strip.
            trail->emitting = false;
            trail->AddPosition({0.f, -1.f, 0.f});
            trail->AddPosition({0.f, 1.f, 0.f});
            break;
        }
    }
    // The effect is updated while its object is still where the effect was made. No further frame
    // runs between the move below and the picture.
    runtime.Frame(1.f / 60.f);
    // The particles and the trail's points stay in the world where they were made.
    if (GetParam().effect != EdgeEffect::Sprite) o->transform().SetPosition({0.f, 40.f, 0.f});
    // Proves the premise of the test: on screen, y above 960 is over the top edge. The sprite's
    // centre at 6 comes to 480 + 480 * 6 / 2.89, about 1477.
    const Vector3 object = camera->WorldToScreenPoint(o->transform().position());
    ASSERT_GT(object.y, static_cast<float>(kHeight)) << "the effect's object must be above the view";
    Shoot(*camera);
    const Rgb p = Pixel(x, y);
    // Magenta is told by red and blue both standing well above green. The margin leaves room for
    // blending with what lies behind.
    EXPECT_GT(p.r, p.g + 0.4f) << GetParam().name << " at (" << x << ", " << y << ")";
    EXPECT_GT(p.b, p.g + 0.4f) << GetParam().name << " at (" << x << ", " << y << ")";
}

// The last argument turns the name of a case into its test name, so a failure reads as the effect
// concerned and not as an index.
INSTANTIATE_TEST_SUITE_P(Effects, RenderEffectReachingIn,
                         ::testing::Values(EdgeCase{EdgeEffect::Sprite, "ASpriteHangingIn"},
                                           EdgeCase{EdgeEffect::Particles, "ParticlesLeftByTheirEmitter"},
                                           EdgeCase{EdgeEffect::Trail, "ATrailLeftByItsObject"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scaling by -1 along one axis reverses the winding of the triangles. Unless the renderer allows
// for that when it culls, the near faces vanish and the inside shows.
TEST_F(RenderOpenGL, AMirroredObjectShowsItsFrontFaces) {
    Runtime runtime;
    runtime.Scenes().RegisterScene("Mirror", [](Scene& s) {
        AddMainCamera(s, -6.f);
        // With zero angles the light shines along the view, straight onto both front faces, so the
        // two boxes should be lit alike.
        s.CreateObject("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({0.f, 0.f, 0.f});
        auto mesh = Meshes::Box({1.2f, 1.2f, 1.2f});
        GameObject* plain = s.CreateObject("Plain");
        plain->transform().SetPosition({-1.f, 0.f, 0.f});
        plain->AddComponent<MeshRenderer>(mesh, Material::Create({0.9f, 0.5f, 0.2f}));
        GameObject* mirrored = s.CreateObject("Mirrored");
        mirrored->transform().SetPosition({1.f, 0.f, 0.f});
        // The box is symmetric in x, so mirroring leaves its outline as it was; a difference in
        // colour can come only from the choice of faces or from their normals.
        mirrored->transform().SetLocalScale({-1.f, 1.f, 1.f});
        mirrored->AddComponent<MeshRenderer>(mesh, Material::Create({0.9f, 0.5f, 0.2f}));
    });
    runtime.Scenes().LoadScene("Mirror");
    Camera* camera = Camera::Main();
    Shoot(*camera);
    // Half of 1.2 puts the front faces at z = -0.6, so these are the centres of the two faces.
    const Vector3 left = camera->WorldToScreenPoint({-1.f, 0.f, -0.6f});
    const Vector3 right = camera->WorldToScreenPoint({1.f, 0.f, -0.6f});
    const Rgb a = Pixel(int(left.x), kHeight - 1 - int(left.y));
    const Rgb b = Pixel(int(right.x), kHeight - 1 - int(right.y));
    EXPECT_NEAR(a.r, b.r, 0.03f);
    EXPECT_NEAR(a.g, b.g, 0.03f);
    EXPECT_NEAR(a.b, b.b, 0.03f);
    // Two pixels that both missed their box would be equal as well, so one must also show the
    // orange, whose red is 0.7 above its blue.
    EXPECT_GT(b.r, b.b + 0.2f) << "the box's own colour, not the sky behind";
}

// A renderer's coarse form stands in for its mesh only at a quality that asks for coarse meshes; a
// renderer without one draws its mesh at every quality.
TEST_F(RenderOpenGL, ACoarseFormIsDrawnOnlyAtAQualityThatAsksForIt) {
    Runtime runtime;
    runtime.Scenes().RegisterScene("Coarse", [](Scene& s) {
        AddMainCamera(s, -6.f);
        s.CreateObject("Sun")->AddComponent<Light>();
        // The coarse form is much smaller, so the pixel at the full box's edge shows which is drawn.
        GameObject* withForm = s.CreateObject("WithForm");
        withForm->transform().SetPosition({-0.7f, 0.f, 0.f});
        withForm->AddComponent<MeshRenderer>(Meshes::Box({0.8f, 0.8f, 0.8f}), Material::Create(kBoxColor))
            ->coarseMesh = Meshes::Box({0.2f, 0.2f, 0.2f});
        GameObject* without = s.CreateObject("Without");
        without->transform().SetPosition({0.7f, 0.f, 0.f});
        without->AddComponent<MeshRenderer>(Meshes::Box({0.8f, 0.8f, 0.8f}), Material::Create(kBoxColor));
    });
    runtime.Scenes().LoadScene("Coarse");
    Camera* camera = Camera::Main();
    // The full box spans x from -1.1 to -0.3 and y up to 0.4, so this point is on its front face.
    // The coarse one reaches only from -0.8 to -0.6 and up to 0.1, so there the point shows the
    // background.
    const Vector3 formEdge = camera->WorldToScreenPoint({-1.f, 0.3f, -0.4f});
    const Vector3 otherEdge = camera->WorldToScreenPoint({1.f, 0.3f, -0.4f});
    // The box's red is 0.62 above its blue, so a lead of 0.2 tells it from the sky whatever the
    // shading does.
    auto boxAt = [&](const Vector3& at) {
        const Rgb p = Pixel(int(at.x), kHeight - 1 - int(at.y));
        return p.r > p.b + 0.2f;
    };
    // Both rounds use the same renderer and an unchanged scene, so the new quality alone has to
    // bring about the new picture.
    for (const bool coarse : {false, true}) {
        RenderQuality quality;
        quality.coarseMeshes = coarse;
        renderer_->SetQuality(quality);
        Shoot(*camera);
        EXPECT_EQ(boxAt(formEdge), !coarse) << (coarse ? "coarse" : "full") << " meshes asked for";
        EXPECT_TRUE(boxAt(otherEdge)) << (coarse ? "coarse" : "full") << " meshes asked for";
    }
}

}  // namespace

namespace {

// A thing held under the finger is drawn after the user interface, over a panel that hides the rest of
// the scene, and over a scene object that stands nearer the camera; it is not drawn with the scene.
TEST_F(RenderOpenGL, AMeshMarkedOverUiIsDrawnOverThePanelsAndNotWithTheScene) {
    // The three colours are told apart by their strongest channel: red for held, green for nearer,
    // and none for the white panel.
    const Color held{0.95f, 0.15f, 0.1f};
    const Color nearer{0.1f, 0.8f, 0.2f};
    const Color panel{1.f, 1.f, 1.f};
    Runtime runtime;
    // The scene function refers to the colours above and does not copy them, so they are declared
    // before the runtime and outlive it.
    runtime.Scenes().RegisterScene("Held", [&](Scene& s) {
        AddMainCamera(s, -6.f);
        s.CreateObject("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({0.f, 0.f, 0.f});
        // Under the panel, left alone, and the held one at the same height on the right.
        GameObject* under = s.CreateObject("Under");
        under->transform().SetPosition({-1.f, -1.f, 0.f});
        under->AddComponent<MeshRenderer>(Meshes::Box({1.f, 1.f, 1.f}), Material::Create(held));
        GameObject* item = s.CreateObject("Held");
        item->transform().SetPosition({1.f, -1.f, 0.f});
        item->AddComponent<MeshRenderer>(Meshes::Box({1.f, 1.f, 1.f}), Material::Create(held))->overUi = true;
        // In front of the held one, above the panel.
        GameObject* front = s.CreateObject("Front");
        // The front face of this box is at z = -1.1 and that of the held one at -0.5, so an
        // ordinary depth test would hide the held box behind it.
        front->transform().SetPosition({1.f, 1.f, -1.f});
        front->AddComponent<MeshRenderer>(Meshes::Box({1.f, 1.f, 0.2f}), Material::Create(nearer));
        GameObject* behind = s.CreateObject("HeldBehind");
        behind->transform().SetPosition({1.f, 1.f, 0.f});
        behind->AddComponent<MeshRenderer>(Meshes::Box({1.f, 1.f, 1.f}), Material::Create(held))->overUi =
            true;
        // The panel over the lower half of the screen.
        GameObject* ui = s.CreateObject("UI");
        ui->AddComponent<RectTransform>();
        ui->AddComponent<Canvas>();
        GameObject* board = ui->CreateChild("Panel");
        auto* rect = board->AddComponent<RectTransform>();
        // Anchors count from the bottom left, so 0 to 0.5 in height is the lower half, where the
        // two boxes at y = -1 are.
        rect->anchorMin = {0.f, 0.f};
        rect->anchorMax = {1.f, 0.5f};
        board->AddComponent<Image>()->color = panel;
    });
    runtime.Scenes().LoadScene("Held");
    runtime.Frame(1.f / 60.f);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto at = [&](const Vector3& p) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        return Pixel(int(s.x), kHeight - 1 - int(s.y));
    };
    const Vector3 under{-1.f, -1.f, -0.5f}, item{1.f, -1.f, -0.5f}, front{1.f, 1.f, -1.1f};

    // Red must lead green and blue by 0.3. The white panel has no lead at all, and on the green
    // box green leads.
    auto isHeld = [](const Rgb& c) { return c.r > c.g + 0.3f && c.r > c.b + 0.3f; };
    // First a picture without the user interface: the marked boxes must be missing from the
    // ordinary scene pass.
    Shoot(*camera);
    EXPECT_TRUE(isHeld(at(under))) << "drawn with the scene";
    EXPECT_FALSE(isHeld(at(item))) << "not drawn with the scene";
    EXPECT_GT(at(front).g, at(front).r) << "the nearer box in front";

    // Made while the window's context is there and destroyed at the end of the test, before
    // TearDown closes the window.
    UiRenderer uiRenderer;
    ASSERT_TRUE(uiRenderer.ready());
    // The order is the point here: the scene, the panels over it, then the held objects over both.
    // Shoot does not fit, as it reads the pixels straight after the scene.
    renderer_->Render(*camera, kWidth, kHeight);
    uiRenderer.Render(kWidth, kHeight);
    renderer_->RenderOverUi(*camera, kWidth, kHeight);
    ASSERT_TRUE(renderer_->ReadPixels(kWidth, kHeight, pixels_));
    const Rgb hidden = at(under);
    // The red box has a blue of 0.1 and the panel one of 1, so a high blue shows that the panel
    // lies over it.
    EXPECT_GT(hidden.b, 0.9f) << "the panel hides what is not held";
    EXPECT_TRUE(isHeld(at(item))) << "the held box over the panel";
    EXPECT_TRUE(isHeld(at(front))) << "and over what stands nearer in the scene";
}

}  // namespace

namespace {

// A still scene is drawn once and then only copied onto the window; whatever changes the picture has it
// drawn again. After each change the frame must equal one drawn by a new renderer.
TEST_F(RenderOpenGL, AStillSceneIsCopiedAndAnythingThatChangesThePictureDrawsItAgain) {
    // A window without samples of its own, as the game opens it: the view is drawn offscreen.
    renderer_.reset();
    // The renderer went first because it belongs to this window's context. The fixture's pointers
    // are used again for the new pair, so TearDown cleans up as usual.
    window_.reset();
    Engine::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.multisamples = 0;
    std::string error;
    window_ = Engine::Window::Open(settings, &error);
    ASSERT_TRUE(window_) << error;
    // Makes sure the window really came without samples; otherwise the steps below would test
    // another path of drawing.
    ASSERT_EQ(window_->Samples(), 0);
    renderer_ = CreateOpenGLRenderer();

    Runtime runtime;
    runtime.Scenes().RegisterScene("Course", BuildScene);
    Scene* scene = runtime.Scenes().LoadScene("Course");
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Kept in a variable because a later step changes the vertices of this very mesh while a
    // renderer uses it.
    auto shape = Meshes::Box({1.f, 1.f, 1.f});
    GameObject* held = scene->CreateObject("Held");
    held->transform().SetPosition({-0.8f, 2.2f, 0.f});
    auto* heldRenderer = held->AddComponent<MeshRenderer>(shape, Material::Create({0.3f, 0.5f, 1.f}));
    // Two by two pixels of four bytes make 16, all white, so at first the texture leaves the
    // material's colour as it is.
    auto texture = Texture::Create(2, 2, std::vector<std::uint8_t>(16, 255));
    heldRenderer->material->texture = texture;
    MeshRenderer* box = scene->Find("Box")->GetComponent<MeshRenderer>();
    RenderQuality quality;  // multisampled: drawn offscreen

    // The steps build on each other: a change stays in force for the steps after it, so their
    // order matters. The steps without a change repeat the last state, so that the copied picture
    // is tested and not just the drawn one.
    const std::vector<TestSupport::FrameStep> steps = {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"an object moves",
         [&] {
             box->transform()->Translate({0.3f, 0.f, 0.f});
         }},
        {"a material's colour changes",
         [&] {
             box->material->color = {0.2f, 0.8f, 0.4f};
         }},
        {"a mesh is changed in place",
         [&] {
             // The renderer still holds the same pointer, so MarkChanged is needed to tell it that
             // the vertices differ from those it has used.
             for (Vector3& p : shape->positions) p = p * 1.4f;
             shape->MarkChanged();
         }},
        {"a renderer takes another mesh", [&] { heldRenderer->mesh = Meshes::Sphere(0.7f); }},
        {"a texture is changed in place",
         [&] {
             // Eight bytes are two pixels, one row of the texture, so half of it turns dark and
             // its alpha drops as well.
             std::fill(texture->rgba.begin(), texture->rgba.begin() + 8, std::uint8_t{40});
             texture->MarkChanged();
         }},
        {"the sun turns",
         [&] {
             scene->Find("Sun")->transform().SetEulerAngles({20.f, -40.f, 0.f});
         }},
        {"the sky changes",
         [] {
             RenderSettings::Current().skyTop = {0.9f, 0.5f, 0.3f};
         }},
        {"the camera moves",
         [&] {
             camera->transform()->Translate({0.5f, 0.2f, 0.f});
         }},
        {"the effects move on", [&] { runtime.Frame(1.f / 60.f); }},
        {"a renderer gains a coarse form the quality does not ask for",
         [&] {
             box->coarseMesh = Meshes::Box({0.6f, 0.6f, 0.6f});
         }},
        {"the quality asks for coarse meshes", [&] { quality.coarseMeshes = true; }},
        {"the coarse form is changed in place",
         [&] {
             // The renderer holds its coarse form as const. The cast shares ownership of the same
             // mesh, so the change reaches what is drawn; the box grows from 0.6 to 0.9.
             auto coarse = std::const_pointer_cast<Mesh>(box->coarseMesh);
             for (Vector3& p : coarse->positions) p = p * 1.5f;
             coarse->MarkChanged();
         }},
        {"an object is hidden", [&] { held->SetActive(false); }},
        {"the view is drawn at half the size", [&] { quality.renderScale = 0.5f; }},
        {"and stays still there", [] {}},
        {"and still a while longer", [] {}},
        {"without samples", [&] { quality.samples = 0; }},
        {"the effects move on over a still scene", [&] { runtime.Frame(1.f / 60.f); }},
        {"and on again", [&] { runtime.Frame(1.f / 60.f); }},
        // Over the kept objects: one that appears (a part dropped onto the board) is drawn over their copy.
        {"an object appears into the kept ones as they do",
         [&] {
             // The object returns in the same picture in which the effects move. It now has the
             // sphere mesh and stands close enough to the box to cut into it, so which surface is
             // in front must be settled between the kept box and the newcomer.
             held->SetActive(true);
             held->transform().SetPosition(box->transform()->position() + Vector3{0.3f, 0.2f, 0.3f});
             runtime.Frame(1.f / 60.f);
         }},
        {"it moves as they do",
         [&] {
             held->transform().Translate({-0.2f, 0.1f, 0.f});
             runtime.Frame(1.f / 60.f);
         }},
        {"it stays and is kept with them", [&] { runtime.Frame(1.f / 60.f); }},
        {"the effects move on over it", [&] { runtime.Frame(1.f / 60.f); }},
        {"it leaves again",
         [&] {
             held->SetActive(false);
             runtime.Frame(1.f / 60.f);
         }},
        {"and the effects move on without it", [&] { runtime.Frame(1.f / 60.f); }},
        {"an object moves as they do",
         [&] {
             // Now one of the kept objects moves, so a copy of its old place would leave a second
             // box in the picture.
             box->transform()->Translate({-0.2f, 0.f, 0.f});
             runtime.Frame(1.f / 60.f);
         }},
        {"the effects move on over the moved object", [&] { runtime.Frame(1.f / 60.f); }},
        {"and on again there", [&] { runtime.Frame(1.f / 60.f); }},
        {"the sky changes as they do",
         [&] {
             // The background changes together with the effects, so updating the effects alone
             // would leave the old sky.
             RenderSettings::Current().skyTop = {0.3f, 0.6f, 0.9f};
             runtime.Frame(1.f / 60.f);
         }},
        {"all stays still", [] {}},
        {"and still a while longer at the end", [] {}},
        {"the camera moves at the end",
         [&] {
             camera->transform()->Translate({-0.3f, 0.1f, 0.f});
         }},
        {"and is still again", [] {}},
        {"at full size without samples", [&] { quality.renderScale = 1.f; }},
        {"and still at full size", [] {}},
        {"the effects move on at full size", [&] { runtime.Frame(1.f / 60.f); }},
        {"and on again at full size", [&] { runtime.Frame(1.f / 60.f); }},
        {"all still at full size", [] {}},
    };
    std::vector<std::uint8_t> kept;
    // renderer_ lives through the whole list and carries over what it has kept. The quality is
    // passed anew each time because the steps change the local value.
    for (const TestSupport::FrameStep& step : steps) {
        step.change();
        renderer_->SetQuality(quality);
        Shoot(*camera);
        // The second read goes into pixels_ too, so the first frame is copied out beforehand.
        kept = pixels_;
        // A new renderer has nothing kept and must draw everything. No frame runs between the two
        // renders, so both see the same scene, and it is gone before the next step begins.
        std::unique_ptr<Renderer> fresh = CreateOpenGLRenderer();
        fresh->SetQuality(quality);
        fresh->Render(*camera, kWidth, kHeight);
        ASSERT_TRUE(fresh->ReadPixels(kWidth, kHeight, pixels_));
        // EXPECT lets the loop go on after a difference, so one run names each step that fails.
        EXPECT_EQ(TestSupport::FrameDifference(kept, pixels_, kWidth), "") << step.name;
    }
}

}  // namespace
