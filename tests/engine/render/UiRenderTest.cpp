#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// A hidden window with an OpenGL 3.3 core context, as the window front-end makes one.

struct Rgb {
    int r, g, b;
};

class UiRenderOpenGL : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    static constexpr Rgb kSky{89, 178, 242};

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        Engine::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.hidden = true;
        settings.multisamples = 0;  // exact edge pixels
        std::string error;
        window_ = Engine::Window::Open(settings, &error);
        ASSERT_TRUE(window_) << error;
        Input::State().Reset();
        Input::State().SetScreenSize(kWidth, kHeight);
        runtime_.Scenes().RegisterScene("Ui", [](Scene&) {});
        scene_ = runtime_.Scenes().LoadScene("Ui");
        GameObject* root = scene_->CreateObject("UI");
        root->AddComponent<RectTransform>();
        canvas_ = root->AddComponent<Canvas>();
    }
    void TearDown() override { Input::State().Reset(); }

    RectTransform* Add(GameObject* parent, const char* name, Vector2 size, Vector2 position = {}) {
        GameObject* o = parent->CreateChild(name);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    }
    Image* AddImage(GameObject* parent, const char* name, const char* sprite, Color color, Vector2 size,
                    Vector2 position = {}) {
        RectTransform* rt = Add(parent, name, size, position);
        Image* image = rt->gameObject()->AddComponent<Image>();
        image->sprite = sprite;
        image->color = color;
        return image;
    }
    Text* AddText(GameObject* parent, const char* name, const char* content, float size, Color color,
                  Vector2 rect, Vector2 position = {}) {
        RectTransform* rt = Add(parent, name, rect, position);
        Text* text = rt->gameObject()->AddComponent<Text>();
        text->text = content;
        text->fontSize = size;
        text->color = color;
        return text;
    }

    // Draws the canvas over the sky colour and reads the frame back (bottom row first).
    void Draw(UiRenderer& ui) {
        canvas_->LayoutNow();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kSky.r / 255.f, kSky.g / 255.f, kSky.b / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Render(kWidth, kHeight);
        glFinish();
        pixels_.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    Rgb At(float x, float y) const {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(iy) * kWidth + ix) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool Near(Rgb a, Rgb b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static Rgb Bytes(Color c) {
        return {static_cast<int>(std::lround(c.r * 255.f)), static_cast<int>(std::lround(c.g * 255.f)),
                static_cast<int>(std::lround(c.b * 255.f))};
    }
    void Save(const char* path) const {
        std::vector<std::uint8_t> flipped(pixels_.size());
        const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&pixels_[static_cast<std::size_t>(kHeight - 1 - y) * row], row, &flipped[y * row]);
        std::string error;
        EXPECT_TRUE(WritePng(path, kWidth, kHeight, flipped, &error)) << error;
    }

    std::unique_ptr<Engine::Window> window_;
    Runtime runtime_;
    Scene* scene_ = nullptr;
    Canvas* canvas_ = nullptr;
    std::vector<std::uint8_t> pixels_;
};

::testing::AssertionResult Shows(Rgb got, Rgb want, int tolerance = 6) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << ") wanted ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

TEST_F(UiRenderOpenGL, DrawsRoundedPanelsLabelsAndMasks) {
    UiRenderer ui;
    ASSERT_TRUE(ui.ready());
    GameObject* root = canvas_->gameObject();
    const Color cream{1.f, 0.97f, 0.9f, 1.f}, orange{1.f, 0.56f, 0.16f, 1.f}, green{0.33f, 0.8f, 0.3f, 1.f};
    const Color white{1.f, 1.f, 1.f, 1.f}, ink{0.28f, 0.24f, 0.3f, 1.f};

    Image* panel = AddImage(root, "Panel", "Panel", cream, {900.f, 1100.f}, {0.f, 40.f});
    GameObject* p = panel->gameObject();
    Image* ribbon = AddImage(p, "Ribbon", "Rounded", orange, {780.f, 170.f}, {0.f, 430.f});
    Text* title =
        AddText(ribbon->gameObject(), "Title", "<b>LEVEL COMPLETE</b>", 76.f, white, {760.f, 150.f});
    AddText(p, "Body", "No <b>body</b> found.\nTry <color=#FF7A1A>another</color> part!", 54.f, ink,
            {800.f, 200.f}, {0.f, 250.f});
    Image* coin = AddImage(p, "Coin", "Circle", {1.f, 0.82f, 0.2f, 1.f}, {150.f, 150.f}, {-220.f, 40.f});
    Image* ring = AddImage(p, "Ring", "Ring", orange, {150.f, 150.f}, {0.f, 40.f});
    Image* badge = AddImage(p, "Badge", "Pill", {0.35f, 0.6f, 1.f, 1.f}, {150.f, 90.f}, {220.f, 40.f});
    AddText(badge->gameObject(), "Count", "<b>x3</b>", 50.f, white, {150.f, 90.f});
    AddImage(p, "Track", "Pill", {0.88f, 0.83f, 0.78f, 1.f}, {700.f, 60.f}, {0.f, -120.f});
    Image* fill = AddImage(p, "Fill", "Pill", green, {700.f, 60.f}, {0.f, -120.f});
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.65f);
    Image* button = AddImage(p, "Button", "Button", green, {560.f, 160.f}, {0.f, -380.f});
    AddText(button->gameObject(), "Label", "<b>CONTINUE</b>", 68.f, white, {540.f, 150.f});

    // A strip clipped to a small window of the panel.
    RectTransform* window = Add(p, "Window", {200.f, 40.f}, {0.f, -230.f});
    window->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    window->gameObject()->AddComponent<Image>();
    Image* strip = AddImage(window->gameObject(), "Strip", "", {0.9f, 0.1f, 0.1f, 1.f}, {600.f, 40.f});

    // A dimming layer with a hole around the button, as a tutorial would show it.
    RectTransform* hole = Add(root, "Hole", {600.f, 200.f}, {0.f, -340.f});
    Mask* cut = hole->gameObject()->AddComponent<Mask>();
    cut->inverted = true;
    cut->showMaskGraphic = false;
    RectTransform* dim = Add(hole->gameObject(), "Dim", {1080.f, 300.f}, {0.f, 0.f});
    dim->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    dim->gameObject()->AddComponent<Image>()->color = {0.f, 0.f, 0.f, 1.f};

    Draw(ui);
    Save("/tmp/ui-test.png");

    const Rect pr = panel->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(pr.x + 20.f, pr.center().y + 50.f), Bytes(cream))) << "panel colour inside";
    EXPECT_TRUE(Shows(At(pr.x + 1.f, pr.yMax() - 2.f), kSky)) << "outside the rounded corner";
    EXPECT_TRUE(Shows(At(pr.x + 1.f, pr.center().y), Bytes(cream), 10)) << "straight edge is filled";

    const Rect rr = ribbon->rectTransform()->ScreenRect();
    int white_ = 0, orange_ = 0;
    for (float y = rr.y; y < rr.yMax(); y += 1.f)
        for (float x = rr.x + 10.f; x < rr.xMax() - 10.f; x += 1.f) {
            const Rgb c = At(x, y);
            white_ += Near(c, {255, 255, 255}, 12);
            orange_ += Near(c, Bytes(orange), 12);
        }
    EXPECT_GT(white_, 400) << "label pixels";
    EXPECT_GT(orange_, white_) << "a label, not a white block";
    EXPECT_LT(title->rectTransform()->ScreenRect().width, rr.width);

    const Rect cr = coin->rectTransform()->ScreenRect(), gr = ring->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(cr.center().x, cr.center().y), {255, 209, 51}));
    EXPECT_TRUE(Shows(At(cr.x + 3.f, cr.y + 3.f), Bytes(cream))) << "circle, not square";
    EXPECT_TRUE(Shows(At(gr.center().x, gr.center().y), Bytes(cream))) << "ring is hollow";
    EXPECT_TRUE(Shows(At(gr.x + 2.f, gr.center().y), Bytes(orange), 10)) << "ring band";

    const Rect fr = fill->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(fr.x + fr.width * 0.5f, fr.center().y), Bytes(green), 10)) << "filled part";
    EXPECT_TRUE(Shows(At(fr.x + fr.width * 0.8f, fr.center().y), {224, 212, 199}, 10)) << "past the fill";

    const Rect wr = window->ScreenRect();
    EXPECT_TRUE(Shows(At(wr.center().x, wr.center().y), {230, 26, 26}, 10)) << "strip inside its mask";
    EXPECT_TRUE(Shows(At(wr.xMax() + 20.f, wr.center().y), Bytes(cream), 10)) << "strip clipped";
    EXPECT_LT(wr.width, strip->rectTransform()->ScreenRect().width);

    const Rect br = button->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(br.x + 30.f, br.y + 10.f), Bytes(green), 10)) << "inside the hole: not dimmed";
    const Rect hr = hole->ScreenRect();
    const Rgb dimmed = At(pr.x + 20.f, hr.yMax() + 10.f);
    const Rgb undimmed = Bytes(cream);
    EXPECT_TRUE(Shows(dimmed, {undimmed.r / 2, undimmed.g / 2, undimmed.b / 2}, 8)) << "around the hole";
    EXPECT_GT(ui.vertexCount(), 0u);

    // Drawing the same canvas again produces the same picture.
    const std::vector<std::uint8_t> first = pixels_;
    Draw(ui);
    EXPECT_EQ(first, pixels_);

    // A glyph first needed now reaches the texture after the atlas has been uploaded once.
    title->text = "<b>\xCE\xA9\xCE\xA9</b>";
    Draw(ui);
    int omega = 0;
    for (float y = rr.y; y < rr.yMax(); y += 1.f)
        for (float x = rr.x + 10.f; x < rr.xMax() - 10.f; x += 1.f)
            omega += Near(At(x, y), {255, 255, 255}, 12);
    EXPECT_GT(omega, 150);
    EXPECT_LT(omega, white_);
}

TEST_F(UiRenderOpenGL, CanvasGroupsFadeAndOrderDecidesWhatIsInFront) {
    UiRenderer ui;
    ASSERT_TRUE(ui.ready());
    Image* back = AddImage(canvas_->gameObject(), "Back", "", {0.f, 0.f, 1.f, 1.f}, {400.f, 400.f});
    // A second canvas with a higher order draws over the first, even though it was enabled later.
    GameObject* top = scene_->CreateObject("Top");
    top->AddComponent<RectTransform>();
    Canvas* front = top->AddComponent<Canvas>();
    front->sortingOrder = -1;
    Image* red = AddImage(top, "Red", "", {1.f, 0.f, 0.f, 1.f}, {200.f, 200.f});
    front->LayoutNow();
    Draw(ui);
    const Rect r = back->rectTransform()->ScreenRect();
    EXPECT_TRUE(Shows(At(r.center().x, r.center().y), {0, 0, 255})) << "lower order behind";

    front->sortingOrder = 1;
    red->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw(ui);
    EXPECT_TRUE(Shows(At(r.center().x, r.center().y), {128, 0, 127}, 3)) << "half-faded red over blue";
    EXPECT_TRUE(Shows(At(r.x + 10.f, r.y + 10.f), {0, 0, 255}));

    red->gameObject()->SetActive(false);
    back->SetEnabled(false);
    Draw(ui);
    EXPECT_TRUE(Shows(At(r.center().x, r.center().y), kSky)) << "inactive and disabled draw nothing";
}

}  // namespace
